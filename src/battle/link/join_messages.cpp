/*
 * Applies the server's messages that bring units into the battle, place them, report array
 * formations, and switch the NPC host, the end countdown or an escape. A join runs in a fixed
 * order: read and check the fields, lift the old occupant's footprint, write the side-2 slot,
 * settle the cell, place the figure, then set up its AI and raise the flags of a changed battle.
 * Later steps read what earlier ones wrote, so the order matters. Payload offsets count from 1.
 * Side-1 slot 0 is the local fighter, and several handlers answer the server for that slot alone.
 */
#include "battle/link/join_messages.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "battle/record/fight_effects.h"
#include "battle/ai/fight_ai.h"
#include "battle/formation/formations.h"
#include "battle/jq_main.h"
#include "battle/link/battle_receiver.h"
#include "battle/marks/cell_marks.h"
#include "battle/move/fight_sender.h"
#include "battle/move/fighter_move.h"
#include "battle/move/reach.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/fight_result.h"
#include "battle/rules/rule_links.h"
#include "core/client_context.h"
#include "engine/tables/npc_table.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Ids from this value upwards belong to side 2. The formation messages skip them, and message 227
// uses the same limit to choose the side.
constexpr int32_t kJoinSide2Ids = 100000000;

// Both ends belong to the range.
bool JoinCharIn(int32_t id, int32_t first, int32_t last) { return id >= first && id <= last; }

// The NPC table row of a kind: the index (0 when the table lacks the kind) and the record
// when the table holds that row. A kind of 65,536 or more, or a row above 10,000, raises.
struct JoinNpcRow {
    int32_t index = 0;
    const NpcRd* record = nullptr;
};

// A kind that the index lacks falls back to row 0, so `record` then points at row 0 unless the
// table is empty. A null record therefore means that the table is too short, not that the kind is
// unknown.
JoinNpcRow JoinNpcRowOf(int32_t charId) {
    CheckRange(charId, 0, 65535);
    JoinNpcRow r;
    const size_t kind = static_cast<size_t>(charId);
    r.index = kind < NpcIdIndex().size() ? NpcIdIndex()[kind] : 0;
    CheckRange(r.index, 0, kMaxNpcs);
    if (static_cast<size_t>(r.index) < NpcTable().size()) r.record = &NpcTable()[static_cast<size_t>(r.index)];
    return r;
}

ByteString JoinNpcName(const JoinNpcRow& r) { return r.record ? CutText(r.record->NpcName(), 20) : ByteString{}; }

// Steps 1 and 2 of a join that 233 and 234 share: the identity, the pictures and the
// footprint of the NPC record.
void WriteJoinIdentity(TJq_Fight& f, int32_t slot, int32_t id, const JoinNpcRow& r) {
    Human& h = f.S2(slot);
    h.Present = 1;
    h.FighterId = id;
    h.CharId = id % 100000;
    h.NpcIndex = r.index;
    if (r.record) {
        h.FigureCode = static_cast<int16_t>(r.record->Word(25));
        h.NpcPictureAlt = r.record->Word(23);
        h.FootCode = r.record->Byte(54);
    } else {
        h.FigureCode = 0;
        h.NpcPictureAlt = 0;
        h.FootCode = 0;
    }
    // The code's last digit is the variant and the rest the shape: 23 gives variant 3 and shape 2.
    // FootShape is kept in the slot because lifting the footprint later needs the shape it was
    // laid with.
    h.FootVariant = h.FootCode % 10;
    h.FootShape = h.FootCode / 10;
}

// A slot that is overwritten gives up the footprint its standing fighter laid.
void JoinLiftOldFootprint(TJq_Fight& f, int32_t slot) {
    Human& h = f.S2(slot);
    if (h.Present && !h.Fallen) RemoveFighterFootprint(f, 1, h.CellY, h.CellX, h.Camp, h.FootShape);
}

// The first side-1 slot of 0 .. Side1Count - 1 whose fighter id is `owner` (no presence
// test); -1 when none.
int32_t JoinOwnerSlot(TJq_Fight& f, int32_t owner) {
    // The count is clamped to the array, so a Side1Count above the slot number cannot lead the
    // loop past the end.
    const int32_t n = std::min<int32_t>(f.Side1Count, TJq_Fight::kSideSlots);
    for (int32_t i = 0; i < n; ++i)
        if (f.S1(i).FighterId == owner) return i;
    return -1;
}

