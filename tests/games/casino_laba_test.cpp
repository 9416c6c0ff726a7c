// The slot machine: the server-event answers 50/96 to 98 through the casino link, the
// light's timing, collecting and the double-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/casino_link.h"
#include "core/laba_picture_name.h"
#include "core/prize_tables.h"
#include "features/events/server_event.h"
#include "games/casino/casino_messages.h"
#include "games/casino/gup_laba.h"
#include "games/casino/uvo_laba.h"
#include "games/casino/uvo_showbmp.h"
#include "games/lottery_fixture.h"
#include "net/msg_registry.h"
#include "support/item_table_scope.h"

namespace qc::test {
namespace {

class SlotMachine : public LotteryTestBase {
protected:
    void SetUp() override {
        LotteryTestBase::SetUp();
        RegisterEventHandlers(context_.Messages());
        // Places 5 and 9 hold item 700, the others 1 to 22 by place.
        auto& prizes = PrizeTables().LabaPrizes;
        for (uint16_t p = 0; p < 22; ++p) prizes[p] = static_cast<uint16_t>(p + 1);
        prizes[4] = prizes[8] = 700;
    }
    void TearDown() override {
        FreeCasinoWindows();
        LotteryTestBase::TearDown();
    }
    void Receive(const std::string& payload) { context_.Messages().Dispatch(context_, 50, payload); }
    TUvo_Laba& Opened() {
        Receive("\x60\x01");
        EXPECT_NE(Laba(), nullptr);
        return *Laba();
    }
    // Runs the timers from `start` in 10 ms steps until the state leaves `state` or `ms` passed;
    // answers the tick it stopped at.
    static uint32_t RunWhile(TUvo_Laba& w, uint8_t state, uint32_t start, uint32_t ms) {
        uint32_t t = start;
        for (uint32_t d = 0; d <= ms && w.State == state; d += 10) {
            t = start + d;
            w.RunTimers(t);
        }
        return t;
    }

