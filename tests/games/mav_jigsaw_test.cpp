// The jigsaw: grids and time by kind, a tray piece onto a full or an empty cell, a board
// piece moved or swapped, the next picture keeping the earlier order first, the time
// running across pictures, kind 50's item used on a win only, and the grid lines drawn
// over the finished (tinted) scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "arcade_fixture.h"
#include "core/client_context.h"
#include "core/services/own_character_service.h"
#include "engine/picture/plain_pic.h"
#include "platform/surface.h"
#include "games/arcade/mav_jigsaw.h"
#include "scene/qo_scenectrl.h"
#include "support/item_table_scope.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Records the item uses that the game asks the own character for.
class JigsawItemProbe final : public OwnCharacterService {
public:
    explicit JigsawItemProbe(std::vector<std::pair<int, int>>& uses) : uses_(uses) {}
    void UseItemAt(int kind, int index, int32_t) override { uses_.push_back({kind, index}); }
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }

private:
    std::vector<std::pair<int, int>>& uses_;
};

struct JigsawTest : ArcadeGameTest {
    JigsawTest() : ArcadeGameTest(300000) {}
    void Make(int32_t kind) {
        game = std::make_unique<TMav_Jigsaw>(kind);
        game->Shuffle();
    }
    // The screen points of tray slot k and board cell j.
    std::pair<int32_t, int32_t> Slot(int32_t k) const {
        return {k % game->cols * game->pieceW + 354 + 1, k / game->cols * game->pieceH + 4 + 1};
    }
    std::pair<int32_t, int32_t> Cell(int32_t j) const {
        return {j % game->cols * game->pieceW + 34 + 1, j / game->cols * game->pieceH + 4 + 1};
    }
    void Drag(std::pair<int32_t, int32_t> from, std::pair<int32_t, int32_t> to) {
        game->MouseDown(0, 0, from.first, from.second);
        game->MouseUp(0, 0, to.first, to.second);
    }
    // Puts tray slot k's piece onto the cell of its number.
    void PlaceSlot(int32_t k) { Drag(Slot(k), Cell(game->trayOrder[static_cast<size_t>(k)])); }
    std::unique_ptr<TMav_Jigsaw> game;
};

TEST_F(JigsawTest, GridsAndTimeByKind) {
    const struct {
        int32_t kind, pieces, w, h, cols, rows, seconds, pictureNo;
    } rows[] = {{24, 50, 64, 48, 5, 10, 300, 1}, {33, 32, 80, 60, 4, 8, 180, 3}, {34, 48, 40, 80, 8, 6, 240, 3},
                {35, 64, 40, 60, 8, 8, 600, 3},  {50, 32, 80, 60, 4, 8, 180, 3}};
    for (const auto& r : rows) {
        Make(r.kind);
        EXPECT_EQ(game->pieceCount, r.pieces) << r.kind;
        EXPECT_EQ(game->pieceW, r.w) << r.kind;
        EXPECT_EQ(game->pieceH, r.h) << r.kind;
        EXPECT_EQ(game->cols * game->rows, r.pieces) << r.kind;
        EXPECT_EQ(game->cols, r.cols) << r.kind;
        EXPECT_EQ(game->secondsLeft, r.seconds) << r.kind;
        EXPECT_EQ(game->pictureNo, r.pictureNo) << r.kind;
        EXPECT_EQ(game->trayOrder.size(), static_cast<size_t>(r.pieces));
        EXPECT_EQ(game->previewNames[1].substr(1, 1), "S");
    }
}

TEST_F(JigsawTest, TrayPiecesGoOnlyToEmptyCellsAndBoardPiecesMoveOrSwap) {
    Make(33);
    const uint8_t first = game->trayOrder[0], second = game->trayOrder[1];
    Drag(Slot(0), Cell(5));
    EXPECT_TRUE(game->board[5].present);
    EXPECT_EQ(game->board[5].number, first);
    EXPECT_FALSE(game->tray[first].present);
    // Onto the full cell, or off the board: the piece stays in the tray.
    Drag(Slot(1), Cell(5));
    Drag(Slot(1), {700, 300});
    EXPECT_TRUE(game->tray[second].present);
    EXPECT_EQ(game->board[5].number, first);
    EXPECT_EQ(game->pickedSlot, -1);
    // A board piece dropped on an empty cell moves there; on a full one the two swap.
    Drag(Cell(5), Cell(9));
    EXPECT_FALSE(game->board[5].present);
    EXPECT_EQ(game->board[9].number, first);
    Drag(Slot(1), Cell(2));
    Drag(Cell(9), Cell(2));
    EXPECT_EQ(game->board[2].number, first);
    EXPECT_EQ(game->board[9].number, second);
    // The piece keeps its own part of the picture wherever it lies.
    EXPECT_EQ(game->board[2].source, game->tray[first].source);
    // A board piece and a tray piece held at once (the first press had no release): the
    // release puts the tray piece on the empty cell, then swaps that cell with the held
    // board cell; both are let go.
    const uint8_t third = game->trayOrder[2];
    game->MouseDown(0, 0, Cell(2).first, Cell(2).second);
    game->MouseDown(0, 0, Slot(2).first, Slot(2).second);
    game->MouseUp(0, 0, Cell(7).first, Cell(7).second);
    EXPECT_EQ(game->board[2].number, third);
    EXPECT_EQ(game->board[7].number, first);
    EXPECT_FALSE(game->tray[third].present);
    EXPECT_EQ(game->pickedSlot, -1);
    EXPECT_EQ(game->pickedCell, -1);
}

