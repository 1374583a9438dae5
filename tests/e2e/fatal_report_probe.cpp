// fatal_report_probe CODE: a full-screen application on the real terminal that hits a
// table-layer error with error halting on, so the program's fatal handler takes over
// exactly as in dovuza (the memory report is armed as in a running dovuza).
#include <cstdlib>

#include "app/fatal_handler.h"
#include "app/termination.h"
#include "framework/drivers/terminal_driver.h"
#include "framework/program.h"
#include "store/table/layer_state.h"

namespace {

class TProbeApp : public TApplication {
public:
    using TApplication::TApplication;
    void Idle() override {
        TApplication::Idle();
        Repaint();
        store::table::SetErrorHalt(true);
        store::table::ReportError(code, "Writing PLANTS.DBF\nrecord 12\nfield NOTES");
    }
    store::table::TableCode code = 0;
};

}  // namespace

int main(int argc, char** argv) {
    app::InstallTerminationHandler();
    app::ArmMemoryReport();
    app::InstallFatalHandler();
    std::string failure;
    auto driver = TTerminalDriver::Create(failure);
    if (!driver) return 1;
    TProbeApp probe(*driver);
    probe.code = static_cast<store::table::TableCode>(argc > 1 ? std::atoi(argv[1]) : 101);
    probe.Run();
    return 0;
}
