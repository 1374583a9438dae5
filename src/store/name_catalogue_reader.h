// The name catalogue of the open table (store/name_catalogue.h), read on a thread of its own
// so that the program goes on meanwhile: once, and again when the table file has changed
// since it was read (its size or its time of change differ). Only the thread that owns the
// reader calls it; the catalogue it hands out may be searched on any thread.
//   Refresh(path)  starts reading unless the catalogue of the file as it is now is held or
//                  being read; a file that cannot be opened gives the failure at once
//   Catalogue()    the catalogue once it has been read, else null
//   Failure()      why the last read gave no catalogue (DOS code, or 0 for a file that is
//                  not a table); nothing while reading or after a read that worked
// Destroying the reader stops a read in progress and waits for it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "store/name_catalogue.h"

namespace store {

class NameCatalogueReader {
public:
    void Refresh(const std::string& path);
    std::shared_ptr<const NameCatalogue> Catalogue();
    std::optional<platform::DosCode> Failure();

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type changed{};
        bool operator==(const Stamp&) const = default;
    };
    struct Result {
        std::shared_ptr<const NameCatalogue> catalogue;
        platform::DosCode failure = 0;
    };
    static std::optional<Stamp> StampOf(const std::string& path);
    void Collect();  // takes the result of a finished read

    std::string path_;
    std::optional<Stamp> stamp_;
    std::future<Result> reading_;
    std::jthread thread_;
    std::optional<Result> result_;
};

}  // namespace store
