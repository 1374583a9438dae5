// The memory an index may hold for its work, taken from the machine's memory: a quarter
// of it, at least 64 MiB and at most 1 GiB, so that a table of 10^7 records is sorted in
// memory and the program stays within about 1 GB while it is. The in-memory sort of a
// build takes up to the whole budget (beyond it the sort goes through its work file); an
// open index keeps the pages of its whole file mapped after the open check when the file
// takes at most an eighth of it.
#pragma once

#include <cstddef>
#include <memory>

namespace store::index {

std::size_t MemoryBudgetBytes();

// Gives the pages of [data, data + bytes) back to the system on several threads at once,
// each a stretch: one thread giving back the pages of a large block takes milliseconds for
// every hundred megabytes.
void GiveBackInParallel(void* data, std::size_t bytes);

// A large array of a build, its elements not initialised; when it goes, its pages are
// given back by GiveBackInParallel before it is freed.
template <typename T>
class BuildArray {
public:
    BuildArray() = default;
    explicit BuildArray(std::size_t n) : data_(std::make_unique_for_overwrite<T[]>(n)), size_(n) {}
    BuildArray(BuildArray&&) noexcept = default;
    BuildArray& operator=(BuildArray&& other) noexcept {
        Release();
        data_ = std::move(other.data_);
        size_ = other.size_;
        return *this;
    }
    ~BuildArray() { Release(); }

    T* get() const { return data_.get(); }
    explicit operator bool() const { return data_ != nullptr; }
    T& operator[](std::size_t i) const { return data_[i]; }
    void reset() {
        Release();
        data_.reset();
    }

private:
    void Release() {
        if (data_) GiveBackInParallel(data_.get(), size_ * sizeof(T));
    }

    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0;
};

}  // namespace store::index
