// The casino's later windows: the slot machine's prize-group choice, the poke board, the
// online slot machine and the box-opening ranking, driven through the server-event
// message (code 50) and the windows' own clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/casino_link.h"
#include "core/prize_tables.h"
#include "features/events/server_event.h"
#include "games/casino/casino_messages.h"
#include "games/casino/gup_keyking.h"
#include "games/casino/uvo_laba_select2.h"
#include "games/casino/xq_online_laba.h"
#include "games/lottery_fixture.h"
#include "games/uvo_happypoke.h"
#include "net/msg_registry.h"
#include "support/coded_font.h"
#include "support/item_table_scope.h"
#include "scene/scene_npc_services.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/qo_button.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_scroll.h"

namespace qc::test {
namespace {

std::string CasinoLe16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string CasinoLe32(uint32_t v) { return CasinoLe16(static_cast<uint16_t>(v)) + CasinoLe16(static_cast<uint16_t>(v >> 16)); }

class CasinoWindows : public LotteryTestBase {
protected:
    void SetUp() override {
        LotteryTestBase::SetUp();
        RegisterEventHandlers(context_.Messages());
        context_.questions.Set(&questions_);
    }
    void TearDown() override {
        FreeCasinoWindows();
        context_.questions.Set(nullptr);
        LotteryTestBase::TearDown();
    }
    void Receive(uint8_t sub, const std::string& payload) {
        context_.Messages().Dispatch(context_, 50, std::string(1, static_cast<char>(sub)) + payload);
    }

    QuestionRecorder questions_;
    GamesCasinoLink casino_;
    ScopedLinks<CasinoLink> useCasino_{CasinoLinks(), casino_};
    ScopedGlobal<TUvo_Laba_Select2*> selectGlobal_{LabaSelect2(), nullptr};
    ScopedGlobal<TUvo_HappyPoke*> pokeGlobal_{HappyPoke(), nullptr};
    ScopedGlobal<TXq_Online_Laba*> onlineGlobal_{OnlineLaba(), nullptr};
    ScopedGlobal<TGup_KeyKing*> kingGlobal_{KeyKing(), nullptr};
};

// ---- the prize-group choice ---------------------------------------------------------

class PrizeGroupChoice : public CasinoWindows {
protected:
    // Clicks option `option` of group `g` (0 A, 1 B, 2 C), scrolling it into view first.
    void Choose(TUvo_Laba_Select2& w, std::size_t g, int32_t option) {
        CasinoScroll& s = w.Groups[g].Scroll;
        while (option < s.First) s.Up();
        while (option >= s.First + s.ShownRows()) s.Down();
        const platform::Rect rc = w.RowRect(g, option - s.First);
        w.MouseDown(0, rc.Left + 1, rc.Top + 1);
    }
};

TEST_F(PrizeGroupChoice, NineChoicesInAnyOrderSpreadOverTheTwentyTwoPlaces) {
    ItemTableScope items(900);
    items.Add(45421, 1, "Bead");
    TUvo_Laba_Select2::ShowChoices();
    ASSERT_NE(LabaSelect2(), nullptr);
    TUvo_Laba_Select2& w = *LabaSelect2();
    EXPECT_EQ(H().ModalWindow, &w);
    EXPECT_EQ(w.Groups[0].Options.size(), 24u);
    EXPECT_EQ(w.Groups[1].Options.size(), 14u);
    EXPECT_EQ(w.Groups[2].Options.size(), 32u);
    EXPECT_EQ(w.Groups[2].Options[10], "BeadX5");
    // C first, then B, then A, each group out of list order.
    for (int32_t o : {31, 10, 2, 20, 0}) Choose(w, 2, o);
    for (int32_t o : {13, 0, 5}) Choose(w, 1, o);
    Choose(w, 0, 23);
    // A second A item and a sixth C item are refused with their group's note.
    Choose(w, 0, 1);
    Choose(w, 2, 3);
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"A:组选项上限已满", "C:组选项上限已满"}));
    w.Confirm();
    EndTick();
    ASSERT_EQ(Sent().size(), 1u);
    std::string want("\x31\x3F", 2);
    for (uint16_t id : {34463, 34350, 34290, 28301, 58181, 28205, 45421, 45431, 28173}) want += CasinoLe16(id);
    EXPECT_EQ(Sent()[0], want);
    std::map<uint16_t, int> counts;
    for (uint16_t id : PrizeTables().LabaPrizes) ++counts[id];
    EXPECT_EQ(counts, (std::map<uint16_t, int>{{34463, 1}, {34350, 2}, {34290, 2}, {28301, 2}, {58181, 3},
                                                {28205, 3}, {45421, 3}, {45431, 3}, {28173, 3}}));
    EXPECT_EQ(LabaSelect2(), nullptr);
}

