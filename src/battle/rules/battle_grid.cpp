/*
 * Sets up a battle's fighters and grid and then drives the battle frame by frame. RunBattleSetUp
 * fills the fighters, lays out the isometric cells, deploys fighters on start cells and builds the
 * display list; RunBattleFrame then runs the tick, gauge, view and story steps in a fixed order.
 * The routines share the TJq_Fight record, whose occupancy counters, kept per camp, say how
 * crowded a cell is; adding or removing a footprint changes them. Some routines take row before
 * column and others column before row, so argument order needs care.
 */
#include "battle/rules/battle_grid.h"
#include "battle/war_ground.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "battle/rules/action_gauge.h"
#include "battle/rules/rule_links.h"
#include "battle/ai/fight_ai.h"
#include "battle/jq_main.h"
#include "battle/move/fight_sender.h"
#include "battle/move/fighter_move.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/command_bar.h"
#include "battle/rules/fight_command.h"
#include "battle/rules/fight_result.h"
#include "battle/rules/fighters_tick.h"
#include "battle/rules/war_structures.h"
#include "engine/tables/npc_table.h"
#include "net/qo_comm.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "scene/rud_objects.h"

namespace qc {
namespace {

bool GridIn(int32_t v, int32_t a, int32_t b) { return v >= a && v <= b; }
bool OnWarMaps9601(const TJq_Fight& f) { return GridIn(f.WarMapId, 9601, 9603); }
bool SpectatorView(const TJq_Fight& f) { return f.ViewMode == 5 || f.ViewMode == 6 || f.ViewMode == 8; }

template <size_t N>
bool KindIn(uint8_t kind, const int (&kinds)[N]) {
    // The array's length is part of its type, so a kind can be added to a list without touching a
    // count.
    return std::find(std::begin(kinds), std::end(kinds), int{kind}) != std::end(kinds);
}

struct FootOffset {
    int8_t column, row;
};

enum class FootOp { Add, Remove };

void ChangeCounter(TJq_Fight& f, FootOp op, uint8_t mode, int32_t column, int32_t row, int32_t camp, uint16_t amount) {
    // A footprint at the grid's edge reaches row or column -1, which has no counter.
    if (column < 0 || row < 0) return;
    const CellFlagWord& flags = f.Flags(column, row);  // raises above 250
    if (op == FootOp::Remove && flags.Passable == 0) return;
    // Mode 0 leaves start cells uncounted, mode 1 counts them as well, and other modes change
    // nothing. A removal must therefore use the mode, cell, camp and shape of its addition, or the
    // counters drift.
    if (mode == 0) {
        if (flags.StartSide != 0) return;
    } else if (mode != 1) {
        return;
    }
    const int32_t now = f.Occupancy(column, row, camp);
    // Computed in 32 bits and clamped, so the counter stops at 0 and 65535 instead of wrapping.
    const int32_t next = op == FootOp::Add ? std::min(now + amount, 65535) : std::max(now - amount, 0);
    f.SetOccupancy(column, row, camp, static_cast<uint16_t>(next));
}

void ChangeFootprint(TJq_Fight& f, FootOp op, uint8_t mode, int32_t row, int32_t column, int32_t camp, uint8_t shape) {
    // Offsets reach from the anchor cell toward lower columns and rows. With the anchor included,
    // shape 3 covers 3 by 3 cells, shape 4 covers 2 by 2, and shape 5 covers two columns by three
    // rows.
    static constexpr FootOffset kShape3[] = {{0, -1}, {-1, 0}, {-1, -1}, {-1, -2}, {0, -2}, {-2, -1}, {-2, 0}, {-2, -2}};
    static constexpr FootOffset kShape4[] = {{0, -1}, {-1, 0}, {-1, -1}};
    static constexpr FootOffset kShape5[] = {{0, -1}, {-1, 0}, {-1, -1}, {-1, -2}, {0, -2}};
    static constexpr FootOffset kPlain[] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    CheckRange(column, -1, TJq_Fight::kGridMax);
    CheckRange(row, -1, TJq_Fight::kGridMax);
    CheckRange(camp, 0, TJq_Fight::kCamps - 1);
    // Shape 5 holds in kinds 5, 11, 13 and 15 and on maps 9601 to 9603; elsewhere the unit takes
    // up the plain cross.
    if (shape == 5 && !(f.FightKind == 5 || f.FightKind == 11 || f.FightKind == 13 || f.FightKind == 15 || OnWarMaps9601(f)))
        shape = 0;
    // DeployFighters treats a count above 98 as full, so the 99 of one body fills a cell, while
    // the plain cross puts just 1 on its four neighbours and leaves them open.
    ChangeCounter(f, op, mode, column, row, camp, 99);
    const FootOffset* cells = kPlain;
    size_t count = std::size(kPlain);
    uint16_t amount = 1;
    if (shape == 3) cells = kShape3, count = std::size(kShape3), amount = 99;
    if (shape == 4) cells = kShape4, count = std::size(kShape4), amount = 99;
    if (shape == 5) cells = kShape5, count = std::size(kShape5), amount = 99;
    for (size_t i = 0; i < count; ++i) {
        const int32_t c = column + cells[i].column, r = row + cells[i].row;
        CheckRange(c, -1, TJq_Fight::kGridMax);
        CheckRange(r, -1, TJq_Fight::kGridMax);
        ChangeCounter(f, op, mode, c, r, camp, amount);
    }
}


// Facing from the own camp's start point (x1, y1) toward the other camp's (x2, y2); a
// fighter whose points coincide keeps its facing.
void FaceToward(Human& h, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The point to look at is passed before the fighter's own.
    h.Facing = GetFacingToward(x2, y2, x1, y1, h.Facing);
}

// The local fighter's position report (227, selector 0) to the server.
void ReportLocalPosition() { SendFightCommand(227, 0, 0); }

// Rows are found by position, counted from 1, so their order must not change. The first number is
// no key: 3873 stands in rows 6 and 15, and 3858 in rows 2 and 22.
constexpr MasterRow kMasterRows[23] = {
    {2316, 4, 30000, 2000}, {3858, 4, 30000, 2000}, {3867, 4, 30000, 2000}, {2206, 4, 30000, 2000},
    {3402, 4, 30000, 2000}, {3873, 4, 30000, 2000}, {2708, 4, 30000, 2000}, {3865, 5, 30000, 2000},
    {3800, 5, 30000, 2000}, {2107, 6, 15000, 2000}, {3829, 3, 30000, 2000}, {3925, 3, 30000, 2000},
    {2808, 4, 30000, 2000}, {1107, 4, 30000, 2000}, {3873, 4, 30000, 2000}, {1703, 4, 30000, 2000},
    {1518, 4, 30000, 2000}, {1210, 5, 30000, 2000}, {3869, 4, 30000, 2000}, {2509, 6, 15000, 2000},
    {3833, 6, 15000, 2000}, {3858, 6, 90000, 1500}, {3862, 6, 90000, 1500},
};

}  // namespace

// ---- footprints and small grid routines --------------------------------------------------

// The start-cell test by fight kind.
bool IsStartCell(const TJq_Fight& f, int32_t row, int32_t column) {
    // Kinds listed here accept any cell, so the choice falls to the Passable and StartSide tests
    // in DeployFighters.
    static constexpr int kAll[] = {1, 3, 6, 7, 8, 10, 12, 14, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 31, 32};
    const uint8_t k = f.FightKind;
    if (KindIn(k, kAll)) return true;
    if (k == 4 && f.ArenaLayout == 3) return true;
    // ArenaAxis tells whether the two start lines are columns (0) or rows (1), at 17 and 31 in
    // both cases; another axis value gives no start cell.
    if (k == 4 || k == 9) return (f.ArenaAxis == 0 && (column == 17 || column == 31)) || (f.ArenaAxis == 1 && (row == 17 || row == 31));
    if (k == 5 || k == 11 || k == 13 || k == 15) return row == 20 || row == 93;
    return false;
}


void AddFighterFootprint(TJq_Fight& f, uint8_t mode, int32_t row, int32_t column, int32_t camp, uint8_t shape) {
    ChangeFootprint(f, FootOp::Add, mode, row, column, camp, shape);
}

void RemoveFighterFootprint(TJq_Fight& f, uint8_t mode, int32_t row, int32_t column, int32_t camp, uint8_t shape) {
    ChangeFootprint(f, FootOp::Remove, mode, row, column, camp, shape);
}

void RaiseCampCount(TJq_Fight& f, uint8_t camp) {
    if (camp > f.MaxCamp) f.MaxCamp = camp;
}

int32_t CellDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Counts steps along rows and columns, not diagonals: (2, 3) to (5, 1) is 3 + 2 = 5. Widening
    // to 64 bits first keeps the subtraction from overflowing.
    const int64_t d = std::llabs(int64_t{x1} - x2) + std::llabs(int64_t{y1} - y2);
    return Narrow<int32_t>(d);
}

