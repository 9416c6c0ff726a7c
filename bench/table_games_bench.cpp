// The table games' rules: Chinese chess positions to depth 4 from the opening (3,290,240;
// goal: under 3 s) and the five-in-a-row test on a full board (goal: under 5 us a call);
// and a frame of each lobby table in play, drawn with the demo's pictures (goal: under
// 1 ms): Go and five in a row with half the board filled, Chinese chess from the opening
// with a piece picked up, chess-mahjong with full hands, wall and pile, and the card game
// with full hands and every seat's last play.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "base/globals.h"
#include "demo_tables.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "games/board/gobang_rules.h"
#include "games/board/tb_gobang.h"
#include "games/board/tb_gogame.h"
#include "games/board/xq_rules.h"
#include "games/board/zil_chessman.h"
#include "games/tables/lix_chessmj.h"
#include "games/tables/lix_poker.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/xq_perft.h"
#include "ui/menu_handler.h"

namespace {

void BM_ChessPositionsDepth4(benchmark::State& state) {
    for (auto _ : state) {
        qc::Tzil_ChessBoard board;
        qc::test::XqPerft perft;
        const uint64_t n = perft.Count(board, 4);
        if (n != 3290240u) state.SkipWithError("wrong position count");
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ChessPositionsDepth4)->Unit(benchmark::kMillisecond);

void BM_FindFiveFullBoard(benchmark::State& state) {
    // A full board without five in a row in any line: pairs of colours in a shifting
    // pattern, so every window is scanned to its end.
    qc::GoBangColours cells{};
    for (int c = 0; c < 19; ++c)
        for (int r = 0; r < 19; ++r) cells[static_cast<std::size_t>(c * 19 + r)] = static_cast<uint8_t>(((c + 2 * r) / 2) % 2 + 1);
    int32_t column = 0;
    for (auto _ : state) {
        const auto found = qc::FindFive(cells, column, 9, 1);
        benchmark::DoNotOptimize(found);
        column = (column + 1) % 19;
    }
}
BENCHMARK(BM_FindFiveFullBoard);

// The boards' and the four-seat tables' pictures from the demo generator under a fresh
// data root, a client context, a menu handler and an 800 x 600 work picture.
struct BoardFrameScene {
    BoardFrameScene() {
        std::filesystem::create_directories(dir.path() / "pic");
        std::vector<qc::test::ArchiveEntry> sprites;
        qc::demo::AppendBoardTablePictures(sprites);
        qc::test::WriteArchive(dir.path() / "pic" / "MavGame4.mrg", sprites);
        std::string error;
        qc::demo::WriteTableGamePictures(dir.path(), error);
        qc::SetDataRoots(dir.path(), dir.path());
        work.SetSize(800, 600);
        handler.MouseX = 355;
        handler.MouseY = 115;
    }
    // Stones on every other point, black and white by turns.
    template <class Cells>
    static void HalfFill(Cells& cells) {
        for (std::size_t i = 0; i < cells.size(); i += 2) cells[i] = static_cast<uint8_t>(i / 2 % 2 + 1);
    }
    qc::test::TempDir dir;
    qc::ScopedGlobal<std::string> dataRoot{qc::DataRoot(), qc::DataRoot()};
    qc::ScopedGlobal<std::string> clientRoot{qc::ClientRoot(), qc::ClientRoot()};
    qc::test::TestClient client;
    qc::Tqo_PlainPic work;
    qc::ScopedGlobal<qc::Tqo_PlainPic*> workGlobal{qc::WorkPic(), &work};
    qc::Tqo_MenuHandler handler;
    qc::ScopedGlobal<qc::Tqo_MenuHandler*> handlerGlobal{qc::MenuHandler(), &handler};
};

void BM_GoTableFrame(benchmark::State& state) {
    BoardFrameScene scene;
    qc::TB_GoGame table;
    table.box.Visible = false;
    BoardFrameScene::HalfFill(table.cells);
    for (auto _ : state) {
        table.Draw(scene.work, 355, 115);
        benchmark::DoNotOptimize(scene.work.Pixels());
    }
}
BENCHMARK(BM_GoTableFrame)->Unit(benchmark::kMicrosecond);

void BM_GoBangTableFrame(benchmark::State& state) {
    BoardFrameScene scene;
    qc::TB_GoBang table;
    BoardFrameScene::HalfFill(table.cells);
    for (auto _ : state) {
        table.Draw(scene.work, 355, 115);
        benchmark::DoNotOptimize(scene.work.Pixels());
    }
}
BENCHMARK(BM_GoBangTableFrame)->Unit(benchmark::kMicrosecond);

void BM_ChessTableFrame(benchmark::State& state) {
    BoardFrameScene scene;
    qc::Tzil_ChessMan table;
    // The own chariot picked up and dragged under the mouse, its ring with it.
    table.PieceRec(7).Dragged = table.PieceRec(7).Highlighted = 1;
    table.SelectedId = 7;
    for (auto _ : state) {
        table.Draw(scene.work, 355, 115);
        benchmark::DoNotOptimize(scene.work.Pixels());
    }
}
BENCHMARK(BM_ChessTableFrame)->Unit(benchmark::kMicrosecond);

void BM_ChessMjTableFrame(benchmark::State& state) {
    BoardFrameScene scene;
    qc::TLix_ChessMJ table;
    table.state = 3;
    for (int s = 1; s <= 4; ++s) {
        table.seats[static_cast<std::size_t>(s)].Hand = {1, 2, 3, 7};
        table.seats[static_cast<std::size_t>(s)].Fifth = 1;
    }
    table.seats[1].Fifth = 14;
    table.wallCount = 16;
    for (int32_t i = 0; i < 16; ++i) table.pile.Add(i % 14 + 1);
    for (auto _ : state) {
        table.Draw(scene.work, 355, 115);
        benchmark::DoNotOptimize(scene.work.Pixels());
    }
}
BENCHMARK(BM_ChessMjTableFrame)->Unit(benchmark::kMicrosecond);

void BM_PokerTableFrame(benchmark::State& state) {
    BoardFrameScene scene;
    qc::TLix_Poker table;
    table.state = 3;
    for (int s = 1; s <= 4; ++s) {
        qc::PokerSeat& seat = table.seats[static_cast<std::size_t>(s)];
        for (std::size_t j = 0; j < seat.Cards.size(); ++j) seat.Cards[j] = static_cast<uint8_t>(13 * (s - 1) + j + 1);
        seat.LastPlayed = {1, 14, 27, 40, 2};
        seat.LastPlayedCount = 5;
    }
    for (auto _ : state) {
        table.Draw(scene.work, 355, 115);
        benchmark::DoNotOptimize(scene.work.Pixels());
    }
}
BENCHMARK(BM_PokerTableFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
