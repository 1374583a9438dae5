// A read-only shared map of an open file, so that a file that is read all the time (an
// index) is read in place: its pages are the system's file cache, not a copy in the
// program's memory. Bytes written to the file through its descriptor show in the map at
// once. The map may reach past the end of the file (room for it to grow); only bytes the
// file holds may be read.
//
// Another program may shorten the file while it is mapped. Touching a page past the new
// end would raise SIGBUS; the map's handler puts a page of zeros there instead and marks
// the map as cut, so the read goes on with zeros and the reader, asking WasCut() after
// it read, can tell. The handler is installed when a map is made and hands every other
// SIGBUS to the handler that was there before.
// A FileMap owns its mapping and unmaps it when destroyed; an empty one maps nothing.
#pragma once

#include <cstddef>
#include <cstdint>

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

    const std::uint8_t* Data() const { return data_; }
    std::size_t Length() const { return length_; }
    bool Covers(std::int64_t offset, std::size_t n) const {
        return data_ != nullptr && offset >= 0 && static_cast<std::uint64_t>(offset) + n <= length_;
    }
    // Whether a page of the map was found cut off from the file (and reads as zeros).
    bool WasCut() const;
    // Maps the first n bytes' pages at once, before a pass over all of them (a hint).
    void Populate(std::size_t n) const;
    // Gives the pages read so far back to the system: they stay in its file cache and are
    // mapped again when next read, so the program's resident size no longer counts them.
    void Release() const;

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t length_ = 0;
    int slot_ = -1;  // in the table the SIGBUS handler looks in
};

}  // namespace platform
