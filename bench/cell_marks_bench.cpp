// Move, range and area marks of one command around the own fighter in the middle of a
// 251 x 251 battle ground with obstacles, and the formation layout of a 5 x 5 square.
// Goal: under 1 ms for one command's marks on one core.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/formation/formations.h"
#include "battle/marks/cell_marks.h"
#include "battle/marks/grid_links.h"
#include "battle/record/jq_fight.h"

namespace {

// The zone move rule does nothing here, so the run measures the marks alone.
struct QuietLinks : qc::BattleGridLinks {
    void ApplyZoneMoveRule(int32_t, int32_t) override {}
};
QuietLinks quietLinks;

std::unique_ptr<qc::TJq_Fight> MarksBenchGrid() {
    auto f = std::make_unique<qc::TJq_Fight>();
    f->GridSize = 250;
    for (int y = 0; y <= 250; ++y)
        for (int x = 0; x <= 250; ++x) {
            f->Flags(x, y) = qc::CellFlagWord{static_cast<uint8_t>((x * 7 + y * 3) % 11 != 0), 0, 0, 1};
            qc::GridCell& c = f->Cell(x, y);
            const int d = (x > 125 ? x - 125 : 125 - x) + (y > 125 ? y - 125 : 125 - y);
            c.StepDistance = c.RangeDistance = static_cast<uint16_t>(d > 99 ? 99 : d);
            c.ObstacleKind = static_cast<uint8_t>((x + y) % 13 == 0 ? 3 : 0);
            c.BaseX = 48 * (x - y), c.BaseY = 16 * (x + y);
        }
    qc::Human& own = f->S1(0);
    own.Present = own.Arrived = 1;
    own.Camp = 1;
    own.CellX = own.CellY = 125;
    own.MoveRange = 10, own.AttackRange = 10, own.ActionArea = 3;
    f->SelectedCellX = 128, f->SelectedCellY = 124;
    f->Side1Count = 1;
    qc::SetGridLinks(&quietLinks);
    return f;
}

void BM_MoveRangeAreaMarks(benchmark::State& state) {
    auto f = MarksBenchGrid();
    f->Command.PendingCommand = static_cast<uint8_t>(state.range(0));
    for (auto _ : state) {
        qc::MarkRangeCells(*f, 1, 0);
        qc::MarkRangeCells(*f, 2, 0);
        qc::MarkRangeCells(*f, 5, 0);
        qc::MarkRangeCells(*f, 3, 0);
        benchmark::DoNotOptimize(f->Cell(128, 124).AreaMark);
    }
}
BENCHMARK(BM_MoveRangeAreaMarks)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_FormationLayout(benchmark::State& state) {
    auto f = MarksBenchGrid();
    qc::Human& own = f->S1(0);
    own.Facing = 2;
    for (auto _ : state) {
        own.FormationValue = 230601;
        qc::MarkRangeCells(*f, 4, 0);
        own.FormationValue = 0;
        qc::MarkRangeCells(*f, 4, 0);
        benchmark::DoNotOptimize(f->Cell(125, 125).PulseMark);
    }
}
BENCHMARK(BM_FormationLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
