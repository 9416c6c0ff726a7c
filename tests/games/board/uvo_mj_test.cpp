// The mahjong table through the client's own wiring: the lobby's start on the scene, the
// server's 184 messages through the registry, the frames the host draws and the clicks it
// hands on; what the table sends is caught before the socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "demo_mahjong.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "games/board/uvo_mj.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/coded_font.h"
#include "support/picture_writer.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "text/game_setting.h"
#include "text/qo_tpu_chin.h"

namespace qc::test {
namespace {

constexpr int32_t kOwner = 7, kSecond = 8;

class OwnIdService final : public OwnCharacterService {
public:
    int32_t OwnId() override { return id; }
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    int32_t id = kOwner;
};

class MjTableTest : public ::testing::Test {
protected:
    MjTableTest() {
        client.Context().messageLog.Set(&log);
        client.Context().ownCharacter.Set(&own);
        scene.SceneMode = 1;
        work.SetSize(800, 600);
    }
    ~MjTableTest() override {
        if (scene.RunningSmallGame()) scene.CancelSmallGame();
    }
    void Start(int32_t ownId = kOwner) {
        own.id = ownId;
        SceneService::TableGameSetup setup;
        setup.table = 1;
        setup.seatIds = {kOwner, kSecond, 9, 10};
        setup.moveTime = 15;
        client.Context().Scene().StartSmallGame(38, setup);
        ASSERT_NE(Table(), nullptr);
    }
    TUVO_Mj* Table() { return dynamic_cast<TUVO_Mj*>(scene.RunningSmallGame()); }
    void Msg(const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), 184, payload); }
    void Frames(int n, uint64_t ms = 100) {
        for (int i = 0; i < n; ++i) {
            clock.AdvanceMs(ms);
            scene.DrawSmallGame(work);
        }
    }
    // Dice, the start screen's 600 ms and a deal of `hand` with `dealer` as the dealer.
    void Deal(const ByteString& hand, int32_t dealer = kSecond) {
        Msg(B({51, 3, 4, 5}));
        Frames(8);
        ASSERT_EQ(Table()->state, TUVO_Mj::kPlay);
        Msg(B(52) + I32(dealer) + B(1) + I32(0) + I32(60000) + I32(60000) + I32(60000) + I32(60000) + hand);
    }
    void Click(int32_t x, int32_t y) {
        scene.SmallGameMouseMove(0, x, y);
        scene.SmallGameMouseDown(0, 0, x, y);
    }
    static ByteString Req(int sub, const ByteString& rest) { return B({152, sub, 3, 1}) + rest; }

    TestClient client;
    NoteRecorder log;
    OwnIdService own;
    platform::ManualClock clock;
    platform::ScopedClock scopedClock{clock};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    SentCapture sent;
    Tqo_PlainPic work;
};

TEST_F(MjTableTest, TheOwnerStartsAfterFiveSecondsAndOthersNever) {
    Start();
    EXPECT_EQ(scene.SceneMode, 3);
    EXPECT_EQ(Table()->table, 1);
    EXPECT_EQ(Table()->secondsLeft, 15);
    Frames(1);
    Frames(49);  // 4.9 s after the first frame
    EXPECT_TRUE(sent.Drain().empty());
    Frames(5);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 41, 3, 1})});
    Frames(30);
    EXPECT_TRUE(sent.Drain().empty());
    scene.CancelSmallGame();
    sent.Clear();  // the cancel's own notice

    Start(kSecond);
    Frames(80);
    EXPECT_TRUE(sent.Drain().empty());
    // Nor can a click on the start button start it.
    Click(510, 270);
    EXPECT_TRUE(sent.Drain().empty());
}

