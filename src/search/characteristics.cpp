/*
 * Turns the 23 typed texts of the search dialog into terms and runs them over the plant table.
 * WorkingCriteria reads one text after another through CriterionReader, which splits it at the
 * bars and resolves comparisons into choices of the field's scale, so no notation is left when
 * records are tested. CriteriaMatcher prepares the given criteria as tests, and
 * AddNamesWithCharacteristics feeds it the raw records and passes on the names that match.
 * Criteria are fit for a search only when the reading has no error, since a refused criterion is
 * left half filled.
 */
#include "search/characteristics.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/codepage.h"
#include "session/text.h"
#include "store/table/layer_state.h"
#include "store/table/record_access.h"
#include "store/table/table.h"

namespace search {
namespace {

constexpr std::string_view kNoChoice = "No Choice";

// The cast matters where char is signed: characters from 128 up would be negative there and count
// as blanks.
bool IsBlank(char c) { return static_cast<std::uint8_t>(c) <= ' '; }

std::string_view WithoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The alternatives of a criterion, with the blanks beside each bar left out.
std::vector<std::string_view> Alternatives(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs once more when start equals the size, so "A|" gives "A" and an empty part, and an empty
    // text gives one empty part. With no bar left, bar becomes the size and start passes it, which
    // ends the loop.
    while (start <= text.size()) {
        const std::size_t bar = std::min(text.find('|', start), text.size());
        std::string_view part = text.substr(start, bar - start);
        // Only the sides that touch a bar are trimmed: "Red | Blue" gives "Red" and "Blue", but a
        // blank before the first part or after the last stays part of the term.
        if (start > 0) part = WithoutLeadingBlanks(part);
        if (bar < text.size()) part = WithoutTrailingBlanks(part);
        parts.push_back(part);
        start = bar + 1;
    }
    return parts;
}

std::string Upper(std::string_view text) { return platform::UpCaseText(text); }

// An alternative that compares by a scale's order, taken apart: the operator ("<=", ">=",
// "<", ">" or ".."), and the choice it names (the range's two).
struct Comparison {
    std::string_view op;
    std::string_view first;
    std::string_view second;
};

std::optional<Comparison> ComparisonOf(std::string_view term) {
    // The two-character operators come first, as "<=#5" also begins with "<" and would otherwise
    // leave "=#5" as the choice.
    for (std::string_view op : {"<=", ">=", "<", ">"}) {
        if (term.starts_with(op)) return Comparison{op, term.substr(op.size()), {}};
    }
    if (const std::size_t dots = term.find(".."); dots != std::string_view::npos) {
        return Comparison{"..", term.substr(0, dots), term.substr(dots + 2)};
    }
    return std::nullopt;
}

// Reads the criteria of one field against its label and scale.
class CriterionReader {
public:
    CriterionReader(const std::string& label, const std::vector<std::string>& scale) : label_(label), scale_(scale) {
        for (const std::string& step : scale) upperScale_.push_back(Upper(step));
    }

