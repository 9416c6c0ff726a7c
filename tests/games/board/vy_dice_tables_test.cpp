// The two dice tables' own rules through the registry's messages and the tables' mouse:
// stakes moving between the purse and the fields, the bet bytes, the repeat button, the
// round from the shaking cup to the play-again question, leaving with the question open,
// dice outside 1-6 refused, and the team table's refusals and throw countdown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "games/board/vy_dicehandle.h"
#include "games/board/vy_multidicehandle.h"
#include "games/dice_handlers.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "support/bytes.h"
#include "support/coded_font.h"
#include "support/png_reader.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "world/dice_games.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// The role, the own avatar and the group's member list share this id, so a record carrying it is
// about the player himself.
constexpr int32_t kDiceTablesOwn = 777;

struct DiceTablesHud final : SmallGameService {
    void SetHudShown(bool) override {}
};

class DiceTablesTest : public ::testing::Test {
protected:
    // The scoped globals are members, so they already point at this role and scene when the body
    // runs. The tests count from this purse of 1000 and a clock fixed at 10000.
    DiceTablesTest() {
        RegisterDiceHandlers(context.Messages());
        context.messageLog.Set(&log);
        context.smallGames.Set(&hud);
        context.questions.Set(&questions);
        role.SetCharacterId(kDiceTablesOwn);
        role.Money = 1000;
        scene.SceneMode = 1;
        work.SetSize(800, 600);
        SetTickNow(10000);
    }
    // The tables live in globals and outlast a test unless dropped. This body runs before the
    // members are destroyed, so role, scene and work still exist while the tables go.
    ~DiceTablesTest() override {
        DiceHandle().reset();
        MultiDiceHandle().reset();
        ClearTickNow();
    }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }
    // Time moves before the table runs, so the frame sees the new tick. The clock stands still
    // between frames unless a test sets it, which makes the timing exact.
    void Frame(uint32_t stepMs = 20) {
        SetTickNow(TickNow() + stepMs);
        if (scene.DiceKind == 0) HouseDiceRunAndDraw(work);
        else TeamDiceRunAndDraw(work);
    }
    // A house table past its shaking cup, betting.
    TVy_DiceHandle& BettingTable() {
        // The loop is capped at 200 steps of 100 ms, so a table stuck in state 0 fails the check
        // below instead of hanging. The returned reference dies with the table, on leaving as on a
        // reset.
        Send(154, B(1));
        for (int i = 0; i < 200 && DiceHandle()->State == 0; ++i) Frame(100);
        EXPECT_EQ(DiceHandle()->State, 1);
        return *DiceHandle();
    }
    // Clicks a field and types a stake.
    void Stake(int field, int64_t amount) {
        // The click one pixel inside the corner selects the field, and the entered amount then
        // goes to the selected field. The amount is the field's new total, not an addition.
        const DiceBetField& f = DiceHandle()->Fields[static_cast<size_t>(field)];
        HouseDiceMouseDown(0, f.Left + 1, f.Top + 1);
        EXPECT_EQ(DiceHandle()->Selected, field);
        HouseDiceStakeEntered(true, amount);
    }

    ClientContext context;
    // Declaration order matters from here on: each scoped object follows what it refers to, so it
    // is also destroyed first.
    ScopedContext scope{context};
    NoteRecorder log;
    DiceTablesHud hud;
    QuestionRecorder questions;
    SentCapture sent;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    Tqo_PlainPic work;
};

// Click points on the button row. The team table's buttons use the same kBetY with their own x
// values.
constexpr int32_t kBetX = 121, kBetY = 401, kRepeatX = 311, kLeaveX = 511;

// The work picture as a frame dump, for the large-font text finders.
PngImage DiceFramePng(const Tqo_PlainPic& pic) {
    PngImage png;
    png.width = static_cast<uint32_t>(pic.Width());
    png.height = static_cast<uint32_t>(pic.Height());
    png.rgb.resize(size_t{png.width} * png.height * 3);
    for (int32_t y = 0; y < pic.Height(); ++y)
        for (int32_t x = 0; x < pic.Width(); ++x) {
            // Rows are packed with three bytes a pixel: at width 800, pixel (2, 1) starts at byte
            // (800 + 2) * 3 = 2406.
            uint8_t* p = &png.rgb[(size_t(y) * png.width + size_t(x)) * 3];
            Rgb565ToRgb8(pic.PixelAt(x, y), p[0], p[1], p[2]);
        }
    return png;
}

