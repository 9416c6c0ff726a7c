// The fighters' reports of code 169: counters, name banners, the own gauge, life lists,
// poison, fighter flags and marks, status labels and the clearing of status words.
#include <algorithm>
#include <memory>
#include <string>

#include "base/errors.h"
#include "base/gbk_cut.h"
#include "base/not_built.h"
#include "battle/ai/fight_ai.h"
#include "battle/rules/fight_result.h"
#include "battle/jq_main.h"
#include "battle/link/contest_battle_messages.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "core/client_context.h"
#include "engine/texts/game_records.h"
#include "engine/texts/game_texts.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Ids below this are plain character ids. Above it an id packs a side-2 slot and an NPC kind:
// 100358066 is slot 3 (358066 / 100000) and kind 58066 (remainder by 100000).
constexpr int32_t kPlayerIdLimit = 100000000;

int32_t ReadFighterId(PayloadReader& r) {
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("a negative fighter id");
    return id;
}

// Clamps the count to the slot array, so a loop bounded by it cannot index past the last place
// even when Side1Count is larger.
int32_t Side1InUse(const TJq_Fight& f) { return std::min<int32_t>(f.Side1Count, TJq_Fight::kSideSlots); }

// The first present side-1 fighter with this id (among all 250 places), -1 none.
int32_t FirstPresentSide1(TJq_Fight& f, int32_t id) {
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i)
        if (f.S1(i).Present && f.S1(i).CharId == id) return i;
    return -1;
}

// Unlike FirstPresentSide1, this does not test Present, so a slot that still carries the own id is
// found even while marked absent.
int32_t OwnFighterIndex(TJq_Fight& f) {
    const int32_t own = OwnRole() ? OwnRole()->CharacterId : 0;
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i)
        if (f.S1(i).CharId == own) return i;
    return -1;
}

// A living fighter gets the flash, the damage difference and the fallen check. One already at zero
// just takes the new value, without flash or fallen check. LastDamage is taken before Life is
// overwritten: from 500 to 380 gives 120, and a heal gives a negative number.
void UpdateSide1Life(TJq_Fight& f, int32_t i, int32_t v) {
    Human& h = f.S1(i);
    FighterServerMarks& m = FightServer(f).S1(i);
    if (h.Life > 0) {
        if (v < h.Life) m.HurtFlash = 1;
        if (v > h.Life) m.HealFlash = 1;
        h.LastDamage = h.Life - v;
        h.Life = v;
        // The maximum follows upwards, so a reported life above it never leaves Life greater than
        // MaxLife. MarkFighterFallen comes after the write because it has to judge the new life.
        if (h.MaxLife < v) h.MaxLife = v;
        m.Changed = 1;
        MarkFighterFallen(f, i, 1);
    }
    FightServer(f).LifeChanged = 1;
    h.Life = v;
}

// Stricter than the side-1 version: a side-2 fighter at zero or below ignores the report
// completely, so a late life value cannot bring it back.
void UpdateSide2Life(TJq_Fight& f, int32_t i, int32_t v) {
    Human& h = f.S2(i);
    if (h.Life <= 0) return;
    Side2ServerMarks& m = FightServer(f).S2(i);
    if (v < h.Life) m.HurtFlash = 1;
    if (v > h.Life) m.HealFlash = 1;
    h.LastDamage = h.Life - v;
    h.Life = v;
    if (h.MaxLife < v) h.MaxLife = v;
    m.Changed = 1;
    MarkFighterFallen(f, i, 2);
}

// Display entries are matched by the full fighter id, so a side-2 fighter must be passed with its
// packed id and not its NPC kind. The first match is updated and the search ends; an unknown id
// changes nothing.
void MirrorDisplayLife(TJq_Fight& f, int32_t id, int32_t life) {
    for (int32_t d = 0; d < TJq_Fight::kDisplaySlots; ++d) {
        if (f.Display(d).FighterId == id) {
            f.Display(d).Life = life;
            return;
        }
    }
}

const auto kStatusLabels = TextPointers(TrapEffectNames);

// The martial-art name of entry n of the constant hero table (the 36 NPC fighters).
ByteString HeroArtName(int32_t n) {
    // An entry the table lacks gives an empty name, so the poison note then ends after its fixed
    // words.
    const NpcMartialRecord* hero = NpcMartialOf(n);
    return hero ? ByteString(hero->art) : ByteString();
}
// The martial-art name of entry n (1 to 23) of the constant eminent-NPC table, the
// poison-art table of the fight messages; counted from 1 as the hero table.
ByteString PoisonArtName(int32_t n) {
    if (n < 1 || n > static_cast<int32_t>(Eminent_Fight.size())) return {};
    return ByteString(Eminent_Fight[static_cast<std::size_t>(n - 1)].art);
}