// The first passable start cell (rows outer, columns inner, 0 .. GridSize) whose start
// side is `side`; false when there is none.
bool FindJoinStartCell(TJq_Fight& f, int32_t side, uint8_t& row, uint8_t& column) {
    const int32_t n = std::min<int32_t>(f.GridSize, TJq_Fight::kGridMax);
    // The last row and column, at n itself, are included, and n is held to the grid's maximum.
    for (int32_t y = 0; y <= n; ++y)
        for (int32_t x = 0; x <= n; ++x) {
            const CellFlagWord& w = f.Flags(x, y);
            if (w.Passable && IsStartCell(f, y, x) && w.StartSide == side) {
                row = static_cast<uint8_t>(y);
                column = static_cast<uint8_t>(x);
                return true;
            }
        }
    return false;
}

// Units that the server slows to one cell a move in two event battles.
void JoinSlowUnits(TJq_Fight& f, Human& h) {
    if ((f.FightKind == 14 && JoinCharIn(h.CharId, 60718, 60723)) || (f.FightKind == 24 && JoinCharIn(h.CharId, 60681, 60695)))
        h.Speed = 1;
}

// Called at the end of both joins, when the slot is filled, so that the slot count is renewed with
// the new fighter in place.
void JoinFlags(TJq_Fight& f) {
    UpdateFighterSlotCount(f);
    f.LocalMoved = 1;
    f.ResultCheckDue = 1;
    f.FightersChanged = 1;
}

void JoinNote(const char* text) { Context().MessageLog().AddNote(ByteString(text), 0); }

void InitJoinedAi(TJq_Fight& f, int32_t slot) {
    InitFighterAi(f, slot);
    // The record is taken over after InitFighterAi so that the fighter gets the state this call
    // leaves for its slot.
    f.S2(slot).AiRecord = f.AiRecords[static_cast<size_t>(slot)];
}

}  // namespace

// ---- 227 ---------------------------------------------------------------------------------

void HandleFighterPlaced(TJq_Fight& f, const FightPayload& p) {
    const int32_t id = p.Int32(1);
    // The slot number alone does not tell the side; the id does, and S1 or S2 is chosen from it
    // below.
    const int32_t slot = FindFighterById(f, id);
    if (slot >= 0) {
        const uint8_t row = p.Byte(5), column = p.Byte(6), facing = p.Byte(7);
        f.Cell(column, row);  // a cell off the grid refuses the move before anything moves
        const bool side1 = id < kJoinSide2Ids;
        Human& h = side1 ? f.S1(slot) : f.S2(slot);
        // Side-1 fighters use shape 0; a side-2 unit uses the one from its join. Removal and
        // laying must use the same shape, or cells would stay marked.
        const uint8_t shape = side1 ? 0 : h.FootShape;
        if (side1) h.Hidden = 0;
        // Lifts the footprint at the old cell, so it must come before CellY and CellX are
        // overwritten. For a move from row 4 to row 5, the cells around row 4 are freed first and
        // those around row 5 are marked afterwards.
        RemoveFighterFootprint(f, 1, h.CellY, h.CellX, h.Camp, shape);
        h.CellY = row;
        h.CellX = column;
        h.Facing = facing;
        PlaceFighterOnCell(f, h);
        if (!side1) h.Present = 1;
        // A fallen fighter is moved but occupies no cells at its new place.
        if (!h.Fallen) AddFighterFootprint(f, 1, row, column, h.Camp, shape);
        if (side1 && f.FightKind == 20 && h.FighterId == Context().OwnCharacter().OwnId()) {
            f.ViewTargetX = 3508;
            f.ViewTargetY = 92;
            f.ViewX = -1400;
        }
    }
    // Raised even when the id matched nobody, so an unknown fighter still causes a fresh result
    // check.
    f.LocalMoved = 1;
    f.ResultCheckDue = 1;
    f.FightersChanged = 1;
}

// ---- 233 ---------------------------------------------------------------------------------