// Each call converts the whole picture again, so the answer reflects what is drawn at that moment.
bool DiceLargeTextAt(const Tqo_PlainPic& pic, int32_t x, int32_t y, const ByteString& text) {
    return FindShownLargeText(DiceFramePng(pic), text, 0xFFE0, x, y, x, y, 1).has_value();
}

TEST_F(DiceTablesTest, HouseStakesMoveBetweenPurseAndFieldsAndTheBetSendsThem) {
    TVy_DiceHandle& t = BettingTable();
    HouseDiceMouseDown(0, kBetX, kBetY);
    EXPECT_TRUE(sent.Drain().empty()) << "no stake, nothing sent";

    Stake(3, 300);
    EXPECT_EQ(role.Money, 700u);
    Stake(3, 500);
    EXPECT_EQ(role.Money, 500u) << "only the difference moves";
    EXPECT_EQ(t.Fields[3].Stake, 500);
    // The purse holds 500 here, so 600 is refused without a note: the log checked below holds only
    // the limit's message.
    Stake(17, 600);
    EXPECT_EQ(t.Fields[17].Stake, 0) << "more than the purse holds: dropped";
    Stake(17, 200);
    // The purse is raised for one call so that it covers 10001 and only the limit per bet can
    // refuse it. Field 17 is still selected from the stake before, so no click is needed.
    role.Money += 20000;
    HouseDiceStakeEntered(true, 10001);
    role.Money -= 20000;
    EXPECT_EQ(log.notes, std::vector<ByteString>{"每次下注不可超过一万元"});
    // 500 on field 3 plus 200 on field 17: the refused amount left the earlier stake in place.
    EXPECT_EQ(t.Stake, 700);

    // A right click clears its own field only, and only while betting.
    HouseDiceMouseDown(1, t.Fields[17].Left + 1, t.Fields[17].Top + 1);
    EXPECT_EQ(t.Fields[17].Stake, 0);
    EXPECT_EQ(t.Fields[3].Stake, 500);
    // The purse stood at 300 after both stakes, and clearing field 17 returned its 200.
    EXPECT_EQ(role.Money, 500u);
    Stake(17, 200);

    HouseDiceMouseDown(0, kBetX, kBetY);
    // After the code comes a field number and a two-byte stake, low byte first, for each staked
    // field: 0xF4 0x01 is 500 and 200, 0 is 200. Empty fields are left out.
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({126, 3, 0xF4, 0x01, 17, 200, 0})});
    // Betting records the stakes here, and the repeat button later restores them.
    EXPECT_EQ(t.LastStakes[3], 500);
    EXPECT_EQ(t.LastStakes[17], 200);
}

TEST_F(DiceTablesTest, HouseRoundEndsInThePlayAgainQuestionAndRepeatRestoresOncePerRound) {
    TVy_DiceHandle& t = BettingTable();
    Stake(3, 100);
    Stake(17, 200);
    HouseDiceMouseDown(0, kBetX, kBetY);
    sent.Clear();
    // The refused record must not touch the money either: the purse stays at 1000 - 100 - 200 =
    // 700 instead of taking 1500. Betting alone has not changed the state.
    Send(155, B({7, 2, 3}) + I32(1500));
    EXPECT_EQ(t.State, 1) << "a die outside 1-6 drops the record";
    EXPECT_EQ(role.Money, 700u);
    Send(155, B({1, 2, 3}) + I32(700));
    EXPECT_EQ(t.State, 2);
    // The result is measured against the purse before the stakes: 700 - (700 + 300) = -300.
    EXPECT_EQ(t.Won, -300);
    HouseDiceMouseDown(1, t.Fields[3].Left + 1, t.Fields[3].Top + 1);
    EXPECT_EQ(t.Fields[3].Stake, 100) << "no right click outside betting";
    for (int i = 0; i < 40 && t.CupClosed; ++i) Frame();
    EXPECT_FALSE(t.CupClosed);
    // The question waits two seconds after the cup opens: 1990 ms is too short, and the next 20 ms
    // pass the mark.
    Frame(1990);
    EXPECT_TRUE(questions.texts.empty());
    Frame(20);
    ASSERT_EQ(questions.texts, std::vector<ByteString>{"要再试一下手气吗"});
    EXPECT_EQ(t.State, 3);
    EXPECT_EQ(t.Stake, 0);
    // Yes starts a new round at the shaking cup with empty fields. The last stakes survive this,
    // or the repeat below would have nothing to restore.
    questions.answers[0](true, 0);
    EXPECT_EQ(t.State, 0);
    EXPECT_EQ(t.Fields[3].Stake, 0);

    for (int i = 0; i < 200 && t.State == 0; ++i) Frame(100);
    // Repeating 100 on field 3 leaves 150, which cannot cover the 200 for field 17. That stake is
    // skipped whole, not cut down to fit.
    role.Money = 250;
    HouseDiceMouseDown(0, kRepeatX, kBetY);
    EXPECT_EQ(t.Fields[3].Stake, 100);
    EXPECT_EQ(t.Fields[17].Stake, 0) << "what the purse cannot cover stays empty";
    EXPECT_EQ(role.Money, 150u);
    // The purse could now cover field 17, so only the once-a-round rule can keep it empty.
    role.Money = 1000;
    HouseDiceMouseDown(0, kRepeatX, kBetY);
    EXPECT_EQ(t.Fields[17].Stake, 0) << "once a round";
}

