/*
 * Turns a plant table into a Model through the table layer, and fetches an outside Python reader's
 * text for the same file as a second opinion. ReadTableImage opens the file and leaves the walk to
 * ReadImage, which reads whatever table the selected work area has open. ExpectedReaderView
 * renders a Model in the form that the reader's text is compared with.
 */
#include "table_image.h"

#include <algorithm>
#include <array>
#include <vector>

#include "store/data_file_table.h"
#include "store/table/table.h"
#include "support/run_command.h"

namespace crash {
std::string FieldValue(int n) {
    std::string text = store::table::FieldText(n);
    // For an all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

Model ReadImage() {
    Model image;
    store::table::SetDeleted(false);
    for (store::table::RecordNumber n = 1; n <= store::table::RecCount(); ++n) {
        if (store::table::GO(n) != 0) {
            image.push_back({std::string(kUnreadable) + store::table::TakeErrorMessage() + ")", "", false});
            break;
        }
        image.push_back({FieldValue(store::kNameField), FieldValue(store::kCommonNameField), store::table::Deleted()});
    }
    // The filter is on after this call, whatever it was before.
    store::table::SetDeleted(true);
    return image;
}

Model ReadTableImage(const std::filesystem::path& path) {
    const store::ErrorHaltOff reported;
    std::array<std::uint8_t, store::kPlantBufferSize> buffer{};
    if (store::table::USE(path.string(), buffer.data(), buffer.size()) != 0) {
        return {{std::string(kUnreadable) + store::table::TakeErrorMessage() + ")", "", false}};
    }
    Model image = ReadImage();
    (void)store::table::USE("", nullptr, 0);  // only read: closing writes nothing
    return image;
}

std::string ReaderView(const std::string& reader, const std::filesystem::path& table) {
    return testing_support::RunCommand("/usr/bin/python3 '" + reader + "' '" + table.string() + "' 2>&1");
}

std::string ExpectedReaderView(const Model& image) {
    std::vector<std::string> lines;
    for (const ModelRecord& r : image) {
        lines.push_back(std::string(r.deleted ? "1" : "0") + "|" + r.name + "|" + r.common);
    }
    // Byte order puts live records first: "0|b|x" sorts before "1|a|x". Physical order is
    // therefore not compared here.
    std::sort(lines.begin(), lines.end());
    std::string out = std::to_string(image.size()) + "\n";
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

}  // namespace crash
