// The own character's martial-art list and slots, strength assessments, leaving a sect
// and the directory values of the death-penalty message.
#include "world/own_art_handlers.h"

#include <gtest/gtest.h>

#include "base/globals.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// One list record is eight bytes: id and level of two bytes each, then four bytes of experience.
ByteString Art(uint16_t id, uint16_t level, int32_t exp) { return U16(id) + U16(level) + I32(exp); }

class OwnRoleHandlersTest : public WorldTest {
protected:
    OwnRoleHandlersTest() {
        RegisterOwnArtHandlers(context.Messages());
        context.messageLog.Set(&log);
    }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }
    Tqo_Role role;
    // Declared after role, so the global own role is put back before role itself is destroyed.
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    NoteRecorder log;
};

TEST_F(OwnRoleHandlersTest, MartialArtsListReplacesUpToFiftyWholeRecords) {
    // Two records and three stray bytes, 19 in all: the tail is too short for a third record, so
    // entry 2 keeps id 0.
    Send(170, Art(11, 2, 30) + Art(12, 4, 50) + "\x01\x02\x03");
    EXPECT_EQ(role.MartialArtCount, 2);
    EXPECT_EQ(role.MartialArts[1].ArtId, 12);
    EXPECT_EQ(role.MartialArts[1].Level, 4);
    EXPECT_EQ(role.MartialArts[1].Experience, 50);
    EXPECT_EQ(role.MartialArts[2].ArtId, 0);
    ByteString many;
    // 52 records carry ids 100 to 151. Fifty fit, so the last entry, 49, holds 100 + 49 = 149, and
    // ids 150 and 151 are lost.
    for (int i = 0; i < 52; ++i) many += Art(static_cast<uint16_t>(100 + i), 1, 1);
    Send(170, many);
    EXPECT_EQ(role.MartialArtCount, 50);
    EXPECT_EQ(role.MartialArts[49].ArtId, 149);
    // An empty payload is a valid empty list: the old entries are wiped along with the count.
    Send(170, "");
    EXPECT_EQ(role.MartialArtCount, 0);
    EXPECT_EQ(role.MartialArts[0].ArtId, 0);
}

TEST_F(OwnRoleHandlersTest, SlotSetNotesARepeatAndAssessmentsNameTheirNotes) {
    Send(110, B(2) + U16(77));
    EXPECT_TRUE(log.notes.empty());
    // The slot already holds art 77, so this second message adds the failure note and leaves the
    // slot as it was.
    Send(110, B(2) + U16(77));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"武功切换失败, 请稍候再试"}));
    EXPECT_EQ(role.EquippedArts[2], 77);
    const uint64_t dropped = context.Messages().DroppedRecords();
    Send(110, B(15) + U16(1));  // past the 15 slots
    // Assessments 0 and 10 are refused; with the slot message above that makes three dropped
    // records.
    Send(117, B(0));
    Send(117, B(10));
    EXPECT_EQ(context.Messages().DroppedRecords(), dropped + 3);
    log.notes.clear();
    Send(117, B(7));
    Send(117, B(9));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"你需要些运气才能打败这样的敌人...", "你为什么不干脆先帮自己挖好坟墓呢?"}));
}

TEST_F(OwnRoleHandlersTest, LeavingTheSectScalesLevelsAndClearsTheSect) {
    struct Case {
        uint8_t result;
        uint16_t level;  // of an art at level 10
        bool sectLost;
    };
    // Results 1 and 4 halve level 10 to 5, and 3 leaves 8. The sect is lost with 1 and 5 only, so
    // neither effect implies the other.
    for (const Case& c : {Case{1, 5, true}, Case{2, 10, false}, Case{3, 8, false}, Case{4, 5, false}, Case{5, 10, true},
                          Case{6, 10, false}}) {
        SCOPED_TRACE(static_cast<int>(c.result));
        // Art and sect are set anew for each case, since the case before may have scaled the level
        // or cleared the sect.
        role.MartialArts[0].ArtId = 3;
        role.MartialArts[0].Level = 10;
        role.MartialArtCount = 1;  // the scaling visits the learned arts
        role.SetFactionId(12);
        Send(124, B(c.result));
        EXPECT_EQ(role.MartialArts[0].Level, c.level);
        EXPECT_EQ(role.GetFactionId() == 0, c.sectLost);
    }
}

// Leaving the sect takes one entry of each sect item; other items and further entries stay.
TEST_F(OwnRoleHandlersTest, LeavingTheSectDropsOneOfEachSectItem) {
    ItemTableScope items(29500);
    for (uint16_t id : {53817, 53818, 53830, 53842, 53843, 58137}) items.Add(id, 0);
    for (const uint8_t result : {1, 4, 2}) {
        SCOPED_TRACE(static_cast<int>(result));
        role.Bag(1) = TRoleBag{};
        // 53818 goes in twice to tell "one entry" from "all entries": results 1 and 4 must leave
        // one of the two.
        for (uint16_t id : {53817, 53818, 53818, 53830, 53842, 53843}) role.AppendItem(id, 0, 1);
        // Five entries, one more than the limit of four, so that result 1 leaves exactly one.
        for (int16_t v = 0; v < 5; ++v) role.AppendItem(58137, v, 1);
        Send(124, B(result));
        // Leaving the sect (result 1) also takes up to four of the sect's 58137, of any value.
        EXPECT_EQ(role.CountItem(58137), result == 1 ? 1 : 5);
        EXPECT_EQ(role.CountItem(53818), result == 2 ? 2 : 1);
        EXPECT_EQ(role.CountItem(53830), result == 2 ? 1 : 0);
        EXPECT_EQ(role.CountItem(53842), result == 2 ? 1 : 0);
        // 53817 and 53843 lie just outside the ids taken, 53818 and 53842, and stay whatever the
        // result.
        EXPECT_EQ(role.CountItem(53817), 1);
        EXPECT_EQ(role.CountItem(53843), 1);
    }
}

TEST_F(OwnRoleHandlersTest, DeathPenaltyPlayerValues) {
    players->GetPlayer(players->IndexOrAdd(7));
    // After the leading byte come pairs of id and value. Player 7 takes 123456; id 99 is unknown,
    // and its pair must not create a directory entry.
    Send(138, B(3) + I32(7) + I32(123456) + I32(99) + I32(5));
    EXPECT_EQ(players->Find(7)->Value, 123456u);
    EXPECT_EQ(players->Find(99), nullptr);
}

}  // namespace
}  // namespace qc::test
