// The headquarters layout rules: which table of groups a map uses, the group of a layout
// with the aliases, placement kinds and layers, item and height by kind, the counted limits.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "features/housing/rud_layout_rules.h"
#include "features/housing/uvo_kdraw.h"

namespace qc {
namespace {

using HqTable = HeadquartersTable;

// The cases sit at range edges such as 9605 and 9606, where the table changes. A siege overrides
// the map: 9606 and 9700 then both use the defence grounds.
TEST(HeadquartersRules, MapsUseTheirTableAndASiegeTheDefenceGrounds) {
    const std::tuple<int32_t, bool, HqTable> cases[] = {
        {9600, false, HqTable::DefenceGround}, {9605, false, HqTable::DefenceGround}, {9606, false, HqTable::WarZone},
        {9613, false, HqTable::WarZone},       {9700, false, HqTable::InnerHall},     {9799, false, HqTable::InnerHall},
        {9606, true, HqTable::DefenceGround},  {9700, true, HqTable::DefenceGround},
    };
    for (const auto& [map, siege, table] : cases) EXPECT_EQ(HeadquartersTableOfMap(map, siege), table) << map << siege;
    EXPECT_EQ(HeadquartersGroups(HqTable::DefenceGround).size(), 11u);
    EXPECT_EQ(HeadquartersGroups(HqTable::InnerHall).size(), 34u);
    EXPECT_EQ(HeadquartersGroups(HqTable::WarZone).size(), 9u);
}

// The first group in table order whose range holds a layout, after the aliases.
TEST(HeadquartersRules, ALayoutsGroupFollowsTableOrderAndTheAliases) {
    // A row gives a layout, a table, the expected group index and its name. The index counts from
    // 0 within that table, so layout 1 is group 8 in the war zone but group 0 on the defence
    // grounds. Aliases land in the group of another layout: 155 joins 98 in group 0 and 156 joins
    // 99 in group 1.
    const std::tuple<uint32_t, HqTable, int32_t, const char*> cases[] = {
        {4, HqTable::InnerHall, 0, "万岳字画"},  {3, HqTable::InnerHall, 12, "双人床"}, {35, HqTable::InnerHall, 12, "双人床"},
        {72, HqTable::InnerHall, 27, "有锁柜子"}, {80, HqTable::InnerHall, 27, "有锁柜子"}, {73, HqTable::InnerHall, 26, "无锁柜子"},
        {91, HqTable::InnerHall, 14, "茶几"},    {98, HqTable::WarZone, 0, "石墙"},     {155, HqTable::WarZone, 0, "石墙"},
        {99, HqTable::WarZone, 1, "木柱"},       {156, HqTable::WarZone, 1, "木柱"},    {100, HqTable::WarZone, 2, "箭塔"},
        {1, HqTable::WarZone, 8, "石柱"},        {1, HqTable::DefenceGround, 0, "石墙"}, {43, HqTable::DefenceGround, 6, "幡"},
        {90, HqTable::DefenceGround, -1, ""},    {155, HqTable::InnerHall, -1, ""},
        // The round chair's name, whose bytes had come as another code page's.
        {50, HqTable::InnerHall, 20, "圆椅"},
    };
    for (const auto& [layout, table, group, name] : cases) {
        EXPECT_EQ(HeadquartersGroupOfLayout(layout, table), group) << layout;
        // A layout without a group passes -1 on to the name lookup, which must answer with an
        // empty string; a null pointer would fail this comparison.
        EXPECT_STREQ(HeadquartersGroupName(table, group), name) << layout;
    }
}

TEST(HeadquartersRules, PlacementKindsByLayoutAndTheirLayers) {
    // A row holds a layout, the record value passed with it and the expected kind. Some layouts
    // override the record: 98 turns 5 into 1 and 105 turns 1 into 7. Others, such as 97 and 160,
    // hand the value back.
    const std::tuple<uint32_t, uint8_t, uint8_t> kinds[] = {
        {98, 5, 1}, {104, 0, 1}, {105, 1, 7}, {108, 1, 7}, {109, 6, 1}, {159, 6, 1}, {97, 4, 4}, {160, 6, 6}, {1, 2, 2},
    };
    for (const auto& [layout, record, kind] : kinds) EXPECT_EQ(HeadquartersPlacementKind(layout, record), kind) << layout;
    const std::pair<uint8_t, uint8_t> layers[] = {{0, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 0}, {7, 0}, {255, 0}};
    for (const auto& [placement, layer] : layers) EXPECT_EQ(HeadquartersLayerOfPlacement(placement), layer) << int(placement);
}

TEST(HeadquartersRules, ItemsAndHeightsByPieceKind) {
    // Item 0 means the kind has none, but that does not settle its height: kind 86 has no item and
    // still height 1.
    const std::tuple<int32_t, uint16_t, int32_t> cases[] = {
        {1, 45001, 6},  {9, 0, 0},      {14, 45008, 0}, {25, 45008, 0}, {79, 46001, 1}, {86, 0, 1},     {93, 44003, 7},
        {94, 44004, 8}, {100, 45025, 0}, {155, 45028, 0}, {160, 41391, 8}, {162, 41393, 7}, {163, 0, 0},   {0, 0, 0},
    };
    for (const auto& [kind, item, height] : cases) {
        EXPECT_EQ(HeadquartersItemOfKind(kind), item) << kind;
        EXPECT_EQ(HeadquartersHeightOfKind(kind), height) << kind;
    }
}

// The working set's pieces counted against each limit: the piece past it is refused with
// its group's name.
TEST(HeadquartersRules, CountedLimitsNameTheGroupThatIsFull) {
    const auto working = [](std::initializer_list<std::pair<int16_t, int>> kinds) {
        PieceSet set;
        // The records must exist before the loop below writes to them by index; the counts of one
        // case may add up to at most 1500.
        set.Records.resize(1500);
        size_t i = 0;
        for (const auto& [kind, n] : kinds)
            for (int k = 0; k < n; ++k) set.Records[i++].Kind = kind;
        return set;
    };
    // The set is what already stands and the layout is the piece to add, so 49 pieces of kind 1
    // still admit a fiftieth and 50 refuse the next. Aliased kinds count together: 79 of 99 and
    // one of 156 reach the limit of 80.
    struct Case {
        PieceSet set;
        uint32_t layout;
        std::string note;
    } const cases[] = {
        {working({{1, 49}}), 1, ""},
        {working({{1, 50}}), 1, "石柱布置数量已达上限"},
        {working({{100, 29}}), 100, ""},
        {working({{100, 30}}), 100, "箭塔布置数量已达上限"},
        {working({{101, 20}}), 101, "火箭塔布置数量已达上限"},
        {working({{100, 30}}), 101, ""},
        {working({{99, 79}, {156, 1}}), 156, "木柱布置数量已达上限"},
        {working({{98, 49}, {155, 1}}), 98, "石墙布置数量已达上限"},
        {working({{77, 50}}), 78, ""},
        {working({{42, 500}}), 42, ""},
    };
    for (const Case& k : cases) EXPECT_EQ(HeadquartersLimitNote(k.set, k.layout), k.note) << k.layout;
}

TEST(HeadquartersRules, TheEngineTakesTheGroupsOfItsMapsTable) {
    TRud_KDraw hq;
    hq.SetCurrentMap(9700);
    ASSERT_EQ(hq.Groups.size(), 34u);
    EXPECT_EQ(hq.GroupOfLayout(4), 0);
    // The stock serves as a marker: reloading the groups would lose the 3, so finding it after the
    // move to 9701 shows that the groups were kept.
    hq.Groups[0].Stock = 3;
    hq.SetCurrentMap(9701);  // the same table: the stock stays
    EXPECT_EQ(hq.Groups[0].Stock, 3);
    hq.SetCurrentMap(9606);
    ASSERT_EQ(hq.Groups.size(), 9u);
    EXPECT_EQ(hq.GroupOfLayout(156), 1);
    EXPECT_EQ(hq.GroupOfLayout(90), -1);
}

}  // namespace
}  // namespace qc
