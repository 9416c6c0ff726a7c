// The dice games' server messages: opening the house game and the party's table (154/1,
// 154/3), the house throw (155) and the table's news (171), each dispatched through the
// registry as the server sends it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "games/dice_handlers.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "world/dice_games.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// The player's own character id. It lies outside the 10..16 that OpenTable hands out, so a test
// gets the own-player branches only after writing it into a place itself.
constexpr int32_t kDiceOwn = 4321;

// Keeps each call in order, so a test checks how often the buttons were switched as well as the
// last value.
struct HudRecorder final : SmallGameService {
    void SetHudShown(bool shown) override { shown_.push_back(shown); }
    std::vector<bool> shown_;
};

class DiceHandlersTest : public ::testing::Test {
protected:
    // The starting values the tests compare against: money 1000, scene mode 1 and tick 77000. The
    // handlers must be registered before the first Send.
    DiceHandlersTest() {
        RegisterDiceHandlers(context.Messages());
        context.messageLog.Set(&log);
        context.smallGames.Set(&hud);
        role.SetCharacterId(kDiceOwn);
        role.Money = 1000;
        scene.SceneMode = 1;
        SetTickNow(77000);
    }
    // Both games live in globals and would carry over into the next test. This body runs before
    // the members are destroyed, so the games go while the scene, role and context still exist.
    ~DiceHandlersTest() override {
        DiceHandle().reset();
        MultiDiceHandle().reset();
        ClearTickNow();
    }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }
    // Usable only while a table is open. ASSERT_NE cannot stand here because it needs a void
    // function, so tests that expect a closed table check MultiDiceHandle() directly.
    TVy_MultiDiceHandle& Table() {
        EXPECT_NE(MultiDiceHandle(), nullptr);
        return *MultiDiceHandle();
    }
    // A table of the captain 10 and members 11..16, stake 0, state `state`.
    void OpenTable(uint8_t state) {
        Send(154, B(3));
        // Level equals the place number, which lets a test recognise a member's data after it has
        // moved to another place.
        for (int i = 0; i < TVy_MultiDiceHandle::kPlaces; ++i) {
            Table().Members[static_cast<size_t>(i)].Id = 10 + i;
            Table().Members[static_cast<size_t>(i)].Level = static_cast<uint8_t>(i);
        }
        Table().State = state;
    }

    ClientContext context;
    // Members are destroyed in reverse order, so each scope must stay below the object it points
    // to.
    ScopedContext scope{context};
    NoteRecorder log;
    HudRecorder hud;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
};

TEST_F(DiceHandlersTest, OpeningSavesTheSceneModeAndHidesTheButtonsOnce) {
    Send(155, B({1, 2, 3}) + I32(900));
    EXPECT_EQ(role.Money, 1000u) << "no house game, no throw";
    Send(154, B(1));
    ASSERT_NE(DiceHandle(), nullptr);
    EXPECT_EQ(DiceHandle()->SavedSceneMode, 1);
    EXPECT_EQ(scene.SceneMode, 4);
    EXPECT_EQ(scene.DiceKind, 0);
    TVy_DiceHandle* first = DiceHandle().get();
    // The mode is already 4 here. The single false in hud.shown_ below shows that the second
    // opening did not hide the buttons again.
    scene.SceneMode = 4;
    Send(154, B(1));
    EXPECT_EQ(DiceHandle().get(), first) << "a second opening keeps the running game";
    EXPECT_EQ(hud.shown_, std::vector<bool>{false});

    // The throw: three dice, the win against the money before and the stake.
    first->Stake = 100;
    // The win leaves out the stake: 1300 - 1000 - 100 = 200.
    Send(155, B({6, 5, 4}) + I32(1300));
    EXPECT_EQ(first->State, TVy_DiceHandle::kThrown);
    EXPECT_EQ(first->Dice, (std::array<uint8_t, 3>{6, 5, 4}));
    EXPECT_EQ(first->Won, 200);
    EXPECT_EQ(first->MoneyAfter, 1300);
    EXPECT_EQ(role.Money, 1300u);
    // The purse is unsigned 32-bit: an amount past the signed range is the new money.
    first->Stake = 0;
    // The bytes of -5 read as 4294967291. Less the 1300 from before, the win is 4294965991, which
    // needs the 64-bit Won.
    Send(155, B({1, 1, 1}) + I32(-5));
    EXPECT_EQ(first->Dice, (std::array<uint8_t, 3>{1, 1, 1}));
    EXPECT_EQ(role.Money, 0xFFFFFFFBu);
    EXPECT_EQ(first->Won, int64_t{0xFFFFFFFBu} - 1300);

    // The house game is still open, so the second false in hud.shown_ comes from the table's own
    // opening.
    Send(154, B(3));
    ASSERT_NE(MultiDiceHandle(), nullptr);
    EXPECT_EQ(scene.DiceKind, 1);
    Send(154, B(2));  // nobody's sub-code: nothing
    EXPECT_EQ(hud.shown_, (std::vector<bool>{false, false}));
}

