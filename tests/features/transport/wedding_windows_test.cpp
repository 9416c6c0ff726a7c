// The wedding windows and the organisation news window, opened by the server's messages
// through the installed modules, as the player answers them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "features/events/wedding.h"
#include "features/transport/mav_hqboards.h"
#include "features/transport/mav_orgsnews.h"
#include "features/transport/mav_wedding.h"
#include "features/transport/mav_wedgift.h"
#include "net/qo_comm.h"
#include "platform/surface.h"
#include "support/bytes.h"
#include "support/coded_font.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_scroll.h"
#include "support/in_game_stage_hooks.h"
#include "windows/game_routing_hooks.h"
#include "windows/command_panel_fields.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {
namespace {

using test::B;

// Character ids. Both get a named player record in the fixture, but only the own one also gets an
// avatar.
constexpr int32_t kWedOwn = 7, kWedSuitor = 8;

// Four bytes, lowest first. The cast to unsigned keeps the shifts well defined for a negative
// value. kWedBase is 11 * 2880 + 27 * 96 = 34272 = 0x85E0 and goes out as E0 85 00 00.
ByteString WedI32(int64_t v) {
    ByteString p;
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
    return p;
}
ByteString WedI16(int v) { return ByteString{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
ByteString WedB(int v) { return ByteString(1, static_cast<char>(v)); }
// A fixed-width name field: the length byte counts toward the width and zeros fill the rest. At
// width 17 "Ann" becomes 03, three letters and 13 zeros, so a name may have 16 bytes at most;
// beyond that the text is cut while the length byte still tells the full size.
ByteString WedName(const ByteString& n, size_t width) {
    ByteString f = WedB(static_cast<int>(n.size())) + n;
    f.resize(width, '\0');
    return f;
}
// Five bytes: the item id and three zeros, which stand where WedGiftBytes puts a value word and a
// flag byte.
ByteString WedPrize(int id) { return WedI16(id) + ByteString(3, '\0'); }
// A slot record: slot number, 4 unused bytes, the booker, three prizes.
ByteString WedSlotRecord(int k, const ByteString& booker, int p1 = 0, int p2 = 0, int p3 = 0) {
    // 1 + 4 + 17 + 3 * 5 = 37 bytes a record.
    return WedB(k) + ByteString(4, '\0') + WedName(booker, 17) + WedPrize(p1) + WedPrize(p2) + WedPrize(p3);
}

// Day 28 of month 12 as a calendar value.
constexpr int32_t kWedBase = 11 * 2880 + 27 * 96;

// A client without a real connection: messages go in through Send, and what the windows answer is
// read from the recorders and the captured send queue. The globals are already in place when the
// constructor body runs, since the members are built first.
struct WeddingFixture : ::testing::Test {
    WeddingFixture() {
        client.Context().messageLog.Set(&log);
        client.Context().questions.Set(&questions);
        // A fixed start for the clock; the proposal test counts its five minutes from this value.
        SetTickNow(100000);
        role.CharacterId = kWedOwn;
        role.Money = 100000;
        Name(kWedOwn, "Me");
        Name(kWedSuitor, "Bo");
        men->AddMan(kWedOwn);
        men->OwnAvatarId = kWedOwn;
        // Only 501 and the invitation card 40386 get names. Id 9999 is left out of the table on
        // purpose: the tests use it as a prize the client cannot name.
        items.Add(501, 20, "玉佩");
        items.Add(40386, 20, "喜帖");
        for (uint16_t id = 502; id <= 504; ++id) items.Add(id, 20);
        // The booked flag and the marriage state live outside the fixture and would otherwise
        // carry over from one test to the next.
        CommandPanel().WeddingBooked = 0;
        OwnMarriage() = OwnMarriageState{};
    }
    // The windows are closed here, while the handler and the scoped globals still exist; the
    // members go only after this body. The queues are run last so that what the closing left
    // waiting is handled before the handler is destroyed.
    ~WeddingFixture() override {
        if (BookWeddingWindow()) BookWeddingWindow()->CloseWindow();
        if (AskMarryWindow()) AskMarryWindow()->CloseWindow();
        if (SendInvitationWindow()) SendInvitationWindow()->CloseWindow();
        if (InvitResultWindow()) InvitResultWindow()->CloseWindow();
        if (ReadInvitWindow()) ReadInvitWindow()->CloseWindow();
        if (OrgsNewsWindow()) OrgsNewsWindow()->CloseWindow();
        CloseAndFreeLater(WedGiftWindow());
        if (OrgCompetePriceWindow()) OrgCompetePriceWindow()->CloseForm();
        CloseAndFreeLater(IntegrationRankWindow());
        handler.ProcessQueues();
    }
    void Name(int32_t id, const char* name) { players->GetPlayer(players->IndexOrAdd(id))->SetName(name); }
    // The payload starts with the sub-code where the message has one, so tests write B(sub-code)
    // in front of the data.
    void Send(uint8_t code, const ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    }
    std::vector<ByteString> Sent() const { return capture.Normal(); }
    // Appends to bag 3, so the first item carried is entry 0, the second entry 1. Length and Count
    // rise together. The gift window shows this bag on its third tab, Pages[2].
    void Carry(uint16_t item) {
        TRoleBag& bag = role.Bag(3);
        bag.Places[static_cast<size_t>(bag.Length)] = TRoleItem{static_cast<int16_t>(item), 0, 1, 1, 0, 0};
        ++bag.Length;
        ++bag.Count;
    }
    // Clears only what was recorded. Open windows, the clock, the bag and the marriage state stay,
    // so a test can go on from where it stands. The question recorder is assigned over, not
    // replaced, because the client context holds its address.
    void Reset() {
        log.notes.clear();
        questions = test::QuestionRecorder{};
        capture.comm.NormalQueue.clear();
    }

    test::TestClient client;
    test::NoteRecorder log;
    test::QuestionRecorder questions;
    Tqo_MenuHandler handler;
    // Each scoped global is declared after the object it points to. Members are destroyed in
    // reverse order, so the global is put back before its object goes; keep this order when adding
    // one.
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    std::unique_ptr<Tqo_PlayerManager> players = std::make_unique<Tqo_PlayerManager>();
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), players.get()};
    std::unique_ptr<Tqo_ManManager> men = std::make_unique<Tqo_ManManager>();
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), men.get()};
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal{GameSet(), &settings};
    test::ItemTableScope items{29700};
};

