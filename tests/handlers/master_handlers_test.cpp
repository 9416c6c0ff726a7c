// Code 185, sub-codes 12 to 30: the apprenticeship question and its answer, the levels a
// formal member keeps when expelled, the teachable-art list by mode, the tables that
// messages refill, and the study result's text.
#include "handlers/master_handlers.h"
#include "world/role_companions.h"

#include <gtest/gtest.h>

#include "core/services/question_service.h"
#include "core/stage_session.h"
#include "base/globals.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "kungfu/teach_state.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_studywugon.h"
#include "windows/master_commands.h"
#include "windows/qo_commandform.h"
#include "windows/zil_wugontraininfo.h"
#include "world/qo_man.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

struct MasterNotes final : MessageLogService {
    void AddNote(const ByteString& text, uint8_t) override { texts.push_back(text); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<ByteString> texts;
};

struct MasterQuestions final : QuestionService {
    std::vector<ByteString> texts;
    std::vector<Answer> answers;
    bool AskOkCancel(int32_t, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        texts.push_back(text);
        answers.push_back(std::move(onAnswer));
        return true;
    }
};

constexpr int32_t kOwnId = 500;

class MasterHandlersTest : public WorldTest {
protected:
    MasterHandlersTest() {
        RegisterMasterHandlers(context.Messages());
        context.messageLog.Set(&log);
        context.questions.Set(&questions);
        faction.Trainee = 0;
    }
    void Send(int sub, const ByteString& rest) { context.Messages().Dispatch(context, 185, B(sub) + rest); }
    // The own avatar with its player record in sect `sect`.
    void OwnInSect(uint16_t sect) {
        if (men->Find(kOwnId) == nullptr) MakeOwn(kOwnId, 1, 100, 100);
        Tqo_Player* p = players->Find(kOwnId);
        if (p == nullptr) p = players->GetPlayer(players->AddPlayer(kOwnId));
        p->FactionId = sect;
    }

    MasterNotes log;
    MasterQuestions questions;
    SentCapture capture;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    Tqo_FactionManager faction;
    ScopedGlobal<Tqo_FactionManager*> factionScope{FactionManager(), &faction};
    // The stage controller's teaching partner and sect traits, the command panel's modes.
    StageSession session;
    ScopedGlobal<StageSession*> sessionScope{CurrentSession(), &session};
    Tqo_CommandForm panel;
    ScopedGlobal<Tqo_CommandForm*> panelScope{CommandForm(), &panel};
};

TEST_F(MasterHandlersTest, ApprenticeRequestAsksAndSendsTheAnswer) {
    players->GetPlayer(players->AddPlayer(77))->Name = "Ann";
    Send(16, I32(77));
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(questions.texts[0], "Ann要拜你为师");
    EXPECT_EQ(session.TeachingPartnerId, 77);
    questions.answers[0](true, 0);
    questions.answers[0](false, 0);
    const auto sent = capture.Drain();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], B({153, 16}) + I32(77) + B(1));
    EXPECT_EQ(sent[1], B({153, 16}) + I32(77) + B(2));
    // A player the directory does not hold is asked nothing; a negative id ends the message.
    Send(16, I32(78));
    Send(16, I32(-1));
    EXPECT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(session.TeachingPartnerId, 78);
}

TEST_F(MasterHandlersTest, ExpelledFormalMemberKeepsFourFifthsOfEachLevel) {
    struct Case {
        uint16_t sect;
        uint8_t trainee;
        bool scaled;
    };
    const Case cases[] = {{3, 0, true}, {3, 1, false}, {0, 0, false}};
    for (const Case& k : cases) {
        OwnInSect(k.sect);
        faction.Trainee = k.trainee;
        OwnCompanions().MasterId = 9;
        role.Skills[0].Level = 45;
        role.Skills[14].Level = 5;
        role.MartialArts[49].Level = 3;
        Send(19, "");
        EXPECT_EQ(OwnCompanions().MasterId, 0);
        EXPECT_EQ(role.Skills[0].Level, k.scaled ? 36 : 45) << k.sect << "/" << int(k.trainee);
        EXPECT_EQ(role.Skills[14].Level, k.scaled ? 4 : 5);
        EXPECT_EQ(role.MartialArts[49].Level, k.scaled ? 2 : 3);
        EXPECT_EQ(log.texts.back(), "你的师父已经把你开除了");
    }
}

