// The battle command bar's per-tick work: the move planning of 250 side-2 fighters in one
// tick (goal: under 2 ms), beside the reachable-cell pass alone that every plan starts
// with; the target flags over 500 display entries (goal: under 0.1 ms), beside a plain
// pass that reads the same cell marks; a frame of the bar and one of its open list (goal:
// under 0.2 ms each), beside a copy of the back surface; and one hit report over the
// display list (goal: under 20 us), beside a plain walk over the same entries.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/diag.h"
#include "base/globals.h"
#include "base/random.h"
#include "battle/ai/fight_ai.h"
#include "battle/ai/npc_actions.h"
#include "battle/move/fight_sender.h"
#include "battle/move/hit_reports.h"
#include "battle/move/reach.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/action_gauge.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/command_bar.h"
#include "battle/view/battle_pictures.h"
#include "battle/view/command_bar_draw.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/tables/npc_table.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/coded_font.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_element.h"

namespace {

class BarBenchHost : public qc::FightAiHost {
public:
    qc::RandomSource random{777};
    qc::NpcRd npc;
    int32_t Random(int32_t k) override { return random.Next(k); }
    void SendFightCommand(uint8_t, uint8_t, int32_t) override {}
    const qc::NpcRd& NpcRecord(int32_t) override { return npc; }
    bool IsInSafeZone(qc::TJq_Fight&, int32_t) override { return false; }
};

std::unique_ptr<qc::TJq_Fight> BarBenchBattle() {
    auto f = std::make_unique<qc::TJq_Fight>();
    f->NpcHost = 1;
    f->FightKind = 4;
    f->GridSize = 120;
    for (int32_t y = 0; y <= f->GridSize; ++y)
        for (int32_t x = 0; x <= f->GridSize; ++x) f->Flags(x, y) = qc::CellFlagWord{1, 0, 0, 1};
    for (int32_t i = 0; i < qc::TJq_Fight::kSideSlots; ++i) {
        qc::Human& a = f->S1(i);
        a.Present = 1, a.Camp = 1, a.FighterId = 1000 + i, a.LinkedIndex = -1;
        a.CellX = static_cast<uint8_t>(4 * (i % 25)), a.CellY = static_cast<uint8_t>(4 * (i / 25));
        a.FootShape = static_cast<uint8_t>(i % 2);
        qc::Human& b = f->S2(i);
        b.Present = 1, b.Arrived = 1, b.Camp = 2, b.CharId = 30000, b.LinkedIndex = -1, b.TargetIndex = -1;
        b.FighterId = 100000000 + i * 100000 + 30000, b.MoveRange = 3;
        b.CellX = static_cast<uint8_t>(2 + 4 * (i % 25)), b.CellY = static_cast<uint8_t>(60 + 4 * (i / 25));
    }
    qc::UpdateFighterSlotCount(*f);
    qc::BuildFighterDisplayList(*f);
    for (int32_t x = 0; x <= f->GridSize; x += 3)
        for (int32_t y = 0; y <= f->GridSize; y += 2) f->Cell(x, y).AreaMark = 1;
    return f;
}

void BM_PlanNpcMove250(benchmark::State& state) {
    auto f = BarBenchBattle();
    BarBenchHost host;
    host.npc.Bytes[qc::kNpcRatingAt + 2] = 0x10;  // a strong NPC: no random tries
    for (auto _ : state) {
        for (int32_t i = 0; i < qc::TJq_Fight::kSideSlots; ++i) {
            qc::Human& b = f->S2(i);
            b.Arrived = 1;
            // Back and forth between two cells, so the footprints stay balanced.
            const int32_t home = 60 + 4 * (i / 25);
            qc::PlanNpcMove(*f, i, b.CellY == home ? home + 2 : home, b.CellX, host);
        }
    }
}
BENCHMARK(BM_PlanNpcMove250);

void BM_ReachablePass250Reference(benchmark::State& state) {
    auto f = BarBenchBattle();
    for (auto _ : state)
        for (int32_t i = 0; i < qc::TJq_Fight::kSideSlots; ++i) {
            const qc::Human& b = f->S2(i);
            qc::ComputeReachableCells(*f, b.CellY, b.CellX, b.Camp, 0, b.MoveRange);
        }
}
BENCHMARK(BM_ReachablePass250Reference);

void BM_UpdateTargetFlags500(benchmark::State& state) {
    auto f = BarBenchBattle();
    for (auto _ : state) {
        qc::UpdateTargetFlags(*f);
        benchmark::DoNotOptimize(f->Display(0).InTargetArea);
    }
}
BENCHMARK(BM_UpdateTargetFlags500);

void BM_AreaMarkPass500Reference(benchmark::State& state) {
    auto f = BarBenchBattle();
    for (auto _ : state) {
        int32_t marked = 0;
        for (int32_t e = 0; e < qc::TJq_Fight::kDisplaySlots; ++e) {
            const qc::Human& h = f->Display(e);
            marked += f->Cell(h.CellX, h.CellY).AreaMark;
        }
        benchmark::DoNotOptimize(marked);
    }
}
BENCHMARK(BM_AreaMarkPass500Reference);

// The bar's pictures in a menu archive ("Table2": one 48-pixel column per button, rows 1
// and 2; "TalkWin2": the list's ground), the coded font, the back surface, and a battle
// whose buttons stand at their default places with button 3's list of 16 arts.
struct BarFrame {
    static std::string Solid(int32_t w, int32_t h, uint16_t colour) {
        return qc::test::RawPicture12(w, h, std::vector<uint16_t>(static_cast<size_t>(w) * h, colour));
    }
    BarFrame() {
        std::filesystem::create_directories(dir.path() / "pic");
        qc::test::WriteArchive(dir.path() / "pic" / "menu.mrg",
                               {{"Table2", Solid(1634, 144, 0x07E0)}, {"TalkWin2", Solid(178, 227, 0x0841)}});
        qc::SetDataRoots(dir.path(), dir.path());
        db = std::make_unique<qc::Tqo_CachePicDB>("pic\\menu.mrg");
        db->ApplyVideoMemoryClass(2);
        qc::PictureDB() = db.get();
        const qc::PictureSearchList none{};
        pictures.Table2 = std::make_unique<qc::TMyImage>("Table2", none);
        pictures.TalkWin2 = std::make_unique<qc::TMyImage>("TalkWin2", none);
        qc::test::LoadCodedFont();
        f->FightKind = 4;
        qc::InitFightCommandButtons(*f);
        for (int32_t n = 1; n <= 34; ++n) {
            int32_t x = 0, y = 0;
            if (qc::DefaultButtonPlace(n, x, y)) f->Button(n).X = x, f->Button(n).Y = y;
        }
        qc::TableStructure& b3 = f->Button(3);
        b3.EntryCount = 16;
        for (int32_t i = 1; i <= 16; ++i) b3.Arts[static_cast<size_t>(i)].ArtId = 100000 + 100 * i;
        f->Command.CommandEntryState = 1;
        f->Command.HoverButton = 3;
        f->MouseX = b3.X + 24, f->MouseY = b3.Y + 24;
    }
    ~BarFrame() { qc::PictureDB() = nullptr; }
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::test::TempDir dir;
    qc::ScopedGlobal<std::string> dataRoot{qc::DataRoot(), qc::DataRoot()};
    qc::ScopedGlobal<std::string> clientRoot{qc::ClientRoot(), qc::ClientRoot()};
    qc::ScopedGlobal<int32_t> memory{qc::PictureMemorySize(), 1000000};
    qc::ScopedGlobal<qc::Tqo_CachePicDB*> dbGlobal{qc::PictureDB(), qc::PictureDB()};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    std::unique_ptr<qc::Tqo_CachePicDB> db;
    qc::ScopedGlobal<std::unique_ptr<qc::Tqo_Chinese>> renderer{qc::ChineseRenderer(), std::make_unique<qc::Tqo_Chinese>(0)};
    qc::platform::Surface surface{800, 600};
    qc::ScopedGlobal<qc::platform::Surface*> target{qc::UiSurface(), &surface};
    qc::BattlePictures pictures;
    std::unique_ptr<qc::TJq_Fight> f = std::make_unique<qc::TJq_Fight>();
};

// The bar with button 3 hovered past its caption delay.
void BM_CommandBarFrame(benchmark::State& state) {
    BarFrame b;
    b.f->Command.MenuLevel = 1;
    qc::TableStructure& b3 = b.f->Button(3);
    qc::DrawCommandBar(*b.f, b.pictures);
    if (b3.HoverTimer) b3.HoverTimer->StartTime -= 1000;
    for (auto _ : state) {
        qc::DrawBattleCommands(*b.f, b.pictures);
        benchmark::DoNotOptimize(b.surface.PixelAt(0, 0));
    }
}
BENCHMARK(BM_CommandBarFrame);

// Button 3's open list of 16 arts, the mouse on its first row.
void BM_CommandListFrame(benchmark::State& state) {
    BarFrame b;
    b.f->Command.MenuLevel = 2;
    int32_t sx = 0, sy = 0;
    const qc::TableStructure& b3 = b.f->Button(3);
    qc::ListShiftFor(b3.X, b3.Y, sx, sy);
    b.f->MouseX = b3.X + sx + 85, b.f->MouseY = b3.Y + sy + 20;
    for (auto _ : state) {
        qc::DrawBattleCommands(*b.f, b.pictures);
        benchmark::DoNotOptimize(b.surface.PixelAt(0, 0));
    }
}
BENCHMARK(BM_CommandListFrame);

// The reference: one copy of the whole back surface.
void BM_BackSurfaceCopyReference(benchmark::State& state) {
    std::vector<uint16_t> src(800 * 600, 0x1234), dst(800 * 600);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 2);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_BackSurfaceCopyReference);

