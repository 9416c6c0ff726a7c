// The number lottery's prize-claim window, its draw announcement and the list beside it,
// fed through the lottery's server messages (151/36, 37/4, 38, 41).
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/errors.h"
#include "core/game_set.h"
#include "core/prize_tables.h"
#include "games/lottery/lottery_anim.h"
#include "games/lottery/num_gift_form.h"
#include "games/lottery/uvo_lotto2.h"
#include "games/lottery/vy_lotteryhandle.h"
#include "games/lottery_fixture.h"
#include "games/lottery_handlers.h"
#include "net/msg_registry.h"
#include "support/fake_battle.h"
#include "ui/qo_scroll.h"

namespace qc::test {
namespace {

// The braces build the string from exactly two characters, low byte first, so a zero high byte is
// kept: 12 gives 0C 00.
std::string LeInt16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string LeInt32(int64_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    return s;
}
// The cast to unsigned comes before the shift, so each byte is cut from the plain bit pattern:
// INT64_MAX gives seven bytes FF and then 7F.
std::string Le64(int64_t v) {
    std::string s;
    for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(static_cast<uint64_t>(v) >> (8 * i) & 0xFF));
    return s;
}
// Eight int32 counts with the tiers 头奖, 二奖, 三奖, 四奖, 普奖 at 6, 7, 5, 4, 3.
std::string Tiers(int first, int second, int third, int fourth, int common) {
    std::string s;
    // The parameters are not in wire order, so this list reorders them. Tiers(1, 0, 0, 0, 2) puts
    // 2 in bytes 12 to 15 and 1 in bytes 24 to 27 of a 32-byte block.
    for (int v : {0, 0, 0, common, fourth, third, first, second}) s += LeInt32(v);
    return s;
}

// Keeps chat lines with their kind, while notes still go to the inherited recorder, so a test can
// tell the two outputs apart.
class ChatRecorder final : public NoteRecorder {
public:
    void AddChatLine(const ByteString& text, uint8_t kind) override {
        chat.push_back(text);
        kinds.push_back(kind);
    }
    std::vector<ByteString> chat;
    std::vector<uint8_t> kinds;
};

// Lets a test start or end a battle between two frames by setting a flag.
class SwitchBattle final : public FakeBattle {
public:
    bool InBattle() override { return on; }
    bool on = false;
};

// Feeds the lottery handlers raw payloads and reads back the windows, the log and the messages
// sent.
class LotteryPrizes : public LotteryTestBase {
protected:
    void SetUp() override {
        LotteryTestBase::SetUp();
        // Set after the base SetUp, so chat_ and battle_ are what the handlers meet, whatever the
        // base installs.
        context_.messageLog.Set(&chat_);
        context_.battle.Set(&battle_);
        RegisterNumberLotteryHandlers(context_.Messages());
        // Turns the draw animation on; at 0 a draw result writes its chat lines and makes no
        // animation window.
        set_.Options[82] = 1;
    }
    void TearDown() override {
        // The windows are freed and the queues run while the base fixture is still up; the members
        // below are destroyed later still.
        FreeNumberLotteryWindows();
        H().ProcessQueues();
        LotteryTestBase::TearDown();
    }
    // The first payload byte is the sub code within message 151, so hex 26 is sub code 38.
    void Receive(const std::string& payload) { context_.Messages().Dispatch(context_, 151, payload); }
    // The purchase window at draw `current`, then the prize-claim window made.
    TB_Num_Gift_Form& Gift(int current, bool closed) {
        TB_SelectNumForm::Open();
        // Period and sale state must be in place before the claim window opens, since opening
        // derives both its list of draws and its first request from them.
        SelectNumForm()->CurrentPeriod = static_cast<uint16_t>(current);
        SelectNumForm()->SaleClosed = closed;
        TB_Num_Gift_Form::Open();
        return *NumGiftForm();
    }
    std::vector<ByteString> Combo(const TB_Num_Gift_Form& w) const { return w.DrawBox->List->Lines; }
    static std::vector<ByteString> Lines(const TB_ListBox& l) {
        std::vector<ByteString> out;
        for (int64_t i = 0; i < l.Count; ++i) out.push_back(l.Items[static_cast<std::size_t>(i)].Name);
        return out;
    }
    // A queried draw: the list empty, hits cleared.
    TB_Num_Gift_Form& Queried(int current, int draw) {
        // Sales are closed here, so the current draw has a result slot too: Queried(12, 11) has
        // slots for 9 to 12 and chooses the third.
        TB_Num_Gift_Form& w = Gift(current, true);
        w.DrawBox->SetText(std::to_string(draw));
        w.QueryClick();
        // Drops the requests sent by the opening and the query, so a later check of Sent() sees
        // what comes after them.
        capture_.Clear();
        return w;
    }
    // Steps the clock and draws frames until `done` or `ms` passed.
    template <typename F>
    void RunFor(uint32_t ms, F done) {
        // The condition is tested before each 50 ms step, so a limit of 3200 allows at most 64
        // frames. Running out of time is silent; the caller has to check the condition again.
        for (uint32_t t = 0; t < ms && !done(); t += 50) {
            clock_.AdvanceMs(50);
            screen_.Frame();
            EndTick();
        }
    }