    // The criterion read from text; error set when it cannot be.
    Criterion Read(std::string_view text, std::string& error) const {
        Criterion c;
        for (std::string_view part : Alternatives(text)) {
            const bool excluded = part.starts_with('-');
            if (excluded) part.remove_prefix(1);
            // A lone "-" or an empty part adds nothing; a text made up of such parts leaves given
            // false, and the search ignores the criterion.
            if (part.empty()) continue;
            c.given = true;
            std::vector<Term>& terms = excluded ? c.none : c.any;
            // Set before the terms are known, because a comparison may add none and Matches must
            // then fail the record instead of taking the criterion for one without alternatives.
            if (!excluded) c.hasAlternatives = true;
            if (const std::optional<Comparison> comparison = ComparisonOf(part)) {
                if (!AddChoices(*comparison, terms, error)) return c;
            } else {
                // Meets fails when the term is longer than the value, so an uncut longer text
                // would miss a value of the choice width.
                terms.push_back({Upper(part.substr(0, std::min(part.size(), store::kChoiceWidth))), false});
            }
        }
        return c;
    }

private:
    // The choices of the scale that the comparison names, as whole terms.
    bool AddChoices(const Comparison& comparison, std::vector<Term>& terms, std::string& error) const {
        if (scale_.empty()) {
            error = label_ +
                    " has no order to compare by: <, <=, >, >= and .. work on fields such as "
                    "Hardiness Zone and Mature Height.";
            return false;
        }
        // Signed, because "<" on the first choice takes high to -1 and the loop below must then
        // add nothing.
        const int last = static_cast<int>(scale_.size()) - 1;
        const std::optional<int> place = Place(comparison.first, error);
        if (!place) return false;
        // The bounds start as the whole scale and a one-sided operator moves one of them. With
        // "#5" at place 4, "<=#5" gives 0 to 4, "<#5" gives 0 to 3 and ">#5" starts at 5.
        int low = 0;
        int high = last;
        if (comparison.op == "<=") {
            high = *place;
        } else if (comparison.op == "<") {
            high = *place - 1;
        } else if (comparison.op == ">=") {
            low = *place;
        } else if (comparison.op == ">") {
            low = *place + 1;
        } else {
            const std::optional<int> other = Place(comparison.second, error);
            if (!other) return false;
            // A range may be typed backwards: places 5 and 2 give 2 to 5, four terms.
            low = std::min(*place, *other);
            high = std::max(*place, *other);
        }
        for (int i = low; i <= high; ++i) terms.push_back({upperScale_[static_cast<std::size_t>(i)], true});
        return true;
    }

    // The place on the scale of the choice that operand names: the choice equal to it, else
    // the only one that begins with it (by the plain rule, so "#1" is not "#10...").
    std::optional<int> Place(std::string_view operand, std::string& error) const {
        const std::string key = Upper(session::TrimmedView(operand));
        if (key.empty()) {
            error = label_ + ": a comparison needs a choice of the field, as in <=#5 or 8-12..24-27.";
            return std::nullopt;
        }
        std::vector<int> starts;
        for (std::size_t i = 0; i < upperScale_.size(); ++i) {
            const std::string& step = upperScale_[i];
            // An exact match wins at once, even when earlier steps were collected as beginning
            // with the key, so a short choice can still be named beside longer ones.
            if (step == key) return static_cast<int>(i);
            if (step.starts_with(key) && !SplitsNumber(key, std::string_view(step).substr(key.size()))) {
                starts.push_back(static_cast<int>(i));
            }
        }
        // A unique beginning is enough; none or several is refused, with the candidates listed in
        // the second case.
        if (starts.size() == 1) return starts.front();
        const std::string named(session::TrimmedView(operand));
        if (starts.empty()) {
            error = label_ + " has no choice \"" + named + "\".";
        } else {
            error = "\"" + named + "\" fits several choices of " + label_ + ":";
            for (std::size_t i = 0; i < starts.size(); ++i) {
                error += (i == 0 ? " " : ", ") + scale_[static_cast<std::size_t>(starts[i])];
            }
            error += ".";
        }
        return std::nullopt;
    }