TEST_F(MasterHandlersTest, LearnModeSkipsStrongOwnArtsOfATraineeAndOpensTheNoticeOnce) {
    ScopedGlobal<TeachState> teach{KFTeach(), TeachState{}};
    struct Case {
        uint8_t trainee;
        uint8_t power;
        bool stored;
    };
    const Case cases[] = {{1, 32, false}, {1, 31, true}, {0, 99, true}};
    for (const Case& k : cases) {
        OwnInSect(4);
        faction.Trainee = k.trainee;
        panel.LearnFromMasterMode = 1;
        Send(27, U16(12345) + B(k.power));
        Send(12, U16(12345) + U16(5) + U16(20) + U16(2));
        // The offered arts are the catalogue's received list, and the learn window lists them.
        const auto& offered = KFTeach().ReceivedTeachList;
        EXPECT_EQ(offered[0].ArtId, k.stored ? 12345 : 20) << int(k.trainee) << "/" << int(k.power);
        EXPECT_EQ(offered[k.stored ? 2 : 1].ArtId, 0);
        ASSERT_NE(Mav_StudyWugon(), nullptr);
        ASSERT_EQ(Mav_StudyWugon()->Catalogue.size(), k.stored ? 2u : 1u);
        EXPECT_EQ(Mav_StudyWugon()->Catalogue[0].Id, k.stored ? 12345 : 20);
        EXPECT_EQ(Mav_StudyWugon()->Catalogue[0].MaxLevel, k.stored ? 5 : 2);
        const auto sent = capture.Drain();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], B({36, 5, 2}));
    }
    // The master's own teaching list is not touched by a list to learn from.
    EXPECT_EQ(KFTeach().TeachCount, 0);
    EXPECT_FALSE(KFTeach().TeachDataLoaded);
    // A shorter list leaves nothing of the earlier one.
    Send(12, "");
    EXPECT_EQ(KFTeach().ReceivedTeachList[0].ArtId, 0);
    // Every list filled the one learning window again, in master mode.
    ASSERT_NE(Mav_StudyWugon(), nullptr);
    EXPECT_EQ(Mav_StudyWugon()->Mode, 1);
    EXPECT_TRUE(Mav_StudyWugon()->Catalogue.empty());
    delete Mav_StudyWugon();
}

TEST_F(MasterHandlersTest, TablesAreRefilledAndRefuseTheirOverflow) {
    Send(28, B({90, 100, 110}));
    EXPECT_EQ(session.SectTraitsSet, 1);
    EXPECT_EQ(session.SectTraits[0], -10);
    EXPECT_EQ(session.SectTraits[1], 0);
    EXPECT_EQ(session.SectTraits[2], 10);

    // The own-art powers overwrite the table from its first place; the places after the
    // last entry keep what an earlier table put there.
    ScopedGlobal<TeachState> teachScope{KFTeach(), TeachState{}};
    TeachState& teach = KFTeach();
    Send(27, U16(1) + B(5) + U16(2) + B(6));
    Send(27, U16(3) + B(7));
    EXPECT_EQ(teach.SelfArtPowers[0].ArtId, 3);
    EXPECT_EQ(teach.SelfArtPowers[0].Power, 7);
    EXPECT_EQ(teach.SelfArtPowers[1].ArtId, 2);
    EXPECT_EQ(teach.SelfArtPowers[1].Power, 6);
    // A 17th entry ends the table with the sixteen before it stored.
    ByteString seventeen;
    for (int a = 1; a <= 17; ++a) seventeen += U16(static_cast<uint16_t>(100 + a)) + B(static_cast<uint8_t>(a));
    const uint64_t droppedBefore = context.Messages().DroppedRecords();
    Send(27, seventeen);
    EXPECT_EQ(context.Messages().DroppedRecords(), droppedBefore + 1);
    EXPECT_EQ(teach.SelfArtPowers[0].ArtId, 101);
    EXPECT_EQ(teach.SelfArtPowers[15].ArtId, 116);
    EXPECT_EQ(teach.SelfArtPowers[15].Power, 16);

    // 16 arts with conditions fill the table; a 17th is refused rather than written into
    // place 0 under another art.
    for (int a = 1; a <= 16; ++a) Send(24, U16(static_cast<uint16_t>(a)) + B(0) + I32(a));
    Send(24, U16(99) + B(0) + I32(1234));
    EXPECT_EQ(teach.LearnConditions[0].ArtId, 1);
    EXPECT_EQ(teach.LearnConditions[0].Values[0], 1);
    EXPECT_EQ(teach.LearnConditions[15].Values[0], 16);
    Send(24, U16(0) + B(26) + I32(1));  // index above 25 ends the message
    EXPECT_GE(context.Messages().DroppedRecords(), droppedBefore + 3);
    // A value with its top bit set ends the message; the values before it stay.
    teach.LearnConditions[3] = {};
    Send(24, U16(7) + B(1) + I32(55) + B(2) + I32(-1) + B(3) + I32(66));
    EXPECT_EQ(teach.LearnConditions[3].ArtId, 7);
    EXPECT_EQ(teach.LearnConditions[3].Values[1], 55);
    EXPECT_EQ(teach.LearnConditions[3].Values[2], 0);
    EXPECT_EQ(teach.LearnConditions[3].Values[3], 0);

    role.Attr66 = 4100;  // an NPC master before
    Send(25, I32(4242) + "师父名字很长很长很长的名字");
    EXPECT_EQ(role.Attr66, 0);
    EXPECT_EQ(OwnCompanions().MasterId, 4242);
    EXPECT_LE(OwnCompanions().MasterName.size(), 16u);

    // The apprentice table, as the master commands see it.
    InstallMasterCommandLinks();
    Send(26, I32(71) + B(3) + "Ann" + I32(72) + B(2) + "Bo");
    const std::vector<ApprenticeName> apprentices = MasterLinks().Apprentices();
    ASSERT_EQ(apprentices.size(), 2u);
    EXPECT_EQ(apprentices[1].Id, 72);
    EXPECT_EQ(apprentices[1].Name, "Bo");
    MasterLinks() = {};
}

