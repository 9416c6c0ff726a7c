// The map's sky effects per frame: 2,000 lanterns run, glow and have their ground parts
// and texts passed over (goal: 1 ms), and 100 bursts of 40 sparks stepped and drawn from
// their sheet (goal: 0.5 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/client_context.h"
#include "core/game_set.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/picturedb/item_pic_db.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "world/air_lights.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"

namespace {

struct TileScene final : qc::SceneService {
    void Run() override {}
    void Draw(qc::platform::Surface&) override {}
    int32_t SceneMode() override { return 0; }
    bool IsCellBlocked(int32_t, int32_t) override { return false; }
};

struct SkyWorld {
    SkyWorld() {
        context.scene.Set(&scene);
        qc::ManManager() = men.get();
        qc::MapCtrl() = camera.get();
        qc::GameSet() = &settings;
        settings.Options[72] = 1;
        qc::Tqo_Man& own = *men->GetMan(men->AddMan(1));
        men->OwnAvatarId = 1;
        own.MapId = 5;
        frame.SetSize(800, 600);
        // A 64 x 64 glow in both masks of pair 1.
        for (int k = 0; k < 2; ++k) {
            uint16_t* p = qc::MaskPictures()[0][static_cast<std::size_t>(k)].SetSize(64, 64);
            for (int i = 0; i < 64 * 64; ++i) p[i] = static_cast<uint16_t>(0x2104 + (i % 64));
        }
    }
    ~SkyWorld() {
        qc::ManManager() = nullptr;
        qc::MapCtrl() = nullptr;
        qc::GameSet() = nullptr;
        qc::FreeMaskPictures();
    }
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    TileScene scene;
    qc::Tqo_GameSet settings;
    std::unique_ptr<qc::Tqo_ManManager> men = std::make_unique<qc::Tqo_ManManager>();
    std::unique_ptr<qc::Tqo_MapCtrl> camera = std::make_unique<qc::Tqo_MapCtrl>();
    qc::Tqo_PlainPic frame;
    qc::platform::Surface back{800, 600};
};

// The kind-4 spark sheet (sixteen 20 x 30 frames) as the map's menu pictures.
struct SparkSheetPictures {
    SparkSheetPictures() {
        std::vector<uint16_t> px(static_cast<std::size_t>(320 * 30), 0);
        for (std::size_t i = 0; i < px.size(); ++i)
            if (i % 3 != 0) px[i] = static_cast<uint16_t>(0xFFE0 - i % 7);
        std::filesystem::create_directories(dir.path() / "pic");
        qc::test::WriteArchive(dir.path() / "pic" / "menu.mrg", {{"fre014", qc::test::RawPicture12(320, 30, px)}});
        qc::SetDataRoots(dir.path(), dir.path());
        db = std::make_unique<qc::Tqo_CachePicDB>("pic\\menu.mrg");
        db->ApplyVideoMemoryClass(2);
        qc::PictureDB() = db.get();
    }
    ~SparkSheetPictures() { qc::PictureDB() = nullptr; }
    qc::test::TempDir dir;
    std::unique_ptr<qc::Tqo_CachePicDB> db;
};

void BM_TwoThousandLanterns(benchmark::State& state) {
    SkyWorld w;
    uint32_t now = 500000;
    qc::SetTickNow(now);
    qc::Tzv_AirLightManager lights;
    for (int i = 0; i < 2000; ++i) {
        lights.AddLight("sender", 40497, 5, now, 40 + (i * 37) % 720, 320 + (i * 53) % 260, "wish");
        // A life no round reaches, so every round runs all 2,000.
        lights.At(i)->Life = 0xFFFFFFFFu;
    }
    for (auto _ : state) {
        now += 20;
        qc::SetTickNow(now);
        lights.DrawBases(0, 0, w.frame);
        lights.RunAndDraw(0, 0, w.frame);
        lights.DrawTexts(w.back);
    }
    qc::ClearTickNow();
}
BENCHMARK(BM_TwoThousandLanterns)->Unit(benchmark::kMicrosecond);

// The floor of the lanterns' glows: the same 2,000 merges of a 64 x 64 glow into an 800 x
// 600 frame (centres spread as the lanterns', 70 rows above their feet), each pixel the
// larger of the two, in a plain loop with nothing else around it. 8.2 million pixels a
// round, each glow overlapping some 30 others in a band of the frame.
void BM_TwoThousandGlowsFloor(benchmark::State& state) {
    std::vector<int16_t> frame(static_cast<std::size_t>(800 * 600), 0);
    std::vector<int16_t> glow(static_cast<std::size_t>(64 * 64));
    for (int i = 0; i < 64 * 64; ++i) glow[static_cast<std::size_t>(i)] = static_cast<int16_t>(0x2104 + (i % 64));
    for (auto _ : state) {
        for (int n = 0; n < 2000; ++n) {
            const int left = 40 + (n * 37) % 720 - 32, top = 320 + (n * 53) % 260 - 70 - 32;
            const int x0 = std::max(left, 0), x1 = std::min(left + 64, 800);
            for (int y = std::max(top, 0); y < std::min(top + 64, 600); ++y) {
                int16_t* __restrict d = &frame[static_cast<std::size_t>(y * 800)];
                const int16_t* __restrict g = &glow[static_cast<std::size_t>((y - top) * 64 - left)];
                for (int x = x0; x < x1; ++x) d[x] = std::max(d[x], g[x]);
            }
        }
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TwoThousandGlowsFloor)->Unit(benchmark::kMicrosecond);

void BM_HundredBurstsOfFortyParticles(benchmark::State& state) {
    SkyWorld w;
    SparkSheetPictures sheets;
    qc::ScopedRandom random(7);
    uint32_t now = 500000;
    qc::SetTickNow(now);
    qc::Tqo_MapCtrl& camera = *w.camera;
    camera.ShowCounter = 1000;
    camera.FireworksActive = 1;
    for (auto _ : state) {
        // Keep all 100 places burning with kind 4 (40 particles): a freed place is refilled.
        for (int i = 0; i < qc::Tqo_MapCtrl::kBurstPlaces; ++i)
            if (camera.Bursts[static_cast<std::size_t>(i)].Kind == 0) camera.LaunchFireworks(100 + i * 6, 300, 4, 1);
        // Sparks step when more than 30 ms have passed: every round steps them all.
        now += 31;
        qc::SetTickNow(now);
        camera.UpdateFireworks();
        camera.DrawFireworks(w.back);
    }
    qc::ClearTickNow();
}
BENCHMARK(BM_HundredBurstsOfFortyParticles)->Unit(benchmark::kMicrosecond);

}  // namespace
