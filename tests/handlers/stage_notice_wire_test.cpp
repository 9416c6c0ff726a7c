// Through the composition root: a special item's effect over a visible character (158),
// the inlaid item coming back (190/50), and the top organisation's ranking record (181/35)
// with the figure it gives the title statue.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "battle/battle_start_handlers.h"
#include "features/growth/uvo_newholy.h"
#include "features/skills/zil_highlevelskill.h"
#include "handlers/qo_rankunion.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"
#include "world/world_module.h"

namespace qc::test {
namespace {

// The globals for players, men, own role, organisations and ranking point at this fixture's
// members while a test runs, so a test sends a message and then reads the result straight from
// these objects.
class StageNoticeWireTest : public ::testing::Test {
protected:
    StageNoticeWireTest() { client_.Context().messageLog.Set(&notes_); }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }

    NoteRecorder notes_;
    TestClient client_;
    ItemTableScope items_{29000};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    Tqo_OrgManager orgs_;
    ScopedGlobal<Tqo_OrgManager*> orgsScope_{OrgManager(), &orgs_};
    Tqo_RankUnion rankUnion_;
    ScopedGlobal<Tqo_RankUnion*> rankScope_{RankUnion(), &rankUnion_};
};

TEST_F(StageNoticeWireTest, ItemEffectOverAVisibleCharacterAndTheInlaidItem) {
    Tqo_Man& man = *men_.GetMan(men_.AddMan(70));
    // The payload is the item word, three bytes left at zero here, and the character's id. The
    // effect shows on the man with that id, not on the own character.
    Send(158, U16(40305) + B({0, 0, 0}) + I32(70));
    EXPECT_EQ(man.MoveAnimShown, 1);
    EXPECT_EQ(man.MoveAnimId, 900004);
    Send(158, U16(40305) + B({0, 0, 0}) + I32(71));  // out of view: nothing, no error
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), 0u);

    items_.Add(1201, 1, "Ring");
    Send(190, B(50) + U16(1201) + U16(3) + B(2));
    // Checks only that the item arrived in the bags, not how many pieces came.
    EXPECT_GT(role_.CountItem(1201), 0);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"武防镶嵌成功"});
}

TEST_F(StageNoticeWireTest, RankingRecordNamesTheOrganisationAndDressesTheStatue) {
    // This test makes the manager through the world module and frees it at the end, so the statue
    // pointer must not be used after that.
    Tqo_NPCManager& npcs = client_.Context().Module<WorldModule>().CreateNpcManager();
    Tqo_NPC* statue = npcs.At(npcs.AddNpc(Tqo_RankUnion::kStatueNumber, Tqo_RankUnion::kStatueNpcId, "statue"));
    ASSERT_NE(statue, nullptr);
    ASSERT_NE(RankUnion(), nullptr);
    orgs_.FindOrAdd(5)->Name = "Red";
    // Builds one ranking record: organisation, value, kind, then the name behind its length word.
    // The length is the full one, even for a name longer than what is kept.
    auto record = [](int32_t org, int32_t value, uint8_t kind, const ByteString& name) {
        return B(35) + I32(org) + I32(value) + B(kind) + U16(static_cast<uint16_t>(name.size())) + name;
    };
    // The record carries the organisation only as id 5; the name Red comes from the entry added
    // above. Kind 1 also changes the statue's sprite.
    Send(181, record(5, 900, 1, "Boss"));
    EXPECT_EQ(RankUnion()->OrganisationName, "Red");
    EXPECT_EQ(RankUnion()->Name, "Boss");
    EXPECT_EQ(statue->Sprite, 41387);
    Send(181, record(5, 900, 3, "Boss"));  // kind 3 after kind 1: the plain statue again
    EXPECT_EQ(statue->Sprite, Tqo_RankUnion::kPlainStatue);
    EXPECT_EQ(RankUnion()->StatueFigure, 0);
    // A sprite that no record sets, so that a statue left alone can be told from one given the
    // plain figure a second time.
    statue->Sprite = 1;
    Send(181, record(5, 900, 3, "Boss"));  // nothing remembered: the statue is left
    EXPECT_EQ(statue->Sprite, 1);
    Send(181, record(6, 0, 2, ByteString(20, 'n')));  // not listed, value 0: no name; 16 bytes kept
    EXPECT_EQ(RankUnion()->OrganisationName, "");
    EXPECT_EQ(RankUnion()->Name.size(), 16u);
    EXPECT_EQ(statue->Sprite, 41390);
    // Organisation 0 ends the record right after the id, and the kind and name of the previous
    // record must go.
    Send(181, B(35) + I32(0));  // no organisation
    EXPECT_EQ(RankUnion()->Kind, 0);
    EXPECT_EQ(RankUnion()->Name, "");
    client_.Context().Module<WorldModule>().FreeNpcManager();
}

TEST_F(StageNoticeWireTest, BattleStartSendsThePageBoyHomeOnce) {
    SentCapture capture;
    // The mark is not set yet, so the first call sends nothing.
    BattleWork().StopWorkForFight();
    EXPECT_TRUE(capture.Drain().empty());
    role_.BookBoyMark = 1;
    BattleWork().StopWorkForFight();
    // The first call sends the record and clears the mark, which is why this second call adds
    // nothing and one record is expected.
    BattleWork().StopWorkForFight();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({0x9E, 0x37, 0x02})});
    EXPECT_EQ(role_.BookBoyMark, 0);
}

// The battle start (209) through the registry: a practice with a book or a training manual
// stops, a plain one goes on, no practice is left as it was; the holy-beast window closes.
TEST_F(StageNoticeWireTest, BattleStartStopsABookPracticeAndClosesTheHolyBeastWindow) {
    const ByteString start = U16(1) + I32(1) + B({0, 0, 0, 4, 0, 0}) + I32(7) + I32(0) + U16(0) + U16(0);
    // The fields add up to 2 + 4 + 6 + 4 + 4 + 2 + 2 = 24 bytes; the check stops the test if an
    // edit to the record changes its length.
    ASSERT_EQ(start.size(), 24u);
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    struct Case {
        uint32_t value;
        uint8_t mode;
        uint32_t valueAfter;
        uint8_t modeAfter;
    };
    // With a value of 500, modes 0 and 2 are reset to 0/0 while mode 1 keeps both fields. The last
    // row has value 0 and keeps mode 2, so without a practice value not even the mode is touched.
    for (const Case& c : std::vector<Case>{{500, 0, 0, 0}, {500, 2, 0, 0}, {500, 1, 500, 1}, {0, 2, 0, 2}}) {
        skill.PracticeValue = c.value;
        skill.PracticeMode = c.mode;
        Send(209, start);
        EXPECT_EQ(skill.PracticeValue, c.valueAfter) << c.value << "/" << int{c.mode};
        EXPECT_EQ(skill.PracticeMode, c.modeAfter) << c.value << "/" << int{c.mode};
    }

    Tuvo_NewHoly* beast = new Tuvo_NewHoly(1);
    // Adopt takes the window over, so the test does not delete it, and beast must not be used once
    // the battle start has closed it.
    client_.Context().Adopt(NewHolyWindow(), beast);
    ASSERT_NE(NewHolyWindow(), nullptr);
    Send(209, start);
    EXPECT_EQ(NewHolyWindow(), nullptr);
    // Covers all five battle starts, including the four sent before this window was made.
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), 0u);
}

}  // namespace
}  // namespace qc::test
