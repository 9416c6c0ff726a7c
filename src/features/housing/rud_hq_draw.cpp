/*
 * Turns each placed headquarters piece into the pictures to draw, depending on its building's
 * state and on the walls beside it. The normal view goes through PartsOf, which applies the state
 * first and joins walls afterwards. The battle view goes through DrawSiegeEntry and SiegeParts,
 * which read the fought map's slot and swap in battle pictures last. Guardian beasts are sprites
 * instead: DrawOwnPart draws one and stores its screen point, and DrawBeastLabel later places the
 * name relative to that point, so the beast has to be drawn first.
 */
#include "features/housing/rud_hq_draw.h"

#include <array>

#include "core/holy_beast_link.h"
#include "engine/sprite/mainrole.h"
#include "text/qo_tpu_chin.h"

namespace qc {

// Stone joins only stone and wood only wood, while the variants within a material join each other.
// The parts come back in drawing order, with offsets relative to the piece.
std::vector<HqDrawPart> HqWallParts(int32_t p, const std::function<int32_t(int32_t, int32_t)>& wallAt) {
    auto stone = [](int32_t q) { return q >= 1 && q <= 3; };
    auto wood = [](int32_t q) { return q >= 4 && q <= 6; };
    if (stone(p)) {
        // Stone looks at just two neighbours, (1, 0) for 2 and (0, 1) for 1. Picture 2 with only
        // the (0, 1) neighbour gives 5 plus 9 raised by 160 pixels; with both neighbours 9 stands
        // alone.
        const int32_t mask = (stone(wallAt(1, 0)) ? 2 : 0) + (stone(wallAt(0, 1)) ? 1 : 0);
        switch (mask) {
        case 0: return {{7, 0, 0}};
        case 1: return {{p + 3, 0, 0}, {p + 7, 0, -160}};
        case 2: return {{p, 0, 0}, {p + 7, 0, -160}};
        default: return {{p + 7, 0, -160}};
        }
    }
    if (wood(p)) {
        // Wood looks at all four sides, and only an exact straight run changes the picture.
        // Neighbours at (1, 0) and (-1, 0) alone make 5, so picture 4 becomes 11; those at (0, 1)
        // and (0, -1) alone make 10, so it becomes 14. Ends, corners and crossings all become 17.
        const int32_t mask = (wood(wallAt(1, 0)) ? 4 : 0) + (wood(wallAt(0, 1)) ? 2 : 0) +
                             (wood(wallAt(-1, 0)) ? 1 : 0) + (wood(wallAt(0, -1)) ? 8 : 0);
        if (mask == 5) return {{p + 7, 0, 0}};
        if (mask == 10) return {{p + 10, 0, 0}};
        return {{17, 0, 0}};
    }
    return {{p, 0, 0}};
}

namespace {

// One run of an item's pictures, both ends included, with the amounts that lead to the damaged
// pictures.
struct HqDamageRow {
    uint16_t Item;
    int32_t First, Last;
    int32_t Step3, Step4;  // added in states 3 and 4; -1 not drawn
};

// Item 45023 shows how the rows pair up: picture 356 becomes 359 in state 3 and 362 in state 4,
// while picture 359 disappears in state 3 and becomes 362 in state 4.
constexpr HqDamageRow kHqDamage[] = {
    {45023, 356, 358, 3, 6},   {45023, 359, 361, -1, 3},  {45024, 365, 367, 3, 6},   {45024, 368, 370, -1, 3},
    {45025, 305, 311, 7, 14},  {45025, 312, 318, -1, 7},  {45026, 326, 330, 5, 10},  {45026, 331, 335, -1, 5},
    {45027, 341, 345, 5, 10},  {45027, 346, 350, -1, 5},  {45028, 18, 20, 3, 6},     {45028, 33, 35, 3, 6},
    {45028, 21, 23, -1, 3},    {45028, 36, 38, -1, 3},    {45029, 27, 29, 3, -1},    {45029, 42, 44, 3, -1},
};

}  // namespace

// An empty result means that nothing is drawn. In states 3 and 4 that includes any item or picture
// without a row in kHqDamage.
std::vector<HqDrawPart> HqBuildingStateParts(uint16_t item, int32_t p, uint8_t state) {
    if (state == 0) return {{p, 0, 0}};
    if (state == 1 || state == 2) return {{916, 0, 0}};
    if (state != 3 && state != 4) return {};
    for (const HqDamageRow& row : kHqDamage) {
        if (row.Item != item || p < row.First || p > row.Last) continue;
        const int32_t step = state == 3 ? row.Step3 : row.Step4;
        if (step < 0) return {};
        // The arrow tower's broken top leans to the right.
        if (item == 45025 && state == 3 && p == 309) return {{316, 48, 0}};
        // The picture is what the step gives anyway, 309 + 14 = 323; only the shift is special.
        // These tests therefore have to come before the general return.
        if (item == 45025 && state == 4 && p == 309) return {{323, 48, 16}};
        if (item == 45025 && state == 4 && (p == 310 || p == 316)) return {{p + step, 48, 0}};
        return {{p + step, 0, 0}};
    }
    return {};
}

// The first row holding the picture decides, and a picture in no row stays at (0, 0). Picture 903
// falls in 901-906 and moves by (24, 0).
layout_grid::Point HeadquartersFineOffset(int32_t p) {
    struct Row {
        int16_t First, Last, X, Y;
    };
    static constexpr Row kRows[] = {
        {33, 33, 2, 0},      {36, 36, 2, 0},     {39, 39, 2, 0},     {301, 301, -24, 1}, {323, 324, 0, -16},
        {901, 906, 24, 0},   {916, 919, 28, 20}, {924, 924, 22, -25}, {925, 925, 10, -34}, {926, 926, 23, -15},
        {928, 928, -20, 137}, {929, 929, -113, 58}, {930, 930, -20, 22}, {931, 931, 19, -13}, {933, 933, 4, -20},
        {935, 935, 7, 18},   {936, 936, 0, -30}, {937, 937, -17, -30}, {938, 938, 20, 12}, {939, 939, 32, -25},
        {940, 940, -15, 8},  {941, 941, -10, -5}, {942, 942, 9, 0},   {943, 943, 25, 10}, {944, 944, 18, -28},
        {946, 946, -22, -10}, {947, 947, 24, -45}, {949, 949, 4, -31}, {950, 950, 25, -42}, {951, 951, -9, -10},
        {952, 952, -15, -28}, {953, 953, 122, -17}, {954, 954, -150, -32}, {955, 955, 27, 68}, {956, 956, -45, -70},
    };
    for (const Row& r : kRows)
        if (p >= r.First && p <= r.Last) return {r.X, r.Y};
    return {0, 0};
}

// Rebuilds `out` from nothing on each call. While editing, the working set is used and damage is
// ignored, so every piece shows its plain picture.
void HeadquartersLayoutPainter::PartsOf(const LayoutDrawEntry& entry, int32_t layer, bool editing,
                                        std::vector<PiecePart>& out) {
    out.clear();
    TLayoutEngine& engine = Engine();
    const PieceSet& set = editing ? engine.Working() : engine.Slot(engine.CurrentSlot());
    // An owner index past the records leaves this null, and the entry is then drawn as if intact.
    const PieceRecord* owner = entry.Owner < set.Records.size() ? &set.Records[entry.Owner] : nullptr;
    const std::vector<HqDrawPart> states =
        owner != nullptr && !editing ? HqBuildingStateParts(owner->Item, entry.Picture, owner->State)
                                     : std::vector<HqDrawPart>{{entry.Picture, 0, 0}};
    for (const HqDrawPart& s : states) {
        // Neighbours are asked for their stored picture, whatever their building's state;
        // SiegeParts differs here.
        const auto wallAt = [&](int32_t dx, int32_t dy) {
            return int32_t{engine.CellPicture(entry.CellX + dx, entry.CellY + dy, layer)};
        };
        // The state's shift and the wall's shift add up, so a part can be moved by both.
        for (const HqDrawPart& w : HqWallParts(s.Picture, wallAt)) out.push_back({w.Picture, s.Dx + w.Dx, s.Dy + w.Dy});
    }
}

// For 912 the vertical shift grows with the counter: 0 gives -180, 18 gives 0 and 20 gives 20.
HqDrawPart HqBattlePicture(int32_t p, int32_t counter) {
    if (p == 304) return {303, 0, 0};
    if (p >= 705 && p <= 708) return {p - 4, 0, 0};
    if (p == 912) return {912, 0, 10 * counter - 180};
    return {p, 0, 0};
}

const PieceSet& HeadquartersLayoutPainter::SiegeSet() {
    TLayoutEngine& engine = Engine();
    return engine.Slot(engine.FoughtSlot >= 0 ? engine.FoughtSlot : engine.CurrentSlot());
}

// Unlike PartsOf, an entry without an owner record draws nothing, and states above 2 draw nothing
// either.
void HeadquartersLayoutPainter::SiegeParts(const LayoutDrawEntry& entry, int32_t layer, std::vector<PiecePart>& out) {
    out.clear();
    TLayoutEngine& engine = Engine();
    const PieceSet& set = SiegeSet();
    if (entry.Owner >= set.Records.size()) return;
    const uint8_t state = set.Records[entry.Owner].State;
    if (state == 1 || state == 2) {
        out.push_back({916, 0, 0});
        return;
    }
    if (state != 0) return;
    // A fallen wall no longer joins its neighbours.
    const auto wallAt = [&](int32_t dx, int32_t dy) {
        const int32_t x = entry.CellX + dx, y = entry.CellY + dy;
        const int32_t owner = engine.CellOwner(x, y, layer);
        // Only state 2 breaks the join; a neighbour in state 1 still counts as a wall. The sign is
        // tested before the cast, because a negative owner would turn into a huge index.
        if (owner >= 0 && size_t(owner) < set.Records.size() && set.Records[size_t(owner)].State == 2) return 0;
        // The conversion gives both returns the same type, which a lambda without a declared
        // return type needs.
        return int32_t{engine.CellPicture(x, y, layer)};
    };
    for (const HqDrawPart& w : HqWallParts(entry.Picture, wallAt)) {
        // Battle pictures are swapped after the walls are joined, so the wall rules see the
        // original numbers.
        const HqDrawPart b = HqBattlePicture(w.Picture, SiegeCounter);
        out.push_back({b.Picture, w.Dx + b.Dx, w.Dy + b.Dy});
    }
}

// An undrawn tint returns before the camera is touched. Otherwise the engine keeps the new camera
// after the call, and DrawOwnPart reads it from there.
void HeadquartersLayoutPainter::DrawSiegeEntry(Tqo_PlainPic& target, int32_t camX, int32_t camY,
                                               const LayoutDrawEntry& entry, int32_t layer, int32_t tintCode) {
    const LayoutTint tint = LayoutTintOf(tintCode);
    if (!tint.Drawn) return;
    Engine().CameraX = camX;
    Engine().CameraY = camY;
    SiegeParts(entry, layer, siegeParts_);
    for (const PiecePart& part : siegeParts_) BlitTintedPart(target, entry, part, tint);
}

void HeadquartersLayoutPainter::DrawSiegePiece(Tqo_PlainPic& target, int32_t camX, int32_t camY, int32_t tintRow,
                                               int32_t tintColumn, int32_t index) {
    const auto& layer = Engine().Layer(1);
    if (index < 0 || size_t(index) >= layer.size()) return;
    // Row 2 and column 3 make tint code 23.
    DrawSiegeEntry(target, camX, camY, layer[size_t(index)], 1, tintRow * 10 + tintColumn);
}

void HeadquartersLayoutPainter::DrawTraps(Tqo_PlainPic& target, int32_t camX, int32_t camY) {
    // Off-screen traps fall to the blit's clipping, which leaves the same pixels as a view
    // test would.
    const PieceSet& set = SiegeSet();
    for (const LayoutDrawEntry& e : Engine().Layer(2))
        if (e.Owner < set.Records.size() && set.Records[e.Owner].State == 0) DrawSiegeEntry(target, camX, camY, e, 2, 0);
}

void HeadquartersLayoutPainter::DrawTrapOfBuilding(Tqo_PlainPic& target, int32_t camX, int32_t camY,
                                                   int32_t building, int32_t cellX, int32_t cellY, int32_t tintCode) {
    const auto& layer = Engine().Layer(2);
    // Searching from the back finds the building's last entry; without one nothing is drawn.
    for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
        if (int32_t{it->Owner} != building) continue;
        // Works on a copy, so the engine's layer keeps the trap's real cell.
        LayoutDrawEntry at = *it;
        at.CellX = cellX;
        at.CellY = cellY;
        DrawSiegeEntry(target, camX, camY, at, 2, tintCode);
        return;
    }
}

