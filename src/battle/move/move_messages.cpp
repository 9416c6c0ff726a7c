/*
 * Applies the server's movement, ready and speed messages to the battle record. Both move handlers
 * read their payload before changing anything and share MoveFighter, which fills the grid's step
 * distances from the old cell, traces the path over them and sets the screen destination.
 * MoveFighter takes the fighter's footprint off the grid, so each handler puts it back at the new
 * cell unless the fighter has fallen. The speed handler walks a list of fixed-size entries and
 * hands each to the side its id belongs to, where the fight kind may replace the server's values.
 */
#include "battle/move/move_messages.h"

#include <cmath>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "battle/ai/fight_ai.h"
#include "battle/formation/formations.h"
#include "battle/equipment_changes.h"
#include "battle/jq_main.h"
#include "battle/link/battle_receiver.h"
#include "battle/move/fighter_move.h"
#include "battle/move/paths.h"
#include "battle/move/reach.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "core/event_rule_links.h"
#include "core/hero_roles.h"
#include "engine/texts/game_records.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "world/qo_role.h"

namespace qc {

bool InWarSceneNow() { return EventRuleSlot().Get().IsInWarScene(); }

namespace {

int32_t MoveOwnAvatarId() { return Context().OwnCharacter().OwnId(); }

void QueueMoveMessage(const ByteString& m) {
    Required(MsgSender()).Queue(m);
}

// The place checks on side-1 slot 0's current cell, made before any movement.
void CheckLocalPlaces(TJq_Fight& f) {
    // Slot 0 is judged by where it stands now, whichever fighter the message names. It need not be
    // the own character: the own one queues a message to the server, another one just gets a line
    // in the message log.
    const Human& s0 = f.S1(0);
    const bool own = s0.CharId == MoveOwnAvatarId();
    const int32_t map = Context().Scene().CurrentMapId();
    if (map == 1750 || map == 1751) {
        const bool gate = (s0.Camp == 1 && s0.CellY == 117 && s0.CellX == 113) || (s0.Camp == 2 && s0.CellY == 38 && s0.CellX == 67) ||
                          (s0.Camp > 2 && s0.CellY == 70 && s0.CellX == 54);
        if (gate) {
            if (own) QueueMoveMessage(ByteString("\x31\x1c\x05", 3));
            else Context().MessageLog().AddNote(CutText(s0.Name + "传送至补给场", 32), 0);
        }
    }
    if (f.FightKind == 13 && f.WarMapId == 9601) {
        const bool exit = ((s0.Camp == 1 && s0.CellY == 85) || (s0.Camp == 2 && s0.CellY == 27)) && s0.CellX >= 61 && s0.CellX <= 70;
        if (exit) {
            if (own) QueueMoveMessage(ByteString("\x9b\x1b", 2));
            else Context().MessageLog().AddNote(CutText(s0.Name + "逃离战场", 28), 0);
        }
    }
    if (f.FightKind == 11 && own) {
        // A banner is claimed by the one fighter whose CharId equals its camp's claim id, standing
        // on the banner's exact cell.
        const bool claim = (s0.Camp == 1 && s0.CellY == f.Banner1Row && s0.CellX == f.Banner1Column && s0.CharId == f.Camp1ClaimId) ||
                           (s0.Camp == 2 && s0.CellY == f.Banner2Row && s0.CellX == f.Banner2Column && s0.CharId == f.Camp2ClaimId);
        if (claim) {
            // The contest request with sub-code 17 and an empty text: code and sub-code only.
            SendContestRequest(Required(MsgSender()), 17, {});
            f.Result = 11;
        }
    }
}

// Steps shared by both codes: reach, footprint out, gauge, path, facing, destination,
// jump, states. The footprint goes back on by the caller.
void MoveFighter(TJq_Fight& f, uint8_t side, int32_t slot, uint8_t shape, uint8_t row, uint8_t column, bool jump,
                 uint8_t jumpKind) {
    Human& h = f.Side(side, slot);
    const uint8_t oldRow = h.CellY, oldColumn = h.CellX;
    const GridCell& to = f.Cell(column, row);  // a cell beyond the grid ends the message here
    LogInfo("battle: fighter " + std::to_string(h.FighterId) + " moves from row " + std::to_string(oldRow) + " column " +
                std::to_string(oldColumn) + " to row " + std::to_string(row) + " column " + std::to_string(column) +
                (jump ? " jumping" : ""),
            "battle: fighter moves " + std::to_string(h.FighterId));
    // MoveFighterOnGrid follows the step distances, so they must be filled from the old cell
    // before it runs.
    ComputeReachableCells(f, oldRow, oldColumn, h.Camp, 0, h.MoveRange);
    RemoveFighterFootprint(f, 1, oldRow, oldColumn, h.Camp, shape);
    // A message that names the cell the fighter already stands on leaves its gauge as it was.
    if (row != oldRow || column != oldColumn) h.Gauge = 0;
    // The new cell is passed as the start and the old one as the goal, because a path is stored
    // backwards with the destination in entry 0.
    MoveFighterOnGrid(f, 0, row, column, oldRow, oldColumn, side, slot);
    const GridCell& from = f.Cell(oldColumn, oldRow);
    h.Facing = GetFacingToward(to.ScreenX, to.ScreenY, from.ScreenX, from.ScreenY, h.Facing);
    h.CellY = row;
    h.CellX = column;
    // The destination is a drawing position relative to the view: ScreenX 1000 with ViewX 300
    // gives 1000 - 81 - 300 = 619. AdvanceOnPath takes off the same 81 and 91, so both places must
    // change together.
    h.DestX = CheckedSub(CheckedSub(to.ScreenX, 81), f.ViewX);
    h.DestY = CheckedSub(CheckedSub(to.ScreenY, 91), f.ViewY);
    if (jump) {
        h.JumpKind = jumpKind;
        // A jump skips the traced corners: position 0 is the destination entry, so AdvanceOnPath
        // aims straight at it.
        h.PathPos = 0;
        // The length runs from the rest position to the destination, so 30 across and 40 down give
        // 50. The bound is tested before the cast because converting a double beyond the int32
        // range is undefined.
        const double dx = static_cast<double>(h.DestX) - h.RestX, dy = static_cast<double>(h.DestY) - h.RestY;
        const double d = std::nearbyint(std::sqrt(dx * dx + dy * dy));
        if (d > 2147483647.0) throw IntOverflowError();
        h.JumpLength = static_cast<int32_t>(d);
    }
    h.Condition = 0;
    h.ActionState = 1;
    h.Arrived = 0;
}

}  // namespace

void HandleSide1FighterMoved(TJq&, TJq_Fight& f, const FightPayload& p) {
    const int32_t id = p.Int32(1);
    // Offsets count from 1: the id takes bytes 1 to 4, the row 5 and the column 6. A length of
    // exactly 7 marks a jump, with its kind in the last byte.
    const bool jump = p.Length() == 7;
    const uint8_t jumpKind = jump ? p.Byte(7) : 0;
    // The new cell is read before anything changes: a cut message changes nothing.
    const uint8_t row = p.Byte(5), column = p.Byte(6);
    // Looked up for the range check alone, so a cell beyond the grid raises before
    // CheckLocalPlaces can send or log something.
    f.Cell(column, row);
    CheckLocalPlaces(f);
    for (int32_t s = 1; s < f.Side1Count && s < TJq_Fight::kSideSlots; ++s) {
        Human& h = f.S1(s);
        if (!h.Present || h.FighterId != id) continue;
        MoveFighter(f, 1, s, 0, row, column, jump, jumpKind);
        SyncBoundUnitToOwner(f, s);
        if (!h.Fallen) AddFighterFootprint(f, 1, row, column, h.Camp, 0);
        f.LocalMoved = 1;
        break;
    }
    // This search starts at slot 0, which the loop above leaves out, so a formation fighter there
    // has its cells marked anew too. By now MoveFighter has stored the new cell of a fighter it
    // moved.
    for (int32_t s = 0; s < f.ActiveSlots && s < TJq_Fight::kSideSlots; ++s) {
        Human& h = f.S1(s);
        if (!h.Present || h.FighterId != id || h.FormationMove == 0 || h.Camp != f.S1(0).Camp) continue;
        // FormationMove 412700 to 413099 gives the kinds 1 to 4: 412805 / 100 is 4128, and less
        // 4126 that is 2.
        const int32_t kind = h.FormationMove / 100 - 4126;
        CheckRange(kind, 1, 4);
        UncountArrayArtCells(f, s, kind);
        MarkArrayArtCells(f, s, kind);
        break;
    }
}

void HandleSide2FighterMoved(TJq&, TJq_Fight& f, const FightPayload& p) {
    const int32_t id = p.Int32(1);
    const bool jump = p.Length() == 7;
    const uint8_t jumpKind = jump ? p.Byte(7) : 0;
    const uint8_t row = p.Byte(5), column = p.Byte(6);
    // The slot is worked out from the id alone, so the record there must prove to hold that very
    // fighter before it is moved.
    const int32_t slot = Side2SlotOfId(id);
    Human& h = f.S2(slot);
    if (!h.Present || h.FighterId != id) return;
    MoveFighter(f, 2, slot, h.FootShape, row, column, jump, jumpKind);
    if (!h.Fallen) AddFighterFootprint(f, 1, row, column, h.Camp, h.FootShape);
    f.Side2Moved = 1;
}

void HandleOwnFighterReady(TJq&, TJq_Fight& f, const FightPayload&) {
    Human& h = f.S1(0);
    if (h.FighterId != MoveOwnAvatarId()) return;
    // In a war scene SendSide2ArtAttack waits for this flag before it sends a bound unit's art and
    // clears it afterwards, so one ready message allows one such art.
    if (InWarSceneNow()) h.WarTurnReady = 1;
    h.Speed = 1;
    if (f.FightKind == 15) h.ActionState = 0;
}

namespace {

void ApplySide1Speed(TJq& jq, TJq_Fight& f, int32_t s, uint8_t speed, uint8_t range) {
    Human& h = f.S1(s);
    if (const HeroRoleSlot* slot = HeroRoleSlotOf(h.FighterId)) h.CostumeIndex = static_cast<uint8_t>(slot->Hero & 0xFF);
    h.Speed = speed;
    h.GaugeRemainder = 0;
    // SavedSpeed keeps the speed the server sent, whatever the contest hold and the fight kind
    // make of Speed below.
    h.SavedSpeed = h.Speed;
    // Under the contest hold the speed is kept and slot 0 (whichever slot matched) acts
    // at once.
    if (h.CharId == MoveOwnAvatarId() && OwnRole() != nullptr && OwnRole()->ContestHold == 1) {
        OwnRole()->KeptContestSpeed = f.S1(0).Speed;
        f.S1(0).Speed = 1;
    }
    if (!h.AuraPicture) f.AttachAuraPicture(s, "014");
    h.AuraPicture->ClearCounters();
    // New stopwatches: the fighter's own two are restarted in place (never a second pair).
    KTime& aura = f.AttachAuraTimer(s);
    aura = KTime();
    KTime& clock = f.AttachStatusClock(s);
    // Assigning a fresh stopwatch wipes the old contents, so the lap, start tick and count have to
    // be set after it.
    clock = KTime();
    clock.MarkLap();
    clock.TimerStart = TickNow();
    clock.Count = 5;
    // Kinds 11 and 15 drop the message's speed and range for their own. A kind 5 fighter whose
    // FormIndex is neither 1 nor 2 falls through to the last branch and takes the range sent.
    const uint8_t k = f.FightKind;
    if (k == 5 && (h.FormIndex == 1 || h.FormIndex == 2)) {
        h.Speed = 45;
        h.MoveRange = 6;
    } else if (k == 11) {
        h.Speed = 20;
        const NpcMartialRecord* role = NpcMartialOf(h.CostumeIndex);
        if (role == nullptr) throw RangeError("famous-sect war class " + std::to_string(h.CostumeIndex));
        h.MoveRange = role->grade;
    } else if (k == 15) {
        h.MaxLife = 1000;
        h.Speed = 20;
        h.MoveRange = 4;
    } else if (k == 13) {
        // Without an entry in the duel list nothing more changes.
        if (const HeroRoleEntry* duel = HeroRoleEntryOf(h.FighterId)) {
            // CostumeIndex is replaced first because the master row is looked up by it.
            h.CostumeIndex = static_cast<uint8_t>(duel->Kind & 0xFF);
            h.ClassValue = duel->A;
            const MasterRow& row = Kind13MasterRow(h.CostumeIndex);
            h.MaxLife = row.life;
            h.Speed = 20;
            h.MoveRange = row.moveRange;
        }
    } else {
        h.MoveRange = range;
        // The stage controller's halving flag is its worn flag of item 27173, which the
        // item's put-on sets and its take-off clears (the take-off gives the saved range
        // back), so the flag also stands for that item being held.
        if (s == 0 && h.FighterId == MoveOwnAvatarId() && SlowItem().Worn != 0) {
            // The full range is remembered before it is halved. The division rounds down, 5
            // becoming 2, and a range of 1 is left alone so that it does not drop to 0.
            SlowItem().RememberedRange = h.MoveRange;
            if (h.MoveRange > 1) h.MoveRange = static_cast<uint8_t>(h.MoveRange / 2);
        }
    }
    if (s == 0 && h.Timer) h.Timer->Reset();
    (void)jq;
}

bool NpcKindIn(int32_t kind, int32_t lo, int32_t hi) { return kind >= lo && kind <= hi; }

void ApplySide2Speed(TJq& jq, TJq_Fight& f, int32_t slot, uint8_t speed, uint8_t range) {
    Human& h = f.S2(slot);
    // The last five digits of the id are the kind: 100060720 gives 60720, which in fight kind 14
    // sets Speed to 1 whatever the message said.
    const int32_t kind = h.FighterId % 100000;
    const uint8_t k = f.FightKind;
    h.Speed = speed;
    h.MoveRange = range;
    if (k == 14 && NpcKindIn(kind, 60718, 60723)) h.Speed = 1;
    if (k == 24 && NpcKindIn(kind, 60681, 60695)) h.Speed = 1;
    if (k == 15 && (NpcKindIn(kind, 41391, 41393) || NpcKindIn(kind, 44003, 44007) || NpcKindIn(kind, 44016, 44018))) h.MaxLife = 100000;
    if (k == 29 && kind == 60991) h.Speed = 24;
    // Units 60236 and 60237 would take the life of their owner's pair in the control bar's
    // list, which no server message fills: no pair matches, the life stays.
    if (k == 13) {
        // The message carries no attack range, so these kinds get theirs here along with a fixed
        // move range.
        if (kind == 58058 || kind == 58059 || NpcKindIn(kind, 58128, 58135)) h.MoveRange = 6, h.AttackRange = 6;
        else if (NpcKindIn(kind, 58066, 58072)) h.MoveRange = 5, h.AttackRange = 6;
        else if (NpcKindIn(kind, 58088, 58097)) h.MoveRange = 5, h.AttackRange = 5;
    }
    if (k == 3 && jq.SpecialGround == 0 && (f.WarMapId == 19002 || f.WarMapId == 19003)) {
        // The record is copied after InitFighterAi has run for the slot. WalkSide2 later takes the
        // attack reach from byte 2 of its word 0.
        InitFighterAi(f, slot);
        h.AiRecord = f.AiRecords[static_cast<size_t>(slot)];
    }
    if (h.Timer) h.Timer->Reset();
}

}  // namespace

void HandleFighterSpeeds(TJq& jq, TJq_Fight& f, const FightPayload& p) {
    // Entries are applied as they are read, so a list that is cut short keeps the changes made
    // before the cut.
    const int64_t n = p.UInt16(1);
    for (int64_t k = 0; k < n; ++k) {
        // Six-byte entries follow the two-byte count: for k = 2 the entry starts at 15, with the
        // id in 15 to 18, the speed in 19 and the range in 20.
        const int64_t b = 3 + 6 * k;
        const int32_t id = p.Int32(b);
        const uint8_t speed = p.Byte(b + 4), range = p.Byte(b + 5);
        // The standard look-up: none at all while no slot is active.
        const int32_t slot = FindFighterById(f, id);
        if (slot < 0) continue;
        if (id < 100000000) ApplySide1Speed(jq, f, slot, speed, range);
        else ApplySide2Speed(jq, f, slot, speed, range);
    }
}

}  // namespace qc
