// Gush items: how a burst's records fly, land and become ground items, and what stops
// them; the server's burst through the whole client.
#include <gtest/gtest.h>

#include <cmath>

#include "base/game_tick.h"
#include "base/globals.h"
#include "base/random.h"
#include "core/client_context.h"
#include "games/lix_gushitem.h"
#include "support/fake_battle.h"
#include "support/test_client.h"
#include "world/ground_items.h"
#include "world/npcs.h"
#include "world/world_module.h"

namespace qc::test {
namespace {

// Kind, origin, then (id, value, byte, target x, target y) records.
ByteString GushPayload(uint8_t kind, uint16_t ox, uint16_t oy, std::initializer_list<std::array<int, 5>> records) {
    ByteString s;
    auto word = [&s](int v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    s += static_cast<char>(kind);
    word(ox), word(oy);
    for (const auto& r : records) {
        word(r[0]), word(r[1]);
        s += static_cast<char>(r[2]);
        word(r[3]), word(r[4]);
    }
    return s;
}

struct GushFixture : ::testing::Test {
    ClientContext context;
    ScopedContext scope{context};
    Tqo_GdItemManager ground;
    ScopedGlobal<Tqo_GdItemManager*> groundScope{GdItemManager(), &ground};
    ScopedRandom random{7};
    GushFixture() { SetTickNow(10000); }
    ~GushFixture() override {
        FreeGushItemPool();
        ClearTickNow();
    }
    void PassAt(uint32_t tick) {
        SetTickNow(tick);
        if (TLix_GushItemMrg* pool = GushItemPool()) pool->UpdateAll();
    }
};

TEST_F(GushFixture, AnItemAtItsOriginOrThreePixelsAwayLandsAtTheNextPass) {
    TLix_GushItemMrg& pool = MakeGushItemPool();
    pool.Launch(GushPayload(0, 200, 300, {{500, 1, 2, 200, 300}, {501, 0, 0, 203, 300}}));
    ASSERT_EQ(pool.Count, 2);
    EXPECT_EQ(pool.Records[0]->Landed, 1);
    EXPECT_EQ(pool.Records[1]->Landed, 1);
    PassAt(10050);
    ASSERT_EQ(ground.Count(), 2);
    EXPECT_EQ(ground.At(0)->ItemId, 500);
    EXPECT_EQ(ground.At(1)->X, 203);
    ASSERT_NE(GushItemPool(), nullptr);  // freed one pass later
    // A reused place lands at once as well.
    pool.Launch(GushPayload(0, 200, 300, {{502, 0, 0, 202, 301}}));
    EXPECT_EQ(pool.Count, 2);
    EXPECT_EQ(pool.Records[0]->ItemId, 502);
    EXPECT_EQ(pool.Records[0]->Landed, 1);
    PassAt(10100);
    PassAt(10150);
    EXPECT_EQ(ground.Count(), 3);
    EXPECT_EQ(GushItemPool(), nullptr);
}

TEST_F(GushFixture, AnItemFliesItsArcAndLandsAtItsTarget) {
    TLix_GushItemMrg& pool = MakeGushItemPool();
    pool.Launch(GushPayload(0, 100, 100, {{500, 0, 0, 200, 100}}));
    TLix_GushItem& g = *pool.Records[0];
    EXPECT_EQ(g.Distance, 100);
    EXPECT_EQ(g.HalfDistance, 50);
    EXPECT_GE(g.Speed, 50);
    EXPECT_LT(g.Speed, 150);
    EXPECT_LE(g.PeakHeight, -50);
    EXPECT_GE(g.PeakHeight, -149);
    PassAt(10040);  // too soon: nothing moves
    EXPECT_EQ(g.X, 100);
    // At the time it has covered half the distance it stands at its peak.
    const uint32_t half = static_cast<uint32_t>(std::ceil(50.0 * 1000 / g.Speed));
    PassAt(10000 + half);
    const int32_t d = static_cast<int32_t>(int64_t{g.Speed} * half / 1000);
    EXPECT_EQ(g.X, 100 + d);
    EXPECT_EQ(g.Y, 100);
    ASSERT_EQ(d, 50);  // a millisecond covers less than a pixel
    EXPECT_EQ(g.Height, g.PeakHeight);
    PassAt(10000 + half + 50);
    EXPECT_EQ(g.X, 100 + static_cast<int32_t>(int64_t{g.Speed} * (half + 50) / 1000));
    EXPECT_EQ(ground.Count(), 0);
    PassAt(13000);  // past the target: lands there
    EXPECT_EQ(ground.Count(), 1);
    EXPECT_EQ(ground.At(0)->X, 200);
    EXPECT_EQ(ground.At(0)->Y, 100);
}

TEST_F(GushFixture, AnItemRemovedInFlightNeverLandsAndTheListEndsAtACutRecord) {
    TLix_GushItemMrg& pool = MakeGushItemPool();
    ByteString payload = GushPayload(0, 100, 100, {{500, 3, 4, 300, 100}});
    payload += "\x01\x02\x03";  // a cut record
    pool.Launch(payload);
    EXPECT_EQ(pool.Count, 1);
    pool.Remove(500, 3, 300, 100, 4);
    EXPECT_EQ(pool.Records[0]->Active, 0);
    PassAt(13000);
    EXPECT_EQ(ground.Count(), 0);
    EXPECT_EQ(GushItemPool(), nullptr);
}

TEST_F(GushFixture, ThePoolHoldsAtMost1999Records) {
    ByteString payload = GushPayload(0, 10, 10, {});
    for (int i = 0; i < 2001; ++i) payload += GushPayload(0, 0, 0, {{500, i, 0, 10, 10}}).substr(5);
    TLix_GushItemMrg& pool = MakeGushItemPool();
    pool.Launch(payload);
    EXPECT_EQ(pool.Count, 1999);
    EXPECT_EQ(pool.Records[1998]->ItemValue, 1998);
}

// Kind 1 shows NPC 38708 (the NPC kind, whatever its instance) at the origin, even when a
// battle stops the burst; once the last item has landed it is hidden again and the pool
// goes one pass later. An NPC of another kind whose instance is 38708 is left alone.
TEST_F(GushFixture, AKindOneBurstShowsItsNpcAtTheOriginUntilThePoolIsFreed) {
    Tqo_NPCManager& npcs = context.AddModule<WorldModule>().CreateNpcManager();
    Tqo_NPC& other = *npcs.At(npcs.AddNpc(38708, 500, "y"));
    other.X = other.Y = 7;
    Tqo_NPC& npc = *npcs.At(npcs.AddNpc(4, 38708, "x"));
    npc.X = npc.Y = 5;
    struct Fighting final : FakeBattle {
        bool InBattle() override { return true; }
    } fighting;
    context.battle.Set(&fighting);
    MakeGushItemPool().Launch(GushPayload(1, 200, 300, {{500, 0, 0, 260, 300}}));
    context.battle.Set(nullptr);
    EXPECT_EQ(npc.Shown, 1);
    EXPECT_EQ(npc.X, 200);
    EXPECT_EQ(npc.Y, 300);
    EXPECT_EQ(GushItemPool()->Count, 0);  // nothing launched in the battle
    npc.X = npc.Y = 5;
    GushItemPool()->Launch(GushPayload(1, 100, 100, {{500, 0, 0, 103, 100}}));
    EXPECT_EQ(npc.X, 100);
    PassAt(10050);
    EXPECT_EQ(ground.Count(), 1);
    EXPECT_EQ(npc.Shown, 1);
    ASSERT_NE(GushItemPool(), nullptr);
    PassAt(10100);
    EXPECT_EQ(npc.Shown, 0);
    EXPECT_EQ(GushItemPool(), nullptr);
    EXPECT_EQ(other.X, 7);
    EXPECT_EQ(other.Y, 7);
}

// The server's burst makes the pool; a map entry frees it.
TEST(GushWires, TheServersBurstFillsThePool) {
    TestClient client;
    ClientContext& c = client.Context();
    ByteString message = ByteString(1, static_cast<char>(211)) + GushPayload(0, 10, 10, {{500, 0, 0, 80, 10}});
    c.Messages().Dispatch(c, 169, message);
    ASSERT_NE(GushItemPool(), nullptr);
    EXPECT_EQ(GushItemPool()->Count, 1);
    c.Mall().RemoveGushItem(500, 0, 0, 80, 10);
    EXPECT_EQ(GushItemPool()->Records[0]->Active, 0);
    FreeGushItemPool();
}

}  // namespace
}  // namespace qc::test
