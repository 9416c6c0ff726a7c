/*
 * Walks fighters across the battle grid and keeps the view with them. MoveLocalFighterToCell
 * changes the cell fields at once and clears Arrived; each StepWalkingFighters call then brings
 * unarrived sprites closer until ArriveIfClose snaps them to their cell and runs the arrival
 * rules: pick-up, traps, structure alerts and result check. Stepping and centring leave their view
 * shifts in PrevLocalX/Y and ViewTargetX/Y, which UpdateFightView applies once and zeroes, so both
 * must run before it to show in the same frame. ResnapFighters bypasses walking and puts every
 * present sprite straight onto its cell.
 */
#include "battle/move/fighter_move.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstdlib>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/random.h"
#include "battle/jq_main.h"
#include "battle/marks/cell_marks.h"
#include "battle/move/paths.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/war_structures.h"
#include "battle/war_ground.h"
#include "battle/war/war_state.h"
#include "battle/rules/command_bar.h"
#include "battle/move/fight_sender.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/fight_result.h"
#include "engine/tables/item_table.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Callers widen to 64 bits before subtracting, so the difference of two 32-bit coordinates cannot
// overflow here.
int64_t MoveAbs(int64_t v) { return v < 0 ? -v : v; }

// Subtracting the view offset from the cell's screen position cancels the scrolling, so PixelX and
// PixelY do not change when the view moves; 81 and 91 lead from the cell's point to the sprite's
// origin. With ScreenX 500 and ViewX -300, PixelX is 500 + 300 - 81 = 719.
void SnapToCell(TJq_Fight& f, Human& h) {
    const GridCell& c = f.Cell(h.CellX, h.CellY);
    h.PixelX = CheckedSub(CheckedSub(c.ScreenX, f.ViewX), 81);
    h.PixelY = CheckedSub(CheckedSub(c.ScreenY, f.ViewY), 91);
    h.RestX = h.PixelX;
    h.RestY = h.PixelY;
}

bool SpectatingView(const TJq_Fight& f) { return f.ViewMode == 6; }

}  // namespace

// Screen y grows downward, so a smaller y2 means up. From (0, 0) to (100, -50), ady is 50 and adx
// 100: 200 > 100 and 50 < 200, so the direction is diagonal and the result 7.
uint8_t GetFacingToward(int32_t x2, int32_t y2, int32_t x1, int32_t y1, uint8_t def) {
    const int64_t ady = MoveAbs(int64_t{y1} - y2), adx = MoveAbs(int64_t{x1} - x2);
    // The ratio ady / adx against 0.25 and 2, both bounds excluded from the diagonal:
    // compared exactly in integers, so a ratio of exactly 2 is not diagonal.
    const bool diagonal = 4 * ady > adx && ady < 2 * adx;
    const bool flat = 4 * ady <= adx;
    const bool right = x2 > x1, left = x2 < x1, up = y2 < y1, down = y2 > y1;
    if (right && up && diagonal) return 7;
    if (right && down && diagonal) return 5;
    if (left && up && diagonal) return 1;
    if (left && down && diagonal) return 3;
    // The flat tests must stand before the plain up and down tests: (100, -20) has 80 <= 100 and
    // gives 6, but would otherwise end as 0. What reaches the last two tests is steep, and the
    // same point matches nothing and keeps `def`.
    if (left && flat) return 2;
    if (right && flat) return 6;
    if (up) return 0;
    if (down) return 4;
    return def;
}

void MoveLocalFighterToCell(TJq_Fight& f, int32_t row, int32_t column) {
    Human& h = f.S1(0);
    // A new move is ignored while the fighter is still walking.
    if (!h.Arrived) return;
    // Cell takes the column first, while this method and the footprint calls take the row first.
    const GridCell& from = f.Cell(h.CellX, h.CellY);
    const GridCell& to = f.Cell(column, row);
    h.Facing = GetFacingToward(to.ScreenX, to.ScreenY, from.ScreenX, from.ScreenY, h.Facing);
    h.DestX = CheckedSub(CheckedSub(to.ScreenX, 81), f.ViewX);
    h.DestY = CheckedSub(CheckedSub(to.ScreenY, 91), f.ViewY);
    // The old footprint has to come off while CellX and CellY still name the old cell; after the
    // assignments below it would be removed from the wrong place.
    RemoveFighterFootprint(f, 1, h.CellY, h.CellX, h.Camp, 0);
    MarkRangeCells(f, 1, 0);
    h.PrevCellX = h.CellX;
    h.PrevCellY = h.CellY;
    h.CellX = Narrow<uint8_t>(column);
    h.CellY = Narrow<uint8_t>(row);
    AddFighterFootprint(f, 1, h.CellY, h.CellX, h.Camp, 0);
    // Hands the sprite to StepWalkingFighters, which skips fighters that have arrived.
    h.Arrived = 0;
    f.LocalMoved = 1;
}