TEST_F(PrizeGroupChoice, AnIncompleteChoiceIsRefusedAndUnchoosingFreesTheQuota) {
    TUvo_Laba_Select2::ShowChoices();
    TUvo_Laba_Select2& w = *LabaSelect2();
    Choose(w, 0, 0);
    Choose(w, 0, 0);  // unchosen again
    Choose(w, 0, 4);
    for (int32_t o : {0, 1, 2}) Choose(w, 1, o);
    for (int32_t o : {0, 1, 2, 3}) Choose(w, 2, o);
    w.Confirm();
    EndTick();
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"尚未完成,各组选项"}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(LabaSelect2(), &w);
    EXPECT_EQ(w.Groups[0].Chosen[4], 1);
    EXPECT_EQ(std::count(w.Groups[0].Chosen.begin(), w.Groups[0].Chosen.end(), 1), 1);
}

TEST_F(PrizeGroupChoice, ScrollingStopsAtTheLastRowsAndTheThumbFollows) {
    TUvo_Laba_Select2::ShowChoices();
    TUvo_Laba_Select2& w = *LabaSelect2();
    struct Case {
        std::size_t group;
        int32_t last;  // first shown after scrolling down all the way
    };
    for (const Case& c : {Case{0, 10}, Case{1, 0}, Case{2, 18}}) {
        CasinoScroll& s = w.Groups[c.group].Scroll;
        for (int i = 0; i < 40; ++i) s.Down();
        EXPECT_EQ(s.First, c.last);
        EXPECT_EQ(s.Thumb->Top, c.last == 0 ? 78 : 350);
        s.Up();
        EXPECT_EQ(s.First, std::max(c.last - 1, 0));
    }
    // The thumb dragged half-way shows the middle rows of A (272 px for 10 steps).
    CasinoScroll& a = w.Groups[0].Scroll;
    a.Thumb->Top = 78 + 136;
    a.ThumbMoved();
    EXPECT_EQ(a.First, 5);
    // Rows show the scrolled options: the first row of A is option 5 now.
    const platform::Rect rc = w.RowRect(0, 0);
    w.MouseDown(0, rc.Left, rc.Top);
    EXPECT_EQ(w.Groups[0].Chosen[5], 1);
    screen_.Frame();
}

// ---- the poke board -----------------------------------------------------------------

class PokeBoard : public CasinoWindows {
protected:
    // 101: board word 0x1234, board id `id`, square byte `poked` set.
    void Show(uint32_t id, int poked) {
        std::string squares(100, '\0');
        if (poked >= 0) squares[static_cast<std::size_t>(poked)] = 1;
        Receive(101, CasinoLe16(0x1234) + CasinoLe32(id) + squares);
    }
    void Result(uint32_t id, uint8_t column, uint8_t row, uint8_t result, uint16_t item = 0, uint8_t count = 0) {
        Receive(103, CasinoLe16(0) + CasinoLe32(id) + std::string{static_cast<char>(column), static_cast<char>(row),
                                                               static_cast<char>(result)} +
                         CasinoLe16(item) + std::string(1, static_cast<char>(count)));
    }
    // The screen point inside square (column, row).
    static int32_t SquareX(int32_t c) { return 140 + 65 * (c - 1) + 53; }
    static int32_t SquareY(int32_t r) { return 96 + 40 * (r - 1) + 37; }
};

