// The two hero tables of the war mode, read whole from the data folder: the heroes
// ("dat\Dota.dat", 51 records of 1,473 bytes) and one description text per hero, skill
// and level ("dat\Dota_Note.DAT", 1,020 short strings of 101 bytes). Both are kept as the
// file's bytes and read field by field; until loaded they are zero (skill id 0, empty
// texts). Also the local entry into a war battle (a battle start built here and handed
// to the battle-start handler without the network).
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

constexpr int32_t kWarHeroes = 51;
constexpr int32_t kWarHeroSkills = 4;
constexpr int32_t kWarSkillLevels = 5;
constexpr size_t kWarHeroRecordSize = 1473;
constexpr size_t kWarHeroFileSize = kWarHeroRecordSize * kWarHeroes;  // 75,123
constexpr size_t kWarSkillRecordSize = 72;
constexpr size_t kWarNoteSize = 101;
constexpr int32_t kWarNotes = 1020;
constexpr size_t kWarNoteFileSize = kWarNoteSize * kWarNotes;  // 103,020

// One skill of a hero at one level.
struct WarSkillLevelRecord {
    int32_t SkillId = 0;
    ByteString Name;  // at most 18 bytes
    uint8_t Kind = 0;  // 1 passive, 2 aimed at the battle field
    uint16_t ForceCost = 0;
    uint8_t Copied = 0;
    uint8_t Range = 0;
    uint16_t Cooldown = 0;  // seconds
    uint8_t NeedLevel = 0;
    uint8_t TargetKind = 0;
    int32_t Area = 0;
};

// The loaded tables (the single instance lives in the context's state store).
struct WarHeroTables {
    std::array<uint8_t, kWarHeroFileSize> Heroes{};
    std::array<uint8_t, kWarNoteFileSize> Notes{};
};
WarHeroTables& WarTables();

// Readers; each checks its bounds (hero 1..51, skill 1..4, level 1..5) and raises the
// range error outside them.
uint8_t WarHeroPrimaryKind(int32_t hero);
ByteString WarHeroName(int32_t hero);
uint8_t WarHeroAttackRange(int32_t hero);
WarSkillLevelRecord WarHeroSkill(int32_t hero, int32_t skill, int32_t level);
// The file offset of a hero's skill record at a level.
size_t WarSkillRecordOffset(int32_t hero, int32_t skill, int32_t level);
// The description of a hero's skill at a level (entry (h-1)*20 + (s-1)*5 + l).
ByteString WarSkillNote(int32_t hero, int32_t skill, int32_t level);

// Reads both files when the hero file exists (the notes only then). A missing file keeps
// the table as it was; a file shorter than its table raises a read error naming the file
// and leaves that table as it was; a longer one gives its first bytes.
void LoadWarModeData();

// The 24-byte battle start of a war battle (fight kind 19) with the battle number.
ByteString LocalWarModePayload(int32_t battleNumber);
// Enters the war battle without the server: the battle start goes straight to its
// handler. A negative battle number is the range error and nothing is passed on.
void PostLocalWarModePacket(int32_t battleNumber);

}  // namespace qc