void HandleNpcJoined(TJq_Fight& f, const FightPayload& p) {
    const int32_t id = p.Int32(1);
    const uint8_t camp = p.Byte(5), row = p.Byte(6), column = p.Byte(7), facing = p.Byte(8);
    const uint8_t speed = p.Byte(9), moveRange = p.Byte(10);
    const int32_t owner = p.Int32(11);
    const int32_t mountLife = p.Int32(15);
    // Everything that can refuse the join is checked before the slot is written.
    const int32_t slot = Side2SlotOfId(id);
    const int32_t charId = id % 100000;
    const JoinNpcRow npc = JoinNpcRowOf(charId);
    // Called for its bounds check: a cell off the grid raises here, while the old occupant is
    // still untouched.
    f.Cell(column, row);
    // The link stays -1 for no owner, for an owner id of 200000000 or more, and for one that is
    // not on side 1. Except for unit 38520, the unit then joins unlinked.
    const int32_t linked = owner != 0 && owner < 200000000 ? JoinOwnerSlot(f, owner) : -1;
    // The bound unit 38520 takes its owner's maximum life: without an owner on side 1 it
    // cannot join.
    if (charId == 38520 && linked < 0) throw RangeError("battle message 233: unit 38520 without an owner on side 1");

    JoinLiftOldFootprint(f, slot);
    WriteJoinIdentity(f, slot, id, npc);
    Human& h = f.S2(slot);
    // A unit of the same kind as the last fallen fighter takes over that fighter's name; others
    // use the name from the table.
    h.Name = charId == f.LastFallen.CharId ? CutText(f.LastFallen.Name, 20) : JoinNpcName(npc);
    // First values from the record, 0 without one. The special kinds further down overwrite them,
    // so those blocks have to stay below this point.
    h.Life = npc.record ? npc.record->Int(29) : 0;
    h.MaxLife = npc.record ? npc.record->Int(37) : 0;
    SetFighterFootprintSize(f, slot);

    if (charId == 40243) {
        JoinNote("「万毒蛇王现身！」");
        StartSnakeAnimation();
    } else if (charId == 60360) {
        JoinNote("「蓝凤凰:那来的中原野蛮人，竟敢伤我门人！」");
    } else if (charId == 60443) {
        StartTwelveNineEffect();
    }

    h.Fallen = 0;
    h.Camp = camp;
    RaiseCampCount(f, camp);
    h.CellY = row;
    h.CellX = column;
    WriteFightTrace("npc:" + std::to_string(id) + "  " + std::to_string(row) + "  " + std::to_string(column));

    h.Facing = facing;
    // Facing 255 is no direction but a request to follow the local fighter: the unit is flagged
    // and copies that fighter's present facing.
    if ((charId == 60236 || charId == 60237) && facing == 255) {
        h.MirrorsLocalFacing = 1;
        h.Facing = f.S1(0).Facing;
    }
    h.Status.fill(0);
    // Comes after the message's facing is stored, so for these units in this battle kind the fixed
    // direction wins.
    if (f.FightKind == 7 && JoinCharIn(charId, 22074, 22108)) h.Facing = 3;

    h.Speed = speed;
    h.MoveRange = moveRange;
    h.OwnerId = owner;
    JoinSlowUnits(f, h);

    // Replaces the record's life and the message's move range, and so must follow both
    // assignments. In the second group 58130 gets 70000, 58128 and 58129 get 90000, and 58131 to
    // 58135 get 50000.
    if (f.FightKind == 13) {
        if (JoinCharIn(charId, 58088, 58097)) {
            h.Life = h.MaxLife = 15000;
            h.MoveRange = 5;
            h.AttackRange = 5;
        } else if (JoinCharIn(charId, 58128, 58135)) {
            h.Life = h.MaxLife = charId == 58130 ? 70000 : charId <= 58129 ? 90000 : 50000;
            h.MoveRange = 6;
            h.AttackRange = 7;
        }
    }

    // Mounts and summoned beasts carry their owner's horse name and the life the message gives.
    if (JoinCharIn(charId, 40117, 40122) || charId == 60236 || charId == 60237) {
        const int32_t index = ManManager() ? ManManager()->IndexOfId(owner) : -1;
        const Tqo_Man* man = index != -1 && ManManager() ? ManManager()->GetMan(index) : nullptr;
        // Falls back to the table name when the owner is not in view or has no horse. MaxLife
        // keeps the value set earlier; the message supplies the current life alone.
        h.Name = man && man->Horse ? CutText(man->Horse->GetName(), 20) : JoinNpcName(npc);
        h.Life = mountLife;
    }

    // Row 0 with column 0 counts as no position given. Such a unit, and the listed kinds in any
    // case, goes to the first free start cell of its camp, which is then reported to the server.
    // If there is none, the message's cell stays.
    if ((row == 0 && column == 0) || JoinCharIn(charId, 39035, 39037) || charId == 42102) {
        uint8_t y = 0, x = 0;
        if (FindJoinStartCell(f, h.Camp, y, x)) {
            h.CellY = y;
            h.CellX = x;
            // The position report carries the planned cell: the start cell is the plan.
            h.MoveToY = y;
            h.MoveToX = x;
            SendFightCommand(227, 1, slot);
        }
    }

    h.LinkedIndex = linked;
    h.TargetIndex = -1;
    h.BehaviourMode = 0;
    h.Hidden = 0;
    BindUnitToOwner(f, slot);
    // Depends on LinkedIndex being a real side-1 slot; the check near the top refuses 38520
    // without an owner, so -1 is not expected here.
    if (charId == 38520) h.Life = h.MaxLife = f.S1(h.LinkedIndex).MaxLife;
    // Units 60236 and 60237 would take their owner's life from the control bar's owner
    // pairs, which nothing fills: they keep the life the message gave.

    PlaceFighterOnCell(f, h);
    if (charId == 38179 && owner == f.S1(0).FighterId) CenterFightView(f, h.PixelX, h.PixelY);
    if (f.FightKind == 14 && f.WarMapId == 1736808 && (charId == 19076 || charId == 19077)) h.Status[8] = 1;

    HandleEnemyFighterFallen(f, h.Camp);
    InitJoinedAi(f, slot);
    JoinFlags(f);
}