TEST_F(MjTableTest, FlowersDrawsAndDiscardsFollowTheServer) {
    Start();
    Deal(B({3, 5, 41, 9, 12, 42, 15, 17, 21, 25, 28, 31, 33}));
    sent.Clear();
    Frames(1);
    // The flowers of the dealt hand leave in one declaration at the first frame of play.
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Req(43, B({1, 41, 42}))});
    EXPECT_EQ(Table()->own.hand, (std::vector<uint8_t>{3, 5, 9, 12, 15, 17, 21, 25, 28, 31, 33}));
    Msg(B({53, 1, 2, 7, 14, 41, 42}));
    EXPECT_EQ(Table()->own.hand.size(), 13u);
    EXPECT_EQ(Table()->exposed[1], (std::vector<uint8_t>{41, 42}));

    // A drawn flower is declared at once and never kept.
    Msg(B({61, 1, 60}));
    Msg(B({58, 1, 1, 45}));
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Req(43, B({1, 45}))});
    EXPECT_EQ(Table()->own.drawn, 0);

    // Discarding a hand tile puts the drawn one into the hand, in order.
    Msg(B({58, 1, 1, 16}));
    EXPECT_EQ(Table()->own.drawn, 16);
    Msg(B({59, 1, 1, 33}));
    EXPECT_EQ(Table()->own.drawn, 0);
    EXPECT_EQ(Table()->own.hand, (std::vector<uint8_t>{3, 5, 7, 9, 12, 14, 15, 16, 17, 21, 25, 28, 31}));
    sent.Clear();

    // Another seat's discard that offers nothing is passed at once; one that offers a pong
    // waits for the player.
    Msg(B({61, 2, 59}));
    Msg(B({59, 1, 2, 34}));
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Req(52, B(1))});
    Msg(B({58, 1, 1, 25}));
    Msg(B({59, 1, 1, 31}));  // own discard: the drawn 25 joins the hand
    sent.Clear();
    Msg(B({59, 1, 2, 25}));
    EXPECT_TRUE(Table()->own.offers[3]);
    EXPECT_TRUE(sent.Drain().empty());
    Msg(B({65}));
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Req(52, B(1))});

    // Two 25s in the pile: the pong takes the newer one.
    Msg(B({59, 1, 3, 25}));
    ASSERT_EQ(Table()->own.pile[4].rank, 5);
    Msg(B({57, 1, 2, 25}));
    EXPECT_EQ(Table()->own.pile[3].rank, 5) << "the older 25 stays";
    EXPECT_EQ(Table()->own.pile[4].rank, 0);
    EXPECT_EQ(Table()->exposed[2], (std::vector<uint8_t>{25, 25, 25}));
}

TEST_F(MjTableTest, ChowPongAndKongClicks) {
    Start();
    Deal(B({3, 4, 6, 7, 9, 9, 12, 15, 17, 21, 25, 28, 33}));
    Frames(1);
    sent.Clear();
    // The 5 runs with 3-4, 4-6 and 6-7.
    Msg(B({61, 1, 60}));
    Msg(B({59, 1, 4, 5}));
    ASSERT_TRUE(Table()->own.offers[4]);
    sent.Clear();
    Click(605, 460);  // the chow button
    EXPECT_TRUE(sent.Drain().empty()) << "two chows: the player picks two tiles";
    const int32_t x3 = Table()->HandX(1), x4 = Table()->HandX(2);  // tiles 4 and 6
    Click(x3 + 5, 420);
    EXPECT_EQ(Table()->chowPicks, std::vector<int32_t>{1});
    Click(x3 + 5, 420);  // the first pick again deselects it
    EXPECT_TRUE(Table()->chowPicks.empty());
    Click(x3 + 5, 420);
    Click(x4 + 5, 420);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Req(50, B({5, 4, 6}))});

    // A single chow goes out on the button itself.
    Msg(B({60, 1, 1, 5, 4, 6}));
    Msg(B({59, 1, 1, 33}));  // the own discard after the chow
    Msg(B({59, 1, 4, 8}));
    ASSERT_TRUE(Table()->own.offers[4]);
    sent.Clear();
    Click(605, 460);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Req(50, B({8, 7, 9}))});
}

