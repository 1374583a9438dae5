// The resource compiler: UTF-8 resource text -> the binary resource file (CP437).
//
// Text format (one statement per line; "#" starts a comment line; blanks separate
// words; texts are in double quotes with \" \\ and \xHH for a raw CP437 byte):
//
//   command cmAbout 100          names a command number for later use
//   menubar MENUBAR_1            a menu tree, closed by "end"
//     submenu "~F~ile" help 1056 [disabled]        opens a submenu, closed by "end"
//       item "~N~ew..." cmNew key F2 help 65281 [text "F2"] [disabled]
//       separator
//     end
//   end
//   statusline STATUSLINE_1
//     range 0 0                  a status definition for help contexts 0..0
//       item "~F1~ Help" cmHelp key F1     a shown item (command and key optional)
//       key AltX cmQuit          a hidden key
//     end
//   end
//   strings HINT_1
//     1056 "File management commands"
//   end
//
// Commands are numbers or names (the framework's cmQuit, cmMenu, cmClose, cmZoom,
// cmResize, cmNext, cmPrev, cmHelp, cmOK, cmCancel, cmYes, cmNo, cmDefault,
// cmDosShell, the program's commands of the registry in session/commands.h, or names
// given with "command"). Keys are numbers (0x2D00) or key names
// as in "Alt-X", "F10", "Shift-F6", "Ctrl-Del", "Esc", "Enter" (case and "-" do not
// matter). An item's shortcut text is the key as written unless "text" gives one.
#pragma once

#include <string>
#include <string_view>

namespace rescomp {

struct Result {
    bool ok = false;
    std::string bytes;  // the resource file
    std::string error;  // "line N: message" when !ok
};

Result Compile(std::string_view utf8Source);

}  // namespace rescomp
