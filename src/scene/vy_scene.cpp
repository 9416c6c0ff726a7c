/*
 * Loads a map's scene from the data archives, answers walk and fight-area questions about it, and
 * draws it relative to a camera. LoadSceneMap turns a map name into an archive entry,
 * LoadFromBytes parses the entry and replaces the old scene, and ApplyGroundFixUps then corrects
 * some positions. The four element groups are numbered 2 to 5 by callers but stored at 0 to 3.
 * Drawing goes in layers: DrawGroundLayer paints the ground and the first group and only lists the
 * second with depth keys, DrawElement paints one listed element, and DrawTopLayer paints the rest.
 * The walk grid is shared by the loader, the cell tests and the blocking of NPC footprints.
 */
#include "scene/vy_scene.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"
#include "engine/picture/scene_ground.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_sea_link.h"
#include "scene/weather.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct SceneVySceneInstances {
    TVy_SceneHandle* VySceneHandle = nullptr;
};

// Returns a reference to the pointer, so assigning through it replaces the instance of the context
// in use. It is null until something is assigned.
TVy_SceneHandle*& VySceneHandle() { return Instance<SceneVySceneInstances>().VySceneHandle; }

namespace {

// The fixed part of an element record: 2 for the interval, 51 for the name, 8 for the frame size
// and position, 2 skipped, 2 for the depth row and 4 single bytes. A block of variable length
// follows it.
constexpr int32_t kElementRecordBytes = 69;

// Holds an element while the entry is still being read, so that the live elements are not touched
// until the whole entry has passed its checks.
struct ParsedElement {
    uint16_t frameInterval = 0;
    ByteString name;
    uint16_t frameWidth = 0, frameHeight = 0, x = 0, y = 0;
    int16_t depthRow = 0;
    uint8_t drawMode = 0, frameCount = 0;
};

// A length byte and `width` bytes of text, of which the first length bytes count.
ByteString FixedShortString(ByteReader& r, std::size_t width) {
    const uint8_t n = r.Byte();
    // The full width is read whatever the length byte says, since the next field starts after the
    // padding. A length of 60 in a field of 50 counts as 50.
    ByteString text = r.Bytes(width);
    text.resize(std::min<std::size_t>(n, width));
    return text;
}

// Searching backwards from position 0 can only match at the start, so the rest of the text is not
// scanned.
bool BeginsWith(const ByteString& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

TVy_SceneHandle::TVy_SceneHandle(bool openArchives) {
    // Without archives the object still works as a container, but LoadSceneMap finds no entry to
    // load.
    if (!openArchives) return;
    elementArchives_.Open();
    mapArchives_[0] = OpenArchiveIfPresent("dat\\WSG99.dat");
    // Slot 0 holds WSG99, slots 1 to 10 hold WSG11 down to WSG2, and slot 11 the plain WSG.
    // LoadSceneMap takes the first slot that has the entry, so this order decides which archive
    // wins when several hold the same map.
    for (int i = 11; i >= 2; --i)
        mapArchives_[static_cast<std::size_t>(12 - i)] = OpenArchiveIfPresent("dat\\WSG" + std::to_string(i) + ".dat");
    mapArchives_[11] = OpenArchiveIfPresent("dat\\WSG.dat");
    // The ground's own archives are created by its reader when missing; only a data set
    // that has ground pictures, in any of them, gets one.
    const auto names = TGroundHandle::ArchiveNames();
    const auto present = [](const std::string& n) { return OpenArchiveIfPresent(n) != nullptr; };
    // Ground stays null when none of the archives exists, which is why loading and drawing test it
    // first.
    if (std::any_of(names.begin(), names.end(), present)) Ground = std::make_unique<TGroundHandle>();
    archivesOpen_ = true;
}

TVy_SceneHandle::~TVy_SceneHandle() = default;

TElmHandle& TVy_SceneHandle::Element(int32_t group, int32_t index) {
    // Group 2 becomes index 0 and group 5 index 3; both group and index are checked before use.
    const std::size_t g = CheckIndex(group - 2, 4);
    return ElementGroups[g][CheckIndex(index, kGroupSize)];
}

void TVy_SceneHandle::LoadElementPicture(int32_t group, int32_t index, const ByteString& name) {
    TElmHandle& e = Element(group, index);
    // Cut to the width that a name has in a map entry.
    e.Name = name.substr(0, 50);
    e.LoadPicture(e.Name, elementArchives_);
}

int32_t TVy_SceneHandle::ElementCount(int32_t group) const {
    return ElementCounts[CheckIndex(group - 2, 4)];
}

// One lookup is enough: no target lies inside a source range, so resolving a resolved number
// changes nothing. For example 17180 gives 17152, and 17152 gives itself.
int32_t TVy_SceneHandle::ResolveSceneNumber(int32_t number) {
    // The map numbers whose scene map is another map's. Only these rows of the map data
    // are known here; every other number keeps its own scene map.
    struct Row {
        int32_t from, to, target;
    };
    static constexpr Row kRows[] = {
        {67, 69, 15},          {15354, 15354, 10209}, {15359, 15360, 1102},  {17134, 17134, 1234},
        {17176, 17195, 17152}, {17196, 17215, 17153}, {17216, 17235, 17154}, {17236, 17255, 17155},
        {17256, 17275, 17156}, {17276, 17295, 17157}, {17296, 17315, 17158}, {21001, 21009, 21000},
        {22001, 22006, 22000},
    };
    for (const Row& r : kRows)
        if (number >= r.from && number <= r.to) return r.target;
    return number;
}

// Names starting with 'g' are used as they are, apart from one swapped pair. Any other name must
// be a decimal number, which is mapped to its scene map and printed afresh, so the result is the
// plain form of the number.
ByteString TVy_SceneHandle::EntryNameOf(const ByteString& name, bool keepGroundName) {
    if (!name.empty() && name[0] == 'g') {
        if (!keepGroundName) {
            // The two names stand for each other's entries, except in the fights for which
            // LoadSceneMap asks to keep them.
            if (name == "g11314") return "g11311";
            if (name == "g11311") return "g11314";
        }
        return name;
    }
    int64_t number = 0;
    // The 32-bit limits are tested before the cast below, so that a long number fails instead of
    // being cut to some other map.
    if (!ParseDecimal(name, number) || number < INT32_MIN || number > INT32_MAX)
        throw PlainError("'" + name + "' is not a valid integer value");
    return std::to_string(ResolveSceneNumber(static_cast<int32_t>(number)));
}

void TVy_SceneHandle::LoadSceneMap(const ByteString& name) {
    // The battle number of a battle is its map value.
    BattleService& battle = Context().Battle();
    const int32_t number = battle.WarMapNumber();
    // In these fights a ground name means exactly the entry it names.
    const bool keepGroundNames = battle.RunningFightKind() == 3 && number >= 5609 && number <= 5708;
    ByteString resolved = EntryNameOf(name, keepGroundNames);
    // Runs before the test for an already loaded map, so that a repeated request still updates the
    // weather. A running fight leaves the weather alone.
    if (battle.RunningFightKind() < 0) ApplyForcedWeather();
    Context().ControlBar().ClearRevealFlags();
    // A number of fewer than four digits is compared before padding, so it is loaded
    // again on every request.
    if (resolved == LoadedName) return;
    ResetElements();
    // Entries are looked up under at least four digits: "15" becomes "0015". Longer names are
    // untouched.
    if (resolved.size() >= 1 && resolved.size() <= 3) resolved.insert(0, 4 - resolved.size(), '0');
    for (auto& archive : mapArchives_) {
        if (!archive) continue;
        const int32_t index = archive->FindEntry(resolved);
        if (index < 0) continue;
        LoadFromBytes(resolved, archive->ReadWhole(index));
        return;
    }
    // No archive holds it: the elements stay reset; the rest of the old map stays.
}

// On the maps 10804 .. 10852 the item 60547 brings its own weather (kind 1, density 3);
// the scene keeps what to restore (1 the weather was on, 2 off) and the next load
// without it puts the map's weather back.
void TVy_SceneHandle::ApplyForcedWeather() {
    Tqo_SceneCtrl* scene = SceneCtrl();
    if (scene == nullptr) return;
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    // The avatar's map is preferred; OwnMapId stands in while there is no avatar.
    const int32_t map = own ? int32_t{own->MapId} : OwnMapId;
    if (map >= 10804 && map <= 10852 && OwnRole() && OwnRole()->CompareItemCount(60547, 0, 1)) {
        scene->WeatherRestore = scene->WeatherOn ? 1 : 2;
        std::unique_ptr<TB_WeatherManager>& weather = SceneWeather();
        // The manager is created on first need and then kept for reuse.
        if (!weather) weather = std::make_unique<TB_WeatherManager>();
        scene->WeatherOn = true;
        weather->SetWeather(1, 3);
    } else if (scene->WeatherRestore != 0) {
        if (scene->WeatherRestore == 1) scene->WeatherOn = true;
        if (scene->WeatherRestore == 2) scene->WeatherOn = false;
        UpdateSceneWeather(map);
        scene->WeatherRestore = 0;
    }
}

// Works in two halves. The first reads the entry in its stored order into locals and throws on a
// count above its limit; the second copies the locals into the members. A range error in the first
// half therefore leaves the old ground, grid and fight areas as they were. Keep new checks in the
// first half.
void TVy_SceneHandle::LoadFromBytes(const ByteString& paddedName, const ByteString& entry) {
    ByteReader r(entry);
    const ByteString groundName = FixedShortString(r, 50);
    const uint16_t width = r.UInt16();
    const uint16_t height = r.UInt16();
    const uint16_t rows = r.UInt16();
    const uint16_t columns = r.UInt16();
    // Both limits are tested before the sizes are used to read the walk bits or to fill the grid.
    if (rows > kMaxRows) throw RangeError("scene map: " + std::to_string(rows) + " walk rows");
    if (columns > kMaxColumns) throw RangeError("scene map: " + std::to_string(columns) + " walk columns");
    // The stored stride always has one byte more than the whole eights: 20 columns take 3 bytes,
    // and 16 also take 3, the last without columns. Rounding up instead would shift each later row
    // of such a map.
    const std::size_t rowBytes = columns / 8 + 1;
    const ByteString walkBits = r.Bytes(rowBytes * rows);
    // All four counts stand together ahead of the first element, so they have to be read before
    // any group.
    std::array<uint16_t, 4> counts{};
    for (auto& c : counts) {
        c = r.UInt16();
        if (c > kGroupSize) throw RangeError("scene map: " + std::to_string(c) + " elements in a group");
    }
    std::array<std::vector<ParsedElement>, 4> groups;
    for (std::size_t g = 0; g < 4; ++g) {
        groups[g].resize(counts[g]);
        for (ParsedElement& e : groups[g]) {
            e.frameInterval = r.UInt16();
            e.name = FixedShortString(r, 50);
            e.frameWidth = r.UInt16();
            e.frameHeight = r.UInt16();
            e.x = r.UInt16();
            e.y = r.UInt16();
            r.Skip(2);
            e.depthRow = r.Int16();
            e.drawMode = r.Byte();
            e.frameCount = r.Byte();
            const uint8_t w = r.Byte();
            const uint8_t h = r.Byte();
            // The block is not kept, but it must be stepped over to reach the next record: 4 by 3
            // skips 12 bytes.
            r.Skip(std::size_t{w} * h);
        }
    }
    r.Skip(1);
    const uint8_t areaCount = r.Byte();
    if (areaCount > kMaxFightAreas) throw RangeError("scene map: " + std::to_string(areaCount) + " fight areas");
    std::array<TFightArea, kMaxFightAreas> areas{};
    for (int32_t a = 0; a < areaCount; ++a) {
        TFightArea& area = areas[static_cast<std::size_t>(a)];
        area.Left = r.Int16();
        area.Top = r.Int16();
        area.Right = r.Int16();
        area.Bottom = r.Int16();
        area.CellSize = r.Byte();
        if (area.CellSize > kMaxAreaSide) throw RangeError("scene map: fight area side " + std::to_string(area.CellSize));
        // Each cell has four bytes, so a side of 5 reads 100 bytes.
        const ByteString cells = r.Bytes(static_cast<std::size_t>(area.CellSize) * area.CellSize * 4);
        area.Cells.assign(cells.begin(), cells.end());
    }
    (void)kElementRecordBytes;

    // Everything read and checked: commit at once.
    GroundName = groundName;
    MapWidth = width;
    MapHeight = height;
    RowCount = rows;
    ColumnCount = columns;
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t col = 0; col < columns; ++col) {
            // Eight columns share a byte, lowest bit first: column 10 is bit 2 of the row's second
            // byte.
            const auto bits = static_cast<uint8_t>(walkBits[static_cast<std::size_t>(row) * rowBytes + col / 8]);
            // The grid's rows are always kMaxRows apart, whatever the size of the map, and each
            // reader and writer must use the same stride. Cells beyond the new map keep old
            // values, which IsCellBlocked hides by testing the map's own row and column counts.
            WalkGrid[static_cast<std::size_t>(row) * kMaxRows + col] = (bits >> (col % 8)) & 1;
        }
    // Clears all slots first, so that those past the new count keep no old rectangle. It also
    // zeroes the count, so the new count has to be stored afterwards.
    ClearFightAreas();
    FightAreaCount = areaCount;
    for (int32_t a = 0; a < areaCount; ++a) FightAreas[static_cast<std::size_t>(a)] = std::move(areas[static_cast<std::size_t>(a)]);
    ElementCounts = counts;
    for (std::size_t g = 0; g < 4; ++g)
        for (std::size_t i = 0; i < groups[g].size(); ++i) {
            const ParsedElement& p = groups[g][i];
            TElmHandle& e = ElementGroups[g][i];
            e.FrameInterval = p.frameInterval;
            e.Name = p.name;
            e.FrameWidth = p.frameWidth;
            e.FrameHeight = p.frameHeight;
            e.X = p.x;
            e.Y = p.y;
            e.DepthRow = p.depthRow;
            e.DrawMode = p.drawMode;
            e.FrameCount = p.frameCount;
            e.ElementState = 0;
        }
    for (std::size_t g = 0; g < 4; ++g)
        for (std::size_t i = 0; i < groups[g].size(); ++i)
            ElementGroups[g][i].LoadPicture(ElementGroups[g][i].Name, elementArchives_);
    if (Ground) Ground->LoadBackground(GroundName);
    GroundLoaded = true;
    // The name goes last: a load that failed on the way is tried again on the next request.
    LoadedName = paddedName;
    ApplyGroundFixUps();
}

// The shifts are relative to the coordinates just read from the entry, so this must run once per
// load; a second run would move the elements again. Grounds with a 'g' name or no name have no
// corrections.
void TVy_SceneHandle::ApplyGroundFixUps() {
    if (GroundName.empty() || GroundName[0] == 'g') return;
    int64_t g = 0;
    if (!ParseDecimal(GroundName, g)) throw PlainError("'" + GroundName + "' is not a valid integer value");
    // Adds in 32 bits and checks before storing: a Y of 10 moved by -20 gives -10 and fails the
    // range check, where a 16-bit sum would wrap to a far position.
    auto move = [](uint16_t& place, int32_t delta) {
        const int32_t v = int32_t{place} + delta;
        CheckRange<int32_t>(v, 0, 65535);
        place = static_cast<uint16_t>(v);
    };
    for (std::size_t grp = 0; grp < 4; ++grp)
        for (int32_t i = 0; i < ElementCounts[grp]; ++i) {
            TElmHandle& e = ElementGroups[grp][static_cast<std::size_t>(i)];
            if (g >= 9900 && g <= 9904) {
                if (g == 9900 && e.Name == "990009") move(e.Y, -20);
                // The full height is the default for these grounds. Names beginning with 9901 then
                // get a quarter of it, and 990107 a half: a frame of 200 gives 50 or 100.
                e.PartHeight = e.FrameHeight;
                if (BeginsWith(e.Name, "9901"))
                    e.PartHeight = static_cast<uint16_t>(e.Name == "990107" ? e.FrameHeight / 2 : e.FrameHeight / 4);
            } else if ((g >= 21000 && g <= 21009) || (g >= 22000 && g <= 22006)) {
                if (e.Name == "2100008") {
                    move(e.X, -60);
                    move(e.Y, 20);
                } else if (e.Name == "2100602") {
                    move(e.X, 7);
                    move(e.Y, 2);
                }
            }
        }
}

void TVy_SceneHandle::ResetElements() {
    // Covers each slot of all four groups, not only the counted ones, so no picture of an earlier,
    // larger map is left. Names, positions and counts stay.
    for (auto& group : ElementGroups)
        for (TElmHandle& e : group) {
            e.ElementState = 0;
            e.ClearPicture();
        }
}

void TVy_SceneHandle::ClearFightAreas() {
    FightAreaCount = 0;
    for (TFightArea& a : FightAreas) {
        a.Left = a.Top = a.Right = a.Bottom = 0;
        // Cells are reset in fours: the first three bytes to 0 and the last to 1. The buffer keeps
        // its size, and a trailing rest of fewer than four bytes is not touched.
        for (std::size_t i = 0; i + 3 < a.Cells.size(); i += 4) {
            a.Cells[i] = a.Cells[i + 1] = a.Cells[i + 2] = 0;
            a.Cells[i + 3] = 1;
        }
    }
}

// Everything outside the loaded map counts as blocked, so callers may pass coordinates beyond its
// edge. With no rows loaded each cell is blocked.
bool TVy_SceneHandle::IsCellBlocked(int32_t row, int32_t column) const {
    if (row < 0 || row > int32_t{RowCount} - 1 || column < 0 || column > int32_t{ColumnCount} - 1) return true;
    return WalkGrid[static_cast<std::size_t>(row) * kMaxRows + static_cast<std::size_t>(column)] == 1;
}

// Corrects a point that is off the map or on a blocked cell, in place. If the search finds
// nothing, x and y keep the starting point, which may then still be blocked.
void TVy_SceneHandle::PlaceOnFreeCell(int32_t& x, int32_t& y) const {
    // Each axis is replaced on its own, so a good y survives a bad x.
    if (x >= int32_t{MapWidth} - 1 || x < 0) x = 200;
    if (y >= int32_t{MapHeight} - 1 || y < 0) y = 200;
    // A probe left of or above the map tests no cell (it would otherwise test row or
    // column 0 and hand back a negative point).
    auto isFree = [this](int32_t px, int32_t py) { return px >= 0 && py >= 0 && !IsCellBlocked(py / kCell, px / kCell); };
    if (isFree(x, y)) return;
    // Past this many cycles every probe lies outside the grid: the search stops there.
    const int32_t cycles = std::max<int32_t>(RowCount, ColumnCount) + 1;
    int32_t px = x, py = y;
    for (int32_t k = 0; k < cycles; ++k) {
        // The reach grows by two cells per cycle: one and two cells in the first, three and four
        // in the second.
        const int32_t a = (2 * k + 1) * kCell, b = (2 * k + 2) * kCell;
        // Each probe changes one axis and keeps the other from the probe before, so the order
        // matters. In cells from the start, the first cycle visits (-1,0), (-1,-1), (1,-1),
        // (2,-1), (2,1), (2,2), (-1,2) and (-2,2).
        const std::array<std::pair<int, int32_t>, 8> probes{{{0, x - kCell},
                                                             {1, y - a},
                                                             {0, x + a},
                                                             {0, x + b},
                                                             {1, y + a},
                                                             {1, y + b},
                                                             {0, x - a},
                                                             {0, x - b}}};
        for (const auto& [axis, value] : probes) {
            (axis == 0 ? px : py) = value;
            if (isFree(px, py)) {
                x = px;
                y = py;
                return;
            }
        }
    }
}

// Gives 0 when there are no areas, the same as for the first area, so a caller that cares has to
// look at FightAreaCount.
int32_t TVy_SceneHandle::NearestFightArea(int32_t x, int32_t y) const {
    int32_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (int32_t i = 0; i < FightAreaCount && i < kMaxFightAreas; ++i) {
        const TFightArea& a = FightAreas[static_cast<std::size_t>(i)];
        // Distance is the sum of both axis differences to the area's top left corner, not to its
        // centre or nearest edge.
        const int64_t d = std::llabs(int64_t{x} - a.Left) + std::llabs(int64_t{y} - a.Top);
        // On a tie the later area wins: from (100,100), corners at (90,100) and (100,110) are both
        // 10 away, and the second is chosen.
        if (d <= bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Marks the ground under certain large pictures as blocked. The marks live in the loaded walk
// grid, and the next load overwrites those inside its map, so they have to be set again after it.
void TVy_SceneHandle::BlockNpcFootprint(uint16_t pictureCode, uint16_t x, uint16_t y) {
    if (pictureCode < 41378 || pictureCode > 41390) return;
    // One pair per row, downwards from the cell of the given point: first and last column offset,
    // both included. The first row covers 12 cells, the fifth 16 and the last 2.
    static constexpr std::array<std::pair<int32_t, int32_t>, 8> kRows{
        {{-6, 5}, {-6, 5}, {-7, 5}, {-7, 6}, {-8, 7}, {-6, 5}, {-4, 3}, {-1, 0}}};
    const int32_t c0 = x / kCell, r0 = y / kCell;
    for (int32_t j = 0; j < 8; ++j) {
        const int32_t row = r0 + j;
        if (row < 0 || row >= kMaxRows) continue;
        for (int32_t d = kRows[static_cast<std::size_t>(j)].first; d <= kRows[static_cast<std::size_t>(j)].second; ++d) {
            const int32_t col = c0 + d;
            // The stride is the limit here, so a footprint at the edge is cut off instead of
            // spilling into the next grid row.
            if (col < 0 || col >= kMaxRows) continue;
            WalkGrid[static_cast<std::size_t>(row) * kMaxRows + static_cast<std::size_t>(col)] = 1;
        }
    }
}

// Code i belongs to slot i of group 3. A picture code renames, shows and loads the slot, 2 shows
// it under its present name, and anything else, including 0, empties it. Slots past the shorter of
// count and list are left alone.
void TVy_SceneHandle::ApplyHouseLayout(const std::vector<int32_t>& codes, int32_t count) {
    const int32_t n = std::min<int32_t>({count, static_cast<int32_t>(codes.size()), kGroupSize});
    auto& group3 = ElementGroups[1];
    // The fixed places read entries up to 55: only a list that long has them.
    const bool hasFixedPlaces = codes.size() > 55;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t c = codes[static_cast<std::size_t>(i)];
        TElmHandle& e = group3[static_cast<std::size_t>(i)];
        if (c > 21001 && c < 2200807) {
            if (hasFixedPlaces) {
                // The positions are absolute, so it does no harm that they are set again for each
                // picture code in the list.
                auto place = [&](std::size_t slot, uint16_t px, uint16_t py) {
                    group3[slot].X = px;
                    group3[slot].Y = py;
                };
                if (codes[55] == 2100608) place(55, 250, 1192);
                if (codes[45] == 2100008) place(45, 320, 880);
                if (codes[48] == 2100608) place(48, 683, 1072);
                if (codes[17] == 2200606) place(17, 126, 461);
                else if (codes[17] == 2200607 || codes[17] == 2200609) place(17, 108, 460);
                else if (codes[17] == 2200608) place(17, 118, 462);
                if (codes[52] == 2200008) place(52, 1260, 990);
                if (codes[54] == 2200608) place(54, 1638, 1328);
            }
            e.Name = std::to_string(c);
            e.ElementState = 1;
            e.LoadPicture(e.Name, elementArchives_);
        } else if (c == 2) {
            e.ElementState = 1;
            e.LoadPicture(e.Name, elementArchives_);
        } else {
            e.ElementState = 5;
            e.ClearPicture();
        }
    }
}

// The milder counterpart of ApplyHouseLayout: it moves nothing, and codes outside the cases below,
// such as 0 or 2, leave the slot as it is.
void TVy_SceneHandle::RefreshElementPictures(const std::vector<int32_t>& codes, int32_t count) {
    const int32_t n = std::min<int32_t>({count, static_cast<int32_t>(codes.size()), kGroupSize});
    auto& group3 = ElementGroups[1];
    for (int32_t i = 0; i < n; ++i) {
        const int32_t c = codes[static_cast<std::size_t>(i)];
        TElmHandle& e = group3[static_cast<std::size_t>(i)];
        if (c == 0) continue;
        if (c > 21001 && c < 2200807) {
            e.Name = std::to_string(c);
            e.ElementState = 1;
            e.LoadPicture(e.Name, elementArchives_);
        } else if (c == 5 || c > 2200806) {
            // Only the state changes; unlike in ApplyHouseLayout the picture stays loaded.
            e.ElementState = 5;
        }
    }
}

// ---- drawing ---------------------------------------------------------------------------

void TVy_SceneHandle::DrawGroundLayer(int32_t camX, int32_t camY, Tqo_PlainPic& target, SortList& list) {
    // Emptied even when no map is loaded, so that the caller never draws indices from an earlier
    // frame.
    list.clear();
    if (GroundLoaded) {
        if (Ground) Ground->Draw(camX, camY, target);
        // DrawElement leaves its own modes in these two fields, so they are reset before the
        // ground elements are drawn.
        FrameRowMode = 0;
        TintMode = 0;
        for (int32_t i = 0; i < ElementCounts[0]; ++i) {
            TElmHandle& e = ElementGroups[0][static_cast<std::size_t>(i)];
            e.Draw(e.X - camX, e.Y - camY, Modes(), target);
        }
    }
    if (!ShowAllLayers) return;
    for (int32_t j = 0; j < ElementCounts[1]; ++j) {
        const TElmHandle& e = ElementGroups[1][static_cast<std::size_t>(j)];
        // Tests only the element's own position, with a wide margin to the left and above because
        // a large picture may reach into view from there. With camX at 2000, X may run from 1000
        // to 2810.
        if (e.X >= camX - 1000 && e.Y >= camY - 1000 && e.X <= camX + 810 && e.Y <= camY + 610)
            list.emplace_back(j, DepthKey(e));
    }
}

void TVy_SceneHandle::DrawElement(int32_t camX, int32_t camY, int32_t index, uint8_t rowMode, uint8_t tint,
                                  Tqo_PlainPic& target) {
    FrameRowMode = rowMode;
    TintMode = tint;
    // The modes are already stored at this point, so a bad index still changes them.
    if (index < 0 || index >= kGroupSize) return;
    TElmHandle& e = ElementGroups[1][static_cast<std::size_t>(index)];
    if (IsFlagMap(OwnMapId)) {
        // A name that is not a number is drawn as on any other map.
        int64_t number = 0;
        // This must precede the drawing: the test can also move the element, and the call below
        // reads X and Y afterwards.
        if (ParseDecimal(e.Name, number) && !IsFlagElementShown(index, number)) return;
    }
    e.Draw(e.X - camX, e.Y - camY, Modes(), target);
}

// Chooses by the last three digits of the name and by s, and gives -1 for the combinations it
// rules out. A name ending in 018 gives 0 when s is 5 and -1 otherwise. A name that is no number
// gives 0.
int32_t DeckElementVariant(const ByteString& name, int32_t s) {
    int64_t number = 0;
    if (!ParseDecimal(name, number)) return 0;
    const int64_t n = number % 1000;
    // 25 and 107 are exceptions inside wider ranges, so they are tested ahead of them; 107 would
    // otherwise give 1.
    if (n == 25) return s == 3 || s == 4 ? -1 : 0;
    if (n == 107) return 6;
    if (n >= 300) return -1;
    if (n >= 200) return 0;
    if (n >= 100) return 1;
    switch (n) {
        case 6: return s == 3 ? 0 : -1;
        case 7: return s == 4 ? 0 : -1;
        case 18: return s == 5 ? 0 : -1;
        case 19: return s == 6 ? 0 : -1;
        case 1:
        case 2: return s == 2 ? 0 : -1;
        default: return 0;
    }
}

void TVy_SceneHandle::DrawTopLayer(int32_t camX, int32_t camY, Tqo_PlainPic& target) {
    // Index 2 is included only when all layers are shown; the last group is drawn in either case.
    for (std::size_t g = ShowAllLayers ? 2 : 3; g < 4; ++g)
        for (int32_t i = 0; i < ElementCounts[g]; ++i) {
            TElmHandle& e = ElementGroups[g][static_cast<std::size_t>(i)];
            e.Draw(e.X - camX, e.Y - camY, Modes(), target);
        }
}

namespace {

// Describes one set of numbered elements: the maps it applies to, the numbers from first to first
// + span, both included, and how a number yields its place, flag and depth row.
struct FlagFamily {
    int32_t map, aliasFrom, aliasTo;
    int64_t first, span;
    std::array<std::pair<int16_t, int16_t>, 6> places;  // by last digit 1 .. 5 (0 = none)
    int64_t base, divisor;
    int32_t depthFrom, depthTo, depthOffset;
};

// Map 17158 has two rows, told apart by their numbers: 17158031 to 17158103 and 17158111 to
// 17158225. The first matching row decides, so the ranges on one map must not overlap.
const FlagFamily kFlagFamilies[] = {
    {17152, 17176, 17195, 17152011, 193, {{{0, 0}, {516, 1059}, {766, 1059}, {1016, 1059}, {1266, 1059}, {0, 0}}}, 17152000, 10, 5, 20, 75},
    {17153, 17196, 17215, 171530101, 1903, {{{0, 0}, {586, 901}, {836, 901}, {1083, 900}, {1333, 900}, {0, 0}}}, 171530000, 100, 5, 20, 74},
    {17154, 17216, 17235, 171540101, 1102, {{{0, 0}, {1170, 708}, {1420, 708}, {1670, 708}, {0, 0}, {0, 0}}}, 171540000, 100, 4, 12, 58},
    {17155, 17236, 17255, 171550101, 1903, {{{0, 0}, {787, 686}, {1037, 686}, {1287, 684}, {1520, 684}, {0, 0}}}, 171550000, 100, 5, 20, 67},
    {17156, 17256, 17275, 171560101, 1903, {{{0, 0}, {678, 738}, {928, 738}, {1178, 738}, {1428, 738}, {0, 0}}}, 171560000, 100, 1, 20, 67},
    {17157, 17276, 17295, 17157011, 193, {{{0, 0}, {659, 698}, {909, 698}, {1159, 698}, {1409, 698}, {0, 0}}}, 17157000, 10, 5, 20, 66},
    {17158, 17296, 17315, 17158031, 72, {{{0, 0}, {155, 1155}, {405, 1155}, {655, 1155}, {0, 0}, {0, 0}}}, 17158000, 10, 3, 10, 67},
    {17158, 17296, 17315, 17158111, 114, {{{0, 0}, {483, 826}, {733, 826}, {983, 826}, {1233, 826}, {1483, 826}}}, 17158000, 10, 5, 20, 67},
};

}  // namespace

bool TVy_SceneHandle::IsFlagMap(int32_t mapId) {
    // The second range is the union of the alias ranges in the table above, so a new row there
    // needs a matching change here.
    return (mapId >= 17152 && mapId <= 17158) || (mapId >= 17176 && mapId <= 17315);
}

// Despite its question form it also writes the element's position and depth row. For 171530502 on
// map 17153 the last digit 2 gives the place (836, 901), the flag is 502 / 100 = 5, and the depth
// row becomes 5 + 74 = 79.
bool TVy_SceneHandle::IsFlagElementShown(int32_t index, int64_t number) {
    if (index < 0 || index >= kGroupSize) return true;
    TElmHandle& e = ElementGroups[1][static_cast<std::size_t>(index)];
    for (const FlagFamily& f : kFlagFamilies) {
        const bool onMap = OwnMapId == f.map || (OwnMapId >= f.aliasFrom && OwnMapId <= f.aliasTo);
        if (!onMap || number < f.first || number > f.first + f.span) continue;
        const int64_t digit = number % 10;
        if (digit >= 1 && digit <= 5) {
            const auto& p = f.places[static_cast<std::size_t>(digit)];
            // A pair of zeros means no fixed place, so the element keeps its loaded position.
            if (p.first != 0 || p.second != 0) {
                e.X = static_cast<uint16_t>(p.first);
                e.Y = static_cast<uint16_t>(p.second);
            }
        }
        const int64_t flag = (number - f.base) / f.divisor;
        if (flag >= f.depthFrom && flag <= f.depthTo) e.DepthRow = static_cast<int16_t>(flag + f.depthOffset);
        // The flag is checked against its bounds before the control bar is asked. LoadSceneMap
        // clears those flags on each request.
        return flag >= 1 && flag <= kRevealFlags && Context().ControlBar().RevealFlag(static_cast<int32_t>(flag));
    }
    // Elements whose number belongs to no row for this map are ordinary ones and are drawn as
    // usual.
    return true;
}

}  // namespace qc