// A refused message must leave no window behind, so each bad payload is followed by a check for
// null, and the good one comes last.
TEST_F(WeddingFixture, BookingDataIsCheckedBeforeAWindowIsMade) {
    const ByteString good = WedI32(kWedBase) + WedSlotRecord(1, "Ann", 501, 9999);
    struct Case {
        const char* name;
        ByteString payload;
    };
    // The good payload is 4 + 37 = 41 bytes; one byte less leaves an incomplete record. Slot
    // numbers run from 1 to 32, eight days of four slots, so 0 and 33 are the nearest values
    // outside.
    const Case bad[] = {
        {"empty", {}},
        {"three bytes", ByteString(3, '\0')},
        {"short last record", good.substr(0, good.size() - 1)},
        {"slot 0", WedI32(kWedBase) + WedSlotRecord(0, "Ann")},
        {"slot 33", WedI32(kWedBase) + WedSlotRecord(33, "Ann")},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        Send(174, B(1) + c.payload);
        EXPECT_EQ(BookWeddingWindow(), nullptr);
    }
    Send(174, B(1) + good);
    ASSERT_NE(BookWeddingWindow(), nullptr);
    TMav_BookWedding& w = *BookWeddingWindow();
    EXPECT_TRUE(w.Visible);
    // A day is 96 units and a month 30 days. The base is day 28 of month 12, so the fourth column,
    // 34272 + 3 * 96 = 34560 = 12 * 2880, wraps to day 1 of month 1. Numbers below ten are padded
    // with a space.
    EXPECT_EQ(w.MonthTexts, (std::array<ByteString, 8>{"12", "12", "12", " 1", " 1", " 1", " 1", " 1"}));
    EXPECT_EQ(w.DayTexts, (std::array<ByteString, 8>{"28", "29", "30", " 1", " 2", " 3", " 4", " 5"}));
    EXPECT_EQ(w.Slots[0][0].BookerName, "Ann");
    // The three prize names are joined by underscores. 9999 is not in the item table and the third
    // id is 0; both read "无".
    EXPECT_EQ(w.PrizeTexts[0], "玉佩_无_无");
    // A second booking message while the window is open changes nothing.
    Send(174, B(16) + WedI32(kWedBase + 96));
    EXPECT_EQ(BookWeddingWindow(), &w);
    EXPECT_EQ(w.BaseTime, kWedBase);
}

TEST_F(WeddingFixture, BookingFollowsTheDoubleHourRulesAndSendsTheChosenSlot) {
    // A base time without any slot record is a valid message: all slots are free.
    Send(174, B(1) + WedI32(kWedBase));
    TMav_BookWedding& w = *BookWeddingWindow();
    // Day columns are 72 pixels apart and slot rows 42, counted from (110, 130) inside the window;
    // day and slot both start at 0.
    auto click = [&w](int day, int slot) { w.MouseDown(0, w.Left + 110 + 72 * day, w.Top + 130 + 42 * slot); };
    struct Case {
        int day, slot, hour;
        bool asks;
    };
    // A slot lasts three double-hours, so it starts at 12 * day + 3 * slot counted from the first
    // day. The cases show a pick allowed while at least four double-hours remain: day 0 slot 2
    // starts at 6, so hour 2 passes and hour 3 does not; day 1 slot 0 starts at 12, so 8 passes
    // and 9 does not.
    const Case cases[] = {{0, 0, 0, false}, {0, 1, 0, false}, {0, 2, 2, true}, {0, 2, 3, false},
                          {0, 3, 5, true},  {0, 3, 6, false}, {1, 0, 8, true}, {1, 0, 9, false},
                          {2, 3, 11, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "/" << c.slot << " at " << c.hour);
        Reset();
        // Stands in for the current double-hour, so the outcome does not depend on when the test
        // runs.
        w.HourOverride = c.hour;
        click(c.day, c.slot);
        // The question is left unanswered here, which books nothing; otherwise the next case would
        // meet the rule against a second booking.
        if (c.asks) EXPECT_EQ(questions.texts, std::vector<ByteString>{"预约金2000两，确定要预约吗？"});
        else EXPECT_EQ(log.notes, std::vector<ByteString>{"预约时间已过"});
    }
    // Book day 1 slot 0; it may be cancelled up to double-hour 10.
    Reset();
    w.HourOverride = 8;
    click(1, 0);
    // The first argument is the player's yes. The booking so far exists only in the window, which
    // writes the own name into the slot.
    questions.answers.at(0)(true, 0);
    EXPECT_EQ(w.Slots[1][0].BookerName, "Me");
    Reset();
    click(2, 1);  // a second pick
    EXPECT_EQ(log.notes, std::vector<ByteString>{"这八天内不能重复预约"});
    Reset();
    w.HourOverride = 11;
    // Day 1 slot 0 starts at 12. At hour 11 the click on the own slot asks nothing; at hour 10,
    // two double-hours ahead, it offers to cancel.
    click(1, 0);
    EXPECT_TRUE(questions.texts.empty());
    w.HourOverride = 10;
    click(1, 0);
    ASSERT_EQ(questions.texts, std::vector<ByteString>{"确定要取消预约吗？"});
    questions.answers[0](true, 0);
    EXPECT_TRUE(w.Slots[1][0].BookerName.empty());
    EXPECT_TRUE(Sent().empty());
    // Re-pick day 2 slot 3 and confirm with OK.
    Reset();
    click(2, 3);
    questions.answers.at(0)(true, 0);
    w.OkClick();
    // The slot goes out as a calendar value: 2 days * 96 + slot 3 * 24 = 264 after the base.
    // Neither the pick nor its confirmation sends anything before OK.
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({0x8A, 2}) + WedI32(kWedBase + 264)});
    EXPECT_EQ(BookWeddingWindow(), nullptr);
}

