/*
 * Draws the fighters of a battle back to front and steps the small animations tied to them.
 * DrawFightersInDepthOrder sorts the display entries and hands each to DrawDisplayEntry, which
 * places it on the screen, picks the drawing mode and adds overlays. DrawFighter and
 * DrawCarriedRider turn a fighter's state into a base action, pass it through FighterAction and
 * FighterColour, and end in the sprite composer through FdNpc or FdRole, while creature parts come
 * from picture sheets. Drawing also changes state: frame counters, fades, face codes and timers
 * move on as entries are drawn, so a skipped or doubled draw alters their pace.
 * DrawCreatureEffects relies on the frame and position that DrawFighter stored for the first part
 * of creature 50002.
 */
#include "battle/view/fighter_draw.h"

#include "engine/picture/mem8bit.h"
#include "battle/view/battle_effects.h"
#include "battle/war/war_state.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "core/debug_account.h"
#include "core/holy_beast_link.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "battle/jq_main.h"
#include "battle/record/fight_effects.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/command_bar.h"
#include "battle/rules/battle_grid.h"
#include "battle/view/battle_animations.h"
#include "battle/view/battle_pictures.h"
#include "battle/view/figure_calls.h"
#include "battle/view/fight_overlays.h"
#include "battle/view/fighter_labels.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/npc_table.h"
#include "net/qo_msgsender.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "kungfu/vy_kfmanager.h"
#include "world/qo_role.h"
#include "world/qo_playermanager.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct BattleViewFighterDrawInstances {
    // Null means that nobody listens; FdNpc, FdRole and the creature part drawing test it before
    // each call.
    FigureCallObserver FigureObserver = nullptr;
};

// Hands out a reference, so a caller can install or clear the observer by assignment.
FigureCallObserver& FigureObserver() { return Instance<BattleViewFighterDrawInstances>().FigureObserver; }