TEST_F(PokeBoard, AnsweredPokesSendTheSquareAndResultsMarkIt) {
    Show(77, 10);
    ASSERT_NE(HappyPoke(), nullptr);
    TUvo_HappyPoke& w = *HappyPoke();
    EXPECT_EQ(H().ModalWindow, &w);
    // Byte 11 is column 2, row 1.
    EXPECT_TRUE(w.Poked(2, 1));
    EXPECT_FALSE(w.Poked(1, 2));
    int32_t c = 0, r = 0;
    EXPECT_FALSE(TUvo_HappyPoke::SquareAt(140 + 54, 96, c, r));  // the gap right of column 1
    // A poked square asks nothing.
    w.MouseDown(0, SquareX(2), SquareY(1));
    EXPECT_TRUE(questions_.texts.empty());
    // Cancel: shown again, nothing sent, still allowed.
    w.MouseDown(0, SquareX(3), SquareY(4));
    ASSERT_EQ(questions_.texts, (std::vector<ByteString>{"「戳戳乐」确定使用,游戏点数消费这一格？"}));
    EXPECT_FALSE(w.Visible);
    questions_.answers[0](false, 0);
    EXPECT_TRUE(w.Visible);
    EXPECT_TRUE(Sent().empty());
    // OK: the poke goes out and further clicks wait for its result.
    w.MouseDown(0, SquareX(3), SquareY(4));
    questions_.answers[1](true, 0);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x31\x46", 2) + CasinoLe16(0x1234) + CasinoLe32(77) +
                                               std::string("\x03\x04", 2)}));
    w.MouseDown(0, SquareX(5), SquareY(5));
    EXPECT_EQ(questions_.texts.size(), 2u);
    // Not enough points: the square stays free and poking is allowed again.
    Result(77, 3, 4, 5);
    EXPECT_FALSE(w.Poked(3, 4));
    EXPECT_EQ(w.PokingAllowed, 1);
    struct Case {
        uint8_t column, result;
        uint16_t item;
        std::vector<ByteString> notes;
        bool marked;
    };
    ItemTableScope items(900);
    items.Add(5001, 1, "Jade");
    const Case cases[] = {
        {3, 2, 0, {"铭谢惠顾.."}, true},
        {4, 3, 5001, {"安慰奖..", "获得 Jade*2"}, true},
        {5, 4, 0, {"头奖.."}, true},
        {6, 9, 0, {}, false},
        {11, 4, 0, {"头奖.."}, false},  // off the board: the note, no mark
    };
    for (const Case& k : cases) {
        log_.notes.clear();
        w.PokingAllowed = 0;
        Result(77, k.column, 4, k.result, k.item, 2);
        EXPECT_EQ(log_.notes, k.notes);
        EXPECT_EQ(w.Poked(k.column, 4), k.marked);
        EXPECT_EQ(w.PokingAllowed, 1);
    }
    screen_.Frame();
}

TEST_F(PokeBoard, UpdatesReachOnlyTheirBoardAndAReloadKeepsCountersAndPending) {
    Show(77, -1);
    TUvo_HappyPoke& w = *HappyPoke();
    EXPECT_EQ(w.LeftCounter, 55);
    EXPECT_EQ(w.RightCounter, 5);
    auto update = [&](uint32_t id, uint8_t column) {
        Receive(102, CasinoLe16(0) + CasinoLe32(id) + std::string{static_cast<char>(column), '\x02', '\x00', '\x21', '\x03'});
    };
    update(78, 1);
    EXPECT_FALSE(w.Poked(1, 2));
    EXPECT_EQ(w.LeftCounter, 55);
    update(77, 1);
    EXPECT_TRUE(w.Poked(1, 2));
    EXPECT_EQ(w.LeftCounter, 33);
    EXPECT_EQ(w.RightCounter, 3);
    update(77, 0);  // no square, the counters still set
    w.PokingAllowed = 0;
    Show(77, 99);
    EXPECT_EQ(HappyPoke(), &w);
    EXPECT_TRUE(w.Poked(10, 10));
    EXPECT_FALSE(w.Poked(1, 2));  // the squares are reloaded
    EXPECT_EQ(w.LeftCounter, 33);
    EXPECT_EQ(w.PokingAllowed, 0);
}

TEST_F(PokeBoard, EveryWayOfClosingTellsTheServer) {
    const std::string leave("\x31\x47", 2);
    const char* const ways[] = {"close button", "the server's close", "a result for another board", "a lost link"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        capture_.Clear();
        Show(77, -1);
        const std::string w(way);
        if (w == "close button") static_cast<Tqo_Button*>(HappyPoke()->Children[0])->OnClick();
        if (w == "the server's close") Receive(104, "");
        if (w == "a result for another board") Result(78, 1, 1, 2);
        if (w == "a lost link") CloseHappyPokeIfOpen();
        EndTick();
        EXPECT_EQ(HappyPoke(), nullptr);
        EXPECT_EQ(Sent(), std::vector<ByteString>{leave});
    }
    // A poke question answered OK after the board closed sends nothing.
    Show(77, -1);
    HappyPoke()->MouseDown(0, SquareX(1), SquareY(1));
    Receive(104, "");
    EndTick();
    capture_.Clear();
    questions_.answers.back()(true, 0);
    EXPECT_TRUE(Sent().empty());
}

