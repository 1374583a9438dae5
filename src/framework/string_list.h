// TStringList: texts keyed by number, as the resource file stores them (CP437).
#pragma once

#include <cstdint>
#include <map>
#include <string>

class TStringList {
public:
    void Put(std::uint16_t key, std::string text) { texts_[key] = std::move(text); }
    // The text under key, empty when there is none.
    std::string Get(std::uint16_t key) const {
        const auto it = texts_.find(key);
        return it == texts_.end() ? std::string() : it->second;
    }
    bool Has(std::uint16_t key) const { return texts_.count(key) != 0; }
    std::size_t Size() const { return texts_.size(); }

private:
    std::map<std::uint16_t, std::string> texts_;
};
