// Sieges: the grid marks with the cursor over the visible cells of a 251 x 251 battle
// ground (every cell passable, a third of them marked), and the towers and traps of
// 1,500 structures in one tick. Goals: under 1.5 ms a frame for the marks, under 0.5 ms a
// tick for the towers and traps.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/random.h"
#include "battle/marks/cell_marks.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/war_structures.h"
#include "battle/view/battle_pictures.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "support/picture_writer.h"

namespace {

// Makes a sheet of 96-pixel-wide columns, each in its own colour, with every fifth pixel along a
// row at index 0. In row 0, x = 200 gives index 0, while x = 201 lies in column 2 and gives index
// 3, colour 0x18C3.
std::unique_ptr<qc::Tqo_Mem8bit> SiegeBenchSheet(int columns, int height) {
    const int w = 96 * columns;
    std::vector<uint8_t> idx(static_cast<size_t>(w * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; ++x) idx[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>((x + y) % 5 == 0 ? 0 : 1 + x / 96);
    std::vector<uint16_t> palette{0};
    for (int c = 0; c < columns; ++c) palette.push_back(static_cast<uint16_t>(0x0841 * (c + 1)));
    const std::string entry = qc::test::RlePictureEntry(w, height, palette, qc::test::PackRleRows(w, height, idx));
    auto sheet = std::make_unique<qc::Tqo_Mem8bit>();
    sheet->LoadFromBytes(reinterpret_cast<const uint8_t*>(entry.data()), entry.size());
    return sheet;
}

std::unique_ptr<qc::TJq_Fight> SiegeBenchGrid(uint8_t kind, int32_t map) {
    auto f = std::make_unique<qc::TJq_Fight>();
    // The highest cell index, not the count: cells run from 0 to 250 on both axes, hence the
    // inclusive loops.
    f->GridSize = 250;
    f->FightKind = kind;
    f->WarMapId = map;
    for (int y = 0; y <= 250; ++y)
        for (int x = 0; x <= 250; ++x) {
            f->Flags(x, y) = qc::CellFlagWord{1, 0, static_cast<uint8_t>((x + y) % 17 == 0), 1};
            qc::GridCell& c = f->Cell(x, y);
            // A diamond layout: one step in x moves 48 right and 16 down, one step in y 48 left
            // and 16 down. The offsets put cell (100, 100), where the own fighter stands, at (400,
            // 200), inside the 800 x 600 frame; most cells fall outside it.
            c.BaseX = 48 * (x - y) + 400, c.BaseY = 16 * (x + y) - 3000;
            // The three marks overlap on purpose-made patterns: a third of the cells, about five
            // ninths (x or y divisible by 3) and a seventh. Cell (3, 9) carries all three.
            c.MoveMark = (x + y) % 3 == 0;
            c.AttackMark = (x * y) % 3 == 0;
            c.AreaMark = (x + 2 * y) % 7 == 0;
        }
    qc::Human& own = f->S1(0);
    own.Present = own.Arrived = 1;
    own.Camp = 1;
    own.CellX = own.CellY = 100;
    own.MoveRange = 5;
    f->Command.PendingCommand = 2;
    // The selected cell is the own fighter's neighbour, one step away and so within its MoveRange
    // of 5.
    f->SelectedCellX = 101, f->SelectedCellY = 100;
    return f;
}

void BM_SiegeGridMarksWithCursor(benchmark::State& state) {
    auto f = SiegeBenchGrid(5, static_cast<int32_t>(state.range(0)));
    // The search list is empty because the pictures are assigned directly below.
    qc::PictureSearchList none{};
    qc::BattlePictures pics;
    pics.Chip2 = std::make_unique<qc::TMyImage>("Chip2", none);
    pics.Chip2->Picture = SiegeBenchSheet(10, 82);
    pics.Chip2g = std::make_unique<qc::TMyImage>("Chip2g", none);
    pics.Chip2g->Picture = SiegeBenchSheet(1, 33);
    qc::Tqo_PlainPic target;
    target.SetSize(800, 600);
    f->CtrlHeld = 1;
    for (auto _ : state) {
        // The marks go first so that the cursor is drawn over them.
        qc::DrawCellMarks(*f, pics, target);
        qc::DrawCellCursor(*f, pics, target);
        benchmark::DoNotOptimize(target.Pixels()[300 * 800 + 400]);
    }
}
// The siege map 9606 with its closed cells, and an ordinary map.
BENCHMARK(BM_SiegeGridMarksWithCursor)->Arg(9606)->Arg(7)->Unit(benchmark::kMicrosecond);

// Discards what the rules report, so the timing covers the rules and not the handling of their
// results.
void SiegeBenchSink(uint8_t, uint8_t, int32_t) {}

void BM_TowersAndTrapsOf1500Structures(benchmark::State& state) {
    auto f = SiegeBenchGrid(5, 9606);
    f->NpcHost = 1;
    for (int32_t i = 0; i < 1500; ++i) {
        qc::WarStructure& s = f->Structure(i);
        const bool tower = i % 3 == 0;
        s.Used = 1;
        // The three ids take turns, so each has 500 structures. The tower test picks every third
        // one, which is why LiveTowerCount is set to 500 below.
        s.NpcId = static_cast<uint16_t>(tower ? 45025 : (i % 3 == 1 ? 46001 : 45001));
        s.Piece = static_cast<uint16_t>(i + 1);
        s.UniqueId = s.Piece + i * 100000 + 200000000;
        // Forty to a row, 5 columns and 3 rows apart, so the 2 x 2 footprints never touch. The
        // last one, 1499, is at row 121, column 105, well inside the grid.
        s.Row = static_cast<uint16_t>(10 + (i / 40) * 3), s.Column = static_cast<uint16_t>(10 + (i % 40) * 5);
        s.Height = s.Width = 2;
        s.Camp = 1;
    }
    f->StructureCount = 1500;
    f->LiveTowerCount = 500;
    for (int32_t e = 0; e < 200; ++e) {
        qc::Human& h = f->Display(e);
        h.Present = 1, h.Camp = 2, h.FighterId = 100000000 + e;
        // Rows 10 to 129 and columns 10 to 209 fit the 8-bit fields and spread the fighters of
        // camp 2 among the structures of camp 1. Fighter 30 stands at row 40, column 20.
        h.CellY = static_cast<uint8_t>(10 + e % 120), h.CellX = static_cast<uint8_t>(10 + (e * 7) % 200);
    }
    f->ActiveSlots = 200;
    // A fixed seed gives each run the same sequence of random numbers.
    qc::ScopedRandom random(7);
    for (auto _ : state) {
        // Clears what the last tick left in ActionState, so that each pass starts with the
        // structures in the same action state. This reset is part of the measured time.
        for (int32_t i = 0; i < 1500; ++i) f->Structure(i).ActionState = 0;
        qc::RunTowers(*f, &SiegeBenchSink);
        // Ten of the 200 fighters, every twentieth, test the traps at their own cell in each tick.
        for (int32_t e = 0; e < 200; e += 20) {
            const qc::Human& h = f->Display(e);
            qc::SpringTraps(*f, h.CellY, h.CellX, h.Camp, &SiegeBenchSink);
        }
        benchmark::DoNotOptimize(f->TowerTarget);
    }
}
BENCHMARK(BM_TowersAndTrapsOf1500Structures)->Unit(benchmark::kMicrosecond);

}  // namespace
