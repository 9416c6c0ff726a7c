/*
 * Edits the layout of sea-zone facilities on the map and sends it back. Facilities sit in one list
 * ordered by bottom and right edge, while a matrix of 16-pixel cells records which ground they
 * occupy; placing and removing must change both together, along with the kit counts. A click is
 * tested by CanPlace, which leaves the tested position in members that Place then turns into an
 * element. Draw is more than painting: it finds the facility under the cursor, which a later
 * removal click uses.
 */
#include "features/sea/hoj_seazoneedit.h"

#include <algorithm>
#include <utility>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/sprite/mainrole.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_ground_link.h"
#include "scene/rud_draw.h"
#include "windows/qo_messageform.h"
#include "world/qo_mapctrl.h"

namespace qc {
namespace {

// Each row gives the mode, kind, sprite, the box's left, top, right and bottom offsets from the
// snapped point, the full durability and whether it stands on land. The box must match the
// footprint at 16 pixels per cell: mode 4 spans -144 to 144 and -192 to 96, which is 288 by 288
// pixels or 18 by 18 cells.
constexpr std::array<SeaZoneMode, 5> kSeaZoneModes{{
    {2, 50, 41193, -16, -32, 32, 16, 100, false},
    {3, 60, 41194, -16, -16, 32, 32, 100, false},
    {4, 30, 41201, -144, -192, 144, 96, 5000, true},
    {5, 40, 41200, -64, -208, 80, 32, 2000, true},
    {6, 20, 41195, -288, -320, 288, 208, 10000, false},
}};

// A footprint row: the occupied column ranges (first, last) of rows first..last.
struct ZoneFootRun {
    int32_t rowFrom, rowTo, colFrom, colTo;
};

// Builds a row-by-row grid in which the cells of the runs are 1. Runs are written without a bounds
// test, so they must lie inside rows and columns; a row may have several runs.
SeaZoneFootprint MakeZoneFootprint(int32_t rows, int32_t columns, std::initializer_list<ZoneFootRun> runs) {
    SeaZoneFootprint f;
    f.rows = rows;
    f.columns = columns;
    f.cells.assign(size_t(rows * columns), 0);
    for (const ZoneFootRun& r : runs)
        for (int32_t i = r.rowFrom; i <= r.rowTo; ++i)
            for (int32_t j = r.colFrom; j <= r.colTo; ++j) f.cells[size_t(i * columns + j)] = 1;
    return f;
}

struct ZoneFootprints {
    SeaZoneFootprint mine = MakeZoneFootprint(3, 3, {{0, 2, 0, 2}});
    SeaZoneFootprint fort = MakeZoneFootprint(
        18, 18, {{7, 9, 2, 15}, {10, 12, 1, 16}, {13, 13, 1, 15}, {14, 14, 4, 15}, {15, 15, 4, 14}, {16, 16, 5, 12},
                 {17, 17, 11, 12}});
    SeaZoneFootprint battery = MakeZoneFootprint(15, 9, {{10, 10, 1, 7}, {11, 13, 0, 8}, {14, 14, 1, 7}});
    // Rows with two runs leave a gap that stays free: row 11 occupies columns 0-18 and 33-35, so
    // columns 19-32 are not marked.
    SeaZoneFootprint gate = MakeZoneFootprint(
        33, 36, {{2, 2, 16, 17},   {3, 3, 14, 17},   {4, 4, 13, 17},   {5, 5, 4, 6},     {5, 5, 11, 17},
                 {6, 6, 3, 17},    {7, 7, 2, 17},    {8, 10, 0, 17},   {11, 11, 0, 18},  {11, 11, 33, 35},
                 {12, 12, 0, 20},  {12, 12, 32, 35}, {13, 13, 0, 22},  {13, 13, 30, 35}, {14, 14, 0, 23},
                 {14, 14, 28, 35}, {15, 15, 2, 25},  {15, 15, 27, 35}, {16, 16, 3, 35},  {17, 17, 5, 35},
                 {18, 18, 7, 35},  {19, 19, 11, 35}, {20, 20, 12, 35}, {21, 21, 14, 35}, {22, 22, 16, 35},
                 {23, 23, 18, 35}, {24, 24, 19, 35}, {25, 25, 21, 35}, {26, 26, 23, 35}, {27, 28, 25, 35},
                 {29, 29, 26, 35}, {30, 30, 28, 35}, {31, 31, 30, 35}, {32, 32, 31, 35}});
};

const ZoneFootprints& Footprints() {
    static const ZoneFootprints f;
    return f;
}

struct ZoneEditInstances {
    std::array<int32_t, 5> kits{};
    SeaBuildHooks hooks;
    THoj_SeaZoneEdit* editor = nullptr;
};

// The gate outlines (map pixels), tested with the winding rule.
using ZonePoint = std::pair<int32_t, int32_t>;
constexpr std::array<ZonePoint, 4> kGateOutlineA{{{5008, 5216}, {5648, 5552}, {5648, 5712}, {5520, 5760}}};
constexpr std::array<ZonePoint, 4> kGateOutlineB{{{4480, 5584}, {5120, 5920}, {5120, 6096}, {4992, 6144}}};

// Counts how often the outline winds round the point. Each edge includes its lower y and excludes
// its higher one, so a shared corner is not counted twice. For outline A and the point (5400,
// 5600), only the edge from (5648, 5552) to (5648, 5712) counts, with cross 39680, so the result
// is 1 and the point is inside.
bool InsideZoneOutline(const std::array<ZonePoint, 4>& p, int32_t x, int32_t y) {
    int32_t winding = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto [x0, y0] = p[i];
        const auto [x1, y1] = p[(i + 1) % p.size()];
        const int64_t cross = int64_t{x1 - x0} * (y - y0) - int64_t{x - x0} * (y1 - y0);
        if (y0 <= y) {
            if (y1 > y && cross > 0) ++winding;
        } else if (y1 <= y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

void ZoneEditNote(const char* text) { Context().MessageLog().AddNote(ByteString(text), 0); }

int32_t CameraX() { return MapCtrl() ? MapCtrl()->CameraLeft : 0; }
int32_t CameraY() { return MapCtrl() ? MapCtrl()->CameraTop : 0; }

int32_t FullSpriteOfKind(int32_t kind) {
    for (const SeaZoneMode& m : kSeaZoneModes)
        if (m.kind == kind) return m.sprite;
    return 0;
}

// Picks the picture by the durability left. Kind 20 shows 41195 above 5000, 41197 from 1001 to
// 5000 and 41199 from 1000 down; kinds 40, 50 and 60 have one picture whatever their durability.
int32_t LoadedSprite(int32_t kind, int32_t d) {
    switch (kind) {
        case 20: return d > 5000 ? 41195 : d <= 1000 ? 41199 : 41197;
        case 30: return d > 2500 ? 41201 : d <= 500 ? 41203 : 41202;
        case 40: return 41200;
        case 50: return 41193;
        case 60: return 41194;
        default: return 0;
    }
}

void ShowBuildWindowAgain() {
    if (SeaBuildWindowHooks().showAgain) SeaBuildWindowHooks().showAgain();
}

}  // namespace

const SeaZoneMode* SeaZoneModeOf(int32_t mode) {
    for (const SeaZoneMode& m : kSeaZoneModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

// The pictures of a damaged facility share the footprint of the whole one, so damage never changes
// the cells it takes. An unknown sprite gives null.
const SeaZoneFootprint* FootprintOfSprite(int32_t sprite) {
    const ZoneFootprints& f = Footprints();
    if (sprite == 41193 || sprite == 41194) return &f.mine;
    if (sprite >= 41195 && sprite <= 41199) return &f.gate;
    if (sprite == 41200) return &f.battery;
    if (sprite >= 41201 && sprite <= 41203) return &f.fort;
    return nullptr;
}

std::array<int32_t, 5>& SeaBuildKits() { return Instance<ZoneEditInstances>().kits; }
SeaBuildHooks& SeaBuildWindowHooks() { return Instance<ZoneEditInstances>().hooks; }

// The kit order differs from the mode order, so a mode must not be used as an index into the kits.
// Unknown modes give -1.
int32_t KitPositionOfMode(int32_t mode) {
    switch (mode) {
        case 4: return 0;
        case 5: return 1;
        case 6: return 2;
        case 2: return 3;
        case 3: return 4;
        default: return -1;
    }
}

THoj_SeaZoneEdit*& SeaZoneEdit() { return Instance<ZoneEditInstances>().editor; }

THoj_SeaZoneEdit::THoj_SeaZoneEdit() : occupancy_(size_t(kColumns) * kRows, 0) {}

// Takes the box's corner in map pixels and writes the value to the footprint's cells, 1 to occupy
// and 0 to free. The matrix is stored column by column, so the index is column * kRows + row. An
// unknown sprite changes nothing.
void THoj_SeaZoneEdit::MarkFootprint(int32_t sprite, int32_t left, int32_t top, uint8_t value) {
    const SeaZoneFootprint* f = FootprintOfSprite(sprite);
    if (f == nullptr) return;
    const int32_t cx = left >> 4, cy = top >> 4;
    for (int32_t i = 0; i < f->rows; ++i) {
        for (int32_t j = 0; j < f->columns; ++j) {
            if (!f->At(i, j)) continue;
            const int32_t c = cx + j, r = cy + i;
            // A server layout near the edge must not write outside the matrix.
            if (c < 0 || r < 0 || c >= kColumns || r >= kRows) continue;
            occupancy_[size_t(c) * kRows + size_t(r)] = value;
        }
    }
}

// Reads a 16-bit count and 9 bytes per facility: kind, x, y and durability, the same record
// SendLayout writes. The elements are added to the list, which is not emptied first.
void THoj_SeaZoneEdit::LoadLayout(const ByteString& payload) {
    ByteReader r(payload);
    if (payload.size() < 2) return;
    const int32_t count = r.UInt16();
    for (int32_t i = 0; i < count; ++i) {
        if (i >= kMaxElements) throw RangeError("more than 1,000 sea-zone facilities");
        auto e = std::make_unique<THoj_SZ_Element>();
        e->Kind = r.Byte();
        e->X = r.UInt16();
        e->Y = r.UInt16();
        e->Durability = r.Int32();
        switch (e->Kind) {
            case 20: e->Mode = 6; break;
            case 30: e->Mode = 4; break;
            case 40: e->Mode = 5; break;
            case 50: e->Mode = 2; break;
            case 60: e->Mode = 3; break;
            default: e->Mode = 0; break;
        }
        e->Sprite = LoadedSprite(e->Kind, e->Durability);
        // An unknown kind has mode 0 and gets neither box nor occupied cells, yet it stays in the
        // list and is sent back with the rest.
        if (const SeaZoneMode* m = SeaZoneModeOf(e->Mode)) {
            // Clearing the low four bits snaps to the cell's corner: 5966 becomes 5952. X and Y
            // themselves keep the exact point.
            const int32_t gx = e->X & ~15, gy = e->Y & ~15;
            e->Left = gx + m->left;
            e->Top = gy + m->top;
            e->Right = gx + m->right;
            e->Bottom = gy + m->bottom;
            MarkFootprint(FullSpriteOfKind(e->Kind), e->Left, e->Top, 1);
        }
        // The received order is kept, so Insert and FindByCorner depend on the layout arriving
        // sorted by bottom and then right edge.
        elements_.push_back(std::move(e));
    }
}

void THoj_SeaZoneEdit::MouseDown(int32_t x, int32_t y) {
    if (Edit == kAdd) {
        if (PlaceMode != 0 && Placing) TryPlace(x, y);
    } else if (Edit == kRemove) {
        RemoveHovered();
    }
}

void THoj_SeaZoneEdit::SetCursorPoint(int32_t x, int32_t y) {
    CursorX = std::max(x, 0);
    CursorY = std::max(y, 0);
}

void THoj_SeaZoneEdit::ScrollUp() {
    if (MapCtrl()) MapCtrl()->CameraTop = std::max(MapCtrl()->CameraTop - 32, 0);
}
void THoj_SeaZoneEdit::ScrollDown() {
    if (!MapCtrl()) return;
    MapCtrl()->CameraTop += 32;
    // 8991 is the lowest camera position: from 8970 a step would reach 9002 and is set back to
    // 8991. ScrollRight limits the left edge to 12016 in the same way.
    if (MapCtrl()->CameraTop > 8990) MapCtrl()->CameraTop = 8991;
}
void THoj_SeaZoneEdit::ScrollLeft() {
    if (MapCtrl()) MapCtrl()->CameraLeft = std::max(MapCtrl()->CameraLeft - 96, 0);
}
void THoj_SeaZoneEdit::ScrollRight() {
    if (!MapCtrl()) return;
    MapCtrl()->CameraLeft += 96;
    if (MapCtrl()->CameraLeft > 12015) MapCtrl()->CameraLeft = 12016;
}

// Takes window coordinates and tests from the cheapest rule to the dearest: the number of
// facilities, the areas closed to building, then the ground cell by cell. The closed areas are
// tested only here; CanPlace, which also colours the preview, does not know them.
void THoj_SeaZoneEdit::TryPlace(int32_t x, int32_t y) {
    const int32_t mx = x + CameraX(), my = y + CameraY();
    if (int32_t(elements_.size()) >= kMaxElements) return ZoneEditNote("防守设施已达上限");
    const bool outside = mx < 400 || mx > 11280 || my < 200 || my > 7200;
    const bool harbour = (mx >= 6200 && mx < 6400 && my >= 4400 && my < 4600) ||
                         (mx >= 7300 && mx < 7400 && my >= 4400 && my < 4500);
    if (outside || harbour || InsideZoneOutline(kGateOutlineA, mx, my) || InsideZoneOutline(kGateOutlineB, mx, my))
        return ZoneEditNote("安全区域无法布置");
    if (CanPlace(x, y)) {
        Place();
        return;
    }
    MapClickHeld = false;
    NoteRefusal();
}

void THoj_SeaZoneEdit::NoteRefusal() {
    switch (Refusal) {
        case 2: ZoneEditNote("该设施只能建设于海洋"); break;
        case 3: ZoneEditNote("该设施只能建设于陆地"); break;
        case 4: ZoneEditNote("这个地方太小了"); break;
        case 5: ZoneEditNote("别逆天! 尺寸不合啦!"); break;
        default: break;
    }
    // Cleared so that one refusal is reported once.
    Refusal = 0;
}

// Besides answering, it stores the point and the snapped box in WorldX, WorldY and the Test
// members, which Place reads; Place must therefore follow a successful call for the same point. On
// failure Refusal holds the reason for the first cell that failed.
bool THoj_SeaZoneEdit::CanPlace(int32_t x, int32_t y) {
    const SeaZoneMode* m = SeaZoneModeOf(PlaceMode);
    const SeaZoneFootprint* f = m ? FootprintOfSprite(m->sprite) : nullptr;
    if (f == nullptr) return false;
    WorldX = x + CameraX();
    WorldY = y + CameraY();
    const int32_t gx = WorldX & ~15, gy = WorldY & ~15;
    TestLeft = gx + m->left;
    TestTop = gy + m->top;
    TestRight = gx + m->right;
    TestBottom = gy + m->bottom;
    const int32_t cx = TestLeft >> 4, cy = TestTop >> 4;
    const TRud_Draw* grid = RudDraw();
    for (int32_t i = 0; i < f->rows; ++i) {
        for (int32_t j = 0; j < f->columns; ++j) {
            if (!f->At(i, j)) continue;
            const int32_t c = cx + j, r = cy + i;
            // Without a grid no cell counts as walkable and none as open sea, so land and sea
            // facilities are both refused.
            const bool walkable = grid != nullptr && !grid->IsCellBlocked(c, r);
            if (m->land) {
                if (!walkable) return Refusal = 3, false;
            } else {
                // IsSeaCell is asked in map pixels, while IsCellBlocked takes cell numbers. The
                // sea condition holds when IsSeaCell answers false and the cell is not walkable.
                const bool openSea = grid != nullptr && !grid->IsSeaCell(TestLeft + 16 * j, TestTop + 16 * i);
                if (!openSea || walkable) return Refusal = 2, false;
            }
            // The range is tested before Occupied is asked, so the matrix is not read outside its
            // bounds. Reasons 4 and 5 both stand for a lack of room and differ only in the note,
            // drawn at random.
            if (c < 0 || r < 0 || c >= kColumns || r >= kRows || Occupied(c, r))
                return Refusal = static_cast<uint8_t>(4 + Context().Random().Next(2)), false;
        }
    }
    return true;
}

// Keeps the list sorted by bottom and then right edge, with a newcomer after its equals. Draw
// paints in this order, so facilities lower on the map cover those behind them, and FindByCorner's
// binary search needs it.
void THoj_SeaZoneEdit::Insert(std::unique_ptr<THoj_SZ_Element> e) {
    const auto key = [](const THoj_SZ_Element& a) { return std::make_pair(a.Bottom, a.Right); };
    auto at = std::upper_bound(elements_.begin(), elements_.end(), key(*e),
                               [&](const std::pair<int32_t, int32_t>& k, const auto& b) { return k < key(*b); });
    elements_.insert(at, std::move(e));
}

// Turns the stored test position into a new facility at full durability and takes one kit for it.
// It tests neither ground nor stock; that is left to the caller.
void THoj_SeaZoneEdit::Place() {
    const SeaZoneMode* m = SeaZoneModeOf(PlaceMode);
    if (m == nullptr) return;
    auto e = std::make_unique<THoj_SZ_Element>();
    e->Kind = m->kind;
    e->Mode = m->mode;
    e->X = WorldX;
    e->Y = WorldY;
    e->Durability = m->maximum;
    e->Sprite = m->sprite;
    e->Left = TestLeft;
    e->Top = TestTop;
    e->Right = TestRight;
    e->Bottom = TestBottom;
    MarkFootprint(m->sprite, TestLeft, TestTop, 1);
    Insert(std::move(e));
    // The kit is taken while PlaceMode still holds the mode, since the next step clears it.
    if (const int32_t p = KitPositionOfMode(PlaceMode); p >= 0) --SeaBuildKits()[size_t(p)];
    PlaceMode = 0;
    Placing = false;
    Changed = true;
    ShowBuildWindowAgain();
    TestLeft = TestTop = TestRight = TestBottom = 0;
    WorldX = WorldY = 0;
}

// The index must be valid, and indexes behind it shift down by one afterwards.
void THoj_SeaZoneEdit::RemoveAt(int32_t index) {
    THoj_SZ_Element& e = *elements_[size_t(index)];
    const SeaZoneMode* m = SeaZoneModeOf(e.Mode);
    // Only an undamaged facility gives its kit back: mode 4 returns one at 5000 but none at 4999.
    // Each mode in the table has a kit position, so the index cannot be -1 here.
    if (m != nullptr && e.Durability == m->maximum) ++SeaBuildKits()[size_t(KitPositionOfMode(e.Mode))];
    MarkFootprint(m != nullptr ? m->sprite : 0, e.Left, e.Top, 0);
    // Erased last, because e refers into this element.
    elements_.erase(elements_.begin() + index);
    Changed = true;
}

void THoj_SeaZoneEdit::RemoveHovered() {
    if (elements_.empty() || Hovered < 0 || Hovered >= int32_t(elements_.size())) return;
    if (elements_[size_t(Hovered)]->Mode == 6 && MapClickHeld) {
        if (MessageForm() != nullptr) MessageForm()->ShowMessageBox("水闸门仅能新增与修复");
        return;
    }
    RemoveAt(Hovered);
    // The index would now point to the next facility, so it is dropped until Draw searches again.
    Hovered = -1;
}

// Finds a gate by the exact lower right corner of its box, using binary search on the sorted list.
// Another kind of facility at that corner gives -1, as does no match.
int32_t THoj_SeaZoneEdit::FindByCorner(int32_t right, int32_t bottom) const {
    const auto key = std::make_pair(bottom, right);
    const auto at = std::lower_bound(elements_.begin(), elements_.end(), key, [](const auto& e, const auto& k) {
        return std::make_pair(e->Bottom, e->Right) < k;
    });
    if (at == elements_.end() || (*at)->Bottom != bottom || (*at)->Right != right || (*at)->Mode != 6) return -1;
    return int32_t(at - elements_.begin());
}

// Sets the members that CanPlace would set and places at once, without testing the ground or the
// occupied cells, since the gates have fixed places.
void THoj_SeaZoneEdit::PlaceGateAt(int32_t x, int32_t y) {
    const SeaZoneMode* m = SeaZoneModeOf(6);
    const int32_t gx = x & ~15, gy = y & ~15;
    PlaceMode = 6;
    TestLeft = gx + m->left;
    TestTop = gy + m->top;
    TestRight = gx + m->right;
    TestBottom = gy + m->bottom;
    WorldX = x;
    WorldY = y;
    Place();
}

// Handles at most one gate per answer: missing gates come first, then damaged ones, and B goes
// before A when both need the same. The corners searched follow from the fixed points: B at (4816,
// 5966) snaps to (4816, 5952), and adding 288 and 208 gives (5104, 6160).
void THoj_SeaZoneEdit::GateAnswered(bool ok) {
    constexpr int32_t kGateAX = 5344, kGateAY = 5584, kGateBX = 4816, kGateBY = 5966;
    if (ok) {
        const int32_t a = FindByCorner(5632, 5792);
        const int32_t b = FindByCorner(5104, 6160);
        if (a < 0 && b < 0) {
            PlaceGateAt(kGateBX, kGateBY);
        } else if (a < 0 || b < 0) {
            if (a >= 0) PlaceGateAt(kGateBX, kGateBY);
            else PlaceGateAt(kGateAX, kGateAY);
        } else if (elements_[size_t(b)]->Durability != 10000) {
            // Repair is removal and new placement. The damaged gate returns no kit and the new one
            // takes one, so a repair costs one kit.
            RemoveAt(b);
            PlaceGateAt(kGateBX, kGateBY);
        } else if (elements_[size_t(a)]->Durability != 10000) {
            RemoveAt(a);
            PlaceGateAt(kGateAX, kGateAY);
        } else {
            ZoneEditNote("不需新增或修复水闸门");
        }
    }
    // Runs after a refusal too, so either answer leaves the editor adding with nothing selected.
    Placing = false;
    Edit = kAdd;
    PlaceMode = 0;
    if (SeaBuildWindowHooks().clearSelection) SeaBuildWindowHooks().clearSelection();
    ShowBuildWindowAgain();
}

void THoj_SeaZoneEdit::SendLayout(const ByteString& kitRecords) {
    if (MsgSender() == nullptr) return;
    // An unchanged layout is not sent again; request 3 goes out with no data instead.
    if (!Changed) {
        SendSeaZoneRequest(*MsgSender(), 3, {});
        return;
    }
    ByteWriter w;
    // The count comes first, so one facility makes 2 + 9 = 11 bytes, and the caller's kit records
    // follow directly after the last one.
    w.UInt16(static_cast<uint16_t>(elements_.size()));
    for (const auto& e : elements_) {
        w.Byte(e->Kind);
        w.UInt16(static_cast<uint16_t>(e->X));
        w.UInt16(static_cast<uint16_t>(e->Y));
        w.Int32(e->Durability);
    }
    SendSeaZoneRequest(*MsgSender(), 1, w.Buffer() + kitRecords);
}

void THoj_SeaZoneEdit::Draw(Tqo_PlainPic& target) {
    Tmainrole* sprites = MainRole();
    if (sprites == nullptr) return;
    const int32_t camX = CameraX(), camY = CameraY();
    for (const auto& e : elements_)
        sprites->DrawNpcSprite(e->X - camX, e->Y - camY, nullptr, e->Sprite, 1, 1, 0, target, 0, 0, 1, false, 0, 0);
    // Mode 6 has no preview, because the gates go to fixed points and do not follow the cursor.
    if (Edit == kAdd && Placing && PlaceMode >= 2 && PlaceMode <= 5) {
        const int32_t wx = CursorX + camX, wy = CursorY + camY;
        if (wx < 400 || wx > 12416 || wy < 200 || wy > 9191) return;
        const int32_t option = CanPlace(CursorX, CursorY) ? 10 : 1;
        // The preview runs CanPlace on every picture; its reason is discarded so that only a click
        // produces a note.
        Refusal = 0;
        sprites->DrawNpcSprite(CursorX, CursorY, nullptr, SeaZoneModeOf(PlaceMode)->sprite, 1, 1, 0, target, option, 0,
                               1, false, 0, 0);
    } else if (Edit == kRemove) {
        const int32_t wx = CursorX + camX, wy = CursorY + camY;
        Hovered = -1;
        // Searches from the back of the list, so where boxes overlap the facility painted last, on
        // top, is chosen. Right and bottom edges do not belong to the box.
        for (int32_t i = int32_t(elements_.size()) - 1; i >= 0; --i) {
            const THoj_SZ_Element& e = *elements_[size_t(i)];
            if (wx >= e.Left && wx < e.Right && wy >= e.Top && wy < e.Bottom) {
                Hovered = i;
                break;
            }
        }
        if (Hovered >= 0) {
            const THoj_SZ_Element& e = *elements_[size_t(Hovered)];
            sprites->DrawNpcSprite(e.X - camX, e.Y - camY, nullptr, e.Sprite, 1, 1, 0, target, 1, 0, 1, false, 0, 0);
        }
    }
}

THoj_SeaZoneEdit& OpenSeaZoneEdit(const ByteString& layout) {
    // The layout is edited on the headquarters' sea map whatever map is shown.
    if (SceneCtrl() && SceneCtrl()->CurrentMapId != 9857) {
        SceneTileGround().LoadGround(9857);
        const int32_t w = SceneTileGround().WidthCells(), h = SceneTileGround().HeightCells();
        if (MapCtrl() && w > 0 && h > 0) MapCtrl()->SetMapSize(w * 48, h * 48);
    }
    if (MapCtrl()) {
        MapCtrl()->CameraLeft = 6900;
        MapCtrl()->CameraTop = 3700;
    }
    if (SceneCtrl()) SceneCtrl()->SceneMode = 12;
    // The layout is read only for a new editor. If one exists, its edits stay and the passed
    // layout is ignored, though the camera and scene mode are still set.
    if (SeaZoneEdit() == nullptr) {
        Context().Adopt(SeaZoneEdit(), new THoj_SeaZoneEdit());
        if (RudDraw()) RudDraw()->LoadSeaGridFile();
        SeaZoneEdit()->LoadLayout(layout);
    }
    return *SeaZoneEdit();
}

// Edits not yet sent are lost with the editor. The kit counts and window hooks live outside it and
// keep their values.
void CloseSeaZoneEdit() {
    if (SceneCtrl()) SceneCtrl()->SceneMode = 1;
    delete SeaZoneEdit();
    SeaZoneEdit() = nullptr;
}

}  // namespace qc