// Record numbers do not follow picture order: 1002 is record 5 and 1005 is record 4. Record 0 is
// the mark for "not a beast" that DrawOwnPart tests.
HqBeast HqBeastOfPicture(int32_t p) {
    switch (p) {
        case 1001: return {93, 1};
        case 1003: return {94, 2};
        case 1004: return {95, 3};
        case 1005: return {97, 4};
        case 1002: return {96, 5};
        case 1006: return {160, 6};
        case 1007: return {161, 7};
        case 1008: return {162, 8};
        default: return {};
    }
}

HqBeastLabel HqBeastLabelOf(int32_t kind, int32_t level) {
    struct Row {
        const char* name;
        std::array<std::array<int16_t, 2>, 6> at;  // levels 1-5, then the others
    };
    static constexpr Row kXuanwu{"玄武", {{{-60, -160}, {-47, -180}, {-47, -200}, {-47, -220}, {-47, -360}, {-47, -121}}}};
    static constexpr Row kZhuque{"朱雀", {{{-47, -286}, {-47, -341}, {-70, -331}, {-47, -331}, {-47, -331}, {-48, -241}}}};
    // Shared by two kinds, so a change here moves the labels of both 95 and 161; kDragon and
    // kQilin are shared in the same way.
    static constexpr std::array<std::array<int16_t, 2>, 6> kTiger{{{-70, -250}, {-70, -250}, {-60, -260}, {-60, -290}, {-60, -290}, {-9, -177}}};
    static constexpr std::array<std::array<int16_t, 2>, 6> kDragon{{{-77, -281}, {-67, -301}, {-67, -321}, {-87, -340}, {-87, -341}, {-42, -244}}};
    static constexpr std::array<std::array<int16_t, 2>, 6> kQilin{{{-65, -241}, {-85, -261}, {-65, -261}, {-65, -281}, {-115, -281}, {-37, -192}}};
    Row row{};
    switch (kind) {
        case 93: row = kXuanwu; break;
        case 94: row = kZhuque; break;
        case 95: row = {"白虎", kTiger}; break;
        case 161: row = {"战狼", kTiger}; break;
        case 96: row = {"青龙", kDragon}; break;
        case 160: row = {"圣鼎", kDragon}; break;
        case 97: row = {"麒麟", kQilin}; break;
        case 162: row = {"灵蛇", kQilin}; break;
        default: return {};
    }
    // Level 3 reads column 2, so kind 95 gets (-60, -260); level 0 and level 6 both read column 5.
    const auto& at = row.at[level >= 1 && level <= 5 ? size_t(level - 1) : 5];
    return {row.name, at[0], at[1]};
}