bool UpdateCellOnScreen(TJq_Fight& f, int32_t row, int32_t column) {
    GridCell& c = f.Cell(column, row);
    // A cell's point may lie up to 96 pixels left of the screen origin or 32 above it and still
    // count as on screen.
    const bool on = GridIn(c.ScreenX, -96, 899) && GridIn(c.ScreenY, -32, 699);
    c.OnScreen = on ? 1 : 0;
    return on;
}

bool IsPointNearScreen(int32_t x, int32_t y) { return x >= -200 && x < 1000 && y >= -200 && y < 800; }

int32_t GridSizeOfHeight(int32_t pixels) {
    // Heights from -15 to -1 give 0, because the division truncates toward zero; 1600 gives 100,
    // and 4095 gives 255, the most a byte holds.
    CheckRange(pixels, -15, 4095);
    return pixels / 16;
}

uint8_t TJq::TableRandom(uint32_t index, uint8_t modulus) const {
    const TJq_Fight* f = Fight();
    const uint32_t offset = f ? static_cast<uint32_t>(f->RandomOffset) : 0;
    const uint32_t sum = CheckedAdd(index, offset);
    // Picks from the diagonal of a 256 by 256 table: index 250 with offset 10 gives k = 4 and
    // entry 1028. While table and offset stay the same, an index gives the same number again.
    const uint32_t k = sum % 256;
    const uint8_t entry = RandomTable.at(k * 256 + k);
    return static_cast<uint8_t>(CheckedMod<uint32_t>(entry, modulus));
}

// ---- set-up ------------------------------------------------------------------------------

const MasterRow& Kind13MasterRow(int32_t row) {
    // SetUpLocalFighter passes the costume index as the row, so in kind 13 that index has to be 1
    // to 23.
    CheckRange(row, 1, 23);
    return kMasterRows[row - 1];
}