TEST_F(WeddingFixture, AnOwnBookingBlocksFurtherPicks) {
    // Slot numbers count through the days from 1: (10 - 1) / 4 = 2 gives the day and (10 - 1) % 4
    // = 1 the slot.
    Send(174, B(1) + WedI32(kWedBase) + WedSlotRecord(10, "Me"));
    TMav_BookWedding& w = *BookWeddingWindow();
    EXPECT_EQ(w.AlreadyBooked, 1);
    EXPECT_EQ(w.BookedDay, 2);
    EXPECT_EQ(w.BookedSlot, 1);
    // Hour 0 rules out the time limit as the reason for the refusals below.
    w.HourOverride = 0;
    w.MouseDown(0, w.Left + 110 + 72 * 2, w.Top + 130 + 42);  // the own slot
    EXPECT_TRUE(questions.texts.empty());
    w.MouseDown(0, w.Left + 110 + 72 * 5, w.Top + 130);
    // Just one note for two clicks: the click on the booked own slot neither asks nor says
    // anything, unlike a slot picked in this window, which can be cancelled.
    EXPECT_EQ(log.notes, std::vector<ByteString>{"这八天内不能重复预约"});
    w.OkClick();
    // With no new pick, OK has nothing to send.
    EXPECT_TRUE(Sent().empty());
}

// The booking window leaves the command panel's booked flag for the server's answer: the
// deposit is taken and the gift window opened only after a first booking, and not again
// while that gift window is open.
TEST_F(WeddingFixture, TheBookedFlagAndTheGiftWindowGuardTheDeposit) {
    Send(174, B(1) + WedI32(kWedBase) + WedSlotRecord(10, "Me"));
    ASSERT_NE(BookWeddingWindow(), nullptr);
    EXPECT_EQ(CommandPanel().WeddingBooked, 1);
    BookWeddingWindow()->CloseWindow();
    // Sub-code 2 with the word 1 is the server's yes to a booking. The flag outlives the closed
    // window, so this answer costs nothing and opens nothing.
    Send(174, B(2) + WedI16(1));
    EXPECT_EQ(role.Money, 100000u) << "the own name stood in a slot";
    EXPECT_EQ(WedGiftWindow(), nullptr);

    // The same slot under another name clears the flag again; every opening of the booking window
    // sets it afresh from the names in the slots.
    Send(174, B(1) + WedI32(kWedBase) + WedSlotRecord(10, "Bo"));
    ASSERT_NE(BookWeddingWindow(), nullptr);
    EXPECT_EQ(CommandPanel().WeddingBooked, 0);
    TMav_BookWedding& w = *BookWeddingWindow();
    w.HourOverride = 0;
    w.MouseDown(0, w.Left + 110 + 72 * 3, w.Top + 130);
    questions.answers.at(0)(true, 0);
    w.OkClick();
    // Day 3, slot 0: 3 * 96 = 288 after the base.
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({0x8A, 2}) + WedI32(kWedBase + 288)});
    Reset();
    Send(174, B(2) + WedI16(1));
    // The deposit of 2000 is taken when the server's answer arrives, not when OK is pressed.
    EXPECT_EQ(role.Money, 98000u);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"预约成功", "请提供三样礼品给婚礼当天的来宾抽奖(身上有喜帖才能抽奖)"}));
    ASSERT_NE(WedGiftWindow(), nullptr);
    Send(174, B(2) + WedI16(1));
    EXPECT_EQ(role.Money, 98000u) << "the gift window is still open";
    WedGiftWindow()->CloseWindow();
    // The closed window must be gone before the next answer comes, because that answer looks for
    // an open gift window.
    handler.ProcessQueues();
    Send(174, B(2) + WedI16(1));
    EXPECT_EQ(role.Money, 96000u) << "a new first booking once the gift window is gone";
}

// The same five bytes as WedPrize, with the value word and the flag byte filled in.
ByteString WedGiftBytes(int id, int value, int flags) { return WedI16(id) + WedI16(value) + WedB(flags); }

TEST_F(WeddingFixture, GiftWindowSendsThePrizesOnlyWhenTheyChanged) {
    // A first booking opens the window for setting the prizes; none set, Cancel asks.
    Send(174, B(2) + WedI16(1));
    ASSERT_NE(WedGiftWindow(), nullptr);
    Reset();
    WedGiftWindow()->CancelClick();
    ASSERT_EQ(questions.texts, std::vector<ByteString>{"确定结婚当天不送任何礼品给来宾？"});
    questions.answers[0](true, 0);
    // Fifteen zero bytes are three empty prize records of five bytes each.
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({0x8A, 3}) + ByteString(15, '\0')});
    EXPECT_EQ(log.notes, std::vector<ByteString>{"收到50封喜帖，可以利用「寄喜帖」指令发给亲朋好友"});
    handler.ProcessQueues();

    // The server's prizes A, B, C; C is taken out and D put in.
    Carry(504);
    // Entry 1 of the bag, behind item 504 at entry 0; TakeEntry below uses these numbers.
    Carry(40386);
    const ByteString prizes = WedGiftBytes(501, 1, 1) + WedGiftBytes(502, 2, 1) + WedGiftBytes(503, 3, 1);
    Send(174, B(9) + prizes + WedGiftBytes(501, 1, 1));  // a fourth record: dropped
    EXPECT_EQ(WedGiftWindow(), nullptr);
    // The unchanged round runs first. Both rounds load the same prizes anew, so only the player's
    // edits can make the second one send.
    for (bool change : {false, true}) {
        SCOPED_TRACE(change);
        Reset();
        Send(174, B(9) + prizes);
        TMav_WedGift& w = *WedGiftWindow();
        EXPECT_EQ(w.GiftSlots[2]->GiftId, 503);
        w.TabClick(3);
        EXPECT_EQ(w.Pages[2].size(), 5u);  // the bag's two entries and the three prizes
        if (change) {
            // Releasing the mouse on a filled prize slot empties it, which makes room for the
            // entry taken next.
            w.GiftSlots[2]->MouseUp(0, 0, 0);
            EXPECT_EQ(w.GiftSlots[2]->GiftId, 0);
            w.TakeEntry(1);  // the invitation card
            EXPECT_EQ(log.notes, std::vector<ByteString>{"此物品不能当奖品"});
            EXPECT_EQ(w.GiftSlots[2]->GiftId, 0);
            w.TakeEntry(0);
        }
        w.OkClick();
        // Changed prizes go out whole, under sub-code 8 instead of the 3 of a first setting. The
        // new prize comes from the bag, so its value word is 0 where the server's own records keep
        // theirs.
        if (change)
            EXPECT_EQ(Sent(), std::vector<ByteString>{B({0x8A, 8}) + WedGiftBytes(501, 1, 1) +
                                                      WedGiftBytes(502, 2, 1) + WedGiftBytes(504, 0, 1)});
        else
            EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(WedGiftWindow(), nullptr);
        handler.ProcessQueues();
    }
}