TEST_F(DiceTablesTest, LeavingGivesStakesBackWhileBettingAndClosesTheOpenQuestion) {
    {
        BettingTable();
        Stake(5, 400);
        // No bet was sent, so the 400 is still the player's and goes back to the purse.
        HouseDiceMouseDown(0, kLeaveX, kBetY);
        EXPECT_EQ(DiceHandle(), nullptr);
        EXPECT_EQ(role.Money, 1000u);
        EXPECT_EQ(scene.SceneMode, 1);
        EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({125, 0})});
    }
    TVy_DiceHandle& t = BettingTable();
    Stake(5, 400);
    HouseDiceMouseDown(0, kBetX, kBetY);
    Send(155, B({6, 6, 6}) + I32(2000));
    for (int i = 0; i < 40 && t.CupClosed; ++i) Frame();
    Frame(2000);
    ASSERT_EQ(questions.answers.size(), 1u);
    // Drops the bet message, so the check after leaving sees the leave message alone.
    sent.Clear();
    HouseDiceMouseDown(0, kLeaveX, kBetY);
    EXPECT_EQ(DiceHandle(), nullptr);
    // Handing back the 400 stake would have made this 2400.
    EXPECT_EQ(role.Money, 2000u) << "nothing given back after the throw";
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({125, 0})});
    // The question's late answer finds no table: nothing more is sent or freed.
    questions.answers[0](false, 0);
    // A new table is open when the old answers arrive. They belong to the table that asked: no
    // must not close the new one, and yes must not send it back to state 0.
    BettingTable();
    questions.answers[0](false, 0);
    questions.answers[0](true, 0);
    ASSERT_NE(DiceHandle(), nullptr);
    EXPECT_EQ(DiceHandle()->State, 1);
    EXPECT_TRUE(sent.Drain().empty());
}

// A round whose new money equals the money before the bet is a win of nothing; leaving
// while the cup lifts gives nothing back (the money is already the server's).
TEST_F(DiceTablesTest, AnEvenRoundShowsAWinOfNothingAndLeavingAfterTheThrowGivesNothingBack) {
    // This test reads drawn text, so it needs the coded font and a renderer.
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer(ChineseRenderer(), std::make_unique<Tqo_Chinese>(0));
    TVy_DiceHandle& t = BettingTable();
    Stake(3, 100);
    HouseDiceMouseDown(0, kBetX, kBetY);
    Send(155, B({1, 2, 3}) + I32(1000));
    // Compared with the purse after the stake, 900, the round would wrongly count as a win of 100.
    EXPECT_EQ(t.Won, 0);
    for (int i = 0; i < 40 && t.CupClosed; ++i) Frame();
    Frame(2000);
    ASSERT_EQ(t.State, 3);
    work.SetSize(800, 600);
    Frame();
    EXPECT_TRUE(DiceLargeTextAt(work, 330, 90, "你赢了0元"));
    questions.answers[0](true, 0);

    for (int i = 0; i < 200 && t.State == 0; ++i) Frame(100);
    Stake(5, 300);
    HouseDiceMouseDown(0, kBetX, kBetY);
    Send(155, B({2, 2, 2}) + I32(700));
    // No frame has run since the record, so the table is still in the state between betting and
    // the question. Giving the stake back would make the purse 1000 instead of 700.
    ASSERT_EQ(DiceHandle()->State, 2);
    sent.Clear();
    HouseDiceMouseDown(0, kLeaveX, kBetY);
    EXPECT_EQ(DiceHandle(), nullptr);
    EXPECT_EQ(role.Money, 700u);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({125, 0})});
}