// Records of five bytes, a value and then a selector. Selector 1 or 2 picks Counters[0] or
// Counters[1]; a record with another selector is consumed and dropped. The sign test comes first,
// so a negative value ends the message even under an unused selector.
void FightCounters(TJq_Fight& f, PayloadReader& r) {
    while (!r.AtEnd()) {
        const int32_t value = r.Int32();
        const uint8_t which = r.Byte();
        if (value < 0) throw RangeError("a negative battle counter");
        if (which == 1 || which == 2) FightServer(f).Counters[which - 1] = value;
    }
}

void FightBanner(TJq_Fight& f, uint8_t sub, PayloadReader& r) {
    const int32_t id = ReadFighterId(r);
    const uint8_t slot = r.Byte();
    // The slot is checked before the man is looked up, so a bad slot raises even for an unknown
    // id, and the choice of timer below can treat "neither 1 nor 2" as 3.
    if (slot < 1 || slot > 3) throw RangeError("banner slot " + std::to_string(slot));
    Tqo_Man* man = ManManager() ? ManManager()->Find(id) : nullptr;
    if (!man) return;
    // Slots 1-3 are the battle's pill timers (the berserk pill, the iron-armour pill and
    // the jogging shoes): a new timer named after its user; the fighters' tick ends it.
    std::unique_ptr<TGTime>& timer = slot == 1 ? f.BerserkPillTimer : slot == 2 ? f.IronPillTimer : f.ShoesTimer;
    // Assigning a new object frees the running timer of that slot, so a second message restarts
    // the time and replaces the name.
    timer = std::make_unique<TGTime>();
    timer->Text = man->GetName();
    if (slot == 3 && sub == 40 && f.FightKind == 13) {
        Human& first = f.S1(0);
        // The sum is tested as an int before it is narrowed to a byte: 251 becomes 255, while 252
        // raises instead of wrapping to 0. The timer set above stays in place when this raises.
        if (first.MoveRange + 4 > 255) throw RangeError("move range above 255");
        first.MoveRange = static_cast<uint8_t>(first.MoveRange + 4);
    }
}

void FightOwnCharge(TJq_Fight& f, uint8_t sub, PayloadReader& r) {
    const uint16_t value = r.UInt16();
    if (sub == 29 && f.Side1Count == 0) return;
    const int32_t own = OwnFighterIndex(f);
    if (own < 0) return;
    // Sub-code 29 caps the gauge at 1000 and sub-code 41 stores the value as sent: 1200 is kept as
    // 1000 by the first and as 1200 by the second.
    FightServer(f).S1(own).Charge = sub == 29 ? std::min<int32_t>(value, 1000) : value;
}

// Records of six bytes, an id and a 16-bit life. The display entry is updated whether or not a
// side-1 slot matched, because the display list is searched on its own.
void FightLifeList(TJq_Fight& f, PayloadReader& r) {
    while (!r.AtEnd()) {
        const int32_t id = ReadFighterId(r);
        const uint16_t life = r.UInt16();
        for (int32_t i = 0; i < Side1InUse(f); ++i) {
            if (f.S1(i).CharId == id) {
                UpdateSide1Life(f, i, life);
                break;
            }
        }
        MirrorDisplayLife(f, id, life);
    }
}

void FightLifeUpdate(TJq_Fight& f, PayloadReader& r) {
    // Eight bytes a record, an id and a 32-bit life. The division drops an incomplete tail, so
    // leftover bytes are ignored and do not raise.
    const size_t records = r.Remaining() / 8;
    for (size_t n = 0; n < records; ++n) {
        const int32_t full = ReadFighterId(r);
        const int32_t life = r.Int32();
        if (full < kPlayerIdLimit) {
            const int32_t i = FirstPresentSide1(f, full);
            if (i >= 0) UpdateSide1Life(f, i, life);
        } else if (full > kPlayerIdLimit) {
            // For 100358066 this gives index 3 and npc 58066. The packed form leaves room for
            // indexes up to 999 and more than the 250 slots, hence the check before S2 is used.
            const int32_t index = full % kPlayerIdLimit / 100000;
            const int32_t npc = full % 100000;
            if (index > 249) throw RangeError("side-2 index " + std::to_string(index));
            Human& h = f.S2(index);
            // The kind must match as well as the slot: a report for a former occupant must not
            // alter the NPC that now stands there.
            if (h.Present && h.CharId == npc) {
                // A zero from NpcLifeTimerValue means the kind has no timer, and the stored value
                // is left alone. Timer and AI refresh come before the life update, so they also
                // happen for an NPC whose life is already at zero.
                if (const int32_t t = NpcLifeTimerValue(npc)) FightServer(f).S2(index).TimerValue = t;
                if (NpcLifeRefreshesAi(npc)) {
                    FightServer(f).S2(index).AiRefresh = 1;
                    InitFighterAi(f, index);
                }
                UpdateSide2Life(f, index, life);
            }
        }
        MirrorDisplayLife(f, full, life);
    }
}