// ---- 234 ---------------------------------------------------------------------------------

void HandleFollowerJoined(TJq_Fight& f, const FightPayload& p) {
    const int32_t id = p.Int32(1);
    const uint8_t speed = p.Byte(5), moveRange = p.Byte(6);
    const int32_t owner = p.Int32(7);
    const uint16_t level = p.UInt16(11);
    const int32_t life = p.Int32(13);
    const uint8_t aiKind = p.Byte(17);
    const int32_t slot = Side2SlotOfId(id);
    const JoinNpcRow npc = JoinNpcRowOf(id % 100000);
    // A follower takes its owner's camp: an owner that is not on side 1 refuses the join.
    const int32_t linked = owner != 0 ? JoinOwnerSlot(f, owner) : -1;
    // Owner 0 ends here too, as it yields -1. The refusal comes before the slot is touched, so the
    // old occupant stays as it was.
    if (linked < 0) throw RangeError("battle message 234: owner " + std::to_string(owner) + " is not on side 1");

    JoinLiftOldFootprint(f, slot);
    WriteJoinIdentity(f, slot, id, npc);
    SetFighterFootprintSize(f, slot);
    Human& h = f.S2(slot);
    h.Fallen = 0;
    h.Speed = speed;
    h.MoveRange = moveRange;
    h.OwnerId = owner;
    h.FollowerLevel = level;
    h.Life = life;
    h.AiKind = aiKind;
    // The maximum is derived from the level, not sent: level 30 gives 30 * 50 + 100 = 1600.
    // Widening to 32 bits keeps the highest level, 65535, at 3276850. Life is stored as sent and
    // is not compared with it.
    h.MaxLife = int32_t{level} * 50 + 100;
    // The follower's name when its owner is in view with one; an owner without a follower
    // leaves the NPC record's name.
    const Tqo_Man* man = ManManager() ? ManManager()->Find(owner) : nullptr;
    // A bodyguard goes before an escort cart when the owner has both; the raw pointer is used just
    // for the name below.
    const Tqo_Car* car = man ? (man->Bodyguard ? man->Bodyguard.get() : man->EscortCart.get()) : nullptr;
    h.Name = car ? CutText(car->GetName(), 20) : JoinNpcName(npc);
    JoinSlowUnits(f, h);

    h.LinkedIndex = linked;
    h.TargetIndex = -1;
    h.BehaviourMode = 0;
    h.Hidden = 0;
    // Slot 0 is the local fighter, which remembers the side-2 slot of its follower; for other
    // owners LinkedIndex alone holds the tie.
    if (linked == 0) f.S1(0).FollowerIndex = slot;
    const Human& master = f.S1(linked);
    h.Camp = master.Camp;

    uint8_t y = 0, x = 0;
    // Camps above 2 share the start cells of side 2: camp 3 looks for side 2, camp 1 for side 1.
    // The camp must already have been copied from the owner.
    const bool started = FindJoinStartCell(f, std::min<int32_t>(h.Camp, 2), y, x);
    if (started) {
        h.CellY = y;
        h.CellX = x;
        h.MoveToY = y;
        h.MoveToX = x;
    }
    const GridCell& from = f.Cell(master.CellX, master.CellY);
    const GridCell& to = f.Cell(h.CellX, h.CellY);
    h.Facing = GetFacingToward(to.ScreenX, to.ScreenY, from.ScreenX, from.ScreenY, master.Facing);
    // The report goes once the unit faces its owner, so that it carries that facing.
    if (started && linked == 0) SendFightCommand(227, 1, slot);

    PlaceFighterOnCell(f, h);
    InitJoinedAi(f, slot);
    JoinFlags(f);
}

