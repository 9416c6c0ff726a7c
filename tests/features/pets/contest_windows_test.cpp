// The tournament query windows and the prize choice: the lines each reply gives, the
// queries each menu entry sends (through the real contest handler and the client's
// services), the prompts' refusals, and the prize cells of an offer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/order_image_link.h"
#include "engine/util/locale_flag.h"
#include "features/pets/contest_prize_form.h"
#include "features/pets/contest_query_forms.h"
#include "support/bytes.h"
#include "support/item_icons.h"
#include "support/note_recorder.h"
#include "support/peer_process.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_textinputform.h"
#include "features/events/query_popup.h"
#include "world/qo_role.h"

namespace qc {
namespace {

using test::B;

// A string as the replies carry it: one length byte, then the text, so "Bo" becomes 02 42 6F. The
// length is cut to a byte, so the text must stay at 255 bytes or fewer.
ByteString ContestName(const ByteString& s) { return ByteString(1, static_cast<char>(s.size())) + s; }
// Copies the bits of the double and emits them lowest byte first. Shifting, instead of copying the
// memory straight out, gives the same eight bytes on any host byte order.
ByteString ContestTime(double t) {
    uint64_t bits = 0;
    std::memcpy(&bits, &t, sizeof t);
    ByteString s;
    for (int i = 0; i < 8; ++i) s += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return s;
}

// Reads two digits per byte, so "2B10" gives 2B 10. An odd last character is dropped, and a pair
// that does not start as a hex number makes stoi throw, which fails the test.
ByteString ContestFromHex(const std::string& hex) {
    ByteString out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// ---- the lines --------------------------------------------------------------------------

TEST(ContestLines, SchedulesResultsAndTopEight) {
    const double when = 45000.75;
    // The expected time comes from the same formatter, so these cases check which lines appear and
    // in what order. The literal text of a time is checked in the peer schedule test below.
    const ByteString shown = "  " + DateTimeToDisplayText(when);
    struct Case {
        ContestBoard board;
        uint8_t query;
        ByteString rest;
        std::vector<ByteString> lines;
    };
    // The layout of rest depends on board and query. Query 3 is the list of the top eight on the
    // WugonRace board but a result on the FactionRace board. In query 2 the first name has a
    // length byte, while the opponent after the time runs to the end without one.
    const std::vector<Case> cases = {
        {ContestBoard::WugonRace, 1, ContestName("Bo"), {"个人预定赛程", "对手 Bo"}},
        {ContestBoard::WugonRace, 1, ContestName("Bo") + ContestTime(when) + ContestTime(when) + ContestTime(0),
         {"个人预定赛程", "对手 Bo", "预计比赛时间", shown, "预计比赛时间", shown, "已无赛程"}},
        // The sect contest counts only a time above 0 as set.
        {ContestBoard::FactionRace, 1, ContestName("Bo") + ContestTime(-1),
         {"个人预定赛程", "对手 Bo", "比赛正在进行或已无赛程"}},
        {ContestBoard::WugonRace, 2, ContestName("Al") + ContestTime(when) + "Bo",
         {"玩家赛程", "选手 Al", "对手 Bo", "预计比赛时间", shown}},
        {ContestBoard::WugonRace, 2, ContestName("Al") + ContestTime(0) + "Bo", {"玩家赛程", "选手 Al", "已无赛程"}},
        {ContestBoard::WugonRace, 4, ContestName("Al") + B({3, 1}), {"比赛成绩", "选手 Al", "初赛", "  3 胜 1 负"}},
        {ContestBoard::WugonRace, 4, ContestName("Al") + B({3, 1, 2, 0}),
         {"比赛成绩", "选手 Al", "初赛", "  3 胜 1 负", "决赛", "  2 胜 0 负"}},
        {ContestBoard::FactionRace, 3, ContestName("Al") + B({3, 1}), {"比赛成绩", "选手 Al", "  3 胜 1 负"}},
        // Preliminary and final summed, past a byte as well.
        {ContestBoard::FactionRace, 3, ContestName("Al") + B({200, 1, 100, 2}), {"比赛成绩", "选手 Al", "  300 胜 3 负"}},
        {ContestBoard::WugonRace, 3, ContestName("A") + ContestName("B"), {"前八强名单", "  A", "  B"}},
    };
    // The query is cast to int because a uint8_t would be printed as a character.
    for (const Case& c : cases) EXPECT_EQ(ContestReplyLines(c.board, c.query, c.rest), c.lines) << int(c.query);
    // A win count without its loss count is an incomplete pair and must throw instead of giving a
    // line.
    EXPECT_THROW(ContestReplyLines(ContestBoard::WugonRace, 4, ContestName("Al") + B({3})), std::exception);
}

TEST(ContestLines, EditionsAndRows) {
    // Each name is its own position, so a line such as "   7 7" shows that number and name stay in
    // step.
    ByteString nine;
    for (char n = '1'; n <= '9'; ++n) nine += ContestName(ByteString(1, n));
    // Two heading lines come first, so nine lines mean that sect 23 lists seven of the nine names.
    // Below, sect 10 lists one (3 lines) and the martial-arts board all nine (11 lines).
    const auto sect23 = ContestEditionLines(ContestBoard::FactionHistory, 23, 5, 4, nine);
    ASSERT_EQ(sect23.size(), 9u);
    EXPECT_EQ(sect23[0], ByteString("比赛已举办 5 届"));
    EXPECT_EQ(sect23[1], ByteString(" 第 4 届 比赛成绩"));
    EXPECT_EQ(sect23[8], ByteString("   7 7"));
    EXPECT_EQ(ContestEditionLines(ContestBoard::FactionHistory, 10, 5, 4, nine).size(), 3u);
    EXPECT_EQ(ContestEditionLines(ContestBoard::WugonHistory, 0, 5, 4, nine).size(), 11u);
    // The martial-arts window lists the names whose lines start inside it (no scroll bar):
    // of 40 names the first 11, after the two heading lines.
    ByteString forty;
    for (int n = 1; n <= 40; ++n) forty += ContestName("p" + std::to_string(n));
    const auto many = ContestEditionLines(ContestBoard::WugonHistory, 0, 5, 4, forty);
    ASSERT_EQ(many.size(), 13u);
    EXPECT_EQ(many.back(), ByteString("   11 p11"));
    // A row holds 26 bytes and a started row counts in full: 26 bytes take one row, 27 take two,
    // and empty text takes none.
    EXPECT_EQ(ContestLineRows(""), 0);
    EXPECT_EQ(ContestLineRows(ByteString(26, 'a')), 1);
    EXPECT_EQ(ContestLineRows(ByteString(27, 'a')), 2);
    EXPECT_EQ(ContestSectName(10), ByteString("少林派"));
    // A number without a sect gives an empty name, not an error.
    EXPECT_EQ(ContestSectName(101), ByteString());
}

// ---- the windows through the client -----------------------------------------------------

struct ContestWindowFixture : ::testing::Test {
    // The refusals checked below arrive as message log notes, so the recorder has to be in place
    // before a test body runs.
    ContestWindowFixture() { client.Context().messageLog.Set(&log); }
    // Sends a payload through the client's dispatch as message 169. The payload starts after the
    // message number, and its first byte tells which board the reply is for.
    void Reply(const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), 169, payload); }
    // Draining empties the capture, so each check sees just what was sent since the previous one.
    std::vector<ByteString> Sent() { return capture.Drain(); }
    // Clicks menu entry i of a window (its text starts at x 60).
    void ClickEntry(Tqo_ContestQueryForm& w, int32_t menuY0, int32_t i, int32_t dx = 4) {
        // Entries are 20 pixels apart and the press lands 4 pixels into the row: with menuY0 80,
        // entry 3 is pressed at Top + 144. The sect windows start their menu at 110 instead of 80.
        w.MouseDown(0, w.Left + 60 + dx, w.Top + menuY0 + 20 * i + 4);
    }
    // Answers the question put by the click before it, so call it right after clicking an entry
    // that asks for text.
    void Answer(const ByteString& typed) {
        prompt.TextEditor->SetText(typed);
        prompt.Ok();
    }

