/*
 * Writes the values a battle message reports into the fighter records. Most handlers walk
 * fixed-size entries, turn each id into a slot of side 1 (ids below 100,000,000) or side 2, and
 * skip an entry whose fighter is not found. Life reports do the most: they update the damage
 * display, the falls, the own character and the money note, and may ask for a result check. Hit
 * results set labels and marks on the fighter, and one of those marks is later counted down by the
 * life reports. Where the local fighter or the NPC host must answer, the record is changed first
 * and the command sent after it.
 */
#include "battle/link/value_messages.h"

#include <string>

#include "base/errors.h"
#include "base/not_built.h"
#include "battle/ai/fight_ai.h"
#include "battle/link/battle_receiver.h"
#include "battle/move/fight_sender.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/war_structures.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/fight_result.h"
#include "battle/rules/fighters_tick.h"
#include "battle/move/fighter_move.h"
#include "core/client_context.h"
#include "engine/tables/npc_table.h"
#include "engine/texts/game_texts.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// NPC 60393 turns to AI kind 7 once its life is down to a fifth; its AI record is made
// afresh and copied to the fighter.
void EnrageAtLowLife(TJq_Fight& f, int32_t slot) {
    Human& h = f.S2(slot);
    // The fifth is a whole-number division: with a full life of 1004 the change comes at 200. The
    // test for kind 7 lets it happen only once, so later hits do not reset the AI record.
    if (h.CharId != 60393 || h.Life > h.MaxLife / 5 || h.AiKind == 7) return;
    h.AiKind = 7;
    InitFighterAi(f, slot);
    h.AiRecord = f.AiRecords.at(static_cast<size_t>(slot));
}

// The side-1 walk: the first present slot below Side1Count with the id (ids of side 2
// are never found by it).
int32_t FindSide1Slot(TJq_Fight& f, int32_t id) {
    // Ids from 100,000,000 up belong to side 2, so the walk is spared.
    if (id >= 100000000) return -1;
    for (int32_t i = 0; i < f.Side1Count && i < TJq_Fight::kSideSlots; ++i)
        if (f.S1(i).Present && f.S1(i).FighterId == id) return i;
    return -1;
}

// The side-2 slot of the id when the fighter there is present with that id.
int32_t FindSide2Slot(TJq_Fight& f, int32_t id) {
    // The slot is worked out from the id alone, so it may by now be empty or hold another fighter;
    // the comparison below rejects both cases.
    const int32_t slot = Side2SlotOfId(id);
    const Human& h = f.S2(slot);
    return h.Present && h.FighterId == id ? slot : -1;
}

// The standard look-up as a fighter record, null when not found.
Human* FindFighter(TJq_Fight& f, int32_t id) {
    const int32_t slot = FindFighterById(f, id);
    // The side is chosen by the same id limit as in the look-up, because a slot number alone does
    // not tell which side it counts on. The pointer leads into the battle record itself, so writes
    // through it take effect there.
    if (slot < 0) return nullptr;
    return &f.Side(id < 100000000 ? 1 : 2, slot);
}

void ReinitAi(TJq_Fight& f, int32_t slot) {
    // The AI records are held by side-2 slot and the fighter carries its own copy, so the copy
    // must be renewed after each fresh start.
    InitFighterAi(f, slot);
    f.S2(slot).AiRecord = f.AiRecords[static_cast<size_t>(slot)];
}

// State 20 is a two-step state: every second life change ends it, on the record and on
// its display copy.
void StepStateMark4(TJq_Fight& f, Human& h) {
    if (h.StateMark4 != 20) return;
    // HandleHitResults starts the state with the auxiliary mark at 0. The first life change turns
    // it to 1 and returns below; the second turns it back to 0 and clears the state.
    h.StateMark4Aux = h.StateMark4Aux ? 0 : 1;
    if (h.StateMark4Aux != 0) return;
    h.StateMark4 = 0;
    for (int32_t i = 0; i < TJq_Fight::kDisplaySlots; ++i) {
        Human& d = f.Display(i);
        if (d.Present && d.FighterId == h.FighterId) {
            d.StateMark4 = 0;
            break;
        }
    }
}

