// The paper-cutting game: the stack by N (kept to 1-16), the blade's sweep at 0.56 px per
// ms, the release judged against the stack's edges, the countdown, the guarded result and
// the messages of kinds 51 and 63 three seconds after the outcome.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/game_tick.h"
#include "core/client_context.h"
#include "core/services/own_character_service.h"
#include "base/globals.h"
#include "arcade_fixture.h"
#include "games/arcade/arcade_games.h"
#include "games/arcade/mav_paper.h"
#include "net/qo_comm.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "support/item_table_scope.h"
#include "support/sent_capture.h"
#include "windows/contest_fields.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Records the item uses that the game asks the own character for.
class ItemUseProbe final : public OwnCharacterService {
public:
    explicit ItemUseProbe(std::vector<std::pair<int, int>>& uses) : uses_(uses) {}
    void UseItemAt(int kind, int index, int32_t) override { uses_.push_back({kind, index}); }
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }

private:
    std::vector<std::pair<int, int>>& uses_;
};

struct PaperTest : ArcadeGameTest {
    PaperTest() : ArcadeGameTest(400000) {}
    void Frame(uint32_t ms) {
        Advance(ms);
        game->Run(0, 0);
    }
    // Past the lead-in: the countdown at 60 and input taken.
    void Start() {
        Frame(1001);
        Frame(1001);
        ASSERT_TRUE(game->started);
        ASSERT_EQ(game->countdown, 60);
    }
    // Sweeps the blade to `y` from the top and releases.
    void CutAt(int32_t y) {
        game->bladeY = game->sweepBaseY = TMav_Paper::kTop;
        game->sweepingUp = false;
        game->sweepStamp = now;
        game->MouseDown(0, 0, 0, 0);
        Frame(0);
        game->bladeY = y;
        game->MouseUp(0, 0, 0, 0);
        Frame(1);
    }

    std::unique_ptr<TMav_Paper> game;
};

TEST_F(PaperTest, TheStackByLevel) {
    const struct {
        int32_t n;
        uint16_t thickness;
        int32_t top, bottom;
    } cases[] = {{1, 16, 147, 327}, {10, 7, 192, 282}, {16, 1, 222, 252}, {40, 1, 222, 252}, {0, 16, 147, 327}};
    for (const auto& c : cases) {
        TMav_Paper p(26, c.n);
        EXPECT_EQ(p.thickness, c.thickness) << c.n;
        EXPECT_EQ(p.stackTop, c.top) << c.n;
        EXPECT_EQ(p.stackBottom, c.bottom) << c.n;
        EXPECT_EQ(p.stackSource.Bottom - p.stackSource.Top, c.bottom - c.top) << c.n;
    }
}

TEST_F(PaperTest, TheBladeSweepsAt056PixelsAMillisecondAndTurnsAtTheEnds) {
    game = std::make_unique<TMav_Paper>(26, 1);
    game->MouseDown(0, 0, 0, 0);  // during the lead-in: not held
    EXPECT_FALSE(game->held);
    Start();
    game->MouseDown(0, 0, 0, 0);
    game->sweepStamp = now;
    Frame(100);
    EXPECT_EQ(game->bladeY, 118 + 56);
    Frame(300);
    EXPECT_EQ(game->bladeY, 339);  // past the bottom: turned up
    EXPECT_TRUE(game->sweepingUp);
    Frame(50);
    EXPECT_EQ(game->bladeY, 339 - 28);
}

TEST_F(PaperTest, AReleaseCutsOnTheStackAndLosesBesideIt) {
    game = std::make_unique<TMav_Paper>(6, 1);
    Start();
    // A release without a sweep since the start is not judged.
    game->MouseUp(0, 0, 0, 0);
    Frame(1);
    EXPECT_EQ(game->sheetsLeft, 10);
    CutAt(147 - 7);  // the cutting line exactly on the top
    EXPECT_EQ(game->sheetsLeft, 9);
    EXPECT_EQ(game->stackTop, 163);
    EXPECT_EQ(game->bladeY, 163);  // the line lay above the new top
    CutAt(327 - 7);  // exactly on the bottom
    CutAt(250);
    EXPECT_EQ(game->sheetsLeft, 7);
    CutAt(327 - 6);  // one below the bottom: lost with 3 sheets cut
    EXPECT_TRUE(game->lost);
    EXPECT_EQ(SmallGameResult(), 3);
    EXPECT_TRUE(game->HoldsResult(3));
    EXPECT_FALSE(game->HoldsResult(10));  // a result changed behind the game's back
}

