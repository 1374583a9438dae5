/*
 * Maps each choice list to a range of string keys for the file's kind, and fills the history block
 * from the kind list by walking those ranges. The tables are indexed by list number less 105, so
 * their order is part of the data.
 */
#include "session/kind_lists.h"

#include <array>

namespace session {
namespace {

constexpr int kFirstList = 105;
constexpr int kLastList = 129;
using RangeTable = std::array<ChoiceKeyRange, kLastList - kFirstList + 1>;

// Lists 105 to 129 in order.
constexpr RangeTable kLandscapeKeys = {{
    {1663, 1668}, {1669, 1676}, {1624, 1639}, {1640, 1655}, {1595, 1610}, {1508, 1511}, {1719, 1724},
    {1703, 1718}, {1542, 1557}, {1563, 1578}, {1493, 1507}, {1579, 1594}, {1470, 1483}, {1484, 1492},
    {1773, 1783}, {1685, 1695}, {1677, 1684}, {1696, 1702}, {1615, 1623}, {1611, 1614}, {1558, 1562},
    {1657, 1662}, {1725, 1740}, {1741, 1756}, {1757, 1772},
}};
constexpr RangeTable kHerbaceousKeys = {{
    {1345, 1347}, {1348, 1359}, {1293, 1308}, {1309, 1324}, {1331, 1344}, {1149, 1152}, {1388, 1393},
    {1245, 1260}, {1219, 1232}, {1188, 1203}, {1204, 1218}, {1265, 1275}, {1233, 1244}, {1276, 1282},
    {1442, 1452}, {1369, 1379}, {1360, 1368}, {1380, 1387}, {1283, 1292}, {1261, 1264}, {1183, 1187},
    {1325, 1330}, {1394, 1409}, {1410, 1425}, {1426, 1441},
}};

}  // namespace

ChoiceKeyRange InitialChoiceKeys(store::DataKind kind, int list) {
    // An empty range, last below first, makes the loop in SetUpChoiceLists do nothing for such a
    // list.
    if (list < kFirstList || list > kLastList) return {0, -1};
    const RangeTable& table = kind == store::DataKind::Herbaceous ? kHerbaceousKeys : kLandscapeKeys;
    // List 107 is entry 2: keys 1624 to 1639 for landscape, 1293 to 1308 for herbaceous.
    return table[static_cast<std::size_t>(list - kFirstList)];
}

std::string FieldLabel(const TStringList& kindList, store::DataKind kind, int field) {
    return kindList.Get(static_cast<std::uint16_t>(store::LabelKey(kind, field)));
}

void SetUpChoiceLists(store::DataKind kind, const TStringList& kindList, THistoryBlock& history) {
    for (int list = kFirstList; list <= kLastList; ++list) {
        const ChoiceKeyRange keys = InitialChoiceKeys(kind, list);
        // The newest entry is the one added last, so the walk goes downwards: landscape list 105
        // adds 1668 first and 1663 last.
        for (int key = keys.last; key >= keys.first; --key) {
            const std::string text = kindList.Get(static_cast<std::uint16_t>(key));
            // A key without text is skipped, so it leaves no blank choice.
            if (!text.empty()) history.Add(static_cast<std::uint8_t>(list), text);
        }
    }
}

}  // namespace session