    test::TestClient client;
    test::NoteRecorder log;
    Tqo_MenuHandler handler;
    // Each ScopedGlobal is declared after the object it points to. Members are destroyed in
    // reverse order, so the guard goes before its object does.
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
};

TEST_F(ContestWindowFixture, MartialArtsRaceQueriesAndReplies) {
    Reply(B({5, 0, 1}) + ContestName("Bo"));  // no window yet: dropped
    EXPECT_EQ(WugonRaceForm(), nullptr);
    auto& w = static_cast<Tqo_WugonRaceForm&>(ContestQueryWindow(ContestBoard::WugonRace));
    // The 2 given here comes back as the third byte of each query this window sends.
    w.Open(2);
    EXPECT_TRUE(w.Visible);
    ClickEntry(w, 80, 0);
    ClickEntry(w, 80, 3);
    // Menu order is not query order: entry 0 sends query 1, entry 3 sends query 3, and entry 2,
    // further down, sends query 4 with a name.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({155, 3, 2, 1}), B({155, 3, 2, 3})}));
    // Between two entries, and right of an entry's text: nothing.
    w.MouseDown(0, w.Left + 64, w.Top + 80 + 18);
    // The entry's text is eight characters of 16 pixels, 128 in all, so a press 131 pixels from
    // its start is just past the end.
    ClickEntry(w, 80, 0, 8 * 16 + 3);
    EXPECT_TRUE(Sent().empty());
    ClickEntry(w, 80, 1);
    // An empty name ends the question without a query, so the list below holds the one for "Al"
    // alone. That name goes last and without a length byte.
    Answer("");
    ClickEntry(w, 80, 2);
    Answer("Al");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({155, 3, 2, 4}) + "Al"});
    Reply(B({5, 0, 1}) + ContestName("Bo") + ContestTime(45000.75));
    // Heading, opponent, the time's label and the time itself.
    EXPECT_EQ(w.Lines.size(), 4u);
    // A 0 where the query number stands means there is no contest to show, and it is reported as a
    // note.
    Reply(B({5, 0, 0}));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"目前未办比赛或报名结束"});
}

