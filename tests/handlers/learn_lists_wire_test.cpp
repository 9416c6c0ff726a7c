// Through the composition root: the server's copy book (190/1) opens the learning window
// and tells the server; its study result (104) fills the learned list; an empty copy book
// is only noted; the refuse list (190/4) opens and follows the server's answers (190/5);
// the server mode (50/11) reaches the learning window's state; the map's teaching event
// opens it for an NPC teacher with what the NPC table says that NPC teaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "engine/tables/npc_table.h"
#include "kungfu/vy_kfmanager.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/scene_effect_kinds.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_stoplisten.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

class LearnListsWireTest : public ::testing::Test {
protected:
    LearnListsWireTest() {
        client_.Context().messageLog.Set(&notes_);
        kf_.Names = {{1203, "太极拳"}, {1022, "罗汉拳"}, {1101, "五郎八卦棍"}, {8015, "基本暗器"}};
        role_.StudyPoints = 10;
        role_.Jing = 100;
    }
    ~LearnListsWireTest() override {
        delete Mav_StudyWugon();
        delete Mav_StopListen();
    }
    // NPC-table record `at` for NPC `id`, with its art list: (entry 1-based, art, level).
    struct Taught {
        int entry;
        uint16_t art, level;
    };
    static void PutNpc(uint16_t at, uint16_t id, const std::string& name, const std::vector<Taught>& arts) {
        NpcRd& rd = NpcTable()[at];
        rd = NpcRd{};
        rd.SetNpcId(id);
        rd.Bytes[2] = static_cast<uint8_t>(name.size());
        std::copy(name.begin(), name.end(), rd.Bytes.begin() + 3);
        for (const Taught& t : arts) {
            const std::size_t off = 123 + 4 * static_cast<std::size_t>(t.entry - 1);
            rd.Bytes[off] = static_cast<uint8_t>(t.art);
            rd.Bytes[off + 1] = static_cast<uint8_t>(t.art >> 8);
            rd.Bytes[off + 2] = static_cast<uint8_t>(t.level);
            rd.Bytes[off + 3] = static_cast<uint8_t>(t.level >> 8);
        }
        NpcCount() = std::max(NpcCount(), at);
        BuildNpcIdIndex();
    }
    // The map's teaching event, touched through NPC `id`.
    void TeachingEvent(uint16_t id) {
        TRud_Effect head;
        head.Kind = 15;
        const TTouchRecord npc{TTouchRecord::Npc, 0, static_cast<int16_t>(id), "npc"};
        EffectEnd end{};
        ASSERT_TRUE(RunEffectKind(scene_, head, npc, end));
    }
    void Dispatch(uint8_t code, const std::string& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }

    NoteRecorder notes_;
    TestClient client_;
    SentCapture capture_;
    ScopedGlobal<Tqo_Commute*> commuteScope_{Commute(), &capture_.comm};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    TVy_KFManager kf_;
    ScopedGlobal<TVy_KFManager*> kfScope_{KFManager(), &kf_};
    Tqo_SceneCtrl scene_;
};

TEST_F(LearnListsWireTest, ACopyBookOpensTheLearningWindowAndItsResultFillsIt) {
    PutNpc(2, 4200, "师父", {});
    role_.Attr66 = 4200;  // the own character's master NPC names the window's master
    Dispatch(190, B({1}) + U16(1203) + U16(1022));
    TMav_StudyWugon* w = Mav_StudyWugon();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Mode, 2);
    EXPECT_EQ(w->MasterName, "师父");
    ASSERT_EQ(w->Catalogue.size(), 2u);
    EXPECT_EQ(w->Catalogue[0].Name, "太极拳");
    EXPECT_EQ(w->Catalogue[1].Name, "罗汉拳");
    EXPECT_EQ(capture_.Drain(), std::vector<ByteString>{B({36, 5, 2})});
    Dispatch(104, U16(1203) + U16(1) + I32(0) + U16(9) + U16(80));
    ASSERT_EQ(w->Learned.size(), 1u);
    EXPECT_EQ(w->Learned[0].Id, 1203);
    EXPECT_EQ(w->Learned[0].Level, 1);
    EXPECT_EQ(role_.MartialArts[0].ArtId, 1203);
    EXPECT_EQ(role_.StudyPoints, 9);
    EXPECT_TRUE(notes_.notes.empty());
}

