// The search by characteristics, without a screen.
//   Criterion k (1..23) belongs to field k+4; the 23rd (the first Use field) stands for all
//   three Use fields (27, 28, 29).
//   TCriteriaData         the dialog's data record: 23 texts of at most 15 characters.
//   WorkingCriteria       a criterion that begins with "No Choice" or is blank after
//                         trimming is ignored (empty); the others are kept as typed.
//   CriteriaMatcher       a record matches when every criterion given holds: the field's
//                         value, upper-cased, begins with the criterion, upper-cased (a
//                         prefix test on the stored value: "Red" is met by "Red-Orange"); the
//                         Use criterion is met by any of the three Use fields. A criterion may list
//                         alternatives, "Red|White" (the value begins with either), and
//                         exclusions, "-Yellow" (it does not begin with Yellow; an empty
//                         value does not); for the Use criterion an exclusion means that
//                         none of the three begins with it. Stored values hold no "|" and no
//                         choice begins with "-", so a plain criterion keeps its meaning.
//   AddNamesWithCharacteristics  every record once, in physical order (the Plant List sorts
//                         what it is given, so the list is the one an index-order walk gives,
//                         at the cost of one sequential read, which several threads share),
//                         showing the count of records searched block by block; the names of
//                         the matching records that are not deleted are given, in physical
//                         order; low memory stops the scan at the match that found it.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data_string.h"
#include "search/name_scan.h"
#include "store/record_schema.h"

namespace search {

inline constexpr int kCriterionCount = 23;
inline constexpr int kUseCriterion = 23;

#pragma pack(push, 1)
struct TCriteriaData {
    TDataString<store::kChoiceWidth> criteria[kCriterionCount];
};
#pragma pack(pop)

// One criterion, upper-cased and taken apart: the value must begin with one of `any` (when
// there are any) and with none of `none`.
struct Criterion {
    std::vector<std::string> any;
    std::vector<std::string> none;
    bool Given() const { return !any.empty() || !none.empty(); }
};

using Criteria = std::array<Criterion, kCriterionCount>;

Criteria WorkingCriteria(const TCriteriaData& data);
bool AnyGiven(const Criteria& criteria);

// The given criteria, ready to test records. fieldText(n) gives the stored value of
// field n of the record at hand (only the fields of given criteria are asked for).
class CriteriaMatcher {
public:
    explicit CriteriaMatcher(const Criteria& criteria);

    template <class FieldText>
    bool Matches(const FieldText& fieldText) const {
        for (const Test& test : tests_) {
            bool anyMet = test.criterion->any.empty();
            for (int n = test.firstField; n <= test.lastField; ++n) {
                const std::string_view value = fieldText(n);
                // Most values begin with a letter that no term begins with.
                if (!value.empty() && !test.termStarts[upper_[static_cast<std::uint8_t>(value[0])]]) continue;
                for (const std::string& term : test.criterion->none) {
                    if (BeginsWithUpper(value, term)) return false;
                }
                for (const std::string& term : test.criterion->any) anyMet = anyMet || BeginsWithUpper(value, term);
            }
            if (!anyMet) return false;
        }
        return true;
    }

private:
    struct Test {
        const Criterion* criterion;
        int firstField;
        int lastField;
        // The first characters of the criterion's terms; every character when one is empty.
        std::bitset<256> termStarts;
    };
    // value begins with upperPrefix once value is upper-cased.
    bool BeginsWithUpper(std::string_view value, std::string_view upperPrefix) const {
        if (value.size() < upperPrefix.size()) return false;
        for (std::size_t i = 0; i < upperPrefix.size(); ++i) {
            if (upper_[static_cast<std::uint8_t>(value[i])] != static_cast<std::uint8_t>(upperPrefix[i])) return false;
        }
        return true;
    }

    std::vector<Test> tests_;
    std::array<std::uint8_t, 256> upper_;  // the program's upper-casing as a table
};

ScanEnd AddNamesWithCharacteristics(const Criteria& criteria, const ScanHooks& hooks);

}  // namespace search
