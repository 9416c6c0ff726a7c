// Code 182: the battle controller's settings and the list of self-created arts.
#include "battle/art_settings_handlers.h"

#include <gtest/gtest.h>

#include "core/server_stored_values.h"
#include "core/services/question_service.h"
#include "base/globals.h"
#include "app/qo_stagectrl.h"
#include "battle/jq_main.h"
#include "kungfu/vy_kfmanager.h"
#include "scene/qo_scenectrl.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/qo_playermanager.h"
#include "windows/mav_drillwugon.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

ByteString ArtRecord(uint16_t id, const ByteString& name) {
    ByteString r{static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), 1, 2, 3, 4, 5, 6, 7};
    r.push_back(static_cast<char>(name.size()));
    r += name;
    r.resize(24, '\0');
    return r;
}

class ArtSettingsTest : public ::testing::Test {
protected:
    ArtSettingsTest() { client.Context().messageLog.Set(&log); }
    void Send(const ByteString& p) { client.Context().Messages().Dispatch(client.Context(), 182, p); }
    TestClient client;
    TJq jq;
    TVy_KFManager kf;
    ScopedGlobal<TJq*> jqScope{Jq(), &jq};
    ScopedGlobal<TVy_KFManager*> kfScope{KFManager(), &kf};
    NoteRecorder log;
};

TEST_F(ArtSettingsTest, BattleFlagsClearThenSetAndABadSlotStopsThere) {
    Send(ByteString("\x01\x02\x05", 3));
    EXPECT_EQ(jq.FlagSlots[2], 1);
    EXPECT_EQ(jq.FlagSlots[5], 1);
    Send(ByteString("\x01", 1));
    for (uint8_t f : jq.FlagSlots) EXPECT_EQ(f, 0);
    Send(ByteString("\x01\x03\x09\x04", 4));
    EXPECT_EQ(jq.FlagSlots[3], 1);
    EXPECT_EQ(jq.FlagSlots[4], 0);
    Send(ByteString("\x02\x34\x12", 3));
    EXPECT_EQ(jq.BattleValue, 0x1234);
    Send(ByteString("\x1c\x01", 2));  // 28: only the sub-code is recorded
    EXPECT_EQ(jq.LastSettingSubCode, 28);
}

TEST_F(ArtSettingsTest, OwnArtListPagesAndSingleUpdates) {
    Send(ByteString("\x03", 1) + ArtRecord(5, "Fist") + ArtRecord(6, "Palm") + "xx");
    ASSERT_EQ(kf.OwnArts.size(), 2u);
    EXPECT_EQ(kf.OwnArts[1].Name, "Palm");
    ByteString page("\x16", 1);
    for (int i = 0; i < 10; ++i) page += ArtRecord(static_cast<uint16_t>(100 + i), "A");
    Send(page);
    EXPECT_EQ(kf.OwnArts.size(), 5410u);
    EXPECT_EQ(kf.OwnArts[5400].ArtId, 100);
    Send(ByteString("\x03", 1) + ArtRecord(5, "Fist"));
    Send(ByteString("\x10\x07\x00\x01\x02\x03\x04\x05\x06\x07", 10) + "Kick");
    ASSERT_EQ(kf.OwnArts.size(), 2u);
    EXPECT_EQ(kf.OwnArts[1].ArtId, 7);
    EXPECT_EQ(kf.OwnArts[1].Name, "Kick");
    Send(ByteString("\x10\x05\x00\x01\x02\x03\x04\x05\x06\x07", 10) + "Punch");
    EXPECT_EQ(kf.OwnArts.size(), 2u);
    EXPECT_EQ(kf.OwnArts[0].Name, "Punch");
}

TEST_F(ArtSettingsTest, ResultNotes) {
    Send(ByteString("\x04\x01", 2));
    Send(ByteString("\x04\x00", 2));
    Send(ByteString("\x0e\x02", 2));  // reason 2 shows nothing
    Send(ByteString("\x0e\x0f", 2));
    Send(ByteString("\x12\x03", 2));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"自创一般武学成功", "自创一般武学失败", "线上同时创合体技人数过多",
                                                  "自创武功套数已满，每个人最多3套"}));
}

