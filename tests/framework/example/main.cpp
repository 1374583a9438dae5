// framework_example [RESOURCE_FILE]: the framework's example program in a terminal.
#include <cstdio>

#include "example/example_app.h"
#include "framework/drivers/terminal_driver.h"

// Opens the resources before the terminal driver, so a bad path is reported before the driver is
// created; either failure returns 1. The inner block destroys the application before the driver it
// refers to is reset.
int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : ORVA_EXAMPLE_RESOURCES;
    std::string error;
    const auto resources = TResourceFile::Open(path, &error);
    if (!resources) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto driver = TTerminalDriver::Create(error);
    if (!driver) {
        std::fprintf(stderr, "framework_example: %s\n", error.c_str());
        return 1;
    }
    {
        TExampleApp app(*driver, *resources);
        app.Run();
    }
    driver.reset();
    return 0;
}