int32_t Kind11HeroLife(int32_t c) {
    if (GridIn(c, 1, 12)) return 40000;
    if (GridIn(c, 13, 24)) return 30000;
    if (c == 28) return 12000;
    if (c == 29) return 15000;
    if (c == 31) return 18000;
    if (c == 32) return 21000;
    if (GridIn(c, 34, 36)) return 50000;
    if (GridIn(c, 25, 27) || c == 30 || c == 33) return 20000;
    // Tells the caller to keep the life already set.
    return -1;
}

void SetUpLocalFighter(TJq&, TJq_Fight& f) {
    Human& h = f.S1(0);
    h.Present = 1;
    if (h.Timer) h.Timer->Reset();
    if (f.FightKind == 19) {
        // This kind keeps the name, life and inner force already in the record; the other kinds
        // load them from the own character.
        for (int j = 1; j <= 27; ++j) h.Status[static_cast<size_t>(j)] = 0;
        h.CharId = h.FighterId;
    } else {
        OwnCharacterService& own = Context().OwnCharacter();
        const auto hud = own.Hud();
        h.CharId = h.FighterId = own.OwnId();
        h.Name = CutText(hud.name, 20);
        // In cross-server play the own avatar's shortened realm goes before the name.
        if (const Tqo_Man* avatar = ManManager() ? ManManager()->GetMan(0) : nullptr)
            h.Name = CutText(avatar->WithRealm(hud.name), 20);
        h.OrgId = static_cast<uint16_t>(hud.orgId);
        // The own character's two figure bytes, as the avatar shows them.
        if (const Tqo_Role* role = OwnRole()) {
            h.FigureCode = role->Attr231;
            h.NpcPictureAlt = role->Attr230;
        }
        // The own character's life is its qi, its inner force its neili.
        h.Life = hud.qi;
        h.MaxLife = hud.qiMax;
        h.InnerForce = hud.neili;
        // Capped before the cast, so that a very large sum does not turn negative as a signed
        // number.
        h.StartMoney = static_cast<int32_t>(std::min<uint32_t>(hud.money, INT32_MAX));
        h.FootCode = 0;
        // The kinds tested from here on replace the character's own life and force, so they must
        // follow the HUD values above.
        if (f.FightKind == 15) h.InnerForce = h.Life = h.MaxLife = 1000;
        if (f.FightKind == 13) {
            const MasterRow& m = Kind13MasterRow(h.CostumeIndex);
            h.InnerForce = m.innerForce;
            h.Life = h.MaxLife = m.life;
        }
        if (f.FightKind == 11) {
            h.InnerForce = 1000;
            const int32_t life = Kind11HeroLife(h.CostumeIndex);
            if (life >= 0) h.Life = h.MaxLife = life;
        }
        if (f.ViewMode == 6) h.Hidden = 1;
        for (int j = 1; j <= 27; ++j) h.Status[static_cast<size_t>(j)] = hud.states[static_cast<size_t>(j)];
    }
    BuildCommandArtLists(f);
}