// ---- 226 ---------------------------------------------------------------------------------

void HandleFormationProgress(TJq_Fight& f, const FightPayload& p) {
    // Records of seven bytes: id, action, step and place. A payload of 14 bytes is read at offsets
    // 1 and 8, and the loop ends at 15.
    for (int64_t b = 1; b <= p.Length(); b += 7) {
        const int32_t id = p.Int32(b);
        if (id >= kJoinSide2Ids) continue;
        int32_t slot = -1;
        const uint8_t localCamp = f.S1(0).Camp;
        for (int32_t s = 0; s < f.ActiveSlots; ++s) {
            const Human& h = f.S1(s);
            // A fighter of another camp is passed over even when its id matches, so formation
            // progress is followed for the local fighter's camp alone.
            if (h.FighterId == id && h.Camp == localCamp) {
                slot = s;
                break;
            }
        }
        if (slot < 0) continue;
        Human& h = f.S1(slot);
        const bool local = f.S1(0).FighterId == id;
        const uint8_t action = p.Byte(b + 4);
        if (action == 0) {
            if (local) {
                JoinNote("取消布阵");
                // Only an array art (moves 412701 to 413001) has a kind to remember.
                if (h.FormationMove >= 412701 && h.FormationMove <= 413001)
                    f.S1(0).LastFormationKind = static_cast<uint8_t>(h.FormationMove / 100 - 4126);
            }
            ClearArrayArtCells(f, slot);
            h.FormationDone = 0;
            h.FormationStep = 0;
            h.FormationPlace = 0;
        } else if (action <= 4 && h.FormationMove == 0) {
            // The reverse of the kind calculation above: action 2 becomes (2 + 4126) * 100 + 1 =
            // 412801. A fighter that already has a formation move keeps it.
            h.FormationMove = (action + 4126) * 100 + 1;
            // FormationDone still holds the state before this record, as the step is read below.
            // Cells are therefore marked for an array still being formed and not for one already
            // complete.
            if (h.FormationDone == 0) MarkArrayArtCells(f, slot, action);
        }
        const uint8_t step = p.Byte(b + 5);
        // Step 9 means complete; any other step takes the completion back. This part also runs
        // after a cancel, so step and place end up as the record gives them.
        if (step == 9) {
            h.FormationDone = 1;
            if (local) JoinNote("阵型成立");
        } else {
            h.FormationDone = 0;
        }
        h.FormationStep = step;
        h.FormationPlace = p.Byte(b + 6);
    }
}

// ---- 236 ---------------------------------------------------------------------------------

void HandleFormationValues(TJq_Fight& f, const FightPayload& p) {
    // Records of eight bytes, an id and a value; an incomplete tail is left out by the division.
    const int64_t n = p.Length() / 8;
    for (int64_t k = 0; k < n; ++k) {
        const int64_t b = 1 + 8 * k;
        const int32_t id = p.Int32(b);
        if (id >= kJoinSide2Ids) continue;
        int32_t slot = -1;
        const int32_t count = std::min<int32_t>(f.Side1Count, TJq_Fight::kSideSlots);
        for (int32_t s = 0; s < count && slot < 0; ++s)
            if (f.S1(s).Present && f.S1(s).FighterId == id) slot = s;
        if (slot < 0) continue;
        Human& h = f.S1(slot);
        h.FormationValue = p.Int32(b + 4);
        // Value 0 dissolves the formation, and the record ends there without any cells being
        // computed.
        if (h.FormationValue == 0) {
            ClearFormation(f, slot);
            continue;
        }
        // The reachable cells are worked out from the fighter's present cell before MarkRangeCells
        // marks its range. Both result flags are reset in between, so that an earlier fighter's
        // outcome is not taken for this one's.
        ComputeReachableCells(f, h.CellY, h.CellX, h.Camp, 0, h.MoveRange);
        f.FormationNoSpace = 0;
        f.FormationLaid = 0;
        MarkRangeCells(f, 4, slot);
        // Other fighters get their cells marked, but the space check, the note and the answer to
        // the server belong to the local fighter.
        if (slot != 0) continue;
        CheckFormationSpace(f);
        if (f.FormationNoSpace) {
            JoinNote("空间不足,布阵失败");
            // Without space the local value is withdrawn, and the server is told with an empty
            // 236.
            f.S1(0).FormationValue = 0;
            SendFightCommand(236, 0, 0);
        } else {
            JoinNote("布阵成功");
        }
    }
    f.LocalMoved = 1;
}