TEST_F(MasterHandlersTest, ResultNotesAndTheStudyResultText) {
    Send(13, B(1));
    Send(14, B(5));
    Send(13, B(6));
    Send(21, B(2));
    ASSERT_EQ(log.texts.size(), 3u);
    EXPECT_EQ(log.texts[0], "对方愿意收你为徒");
    EXPECT_EQ(log.texts[1], "你已经达到收徒上限");
    EXPECT_EQ(log.texts[2], "你的师父寄警告函给你  目前你已经收到2封警告函了");

    // The study result is for the open learn window only; the proficiency goes unsigned.
    const ByteString result = U16(8001) + U16(3) + B({0xFF, 0xFF, 0xFF, 0xFF}) + U16(7) + U16(8);
    Send(30, result);
    EXPECT_EQ(role.Skills[0].Level, 0);
    EXPECT_EQ(role.StudyPoints, 0);
    ScopedGlobal<TeachState> teach{KFTeach(), TeachState{}};
    panel.LearnFromMasterMode = 1;
    Send(12, U16(8001) + U16(10));
    ASSERT_NE(Mav_StudyWugon(), nullptr);
    Send(30, result);
    EXPECT_EQ(role.Skills[0].Level, 3);
    EXPECT_EQ(role.Skills[0].Experience, -1);
    EXPECT_EQ(role.StudyPoints, 7);
    EXPECT_EQ(role.Jing, 8);
    delete Mav_StudyWugon();
}

TEST_F(MasterHandlersTest, TeachingMessagesFillTheMastersStateAndOpenAViewersWindow) {
    ScopedGlobal<TeachState> teach{KFTeach(), TeachState{}};
    // A master: the list and its saved copies, the introduction, the own arts' powers.
    Send(12, U16(8001) + U16(20) + U16(1203) + U16(40));
    Send(15, "intro");
    Send(27, U16(12345) + B(33));
    EXPECT_EQ(KFTeach().TeachCount, 2);
    EXPECT_EQ(KFTeach().TeachList[1].SavedLevel, 40);
    EXPECT_EQ(KFTeach().SelfIntroduction, "intro");
    EXPECT_TRUE(KFTeach().TeachDataLoaded);
    EXPECT_EQ(KFTeach().SelfArtPowers[0].Power, 33);

    // Invited: the list goes to the received list, the introduction opens the view, and
    // closing it answers unwilling and ends the invited mode.
    players->GetPlayer(players->AddPlayer(77))->Name = "Ann";
    Send(17, I32(77));
    EXPECT_EQ(panel.InvitationMode, 1);
    EXPECT_EQ(session.TeachingPartnerId, 77);
    EXPECT_EQ(session.TeachingPartnerName, "Ann");
    session.SectTraitsSet = 1;
    Send(12, U16(1203) + U16(30));
    EXPECT_EQ(KFTeach().ReceivedTeachList[0].Level, 30);
    EXPECT_EQ(KFTeach().TeachList[1].Level, 40);
    Send(15, "hello");
    ASSERT_NE(Zil_WuGonTrainInfo(), nullptr);
    EXPECT_TRUE(Zil_WuGonTrainInfo()->Invited);
    EXPECT_EQ(Zil_WuGonTrainInfo()->Introduction, "hello");
    capture.Drain();
    Tzil_WuGonTrainInfo* view = Zil_WuGonTrainInfo();
    view->Close();
    delete view;
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({153, 17}) + I32(77) + B(2)});
    EXPECT_EQ(panel.InvitationMode, 0);
    EXPECT_EQ(session.SectTraitsSet, 0);
}

}  // namespace
}  // namespace qc::test