// The end holds only kind 6's result against the guarded copy; the other kinds take the
// result as it stands, so a game master's fixed 10 for kind 26 is not refused.
TEST_F(PaperTest, OnlyKindSixHoldsItsResultAgainstTheGuardedCopy) {
    for (const int32_t kind : {6, 26, 51, 63}) {
        std::unique_ptr<SmallGame> made = CreateArcadeGame(kind);
        game.reset(dynamic_cast<TMav_Paper*>(made.release()));
        ASSERT_NE(game, nullptr) << kind;
        Start();
        CutAt(200);
        CutAt(200);
        CutAt(327 - 6);  // beside the stack: lost with 2 sheets cut
        ASSERT_TRUE(game->lost) << kind;
        ASSERT_EQ(SmallGameResult(), 2) << kind;
        EXPECT_TRUE(game->HoldsResult(2)) << kind;
        EXPECT_EQ(game->HoldsResult(10), kind != 6) << kind;
    }
}

// An event game of kind 26 on the scene controller: ten sheets run the effect's success
// event and fewer its failure event; a game master's end gives 10 whatever was cut, and
// the game's guarded copy does not refuse it.
TEST_F(PaperTest, AnEventGameOfKind26RunsItsOutcomeAndAGameMasterAlwaysSucceeds) {
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commuteGlobal{Commute(), &capture.comm};
    TRud_EventPack pack(false);
    pack.EffectCount = 3;
    pack.EventCount = 3;
    pack.Effect(0).War.SuccessEvent = 2;
    pack.Effect(0).War.FailureEvent = 1;
    pack.Events[1].EffectIndices = {1};
    pack.Events[2].EffectIndices = {2};
    pack.FWaitResult = true;  // the outcome's effects go to the server one by one
    ScopedGlobal<TRud_EventPack*> packGlobal{RudEventPack(), &pack};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    const struct {
        bool master, allCut;
        int32_t event;
    } cases[] = {{false, true, 2}, {false, false, 1}, {true, false, 2}};
    for (const auto& c : cases) {
        role.GameMasterByte = c.master ? 1 : 0;
        Tqo_SceneCtrl scene;
        ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
        scene.SceneMode = 1;
        TRud_Effect& e = scene.QueueEffect(TTouchRecord{TTouchRecord::MapObject, 0, 1, "paper"});
        e.Kind = 26;
        e.Param = 26;
        e.EffectIndex = 0;
        scene.EffectWaiting = true;
        scene.StartEffectGame(scene.Effects.front());
        ASSERT_EQ(scene.SmallGameKind, 26);
        game.reset();
        auto* paper = dynamic_cast<TMav_Paper*>(scene.RunningSmallGame());
        ASSERT_NE(paper, nullptr);
        auto frame = [&](uint32_t ms) {
            Advance(ms);
            scene.UpdateSmallGame();
        };
        frame(1001);
        frame(1001);
        ASSERT_TRUE(paper->started);
        const int32_t cuts = c.allCut ? 10 : 2;
        for (int32_t i = 0; i < cuts; ++i) {
            paper->bladeY = paper->sweepBaseY = paper->stackTop;
            paper->sweepStamp = now;
            paper->sweepingUp = false;
            scene.SmallGameMouseDown(0, 0, 300, 300);
            frame(0);
            scene.SmallGameMouseUp(0, 0, 300, 300);
            frame(1);
        }
        if (!c.allCut) {
            paper->bladeY = paper->sweepBaseY = paper->stackBottom;  // beside the stack
            paper->sweepStamp = now;
            paper->sweepingUp = false;
            scene.SmallGameMouseDown(0, 0, 300, 300);
            frame(0);
            scene.SmallGameMouseUp(0, 0, 300, 300);
            frame(1);
            ASSERT_TRUE(paper->lost);
        }
        ASSERT_EQ(SmallGameResult(), cuts);
        capture.Clear();
        frame(3001);
        ASSERT_EQ(scene.RunningSmallGame(), nullptr);
        std::vector<ByteString> requests;
        for (const ByteString& m : capture.Normal())
            if (static_cast<uint8_t>(m[0]) == 111) requests.push_back(m);
        ASSERT_EQ(requests.size(), 1u) << "master " << c.master << " all cut " << c.allCut;
        // The request ends with the index of the effect it runs (here the event's number).
        const ByteString& r = requests[0];
        EXPECT_EQ(static_cast<uint8_t>(r[r.size() - 2]), c.event) << "master " << c.master << " all cut " << c.allCut;
        Advance(20000);  // the next game's result counts
    }
}