ByteString ArtI32(int32_t v) {
    ByteString p;
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return p;
}

struct OwnCharacter4321 final : OwnCharacterService {
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    int32_t OwnId() override { return 4321; }
};

// Joint-art refusals and the self-challenge's results: notes, and the cancel message
// (150/10) where the own side's creation fails.
TEST_F(ArtSettingsTest, JointArtRefusalAndSelfChallengeResults) {
    OwnCharacter4321 own;
    client.Context().ownCharacter.Set(&own);
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersScope{PlayerManager(), &players};
    players.GetPlayer(players.IndexOrAdd(7))->SetName("Ann");
    SentCapture capture;
    const ByteString cancel("\x96\x0a", 2);
    struct Case {
        ByteString payload;
        std::vector<ByteString> notes;
        size_t cancels;
    };
    const Case cases[] = {
        {"\x06" + ArtI32(7) + ByteString("\x02", 1), {"Ann不答应跟你共创合体技"}, 0},
        {"\x06" + ArtI32(7) + ByteString("\x01", 1), {}, 0},  // the joint action: below
        {"\x06" + ArtI32(8) + ByteString("\x02", 1), {}, 0},  // not in the directory
        {ByteString("\x07\x01\x02", 3), {"自我挑战失败"}, 1},
        {ByteString("\x07\x01\x01", 3), {}, 0},
        {ByteString("\x07\x02\x02", 3) + ArtI32(4321) + ArtI32(7), {"对方自我挑战失败"}, 0},
        {ByteString("\x07\x02\x02", 3) + ArtI32(7) + ArtI32(4321), {"自我挑战失败"}, 1},
        {ByteString("\x07\x03\x02", 3), {}, 0},
    };
    for (const Case& c : cases) {
        log.notes.clear();
        capture.comm.NormalQueue.clear();
        Send(c.payload);
        EXPECT_EQ(log.notes, c.notes);
        size_t cancels = 0;
        for (const ByteString& m : capture.comm.NormalQueue) cancels += m.rfind(cancel, 0) == 0 ? 1 : 0;
        EXPECT_EQ(cancels, c.cancels);
    }
    // The partner's agreement sends the joint action toward the partner and marks it.
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
    capture.comm.NormalQueue.clear();
    Send("\x06" + ArtI32(7) + ByteString("\x01", 1));
    ASSERT_EQ(capture.comm.NormalQueue.size(), 1u);
    EXPECT_EQ(capture.comm.NormalQueue[0].substr(0, 5), ByteString("\x30", 1) + ArtI32(7));
    EXPECT_TRUE(scene.JointActionFlag);
}

// The countdown question: keeps what was asked.
struct ArtCountdownWindows final : QuestionService {
    int32_t tag = -1, seconds = 0;
    ByteString text;
    Answer answer;
    bool AskWithCountdown(int32_t t, const ByteString& q, int32_t s, Answer a) override {
        tag = t, text = q, seconds = s, answer = std::move(a);
        return true;
    }
};

// The joint-art invitation asks with a 30-second countdown; the answer goes back as
// 150/6 (inviter id, 1 or 2), an acceptance after the invited player's own self-challenge
// (the fight request without a target, options 1, 1, 0, 9, 1, 3 at place 11002).
TEST_F(ArtSettingsTest, JointArtInvitationIsAskedAndAnswered) {
    ArtCountdownWindows windows;
    client.Context().questions.Set(&windows);
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersScope{PlayerManager(), &players};
    players.GetPlayer(players.IndexOrAdd(7))->SetName("Ann");
    SentCapture capture;
    Send("\x05" + ArtI32(8) + ByteString("\x01", 1));  // not in the directory: nothing asked
    EXPECT_EQ(windows.tag, -1);
    Send("\x05" + ArtI32(7) + ByteString("\x01", 1));
    EXPECT_EQ(windows.tag, 7);
    EXPECT_EQ(windows.seconds, 30);
    EXPECT_EQ(windows.text, ByteString("Ann想要邀你共创合体技武功"));
    EXPECT_TRUE(capture.comm.NormalQueue.empty());
    // A refusal also gives the creation up (150/10).
    windows.answer(false, 7);
    ASSERT_EQ(capture.comm.NormalQueue.size(), 2u);
    EXPECT_EQ(capture.comm.NormalQueue[0].substr(0, 7), ByteString("\x96\x06", 2) + ArtI32(7) + ByteString("\x02", 1));
    EXPECT_EQ(capture.comm.NormalQueue[1], ByteString("\x96\x0a", 2));
    windows.answer(true, 7);
    ASSERT_EQ(capture.comm.NormalQueue.size(), 4u);
    EXPECT_EQ(capture.comm.NormalQueue[2].substr(0, 15),
              ByteString("\x30", 1) + ArtI32(0) + ByteString("\x01\x01\x00\x09\x01\x03", 6) + ArtI32(11002));
    EXPECT_EQ(capture.comm.NormalQueue[3].substr(0, 7), ByteString("\x96\x06", 2) + ArtI32(7) + ByteString("\x01", 1));
}

