/*
 * Turns plot records into picture numbers for the scene. A record's plot number picks a table row,
 * the row names three places in the session's picture table, and the record's kinds and door state
 * give the values written there. The two Apply functions drive this. The list version rebuilds the
 * table on a land map, fills in the records and hands the whole table to the scene, while the
 * update version patches a table that must already have the group's size.
 */
#include "features/housing/land_pictures.h"

#include <array>
#include <string>

#include "core/client_context.h"
#include "core/stage_session.h"
#include "features/housing/uvo_kdraw.h"
#include "scene/qo_scenectrl.h"
#include "scene/vy_scene.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

constexpr int32_t kLandShowOwn = 2;
constexpr int32_t kLandHidden = 5;
// Takes the place of the house kind on a plot without a house and so lifts the number into another
// range: village plot 1 gives 2'100'200 + 3'000'000 = 5'100'200.
constexpr int32_t kLandNoHouse = 3'000'000;

// The first three fields are indices into the picture table; houseBase is the number that the
// house kind is added to.
struct LandPlotRow {
    int32_t house, door, sign, houseBase;
};

// Indexed by plot number - 1.
constexpr std::array<LandPlotRow, kVillagePlots> kLandGroupA{{
    {0, 3, 8, 2'100'200},   {1, 4, 6, 2'100'200},   {7, 11, 12, 2'100'300}, {13, 14, 19, 2'100'000},
    {20, 21, 27, 2'100'000}, {33, 34, 37, 2'100'000}, {25, 26, 22, 2'100'000}, {32, 35, 31, 2'100'000},
    {50, 51, 49, 2'100'000}, {57, 58, 56, 2'100'000}, {64, 66, 62, 2'100'000}, {67, 69, 65, 2'100'000},
    {72, 73, 71, 2'100'000}, {77, 78, 75, 2'100'000}, {84, 87, 81, 2'100'000}, {89, 94, 88, 2'100'000},
    {85, 86, 83, 2'100'000}, {91, 92, 90, 2'100'000}, {17, 18, 15, 2'100'000}, {29, 30, 28, 2'100'000},
    {38, 40, 36, 2'100'000}, {45, 48, 46, 2'100'000}, {54, 55, 52, 2'100'300},
}};

// Row 13 has a houseBase of 0 because PictureValuesOf answers for that plot before it reads a row.
// Its three places are still used.
constexpr std::array<LandPlotRow, kTownPlots> kLandGroupB{{
    {0, 3, 6, 2'200'700},   {7, 10, 13, 2'200'000}, {12, 18, 20, 2'200'000}, {22, 24, 26, 2'200'000},
    {27, 29, 32, 2'200'000}, {35, 36, 38, 2'200'000}, {41, 43, 47, 2'200'000}, {31, 37, 34, 2'200'000},
    {39, 42, 40, 2'200'000}, {48, 51, 46, 2'200'000}, {71, 76, 79, 2'200'000}, {77, 82, 84, 2'200'000},
    {1, 4, 2, 0},           {8, 11, 9, 2'200'000},  {15, 17, 16, 2'200'700}, {45, 49, 50, 2'200'000},
    {52, 54, 53, 2'200'000}, {57, 59, 58, 2'200'000}, {61, 64, 62, 2'200'000}, {67, 70, 69, 2'200'700},
    {65, 68, 66, 2'200'000}, {73, 75, 74, 2'200'000},
}};

// These places and those of the 23 village plots cover 0 to 99 exactly once, so writing a plot
// cannot overwrite a fixed place. The town lists cover 0 to 86 in the same way; a changed row has
// to keep this.
constexpr std::array<int32_t, 31> kLandFixedA{2,  5,  9,  10, 16, 23, 24, 39, 41, 42, 43, 44, 47, 53, 59, 60,
                                          61, 63, 68, 70, 74, 76, 79, 80, 82, 93, 95, 96, 97, 98, 99};
constexpr std::array<int32_t, 21> kLandFixedB{5,  14, 19, 21, 23, 25, 28, 30, 33, 44, 55,
                                          56, 60, 63, 72, 78, 80, 81, 83, 85, 86};

const LandPlotRow* LandRowOf(LandGroup group, int32_t plot) {
    if (plot < 1) return nullptr;
    if (group == LandGroup::A && plot <= kVillagePlots) return &kLandGroupA[static_cast<size_t>(plot - 1)];
    if (group == LandGroup::B && plot <= kTownPlots) return &kLandGroupB[static_cast<size_t>(plot - 1)];
    return nullptr;
}

// Without a scene controller the mode comes from the client context.
int32_t LandSceneMode() { return SceneCtrl() ? SceneCtrl()->SceneMode : Context().Scene().SceneMode(); }

int32_t LandOwnAvatarMap() {
    if (ManManager() != nullptr)
        if (const Tqo_Man* own = ManManager()->OwnAvatar()) return own->MapId;
    return Context().OwnCharacter().MapId();
}

// Plot numbers are compared without the village or town, so the record has to belong to the land
// that the avatar's house stands on.
void FollowLandUpperDoor(const HousePlot& record) {
    if (UvoKDraw() != nullptr && OwnHousePlot(LandOwnAvatarMap()) == record.Plot) UvoKDraw()->UpperDoor = record.Door2;
}

}  // namespace

LandGroup LandGroupOf(int32_t map) {
    if (IsVillageMap(map)) return LandGroup::A;
    if (IsTownMap(map)) return LandGroup::B;
    return LandGroup::None;
}

