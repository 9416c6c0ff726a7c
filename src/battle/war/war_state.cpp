/*
 * Holds the one shared war state and fills its player records from the server's fixed-size blocks.
 * Each setter checks the size of the whole block before it reads a field, so a refused block
 * leaves the record as it was. Lookups run from player id to slot to record, and the effect and
 * visibility tests build on them, with slot 0 as the answer for not found. Hero, slot, unit and
 * cell numbers are range-checked before they index a table.
 */
#include "battle/war/war_state.h"

#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

// Hero 1..51: the figure drawn for the hero's fighter and the statue's NPC kind on the
// hero-choice maps (hero 12's statue is kind 20262).
constexpr std::array<int32_t, 52> kHeroFigures = {
    0,     10684, 10680, 10690, 10692, 10694, 10695, 10687, 10505, 10693, 10691, 10682, 10688,
    10692, 10694, 10695, 10724, 10732, 10690, 10738, 10726, 10725, 10744, 10741, 10746, 10745,
    10739, 10751, 10731, 10742, 10753, 10752, 10736, 10743, 10740, 10735, 10754, 10734, 10747,
    10723, 10749, 10724, 10690, 10725, 10744, 10741, 10745, 10754, 10734, 10747, 10723, 10749};
// Entry 0 is a filler so that the hero number is the index. Kinds repeat (heroes 4 and 13 share
// 60252, 16 and 41 share 60797), so a kind does not lead back to one hero.
constexpr std::array<int32_t, 52> kHeroNpcKinds = {
    0,     60257, 60255, 60254, 60252, 60251, 60253, 60256, 60261, 60258, 60259, 60260, 20262,
    60252, 60251, 60253, 60797, 60798, 60799, 60800, 60801, 60802, 60803, 60804, 60805, 60806,
    60807, 60808, 60809, 60810, 60811, 60812, 60813, 60814, 60815, 60816, 60817, 60818, 60819,
    60820, 60821, 60797, 60799, 60802, 60803, 60804, 60806, 60817, 60818, 60819, 60820, 60821};

// The size must match exactly; a longer block is refused just like a short one.
void WarCheckBlock(const ByteString& block, size_t size) {
    if (block.size() != size) throw RangeError("war block of " + std::to_string(block.size()) + " bytes");
}

int32_t WarCheckedHero(int32_t hero) {
    if (hero < 1 || hero > 51) throw RangeError("war hero " + std::to_string(hero) + " outside 1..51");
    return hero;
}

struct BattleWarStateInstances {
    WarModeState state;
};

}  // namespace

// The reads must stay in block order, since each one starts where the last ended: 8 + 12 + 10 + 12
// + 6 = 48 bytes. The five bonuses are signed and can lower a value.
void WarPlayer::SetStats(const ByteString& b) {
    WarCheckBlock(b, 48);
    ByteReader r(b);
    Level = r.Byte();
    HeroIndex = r.Byte();
    Camp = r.Byte();
    MoveRange = r.Byte();
    SpeedSetting = r.UInt16();
    // Bytes 6 and 7 are stepped over; without this every later field would be read two bytes
    // early.
    r.Skip(2);
    DamageLow = r.UInt16();
    DamageHigh = r.UInt16();
    Armour = r.UInt16();
    Strength = r.UInt16();
    Agility = r.UInt16();
    Wisdom = r.UInt16();
    DamageBonus = r.Int16();
    ArmourBonus = r.Int16();
    StrengthBonus = r.Int16();
    AgilityBonus = r.Int16();
    WisdomBonus = r.Int16();
    Exp = r.Int32();
    ExpNext = r.Int32();
    Gold = r.Int32();
    SkillLevels[0] = 0;
    for (int i = 1; i <= 5; ++i) SkillLevels[static_cast<size_t>(i)] = r.Byte();
    FreePoints = r.Byte();
}

void WarPlayer::SetLife(const ByteString& b) {
    WarCheckBlock(b, 16);
    ByteReader r(b);
    Life = r.Int32();
    LifeMax = r.Int32();
    Force = r.Int32();
    ForceMax = r.Int32();
}