// Must run before the new life is stored, since it compares with the old one. A fall from 500 to
// 380 gives a last damage of 120, a rise from 380 to 500 gives -120, and an equal life sets
// neither overlay.
void ShowLifeChange(Human& h, int32_t life) {
    if (h.Life > life) h.OverlayFrameA = 1;
    if (h.Life < life) h.OverlayFrameB = 1;
    h.LastDamage = h.Life - life;
}

// A kind-26 player reported at 0 stays standing; the first NPC aiming at it lets go of
// it and leaves its chase (AI mode 0).
void FreeNpcAimingAt(TJq_Fight& f, const Human& h) {
    for (int32_t i = 0; i < f.ActiveSlots; ++i) {
        Human& d = f.Display(i);
        // Only a present, standing and visible side-2 fighter with a target goes on; the target
        // test also keeps -1 from being used as a display index below.
        if (!d.Present || d.Fallen || d.Hidden != 0 || d.FighterId <= 100000000 || d.TargetIndex < 0) continue;
        if (f.Display(d.TargetIndex).CharId != h.FighterId) continue;
        // The display list is rebuilt from the sides: the record lets go as well.
        Human& r = i < f.Side1Count ? f.S1(i) : f.S2(i - f.Side1Count);
        // The display list holds side 1 first and side 2 after it: with 3 fighters in side 1,
        // display place 5 is side-2 slot 2. Both copies are changed together, or the next rebuild
        // would bring the old target back.
        d.TargetIndex = r.TargetIndex = -1;
        d.BehaviourMode = r.BehaviourMode = 0;
        return;
    }
}

// In these battles a life report does not ask for a result check.
bool WarKind(const TJq_Fight& f) {
    const uint8_t k = f.FightKind;
    return k == 5 || k == 11 || k == 13 || k == 15 || (f.WarMapId >= 9601 && f.WarMapId <= 9603);
}

}  // namespace

// ---- 214, 215, 217 -----------------------------------------------------------------------

void HandleFighterCamps(TJq_Fight& f, const FightPayload& p) {
    const int64_t m = p.Length() / 5;
    for (int64_t k = 0; k < m; ++k) {
        const int64_t b = 1 + 5 * k;
        Human* h = FindFighter(f, p.Int32(b));
        if (!h) continue;
        h->Camp = p.Byte(b + 4);
        RaiseCampCount(f, h->Camp);
    }
    // The count waits until all entries are applied, as one message can move several fighters
    // between camps.
    CountFightersByCamp(f);
    f.ResultCheckDue = 1;
    f.FightersChanged = 1;
}

void HandleFighterAction(TJq_Fight& f, const FightPayload& p) {
    const int32_t id = p.Int32(1);
    Human* found = FindFighter(f, id);
    if (!found) return;
    Human& h = *found;
    const bool side1 = id < 100000000;
    if (side1) {
        // The last two digits of the map number are dropped, so 380215 belongs to group 3802.
        const int32_t group = f.WarMapId / 100;
        if (f.FightKind == 14 && (group == 3802 || group == 3803 || group == 3809)) ++h.ActionCount;
        if (h.MaskKind != 0) h.MaskBlink = 1;
        // The local fighter, slot 0, keeps its condition; every other fighter that acts loses it.
        if (&h != &f.S1(0)) h.Condition = 0;
    } else {
        h.Condition = 0;
    }
    const uint8_t action = p.Byte(5);
    // Side 1 knows no action 16 of its own: it plays as an attack.
    h.ActionState = side1 && action == 16 ? 3 : action;
    h.ArtPhase = p.Byte(6);
    h.ArtId = p.Int32(7);
    h.ArtStyle = p.Byte(11);
    // The message gives the Y value before the X value, for the target as for the area.
    h.TargetY = p.Byte(12);
    h.TargetX = p.Byte(13);
    h.AreaY = p.Byte(14);
    h.AreaX = p.Byte(15);
    h.Facing = p.Byte(16);
    // Only side 2 has its gauge emptied by the announced action; on side 1 it is left alone.
    if (!side1) h.Gauge = 0;
}

void HandleFighterValues(TJq_Fight& f, const FightPayload& p) {
    // The values are not used by this client; the entries are only looked up.
    const int64_t m = (p.Length() - 1) / 8;
    for (int64_t k = 0; k < m; ++k) (void)FindFighterById(f, p.Int32(2 + 8 * k));
}

