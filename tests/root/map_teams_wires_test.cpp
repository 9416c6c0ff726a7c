// The teams on the map as the running client keeps them: the world that the scene
// controller builds on entering the game, and the server's party and character records
// through the registry. A team is made when a party's character comes into view (with a
// character for its leader even when the leader is out of view), loses its members as
// they are kicked or leave, goes with its leader leaving the view, reuses the lowest free
// place, and is cleared by a map change and rebuilt once the new map is ready.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "world/followers.h"
#include "world/parties.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace map_teams_wires {

constexpr int32_t kOwnId = 9;

class MapTeamsWires : public ::testing::Test {
protected:
    MapTeamsWires() {
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = kOwnId;
        scene_.CreateWorld();
        for (int32_t id : {kOwnId, 20, 21, 22, 23, 24, 25, 26, 27, 30, 40, 50}) PlayerManager()->AddPlayer(id);
    }
    ~MapTeamsWires() override {
        scene_.FreeWorld();
        client_.Context().messageLog.Set(nullptr);
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // Code 97: the character comes into view at (x, 100) on map 2801.
    void Appear(int32_t id, uint16_t x) {
        Send(97, I32(id) + U16(2801) + U16(x) + U16(100) + ByteString(44, '\0'));
    }
    void Form(int32_t leader, int16_t party, const ByteString& name) {
        Send(42, I32(leader) + U16(static_cast<uint16_t>(party)) + name);
    }
    void Join(int32_t joiner, int32_t leader) { Send(47, B(1) + I32(joiner) + I32(leader)); }
    Tqo_GroupManager& Teams() { return *GroupManager(); }
    Tqo_Man* Man(int32_t id) { return ManManager()->Find(id); }

    TestClient client_;
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
};

TEST_F(MapTeamsWires, ACharacterComingIntoViewMakesItsTeamWhichGoesWithTheLeader) {
    ASSERT_NE(GroupManager(), nullptr);
    // Party 7 of leader 20 with members 21 and 22, none of them in view: no team yet.
    Form(20, 7, "Wolves");
    Join(21, 20);
    Join(22, 20);
    EXPECT_EQ(Teams().Count, 0);
    EXPECT_EQ(Man(20), nullptr);

    // Member 21 comes into view: the team is made with the party's name and a character
    // for its leader, who is still out of view; 21 is its first member.
    Appear(21, 300);
    ASSERT_NE(Teams().FindGroup(20), nullptr);
    const std::shared_ptr<Tqo_Group> team = Teams().FindGroup(20);
    EXPECT_EQ(team->Name, ByteString("Wolves"));
    ASSERT_NE(Man(20), nullptr);
    EXPECT_EQ(Man(20)->Group, team);
    EXPECT_EQ(Man(20)->IsGroupLeader, 1);
    EXPECT_EQ(Man(20)->GroupId, 20);
    EXPECT_EQ(team->MemberIds, (std::vector<int32_t>{21}));
    EXPECT_EQ(Man(21)->Group, team);
    EXPECT_EQ(Man(21)->GroupId, 20);
    EXPECT_EQ(Teams().OwnGroup, nullptr);

    // 22 comes into view and joins the same team; kicked, it leaves team and id.
    Appear(22, 320);
    EXPECT_EQ(team->MemberIds, (std::vector<int32_t>{21, 22}));
    Send(44, I32(22));
    EXPECT_EQ(team->MemberIds, (std::vector<int32_t>{21}));
    EXPECT_EQ(Man(22)->Group, nullptr);
    EXPECT_EQ(Man(22)->GroupId, 0);

    // The leader leaving the view takes the team: its character and link go, the member
    // keeps its team id but loses the link.
    Send(98, I32(20));
    EXPECT_EQ(Teams().FindGroup(20), nullptr);
    EXPECT_EQ(Teams().Count, 0);
    EXPECT_EQ(Man(20), nullptr);
    EXPECT_EQ(Man(21)->Group, nullptr);
    EXPECT_EQ(Man(21)->GroupId, 20);
}

TEST_F(MapTeamsWires, AFullTeamTakesANewMemberOnceOneLeftAndTheOwnLeavingClearsTheOwnTeam) {
    Appear(30, 200);
    Form(30, 3, "Seven");
    ASSERT_NE(Teams().FindGroup(30), nullptr);
    const std::shared_ptr<Tqo_Group> team = Teams().FindGroup(30);
    // The own character and five others join: six members, the team is the own one.
    for (int32_t id : {kOwnId, 21, 22, 23, 24, 25}) Appear(id, static_cast<uint16_t>(210 + id));
    for (int32_t id : {kOwnId, 21, 22, 23, 24, 25}) Join(id, 30);
    EXPECT_EQ(team->MemberIds.size(), 6u);
    EXPECT_EQ(Teams().OwnGroup, team);
    // A seventh is left out of the team.
    Appear(26, 260);
    Join(26, 30);
    EXPECT_EQ(team->MemberIds.size(), 6u);
    EXPECT_EQ(Man(26)->Group, nullptr);
    // One kicked: the next one joins in the last place.
    Send(44, I32(23));
    Appear(27, 270);
    Join(27, 30);
    EXPECT_EQ(team->MemberIds, (std::vector<int32_t>{kOwnId, 21, 22, 24, 25, 27}));
    // The own character leaving: out of the team, no own team any more, the note.
    Send(45, I32(kOwnId));
    EXPECT_EQ(Teams().OwnGroup, nullptr);
    EXPECT_EQ(team->MemberIds, (std::vector<int32_t>{21, 22, 24, 25, 27}));
    EXPECT_EQ(notes_.notes.back(), ByteString("你已经离开队伍"));
}

TEST_F(MapTeamsWires, ANewTeamTakesTheLowestFreePlaceAndTheTopStays) {
    for (int32_t id : {20, 30, 40}) Appear(id, static_cast<uint16_t>(100 + id));
    Form(20, 1, "A");
    Form(30, 2, "B");
    Form(40, 3, "C");
    ASSERT_EQ(Teams().Top, 3);
    EXPECT_EQ(Teams().IndexOfGroup(30), 1);
    // Party 2 disbands: its place empties, the top stays.
    Send(43, I32(30));
    EXPECT_EQ(Teams().Count, 2);
    EXPECT_EQ(Teams().Top, 3);
    EXPECT_EQ(Teams().GetGroup(1), nullptr);
    EXPECT_EQ(Man(30)->IsGroupLeader, 0);
    // The next team goes into the hole.
    Appear(50, 150);
    Form(50, 4, "D");
    EXPECT_EQ(Teams().IndexOfGroup(50), 1);
    EXPECT_EQ(Teams().Top, 3);
    EXPECT_EQ(Teams().Count, 3);
    // The party list (69) rebuilds the teams: a leader's team that exists is kept, so the
    // leader's link and the lookup by its id still name one team.
    Send(69, U16(4) + I32(50) + B(1) + "D");
    EXPECT_EQ(Teams().Count, 3);
    EXPECT_EQ(Teams().Top, 3);
    EXPECT_EQ(Man(50)->Group, Teams().FindGroup(50));
}

TEST_F(MapTeamsWires, AMapChangeClearsTheTeamsAndTheReadyMapRebuildsThemFromTheParties) {
    // The stage controller's share that keeps the map change's request to rebuild the teams.
    StageSession stage;
    ScopedGlobal<StageSession*> session(CurrentSession(), &stage);
    Appear(30, 200);
    Appear(kOwnId, 220);
    Form(30, 5, "Oaks");
    Join(kOwnId, 30);
    ASSERT_NE(Teams().OwnGroup, nullptr);
    // A party whose members are all out of view.
    Form(40, 6, "Pines");
    Join(50, 40);

    Send(8, U16(2801) + U16(100) + U16(120) + B(4));
    EXPECT_EQ(Teams().Count, 0);
    EXPECT_EQ(Teams().Top, 0);
    EXPECT_EQ(Teams().OwnGroup, nullptr);
    // While the map loads, a character coming into view is not put into a team.
    Appear(30, 200);
    EXPECT_EQ(Teams().Count, 0);
    // The map is ready: the teams come back from the parties of the characters in view,
    // the own one among them; the party out of view gives none.
    Send(49, ByteString());
    ASSERT_NE(Teams().FindGroup(30), nullptr);
    EXPECT_EQ(Teams().FindGroup(30)->Name, ByteString("Oaks"));
    EXPECT_EQ(Teams().FindGroup(30)->MemberIds, (std::vector<int32_t>{kOwnId}));
    EXPECT_EQ(Teams().OwnGroup, Teams().FindGroup(30));
    EXPECT_EQ(Teams().FindGroup(40), nullptr);
    EXPECT_EQ(Teams().Count, 1);
}

}  // namespace map_teams_wires
}  // namespace qc::test