void SetUpSide2Fighters(TJq&, TJq_Fight& f) {
    const uint8_t k = f.FightKind;
    if (k == 3) {
        int32_t i = 0;
        for (int32_t y = 0; y <= f.GridSize; ++y)
            for (int32_t x = 0; x <= f.GridSize; ++x) {
                // Slots are handed out row by row. DeployFighters scans in the same order and so
                // pairs a fighter with its cell again.
                const GridCell& c = f.Cell(x, y);
                if (c.PlacedNpcId == 0) continue;
                Human& h = f.S2(i);
                h.CharId = c.PlacedNpcId;
                // The slot number is built into the id, so equal units stay distinct: slot 2 with
                // unit 38520 becomes 100238520.
                h.FighterId = 100000000 + i * 100000 + c.PlacedNpcId;
                h.Camp = c.PlacedNpcCamp;
                RaiseCampCount(f, h.Camp);
                ++i;
            }
        f.EnemyCount = static_cast<uint8_t>(std::min(i, 250));
    }
    if (k == 8 && f.WarMapId == 990300) f.Flags(34, 27).StartSide = 0;
    static constexpr int kRoomKinds[] = {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19,
                                         20, 21, 22, 23, 24, 25, 26, 27, 29, 31, 32};
    if (KindIn(k, kRoomKinds)) {
        static constexpr int kEachCell[] = {4, 8, 9};
        static constexpr int kFirstArea[] = {1, 7, 10, 12, 14, 17, 19, 20, 21, 22, 27, 29};
        int32_t room = 0;
        if (f.BattleStartByte9 == 0 || f.BattleStartByte9 == 2) {
            bool done = false;
            // Starting at 1 keeps the neighbour reads below from going to row or column -1.
            for (int32_t y = 1; y <= 149 && !done; ++y)
                for (int32_t x = 1; x <= 149 && !done; ++x) {
                    const CellFlagWord& c = f.Flags(x, y);
                    if (c.Passable == 0 || c.StartSide != 2) continue;
                    // The first list gives one place for each side-2 start cell. The second stops
                    // at the first such cell off the last row and column and counts it with its
                    // passable neighbours, at most 9: five open neighbours give 6.
                    if (KindIn(k, kEachCell)) {
                        ++room;
                    } else if (KindIn(k, kFirstArea) && y != f.GridSize && x != f.GridSize) {
                        room = 1;
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                if ((dx || dy) && f.Flags(x + dx, y + dy).Passable != 0) ++room;
                        done = true;
                    }
                }
        }
        f.EnemyCount = static_cast<uint8_t>(std::min<int32_t>(f.EnemyCount, room));
        int32_t j = 0;
        for (const auto& g : f.EnemyGroups) {
            // A group entry holds the unit and its map object as words with the low byte first,
            // the name length, the name from byte 5 and the member count in byte 26. Bytes 0x10
            // 0x27 make unit 10000.
            const uint16_t npc = static_cast<uint16_t>(g[0] | g[1] << 8);
            const uint16_t object = static_cast<uint16_t>(g[2] | g[3] << 8);
            const uint8_t nameLength = std::min<uint8_t>(g[4], 20);
            const ByteString groupName(reinterpret_cast<const char*>(g.data() + 5), nameLength);
            for (int32_t m = 0; m < g[26]; ++m, ++j) {
                // A group without a unit still uses up its slots, because j advances in the loop
                // header.
                if (npc == 0) continue;
                Human& h = f.S2(j);
                h.FighterId = 100000000 + j * 100000 + npc;
                h.CharId = npc;
                h.MapObjectIndex = object;
                h.NpcIndex = FindNpcRecord(npc);
                // The group's map object names its members. Without the map's objects, or
                // with an index past them, the NPC row names them as for index 0.
                const TRud_objArray* objects = RudObjArray();
                if (object != 0 && objects != nullptr && object < TRud_objArray::kSlots)
                    h.Name = CutText(objects->Item(object).Name, 20);
                else
                    h.Name = CutText(At(NpcTable(), h.NpcIndex).NpcName(), 20);
                // A name carried by the group wins over the map object's and the NPC row's.
                if (!groupName.empty()) h.Name = CutText(groupName, 20);
            }
        }
    }
    static constexpr int kCamp2Kinds[] = {1, 4, 8, 9, 10, 12, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 31};
    // Members filled in past EnemyCount are not reached here, and so are not made present.
    for (int32_t j = 0; j < f.EnemyCount; ++j) {
        Human& h = f.S2(j);
        if (k == 3) {
            h.NpcIndex = FindNpcRecord(static_cast<uint16_t>(h.CharId));
            h.Name = CutText(At(NpcTable(), h.NpcIndex).NpcName(), 20);
        }
        if (!(k == 9 || SpectatorView(f))) {
            h.Present = 1;
            const NpcRd& row = At(NpcTable(), h.NpcIndex);
            h.Life = row.Int(29);
            h.MaxLife = row.Int(37);
            const uint8_t foot = row.Byte(54);
            // One byte holds two numbers: 42 means shape 4, variant 2.
            h.FootCode = foot;
            h.FootVariant = foot % 10;
            h.FootShape = foot / 10;
            if (h.Timer) h.Timer->Reset();
            // Units 60236 and 60237 would take their owner's life from the control bar's
            // owner pairs, which nothing fills: they keep the NPC row's.
        }
        if (KindIn(k, kCamp2Kinds)) {
            h.Camp = 2;
            RaiseCampCount(f, 2);
            InitFighterAi(f, j);
        }
        // Taken after InitFighterAi, so that whatever that call writes to AiRecords is carried
        // over.
        h.AiRecord = f.AiRecords[static_cast<size_t>(j)];
        // Has to follow the reading of FootShape, since it sizes the fighter by shape and turns an
        // unknown shape into 0.
        if (h.Present && !h.Fallen) SetFighterFootprintSize(f, j);
    }
}

void SetFighterFootprintSize(TJq_Fight& f, int32_t j) {
    Human& h = f.S2(j);
    if (GridIn(h.CharId, 50001, 50005)) {
        // These units ignore the shape from the NPC row: a size of 21 goes with shape 4, which is
        // a 2 by 2 block in ChangeFootprint.
        h.FootWidth = h.FootDepth = 21;
        h.FootShape = 4;
        h.FootVariant = 2;
        return;
    }
    switch (h.FootShape) {
        // For shapes 3 to 5 width and depth count the cells beyond the anchor, so 2 and 2 match
        // the 3 by 3 offsets of shape 3. Shapes 8 and 9 have no offset list and take the plain
        // cross in ChangeFootprint.
        case 3: h.FootWidth = 2, h.FootDepth = 2; break;
        case 4: h.FootWidth = 1, h.FootDepth = 1; break;
        case 5: h.FootWidth = 1, h.FootDepth = 2; break;
        case 8: h.FootWidth = 7, h.FootDepth = 0; break;
        case 9: h.FootWidth = 2, h.FootDepth = 0; break;
        default: h.FootWidth = 0, h.FootDepth = 0, h.FootShape = 0; break;
    }
}

void UpdateFighterSlotCount(TJq_Fight& f) {
    int32_t c1 = 0, c2 = 0;
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
        // The count reaches to the last present slot, gaps included: fighters in slots 0 and 4
        // give 5.
        if (f.S1(i).Present) c1 = i + 1;
        if (f.S2(i).Present) c2 = i + 1;
    }
    const int32_t s = c1 + c2;
    if (s > 250) {
        f.ActiveSlots = 250;
    } else if (s > 0) {
        f.ActiveSlots = static_cast<uint8_t>(s);
    } else {
        const uint8_t k = f.FightKind;
        const bool wide = k == 5 || k == 11 || k == 13 || k == 15 || k == 28 || (k == 12 && OnWarMaps9601(f));
        f.ActiveSlots = wide ? 250 : 50;
        // With nobody present both sides get the full default, so loops bounded by these counts
        // still visit the empty slots.
        c1 = c2 = f.ActiveSlots;
    }
    f.Side1Count = static_cast<uint8_t>(std::min(c1, 250));
    f.Side2Count = static_cast<uint8_t>(std::min(c2, 250));
    if (f.FightKind == 29 && Jq() != nullptr) {
        int32_t living = 0;
        for (int32_t j = 0; j < f.Side2Count; ++j) living += f.S2(j).Present && f.S2(j).Life > 0;
        Jq()->EnemiesLeft = living;
    }
}

