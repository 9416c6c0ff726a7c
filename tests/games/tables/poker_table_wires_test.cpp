// The card table as the running client reaches it: the lobby's start of kind 56 on the
// scene, the server's 184 messages through the registry, the frames the host draws and the
// presses it hands on; what the table sends is caught before the socket.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "games/tables/lix_poker.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/coded_font.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kCardTableOwn = 41, kCardTableTable = 6;
// Rank 1-13, suit 1-4.
constexpr uint8_t CardOf(int rank, int suit) { return static_cast<uint8_t>(rank + 13 * (suit - 1)); }

class PokerTableWires : public ::testing::Test {
protected:
    PokerTableWires() {
        client.Context().messageLog.Set(&log);
        role.SetCharacterId(kCardTableOwn);
        scene.SceneMode = 1;
        work.SetSize(800, 600);
        clock.SetMs(100000);
    }
    ~PokerTableWires() override {
        if (scene.RunningSmallGame()) scene.CancelSmallGame();
    }
    TLix_Poker* Table() { return dynamic_cast<TLix_Poker*>(scene.RunningSmallGame()); }
    void Msg(const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), 184, payload); }
    // The lobby starts the card game; the server seats [a, own, c, d] at a stake of 100 with
    // 20 s a turn, starts a game and deals; the shuffle and the deal play through frames.
    void StartAndDeal(const ByteString& dealt) {
        SceneService::TableGameSetup setup;
        setup.table = kCardTableTable;
        setup.seatIds = {kCardTableOwn, 42, 43, 44};
        client.Context().Scene().StartSmallGame(56, setup);
        ASSERT_NE(Table(), nullptr);
        Msg(B(199) + I32(42) + I32(kCardTableOwn) + I32(43) + I32(44) + I32(20) + B(2) + I32(100) + B(kCardTableTable));
        Msg(B({200, 1}));
        FramesUntil([&] { return !sent.Drain().empty(); });
        Msg(B(202) + dealt);
        FramesUntil([&] { return Table()->state == 2; });
        FramesUntil([&] { return Table()->pile == 0; });
        Msg(B({200, 2}));
        sent.Clear();
    }
    void Frame(uint64_t ms = 20) {
        clock.AdvanceMs(ms);
        handler.BeginFrameHover();
        scene.UpdateSmallGame();
        scene.DrawSmallGame(work);
    }
    void FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) Frame();
    }
    // A left press where the host hands it on; then frames until the button's late click
    // has run (it runs more than 250 ms after the press).
    void Press(int32_t x, int32_t y) {
        handler.MouseX = x;
        handler.MouseY = y;
        handler.Hovered = nullptr;
        scene.SmallGameMouseDown(0, 0, x, y);
    }
    void PressAndWait(int32_t x, int32_t y) {
        Press(x, y);
        for (int i = 0; i < 14 && scene.RunningSmallGame() != nullptr; ++i) Frame();
    }
    // The table's buttons and the own card slots on the screen (the table's origin is
    // (265, 0)).
    static constexpr int32_t kPlayX = 265 + 164 + 20, kPassX = 265 + 224 + 20, kLeaveX = 265 + 344 + 20,
                             kButtonY = 438 + 10;
    static int32_t SlotX(int32_t j) { return 265 + 83 + 60 + 15 * j + 5; }
    static constexpr int32_t kSlotY = 383 - 33 + 40;

    TestClient client;
    NoteRecorder log;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    platform::ManualClock clock;
    platform::ScopedClock scopedClock{clock};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    SentCapture sent;
    Tqo_PlainPic work;
};

// The own hand of the cases below: sorted, the three of clubs, the four of suit 2, the five of
// suit 3 and the nine of clubs.
ByteString ShortHand() { return B({CardOf(9, 1), CardOf(3, 1), CardOf(4, 2), CardOf(5, 3)}); }

// The shuffle and the deal answer the server once each; the own card chosen with the mouse
// goes out with the play button only once the button's late click has run.
TEST_F(PokerTableWires, ShuffleDealAndAPlayChosenWithTheMouse) {
    SceneService::TableGameSetup setup;
    setup.table = kCardTableTable;
    client.Context().Scene().StartSmallGame(56, setup);
    ASSERT_NE(Table(), nullptr);
    Msg(B(199) + I32(42) + I32(kCardTableOwn) + I32(43) + I32(44) + I32(20) + B(2) + I32(100) + B(kCardTableTable));
    EXPECT_EQ(Table()->seats[2].Id, 43) << "the ids after the own one follow it";
    Msg(B({200, 1}));
    FramesUntil([&] { return !sent.Peek().empty(); });
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 189, kCardTableTable, 1})}) << "the shuffle has played";
    Msg(B(202) + ShortHand());
    FramesUntil([&] { return Table()->pile == 0; });
    Frame();
    Frame();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 189, kCardTableTable, 2})}) << "once a deal";
    Msg(B({200, 2}));
    Msg(B(203) + I32(kCardTableOwn));
    ASSERT_TRUE(Table()->ownTurn);

    Press(SlotX(1), kSlotY);  // slot 1: the three of clubs, the lowest rank
    EXPECT_TRUE(Table()->seats[1].Selected[0]);
    Press(kPlayX, kButtonY);
    Frame(200);
    EXPECT_TRUE(sent.Drain().empty()) << "not 250 ms yet";
    Frame(60);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 190, kCardTableTable, 1, 1, CardOf(3, 1)})});
    EXPECT_FALSE(Table()->seats[1].Selected[0]);
    // A pass pressed outside the own turn still goes out.
    Msg(B(203) + I32(43));
    PressAndWait(kPassX, kButtonY);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 190, kCardTableTable, 2})});
}