    GamesCasinoLink casino_;
    ScopedLinks<CasinoLink> useCasino_{CasinoLinks(), casino_};
    ScopedGlobal<TUvo_Laba*> labaGlobal_{Laba(), nullptr};
};

TEST_F(SlotMachine, OpenAnswersAndRefusals) {
    struct Case {
        std::string payload;
        std::vector<ByteString> notes;
        bool window;
    };
    const Case cases[] = {
        {std::string("\x60\x02", 2), {"点数不足"}, false},
        {std::string("\x60\x03", 2), {"资格不符"}, false},
        {std::string("\x60\x04", 2), {"物品种类不对"}, false},
        {std::string("\x60\x07", 2), {}, false},
        {std::string("\x61\x00\x00", 3), {"点数不足"}, false},
        {std::string("\x61\xBC\x02", 3), {}, false},  // no window: ignored
        {std::string("\x60\x01", 2), {}, true},
    };
    for (const Case& c : cases) {
        log_.notes.clear();
        Receive(c.payload);
        EXPECT_EQ(log_.notes, c.notes);
        EXPECT_EQ(Laba() != nullptr, c.window);
    }
    EXPECT_EQ(H().ModalWindow, Laba());
    EXPECT_EQ(Laba()->Prizes[4], 700);
    EXPECT_EQ(LabaPlacePicture(3), "Lab1");
    EXPECT_EQ(LabaPlacePicture(4), "Lab58181");
    EXPECT_EQ(LabaPlacePicture(34462), "Lab34210");
    EXPECT_EQ(LabaPlacePicture(0), "Lab0");
}

// The symbols whose picture has another number, the ends of each range, and ids beside
// them that fall back to "Lab" and the id.
TEST_F(SlotMachine, SymbolPicturesOfTheFixedTableAndTheIdsBesideIt) {
    const struct {
        uint16_t id;
        const char* picture;
    } rows[] = {{28301, "Lab28282"}, {28302, "Lab28302"}, {28307, "Lab28202"}, {28308, "Lab28170"},
                {34360, "Lab34360"}, {34361, "Lab34110"}, {34363, "Lab34110"}, {34364, "Lab34364"},
                {34381, "Lab34130"}, {34403, "Lab34150"}, {34421, "Lab34170"}, {34443, "Lab34190"},
                {34461, "Lab34210"}, {34463, "Lab34210"}, {34464, "Lab34464"}, {1, "Lab1"}, {4, "Lab58181"}};
    for (const auto& r : rows) EXPECT_EQ(LabaPlacePicture(r.id), r.picture) << r.id;
    EXPECT_EQ(SymbolPictureName(34364), "");
    EXPECT_EQ(SymbolPictureName(28302), "");
}

TEST_F(SlotMachine, TheLightStopsOnTheFirstPlaceOfThePrizeAfterTheRun) {
    TUvo_Laba& w = Opened();
    w.SpinClick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x31\x40", 2)}));
    Receive(std::string("\x61\xBC\x02", 3));  // 700
    EXPECT_EQ(w.State, 1);
    EXPECT_EQ(w.Target, 5);
    // Across the wrap of the tick: the differences are unsigned.
    const uint32_t start = 0xFFFFFF00u;
    w.StartStamp = w.StepStamp = start;
    const uint32_t stop = RunWhile(w, 1, start, 20000);
    EXPECT_EQ(w.State, 2);
    EXPECT_EQ(w.LitPlace, 5);
    EXPECT_GT(stop - start, 3400u);
    EXPECT_LE(stop - start, 3400u + 23 * 410);
    // One spin an opening.
    w.SpinClick();
    EXPECT_EQ(Sent().size(), 1u);
    // After place 22 comes place 1.
    w.State = 1;
    w.LitPlace = 22;
    w.StepStamp = 0;
    w.StartStamp = 0;
    w.RunTimers(20);
    EXPECT_EQ(w.LitPlace, 1);
    // An id found nowhere leaves an idle window idle.
    w.State = 0;
    w.Target = 0;
    Receive(std::string("\x61\x39\x05", 3));
    EXPECT_EQ(w.State, 0);
}

TEST_F(SlotMachine, CollectAndCloseSendTheirBytes) {
    struct Case {
        uint8_t multiplier;
        bool collect;
        std::vector<ByteString> sent;
    };
    const Case cases[] = {
        {1, true, {std::string("\x31\x41\x03", 3), std::string("\x31\x42", 2)}},
        {0, true, {}},  // after a lost double-up only the close button is left
        {1, false, {std::string("\x31\x42", 2)}},
    };
    for (const Case& c : cases) {
        capture_.Clear();
        TUvo_Laba& w = Opened();
        w.State = 2;
        w.Multiplier = c.multiplier;
        if (c.collect)
            w.MouseDown(0, 446, 292);
        else
            w.CloseButton->OnClick();
        EndTick();
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Laba() == nullptr, !c.sent.empty());
        if (Laba() != nullptr) TUvo_Laba::Close();
        EndTick();
    }
}

TEST_F(SlotMachine, DoubleUpSettlesOnTheChosenSide) {
    struct Case {
        uint8_t side, outcome, multiplier;
        uint8_t want;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {1, 1, 1, 2, {"赌倍成功"}},
        {2, 1, 4, 8, {"赌倍成功"}},
        {1, 0, 4, 0, {"赌倍失败"}},
        {2, 1, 200, 255, {"赌倍成功"}},
    };
    for (const Case& c : cases) {
        log_.notes.clear();
        TUvo_Laba& w = Opened();
        w.State = 2;
        w.Multiplier = c.multiplier;
        // The boxes take a choice only in the result state.
        w.MouseDown(0, c.side == 1 ? 366 : 615, 132);
        EXPECT_EQ(w.ChosenSide, c.side);
        Receive(std::string("\x62\x00\x00", 3) + char(c.outcome));
        ASSERT_EQ(w.State, 3);
        const uint32_t start = w.StartStamp;
        RunWhile(w, 3, start, 5000);
        EXPECT_EQ(w.State, 2);
        EXPECT_EQ(w.Multiplier, c.want);
        EXPECT_EQ(log_.notes, c.notes);
        EXPECT_EQ(w.ChosenSide, 0);
        TUvo_Laba::Close();
        EndTick();
    }
    // No side chosen: it blinks on.
    TUvo_Laba& w = Opened();
    w.MouseDown(0, 366, 132);
    EXPECT_EQ(w.ChosenSide, 0);  // idle: no choice
    Receive(std::string("\x62\x00\x00\x01", 4));
    RunWhile(w, 3, w.StartStamp, 10000);
    EXPECT_EQ(w.State, 3);
    const uint8_t before = w.BlinkSide;
    w.RunTimers(w.StepStamp + 201);
    EXPECT_NE(w.BlinkSide, before);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

class TreasureBox : public SlotMachine {
protected:
    // A box of `n` entries (kind 1, id 900 + i, count i + 1), shown.
    TGup_Laba& Box(int n, uint16_t key = 0) {
        PrizeTables().BoxKeyItem = key;
        std::string payload("\x73", 1);
        for (int i = 0; i < n; ++i) {
            const uint16_t id = static_cast<uint16_t>(900 + i);
            payload += std::string{'\x01', static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), static_cast<char>(i + 1)};
        }
        Receive(payload);
        EXPECT_NE(GupLaba(), nullptr);
        return *GupLaba();
    }
    // The place holding entry i of the box.
    static int PlaceOf(int i) {
        for (int p = 1; p <= 18; ++p)
            if (PrizeTables().BoxPrizes[static_cast<std::size_t>(p - 1)].ItemId == 900 + i) return p;
        return 0;
    }
    void Spin(uint8_t kind, uint16_t id, uint8_t count) {
        Receive(std::string{'\x74', static_cast<char>(kind), static_cast<char>(id & 0xFF), static_cast<char>(id >> 8),
                            static_cast<char>(count)});
    }
    static void RunOut(TGup_Laba& w) {
        for (uint32_t t = w.StartStamp; w.Phase == 1 && t - w.StartStamp < 20000; t += 10) w.RunTimers(t);
    }
    ScopedGlobal<TGup_Laba*> boxGlobal_{GupLaba(), nullptr};
};

TEST_F(TreasureBox, EntriesTakeShuffledPlacesAndTheLightStopsOnTheFirstMatch) {
    TGup_Laba& w = Box(20);
    std::vector<int> seen;
    for (const PrizeEntry& e : PrizeTables().BoxPrizes) seen.push_back(e.ItemId);
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < 18; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], 900 + i);  // the 19th and 20th dropped
    EXPECT_EQ(H().ModalWindow, &w);
    // Fewer entries leave places empty.
    Box(3);
    EXPECT_EQ(std::count(PrizeTables().BoxPrizes.begin(), PrizeTables().BoxPrizes.end(), PrizeEntry{}), 15);
    // A second place with the same entry: the first in place order is lit.
    const int a = PlaceOf(1);
    const int other = a == 1 ? 2 : 1;
    PrizeTables().BoxPrizes[static_cast<std::size_t>(std::max(a, other) - 1)] = PrizeEntry{1, 901, 2};
    PrizeTables().BoxPrizes[static_cast<std::size_t>(std::min(a, other) - 1)] = PrizeEntry{1, 901, 2};
    Spin(1, 999, 1);  // no match: unchanged
    EXPECT_EQ(w.Phase, 0);
    Spin(1, 901, 2);
    EXPECT_EQ(w.Target, std::min(a, other));
    RunOut(w);
    EXPECT_EQ(w.Phase, 2);
    EXPECT_EQ(w.LitPlace, w.Target);
}