void LayoutFightGrid(TJq_Fight& f) {
    f.ViewX = f.ViewY = 0;
    f.GridOriginX = f.MapWidth / 2 - 96;
    f.GridOriginY = -(f.MapHeight / 2);
    // GridSize is the last index, not a number of cells, hence the inclusive loops over it.
    f.GridSize = static_cast<uint8_t>(std::min(GridSizeOfHeight(f.MapHeight), TJq_Fight::kGridMax));
    for (int32_t y = 0; y <= f.GridSize; ++y)
        for (int32_t x = 0; x <= f.GridSize; ++x) {
            GridCell& c = f.Cell(x, y);
            // A step in x moves 48 pixels right and 16 down, a step in y 48 left and 16 down. Cell
            // (3, 1) lies 96 right of the origin and 64 below it.
            c.BaseX = f.GridOriginX + 48 * x - 48 * y;
            c.BaseY = f.GridOriginY + 16 * x + 16 * y;
            c.ScreenX = c.BaseX + f.ViewX;
            c.ScreenY = c.BaseY + f.ViewY;
        }
}

void PlaceFighterOnCell(TJq_Fight& f, Human& h) {
    const GridCell& c = f.Cell(h.CellX, h.CellY);
    // Taking the view offset out again makes the pixel position independent of scrolling: base 500
    // with ViewX 40 is screen 540 and pixel 419. The cells must have been laid out before this.
    h.PixelX = c.ScreenX - 81 - f.ViewX;
    h.PixelY = c.ScreenY - 91 - f.ViewY;
    // With destination and position equal there is no way left to walk.
    h.DestX = h.PixelX;
    h.DestY = h.PixelY;
}

namespace {

// Working state of one deployment: the last start point seen for camps 1 and 2 (-100 when there is
// none), how many start cells a camp spreads over, and how many of them the scan has passed. slots
// and cursor are indexed by camp, with entry 0 for camp 0.
struct Deployment {
    int32_t c1x = -100, c1y = -100, c2x = -100, c2y = -100;
    std::array<int32_t, 3> slots{1, 0, 0};
    std::array<int32_t, 3> cursor{};
};

void FaceOtherCamp(const Deployment& d, Human& h) {
    // A camp other than 1 looks from camp 2's point toward camp 1's.
    if (h.Camp == 1)
        FaceToward(h, d.c1x, d.c1y, d.c2x, d.c2y);
    else
        FaceToward(h, d.c2x, d.c2y, d.c1x, d.c1y);
}

void PlaceLocalFighterAtStart(TJq_Fight& f, const Deployment& d) {
    Human& h = f.S1(0);
    struct Fixed {
        int32_t c1, r1, c2, r2;
    };
    const uint8_t k = f.FightKind;
    std::optional<Fixed> cell;
    // Later lines override earlier ones: camp 1 in a kind 5 battle on map 9606 first gets (60, 20)
    // and then (101, 74). If no line applies, the fighter stays on the cell it holds.
    if (k == 5 || k == 11 || k == 13 || k == 15 || (k == 12 && OnWarMaps9601(f))) cell = Fixed{60, 20, 60, 93};
    if (k == 13 && !OnWarMaps9601(f)) cell = Fixed{20, 26, 32, 27};
    if (k == 5) {
        const int32_t m = f.WarMapId;
        if (m == 9606) cell = Fixed{101, 74, 105, 162};
        if (m == 9607) cell = Fixed{104, 75, 105, 162};
        if (m == 9608 || m == 9609 || m == 9612 || m == 9613) cell = Fixed{101, 77, 105, 162};
        if (m == 9610 || m == 9611) cell = Fixed{102, 74, 105, 162};
    }
    if (k == 7) cell = Fixed{47, 45, 48, 62};
    if (cell) {
        h.CellX = static_cast<uint8_t>(h.Camp == 1 ? cell->c1 : cell->c2);
        h.CellY = static_cast<uint8_t>(h.Camp == 1 ? cell->r1 : cell->r2);
    }
    PlaceFighterOnCell(f, h);
    h.Placed = 1;
    if (!SpectatorView(f)) AddFighterFootprint(f, 0, h.CellY, h.CellX, h.Camp, 0);
    FaceOtherCamp(d, h);
    ReportLocalPosition();
}

uint8_t DeployCamp(const TJq_Fight& f, uint8_t camp) {
    // Camps above 2 borrow the start cells of camp 1 or 2, which also keeps the result within the
    // three entries of slots.
    if (camp > 2) return (f.FightKind == 7 || f.FightKind == 8) ? 2 : 1;
    return camp;
}

bool SkipsSide2Placement(int32_t charId) {
    // Unit 44008 is left out of the span and gets a cell in the normal way.
    return GridIn(charId, 41391, 41399) || GridIn(charId, 44003, 44007) || GridIn(charId, 44009, 44999);
}

}  // namespace