TEST_F(WeddingFixture, GiftPagesAreAsLargeAsTheBags) {
    for (int i = 0; i < 400; ++i) Carry(504);
    // Only the length is raised and no item put in: the page is sized by the bag's length alone.
    role.Bag(1).Length = 12;
    OpenWedGiftWindow(1, {});
    TMav_WedGift& w = *WedGiftWindow();
    EXPECT_EQ(w.Pages[2].size(), 400u);
    // Five cells make one visible row, so the last top row is the number of rows less one: 400 / 5
    // - 1 = 79, and twelve entries fill three rows, giving 2. An empty page gives 0, not -1.
    EXPECT_EQ(w.PageMaxScroll[2], 79);
    EXPECT_EQ(w.PageMaxScroll[0], 2);
    EXPECT_EQ(w.PageMaxScroll[3], 0);
}

// The gift window's scroll bar is the item windows' bar: the player's press on its down
// arrow moves the page one row (the cells show the next five entries), the up arrow moves
// it back, and the thumb travels the 90 pixels of the track over the page's rows.
TEST_F(WeddingFixture, TheGiftScrollBarStepsThePageByOneRowPerArrowPress) {
    for (int i = 0; i < 30; ++i) Carry(i % 2 == 0 ? 502 : 503);  // six rows on page 3
    // The presses go through the game stage's routing.
    test::InGameStageHooks stage;
    // Must stay in place for all presses; it is put back at the end of the test.
    ScopedRoutingHooks hooks(stage);
    Send(174, B(9));  // no prizes yet
    ASSERT_NE(WedGiftWindow(), nullptr);
    TMav_WedGift& w = *WedGiftWindow();
    w.TabClick(3);
    Tqo_ScrollBar& bar = *w.ScrollBar;
    // 30 entries in rows of five are 6 rows, of which one is shown.
    ASSERT_EQ(bar.Max, 5);
    const TPoint at = bar.ScreenPos();
    // One full frame for each click: the pointer is moved and the hover and drawing brought up to
    // date before the button goes down, then the queues are run. Parts of the press rely on the
    // routing hooks set above.
    const auto press = [&](int32_t x, int32_t y) {
        handler.MouseMove(0, x, y);
        handler.BeginFrameHover();
        handler.DrawAll();
        handler.MouseDown(0, 0, x, y);
        handler.MouseUp(0, 0, x, y);
        handler.ProcessQueues();
    };
    const int32_t downX = at.X + 10, downY = at.Y + bar.Height - 10, upY = at.Y + 10;
    press(downX, downY);
    EXPECT_EQ(w.PageScroll[2], 1);
    // Row 1 starts at entry 1 * 5.
    EXPECT_EQ(w.Cells[0]->Index(), 5);
    EXPECT_EQ(bar.ThumbOffset, 18);  // 1 x (110 - 20) div 5
    // With the first press this asks for row 7; the bar stops at 5.
    for (int i = 0; i < 6; ++i) press(downX, downY);
    EXPECT_EQ(w.PageScroll[2], 5) << "the last row stops the arrow";
    EXPECT_EQ(bar.ThumbOffset, 90);
    press(downX, upY);
    EXPECT_EQ(w.PageScroll[2], 4);
    EXPECT_EQ(w.Cells[0]->Index(), 20);
    // Another page keeps its own row.
    w.TabClick(1);
    EXPECT_EQ(bar.Position, 0);
    w.TabClick(3);
    EXPECT_EQ(bar.Position, 4);
}

// Each part opens the question anew and runs the queues after it closed, so that the next proposal
// finds no old window.
TEST_F(WeddingFixture, ProposalIsAnsweredOrRefusedAfterFiveMinutes) {
    // The answer carries the suitor's id and a last byte: 2 refuses, 1 accepts.
    const ByteString refuse = B({0x8A, 7}) + WedI32(kWedSuitor) + B(2);
    Send(174, B(5) + WedI32(kWedSuitor));
    ASSERT_NE(AskMarryWindow(), nullptr);
    EXPECT_EQ(AskMarryWindow()->QuestionText, "Me，你愿意和Bo白头偕老，不离不弃，携手共渡一辈子吗？");
    // Exactly 300000 ms after opening the question still stands; one millisecond more refuses. The
    // time is checked in Draw, so it takes a drawn frame to notice it.
    SetTickNow(100000 + 300000);
    AskMarryWindow()->Draw(handler);
    EXPECT_TRUE(Sent().empty());
    SetTickNow(100000 + 300001);
    AskMarryWindow()->Draw(handler);
    EXPECT_EQ(Sent(), std::vector<ByteString>{refuse});
    EXPECT_EQ(AskMarryWindow(), nullptr);
    handler.ProcessQueues();

    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* note;
        ByteString sent;
    };
    // The order matters, since each change stays for the next case. The last one still has sect 10
    // but gets only the note about being married, so that check comes before the sect's.
    const Case cases[] = {
        {"free", [] {}, "", B({0x8A, 7}) + WedI32(kWedSuitor) + B(1)},
        {"sect 10 without the token", [this] { players->Find(kWedOwn)->FactionId = 10; },
         "俗家弟子才能结婚", {}},
        {"married while the question waited", [] { OwnMarriage().SpouseName = "Cy"; }, "你已婚", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Send(174, B(5) + WedI32(kWedSuitor));
        // Changed after the window opened: the conditions have to be tested when the player
        // accepts, not just when the proposal arrives.
        c.setUp();
        AskMarryWindow()->AcceptClick();
        EXPECT_EQ(log.notes, *c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
        EXPECT_EQ(Sent(), c.sent.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.sent});
        // A refused acceptance closes the window as well, without an answer to the server.
        EXPECT_EQ(AskMarryWindow(), nullptr);
        handler.ProcessQueues();
    }
    // A sect whose members defect by marrying asks first; Cancel refuses.
    Reset();
    // The last case left a spouse behind, which would stop the acceptance before the sect's
    // question.
    OwnMarriage() = OwnMarriageState{};
    players->Find(kWedOwn)->FactionId = 19;
    Send(174, B(5) + WedI32(kWedSuitor));
    AskMarryWindow()->AcceptClick();
    ASSERT_EQ(questions.texts, std::vector<ByteString>{"贵门派结婚会触发叛派，确定要结婚吗？"});
    EXPECT_TRUE(Sent().empty());
    questions.answers.at(0)(false, 0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{refuse});
    EXPECT_EQ(AskMarryWindow(), nullptr);
    handler.ProcessQueues();
}

