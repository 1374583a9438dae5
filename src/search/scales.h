// The ordered characteristics. A choice field is ordered when the first of its initial
// choices in the data kind's list (the ones after "No Choice") run from least to most:
// mature height and spread, density, texture, hardiness zone (coldest first), soil pH,
// growth rate and fertilizer need, and in herbaceous files also length of bloom, flower
// size and life expectancy. That run, in order, is the field's scale; the list's later
// choices (soil pH "Acid to Basic", bloom "One Season" and "Continuous") are off it.
//   ScaleOf          the scale of field n, its texts as the kind list holds them; empty
//                    for a field that is not ordered
//   CriteriaFieldsOf what the characteristics criteria are read against for this kind:
//                    each criterion's field label (without its colon) and scale
#pragma once

#include <string>
#include <vector>

#include "framework/string_list.h"
#include "search/characteristics.h"
#include "store/record_schema.h"

namespace search {

std::vector<std::string> ScaleOf(store::DataKind kind, const TStringList& kindList, int field);
CriteriaFields CriteriaFieldsOf(store::DataKind kind, const TStringList& kindList);

}  // namespace search