void DeployFighters(TJq& jq, TJq_Fight& f) {
    Deployment d;
    const uint8_t k = f.FightKind;
    const bool spectating = SpectatorView(f);
    int32_t starts1 = 0, starts2 = 0;
    for (int32_t y = 0; y <= f.GridSize; ++y)
        for (int32_t x = 0; x <= f.GridSize; ++x) {
            const CellFlagWord& c = f.Flags(x, y);
            if (c.Passable == 0 || !IsStartCell(f, y, x)) continue;
            const GridCell& g = f.Cell(x, y);
            if (c.StartSide == 2) d.c2x = g.ScreenX, d.c2y = g.ScreenY, ++starts2;
            if (c.StartSide == 1) d.c1x = g.ScreenX, d.c1y = g.ScreenY, ++starts1;
        }
    // Both camps take the smaller count, so the turn rule spreads them over equally many cells: 6
    // and 4 start cells give 4 for both.
    d.slots[1] = d.slots[2] = std::min(starts1, starts2);
    if (k == 5 || k == 11 || k == 13 || k == 15 || (k == 12 && OnWarMaps9601(f))) d.slots[1] = 10, d.slots[2] = 20;
    // The turn test takes JoinOrder modulo this number, so it must not be 0.
    for (int32_t& s : d.slots)
        if (s == 0) s = 1;

    if (k == 3) {
        int32_t next = 0;
        Human& local = f.S1(0);
        for (int32_t y = 0; y <= f.GridSize; ++y)
            for (int32_t x = 0; x <= f.GridSize; ++x) {
                const GridCell& g = f.Cell(x, y);
                if (g.PlacedNpcId != 0 && next < TJq_Fight::kSideSlots) {
                    // The scan order is that of SetUpSide2Fighters, so the next slot belongs to
                    // this cell.
                    Human& h = f.S2(next++);
                    if (!spectating) {
                        h.CellX = static_cast<uint8_t>(x), h.CellY = static_cast<uint8_t>(y);
                        AddFighterFootprint(f, 1, y, x, h.Camp, h.FootShape);
                        PlaceFighterOnCell(f, h);
                    }
                    h.Placed = 1;
                    FaceOtherCamp(d, h);
                }
                const uint8_t side = f.Flags(x, y).StartSide;
                // Placed makes the local fighter take the first matching cell and no later one. On
                // maps 5601 to 5603 a side-1 cell will do for another camp too.
                if (!local.Placed && (side == local.Camp || (GridIn(f.WarMapId, 5601, 5603) && side == 1))) {
                    local.PrevCellX = local.CellX, local.PrevCellY = local.CellY;
                    local.CellX = static_cast<uint8_t>(x), local.CellY = static_cast<uint8_t>(y);
                    AddFighterFootprint(f, 1, y, x, local.Camp, local.FootShape);
                    PlaceFighterOnCell(f, local);
                    local.Placed = 1;
                    FaceOtherCamp(d, local);
                    CenterFightView(f, local.PixelX, local.PixelY);
                    ReportLocalPosition();
                }
            }
    }

    static constexpr int kScanKinds[] = {1, 4, 5, 6, 7, 8, 9, 10, 12, 17, 18, 22, 32};
    if (KindIn(k, kScanKinds)) {
        for (int32_t y = 0; y <= f.GridSize; ++y)
            for (int32_t x = 0; x <= f.GridSize; ++x) {
                const CellFlagWord& c = f.Flags(x, y);
                if (c.Passable == 0 || !IsStartCell(f, y, x)) continue;
                // Side 1: the first fighter whose turn it is and whose start side the cell is.
                for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
                    Human& h = f.S1(i);
                    if (!h.Present || h.Placed) continue;
                    const uint8_t g = DeployCamp(f, h.Camp);
                    const size_t gi = CheckIndex(g, d.slots.size());
                    // Spreads fighters by join order: with 3 slots, JoinOrder 4 gives 1 and waits
                    // until one of the camp's start cells has passed. From the last slot on the
                    // rest may take what comes, so nobody waits for a turn that is over.
                    const bool turn = h.JoinOrder % d.slots[gi] == d.cursor[gi] || d.cursor[gi] >= d.slots[gi] - 1;
                    if (!turn || c.StartSide != g) continue;
                    // On side 1 the local fighter alone is given the scanned cell. Another fighter
                    // keeps the cell already in its record, yet it uses up this one.
                    if (i == 0) {
                        h.PrevCellX = h.CellX, h.PrevCellY = h.CellY;
                        h.CellX = static_cast<uint8_t>(x), h.CellY = static_cast<uint8_t>(y);
                        PlaceFighterOnCell(f, h);
                    }
                    h.Placed = 1;
                    if (!spectating) AddFighterFootprint(f, 0, h.CellY, h.CellX, h.Camp, 0);
                    FaceOtherCamp(d, h);
                    if (i == 0) ReportLocalPosition();
                    break;
                }
                // Side 2.
                if (y != 0 && x != 0 && y <= 149 && x <= 149) {
                    for (int32_t j = 0; j < TJq_Fight::kSideSlots; ++j) {
                        Human& h = f.S2(j);
                        if (!h.Present || h.Placed || SkipsSide2Placement(h.CharId)) continue;
                        bool fits = c.StartSide == h.Camp;
                        // Kind 1 also accepts a cell that touches a start cell of the camp,
                        // diagonals included.
                        if (!fits && k == 1)
                            for (int dy = -1; dy <= 1 && !fits; ++dy)
                                for (int dx = -1; dx <= 1 && !fits; ++dx)
                                    if ((dx || dy) && f.Flags(x + dx, y + dy).StartSide == h.Camp) fits = true;
                        // The first waiting fighter decides: if the cell does not suit it or is
                        // full, the scan moves on to the next cell and later slots wait behind it.
                        if (!fits || f.Occupancy(x, y, h.Camp) > 98) break;
                        if (!spectating) {
                            int32_t row = y, column = x;
                            if (k == 8) PlaceLargeUnit(f, j, row, column);
                            const bool offset = (k == 4 || k == 8 || k == 9 || k == 10) && h.Camp != f.S1(0).Camp &&
                                                f.BattleStartByte9 != 1 && f.ArenaLayout != 3;
                            // Kind 8's shift of the enemies by the ship controller's phase 3 to 6
                            // is left out: no phase of the ship's own rules takes those values.
                            if (offset) {
                                // The shift across the arena shrinks as the group grows: 3 enemies
                                // give 2, and 10 give -1, since the division truncates. The other
                                // shift is 3 to 6 cells, drawn from TableRandom by position and
                                // unit.
                                const int32_t hh = (7 - int32_t{f.EnemyCount}) / 2;
                                const uint32_t v = static_cast<uint32_t>(row + h.CharId % 256 + column);
                                if (f.ArenaAxis == 1) {
                                    row += jq.TableRandom(v, 4) + 3;
                                    column += hh;
                                } else {
                                    row += hh;
                                    column += jq.TableRandom(v, 4) + 3;
                                }
                            }
                            // The shifts can lead off the grid, and the byte casts below would
                            // wrap such a value.
                            CheckRange(row, 0, TJq_Fight::kGridMax);
                            CheckRange(column, 0, TJq_Fight::kGridMax);
                            h.CellY = static_cast<uint8_t>(row), h.CellX = static_cast<uint8_t>(column);
                        }
                        PlaceFighterOnCell(f, h);
                        h.Placed = 1;
                        // A unit without life is placed but takes up no room.
                        if (h.Life > 0 && !spectating) AddFighterFootprint(f, 0, h.CellY, h.CellX, h.Camp, 0);
                        FaceOtherCamp(d, h);
                        break;
                    }
                }
                const uint8_t m = c.StartSide;
                // Advanced after both sides have had their chance at the cell and stopped at
                // slots, so the turn test sees how many start cells have already passed.
                if ((m == 1 || m == 2) && d.cursor[m] < d.slots[m]) ++d.cursor[m];
            }
    }
    Human& local = f.S1(0);
    // Cell (0, 0) stands for not deployed here, so this is the fallback when the scan gave the
    // local fighter no cell.
    if ((k == 5 || k == 7 || k == 22 || (k == 12 && OnWarMaps9601(f))) && f.ViewMode != 6 && local.Hidden == 0 &&
        local.CellX == 0 && local.CellY == 0)
        PlaceLocalFighterAtStart(f, d);
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
        Human& h = f.S1(i);
        if (h.Present && h.Hidden) h.CellX = h.CellY = 0;
    }
    static constexpr int kRemoveKinds[] = {1, 6, 7, 12, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 31, 32};
    if (KindIn(k, kRemoveKinds) && f.BattleStartByte9 != 1 && !spectating) {
        int32_t placed = 0;
        for (int32_t j = 0; j < TJq_Fight::kSideSlots; ++j) {
            Human& h = f.S2(j);
            // A unit that found no cell is dropped, and EnemyCount becomes the number of those
            // left.
            if (h.Present && !h.Placed) h.Present = 0;
            if (h.Present) ++placed;
        }
        f.EnemyCount = static_cast<uint8_t>(std::min(placed, 250));
    }
    if (k == 15) local.Facing = 7;
    if (k == 13 && !OnWarMaps9601(f)) {
        local.Facing = 5;
        local.AnimFrame = 0;
        for (int32_t j = 0; j < TJq_Fight::kSideSlots; ++j) {
            Human& h = f.S2(j);
            if (!h.Present || h.Placed) continue;
            if (h.CharId == 58130) h.Facing = 1, h.AnimFrame = 0;
            if (h.CharId == 58128 || h.CharId == 58129) h.Facing = 3, h.AnimFrame = 0;
        }
    }
    // Present flags may just have been cleared, so the slot counts are taken again.
    UpdateFighterSlotCount(f);
}