TEST_F(DiceHandlersTest, StakeConfirmationsThrowsAndStates) {
    Send(171, B(8));
    EXPECT_EQ(MultiDiceHandle(), nullptr) << "no table: ignored";
    OpenTable(1);
    // In state 1 the stake leads to state 2 and counts as the captain's confirmation, so the pot
    // holds one stake.
    Send(171, B(4) + I32(50));  // the captain's stake
    EXPECT_EQ(Table().Stake, 50);
    EXPECT_EQ(Table().State, 2);
    EXPECT_EQ(Table().Pot, 50);
    EXPECT_TRUE(Table().Members[0].Confirmed);
    // Id 12 sits in place 2. The pot grows by one stake for each confirmation: 50, 100, then 150.
    Send(171, B(1) + I32(12));  // another member confirms: state stays
    EXPECT_EQ(Table().State, 2);
    EXPECT_TRUE(Table().Members[2].Confirmed);
    EXPECT_EQ(Table().Pot, 100);
    // Only the own confirmation moves the state on from 2 to 3, so place 4 takes the own id first.
    Table().Members[4].Id = kDiceOwn;
    Send(171, B(1) + I32(kDiceOwn));
    EXPECT_EQ(Table().State, 3);
    EXPECT_EQ(Table().Pot, 150);

    // The member's value is the sum of the dice, 2 + 5 = 7. Another member's throw gives state 6,
    // the own throw state 7.
    Send(171, B(3) + I32(13) + B(2) + B(5));
    EXPECT_EQ(Table().State, 6);
    EXPECT_EQ(Table().Members[3].Value, 7);
    EXPECT_EQ(Table().Die1, 2);
    EXPECT_EQ(Table().Die2, 5);
    Send(171, B(3) + I32(kDiceOwn) + B(6) + B(6));
    EXPECT_EQ(Table().State, 7);
    EXPECT_EQ(Table().Members[4].Value, 12);

    struct Case {
        ByteString payload;
        uint8_t state;
    };
    const Case states[] = {{B(6), 5}, {B(8), 4}, {B(9), 8}};
    for (const Case& c : states) {
        Send(171, c.payload);
        EXPECT_EQ(Table().State, c.state) << static_cast<int>(c.payload[0]);
    }
    Send(171, B(6));
    EXPECT_EQ(Table().IntervalStart, 77000u);
    // The amount is the new total, not a difference: 880 replaces the purse.
    Send(171, B(5) + I32(880));
    EXPECT_EQ(Table().MoneyAfter, 880);
    EXPECT_EQ(role.Money, 880u);

    // A state of 0 turns into 3 with the stake; changing it is refused once confirmed.
    Table().State = 0;
    Send(171, B(4) + I32(70));
    EXPECT_EQ(Table().State, 3);
    Table().Members[0].Confirmed = false;
    // The two messages differ only in the byte after the sub-code: 0 brings the note and keeps
    // stake 70, 1 takes the 90. The pot then holds one stake, though places 2 and 4 had confirmed
    // earlier.
    Send(171, B(10) + B(0) + I32(90));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"已有人确认赌注不可变更赌注"});
    EXPECT_EQ(Table().Stake, 70);
    Send(171, B(10) + B(1) + I32(90));
    EXPECT_EQ(Table().Stake, 90);
    EXPECT_EQ(Table().Pot, 90);
    EXPECT_TRUE(Table().Members[0].Confirmed);
}

