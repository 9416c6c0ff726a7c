// The short status messages: timed effects and walking speed, month-fee points, the inn
// rest and the battle tally; and the deletion of learned arts and life-skill levels.
#include "handlers/status_handlers.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>


#include "core/services/question_service.h"
#include "base/globals.h"
#include "kungfu/study_handlers.h"
#include "scene/scene_run_rules.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "world/qo_man.h"
#include "world/own_status.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"
#include "world/world_fixture.h"
#include "support/sender_session.h"

namespace qc::test {
namespace {

struct KindNotes final : MessageLogService {
    void AddNote(const ByteString& text, uint8_t kind) override { notes.push_back({text, kind}); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<std::pair<ByteString, uint8_t>> notes;
};

struct StatusQuestions final : QuestionService {
    std::vector<ByteString> texts;
    std::vector<Answer> answers;
    bool AskOkCancel(int32_t, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        texts.push_back(text);
        answers.push_back(std::move(onAnswer));
        return true;
    }
};

struct RestScene final : SceneService {
    int finished = 0;
    void Run() override {}
    void Draw(platform::Surface&) override {}
    void FinishEffect() override { ++finished; }
};

constexpr int32_t kStatusOwn = 4321;

class StatusTest : public WorldTest {
protected:
    StatusTest() {
        RegisterStatusHandlers(context.Messages());
        RegisterStudyHandlers(context.Messages());
        context.messageLog.Set(&log);
        context.questions.Set(&questions);
        context.scene.Set(&rest);
        role.SetCharacterId(kStatusOwn);
    }
    ~StatusTest() override {
        Resting() = false;
        RestRegenOn() = false;
    }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }
    std::vector<ByteString> Texts() const {
        std::vector<ByteString> t;
        for (const auto& n : log.notes) t.push_back(n.first);
        return t;
    }

    KindNotes log;
    StatusQuestions questions;
    RestScene rest;
    SentCapture capture;
    SenderSession session;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
};

TEST_F(StatusTest, LightFootSpeedNotesOnlyForTheOwnCharacter) {
    Tqo_Man& other = MakeMan(7, 1, 100, 100);
    MakeOwn(kStatusOwn, 1, 120, 100);
    Send(153, B(5) + I32(7) + B(25));
    EXPECT_EQ(other.GetStepTime(), 25 * 14 - 20);
    EXPECT_TRUE(log.notes.empty());
    Send(153, B(5) + I32(kStatusOwn) + B(20));
    Send(153, B(5) + I32(kStatusOwn) + B(30));
    Send(153, B(5) + I32(kStatusOwn) + B(19));
    Send(153, B(6) + I32(kStatusOwn) + B(40));  // 6: the speed without a note
    EXPECT_EQ(men->Find(kStatusOwn)->GetStepTime(), 40 * 14 - 20);
    using N = std::pair<ByteString, uint8_t>;
    EXPECT_EQ(log.notes, (std::vector<N>{{"轻功效果已结束", 1}, {"你感到身轻如燕...", 1}}));
}

TEST_F(StatusTest, GuardianSmokeSessionFlagAndSeed) {
    Send(153, B(1));
    EXPECT_EQ(role.GuardianSmoke, 1);
    Send(153, B(2));
    EXPECT_EQ(role.GuardianSmoke, 0);
    Send(153, B(3));
    EXPECT_EQ(ServerStateFlag(), 1);
    Send(153, B(4) + "seed");  // taken by the link layer: nothing here
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"使用守护者之烟", "守护者之烟失效了"}));
}

TEST_F(StatusTest, MonthFeeQuestionChatDrinkFlagAndRanking) {
    Send(157, B(1));
    ASSERT_EQ(questions.texts, (std::vector<ByteString>{"点数确定要转成月费吗？"}));
    questions.answers[0](false, 0);
    EXPECT_TRUE(capture.Normal().empty());
    questions.answers[0](true, 0);
    ASSERT_EQ(capture.Normal().size(), 1u);
    EXPECT_EQ(capture.Normal()[0].substr(0, 2), B({127, 2}));
    Send(157, B(3));
    EXPECT_EQ(OwnStatus().ChatDrinkFree, 1);
    Send(157, B(4));
    EXPECT_EQ(OwnStatus().ChatDrinkFree, 0);
    Send(157, B(5));
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"你已服用过千年灵蛇胆"}));
    Tqo_OrgManager gangs;
    ScopedGlobal<Tqo_OrgManager*> gangScope{OrgManager(), &gangs};
    Send(157, B(6) + B(2) + U16(40) + U16(41));
    EXPECT_EQ(gangs.OrgRanking[1], 40);
    EXPECT_EQ(gangs.OrgRanking[2], 41);
    EXPECT_EQ(gangs.OrgRanking[3], 0);
}

TEST_F(StatusTest, InnRestKeepsTheMoneyOfAShortEndRecord) {
    role.Money = 700;
    role.JingMax = 90;
    role.QiMax = 900;
    role.ShenMax = 80;
    role.NeiliMax = 800;
    Send(95, B({1, 0}));
    EXPECT_TRUE(Resting());
    EXPECT_TRUE(RestRegenOn());
    Send(95, B({2, 0}));  // the end without its money
    EXPECT_EQ(role.Money, 700u);
    EXPECT_EQ(role.Jing, 90);
    EXPECT_EQ(role.Qi, 900);
    EXPECT_EQ(role.Shen, 80);
    EXPECT_EQ(role.Neili, 800);
    EXPECT_EQ(role.Attr52, 100);
    EXPECT_EQ(role.Attr54, 100);
    EXPECT_FALSE(Resting());
    Send(95, B({2, 2}) + I32(650));
    EXPECT_EQ(role.Money, 650u);
    Send(95, B({1, 2}));
    EXPECT_EQ(rest.finished, 3);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"过夜休息...", "结束休息,你感到精神饱满.", "休息失败", "休息失败"}));
}