void StepFighterSprite(TJq_Fight& f, uint8_t side, int32_t index) {
    if (side != 1 && side != 2) return;
    Human& h = f.Side(side, index);
    const int64_t dx = MoveAbs(int64_t{h.StepX} - h.PixelX), dy = MoveAbs(int64_t{h.StepY} - h.PixelY);
    // The shorter axis gets the larger ratio and so the smaller step, which keeps the walk roughly
    // straight. For dx 40 and dy 10, ratioY is 40 / 11 = 3, so stepX is 9 and stepY is 8 / 4 + 1 =
    // 3. The + 1 in the divisors avoids division by zero, and the one in the steps keeps them
    // between 1 and 9.
    int64_t ratioX = 0, ratioY = 0;
    if (dx < dy) ratioX = dy / (dx + 1);
    else if (dy < dx) ratioY = dx / (dy + 1);
    const int32_t stepX = static_cast<int32_t>(8 / (ratioX + 1)) + 1, stepY = static_cast<int32_t>(8 / (ratioY + 1)) + 1;
    if (h.StepX > h.PixelX) h.PixelX = CheckedAdd(h.PixelX, stepX);
    // Also undoes a step that just went past the target: from 100 towards 105 with step 9, the
    // sprite goes to 109 and back to 100. It can therefore rest up to 8 pixels from its step
    // target, within the 10 that ArriveIfClose accepts around the destination.
    if (h.PixelX > h.StepX) h.PixelX = CheckedSub(h.PixelX, stepX);
    if (h.StepY > h.PixelY) h.PixelY = CheckedAdd(h.PixelY, stepY);
    if (h.PixelY > h.StepY) h.PixelY = CheckedSub(h.PixelY, stepY);
}

void UpdateFighterJump(TJq_Fight& f, uint8_t side, int32_t index) {
    if (side != 1 && side != 2) return;
    Human& h = f.Side(side, index);
    if (h.JumpKind == 0) return;
    // Rounding to the nearest integer, halves to even (the default rounding mode).
    const double ddx = static_cast<double>(h.DestX) - h.PixelX, ddy = static_cast<double>(h.DestY) - h.PixelY;
    const double left = std::nearbyint(std::sqrt(ddx * ddx + ddy * ddy));
    if (left > 2147483647.0) throw IntOverflowError();
    h.JumpLeft = static_cast<int32_t>(left);
    const double length = h.JumpLength;
    // A triangle over the distance left: zero at both ends, highest halfway. With length 100 and
    // 50 left it gives 85. The 0.001 avoids division by zero for a jump of length 0.
    double hv = std::nearbyint((0.5 - std::fabs(h.JumpLeft / (length + 0.001) - 0.5)) * length * 1.7);
    // Values out of range become 0 instead of being clamped. This must precede the powers below,
    // because a negative base with a fractional exponent gives NaN.
    if (hv < 0 || hv > 255) hv = 0;
    // Each kind bends the triangle and adds its own base height: 85 becomes 64 + 130 = 194 for
    // kind 1 and 3 + 150 = 153 for kind 2.
    if (h.JumpKind == 1) hv = std::nearbyint(hv - 0.007 * std::pow(hv, 1.8)) + 130;
    else if (h.JumpKind == 2) hv = std::nearbyint(hv - 0.003 * std::pow(hv, 2.3)) + 150;
    // Long jumps of kind 2 reach this floor, since their power term outgrows the height: 170 would
    // give -85.
    if (hv < -10) hv = -10;
    h.JumpHeight = static_cast<int32_t>(hv);
}

namespace {

bool MoveIn(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
bool MoveKindIn(uint8_t k, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), int{k}) != kinds.end();
}

