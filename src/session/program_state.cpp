#include "session/program_state.h"

namespace session {

bool DataFileOpen = false;
store::DataKind DataKind = store::DataKind::Landscape;
std::optional<TStringList> KindList;
std::optional<TStringCollection> NameList;
TWindow* PlantListWindow = nullptr;
TWindow* RecordDisplayWindow = nullptr;
std::string DataFilePath;
std::string DataDir;
std::string DataName;
std::string DataExt;
std::optional<TStringList> HintList;
bool FirstAbout = true;
bool InHelp = false;

void ResetProgramState() {
    DataFileOpen = false;
    DataKind = store::DataKind::Landscape;
    KindList.reset();
    NameList.reset();
    PlantListWindow = nullptr;
    RecordDisplayWindow = nullptr;
    DataFilePath.clear();
    DataDir.clear();
    DataName.clear();
    DataExt.clear();
    HintList.reset();
    FirstAbout = true;
    InHelp = false;
}

}  // namespace session