TEST_F(ContestWindowFixture, PastEditionsAndTheEditionPrompt) {
    // Unlike the race replies, a reply about past editions makes and shows its window itself. Both
    // numbers in it are 16 bits wide, low byte first.
    Reply(B({6, 5, 0, 4, 0}) + ContestName("Al"));
    ASSERT_NE(WugonHistoryForm(), nullptr);
    Tqo_ContestQueryForm& w = *WugonHistoryForm();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(w.Lines.back(), ByteString("   1 Al"));
    // The edition travels in two bytes, so 70000 would wrap to 4464 if it were let through, and 0
    // is not accepted from the prompt. Neither sends anything, and the two refusals together leave
    // a single note.
    for (const char* refused : {"0", "70000"}) {
        ClickEntry(w, 80, 0);
        Answer(refused);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(log.notes, std::vector<ByteString>{"请输入查询届数"});
    ClickEntry(w, 80, 0);
    Answer("16");
    // The division chosen last in the past-champions menu of the query pop-up goes along.
    {
        Tuvo_Pop_5& pop = OpenQueryPopup(3, 0);
        pop.MouseDown(0, pop.Left + 20, pop.Top + 42 + 25 + 2);  // its second line, which asks for edition 0
    }
    ClickEntry(w, 80, 0);
    Answer("16");
    // Before any choice the division is the first.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({155, 4, 16, 0, 1}), B({155, 4, 0, 0, 2}), B({155, 4, 16, 0, 2})}));
    // The choice is kept on the role, which is how it reaches the prompt of another window.
    EXPECT_EQ(role.TournamentDivision, 2);
    // The sect board: made by its first reply, then asked for its own sect.
    Reply(B({9, 23, 0, 3, 0, 1, 0}) + ContestName("Al"));
    ASSERT_NE(FactionHistoryForm(), nullptr);
    EXPECT_EQ(FactionHistoryForm()->SectName, ByteString("全真教"));
    ClickEntry(*FactionHistoryForm(), 110, 0);
    Answer("2");
    // This board sends its sect, 23, ahead of the edition, both as 16-bit numbers, and no division
    // byte.
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({155, 8, 23, 0, 2, 0})});
}

