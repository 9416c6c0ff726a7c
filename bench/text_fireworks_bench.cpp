// The sky's firework frame: 5,000 rockets and sparks and ten 96-byte text fireworks
// updated and drawn (goal: 2 ms), and the layout, sparks, launch and fade order of one
// 96-byte text (goal: 1 ms).
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/sects/mav_letcharfire.h"
#include "features/sects/particle_system.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/coded_font.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"

namespace {

// Eight double-width glyphs and eight letters, six times: 96 bytes.
qc::ByteString NinetySixBytes() {
    qc::ByteString text;
    for (int i = 0; i < 6; ++i) text += qc::ByteString("荣谐伉俪百年好合") + "ABCDEFGH";
    text.resize(qc::TMav_LetCharFire::kMaxTextBytes);
    return text;
}

// The spark, burst and text-spark sheets as menu pictures, so drawing blits real frames.
struct SkySheets {
    SkySheets() {
        auto sheet = [](int32_t w, int32_t h) {
            std::vector<uint16_t> px(static_cast<std::size_t>(w * h), 0);
            for (std::size_t i = 0; i < px.size(); ++i)
                if (i % 4 != 0) px[i] = static_cast<uint16_t>(0x8410 + i % 31);
            return qc::test::RawPicture12(w, h, px);
        };
        std::vector<qc::test::ArchiveEntry> entries;
        for (const char* name : {"cfb001", "cfb002", "cfb003", "cfb004", "cfb005", "cfb006"})
            entries.emplace_back(name, sheet(360, 360));
        entries.emplace_back("cfr001", sheet(7 * 8, 7 * 12));
        entries.emplace_back("cfr002", sheet(9 * 8, 9 * 12));
        std::filesystem::create_directories(dir.path() / "pic");
        qc::test::WriteArchive(dir.path() / "pic" / "menu.mrg", entries);
        qc::SetDataRoots(dir.path(), dir.path());
        db = std::make_unique<qc::Tqo_CachePicDB>("pic\\menu.mrg");
        db->ApplyVideoMemoryClass(2);
        qc::PictureDB() = db.get();
        // The coded test font inks every glyph, as a real font does.
        qc::InitGbBig5Tables();
        qc::test::LoadCodedFont();
    }
    ~SkySheets() {
        qc::PictureDB() = nullptr;
        qc::FreeFontFiles();
    }
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    qc::test::TempDir dir;
    std::unique_ptr<qc::Tqo_CachePicDB> db;
};

std::unique_ptr<qc::TMav_LetCharFire> StartText(int32_t slot, const qc::ByteString& text) {
    auto f = std::make_unique<qc::TMav_LetCharFire>(slot);
    f->Prepare(1, 200 + slot * 30, 300 + slot * 20, static_cast<int32_t>(text.size()));
    f->SetText(slot % 6 + 1, 1, text);
    return f;
}

void BM_FiveThousandParticlesAndTenTexts(benchmark::State& state) {
    SkySheets sky;
    qc::ScopedRandom random(11);
    uint32_t now = 500000;
    qc::SetTickNow(now);
    const qc::ByteString text = NinetySixBytes();
    qc::TParticleSystem particles;
    std::array<std::unique_ptr<qc::TMav_LetCharFire>, 10> texts;
    qc::platform::Surface back{800, 600};
    for (auto _ : state) {
        // Keep the list near its limit (a burst's 50-spark emissions fill it, so rockets
        // are added a few at a time) and all ten slots burning: finished ones restart.
        if (particles.Count() + 500 < particles.MaxCount) particles.LaunchFireworks(400, 600, 4, 0);
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (!texts[i]) texts[i] = StartText(static_cast<int32_t>(i + 1), text);
        now += 20;
        qc::SetTickNow(now);
        particles.Update();
        particles.Draw(back, 0, 0);
        for (auto& t : texts)
            if (!t->Run(&back, 0, 0)) t.reset();
    }
    state.counters["particles"] = static_cast<double>(particles.Count());
    qc::ClearTickNow();
}
BENCHMARK(BM_FiveThousandParticlesAndTenTexts)->Unit(benchmark::kMicrosecond);

void BM_NinetySixByteTextLaunchOrder(benchmark::State& state) {
    SkySheets sky;
    qc::ScopedRandom random(12);
    qc::SetTickNow(500000);
    const qc::ByteString text = NinetySixBytes();
    std::size_t sparks = 0;
    for (auto _ : state) {
        auto f = StartText(1, text);
        benchmark::DoNotOptimize(f->LaunchOrder.data());
        sparks = f->Sparks.size();
    }
    state.counters["sparks"] = static_cast<double>(sparks);
    qc::ClearTickNow();
}
BENCHMARK(BM_NinetySixByteTextLaunchOrder)->Unit(benchmark::kMicrosecond);

}  // namespace
