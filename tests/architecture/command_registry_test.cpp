// The commands of the menu bar and the status line (resources/menus.txt, as compiled) and
// the application's command table (app/command_table.cpp) fit together: every command that
// an item or key gives has an action, in the command table or in the framework, and every
// action of the command table is reached from an item or a key. That the command table
// holds exactly the commands of the registry (session/commands.h) the build checks.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/orva_app.h"
#include "framework/resource.h"

namespace {

// The commands the framework serves itself (help through the application's event filter).
const std::set<std::uint16_t> kFrameworkServed = {cmQuit, cmMenu, cmClose, cmZoom,    cmResize,
                                                  cmNext, cmPrev, cmHelp,  cmDosShell};

// The commands that the menu bar's items and the status line's items and keys give, each
// with where it was seen.
std::map<std::uint16_t, std::string> GivenCommands() {
    std::string error;
    const auto resources = TResourceFile::Open(ORVA_RESOURCE_FILE, &error);
    EXPECT_TRUE(resources) << error;
    std::map<std::uint16_t, std::string> given;
    if (!resources) return given;
    const auto menu = resources->LoadMenu("MENUBAR_1");
    const auto status = resources->LoadStatusLine("STATUSLINE_1");
    EXPECT_TRUE(menu && status);
    if (!menu || !status) return given;
    const std::function<void(const TMenu&)> walk = [&](const TMenu& m) {
        for (const TMenuItem& item : m.items) {
            if (item.subMenu) {
                walk(*item.subMenu);
            } else if (!item.IsSeparator()) {
                given.emplace(item.command, "menu item \"" + item.name + "\"");
            }
        }
    };
    walk(*menu);
    for (const TStatusDef& def : *status) {
        for (const TStatusItem& item : def.items) {
            if (item.command != 0) {
                given.emplace(item.command,
                              "status line range " + std::to_string(def.min) + ".." + std::to_string(def.max));
            }
        }
    }
    return given;
}

std::set<std::uint16_t> TableCommands() {
    std::set<std::uint16_t> commands;
    for (const app::TOrvaApp::CommandAction& action : app::TOrvaApp::CommandTable()) commands.insert(action.command);
    return commands;
}

TEST(CommandRegistry, EveryGivenCommandHasAnAction) {
    const std::map<std::uint16_t, std::string> given = GivenCommands();
    ASSERT_FALSE(given.empty());
    const std::set<std::uint16_t> table = TableCommands();
    for (const auto& [command, where] : given) {
        EXPECT_TRUE(table.contains(command) || kFrameworkServed.contains(command))
            << "command " << command << " of the " << where << " has no action";
    }
}

TEST(CommandRegistry, EveryActionHasAnItemOrKey) {
    const std::map<std::uint16_t, std::string> given = GivenCommands();
    for (std::uint16_t command : TableCommands()) {
        EXPECT_TRUE(given.contains(command))
            << "command " << command << " of the command table has no menu item or status-line key";
    }
}

}  // namespace
