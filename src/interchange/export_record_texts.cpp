/*
 * Yields one view per field in layout order, pointing into the raw record or into strings kept
 * between calls.
 */
#include "interchange/export_record_texts.h"

#include "store/table/record_view.h"

namespace interchange {

RecordTexts::RecordTexts(const store::table::TableLayout& layout)
    : layout_(layout), buffer_(layout.bufferSize), made_(layout.fields.size()), texts_(layout.fields.size()) {}

std::span<const std::string_view> RecordTexts::Of(const std::uint8_t* raw) {
    store::table::RecordView record(layout_, buffer_);
    // Only fields other than C are read through the view.
    if (!layout_.allCharacter) record.FromRaw(raw);
    for (std::size_t f = 0; f < texts_.size(); ++f) {
        const store::table::FieldInfo& field = layout_.fields[f];
        if (field.type == 'C') {
            texts_[f] = store::table::RawFieldText(field, raw);
            continue;
        }
        made_[f].clear();
        record.AppendFieldText(static_cast<int>(f + 1), made_[f]);
        // Taken after the append, which may move the string's bytes.
        texts_[f] = made_[f];
    }
    return texts_;
}

}  // namespace interchange
