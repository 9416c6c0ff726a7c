// The gang holy beast through the whole client: the server's beast messages fill the
// records the growth windows read, the command panel opens the leader's feeding-unit
// prompt, and a headquarters building's service menu opens the life skills' recipes.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "features/growth/uvo_newholy.h"
#include "features/growth/uvo_zonecompound.h"
#include "features/skills/rud_comchooseform.h"
#include "features/skills/uvo_weappoweradd.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "windows/command_gates.h"
#include "windows/qo_orgforms.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

// Fixes the own character's map at 9607. The number has to agree with the fixture's OrgRanking[2]
// entry: the feeding-unit command opens its prompt only while the organisation holds the hall of
// the map stood on.
class WireHallLink final : public RoleAvatarLink {
public:
    int32_t MapId() override { return 9607; }
};

// Member order matters here. Each ScopedGlobal follows the object it points to, so the old global
// is restored before that object is destroyed, and the client, declared first, goes last.
struct HolyBeastWires : ::testing::Test {
    HolyBeastWires() {
        c.messageLog.Set(&notes);
        role.SetAvatarLink(&map);
        role.CharacterId = 100;
        role.SetOrgId(12);
        // The 100 matches role.CharacterId above, which makes the own character the leader;
        // clearing this entry later produces the not-leader note.
        orgs.FindOrAdd(12)->Officers[0] = {100, 1};
        orgs.OrgRanking[2] = 12;  // the organisation holds hall 2, the hall of map 9607
    }
    // Windows close while handler and the globals still exist, since this body runs before any
    // member is destroyed. ProcessQueues follows the closing calls so that the queued release of
    // the recipe form is carried out here. The two links are cleared last because map and notes
    // are destroyed before the role and client that point to them.
    ~HolyBeastWires() override {
        Beast(0);  // the beast records outlive the client
        if (NewHolyWindow() != nullptr) NewHolyWindow()->CloseWindow();
        if (FeedAmountWindow() != nullptr) FeedAmountWindow()->Close();
        if (ComChooseForm2() != nullptr) CloseAndFreeLater(ComChooseForm2());
        handler.ProcessQueues();
        role.SetAvatarLink(nullptr);
        c.messageLog.Set(nullptr);
    }
    // The last byte is the beast's kind: after Beast(3) the growth window shows Kind 3 at Level 2,
    // and Beast(0) puts the record back.
    void Beast(uint8_t kind) { c.Messages().Dispatch(c, 169, B({51, 2, 2, kind})); }

    TestClient client;
    ClientContext& c = client.Context();
    NoteRecorder notes;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal{OrgManager(), &orgs};
    WireHallLink map;
};

TEST_F(HolyBeastWires, TheFeedingUnitCommandWaitsForTheUpgradedBeastOfTheOwnHall) {
    ExecuteCommand(c, 5028);
    EXPECT_EQ(FeedAmountWindow(), nullptr) << "the hall's beast was never upgraded";
    EXPECT_EQ(notes.notes, std::vector<ByteString>{});
    Beast(3);
    ExecuteCommand(c, 5028);
    ASSERT_NE(FeedAmountWindow(), nullptr);
    EXPECT_EQ(handler.ModalWindow, FeedAmountWindow());
    FeedAmountWindow()->Close();

    orgs.FindOrAdd(12)->Officers[0] = {};
    ExecuteCommand(c, 5028);
    // The officer entry is still empty, so both conditions fail now, yet the hall note is
    // expected: the hall is checked before the leader.
    orgs.OrgRanking[2] = 0;
    ExecuteCommand(c, 5028);
    // The recorder is never cleared in this test, so the exact list also shows that the successful
    // opening above left no note.
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"您不是帮主,无法使用此指令", "未拥有总坛,或未升级,不能使用此指令"}));
}

TEST_F(HolyBeastWires, TheServiceMenuReachesTheBeastWindowAndTheRecipes) {
    Beast(3);
    NpcWindows().Open("housing", "Tuvo_ZoneCompound_Pop", {"Open", {95}, {}, {}});
    ASSERT_NE(ZoneCompoundMenu(), nullptr);
    OpenGangHolyBeast(*ZoneCompoundMenu(), 3);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({155, 33})});
    ASSERT_NE(NewHolyWindow(), nullptr);
    EXPECT_EQ(NewHolyWindow()->Kind, 3);
    EXPECT_EQ(NewHolyWindow()->Level, 2);
    // The last four bytes are the experience, low byte first: 0x10 + 0x27 * 256 = 16 + 9984 =
    // 10000.
    c.Messages().Dispatch(c, 169, B({53, 5, 0, 0, 0, 0x10, 0x27, 0, 0}));
    EXPECT_EQ(NewHolyWindow()->Experience, 10000);
    NewHolyWindow()->CloseWindow();

    // The menu is opened anew before each choice because a choice can close it, as the null check
    // below shows, and the call dereferences it.
    NpcWindows().Open("housing", "Tuvo_ZoneCompound_Pop", {"Open", {95}, {}, {}});
    OpenGangHolyBeast(*ZoneCompoundMenu(), 0);
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_TRUE(ComChooseForm2()->Visible);
    EXPECT_EQ(handler.ModalWindow, ComChooseForm2());
    EXPECT_EQ(ZoneCompoundMenu(), nullptr);

    NpcWindows().Open("housing", "Tuvo_ZoneCompound_Pop", {"Open", {95}, {}, {}});
    OpenGangHolyBeast(*ZoneCompoundMenu(), 4);
    ASSERT_NE(WeapPowerAdd(), nullptr) << "the fifth choice opens the life skills' weapon upgrade";
    // Closed here because the fixture's destructor does not cover this window.
    WeapPowerAdd()->Close();
}

// The sea headquarters' beast (194/4) leaves its level with the stage controller, and the
// crafting's headquarters recipes ask for that level.
TEST_F(HolyBeastWires, TheSeaBeastsLevelReachesTheHeadquartersRecipes) {
    c.Messages().Dispatch(c, 194, B({4, 3}) + I32(500) + I32(900));
    EXPECT_EQ(c.CraftingWorld().DragonBeastLevel(), 3);
    // A later record replaces the level, even with a lower one: 3 drops to 0.
    c.Messages().Dispatch(c, 194, B({4, 0}) + I32(0) + I32(0));
    EXPECT_EQ(c.CraftingWorld().DragonBeastLevel(), 0);
    OrgBeasts().SeaBeastValue = -1;  // the values outlive the client
}

}  // namespace
}  // namespace qc::test
