// Drawing 500 fighters of a battle (250 a side, NPC sprites of 8 directions, spread over
// the screen): the depth sort and each entry's figure, marks and overlays, side by side
// with memcpy of the same sprite rows. Goal: under 3 ms a frame on one core. And the
// labels of the same 500 fighters (status lines and life texts in the tiny font): goal
// under 2 ms a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/rules/battle_grid.h"
#include "battle/view/fighter_draw.h"
#include "battle/view/fighter_labels.h"
#include "engine/archive/data_root.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/npc_table.h"
#include "platform/files.h"
#include "battle/battle_module.h"
#include "support/archive_writer.h"
#include "support/sprite_writer.h"
#include "support/temp_dir.h"
#include "support/tiny_font.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"

namespace {

using namespace qc;

// A fixture builds a whole battle in a temporary data directory and points the program's globals
// at it; two benchmarks then draw from it frame after frame, one the figures, the other the text
// lines. The display list is built only once the cells, the fighters and the side counts are in
// place. All of this setup stays outside the timed loops. The third benchmark needs no fixture and
// only shares the sprite size set here.
constexpr int kW = 60, kH = 100;

struct BenchFighters {
    BenchFighters() {
        SetDataRoots(dir.path(), dir.path());
        platform::CreateDirs(dir.path() / "role");
        platform::CreateDirs(dir.path() / "dat");
        platform::CreateDirs(dir.path() / "pic");
        platform::WriteFileReplacing(dir.path() / "role" / "girl.pal", "");
        platform::WriteFileReplacing(dir.path() / "role" / "boy01.pal", "");
        platform::WriteFileReplacing(dir.path() / "role" / "boy02.pal", "");
        platform::WriteFileReplacing(dir.path() / "dat" / "item3.dat", "x");
        // The entry's name carries the number 10001, which the NPC record below must repeat. The
        // two offsets come to -30 and -90 for a 60 x 100 sprite.
        test::WriteArchive(dir.path() / "role" / "NPC.mrg",
                           {{"role\\10001s.cp", test::UniformSpriteEntry(test::RampPalette(0x2000), 8, -kW / 2,
                                                                         -kH + 10, kW, kH)}});
        role = std::make_unique<Tmainrole>();
        role->SetBudgets(SpriteBudgetsOfClass(0));
        MainRole() = role.get();
        // The NPC table is global, so its contents are kept here and put back by the destructor;
        // in between it holds blank records except number 3.
        savedNpcs = NpcTable();
        NpcTable().assign(kNpcTableSize, NpcRd{});
        // The sprite number is stored low byte first: 10001 is 0x2711, so byte 25 gets 0x11 and
        // byte 26 gets 0x27.
        NpcTable()[3].Bytes[25] = 10001 & 0xFF;
        NpcTable()[3].Bytes[26] = 10001 >> 8;
        context.battle.Own(std::make_unique<JqBattleService>());
        jq.BattleType = 4;
        jq.EnterFightMode();
        f = jq.Fight();
        f->MapWidth = 1600;
        f->MapHeight = 1200;
        f->GridOriginX = 800 - 96;
        f->GridOriginY = -600;
        f->GridSize = 60;
        f->ViewX = -400;
        f->ViewY = 150;
        for (int y = 0; y <= 60; ++y)
            for (int x = 0; x <= 60; ++x) {
                // A diamond grid: a step in x moves 48 right and 16 down, a step in y 48 left and
                // 16 down. Cell (23, 21) lands at 704 + 96 = 800 and -600 + 704 = 104.
                f->Cell(x, y).ScreenX = f->GridOriginX + 48 * (x - y);
                f->Cell(x, y).ScreenY = f->GridOriginY + 16 * (x + y);
            }
        for (int side = 1; side <= 2; ++side)
            for (int i = 0; i < 250; ++i) {
                Human& h = f->Side(side, i);
                h.Present = 1;
                // Ids must differ across both sides: fighter 3 of side 1 gets 100300001, its
                // counterpart on side 2 gets 100300002.
                h.FighterId = 100000000 + i * 100000 + side;
                h.CharId = 1000 + i;
                h.NpcIndex = 3;
                h.Life = 100;
                h.Facing = static_cast<uint8_t>(i % 8);
                h.AnimFrame = static_cast<uint8_t>(i % 8);
                h.ActionState = 0;
                // Both coordinates repeat every 25 fighters and stay within 20 to 44, so each side
                // fills 25 cells with ten fighters apiece, and the two sides share no cell.
                h.CellX = static_cast<uint8_t>(20 + (i * 7 + side * 3) % 25);
                h.CellY = static_cast<uint8_t>(20 + (i * 11 + side) % 25);
                PlaceFighterOnCell(*f, h);
            }
        f->Side1Count = 250;
        f->Side2Count = 250;
        BuildFighterDisplayList(*f);
        frame.SetSize(800, 600);
    }
    ~BenchFighters() {
        // Clears the global before the member that owns the object is destroyed, so it is not left
        // dangling.
        MainRole() = nullptr;
        NpcTable() = savedNpcs;
    }
    // Member order matters: the log sink comes first and so outlasts the rest, while the scoped
    // entries follow what they refer to and are undone before it goes.
    ScopedLogSink quiet{[](LogLevel, std::string_view) {}};
    test::TempDir dir;
    std::unique_ptr<Tmainrole> role;
    std::vector<NpcRd> savedNpcs;
    ClientContext context;
    ScopedContext scope{context};
    TJq jq;
    ScopedGlobal<TJq*> useJq{Jq(), &jq};
    TJq_Fight* f = nullptr;
    Tqo_PlainPic frame;
};

void BM_DrawFighters500(benchmark::State& state) {
    BenchFighters b;
    DrawFightersInDepthOrder(b.jq, *b.f, b.frame);  // warm the sprite cache
    for (auto _ : state) {
        DrawFightersInDepthOrder(b.jq, *b.f, b.frame);
        benchmark::DoNotOptimize(b.frame.Pixels());
    }
    state.counters["fighters"] = 500;
}
BENCHMARK(BM_DrawFighters500)->Unit(benchmark::kMillisecond);

// Every fighter's information lines: two status lines (a heavy wound and confusion) and
// its life text over it, at its cell (about 220 of the 500 near enough to the screen to
// show them).
void BM_FighterLabels500(benchmark::State& state) {
    BenchFighters b;
    InitGbBig5Tables();
    test::WriteTinyFont(b.dir.path());
    FontChineseType() = 0;
    LoadFontFiles();
    // Declared after the fixture, so the previous renderer is back in place before the fixture is
    // torn down.
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    for (int side = 1; side <= 2; ++side)
        for (int i = 0; i < 250; ++i) {
            Human& h = b.f->Side(side, i);
            h.Status[23] = 51;
            h.Status[10] = 3;
            h.MaxLife = 100;
        }
    // The constructor built the list before the statuses and MaxLife were filled in, so it is
    // built again from the final values.
    BuildFighterDisplayList(*b.f);
    const int32_t count = b.f->Side1Count + b.f->Side2Count;
    for (auto _ : state) {
        for (int32_t e = 0; e < count; ++e) {
            const Human& h = b.f->Display(e);
            const GridCell& c = b.f->Cell(h.CellX, h.CellY);
            // Grid position plus view offset gives the place on the frame: cell (23, 21) at (800,
            // 104) becomes x = 800 - 400 + 49 = 449 and y = 104 + 150 + 9 = 263.
            DrawFighterInfoLines(b.jq, *b.f, b.frame, e, c.ScreenX + b.f->ViewX + 49, c.ScreenY + b.f->ViewY + 9);
        }
        benchmark::DoNotOptimize(b.frame.Pixels());
    }
    state.counters["fighters"] = count;
}
BENCHMARK(BM_FighterLabels500)->Unit(benchmark::kMillisecond);

// The reference: copying 500 sprite-sized blocks of rows with memcpy.
void BM_DrawFighters500MemcpyReference(benchmark::State& state) {
    std::vector<uint16_t> src(kW * kH, 0x1234), dst(800 * 600);
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            // The remainders keep each block inside the 800 x 600 target: x is at most 739 and y
            // at most 499, so the last row touched is 598.
            const int x = (i * 37) % (800 - kW), y = (i * 53) % (600 - kH);
            for (int r = 0; r < kH; ++r)
                std::memcpy(&dst[static_cast<size_t>((y + r) * 800 + x)], &src[static_cast<size_t>(r * kW)], kW * 2);
        }
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_DrawFighters500MemcpyReference)->Unit(benchmark::kMillisecond);

}  // namespace

