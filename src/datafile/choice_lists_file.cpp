/*
 * Reads and writes the history block's image, letting the leading count decide how much is read.
 * Whatever bytes arrive go to the block's own Load, which judges them; saving passes the block's
 * image to a whole-file write.
 */
#include "datafile/choice_lists_file.h"

#include <cstdint>

#include "platform/file.h"
#include "platform/paths.h"
#include "store/data_file_table.h"

namespace datafile {
namespace {

constexpr std::size_t kCountBytes = 2;

}  // namespace


std::string DamagedHistoryPath(const std::string& path) {
    const platform::PathParts parts = platform::SplitPath(path);
    return platform::DerivedName(parts.dir + parts.name, ".HSK");
}

platform::DosCode KeepDamagedHistory(const std::string& path) {
    return platform::RenameFile(path, DamagedHistoryPath(path));
}

ChoiceListsLoad LoadChoiceLists(const std::string& path, THistoryBlock& block) {
    if (!store::RegularFileExists(path)) return ChoiceListsLoad::NoFile;
    platform::File file;
    if (file.Open(platform::ResolveExisting(path).value_or(path), platform::OpenMode::Read) != 0) {
        return ChoiceListsLoad::NotOpened;
    }
    std::string image(kCountBytes, '\0');
    std::size_t got = 0;
    if (file.Read(image.data(), kCountBytes, &got) != 0) got = 0;
    image.resize(got);
    if (got == kCountBytes) {
        // Low byte first: 0x34 0x12 gives 0x1234, or 4660. The casts keep bytes from 0x80 up from
        // turning negative where char is signed.
        const std::size_t n = static_cast<std::uint8_t>(image[0]) |
                              static_cast<std::size_t>(static_cast<std::uint8_t>(image[1])) << 8;
        if (n < block.Size()) {  // a larger count is refused by Load without reading on
            image.resize(kCountBytes + n);
            if (file.Read(image.data() + kCountBytes, n, &got) != 0) got = 0;
            // Cut to what arrived, so that Load sees the shortage instead of taking the zero
            // filling for data.
            image.resize(kCountBytes + got);
        }
    }
    return block.Load(image) == THistoryStatus::Ok ? ChoiceListsLoad::Loaded : ChoiceListsLoad::Unreadable;
}

platform::DosCode SaveChoiceLists(const std::string& path, const THistoryBlock& block) {
    // RemoveStaleTemporaries looks for a leftover under this same BesidePath name, so the two must
    // agree.
    return platform::WriteWholeFile(path, block.Image(), platform::BesidePath(path));
}

}  // namespace datafile