// ---- 235, 237, 244, 249 ------------------------------------------------------------------

void HandleNpcHostSwitch(TJq_Fight& f, const FightPayload& p) {
    f.NpcHost = p.Byte(1) == 1 ? 1 : 0;
    const uint8_t k = f.FightKind;
    // In these battle kinds, and in kind 12 on maps 9601 to 9603, the structures' actions are
    // reset along with the NPCs.
    if (k == 5 || k == 11 || k == 13 || k == 15 || (k == 12 && f.WarMapId >= 9601 && f.WarMapId <= 9603))
        for (int32_t i = 0; i < f.StructureCount; ++i) f.Structure(i).ActionState = 0;
    const int32_t n = std::min<int32_t>(f.Side2Count, TJq_Fight::kSideSlots);
    for (int32_t i = 0; i < n; ++i) {
        Human& h = f.S2(i);
        if (!h.Present) continue;
        // Drops the target and the action in progress of all present side-2 units, whichever way
        // the host role moved, so that none carries on an order given under the former host.
        h.TargetIndex = -1;
        h.BehaviourMode = 0;
        h.ActionState = 0;
        h.ArtPhase = 0;
    }
}

// Answers with the same code and reads nothing from the payload.
void HandleEchoRequest(TJq_Fight&, const FightPayload&) { SendFightCommand(237, 0, 0); }

void HandleEndCountdown(TJq_Fight& f, const FightPayload& p) {
    f.CountdownKind = p.Byte(1);
    // The kind is renewed by each message, but the timer starts with the first one alone: a repeat
    // while the countdown runs does not lengthen it. With a result already set, the timer is left
    // as it is.
    if (f.CountdownRunning == 0) {
        f.CountdownRunning = 1;
        if (f.Result == 0) f.ResultTimer.Reset();
    }
    f.DisplayListDirty = 0;
}

void HandleEscapeResult(TJq_Fight& f, const FightPayload& p) {
    const uint8_t result = p.Byte(1);
    // An answer other than 0 or 1 leaves Escaped as it was, and the branch below then follows the
    // earlier state.
    if (result == 0) f.Escaped = 0;
    if (result == 1) f.Escaped = 1;
    if (f.Escaped) {
        f.Result = 6;
        f.ResultCheckRequested = 1;
        // The result is set before the evaluation so that EvaluateFightResult can see it. A return
        // of 0 means there is nothing to report, and no command is sent.
        if (const uint8_t report = EvaluateFightResult(f)) SendFightCommand(report, 0, 0);
    } else {
        const Human& own = f.S1(0);
        // Two sources can make a cell an exit, its own flag or a special cell of the map; either
        // is enough to choose the plain failure note.
        const bool exitCell = f.Flags(own.CellX, own.CellY).ExitCell == 1 || RuleLinks().IsMapSpecialCell(f, own.CellY, own.CellX, 28, 2);
        if (!exitCell) {
            // Battle value 38 is the prepared light skill: with one the escape was a leap.
            const int32_t lightSkill = OwnRole() ? OwnRole()->BattleValue(38) : 0;
            // Off an exit cell the note depends on the light skill: 20 or more reports a failed
            // leap, while 19, or a missing own role counted as 0, says that this is no place to
            // escape.
            JoinNote(lightSkill >= 20 ? "使用轻功逃离失败" : "此处非逃离点");
        } else {
            JoinNote("逃离失败");
        }
    }
    // A local fighter held in a special condition attacks after either answer.
    const Human& own = f.S1(0);
    if (own.Condition == 7 || own.Condition == 8) SendFightCommand(222, 0, 0);
}

}  // namespace qc
