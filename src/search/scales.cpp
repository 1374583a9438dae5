#include "search/scales.h"

#include <algorithm>
#include <array>

#include "session/kind_lists.h"

namespace search {
namespace {

// A choice list whose first `length` choices after "No Choice" form its scale.
struct ScaleRun {
    int list;
    int length;
};

constexpr std::array<ScaleRun, 8> kLandscapeScales = {{
    {107, 15}, {108, 15}, {110, 3}, {111, 5}, {119, 10}, {122, 5}, {124, 3}, {125, 4},
}};
constexpr std::array<ScaleRun, 11> kHerbaceousScales = {{
    {107, 15}, {108, 15}, {110, 3}, {111, 5}, {116, 8}, {117, 11}, {118, 6}, {119, 10}, {122, 5}, {124, 3}, {125, 4},
}};

int ScaleLength(store::DataKind kind, int list) {
    const auto find = [list](const auto& runs) {
        const auto it = std::find_if(runs.begin(), runs.end(), [list](const ScaleRun& run) { return run.list == list; });
        return it == runs.end() ? 0 : it->length;
    };
    return kind == store::DataKind::Herbaceous ? find(kHerbaceousScales) : find(kLandscapeScales);
}

std::string WithoutColon(std::string label) {
    if (!label.empty() && label.back() == ':') label.pop_back();
    return label;
}

}  // namespace

std::vector<std::string> ScaleOf(store::DataKind kind, const TStringList& kindList, int field) {
    const int list = store::ChoiceListOf(field);
    const int length = ScaleLength(kind, list);
    const int noChoice = session::InitialChoiceKeys(kind, list).first;
    std::vector<std::string> scale;
    for (int key = noChoice + 1; key <= noChoice + length; ++key) {
        scale.push_back(kindList.Get(static_cast<std::uint16_t>(key)));
    }
    return scale;
}

CriteriaFields CriteriaFieldsOf(store::DataKind kind, const TStringList& kindList) {
    CriteriaFields fields;
    for (int k = 1; k <= kCriterionCount; ++k) {
        const int field = CriterionField(k);
        fields.labels[static_cast<std::size_t>(k - 1)] = WithoutColon(session::FieldLabel(kindList, kind, field));
        fields.scales[static_cast<std::size_t>(k - 1)] = ScaleOf(kind, kindList, field);
    }
    return fields;
}

}  // namespace search
