/*
 * Keeps one background read of a table's names in step with the file. Refresh compares the file's
 * stamp, ends an older read and starts a worker, which hands over its outcome through a promise.
 * Catalogue and Failure go through Collect, which picks the outcome up without waiting. The worker
 * touches none of the reader's members, so they need no lock.
 */
#include "store/name_catalogue_reader.h"

#include <chrono>
#include <system_error>
#include <utility>

namespace store {

std::optional<NameCatalogueReader::Stamp> NameCatalogueReader::StampOf(const std::string& path) {
    std::error_code error;
    Stamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    stamp.changed = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return stamp;
}

void NameCatalogueReader::Refresh(const std::string& path) {
    const std::optional<Stamp> stamp = StampOf(path);
    // A file that gives no stamp never counts as unchanged, so a missing one is tried again at
    // each call.
    if (stamp && path == path_ && stamp == stamp_) return;
    // A read of the file as it was is of no more use.
    thread_ = std::jthread();
    // The assignment above has asked the old thread to stop and waited for its end.
    reading_ = {};
    result_.reset();
    path_ = path;
    stamp_ = stamp;
    platform::File file;
    if (const platform::DosCode code = file.Open(path, platform::OpenMode::Read); code != 0) {
        result_ = Result{nullptr, code};
        return;
    }
    struct Work {
        platform::File file;
        std::promise<Result> promise;
    };
    // Shared because the lambda is copied into the thread: if starting it throws, the file is
    // still here for the read in the catch block.
    auto work = std::make_shared<Work>(Work{std::move(file), {}});
    reading_ = work->promise.get_future();
    const auto read = [work](const std::stop_token& stop) {
        auto catalogue = std::make_shared<NameCatalogue>();
        platform::DosCode code = 0;
        switch (ReadNameCatalogue(std::move(work->file), stop, catalogue.get(), &code)) {
            case CatalogueEnd::Complete: work->promise.set_value({std::move(catalogue), 0}); break;
            case CatalogueEnd::NotATable: work->promise.set_value({nullptr, 0}); break;
            case CatalogueEnd::ReadFailed: work->promise.set_value({nullptr, code}); break;
            case CatalogueEnd::TooLarge: work->promise.set_value({nullptr, platform::kDosOutOfMemory}); break;
            case CatalogueEnd::Stopped: work->promise.set_value({}); break;
        }
    };
    try {
        thread_ = std::jthread(read);
    } catch (const std::system_error&) {
        // No thread to be had: the read runs here and now.
        read(std::stop_token());
    }
}

void NameCatalogueReader::Collect() {
    if (!reading_.valid() || reading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() leaves the future invalid, so the next call returns at the first test.
    result_ = reading_.get();
    thread_ = std::jthread();
}

std::shared_ptr<const NameCatalogue> NameCatalogueReader::Catalogue() {
    Collect();
    return result_ ? result_->catalogue : nullptr;
}

std::optional<platform::DosCode> NameCatalogueReader::Failure() {
    Collect();
    if (!result_ || result_->catalogue) return std::nullopt;
    return result_->failure;
}

}  // namespace store