TEST_F(DiceHandlersTest, LeavingMovesThePlacesUpAndTheCaptainOrACancelEndsTheTable) {
    OpenTable(2);
    Send(171, B(2) + I32(99));
    for (int i = 0; i < TVy_MultiDiceHandle::kPlaces; ++i)
        EXPECT_EQ(Table().Members[static_cast<size_t>(i)].Id, 10 + i) << "an unknown id changes nothing";
    Table().Members[3].Confirmed = true;
    Table().Members[3].Value = 9;
    // Id 12 leaves place 2, so places 3 to 6 each move up one and place 6 is cleared. The marks
    // set on id 13 must turn up in place 2.
    Send(171, B(2) + I32(12));
    const int32_t after[] = {10, 11, 13, 14, 15, 16, 0};
    for (int i = 0; i < TVy_MultiDiceHandle::kPlaces; ++i)
        EXPECT_EQ(Table().Members[static_cast<size_t>(i)].Id, after[i]) << i;
    EXPECT_TRUE(Table().Members[2].Confirmed) << "the member's flag and value move with it";
    EXPECT_EQ(Table().Members[2].Value, 9);
    EXPECT_EQ(Table().Members[2].Level, 3);
    EXPECT_EQ(Table().Members[6].Level, 0);
    Send(171, B(2) + I32(16));  // the last member: only its place is cleared
    EXPECT_EQ(Table().Members[4].Id, 15);
    EXPECT_EQ(Table().Members[5].Id, 0);
    EXPECT_TRUE(log.notes.empty());
    // Drops the table so that the loop's first OpenTable starts from a new one.
    MultiDiceHandle().reset();

    struct Case {
        ByteString payload;
        const char* note;
    };
    const Case endings[] = {{B(2) + I32(10), "队长结束赌局"}, {B(7), "赌局取消"}};
    for (const Case& c : endings) {
        log.notes.clear();
        hud.shown_.clear();
        // Set before OpenTable, because opening switches the mode to 4 and the ending must bring
        // back the mode from before.
        scene.SceneMode = 1;
        OpenTable(2);
        EXPECT_EQ(scene.SceneMode, 4);
        Send(171, c.payload);
        EXPECT_EQ(MultiDiceHandle(), nullptr) << c.note;
        EXPECT_EQ(scene.SceneMode, 1);
        EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
        EXPECT_EQ(hud.shown_, (std::vector<bool>{false, true}));
    }
}

// The team table's ids, stakes and money below 0 drop the record before anything changes.
TEST_F(DiceHandlersTest, NegativeTableFieldsDropTheRecord) {
    OpenTable(1);
    Table().Members[4].Id = kDiceOwn;
    // One record for each sub-code that carries an id, stake or amount, complete except for its
    // negative field. Unlike the house throw, 171/5 does not take a negative amount as a large
    // unsigned one.
    const ByteString bad[] = {B(1) + I32(-1), B(2) + I32(-5), B(3) + I32(-1) + B(2) + B(3),
                              B(4) + I32(-50), B(5) + I32(-880), B(10) + B(1) + I32(-90)};
    for (const ByteString& payload : bad) {
        Send(171, payload);
        ASSERT_NE(MultiDiceHandle(), nullptr);
        EXPECT_EQ(Table().State, 1) << static_cast<int>(payload[0]);
        EXPECT_EQ(Table().Stake, 0) << static_cast<int>(payload[0]);
        EXPECT_EQ(Table().Pot, 0) << static_cast<int>(payload[0]);
        EXPECT_EQ(role.Money, 1000u) << static_cast<int>(payload[0]);
        // Place 6 still holding id 16 shows that nobody was moved up.
        EXPECT_EQ(Table().Members[6].Id, 16) << static_cast<int>(payload[0]);
    }
    EXPECT_TRUE(log.notes.empty());
}

}  // namespace
}  // namespace qc::test
