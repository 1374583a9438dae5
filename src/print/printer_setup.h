// The Printer Setup dialog and the border sets it chooses between.
//   "Printer Setup", 49 x 11, centred: the border styles ("~P~rint Borders", hints 1114
//   to 1117) and the ports ("Por~t~": FILE:, LPT1: to LPT3:, hints 1118 to 1121), OK
//   (default) and Cancel. Its data record is TPrintSettings; RunPrinterSetup always
//   opens it on Character Lines and LPT1 and gives nothing for Cancel.
//   PrintBorders: the four border strings of a style, in CP437 (line graphics ╒═╕ ├─┤
//   ╘═╛ │; character lines +=+ |-| +=+ |; blank lines of 78 blanks and a blank bar; no
//   borders: all empty). Top and divider end with CR LF, the bottom does not.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/dialog.h"
#include "views/record_block.h"

namespace print {

enum BorderStyle : std::uint16_t { kLineGraphics = 0, kCharacterLines = 1, kBlankLines = 2, kNoBorders = 3 };
enum PrintPort : std::uint16_t { kPortFile = 0, kPortLpt1 = 1, kPortLpt2 = 2, kPortLpt3 = 3 };

struct TPrintSettings {
    std::uint16_t borderStyle = kCharacterLines;
    std::uint16_t port = kPortLpt1;
};

std::unique_ptr<TDialog> MakePrinterSetupDialog();
std::optional<TPrintSettings> RunPrinterSetup();

views::BorderSet PrintBorders(std::uint16_t style);

}  // namespace print