int32_t LandPlaceCount(LandGroup group) {
    switch (group) {
        case LandGroup::A: return 100;
        case LandGroup::B: return 87;
        default: return 0;
    }
}

// On false, `out` keeps what it held.
bool PlacesOfPlot(LandGroup group, int32_t plot, PlotPlaces& out) {
    const LandPlotRow* row = LandRowOf(group, plot);
    if (row == nullptr) return false;
    out = {row->house, row->door, row->sign};
    return true;
}

PlotPictureValues PictureValuesOf(LandGroup group, const HousePlot& record) {
    PlotPictureValues v;
    // Sign kind 0 means no sign; kind 3 gives picture 21'033.
    v.sign = record.SignKind == 0 ? kLandHidden : 21'030 + record.SignKind;
    // Town plot 13 has a fixed pair of pictures that ignores the house kind beyond zero or not.
    // Unlike other plots, its door gets a picture number even when Door1 is not 2.
    if (group == LandGroup::B && record.Plot == 13) {
        v.house = record.HouseKind != 0 ? 2'200'806 : 5'200'806;
        v.door = record.Door1 == 2 ? 2'200'606 : 5'200'606;
        return v;
    }
    const LandPlotRow* row = LandRowOf(group, record.Plot);
    if (row == nullptr) return v;
    const int32_t style = record.HouseKind == 0 ? kLandNoHouse : record.HouseKind;
    // Town numbers lie 11 lower for the same kind: kind 12 on town plot 1 gives 2'200'700 + 12 -
    // 11 = 2'200'701. The door number takes the same shift, so house and door stay in step.
    const int32_t shift = group == LandGroup::B ? -11 : 0;
    v.house = row->houseBase + style + shift;
    const int32_t doorBase = group == LandGroup::B ? 2'200'600 : 2'100'600;
    v.door = record.Door1 == 2 ? doorBase + style + shift : kLandHidden;
    return v;
}

std::vector<int32_t> FreshLandTable(LandGroup group) {
    std::vector<int32_t> table(static_cast<size_t>(LandPlaceCount(group)), kLandHidden);
    if (group == LandGroup::A)
        for (int32_t p : kLandFixedA) table[static_cast<size_t>(p)] = kLandShowOwn;
    if (group == LandGroup::B)
        for (int32_t p : kLandFixedB) table[static_cast<size_t>(p)] = kLandShowOwn;
    return table;
}

void PutPlotPictures(std::vector<int32_t>& table, LandGroup group, const HousePlot& record) {
    PlotPlaces places;
    if (!PlacesOfPlot(group, record.Plot, places)) return;
    // Checked before the first write, so a short table is left whole rather than partly patched.
    if (table.size() < static_cast<size_t>(LandPlaceCount(group))) return;
    const PlotPictureValues v = PictureValuesOf(group, record);
    table[static_cast<size_t>(places.house)] = v.house;
    table[static_cast<size_t>(places.door)] = v.door;
    table[static_cast<size_t>(places.sign)] = v.sign;
}

int32_t OwnHousePlot(int32_t ownMapId) {
    const std::string text = std::to_string(ownMapId);
    if (text.size() < 4) return 0;
    // Drops the first three digits, which hold the map family and the village or town: 23104
    // leaves "04".
    const std::string tail = text.substr(3, 5);
    if (tail.empty() || tail[0] == '-') return 0;
    int64_t n = 0;
    for (char c : tail) n = n * 10 + (c - '0');
    // Two map ids in a row belong to one plot, so 3 and 4 both give plot 2. An id ending in 00
    // gives 0, which is no plot.
    return static_cast<int32_t>((n + 1) / 2);
}

void RefreshLandElements(TVy_SceneHandle& scene, const std::vector<int32_t>& table, int32_t count) {
    scene.RefreshElementPictures(table, count);
}

void ApplyLandPlotListPictures(int32_t map, const std::vector<HousePlot>& records) {
    if (LandSceneMode() != 1) return;
    StageSession* session = CurrentSession();
    if (session == nullptr) return;
    // A reference, so the rebuild and the patches below change the session's own table.
    std::vector<int32_t>& table = session->LandPictureTable;
    const LandGroup group = LandGroupOf(map);
    if (group != LandGroup::None) table = FreshLandTable(group);
    for (const HousePlot& record : records) {
        FollowLandUpperDoor(record);
        if (group != LandGroup::None) PutPlotPictures(table, group, record);
    }
    if (VySceneHandle() != nullptr)
        VySceneHandle()->ApplyHouseLayout(table, static_cast<int32_t>(table.size()));
}

void ApplyLandPlotUpdatePictures(int32_t map, const HousePlot& record) {
    const int32_t mode = LandSceneMode();
    // Inside a house the land's elements are not refreshed and the session's table stays as it is.
    if (mode == 8) {
        FollowLandUpperDoor(record);
        return;
    }
    if (mode != 1) return;
    StageSession* session = CurrentSession();
    if (session == nullptr) return;
    const LandGroup group = LandGroupOf(map);
    std::vector<int32_t>& table = session->LandPictureTable;
    // Only a table that a plot list of the same group built is patched.
    if (group == LandGroup::None || table.size() != static_cast<size_t>(LandPlaceCount(group))) return;
    PutPlotPictures(table, group, record);
    if (VySceneHandle() != nullptr) RefreshLandElements(*VySceneHandle(), table, LandPlaceCount(group));
}

}  // namespace qc
