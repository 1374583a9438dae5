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
    {107, 15},  // mature height, "Under 1 foot" to "Over 97 feet"
    {108, 15},  // mature spread, the same
    {110, 3},  // density, "Compact" to "Open"
    {111, 5},  // texture, "Extra Fine" to "Extra Coarse"
    {119, 10},  // hardiness zone, "#1/ Below -50 F" to "#10/30 to  40 F"
    {122, 5},  // soil pH, "Very Acid" to "Very Basic"
    {124, 3},  // growth rate, "Slow" to "Fast"
    {125, 4},  // fertilizer need, "Low" to "Very High"
}};
constexpr std::array<ScaleRun, 11> kHerbaceousScales = {{
    {107, 15},  // mature height, "Under 1 inch" to "Over 6 feet"
    {108, 15},  // mature spread, the same
    {110, 3},  // density
    {111, 5},  // texture
    {116, 8},  // bloom length, "Under 1 Week" to "13-15 Weeks"
    {117, 11},  // flower size, "Under 1/4 inch" to "Over 6 inches"
    {118, 6},  // life expectancy, "One Season" to "Over 10 Years"
    {119, 10},  // hardiness zone
    {122, 5},  // soil pH, "Very Acid (<=6)" to "Very Basic(=>8)"
    {124, 3},  // growth rate
    {125, 4},  // fertilizer need
}};

int ScaleLength(store::DataKind kind, int list) {
    const auto find = [list](const auto& runs) {
        const auto it =
            std::find_if(runs.begin(), runs.end(), [list](const ScaleRun& run) { return run.list == list; });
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