// Gives null when the engine in use is not a TRud_KDraw.
Tqo_Element* HeadquartersLayoutPainter::OwnerElement(int32_t owner) {
    auto* hq = dynamic_cast<TRud_KDraw*>(&Engine());
    return hq != nullptr ? hq->ShownModule(owner) : nullptr;
}

// Returns false without side effects for ordinary pictures. For a beast it returns true even when
// there is no main role to draw the sprite.
bool HeadquartersLayoutPainter::DrawOwnPart(Tqo_PlainPic& target, const LayoutDrawEntry& entry, const PiecePart& part,
                                            Tqo_Element* hit) {
    const HqBeast beast = HqBeastOfPicture(part.Picture);
    if (beast.Record == 0) return false;
    TLayoutEngine& engine = Engine();
    const layout_grid::Point cell =
        layout_grid::CellToScreenPoint(engine.GridW, engine.GridH, engine.CameraX, engine.CameraY, entry.CellX, entry.CellY);
    // Stored before the sprite is drawn and whether or not it is; each further beast overwrites
    // it.
    LastBeastPoint = {cell.x + part.Dx, cell.y + part.Dy};
    LastBeastKind = beast.Kind;
    Store().BeastDrawn = true;
    Store().BeastCellX = entry.CellX;
    Store().BeastCellY = entry.CellY;
    // No pose is named for the beasts: standing, facing 0, its first frame, as the other
    // sprites placed on a map are drawn.
    const int32_t sprite = HolyBeastRecords().Get().Hall(beast.Record).Figure;
    if (MainRole() != nullptr)
        MainRole()->DrawNpcSprite(LastBeastPoint.x, LastBeastPoint.y, hit, sprite, 0, 0, 1, target, 0, 0, 1, false, 0, 0);
    return true;
}