// The object lying on the cell on which the local fighter arrived: the tallies of the war
// kinds, then whatever the carried weight allows (the server decides what is taken).
void PickUpCellObject(TJq_Fight& f, const Human& h) {
    const GridCell& cell = f.Cell(h.CellX, h.CellY);
    const uint16_t id = cell.ObjectId;
    if (id == 0) return;
    const uint8_t k = f.FightKind;
    const bool tally = MoveIn(id, 40421, 40425) || MoveIn(id, 33731, 33733);
    const auto note = [](const char* text) { Context().MessageLog().AddNote(text, 0); };
    // This list and the next share no kind, so at most one 228 leaves here.
    if (MoveKindIn(k, {23, 28, 31})) SendFightCommand(228, 0, 0);
    if (MoveKindIn(k, {11, 13, 15}) && tally) SendFightCommand(228, 0, 0);
    // Fight kind 19: a token is asked for while the own war player has an empty token slot.
    if (k == 19 && MsgSender()) {
        const WarPlayer* own = FindWarPlayer(Context().OwnCharacter().OwnId());
        // Slot 0 is left out of the search, so an empty slot 0 does not count as room.
        const bool room = own != nullptr && std::any_of(own->Items.begin() + 1, own->Items.end(),
                                                        [](const WarItemEntry& e) { return e.ItemId == 0; });
        if (room) OutMessage(209, 4).Word(id).Word(h.CellY).Word(h.CellX).Byte(cell.ObjectTag).Queue(*MsgSender());  // WarTokenPickUp
    }
    if (k == 5 && tally) {
        if (f.BuildingFallen) note("胜败已定,无法捡拾虎符");
        else if (OwnRole() != nullptr && OwnRole()->CountOccupiedPlaces(false) >= 300) note("空间不足");
        else SendFightCommand(228, 0, 0);
        // Without this return a tally would go on to the weight rule and could send 228 a second
        // time.
        return;
    }
    // Kinds with their own pick-up rule above are kept out of the weight rule, which would repeat
    // their command or show its note.
    const bool own = MoveKindIn(k, {11, 13, 15, 19, 23, 28, 31});
    const bool reserved = MoveIn(id, 58027, 58030);
    const Tqo_Role* role = OwnRole();
    // Summed in 64 bits so that the weights cannot overflow. Without a role the object counts as
    // too heavy.
    const bool light = role != nullptr &&
                       int64_t{role->GetCarriedWeight()} + ItemRecordOfId(id).Weight <= int64_t{role->GetWeightLimit()};
    if (light && !own && !reserved) {
        SendFightCommand(228, 0, 0);
    } else if ((!own && !reserved) || (k == 12 && MoveIn(f.WarMapId, 9601, 9603))) {
        note("负重不足,无法捡拾");
    }
}

}  // namespace

bool ArriveIfClose(TJq_Fight& f, uint8_t side, int32_t index) {
    if (side != 1 && side != 2) return false;
    Human& h = f.Side(side, index);
    // Each axis is tested on its own, so the accepted area is a square around the destination.
    if (MoveAbs(int64_t{h.PixelX} - h.DestX) > 10 || MoveAbs(int64_t{h.PixelY} - h.DestY) > 10) return false;
    h.Arrived = 1;
    h.JumpKind = 0;
    if (h.ActionState == 1) h.ActionState = 0;
    if (side == 1 && index == 0) {
        if (f.FightKind == 19 && MsgSender()) OutMessage(209, 12).Word(h.CellY).Word(h.CellX).Queue(*MsgSender());  // WarArrival
        PickUpCellObject(f, h);
        if (!MoveKindIn(f.FightKind, {5, 11, 13, 15, 19})) f.ResultCheckDue = 1;
    }
    SnapToCell(f, h);
    if (side == 1 && index == 0) h.JumpLeft = 0;
    LogInfo("battle: fighter " + std::to_string(h.FighterId) + " arrived at row " + std::to_string(h.CellY) + " column " +
                std::to_string(h.CellX) + " facing " + std::to_string(h.Facing),
            "battle: fighter arrived " + std::to_string(h.FighterId));
    // The war-map object rules learn where the fighter stands: it springs the other camps'
    // traps there, and the local fighter's new cell refreshes the structures' alerts. Each
    // rule keeps to the battles it belongs to.
    SpringTraps(f, h.CellY, h.CellX, h.Camp, &SendFightCommand);
    if (side == 1 && index == 0) UpdateStructureAlerts(f);
    if (side == 1) {
        f.LocalMoved = 1;
    } else {
        f.Side2Moved = 1;
        // A goal cell in a limit record is checked as soon as an enemy reaches a cell.
        const auto& l = f.Limits;
        // A nonzero result is itself the command code to send; 0 sends nothing.
        if ((l[0][7] != 0 && l[0][8] != 0) || (l[1][7] != 0 && l[1][8] != 0))
            if (const uint8_t report = EvaluateFightResult(f)) SendFightCommand(report, 0, 0);
    }
    return true;
}