namespace {

// Both ends belong to the range. The arguments widen to 64 bits, so 8-bit states and 32-bit ids
// compare without loss.
bool FdIn(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// In these states the pose of a player figure or a carried rider comes from ArtPhase rather than
// from the state itself.
bool FdAttackState(uint8_t s) { return s == 3 || s == 17 || s == 19 || s == 20 || FdIn(s, 171, 176); }

bool FdCreature(int32_t charId) { return FdIn(charId, 50001, 50005); }

// An index outside the table gives 0, the value that FdNpc and the NPC branch of DrawFighter take
// as nothing to draw. A failed record lookup can therefore be passed in as long as its result lies
// outside the table.
int32_t FdNpcSprite(int32_t npcIndex) {
    if (npcIndex < 0 || static_cast<size_t>(npcIndex) >= NpcTable().size()) return 0;
    return NpcTable()[static_cast<size_t>(npcIndex)].Word(25);
}

// The flags of an NPC sprite call: shadow offset, shadow kind, shadow on, body on, body blend.
struct NpcFlags {
    uint8_t shadowOffset, shadowKind, shadowOn, bodyOn, bodyBlend;
};
constexpr NpcFlags kNpcNormal{0, 0, 1, 1, 0};
constexpr NpcFlags kNpcJump{0, 1, 1, 1, 0};

// The flags of a player-figure call: shadow offset, shadow kind, (0), equipment on, shadow
// on, body off.
struct RoleFlags {
    uint8_t shadowOffset, shadowKind, unused, equipOn, shadowOn, bodyOff;
};
constexpr RoleFlags kRoleNormal{0, 0, 0, 1, 1, 0};
// A jumping player is drawn in two passes. This one leaves only a shadow at ground level, with
// body and equipment off; kRoleJumpFigure then draws the body and equipment at the jump height
// without a shadow.
constexpr RoleFlags kRoleJumpGround{0, 4, 0, 0, 1, 1};
constexpr RoleFlags kRoleJumpFigure{0, 0, 0, 1, 0, 0};

void FdNpc(Tqo_PlainPic& target, int32_t sprite, int32_t x, int32_t y, NpcFlags fl, int32_t colour, int32_t frame,
           int32_t facing, int32_t action, int32_t index, bool small = false) {
    // The observer hears of the call before the checks below, so it also receives figures that end
    // up undrawn because the sprite is 0 or there is no composer.
    if (FigureObserver())
        FigureObserver()(FigureCall{FigureCall::Kind::Npc, index, sprite, x, y, colour, frame, facing, action,
                                  fl.shadowKind, small});
    if (sprite == 0) return;
    // The composer is made at start-up; without it its palette failed to load (logged then).
    if (!MainRole()) return;
    if (small)
        MainRole()->DrawNpcSpriteSmall(x, y, nullptr, sprite, action, facing, frame, target, colour, fl.bodyBlend,
                                     fl.bodyOn, fl.shadowOn != 0, fl.shadowKind, fl.shadowOffset);
    else
        MainRole()->DrawNpcSprite(x, y, nullptr, sprite, action, facing, frame, target, colour, fl.bodyBlend, fl.bodyOn,
                                fl.shadowOn != 0, fl.shadowKind, fl.shadowOffset);
}

// Takes the three worn item codes beside the body code, which FdNpc has no use for. A body code of
// 0 is not filtered here: DrawFighter and DrawCarriedRider return before they reach this call with
// a FigureCode of 0.
void FdRole(Tqo_PlainPic& target, int32_t body, int32_t x, int32_t y, RoleFlags fl, int32_t colour,
            std::array<uint16_t, 3> appearance, int32_t frame, int32_t facing, int32_t action, int32_t index) {
    if (FigureObserver())
        FigureObserver()(FigureCall{FigureCall::Kind::Role, index, body, x, y, colour, frame, facing, action,
                                  fl.shadowKind, false});
    // The composer is made at start-up; without it its palette failed to load (logged then).
    if (!MainRole()) return;
    MainRole()->DrawRole(x, y, nullptr, body, action, facing, frame, appearance, target, colour, fl.bodyOff != 0,
                       fl.shadowOn, fl.equipOn != 0, fl.shadowKind, fl.shadowOffset);
}

// The base action of an NPC figure (and of a kind 11/13/15 player) from its state; an
// idle fighter also wraps its frame to 0..3.
int32_t FdNpcBaseAction(uint8_t state, int32_t& frame) {
    // The frame is changed in the caller's variable, so this must run before the figure is drawn.
    // Frame 6 of an idle fighter becomes 2; in the other states the frame passes through
    // unchanged.
    if (state == 0) {
        frame %= 4;
        return 2;
    }
    if (state == 1) return 1;
    if (FdIn(state, 2, 6)) return 3;
    return 2;
}

const Tqo_Man* FdVisible(int32_t id) { return ManManager() ? ManManager()->Find(id) : nullptr; }

std::array<uint16_t, 3> FdAppearance(const Tqo_Man& man) {
    return {man.WornItems[0].ItemId, man.WornItems[1].ItemId, man.WornItems[2].ItemId};
}

// The third appearance code of a player fighter into the side-1 slot's FaceCode; a
// change makes the command bar's art lists stale.
void FdRefreshFace(TJq_Fight& f, int32_t index, const Tqo_Man* man) {
    // Without a visible character the last known face stays. Display indexes past the side-1 slots
    // have no slot to write to.
    if (!man || index >= TJq_Fight::kSideSlots) return;
    Human& s = f.S1(index);
    // The item code is narrowed before the comparison, so both sides hold the same 16-bit form. A
    // code of 40000 is stored as -25536 and still compares equal on the next draw, which keeps the
    // art lists from being marked stale every time.
    const int16_t face = static_cast<int16_t>(man->WornItems[2].ItemId);
    if (s.FaceCode != face) {
        s.FaceCode = face;
        f.ArtListsChanged = 1;
    }
}

// The kind effects of a side-1 fighter's kind-effect sheets (the visible-character
// manager's); the frames run whether or not the sheets exist.
void FdKindEffects(TJq_Fight& f, int32_t index) {
    if (index >= TJq_Fight::kSideSlots) return;
    Human& s = f.S1(index);
    // No picture is known for the kind-effect sheets: nothing is drawn, the frames run.
    if (s.KindEffectOn1) {
        // DrawDisplayEntry lets this frame climb to 30 and would then send it back to 20. Ending
        // the effect here at 30 makes it run once; a fighter whose drawing does not get this far
        // loops over 20 to 30 instead.
        if (s.KindEffectFrame1 > 29) s.KindEffectOn1 = 0;
    }
    if (s.KindEffectOn2) {
        // Both frames step together, so from a common start at 0 the third frame reaches 21 first
        // and ends the effect before the second gets to 28.
        if (s.KindEffectFrame2 >= 28 || s.KindEffectFrame3 >= 21) s.KindEffectOn2 = 0;
    }
}

// A FrameCounter of 0 means the effect is at rest. Creature frame 3 starts it, and a running
// effect is left alone, so staying on frame 3 for several draws does not restart it halfway.
void FdStepEffect(TMyImage* pic, bool startAllowed, int32_t trigger) {
    if (pic && pic->FrameCounter == 0 && trigger == 3 && startAllowed) pic->FrameCounter = 1;
}

}  // namespace

// The index counts from 1: 1 gives 10178 and 36 gives 10358. DrawFighter takes a CostumeIndex of 0
// as no costume and does not call this. Sprite 10066 stands at both 22 and 24, so a sprite cannot
// be turned back into its index.
int32_t Kind11CostumeSprite(int32_t index) {
    static constexpr int32_t kTable[36] = {10178, 10369, 10534, 10177, 10071, 10101, 10328, 10515, 10114,
                                           10330, 10366, 10021, 10390, 10533, 10102, 10009, 10086, 10532,
                                           10233, 10506, 10241, 10066, 10398, 10066, 10140, 10416, 10240,
                                           10216, 10217, 10171, 10359, 10155, 10411, 10134, 10157, 10358};
    CheckRange(index, 1, 36);
    return kTable[index - 1];
}

// Counts from 1 like the kind 11 table: 1 gives 10023 and 23 gives 10368. A new entry needs both
// the array size and the checked range raised.
int32_t Kind13MasterSprite(int32_t index) {
    static constexpr int32_t kTable[23] = {10023, 10051, 10534, 10114, 10015, 10390, 10102, 10086,
                                           10532, 10416, 10134, 10254, 10558, 10049, 10178, 10300,
                                           10162, 10271, 10166, 10216, 10217, 10369, 10368};
    CheckRange(index, 1, 23);
    return kTable[index - 1];
}

// Kind 12 gets 90 only on war maps 9601 to 9603; on its other maps it falls to 143 with the kinds
// not named here.
int32_t FighterDepthOffset(const TJq_Fight& f) {
    const uint8_t k = f.FightKind;
    if (k == 4 || k == 9) return 100;
    if (k == 5 || k == 11 || k == 13 || k == 15 || (k == 12 && FdIn(f.WarMapId, 9601, 9603))) return 90;
    return 143;
}

void DrawFightersInDepthOrder(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target) {
    // The sum is taken in 32 bits and capped at the display slots, so the loops below do not index
    // past the display list whatever the two side counts say.
    const int32_t n = std::min<int32_t>(int32_t{f.Side1Count} + f.Side2Count, TJq_Fight::kDisplaySlots);
    if (n <= 0) return;
    const int32_t offset = FighterDepthOffset(f);
    std::vector<int64_t> key(static_cast<size_t>(n));
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const Human& d = f.Display(i);
        // The key is built in 64 bits, so adding the view offset to a large pixel position cannot
        // overflow. A larger PixelY lies lower on the screen and is drawn later, over those
        // behind: positions 300, 200, 300 are drawn in the order 1, 0, 2.
        key[static_cast<size_t>(i)] = int64_t{d.PixelY} + f.ViewY + offset;
        order[static_cast<size_t>(i)] = i;
    }
    // Equal keys keep their list order: a stable sort by key (the same order the
    // neighbour swaps of an insertion sort give, without their quadratic cost).
    std::stable_sort(order.begin(), order.end(), [&key](int32_t a, int32_t b) {
        return key[static_cast<size_t>(a)] < key[static_cast<size_t>(b)];
    });
    for (int32_t i : order) {
        // Only GameError is caught; any other exception leaves the loop and ends the drawing of
        // the remaining fighters.
        try {
            DrawDisplayEntry(jq, f, target, i);
        } catch (const GameError& e) {
            // One fighter's fault must not hide the others.
            LogError(std::string("battle: drawing display entry ") + std::to_string(i) + ": " + e.what());
        }
    }
}

namespace {

// The player list's marked player: the first of its marked ids while that id's special
// state runs.
bool FdIsMarkedPlayer(const Human& h) {
    const Tqo_PlayerManager* players = PlayerManager();
    // The test for a nonzero id keeps a fighter whose CharId is 0 from matching an empty first
    // place.
    return players != nullptr && players->TitleIds[0] != 0 && h.CharId == players->TitleIds[0] &&
           players->MarkedTitleId == players->TitleIds[0];
}

// The marked player's body code: 131 or 5 by the code saved when its state began, its own
// while none is saved.
int32_t FdMarkedBodyCode(const Human& h) {
    const Tqo_PlayerManager* players = PlayerManager();
    const uint8_t saved = players ? players->SavedFigure : 0;
    // A saved code of 200 gives 131, one of 40 gives 5. With 0 saved the player's shown figure is
    // used, or the fighter's own FigureCode if the player is not in the list.
    if (saved >= 128) return 131;
    if (saved >= 1) return 5;
    const Tqo_Player* player = players ? players->Find(h.CharId) : nullptr;
    return player ? player->ShownFigure : h.FigureCode;
}

}  // namespace