TEST_F(JigsawTest, TheSecondPictureKeepsTheEarlierOrderFirstAndTheTimeRunsOn) {
    Make(24);
    const std::vector<uint8_t> order = game->trayOrder;
    Advance(1001);
    game->Run(0, 0);
    EXPECT_EQ(game->secondsLeft, 299);
    for (int32_t k = 0; k < 50; ++k) PlaceSlot(k);
    EXPECT_EQ(game->pictureNo, 2);
    EXPECT_EQ(game->pieceCount, 75);
    ASSERT_EQ(game->trayOrder.size(), 75u);
    EXPECT_TRUE(std::equal(order.begin(), order.end(), game->trayOrder.begin()));
    EXPECT_EQ(game->secondsLeft, 299);
    // Running out on picture 2 loses; the end comes 3 s later.
    game->secondsLeft = 1;
    Advance(1001);
    game->Run(0, 0);
    EXPECT_TRUE(game->lost);
    Drag(Slot(0), Cell(0));
    EXPECT_FALSE(game->board[0].present);  // nothing moves once lost
    Advance(3001);
    game->Run(0, 0);
    EXPECT_TRUE(game->endDue);
}

TEST_F(JigsawTest, KindFiftyUsesItsItemOnAWinOnly) {
    ItemTableScope items{29100};
    items.Add(58464, 20);
    std::vector<std::pair<int, int>> uses;
    client.Context().ownCharacter.Own(std::make_unique<JigsawItemProbe>(uses));
    for (const bool win : {false, true}) {
        Make(50);
        uses.clear();
        Tqo_Role role;
        ScopedGlobal<Tqo_Role*> own{OwnRole(), &role};
        ASSERT_TRUE(role.AddItem(58464, 0, 1, 0));
        if (win) {
            for (int32_t k = 0; k < 32; ++k) PlaceSlot(k);
            EXPECT_TRUE(game->won);
        } else {
            game->lost = true;
        }
        Advance(4001);
        game->Run(0, 0);
        ASSERT_TRUE(game->endDue);
        SmallGameResult() = 7;
        Tqo_PlainPic work;
        work.SetSize(800, 600);
        game->Draw(work, 0, 0);
        EXPECT_EQ(SmallGameResult(), win ? 1 : 0);
        const std::vector<std::pair<int, int>> expected = win ? std::vector<std::pair<int, int>>{{3, 0}}
                                                              : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(uses, expected);
    }
}

// The scene controller draws the game, lights and tints the picture, then lets the game
// draw its grid over it: at night on a map with day and night the pieces take the tint,
// the lines keep their pure green and red.
TEST_F(JigsawTest, TheGridLinesLieOverTheTintedScene) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    scene.CurrentMapId = 9001;
    scene.SceneMode = 1;
    ASSERT_TRUE(scene.StartSmallGame(33, std::make_unique<TMav_Jigsaw>(33)));
    auto* jigsaw = dynamic_cast<TMav_Jigsaw*>(scene.RunningSmallGame());
    ASSERT_NE(jigsaw, nullptr);
    jigsaw->Shuffle();  // 4 x 8 pieces of 80 x 60
    scene.LightLevel = 22;
    scene.TintColour = 0x0065;
    platform::Surface surface(800, 600);
    scene.DrawScene(surface);
    platform::LockedPixels px;
    ASSERT_TRUE(surface.Lock(px));
    const int32_t row = px.pitch / 2;
    auto at = [&](int32_t x, int32_t y) { return px.pixels[y * row + x]; };
    EXPECT_NE(at(100, 30), 0);                 // inside a board cell: the tint shows
    EXPECT_EQ(at(100, 4 + 60), 0x0400);        // a board row line
    EXPECT_EQ(at(34 + 80, 200), 0x0400);       // a board column line
    EXPECT_EQ(at(500, 4 + 120), 0xF800);       // a tray row line
    EXPECT_EQ(at(354 + 160, 300), 0xF800);     // a tray column line
    surface.Unlock();
    scene.EndSmallGame();
}

}  // namespace
}  // namespace qc::test
