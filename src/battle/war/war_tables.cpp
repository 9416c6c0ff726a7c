/*
 * Loads the two hero tables as raw bytes and decodes single fields on demand. LoadWarModeData
 * fills the shared tables; the readers turn hero, skill and level into a byte offset after
 * checking them, and return copies rather than views into the table. Separately, the last two
 * functions build a battle start in memory and run its handler directly.
 */
#include "battle/war/war_tables.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "battle/battle_start_handlers.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"

namespace qc {
namespace {

constexpr const char* kWarHeroFile = "dat\\Dota.dat";
constexpr const char* kWarNoteFile = "dat\\Dota_Note.DAT";

// The bytes of a data file, or nothing when it does not exist. A file too short for its
// table is refused before anything is copied, so a table is never half loaded.
template <size_t N>
bool ReadWarTableFile(const char* name, std::array<uint8_t, N>& into) {
    // A file that is not there is a plain false, while one that exists but cannot be read raises
    // an error.
    const auto host = DataPath(name);
    if (!host || !platform::FileExists(*host)) return false;
    const auto bytes = platform::ReadWholeFile(*host);
    if (!bytes) throw ReadError(std::string("cannot read ") + name);
    if (bytes->size() < N)
        throw ReadError(std::string(name) + " has " + std::to_string(bytes->size()) + " bytes, " + std::to_string(N) +
                        " needed: the table is kept as it was");
    std::copy_n(reinterpret_cast<const uint8_t*>(bytes->data()), N, into.begin());
    return true;
}

void CheckWarHero(int32_t hero) {
    if (hero < 1 || hero > kWarHeroes) throw RangeError("war hero " + std::to_string(hero) + " outside 1..51");
}

size_t WarHeroBase(int32_t hero) {
    CheckWarHero(hero);
    return static_cast<size_t>(hero - 1) * kWarHeroRecordSize;
}

// A short string: a length byte and up to `most` bytes (a longer length is cut).
ByteString WarShortString(const uint8_t* at, size_t most) {
    // The cut keeps a wrong length byte from pulling in the bytes of the next field.
    const size_t n = std::min<size_t>(at[0], most);
    return ByteString(reinterpret_cast<const char*>(at + 1), n);
}

}  // namespace

struct BattleWarTablesInstances {
    WarHeroTables tables;
};

WarHeroTables& WarTables() { return Instance<BattleWarTablesInstances>().tables; }

uint8_t WarHeroPrimaryKind(int32_t hero) { return WarTables().Heroes[WarHeroBase(hero) + 1]; }

// The name takes bytes 1442..1458 of the record, a length byte and 16 characters, right before the
// attack range at 1459.
ByteString WarHeroName(int32_t hero) { return WarShortString(&WarTables().Heroes[WarHeroBase(hero) + 1442], 16); }

uint8_t WarHeroAttackRange(int32_t hero) { return WarTables().Heroes[WarHeroBase(hero) + 1459]; }

size_t WarSkillRecordOffset(int32_t hero, int32_t skill, int32_t level) {
    const size_t base = WarHeroBase(hero);
    if (skill < 1 || skill > kWarHeroSkills) throw RangeError("war skill " + std::to_string(skill) + " outside 1..4");
    if (level < 1 || level > kWarSkillLevels) throw RangeError("war skill level " + std::to_string(level) + " outside 1..5");
    // A skill spans 360 bytes, five levels of 72, after the record's first two bytes. Hero 1,
    // skill 2, level 3 gives 2 + 360 + 144 = 506; the last skill record ends at 1442, where the
    // name begins.
    return base + 2 + static_cast<size_t>(skill - 1) * 360 + static_cast<size_t>(level - 1) * kWarSkillRecordSize;
}

WarSkillLevelRecord WarHeroSkill(int32_t hero, int32_t skill, int32_t level) {
    const uint8_t* p = &WarTables().Heroes[WarSkillRecordOffset(hero, skill, level)];
    WarSkillLevelRecord r;
    r.SkillId = static_cast<int32_t>(LoadLE32(p));
    // The length byte sits at 4 and the text at 5..22, so the next field starts at 23 even when
    // the name is shorter.
    r.Name = WarShortString(p + 4, 18);
    r.Kind = p[23];
    r.ForceCost = LoadLE16(p + 24);
    r.Copied = p[26];
    r.Range = p[27];
    r.Cooldown = LoadLE16(p + 28);
    r.NeedLevel = p[30];
    r.TargetKind = p[31];
    r.Area = static_cast<int32_t>(LoadLE32(p + 40));
    return r;
}

ByteString WarSkillNote(int32_t hero, int32_t skill, int32_t level) {
    CheckWarHero(hero);
    if (skill < 1 || skill > kWarHeroSkills || level < 1 || level > kWarSkillLevels)
        throw RangeError("war skill note outside its table");
    // Entries count from 1: hero 2, skill 3, level 4 is 20 + 10 + 4 = 34, which starts at byte 33
    // * 101 = 3,333.
    const size_t entry = static_cast<size_t>((hero - 1) * 20 + (skill - 1) * 5 + level);
    return WarShortString(&WarTables().Notes[(entry - 1) * kWarNoteSize], 100);
}

void LoadWarModeData() {
    WarHeroTables& t = WarTables();
    // Each file goes through a copy first, so that a refused file leaves its table whole.
    auto heroes = std::make_unique<std::array<uint8_t, kWarHeroFileSize>>(t.Heroes);
    if (!ReadWarTableFile(kWarHeroFile, *heroes)) return;
    // The heroes are stored before the notes are tried, so a refused notes file raises its error
    // with the new heroes already in place.
    t.Heroes = *heroes;
    auto notes = std::make_unique<std::array<uint8_t, kWarNoteFileSize>>(t.Notes);
    if (ReadWarTableFile(kWarNoteFile, *notes)) t.Notes = *notes;
}

ByteString LocalWarModePayload(int32_t battleNumber) {
    if (battleNumber < 0) throw RangeError("war battle number " + std::to_string(battleNumber) + " is negative");
    ByteWriter w;
    w.UInt16(0);
    w.Int32(0);
    // These six bytes fill offsets 6..11, which puts the fight kind 19 at offset 9 and the battle
    // number at 12.
    for (uint8_t b : {0, 1, 1, 19, 0, 1}) w.Byte(b);
    w.Int32(battleNumber);
    w.Int32(0);
    w.UInt16(0);
    w.UInt16(0);
    return w.Take();
}

void PostLocalWarModePacket(int32_t battleNumber) {
    // The payload is kept in a local so that its bytes last until the handler has returned.
    const ByteString payload = LocalWarModePayload(battleNumber);
    PayloadReader r(payload);
    HandleBattleStart(r);
}

}  // namespace qc