// ---- the online slot machine --------------------------------------------------------

class OnlineSlot : public CasinoWindows {
protected:
    // 112 with `n` entries: kind 1, id 600 + i, count i + 1.
    void ShowPrizes(int n) {
        std::string payload;
        for (int i = 0; i < n; ++i)
            payload += std::string(1, '\x01') + CasinoLe16(static_cast<uint16_t>(600 + i)) +
                       std::string(1, static_cast<char>(i + 1));
        Receive(112, payload);
    }
    void Answer(uint16_t id, uint8_t count) {
        Receive(113, std::string(1, '\x01') + CasinoLe16(id) + std::string(1, static_cast<char>(count)));
    }
    static void RunOut(TXq_Online_Laba& w) {
        for (uint32_t t = w.StartStamp; w.State == 1 && t - w.StartStamp < 20000; t += 10) w.RunTimers(t);
    }
};

TEST_F(OnlineSlot, TheFirstTwentyTwoEntriesTakeShuffledPlaces) {
    ShowPrizes(25);
    ASSERT_NE(OnlineLaba(), nullptr);
    EXPECT_EQ(H().ModalWindow, OnlineLaba());
    std::vector<int> ids;
    for (const PrizeEntry& e : PrizeTables().OnlineLabaPrizes) ids.push_back(e.ItemId);
    std::sort(ids.begin(), ids.end());
    for (int i = 0; i < 22; ++i) EXPECT_EQ(ids[static_cast<std::size_t>(i)], 600 + i);
    EXPECT_TRUE(CasinoLinks().Get().OnlineSlotMachineOpen());
    // Fewer entries leave places empty; a cut entry is not read.
    Receive(112, std::string(1, '\x01') + CasinoLe16(600) + std::string("\x01\x01\x02", 3));
    EXPECT_EQ(std::count(PrizeTables().OnlineLabaPrizes.begin(), PrizeTables().OnlineLabaPrizes.end(), PrizeEntry{}),
              21);
}

TEST_F(OnlineSlot, TwoSpinsAtMostThenTheLeaveArea) {
    ShowPrizes(22);
    TXq_Online_Laba& w = *OnlineLaba();
    w.SpinClick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x31\x80", 2)}));
    Answer(999, 1);  // matches nothing
    EXPECT_EQ(w.State, 0);
    Answer(605, 6);
    ASSERT_EQ(w.State, 1);
    EXPECT_EQ(PrizeTables().OnlineLabaPrizes[w.Target - 1u].ItemId, 605);
    w.SpinClick();  // spinning: nothing
    // Across the tick's wrap.
    w.StartStamp = w.StepStamp = 0xFFFFFF00u;
    RunOut(w);
    EXPECT_EQ(w.State, 2);
    EXPECT_EQ(w.LitPlace, w.Target);
    // Outside the leave area nothing; once more after the first spin only.
    w.MouseDown(0, 431, 320);
    w.SpinClick();
    Answer(610, 11);
    RunOut(w);
    w.SpinClick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x31\x80", 2), std::string("\x31\x81", 2)}));
    EXPECT_EQ(w.Spins, 2);
    screen_.Frame();
    w.MouseDown(0, 432, 320);
    EndTick();
    EXPECT_EQ(OnlineLaba(), nullptr);
    EXPECT_EQ(Sent().back(), std::string("\x31\x82", 2));
    EXPECT_FALSE(CasinoLinks().Get().OnlineSlotMachineOpen());
}

TEST_F(OnlineSlot, AnIdleWindowWithATargetDoesNotSpin) {
    ShowPrizes(22);
    TXq_Online_Laba& w = *OnlineLaba();
    w.Target = 3;
    w.SpinClick();
    EXPECT_TRUE(Sent().empty());
    // A new prize list keeps the state, the target and the spins.
    w.Spins = 1;
    ShowPrizes(22);
    EXPECT_EQ(w.Target, 3);
    EXPECT_EQ(w.Spins, 1);
}

