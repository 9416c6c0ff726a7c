// The war-mode sub-codes that keep what lies on the war map: items on cells, the five
// placed skill effects, the units' lives, states and the host role, the teammates'
// minimap markers and the replay of a skill cooldown.
#include <algorithm>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/not_built.h"
#include "base/random.h"
#include "battle/record/fight_effects.h"
#include "battle/record/jq_fight.h"
#include "battle/war/war_handlers.h"
#include "battle/war/war_receiver.h"
#include "battle/war/war_shop.h"
#include "battle/war/war_screen.h"
#include "battle/war/war_state.h"
#include "core/client_context.h"
#include "core/services/message_log_service.h"
#include "engine/tables/item_table.h"

namespace qc {
namespace {

// Decodes the payloads about the war map and stores them in WarMode(), in the side-2 units of the
// running battle or on the war screen. Placed effects live in WarMode() and are kept even without
// a battle, while unit lives and states need WarFight(). Effects arrive singly or as a list; the
// list clears the old ones first, and a fully read lives message clears them at its end. Ground
// item cells pass through WarMapCoord, which throws above 250 before a cell is touched.
uint8_t WarMapCoord(uint16_t v) {
    if (v > 250) throw RangeError("war map cell " + std::to_string(v) + " above 250");
    return static_cast<uint8_t>(v);
}

// The record of WarEffectSlots a skill places its effect in (1..5) and its NPC kind; 0
// for skills that place none.
int32_t WarEffectRecordOf(uint16_t skill, int32_t& npcKind) {
    // Skills 4158 and 4254 share record 5, so the later one replaces the earlier. They also share
    // their NPC kind with skill 4102, which means the kind alone does not tell the record. The
    // default leaves npcKind untouched; callers test the result for 0.
    switch (skill) {
        case 4086: npcKind = 60267; return 1;
        case 4102: npcKind = 60269; return 2;
        case 4106: npcKind = 60270; return 3;
        case 4116: npcKind = 60271; return 4;
        case 4158: case 4254: npcKind = 60269; return 5;
        default: return 0;
    }
}

void ClearWarEffects() { WarMode().WarEffectSlots.fill(WarEffectSlot{}); }

void DropWarUnitOrders(TJq_Fight& f) {
    // The count is capped at the number of slots, so the loop stays inside the side whatever
    // Side2Count holds.
    for (int32_t s = 0; s < std::min<int32_t>(f.Side2Count, TJq_Fight::kSideSlots); ++s) {
        Human& u = f.S2(s);
        if (!u.Present) continue;
        u.TargetIndex = -1;
        u.TargetKind = 0;
        u.ActionState = 0;
        u.ActionPending = 0;
    }
}

}  // namespace

// The message replaces what the cell held; counts are not added up. The cell is stored without a
// battle too, and only the display flag needs one.
void WarGroundItems(PayloadReader& r) {
    const uint16_t item = r.UInt16();
    const uint8_t x = WarMapCoord(r.UInt16()), y = WarMapCoord(r.UInt16());
    const uint8_t count = r.Byte();
    WarGroundItem& g = WarMode().GroundItem(x, y);
    g.ItemId = item;
    g.Count = count;
    if (TJq_Fight* f = WarFight()) f->Command.ShowGroundItems = 1;
}

void WarItemPickedUp(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const uint16_t item = r.UInt16();
    const uint8_t x = WarMapCoord(r.UInt16()), y = WarMapCoord(r.UInt16());
    TJq_Fight* f = WarFight();
    if (IsWarUnitId(id) || !f) return;
    // The cell is emptied only for a side-1 fighter in use. Unit ids and unknown ids leave the
    // item lying.
    if (WarPresentSide1(*f, id, f->Side1Count) < 0) return;
    // Only a pickup by the fighter in side-1 slot 0 is noted in the log. An item without a table
    // row is noted with an empty name.
    if (id == f->S1(0).FighterId) {
        const uint16_t row = ItemIndexOfId(item);
        const ByteString name = row != 0 ? ItemTable()[row].Name.Str() : ByteString();
        Context().MessageLog().AddNote(("捡到" + name).substr(0, 68), 0);
    }
    WarMode().GroundItem(x, y) = WarGroundItem{};
}

void WarHostFlag(PayloadReader& r) {
    const uint8_t flag = r.Byte();
    TJq_Fight* f = WarFight();
    if (!f) return;
    f->NpcHost = flag == 1;
    // Orders are dropped whether the role is gained or lost, so no present unit keeps a target
    // from before the change.
    DropWarUnitOrders(*f);
}

// Reads exactly 7 bytes before anything is decided, which is the entry size WarEffectList cuts.
// Skills that place no effect are then ignored.
void WarEffectPlaced(PayloadReader& r) {
    const uint16_t x = r.UInt16(), y = r.UInt16(), skill = r.UInt16();
    const uint8_t value = r.Byte();
    int32_t npcKind = 0;
    const int32_t record = WarEffectRecordOf(skill, npcKind);
    if (record == 0) return;
    WarEffectSlot& e = WarMode().WarEffectSlots[static_cast<size_t>(record)];
    e.NpcKind = npcKind;
    e.X = x;
    e.Y = y;
    e.Value = value;
    if (record == 1) WarMode().WarEffectRandom[0] = Random().Next(30);
    if (record == 3) WarMode().WarEffectRandom[1] = Random().Next(30);
}

void WarEffectCleared(PayloadReader& r) {
    // The position is read only to reach the skill. A record holds one effect, so the skill alone
    // finds the one to clear.
    r.UInt16();
    r.UInt16();
    const uint16_t skill = r.UInt16();
    int32_t npcKind = 0;
    const int32_t record = WarEffectRecordOf(skill, npcKind);
    if (record == 0) return;
    WarEffectSlot& e = WarMode().WarEffectSlots[static_cast<size_t>(record)];
    e.NpcKind = e.X = e.Y = e.Value = 0;
}

void WarEffectList(PayloadReader& r) {
    // Cleared before reading, so an empty list leaves no effect placed.
    ClearWarEffects();
    while (!r.AtEnd()) {
        if (!r.Holds({7})) return;  // refused; the effects before stay placed
        const ByteString entry = r.Bytes(7);
        PayloadReader e(entry);
        WarEffectPlaced(e);
    }
}

void WarUnitLives(PayloadReader& r) {
    TJq_Fight* f = WarFight();
    // Indexed by base 1 to 7, with entry 0 unused. It holds the slot of the base's living unit, or
    // -1 when the message named none.
    std::array<int32_t, 8> remembered{};
    remembered.fill(-1);
    while (!r.AtEnd()) {
        if (!r.Holds({24})) return;  // refused; the lives before stay set
        const ByteString entry = r.Bytes(24);
        PayloadReader e(entry);
        const int32_t id = ReadWarId(e);
        const int32_t life = e.Int32();
        e.Skip(4);
        const int32_t most = e.Int32();
        if (life < 0 || most < 0) throw RangeError("negative war unit life");
        const int32_t s = WarUnitSlot(id);
        // Without a battle the entries are still read and checked, but nothing is stored.
        if (!f) continue;
        Human& u = f->S2(s);
        u.Life = life;
        u.MaxLife = most;
        const int32_t base = WarBaseOfKind(u.CharId);
        if (life >= 1 && base != 0) remembered[static_cast<size_t>(base)] = s;
    }
    // Every base of the own map is refreshed, including those without a living unit. On map 17002
    // with only base 2 alive in slot 5, the calls are slot 5 with its life for base 2, then slot 0
    // with life 0 for base 3.
    if (f)
        for (const int32_t base : WarBasesOfMap(WarOwnMap())) {
            const int32_t s = remembered[static_cast<size_t>(base)];
            if (s >= 0) WarShowStructureDamage(s, f->S2(s).Life, base);
            else WarShowStructureDamage(0, 0, base);
        }
    // Reached only when all entries were read; a refused message returns earlier and leaves bases
    // and effects as they were.
    ClearWarEffects();
}

std::vector<int32_t> WarBasesOfMap(int32_t map) {
    switch (map) {
        case 17001: return {1};
        case 17002: return {2, 3};
        case 17003: return {4, 5};
        case 17340: return {6, 7};
        default: return {};
    }
}

void WarShowStructureDamage(int32_t slot, int32_t life, int32_t base) {
    if (WarkindForm()) WarkindForm()->ShowStructureDamage(slot, life, base);
}

void WarShowShop(int32_t zoneKind) { OpenDotaStore(static_cast<uint8_t>(zoneKind)); }

void WarLoadEffectPictures() {
    if (TJq_Fight* f = WarFight()) LoadWarEffectPictures(*f);
}

void WarUnitStates(PayloadReader& r) {
    TJq_Fight* f = WarFight();
    if (!f) {
        // Consumes the payload, as there are no units to apply it to.
        r.Skip(r.Remaining());
        return;
    }
    while (!r.AtEnd()) {
        const ByteString entry = r.Bytes(16);
        PayloadReader e(entry);
        const int32_t id = ReadWarId(e);
        Human& u = f->S2(WarUnitSlot(id));
        // The entry is the unit's full set of states, so the old ones go first; a state not named
        // again ends here.
        u.Buffs.fill(0);
        for (int i = 0; i < 12; ++i) {
            const uint8_t b = e.Byte();
            // A zero is an unused place, not an end mark; the bytes after it still count.
            if (b == 0) continue;
            if (b > 74) throw RangeError("war unit state " + std::to_string(b) + " above 74");
            u.Buffs[b] = 1;
        }
    }
}

void WarTeammatePositions(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const uint16_t x = r.UInt16(), y = r.UInt16();
    const uint8_t map = r.Byte();
    // The byte is the map's offset from 17000, so 1 means map 17001.
    if (Tuvo_Warkind_19_Form* screen = WarkindForm()) screen->MoveMapMarker(id, x, y, 17000 + map);
}

void WarSkillCooldown(PayloadReader& r) {
    const uint8_t slot = r.Byte();
    Tuvo_Warkind_19_Form* screen = WarkindForm();
    if (!screen || !WarFight() || slot < 1 || slot > 4) return;
    const WarSkillSlot& s = screen->SkillSlots[slot];
    // Only slots of kind 1, which the hover text labels as passive, are replayed here.
    if (s.Kind != 1) return;
    // Checked first so that the cast to 16 bits cannot change the id.
    if (s.SkillId < 0 || s.SkillId > 65535) throw RangeError("war skill id " + std::to_string(s.SkillId));
    screen->SkillUsed(static_cast<uint16_t>(s.SkillId));
}

// Two id ranges join into one numbering: 60328 gives 1, 60332 gives 5, 60880 gives 6 and 60881
// gives 7.
int32_t WarBaseOfKind(int32_t kind) {
    if (kind >= 60328 && kind <= 60332) return kind - 60327;
    if (kind == 60880 || kind == 60881) return kind - 60874;
    return 0;
}

// The Present test keeps an id left in an unused slot from matching, and the count is capped at
// the number of slots.
int32_t WarPresentSide1(TJq_Fight& f, int32_t id, int32_t count) {
    const int32_t n = std::min<int32_t>(count, TJq_Fight::kSideSlots);
    for (int32_t s = 0; s < n; ++s)
        if (f.S1(s).Present && f.S1(s).FighterId == id) return s;
    return -1;
}

}  // namespace qc
