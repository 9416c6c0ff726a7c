#include "features/housing/rud_layout_rules.h"

#include <array>

namespace qc {

namespace {

struct HqGroupRow {
    uint16_t First, Last;
    const char* Name;
};

// Table A: the defence grounds 9600-9605 and every siege.
constexpr HqGroupRow kDefenceGroups[] = {
    {1, 1, "石墙"},     {2, 2, "木墙"},     {12, 12, "木制箭塔"}, {13, 13, "石制箭塔"}, {76, 76, "木制城门"}, {78, 78, "石制城门"},
    {42, 43, "幡"},     {36, 37, "武器架"}, {79, 79, "木箭坑"},   {85, 85, "火龙阵"},   {87, 87, "落石海"},
};

// Table B: the inner halls 97xx (the 34 places that are known of 42).
constexpr HqGroupRow kHallGroups[] = {
    {4, 5, "万岳字画"},   {29, 30, "苍松字画"}, {31, 32, "枫红字画"},   {26, 26, "万花朝宗毯"}, {27, 27, "格子地毯"},
    {28, 28, "龙凤呈祥毯"}, {14, 17, "虎皮地毯"}, {18, 21, "棕熊皮地毯"}, {22, 25, "黑熊皮地毯"}, {38, 39, "长形屏风"},
    {40, 41, "横形屏风"}, {33, 34, "单人床"},   {3, 4, "双人床"},       {65, 65, "矮几"},       {91, 91, "茶几"},
    {68, 69, "长桌"},     {70, 71, "大理石长桌"}, {66, 66, "圆桌"},     {91, 91, "方桌"},       {67, 67, "竹制方桌"},
    {50, 50, "蛾慈"},     {51, 54, "方椅"},     {59, 60, "石制长椅"},   {61, 62, "木制长椅"},   {55, 58, "太师椅"},
    {63, 64, "龙椅"},     {73, 74, "无锁柜子"}, {72, 73, "有锁柜子"},   {42, 43, "幡"},         {44, 45, "旗帜"},
    {92, 92, "落地花瓶"}, {8, 8, "落地烛"},     {46, 47, "威风八面"},   {48, 49, "气震山河"},
};

// Table C: the war zones 9606-9613.
constexpr HqGroupRow kWarZoneGroups[] = {
    {98, 99, "石墙"},   {99, 100, "木柱"},  {100, 100, "箭塔"}, {101, 101, "火箭塔"}, {102, 102, "冰箭塔"},
    {103, 103, "毒气柱"}, {104, 104, "喷火柱"}, {78, 78, "石门"}, {1, 1, "石柱"},
};

template <size_t N>
std::vector<HqGroupRow> Rows(const HqGroupRow (&rows)[N]) {
    return std::vector<HqGroupRow>(rows, rows + N);
}

std::vector<HqGroupRow> TableRows(HeadquartersTable table) {
    switch (table) {
    case HeadquartersTable::DefenceGround: return Rows(kDefenceGroups);
    case HeadquartersTable::InnerHall: return Rows(kHallGroups);
    default: return Rows(kWarZoneGroups);
    }
}

// The item of each piece kind 1-162, as runs of (first kind, last kind, item).
struct KindRun {
    uint8_t First, Last;
    uint16_t Value;
};
constexpr KindRun kKindItems[] = {
    {1, 1, 45001},     {2, 2, 45002},     {3, 3, 45004},     {4, 5, 45005},     {6, 8, 45012},     {12, 12, 45006},
    {13, 13, 45007},   {14, 25, 45008},   {26, 28, 45009},   {29, 30, 45005},   {31, 32, 45006},   {33, 34, 45003},
    {35, 35, 45004},   {36, 37, 45015},   {38, 39, 45012},   {40, 41, 45016},   {42, 43, 45010},   {44, 45, 45011},
    {46, 49, 45005},   {50, 58, 45012},   {59, 62, 45013},   {63, 64, 45014},   {65, 65, 45015},   {66, 66, 45016},
    {67, 67, 45015},   {68, 71, 45016},   {72, 72, 45017},   {73, 74, 45018},   {75, 76, 45019},   {77, 78, 45020},
    {79, 79, 46001},   {80, 80, 45017},   {85, 85, 46002},   {87, 87, 46003},   {91, 91, 45012},   {92, 92, 45015},
    {93, 93, 44003},   {94, 94, 44004},   {95, 95, 44005},   {96, 96, 44006},   {97, 97, 44007},   {98, 98, 45028},
    {99, 99, 45029},   {100, 100, 45025}, {101, 101, 45026}, {102, 102, 45027}, {103, 103, 45023}, {104, 104, 45024},
    {155, 155, 45028}, {156, 156, 45029}, {160, 160, 41391}, {161, 161, 41392}, {162, 162, 41393},
};
constexpr KindRun kKindHeights[] = {
    {1, 2, 6},   {12, 12, 9}, {13, 13, 12}, {36, 37, 5},  {42, 43, 5},  {75, 76, 11}, {77, 78, 15},
    {79, 86, 1}, {93, 93, 7}, {95, 95, 7},  {97, 97, 7},  {161, 162, 7}, {94, 94, 8}, {96, 96, 8}, {160, 160, 8},
};

template <size_t N>
uint16_t RunValue(const KindRun (&runs)[N], int32_t kind) {
    for (const KindRun& r : runs)
        if (kind >= r.First && kind <= r.Last) return r.Value;
    return 0;
}

// The counted limits, checked in this order: the layouts counted together, their limit
// and the name the note gives.
struct HqLimit {
    std::array<uint16_t, 2> Layouts;
    int32_t Most;
    const char* Name;
};
constexpr HqLimit kHqLimits[] = {
    {{1, 1}, 50, "石柱"},       {{77, 77}, 50, "石门"},     {{78, 78}, 50, "石门"},     {{100, 100}, 30, "箭塔"},
    {{101, 101}, 20, "火箭塔"}, {{102, 102}, 20, "冰箭塔"}, {{103, 103}, 15, "毒气柱"}, {{104, 104}, 15, "喷火柱"},
    {{99, 156}, 80, "木柱"},    {{98, 155}, 50, "石墙"},
};

}  // namespace

HeadquartersTable HeadquartersTableOfMap(int32_t map, bool siege) {
    if (siege) return HeadquartersTable::DefenceGround;
    if (map >= 9606 && map <= 9613) return HeadquartersTable::WarZone;
    if (map / 100 == 97) return HeadquartersTable::InnerHall;
    return HeadquartersTable::DefenceGround;
}

std::vector<LayoutGroup> HeadquartersGroups(HeadquartersTable table) {
    std::vector<LayoutGroup> groups;
    for (const HqGroupRow& r : TableRows(table))
        groups.push_back({r.First, static_cast<uint16_t>(r.Last - r.First + 1), 0});
    return groups;
}

const char* HeadquartersGroupName(HeadquartersTable table, int32_t group) {
    const std::vector<HqGroupRow> rows = TableRows(table);
    return group >= 0 && static_cast<size_t>(group) < rows.size() ? rows[static_cast<size_t>(group)].Name : "";
}

uint32_t HeadquartersAliasLayout(uint32_t layout, HeadquartersTable table) {
    if (layout == 3 || layout == 35) return 3;
    if (layout == 72 || layout == 80) return 72;
    if (table == HeadquartersTable::WarZone) {
        if (layout == 98 || layout == 155) return 98;
        if (layout == 99 || layout == 156) return 99;
        if (layout == 100) return 100;
    }
    return 0;
}

int32_t HeadquartersGroupOfLayout(uint32_t layout, HeadquartersTable table) {
    const std::vector<HqGroupRow> rows = TableRows(table);
    // An alias names the group that starts at its layout.
    if (const uint32_t alias = HeadquartersAliasLayout(layout, table); alias != 0) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].First == alias) return static_cast<int32_t>(i);
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (layout >= rows[i].First && layout <= rows[i].Last) return static_cast<int32_t>(i);
    return -1;
}

