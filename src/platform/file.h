// Files with DOS error codes. Every call that touches the disk goes through the fault
// seam (platform/fault.h) first, so tests can make the k-th operation fail (a write also
// fail short), and tells it what a write, a truncation or a commit does, so that it can
// undo what a crash would lose.
// Paths are given as the program names them and reach the disk in its spelling
// (platform::DiskSpelling: typed CP437 names become UTF-8, existing entries keep theirs).
// A File owns its descriptor and closes it when destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace platform {

// ReadWriteNotLink refuses a symbolic link at the name (5) instead of following it.
enum class OpenMode { Read, ReadWrite, ReadWriteNotLink };

class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Only a regular file opens: a directory, a FIFO or a device gives 5 (a FIFO without
    // a writer does not make the open wait). A file opened for reading refuses writes and
    // truncation with 5, as DOS does for a handle opened read-only.
    [[nodiscard]] DosCode Open(const std::string& path, OpenMode mode);
    // Opens for reading and writing, or for reading only when writing is refused (a
    // read-only file or file system), so such a file can still be read.
    [[nodiscard]] DosCode OpenForUpdate(const std::string& path);
    // Creates a file of the program's own at path, read-write: whatever stands at the name
    // and is not a folder (a stale file, a symbolic link planted there, a file of another
    // user's) is unlinked, never followed or emptied, and the file is made anew exclusively.
    // A folder at the name gives 5.
    [[nodiscard]] DosCode Create(const std::string& path);
    // Creates a file that does not exist yet, read-write; an existing one (even one that
    // appeared a moment ago) is left alone with 80.
    [[nodiscard]] DosCode CreateNew(const std::string& path);
    // Creates a work file of this File alone in the folder dir ("" for the current one),
    // readable and writable by the user only: a file without a name (O_TMPFILE) where the
    // file system has them, else one made under a new unique name beginning with stem,
    // created exclusively without following a link, its name removed at once. Nothing of
    // it is left when it is closed, however the program ends. Path() is empty.
    [[nodiscard]] DosCode CreateWorkFile(const std::string& dir, std::string_view stem);

    // Reads up to n bytes; *got < n only at the end of the file.
    [[nodiscard]] DosCode Read(void* buf, std::size_t n, std::size_t* got);
    [[nodiscard]] DosCode ReadAt(std::int64_t offset, void* buf, std::size_t n, std::size_t* got);
    // Writes all n bytes or fails (a short write is 101).
    [[nodiscard]] DosCode Write(const void* buf, std::size_t n);
    [[nodiscard]] DosCode WriteAt(std::int64_t offset, const void* buf, std::size_t n);
    [[nodiscard]] DosCode Seek(std::int64_t offset);
    [[nodiscard]] DosCode Truncate(std::int64_t size);
    [[nodiscard]] DosCode Commit();  // data reaches the disk (fdatasync)
    // The open file takes the access permissions, or the modification date and time, of the
    // file at original (a file written to replace another keeps what the user gave it); set
    // through the descriptor, so a name changed meanwhile cannot redirect it.
    [[nodiscard]] DosCode TakeModeOf(const std::string& original);
    [[nodiscard]] DosCode TakeTimesOf(const std::string& original);
    // Asks the system to start writing what was written so far to the disk, without
    // waiting for it, so that a later Commit of a long output has little left to wait for.
    // Only a hint: it cannot fail, and the fault seam does not count it.
    void StartWriteBack();
    [[nodiscard]] DosCode Close();

    [[nodiscard]] DosCode Size(std::int64_t* size) const;
    bool IsOpen() const { return fd_ >= 0; }
    bool Writable() const { return fd_ >= 0 && writable_; }
    // True when both are open on the same file (also through another name or a link).
    bool SameFileAs(const File& other) const;
    int Descriptor() const { return fd_; }  // for a FileMap or ReadAtWithoutSeam
    const std::string& Path() const { return path_; }

private:
    // Writes n bytes at offset, or at the file position for an offset of -1.
    DosCode WriteFrom(std::int64_t offset, const void* buf, std::size_t n);
    int fd_ = -1;
    bool writable_ = false;
    std::string path_;
};

// ReadAt on a descriptor without asking the fault seam: for the reads inside one operation
// that was counted once (a parallel pass over a file, a mapped copy read again); safe from
// several threads at once.
[[nodiscard]] DosCode ReadAtWithoutSeam(int fd, std::int64_t offset, void* buf, std::size_t n, std::size_t* got);

// A folder of the program's own under the system's temporary directory (TMPDIR, else /tmp),
// for files that cannot be written where they belong. It is removed with everything in it
// when the TemporaryFolder is destroyed; an empty one (not created, or moved from) owns nothing.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    ~TemporaryFolder();
    TemporaryFolder(TemporaryFolder&& other) noexcept;
    TemporaryFolder& operator=(TemporaryFolder&& other) noexcept;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] DosCode Create();
    const std::string& Dir() const { return dir_; }  // with its trailing "/"; empty when there is none

private:
    void Remove();
    std::string dir_;
};

// True when the program may create files in the folder dir ("" for the current one): it is
// a folder, the user has write permission there and it is not on a read-only file system.
bool CanCreateIn(const std::string& dir);

// The name a file is written under beside path until it is whole and renamed to path:
// path + ".$$$". What a write cut short leaves is found under this name.
std::string BesidePath(const std::string& path);

[[nodiscard]] DosCode RemoveFile(const std::string& path);
[[nodiscard]] DosCode RenameFile(const std::string& from, const std::string& to);  // replaces `to`
// Renames from to `to` only while no entry of that name exists, in one step (80 when one
// does): a file that appears at `to` in the meantime is never replaced.
[[nodiscard]] DosCode RenameWithoutReplacing(const std::string& from, const std::string& to);
// A file that may not be written is not replaced by a new one either: 0 when no regular
// file is at path, or it has a write permission bit and opens for writing; else 5 (access
// denied) or the code opening it gives. A file without any write permission bit is
// read-only whoever runs the program, the superuser too.
[[nodiscard]] DosCode RefuseReadOnly(const std::string& path);
// Puts the whole file written at BesidePath(path) in the place of path (its writer gives it
// the permissions of the file it replaces first, File::TakeModeOf).
[[nodiscard]] DosCode ReplaceWithBeside(const std::string& path);
// Ends a new file written at BesidePath(path); written is how the writing went. When it went
// well the file takes the name path unless an entry of that name exists (80); whatever
// failed, the file beside goes, so no part of it is left under either name.
[[nodiscard]] DosCode PlaceNewFile(const std::string& path, DosCode written);
// Removes what a write cut short may have left at path: a file or a symbolic link (also
// one that leads nowhere), never a folder; nothing there is fine.
void RemoveStaleEntry(const std::string& path);
// Reads a whole file; fails with 100 on a read error.
[[nodiscard]] DosCode ReadWholeFile(const std::string& path, std::string* content);
// Replaces the file at path with content: writes and commits it under the name temporary,
// then renames it over path, which keeps the permissions of the file it replaces. A file
// without write permission is not replaced (access denied). On any failure the temporary
// is removed and path is as it was.
[[nodiscard]] DosCode WriteWholeFile(const std::string& path, std::string_view content, const std::string& temporary);

}  // namespace platform