// Turns the base action into the one to draw; the first rule that fits wins. Condition 8 forces 1
// for everyone. Kind 19 ignores the base action and reads the state afresh, while the form figures
// of kind 5 know only 3 and 1, so a base of 7 becomes 1 there.
int32_t FighterAction(TJq_Fight& f, int32_t a, int32_t index) {
    const Human& h = f.Display(index);
    if (h.Condition == 8) return 1;
    const uint8_t k = f.FightKind;
    if (k == 11 || k == 13 || k == 15) return a;
    if (k == 19) {
        const uint8_t s = h.ActionState;
        if (s == 1) return 1;
        if (FdIn(s, 2, 6) || s == 17 || s == 19 || s == 20 || FdIn(s, 171, 176)) return 3;
        return 2;
    }
    if (FdIsMarkedPlayer(h)) return a == 3 ? 5 : a;
    if (k == 5 && (h.FormIndex == 1 || h.FormIndex == 2)) return FdIn(a, 2, 4) ? 3 : 1;
    return a;
}

// Picks the colour style of the fighter at a display index. Kind 0 is the usual case, 1 shows
// nothing but the highlight, and 2 takes the statuses from the linked fighter while the highlight
// still comes from the entry itself. Condition 8 comes before the highlight, so such a fighter
// stays at 10 even when pointed at, except with kind 1.
int32_t FighterColour(TJq_Fight& f, int32_t kind, int32_t index) {
    const Human& h = f.Display(index);
    if (kind == 1) return (h.InTargetArea || h.UnderCursor) ? 8 : 0;
    if (h.Condition == 8) return 10;
    if (kind == 2) {
        // The cursor alone does not highlight creatures 50001 to 50005 in the branch below; they
        // light up only when they are in the target area.
        if (h.InTargetArea || h.UnderCursor) return 8;
    } else if (h.InTargetArea || (h.UnderCursor && !FdCreature(h.CharId))) {
        return 8;
    }
    // From here on the linked entry must be valid for kind 2, since its whole status list decides
    // the colour.
    const Human& st = kind == 2 ? f.Display(h.LinkedIndex) : h;
    auto on = [&](int n) { return st.Status.at(static_cast<size_t>(n)) != 0; };
    int32_t code = 0;
    // The order of this chain is the priority of the statuses. A fighter with both 21 and 5 set
    // gets 28, not 2, so a new status has to go in at its rank and not simply at the end.
    if (on(21)) code = 28;
    else if (on(22)) code = 24;
    else if (on(23)) code = 7;
    else if (on(24)) code = 1;
    else if (on(25)) code = 26;
    else if (on(26)) code = 27;
    else if (on(27)) code = 25;
    else if (on(5)) code = 2;
    else if (on(11) || on(12) || on(13) || on(16)) code = 4;
    else if (on(9) || on(6) || on(3)) code = 7;
    else if (on(7)) code = 3;
    else if (on(4)) code = 5;
    else if (on(2)) code = 6;
    else if (on(10)) code = 9;
    else if (on(8)) code = 1;
    else if (on(15)) code = 21;
    else if (on(19)) code = 22;
    // These rules run after the status chain and overwrite its result. In kind 19 a set buff 8
    // gives 2 whatever the statuses chose, and the low-life rule for 60399 comes last of all.
    if (kind == 0) {
        if (f.FightKind == 19) {
            auto buff = [&](int n) { return h.Buffs.at(static_cast<size_t>(n)) != 0; };
            if (buff(15)) code = 7;
            else if (buff(8)) code = 2;
            else if (buff(16)) code = 5;
            else if (buff(7)) code = 21;
            else if (buff(47)) code = 3;
            else if (buff(74)) code = 7;
        }
        if (h.FighterId >= 100000000 && h.CharId == 60399 && h.Life <= 1000000) code = 1;
    }
    return code;
}

