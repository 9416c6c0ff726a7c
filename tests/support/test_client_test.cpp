// What one test leaves in the shared state does not reach the next: a test client with
// single instances of its own starts from empty tables and takes what the test loaded
// with it; every test client starts with an idle batch top-up; a game tick scope puts
// the tick's start and stored tick back.
#include <gtest/gtest.h>

#include "core/card_topup.h"
#include "engine/tables/item_table.h"
#include "platform/clock.h"
#include "support/game_tick_scope.h"
#include "support/test_client.h"

namespace qc::test {
namespace {

TEST(TestClientScopes, ATestClientOfItsOwnStartsEmptyAndTakesWhatTheTestLoaded) {
    // What an earlier test (or the program) left in the process's tables.
    ScopedGlobal<uint16_t> count(ItemCount(), uint16_t{12});
    ScopedGlobal<uint16_t> index(ItemIdIndex()[4321], uint16_t{3});
    const int32_t weight = ItemTable()[17].Weight;
    {
        TestClient client{TestClient::Options{.ownState = true}};
        EXPECT_EQ(ItemCount(), 0);
        EXPECT_EQ(ItemIdIndex()[4321], 0);
        // As a start on the data set would load them.
        ItemCount() = 900;
        ItemIdIndex()[4321] = 17;
        ItemTable()[17].Weight = 50;
    }
    EXPECT_EQ(ItemCount(), 12);
    EXPECT_EQ(ItemIdIndex()[4321], 3);
    EXPECT_EQ(ItemTable()[17].Weight, weight);
}

TEST(TestClientScopes, ABatchTopUpLeftRunningIsIdleForTheNextTestClient) {
    ScopedGlobal<TForm4> earlier(BatchTopUp(), TForm4{});
    BatchTopUp().SetState(TForm4::kWaiting);
    {
        TestClient client;
        EXPECT_FALSE(BatchTopUp().IsWaiting());
        BatchTopUp().SetState(TForm4::kReady);
    }
    EXPECT_TRUE(BatchTopUp().IsWaiting());
}

TEST(TestClientScopes, AGameTickScopePutsTheStartAndTheStoredTickBack) {
    platform::ManualClock clock;
    platform::ScopedClock useClock(clock);
    clock.SetMs(50000);
    GameTickScope outer;
    SetElapsedStart();
    ClearTickNow();
    const uint32_t before = ElapsedMs();
    {
        GameTickScope scope;
        clock.SetMs(900000);
        SetElapsedStart();  // a start taken from a clock far ahead
        SetTickNow(77);
        EXPECT_EQ(TickNow(), 77u);
    }
    // The start is the earlier one again and no tick is stored.
    EXPECT_EQ(ElapsedMs(), before + 850000);
    EXPECT_EQ(TickNow(), ElapsedMs());
}

}  // namespace
}  // namespace qc::test