// A self-drawn win goes out on the win button: tai, the hand and the drawn tile, the
// concealed-kong count (a single 0 without kongs) and the patterns in the order found.
TEST_F(MjTableTest, TheWinButtonDeclaresTheSelfDrawnHand) {
    Start();
    Deal(B({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 11, 11, 21}));
    Frames(1);
    Msg(B({61, 1, 60}));
    Msg(B({58, 1, 1, 21}));
    ASSERT_TRUE(Table()->own.offers[1]);
    sent.Clear();
    Click(455, 460);  // the win button
    // Self-drawn 1, the characters' straight 2, no exposed tile 1.
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Req(44, B({4, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 11, 11, 21, 21, 0, 1, 11, 38}))});
    EXPECT_FALSE(Table()->own.winPending);

    // A win on another seat's discard declares the hand alone (n = hand count): the
    // discard is the server's to add.
    Msg(B({59, 1, 1, 21}));
    Msg(B({61, 2, 59}));
    Msg(B({58, 1, 2, 0}));
    Msg(B({59, 1, 2, 21}));
    ASSERT_TRUE(Table()->own.offers[1]);
    sent.Clear();
    Click(455, 460);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Req(44, B({3, 13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 11, 11, 21, 0, 11, 38}))});
}

// A flower given as a replacement is declared once, at once, and never joins the hand; the
// seat's second of two equal flowers turns face down.
TEST_F(MjTableTest, AFlowerReplacementIsDeclaredOnce) {
    Start();
    Deal(B({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 21}));
    Frames(1);
    Msg(B({53, 1, 2, 22, 23, 41, 41}));
    EXPECT_EQ(Table()->exposed[1], (std::vector<uint8_t>{41, 41}));
    sent.Clear();
    Msg(B({63, 1, 41, 42}));
    Frames(3);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Req(43, B({1, 42}))});
    EXPECT_EQ(std::count(Table()->own.hand.begin(), Table()->own.hand.end(), 42), 0);
    EXPECT_EQ(Table()->exposed[1], (std::vector<uint8_t>{41, 51}));
    // Any other replacement joins the hand in order.
    Msg(B({63, 1, 42, 10 + 4}));
    Frames(1);
    EXPECT_TRUE(sent.Drain().empty());
    EXPECT_EQ(Table()->own.hand, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 21, 22, 23}));
}

// An added kong offered on the own turn but not taken (the server discarded for the
// player) leaves no mark: a kong on a later discard goes out as that kong.
TEST_F(MjTableTest, AnAddedKongNotTakenLeavesNoMarkForTheNextKong) {
    Start();
    Deal(B({5, 5, 9, 9, 9, 12, 13, 14, 21, 22, 23, 31, 33}));
    Frames(1);
    Msg(B({61, 4, 60}));
    Msg(B({59, 1, 4, 5}));
    Msg(B({57, 1, 1, 5}));  // the own pong of 5
    Msg(B({61, 1, 60}));
    Msg(B({59, 1, 1, 33}));
    Msg(B({61, 4, 60}));
    Msg(B({59, 1, 4, 37}));
    Msg(B({61, 1, 60}));
    Msg(B({58, 1, 1, 5}));  // the fourth 5: an added kong is offered
    ASSERT_TRUE(Table()->own.offers[8]);
    Msg(B({59, 1, 1, 5}));  // the server discards it for the player
    Msg(B({61, 2, 60}));
    Msg(B({58, 1, 2, 0}));
    Msg(B({59, 1, 2, 9}));  // three 9s in the hand: a kong on the discard
    ASSERT_TRUE(Table()->own.offers[8]);
    sent.Clear();
    Click(505, 460);  // the kong button
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Req(45, B(9))});
}

TEST_F(MjTableTest, NoKongBeforeTheFirstDrawButTheDealers) {
    Start();
    Deal(B({3, 9, 9, 9, 12, 15, 17, 21, 25, 28, 31, 33, 35}));
    Frames(1);
    Msg(B({61, 2, 60}));
    Msg(B({59, 1, 2, 9}));
    ASSERT_TRUE(Table()->own.offers[8]);
    sent.Clear();
    Click(505, 460);  // kong button: pending, then cancelled as no tile was drawn yet
    EXPECT_TRUE(sent.Drain().empty());
}