class TeamDiceTest : public DiceTablesTest {
protected:
    // The man and the fixture share one group object, so later changes to it reach the man as
    // well.
    TeamDiceTest() {
        scene.DiceKind = 1;
        men.OwnAvatarId = kDiceTablesOwn;
        Tqo_Man& own = *men.GetMan(men.AddMan(kDiceTablesOwn));
        group->LeaderId = 500;
        group->MemberIds = {kDiceTablesOwn, 600, 601};
        own.Group = group;
    }
    // Flag and group must be set before the opening message, because the table starts in state 0
    // for a leader and 1 for a member. The leader is not listed among the members. Passing false
    // does not undo an earlier leader setup of the group.
    void OpenTeam(bool leader) {
        men.OwnAvatar()->IsGroupLeader = leader ? 1 : 0;
        if (leader) {
            group->LeaderId = kDiceTablesOwn;
            group->MemberIds = {600, 601};
        }
        Send(154, B(3));
        scene.DiceKind = 1;
    }
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    std::shared_ptr<Tqo_Group> group = std::make_shared<Tqo_Group>();
};

constexpr int32_t kStakeX = 141, kThrowX = 341, kTeamLeaveX = 541;

TEST_F(TeamDiceTest, MemberWithoutMoneyAndLeaderWithoutAcceptanceAreRefused) {
    OpenTeam(false);
    TVy_MultiDiceHandle& t = *MultiDiceHandle();
    EXPECT_EQ(t.State, 1);
    EXPECT_EQ(t.Members[0].Id, 500);
    EXPECT_EQ(t.Members[1].Id, kDiceTablesOwn);
    Send(171, B(4) + I32(1500));
    EXPECT_EQ(t.State, 2);
    // The throw fails because the stake is not yet accepted, and accepting fails because 1500
    // exceeds the purse of 1000. Neither click sends anything.
    TeamDiceMouseDown(kThrowX, kBetY);
    TeamDiceMouseDown(kStakeX, kBetY);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"请先确认赌注", "钱不够"}));
    EXPECT_TRUE(sent.Drain().empty());
    // A new stake replaces the old one, and 900 is within the purse.
    Send(171, B(4) + I32(900));
    TeamDiceMouseDown(kStakeX, kBetY);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({135, 2})});
    MultiDiceHandle().reset();

    log.notes.clear();
    OpenTeam(true);
    TVy_MultiDiceHandle& lead = *MultiDiceHandle();
    EXPECT_EQ(lead.State, 0);
    // One more than the purse of 1000, so it is refused with a note; only the 300 goes out.
    TeamDiceStakeEntered(true, 1001);
    TeamDiceStakeEntered(true, 300);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({135, 1}) + I32(300)});
    Send(171, B(4) + I32(300));
    // The leader's table moves on when the stake comes back in a record, not when he enters it.
    EXPECT_EQ(lead.State, 3);
    TeamDiceMouseDown(kThrowX, kBetY);
    EXPECT_EQ(lead.State, 3);
    // Member 600 accepts. From here the leader may throw but no longer change the stake, so the
    // next two clicks have opposite outcomes.
    Send(171, B(1) + I32(600));
    TeamDiceMouseDown(kStakeX, kBetY);
    TeamDiceMouseDown(kThrowX, kBetY);
    EXPECT_EQ(log.notes,
              (std::vector<ByteString>{"设定赌注失败", "需有队员确认赌注", "队员已确认赌注,不可变更赌注"}));
    EXPECT_EQ(lead.State, 7);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({135, 3})});
    TeamDiceMouseDown(kTeamLeaveX, kBetY);
    EXPECT_NE(MultiDiceHandle(), nullptr) << "a leader stays while the game runs";
}