// The friend list walk stops once one name more than the cards carried is in.
TEST_F(WeddingFixture, InvitationsGoToTheFriendsUpToOneBeyondTheCards) {
    OpenSendInvitationWindow();
    EXPECT_EQ(log.notes, std::vector<ByteString>{"身上没有喜帖"});
    EXPECT_EQ(SendInvitationWindow(), nullptr);
    Carry(40386);
    Carry(40386);
    // The blank name and the one of 17 letters are shown in the pop-up but not sent to.
    settings.FriendNames = {"Al", "   ", "ABCDEFGHIJKLMNOPQ", "Cy", "Di", "Ed"};
    OpenSendInvitationWindow();
    ASSERT_NE(SendInvitationWindow(), nullptr);
    TMav_SendInvitation& w = *SendInvitationWindow();
    Reset();
    w.OkClick();
    EXPECT_EQ(log.notes, std::vector<ByteString>{"姓名不能空白"});
    w.NameEditor->SetText("Me");
    // Inviting oneself sends nothing and leaves the window open.
    w.OkClick();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(SendInvitationWindow(), &w);
    // The friend pop-up scrolls through the list eight rows at a time; a row fills the editor.
    w.ShowFriends();
    handler.ProcessQueues();
    TMav_InvitPop& pop = *w.FriendPop;
    EXPECT_TRUE(pop.Visible);
    EXPECT_EQ(pop.ShownRows, 6);
    // Rows are 20 pixels high from y 22, so this press falls on row 3, "Cy"; the blank and the
    // overlong name each take a row.
    pop.MouseDown(0, pop.Left + 10, pop.Top + 22 + 20 * 3 + 5);
    EXPECT_EQ(w.NameEditor->Text, "Cy");
    w.MouseDown(0, w.Left + 50, w.Top + 75);
    // Two cards allow three names. "Al", "Cy" and "Di" are the first three that can be used, and
    // "Ed" is left out.
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({0x8A, 4}) + B(2) + "Al" + B(2) + "Cy" + B(2) + "Di"});
    EXPECT_EQ(SendInvitationWindow(), nullptr);

    // With cards enough, 51 names at most.
    handler.ProcessQueues();
    // 62 cards and 60 friends, so neither of them sets the limit of 51.
    for (int i = 0; i < 60; ++i) Carry(40386);
    settings.FriendNames.clear();
    for (int i = 0; i < 60; ++i) settings.FriendNames.push_back("F" + std::to_string(i));
    Reset();
    OpenSendInvitationWindow();
    ASSERT_NE(SendInvitationWindow(), nullptr);
    SendInvitationWindow()->SendToFriends();
    ByteString many = B({0x8A, 4});
    for (int i = 0; i < 51; ++i) {
        const ByteString name = "F" + std::to_string(i);
        many += B(static_cast<int>(name.size())) + name;
    }
    EXPECT_EQ(Sent(), std::vector<ByteString>{many});
}

TEST_F(WeddingFixture, ResultListCollectsSuccessesAndFailures) {
    // The byte after the sub-code tells the outcome, 0 for failed and 1 for delivered, and
    // length-prefixed names follow. Failures alone give a note but open no window.
    Send(174, B(4) + B(0) + B(2) + "Al");
    EXPECT_EQ(log.notes, std::vector<ByteString>{"发送喜帖失败"});
    EXPECT_EQ(InvitResultWindow(), nullptr);
    Send(174, B(4) + B(1) + B(2) + "Al" + B(2) + "Cy");
    ASSERT_NE(InvitResultWindow(), nullptr);
    Send(174, B(4) + B(0) + B(2) + "Di");
    // Length 9 with two bytes left. The whole record is dropped, and the list is not started anew
    // although it is a success record.
    Send(174, B(4) + B(1) + B(9) + "Al");  // a name past the end: dropped
    const TMav_RcvInvit& w = *InvitResultWindow();
    EXPECT_EQ(w.Names, (std::vector<ByteString>{"Al", "Cy", "Di"}));
    EXPECT_EQ(w.Outcomes, (std::vector<ByteString>{"成功", "成功", "失败"}));
    EXPECT_EQ(w.ShownRows, 3);
}

