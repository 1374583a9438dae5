// A read-only shared map of a file, for reads of single records that would otherwise cost
// a system call each. The map may reach past the end of the file (room for the file to
// grow); only bytes the file holds may be read.
//
// Another program may shorten the file while it is mapped. Touching a page past the new
// end raises SIGBUS, so CopyOut copies under a guard that turns that signal into a short
// read (*got = 0), as a read past the end would give; the guard's handler is installed
// when a map is made and hands every other SIGBUS to the handler that was there before.
// The rest of the page that holds the end reads as zeros: a copy whose last byte is zero
// may reach past the end and is read again through the file, which tells.
//
// CopyOut counts as a read at the fault seam (platform/fault.h), like File::ReadAt.
// A FileMap owns its mapping and unmaps it when destroyed; an empty one maps nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dos_error.h"

namespace platform {

class File;

class FileMap {
public:
    FileMap() = default;
    ~FileMap();
    FileMap(FileMap&& other) noexcept;
    FileMap& operator=(FileMap&& other) noexcept;
    FileMap(const FileMap&) = delete;
    FileMap& operator=(const FileMap&) = delete;

    // Maps length bytes of the open file from its start; an empty map when the system
    // refuses (the caller then reads through the file). The file stays open while the
    // map is used.
    static FileMap Of(const File& file, std::size_t length);

    std::size_t Length() const { return length_; }
    bool Covers(std::int64_t offset, std::size_t n) const {
        return data_ != nullptr && offset >= 0 && static_cast<std::uint64_t>(offset) + n <= length_;
    }
    // Copies n bytes at offset (within Covers) into buf; *got is n, or 0 when the file no
    // longer holds them.
    [[nodiscard]] DosCode CopyOut(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) const;

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t length_ = 0;
    int descriptor_ = -1;
};

}  // namespace platform
