// A headless application that serves the data file and list commands with the real
// operations, on the program's own resource file (for the kind lists), in a fresh
// current directory. cmTestOpen opens the path held in the fixture (the start-up case).
// cmTestSend (info: a TestMessage) sends a broadcast to one of the program's windows from
// inside the application, as the Parts do. The application's destruction closes an open
// data file, as shut-down does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "session/commands.h"
#include "session/program_state.h"
#include "framework/desktop.h"
#include "framework/drivers/headless_session.h"
#include "framework/history_block.h"
#include "framework/program.h"
#include "framework/resource.h"
#include "framework/window.h"
#include "search/text_search.h"
#include "datafile/data_file.h"
#include "store/table/layer_state.h"
#include "support/temp_dir.h"

namespace store::testing {

// These must differ from the session's commands: Serve handles cmTestOpen in the same switch, and
// HandleEvent takes cmTestSend before Serve sees it.
inline constexpr std::uint16_t cmTestOpen = 2000;
inline constexpr std::uint16_t cmTestSend = 2001;

// `target` points to the program's window variable and not to the window, so the window is looked
// up when the command is handled, not when it is posted.
struct TestMessage {
    TWindow** target;  // session::PlantListWindow or session::RecordDisplayWindow
    std::uint16_t command;
    void* info;
};

class TDataFileApp : public TApplication {
public:
    // Both arguments are kept as references and must outlive the application. The path is read
    // anew at each cmTestOpen, so the fixture can change it between two opens.
    TDataFileApp(TScreenDriver& driver, const TResourceFile& resources, const std::string& openPath)
        : TApplication(driver), resources_(resources), openPath_(openPath) {}
    // Runs before the base class is destroyed, so the data file is closed while the application's
    // own parts still exist.
    ~TDataFileApp() override { datafile::CloseDataFile(); }

    // The base class gets the event first; what is still a command afterwards is tried here.
    void HandleEvent(TEvent& e) override {
        TApplication::HandleEvent(e);
        if (e.what == evCommand && e.command == cmTestSend) {
            const auto* m = static_cast<const TestMessage*>(e.info);
            message(*m->target, evBroadcast, m->command, m->info);
            ClearEvent(e);
        }
        // Serve runs the operation as part of this test. An event that it does not know is left as
        // it is.
        if (e.what != evCommand || !Serve(e.command)) return;
        ClearEvent(e);
    }

private:
    // True means that the command was known and has been run, whatever came of the operation.
    bool Serve(std::uint16_t command) {
        switch (command) {
            case session::cmNew: datafile::NewDataFile(resources_); return true;
            case session::cmOpen: datafile::OpenDataFileCommand(resources_); return true;
            case cmTestOpen: datafile::OpenDataFile(resources_, openPath_); return true;
            case session::cmCloseFile: datafile::CloseDataFile(); return true;
            case session::cmShowAllNames: search::ShowAllNames(); return true;
            case session::cmSearchPlantName: search::SearchPlantName(); return true;
            case session::cmSearchCommonName: search::SearchCommonName(); return true;
            case session::cmSearchFamily: search::SearchFamily(); return true;
            case session::cmSearchNotes: search::SearchNotes(); return true;
            case session::cmCutName: search::CutName(); return true;
            case session::cmClearList: search::ClearList(); return true;
            default: return false;
        }
    }
    const TResourceFile& resources_;
    const std::string& openPath_;
};

class DataFileApp : public ::testing::Test {
protected:
    // The program state, the table layer, the history block and the current directory belong to
    // the whole process, so each test has to start from known ones. The directory is changed to
    // the temporary one so that relative file names land there.
    void SetUp() override {
        session::ResetProgramState();
        store::table::ResetTableLayer();
        HistoryBlock().Clear();
        char cwd[4096];
        savedCwd_ = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
        ASSERT_EQ(::chdir(dir.Dir().c_str()), 0);
    }
    // The session stops first, because the application uses the directory and the state that the
    // lines after it change.
    void TearDown() override {
        session.Stop();
        EXPECT_EQ(::chdir(savedCwd_.c_str()), 0);
        session::ResetProgramState();
        store::table::ResetTableLayer();
        HistoryBlock().Clear();
    }

    // The application lives only inside this function: when Run returns it is destroyed, which
    // closes the data file. SetUp does not call Start, so a test can first put files into `dir`.
    void Start() {
        session.Start([this] {
            TDataFileApp a(session.Driver(), resources, openPath);
            a.Init();
            a.Run();
        });
    }
    // The path is set before the command is posted, since the application reads it through its
    // reference only when it handles the command.
    void Open(const std::string& path) {
        openPath = path;
        session.Post(TEvent::Command(cmTestOpen));
    }
    void Command(std::uint16_t command) { session.Post(TEvent::Command(command)); }
    void Send(TWindow** target, std::uint16_t command, void* info) {
        TestMessage m{target, command, info};
        session.Post(TEvent::Command(cmTestSend, &m));
    }
    bool Has(const std::string& text) const { return session.Contains(text); }

    static TResourceFile LoadResources() {
        std::string error;
        auto r = TResourceFile::Open(ORVA_RESOURCE_FILE, &error);
        EXPECT_TRUE(r) << error;
        return std::move(*r);
    }

    testing_support::TempDir dir;
    TResourceFile resources = LoadResources();
    std::string openPath;
    // Declared after `resources` and `openPath`, so it is destroyed before them; the application
    // run in it refers to both.
    THeadlessSession session;

private:
    std::string savedCwd_;
};

}  // namespace store::testing