// A list of successes starts the list anew, failures and all; a long one keeps every name.
TEST_F(WeddingFixture, ASuccessListStartsTheResultListAnew) {
    // The closing zero is a name of length 0; it is kept as an empty row.
    Send(174, B(4) + B(1) + B(2) + "Al" + B(2) + "Cy" + B(0));
    Send(174, B(4) + B(0) + B(2) + "Di" + B(2) + "Ed");
    ASSERT_NE(InvitResultWindow(), nullptr);
    // The reference stays good through the messages below because they refill the open window.
    const TMav_RcvInvit& w = *InvitResultWindow();
    EXPECT_EQ(w.Names, (std::vector<ByteString>{"Al", "Cy", "", "Di", "Ed"}));
    ByteString many = B(4) + B(1);
    std::vector<ByteString> names;
    for (int i = 0; i < 20000; ++i) {
        // The names repeat every 300 rows, so a list that merged equal names would come out short.
        names.push_back(std::to_string(i % 300));
        many += B(static_cast<uint8_t>(names.back().size())) + names.back();
    }
    Send(174, many);
    EXPECT_EQ(w.Names, names);
    EXPECT_EQ(w.Outcomes, std::vector<ByteString>(names.size(), "成功"));
    EXPECT_EQ(w.RowCount, 20000);
    Send(174, B(4) + B(1) + B(2) + "Fa");
    EXPECT_EQ(w.Names, (std::vector<ByteString>{"Fa"}));
    EXPECT_EQ(w.Outcomes, (std::vector<ByteString>{"成功"}));
    EXPECT_EQ(w.ShownRows, 1);
}

// Failure records add to the open list, which keeps its first rows up to its most: a
// server repeating the record cannot grow it without end.
TEST_F(WeddingFixture, FailureRecordsAddToTheListUpToItsMostRows) {
    Send(174, B(4) + B(1) + B(2) + "Al");
    ByteString fails = B(4) + B(0);
    // Each record brings 30000 rows and three are sent, 90000 in all, more than the list takes.
    for (int i = 0; i < 30000; ++i) fails += B(2) + "Zz";
    for (int r = 0; r < 3; ++r) Send(174, fails);
    ASSERT_NE(InvitResultWindow(), nullptr);
    const TMav_RcvInvit& w = *InvitResultWindow();
    ASSERT_EQ(w.Names.size(), TMav_RcvInvit::kInvitResultMostRows);
    EXPECT_EQ(w.Names.front(), "Al");
    EXPECT_EQ(w.Outcomes.front(), "成功");
    EXPECT_EQ(w.Outcomes.back(), "失败");
    EXPECT_EQ(w.RowCount, static_cast<int32_t>(TMav_RcvInvit::kInvitResultMostRows));
    // A success list clears even a full list.
    Send(174, B(4) + B(1) + B(2) + "Fa");
    EXPECT_EQ(w.Names, (std::vector<ByteString>{"Fa"}));
}

TEST_F(WeddingFixture, InvitationCardShowsTheWeddingOrItsEnd) {
    // 4 + 17 + 3 * 5 = 36 bytes; a wedding time of 0 says that the wedding is over.
    const ByteString ended = WedI32(0) + WedName("", 17) + WedPrize(0) + WedPrize(0) + WedPrize(0);
    Send(174, B(10) + ended);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"婚礼已经结束"});
    handler.ProcessQueues();
    EXPECT_EQ(ReadInvitWindow(), nullptr);
    Send(174, B(10) + ended.substr(1));  // short
    EXPECT_EQ(ReadInvitWindow(), nullptr);
    // Month 2 and day 4 count from 0 and read 3 and 5. The remaining 50 units at 8 a double-hour
    // give 50 / 8 = 6, the seventh, "午"; the wedding takes three, up to "申".
    Send(174, B(10) + WedI32(2 * 2880 + 4 * 96 + 50) + WedName("Ann", 17) + WedPrize(501) + WedPrize(0) + WedPrize(9999));
    ASSERT_NE(ReadInvitWindow(), nullptr);
    const TMav_ReadInvit& w = *ReadInvitWindow();
    EXPECT_EQ(w.MonthText, "3");
    EXPECT_EQ(w.DayText, "5");
    EXPECT_EQ(w.FirstHourName, "午");
    EXPECT_EQ(w.LastHourName, "申");
    EXPECT_EQ(w.PrizeNames, (std::array<ByteString, 3>{"玉佩", "无", "无"}));
    EXPECT_EQ(w.NameOffset, 52);
}

ByteString WedNewsRecord(const std::vector<ByteString>& names, const ByteString& attacker, const ByteString& defender,
                      const ByteString& ally, int32_t end) {
    // 30 names of 21 bytes, three sides of 21 + 2 and the end time: 630 + 69 + 4 = 703 bytes.
    // Missing names are sent as empty fields.
    ByteString r;
    for (size_t i = 0; i < 30; ++i) r += WedName(i < names.size() ? names[i] : ByteString(), 21);
    return r + WedName(attacker, 21) + WedI16(0) + WedName(defender, 21) + WedI16(0) + WedName(ally, 21) + WedI16(0) +
           WedI32(end);
}