// ---- per-frame run, view reset, set-up sequence ------------------------------------------

void ResetBattleView(TJq& jq, TJq_Fight& f) {
    f.StoryBase = 0;
    f.LastActionTime = -1000;
    for (TGTime* t : {&f.BattleTimer, &f.AnimTimer, &f.ResultTimer, &f.StoryTimer, &f.MarkTimer, &f.SpareTimer}) t->Reset();
    f.ViewX = f.ViewY = 0;
    f.GridOriginX = f.MapWidth / 2 - 96;
    f.GridOriginY = -(f.MapHeight / 2);
    // The grid size comes from the map height (a new record's is 0 until the ground loads).
    f.GridSize = static_cast<uint8_t>(std::clamp(GridSizeOfHeight(f.MapHeight), 0, TJq_Fight::kGridMax));
    jq.StoryShowing = 0;
}

void BuildFighterDisplayList(TJq_Fight& f) {
    // Side 1's Side1Count fighters, then side 2's Side2Count fighters right after them
    // (the drawing finds side-2 slot j at display index Side1Count + j); entries beyond
    // keep what they hold.
    int32_t n = 0;
    const int32_t counts[2] = {std::min<int32_t>(f.Side1Count, TJq_Fight::kSideSlots),
                               std::min<int32_t>(f.Side2Count, TJq_Fight::kSideSlots)};
    for (int32_t side = 1; side <= 2; ++side)
        for (int32_t i = 0; i < counts[side - 1]; ++i) {
            Human& d = f.Display(n++);
            // The copy overwrites both side marks, so they are written after it. A later change to
            // the fighter does not show in this entry until the list is rebuilt.
            d = f.Side(side, i);
            d.Side = static_cast<uint8_t>(side);
            d.SideIndex = static_cast<uint8_t>(i);
        }
}