    ChatRecorder chat_;
    SwitchBattle battle_;
    Tqo_GameSet set_;
    // Declared after set_, which it points at, so it is destroyed before it.
    ScopedGlobal<Tqo_GameSet*> setGlobal_{GameSet(), &set_};
    ScopedGlobal<TB_Num_Gift_Form*> giftGlobal_{NumGiftForm(), nullptr};
    ScopedGlobal<TB_LotteryAnim*> animGlobal_{LotteryAnim(), nullptr};
    ScopedGlobal<TB_DataForm*> dataGlobal_{DataForm(), nullptr};
};

// The box shows up to four draws ending at the current one, but the result slots stop at the last
// draw made. With sales open on 12 the request covers 9 to 11, with sales closed 9 to 12. Draw
// numbers do not go below 1, and period 0 asks for nothing.
TEST_F(LotteryPrizes, OpeningListsTheLastFourDrawsAndAsksForTheirResults) {
    struct Case {
        int current;
        bool closed;
        std::vector<ByteString> lines;
        std::size_t slots;
        std::vector<ByteString> sent;
    };
    const Case cases[] = {
        {12, false, {"9", "10", "11", "12"}, 3, {std::string("\xA2\x1A\x09\x00\x0B\x00", 6)}},
        {12, true, {"9", "10", "11", "12"}, 4, {std::string("\xA2\x1A\x09\x00\x0C\x00", 6)}},
        {2, false, {"1", "2"}, 1, {std::string("\xA2\x1A\x01\x00\x01\x00", 6)}},
        {2, true, {"1", "2"}, 2, {std::string("\xA2\x1A\x01\x00\x02\x00", 6)}},
        {0, false, {"1"}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        capture_.Clear();
        TB_Num_Gift_Form& w = Gift(c.current, c.closed);
        EXPECT_EQ(Combo(w), c.lines);
        EXPECT_EQ(w.DrawResults.size(), c.slots);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_FALSE(w.Visible);
        TB_Num_Gift_Form::Close();
        EndTick();
        EXPECT_EQ(NumGiftForm(), nullptr);
    }
}

TEST_F(LotteryPrizes, QueryAndClaimCheckTheChosenDraw) {
    TB_Num_Gift_Form& w = Gift(12, false);
    capture_.Clear();
    w.DrawBox->SetText("11");
    w.QueryClick();
    // A query sends two requests, both carrying draw 11 as 0B 00.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\xA2\x1B\x0B\x00", 4), std::string("\xA2\x1D\x0B\x00", 4)}));
    // An index from 0 into the listed draws 9, 10, 11, 12.
    EXPECT_EQ(w.ChosenDraw, 2);
    capture_.Clear();
    // 13 is not in the list, so query and claim each refuse with the same note. 12 is listed but
    // still on sale, which gives the claim a different refusal.
    w.DrawBox->SetText("13");
    w.QueryClick();
    w.ClaimClick();
    w.DrawBox->SetText("12");
    w.ClaimClick();
    EXPECT_EQ(chat_.notes, (std::vector<ByteString>{"请选择期数", "请选择期数", "本期尚未开奖"}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(ChooseForm(), nullptr);

    // A drawn draw asks which tickets to claim; "全部兑换" is item 6.
    w.DrawBox->SetText("11");
    w.ClaimClick();
    ASSERT_NE(ChooseForm(), nullptr);
    EXPECT_EQ(ChooseForm()->Combo->List->Lines.size(), 6u);
    ChooseForm()->Combo->SetText("全部兑换");
    ChooseForm()->OKClick();
    EXPECT_EQ(w.ClaimItem, 6);
    EndTick();
    // The answer after the draw's result closed the window changes nothing.
    w.ClaimClick();
    ChooseForm()->Combo->SetText("仅兑换电脑选号");
    // With the animation off, the result below closes the claim window without starting a show,
    // while the choice window still waits for its answer.
    set_.Options[82] = 0;
    Receive(std::string("\x25\x04", 2) + LeInt16(12) + std::string("\x01\x02\x03\x04\x05\x06\x07", 7));
    EXPECT_EQ(NumGiftForm(), nullptr);
    ChooseForm()->OKClick();
    EndTick();
}

TEST_F(LotteryPrizes, TicketListsWholeRecordsOnly) {
    // At eight to a line, 49 numbers make six full lines and one number over, which ends without a
    // comma.
    std::string all49;
    for (int v = 1; v <= 49; ++v) all49.push_back(static_cast<char>(v));
    std::string kind4(53, '\0');
    // Bytes 0 and 1 are listed as the preferred numbers and those from byte 5 as the others. The
    // zero bytes between them are not counted, so the counts come out as 2 and 10.
    kind4[0] = 5, kind4[1] = 9;
    for (int i = 0; i < 10; ++i) kind4[5 + i] = static_cast<char>(20 + i);
    struct Case {
        const char* name;
        std::string payload;
        std::vector<ByteString> lines;
        // Expected first-tier hits kept by the window. The two cases with 0 here have no hits in
        // any tier and list no hit lines.
        uint32_t first;
    };
    const Case cases[] = {
        {"49 numbers", std::string("\x26\x0B\x00\x03", 4) + LeInt16(1) + all49 + Tiers(1, 0, 0, 0, 2),
         {"您所购买的连碰包牌共有1组_", "第1组有49个数字：", "01,02,03,04,05,06,07,08,", "09,10,11,12,13,14,15,16,",
          "17,18,19,20,21,22,23,24,", "25,26,27,28,29,30,31,32,", "33,34,35,36,37,38,39,40,", "41,42,43,44,45,46,47,48,", "49",
          "您所购买的连碰包牌中奖情形：", "头奖 x1", "二奖 x0", "三奖 x0", "四奖 x0", "普奖 x2", ""},
         1},
        {"count 0", std::string("\x26\x0B\x00\x01", 4) + LeInt16(0), {"您所购买的玩家选号共有0组_", ""}, 0},
        {"cut", std::string("\x26\x0B\x00\x04", 4) + LeInt16(2) + kind4 + kind4.substr(0, 52),
         {"您所购买的聪明包牌共有2组_", "第1组号码：", "优先使用的号码数：2", "05,09", "其他可使用的号码数：10",
          "20,21,22,23,24,25,26,27,28,", "29", ""},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TB_Num_Gift_Form& w = Queried(12, 11);
        // In the cut case the second group has 52 of its 53 bytes. The heading still gives the
        // announced count of 2, but the incomplete group is not listed.
        Receive(c.payload);
        EXPECT_EQ(Lines(*w.List), c.lines);
        EXPECT_EQ(w.PlayerHits[TB_Num_Gift_Form::kFirst], c.first);
        TB_Num_Gift_Form::Close();
        EndTick();
    }
}

TEST_F(LotteryPrizes, PrizesNameTheGoodsOfTheDrawAndTheAmounts) {
    // One ticket with one first-tier hit. The window keeps the hits, and the prize message then
    // writes goods and amount for that tier and nothing for the tiers at 0.
    const std::string own = std::string("\x26\x0B\x00\x01", 4) + LeInt16(1) + std::string("\x01\x02\x03\x04\x05\x06", 6) +
                            Tiers(1, 0, 0, 0, 0) ;
    // A total, then four pairs of an 8-byte pool and a 4-byte winner count, 56 bytes in all. The
    // last three pairs are fixed, so the cases vary the first tier alone.
    const auto block = [](int64_t total, int64_t pool1, uint32_t winners1) {
        std::string b = Le64(total) + Le64(pool1) + LeInt32(winners1);
        for (int i = 0; i < 3; ++i) b += Le64(900) + LeInt32(3);
        return b;
    };
    struct Case {
        const char* name;
        uint16_t special;
        int64_t pool;
        uint32_t winners;
        std::vector<ByteString> tail;
    };
    // A winning group gets an equal part of the pool: 1000000 / 4 = 250000. With no winners the
    // amount is 0, not a division by zero. In the second case the queried draw 11 is the special
    // one, which changes the goods and moves the amount to its own line.
    const Case cases[] = {
        {"plain", 7, 1000000, 4, {"头奖：", "晶化钻X1 个250000元", ""}},
        {"special", 11, 1000000, 4, {"头奖：", "易经洗髓丹,脱胎换骨丹X1 个", "250000元", ""}},
        {"no winners", 0, 1000000, 0, {"头奖：", "晶化钻X1 个0元", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpecialLotteryDraw() = c.special;
        TB_Num_Gift_Form& w = Queried(12, 11);
        Receive(own);
        // Removes the ticket lines but not the hits, so the comparison below covers the prize
        // message alone.
        w.List->Clear();
        Receive(std::string("\x29\x0B\x00", 3) + block(0, c.pool, c.winners));
        std::vector<ByteString> want = {"本期乐透总彩金分布:", "头奖:" + std::to_string(c.pool) + "元", "二奖:900元",
                                        "三奖:900元", "四奖:900元", "", "您各奖所中的数量："};
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Lines(*w.List), want);
        TB_Num_Gift_Form::Close();
        EndTick();
    }
    // A pool total above 0 lists the pools only; an amount past 64 bits writes nothing.
    TB_Num_Gift_Form& w = Queried(12, 11);
    Receive(std::string("\x29\x0B\x00", 3) + block(5, 70, 1));
    EXPECT_EQ(Lines(*w.List), (std::vector<ByteString>{"总奖金：5", "上期累积奖金如下：", "头奖：共：70", "二奖：共：900",
                                                      "三奖：共：900", "四奖：共：900"}));
    w.List->Clear();
    w.PlayerHits[TB_Num_Gift_Form::kFirst] = 4;
    // Four hits on a pool of INT64_MAX with one winner do not fit in 64 bits. The other tiers have
    // zero pools, so the overflow comes from the first.
    const std::string huge = Le64(0) + Le64(INT64_MAX) + LeInt32(1) + Le64(0) + LeInt32(0) + Le64(0) + LeInt32(0) + Le64(0) + LeInt32(0);
    // ShowPrizes takes the draw as an argument, so its reader starts at the total, without the sub
    // code and draw bytes that a received payload has.
    ByteReader r(huge);
    EXPECT_THROW(w.ShowPrizes(11, r), RangeError);
    // The amounts have to be worked out before the first line is added; otherwise part of the text
    // would stay in the list after the throw.
    EXPECT_EQ(w.List->Count, 0);
}

TEST_F(LotteryPrizes, DrawResultsAndWinners) {
    TB_Num_Gift_Form& w = Gift(12, false);
    std::string results;
    // Seven bytes per slot: six shared numbers and a special number of 7, 8 or 9 that tells the
    // slots apart.
    for (int slot = 0; slot < 3; ++slot) results += std::string("\x03\x0B\x19\x1E\x29\x31", 6) + char(7 + slot);
    std::string totals;
    // The first-tier total equals the slot, so the 2 expected for draw 11 shows that the third
    // slot was read.
    for (int slot = 0; slot < 3; ++slot) totals += Tiers(slot, 2, 3, 4, 5);
    // A count other than the slots, or a short block, changes nothing.
    Receive(std::string("\x24\x09\x00", 3) + LeInt16(2) + results.substr(0, 14) + totals.substr(0, 64));
    // The message before is whole for two slots where the window has three; this one has the right
    // count but lacks the last of the 96 bytes of totals.
    Receive(std::string("\x24\x09\x00", 3) + LeInt16(3) + results + totals.substr(0, 95));
    EXPECT_EQ(w.DrawResults[2][6], 0);
    Receive(std::string("\x24\x09\x00", 3) + LeInt16(3) + results + totals);
    EXPECT_EQ(w.DrawResults[2][6], 9);
    w.DrawBox->SetText("11");
    w.QueryClick();
    std::string winners;
    // A winner record is 19 bytes: a name length, 16 bytes of name and a two-byte group count.
    winners += std::string("\x04", 1) + std::string("ABCD") + std::string(12, '\0') + LeInt16(3);
    // A length past 16 keeps 16 bytes.
    winners += std::string("\x30", 1) + std::string(16, 'Z') + LeInt16(1);
    // Eight zero records bring the block to ten and add no winner lines.
    for (int i = 0; i < 8; ++i) winners += std::string(19, '\0');
    Receive(std::string("\x26\x0B\x00\x06", 4) + LeInt16(0) + winners);
    EXPECT_EQ(Lines(*w.List),
              (std::vector<ByteString>{"第11期的开奖号码：", "03,11,25,30,41,49,特别号:09", "", "第11期所有玩家中奖总组数：",
                                       "头奖：共2组_", "由ABCD获得3组_", "由" + std::string(16, 'Z') + "获得1组_",
                                       "二奖：共2组_", "三奖：共3组_", "四奖：共4组_", "普奖：共5组_", ""}));
    // The undrawn current draw has no slot: nothing.
    w.List->Clear();
    // Sales of draw 12 are still open, so the slots end at 11 and there is no result to write the
    // winners under.
    w.DrawBox->SetText("12");
    w.QueryClick();
    Receive(std::string("\x26\x0C\x00\x06", 4) + LeInt16(0) + winners);
    EXPECT_EQ(w.List->Count, 0);
}

TEST_F(LotteryPrizes, TheAnnouncementRollsSevenBallsThenWritesTheResult) {
    const std::string seven("\x03\x0B\x19\x1E\x29\x31\x07", 7);
    const std::vector<ByteString> lines = {"乐透讯息:第12期乐透彩开奖结果", "3,11,25,30,41,49,特别号:7"};
    TB_SelectNumForm::Open();
    // The period has to match the draw received below, since a draw of another period does not
    // close sales.
    SelectNumForm()->CurrentPeriod = 12;
    TB_Num_Gift_Form::Open();
    capture_.Clear();
    Receive(std::string("\x25\x04", 2) + LeInt16(12) + seven);
    EndTick();
    EXPECT_EQ(NumGiftForm(), nullptr);
    EXPECT_TRUE(SelectNumForm()->SaleClosed);
    ASSERT_NE(LotteryAnim(), nullptr);
    ASSERT_NE(DataForm(), nullptr);
    EXPECT_TRUE(LotteryAnim()->Visible);
    EXPECT_TRUE(DataForm()->Visible);
    // The announcement asks for the tickets of draw 12 with the same request that a query sends
    // first.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\xA2\x1B\x0C\x00", 4)}));
    // The tickets of the draw go to the list beside it: no hit lines, nothing kept.
    Receive(std::string("\x26\x0C\x00\x01", 4) + LeInt16(1) + std::string("\x01\x02\x03\x04\x05\x06", 6) + Tiers(1, 0, 0, 0, 0));
    EXPECT_EQ(Lines(*DataForm()->List), (std::vector<ByteString>{"您所购买的玩家选号共有1组_", "01,02,03,04,05,06", ""}));
    EXPECT_EQ(NumGiftForm(), nullptr);

    TB_LotteryAnim& a = *LotteryAnim();
    // The 120 s of stepped time are a ceiling, not an expected length; the assertion after it
    // catches a roll that does not end.
    RunFor(120000, [&] { return a.Finished; });
    ASSERT_TRUE(a.Finished);
    EXPECT_EQ(a.Revealed, (std::array<uint8_t, 7>{3, 11, 25, 30, 41, 49, 7}));
    // The special number sits last, at (+165, +135).
    screen_.Frame();
    // The probe lies 5 pixels inside the ball both ways. The other balls stand 25 apart from +10,
    // so the sixth starts at +135; a seventh in that row would be at +160, and the special one is
    // 5 further right.
    EXPECT_EQ(screen_.surface_.PixelAt(a.Left + 170, a.Top + 140), LotteryBallColour(7));
    EXPECT_EQ(screen_.surface_.PixelAt(a.Left + 10 + 25 * 5 + 5, a.Top + 140), LotteryBallColour(49));
    EXPECT_TRUE(chat_.chat.empty());
    // Finished marks the end of the rolling, not of the show: the result is written up to 3.2 s
    // later, and the window is hidden after that.
    RunFor(3200, [&] { return !chat_.chat.empty(); });
    EXPECT_EQ(chat_.chat, lines);
    EXPECT_EQ(chat_.kinds, (std::vector<uint8_t>{12, 12}));
    EndTick();
    EXPECT_FALSE(a.Visible);
    EXPECT_EQ(LotteryAnim(), &a);  // kept for the next draw
}

TEST_F(LotteryPrizes, OptionOffBattleAndClickEndTheShow) {
    const std::string draw = std::string("\x25\x04", 2) + LeInt16(12) + std::string("\x03\x0B\x19\x1E\x29\x31\x07", 7);
    const std::vector<ByteString> lines = {"乐透讯息:第12期乐透彩开奖结果", "3,11,25,30,41,49,特别号:7"};
    // Animations off: the lines only.
    set_.Options[82] = 0;
    Receive(draw);
    EXPECT_EQ(chat_.chat, lines);
    EXPECT_EQ(LotteryAnim(), nullptr);
    // A battle starting at the third ball: the lines, both hidden.
    set_.Options[82] = 1;
    chat_.chat.clear();
    Receive(draw);
    ASSERT_NE(LotteryAnim(), nullptr);
    TB_LotteryAnim& a = *LotteryAnim();
    // Tag counts from 0, so 2 is the third ball, with four more still to come.
    RunFor(60000, [&] { return a.Ball->Tag == 2; });
    ASSERT_EQ(a.Ball->Tag, 2);
    battle_.on = true;
    // One frame and one tick are enough for the battle to cut the show short, and the result is
    // still written in full.
    screen_.Frame();
    EndTick();
    EXPECT_EQ(chat_.chat, lines);
    EXPECT_FALSE(a.Visible);
    EXPECT_FALSE(DataForm()->Visible);
    // A draw during the battle is never animated.
    chat_.chat.clear();
    Receive(draw);
    EXPECT_EQ(chat_.chat, lines);
    EXPECT_FALSE(a.Visible);
    // Again without the battle: a fresh row; a click writes the lines and frees both.
    battle_.on = false;
    chat_.chat.clear();
    Receive(draw);
    // The interrupted show must leave no numbers behind: the same window object starts again from
    // seven zeros.
    EXPECT_EQ(a.Revealed, (std::array<uint8_t, 7>{}));
    EXPECT_TRUE(a.Visible);
    // A battle hides the window but a click frees it, so the reference must not be used after the
    // tick below.
    a.MouseDown(0, 0, 0);
    EndTick();
    EXPECT_EQ(chat_.chat, lines);
    EXPECT_EQ(LotteryAnim(), nullptr);
    EXPECT_EQ(DataForm(), nullptr);
}

TEST_F(LotteryPrizes, TheMapServiceOpensTheClaimWindowAndItsCloseEndsTheService) {
    class CountingScene final : public SceneService {
    public:
        void Run() override {}
        void Draw(platform::Surface&) override {}
        void FinishEffect() override { ++finished; }
        int finished = 0;
    } scene;
    context_.scene.Set(&scene);
    // Open alone leaves the window hidden; the link also shows it, and after the tick it is modal.
    ASSERT_TRUE(NumberLotteryLink().OpenPrizeClaimWindow());
    EndTick();
    ASSERT_NE(NumGiftForm(), nullptr);
    EXPECT_TRUE(NumGiftForm()->Visible);
    EXPECT_EQ(H().ModalWindow, NumGiftForm());
    NumGiftForm()->CloseButton->OnClick();
    EndTick();
    EXPECT_EQ(NumGiftForm(), nullptr);
    EXPECT_EQ(scene.finished, 1);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

TEST_F(LotteryPrizes, TheLottoExchangeSendsOneChoicePerGroupWithTheClaim) {
    ScopedGlobal<TUvo_Lotto2*> lottoGlobal{Lotto2(), nullptr};
    // Without a claim window there is no draw to claim.
    Receive(std::string("\x2a", 1) + LeInt32(10) + LeInt32(20) + LeInt32(30) + LeInt32(40));
    ASSERT_NE(Lotto2(), nullptr);
    TUvo_Lotto2& w = *Lotto2();
    EXPECT_EQ(w.Groups[0].Options.size(), 3u);
    EXPECT_EQ(w.Groups[3].Options.size(), 2u);
    // The amounts become part of the option texts: the second amount, 20, ends the third option of
    // the second group.
    EXPECT_EQ(w.Groups[1].Options[2].substr(w.Groups[1].Options[2].size() - 3), "X20");
    // Presses at the corner that RowRect reports, so the test does not depend on fixed row
    // positions.
    const auto click = [&](std::size_t g, int row) {
        const platform::Rect r = w.RowRect(g, row);
        w.MouseDown(0, r.Left, r.Top);
    };
    // Any order; a second choice in a group is refused, an unchosen one frees the group.
    click(2, 2);
    // Group 0 takes row 0, refuses row 1 with a note, lets row 0 go and then takes row 1.
    click(0, 0);
    click(0, 1);
    click(0, 0);
    click(0, 1);
    click(3, 1);
    // Group 1 has no choice yet, so this confirmation stops there. The next one passes that check
    // and fails for want of a claim window.
    w.Confirm();
    click(1, 2);
    w.Confirm();
    EXPECT_EQ(chat_.notes, (std::vector<ByteString>{"头奖:选项上限已满", "尚未完成,各组选项", "请选择期数"}));
    EXPECT_TRUE(Sent().empty());

    // After "全部兑换" on draw 11 the claim goes out with the four choices.
    TB_Num_Gift_Form& gift = Gift(12, true);
    gift.DrawBox->SetText("11");
    // The index counts from 0, so 5 becomes claim item 6.
    gift.ClaimItemChosen(true, 5);
    EXPECT_EQ(Lotto2(), &w);  // the choices made stay
    capture_.Clear();
    w.ConfirmButton->OnClick();
    EndTick();
    // After the draw (0B 00) and the item (06) come the choices counted from 1, in group order and
    // not in the order clicked: rows 1, 2, 2, 1 become 02 03 03 02.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\xA2\x1C\x0B\x00\x06\x02\x03\x03\x02", 9)}));
    EXPECT_EQ(Lotto2(), nullptr);
}

// Each group has its up and down buttons and its thumb; the groups hold fewer options than
// rows, so the buttons scroll nothing and every thumb stays at its lowest top.
TEST_F(LotteryPrizes, TheLottoExchangeGroupsScrollNothing) {
    ScopedGlobal<TUvo_Lotto2*> lottoGlobal{Lotto2(), nullptr};
    Receive(std::string("\x2a", 1) + LeInt32(1) + LeInt32(2) + LeInt32(3) + LeInt32(4));
    ASSERT_NE(Lotto2(), nullptr);
    TUvo_Lotto2& w = *Lotto2();
    struct Place {
        // Left edge of both buttons, their tops, and the thumb's top at rest, which is 18 below
        // the top of the up button: 60 + 18 = 78.
        int32_t x, up, down, lowest;
    };
    const Place places[4] = {{164, 60, 368, 78}, {364, 60, 368, 78}, {564, 60, 198, 78}, {564, 230, 368, 248}};
    const auto buttonAt = [&](int32_t x, int32_t y) -> Tqo_Button* {
        for (Tqo_GrBasic* c : w.Children) {
            // The cast gives null for children that are not buttons, and the width check leaves
            // out buttons of another size at the same place.
            auto* b = dynamic_cast<Tqo_Button*>(c);
            if (b != nullptr && b->Left == x && b->Top == y && b->Width == 12) return b;
        }
        return nullptr;
    };
    for (std::size_t g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        const Place& p = places[g];
        Tqo_Button* up = buttonAt(p.x, p.up);
        Tqo_Button* down = buttonAt(p.x, p.down);
        ASSERT_NE(up, nullptr);
        ASSERT_NE(down, nullptr);
        ASSERT_NE(w.Groups[g].Scroll.Thumb, nullptr);
        down->OnClick();
        up->OnClick();
        EXPECT_EQ(w.Groups[g].Scroll.First, 0);
        EXPECT_EQ(w.Groups[g].Scroll.Thumb->Left, p.x + 1);
        EXPECT_EQ(w.Groups[g].Scroll.Thumb->Top, p.lowest);
        EXPECT_EQ(w.Groups[g].Scroll.ShownRows(), g < 3 ? 3 : 2);
    }
    // The first row still names the first option after the clicks.
    const platform::Rect r = w.RowRect(3, 0);
    w.MouseDown(0, r.Left, r.Top);
    // Chosen holds option numbers counted from 1, so row 0 gives 1; in a scrolled group the same
    // click would give a higher number.
    EXPECT_EQ(w.Groups[3].Chosen[0], 1);
    screen_.Frame();
    // The close button frees the window and tells the server nothing.
    capture_.Clear();
    w.CloseButton->OnClick();
    EndTick();
    EXPECT_EQ(Lotto2(), nullptr);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

TEST_F(LotteryPrizes, TheFieldLotteryChecksMoneyThenTheThreeNumbers) {
    ScopedGlobal<TVy_LotteryHandle*> handleGlobal{LotteryHandle(), nullptr};
    struct Case {
        uint32_t money;
        std::array<const char*, 3> fields;
        std::vector<ByteString> notes;
        std::vector<ByteString> sent;
    };
    // 299 and 300 are the two sides of the money limit. The numbers 0 and 31 are both accepted, 32
    // and -1 are not.
    const Case cases[] = {
        {299, {"0", "31", "15"}, {"钱不够"}, {}},
        {300, {"0", "32", "15"}, {"请于每个栏位输入 0 - 31 的数字"}, {}},
        {300, {"-1", "1", "2"}, {"请于每个栏位输入 0 - 31 的数字"}, {}},
        // A field that is no whole number ends the confirmation without a note.
        {300, {"a", "1", "2"}, {}, {}},
        {300, {"1", "", "2"}, {}, {}},
        {300, {"0", "31", "15"}, {}, {std::string("\x84\x00\x1F\x0F", 4)}},
    };
    for (const Case& c : cases) {
        chat_.notes.clear();
        capture_.Clear();
        role_.Money = c.money;
        // A refused case leaves its window open, so ShowEntry also runs with one already there;
        // the reference is fetched again and the three fields are overwritten for each case.
        TVy_LotteryHandle::ShowEntry();
        ASSERT_NE(LotteryHandle(), nullptr);
        TVy_LotteryHandle& w = *LotteryHandle();
        EXPECT_EQ(H().ModalWindow, &w);
        for (std::size_t i = 0; i < 3; ++i) w.Fields[i]->SetText(c.fields[i]);
        w.ConfirmButton->OnClick();
        EndTick();
        EXPECT_EQ(chat_.notes, c.notes);
        // The message is one code byte and one byte per field: 0, 31, 15 go out as 00 1F 0F.
        EXPECT_EQ(Sent(), c.sent);
        // The window closes exactly when a message goes out; after a refusal or a field that is no
        // number it stays open.
        EXPECT_EQ(LotteryHandle() == nullptr, !c.sent.empty());
    }
    // Tab in field 3 goes back to field 1.
    TVy_LotteryHandle::ShowEntry();
    uint16_t key = 9;
    LotteryHandle()->Fields[2]->OnTab(key, 0);
    EXPECT_EQ(H().Focused, LotteryHandle()->Fields[0]);
    // Closed while handleGlobal is still in scope, since the guard ends with the test body, before
    // TearDown.
    TVy_LotteryHandle::Close();
    EndTick();
}

}  // namespace
}  // namespace qc::test