// Records of five bytes, an id and a state. State 0 cures; other states must be ones the sub-code
// knows, or the record is skipped. The status word and the server mark are written as a pair, 200
// when poisoned and 0 when cured, and must stay equal.
void FightPoison(ClientContext& c, TJq_Fight& f, uint8_t sub, PayloadReader& r) {
    static const char* const kCountdown[] = {"4", "3", "2", "1"};
    while (!r.AtEnd()) {
        const int32_t id = ReadFighterId(r);
        const uint8_t state = r.Byte();
        const int32_t i = FirstPresentSide1(f, id);
        if (i < 0) continue;
        Human& h = f.S1(i);
        FighterServerMarks& m = FightServer(f).S1(i);
        if (state == 0) {
            h.Status[5] = 0;
            m.Poison = 0;
            FightServer(f).FreeBanner(4);
            c.MessageLog().AddNote(CutGbk(h.Name + "中毒状态已解除", 34), 0);
            continue;
        }
        int step = -1;
        if (sub == 31) {
            // The position in this list picks the countdown text: state 28 starts at "4", state 31
            // is at index 2 and starts at "2". A result of 4 means not found. Sub-code 43 maps 20
            // to "4" and 21 to "3".
            static const uint8_t kStates[] = {28, 29, 31, 32};
            step = static_cast<int>(std::find(std::begin(kStates), std::end(kStates), state) - std::begin(kStates));
            if (step == 4) step = -1;
        } else if (state == 20 || state == 21) {
            step = state - 20;
        }
        if (step < 0) continue;
        h.Status[5] = 200;
        m.Poison = 200;
        FightServer(f).ReplaceBanner(4, kCountdown[step]);
        const ByteString art = sub == 31 ? HeroArtName(state) : PoisonArtName(state);
        // The art name is added after the cut, so the length limit shortens the fighter's name
        // part and never the art.
        c.MessageLog().AddNote(CutGbk(h.Name + "中了", 24) + art, 0);
    }
}

// Op 1 and op 2 set separate states that do not clear each other; another op changes nothing.
void FightFighterFlag(TJq_Fight& f, PayloadReader& r) {
    const int32_t id = ReadFighterId(r);
    const uint8_t op = r.Byte();
    const int32_t i = FirstPresentSide1(f, id);
    if (i < 0) return;
    FighterServerMarks& m = FightServer(f).S1(i);
    if (op == 1) {
        m.StateA = 1;
        m.StateAValue = 21;
    } else if (op == 2) {
        m.StateB = 1;
        m.StateBValues = {0, 0};
    }
}

// Value 1 sets the mark to 6 and value 2 removes it. The loop has no break, so all present slots
// with this id are changed.
void FightFighterMark(TJq_Fight& f, PayloadReader& r) {
    const int32_t id = ReadFighterId(r);
    const uint8_t value = r.Byte();
    if (value != 1 && value != 2) return;
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
        if (!f.S1(i).Present || f.S1(i).CharId != id) continue;
        FightServer(f).S1(i).MarkByte = value == 1 ? 6 : 0;
        FightServer(f).S1(i).MarkFlag = value == 1 ? 1 : 0;
    }
}

// Value 3 marks the fighter of the first id; 1, 2, 4, 5 and 7 mark the second. The value itself
// becomes MarkByte, the same field FightFighterMark writes, so the later message wins. Value 6 is
// not accepted here, as that mark comes from sub-code 118.
void FightFighterMark2(TJq_Fight& f, PayloadReader& r) {
    const int32_t a = ReadFighterId(r);
    const int32_t b = ReadFighterId(r);
    const uint8_t value = r.Byte();
    int32_t target = 0;
    uint8_t mark = value;
    if (value == 3) {
        target = a;
    } else if (value == 1 || value == 2 || value == 4 || value == 5 || value == 7) {
        target = b;
    } else {
        return;
    }
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
        if (!f.S1(i).Present || f.S1(i).CharId != target) continue;
        FightServer(f).S1(i).MarkByte = mark;
        FightServer(f).S1(i).MarkFlag = 1;
    }
}