// ---- 216 ---------------------------------------------------------------------------------

void HandleFighterLives(TJq_Fight& f, const FightPayload& p) {
    // An empty message ends here, before the money note and the result check, which would
    // otherwise run even without an entry.
    if (p.Length() == 0) return;
    // One byte stands before the entries: a length of 17 gives two, at 2 and 10.
    const int64_t m = (p.Length() - 1) / 8;
    for (int64_t k = 0; k < m; ++k) {
        const int64_t b = 2 + 8 * k;
        const int32_t id = p.Int32(b);
        int32_t life = p.Int32(b + 4);
        const int32_t slot = FindFighterById(f, id);
        if (slot < 0) continue;
        if (id < 100000000) {
            Human& h = f.S1(slot);
            if (life == 0 && f.FightKind == 26) {
                // The reported 0 is replaced by the life the fighter already has, so the steps
                // below see no damage, and the own character is given this life too.
                life = h.Life;
                FreeNpcAimingAt(f, h);
            } else if (life == 0 && f.FightKind == 31) {
                return;  // the server ends this battle itself: no note, no result check
            }
            // A record already at 0 is not raised again by a later report; only the own character
            // below still follows it.
            if (h.Life > 0) {
                ShowLifeChange(h, life);
                for (size_t j = 0; j < 4; ++j)
                    if (h.GuardFlags[j] != 0) {
                        // The guarded amount is taken off the damage, not off the life, and is
                        // used up at once: a loss of 120 with 50 guarded leaves a last damage of
                        // 70. It must follow ShowLifeChange, which sets the number afresh.
                        h.LastDamage -= h.GuardAmounts[j];
                        h.GuardAmounts[j] = 0;
                    }
                h.Life = life;
                // A life above the known maximum raises the maximum: 850 against 800 makes it 850.
                // Side 2 has no such step.
                if (h.Life > h.MaxLife) h.MaxLife = h.Life;
                h.DamageNumberTicks = 1;
                StepStateMark4(f, h);
                // Called for every life change, not only at 0, so the new life has to be stored
                // before it.
                MarkFighterFallen(f, slot, 1);
            }
            // The own character follows its fighter's reported life even when the record
            // already stands at 0.
            if (slot == 0 && f.FightKind != 11 && f.FightKind != 13 && f.FightKind != 15 && OwnRole()) {
                OwnRole()->Qi = life;
                if (OwnRole()->AvatarLink()) OwnRole()->AvatarLink()->SetQi(life);
            }
            f.StatusChanged = 1;
        } else {
            Human& h = f.S2(slot);
            // A side-2 fighter already at 0 ignores further reports, so its fall is not handled a
            // second time.
            if (h.Life <= 0) continue;
            ShowLifeChange(h, life);
            h.Life = life;
            h.DamageNumberTicks = 1;
            StepStateMark4(f, h);
            DamageSiegeBuilding(f, slot, life);
            if (h.CharId == 60393) EnrageAtLowLife(f, slot);
            MarkFighterFallen(f, slot, 2);
        }
    }
    Human& own = f.S1(0);
    const uint32_t money = OwnRole() ? OwnRole()->Money : 0;
    const uint32_t start = static_cast<uint32_t>(own.StartMoney);
    // A start value of 0 means no note at all. As the start must be below the present money, the
    // unsigned difference cannot wrap.
    if (start > 0 && start < money && !own.Fallen) {
        Context().MessageLog().AddNote("得到金钱" + std::to_string(money - start) + "两", 0);
        // Moving the start up keeps a gain from being noted twice: from 1000 to 1250 the note says
        // 250, and a later 1300 adds only 50. Money that has gone down leaves the start where it
        // was.
        own.StartMoney = static_cast<int32_t>(money);
    }
    if (!WarKind(f)) f.ResultCheckDue = 1;
}

// ---- 222 to 225, 231 ---------------------------------------------------------------------

void HandleFighterCondition(TJq_Fight& f, const FightPayload& p) {
    Human* h = FindFighter(f, p.Int32(1));
    if (h) h->Condition = p.Byte(5);
}

void HandleOwnGaugeFull(TJq_Fight& f, const FightPayload&) { f.S1(0).Gauge = 43; }

