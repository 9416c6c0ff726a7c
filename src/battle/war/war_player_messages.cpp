// The war-mode sub-codes that keep the war-player table current.
#include <algorithm>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "core/services/battle_service.h"
#include "battle/record/jq_fight.h"
#include "battle/war/war_handlers.h"
#include "battle/war/war_receiver.h"
#include "battle/war/war_screen.h"
#include "battle/war/war_shop.h"
#include "battle/war/war_state.h"
#include "battle/war/war_tables.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "world/npcs.h"
#include "world/qo_playermanager.h"

namespace qc {
namespace {

// The maps on which WarHeroChosen hides the NPC of a hero once a player has taken it; on other
// maps a choice leaves the NPCs alone.
bool IsWarHeroChoiceMap(int32_t map) {
    return map == 17004 || map == 17174 || map == 17175 || (map >= 17316 && map <= 17333) ||
           (map >= 17347 && map <= 17356);
}

// Slots count from 1, so slot 0 is refused along with 7 and up. The result can index
// WarPlayer::Items directly, which the callers do without a further check.
int32_t WarCheckedItemSlot(uint8_t slot) {
    if (slot < 1 || slot > 6) throw RangeError("war item slot " + std::to_string(slot) + " outside 1..6");
    return slot;
}

// A value sub-code's entry: id and four bytes; the record of the id, or null (the entry
// is passed over).
WarPlayer* WarValueEntry(PayloadReader& r, ByteString& value) {
    // Both fields are read before the lookup, so an unknown id still uses up its entry. A negative
    // id raises here, before the value is read.
    const int32_t id = ReadWarId(r);
    value = r.Bytes(4);
    return FindWarPlayer(id);
}

// Takes the low two bytes, low byte first, and ignores the other two: 2C 01 gives 44 + 256 = 300,
// and FF FF gives -1. The casts to uint8_t stop a byte of 80 or more from sign-extending into the
// high half.
int16_t WarBonusOf(const ByteString& value) {
    return static_cast<int16_t>(static_cast<uint8_t>(value[0]) | (static_cast<uint8_t>(value[1]) << 8));
}

int32_t WarInt32Of(const ByteString& value) {
    ByteReader v(value);
    return v.Int32();
}

// The member pointer picks the field, so one reader serves the five bonus handlers below; an id
// without a record changes nothing.
void SetWarBonus(PayloadReader& r, int16_t WarPlayer::*field) {
    ByteString value;
    if (WarPlayer* p = WarValueEntry(r, value)) p->*field = WarBonusOf(value);
}

void SetWarInt(PayloadReader& r, int32_t WarPlayer::*field) {
    ByteString value;
    if (WarPlayer* p = WarValueEntry(r, value)) p->*field = WarInt32Of(value);
}

// Hands the value back so that the check can sit inside an assignment; zero passes.
int32_t WarValueNotNegative(int32_t v, const char* what) {
    if (v < 0) throw RangeError(std::string("negative war ") + what);
    return v;
}

}  // namespace

// Null while there is no fight record, so callers test it before touching a fighter.
TJq_Fight* WarFight() { return Context().Battle().FightRecord(); }

// Gives the zero-based slot of the first fighter with this id, or -1. The count is capped at
// kSideSlots, which keeps the search on the first side whatever the caller passes.
int32_t WarPlayerFighterSlot(TJq_Fight& f, int32_t id, int32_t count) {
    const int32_t n = std::min<int32_t>(count, TJq_Fight::kSideSlots);
    for (int32_t s = 0; s < n; ++s)
        if (f.S1(s).FighterId == id) return s;
    return -1;
}

// A nonzero entry in Side1WarSlots names the war record directly and wins over the fighter's id.
// Only a zero entry falls back to the id lookup, which may give null.
WarPlayer* WarRecordOfFighter(TJq_Fight& f, int32_t slot) {
    const uint8_t k = WarMode().Side1WarSlots.at(static_cast<size_t>(slot));
    if (k != 0) return &WarPlayerAt(k);
    return FindWarPlayer(f.S1(slot).FighterId);
}

// The message carries two separate bytes: one picks the name in the chat note, the other the NPC
// to hide. A player unknown to the player manager ends it before either is used.
void WarHeroChosen(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const uint8_t nameIndex = r.Byte();
    const uint8_t hero = r.Byte();
    Tqo_Player* player = PlayerManager() ? PlayerManager()->Find(id) : nullptr;
    if (!player) return;
    Context().MessageLog().AddNote(player->GetName() + " 选择了 " + " " + ByteString(WarHeroNames[nameIndex]), 0);
    // The hero is looked up (and refused outside 1..51) only when there is an NPC to
    // compare it with.
    if (IsWarHeroChoiceMap(WarOwnMap()) && NpcManager() && NpcManager()->Top > 0)
        if (Tqo_NPC* statue = NpcManager()->FindById(HeroNpcKind(hero))) statue->SetShown(false);
    // Reached on every map, but not when the hero lookup above raises.
    if (id == WarOwnId()) WarMode().HeroChosenFlag = 1;
}

// Mode 2 sends both sides, each with a count, and writes them to fixed records. Modes 1 and 3 send
// entries up to the end of the payload and put each in the first free record. Other modes do
// nothing.
void WarTeams(PayloadReader& r) {
    const uint8_t mode = r.Byte();
    struct Entry { int32_t id; uint8_t hero; };
    auto readEntry = [&r] { const int32_t id = ReadWarId(r); return Entry{id, r.Byte()}; };
    if (mode == 2) {
        // Each side has seven records: a longer list would run into the other side's, so
        // the whole message is refused before anything is stored.
        std::vector<Entry> sides[2];
        for (auto& side : sides) {
            const uint8_t n = r.Byte();
            if (n > 7) throw RangeError("war team of " + std::to_string(n) + " players, 7 at most");
            for (uint8_t i = 0; i < n; ++i) side.push_back(readEntry());
        }
        for (size_t side = 0; side < 2; ++side)
            for (size_t i = 0; i < sides[side].size(); ++i) {
                // Side 0 fills records 1 to 7 and side 1 records 8 to 14: the third entry of side
                // 1 has i = 2 and goes to 1 + 7 + 2 = 10. Records past the end of a shorter list
                // keep their contents.
                WarPlayer& p = WarPlayerAt(static_cast<int32_t>(1 + 7 * side + i));
                p.PlayerId = sides[side][i].id;
                p.HeroIndex = sides[side][i].hero;
            }
        return;
    }
    if (mode != 1 && mode != 3) return;
    while (!r.AtEnd()) {
        const Entry e = readEntry();
        // With every record taken the entry has nowhere to go and is dropped.
        int32_t k = 0;
        // A PlayerId of 0 marks a free record; the k == 0 test stops the search at the first one.
        for (int32_t slot = 1; slot <= kWarPlayerSlots && k == 0; ++slot)
            if (WarPlayerAt(slot).PlayerId == 0) k = slot;
        if (k == 0) continue;
        WarPlayerAt(k).PlayerId = e.id;
        WarPlayerAt(k).HeroIndex = e.hero;
    }
}

void WarPlayerStats(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const ByteString block = r.Bytes(48);
    WarPlayer* p = FindWarPlayer(id);
    if (!p) return;
    // The block is parsed first because the fighter's camp is then copied from the record. Without
    // a fight the record alone is updated.
    p->SetStats(block);
    if (TJq_Fight* f = WarFight()) {
        const int32_t s = WarPlayerFighterSlot(*f, id, f->ActiveSlots);
        if (s >= 0) f->S1(s).Camp = p->Camp;
    }
}

void WarPlayerEffects(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const ByteString block = r.Bytes(72);
    // The slot number is needed here, not just the record, to compare with the slot the screen
    // shows; 0 means the id has no record.
    const int32_t k = WarSlotOf(id);
    if (k == 0) return;
    WarPlayerAt(k).SetEffects(block);
    if (Tuvo_Warkind_19_Form* screen = WarkindForm(); screen && screen->ShownSlot == k) screen->RebuildEffectIcons(k);
}

void WarPlayerLife(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const ByteString block = r.Bytes(16);
    WarPlayer* p = FindWarPlayer(id);
    if (!p) return;
    // The record takes the block before the sign checks, which guard only the copy to the fighter.
    p->SetLife(block);
    if (TJq_Fight* f = WarFight()) {
        const int32_t s = WarPlayerFighterSlot(*f, id, f->ActiveSlots);
        if (s < 0) return;
        f->S1(s).Life = WarValueNotNegative(p->Life, "life");
        f->S1(s).MaxLife = WarValueNotNegative(p->LifeMax, "maximum life");
    }
}

// Unlike life, force goes to the fighter first and reaches the war record through it, so without a
// fight or a matching fighter nothing is stored.
void WarPlayerForce(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const int32_t force = WarValueNotNegative(r.Int32(), "force");
    TJq_Fight* f = WarFight();
    if (!f) return;
    const int32_t s = WarPlayerFighterSlot(*f, id, f->ActiveSlots);
    if (s < 0) return;
    f->S1(s).InnerForce = force;
    if (WarPlayer* p = WarRecordOfFighter(*f, s)) p->Force = force;
}

void WarPlayerGold(PayloadReader& r) { SetWarInt(r, &WarPlayer::Gold); }
void WarPlayerExp(PayloadReader& r) { SetWarInt(r, &WarPlayer::Exp); }
void WarPlayerExpNext(PayloadReader& r) { SetWarInt(r, &WarPlayer::ExpNext); }
void WarDamageBonus(PayloadReader& r) { SetWarBonus(r, &WarPlayer::DamageBonus); }
void WarArmourBonus(PayloadReader& r) { SetWarBonus(r, &WarPlayer::ArmourBonus); }
void WarStrengthBonus(PayloadReader& r) { SetWarBonus(r, &WarPlayer::StrengthBonus); }
void WarAgilityBonus(PayloadReader& r) { SetWarBonus(r, &WarPlayer::AgilityBonus); }
void WarWisdomBonus(PayloadReader& r) { SetWarBonus(r, &WarPlayer::WisdomBonus); }

void WarPlayerItems(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const ByteString block = r.Bytes(18);
    if (WarPlayer* p = FindWarPlayer(id)) p->SetItems(block);
}

void WarMoveRange(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const uint8_t range = r.Byte();
    TJq_Fight* f = WarFight();
    if (!f) return;
    // Searches the whole side, not just the active slots as the life and force handlers do.
    const int32_t s = WarPlayerFighterSlot(*f, id, TJq_Fight::kSideSlots);
    if (s < 0) return;
    f->S1(s).MoveRange = range;
    if (WarPlayer* p = WarRecordOfFighter(*f, s)) p->MoveRange = range;
}

void WarSpeedSetting(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const uint16_t value = r.UInt16();
    TJq_Fight* f = WarFight();
    if (!f) return;
    const int32_t s = WarPlayerFighterSlot(*f, id, TJq_Fight::kSideSlots);
    if (s < 0) return;
    // The value itself is kept only in the war record; the fighter's speed and saved speed go back
    // to 1 and its gauge remainder to 0.
    if (WarPlayer* p = WarRecordOfFighter(*f, s)) p->SpeedSetting = value;
    Human& h = f->S1(s);
    h.Speed = 1;
    h.GaugeRemainder = 0;
    h.SavedSpeed = 1;
}

void WarSkillLevel(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const uint8_t skill = r.Byte();
    const uint8_t level = r.Byte();
    const uint8_t free = r.Byte();
    WarPlayer* p = FindWarPlayer(id);
    if (!p) return;
    // Checked after the lookup, so a bad skill number raises only for a player with a record.
    // Skill 5 is stored but not passed to the screen, which is told of the own player's skills 1
    // to 4.
    if (skill < 1 || skill > 5) throw RangeError("war skill " + std::to_string(skill) + " outside 1..5");
    p->SkillLevels[skill] = level;
    p->FreePoints = free;
    if (skill <= 4 && id == WarOwnId())
        if (Tuvo_Warkind_19_Form* screen = WarkindForm()) screen->SetSkillLevel(skill, level);
}

// Compares without storing: a mismatch only adds a note, and only for a game master. A bad slot
// raises for everyone.
void WarItemCheck(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const int32_t slot = WarCheckedItemSlot(r.Byte());
    const uint16_t item = r.UInt16();
    WarPlayer* p = FindWarPlayer(id);
    if (!p || !Context().OwnCharacter().IsGameMaster()) return;
    if (p->Items[static_cast<size_t>(slot)].ItemId != item) Context().MessageLog().AddNote("物品号码不对", 1);
}

// Reads 4 + 2 + 4 = 10 bytes, the row's entry size, and stores nothing; a negative first or last
// value still raises.
void WarIgnoredValues(PayloadReader& r) {
    WarValueNotNegative(r.Int32(), "value");
    r.UInt16();
    WarValueNotNegative(r.Int32(), "value");
}

void WarItemSlot(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const int32_t slot = WarCheckedItemSlot(r.Byte());
    const uint16_t item = r.UInt16();
    const uint8_t count = r.Byte();
    WarPlayer* p = FindWarPlayer(id);
    if (!p) return;
    WarItemEntry& entry = p->Items[static_cast<size_t>(slot)];
    TUvo_DotaStore* shop = id == WarOwnId() ? DotaStore() : nullptr;
    // Must run before the entry is overwritten, since it needs the old item and count to find what
    // to drop from the shop's sell list.
    if (shop && item == 0) shop->DropSellEntry(entry.ItemId, entry.Count);
    // Item 0 empties the slot, and its count is forced to 0 whatever was sent.
    entry = WarItemEntry{item, static_cast<uint8_t>(item == 0 ? 0 : count)};
    if (shop && item > 0) shop->AddSellEntry(item, count);
}

void WarPlayerLevel(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const uint8_t level = r.Byte();
    const uint8_t free = r.Byte();
    WarPlayer* p = FindWarPlayer(id);
    if (!p) return;
    // Compared before the new level is stored. The counter rises by one per message, so a jump
    // from level 3 to 6 counts once.
    if (id == WarOwnId() && p->Level < level) ++WarMode().LevelUpCount;
    p->Level = level;
    p->FreePoints = free;
}

void WarTeamRecords(PayloadReader& r) {
    Tuvo_Warkind_19_Form* screen = WarkindForm();
    const int32_t map = WarOwnMap();
    if (!screen || map < 17011 || map > 17090) {
        r.Skip(r.Remaining());
        return;
    }
    // An entry's position decides its record: the first goes to record 1, the second to record 2.
    // Each entry of 4 + 1 + 4 + 18 = 27 bytes is read in full before its record is touched, so one
    // cut short leaves that record as it was.
    for (int32_t n = 1; !r.AtEnd(); ++n) {
        const int32_t id = ReadWarId(r);
        const uint8_t hero = r.Byte();
        const int32_t gold = r.Int32();
        const ByteString items = r.Bytes(18);
        WarPlayer& p = WarPlayerAt(n);
        p.PlayerId = id;
        p.HeroIndex = hero;
        p.Gold = gold;
        p.SetItems(items);
        if (id != WarOwnId()) continue;
        // The own player's position in the list becomes both the own slot and the shown slot, set
        // before the skill slots are built below.
        screen->ShownSlot = screen->OwnSlot = static_cast<uint8_t>(n);
        if (map == 17011) {
            LoadWarModeData();
            screen->SetupSkillSlots();
        }
    }
}

// Gives WarClearPlayers the signature the sub-code table needs; any payload is ignored.
void WarClearPlayersMessage(PayloadReader&) { WarClearPlayers(); }

// The bonus shifts carry value + 60,000 for a signed 16-bit field, which cannot hold
// any such value: the entries are read and dropped, and the first is logged.
void WarBonusShift(PayloadReader& r) {
    ReadWarId(r);
    r.Bytes(4);
    // These entries repeat within a message, so the flag in the shared war state keeps the log to
    // one line.
    if (!WarMode().BonusShiftLogged) {
        WarMode().BonusShiftLogged = true;
        LogWarning("war mode: bonus shifts (sub-codes 50 to 54) cannot be stored and are dropped", "war-mode");
    }
}

}  // namespace qc