// A discard that completes the hand without any pattern offers no win: "无台数" is logged
// and the discard passed.
TEST_F(MjTableTest, ACompleteHandWithoutPatternsIsLoggedAndPassed) {
    Start();
    Deal(B({2, 4, 5, 6, 7, 9, 13, 14, 15, 21, 22, 23, 33}));
    Frames(1);
    Msg(B({60, 1, 1, 3, 2, 4}));  // the own chow of 3 with 2 and 4
    Msg(B({59, 1, 1, 33}));
    Msg(B({61, 2, 60}));
    Msg(B({58, 1, 2, 0}));
    sent.Clear();
    log.notes.clear();
    Msg(B({59, 1, 2, 9}));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"无台数"});
    EXPECT_FALSE(Table()->own.offers[1]);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Req(52, B(1))});
}

// A hand that ends with winner 0 is drawn: "流  局" and the drawn-hand pattern, nothing
// more read; the hand is over.
TEST_F(MjTableTest, AHandEndWithoutAWinnerIsADrawnHand) {
    Start();
    Deal(B({3, 9, 9, 9, 12, 15, 17, 21, 25, 28, 31, 33, 35}));
    log.notes.clear();
    const uint64_t dropped = client.Context().Messages().DroppedRecords();
    Msg(B({54, 0}));
    EXPECT_EQ(client.Context().Messages().DroppedRecords(), dropped) << "nothing more is read";
    EXPECT_EQ(log.notes, std::vector<ByteString>{"流  局"});
    EXPECT_EQ(Table()->own.patterns, std::vector<uint8_t>{37});
    EXPECT_EQ(Table()->state, TUVO_Mj::kResult);
}

TEST_F(MjTableTest, ContinueEndsTheTableThroughTheHost) {
    Start();
    Deal(B({3, 9, 9, 9, 12, 15, 17, 21, 25, 28, 31, 33, 35}));
    Msg(B({62, 2}));  // the table is freed after its own handling (the sanitizer watches)
    EXPECT_EQ(scene.RunningSmallGame(), nullptr);
    EXPECT_EQ(scene.SceneMode, 1);
    sent.Clear();
    Msg(B({59, 1, 2, 9}));  // no table: ignored
    EXPECT_TRUE(sent.Drain().empty());
    // The end of the game needs no mahjong table: it ends whatever mini-game runs.
    SceneService::TableGameSetup go;
    go.table = 1;
    go.seatIds = {kOwner, kSecond};
    go.moveTime = 5;
    client.Context().Scene().StartSmallGame(36, go);
    ASSERT_NE(scene.RunningSmallGame(), nullptr);
    SmallGameResult() = 1;
    Msg(B({62, 1}));
    EXPECT_NE(scene.RunningSmallGame(), nullptr) << "only 2 and 3 end it";
    Msg(B({62, 3}));
    EXPECT_EQ(scene.RunningSmallGame(), nullptr);
    EXPECT_EQ(SmallGameResult(), 0);
}

// A seated player leaving the lobby's table (184/38) ends the game; the own character's
// own leave and a player from elsewhere do not.
TEST_F(MjTableTest, AnotherSeatLeavingEndsTheTable) {
    Start();
    for (const int32_t id : {kOwner, 77}) {
        Msg(B({38, 3, 1}) + I32(id));
        EXPECT_NE(scene.RunningSmallGame(), nullptr) << id;
    }
    log.notes.clear();
    Msg(B({38, 3, 1}) + I32(kSecond));
    EXPECT_EQ(scene.RunningSmallGame(), nullptr);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"对方已离开此局"});
}