// Draws one entry with all that belongs to it, from the ground up: figure, flash places, show
// effects, timed aura and overlays. The early returns skip all of this, timers and marks included,
// so an entry off the screen does not advance them.
void DrawDisplayEntry(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t c) {
    Human& d = f.Display(c);
    const uint32_t now = TickNow();
    // Side-1 kind-effect frames (slot c; display indexes beyond side 1 have none).
    if (c < TJq_Fight::kSideSlots) {
        Human& s = f.S1(c);
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x60
        // it is 112. This block stands before the visibility checks, so the frames keep running
        // for fighters that are hidden or off the screen.
        if (now - static_cast<uint32_t>(s.KindEffectTime) > 100) {
            if (s.KindEffectOn1 && ++s.KindEffectFrame1 > 30) s.KindEffectFrame1 = 20;
            if (s.KindEffectOn2) {
                if (++s.KindEffectFrame2 > 28) s.KindEffectFrame2 = 0;
                if (++s.KindEffectFrame3 > 21) s.KindEffectFrame3 = 0;
            }
            s.KindEffectTime = static_cast<int32_t>(now);
        }
    }
    const int32_t ownId = Context().OwnCharacter().OwnId();
    // Placed before the checks for hidden and absent fighters, so the score panel stays up while
    // the own figure is not drawn.
    if (f.FightKind == 11 && d.CharId == ownId) DrawScorePanel(jq, d.Camp, target);
    if (f.FightersHidden || !d.Present) return;
    const bool side1 = d.Side != 2;
    // Side-2 fighters follow the side-1 ones in the display list. With three on side 1, entry 5 is
    // side-2 slot 2. For side-1 entries this may be negative, so it must be tested before it is
    // used as a slot.
    const int32_t side2Slot = c - f.Side1Count;
    if (side1 ? !f.S1(d.SideIndex).Present : (side2Slot < 0 || !f.S2(side2Slot).Present)) return;
    // Creatures skip the screen test because their sheets are far larger than a normal figure, up
    // to 1570 pixels wide, and can reach into view while their anchor point lies outside it.
    if (!FdCreature(d.CharId) && !IsPointNearScreen(d.PixelX + f.ViewX, d.PixelY + f.ViewY)) return;

    // Ids from 100000000 up belong to NPCs, those below to players.
    const bool npc = d.FighterId >= 100000000;
    const int32_t x = d.PixelX + f.ViewX + 130;
    // NPCs 40000 to 40999, apart from 40022, stand 20 pixels lower than the rest. The value is
    // kept changeable because a jump raises it further down.
    int32_t y = d.PixelY + f.ViewY + ((npc && d.CharId / 1000 == 40 && d.CharId != 40022) ? 120 : 100);

    // Among the fallen, only creatures are still drawn, as a fade. The alpha is written to the
    // side-2 slot but read from the display entry: 0 starts it at 250, and each draw takes off 5,
    // so 48 steps bring it to 10. Drawing stops there, short of 0, which would start the fade
    // again.
    if (d.Fallen) {
        if (npc && FdCreature(d.CharId) && side2Slot >= 0) {
            Human& s = f.S2(side2Slot);
            s.ActionState = 0;
            if (d.FadeAlpha == 0) s.FadeAlpha = 250;
            if (d.FadeAlpha > 10) DrawFighter(jq, f, target, 2, c, x, y, d.AnimFrame, d.Facing);
        }
    } else if (d.FighterId != 0 && !d.Hidden) {
        if (npc) {
            // Side-1 slot 0 holds the local fighter. A 38179 is drawn with its rider only when
            // that fighter owns it; otherwise it falls through to the plain NPC drawing, while
            // 38520 carries a rider for any owner.
            const int32_t localId = f.S1(0).FighterId;
            if (FdIn(d.CharId, 40000, 40999)) DrawFighter(jq, f, target, 1, c, x, y, d.AnimFrame, d.Facing);
            else if ((d.CharId == 38179 && d.OwnerId == localId) || d.CharId == 38520)
                DrawCarriedRider(jq, f, target, d.LinkedIndex, c, d.Facing, d.AnimFrame, y, x);
            else if (FdCreature(d.CharId)) DrawFighter(jq, f, target, 2, c, x, y, d.AnimFrame, d.Facing);
            else DrawFighter(jq, f, target, 1, c, x, y, d.AnimFrame, d.Facing);
        } else {
            DrawFighter(jq, f, target, 0, c, x, y, d.AnimFrame, d.Facing);
        }
    }
    if (d.FighterId != 0 && !d.Hidden && !FdCreature(d.CharId) && IsFighterUnmasked(f, c) && ManManager()) {
        // The fighter's visible character carries the flash effect places (a masked one
        // shows none).
        if (Tqo_Man* man = ManManager()->Find(d.FighterId)) {
            AdvanceFlashPictures(*man);
            // The jump is taken off here by hand because y itself is still at ground level; it is
            // raised only after the aura.
            DrawFlashPlaces(*man, x, d.JumpKind ? y - d.JumpHeight : y, true, target);
        }
    }
    if (!npc) DrawFighterShowEffects(f, d, x, y, target);
    // The own character's pills run out in a battle as they do on the map.
    if (d.FighterId == ownId && ownId != 0 && ManManager())
        if (Tqo_Man* me = ManManager()->GetMan(0)) me->RunTimedPills();

    // The timed aura of a player fighter.
    if (!npc && d.AuraTimer && d.AuraTimer->Running) {
        KTime& t = *d.AuraTimer;
        // The tick difference is cut to whole seconds and must exceed the duration, so a duration
        // of 5 ends at 6000 ms. Without the lower bound of 0 a negative duration would turn into a
        // huge unsigned number and the aura would hardly ever end.
        if ((now - t.TimerStart) / 1000 > static_cast<uint32_t>(std::max(t.Duration, 0))) {
            t.Running = 0;
            // Only the own client reports its aura's end. Running is cleared just before, so the
            // message is queued once and not on every draw after.
            if (d.FighterId == ownId && MsgSender()) MsgSender()->Queue(ByteString("\x31\x04", 2));
        }
        if (t.Count > 13) t.Count = 0;
        t.MarkLap();
        if (t.HasElapsed(50)) ++t.Count;
        if (t.Count > 12) t.Count = 0;
        if (d.AuraPicture && d.AuraPicture->Picture) {
            // The thirteen frames lie one below the other in rows of 150 pixels. The wrap above
            // must come first: a count of 12 cuts rows 1800 to 1950, and 13 would reach past the
            // last frame.
            const int32_t top = int32_t{t.Count} * 150;
            target.BlitRectAdditive(x - 75, y - 120, *d.AuraPicture->Picture, TRect{0, top, 150, top + 150}, 1);
        }
    }
    // The marks and overlays below use the raised position and so follow a jumping fighter, while
    // the aura above stayed on the ground.
    if (d.JumpKind) y -= d.JumpHeight;

    BattlePictures& pics = jq.Pictures;
    if (d.ShowArrivalMark && d.Arrived && d.ActionState != 1 && pics.Mark217)
        pics.Mark217->DrawFrameAdditive(target, 0, d.AnimCounter, 0, 0, 200, 200, x - 100, y - 150);
    // For a 38179 the overlays are governed by the linked fighter unless that one is hidden, yet
    // they are drawn at the position of the entry itself.
    const Human* carrier = &d;
    if (d.CharId == 38179 && npc) {
        const Human& l = f.Display(d.LinkedIndex);
        if (!l.Hidden) carrier = &l;
    }
    if (carrier->OverlayFrameA != 0) {
        if (carrier->Condition == 7) {
            if (pics.Overlay048)
                pics.Overlay048->DrawFrameAdditive(target, 0, carrier->OverlayFrameA, 0, 0, 150, 150, x - 80, y - 130);
        } else if (carrier->Condition != 8 && pics.Overlay092) {
            pics.Overlay092->DrawFrameAdditive(target, 0, carrier->OverlayFrameA, 0, 0, 150, 150, x - 75, y - 110);
        }
    }
    if (!carrier->Fallen && carrier->OverlayFrameB != 0) {
        if (pics.Overlay110)
            pics.Overlay110->DrawFrameAdditive(target, 0, carrier->OverlayFrameB, 0, 0, 160, 160, x - 80, y - 120);
        Human& local = f.S1(0);
        if (carrier->FighterId == local.FighterId) {
            // The local fighter's inner force is lifted to the value of the HUD but never lowered
            // by it, and this happens even when the overlay sheet is absent.
            const int32_t inner = Context().OwnCharacter().Hud().neili;
            if (local.InnerForce < inner) local.InnerForce = inner;
        }
    }
    // Entry 0 drives this mark for the whole battle. Once started it climbs to 8 and stays there,
    // still drawn, until the field is set back to 0 elsewhere.
    if (c == 0 && f.StartMarkFrame != 0) {
        if (pics.Mark003) pics.Mark003->DrawFrameAdditive(target, 0, f.StartMarkFrame, 0, 0, 150, 150, x - 70, y - 70);
        if (f.StartMarkFrame < 8) ++f.StartMarkFrame;
    }
}

