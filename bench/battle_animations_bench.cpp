// The battle's animation tick with 50 move animations playing at once (side-2 fighters
// whose moves travel as several copies of a 100 x 100 picture across the screen), drawn
// into a full 800 x 600 frame. Goal: under 3 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "battle/view/battle_animations.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "kungfu/qo_cachepictures.h"
#include "kungfu/vy_kfmanager.h"
#include "support/archive_writer.h"
#include "support/kf_table_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace {

using namespace qc;

// Sets up a battle whose move art comes from two small archives written to a temporary folder,
// then times the animation tick over it. Members initialise before the constructor body, so the
// scoped globals already point at the cache and art manager when the archives are opened. Each
// global is declared after the object it points to, and is therefore undone before that object is
// destroyed. The benchmark rewinds the fighters' art phase before each tick.
struct AnimationsBench {
    AnimationsBench() {
        SetDataRoots(dir.path(), dir.path());
        std::filesystem::create_directories(dir.path() / "dat");
        std::filesystem::create_directories(dir.path() / "pic");
        std::vector<test::KkfPageSpec> pages;
        for (int i = 0; i < 8; ++i) pages.push_back({{test::KkfPictureSpec{1, 2, 0, "5", 0, 0, 0, 0, 100, 100}}, 0});
        // The entry name must equal the fighters' ArtId below, and the picture name "5" in its
        // pages must match the entry in KongFu.mrg.
        test::WriteArchive(dir.path() / "dat" / "KKF.dat", {{"120101", test::BuildKkfEntry(1, 2, pages)}});
        std::vector<uint8_t> idx(100 * 100, 1);
        // Every third pixel takes palette entry 0. As 100 is not a multiple of 3, the pattern
        // shifts from row to row.
        for (size_t i = 0; i < idx.size(); i += 3) idx[i] = 0;
        test::WriteArchive(dir.path() / "pic" / "KongFu.mrg",
                           {{"5", test::RlePictureEntry(100, 100, {0, 0x0841}, test::PackRleRows(100, 100, idx))}});
        kf.OpenArchives(false, nullptr);
        f = std::make_unique<TJq_Fight>();
        f->FightKind = 1;
        f->Side2Count = 50;
        for (int32_t i = 0; i < 50; ++i) {
            Human& h = f->S2(i);
            h.Present = 1, h.FighterId = 100000000 + i, h.CharId = 40001;
            h.ArtId = 120101, h.ArtPhase = 2;
            h.PixelX = (i % 10) * 70, h.PixelY = (i / 10) * 100;
            // Fighter 23 stands at area cell (2, 3). The largest values are 6 and 7, so the 10 x
            // 10 cells placed below cover all the fighters.
            h.AreaX = static_cast<uint8_t>(i % 7), h.AreaY = static_cast<uint8_t>(i / 7);
        }
        for (int32_t row = 0; row < 10; ++row)
            for (int32_t column = 0; column < 10; ++column) {
                GridCell& c = f->Cell(column, row);
                c.ScreenX = 700 - column * 60, c.ScreenY = 550 - row * 40;
            }
        target.SetSize(800, 600);
        cache.SetBudget(16 * 1024 * 1024);
    }
    test::TempDir dir;
    ScopedGlobal<std::string> root{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> client{ClientRoot(), ClientRoot()};
    ClientContext context;
    ScopedContext use{context};
    Tqo_CachePictures cache;
    ScopedGlobal<Tqo_CachePictures*> cacheGlobal{CachePictures(), &cache};
    TVy_KFManager kf;
    ScopedGlobal<TVy_KFManager*> kfGlobal{KFManager(), &kf};
    TJq jq;
    std::unique_ptr<TJq_Fight> f;
    Tqo_PlainPic target;
};

void BM_AnimationTick50Moves(benchmark::State& state) {
    AnimationsBench b;
    b.kf.SpeedFactor = 0;
    for (auto _ : state) {
        // The tick may move a phase on, so it is put back to 2; otherwise later passes could
        // measure finished moves.
        for (int32_t i = 0; i < 50; ++i) b.f->S2(i).ArtPhase = 2;
        RunBattleAnimations(b.jq, *b.f, &b.target);
        benchmark::DoNotOptimize(b.target.PixelAt(400, 300));
    }
}
BENCHMARK(BM_AnimationTick50Moves)->Unit(benchmark::kMicrosecond);

}  // namespace