TEST_F(ContestWindowFixture, SectRaceChecksTheSectBothWays) {
    auto& w = static_cast<Tqo_FactionRaceForm&>(ContestQueryWindow(ContestBoard::FactionRace));
    w.Open(11);
    // The role does not belong to sect 11 yet, so the query is refused with a note before anything
    // is sent.
    ClickEntry(w, 110, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(log.notes, std::vector<ByteString>{"门派不符合"});
    role.SetFactionId(11);
    ClickEntry(w, 110, 0);
    ClickEntry(w, 110, 2);
    Answer("Al");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({155, 7, 11, 0, 1}), B({155, 7, 11, 0, 3}) + "Al"}));
    Reply(B({8, 12, 0, 3}) + ContestName("Al") + B({1, 1}));  // another sect: dropped
    EXPECT_TRUE(w.Lines.empty());
    Reply(B({8, 11, 0, 3}) + ContestName("Al") + B({1, 1}));
    // The three lines are the heading, the player and one summed result.
    EXPECT_EQ(w.Lines.size(), 3u);
}

TEST_F(ContestWindowFixture, ThePeersScheduleAndTheQueryItDecodes) {
    auto& w = static_cast<Tqo_WugonRaceForm&>(ContestQueryWindow(ContestBoard::WugonRace));
    w.Open(1);
    ClickEntry(w, 80, 0);
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The peer tool decodes the query independently of the client's code. The leading 155 is cut
    // off first because the tool expects the bytes after the message number; what remains is board
    // 3, the 1 given to Open and query 1.
    EXPECT_EQ(test::RunPeerTool("feature_records.py", "decode155 " + test::ToHex(sent[0].substr(1))), "3 1 1 ");
    const std::string record =
        test::RunPeerTool("feature_records.py", "payload c169schedule 1 Bo 2023-03-15 18:00:00");
    ASSERT_EQ(record.substr(0, 4), "169 ");
    // The record reads "169 " followed by hex digits, so the payload starts at offset 4.
    Reply(ContestFromHex(record.substr(4)));
    const std::vector<ByteString> lines = {"个人预定赛程", "对手 Bo", "预计比赛时间", "  2023/3/15 18:00:00"};
    EXPECT_EQ(w.Lines, lines);
}

TEST_F(ContestWindowFixture, TeamWindowIsModalAsksAndTakesTheHandlersLines) {
    Reply(B({18, 2}) + "Al");  // no window yet: dropped, nothing made
    EXPECT_EQ(NpcRaceForm(), nullptr);
    auto& w = static_cast<Tuvo_NpcRaceForm&>(ContestQueryWindow(ContestBoard::NpcRace));
    // A leftover line is planted so that the check after Open proves the list is cleared.
    w.Lines = {"old"};
    w.Open();
    EXPECT_TRUE(w.Visible);
    EXPECT_TRUE(w.Lines.empty());
    EXPECT_EQ(handler.ModalWindow, &w);
    ClickEntry(w, 80, 0);
    ClickEntry(w, 80, 1);
    Answer("");
    ClickEntry(w, 80, 1);
    Answer("Red");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({155, 13, 5}), B({155, 13, 6}) + "Red"}));
    // Here the names follow the board byte directly, with no query number; the 2 before each name
    // is its length.
    Reply(B({18, 2}) + "Al" + B(2) + "Bo");
    EXPECT_EQ(w.Lines, (std::vector<ByteString>{"团队的成员", "队员: Al", "队员: Bo"}));
}

// ---- the prize choice -------------------------------------------------------------------

TEST(ContestPrizes, CellsOfAnOffer) {
    // Cells 18 to 20 are the three choices and the lower ones the grid. With nothing chosen, three
    // prizes of the place fill the choices and twelve stay in the grid, so cell 12 is the first
    // empty one.
    const PrizeCellIds none = PrizeCellsOf(2, {});
    EXPECT_EQ(none[18], 12170);
    EXPECT_EQ(none[19], 11173);
    EXPECT_EQ(none[20], 12172);
    EXPECT_EQ(none[0], 14090);
    EXPECT_EQ(none[11], 18135);
    EXPECT_EQ(none[12], 0);
    // Two chosen, one twice and one not a prize of the place: those two, 13 in the grid.
    const PrizeCellIds some = PrizeCellsOf(1, {11024, 11024, 99, 12021});
    EXPECT_EQ(some[18], 11024);
    EXPECT_EQ(some[19], 12021);
    EXPECT_EQ(some[20], 0);
    EXPECT_EQ(some[0], 12020);
    EXPECT_EQ(some[12], 18137);
    EXPECT_EQ(some[13], 0);
}

