// The outgoing messages' view of the client: what the installed world answers from the
// own character, the friends list and the players in view.
#include "world/outgoing_world_link.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/game_set.h"
#include "base/globals.h"
#include "features/economy/rud_store_form.h"
#include "features/skills/rud_comchooseform.h"
#include "root/services_root.h"
#include "support/test_client.h"
#include "windows/mav_drillwugon.h"
#include "world/qo_role.h"

namespace qc {
namespace {

TEST(ContextOutgoingWorldTest, AnswersFromTheOwnCharacterAndTheFriendsList) {
    test::TestClient client;
    ContextOutgoingWorld world;
    // Without an own character or a friends list the answers stay neutral.
    {
        ScopedGlobal<Tqo_Role*> noRole(OwnRole(), nullptr);
        ScopedGlobal<Tqo_GameSet*> noSet(GameSet(), nullptr);
        EXPECT_EQ(world.RemainingPoints(), 0);
        EXPECT_TRUE(world.MarkedFriendNames().empty());
    }
    Tqo_Role role;
    role.GamePoints = 4000000000u;
    ScopedGlobal<Tqo_Role*> useRole(OwnRole(), &role);
    EXPECT_EQ(world.RemainingPoints(), 4000000000LL);
    // Only the friends carrying the talk marker, in the list's order.
    Tqo_GameSet set;
    set.FriendNames = {"ann", "bo", "cy", "di"};
    set.FriendTags = {"“", "", "“", "x"};
    ScopedGlobal<Tqo_GameSet*> useSet(GameSet(), &set);
    EXPECT_EQ(world.MarkedFriendNames(), (std::vector<ByteString>{"ann", "cy"}));
    // Nobody in view: no id for a name.
    EXPECT_EQ(world.PlayerIdByName("ann"), -1);
}

// A party invitation fails while the study, store or combination window is open; the
// practice window alone does not count.
TEST(RootGameStageServiceTest, TheStudyStoreAndCombinationWindowsMakeTheStageBusy) {
    RootGameStageService stage;
    ScopedGlobal<TMav_StudyWugon*> study(Mav_StudyWugon(), nullptr);
    ScopedGlobal<TRud_Store_Form*> store(RudStoreForm(), nullptr);
    ScopedGlobal<TRud_ComChooseForm2*> recipe(ComChooseForm2(), nullptr);
    ScopedGlobal<TMav_DrillWugon*> drill(Mav_DrillWugon(), nullptr);
    // Stand-ins: only the windows' existence is read.
    auto* any = reinterpret_cast<void*>(&stage);
    struct Case {
        bool study, store, recipe, drill, busy;
    };
    for (const Case& c : {Case{false, false, false, false, false}, Case{true, false, false, false, true},
                          Case{false, true, false, false, true}, Case{false, false, true, false, true},
                          Case{false, false, false, true, false}}) {
        Mav_StudyWugon() = c.study ? static_cast<TMav_StudyWugon*>(any) : nullptr;
        RudStoreForm() = c.store ? static_cast<TRud_Store_Form*>(any) : nullptr;
        ComChooseForm2() = c.recipe ? static_cast<TRud_ComChooseForm2*>(any) : nullptr;
        Mav_DrillWugon() = c.drill ? static_cast<TMav_DrillWugon*>(any) : nullptr;
        EXPECT_EQ(stage.IsBusyWithWindow(), c.busy) << c.study << c.store << c.recipe << c.drill;
    }
}

}  // namespace
}  // namespace qc