    // References, not copies: the label and the scale must outlive the reader. WorkingCriteria
    // uses it as a temporary over fields held by its caller.
    const std::string& label_;
    const std::vector<std::string>& scale_;
    // Same order and length as scale_, so a place found here also indexes the spelling shown in
    // errors.
    std::vector<std::string> upperScale_;
};

}  // namespace

CriteriaReading WorkingCriteria(const TCriteriaData& data, const CriteriaFields& fields) {
    CriteriaReading reading;
    // Stops at the first criterion that cannot be read; the ones after it stay not given.
    for (std::size_t k = 0; k < reading.criteria.size() && reading.error.empty(); ++k) {
        const std::string text = data.criteria[k].Str();
        if (text.starts_with(kNoChoice) || session::TrimText(text).empty()) continue;
        reading.criteria[k] = CriterionReader(fields.labels[k], fields.scales[k]).Read(text, reading.error);
        // Set after good readings too, so it has a meaning only while error is not empty; the loop
        // then ends with k still the refused one.
        reading.refused = k;
    }
    return reading;
}

bool AnyGiven(const Criteria& criteria) {
    return std::any_of(criteria.begin(), criteria.end(), [](const Criterion& c) { return c.given; });
}

bool IsSearchSyntax(std::string_view criterion) {
    if (criterion.find('|') != std::string_view::npos || criterion.starts_with('-')) return true;
    // A dash inside is no notation: "8-12" gives false here, "8-12..24-27" gives true.
    return ComparisonOf(criterion).has_value();
}

// Keeps pointers into criteria, which must therefore outlive the matcher and stay unchanged.
CriteriaMatcher::CriteriaMatcher(const Criteria& criteria) {
    for (std::size_t c = 0; c < upper_.size(); ++c) upper_[c] = platform::UpCaseChar(static_cast<std::uint8_t>(c));
    for (int k = 1; k <= kCriterionCount; ++k) {
        const Criterion& criterion = criteria[static_cast<std::size_t>(k - 1)];
        if (!criterion.given) continue;
        const int first = CriterionField(k);
        Test test{&criterion, first, k == kUseCriterion ? store::kLastChoiceField : first, {}};
        for (const std::vector<Term>* terms : {&criterion.any, &criterion.none}) {
            // Exclusions are entered as well as alternatives: Matches skips a value whose first
            // character is not set here, and would otherwise pass over one that an exclusion
            // should reject.
            for (const Term& term : *terms) test.termStarts.set(static_cast<std::uint8_t>(term.text[0]));
        }
        tests_.push_back(test);
    }
}

ScanEnd AddNamesWithCharacteristics(const Criteria& criteria, const ScanHooks& hooks) {
    const CriteriaMatcher matcher(criteria);
    const std::vector<store::table::FieldInfo>& fields = store::table::CurrentLayout().fields;
    // Checked before the loop below, which reads an entry of fields for each plant field and would
    // run past a shorter layout.
    if (fields.size() < static_cast<std::size_t>(store::kPlantFieldCount)) return ScanEnd::TableError;
    // Where each field lies in the raw record, side by side for the per-record reads.
    struct Place {
        std::size_t offset;
        std::size_t width;
    };
    // Indexed by field number from 1, as the matcher asks for fields; element 0 stays unused.
    std::array<Place, store::kPlantFieldCount + 1> places{};
    for (std::size_t f = 1; f < places.size(); ++f) {
        places[f] = {fields[f - 1].fileOffset, static_cast<std::size_t>(fields[f - 1].width)};
    }
    const auto width = places[store::kNameField].width;
    std::int64_t searched = 0;
    std::string name;
    if (hooks.showCount) hooks.showCount(0);
    // The first callback tests a raw record, the second takes the name of a match, the third adds
    // up the records searched. The first changes no captured state, which matters as several
    // threads share the read.
    return ForEachMatchInRecordOrder(
        [&matcher, &places](const std::uint8_t* raw) {
            return !store::table::IsDeletedRecord(raw) && matcher.Matches([&places, raw](int field) {
                const Place& place = places[static_cast<std::size_t>(field)];
                return std::string_view(reinterpret_cast<const char*>(raw) + place.offset, place.width);
            });
        },
        [&](std::optional<std::string_view> found) {
            // Asked before the name is added, so the match at which memory runs low is not listed.
            if (hooks.lowMemory && hooks.lowMemory()) return false;
            name.assign(*found);
            // Brings the name to the full field width with blanks. Unlike the other two hooks,
            // addName is called without a test and must be set.
            name.resize(width, ' ');
            hooks.addName(name);
            return true;
        },
        [&](std::int64_t records) {
            searched += records;
            if (hooks.showCount) hooks.showCount(searched);
        });
}

}  // namespace search