void HandleFighterScores(TJq_Fight& f, const FightPayload& p) {
    const int64_t m = p.Length() / 8;
    for (int64_t k = 0; k < m; ++k)
        if (Human* h = FindFighter(f, p.Int32(1 + 8 * k))) h->Score = p.Int32(5 + 8 * k);
}

void HandleFighterStatus(TJq_Fight& f, const FightPayload& p) {
    const int64_t m = p.Length() / 7;
    for (int64_t k = 0; k < m; ++k) {
        const int64_t b = 1 + 7 * k;
        const int32_t id = p.Int32(b);
        const uint8_t n = p.Byte(b + 4);
        // The state number indexes the status arrays below, so it is checked before any use, even
        // for a fighter that is not found.
        CheckRange<int32_t>(n, 0, 27);
        // States travel as unsigned words shifted by 30000: 30000 means 0 and 29990 means -10. The
        // highest word, 65535, gives 35535, which does not fit 16 bits, so the range is checked
        // before the value is narrowed.
        const int32_t value = int32_t{p.UInt16(b + 5)} - 30000;
        CheckRange(value, -32768, 32767);
        const int32_t slot = FindFighterById(f, id);
        if (slot < 0) continue;
        if (id < 100000000) {
            f.S1(slot).Status[n] = static_cast<int16_t>(value);
            Human& own = f.S1(0);
            // Confusion ends: the local fighter, switched to camp 3 with a bound unit,
            // returns to its camp (whichever fighter the entry names).
            if (n == 10 && value == 0 && f.AutoMode && own.BoundIndex != -1 && f.S2(own.BoundIndex).CharId == 38179) {
                // The camp is restored before the command goes out. Clearing the mode afterwards
                // lets a second such entry pass without sending again.
                own.Camp = own.SavedCamp;
                SendFightCommand(214, 0, 0);
                f.AutoMode = 0;
            }
            // The own character keeps its own table of states, so the value is written there as
            // well, but only when the entry names the local fighter.
            if (own.FighterId == id && OwnRole()) OwnRole()->StatusSlots[n] = static_cast<int16_t>(value);
            f.StatusChanged = 1;
        } else {
            Human& h = f.S2(slot);
            // In battles of kind 9, and for these NPCs in any battle, reported states are passed
            // over and the old ones stay.
            if (f.FightKind == 9 || (h.CharId >= 57000 && h.CharId <= 57038)) continue;
            h.Status[n] = static_cast<int16_t>(value);
        }
    }
}

void HandleFighterFacings(TJq_Fight& f, const FightPayload& p) {
    const int64_t m = p.Length() / 5;
    for (int64_t k = 0; k < m; ++k)
        if (Human* h = FindFighter(f, p.Int32(1 + 5 * k))) h->Facing = p.Byte(5 + 5 * k);
}

// ---- 238, 245, 247, 248 ------------------------------------------------------------------

void HandleFighterGroupValues(TJq_Fight& f, const FightPayload& p) {
    const int64_t m = p.Length() / 14;
    for (int64_t k = 0; k < m; ++k) {
        const int64_t b = 1 + 14 * k;
        const int32_t slot = FindSide1Slot(f, p.Int32(b));
        if (slot < 0) continue;
        Human& h = f.S1(slot);
        h.FormationWords[0] = 0;
        h.FormationWords[2] = static_cast<int16_t>(p.UInt16(b + 4));
        h.FormationWords[3] = static_cast<int16_t>(p.UInt16(b + 6));
        h.FormationWords[4] = static_cast<int16_t>(p.UInt16(b + 8));
        const uint16_t v11 = p.UInt16(b + 10);
        h.FormationWords[11] = static_cast<int16_t>(v11 == 3800 ? 2307 : v11);
        // The group number is scaled and moved by one: 12 becomes 1201. Even 65535 stays well
        // within 32 bits, and a sent 0 becomes 1, so a group is never 0 here.
        h.FormationGroup = int32_t{p.UInt16(b + 12)} * 100 + 1;
        // If the local fighter holds a formation value of another group, it gives that value up
        // and reports the change. A value of 0 means none is held, and nothing is sent.
        if (slot == 0 && h.FormationValue != 0 && h.FormationValue != h.FormationGroup) {
            h.FormationValue = 0;
            SendFightCommand(236, 0, 0);
        }
    }
    f.LocalMoved = 1;
}