// Sub-codes whose windows are not there yet read their whole fixed part: a cut one is
// dropped, a whole one is not; 12 notes a refusal, 15 sets the learned art's level.
TEST_F(ArtSettingsTest, WindowSubCodesReadTheirFieldsAndTheLearnedLevelIsKept) {
    // Sub-code 20 with byte 1 starts the sea headquarters' siege; it ends with the test.
    ScopedGlobal<bool> siege{StoredValues().SiegeRunning, false};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    role.MartialArts[3] = TMartialArt{0, 5, 0, 1007};
    struct Case {
        ByteString payload;
        bool dropped;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {ByteString("\x08\x01\x00", 3) + "name", false, {}},
        {ByteString("\x08\x01", 2), true, {}},
        {"\x09" + ArtI32(7) + ArtI32(3) + ByteString("\x01\x02\x03\x04\x05", 5), false, {}},
        {"\x09" + ArtI32(7) + ArtI32(3) + ByteString("\x01\x02\x03\x04", 4), true, {}},
        {"\x09" + ArtI32(-1) + ArtI32(3) + ByteString("\x01\x02\x03\x04\x05", 5), true, {}},
        {ByteString("\x0c\x02", 2), false, {"非创始者"}},
        {ByteString("\x0c\x01", 2), false, {}},
        {ByteString("\x0f\xef\x03\x09\x00", 5), false, {}},
        {ByteString("\x0f\xef\x03\x09", 4), true, {}},
        {ByteString("\x11", 1), false, {}},
        {ByteString("\x14\x01", 2), false, {}},
        {ByteString("\x14", 1), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.payload[0]));
        log.notes.clear();
        const uint64_t dropped = client.Context().Messages().DroppedRecords();
        Send(c.payload);
        EXPECT_EQ(client.Context().Messages().DroppedRecords(), dropped + (c.dropped ? 1 : 0));
        EXPECT_EQ(log.notes, c.notes);
    }
    EXPECT_EQ(role.MartialArts[3].Level, 9);
}

// 15 for an art the own character has not learned yet appends it with the level, after the
// learned ones; an art already learned only takes the level.
TEST_F(ArtSettingsTest, ALearnedArtNotYetKnownIsAppendedWithItsLevel) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    role.MartialArts[0] = TMartialArt{0, 5, 0, 1007};
    role.MartialArtCount = 1;
    Send(ByteString("\x0f\xf2\x03\x04\x00", 5));  // art 1010, level 4
    EXPECT_EQ(role.MartialArtCount, 2);
    EXPECT_EQ(role.MartialArts[1].ArtId, 1010);
    EXPECT_EQ(role.MartialArts[1].Level, 4);
    Send(ByteString("\x0f\xf2\x03\x06\x00", 5));  // learned now: it takes level 6
    EXPECT_EQ(role.MartialArtCount, 2);
    EXPECT_EQ(role.MartialArts[1].Level, 6);
    EXPECT_EQ(role.MartialArts[0].Level, 5);
}

