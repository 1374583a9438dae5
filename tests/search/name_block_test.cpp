#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "search/name_block.h"

namespace search {
namespace {

std::string Padded(std::string name, std::size_t width) {
    name.resize(width, ' ');
    return name;
}

std::string Trimmed(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// Sorts the names through a NameBlock as fields `width` wide, gathered in three parts on
// threads of their own, and checks the order against their stored bytes sorted as
// strings, duplicates kept.
void ExpectSortedAsStored(const std::vector<std::string>& names, std::size_t width) {
    std::vector<std::string> stored;
    stored.reserve(names.size());
    for (const std::string& name : names) stored.push_back(Padded(name, width));
    std::vector<NameBlock::Part> parts(3);
    {
        std::vector<std::jthread> threads;
        for (std::size_t part = 0; part < parts.size(); ++part) {
            threads.emplace_back([&, part] {
                const std::size_t first = stored.size() * part / parts.size();
                const std::size_t end = stored.size() * (part + 1) / parts.size();
                for (std::size_t i = first; i < end; ++i) parts[part].Add(stored[i]);
            });
        }
    }
    NameBlock block;
    for (NameBlock::Part& part : parts) block.Append(std::move(part));
    std::sort(stored.begin(), stored.end());
    ASSERT_EQ(block.Count(), stored.size());
    std::vector<std::string> sorted;
    block.SortAndGive(1000, [&sorted](std::span<const std::string_view> run) {
        EXPECT_LE(run.size(), 1000u);
        sorted.insert(sorted.end(), run.begin(), run.end());
        return true;
    });
    std::transform(stored.begin(), stored.end(), stored.begin(), Trimmed);
    EXPECT_EQ(sorted, stored);
}

// Many names on a few long shared beginnings (past 24 and 48 bytes), with short endings
// from bytes below the blank, the blank, letters and bytes from 0x80 on: groups large
// enough for the radix passes, ties that need the later bytes, and duplicates.
std::vector<std::string> ManyNames(std::size_t count, std::size_t maxLength) {
    const std::vector<std::string> beginnings = {
        "", "A", "Rhododendron ferrugineum ", "Rhododendron ferrugineum 'Album' x catawbiense ", "Ilex", "Ilex  "};
    const std::string endings = std::string("\x01 aAbz\x80\xe9", 8);
    std::mt19937 rng(11);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = beginnings[rng() % beginnings.size()];
        for (std::size_t k = rng() % 5; k > 0; --k) name += endings[rng() % endings.size()];
        name.resize(std::min(name.size(), maxLength));
        names.push_back(name);
    }
    return names;
}

TEST(NameBlock, SortsAsTheStoredBytesAtFullWidth) {
    ExpectSortedAsStored({"Bolax", "Bola tiru", "Bola", "Bola\x01x", "", "Zelkova", "Bola", "\xe9t\xe9",
                          "Rhododendron ferrugineum b", "Rhododendron ferrugineum a"},
                         50);
    ExpectSortedAsStored(ManyNames(6000, 60), 60);
}

// Enough names that the buckets are sorted on threads side by side, those of the names
// that begin with "I" (about a third of them) on every thread, with a first pass of its own.
TEST(NameBlock, ManyNamesSortTheSameSideBySide) { ExpectSortedAsStored(ManyNames(150000, 60), 60); }

TEST(NameBlock, AFieldNarrowerThanTheSortedHeadSortsTheSame) { ExpectSortedAsStored(ManyNames(3000, 10), 10); }

TEST(NameBlock, NamesThatAgreeOnEveryByteStayAsDuplicates) {
    ExpectSortedAsStored(std::vector<std::string>(600, std::string(254, 'x')), 254);
}

}  // namespace
}  // namespace search
