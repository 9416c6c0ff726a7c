// The slot machine: the server-event answers 50/96 to 98 through the casino link, the
// light's timing, collecting and the double-up.
#include <gtest/gtest.h>

#include <string>

#include "core/casino_link.h"
#include "core/prize_tables.h"
#include "features/events/server_event.h"
#include "games/casino/casino_messages.h"
#include "games/casino/uvo_laba.h"
#include "games/lottery_fixture.h"
#include "net/msg_registry.h"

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
    ScopedLinks<CasinoLink> useCasino_{Casino(), casino_};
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
    EXPECT_EQ(Laba()->Pictures[4 + 4], MenuPictureIndex("Lab700"));
    EXPECT_EQ(LabaPlacePicture(3), "Lab1");
    EXPECT_EQ(LabaPlacePicture(4), "Lab58181");
    EXPECT_EQ(LabaPlacePicture(34462), "Lab34210");
    EXPECT_EQ(LabaPlacePicture(0), "Lab0");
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
