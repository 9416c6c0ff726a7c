// The hero tables read from the data folder, and the local entry into a war battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "battle/battle_start_handlers.h"
#include "battle/war/war_fixture.h"

namespace qc::test {
namespace {

// A hero file whose every byte is (position mod 251), so any field read from the wrong
// place shows; `size` bytes long.
std::string WarPatternBytes(size_t size) {
    std::string s(size, '\0');
    // Position 250 holds 250 and position 251 starts again at 0. The period differs from 256, so
    // offsets that differ by 256 still hold different values.
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i % 251);
    return s;
}

class WarTableFiles : public WarFixture {};

TEST_F(WarTableFiles, AHeroFileOfTheWrongSizeIsRefusedWholeOrCutToTheTable) {
    // A first load that succeeds, then files one byte short and one byte long.
    std::string good(kWarHeroFileSize, '\0');
    good[1] = 2;  // hero 1's primary kind
    WriteData("Dota.dat", good);
    LoadWarModeData();
    ASSERT_EQ(WarHeroPrimaryKind(1), 2);

    // The pattern has 1 at byte 1, so a short file that was partly copied would change the kind
    // from 2 to 1.
    WriteData("Dota.dat", WarPatternBytes(kWarHeroFileSize - 1));
    // Caught by hand because the message is checked too: it must name the file that failed.
    try {
        LoadWarModeData();
        ADD_FAILURE() << "a short hero file loaded";
    } catch (const ReadError& e) {
        EXPECT_NE(std::string(e.what()).find("dat\\Dota.dat"), std::string::npos) << e.what();
    }
    EXPECT_EQ(WarHeroPrimaryKind(1), 2) << "the table stays as it was";

    std::string longer = WarPatternBytes(kWarHeroFileSize + 1);
    WriteData("Dota.dat", longer);
    LoadWarModeData();
    // The comparison runs over the table's length, so the extra byte at the end of the file is
    // left out.
    EXPECT_TRUE(std::equal(WarTables().Heroes.begin(), WarTables().Heroes.end(),
                           reinterpret_cast<const uint8_t*>(longer.data())));
}

TEST_F(WarTableFiles, NotesAreReadOnlyWithTheHeroFileAndAShortNotesFileKeepsTheOldNotes) {
    std::string notes(kWarNoteFileSize, '\0');
    notes[0] = 3, notes[1] = 'a', notes[2] = 'b', notes[3] = 'c';  // entry 1
    // A note is a length byte followed by its text. With 51 heroes, 4 skills and 5 levels there
    // are 1,020 entries, so hero 51, skill 4, level 5 reads the last one.
    const size_t last = (kWarNotes - 1) * kWarNoteSize;
    notes[last] = 2, notes[last + 1] = 'z', notes[last + 2] = 'y';  // entry 1,020
    WriteData("Dota_Note.DAT", notes);
    // A missing hero file is no error, unlike a short one: the load simply ends without notes.
    LoadWarModeData();
    EXPECT_EQ(WarSkillNote(1, 1, 1), "") << "no hero file: the notes are not read";

    WriteData("Dota.dat", std::string(kWarHeroFileSize, '\0'));
    LoadWarModeData();
    EXPECT_EQ(WarSkillNote(1, 1, 1), "abc");
    EXPECT_EQ(WarSkillNote(51, 4, 5), "zy");

    // The hero file is still good here, so the error comes from the notes. Had the bytes been
    // copied, the first note would no longer read "abc".
    WriteData("Dota_Note.DAT", std::string(kWarNoteFileSize - 1, '\x05'));
    EXPECT_THROW(LoadWarModeData(), ReadError);
    EXPECT_EQ(WarSkillNote(1, 1, 1), "abc");
}

TEST_F(WarTableFiles, SkillRecordsAreReadFieldByFieldAtTheirOffsets) {
    // These offsets fit 1473 bytes per hero, with 72-byte skill records starting at byte 2: 50 *
    // 1473 + 2 + 19 * 72 = 75020.
    EXPECT_EQ(WarSkillRecordOffset(51, 4, 5), 75020u);
    EXPECT_EQ(WarSkillRecordOffset(51, 4, 5) + kWarSkillRecordSize - 1, 75091u);
    EXPECT_EQ(WarSkillRecordOffset(1, 1, 1), 2u);

    std::string file(kWarHeroFileSize, '\0');
    const size_t at = WarSkillRecordOffset(51, 4, 5);
    // The name's length byte is 3, so the x bytes behind "Cut" must not show. The cost 513 is
    // 0x0201, whose two bytes differ, so a swapped order would be seen.
    const std::string record = W32(4290) + W8(3) + "Cut" + std::string(15, 'x') + W8(2) + W16(513) + W8(9) + W8(6) +
                               W16(12) + W8(4) + W8(3) + std::string(8, '\0') + W32(7);
    file.replace(at, record.size(), record);
    const size_t hero51 = 50 * kWarHeroRecordSize;
    // The length must be cut to 16, or the name would run on into the attack range at byte 1459.
    file[hero51 + 1442] = 20;  // a length above the 16 bytes the name holds
    file.replace(hero51 + 1443, 16, std::string(16, 'N'));
    file[hero51 + 1459] = 5;
    WriteData("Dota.dat", file);
    LoadWarModeData();

    const WarSkillLevelRecord r = WarHeroSkill(51, 4, 5);
    EXPECT_EQ(r.SkillId, 4290);
    EXPECT_EQ(r.Name, "Cut");
    EXPECT_EQ(r.Kind, 2);
    EXPECT_EQ(r.ForceCost, 513);
    EXPECT_EQ(r.Range, 6);
    EXPECT_EQ(r.Cooldown, 12);
    EXPECT_EQ(r.NeedLevel, 4);
    EXPECT_EQ(r.TargetKind, 3);
    EXPECT_EQ(r.Area, 7);
    EXPECT_EQ(WarHeroName(51), std::string(16, 'N'));
    EXPECT_EQ(WarHeroAttackRange(51), 5);
    EXPECT_EQ(WarHeroSkill(50, 4, 5).SkillId, 0) << "unloaded records read as zero";

    struct Bad { int hero, skill, level; };
    // Each row puts one index just outside its range: heroes 1 to 51, skills 1 to 4, levels 1 to
    // 5.
    for (const Bad& b : {Bad{0, 1, 1}, Bad{52, 1, 1}, Bad{1, 0, 1}, Bad{1, 5, 1}, Bad{1, 1, 0}, Bad{1, 1, 6}})
        EXPECT_THROW(WarHeroSkill(b.hero, b.skill, b.level), RangeError) << b.hero << " " << b.skill << " " << b.level;
}

TEST_F(WarTableFiles, TheLocalWarBattleStartHasItsBytesAndReachesTheBattleStartHandler) {
    // The explicit length 16 is needed because the text starts with zero bytes. Byte 9 is the
    // fight type, 0x13 = 19, and the last four are 1700100 = 0x19F104, low byte first.
    const ByteString want = std::string("\x00\x00\x00\x00\x00\x00\x00\x01\x01\x13\x00\x01\x04\xF1\x19\x00", 16) +
                            std::string(8, '\0');
    EXPECT_EQ(LocalWarModePayload(1700100), want);

    WarStartRecorder work;
    SetBattleWork(&work);
    PostLocalWarModePacket(1700100);
    // The refused number must not reach the recorder, which is why one stored start is expected
    // after two calls.
    EXPECT_THROW(PostLocalWarModePacket(-1), RangeError);
    // The recorder is a local object, so the global pointer is cleared before it goes out of
    // scope.
    SetBattleWork(nullptr);
    EXPECT_EQ(work.stored, std::vector<int>{19}) << "kind 0, fight type 19, once";
    EXPECT_EQ(work.warScreens, 1);
}

}  // namespace
}  // namespace qc::test
