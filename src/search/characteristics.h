// The search by characteristics, without a screen.
//   Criterion k (1..23) belongs to field k+4; the 23rd (the first Use field) stands for all
//   three Use fields (27, 28, 29).
//   TCriteriaData         the dialog's data record: 23 texts of at most 60 characters.
//   WorkingCriteria       a criterion that begins with "No Choice" or is blank after
//                         trimming is ignored; the others are read as typed (see below),
//                         upper-cased, each alternative cut to a stored choice's width. A
//                         criterion that cannot be read gives an error text for the user.
//   CriteriaMatcher       a record matches when every criterion given holds; the Use
//                         criterion is met by any of the three Use fields.
//   IsSearchSyntax        the criterion uses the search's own notation (|, a leading -, a
//                         comparison), so it is no value to offer as a choice
//   AddNamesWithCharacteristics  every record once, in physical order (the Plant List sorts
//                         what it is given, so the list is the one an index-order walk gives,
//                         at the cost of one sequential read, which several threads share),
//                         showing the count of records searched block by block; the names of
//                         the matching records that are not deleted are given, in physical
//                         order; low memory stops the scan at the match that found it.
// How a criterion reads. A plain criterion is met by a value that begins with it, in any
// letter case ("Red" by "Red-Orange"); when it ends in a digit the value must not go on
// with one ("#1" is met by "#1/ Below -50 F", not by "#10/30 to  40 F"). "|" separates
// alternatives, of which the value must meet one; blanks beside a bar do not count. An
// alternative that begins with "-" is an exclusion: the value must not meet it (an empty
// value meets none). On an ordered field (search/scales.h) an alternative may compare by
// the scale's order: "<=#5", ">=", "<", ">" and the range "#3..#6" (either way round) name
// a choice of the scale by the whole text or its start ("#5", "8-12") and are met by the
// values that are on the scale at such a place; values off the scale meet no comparison.
// For the Use criterion an exclusion means that none of the three Use fields meets it.
// Stored values hold no "|" and no choice begins with "-", "<" or ">", so a plain criterion
// keeps its meaning.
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
inline constexpr std::size_t kCriterionWidth = 60;

// The field of criterion k (1-based).
constexpr int CriterionField(int k) { return k + 4; }

#pragma pack(push, 1)
struct TCriteriaData {
    TDataString<kCriterionWidth> criteria[kCriterionCount];
};
#pragma pack(pop)

// One alternative or exclusion, upper-cased and never empty: a plain one (whole false) is
// met by a value that begins with it, a choice named by a comparison (whole true) only by
// that value with blanks after it.
struct Term {
    std::string text;
    bool whole = false;
    bool operator==(const Term&) const = default;
};

// One criterion, taken apart: when it lists alternatives the value must meet one of `any`
// (none can be met when a comparison names no choice, as "<#1"), and it must meet none of
// `none`.
struct Criterion {
    bool given = false;
    bool hasAlternatives = false;
    std::vector<Term> any;
    std::vector<Term> none;
};

using Criteria = std::array<Criterion, kCriterionCount>;

// What the criteria are read against, criterion by criterion: its field's label (for the
// error texts) and its field's scale (empty when the field is not ordered).
struct CriteriaFields {
    std::array<std::string, kCriterionCount> labels;
    std::array<std::vector<std::string>, kCriterionCount> scales;
};

struct CriteriaReading {
    Criteria criteria;
    std::string error;  // empty when every criterion could be read
    std::size_t refused = 0;  // else the criterion (from 0) it is about
};

CriteriaReading WorkingCriteria(const TCriteriaData& data, const CriteriaFields& fields);
bool AnyGiven(const Criteria& criteria);
bool IsSearchSyntax(std::string_view criterion);

// A plain term that ends in a digit is not met by a value that goes on with a digit.
inline bool SplitsNumber(std::string_view term, std::string_view rest) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return !term.empty() && !rest.empty() && digit(term.back()) && digit(rest.front());
}

// The given criteria, ready to test records. fieldText(n) gives the stored value of
// field n of the record at hand (only the fields of given criteria are asked for).
class CriteriaMatcher {
public:
    explicit CriteriaMatcher(const Criteria& criteria);

    template <class FieldText>
    bool Matches(const FieldText& fieldText) const {
        for (const Test& test : tests_) {
            bool anyMet = !test.criterion->hasAlternatives;
            for (int n = test.firstField; n <= test.lastField; ++n) {
                const std::string_view value = fieldText(n);
                // Most values begin with a letter that no term begins with.
                if (!value.empty() && !test.termStarts[upper_[static_cast<std::uint8_t>(value[0])]]) continue;
                for (const Term& term : test.criterion->none) {
                    if (Meets(value, term)) return false;
                }
                for (const Term& term : test.criterion->any) anyMet = anyMet || Meets(value, term);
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
        std::bitset<256> termStarts;  // the first characters of the criterion's terms
    };
    bool Meets(std::string_view value, const Term& term) const {
        const std::string_view text = term.text;
        if (value.size() < text.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (upper_[static_cast<std::uint8_t>(value[i])] != static_cast<std::uint8_t>(text[i])) return false;
        }
        const std::string_view rest = value.substr(text.size());
        return term.whole ? rest.find_first_not_of(' ') == std::string_view::npos : !SplitsNumber(text, rest);
    }

    std::vector<Test> tests_;
    std::array<std::uint8_t, 256> upper_;  // the program's upper-casing as a table
};

ScanEnd AddNamesWithCharacteristics(const Criteria& criteria, const ScanHooks& hooks);

}  // namespace search