void FightStatusLabel(TJq_Fight& f, PayloadReader& r) {
    const int32_t id = ReadFighterId(r);
    const uint8_t state = r.Byte();
    // The range test protects the index below, as state 1 reads label 0 and state 8 reads label 7.
    if (state < 1 || state > 8) return;
    const int32_t i = FirstPresentSide1(f, id);
    if (i < 0) return;
    FighterServerMarks& m = FightServer(f).S1(i);
    m.LabelOn = 1;
    m.LabelText = CutGbk(kStatusLabels[state - 1], 30);
    // The position is fixed when the message arrives: a fighter at pixel 400, 300 gets its label
    // at 520, 330, and a later move does not shift these values.
    m.LabelX = f.S1(i).PixelX + 120;
    m.LabelY = f.S1(i).PixelY + 30;
}

// Clears three copies of the status words: the display list, the side-1 slots and the own role.
// Leaving one out would let a cleared status survive there. Display entries are judged by
// FighterId, side-1 slots by CharId.
void ClearStatusOwnSide(TJq_Fight& f) {
    for (int32_t d = 0; d < TJq_Fight::kDisplaySlots; ++d) {
        Human& e = f.Display(d);
        if (e.Present && e.FighterId >= 0 && e.FighterId < kPlayerIdLimit) e.Status.fill(0);
    }
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
        Human& h = f.S1(i);
        if (h.Present && h.CharId >= 0 && h.CharId < kPlayerIdLimit) h.Status.fill(0);
    }
    if (OwnRole()) OwnRole()->StatusSlots.fill(0);
}

// Both lists are tested by FighterId here, since CharId on side 2 holds the bare NPC kind and
// would never exceed the limit.
void ClearStatusOtherSide(TJq_Fight& f) {
    for (int32_t d = 0; d < TJq_Fight::kDisplaySlots; ++d) {
        Human& e = f.Display(d);
        if (e.Present && e.FighterId > kPlayerIdLimit) e.Status.fill(0);
    }
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
        Human& h = f.S2(i);
        if (h.Present && h.FighterId > kPlayerIdLimit) h.Status.fill(0);
    }
}

}  // namespace

int32_t NpcLifeTimerValue(int32_t npc) {
    if (npc == 58058 || npc == 58059) return 600000;
    if (npc == 58066) return 350000;
    if (npc == 58067 || npc == 58072) return 300000;
    if (npc >= 58068 && npc <= 58071) return 320000;
    if (npc >= 58088 && npc <= 58097) return 15000;
    if (npc == 58128 || npc == 58129) return 90000;
    if (npc == 58130) return 70000;
    if (npc >= 58131 && npc <= 58135) return 50000;
    return 0;
}

// The same kinds as in NpcLifeTimerValue except 58128 and 58129, which get a timer value but keep
// their AI state. A kind added to one list needs a decision for the other.
bool NpcLifeRefreshesAi(int32_t npc) {
    return npc == 58058 || npc == 58059 || (npc >= 58066 && npc <= 58072) || (npc >= 58088 && npc <= 58097) ||
           (npc >= 58130 && npc <= 58135);
}

// Must name the same codes as the switch in HandleFighterUpdate. A code missing here is not
// reported as the battle's own; one missing there falls to the default and is dropped.
bool IsFighterUpdateSubCode(uint8_t sub) {
    switch (sub) {
        case 27: case 28: case 29: case 30: case 31: case 40: case 41: case 42: case 43: case 45:
        case 118: case 119: case 191: case 196: case 197: return true;
        default: return false;
    }
}

void HandleFighterUpdate(ClientContext& context, PayloadReader& r) {
    // The sub-code is taken off the payload before the battle is tested, so without a battle the
    // rest of the message is left unread.
    const uint8_t sub = r.Byte();
    TJq_Fight* fight = Jq() ? Jq()->Fight() : nullptr;
    if (!fight) return;
    TJq_Fight& f = *fight;
    switch (sub) {
        case 27: return FightCounters(f, r);
        case 28:
        case 40: return FightBanner(f, sub, r);
        case 29:
        case 41: return FightOwnCharge(f, sub, r);
        case 30: return FightLifeList(f, r);
        case 42: return FightLifeUpdate(f, r);
        case 31:
        case 43: return FightPoison(context, f, sub, r);
        case 45: return FightFighterFlag(f, r);
        case 118: return FightFighterMark(f, r);
        case 119: return FightFighterMark2(f, r);
        case 191: return FightStatusLabel(f, r);
        case 196: return ClearStatusOwnSide(f);
        case 197: return ClearStatusOtherSide(f);
        default: return;
    }
}

}  // namespace qc