TEST_F(TreasureBox, LayoutsFollowTheKey) {
    struct Case {
        uint16_t key;
        std::vector<int> shown;
        int picture;  // place of button 5
    };
    const Case cases[] = {{0, {1, 2, 3, 4, 5, 6}, 306}, {37333, {1, 2, 3, 5}, 380}, {37509, {2, 5}, 306}};
    for (const Case& c : cases) {
        TGup_Laba& w = Box(18, c.key);
        std::vector<int> shown;
        for (int b = 1; b <= 6; ++b) {
            TPoint p;
            if (w.ButtonPlace(b, p)) shown.push_back(b);
        }
        EXPECT_EQ(shown, c.shown);
        TPoint five;
        ASSERT_TRUE(w.ButtonPlace(5, five));
        EXPECT_EQ(five.X, c.picture);
        TGup_Laba::Close();
        EndTick();
    }
}

TEST_F(TreasureBox, ButtonsSendTheirRequestsInTheirPhases) {
    TGup_Laba& w = Box(18);
    // Raise: refused without keys, then allowed; after it button 1 is blocked, button 2 not.
    w.MouseDown(0, 165, 390);
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"没有钥矢可加码"}));
    w.SilverKeys = 1;
    w.MouseDown(0, 165 + 107, 390 + 33);
    w.MouseDown(0, 165, 343);
    w.MouseDown(0, 306, 343);
    // Button 3 only after exactly one spin, in the result.
    w.MouseDown(0, 445, 343);
    Spin(1, 903, 4);
    RunOut(w);
    w.MouseDown(0, 445, 343);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x31\x9D", 2), std::string("\x31\x9A", 2),
                                               std::string("\x31\x9B", 2)}));
    // Auto-open on, no keys left: button 5 leaves the box, switches auto-open off and stays.
    capture_.Clear();
    log_.notes.clear();
    w.MouseDown(0, 445, 390);
    w.SilverKeys = w.GoldKeys = 0;
    w.MouseDown(0, 306, 390);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x31\x9C", 2)}));
    EXPECT_EQ(w.AutoOpen, 0);
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"「开启自动开宝盒，将优先使用究极银钥，用毕银钥后自动使用究极金钥」",
                                                   "没有足够的钥矢,取消自动开启"}));
    EndTick();
    EXPECT_EQ(GupLaba(), &w);
    // Keys but no box left: the same, with its own note.
    w.SilverKeys = 2;
    w.AutoOpen = 1;
    log_.notes.clear();
    w.MouseDown(0, 306, 390);
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"没有足够的宝盒,取消自动开启"}));
    // Without auto-open button 5 closes: the leave request, the key forgotten.
    capture_.Clear();
    PrizeTables().BoxKeyItem = 37199;
    w.MouseDown(0, 306, 390);
    EndTick();
    EXPECT_EQ(GupLaba(), nullptr);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x31\x9C", 2)}));
    EXPECT_EQ(PrizeTables().BoxKeyItem, 0);

    // The golden key refuses raising and auto-open; button 1 starts.
    capture_.Clear();
    log_.notes.clear();
    TGup_Laba& g = Box(18, 37333);
    g.RaiseClick();
    g.AutoOpenClick();
    g.MouseDown(0, 232, 343);
    g.MouseDown(0, 232, 343);  // flag 1 set: once only
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"「黄金钥匙」不能使用此功能!", "「黄金钥匙」不能使用此功能!"}));
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x31\xA3", 2)}));
}