TEST_F(WeddingFixture, OrganisationNewsPutsTheOwnWarFirst) {
    // One byte short of a record.
    Send(173, B(10) + ByteString(702, '\0'));
    EXPECT_EQ(OrgsNewsWindow(), nullptr);
    // The 17 units left in the day are 2 double-hours of 8 and 1 quarter: "寅时1刻".
    const int32_t end = 2 * 2880 + 4 * 96 + 17;
    struct Case {
        const char* own;
        ByteString ally;
        std::vector<ByteString> names, states;
    };
    // "Bears" sees the war as the attacked side, "Wolves" as the attacker, and "Fox" when not
    // called as ally sees no war rows. A long state text takes blank rows below it, more of them
    // when the ally is named. The empty name in the record gets no row.
    const Case cases[] = {
        {"Bears", "", {"Wolves(宣战)", "", "Wolves", "Bears"},
         {"Wolves向我方宣战，战争结束时间：3月5日寅时1刻", "", "结盟", "结盟"}},
        {"Fox", "", {"Wolves", "Bears"}, {"结盟", "结盟"}},
        {"Wolves", "Fox",
         {"Bears(被宣战)", "", "", "Wolves", "Bears"},
         {"本组织向Bears宣战_而Bears向Fox求援，战争结束时间：3月5日寅时1刻", "", "", "结盟", "结盟"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        const ByteString record = WedNewsRecord({"Wolves", "", "Bears"}, "Wolves", "Bears", c.ally, end);
        Send(173, B(10) + record);
        ASSERT_NE(OrgsNewsWindow(), nullptr);
        // The window opened by the message has no own organisation to go by, so the name is set by
        // hand and the same record read again.
        OrgsNewsWindow()->OwnOrgOverride = c.own;
        OrgsNewsWindow()->Open(record);
        EXPECT_EQ(OrgsNewsWindow()->OrgNames, c.names);
        EXPECT_EQ(OrgsNewsWindow()->OrgStates, c.states);
    }
    // Thirteen rows scroll by two.
    std::vector<ByteString> many;
    for (int i = 0; i < 13; ++i) many.push_back("Org" + std::to_string(i));
    TMav_OrgsNews& w = *OrgsNewsWindow();
    w.Open(WedNewsRecord(many, "", "", "", 0));
    EXPECT_EQ(w.ShownRows, 11);
    for (int i = 0; i < 5; ++i) w.ScrollDown();
    EXPECT_EQ(w.TopRow, 2);
    // The thumb runs over 205 pixels from y 100; at the last top row, 2 of 2, it stands at 305.
    EXPECT_EQ(w.Thumb->Top, 305);
}

// The amount is a full eight-byte value, lowest byte first, right behind the name.
ByteString WedBid(const ByteString& name, int64_t bid) {
    ByteString b = WedB(static_cast<int>(name.size())) + name;
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>((static_cast<uint64_t>(bid) >> (8 * i)) & 0xFF));
    return b;
}

// The own side of the war is the gang of the own avatar's player record, named by the
// gang table as the server's gang records fill it.
TEST_F(WeddingFixture, OrganisationNewsFindsTheOwnGangInTheGangTable) {
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal{OrgManager(), &orgs};
    // A gang record: the id, fifteen numbers not used here, then the name with its length byte.
    ByteString gang = WedI16(12);
    for (int i = 0; i < 15; ++i) gang += WedI32(0);
    Send(68, gang + WedB(5) + "Bears");
    // Links the own player record to gang 12. No override is set here, so the name has to come
    // from the table.
    players->Find(kWedOwn)->OrgId = 12;
    // An end time of 0 leaves the date in the state text empty.
    Send(173, B(10) + WedNewsRecord({"Wolves", "Bears"}, "Wolves", "Bears", "", 0));
    ASSERT_NE(OrgsNewsWindow(), nullptr);
    EXPECT_EQ(OrgsNewsWindow()->OrgNames, (std::vector<ByteString>{"Wolves(宣战)", "", "Wolves", "Bears"}))
        << "a state of 30 bytes takes one blank row after it";
    EXPECT_EQ(OrgsNewsWindow()->OrgStates, (std::vector<ByteString>{"Wolves向我方宣战，战争结束时间：", "", "结盟", "结盟"}));
}

TEST_F(WeddingFixture, BidBoardListsBiddersInFullAndScrollsOnlyPastEleven) {
    // A whole bid of "Wolves" has 1 + 6 + 8 = 15 bytes; here the amount breaks off after three.
    Send(180, B(1) + B(2) + WedBid("Wolves", 5).substr(0, 10));  // cut
    EXPECT_EQ(OrgCompetePriceWindow(), nullptr);
    ByteString bids;
    // The last bid is the largest 64-bit value, which must come out in full digits.
    for (int i = 0; i < 11; ++i) bids += WedBid("G" + std::to_string(i), i == 10 ? INT64_MAX : 100 + i);
    Send(180, B(1) + B(2) + bids);
    ASSERT_NE(OrgCompetePriceWindow(), nullptr);
    TMav_OrgCompetePrice& w = *OrgCompetePriceWindow();
    EXPECT_EQ(w.Title, "「贪狼城」竞标情况");
    // Bidders are shown with their place in front, counted from 1.
    EXPECT_EQ(w.BidderNames.front(), "1_G0");
    EXPECT_EQ(w.BidAmounts.back(), "9223372036854775807");
    EXPECT_EQ(w.VisibleRows, 11);
    w.ScrollDown();
    // Eleven bidders just fit, so neither scrolling nor a press on the track may move anything.
    w.MouseDown(0, w.Left + 525, w.Top + 300);  // the track below the thumb
    EXPECT_EQ(w.TopRow, 0);
    EXPECT_EQ(w.Thumb->Top, 100);
    // A second list is ignored while the board is open.
    Send(180, B(1) + B(3));
    EXPECT_EQ(OrgCompetePriceWindow(), &w);
    EXPECT_EQ(w.RowCount, 11);
}

// The selection is a list index: scrolling moves the rows, not the chosen bidder. The
// track scrolls a row toward the press, the thumb's drag sets the top row in proportion.
TEST_F(WeddingFixture, BidBoardSelectionStaysWithTheBidderWhileScrolling) {
    ByteString bids;
    for (int i = 0; i < 13; ++i) bids += WedBid("G" + std::to_string(i), 1000 + i);
    Send(180, B(1) + B(8) + bids);
    ASSERT_NE(OrgCompetePriceWindow(), nullptr);
    TMav_OrgCompetePrice& w = *OrgCompetePriceWindow();
    EXPECT_EQ(w.Title, "「五毒城」竞标情况");
    EXPECT_EQ(w.RowCount, 13);
    EXPECT_EQ(w.VisibleRows, 11);
    // Rows are 20 pixels high from y 110; the 8 puts the press inside row 2.
    w.MouseDown(0, w.Left + 100, w.Top + 110 + 20 * 2 + 8);
    EXPECT_EQ(w.SelectedRow, 2);
    w.MouseDown(0, w.Left + 525, w.Top + 300);  // the track below the thumb
    EXPECT_EQ(w.TopRow, 1);
    // Whole-number division: 205 * 1 / 2 = 102, so the thumb stands at 202.
    EXPECT_EQ(w.Thumb->Top, 100 + 205 * 1 / 2);
    EXPECT_EQ(w.SelectedRow, 2) << "the same bidder stays chosen";
    w.MouseDown(0, w.Left + 100, w.Top + 110 + 20 * 2 + 8);
    EXPECT_EQ(w.SelectedRow, 3) << "row 2 now shows the fourth bidder";
    w.ScrollDown();
    w.ScrollDown();
    EXPECT_EQ(w.TopRow, 2) << "no further than the last eleven";
    w.MouseDown(0, w.Left + 525, w.Top + 101);  // the track above the thumb
    EXPECT_EQ(w.TopRow, 1);
    // A drag done by hand: the thumb is put at the end of its track, then its move handler is
    // called, which works out the top row from the position.
    w.Thumb->SetTop(305);
    w.Thumb->OnMove();
    EXPECT_EQ(w.TopRow, 2);
    w.CloseForm();
    handler.ProcessQueues();
    EXPECT_EQ(OrgCompetePriceWindow(), nullptr);
    // No bidder: nothing to show or scroll.
    Send(180, B(1) + B(1));
    // An empty list still opens the board, with no row to choose.
    ASSERT_NE(OrgCompetePriceWindow(), nullptr);
    TMav_OrgCompetePrice& empty = *OrgCompetePriceWindow();
    EXPECT_EQ(empty.RowCount, 0);
    EXPECT_EQ(empty.VisibleRows, 0);
    empty.ScrollDown();
    empty.MouseDown(0, empty.Left + 100, empty.Top + 118);
    EXPECT_EQ(empty.TopRow, 0);
    EXPECT_EQ(empty.SelectedRow, -1);
}

TEST_F(WeddingFixture, RankingBoardIsOneBoardRefilledByEachMessage) {
    // Pairs of gang id and points in rank order; the pair of zeros leaves rank 2 empty.
    Send(181, B(34) + WedI32(5) + WedI32(900) + WedI32(0) + WedI32(0) + WedI32(77) + WedI32(10));
    TMav_IntegrationRankOrg* w = IntegrationRankWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible);
    EXPECT_EQ(w->RankEntries[0].Points, 900);
    EXPECT_EQ(w->RankEntries[1].GangId, 0);
    EXPECT_EQ(w->RankEntries[2].GangId, 77);
    // Counted up to the last filled rank, so the empty rank 2 is included.
    EXPECT_EQ(w->FilledRanks(), 3);
    ByteString many;
    for (int i = 1; i <= 701; ++i) many += WedI32(i) + WedI32(i);
    Send(181, B(34) + many);
    EXPECT_EQ(IntegrationRankWindow(), w);
    EXPECT_EQ(w->FilledRanks(), 700);
    EXPECT_EQ(w->RankEntries[699].GangId, 700) << "the 701st record is not read";
    // The thumb is only drawn: the rows keep the places of their ranks.
    EXPECT_FALSE(w->Thumb->OnMove);
}