TEST_F(MjTableTest, ScreenPlaces) {
    Start();
    TUVO_Mj& t = *Table();
    EXPECT_EQ(t.HandX(0), 384);
    t.concealedKongs[1] = {5, 7};
    EXPECT_EQ(t.HandX(0), 384 + 63 * 2 + 10);
    EXPECT_EQ(t.HandX(3), 384 + 136 + 63);
    EXPECT_EQ(MjPositionOfSeat(1, 3), 3);
    EXPECT_EQ(MjPositionOfSeat(4, 3), 2);
    EXPECT_EQ(MjPortraitOfBody(131), 8);
    EXPECT_EQ(MjPortraitOfBody(77), 1);
}

TEST_F(MjTableTest, ActivatedItemsAreRefusedThroughTheMall) {
    struct Case {
        uint16_t id, value;
        uint8_t byte;
        bool refused;
    };
    for (const Case& c : std::vector<Case>{{11178, 0x0003, 0xE8, false},
                                           {11178, 0x0007, 0xE8, false},
                                           {11178, 0x0002, 0xE8, true},
                                           {26098, 1000, 0, false},
                                           {26098, 0x07E8, 0, true},
                                           {30001, 0x0007, 0x11, false}}) {
        log.notes.clear();
        EXPECT_EQ(client.Context().Mall().RejectActivatedItem(c.id, static_cast<int16_t>(c.value), c.byte), c.refused) << c.id;
        EXPECT_EQ(log.notes, c.refused ? std::vector<ByteString>{"该物品已启用，无法执行此动作"} : std::vector<ByteString>{});
    }
}

TEST_F(MjTableTest, TheStopwatchAnswersOncePerIntervalWithoutCatchingUp) {
    UVOTime watch;
    watch.Start();
    EXPECT_TRUE(watch.Passed(0));
    // Polled each frame (Start, then Passed): false until the interval has passed since the
    // mark, then true once; the next frame's Start sets a new mark.
    std::vector<bool> answers;
    for (int i = 0; i < 6; ++i) {
        clock.AdvanceMs(i == 1 ? 5000 : 20);  // one long pause: no burst of trues after it
        watch.Start();
        answers.push_back(watch.Passed(1000));
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false, false, false, false}));
    // Without a Start between them, every Passed in the same frame answers true.
    clock.AdvanceMs(1000);
    EXPECT_TRUE(watch.Passed(1000));
    EXPECT_TRUE(watch.Passed(1000));
}

// The table drawn with the demo's pictures (each suit its own colour) and the coded font.
class MjScreenTest : public MjTableTest {
protected:
    MjScreenTest() {
        std::vector<ArchiveEntry> entries;
        demo::AppendMahjongPictures(entries);
        std::filesystem::create_directories(dir.path() / "pic");
        std::filesystem::create_directories(dir.path() / "FightPic");
        EXPECT_TRUE(WriteArchive(dir.path() / "pic" / "MavGame4.mrg", entries));
        EXPECT_TRUE(WriteArchive(dir.path() / "FightPic" / "FightPic.mrg", {{"arrow1", PointerSheet()}}));
        SetDataRoots(dir.path(), dir.path());
        LoadCodedFont();
        oldRenderer = std::move(ChineseRenderer());
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);
    }
    ~MjScreenTest() override {
        ChineseRenderer() = std::move(oldRenderer);
        SetDataRoots(oldData, oldClient);
    }
    static std::string PointerSheet() {
        return RlePictureEntry(168, 54, {0, demo::DemoMahjong::kPointer}, PackRleRows(168, 54, std::vector<uint8_t>(168 * 54, 1)));
    }
    uint16_t At(int32_t x, int32_t y) const { return work.PixelAt(x, y); }
    // Whether `text` shows in the small font with its top-left at (x, y) in `colour`.
    bool TextAt(int32_t x, int32_t y, const ByteString& text, uint16_t colour) const {
        const TextInk ink = SmallTextInk(text);
        for (const auto& [dx, dy] : ink.ink)
            if (At(x + dx, y + dy) != colour) return false;
        return !ink.ink.empty();
    }

    TempDir dir;
    std::string oldData = DataRoot(), oldClient = ClientRoot();
    std::unique_ptr<Tqo_Chinese> oldRenderer;
};

