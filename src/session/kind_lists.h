// The kind string lists (HINT_WDY for landscape files, HINT_GRB for herbaceous files):
// the field labels and the initial choices of the choice lists 105 to 129.
//   FieldLabel: the label of field n (1..30), the list's entry at the kind's base + n.
//   SetUpChoiceLists: adds each list's initial choices (the list's key range in the kind
//     list, last key first) to the history block, so each list ends up in key order with
//     "No Choice" as its newest entry. The family list (200) gets nothing.
#pragma once

#include <string>

#include "framework/history_block.h"
#include "framework/string_list.h"
#include "store/record_schema.h"

namespace session {

inline constexpr const char* kLandscapeKindList = "HINT_WDY";
inline constexpr const char* kHerbaceousKindList = "HINT_GRB";

struct ChoiceKeyRange {
    int first;
    int last;
};

// The key range of the initial choices of choice list `list` (105..129).
ChoiceKeyRange InitialChoiceKeys(store::DataKind kind, int list);

std::string FieldLabel(const TStringList& kindList, store::DataKind kind, int field);
void SetUpChoiceLists(store::DataKind kind, const TStringList& kindList, THistoryBlock& history);

}  // namespace session