void StepWalkingFighters(TJq_Fight& f) {
    // Kept from before the loop so that the local sprite's movement can be measured after it.
    const int32_t beforeX = f.S1(0).PixelX, beforeY = f.S1(0).PixelY;
    for (uint8_t side = 1; side <= 2; ++side)
        for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
            Human& h = f.Side(side, i);
            if (!h.Present || h.Arrived) continue;
            // A fighter whose cell or path lies off the grid (a bad server record) stops
            // where it is; the others walk on.
            try {
                // The order matters: the jump arc measures from the position just stepped to, and
                // the arrival test judges that same position and ends the jump.
                AdvanceOnPath(f, side, i);
                StepFighterSprite(f, side, i);
                UpdateFighterJump(f, side, i);
                ArriveIfClose(f, side, i);
            } catch (const GameError& e) {
                LogError("battle: fighter " + std::to_string(side) + "/" + std::to_string(i) +
                         " stops walking: " + e.what());
                // Marking it arrived makes later ticks skip it, so the same error is not logged on
                // every tick.
                h.Arrived = 1;
            }
        }
    // Old minus new, so a walk to the right is negative: from 300 to 309 gives -9, and adding that
    // to ViewX holds the sprite still in the window.
    f.PrevLocalX = CheckedSub(beforeX, f.S1(0).PixelX);
    f.PrevLocalY = CheckedSub(beforeY, f.S1(0).PixelY);
}

void CenterFightView(TJq_Fight& f, int32_t x, int32_t y) {
    const uint8_t k = f.FightKind;
    if (k == 5 || k == 11 || k == 13 || k == 15) {
        if (SpectatingView(f)) {
            // The cell at column 60, row 90: its sprite position.
            const GridCell& c = f.Cell(60, 90);
            x = c.ScreenX - f.ViewX - 81;
            y = c.ScreenY - f.ViewY - 91;
            f.MouseX = 400;
            f.MouseY = 300;
        }
    } else {
        if (SpectatingView(f))
            for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
                const Human& h = f.S1(i);
                if (h.Present && h.FighterId == f.OwnFighterId) {
                    x = h.PixelX;
                    y = h.PixelY;
                    f.MouseX = h.PixelX;
                    f.MouseY = h.PixelY;
                    break;
                }
            }
        // A present side-2 fighter 38179 owned by the local fighter takes the view over from the
        // given point and from the spectator's choice.
        for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
            const Human& h = f.S2(i);
            if (h.Present && h.CharId == 38179 && h.OwnerId == f.S1(0).FighterId) {
                x = h.PixelX;
                y = h.PixelY;
                break;
            }
        }
    }
    // Holds a shift, not a position: x 719 with ViewX -300 gives 100, and UpdateFightView
    // subtracts it to reach -400, which puts the sprite's origin at window x 319 unless a map edge
    // stops it.
    f.ViewTargetX = CheckedAdd(CheckedSub(x, 319), f.ViewX);
    f.ViewTargetY = CheckedAdd(CheckedSub(y, 209), f.ViewY);
}