TEST_F(MjScreenTest, HandsSeatsAndTheTurnClockOnScreen) {
    using M = demo::DemoMahjong;
    Start();
    Deal(B({3, 5, 9, 12, 15, 17, 21, 25, 28, 31, 33, 35, 37}));
    TUVO_Mj& t = *Table();
    Msg(B({61, 1, 60}));
    Msg(B({58, 1, 1, 16}));
    // Two own concealed kongs move the hand 63 x 2 + 10 pixels right; their backs and the
    // kong's face sit in front of it; the drawn tile stands 10 pixels right of the hand.
    t.concealedKongs[1] = {5, 7};
    t.own.hand.resize(7);  // what two kongs leave of the hand
    // Only positions 1 and 2 have players: 3 and 4 show no portrait.
    t.seats[1].playerId = kOwner;
    t.seats[2].playerId = kSecond;
    t.seats[2].portrait = 6;
    t.secondsLeft = 9;
    Frames(1, 20);
    const int32_t hand = 384 + 63 * 2 + 10;
    EXPECT_EQ(At(hand + 10, 407 + 10), M::kSuit[0]) << "the hand's first tile, characters 3";
    EXPECT_EQ(At(hand + 21 * 3 + 10, 417), M::kSuit[1]) << "bamboo 12";
    EXPECT_EQ(At(384 + 10, 417), M::kBack);
    EXPECT_EQ(At(384 + 21 + 10, 417), M::kSuit[0]) << "the first kong's face";
    EXPECT_EQ(At(384 + 63 + 21 * 2 + 10, 417), M::kBack);
    EXPECT_EQ(At(hand - 5, 417), M::kTable);
    const int32_t drawn = hand + 21 * 7 + 10;
    EXPECT_EQ(At(drawn - 5, 417), M::kTable) << "the gap before the drawn tile";
    EXPECT_EQ(At(drawn + 10, 417), M::kSuit[1]);
    EXPECT_EQ(At(drawn + 10, 386 + 13), M::kPointer);
    EXPECT_EQ(At(520 + 13, 332 + 13), M::kPortrait[0]);
    EXPECT_EQ(At(698 + 13, 215 + 13), M::kPortrait[5]);
    EXPECT_EQ(At(520 + 13, 91 + 13), M::kTable);
    EXPECT_EQ(At(340 + 13, 215 + 13), M::kTable);
    EXPECT_TRUE(TextAt(270, 450, "剩余牌数 60张", 0xF800));
    EXPECT_TRUE(TextAt(270, 466, "剩余时间 09秒", 0xFFE0));

    // Three seconds or fewer: the digits turn red inside the yellow frame text.
    t.secondsLeft = 3;
    Frames(1, 20);
    EXPECT_TRUE(TextAt(270, 466, "剩余时间", 0xFFE0));
    EXPECT_TRUE(TextAt(270 + 9 * 8, 466, "03", 0xF800));
    EXPECT_TRUE(TextAt(270 + 11 * 8, 466, "秒", 0xFFE0));
}

// The start screen while the dice roll: the dice frame with rolling faces, the owner's
// active start button in the picture of the chosen script, the countdown.
TEST_F(MjScreenTest, TheStartScreenRollsTheDiceUnderTheScriptsButton) {
    using M = demo::DemoMahjong;
    const int32_t oldType = ChineseType();
    for (const int32_t type : {0, 1}) {
        ChineseType() = type;
        Start();
        Frames(1, 20);
        EXPECT_EQ(At(502 + 29, 260 + 14), type == 0 ? M::kButtonOn[0] : M::kStartTraditional) << type;
        for (const auto& [x, y] : {std::pair{517, 170}, std::pair{485, 218}, std::pair{550, 218}})
            EXPECT_EQ(At(x + 13, y + 5), 0xEF7D) << "a die while rolling, at " << x;
        EXPECT_TRUE(TextAt(490, 300, "倒数: 5 秒", 0xFFE0)) << type;
        scene.CancelSmallGame();
        sent.Clear();
    }
    ChineseType() = oldType;
}

}  // namespace
}  // namespace qc::test
