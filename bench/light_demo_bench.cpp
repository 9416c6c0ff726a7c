// One frame of an own martial art's light demonstration: the 1200 x 600 background and
// two 350 x 350 effect frames blended additively over it, then the light's step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/diag.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "platform/clock.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "windows/uvo_editlight.h"

namespace {

// Builds one tall picture of `frames` 350 x 350 frames stacked downwards, so 12 frames make it 350
// x 4200. Only palette entry 1 and entry 2, which is `shade` shifted left by 5, differ between
// strips: 0x0F gives 0x01E0 there.
std::string LightBenchStrip(int frames, uint8_t shade) {
    const int w = 350, h = 350 * frames;
    std::vector<uint8_t> indexes(static_cast<std::size_t>(w) * h);
    // Every seventh pixel gets index 0 and the rest 1 to 5, all within the six palette entries: i
    // = 7 gives 0, i = 8 gives 4. As 350 divides by both 7 and 5, every row comes out the same.
    for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = static_cast<uint8_t>(i % 7 == 0 ? 0 : 1 + i % 5);
    return qc::test::RlePictureEntry(w, h, {0, shade, static_cast<uint16_t>(shade << 5), 0x8410, 0x18C3, 0xF800},
                                     qc::test::PackRleRows(w, h, indexes));
}

void BM_LightDemonstrationFrame(benchmark::State& state) {
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::test::TempDir dir;
    qc::SetDataRoots(dir.path(), dir.path());
    // The archives below are written into this folder, so it has to exist first.
    std::filesystem::create_directories(dir.path() / "pic");
    qc::test::WriteArchive(dir.path() / "pic" / "SceneBG.mrg",
                           {{"g10002", qc::test::MakeJpegBgr(1200, 600, qc::test::TestSceneBgr(1200, 600))}});
    qc::test::WriteArchive(dir.path() / "pic" / "KongFu6.mrg",
                           {{"1081", LightBenchStrip(12, 0x0F)}, {"1082", LightBenchStrip(12, 0x1F)}});
    qc::platform::ManualClock clock;  // stands still: both layers stay on the screen
    qc::platform::ScopedClock clockScope{clock};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    qc::Tqo_PlainPic screen;
    screen.SetSize(800, 600);
    {
        // The inner block destroys the light before the context, clock and temporary folder
        // declared above it.
        qc::TUVO_EditLight light;
        light.LoadEffect(7, 0, 1, "", {81, 82, 81, 82});
        light.LayerA = 0;
        light.LayerB = 1;
        // Frame 5 lies inside the 12 frames of each strip.
        light.FrameA = light.FrameB = 5;
        // This first step runs outside the timed loop.
        light.Advance();
        for (auto _ : state) {
            light.Draw(screen);
            light.Advance();
            benchmark::DoNotOptimize(screen.Pixels());
        }
    }
}
BENCHMARK(BM_LightDemonstrationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
