// The server's code 182 through the built client's registry: the battle controller that the
// start-up makes takes its settings, the martial-arts catalogue its list of self-created
// arts, the own character its learned levels and points, the message log the results, and
// the failed self-challenges and joint-art answers go back to the server.
#include <gtest/gtest.h>

#include <vector>

#include "app/qo_stagectrl.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "kungfu/vy_kfmanager.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/ui_core.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kArtOwnId = 9, kArtPartnerId = 5000;

// A self-created art record of the catalogue's list: 24 bytes.
ByteString ArtListRecord(uint16_t id, const ByteString& name) {
    ByteString r = B({id & 0xFF, id >> 8, 1, 2, 3, 4, 5, 6, 7});
    r.push_back(static_cast<char>(name.size()));
    r += name;
    r.resize(24, '\0');
    return r;
}

class ArtSettingsWires : public ::testing::Test {
protected:
    ArtSettingsWires() {
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        client_.Context().messageLog.Set(&notes_);
        client_.Context().Battle().CreateBattle();
        role_.CharacterId = kArtOwnId;
        players_.GetPlayer(players_.IndexOrAdd(kArtPartnerId))->SetName("Ann");
        sent_.Drain();
    }
    ~ArtSettingsWires() override {
        client_.Context().Battle().FreeBattle();
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Send(const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 182, payload); }
    std::vector<ByteString> Notes() { return std::exchange(notes_.notes, {}); }

    TestClient client_;
    Tqo_StageCtrl stageCtrl_;
    ScopedGlobal<StageSession*> session_{CurrentSession(), &stageCtrl_};
    SentCapture sent_;
    NoteRecorder notes_;
    UiCoreScope ui_;
    // The catalogue as the display's initialisation makes it.
    TVy_KFManager catalogue_;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal_{KFManager(), &catalogue_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
};

// Sub-codes 0 to 2 are the battle controller's settings: each clears its own value, the
// flags are set again from nothing, a slot above 8 stops there; any sub-code is recorded.
TEST_F(ArtSettingsWires, TheBattleSettingsReachTheBattleController) {
    ASSERT_NE(Jq(), nullptr);
    TJq& jq = *Jq();
    Send(B({0, 7}));
    EXPECT_EQ(jq.SettingByte, 7);
    Send(B({1, 2, 5}));
    EXPECT_EQ(jq.FlagSlots[2], 1);
    EXPECT_EQ(jq.FlagSlots[5], 1);
    Send(B({1, 3, 9, 4}));
    EXPECT_EQ(jq.FlagSlots[2], 0);
    EXPECT_EQ(jq.FlagSlots[3], 1);
    EXPECT_EQ(jq.FlagSlots[4], 0) << "the bytes after a bad slot are not applied";
    Send(B({1}));
    for (uint8_t f : jq.FlagSlots) EXPECT_EQ(f, 0);
    Send(B({2, 0x34, 0x12}));
    EXPECT_EQ(jq.BattleValue, 0x1234);
    EXPECT_EQ(jq.LastSettingSubCode, 2);
    Send(B({28, 1}));
    EXPECT_EQ(jq.LastSettingSubCode, 28);
    EXPECT_EQ(jq.BattleValue, 0x1234);
    EXPECT_TRUE(sent_.Drain().empty());
}

// The results of creating arts are noted; the refusal reasons have their own table (2
// and unknown reasons show nothing); three sets made already is the limit.
TEST_F(ArtSettingsWires, TheCreationResultsAndRefusalReasonsAreNoted) {
    struct Row {
        ByteString payload;
        std::vector<ByteString> notes;
    };
    const Row rows[] = {
        {B({4, 1}), {"自创一般武学成功"}},
        {B({4, 0}), {"自创一般武学失败"}},
        {B({10, 1}), {"自创合体技成功"}},
        {B({10, 3}), {"自创合体技失败"}},
        {B({11, 1}), {"自创者取消，自创武功失败"}},
        {B({11, 2}), {"对方离线，自创武功失败"}},
        {B({11, 3}), {}},
        {B({12, 0}), {"非创始者"}},
        {B({13, 0}), {"修改光影失败"}},
        {B({14, 1}), {"被邀请人条件不符"}},
        {B({14, 2}), {}},
        {B({14, 3}), {"实战经验不足"}},
        {B({14, 8}), {"学习点数不足"}},
        {B({14, 12}), {"没有此种类的武功"}},
        {B({14, 15}), {"线上同时创合体技人数过多"}},
        {B({14, 16}), {}},
        {B({18, 3}), {"自创武功套数已满，每个人最多3套"}},
        {B({7, 1, 2}), {"自我挑战失败"}},
        {B({7, 2, 2}) + B({kArtOwnId, 0, 0, 0}) + B({0x88, 0x13, 0, 0}), {"对方自我挑战失败"}},
        {B({7, 2, 2}) + B({0x88, 0x13, 0, 0}) + B({kArtOwnId, 0, 0, 0}), {"自我挑战失败"}},
        {B({6, 0x88, 0x13, 0, 0, 2}), {"Ann不答应跟你共创合体技"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(static_cast<uint8_t>(row.payload[0])));
        Send(row.payload);
        EXPECT_EQ(Notes(), row.notes);
    }
    // The own self-challenge lost, and the partner's lost, cancel the creation (150/10);
    // the own side's failure seen by the partner does not.
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({150, 10}), B({150, 10})}));
}