void HandleTallyHolder(TJq_Fight& f, const FightPayload& p) {
    const int32_t slot = FindSide1Slot(f, p.Int32(1));
    // This only sets the mark; it takes it from no other fighter.
    if (slot >= 0) f.S1(slot).HoldsTally = 1;
}

void HandleNpcAiKind(TJq_Fight& f, const FightPayload& p) {
    const int32_t id = p.Int32(1);
    const int32_t slot = Side2SlotOfId(id);
    // The kind is stored before the AI record is made afresh, so the new record starts with the
    // fighter's new kind in place.
    if (FindSide2Slot(f, id) >= 0) f.S2(slot).AiKind = p.Byte(5);
    ReinitAi(f, slot);
}

void HandleFollowerLevels(TJq_Fight& f, const FightPayload& p) {
    const int64_t m = p.Length() / 7;
    for (int64_t k = 0; k < m; ++k) {
        const int64_t b = 1 + 7 * k;
        const int32_t slot = FindSide2Slot(f, p.Int32(b));
        if (slot < 0) continue;
        Human& h = f.S2(slot);
        h.FollowerLevel = p.UInt16(b + 4);
        h.AiKind = p.Byte(b + 6);
        // The follower's name when its owner is in view with one; an owner without a
        // follower keeps the NPC record's name.
        const Tqo_Man* owner = ManManager() ? ManManager()->Find(h.OwnerId) : nullptr;
        // A bodyguard takes precedence; the escort cart is looked at only when there is none.
        const Tqo_Car* car = owner ? (owner->Bodyguard ? owner->Bodyguard.get() : owner->EscortCart.get()) : nullptr;
        // Names are cut to 20, whichever source they come from. With neither a follower nor a
        // table row for the NPC, the name stays as it was.
        if (car) h.Name = CutText(car->GetName(), 20);
        else if (static_cast<size_t>(h.NpcIndex) < NpcTable().size())
            h.Name = CutText(NpcTable()[static_cast<size_t>(h.NpcIndex)].NpcName(), 20);
        // Level 12 gives a full life of 700, and level 0 still gives 100. The present life is not
        // touched. The AI record is remade last, after the level, the kind and this maximum are
        // set.
        h.MaxLife = int32_t{h.FollowerLevel} * 50 + 100;
        ReinitAi(f, slot);
    }
}

// ---- 239 ---------------------------------------------------------------------------------

namespace {

// States 48 to 58 pick entries 0 to 10.
const auto kUltimateArtNames = TextPointers(MartialArtNamesA);
// States count from 70: 70 is entry 0, 71 and 72 are entries 1 and 2, and 74 to 83 are entries 4
// to 13. State 73 shows no label and only sets a show code.
const auto kInnerArtLabels = TextPointers(InnerPowerEffectNames);

// The position is taken from the fighter's pixels at this moment and stored, so the label does not
// follow a later move by itself. Each kind of label has its own fields, and a new one replaces
// only the old one of its kind.
void SetLabel(ByteString& text, int32_t& x, int32_t& y, uint8_t& shown, const ByteString& value, int32_t dx, int32_t dy,
              const Human& h) {
    text = CutText(value, 30);
    x = h.PixelX + dx;
    y = h.PixelY + dy;
    shown = 1;
}

void MissLabel(Human& h) { SetLabel(h.MissText, h.MissX, h.MissY, h.MissShown, "未命中", 110, -12, h); }

// State 11: the fighter turns toward the fighter of its side whose id stands in bytes 6
// to 9 of the message (entry 1's id; a single entry reads 0 and finds nobody); the
// local fighter's turn, and on side 2 the host's, is reported.
void HandleFighterFacingState(TJq_Fight& f, uint8_t sideFlag, uint8_t state, const FightPayload& p, int32_t index) {
    if (state != 11) return;
    const int32_t id = p.Int32(6);
    const int32_t side = sideFlag == 0 ? 1 : 2;
    const int32_t count = side == 1 ? f.Side1Count : f.Side2Count;
    for (int32_t i = 0; i < count && i < TJq_Fight::kSideSlots; ++i) {
        const Human& t = f.Side(side, i);
        // The walk covers the fighter's own side only and ends at the first match, so one entry
        // causes at most one report. Without a match the facing stays.
        if (!t.Present || t.FighterId != id) continue;
        Human& h = f.Side(side, index);
        h.Facing = GetFacingToward(t.PixelX, t.PixelY, h.PixelX, h.PixelY, h.Facing);
        if (side == 1 && index == 0) SendFightCommand(231, 0, 0);
        if (side == 2 && f.NpcHost) SendFightCommand(231, 0, 1);
        return;
    }
}

}  // namespace