TEST_F(LearnListsWireTest, TheTeachingEventOpensTheWindowWithWhatTheNpcTeaches) {
    // Entries 1 and 2 are the NPC's own fighting arts; 3 to 15 what it teaches, the wire's
    // 8014 shown as 8015.
    PutNpc(1, 4100, "武馆教头", {{1, 1022, 90}, {2, 1101, 90}, {3, 1203, 60}, {9, 0, 50}, {15, 8014, 30}});
    PutNpc(2, 4200, "师父", {});
    role_.Attr66 = 4200;
    TeachingEvent(4100);
    TMav_StudyWugon* w = Mav_StudyWugon();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Mode, 0);
    EXPECT_EQ(w->TeacherId, 4100);
    EXPECT_EQ(w->MasterName, "师父");
    ASSERT_EQ(w->Catalogue.size(), 2u);
    EXPECT_EQ(w->Catalogue[0].Name, "太极拳");
    EXPECT_EQ(w->Catalogue[0].MaxLevel, 60);
    EXPECT_EQ(w->Catalogue[1].Id, 8015);
    EXPECT_EQ(w->Catalogue[1].Name, "基本暗器");
    EXPECT_EQ(w->Catalogue[1].MaxLevel, 30);
    EXPECT_EQ(capture_.Drain(), std::vector<ByteString>{B({36, 5, 2})});

    // A second teaching event while the window is open changes nothing and says nothing.
    TeachingEvent(4100);
    EXPECT_EQ(Mav_StudyWugon(), w);
    EXPECT_EQ(w->Catalogue.size(), 2u);
    EXPECT_TRUE(capture_.Drain().empty());
    EXPECT_TRUE(notes_.notes.empty());
}

TEST_F(LearnListsWireTest, TheReadingTeacherOffersReadingOnlyAndAnUnknownNpcNothing) {
    TeachingEvent(39032);
    ASSERT_NE(Mav_StudyWugon(), nullptr);
    ASSERT_EQ(Mav_StudyWugon()->Catalogue.size(), 1u);
    EXPECT_EQ(Mav_StudyWugon()->Catalogue[0].Id, kReadingId);
    EXPECT_EQ(Mav_StudyWugon()->Catalogue[0].Name, "读书识字");
    EXPECT_EQ(Mav_StudyWugon()->Catalogue[0].MaxLevel, 100);
    EXPECT_TRUE(Mav_StudyWugon()->MasterName.empty());
    delete Mav_StudyWugon();

    TeachingEvent(4321);  // not in the NPC table: an empty catalogue, no master name
    ASSERT_NE(Mav_StudyWugon(), nullptr);
    EXPECT_TRUE(Mav_StudyWugon()->Catalogue.empty());
}

TEST_F(LearnListsWireTest, AnEmptyCopyBookIsOnlyNoted) {
    Dispatch(190, B({1}));
    EXPECT_EQ(Mav_StudyWugon(), nullptr);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"未记录武功无法开启抄本"});
    EXPECT_TRUE(capture_.Drain().empty());
}

TEST_F(LearnListsWireTest, TheRefuseListOpensAndFollowsTheServersAnswers) {
    Dispatch(190, B({4, 3}) + "Ann");
    TMav_StopListen* w = Mav_StopListen();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Kind, 3);
    ASSERT_EQ(w->Lines.size(), 1u);
    w->RefuseNameEntered(true, "Bo");
    EXPECT_EQ(capture_.Drain(), std::vector<ByteString>{B({163, 4}) + "Bo"});
    Dispatch(190, B({5, 1, 1}));
    ASSERT_EQ(w->Lines.size(), 2u);
    EXPECT_EQ(w->Lines[1].Name, "Bo");
}

TEST_F(LearnListsWireTest, TheServerModeReachesTheLearningWindow) {
    EXPECT_FALSE(StudyPanel().ServerMode);
    Dispatch(50, B({11}));
    EXPECT_TRUE(StudyPanel().ServerMode);
}

// The martial-art reset (190/2) compacts the learned arts and takes the old arts' manuals
// out of the bags; then every place of bags 1 and 2, the quick slots and the equipment
// whose item belongs to group 3 is emptied. Bag 3 and the items of other groups keep
// theirs.
TEST_F(LearnListsWireTest, TheMartialArtResetTakesTheGroupThreeItemsAway) {
    ItemTableScope items(29600);
    items.Add(11901, 0, "sword3").UseAction = 3;
    items.Add(10902, 12, "coat3").UseAction = 3;
    items.Add(31903, 20, "pill3").UseAction = 3;
    items.Add(11904, 0, "sword").UseAction = 1;
    items.Add(11905, 0, "blade3").UseAction = 3;
    items.Add(58184, 20, "manual");
    for (uint16_t id : {11901, 10902, 31903, 11904, 58184}) ASSERT_TRUE(role_.AppendItem(id, 0, 9));
    role_.EquipSlots[6] = {11905, 0, 9, 0};
    role_.MartialArts[1].ArtId = 1203;
    role_.MartialArtCount = 1;
    Dispatch(190, B({2}));
    EXPECT_EQ(role_.MartialArts[0].ArtId, 1203);
    EXPECT_EQ(role_.CountItem(11901), 0);
    EXPECT_EQ(role_.CountItem(10902), 0);
    EXPECT_EQ(role_.CountItem(58184), 0);
    EXPECT_EQ(role_.CountItem(31903), 1);
    EXPECT_EQ(role_.CountItem(11904), 1);
    EXPECT_EQ(role_.EquipSlots[6].ItemId, 0);
    EXPECT_EQ(role_.Bag(1).Count, 1);
    EXPECT_EQ(role_.Bag(2).Count, 0);
    EXPECT_EQ(role_.ItemTotal, 2);
}

}  // namespace
}  // namespace qc::test