// ---- the box-opening ranking --------------------------------------------------------

class BoxRankingWindow : public CasinoWindows {
protected:
    static std::string Record(int32_t count, const std::string& player, const std::string& server,
                              uint8_t playerLength = 0) {
        std::string r = CasinoLe32(1) + CasinoLe32(2) + CasinoLe32(static_cast<uint32_t>(count));
        std::string p(17, '\0'), s(13, '\0');
        p[0] = static_cast<char>(playerLength != 0 ? playerLength : player.size());
        std::copy(player.begin(), player.end(), p.begin() + 1);
        s[0] = static_cast<char>(server.size());
        std::copy(server.begin(), server.end(), s.begin() + 1);
        return r + p + s;
    }
    void Ranking(uint16_t own, int n, const std::string& tail = "") {
        std::string payload = CasinoLe16(own);
        for (int i = 0; i < n; ++i) payload += Record(100 - i, "P" + std::to_string(i), "S");
        Receive(120, payload + tail);
    }
    static int Filled() {
        return static_cast<int>(std::count_if(BoxRanking().begin(), BoxRanking().end(),
                                              [](const BoxRankRecord& r) { return !r.PlayerName.empty(); }));
    }
};

TEST_F(BoxRankingWindow, WholeRecordsFillTwentyPlacesAndTheOwnCountIsKept) {
    Ranking(12, 7, std::string(41, 'x'));  // a cut eighth record is not read
    ASSERT_NE(KeyKing(), nullptr);
    EXPECT_TRUE(KeyKing()->Visible);
    EXPECT_EQ(Filled(), 7);
    EXPECT_EQ(BoxRanking()[6].BoxCount, 94);
    EXPECT_EQ(BoxRanking()[6].ServerName, "S");
    EXPECT_EQ(KeyKing()->OwnCount, 12);
    Ranking(30, 21);
    EXPECT_EQ(Filled(), 20);
    EXPECT_EQ(BoxRanking()[19].PlayerName, "P19");
    EXPECT_EQ(KeyKing()->OwnCount, 12);
    // A length byte past the field: 16 bytes, never half a character.
    const std::string name = "\xC4\xE3" + std::string(14, 'a') + "\xC4";
    Receive(120, CasinoLe16(0) + Record(1, name.substr(0, 16), "LongServerName", 40));
    EXPECT_EQ(BoxRanking()[0].PlayerName, name.substr(0, 16));
    EXPECT_EQ(BoxRanking()[0].ServerName.size(), 12u);
    Receive(120, CasinoLe16(0) + Record(1, std::string(15, 'a') + "\xC4", "S", 17));
    EXPECT_EQ(BoxRanking()[0].PlayerName, std::string(15, 'a'));
    screen_.Frame();
}

TEST_F(BoxRankingWindow, ScrollingStopsAtPlacesSevenToTwenty) {
    Ranking(0, 20);
    TGup_KeyKing& w = *KeyKing();
    for (int i = 0; i < 10; ++i) w.Scroll.Down();
    EXPECT_EQ(w.Scroll.First, 6);
    EXPECT_EQ(w.Scroll.Thumb->Top, 345);
    w.Scroll.Thumb->Top = 42 + 101;
    w.Scroll.ThumbMoved();
    EXPECT_EQ(w.Scroll.First, 2);
    for (int i = 0; i < 10; ++i) w.Scroll.Up();
    EXPECT_EQ(w.Scroll.First, 0);
    EXPECT_EQ(w.Scroll.Thumb->Top, 42);
    TGup_KeyKing::Close();
    EndTick();
    EXPECT_EQ(KeyKing(), nullptr);
    EXPECT_TRUE(Sent().empty());
}