// An interrupted practice comes back with the art list: the practice window opens once and
// resumes its practice record's refilling, and the page boy is hired again when he was working and can be paid.
TEST_F(ArtSettingsTest, TheArtListReopensAnInterruptedPracticeOnce) {
    Tqo_StageCtrl stage;
    ScopedGlobal<StageSession*> stageScope{CurrentSession(), &stage};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    SentCapture capture;
    ScopedGlobal<TMav_DrillWugon*> drillScope{Mav_DrillWugon(), nullptr};
    struct Case {
        uint8_t kind, bits;
        uint32_t money;
        bool opens;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {0, 0x10, 5000, false, {}, {}},
        {1, 0x00, 5000, true, {}, {}},
        {1, 0x10, 1000, true, {ByteString("\x9e\x37\x01", 3)}, {}},
        {1, 0x04, 999, true, {}, {"金钱不足 无法雇用书僮"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.bits));
        capture.comm.NormalQueue.clear();
        log.notes.clear();
        stage.Resume = {};
        stage.Resume.Kind = c.kind;
        stage.Resume.FollowUpBits = c.bits;
        stage.Resume.Target = 1007;
        stage.Resume.PracticeFlag = 1;
        stage.Practice.AutoRefill = 1;
        role.Money = c.money;
        role.WorkState = 0;
        role.BookBoyMark = 0;
        Send(ByteString("\x03", 1) + ArtRecord(9, "a"));
        ASSERT_EQ(Mav_DrillWugon() != nullptr, c.opens);
        EXPECT_EQ(capture.Normal(), c.sent);
        EXPECT_EQ(log.notes, c.notes);
        // The resumed practice puts the own character to work (1) and marks the page boy it hires.
        EXPECT_EQ(role.WorkState, c.opens ? 1 : 0);
        EXPECT_EQ(role.BookBoyMark, c.sent.empty() ? 0 : 1);
        if (!c.opens) continue;
        EXPECT_EQ(Mav_DrillWugon()->ShownArtList, 0);
        // The window's practice record had refilling on: the resumed window refills.
        EXPECT_TRUE(Mav_DrillWugon()->AutoRefill);
        EXPECT_EQ(Mav_DrillWugon()->RefillLabel, ByteString("取消补精"));
        EXPECT_EQ(stage.Resume.Kind, 0);
        // A later list while the window is open opens nothing more.
        TMav_DrillWugon* open = Mav_DrillWugon();
        stage.Resume.Kind = 1;
        Send(ByteString("\x03", 1));
        EXPECT_EQ(Mav_DrillWugon(), open);
        delete Mav_DrillWugon();
        Mav_DrillWugon() = nullptr;
    }
}

// A successful light edit takes 10,000 learning points and clears the creation's three
// state values; a learned art takes 65,200 and sets them to 1. Fewer points than the cost
// leave 0, never a wrapped count; a failed edit changes nothing.
TEST_F(ArtSettingsTest, LightEditsAndLearnedArtsTakeTheirLearningPoints) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    const struct {
        const char* what;
        ByteString payload;
        uint16_t before, after;
        uint8_t states;  // the three state values afterwards (they start at 7)
        std::vector<ByteString> notes;
    } cases[] = {
        {"edit", ByteString("\x0d\x01", 2), 12345, 2345, 0, {"修改光影成功"}},
        {"edit at the cost", ByteString("\x0d\x01", 2), 10000, 0, 0, {"修改光影成功"}},
        {"edit below the cost", ByteString("\x0d\x01", 2), 9999, 0, 0, {"修改光影成功"}},
        {"failed edit", ByteString("\x0d\x02", 2), 12345, 12345, 7, {"修改光影失败"}},
        {"learned", ByteString("\x0f\xef\x03\x09\x00", 5), 65535, 335, 1, {}},
        {"learned at the cost", ByteString("\x0f\xef\x03\x09\x00", 5), 65200, 0, 1, {}},
        {"learned below the cost", ByteString("\x0f\xef\x03\x09\x00", 5), 65199, 0, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.notes.clear();
        role.StudyPoints = c.before;
        role.ArtCreationStates.fill(7);
        Send(c.payload);
        EXPECT_EQ(role.StudyPoints, c.after);
        for (uint8_t v : role.ArtCreationStates) EXPECT_EQ(v, c.states);
        EXPECT_EQ(log.notes, c.notes);
    }
}

}  // namespace
}  // namespace qc::test