// A partner's agreement turns the own character toward it with the joint action.
TEST_F(ArtSettingsWires, APartnersAgreementSendsTheJointAction) {
    Send(B({6, 0x88, 0x13, 0, 0, 1}));
    EXPECT_TRUE(Notes().empty());
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_GE(sent[0].size(), 15u);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 48);
    EXPECT_EQ(sent[0].substr(1, 4), B({0x88, 0x13, 0, 0}));
    EXPECT_EQ(sent[0].substr(5, 6), B({1, 0, 1, 9, 2, 6}));
    EXPECT_EQ(sent[0].substr(11, 4), B({0xFA, 0x2A, 0, 0}));  // 11002
}

// The list of self-created arts: replaced whole, one record updated or appended, and a
// page stored from 2,700 times its number; learned arts and light edits take their levels
// and learning points.
TEST_F(ArtSettingsWires, TheOwnArtListAndTheLearnedArtsFollowTheServer) {
    Send(B(3) + ArtListRecord(5, "Fist") + ArtListRecord(6, "Palm"));
    ASSERT_EQ(catalogue_.OwnArts.size(), 2u);
    EXPECT_EQ(catalogue_.OwnArts[1].Name, ByteString("Palm"));
    Send(B({16, 6, 0, 9, 9, 9, 9, 9, 9, 9}) + "Kick");
    Send(B({16, 7, 0, 1, 1, 1, 1, 1, 1, 1}) + "Sweep");
    ASSERT_EQ(catalogue_.OwnArts.size(), 3u);
    EXPECT_EQ(catalogue_.OwnArts[1].Name, ByteString("Kick"));
    EXPECT_EQ(catalogue_.OwnArts[2].ArtId, 7);
    ByteString page;
    for (uint16_t i = 0; i < 10; ++i) page += ArtListRecord(static_cast<uint16_t>(100 + i), "Art");
    Send(B(22) + page);
    ASSERT_EQ(catalogue_.OwnArts.size(), 5410u);
    EXPECT_EQ(catalogue_.OwnArts[5400].ArtId, 100);
    EXPECT_EQ(catalogue_.OwnArts[5409].ArtId, 109);

    role_.StudyPoints = 65300;
    Send(B({15, 0x34, 0x12, 7, 0}));
    EXPECT_EQ(role_.StudyPoints, 100);
    bool learned = false;
    for (const TMartialArt& a : role_.MartialArts) learned = learned || (a.ArtId == 0x1234 && a.Level == 7);
    EXPECT_TRUE(learned);
    EXPECT_EQ(role_.ArtCreationStates, (std::array<uint8_t, 3>{1, 1, 1}));
    Send(B({13, 1}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"修改光影成功"});
    EXPECT_EQ(role_.StudyPoints, 0);
    EXPECT_EQ(role_.ArtCreationStates, (std::array<uint8_t, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace qc::test