namespace {

// The label over a jumping figure, in the blinking colour and the battle's normal glyphs
// (the label's font is not fixed): the own character shows its light-foot art, another
// fighter "轻功跳跃". `y` is the label's top.
void FdJumpLabel(TJq_Fight& f, Tqo_PlainPic& target, bool own, int32_t x, int32_t y) {
    if (!own) {
        DrawFightLabel(target, 1, x - 30, y, BlinkColor(f), "轻功跳跃");
        return;
    }
    // The own light skill: battle value 38, the prepared art of the light-skill button.
    const int32_t art = OwnRole() ? OwnRole()->BattleValue(38) : 0;
    if (KFManager()) DrawFightLabel(target, 1, x - 30, y, BlinkColor(f), KFManager()->GetArtName(art, 0));
}

}  // namespace

// Mode 0 draws a player, 1 an NPC and 2 a part of a creature; each branch ends in its own return.
// The frame and position are local copies and may be changed freely, while d is the display entry
// itself, so writes to it outlive the call.
void DrawFighter(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t mode, int32_t index, int32_t x, int32_t y,
                 int32_t frame, int32_t facing) {
    Human& d = f.Display(index);
    if (d.Hidden) return;
    const uint8_t k = f.FightKind;
    const int32_t ownId = Context().OwnCharacter().OwnId();
    if (mode == 1) {
        // Must run before the base action is taken: state 1 gives action 1 and leaves the frame
        // alone, while state 0 would give 2 and wrap it.
        if (d.CharId == 40022 && d.ActionState == 0) d.ActionState = 1;
        const int32_t base = FdNpcBaseAction(d.ActionState, frame);
        const int32_t sprite = FdNpcSprite(d.NpcIndex);
        if (sprite == 0) return;
        // The bombs' stage sheets have no known picture, and nothing lights the chat
        // control's lamp that the lamps of 60718 and 60719 follow: neither is drawn.
        if (FdIn(d.CharId, 40035, 40037)) {
            FdNpc(target, 20452, x, y + 50, kNpcNormal, 7, frame, facing, 1, index);
            FdNpc(target, 20452, x - 2, y + 52, kNpcNormal, 7, frame, facing, 1, index);
            FdNpc(target, 20452, x + 2, y + 52, kNpcNormal, 7, frame, facing, 1, index);
        }
        // The one NPC drawn with the small sprite call. Colour kind 1 leaves out its statuses, so
        // it changes colour only when targeted or pointed at.
        if (d.CharId == 42102) {
            FdNpc(target, sprite, x, y + 25, kNpcNormal, FighterColour(f, 1, index), frame, facing,
                  FighterAction(f, base, index), index, true);
            return;
        }
        if (d.CharId == 56471 || d.CharId == 56472) {
            FdNpc(target, sprite, x, y, kNpcNormal, 10, frame, facing, FighterAction(f, base, index), index);
            return;
        }
        if ((FdIn(d.CharId, 44009, 44013) || FdIn(d.CharId, 44019, 44021)) && f.SleepShown == 1)
            DrawFightLabel(target, 5, x - 80, y - 250, 2016, "『ZZZzzz…』");
        const int32_t colour = FighterColour(f, 0, index);
        const int32_t action = FighterAction(f, base, index);
        if (d.JumpKind) {
            FdNpc(target, sprite, x, y + 10, kNpcJump, colour, frame, facing, action, index);
            return;
        }
        if (FdIn(d.CharId, 40238, 44242) && f.Kind44Hidden == 1) return;
        if (FdIn(d.CharId, 44003, 44007) || FdIn(d.CharId, 44016, 44018) || FdIn(d.CharId, 41391, 41399)) {
            // Outside kind 15 the beast of the map's headquarters hall (the stage's beast
            // records by hall: map mod 9600, less 5 above 5) stands in for the building
            // once it has a level: its figure, moved by the level.
            if (k != 15) {
                const HolyBeastHall hall = HolyBeastRecords().Get().Hall(HolyBeastHallOfMap(Context().Scene().CurrentMapId()));
                // Level 0 means there is no beast, and the building's own sprite is drawn at the
                // end of this branch.
                if (hall.Level != 0) {
                    AdjustBuildingSpriteOffset(d.CharId, x, y);
                    FdNpc(target, hall.Figure, x, y, kNpcNormal, colour, frame, facing, action, index);
                    return;
                }
            }
        } else if (k == 19) {
            // An NPC with buff 36 is left out, unless the local fighter has buff 35: then it
            // appears in colour 10 with a label. The return covers both cases, so the normal
            // drawing below does not show it after all.
            if (d.Buffs[36]) {
                if (f.S1(0).Buffs[35]) {
                    FdNpc(target, sprite, x, y, kNpcNormal, 10, frame, facing, action, index);
                    DrawFightLabel(target, 1, x - 20, y - 35, 31, "隐身中");
                }
                return;
            }
            if (FdIn(d.CharId, 63029, 63032)) return;
        } else if (d.CharId == 60443 && FightEffects().Counters[kTwelveNineStepSlot] >= 1) {
            // The scroll unrolls over the twelve_9 sheet, whose counter the joining NPC
            // started: 250-pixel columns, one more each step.
            FdNpc(target, 10694, x, y, kNpcNormal, colour, frame, facing, action, index);
            if (const Tqo_Mem8bit* sheet = FightEffects().TwelveNine.get()) {
                const int32_t n = FightEffects().Counters[kTwelveNineStepSlot] % 20;
                // Counter 3 gives n = 3 and cuts the columns from 500 to 750. The counter is only
                // read here, not advanced.
                target.BlitRectAdditive(x - 130, y - 330, *sheet, TRect{n * 250 - 250, 0, n * 250, 390}, 1);
            }
            return;
        } else if (k == 14 && f.WarMapId == 1739900 && d.CharId == 38779) {
            frame = 0;
        }
        FdNpc(target, sprite, x, y, kNpcNormal, colour, frame, facing, action, index);
        return;
    }
    if (mode == 2) {
        // The frame comes from the animation counter and replaces the one passed in; creatures
        // without a rule here keep theirs. Halving the counter holds each picture for two steps:
        // for 50001 in states 2 to 6, counter 9 gives 4 % 5 + 2 = 6.
        const int32_t counter = d.AnimCounter;
        const uint8_t s = d.ActionState;
        const int32_t part = index - f.Side1Count;
        if (s < 2) frame = counter % 8;
        else if (s >= 7) frame = counter % 2;
        else if (d.CharId == 50001) frame = (counter / 2) % 5 + 2;
        else if (d.CharId == 50003) frame = (counter / 2) % 4 + 3;
        else if (d.CharId == 50002) {
            if (part == 0 || part == 1) frame = (counter / 2) % 3 + 1;
            else if (part == 3 || part == 5 || part == 8) frame = (counter / 2) % 3 + 2;
            else frame = (counter / 2) % 4;
        }
        if (part < 0) return;
        Human& slot = f.S2(part);
        // Both sides are compared as bytes, so Side2Moved is raised only when the picture of this
        // part really changes.
        if (slot.PartFrame != static_cast<uint8_t>(frame)) {
            slot.PartFrame = static_cast<uint8_t>(frame);
            f.Side2Moved = 1;
        }
        BattlePictures& p = jq.Pictures;
        // Draws one part of a creature from its sheet, or its fade once it has fallen. The
        // observer is told even if the sheet is absent, and gets the fade's alpha in place of a
        // colour for a fallen creature.
        auto drawPart = [&](TMyImage* pic, int32_t w, int32_t h, int32_t px, int32_t py) {
            if (FigureObserver())
                FigureObserver()(FigureCall{FigureCall::Kind::Creature, index, d.CharId, px, py,
                                          d.Fallen ? d.FadeAlpha : FighterColour(f, 0, index), frame, facing, 0, 0,
                                          false});
            if (!d.Fallen) {
                if (pic)
                    pic->DrawFrame(target, k, 0, frame, 0, 0, w, h, px, py, 1,
                                   static_cast<uint8_t>(FighterColour(f, 0, index)));
                return;
            }
            if (pic) pic->DrawFrameAlpha(target, 0, frame, 0, 0, w, h, px, py, d.FadeAlpha);
            // The fade goes on whether or not the sheet exists, so a fallen creature ends.
            if (d.FadeAlpha > 5) slot.FadeAlpha = static_cast<uint8_t>(std::max(0, slot.FadeAlpha - 5));
        };
        // The frame serves as the trigger of the effects. Smoke and fire come before wood on
        // purpose: they may start only while wood is at rest, so if wood were drawn first it would
        // start on the same frame 3 and block them. Coming after the body, wood also covers it.
        const int32_t trig = frame;
        if (d.CharId == 50001) {
            DrawSmokeEffect(jq, f, target, trig, x + 319, y - 561, false);
            DrawFireEffect(jq, f, target, trig, x + 456, y - 384);
            drawPart(p.Dinosaur.get(), 656, 946, x - 117, y - 900);
            DrawWoodEffect(jq, f, target, trig, x + 150, y - 814);
        } else if (d.CharId == 50003) {
            DrawSmokeEffect(jq, f, target, trig, x + 169, y - 597, false);
            drawPart(p.Lizard.get(), 1570, 895, x - 740, y - 750);
            DrawWoodEffect(jq, f, target, trig, x, y - 850);
        } else if (d.CharId == 50002) {
            if (part > 8) return;
            // Part 0 leaves its frame and position for DrawCreatureEffects, which draws the smoke
            // and wood of this creature in a pass of its own rather than once per part.
            if (part == 0) {
                f.CreatureFrame = frame;
                f.CreatureX = x;
                f.CreatureY = y;
                drawPart(p.Taco.get(), 269, 384, x - 100, y - 70);
            } else if (part == 1) {
                drawPart(p.Taco1.get(), 288, 426, x - 100, y - 415);
            } else if (part == 3 || part == 5 || part == 8) {
                drawPart(p.Taco3.get(), 639, 625, x - 350, y - 293);
            } else {
                drawPart(p.Taco2.get(), 505, 709, x - 100, y - 680);
            }
        }
        return;
    }
    // ---- mode 0: player fighters ----
    const Tqo_Man* man = d.FighterId == ownId ? (ManManager() ? ManManager()->OwnAvatar() : nullptr) : FdVisible(d.FighterId);
    if (k == 11 || k == 13) {
        // The costume is written into the display entry, since FdKindEffects aside, all drawing
        // below goes by FigureCode. Index 0 leaves the code as it is.
        if (d.CostumeIndex != 0) {
            if (k == 11) d.FigureCode = static_cast<int16_t>(Kind11CostumeSprite(d.CostumeIndex));
            else if (d.FighterId < 100000000) d.FigureCode = static_cast<int16_t>(Kind13MasterSprite(d.CostumeIndex));
        }
        FdKindEffects(f, index);
        const int32_t base = FdNpcBaseAction(d.ActionState, frame);
        // Another player must be among the visible characters. The own fighter is drawn even
        // without an avatar, because these costume sprites need no worn items.
        if (!man && d.FighterId != ownId) return;
        FdRefreshFace(f, index, man);
        if (d.FigureCode != 0) {
            if (d.JumpKind)
                FdNpc(target, d.FigureCode, x, y + 10, kNpcJump, FighterColour(f, 0, index), frame, facing,
                      FighterAction(f, base, index), index);
            else
                FdNpc(target, d.FigureCode, x, y, kNpcNormal, FighterColour(f, 0, index), frame, facing,
                      FighterAction(f, base, index), index);
        }
        return;
    }
    if (k == 15) {
        const int32_t base = FdNpcBaseAction(d.ActionState, frame);
        FdRefreshFace(f, index, man);
        // In this kind every player appears as sprite 42103; FigureCode only decides whether
        // anything is drawn.
        if (d.FigureCode != 0)
            FdNpc(target, 42103, x, y, kNpcNormal, 0, frame, facing, FighterAction(f, base, index), index);
        if (d.FighterId == ownId && f.Kind15EffectOn) {
            // The step rises before each drawing and is checked before the next. From 0, variants
            // 1 and 3 are drawn at steps 12 to 132, eleven times; variant 2 is drawn at 8 to 128,
            // sixteen times, sliding from 92 pixels above y to 28 below. The largest value, 132,
            // still fits the byte.
            if (f.Kind15EffectStep > 120) {
                f.Kind15EffectOn = 0;
                f.Kind15EffectStep = 0;
            } else if (f.Kind15EffectVariant == 1) {
                f.Kind15EffectStep = static_cast<uint8_t>(f.Kind15EffectStep + 12);
                for (int32_t dx : {-22, -4, 14}) FdNpc(target, 42007, x + dx, y + 60, kNpcNormal, 0, frame, facing, 1, index);
            } else if (f.Kind15EffectVariant == 2) {
                f.Kind15EffectStep = static_cast<uint8_t>(f.Kind15EffectStep + 8);
                FdNpc(target, 41163, x, y + f.Kind15EffectStep - 100, kNpcNormal, 0, frame, facing, 1, index);
            } else if (f.Kind15EffectVariant == 3) {
                f.Kind15EffectStep = static_cast<uint8_t>(f.Kind15EffectStep + 12);
                for (int32_t dx : {-10, 10}) FdNpc(target, 42008, x + dx, y + 50, kNpcNormal, 0, frame, facing, 1, index);
            }
        }
        return;
    }
    int32_t base = 7;
    const uint8_t s = d.ActionState;
    if (s == 0) base = 7;
    else if (s == 1) base = 1;
    else if (s == 2) base = 5;
    else if (FdAttackState(s)) {
        // Phases 1, 2 and 3 give actions 2, 4 and 3, and any other phase falls back to the idle 7.
        // Phase 2 also takes its frame from the fighter's own counter, in a cycle of 12.
        base = d.ArtPhase == 1 ? 2 : d.ArtPhase == 2 ? 4 : d.ArtPhase == 3 ? 3 : 7;
        if (d.ArtPhase == 2) frame = d.AnimCounter % 12;
    } else if (FdIn(s, 4, 6)) base = 4;
    if (!man) return;  // players who are not among the visible characters are not drawn
    std::array<uint16_t, 3> look = FdAppearance(*man);
    FdRefreshFace(f, index, man);
    if (d.FigureCode == 0) return;
    if (d.CooperateLit && d.Arrived) StartFigureLight(x, y);
    // The aura of the appearance: glowing gear among the three worn items.
    d.AuraKind = IsListedEquipment(look[0], look[1], look[2]) ? 1 : 0;
    const bool jumping = d.JumpKind != 0;
    const int32_t colour = FighterColour(f, 0, index);
    const int32_t action = FighterAction(f, base, index);
    // Masked players seen by a local fighter that does not see through masks: the figure
    // (step 5), the aura and the kind effects are left out unless the mask blinks; the jump
    // label too while jumping. The companion is drawn either way.
    bool hideFigure = false;
    // The own fighter is never treated as masked, so the player can still see it.
    const bool masked = (d.MaskKind || d.MaskFlag) && !f.S1(0).RevealMasks && d.FighterId != ownId;
    if (masked) {
        bool drawNormal = false;
        if (!jumping) {
            const int32_t slot = FindSide1FighterById(f, d.FighterId);
            if (slot >= 0) {
                Human& sh = f.S1(slot);
                // The counter lives in the side-1 slot and is copied to the display entry for the
                // test below. Once set to 1 it runs 2, 3, 4 and back to 0, so the figure shows for
                // three draws. While jumping the count stands still and the figure stays hidden.
                if (sh.MaskBlink != 0) sh.MaskBlink = sh.MaskBlink >= 4 ? 0 : static_cast<uint8_t>(sh.MaskBlink + 1);
                d.MaskBlink = sh.MaskBlink;
            }
            drawNormal = FdIn(d.MaskBlink, 2, 4);
        }
        if (!drawNormal) {
            // Mask kind 2 still leaves something to see: the body is off, shadow and equipment are
            // on, and code 65534 replaces the worn items so that the real gear does not show.
            // Other masks draw nothing here.
            if (d.MaskKind == 2)
                FdRole(target, d.FigureCode, x, y, RoleFlags{0, 0, 0, 1, 1, 1}, 0, {65534, 0, 0}, frame, facing,
                       action, index);
            hideFigure = true;
        }
    }
    const bool marked = FdIsMarkedPlayer(d);
    const int32_t body = marked ? FdMarkedBodyCode(d) : d.FigureCode;
    if (!hideFigure) {
        if (jumping) {
            FdRole(target, body, x, y + 10, kRoleJumpGround, colour, look, frame, facing, action, index);
            // Only this second pass is raised by the jump height; the shadow of the first stays on
            // the ground, which shows how high the fighter is.
            FdRole(target, body, x, y - d.JumpHeight, kRoleJumpFigure, colour, look, frame, facing, action, index);
        } else if (k == 5 && (d.FormIndex == 1 || d.FormIndex == 2)) {
            // Form 1 gives sprite 42015 and form 2 gives 42016. The colour is fixed at 0, so
            // statuses and highlight do not show on these figures.
            FdNpc(target, 42014 + d.FormIndex, x, y, kNpcNormal, 0, frame, facing, action, index);
        } else if (marked) {
            FdRole(target, body, x, y, kRoleNormal, colour, look, frame, facing, action, index);
        } else if (k == 19) {
            WarFighterPoint wp;
            wp.X = x;
            wp.Y = y;
            wp.FighterId = d.FighterId;
            wp.Own = d.FighterId == ownId;
            wp.Style = colour;
            DrawWarModeFighter(target, wp, WarOwnMap(), [&](int32_t sprite, int32_t style) {
                // A sprite of 0 from DrawWarModeFighter stands for the fighter's own figure code.
                // The style is the one handed to this callback, not necessarily the colour
                // computed above.
                FdNpc(target, sprite == 0 ? d.FigureCode : sprite, x, y, kNpcNormal, style, frame, facing, action, index);
            });
        } else {
            FdRole(target, d.FigureCode, x, y, kRoleNormal, colour, look, frame, facing, action, index);
        }
        // A developer character with the debug display on sees each player's camp and cell.
        if (IsDebugAccount(0)) {
            DrawFightLabel(target, 1, x - 30, y - 160, 0xFFFF, "阵营:" + std::to_string(d.Camp));
            DrawFightLabel(target, 1, x - 30, y - 180, 0xFFFF, std::to_string(d.CellX) + "," + std::to_string(d.CellY));
        }
    }
    // The companion, after the figure.
    if (FdIn(d.PetNpcId, 1, 65534) && d.PetShown && d.PetLife > 0) {
        const int32_t petSprite = FdNpcSprite(FindNpcRecord(d.PetNpcId));
        if (jumping)
            FdNpc(target, petSprite, x + 10, y + 35, kNpcJump, 8, frame, facing,
                  FighterAction(f, base == 1 ? 1 : 2, index), index);
        else
            FdNpc(target, petSprite, x + 10, y + 25, kNpcNormal, 8, frame, facing, 1, index);
    } else if (d.PetNpcId == 65535 && d.PetFigureShown) {
        // The copy does not follow its owner's attacks: apart from base 1, it asks for the idle 7.
        const int32_t petAction = FighterAction(f, base == 1 ? 1 : 7, index);
        if (jumping) {
            FdRole(target, d.FigureCode, x + 10, y + 35, kRoleJumpGround, 8, look, frame, facing, petAction, index);
            FdRole(target, d.FigureCode, x + 10, y - d.JumpHeight + 25, kRoleJumpFigure, 8, look, frame, facing,
                   petAction, index);
        } else {
            FdRole(target, d.FigureCode, x + 10, y + 25, kRoleNormal, 8, look, frame, facing, petAction, index);
        }
    }
    if (jumping && !hideFigure) FdJumpLabel(f, target, d.FighterId == ownId, x, y - d.JumpHeight - 60);
    if (!hideFigure) {
        // The two aura sheets of a fighter's appearance have no known picture: no aura
        // is drawn in battle.
        FdKindEffects(f, index);
    }
}