TEST_F(TeamDiceTest, EachTurnStartsAFreshFifteenSecondsAndThrowsAtTheEnd) {
    OpenTeam(false);
    TVy_MultiDiceHandle& t = *MultiDiceHandle();
    Send(171, B(6));
    EXPECT_EQ(t.State, 5);
    TeamDiceMouseDown(kThrowX, kBetY);  // thrown within the first second
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({135, 3})});
    // The player's own dice come back. Once state 7 has run its course, the table reports with
    // 135, 4 and returns to waiting.
    Send(171, B(3) + I32(kDiceTablesOwn) + B({3, 4}));
    for (int i = 0; i < 20 && t.State == 7; ++i) Frame(50);
    EXPECT_EQ(t.State, 4);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({135, 4})});
    Send(171, B(3) + I32(600) + B({0, 4}));
    EXPECT_EQ(t.State, 4) << "a die outside 1-6 drops the record";

    // A minute passes without a frame. A countdown still running from the first turn would be long
    // over, so the new turn must start its own.
    SetTickNow(TickNow() + 60000);
    Send(171, B(6));
    Frame(20);
    EXPECT_EQ(t.State, 5) << "the new turn does not throw at once";
    // Seconds counts a second as soon as it begins: 20 ms into the turn it is already 1, leaving
    // 14.
    EXPECT_EQ(15 - t.Seconds, 14);
    // These bring the turn to 14020 ms, still short of fifteen seconds. The frame after them
    // reaches 15020 and throws without a click.
    for (int i = 0; i < 14; ++i) Frame(1000);
    EXPECT_EQ(t.State, 5);
    EXPECT_TRUE(sent.Drain().empty());
    Frame(1000);
    EXPECT_EQ(t.State, 7);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({135, 3})});
}

// The result, five seconds long: a member who did not accept sees the round end, one who
// did sees his win against the money at the round's start or the stake as his loss, and
// an even round shows nothing; then the round starts over for the member.
TEST_F(TeamDiceTest, TheResultShowsTheRoundsEndForEachMemberAndTheRoundStartsOver) {
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer(ChineseRenderer(), std::make_unique<Tqo_Chinese>(0));
    struct Case {
        const char* what;
        bool accepted;
        int32_t moneyAfter;
        const char* shown;  // null: none of the texts
    };
    // The purse starts at 1000 and the stake is 100: 1250 is a win of 250, and 900 is a loss of
    // the whole stake.
    const Case cases[] = {
        {"not accepted", false, 1000, "此赌局结束"},
        {"a win", true, 1250, "你赢了250元"},
        {"a loss", true, 900, "你输了100元"},
        {"even", true, 1000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left its own result in the purse.
        role.Money = 1000;
        OpenTeam(false);
        TVy_MultiDiceHandle& t = *MultiDiceHandle();
        Send(171, B(4) + I32(100));
        // Acceptance arrives as a record with the player's own id; without it he is a bystander to
        // this round.
        if (c.accepted) Send(171, B(1) + I32(kDiceTablesOwn));
        Send(171, B(5) + I32(c.moneyAfter));
        Send(171, B(9));
        work.SetSize(800, 600);
        Frame();
        ASSERT_EQ(t.State, 8);
        // All three texts are looked for in each case, so a wrong text fails as well as a missing
        // one. The null test comes first because the even case has no text to compare with.
        for (const char* text : {"此赌局结束", "你赢了250元", "你输了100元"})
            EXPECT_EQ(DiceLargeTextAt(work, 330, 90, text), c.shown != nullptr && ByteString(text) == c.shown) << text;
        // With the 20 ms frame before it this makes at most 4920 ms, and the next 100 ms complete
        // the five seconds.
        Frame(4900);
        EXPECT_EQ(t.State, 8);
        Frame(100);
        EXPECT_EQ(t.State, 1);
        EXPECT_EQ(t.Stake, 0);
        // The new money becomes the baseline for the next round's win, while the cleared
        // confirmation means the member has to accept again.
        EXPECT_EQ(t.StartMoney, c.moneyAfter);
        EXPECT_EQ(t.Members[1].Id, kDiceTablesOwn);
        EXPECT_FALSE(t.Members[1].Confirmed);
        MultiDiceHandle().reset();
    }
}

}  // namespace
}  // namespace qc::test