// Leaving through the confirmation sends the table's leave, then the lobby's, and the game
// ends: the host runs no table any more.
TEST_F(PokerTableWires, ConfirmingTheLeaveEndsTheGame) {
    StartAndDeal(ShortHand());
    PressAndWait(kLeaveX, kButtonY);
    ASSERT_TRUE(Table()->confirmShown);
    EXPECT_EQ(log.notes.back(), "现在离开会损失1300两");
    PressAndWait(265 + 275 + 10, 230 + 10);  // "Btn_LNO"
    EXPECT_FALSE(Table()->confirmShown);
    EXPECT_TRUE(sent.Drain().empty());
    PressAndWait(kLeaveX, kButtonY);
    PressAndWait(265 + 189 + 10, 230 + 10);  // "Btn_LYes"
    const std::vector<ByteString> left = sent.Drain();
    ASSERT_GE(left.size(), 2u);
    EXPECT_EQ(std::vector<ByteString>(left.begin(), left.begin() + 2),
              (std::vector<ByteString>{B({152, 190, kCardTableTable, 3}), B({152, 22, 5, 0})}));
    EXPECT_EQ(scene.RunningSmallGame(), nullptr);
}

// The score window: "Btn_Again" asks for another game and keeps the table; its countdown
// of 15 s leaves exactly as "Btn_Over" does, and the game ends.
TEST_F(PokerTableWires, TheScoreWindowsAgainAndItsCountdown) {
    StartAndDeal(ShortHand());
    const ByteString over = B(204) + I32(43) + I32(500) + I32(kCardTableOwn) + B({4, 2}) + I32(200);
    Msg(over);
    ASSERT_TRUE(Table()->score.Visible);
    EXPECT_EQ(Table()->state, 4);
    PressAndWait(265 + 82 + 100 + 10, 108 + 225 + 10);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 191, kCardTableTable, 2})});
    ASSERT_NE(Table(), nullptr);
    EXPECT_FALSE(Table()->score.Visible);

    Msg(B({200, 1}));
    EXPECT_EQ(Table()->state, 1);
    Msg(over);
    sent.Clear();
    FramesUntil([&] { return scene.RunningSmallGame() == nullptr; });
    EXPECT_EQ(scene.RunningSmallGame(), nullptr);
    const std::vector<ByteString> left = sent.Drain();
    ASSERT_GE(left.size(), 2u);
    EXPECT_EQ(std::vector<ByteString>(left.begin(), left.begin() + 2),
              (std::vector<ByteString>{B({152, 191, kCardTableTable, 1}), B({152, 22, 5, 0})}));
}

// The own turn running out: while another seat leads, a pass; while nothing lies on the
// table, the lowest card as a single without any check. A countdown that ran out while it
// was not the own turn starts again on the next own turn.
TEST_F(PokerTableWires, TheTurnCountdownPlaysTheLowestCardOrPasses) {
    StartAndDeal(ShortHand());
    Msg(B(203) + I32(kCardTableOwn));
    FramesUntil([&] { return !sent.Peek().empty(); });
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 190, kCardTableTable, 1, 1, CardOf(3, 1)})});

    // Another seat's single; the countdown runs out on the own turn: a pass.
    Msg(B(205) + I32(44) + B({1, 0, 10, 3, CardOf(12, 3)}));
    sent.Clear();
    Msg(B(203) + I32(kCardTableOwn));
    Msg(B(203) + I32(43));  // the turn moves on before the own countdown ends
    for (int i = 0; i < 1100; ++i) Frame();
    EXPECT_TRUE(sent.Drain().empty());
    EXPECT_FALSE(Table()->countdownRunning);
    Msg(B(203) + I32(kCardTableOwn));
    EXPECT_TRUE(Table()->countdownRunning);
    FramesUntil([&] { return !sent.Peek().empty(); });
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 190, kCardTableTable, 2})});
}

// With the debug flag of the own character's server record the table shows its
// combination's kind, key order rank and key suit at (20, 180), (20, 200) and (20, 220).
TEST_F(PokerTableWires, TheDebugFlagShowsTheTableCombination) {
    InitGbBig5Tables();
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    StartAndDeal(ShortHand());
    Msg(B(205) + I32(44) + B({2, 0, 7, 4, CardOf(9, 2), CardOf(9, 4)}));
    const auto shown = [this](int32_t y, const char* text) {
        platform::Surface screen(800, 600);
        for (int32_t py = 170; py < 240; ++py)
            for (int32_t px = 0; px < 200; ++px) screen.SetPixel(px, py, work.PixelAt(px, py));
        return TextShownAt(screen, 20, y, text, 0x0841);
    };
    Frame();
    EXPECT_FALSE(shown(180, "一对"));
    role.GameMasterByte = 1;
    Frame();
    EXPECT_TRUE(shown(180, "一对"));
    EXPECT_TRUE(shown(200, "7"));
    EXPECT_TRUE(shown(220, "黑桃"));
}

}  // namespace
}  // namespace qc::test