// With auto-open on, keys and a box in the bag, button 5 asks for the next box in the same
// window: it leaves the box, opens the next, and the new prize table starts the next box
// idle, where button 3 waits for its first spin again.
TEST_F(TreasureBox, AutoOpenAsksForTheNextBoxInTheSameWindow) {
    ItemTableScope items(900);
    items.Add(37197, 26, "box");
    items.Add(37199, 26, "silver key");
    ASSERT_TRUE(role_.AppendItem(37197, 0, 1));
    ASSERT_TRUE(role_.AppendItem(37199, 0, 1));
    TGup_Laba& w = Box(18);
    EXPECT_EQ(w.SilverKeys, 1);
    w.MouseDown(0, 445, 390);  // auto-open on
    ASSERT_EQ(w.AutoOpen, 1);
    Spin(1, 902, 3);
    RunOut(w);
    ASSERT_EQ(w.Phase, 2);
    capture_.Clear();
    w.MouseDown(0, 306, 390);
    EndTick();
    EXPECT_EQ(GupLaba(), &w);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x31\x9C", 2), std::string("\x31\x99", 2)}));
    EXPECT_EQ(w.AutoOpen, 1);
    EXPECT_EQ(w.Target, 0);
    EXPECT_EQ(w.Spins, 0);
    // Waiting for the next table, button 5 has no target to act on.
    capture_.Clear();
    w.MouseDown(0, 306, 390);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(&Box(18), &w);
    EXPECT_EQ(w.Phase, 0);
    EXPECT_EQ(w.AutoOpen, 1);
    w.MouseDown(0, 445, 343);  // button 3: no spin yet
    EXPECT_TRUE(Sent().empty());
}