TEST_F(ContestWindowFixture, PrizeOfferConfirmAndRefusals) {
    Reply(B({7, 4, 0}));  // no fourth place
    EXPECT_EQ(PrizeForm(), nullptr);
    Reply(B({7, 1, 0, 0x10, 0x2B, 0xF5, 0x2E}));  // 11024, 12021
    ASSERT_NE(PrizeForm(), nullptr);
    Tqo_PrizeForm& w = *PrizeForm();
    w.Confirm();
    EXPECT_EQ(log.notes, std::vector<ByteString>{"请设定前三顺位奖品"});
    EXPECT_TRUE(Sent().empty());
    // A grid item dropped on the empty choice cell moves there.
    w.ExchangeCells(w.Cells[0], w.Cells[20]);
    EXPECT_TRUE(w.Cells[0]->Empty);
    w.Confirm();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({155, 6, 0x10, 0x2B, 0xF5, 0x2E, 0xF4, 0x2E})});
}

// The order cell that other windows get through the link: unlike the prize cell it draws
// while dragged and becomes draggable once it shows an item; the tooltip comes once per
// rest of more than 400 ms.
TEST_F(ContestWindowFixture, OrderCellDrawsWhileDraggedAndTipsOnce) {
    struct Drawn {
        uint16_t icon;
        int32_t x, y;
    };
    std::vector<Drawn> drawn;
    // The callback writes to drawn by reference, so drawn has to be declared first and outlive it.
    test::ItemIconsTo icons{[&](uint16_t icon, int32_t x, int32_t y) { drawn.push_back({icon, x, y}); }};
    Tqo_ItemInfoForm tip;
    ScopedGlobal<Tqo_ItemInfoForm*> tipGlobal{ItemInfoForm(), &tip};
    Tqo_Form window;
    window.SetBounds(160, 35, 500, 450);
    window.SetBorderWidth(8);
    auto* cell = dynamic_cast<Tqo_OrderImage*>(OrderImageLinks().Get().MakeOrderImage(&window, 200, 387, 37435));
    ASSERT_NE(cell, nullptr);
    auto* empty = dynamic_cast<Tqo_OrderImage*>(OrderImageLinks().Get().MakeOrderImage(&window, 240, 387, 0));
    ASSERT_NE(empty, nullptr);
    Tqo_PrizeImage prize(&window);
    prize.ItemId = 11024;

    // Set to true on purpose: painting must clear it again from the item the cell shows, while the
    // cell made with item 0 stays empty.
    cell->Empty = true;
    cell->Dragging = prize.Dragging = true;
    cell->Paint();
    prize.Paint();
    empty->Paint();
    ASSERT_EQ(drawn.size(), 1u) << "a dragged prize cell and an empty order cell draw nothing";
    EXPECT_EQ(drawn[0].icon, 37435);
    // A cell's position counts from inside the window's border, so the icon lands at x 160 + 8 +
    // 200 = 368 and y 35 + 8 + 387 = 430.
    EXPECT_EQ(drawn[0].x, 160 + 8 + 200);
    EXPECT_EQ(drawn[0].y, 35 + 8 + 387);
    EXPECT_FALSE(cell->Empty);
    EXPECT_TRUE(empty->Empty);

    cell->Dragging = false;
    // The clock is fixed before the mouse enters, so the rest is measured from 10000. At 10400
    // exactly 400 ms have passed, which is not enough; 10401 shows the tip, and 10900 must not
    // show it again.
    SetTickNow(10000);
    cell->MouseEnter();
    for (const auto& [tick, shown] : std::vector<std::pair<uint32_t, uint16_t>>{{10400, 0}, {10401, 37435}, {10900, 0}}) {
        SetTickNow(tick);
        // Reset before each paint, or the id from the 10401 step would still be there at 10900.
        tip.ShownItemId = 0;
        cell->Paint();
        EXPECT_EQ(tip.ShownItemId, shown) << tick;
    }
    // Releases the fixed clock so that later tests do not run on it.
    ClearTickNow();
}

}  // namespace
}  // namespace qc
