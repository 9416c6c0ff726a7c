/*
 * Drives the slot machine window through its lever clicks, server results, reel stepping and
 * drawing, with network sends and chat notes captured in memory. Tests open a machine by variant
 * and give it a prize with SpinToPrize or a dispatched message. They then step time by hand, so no
 * real clock is involved. The open window is reached through one global pointer, which is cleared
 * only when the menu handler's queues run after Close. Each reopening within a test therefore
 * follows a Close and ProcessQueues pair.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/server_stored_values.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/item_pic_db.h"
#include "features/sects/mav_laba.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct SlotMachineFixture : ::testing::Test {
    SlotMachineFixture() { client.Context().messageLog.Set(&log); }
    // Runs before the members are destroyed, so Close and the queue pass still have the handler,
    // log and capture they may use.
    ~SlotMachineFixture() override {
        if (Mav_Laba()) Mav_Laba()->Close();
        handler.ProcessQueues();
    }
    TMav_Laba& Open(int32_t variant) {
        OpenSlotMachine(variant);
        return *Mav_Laba();
    }
    // The prize item each reel's target position stands for.
    static std::vector<uint16_t> Shown(const TMav_Laba& w) {
        std::vector<uint16_t> ids;
        // Targets are counted from 46, so 46 reads Strip[0] and 54 reads Strip[8], the last of
        // nine positions. The strip entry is an index into PrizeTable, not an item id.
        for (const TMav_Laba::Reel& r : w.Reels) ids.push_back(w.PrizeTable[r.Strip[r.Target - 46]].Id);
        return ids;
    }
    // Advances the caller's clock 41 at a time and leaves it at the last step taken. The 5000-step
    // cap turns a machine that never finishes into a failed expectation instead of a hang.
    static void RunToEnd(TMav_Laba& w, uint32_t& now) {
        for (int i = 0; i < 5000 && w.Spinning && !w.Announced; ++i) w.StepReels(now += 41);
    }

    test::TestClient client;
    test::NoteRecorder log;
    Tqo_MenuHandler handler;
    // Declared after the handler, so the global is restored before the handler it points to goes
    // away.
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
};

TEST_F(SlotMachineFixture, ResultsStopOnALineOrOnThreeDifferentSymbols) {
    TMav_Laba& w = Open(1);
    EXPECT_EQ(w.Title, ByteString("欢喜拉霸"));
    EXPECT_EQ(w.TicketId, 58216);
    w.SpinToPrize(48015);
    EXPECT_TRUE(w.Spinning);
    EXPECT_EQ(Shown(w), (std::vector<uint16_t>{48015, 48015, 48015}));
    w.Close();
    handler.ProcessQueues();

    TMav_Laba& again = Open(1);
    again.SpinToPrize(40332);
    const std::vector<uint16_t> shown = Shown(again);
    EXPECT_EQ(std::set<uint16_t>(shown.begin(), shown.end()).size(), 3u);
}

TEST_F(SlotMachineFixture, VariantFiveShowsAMappedSymbolOnAllReels) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        // A fixed seed per pass makes the draws repeatable. The prize may map to either of two
        // symbols, so the test accepts both but requires the same one on all three reels.
        client.RandomDraws().Seed(seed);
        TMav_Laba& w = Open(5);
        w.SpinToPrize(37125);
        const std::vector<uint16_t> shown = Shown(w);
        EXPECT_TRUE(shown[0] == 37270 || shown[0] == 37271) << shown[0];
        EXPECT_EQ(shown, std::vector<uint16_t>(3, shown[0]));
        // A no-line prize afterwards draws afresh: three different symbols.
        w.ChosenSymbol = 0;
        w.SpinToPrize(37268);
        const std::vector<uint16_t> other = Shown(w);
        EXPECT_EQ(std::set<uint16_t>(other.begin(), other.end()).size(), 3u);
        w.Close();
        handler.ProcessQueues();
    }
}

TEST_F(SlotMachineFixture, APrizeOnNoReelStartsNoSpin) {
    TMav_Laba& w = Open(1);
    EXPECT_EQ(w.FindSymbol(0, 12345), TMav_Laba::kNoSymbol);
    w.SpinToPrize(12345);  // 45 + 255 would wrap round to a short target
    EXPECT_FALSE(w.Spinning);
    EXPECT_TRUE(w.Idle);
}

TEST_F(SlotMachineFixture, ReelsAccelerateThenSlowBeforeTheirTarget) {
    TMav_Laba& w = Open(1);
    w.SpinToPrize(48015);
    TMav_Laba::Reel& reel = w.Reels[0];
    // Replaces the drawn target, so the counts at which this reel slows and stops are known: 51 to
    // 53, then 54.
    reel.Target = 54;
    uint32_t now = reel.LastStep;
    w.StepReels(now += 41);
    EXPECT_EQ(reel.Offset, 10);  // the first step moves 5 px
    std::map<uint16_t, std::set<uint8_t>> speeds;
    while (!reel.Stopped) {
        const uint16_t count = reel.Count;
        const uint8_t before = reel.Offset;
        w.StepReels(now += 41);
        // Only steps that stay on one symbol are measured. When Count moves on, Offset starts
        // again for the new symbol, and the difference would not be the distance moved.
        if (reel.Count == count) speeds[count].insert(static_cast<uint8_t>(reel.Offset - before));
    }
    EXPECT_EQ(speeds[10], std::set<uint8_t>{40});
    for (uint16_t c = 51; c <= 53; ++c) EXPECT_EQ(speeds[c], std::set<uint8_t>{10}) << c;
    EXPECT_EQ(reel.Count, 54);
    // The loop above waited for the first reel only; the prize is announced once the whole machine
    // has finished.
    RunToEnd(w, now);
    EXPECT_TRUE(w.Announced);
    EXPECT_EQ(log.notes.back(), ByteString("获得") + w.PrizeName);
}

TEST_F(SlotMachineFixture, LeverRequestsAndTheAnnouncedMachineWaits) {
    const int32_t lx = 75 + 630, ly = 50 + 40;
    TMav_Laba& four = Open(4);
    four.MouseDown(0, lx, ly);
    EXPECT_EQ(capture.Normal(), std::vector<ByteString>{ByteString("\x31\x88", 2)});
    four.Close();
    handler.ProcessQueues();
    capture.Normal();

    // An opening value of 24000 ends up as variant 10. No role carrying tickets is set up here, so
    // the lever yields a note.
    TMav_Laba& ticket = Open(24000);
    EXPECT_EQ(ticket.Variant, 10);
    ticket.MouseDown(0, lx, ly);
    EXPECT_EQ(log.notes.back(), ByteString("拉霸券不足!"));
    ticket.Close();
    handler.ProcessQueues();

    TMav_Laba& nine = Open(9);
    nine.SpinToPrize(28295);
    uint32_t now = nine.Reels[0].LastStep;
    RunToEnd(nine, now);
    // Without an announced result the click below would test a different state, so the test stops
    // here.
    ASSERT_TRUE(nine.Announced);
    const size_t sent = capture.Normal().size();
    nine.MouseDown(0, lx, ly);
    EXPECT_EQ(capture.Normal().size(), sent);
}

TEST_F(SlotMachineFixture, TheEventFlagClosesVariantFiveOnItsLever) {
    const int32_t lx = 75 + 630, ly = 50 + 40;
    for (const uint8_t flag : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(flag));
        StoredValues().SlotMachineFlag = flag;
        Open(5).MouseDown(0, lx, ly);
        // A close asked for by the lever shows in the global pointer only after this pass.
        handler.ProcessQueues();
        EXPECT_EQ(Mav_Laba() == nullptr, flag != 0);
        EXPECT_TRUE(capture.Normal().empty());
        // With flag 0 the machine is still open and must go before the next pass opens its own.
        if (Mav_Laba()) Mav_Laba()->Close();
        handler.ProcessQueues();
    }
}

TEST_F(SlotMachineFixture, TheLeverUsesATicketCarriedInTheBagOfItsKind) {
    constexpr uint16_t kTicket = 63055;  // variant 3's
    test::ItemTableScope items{29400};
    items.Add(kTicket, 26, "拉霸券");  // a consumable: the third bag
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    role.AddItem(kTicket, 0, 9, 0);
    Open(3).MouseDown(0, 75 + 630, 50 + 40);
    const std::vector<ByteString> sent = capture.Normal();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 11);
    // The ticket id follows the message code, low byte first: 0x4F + 0xF6 * 256 = 63055.
    EXPECT_EQ(sent[0].substr(1, 2), ByteString("\x4F\xF6", 2));
}

TEST_F(SlotMachineFixture, ABonusIsAnnouncedOnClosingAndResultsReachAnOpenMachine) {
    TMav_Laba& w = Open(4);
    client.Context().Messages().Dispatch(client.Context(), 189, ByteString("\x48\x38\x6E", 3));  // 72, 28216
    EXPECT_EQ(w.PendingBonus, 28216);
    w.Close();
    // Close announces the pending bonus at once, so the note and PrizeName are compared before the
    // queues run and the window goes.
    EXPECT_EQ(log.notes.back(), ByteString("获得") + w.PrizeName);

    // Each form of the server's result (prize 48015) spins an open machine and is dropped
    // without one.
    handler.ProcessQueues();
    // All three forms end in the prize id, low byte first: 0x8F + 0xBB * 256 = 48015. What
    // precedes it differs in value and, in the last form, in length.
    const std::pair<uint8_t, ByteString> results[] = {
        {190, ByteString("\x10\x8F\xBB", 3)},
        {169, ByteString("\xB8\x8F\xBB", 3)},
        {169, ByteString("\x97\x3A\x8F\xBB", 4)},
    };
    for (const auto& [code, payload] : results) {
        SCOPED_TRACE(static_cast<int>(payload[0]));
        client.Context().Messages().Dispatch(client.Context(), code, payload);
        EXPECT_EQ(Mav_Laba(), nullptr);
        TMav_Laba& one = Open(1);
        client.Context().Messages().Dispatch(client.Context(), code, payload);
        EXPECT_TRUE(one.Spinning);
        EXPECT_EQ(Shown(one), (std::vector<uint16_t>{48015, 48015, 48015}));
        one.Close();
        handler.ProcessQueues();
    }
}

TEST_F(SlotMachineFixture, ReelsRollTheNextSymbolInFromAbove) {
    platform::Surface screen{800, 600};
    ScopedGlobal<platform::Surface*> screenGlobal{UiSurface(), &screen};
    Tqo_DXSurItemDB items(false);
    ScopedGlobal<Tqo_DXSurItemDB*> itemsGlobal{ItemPictureDB(), &items};
    TMav_Laba& w = Open(1);
    // Prize picture k is one plain colour, k + 1.
    for (uint16_t k = 0; k < 9; ++k) {
        w.ReelPics[k] = std::make_unique<Tqo_PlainPic>();
        uint16_t* px = w.ReelPics[k]->SetSize(120, 120);
        // Colours start at 1 so that no picture can be mistaken for the screen cleared to 0.
        std::fill(px, px + 120 * 120, static_cast<uint16_t>(k + 1));
    }
    struct Case {
        int32_t reel;
        uint8_t symbol, offset;
    };
    // The cases cover an ordinary offset, the wrap from symbol 8 back to 0, and an offset of 119,
    // where a single row of the current symbol remains.
    for (const Case& c : {Case{0, 0, 30}, Case{1, 8, 5}, Case{2, 4, 119}}) {
        SCOPED_TRACE(c.reel);
        screen.FillRect(platform::Rect{0, 0, 800, 600}, 0);
        TMav_Laba::Reel& reel = w.Reels[static_cast<size_t>(c.reel)];
        reel.Symbol = c.symbol;
        reel.Offset = c.offset;
        w.DrawReels();
        const uint16_t current = static_cast<uint16_t>(reel.Strip[c.symbol] + 1);
        const uint16_t next = static_cast<uint16_t>(reel.Strip[(c.symbol + 1) % 9] + 1);
        const int32_t x = w.Left + 40 + 210 * c.reel, top = w.Top + 80;
        EXPECT_EQ(screen.PixelAt(x, top), next);
        // Offset is the number of rows already taken by the next symbol. At 30, rows 0 to 29 show
        // it and rows 30 to 119 show the current one, so these checks sit on both sides of the
        // seam.
        EXPECT_EQ(screen.PixelAt(x + 119, top + c.offset - 1), next);
        EXPECT_EQ(screen.PixelAt(x, top + c.offset), current);
        EXPECT_EQ(screen.PixelAt(x + 119, top + 119), current);
        EXPECT_EQ(screen.PixelAt(x, top + 120), 0) << "nothing below the reel's window";
    }
}

}  // namespace
}  // namespace qc
