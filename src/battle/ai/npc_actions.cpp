/*
 * Drives fighters' actions on two paths that share the Human records of the fight. The timed path
 * advances animation counters in 75 ms steps, and each full counter moves an action one phase on,
 * which places its caption, sends its hit report or clears it. The planning path turns a proposed
 * cell into a destination, updates the grid and reports the move. The two meet in ActionState:
 * planning a move sets it to 1, which stops the turning toward enemies, and the last phase clears
 * it. Planning draws its random numbers from the host, so the order of the draws is part of the
 * result.
 */
#include "battle/ai/npc_actions.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "base/errors.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "battle/ai/fight_ai.h"
#include "battle/jq_main.h"
#include "battle/marks/cell_marks.h"
#include "battle/move/fight_sender.h"
#include "battle/move/fighter_move.h"
#include "battle/move/paths.h"
#include "battle/move/reach.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/special_cells.h"
#include "battle/rules/zones.h"
#include "battle/war_ground.h"
#include "core/client_context.h"
#include "engine/tables/npc_table.h"
#include "kungfu/vy_kfmanager.h"

namespace qc {
namespace {

constexpr int32_t kAgBoundUnit = 38179;
// The weak-NPC rule reads the NPC's rating and the level word that follows it.
constexpr std::size_t kAgNpcLevelAt = kNpcRatingAt + 4;

bool AgIn(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Counts steps along rows and columns, not the diagonal: from (2,3) to (5,1) is 3 + 2 = 5.
int32_t AgDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

ByteString ArtCaption(int32_t art) { return KFManager() ? KFManager()->GetArtName(art, 0) : ByteString{}; }

// Setting CaptionShown here keeps StepFighterPhase from placing the caption again while that field
// is nonzero.
void ShowPhaseCaption(TJq_Fight& f, Human& h, int32_t index, bool side1, bool local) {
    ActionCaptionPlace& place = ActionCaptionOf(side1 ? 1 : 2, index);
    h.CaptionShown = 1;
    place.ArtId = h.ArtId;
    ByteString text = CutGbk(ArtCaption(h.ArtId), 30);
    if (side1) {
        // Dividing by 100 matches a whole block of art ids, so 360700 to 360799 all give 3607. The
        // FightKind 15 text comes second and therefore wins over this one.
        if (h.ActionState == 4 && (h.ArtId / 100 == 3607 || h.ArtId / 100 == 3616)) text = "生死符";
        if (f.FightKind == 15) text = "丢置炸弹";
    } else if (h.ArtId == 385901 || h.ArtId == 385801) {
        text.clear();
    }
    h.Caption = text;
    // The length shifts the caption left. With a length of 8, the local fighter's caption stands
    // at PixelX - 56 + 152, and a side-2 caption at PixelX - 60 + 153.
    const int32_t len = static_cast<int32_t>(text.size());
    if (side1)
        place.X = h.PixelX - 7 * len + (local ? 152 : 153);
    else
        place.X = h.PixelX - (15 * len) / 2 + 153;
    place.Y = h.PixelY + 32;
}

// The hit report at the local fighter's step from phase 1 to 2.
void ReportLocalPhase(TJq_Fight& f, const Human& h) {
    const uint8_t k = f.FightKind;
    const bool areaKinds = k == 11 || k == 13 || k == 15 || (k == 12 && AgIn(f.WarMapId, 9601, 9603));
    if (areaKinds ? AgIn(h.ActionState, 2, 6) && !f.HitReportSent : h.ActionState == 3) SendFightCommand(223, 0, 0);
}

void ReportSide2Phase(TJq_Fight& f, const Human& h, int32_t index) {
    if (!f.NpcHost || h.ActionState != 3) return;
    const int32_t id = h.CharId;
    if (AgIn(id, 41391, 41399) || AgIn(id, 44003, 44007) || AgIn(id, 44009, 44999)) return;
    SendFightCommand(223, 1, index);
}

// Runs when phase 4 completes. Only the local fighter also has range marks and an aim to clear.
void EndAction(TJq_Fight& f, Human& h, bool local) {
    h.ArtPhase = 0;
    h.ActionState = 0;
    h.TargetX = h.TargetY = 0;
    h.ArtId = 0;
    h.ArtPower = 0;
    if (local) {
        MarkRangeCells(f, 3, 0);
        h.AimX = h.AimY = 0;
    }
}

// Phases 0 and 2 are not advanced here; an action waits in phase 2 until other code moves it to 3.
void StepFighterPhase(TJq_Fight& f, int32_t side, int32_t index, int32_t steps) {
    Human& h = f.Side(side, index);
    if (!h.Present) return;
    h.AnimCounter += steps;
    // The surplus is dropped, so a long delay advances one phase at most: counter 6 plus 5 steps
    // gives 11, which becomes 0. This also keeps AnimFrame within 0 to 7.
    if (h.AnimCounter > 7) {
        h.AnimCounter = 0;
        const bool local = side == 1 && index == 0;
        if (h.ArtPhase == 1 && h.CaptionShown == 0) ShowPhaseCaption(f, h, index, side == 1, local);
        if (h.ArtPhase == 1 || h.ArtPhase == 3) {
            ++h.ArtPhase;
            if (h.ArtPhase == 2 && local) ReportLocalPhase(f, h);
            if (h.ArtPhase == 2 && side == 2) ReportSide2Phase(f, h, index);
        } else if (h.ArtPhase == 4) {
            EndAction(f, h, local);
        }
    }
    h.AnimFrame = static_cast<uint8_t>(h.AnimCounter);
    // Zero means no overlay. A running one advances by one per call, whatever the number of steps,
    // and returns to zero after frame 12.
    if (h.OverlayFrameA != 0 && ++h.OverlayFrameA > 12) h.OverlayFrameA = 0;
    if (h.OverlayFrameB != 0 && ++h.OverlayFrameB > 12) h.OverlayFrameB = 0;
}

// ---- planning a move -----------------------------------------------------------------

int32_t DrawToward(int32_t target, int32_t own, int32_t h, FightAiHost& host) {
    // The draw is not limited by the distance, so it can pass the target: from 10 toward 12, a
    // draw of 3 gives 13. An axis already level with the target uses no random number.
    if (target < own) return own - host.Random(h);
    if (target > own) return own + host.Random(h);
    return target;
}

bool IsWeakFarNpc(TJq_Fight& f, const Human& h, int32_t dist0, FightAiHost& host) {
    if (dist0 <= 5 || h.OwnerId != 0 || h.CharId == 50001 || h.CharId == kAgBoundUnit) return false;
    const NpcRd& r = host.NpcRecord(h.NpcIndex);
    (void)f;
    // The unsigned comparison makes a negative rating count as a huge one, so such an NPC is not
    // weak.
    return static_cast<uint32_t>(r.Int(kNpcRatingAt)) < 1000000 && r.Word(kAgNpcLevelAt) < 100;
}

// The refusals of a planned destination: true keeps the fighter where it stands.
bool MoveRefused(TJq_Fight& f, const Human& h, int32_t ty, int32_t tx, FightAiHost& host) {
    const uint8_t k = f.FightKind;
    const int32_t map = f.WarMapId, id = h.CharId;
    // In these two modes TargetIndex may name a fighter, whose own cell must not become the
    // destination. The index is checked before Display is read.
    if ((h.BehaviourMode == 1 || h.BehaviourMode == 2) && h.TargetIndex >= 0 && h.TargetIndex < TJq_Fight::kDisplaySlots) {
        const Human& t = f.Display(h.TargetIndex);
        if (t.CellY == ty && t.CellX == tx) return true;
    }
    // Id 58120 is exempt from the first list of closed cells only; the second still binds it.
    if (k == 14 && id != 58120 && IsNpcClosedCellA(map, ty, tx)) return true;
    if (k == 14 && IsNpcClosedCellB(map, ty, tx)) return true;
    if (k == 26 && IsNoActionCell(map, ty, tx)) return true;
    if (k == 5 && IsSiegeClosedCell(map, ty, tx)) return true;
    if (k == 19 && Jq() && IsSceneClosedForNpc(f, *Jq(), Context().OwnCharacter().MapId(), ty, tx)) return true;
    if (k == 19) {
        const int32_t scene = Context().OwnCharacter().MapId();
        if (scene == 17128 && id == 60850 && ty > 52) return true;
        if (scene == 17129 && id == 60851 && ty < 68) return true;
    }
    const bool down = ty > h.CellY, up = ty < h.CellY;
    if (k == 5 && AgIn(map, 9606, 9613) && h.Camp == 3 && id == kAgBoundUnit && AgIn(h.OwnerId, 1, 99999999) && down &&
        IsInBufferZone(f, ty))
        return true;
    if (k == 5 || k == 11 || k == 13 || k == 15 || AgIn(map, 9601, 9603)) {
        if (down && host.IsInSafeZone(f, ty)) return true;
        const bool guard = id == 44001 || id == 44002 || id == 44008;
        if (guard || AgIn(id, 47001, 49999)) {
            // Camp 1 is held back when moving up from a row below 85, the other camps when moving
            // down from a row above 35. The random number is drawn only once the row and direction
            // match, so reordering these tests would change later draws.
            if (h.Camp == 1 ? h.CellY < 85 && up && host.Random(5) != 0 : h.CellY > 35 && down && host.Random(5) != 0)
                return true;
        }
        if (guard && h.BehaviourMode == 3 && AgDistance(tx, ty, h.CellX, h.CellY) <= 1) return true;
        if (h.LinkedIndex != -1 && h.Camp == 1 && IsInBufferZone(f, ty)) return true;
    }
    return false;
}

}  // namespace

// The single instances of this unit, owned by the state store of the context in use.
struct BattleRulesActionGaugeInstances {
    std::array<std::array<ActionCaptionPlace, TJq_Fight::kSideSlots>, 2> Captions{};
};

ActionCaptionPlace& ActionCaptionOf(int32_t side, int32_t index) {
    CheckRange(side, 1, 2);
    CheckRange(index, 0, TJq_Fight::kSideSlots - 1);
    return Instance<BattleRulesActionGaugeInstances>().Captions[static_cast<size_t>(side - 1)][static_cast<size_t>(index)];
}

// A forced call before 75 ms have passed has zero steps: the animation counters stand still, but
// the overlays and MoveOrdered still advance.
void AdvanceActionPhases(TJq_Fight& f, bool force) {
    const uint32_t e = f.AnimTimer.ElapsedMs();
    if (e <= 75 && !force) return;
    // Whole steps only; the Reset below discards the remainder. After 160 ms there are 2 steps and
    // 10 ms are lost.
    const int32_t steps = static_cast<int32_t>(e / 75);
    f.MaxSteps = static_cast<uint8_t>(std::min<int32_t>(std::max<int32_t>(f.MaxSteps, steps), 255));
    const int32_t counts[2] = {std::min<int32_t>(f.Side1Count, TJq_Fight::kSideSlots),
                               std::min<int32_t>(f.Side2Count, TJq_Fight::kSideSlots)};
    for (int32_t side = 1; side <= 2; ++side)
        for (int32_t i = 0; i < counts[side - 1]; ++i) StepFighterPhase(f, side, i, steps);
    f.AnimStepCount = CheckedAdd(f.AnimStepCount, steps);
    if (f.MoveOrdered != 0 && ++f.MoveOrdered > 3) f.MoveOrdered = 0;
    f.AnimTimer.Reset();
}

// Changes Facing alone. The enemy found is not stored in TargetIndex, so the search starts afresh
// on the next call.
void FaceNearestEnemy(TJq_Fight& f, int32_t index) {
    if (!f.NpcHost) return;
    Human& h = f.S2(index);
    const int32_t id = h.CharId;
    if (id == 42102 || id == kAgBoundUnit || id == 44001 || id == 44002 || id == 44008 || AgIn(id, 47001, 49999)) return;
    if (h.Camp == 0 || h.OverlayFrameA != 0 || h.ActionState == 1 || !MayNpcAct(f, index)) return;
    int32_t best = h.TargetIndex;
    if (h.BehaviourMode == 1 || h.BehaviourMode == 2) {
        // Until the story has been quiet for more than 1500 ms, no search runs and the fighter
        // faces the target it already holds.
        const bool storyQuiet = f.StoryTimer.ElapsedMs() > 1500 && !(Jq() && Jq()->StoryShowing);
        const int32_t end = std::min<int32_t>(f.Side1Count + f.Side2Count, TJq_Fight::kDisplaySlots);
        int32_t bestDistance = 0;
        if (best >= 0 && best < TJq_Fight::kDisplaySlots) {
            const Human& b = f.Display(best);
            bestDistance = AgDistance(b.CellX, b.CellY, h.CellX, h.CellY);
        }
        for (int32_t j = 0; j < end && storyQuiet; ++j) {
            const Human& e = f.Display(j);
            if (!e.Present || e.Fallen || e.Camp == h.Camp) continue;
            const int32_t d = AgDistance(e.CellX, e.CellY, h.CellX, h.CellY);
            if (d > 10) continue;
            // A held target sets the distance to beat, and a tie keeps it: with the target at 6,
            // an enemy at 6 changes nothing and one at 5 takes over. The limit of 10 cells does
            // not apply to the held target.
            if (best == -1 || d < bestDistance) {
                best = j;
                bestDistance = d;
            }
        }
    }
    if (best < 0 || best >= TJq_Fight::kDisplaySlots) return;
    const Human& b = f.Display(best);
    h.Facing = GetFacingToward(b.PixelX, b.PixelY, h.PixelX, h.PixelY, h.Facing);
}

void PlanNpcMove(TJq_Fight& f, int32_t index, int32_t ty, int32_t tx, FightAiHost& host) {
    Human& h = f.S2(index);
    const int32_t x = h.CellX, y = h.CellY;
    // Must run before the tries below, which compare each cell's StepDistance with the move range.
    ComputeReachableCells(f, y, x, h.Camp, 0, h.MoveRange);
    const int32_t dist0 = AgDistance(x, y, tx, ty);
    const int32_t range = h.MoveRange;
    // Near goals get shorter draws: with a range of 8, a distance of 6 allows 4 and a distance of
    // 7 allows 8.
    const int32_t hmax = dist0 < 7 ? std::min(range, 4) : range;
    const bool weakFar = IsWeakFarNpc(f, h, dist0, host);
    const bool align = h.ArtStyle != 0 && h.ArtStyle != 5 && h.BehaviourMode == 1 && h.TargetIndex >= 0 &&
                       h.TargetIndex < TJq_Fight::kDisplaySlots;
    int32_t tries = 0;
    bool final = false;
    for (;;) {
        int32_t nx = tx, ny = ty;
        // An aligning fighter redraws until it shares a column or row with its target. After 11
        // draws it takes the last one, aligned or not.
        for (int32_t draw = 0; draw < 11; ++draw) {
            nx = DrawToward(tx, x, hmax, host);
            ny = DrawToward(ty, y, hmax, host);
            if (!align) break;
            const Human& t = f.Display(h.TargetIndex);
            if (nx == t.CellX || ny == t.CellY) break;
        }
        // The drawn cell replaces the proposal, so a further try draws toward this cell and not
        // toward the original goal.
        tx = std::max(nx, 0);
        ty = std::max(ny, 0);
        h.MoveToX = static_cast<uint8_t>(std::min(tx, 255));
        h.MoveToY = static_cast<uint8_t>(std::min(ty, 255));
        // In a siege the flag bearers head for the tally lying on the field, when it lies
        // within the step limit.
        const int32_t id = h.CharId;
        if (f.FightKind == 5 && (id == 47001 || id == 48001 || id == 49001) && (f.FlagColumn != 0 || f.FlagRow != 0) &&
            AgDistance(x, y, f.FlagColumn, f.FlagRow) <= hmax) {
            tx = f.FlagColumn;
            ty = f.FlagRow;
        }
        // The fleeing NPCs run for their own cell and take it as final.
        if (RedirectFleeingFighter(f, index, tx, ty)) final = true;
        AimLargeUnitGoal(f, index, tx, ty);
        // A weak, distant NPC can use up its tries faster and so stands still more often.
        if (weakFar) tries += host.Random(3);
        ++tries;
        const bool onGrid = AgIn(tx, 0, TJq_Fight::kGridMax) && AgIn(ty, 0, TJq_Fight::kGridMax);
        // The grid test comes first because Cell and Occupancy are read with these coordinates.
        if (onGrid && f.Cell(tx, ty).StepDistance <= range && f.Occupancy(tx, ty, h.Camp) <= range) break;
        if (final || tries > 3) break;
    }
    if (MoveRefused(f, h, ty, tx, host)) tries = 4;
    // A count above 3 means standing still, whether the tries ran out or MoveRefused set it. This
    // holds even if the last try found an acceptable cell.
    if (tries > 3) {
        tx = x;
        ty = y;
    }
    if (tx == x && ty == y) {
        h.Gauge = weakFar ? 0 : 43;
    } else {
        h.Gauge = 0;
        h.ActionState = 1;
    }
    // Gauge, ActionState and MoveTo are already set for a fighter still under way; its cell,
    // footprint and report wait for a later call.
    if (!h.Arrived) return;
    const GridCell& from = f.Cell(x, y);
    const GridCell& to = f.Cell(tx, ty);
    const uint8_t facing = GetFacingToward(to.ScreenX, to.ScreenY, from.ScreenX, from.ScreenY, h.Facing);
    const int32_t destX = CheckedSub(CheckedSub(to.ScreenX, 81), f.ViewX);
    const int32_t destY = CheckedSub(CheckedSub(to.ScreenY, 91), f.ViewY);
    // The old footprint comes off before the fighter moves, and both ways out below put one back.
    // A new exit between them must do the same.
    RemoveFighterFootprint(f, 1, y, x, h.Camp, h.FootShape);
    // A changed facing alone still goes through the full path, so a turn on the spot is reported
    // like a move.
    if (tx == x && ty == y && facing == h.Facing) {
        AddFighterFootprint(f, 1, y, x, h.Camp, h.FootShape);
        return;
    }
    h.DestX = destX;
    h.DestY = destY;
    MoveFighterOnGrid(f, 0, ty, tx, y, x, 2, index);
    // The previous cell must be saved before CellX and CellY are overwritten, and
    // SyncOwnerToBoundUnit runs after the new cell is set.
    h.PrevCellX = h.CellX;
    h.PrevCellY = h.CellY;
    h.CellX = static_cast<uint8_t>(tx);
    h.CellY = static_cast<uint8_t>(ty);
    h.Facing = facing;
    const Human& own = f.S1(0);
    if (h.CharId == kAgBoundUnit && h.OwnerId == own.FighterId) {
        // The bound unit carries the local fighter: the move is reported as the local
        // fighter's own, to the cell both now stand on.
        SyncOwnerToBoundUnit(f, index);
        host.SendFightCommand(211, static_cast<uint8_t>(ty), tx);
    } else {
        host.SendFightCommand(212, 1, index);
    }
    AddFighterFootprint(f, 1, ty, tx, h.Camp, h.FootShape);
    f.Side2Moved = 1;
    // Until Arrived is set again, further calls stop at the check above without moving the
    // fighter.
    h.Arrived = 0;
}

}  // namespace qc