TEST_F(StatusTest, BattleTallyListsSixEntriesAndTheirSum) {
    Send(140, B(5) + U16(1) + B(1) + U16(2) + B(2) + U16(3) + B(3) + U16(0) + B(4) + U16(0) + B(5) + U16(4) + B(6));
    const std::vector<ByteString>& lines = BattleTallyLines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "获得实战:1 场次1");
    EXPECT_EQ(lines[5], "获得实战:4 场次6");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "获得总实战:10");
    // Other sub-codes from 4 up change nothing.
    Send(140, B(4) + U16(9) + B(9));
    Send(140, B(5));
    EXPECT_EQ(BattleTallyLines().size(), 8u);
}

TEST_F(StatusTest, DeletingArtsAndLifeSkillLevels) {
    role.MartialArts[0].ArtId = 300;
    role.MartialArts[1].ArtId = 301;
    role.MartialArtCount = 2;
    role.EquippedArts[3] = 300;
    // An id not learned still compacts and notes.
    Send(122, B(2) + U16(999));
    EXPECT_EQ(role.MartialArtCount, 2);
    Send(122, B(2) + U16(300));
    EXPECT_EQ(role.MartialArts[0].ArtId, 301);
    EXPECT_EQ(role.MartialArtCount, 1);
    EXPECT_EQ(role.EquippedArts[3], 0);
    role.TrainedSkills[10].Level = 9;
    role.TrainedSkills[10].Experience = 50;
    Send(122, B(3) + U16(10) + B(4));
    EXPECT_EQ(role.TrainedSkills[10].Level, 4);
    EXPECT_EQ(role.TrainedSkills[10].Experience, 0);
    // Skill number 11 stops the handler before the note.
    Send(122, B(3) + U16(11) + B(4));
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"删除成功", "删除成功", "删除成功"}));
}

// A record of 32,767 art ids (learned ones among many that are not, some twice, and the
// place-holder 0) deletes what ids deleted one by one always did: each learned art once,
// the rest moving forward in their order, its equipped places cleared.
TEST_F(StatusTest, LongestArtDeletionKeepsTheOneByOneResult) {
    for (int i = 0; i < 40; ++i) role.MartialArts[static_cast<size_t>(i)].ArtId = static_cast<uint16_t>(500 + i * 3);
    role.MartialArtCount = 40;
    role.EquippedArts[2] = 509;
    role.EquippedArts[4] = 600;
    ByteString ids = B(2);
    for (int n = 0; ids.size() + 2 <= 65535; ++n)
        ids += U16(static_cast<uint16_t>(n % 7 == 0 ? 500 + (n / 7 % 30) * 6 : n % 11 == 0 ? 0 : 1000 + n));
    Send(122, ids);
    // Ids 500, 506, .., 674 (every other art of the forty) went; the others stay in order.
    std::vector<uint16_t> left;
    for (const TMartialArt& a : role.MartialArts)
        if (a.ArtId != 0) left.push_back(a.ArtId);
    std::vector<uint16_t> want;
    for (int i = 0; i < 40; ++i)
        if (i % 2 == 1) want.push_back(static_cast<uint16_t>(500 + i * 3));
    EXPECT_EQ(left, want);
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(role.MartialArts[i].ArtId, want[i]) << i;
    EXPECT_EQ(role.MartialArtCount, 20);
    EXPECT_EQ(role.EquippedArts[2], 509);
    EXPECT_EQ(role.EquippedArts[4], 600);
}

// Every equipped place of a deleted id is cleared, learned or not, also when two places hold
// it and when it comes again later in the record; the places of other ids stay.
TEST_F(StatusTest, ALongArtDeletionClearsEveryEquippedPlaceOfItsIds) {
    role.MartialArts[0].ArtId = 700;
    role.MartialArtCount = 1;
    const std::array<uint16_t, 6> equipped = {700, 701, 702, 701, 703, 65535};
    for (size_t i = 0; i < equipped.size(); ++i) role.EquippedArts[i * 2] = equipped[i];
    ByteString ids = B(2);
    for (int n = 0; ids.size() + 2 <= 65535; ++n) ids += U16(static_cast<uint16_t>(n == 9000 ? 701 : n == 20000 ? 700 : n == 30000 ? 65535 : n == 30001 ? 701 : 2000 + n % 999));
    Send(122, ids + B(0xFF));  // and an odd byte at the end
    std::vector<uint16_t> places(role.EquippedArts.begin(), role.EquippedArts.end());
    std::vector<uint16_t> want(places.size(), 0);
    want[4] = 702;
    want[8] = 703;
    EXPECT_EQ(places, want);
    EXPECT_EQ(role.MartialArts[0].ArtId, 0);
    EXPECT_EQ(role.MartialArtCount, 0);
}

}  // namespace
}  // namespace qc::test