// The drawn ranking: every place shows its rank, right-aligned at Left + 72; only the
// places with a record show their three columns; the row under the mouse is drawn again
// in its hover colours; the own count sits under the rows.
TEST_F(BoxRankingWindow, EveryPlaceShowsItsRankAndTheHoveredRowStandsOut) {
    LoadCodedFont();
    ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);
    Ranking(5, 3);
    TGup_KeyKing& w = *KeyKing();
    ASSERT_EQ(w.Left, 280);
    ASSERT_EQ(w.Top, 40);
    const platform::Surface& s = screen_.surface_;
    auto frameWithMouseAt = [this](int32_t x, int32_t y) {
        screen_.surface_.Fill(0x1082);
        screen_.MoveTo(x, y);
    };
    frameWithMouseAt(5, 5);
    auto rowY = [](int r) { return 40 + 80 + 21 * r; };
    for (int r = 0; r < 14; ++r) {
        const std::string rank = std::to_string(r + 1) + ".";
        EXPECT_TRUE(TextShownAt(s, 352 - 8 * static_cast<int>(rank.size()), rowY(r), rank, 0xFFFF)) << "row " << r;
    }
    EXPECT_TRUE(TextShownAt(s, 390, rowY(0), "S", 0xFFFF));
    EXPECT_TRUE(TextShownAt(s, 538, rowY(0), "P0", 0xFFFF));
    EXPECT_TRUE(TextShownAt(s, 670, rowY(0), "100", 0xFFFF));
    EXPECT_TRUE(TextShownAt(s, 670, rowY(2), "98", 0xFFFF));
    // Place 4 has no record: its rank only.
    EXPECT_FALSE(TextShownAt(s, 390, rowY(3), "S", 0xFFFF));
    EXPECT_EQ(screen_.CountColour(platform::Rect{380, rowY(3), 790, rowY(3) + 16}, 0xFFFF), 0);
    EXPECT_TRUE(TextShownAt(s, 325, 95, "名次", 0xFE04, 1));
    EXPECT_TRUE(TextShownAt(s, 390, 95, "伺服器名称", 0xFE04, 1));
    EXPECT_TRUE(TextShownAt(s, 325, 440, "目前开盒数:5", 0xFFFF, 1));
    // The mouse on row 1 (its rectangle starts at Left + 45 and is 16 high).
    frameWithMouseAt(325, rowY(1) + 15);
    EXPECT_TRUE(TextShownAt(s, 336, rowY(1), "2.", 0xFFE0));
    EXPECT_TRUE(TextShownAt(s, 538, rowY(1), "P1", 0xFFE0));
    EXPECT_TRUE(TextShownAt(s, 336, rowY(0), "1.", 0xFFFF));
    frameWithMouseAt(325, rowY(1) + 16);  // between the rows: none stands out
    EXPECT_TRUE(TextShownAt(s, 336, rowY(1), "2.", 0xFFFF));
    // Scrolled to the end, the first row is place 7 and the last place 20.
    for (int i = 0; i < 10; ++i) w.Scroll.Down();
    frameWithMouseAt(5, 5);
    EXPECT_TRUE(TextShownAt(s, 336, rowY(0), "7.", 0xFFFF));
    EXPECT_TRUE(TextShownAt(s, 328, rowY(13), "20.", 0xFFFF));
}

// ---- through the composition root --------------------------------------------------

// NPC service 160's opener and the server-event message reach the installed windows.
TEST(CasinoWires, TheServiceAndTheServerEventOpenTheWindows) {
    TestClient client;
    ClientContext& c = client.Context();
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commuteGlobal{Commute(), &sent.comm};
    NpcWindows().Open("games", "TUvo_Laba_Select2", {"FillPrizes", {}, {}, {}});
    ASSERT_NE(LabaSelect2(), nullptr);
    EXPECT_TRUE(LabaSelect2()->Visible);
    EXPECT_TRUE(NpcWindows().Exists("TUvo_Laba_Select2"));
    auto receive = [&](const std::string& payload) { c.Messages().Dispatch(c, 50, payload); };
    receive("\x65" + CasinoLe16(1) + CasinoLe32(9) + std::string(100, '\0'));
    ASSERT_NE(HappyPoke(), nullptr);
    EXPECT_EQ(HappyPoke()->BoardId, 9u);
    receive("\x70" + std::string("\x01\x05\x00\x01", 4));
    ASSERT_NE(OnlineLaba(), nullptr);
    EXPECT_TRUE(CasinoLinks().Get().OnlineSlotMachineOpen());
    receive("\x78" + CasinoLe16(4));
    ASSERT_NE(KeyKing(), nullptr);
    EXPECT_EQ(KeyKing()->OwnCount, 4);
    // A lost link closes the board through the windows service, which tells the server.
    sent.Clear();
    c.Windows().CloseSmallGames();
    EXPECT_EQ(HappyPoke(), nullptr);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{std::string("\x31\x47", 2)});
}

}  // namespace
}  // namespace qc::test
