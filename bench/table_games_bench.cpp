// The table games' rules: Chinese chess positions to depth 4 from the opening (3,290,240;
// goal: under 3 s) and the five-in-a-row test on a full board (goal: under 5 us a call).
#include <benchmark/benchmark.h>

#include "games/board/gobang_rules.h"
#include "games/board/xq_rules.h"
#include "support/xq_perft.h"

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

}  // namespace
