// Random plant-like names (genus and species made of syllables) for the index benchmark,
// reproducible from a seed.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace bench_index {

class PlantNames {
public:
    explicit PlantNames(std::uint32_t seed) : random_(seed) {}
    std::string Next();  // at most 50 characters, mixed case

private:
    std::string Word(int syllables);
    std::mt19937 random_;
};

}  // namespace bench_index