// The raise answer re-reads the silver and gold keys of the open box and says so; without
// a box it only says so.
TEST_F(TreasureBox, TheRaiseAnswerRereadsTheKeys) {
    ItemTableScope items(900);
    items.Add(37198, 26, "gold key");
    TGup_Laba& w = Box(18);
    EXPECT_EQ(w.GoldKeys, 0);
    ASSERT_TRUE(role_.AppendItem(37198, 0, 1));
    log_.notes.clear();
    Receive(std::string("\x77", 1));
    EXPECT_EQ(w.GoldKeys, 1);
    EXPECT_EQ(log_.notes, std::vector<ByteString>{"加码成功.."});
    TGup_Laba::Close();
    EndTick();
    ASSERT_EQ(GupLaba(), nullptr);
    Receive(std::string("\x77", 1));
    EXPECT_EQ(log_.notes.size(), 2u);
}

TEST_F(TreasureBox, TheSpecialBoxItemMatchesItsPrizeWithCountOne) {
    TGup_Laba& w = Box(3, 37509);
    PrizeTables().BoxPrizes[4] = PrizeEntry{2, 37270, 1};
    PrizeTables().BoxPrizes[5] = PrizeEntry{2, 37272, 1};
    PrizeTables().BoxPrizes[6] = PrizeEntry{2, 37273, 1};
    PrizeTables().BoxPrizes[7] = PrizeEntry{2, 37276, 1};
    struct Case {
        uint16_t id;
        uint8_t count;
        std::vector<uint8_t> places;  // a group of several items lands on one of them
    };
    // The server's id does not count: the count names the prize.
    for (const Case& c : {Case{555, 66, {5}}, Case{555, 10, {8}}, Case{37273, 2, {6, 7}}, Case{555, 2, {6, 7}}}) {
        w.Phase = 0;
        w.Target = 0;
        Spin(2, c.id, c.count);
        EXPECT_NE(std::find(c.places.begin(), c.places.end(), w.Target), c.places.end()) << int{c.count};
        EXPECT_EQ(w.ResultAmount, c.count);
    }
    // Closed with no stored bag index: the result note, the key forgotten, nothing sent.
    capture_.Clear();
    TGup_Laba::Close();
    EndTick();
    EXPECT_EQ(log_.notes.size(), 1u);
    EXPECT_EQ(PrizeTables().BoxKeyItem, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TreasureBox, TheBoxPictureAsksForItsBoxAfterItsRun) {
    struct Case {
        uint8_t kind;
        char request;
    };
    for (const Case& c : {Case{0, '\x7F'}, Case{1, '\x99'}, Case{2, '\x83'}, Case{3, '\xB1'}}) {
        capture_.Clear();
        CasinoLinks().Get().OpenBoxPicture(c.kind);
        ASSERT_NE(ShowBmp(), nullptr);
        EXPECT_EQ(H().ModalWindow, ShowBmp());
        clock_.AdvanceMs(2400);
        screen_.Frame();
        EXPECT_TRUE(Sent().empty());
        clock_.AdvanceMs(1);
        screen_.Frame();
        EndTick();
        EXPECT_EQ(ShowBmp(), nullptr);
        EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string{'\x31', c.request}}));
    }
}

}  // namespace
}  // namespace qc::test
