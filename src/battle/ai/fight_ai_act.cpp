// The second half of the fight AI: acting on a target or walking toward it, wandering,
// the partner units bound to a player and the NPCs that flee.
#include <algorithm>

#include "base/errors.h"
#include "base/not_built.h"
#include "battle/ai/fight_ai.h"
#include "battle/move/fighter_move.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "engine/tables/npc_table.h"

namespace qc {

namespace {

// Turns a side-2 fighter's chosen target into an attack or a step across the grid. ActOnTarget
// first lets place and kind rules replace the remembered target, then measures the distance and
// tests reach and alignment; it either picks an action and sends the fight command, or hands a
// nearby cell to the host's mover. The partner functions copy cell, facing and visibility between
// a unit and its side-1 owner through two indexes that must be set and cleared together. The flee
// functions depend on FleeFlag and Escaped. State lives in the battle record, while random draws,
// moves and commands go through the host.
bool ActIn(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Reads the fighter's own copy of its behaviour record, not the row in f.AiRecords, so a changed
// row has no effect here until it is copied into the fighter.
uint8_t ActBlk(const Human& h, int32_t i) { return AiByte(h.AiRecord, i); }

// The cell of target `index` by the kind of target: a cell object (3), a war object (4)
// or a display entry (any other kind). False when the war object's cell is not known.
bool AiTargetCellOf(TJq_Fight& f, FightAiHost& host, int32_t kind, int32_t index, int32_t& x, int32_t& y) {
    if (kind == 3) {
        const WarStructure& s = f.Structure(index);
        x = s.Column;
        y = s.Row;
        return true;
    }
    if (kind == 4) return host.WarObjectCell(f, index, x, y);
    const Human& e = f.Display(index);
    x = e.CellX;
    y = e.CellY;
    return true;
}

// Returns the lowest used display index that `pick` accepts, or -1. Side 1 is listed before side
// 2, so a side-1 entry wins when both sides have a match.
template <class Pick>
int32_t AiFirstEntry(TJq_Fight& f, Pick pick) {
    const int32_t count = DisplayCountOf(f);
    for (int32_t i = 0; i < count; ++i)
        if (pick(f.Display(i))) return i;
    return -1;
}

// 44008 lies inside the first range but is left out: AiChooseAction still gives it action 3, yet
// it picks its art like an ordinary NPC instead of always using the first pair.
bool AiIsSiegeKind(int32_t id) { return (ActIn(id, 44003, 44999) && id != 44008) || ActIn(id, 41391, 41399); }

// The sprite point of a cell: its screen point less the grid origin and (81, 91).
int32_t AiSpriteX(TJq_Fight& f, int32_t x, int32_t y) { return f.Cell(x, y).ScreenX - 81 - f.GridOriginX; }
int32_t AiSpriteY(TJq_Fight& f, int32_t x, int32_t y) { return f.Cell(x, y).ScreenY - 91 - f.GridOriginY; }

// Steps 1 to 7 of acting: the remembered target's adjustments.
void AiAdjustRememberedTarget(TJq_Fight& f, Human& h) {
    const uint8_t place = f.FightKind;
    const int32_t map = f.WarMapId;
    const int32_t id = h.CharId;
    // The rules below run in order and a later match overwrites an earlier one. A search that
    // finds nothing passes -1, which is ignored, so the target remembered so far survives.
    auto remember = [&](int32_t e, uint8_t kind) {
        if (e < 0) return;
        h.TargetIndex = e;
        h.TargetKind = kind;
    };
    if (place == 13 && map == 136 && h.Camp != 1 && id != 58130) {
        h.TargetKind = 1;
        h.TargetIndex = 0;
    }
    if ((id == 60236 || id == 60237) && h.FollowFlag == 0)
        remember(AiFirstEntry(f, [&](const Human& e) { return !e.Fallen && e.FighterId == h.OwnerId; }), 1);
    // Fighters of these two kinds drop a remembered target of kind 60445. The index is tested
    // first because -1 is not a display entry.
    if ((id == 60442 || id == 60443) && h.TargetIndex >= 0 && f.Display(h.TargetIndex).CharId == 60445)
        h.TargetIndex = -1;
    if (place == 23 || place == 31)
        remember(AiFirstEntry(f, [&](const Human& e) {
                     return e.Present && !e.Fallen && !e.Hidden && e.Camp != h.Camp && e.FighterId < kNpcCharIdBase;
                 }),
                 1);
    if (place == 14 && h.Camp != 1) {
        auto standing1 = [](const Human& e) { return e.Present && !e.Fallen && !e.Hidden && e.Camp == 1; };
        if (map == 380200 || map == 380300 || map == 380900) {
            // `best` holds the highest threat taken so far and starts at 0, so an entry with
            // threat 0 is not picked for its threat.
            int32_t best = 0;
            const int32_t count = DisplayCountOf(f);
            for (int32_t i = 0; i < count; ++i) {
                const Human& e = f.Display(i);
                if (!standing1(e)) continue;
                // Kinds 56963-56968 are taken without raising `best`, so they are only a fallback:
                // with such an entry at index 3 and one of another kind with threat 5 at index 4,
                // index 4 is remembered. Once `best` is above 0, these kinds compete by threat
                // like the others.
                if (best == 0 && ActIn(e.CharId, 56963, 56968)) {
                    remember(i, 2);
                } else if (e.ThreatValue > best) {
                    remember(i, 1);
                    best = e.ThreatValue;
                }
            }
        } else if (map == 1713400) {
            const int32_t e = AiFirstEntry(f, [&](const Human& c) { return standing1(c) && ActIn(c.CharId, 60725, 60734); });
            // None found: no remembered target (not the index one past the used entries).
            if (e >= 0) remember(e, 2);
            else h.TargetKind = 1, h.TargetIndex = -1;
        }
    }
    if (place == 3 && (map == 19002 || map == 19003) && h.Camp != 1)
        remember(AiFirstEntry(f, [](const Human& e) { return e.Present && !e.Fallen && e.SpecialTargetFlag; }), 1);
    if (place == 14) {
        if (map == 127501 || map == 127502 || map == 127505 || map == 211600) {
            const int32_t kind = Kind14TargetKind(map, id);
            if (kind != 0) remember(FindDisplayEntryById(f, kind), 2);
        }
        if (map == 1713200 && ActIn(id, 60720, 60723)) {
            // The stone's score table (message 169/132): the first int32 of its record,
            // the player who scored on it first.
            const int32_t wanted = FightServer(f).StoneScores[static_cast<size_t>(id - 60720)][0].PlayerId;
            // The CharId != 0 test keeps an entry without an id from matching when the wanted id
            // is 0, that is, when the table names no player.
            remember(AiFirstEntry(f, [&](const Human& e) {
                         return e.Present && !e.Fallen && e.CharId != 0 && e.CharId == wanted;
                     }),
                     1);
        }
    }
}

// Steps 11 to 15: the action kind and the move.
void AiChooseAction(TJq_Fight& f, int32_t n, Human& h, int32_t d, FightAiHost& host) {
    const int32_t id = h.CharId;
    const Human& own = f.S1(0);
    const bool ownUnit = h.OwnerId == own.FighterId;
    const NpcRd& npc = host.NpcRecord(h.NpcIndex);

    h.ActionStep = 0;
    h.ActionState = ActBlk(h, kAiForcedAction);
    // Without a forced action the draw gives 2 or 3 with equal chance. A forced action makes no
    // draw, which shifts the draws that follow.
    if (h.ActionState == 0) h.ActionState = static_cast<uint8_t>(2 + host.Random(2));

    // From here each rule may overrule the ones before it, so their order is the priority. With
    // reach 5 and distance 3 the action becomes 3, but a later rule can still turn it back to 2.
    if (AiByte(f.AiRecords[static_cast<size_t>(n)], kAiReach) > 2 && d > 2 && h.TargetKind != 3) h.ActionState = 3;
    if (id == 44001 || id == 44002) h.ActionState = 2;
    if (id == kPartnerKind && ownUnit) {
        if (f.PartnerArtCount == 0 || f.S1(h.LinkedIndex).InnerForce <= 0) h.ActionState = 2;
        // While the own fighter is confused, three draws out of four (0, 1, 2) force action 2. The
        // draw is made only when the status is set.
        if (own.Status[10] != 0 && host.Random(4) <= 2) h.ActionState = 2;
    }
    if (AiIsSiegeKind(id)) h.ActionState = 3;
    if (id == 44008) h.ActionState = 3;
    if (h.Status[2] != 0) h.ActionState = 2;
    if (id == kPartnerKind && ownUnit && f.PartnerArtCount == 0) h.ActionState = 2;
    // This test comes last because action 3 needs an art in the first pair; an NPC without one
    // ends with action 2 even if it is a siege kind.
    if (npc.PairFirst(0) == 0) h.ActionState = 2;

    bool taken = false;
    if (h.ActionState == 3) {
        // Up to three tries, ended by the first move that is accepted. ArtId, ArtPower and the
        // move flags are overwritten on each try, so after three refusals they hold the last one.
        for (int32_t c = 0; c <= 2 && !taken; ++c) {
            h.ArtChoice = static_cast<uint8_t>(c);
            int64_t moveId = 0;
            int32_t level = 0;
            if ((id == kPartnerKind || id == 38520) && ownUnit) {
                // The partner's art list is read from position 1, so the draw is shifted by one.
                // Each try draws again and may pick the same art twice.
                const int32_t k = 1 + host.Random(f.PartnerArtCount);
                if (k < 1 || k > 16) throw RangeError();
                const int32_t art = f.PartnerArtList[static_cast<size_t>(k)].ArtId;
                // A move id is the art times 100 plus the move number: art 3010 with move 1 gives
                // 301001. The product is formed in 64 bits so that a large art id cannot overflow
                // before Narrow.
                moveId = int64_t{art} * 100 + host.GetOwnMoveNumber(art);
                level = host.OwnArtLevel(art);
            } else if (AiIsSiegeKind(id)) {
                const int32_t art = npc.PairFirst(0);
                level = npc.PairSecond(0);
                moveId = int64_t{art} * 100 + host.GetMoveNumberForLevel(art, level);
            } else {
                // An empty second or third pair falls back to the first, which the rules above
                // made sure is not empty. ArtChoice then records the pair really used.
                if (npc.PairFirst(h.ArtChoice) == 0) h.ArtChoice = 0;
                const int32_t art = npc.PairFirst(h.ArtChoice);
                level = npc.PairSecond(h.ArtChoice);
                int32_t m = host.GetMoveNumberForLevel(art, level);
                const int32_t scene = host.SceneMapNumber();
                if (scene == 1750 || scene == 1751) m = 1;
                moveId = int64_t{art} * 100 + m;
            }
            h.ArtId = Narrow<int32_t>(moveId);
            h.ArtPower = static_cast<int16_t>(static_cast<uint16_t>(level));
            host.StartMoveAnimation(h.ArtId, n + 1000);
            // Arts numbered 10000 and up give ids of seven digits. Their flag is set to 1 here, so
            // such a move is accepted at once.
            if (h.ArtId > 999999) {
                h.MoveKindFlag = 1;
                h.MoveSkillKind = static_cast<uint8_t>(host.GetOwnArtKindCode(h.ArtId));
            } else {
                // An art missing from the attribute table has no flag: it is not taken
                // (unless it is move 301001, which is taken whatever its flag).
                uint8_t flag = 0, kind = 0;
                if (!host.ArtAttributeBytes(h.ArtId, flag, kind)) flag = 0, kind = 0;
                h.MoveKindFlag = flag;
                h.MoveSkillKind = kind;
            }
            taken = h.ArtId == 301001 || h.MoveKindFlag == 1;
        }
    }
    if (taken) return;

    // Reached for every action other than an accepted 3, so a forced or drawn 2 may also change.
    // Ties favour the earlier test: 30, 30, 20 gives action 5. With 10, 40, 20 the action becomes
    // 2 for kinds up to 56000, while higher kinds keep the action they had.
    const int32_t a = npc.WordListValue(8), b = npc.WordListValue(13), c = npc.WordListValue(14);
    if (a >= b && a >= c) h.ActionState = 5;
    else if (c >= b && c >= a) h.ActionState = 4;
    else if (id <= 56000 && b >= a && b >= c) h.ActionState = 2;
    switch (h.ActionState) {
        case 2:
            if ((id == kPartnerKind || id == 38520) && ownUnit) {
                h.ArtId = DefaultMoveOfCategory(host.OwnSchoolCategory());
            } else {
                // Categories 1 to 6 are shifted to 11 to 16 for the lookup: 3 becomes 13 and gives
                // move 800501. Category 0 stays 0 and gets the default 801201.
                const int32_t cat = npc.Byte(kNpcSchoolCategoryAt);
                h.ArtId = DefaultMoveOfCategory(cat == 0 ? 0 : cat + 10);
            }
            break;
        case 4: h.ArtId = 801401; break;
        case 5: h.ArtId = 800901; break;
        case 6: h.ArtId = 801001; break;
        default: break;
    }
}

}  // namespace

// ---- acting on a target ------------------------------------------------------------------

void ActOnTarget(TJq_Fight& f, int32_t n, int32_t t, int32_t& d, FightAiHost& host) {
    Human& h = f.S2(n);
    AiAdjustRememberedTarget(f, h);

    // `d` is the caller's variable, so the new distance is visible after the return. Without a
    // remembered target, or when its cell is unknown, the passed distance stands.
    if (h.TargetIndex != -1) {
        int32_t x = 0, y = 0;
        const uint8_t kind = h.TargetKind;
        if ((kind >= 1 && kind <= 4) && AiTargetCellOf(f, host, kind, h.TargetIndex, x, y))
            d = CellDistance(h.CellX, h.CellY, x, y);
    }

    const int32_t reach = ActBlk(h, kAiReach);
    // True for styles 0 and 5, which may strike any cell within reach. Other styles need the
    // target in the same row or column: from (10, 10) they can act on (12, 10) but not on (12,
    // 11).
    const bool alignedShape = h.ArtStyle == 0 || h.ArtStyle == 5;
    bool act = false;
    bool second = true;
    if (d > 0 && d <= reach && h.FleeFlag == 0) {
        static constexpr int kZoneKinds[] = {5, 11, 13, 15, 19, 22, 23, 24, 25, 26, 31};
        const bool zoneKind = std::find(std::begin(kZoneKinds), std::end(kZoneKinds), f.FightKind) != std::end(kZoneKinds);
        bool safe = false;
        if (zoneKind) {
            // The zones are rows: the fighter's and its target's.
            safe = host.IsInSafeZone(f, h.CellY);
            if (!safe && t != -1 && (h.TargetKind == 1 || h.TargetKind == 2)) safe = host.IsInSafeZone(f, f.Display(t).CellY);
        }
        if (!safe && alignedShape) act = true, second = false;
    }
    if (second && d <= reach && !alignedShape && h.TargetIndex != -1) {
        int32_t x = 0, y = 0;
        if (AiTargetCellOf(f, host, h.TargetKind, h.TargetIndex, x, y) && (y == h.CellY || x == h.CellX)) act = true;
    }

    int32_t tx = 0, ty = 0;
    const bool targetKnown = AiTargetCellOf(f, host, h.TargetKind, t, tx, ty);
    if (!act) {
        // Walking toward the passed target.
        if (ActBlk(h, kAiHoldPosition) || ActBlk(h, kAiStayPut)) return;
        // Both draws, row first and then column, come before the targetKnown test, so they are
        // used up even when no step follows. For a target at (20, 15), draws 2 and 0 send the
        // fighter to (19, 16).
        const int32_t oy = host.Random(3) - 1;
        const int32_t ox = host.Random(3) - 1;
        if (!targetKnown) return;
        host.MoveFighterToCell(f, n, static_cast<uint8_t>((tx + ox) & 0xFF), static_cast<uint8_t>((ty + oy) & 0xFF));
        return;
    }

    const bool hurtEnough = ActBlk(h, kAiActsOnlyWhenHurt) == 0 || h.WasHurt;
    // A new action is chosen only from state 0, so one already under way is not replaced. A
    // passive fighter, or one waiting to be hurt, still turns toward its target below.
    if (ActBlk(h, kAiPassive) == 0 && hurtEnough && h.ActionState == 0) {
        AiChooseAction(f, n, h, d, host);
        host.PrepareFighterMove(f, n);
        h.Gauge = 0;
        h.ActionPending = 1;
        if (targetKnown) {
            h.TargetX = h.AimCellX = static_cast<uint8_t>(tx);
            h.TargetY = h.AimCellY = static_cast<uint8_t>(ty);
            // With action 3 the fighter approaches its own cell, so it stays where it is; with
            // other actions the approach cell is the target's.
            h.ApproachCellX = h.ActionState == 3 ? h.CellX : static_cast<uint8_t>(tx);
            h.ApproachCellY = h.ActionState == 3 ? h.CellY : static_cast<uint8_t>(ty);
        }
    }
    if (h.TargetKind == 3 || h.TargetKind == 4) {
        if (targetKnown)
            h.Facing = GetFacingToward(f.Cell(tx, ty).ScreenX - f.GridOriginX, f.Cell(tx, ty).ScreenY - f.GridOriginY,
                                       h.PixelX + 81, h.PixelY + 91, h.Facing);
    } else {
        // Both points are sprite points with the same offset from their cells, so no correction is
        // needed. The branch above compares with a cell's screen point and therefore adds 81 and
        // 91 back.
        const Human& e = f.Display(t);
        h.Facing = GetFacingToward(e.PixelX, e.PixelY, h.PixelX, h.PixelY, h.Facing);
    }
    if (h.ActionState >= 2 && h.ActionState <= 6) host.SendFightCommand(215, 1, n);
}

// ---- wandering -------------------------------------------------------------------------------

void WanderFighter(TJq_Fight& f, int32_t n, FightAiHost& host) {
    Human& h = f.S2(n);
    if (ActBlk(h, kAiHoldPosition) || ActBlk(h, kAiStayPut) || ActBlk(h, kAiMayWander) == 0) return;
    int32_t x = h.CellX;
    // Kind 50001 keeps its column and skips both column draws. For the others the step is 0 to
    // MoveRange - 1 and the second draw gives its direction: MoveRange 4 with draws 3 and 0 moves
    // x by -3.
    if (h.CharId != 50001) {
        const int32_t step = host.Random(h.MoveRange);
        x += step * (host.Random(3) - 1);
    }
    const int32_t step = host.Random(h.MoveRange);
    int32_t y = h.CellY + step * (host.Random(3) - 1);
    // These kinds always go MoveRange columns toward lower x. The column draws have already been
    // made, so the random sequence is the same as for other kinds.
    if (ActIn(h.CharId, 60725, 60734)) x = h.CellX - h.MoveRange;
    host.MoveFighterToCell(f, n, static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(y & 0xFF));
}

// ---- partner units ---------------------------------------------------------------------------

void BindUnitToOwner(TJq_Fight& f, int32_t u) {
    Human& unit = f.S2(u);
    if (unit.CharId != kPartnerKind) return;
    // The count is capped at the number of slots so that the loop cannot index past side 1.
    const int32_t side1 = std::min<int32_t>(f.Side1Count, TJq_Fight::kSideSlots);
    for (int32_t o = 0; o < side1; ++o) {
        Human& owner = f.S1(o);
        // The owner is named by its character id.
        if (owner.FighterId != unit.OwnerId) continue;
        // The two indexes point at each other; ReleaseBoundUnit relies on LinkedIndex to find the
        // owner whose BoundIndex it must clear.
        unit.LinkedIndex = o;
        owner.BoundIndex = u;
        unit.CellX = owner.CellX;
        unit.CellY = owner.CellY;
        break;
    }
    Human& own = f.S1(0);
    // Side-1 slot 0 is the local fighter. Its own unit takes its speed and range and is shown in
    // its place; a unit of another owner is hidden instead, and that owner stays visible.
    if (unit.OwnerId == own.FighterId) {
        unit.Speed = own.Speed;
        unit.MoveRange = own.MoveRange;
        own.Hidden = 1;
    } else {
        unit.Hidden = 1;
    }
}

void SyncBoundUnitToOwner(TJq_Fight& f, int32_t o) {
    Human& owner = f.S1(o);
    if (owner.BoundIndex == -1) return;
    Human& unit = f.S2(owner.BoundIndex);
    if (unit.CharId != kPartnerKind) return;
    unit.CellX = owner.CellX;
    unit.CellY = owner.CellY;
    unit.Facing = owner.Facing;
    // Computed from the cell just copied, so the cell must be set first. Only the goal point
    // changes; the sprite point stays, unlike in SyncOwnerToBoundUnit, which sets both.
    unit.DestX = AiSpriteX(f, unit.CellX, unit.CellY);
    unit.DestY = AiSpriteY(f, unit.CellX, unit.CellY);
    unit.ActionState = 1;
    unit.Arrived = 0;
}

void SyncOwnerToBoundUnit(TJq_Fight& f, int32_t u) {
    // Copies to side-1 slot 0 without checking kind or owner, so the caller must pass the unit
    // that belongs to the local fighter.
    Human& unit = f.S2(u);
    Human& own = f.S1(0);
    own.PixelX = own.DestX = AiSpriteX(f, unit.CellX, unit.CellY);
    own.PixelY = own.DestY = AiSpriteY(f, unit.CellX, unit.CellY);
    own.CellX = unit.CellX;
    own.CellY = unit.CellY;
    own.Facing = unit.Facing;
}

void ReleaseBoundUnit(TJq_Fight& f, int32_t u) {
    Human& unit = f.S2(u);
    Human& own = f.S1(0);
    // Must run before OwnerId is cleared below. The local fighter reappears with the unit's gauge,
    // cell, facing and sprite point, so it carries on from where the unit stood.
    if (unit.OwnerId == own.FighterId) {
        unit.Hidden = 1;
        own.Hidden = 0;
        own.Gauge = unit.Gauge;
        own.CellX = unit.CellX;
        own.CellY = unit.CellY;
        own.Facing = unit.Facing;
        own.PixelX = unit.PixelX;
        own.PixelY = unit.PixelY;
        own.DestX = AiSpriteX(f, own.CellX, own.CellY);
        own.DestY = AiSpriteY(f, own.CellX, own.CellY);
        AddFighterFootprint(f, 1, own.CellY, own.CellX, own.Camp, own.FootShape);
    }
    // The owner's index is cleared through LinkedIndex, so this has to come before LinkedIndex
    // itself is reset. A unit that was never linked skips it.
    if (unit.LinkedIndex != -1) f.S1(unit.LinkedIndex).BoundIndex = -1;
    unit.LinkedIndex = -1;
    unit.OwnerId = 0;
}

void CancelAutoForPartner(TJq_Fight& f, FightAiHost& host) {
    const Human& own = f.S1(0);
    // Automatic mode is left on while the own fighter is confused. The -1 test must precede the
    // slot lookup that follows.
    if (own.Status[10] != 0 || !f.AutoMode || own.BoundIndex == -1) return;
    if (f.S2(own.BoundIndex).CharId != kPartnerKind) return;
    f.AutoMode = 0;
    host.AddNote("自动功能取消");
}

// ---- fleeing NPCs ----------------------------------------------------------------------------

bool RedirectFleeingFighter(TJq_Fight& f, int32_t n, int32_t& x, int32_t& y) {
    Human& h = f.S2(n);
    // Escaped is tested as well, so an NPC that has already left is not sent to the exit again.
    if (!h.FleeFlag || !ActIn(h.CharId, 40116, 40122) || h.Escaped) return false;
    x = h.FleeCellX;
    y = h.FleeCellY;
    h.MoveToX = static_cast<uint8_t>(x & 0xFF);
    h.MoveToY = static_cast<uint8_t>(y & 0xFF);
    // The goal point from the fighter's cell, with the grid origin taken off as every
    // other writer of the goal point does.
    h.DestX = AiSpriteX(f, h.CellX, h.CellY);
    h.DestY = AiSpriteY(f, h.CellX, h.CellY);
    h.BehaviourMode = 7;
    h.TargetIndex = -1;
    return true;
}

void CheckFighterEscape(TJq_Fight& f, int32_t n, FightAiHost& host) {
    Human& h = f.S2(n);
    if (!h.FleeFlag || !ActIn(h.CharId, 40116, 40122)) return;
    // An NPC that has an owner does not leave, even when it stands on an exit cell.
    if (f.Flags(h.CellX, h.CellY).ExitCell != 1 || h.OwnerId != 0) return;
    host.AddNote(CutText(h.Name + "逃跑", 24));
    h.FleeFlag = 0;
    h.Escaped = 1;
    // Cleared before the two counts below, so that they run with this fighter already gone.
    h.Present = 0;
    UpdateFighterSlotCount(f);
    host.CountFightersByCamp(f);
    // The flags by which the battle loop rebuilds its lists, recounts and redraws.
    f.DisplayListDirty = 1;
    f.FightersChanged = 1;
    f.Side2Moved = 1;
}

}  // namespace qc