void RunBattleSetUp(TJq& jq, TJq_Fight& f) {
    InitFightCommandButtons(f);
    SetUpLocalFighter(jq, f);
    // For kind 3 this scans up to GridSize before LayoutFightGrid sets it, so the size must
    // already hold, as it does after ResetBattleView with the map height known.
    SetUpSide2Fighters(jq, f);
    UpdateFighterSlotCount(f);
    // Has to come before deployment, which reads GridSize and the cells' screen positions.
    LayoutFightGrid(f);
    DeployFighters(jq, f);
    CountFightersByCamp(f);
    // Built after deployment, so that the copies carry the cells and facings given there.
    BuildFighterDisplayList(f);
    if (!SpectatorView(f)) UpdateFighterSlotCount(f);
    EndLocalTurn(f, true);
}

void RunBattleFrame(TJq& jq, TJq_Fight& f) {
    if (f.LocalLeft) return;
    // The fighters' tick consumes the change flags that the messages accumulated.
    if (f.DisplayListDirty) {
        BuildFighterDisplayList(f);
        f.DisplayListDirty = 0;
    }
    AdvanceFighterCounters(f);
    StepWalkingFighters(f);
    EndBattlePills(f);
    RunSide2Thinking(f);
    RunTowers(f, &SendFightCommand);
    // A non-zero result is the command to send; 0 sends nothing.
    if (const uint8_t report = FinishFightersTick(f)) SendFightCommand(report, 0, 0);
    // A missing connection object counts as offline, and the side-2 gauges then stand still.
    const bool online = Commute() != nullptr && Commute()->ConnectedFlag != 0;
    FillLocalActionGauge(f, online, jq.StoryShowing != 0);
    FillSide2ActionGauges(f, online, jq.StoryShowing != 0);
    RefreshCommandEntry(f, jq.StoryShowing != 0);
    // Repeated in later frames until SiegeAnchorDone is set.
    if (!jq.SiegeAnchorDone) MarkNearSiegeBuilding(f, jq);
    RuleLinks().AdvanceActionPhases(f, false);
    RunStoryTexts(jq, f);
    UpdateFightView(jq, f);
    ResnapFighters(f);
}

// ---- map marks ---------------------------------------------------------------------------

int32_t FindFightMapMark(TJq_Fight& f, int32_t list, int32_t column, int32_t row) {
    if (list < 1 || list > 3) return -1;
    // Only the marks in use are searched: an empty entry beyond them would match (column
    // 0, row 0), and removing that "mark" would move the last real one out of the list.
    const int32_t count = std::clamp(f.MarkCount(list), 0, TJq_Fight::kMarks);
    for (int32_t i = 0; i < count; ++i) {
        const MapMark& m = f.Mark(list, i);
        if (m.Used && m.Column == column && m.Row == row) return i;
    }
    return -1;
}

bool UpdateFightMapMark(TJq_Fight& f, uint8_t column, uint8_t row, uint8_t list, uint16_t id, uint8_t remove) {
    if (list < 1 || list > 3) return false;
    int32_t& count = f.MarkCount(list);
    if (remove == 0) {
        if (count >= TJq_Fight::kMarks) return false;
        // The new mark goes right behind the last one in use. A cell already marked is not looked
        // for, so a repeated add makes a second entry.
        f.Mark(list, count) = MapMark{1, id, column, row};
        ++count;
        return true;
    }
    const int32_t k = FindFightMapMark(f, list, column, row);
    if (k < 0) return false;
    // The last mark fills the gap, so the used ones stay together but lose their order: A, B, C
    // without A becomes C, B. Blanking the last entry comes second, which also covers removing the
    // last mark itself.
    f.Mark(list, k) = f.Mark(list, count - 1);
    f.Mark(list, count - 1) = MapMark{};
    --count;
    return true;
}

// ---- small rules -------------------------------------------------------------------------

bool IsWarBattle(const TJq_Fight& f) {
    const uint8_t k = f.FightKind;
    // Maps 9601 to 9603 count whatever the fight kind. The condition matches the one that lets
    // shape 5 through in ChangeFootprint.
    return k == 5 || k == 11 || k == 13 || k == 15 || OnWarMaps9601(f);
}

int32_t FindSide1FighterById(TJq_Fight& f, int32_t id) {
    for (int32_t i = 0; i < f.Side1Count && i < TJq_Fight::kSideSlots; ++i) {
        const Human& h = f.S1(i);
        // An absent slot is passed over even if it still holds the id.
        if (h.Present && h.FighterId == id) return i;
    }
    return -1;
}

void SetModeButtonCaption(TJq_Fight& f, int32_t attackMode) {
    static const char* const kCaptions[] = {"和平(L)", "服务(L)", "全体(L)"};
    // Other modes leave the caption as it is.
    if (attackMode >= 0 && attackMode <= 2) f.Button(34).Caption = kCaptions[attackMode];
}

bool IsNextToLocalFighter(TJq_Fight& f, int32_t row, int32_t column) {
    const Human& h = f.S1(0);
    // Covers the 3 by 3 block with the own cell and the diagonals, whereas CellDistance puts a
    // diagonal neighbour at 2.
    return GridIn(row, h.CellY - 1, h.CellY + 1) && GridIn(column, h.CellX - 1, h.CellX + 1);
}

}  // namespace qc
