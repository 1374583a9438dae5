// The record block: one plant record as a boxed text block of 78-column lines, as the
// Record Display window shows it and printing writes it (with other borders and another
// output). A RecordBlockLayout lays out everything but the fields (borders, labels, their
// padding) once for a set of borders and labels; Append then adds a block to a text,
// reading each field once through a FieldSource (normally the current record of the record
// buffer, store::table::FieldText), so that a printout of many records pays one append per
// field and per piece between fields. WriteRecordBlock hands one block to a TextSink in
// one write.
//
// Layout, F(n) the field at full width, L(n) the label, "r(x, w)" x right-aligned in w:
//   CR LF, top,
//   bar " " F1 r(L3,10) F3 r(bar,1)          bar " " F2 r(L4,10) F4 r(bar,6)
//   divider, then for k = 5..15: bar r(Lk,16) Fk r(Lk+11,24) Fk+11 r(bar,7)
//   bar r(L27,6) F27 r(L28,9) F28 r(L29,9) F29 r(bar,8)
//   the notes wrapped at 66, each line: bar r(L30,8) line-padded-to-66 r(bar,3); blank
//   notes lines up to four: bar r(L30,8) r(bar,69); then bottom (no line end).
// Every line between top and bottom ends with CR LF.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/string_list.h"
#include "store/record_schema.h"

namespace views {

struct BorderSet {
    std::string top;      // with its own line end where the output needs one
    std::string bottom;
    std::string divider;
    std::string bar;
};

// The display's border set: ╒═╕ top and ├─┤ divider with CR LF, ╘═╛ bottom without, │ bar.
const BorderSet& DisplayBorders();

// Label n (1..30) at index n - 1: the kind list's label text upper-cased, one blank
// added, cut to 18 characters.
using DisplayLabels = std::array<std::string, store::kPlantFieldCount>;
DisplayLabels MakeDisplayLabels(const TStringList& kindList, store::DataKind kind);

using TextSink = std::function<bool(std::string_view text)>;
// Appends the text of a field to out.
using FieldSource = std::function<void(int field, std::string& out)>;

class RecordBlockLayout {
public:
    RecordBlockLayout(const BorderSet& borders, const DisplayLabels& labels);
    void Append(std::string& text, const FieldSource& field) const;

private:
    std::vector<std::pair<std::string, int>> pieces_;  // text, then the field that follows it
    std::string beforeNotes_;  // after the last of those fields, to the end of its line
    std::string notesStart_;  // bar r(L30,8)
    std::string notesEnd_;  // r(bar,3) CR LF
    std::string blankNotes_;  // a whole blank notes line
    std::string bottom_;
};

// The block in one write to out; false when out refuses it.
bool WriteRecordBlock(const TextSink& out, const BorderSet& borders, const DisplayLabels& labels,
                      const FieldSource& field);

// The block's word wrap: the lines of text at width w, at least one. Unlike the notes
// editor's wrap, a text that begins with blanks may give an empty first line.
std::vector<std::string> WrapBlockText(std::string_view text, std::size_t width);

inline constexpr std::size_t kBlockWidth = 78;
inline constexpr std::size_t kNotesWrapWidth = 66;
inline constexpr std::size_t kMinNotesLines = 4;

}  // namespace views