TEST_F(PaperTest, TheCountdownRunningOutLoses) {
    game = std::make_unique<TMav_Paper>(26, 1);
    Start();
    CutAt(200);
    for (int i = 0; i < 61; ++i) Frame(1001);
    EXPECT_EQ(game->countdown, -1);
    EXPECT_TRUE(game->lost);
    EXPECT_EQ(SmallGameResult(), 1);
}

TEST_F(PaperTest, KindsFiftyOneAndSixtyThreeSendTheirResultThreeSecondsAfter) {
    ItemTableScope items{29100};
    items.Add(58664, 20);
    std::vector<std::pair<int, int>> uses;
    client.Context().ownCharacter.Own(std::make_unique<ItemUseProbe>(uses));
    const struct {
        int32_t kind;
        uint8_t mode;
        bool win;
        const char* sent;
        size_t size;
    } cases[] = {
        {51, 0, true, "\x9b\x37\x01", 3},
        {51, 0, false, "\x9b\x37\x02", 3},
        {63, 3, false, "\x31\x7c\x05\x00\x06\x00\x07\x00\x01", 9},
        {63, 3, true, "\x31\x7c\x05\x00\x06\x00\x07\x00\x00", 9},
        {63, 1, true, "", 0},
        {26, 3, true, "", 0},
    };
    for (const auto& c : cases) {
        SentCapture capture;
        ScopedGlobal<Tqo_Commute*> commuteGlobal{Commute(), &capture.comm};
        ScopedGlobal<ControlBarContestFields> contest{ControlBarContest(), ControlBarContestFields{c.mode, {5, 6, 7}}};
        Tqo_Role role;
        ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
        ASSERT_TRUE(role.AddItem(58664, 0, 1, 0));
        Tqo_SceneCtrl scene;
        ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
        scene.SceneMode = 1;
        ASSERT_TRUE(scene.StartSmallGame(c.kind, std::make_unique<TMav_Paper>(c.kind, 1)));
        auto* paper = dynamic_cast<TMav_Paper*>(scene.RunningSmallGame());
        ASSERT_NE(paper, nullptr);
        paper->endStamp = now;
        if (c.win) paper->sheetsLeft = 0;
        else paper->lost = true;
        capture.Clear();
        now += 3000;
        SetTickNow(now);
        scene.UpdateSmallGame();
        ASSERT_NE(scene.RunningSmallGame(), nullptr);
        now += 1;
        SetTickNow(now);
        scene.UpdateSmallGame();
        EXPECT_EQ(scene.RunningSmallGame(), nullptr);
        std::vector<ByteString> results;
        for (const ByteString& m : capture.Normal())
            if (static_cast<uint8_t>(m[0]) == 0x31 || static_cast<uint8_t>(m[0]) == 0x9b) results.push_back(m);
        if (c.size == 0) {
            EXPECT_TRUE(results.empty()) << c.kind;
        } else {
            ASSERT_EQ(results.size(), 1u) << c.kind;
            EXPECT_EQ(results[0], ByteString(c.sent, c.size)) << c.kind;
        }
        // Kind 51 uses the first entry of item 58664 in bag 3.
        const std::vector<std::pair<int, int>> expected =
            c.kind == 51 ? std::vector<std::pair<int, int>>{{3, 0}} : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(uses, expected) << c.kind;
        uses.clear();
    }
}

}  // namespace
}  // namespace qc::test