// Drawn rows keep the places of their ranks: an empty rank leaves its row blank, a gang the
// client does not know shows "无" for name and points, and rank 12 is drawn below the
// window's bottom edge (nothing scrolls).
TEST_F(WeddingFixture, RankingRowsKeepTheirRanksAndGoOnBelowTheWindow) {
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal{OrgManager(), &orgs};
    ByteString gang = WedI16(12);
    for (int i = 0; i < 15; ++i) gang += WedI32(0);
    Send(68, gang + WedB(5) + "Bears");
    // Needed by TextShownAt, which looks for the drawn text on the surface in this font.
    test::LoadCodedFont();
    platform::Surface surface(800, 600);
    ScopedGlobal<platform::Surface*> surfaceGlobal{UiSurface(), &surface};
    // The renderer and the font are put back even when an assertion ends the test early.
    struct RankRendererScope {
        // Holds the test's renderer until the constructor swaps it in, and the previous one from
        // then on. Being declared last, the scope ends first, while the surface is still there.
        std::unique_ptr<Tqo_Chinese> held = std::make_unique<Tqo_Chinese>(0);
        RankRendererScope() { ChineseRenderer().swap(held); }
        ~RankRendererScope() {
            ChineseRenderer().swap(held);
            FreeFontFiles();
        }
    } rendererScope;
    // Rank 1 is the known gang 12, rank 2 is empty and rank 3 is gang 55, which the table lacks.
    // Ranks 4 to 11 are empty so that rank 12 is the next one drawn.
    ByteString ranks = WedI32(12) + WedI32(900) + WedI32(0) + WedI32(0) + WedI32(55) + WedI32(10);
    for (int n = 4; n <= 11; ++n) ranks += WedI32(0) + WedI32(0);
    ranks += WedI32(12) + WedI32(5);
    Send(181, B(34) + ranks);
    TMav_IntegrationRankOrg* w = IntegrationRankWindow();
    ASSERT_NE(w, nullptr);
    handler.DrawAll();
    // Rank n is drawn at y + 30 * (n - 1), so rank 12 stands at y + 330.
    const int32_t x = w->Left, y = w->Top + 132;
    EXPECT_TRUE(test::TextShownAt(surface, x + 80, y, "1", 0xFFFF));
    EXPECT_TRUE(test::TextShownAt(surface, x + 145, y, "Bears", 0xFFFF));
    EXPECT_TRUE(test::TextShownAt(surface, x + 300, y, "900", 0xFFFF));
    EXPECT_FALSE(test::TextShownAt(surface, x + 80, y + 30, "2", 0xFFFF)) << "an empty rank draws nothing";
    EXPECT_TRUE(test::TextShownAt(surface, x + 80, y + 60, "3", 0xFFFF));
    EXPECT_TRUE(test::TextShownAt(surface, x + 145, y + 60, "无", 0xFFFF));
    // Gang 55 was sent with 10 points; without a known gang they are not shown.
    EXPECT_TRUE(test::TextShownAt(surface, x + 300, y + 60, "无", 0xFFFF));
    // Makes sure that rank 12 really lies below the window, or the checks after it would prove
    // nothing.
    ASSERT_GT(y + 330, w->Top + w->Height);
    EXPECT_TRUE(test::TextShownAt(surface, x + 80, y + 330, "12", 0xFFFF));
    EXPECT_TRUE(test::TextShownAt(surface, x + 300, y + 330, "5", 0xFFFF));
}

}  // namespace
}  // namespace qc