// Draws the rider in the place of the carrier: index is the carrier's display entry and linked the
// rider's. Facing comes before frame and y before x, the reverse of DrawFighter; as all are
// int32_t, the compiler does not notice a swap.
void DrawCarriedRider(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t linked, int32_t index, int32_t facing,
                      int32_t frame, int32_t y, int32_t x) {
    (void)jq;
    const Human& carrier = f.Display(index);
    if (carrier.Hidden) return;
    const Human& rider = f.Display(linked);
    int32_t base = 7;
    // The pose follows the carrier's state and art phase by the same mapping that DrawFighter uses
    // for players, so the two should be changed together. The body code comes from the rider and
    // the worn items from the carrier's owner.
    const uint8_t s = carrier.ActionState;
    if (s == 1) base = 1;
    else if (s == 2) base = 5;
    else if (FdAttackState(s)) {
        base = carrier.ArtPhase == 1 ? 2 : carrier.ArtPhase == 2 ? 4 : carrier.ArtPhase == 3 ? 3 : 7;
        if (carrier.ArtPhase == 2) frame = carrier.AnimCounter % 12;
    } else if (FdIn(s, 4, 6)) base = 4;
    const int32_t action = FighterAction(f, base, index);
    if (rider.FigureCode == 0) return;
    const int32_t ownId = Context().OwnCharacter().OwnId();
    // The test for a nonzero id keeps a carrier with OwnerId 0 from passing as the player's own
    // while the own id is still 0.
    const bool own = carrier.OwnerId == ownId && ownId != 0;
    const Tqo_Man* man = own ? (ManManager() ? ManManager()->OwnAvatar() : nullptr) : FdVisible(carrier.OwnerId);
    // The own avatar stands in the world whenever a battle runs; another owner that is not
    // among the visible characters draws no rider.
    if (!man) return;
    const std::array<uint16_t, 3> look = FdAppearance(*man);
    if (carrier.JumpKind) {
        // For the own rider, kind 2 reads the statuses of the linked fighter; for others, kind 0
        // reads those of the carrier.
        const int32_t colour = FighterColour(f, own ? 2 : 0, index);
        FdRole(target, rider.FigureCode, x, y + 10, RoleFlags{0, 1, 0, 0, 1, 1}, colour, look, frame, facing, action,
               index);
        FdRole(target, rider.FigureCode, x, y - rider.JumpHeight, kRoleJumpFigure, colour, look, frame, facing,
               action, index);
        FdJumpLabel(f, target, own, x, y - carrier.JumpHeight - 60);
        return;
    }
    // A standing rider that is not the player's own, or not on a 38179, gets the fixed colour 7
    // and shows neither highlight nor statuses.
    const int32_t colour = (own && carrier.CharId == 38179) ? FighterColour(f, 2, index) : 7;
    FdRole(target, rider.FigureCode, x, y, kRoleNormal, colour, look, frame, facing, action, index);
}

