// The outgoing messages' view of the client: what the installed world answers from the
// own character, the friends list and the players in view.
#include "root/outgoing_world_root.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/game_set.h"
#include "base/globals.h"
#include "support/test_client.h"
#include "world/qo_role.h"

namespace qc {
namespace {

TEST(ContextOutgoingWorldTest, AnswersFromTheOwnCharacterAndTheFriendsList) {
    test::TestClient client;
    ContextOutgoingWorld world;
    // Without an own character or a friends list the answers stay neutral.
    {
        ScopedGlobal<Tqo_Role*> noRole(OwnRole, nullptr);
        ScopedGlobal<Tqo_GameSet*> noSet(GameSet, nullptr);
        EXPECT_EQ(world.RemainingPoints(), 0);
        EXPECT_TRUE(world.MarkedFriendNames().empty());
    }
    Tqo_Role role;
    role.GamePoints = 4000000000u;
    ScopedGlobal<Tqo_Role*> useRole(OwnRole, &role);
    EXPECT_EQ(world.RemainingPoints(), 4000000000LL);
    // Only the friends carrying the talk marker, in the list's order.
    Tqo_GameSet set;
    set.FriendNames = {"ann", "bo", "cy", "di"};
    set.FriendTags = {"“", "", "“", "x"};
    ScopedGlobal<Tqo_GameSet*> useSet(GameSet, &set);
    EXPECT_EQ(world.MarkedFriendNames(), (std::vector<ByteString>{"ann", "cy"}));
    // Nobody in view: no id for a name.
    EXPECT_EQ(world.PlayerIdByName("ann"), -1);
}

}  // namespace
}  // namespace qc