void HeadquartersLayoutPainter::DrawBeastLabel(platform::Surface& target, int32_t kind) {
    int32_t record = 0;
    // Finds the record by trying the eight beast pictures, so a kind that is no beast ends with
    // record 0 and draws no label.
    for (int32_t p = 1001; p <= 1008 && record == 0; ++p)
        if (HqBeastOfPicture(p).Kind == kind) record = HqBeastOfPicture(p).Record;
    if (record == 0 || !ChineseRenderer()) return;
    const HolyBeastHall hall = HolyBeastRecords().Get().Hall(record);
    const uint8_t state = hall.Kind;
    // State 0 asks for level 0 and so gets the last offset column, whatever level the record
    // holds.
    const HqBeastLabel label = HqBeastLabelOf(kind, state == 0 ? 0 : hall.Level);
    const int32_t x = LastBeastPoint.x + label.Dx, y = LastBeastPoint.y + label.Dy;
    if (state >= 1 && state <= 3) {
        static constexpr uint16_t kColours[] = {0xF800, 0xFFFF, 0x001F};
        // States 1 to 3 index the three colours from 0; the range test above keeps the index
        // valid.
        ChineseRenderer()->DrawLargeText(x, y, 0, kColours[state - 1], 0, 800, 16, label.Name, target, true);
    } else {
        ChineseRenderer()->DrawText(x, y, 0, 0xFFE0, 0, 800, 16, label.Name, target, true);
    }
}

}  // namespace qc
