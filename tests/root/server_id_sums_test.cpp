// Ids from the server at the ends of the int32 range, through the whole client's
// registry: a child's id is its parent's plus 30,000,000, and that sum is never taken
// where it leaves the range (an id there has no child, or no parent), while ordinary ids
// keep their pairing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "base/globals.h"
#include "core/client_context.h"
#include "support/test_client.h"
#include "world/children.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

ByteString IdLe32(int32_t v) {
    ByteString s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

TEST(ServerIdSums, ExtremeIdsOfAppearingFiguresAndRemovedChildren) {
    struct Case {
        const char* name;
        int32_t id;
    };
    const Case cases[] = {
        {"ordinary", 1234},
        {"zero", 0},
        {"largest id whose child id fits", kMax - kChildIdOffset},
        {"one past it", kMax - kChildIdOffset + 1},
        {"0x7FFFFFF0", 0x7FFFFFF0},
        {"largest", kMax},
        {"smallest", kMin},
        {"smallest id whose parent id fits", kMin + kChildIdOffset},
        {"one below it", kMin + kChildIdOffset - 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestClient client;
        ClientContext& c = client.Context();
        // The world's tables, as the game stage makes them.
        Tqo_ManManager men;
        ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
        Tqo_PlayerManager players;
        ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
        TMav_ChildManager children;
        ScopedGlobal<TMav_ChildManager*> childrenGlobal(ChildManager(), &children);
        TMav_KidManager kids;
        ScopedGlobal<TMav_KidManager*> kidsGlobal(KidManager(), &kids);
        // Code 97: the figure appears (and a child that follows it would be placed beside it).
        c.Messages().Dispatch(c, 97, IdLe32(k.id) + ByteString(2, '\0') + ByteString(48, '\0'));
        EXPECT_NE(ManManager()->Find(k.id), nullptr);
        // 191/78: the child with this id is removed, and its parent no longer has one.
        const int64_t parent = int64_t{k.id} - kChildIdOffset;
        const bool hasParent = parent >= kMin;
        if (hasParent) {
            PlayerManager()->AddPlayer(static_cast<int32_t>(parent));
            ASSERT_NE(PlayerManager()->Find(static_cast<int32_t>(parent)), nullptr);
            PlayerManager()->Find(static_cast<int32_t>(parent))->HasChild = 1;
        }
        c.Messages().Dispatch(c, 191, ByteString(1, '\x4E') + IdLe32(k.id));
        if (hasParent) {
            EXPECT_EQ(PlayerManager()->Find(static_cast<int32_t>(parent))->HasChild, 0);
        }
        // The player leaves: its child (id + 30,000,000, when there is one) goes with it.
        PlayerManager()->RemovePlayer(k.id);
        EXPECT_EQ(PlayerManager()->Find(k.id), nullptr);
    }
}

}  // namespace
}  // namespace qc::test
