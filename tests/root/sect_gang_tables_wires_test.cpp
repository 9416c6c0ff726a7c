// The sect and gang tables as the running client fills them: the world that the scene
// controller builds on entering the game, and the server's records through the
// registry. Sect records name the sect on the shown player records, the ranked-disciple
// list gives the titles shown above characters, a dissolved sect leaves the table; gang
// records give the officer grades, the names on the player records and the ranking.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/client_context.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace sect_gang_wires {

constexpr int32_t kOwnId = 9;
constexpr int32_t kOtherId = 20;

class SectGangTablesWires : public ::testing::Test {
protected:
    SectGangTablesWires() {
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = kOwnId;
        scene_.CreateWorld();
        PlayerManager()->AddPlayer(kOtherId);
        Other().FactionId = 150;
        Other().OrgId = 12;
    }
    ~SectGangTablesWires() override {
        scene_.FreeWorld();
        client_.Context().messageLog.Set(nullptr);
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    Tqo_Player& Other() { return *PlayerManager()->Find(kOtherId); }

    TestClient client_;
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
};

// One 47-byte sect record: head, id, name length and eight name bytes, eight grade places.
ByteString SectRecord(int32_t head, uint16_t id, const ByteString& name, int32_t gradeOne) {
    ByteString r = I32(head) + U16(id) + B(static_cast<uint8_t>(name.size())) + name + ByteString(8 - name.size(), '\0');
    r += I32(gradeOne);
    for (int i = 1; i < 8; ++i) r += I32(0);
    return r;
}

TEST_F(SectGangTablesWires, SectRecordsTitlesAndADissolvedSect) {
    Tqo_FactionManager& sects = *FactionManager();
    // The world starts with the 42 built-in sects.
    ASSERT_EQ(sects.Top, 42);
    EXPECT_EQ(sects.NameOf(33), ByteString("星宿派"));
    Send(67, U16(1) + SectRecord(kOtherId, 150, "Abcd", kOwnId));
    ASSERT_EQ(sects.Top, 43);
    EXPECT_EQ(sects.NameOf(150), ByteString("Abcd"));
    EXPECT_TRUE(sects.IsFactionHead(150, kOtherId));
    EXPECT_TRUE(sects.HoldsRank(150, kOwnId, 1));
    EXPECT_EQ(Other().FactionName, ByteString("Abcd"));  // the shown names are read again

    // Kind 33 with two disciples, then kind 101: its one id is the self-created-art
    // title's holder and the list ends there (kind 10 after it is not read).
    Send(47, B({5, 3, 33, 2}) + I32(77) + I32(kOtherId) + B({101, 1}) + I32(555) + B({10, 1}) + I32(kOtherId));
    EXPECT_EQ(PlayerManager()->SelfArtFirstId, 555);
    EXPECT_EQ(sects.GetTitle(kOtherId, 0x80), ByteString("二师姐"));
    EXPECT_EQ(sects.GetTitle(kOtherId, 0x00), ByteString("二师兄"));
    EXPECT_TRUE(sects.IsListedLeader(33, 77, 0));
    EXPECT_EQ(sects.TitleHolders[7][0], 0);  // kind 10's row, not read
    EXPECT_EQ(sects.GetTitle(0, 0), ByteString());
    // A character in two rows takes the first row's title in kind order (kind 25 is row 1,
    // kind 33 row 5); place 4 of kind 10 has no title.
    Send(47, B({5, 2, 33, 2}) + I32(77) + I32(kOtherId) + B({25, 3}) + I32(0) + I32(0) + I32(kOtherId));
    Send(47, B({5, 1, 10, 4}) + I32(1) + I32(2) + I32(3) + I32(99));
    EXPECT_EQ(sects.GetTitle(kOtherId, 0x80), ByteString("黄衫弟子"));
    EXPECT_EQ(sects.GetTitle(99, 0), ByteString());
    EXPECT_EQ(sects.GetTitle(1, 0), ByteString("掌门师兄"));

    // Dissolved for want of money (191/21, reason 2): the sect in the highest place goes,
    // Top falls back and no player record keeps the sect.
    Send(191, B({21}) + U16(150) + B({2}));
    EXPECT_EQ(sects.IndexOfId(150), -1);
    EXPECT_EQ(sects.Top, 42);
    EXPECT_EQ(sects.Count, 42);
    EXPECT_EQ(Other().FactionId, 0);
}

TEST_F(SectGangTablesWires, GangRecordsGradesNamesAndRanking) {
    Tqo_OrgManager& gangs = *OrgManager();
    // Gang 12: the own character in place 2 (grade 2), the other one leads; the name
    // follows the fifteen officer ids.
    ByteString record = U16(12) + I32(kOtherId) + I32(kOwnId);
    for (int i = 2; i < 15; ++i) record += I32(0);
    record += B(4) + ByteString("Wolf");
    Send(68, record);
    ASSERT_NE(gangs.Find(12), nullptr);
    EXPECT_EQ(gangs.NameOf(12), ByteString("Wolf"));
    EXPECT_EQ(Other().OrgName, ByteString("Wolf"));
    EXPECT_EQ(gangs.GetOwnRank(kOwnId, 12), 2);
    EXPECT_EQ(gangs.GetOwnRank(kOtherId, 12), 1);
    EXPECT_EQ(gangs.GetOwnRank(77, 12), -1);
    EXPECT_EQ(gangs.GetOwnRank(kOwnId, 13), -1);

    // The organisation data (157/6) fills entries 1 to n of the ranking and leaves the rest.
    gangs.OrgRanking[4] = 99;
    Send(157, B({6, 3}) + U16(12) + U16(30) + U16(31));
    EXPECT_EQ(gangs.OrgRanking[1], 12);
    EXPECT_EQ(gangs.OrgRanking[2], 30);
    EXPECT_EQ(gangs.OrgRanking[3], 31);
    EXPECT_EQ(gangs.OrgRanking[4], 99);
    // The first gang of the world (47/3).
    Send(47, B({3}) + U16(12));
    EXPECT_EQ(gangs.TopOrgId, 12);
}

}  // namespace sect_gang_wires
}  // namespace qc::test
