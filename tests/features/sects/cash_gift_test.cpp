// Money gifts: the kinds each mode rains, where each gift falls from and lands, the
// envelope near the ground, the hop of the small gifts, and the ground items they leave.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/sects/mav_letcashgift.h"
#include "features/sects/sect_fireworks.h"
#include "net/msg_registry.h"
#include "support/test_client.h"
#include "world/ground_items.h"

namespace qc {
namespace {

ByteString Entry(uint16_t id, uint16_t x, uint16_t y) {
    const char b[6] = {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), static_cast<char>(x & 0xFF),
                       static_cast<char>(x >> 8),    static_cast<char>(y & 0xFF), static_cast<char>(y >> 8)};
    return ByteString(b, 6);
}

struct CashGiftFixture : ::testing::Test {
    CashGiftFixture() { SetTickNow(now); }
    ~CashGiftFixture() override {
        ClearCashGifts();
        RunCashGifts(screen, 0, 0);
        RunCashGifts(screen, 0, 0);
        ClearTickNow();
    }
    void Advance(uint32_t ms) {
        now += ms;
        SetTickNow(now);
    }
    void Dispatch(uint8_t mode, const ByteString& entries) {
        ByteString payload;
        payload.push_back(4);
        payload.push_back(static_cast<char>(mode));
        payload += entries;
        client.Context().Messages().Dispatch(client.Context(), 184, payload);
    }
    // Frames of 20 ms until the shower is gone (or `limit` frames).
    void RunUntilGone(int limit = 2000) {
        for (int i = 0; i < limit && LetCashGift() != nullptr; ++i) {
            Advance(20);
            RunCashGifts(screen, 0, 0);
        }
    }
    uint32_t now = 900000;
    test::TestClient client;
    Tqo_GdItemManager ground;
    ScopedGlobal<Tqo_GdItemManager*> groundScope{GdItemManager(), &ground};
    platform::Surface screen{800, 600};
};

TEST_F(CashGiftFixture, EachModeRainsItsKindsInTurn) {
    const ByteString four = Entry(1, 100, 700) + Entry(2, 200, 700) + Entry(3, 300, 700) + Entry(4, 400, 700);
    struct Case {
        int32_t mode;
        std::vector<int32_t> kinds;
    };
    const Case cases[] = {{1, {1, 2, 3, 1}}, {0, {1, 2, 3, 1}}, {9, {1, 2, 3, 1}}, {2, {4, 5, 6, 4}}, {3, {7, 7, 7, 7}}};
    for (const Case& c : cases) {
        TMav_LetCashGift shower;
        ASSERT_TRUE(shower.Start(c.mode, four, now));
        std::vector<int32_t> kinds;
        for (const auto& g : shower.Gifts) kinds.push_back(g->Kind);
        EXPECT_EQ(kinds, c.kinds) << "mode " << c.mode;
        EXPECT_EQ(shower.GiftCount, 4);
    }
}

TEST_F(CashGiftFixture, GiftsFallFromSixHundredAboveARandomPlaceToTheirOwn) {
    TMav_LetCashGift shower;
    const ByteString entries = Entry(11, 100, 900) + Entry(12, 300, 400) + Entry(13, 500, 650);
    ASSERT_TRUE(shower.Start(1, entries, now));
    std::multiset<std::pair<int32_t, int32_t>> starts;
    for (const auto& g : shower.Gifts) starts.insert({g->StartX, g->StartY});
    // Every place is the start of exactly one fall; a place less than 600 down starts at 0.
    EXPECT_EQ(starts, (std::multiset<std::pair<int32_t, int32_t>>{{100, 300}, {300, 0}, {500, 50}}));
    EXPECT_EQ(shower.Gifts[1]->TargetX, 300);
    EXPECT_EQ(shower.Gifts[1]->TargetY, 400);
    EXPECT_EQ(shower.Gifts[1]->ItemId, 12);

    // Nothing to rain, or only a cut entry: no shower. Entries past the 60th are not read.
    TMav_LetCashGift none;
    EXPECT_FALSE(none.Start(1, ByteString(), now));
    EXPECT_FALSE(none.Start(1, ByteString(5, '\x01'), now));
    ByteString many;
    for (int i = 0; i < 70; ++i) many += Entry(static_cast<uint16_t>(i + 1), 10, 10);
    TMav_LetCashGift capped;
    ASSERT_TRUE(capped.Start(1, many + ByteString(3, '\x02'), now));
    EXPECT_EQ(capped.GiftCount, 60);
}

TEST_F(CashGiftFixture, ALargeGiftTurnsIntoTheEnvelopeNearTheGround) {
    TMav_CashGift gift(2, now);
    gift.StartX = gift.X = 100;
    gift.StartY = gift.Y = 0;
    gift.TargetX = 100;
    gift.TargetY = 1000;
    gift.Speed = 2000;  // 1 pixel a millisecond
    gift.Update(now + 900);
    EXPECT_EQ(gift.Kind, 2) << "100 pixels above";
    gift.Update(now + 901);
    EXPECT_EQ(gift.Y, 901);
    EXPECT_EQ(gift.Kind, 1) << "99 pixels above";
    EXPECT_EQ(gift.SourceRect.Width(), 35);
    EXPECT_EQ(gift.SourceRect.Height(), 25);
}

TEST_F(CashGiftFixture, TheServersShowerLeavesItsItemsOnTheGroundAndEnds) {
    Dispatch(1, Entry(501, 120, 640) + Entry(502, 260, 330));
    ASSERT_NE(LetCashGift(), nullptr);
    TMav_LetCashGift* first = LetCashGift();
    Dispatch(3, Entry(999, 10, 10));  // ignored while one runs
    EXPECT_EQ(LetCashGift(), first);
    EXPECT_EQ(LetCashGift()->GiftCount, 2);

    RunUntilGone();
    EXPECT_EQ(LetCashGift(), nullptr);
    ASSERT_EQ(ground.Count(), 2);
    EXPECT_GE(ground.FindItem({501, 0, 200}, 120, 640, ground_state::kLying), 0);
    EXPECT_GE(ground.FindItem({502, 0, 200}, 260, 330, ground_state::kLying), 0);

    // A shower with no whole entry starts nothing.
    Dispatch(1, ByteString(4, '\x01'));
    EXPECT_EQ(LetCashGift(), nullptr);
}

TEST_F(CashGiftFixture, SmallGiftsHopOntoTheirPlace) {
    Dispatch(2, Entry(601, 400, 500) + Entry(602, 420, 520));
    ASSERT_NE(LetCashGift(), nullptr);
    bool hopped = false;
    for (int i = 0; i < 2000 && LetCashGift() != nullptr; ++i) {
        Advance(20);
        for (const auto& g : LetCashGift()->Gifts)
            if (g && g->State == TMav_CashGift::kHopping) hopped = true;
        RunCashGifts(screen, 0, 0);
    }
    EXPECT_TRUE(hopped);
    EXPECT_GE(ground.FindItem({601, 0, 200}, 400, 500, ground_state::kLying), 0);
    EXPECT_GE(ground.FindItem({602, 0, 200}, 420, 520, ground_state::kLying), 0);
}

// The hop of a small gift along its direction (here 0 degrees): the fall ends where the
// ground projection of the hop's 1,666.7 ms puts it before the place, the hop rises and
// falls back by z = 0.05 t - 0.00003 t^2, and the gift lands on its place once z is below 0.
TEST_F(CashGiftFixture, TheHopFollowsTheGroundProjectionToItsPlace) {
    TMav_CashGift gift(5, now);
    gift.DirX = 0.01;
    gift.DirY = 0.0;
    gift.AimHop(400, 500);
    // a = 1666.7 x 0.01 = 16.667, b = 0: 3.7418 x 16.667 = 62.36 rounds to 62.
    EXPECT_EQ(gift.TargetX, 338);
    EXPECT_EQ(gift.TargetY, 438);
    gift.StartX = gift.X = 338;
    gift.StartY = gift.Y = 0;
    gift.Speed = 2000;  // 1 pixel a millisecond
    gift.Update(now + 437);
    EXPECT_EQ(gift.State, TMav_CashGift::kFalling);
    gift.Update(now + 438);
    EXPECT_EQ(gift.State, TMav_CashGift::kHopping);
    const uint32_t hop = now + 438;
    struct Step {
        uint32_t t;
        int32_t x, y;
        uint8_t state;
    };
    // t 500: a = 5, z = 17.5: x + round(18.71), y + round(18.71 - 68.95) = y - 50.
    for (const Step s : {Step{500, 357, 388, TMav_CashGift::kHopping}, Step{1666, 400, 500, TMav_CashGift::kHopping},
                         Step{1667, 400, 500, TMav_CashGift::kAtRest}}) {
        gift.Update(hop + s.t);
        EXPECT_EQ(gift.X, s.x) << s.t;
        EXPECT_EQ(gift.Y, s.y) << s.t;
        EXPECT_EQ(gift.State, s.state) << s.t;
        EXPECT_EQ(gift.Kind, 5) << "hopping gifts keep their picture";
    }
}

TEST_F(CashGiftFixture, EnteringAMapTakesTheGiftsAwayWithoutItems) {
    Dispatch(1, Entry(701, 300, 900));
    ASSERT_NE(LetCashGift(), nullptr);
    Advance(20);
    RunCashGifts(screen, 0, 0);
    SectFireworkLink().Clear();
    Advance(20);
    RunCashGifts(screen, 0, 0);
    EXPECT_EQ(LetCashGift(), nullptr) << "the shower ends on the next frame";
    EXPECT_EQ(ground.Count(), 0);
}

}  // namespace
}  // namespace qc