void DrawFireEffect(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t trigger, int32_t x, int32_t y) {
    TMyImage* fire = jq.Pictures.Fire.get();
    TMyImage* wood = jq.Pictures.Wood.get();
    (void)f;
    // Wood at rest, or no wood sheet at all, lets the fire start. Fire that is already burning is
    // not stopped when wood begins.
    FdStepEffect(fire, !wood || wood->FrameCounter == 0, trigger);
    if (!fire || fire->FrameCounter == 0) return;
    const int32_t c = fire->FrameCounter;
    fire->DrawFrameAdditive(target, 0, c % 10, 0, 0, 280, 210, x, y);
    fire->FrameCounter = static_cast<uint16_t>(c + 1);
    // The counter starts at 1 and is reset on reaching 18, where 18 / 2 = 9 exceeds 8. One run is
    // thus 17 draws, showing pictures 1 to 9 and then 0 to 7.
    if ((fire->FrameCounter / 2) % 10 > 8) fire->FrameCounter = 0;
}

void DrawSmokeEffect(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t trigger, int32_t x, int32_t y,
                     bool blended) {
    TMyImage* smoke = jq.Pictures.Smoke.get();
    TMyImage* wood = jq.Pictures.Wood.get();
    (void)f;
    // Starts under the same condition as the fire, so this too has to be called before
    // DrawWoodEffect in a drawing pass.
    FdStepEffect(smoke, !wood || wood->FrameCounter == 0, trigger);
    if (!smoke || smoke->FrameCounter == 0) return;
    const int32_t c = smoke->FrameCounter;
    if (blended) smoke->DrawFrameAlpha(target, 0, (c / 2) % 7, 0, 0, 568, 516, x, y, 200);
    else smoke->DrawFrameAdditive(target, 0, (c / 2) % 7, 0, 0, 568, 516, x, y);
    smoke->FrameCounter = static_cast<uint16_t>(c + 1);
    // The reset comes at counter 12, as 12 / 2 = 6. A run has 11 draws and shows pictures 0 to 5,
    // mostly for two draws each.
    if ((smoke->FrameCounter / 2) % 7 > 5) smoke->FrameCounter = 0;
}