void WarPlayer::SetCell(const ByteString& b) {
    WarCheckBlock(b, 8);
    ByteReader r(b);
    CellX = r.UInt16();
    CellY = r.UInt16();
}

void WarPlayer::SetEffects(const ByteString& b) {
    WarCheckBlock(b, 72);
    // Entry i starts at byte (i - 1) * 6, so entry 3 takes bytes 12..17. Entry 0 has no bytes in
    // the block and is left alone.
    for (size_t i = 1; i <= 12; ++i)
        for (size_t k = 0; k < 6; ++k) Effects[i].Bytes[k] = static_cast<uint8_t>(b[(i - 1) * 6 + k]);
}

void WarPlayer::SetItems(const ByteString& b) {
    WarCheckBlock(b, 18);
    ByteReader r(b);
    for (size_t i = 1; i <= 6; ++i) {
        Items[i].ItemId = r.UInt16();
        Items[i].Count = r.Byte();
    }
}

WarGroundItem& WarModeState::GroundItem(int32_t x, int32_t y) {
    if (x < 0 || x > 250 || y < 0 || y > 250) throw RangeError("war cell outside 0..250");
    // Cells lie column by column, 251 to each x: cell (2, 5) is entry 507, and (250, 250) is entry
    // 63,000, the last one.
    return GroundItems[static_cast<size_t>(x) * 251 + static_cast<size_t>(y)];
}

WarModeState& WarMode() { return Instance<BattleWarStateInstances>().state; }

WarPlayer& WarPlayerAt(int32_t slot) {
    if (slot < 1 || slot > kWarPlayerSlots) throw RangeError("war slot " + std::to_string(slot) + " outside 1..14");
    return WarMode().Players[static_cast<size_t>(slot)];
}

int32_t WarSlotOf(int32_t playerId) {
    // A free record holds id 0; no player has it.
    if (playerId == 0) return 0;
    for (int32_t k = 1; k <= kWarPlayerSlots; ++k)
        if (WarMode().Players[static_cast<size_t>(k)].PlayerId == playerId) return k;
    return 0;
}

WarPlayer* FindWarPlayer(int32_t playerId) {
    const int32_t k = WarSlotOf(playerId);
    return k ? &WarMode().Players[static_cast<size_t>(k)] : nullptr;
}

// The records are overwritten in place, so a pointer from FindWarPlayer stays valid but then reads
// a blank record with id 0.
void WarClearPlayers() { WarMode().Players.fill(WarPlayer{}); }

bool HasWarStatusEffect(int32_t fighterId, uint16_t effectId) {
    const WarPlayer* p = FindWarPlayer(fighterId);
    if (!p) return false;
    for (size_t i = 1; i <= 12; ++i)
        if (p->Effects[i].Kind() != 0 && p->Effects[i].EffectId() == effectId) return true;
    return false;
}

bool WarHidesFighter(int32_t fighterId) {
    return fighterId != WarOwnId() && (HasWarStatusEffect(fighterId, 4167) || HasWarStatusEffect(fighterId, 4222));
}

int32_t HeroFigure(int32_t hero) { return kHeroFigures[static_cast<size_t>(WarCheckedHero(hero))]; }
int32_t HeroNpcKind(int32_t hero) { return kHeroNpcKinds[static_cast<size_t>(WarCheckedHero(hero))]; }

// Unit 103460328 leaves 3460328 after the base is taken off, which gives slot 34; its last five
// digits, 60328, are the kind. The remainder allows slots up to 999, hence the second check.
int32_t WarUnitSlot(int32_t unitId) {
    if (unitId < kWarUnitIdBase) throw RangeError("war unit id " + std::to_string(unitId) + " is a player's");
    const int32_t slot = (unitId % kWarUnitIdBase) / 100000;
    if (slot > 249) throw RangeError("war unit slot " + std::to_string(slot) + " outside 0..249");
    return slot;
}

int32_t WarOwnId() { return Context().OwnCharacter().OwnId(); }

// The avatar's map wins; the character record's map serves while there is no manager or no own
// avatar yet.
int32_t WarOwnMap() {
    Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    return own ? int32_t{own->MapId} : Context().OwnCharacter().MapId();
}

}  // namespace qc