uint8_t HeadquartersPlacementKind(uint32_t layout, uint8_t recordKind) {
    if (layout >= 98 && layout <= 104) return 1;
    if (layout >= 105 && layout <= 108) return 7;
    if (layout >= 109 && layout <= 159) return 1;
    return recordKind;
}

uint8_t HeadquartersLayerOfPlacement(uint8_t placement) {
    if (placement <= 3) return 1;
    if (placement <= 5) return 2;
    return 0;
}

uint16_t HeadquartersItemOfKind(int32_t kind) { return RunValue(kKindItems, kind); }

int32_t HeadquartersHeightOfKind(int32_t kind) { return RunValue(kKindHeights, kind); }

ByteString HeadquartersLimitNote(const PieceSet& working, uint32_t layout) {
    for (const HqLimit& limit : kHqLimits) {
        if (layout != limit.Layouts[0] && layout != limit.Layouts[1]) continue;
        int32_t placed = 0;
        for (const PieceRecord& r : working.Records)
            placed += r.Kind > 0 && (uint32_t(r.Kind) == limit.Layouts[0] || uint32_t(r.Kind) == limit.Layouts[1]);
        if (placed >= limit.Most) return ByteString(limit.Name) + "布置数量已达上限";
    }
    return {};
}

}  // namespace qc
