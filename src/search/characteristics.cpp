#include "search/characteristics.h"

#include <array>

#include "platform/codepage.h"
#include "session/text.h"
#include "store/table/layer_state.h"
#include "store/table/record_access.h"
#include "store/table/table.h"

namespace search {
namespace {

constexpr std::string_view kNoChoice = "No Choice";

// The field of criterion k (1-based).
constexpr int CriterionField(int k) { return k + 4; }

Criterion Parse(std::string_view text) {
    Criterion c;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t bar = std::min(text.find('|', start), text.size());
        std::string_view term = text.substr(start, bar - start);
        const bool excluded = !term.empty() && term.front() == '-';
        if (excluded) term.remove_prefix(1);
        if (!term.empty()) (excluded ? c.none : c.any).push_back(platform::UpCaseText(term));
        start = bar + 1;
    }
    return c;
}

}  // namespace

Criteria WorkingCriteria(const TCriteriaData& data) {
    Criteria criteria;
    for (std::size_t k = 0; k < criteria.size(); ++k) {
        const std::string text = data.criteria[k].Str();
        if (text.starts_with(kNoChoice) || session::TrimText(text).empty()) continue;
        criteria[k] = Parse(text);
    }
    return criteria;
}

bool AnyGiven(const Criteria& criteria) {
    for (const Criterion& c : criteria) {
        if (c.Given()) return true;
    }
    return false;
}

CriteriaMatcher::CriteriaMatcher(const Criteria& criteria) {
    for (std::size_t c = 0; c < upper_.size(); ++c) upper_[c] = platform::UpCaseChar(static_cast<std::uint8_t>(c));
    for (int k = 1; k <= kCriterionCount; ++k) {
        const Criterion& criterion = criteria[static_cast<std::size_t>(k - 1)];
        if (!criterion.Given()) continue;
        const int first = CriterionField(k);
        Test test{&criterion, first, k == kUseCriterion ? store::kLastChoiceField : first, {}};
        for (const std::vector<std::string>* terms : {&criterion.any, &criterion.none}) {
            for (const std::string& term : *terms) {
                if (term.empty()) test.termStarts.set();
                else test.termStarts.set(static_cast<std::uint8_t>(term[0]));
            }
        }
        tests_.push_back(test);
    }
}

ScanEnd AddNamesWithCharacteristics(const Criteria& criteria, const ScanHooks& hooks) {
    const CriteriaMatcher matcher(criteria);
    const std::vector<store::table::FieldInfo>& fields = store::table::CurrentLayout().fields;
    if (fields.size() < static_cast<std::size_t>(store::kPlantFieldCount)) return ScanEnd::TableError;
    // Where each field lies in the raw record, side by side for the per-record reads.
    struct Place {
        std::size_t offset;
        std::size_t width;
    };
    std::array<Place, store::kPlantFieldCount + 1> places{};
    for (std::size_t f = 1; f < places.size(); ++f) {
        places[f] = {fields[f - 1].fileOffset, static_cast<std::size_t>(fields[f - 1].width)};
    }
    const auto width = places[store::kNameField].width;
    std::int64_t searched = 0;
    std::string name;
    if (hooks.showCount) hooks.showCount(0);
    return ForEachMatchInRecordOrder(
        [&matcher, &places](const std::uint8_t* raw) {
            return !store::table::IsDeletedRecord(raw) && matcher.Matches([&places, raw](int field) {
                const Place& place = places[static_cast<std::size_t>(field)];
                return std::string_view(reinterpret_cast<const char*>(raw) + place.offset, place.width);
            });
        },
        [&](std::optional<std::string_view> found) {
            if (hooks.lowMemory && hooks.lowMemory()) return false;
            name.assign(*found);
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
