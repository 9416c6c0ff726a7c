/*
 * Answers whether the running battle bars an action or a supreme art, and carries server changes
 * into the own equipment and the fighters' status slots. Battle-dependent code starts from
 * FightRecord(), where null means that no battle is running. The two replacement functions write
 * the own role's equipment slot and then the avatar, so the record and the worn picture stay in
 * step. Prices of the arts come from a table, which the cost check scales by level; it deducts
 * nothing and reports an obstacle as text, with an empty text meaning none.
 */
#include "features/events/scene_rules.h"

#include "core/client_context.h"
#include "core/fighter_flag_link.h"
#include "base/errors.h"
#include "features/events/event_values.h"
#include "features/events/item_rules.h"
#include "net/msg_registry.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/own_status.h"
#include "world/qo_role.h"

namespace qc {

namespace {

void SceneNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// The loop is bounded by the array size as well as by the count, so an oversized count can't lead
// past the rows. Inactive rows are skipped, which keeps a leftover id from matching.
TFightHuman* Side1ById(TFightRecord& fr, int32_t id) {
    const int n = fr.Side1Count;
    for (int i = 0; i < n && i < TFightRecord::kSideSize; ++i) {
        TFightHuman& h = fr.Side1[static_cast<size_t>(i)];
        if (h.Active != 0 && h.Id == id) return &h;
    }
    return nullptr;
}

Tqo_Man* OwnAvatar() { return ManManager() != nullptr ? ManManager()->GetMan(0) : nullptr; }

}  // namespace

// True means refused. Kinds 0 and 3 both refuse outside battle, 3 without a note; kinds 1, 2 and 4
// refuse inside certain battles. In fight kind 10, for example, kind 1 refuses with a note while
// kind 4 lets the action pass. Unknown kinds refuse nothing.
bool CheckSceneRestriction(uint8_t kind) {
    TFightRecord* const fr = FightRecord();
    const bool battle = fr != nullptr;
    const uint8_t fk = battle ? fr->FightKind : 0;
    switch (kind) {
        case 0:
            if (!battle) SceneNote("非战斗中,无法使用");
            return !battle;
        case 1:
            if (!battle || (fk != 6 && fk != 10 && fk != 32)) return false;
            SceneNote(fk == 6 ? "武林大会,无法使用" : fk == 10 ? "门派比武,无法使用" : "模拟比武,无法使用");
            return true;
        case 2:
            if (!battle || fk == 5) return false;
            SceneNote("非总坛战,无法使用");
            return true;
        case 3:
            return !battle;
        case 4:
            if (!battle || fk != 6) return false;
            SceneNote("武林大会,无法使用");
            return true;
        default:
            return false;
    }
}

// The contest flag and the switch words are the fighters' own state byte and status words,
// which the battle keeps and writes (with the contest battles' notes).
void ApplyCombatantFlag(int32_t id, uint8_t value) { FighterFlagLinks().Get().SetFighterStateById(id, value); }

void ApplyCombatantSwitch(int32_t id, uint8_t value, int word) {
    FighterFlagLinks().Get().SetFighterFlagById(id, value, word);
}

void AdvanceCombatantFlags() { FighterFlagLinks().Get().AdvanceFighterStates(); }

// All fields are read before anything changes, so a payload that is too short throws with the old
// gun still in place. The old gun's fields are read just to reach the new ones.
void ReplaceGun(const ByteString& payload) {
    if (FightRecord() == nullptr) return;
    PayloadReader r(payload);
    const uint16_t oldId = r.UInt16();
    const int16_t oldVariant = r.Int16();
    const uint8_t oldByte = r.Byte();
    const uint16_t newId = r.UInt16();
    const int16_t newVariant = r.Int16();
    const uint8_t newByte = r.Byte();
    if (OwnRole() == nullptr) return;
    TEquipSlot& slot = OwnRole()->EquipSlots[6];
    // The old gun leaves the (locked) slot: released into its bag and that entry deleted
    // again, so the bag ends as it was.
    (void)oldId, (void)oldVariant, (void)oldByte;
    slot = TEquipSlot{};
    if (Tqo_Man* a = OwnAvatar()) a->SetWornItem(6, 0, 0, 0);
    if (newId != 0) {
        slot = TEquipSlot{static_cast<int16_t>(newId), newVariant, newByte, 0};
        if (Tqo_Man* a = OwnAvatar()) a->SetWornItem(6, static_cast<int16_t>(newId), newVariant, newByte);
    } else {
        SceneNote("火枪已损坏");
    }
}

// Unlike the gun, the kite is replaced outside battle too. A payload of one zero byte stands for
// "no new kite"; any other payload must hold id, variant and byte.
void ReplaceKite(const ByteString& payload) {
    PayloadReader r(payload);
    uint16_t newId = 0;
    int16_t newVariant = 0;
    uint8_t newByte = 0;
    if (!(payload.size() == 1 && payload[0] == '\0')) {
        newId = r.UInt16();
        newVariant = r.Int16();
        newByte = r.Byte();
    } else {
        r.Byte();
    }
    if (OwnRole() == nullptr) return;
    TEquipSlot& slot = OwnRole()->EquipSlots[3];
    slot = TEquipSlot{};
    if (Tqo_Man* a = OwnAvatar()) a->SetWornItem(3, 0, 0, 0);
    if (newId != 0) {
        slot = TEquipSlot{static_cast<int16_t>(newId), newVariant, newByte, 0};
        if (Tqo_Man* a = OwnAvatar()) a->SetWornItem(3, static_cast<int16_t>(newId), newVariant, newByte);
    } else {
        SceneNote("风筝已损坏");
    }
}

// The payload is a run of nine-byte records: kind, id, value. A negative number throws, and
// records applied before it stay applied.
void ApplyFighterStatus(const ByteString& payload) {
    TFightRecord* const fr = FightRecord();
    if (fr == nullptr) return;
    PayloadReader r(payload);
    while (!r.AtEnd()) {
        const uint8_t kind = r.Byte();
        const int32_t id = r.Int32();
        const int32_t value = r.Int32();
        if (id < 0 || value < 0) throw RangeError("fighter status: a negative id or value");
        // The record has already been read in full here, so skipping it leaves the reader at the
        // next one.
        if (fr->Side1Count == 0) continue;
        if (id >= 100000000) {
            // Ids from 100000000 up carry their side-2 row: 100300000 leaves 300000 after the
            // remainder, which gives row 3. The row must also be active and hold that very id.
            const int32_t j = (id % 100000000) / 100000;
            CheckRange(j, 0, TFightRecord::kSideSize - 1);
            TFightHuman& h = fr->Side2[static_cast<size_t>(j)];
            if (h.Active != 0 && h.Id == id) {
                TFightStatusSlot& s = h.Slots[0];
                s.DisplayCode = 33;
                s.Kind = kind;
                s.StartCounter = 0;
                s.Value = value;
            }
            continue;
        }
        TFightHuman* h = Side1ById(*fr, id);
        if (h == nullptr) continue;
        int slot = -1;
        uint8_t code = 0;
        // On side 1 the kind picks both slot and display code, so different kinds can stand side
        // by side: 24 goes to slot 3 with code 59. Other kinds are dropped.
        switch (kind) {
            case 1: slot = 0, code = 33; break;
            case 2: slot = 1, code = 34; break;
            case 3: slot = 2, code = 35; break;
            case 24: slot = 3, code = 59; break;
            default: break;
        }
        if (slot < 0) continue;
        TFightStatusSlot& s = h->Slots[static_cast<size_t>(slot)];
        s.DisplayCode = code;
        s.Kind = kind;
        s.StartCounter = 1;
        s.Value = value;
        s.ValueCopy = value;
    }
}

void RegisterSceneRuleHandlers(MessageRegistry& m) {
    // Each takes what follows the sub-code.
    m.Register(190, 18, 18, "MatchRestriction", [](ClientContext&, PayloadReader&) { AdvanceCombatantFlags(); });
    m.Register(190, 22, 22, "GunBroken", [](ClientContext&, PayloadReader& r) {
        // One byte comes off first; left in, it would shift each field that ReplaceGun reads.
        r.Byte();
        ReplaceGun(r.Rest());
    });
    m.Register(190, 23, 23, "LoanAndKiteNotice", [](ClientContext&, PayloadReader& r) {
        r.Byte();
        ReplaceKite(r.Rest());
    });
}

// Unlisted arts get the struct's defaults: zero costs, but a base level of 600.
TSupremeArtCost SupremeArtCost(int32_t art) {
    switch (art) {
        case 5500: case 5501: case 5502: case 5507: case 5509: case 5510: case 5522: case 5523: case 5524:
        case 5525: case 5526: case 5528: case 5529:
            return {150, 200, 1, 2000, 80};
        case 5503: case 5504: case 5521: case 5527:
            return {150, 225, 1, 1000, 40};
        case 5505:
            return {150, 250, 1, 500, 20};
        case 5508:
            return {150, 175, 1, 3000, 80};
        default:
            return {};
    }
}

// Arts 5511 to 5520 have a weapon kind here but no row in the cost table.
void SupremeArtWeaponKind(uint8_t& kind, int32_t art) {
    switch (art) {
        case 5500: case 5502: case 5524: case 5525: case 5529: case 5523: case 5504: case 5527: case 5508:
        case 5511: case 5513: case 5515: case 5518:
            kind = 11; break;
        case 5501: case 5526: case 5503: case 5505: case 5512: case 5514: case 5516:
            kind = 2; break;
        case 5507: case 5517: kind = 0; break;
        case 5509: case 5528: case 5519: kind = 3; break;
        case 5510: case 5521: case 5520: kind = 4; break;
        case 5522: kind = 1; break;
        default: break;
    }
}

ByteString CheckSupremeArtCost(int32_t art, uint16_t level) {
    if (FightRecord() == nullptr) return {};
    const TSupremeArtCost c = SupremeArtCost(art);
    // Levels 1 to 150 count as 150, the lowest base level in the table; level 0 stays 0 and is
    // refused below.
    int32_t lv = level >= 1 && level <= 150 ? 150 : level;
    const bool reduced = Context().StageFlags().ReducedCost();
    const bool status23 = OwnRole() != nullptr && OwnRole()->StatusSlots[23] > 0;
    const TFightHuman* own = OwnCombatant();
    const int64_t inner = own != nullptr ? own->InnerForce : 0;
    const int64_t aura = OwnRole() != nullptr ? OwnRole()->Attr55 : 0;
    ByteString message;
    // From level 251 with the channel opened, prices are flat per art instead of growing with
    // level. Arts without a cost row pass at once.
    if (lv >= 251 && OwnStatus().ChannelOpened != 0) {
        if (art < 5500 || art > 5529 || art == 5506 || (art >= 5511 && art <= 5520)) return {};
        int64_t cost, need;
        if (art == 5508) cost = reduced ? 8 : 75, need = reduced ? 1100 : 11000;
        else if (art == 5503 || art == 5504 || art == 5521 || art == 5527) cost = reduced ? 13 : 125, need = reduced ? 500 : 5000;
        else if (art == 5505) cost = reduced ? 15 : 150, need = reduced ? 250 : 2500;
        else cost = reduced ? 10 : 100, need = reduced ? 1000 : 10000;
        if (status23) cost += cost * 5 / 100;
        if (cost > inner) message = "内力不足";
        // Tested second, so this message wins when both forces are short.
        if (aura < need) message = "煞气不足";
        return message;
    }
    if (lv < c.BaseLevel) return "等级不符";
    // Art 5500 at level 200 costs 200 + 50 * 1 = 250 inner force and needs 2000 + 50 * 80 = 6000
    // aura. Status 23 adds 250 * 5 / 100 = 12, making 262; the reduced stage then compares a
    // tenth, 26 and 600.
    int64_t cost = c.BaseInner + int64_t{lv - c.BaseLevel} * c.InnerPerLevel;
    if (status23) cost += cost * 5 / 100;
    const int64_t need = c.BaseAura + int64_t{lv - c.BaseLevel} * c.AuraPerLevel;
    if (reduced) {
        if (cost / 10 > inner) message = "内力不足";
        if (need / 10 > aura) message = "煞气不足";
    } else {
        if (cost > inner) message = "内力不足";
        if (aura < need) message = "煞气不足";
    }
    return message;
}

bool IsInWarScene() {
    TFightRecord* const fr = FightRecord();
    return fr != nullptr && OwnRole() && OwnRole()->WarSceneFlags[0] != 0 && fr->FightKind != 11;
}

// The local fighter's row is the running battle's: the battle answers with the thresholds
// of the headquarters war maps.
bool IsInWarSafeZone() { return Context().Battle().IsInWarSafeZone(); }

// The slot stores the id as a signed 16-bit number, where 45307 becomes -20229; the cast back
// makes the comparison work.
int32_t KiteDisplayKind() {
    return OwnRole() != nullptr && static_cast<uint16_t>(OwnRole()->EquipSlots[3].ItemId) == 45307 ? 6 : 0;
}

}  // namespace qc