void HandleHitResults(TJq_Fight& f, const FightPayload& p) {
    const int64_t m = p.Length() / 5;
    for (int64_t k = 0; k < m; ++k) {
        const int64_t b = 1 + 5 * k;
        const int32_t id = p.Int32(b);
        const uint8_t state = p.Byte(b + 4);
        // State 0 carries no result, so it is dropped before the look-up.
        if (state == 0) continue;
        const int32_t slot = FindFighterById(f, id);
        if (slot < 0) continue;
        if (id < 100000000) {
            Human& h = f.S1(slot);
            // The tests are not exclusive, and one state can do several things: 17 shows the miss
            // label and also sets a show code below.
            if (state >= 1 && state <= 19) MissLabel(h);
            if (state == 47) SetLabel(h.DualText, h.DualX, h.DualY, h.DualShown, "双手互搏", 100, 30, h);
            if (state >= 48 && state <= 58)
                SetLabel(h.UltimateText, h.UltimateX, h.UltimateY, h.UltimateShown, kUltimateArtNames[state - 48], 120, 30, h);
            if (state == 70 || (state >= 74 && state <= 83))
                SetLabel(h.InnerArtText, h.InnerArtX, h.InnerArtY, h.InnerArtShown, kInnerArtLabels[state - 70], 110, -12, h);
            if (state == 71 || state == 72)
                SetLabel(h.ArtHitText, h.ArtHitX, h.ArtHitY, h.ArtHitShown, kInnerArtLabels[state - 70], 120, 0, h);
            if (state == 44) Context().MessageLog().AddNote("小无相功.回补精气神", 2);
            if (state == 45) Context().MessageLog().AddNote("先天功.强化防御效果", 2);
            if (state == 46) Context().MessageLog().AddNote("龙象般若功.强化攻击力", 2);
            if (state == 17 || state == 19 || (state >= 21 && state <= 33) || (state >= 59 && state <= 62)) h.ShowCodeA = state;
            if (state == 18) h.StateMark2 = state;
            // Setting the auxiliary mark to 0 starts the count afresh, so the state lasts for two
            // more life changes even if it was half run down.
            if (state == 20) h.StateMark4 = state, h.StateMark4Aux = 0;
            if ((state >= 34 && state <= 46) || state == 73) h.ShowCodeB = state;
            HandleFighterFacingState(f, 0, state, p, slot);
        } else {
            Human& h = f.S2(slot);
            if (state >= 1 && state <= 19) MissLabel(h);
            if (state == 17) h.ShowCodeA = state;
            if (state == 18) h.StateMark2 = state;
            // State 19 differs by side: here it sets its own mark, on side 1 it sets a show code.
            if (state == 19) h.StateMark3 = state;
            if (state == 20) h.StateMark4 = state, h.StateMark4Aux = 0;
            HandleFighterFacingState(f, 1, state, p, slot);
            HandleHorseCapture(f, state, slot);
        }
    }
}

void CopyAvatarStatusToFighter(TJq_Fight& f, int32_t slot) {
    Human& h = f.S1(slot);
    const Tqo_Man* man = ManManager() ? ManManager()->Find(h.FighterId) : nullptr;
    // When the character is not in view, the fighter keeps all its states.
    if (!man) return;
    // The character's display bytes of status 21 to 27: 0 and 1 are copied, any other
    // value leaves the fighter's counter as it is.
    for (size_t n = 21; n <= 27; ++n) {
        // The seven marks are stored from 0, so status 21 reads mark 0 and status 27 reads mark 6.
        const uint8_t v = man->ExtraMarks[n - 21];
        if (v == 0 || v == 1) h.Status[n] = v;
    }
}

}  // namespace qc