void DrawWoodEffect(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t trigger, int32_t x, int32_t y) {
    TMyImage* wood = jq.Pictures.Wood.get();
    // Wood waits for no other effect; while its counter is not 0, it holds back new smoke and
    // fire.
    FdStepEffect(wood, true, trigger);
    if (!wood || wood->FrameCounter == 0) {
        f.WoodRunning = 0;
        return;
    }
    const int32_t c = wood->FrameCounter;
    wood->DrawFrame(target, f.FightKind, 0, (c / 2) % 8, 0, 0, 980, 730, x, y, 1, 0);
    wood->FrameCounter = static_cast<uint16_t>(c + 1);
    // The run ends at counter 14, where 14 / 2 = 7, after 13 draws of pictures 0 to 6. WoodRunning
    // is set after this reset, so it already drops to 0 with the last picture.
    if ((wood->FrameCounter / 2) % 8 == 7) wood->FrameCounter = 0;
    f.WoodRunning = wood->FrameCounter != 0 ? 1 : 0;
}

// Must run after the fighters have been drawn: the frame and position used are those that part 0
// of creature 50002 stored last. Side-2 slot 0 is that part, so nothing is drawn once it is absent
// or fallen. Smoke goes before wood here too, so that both can start on the same frame.
void DrawCreatureEffects(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target) {
    if (f.FightKind != 8) return;
    const Human& h = f.S2(0);
    if (!h.Present || h.CharId != 50002 || h.Fallen) return;
    DrawSmokeEffect(jq, f, target, f.CreatureFrame, f.CreatureX - 397, f.CreatureY - 53, true);
    DrawWoodEffect(jq, f, target, f.CreatureFrame, f.CreatureX - 500, f.CreatureY - 350);
}

}  // namespace qc