// The display list: the local fighter attacking (action 3) and 499 others, every other one
// an enemy in the art's area (by its footprint flag).
std::unique_ptr<qc::TJq_Fight> HitReportBattle() {
    auto f = std::make_unique<qc::TJq_Fight>();
    f->FightKind = 4;
    f->GridSize = 120;
    qc::Human& own = f->S1(0);
    own.Present = 1, own.FighterId = own.CharId = 4321, own.Camp = 1, own.ActionState = 3;
    f->Display(0) = own;
    for (int32_t e = 1; e < qc::TJq_Fight::kDisplaySlots; ++e) {
        qc::Human& h = f->Display(e);
        h.Present = 1, h.Camp = 2, h.FighterId = 100000000 + e, h.CharId = 30000, h.FootShape = 1;
        h.CellX = static_cast<uint8_t>(e % 100), h.CellY = static_cast<uint8_t>(e / 100);
        h.InTargetArea = static_cast<uint8_t>(e % 2);
    }
    // The count of entries in use is a byte the battle caps at 250: the walk reads that many
    // of the 500.
    f->ActiveSlots = 250;
    return f;
}

void BM_HitReport500(benchmark::State& state) {
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    qc::test::SentCapture sent;
    auto f = HitReportBattle();
    qc::ArtTimes().ArtRefused = 0;
    for (auto _ : state) {
        qc::SendHitReport(*f, sent.sender, 223, 0, 0);
        sent.Clear();
    }
}
BENCHMARK(BM_HitReport500);

// The reference: the same entries read once each.
void BM_DisplayWalk500Reference(benchmark::State& state) {
    auto f = HitReportBattle();
    for (auto _ : state) {
        int32_t hit = 0;
        for (int32_t e = 1; e < f->ActiveSlots; ++e) {
            const qc::Human& h = f->Display(e);
            hit += h.Present && h.Camp != 1 && h.InTargetArea ? 1 : 0;
        }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_DisplayWalk500Reference);

}  // namespace