void UpdateFightView(const TJq& jq, TJq_Fight& f) {
    const int32_t b = f.FightKind == 4 || f.FightKind == 9 ? 200 : 0;
    const int64_t w = f.MapWidth, ht = f.MapHeight;
    int64_t vx = f.ViewX, vy = f.ViewY;
    if (!jq.StoryShowing) {
        const auto& keys = f.ScrollKeys;  // up, down, right, left
        // Any held scroll key switches off scrolling by the mouse at the window's edge. Both may
        // overshoot the limits, which the clamps below correct.
        if (keys[0] || keys[1] || keys[2] || keys[3]) {
            if (keys[3] && vx <= b) vx += 60;
            if (keys[2] && vx + w > 799) vx -= 60;
            if (keys[0] && vy < 1) vy += 60;
            if (keys[1] && vy + ht > 564) vy -= 60;
        } else {
            if (f.MouseX <= 1 && vx <= b) vx += 30;
            if (f.MouseX > 796 && vx + w > 799) vx -= 30;
            if (f.MouseY <= 1 && vy < 1) vy += 30;
            if (f.MouseY > 596 && vy + ht > 564) vy -= 30;
        }
    }
    // Following and centring are applied while map remains beyond the window's edge on that side,
    // or exactly meets it.
    if ((vx + w >= 800 && f.PrevLocalX < 0) || (vx <= 0 && f.PrevLocalX > 0)) vx += f.PrevLocalX;
    if ((vy + ht >= 600 && f.PrevLocalY < 0) || (vy <= 0 && f.PrevLocalY > 0)) vy += f.PrevLocalY;
    if ((vx + w >= 800 && f.ViewTargetX > 0) || (vx <= 0 && f.ViewTargetX < 0)) vx -= f.ViewTargetX;
    if ((vy + ht >= 600 && f.ViewTargetY > 0) || (vy <= 0 && f.ViewTargetY < 0)) vy -= f.ViewTargetY;
    vx = std::min<int64_t>(vx, b);
    vy = std::min<int64_t>(vy, 0);
    // Runs after the upper limit and so wins over it: a map 700 wide ends at vx 100, even where
    // the upper limit is 0.
    if (vx + w < 800) vx = 800 - w;
    if (vy + ht < 565) vy = 565 - ht;
    f.ViewX = Narrow<int32_t>(vx);
    f.ViewY = Narrow<int32_t>(vy);
    // Clears the shifts so that each is applied once; otherwise the view would go on drifting.
    f.PrevLocalX = f.PrevLocalY = f.ViewTargetX = f.ViewTargetY = 0;
    if (!f.WoodRunning) return;
    // The shake comes after the clamps and may pass the map's edge. It stays in ViewX and ViewY,
    // and the next call starts from there and clamps again.
    f.ViewX = CheckedAdd(f.ViewX, static_cast<int32_t>(Context().Random().Next(20)) - 10);
    f.ViewY = CheckedAdd(f.ViewY, static_cast<int32_t>(Context().Random().Next(20)) - 10);
    MarkRangeCells(f, 0, 0);
    // The marker's position includes the view offset, so it has to be worked out again after the
    // shake.
    if (f.SelectedCellX != f.MarkedCellX || f.SelectedCellY != f.MarkedCellY) {
        const GridCell& c = f.Cell(f.SelectedCellX, f.SelectedCellY);
        f.CellMarkerX = CheckedAdd(CheckedAdd(c.BaseX, f.ViewX), 48);
        f.CellMarkerY = CheckedAdd(CheckedAdd(c.BaseY, f.ViewY), 16);
    }
    // The attack commands being prepared keep their area marks under the shaking view.
    const uint8_t pending = f.Command.PendingCommand;
    if ((pending >= 2 && pending <= 6) || pending == 17 || pending == 19 || pending == 20 ||
        (pending >= 22 && pending <= 25) || pending == 27)
        MarkRangeCells(f, 5, 0);
    UpdateTargetFlags(f);
    MarkHoveredStructures(f);
    RefreshWarObjectHover(f);
}

// FightersHidden counts the calls. Starting from 1, the first call only raises it to 2; the next
// four each snap the fighters, and the last of them takes it from 6 to 7 and back to 0, which ends
// the work.
void ResnapFighters(TJq_Fight& f) {
    if (f.FightersHidden == 0) return;
    if (f.FightersHidden == 1 || f.FightersHidden == 2) {
        ++f.FightersHidden;
        if (f.FightersHidden <= 2) return;
    }
    for (uint8_t side = 1; side <= 2; ++side)
        for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
            Human& h = f.Side(side, i);
            if (!h.Present) continue;
            SnapToCell(f, h);
            // The destination moves along with the sprite, so a fighter caught while walking has
            // no distance left to cover.
            h.DestX = h.PixelX;
            h.DestY = h.PixelY;
        }
    BuildFighterDisplayList(f);
    ++f.FightersHidden;
    if (f.FightersHidden > 6) f.FightersHidden = 0;
}

}  // namespace qc
