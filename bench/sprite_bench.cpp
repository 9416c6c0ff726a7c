// Drawing a busy map: 200 player characters, each composed from five sprite parts (the
// body's shadow, the body and three worn parts; every character wears five items, of
// which the composer draws the three layer items), into the 800 x 600 frame, side by side
// with memcpy of the same pixel rows. A second run keeps loading characters that do not
// all fit, and reports the peak bytes each sprite cache held against its budget.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/item_table.h"
#include "base/diag.h"
#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/item_table_writer.h"
#include "support/sprite_writer.h"
#include "support/temp_dir.h"

namespace {

using namespace qc;

constexpr int kFrames = 8;  // per direction
constexpr int kCharacters = 200;

// An entry of 8 directions x kFrames frames of w x h with a transparent border and some
// transparent pixels inside, as character art has.
std::string ArtEntry(uint16_t paletteBase, int w, int h, int16_t dx, int16_t dy, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<test::SpriteFrameSpec> frames;
    for (int d = 0; d < 8; ++d) {
        for (int f = 0; f < kFrames; ++f) {
            test::SpriteFrameSpec fr{dx, dy, static_cast<uint16_t>(w), static_cast<uint16_t>(h), {}};
            fr.pixels.resize(static_cast<size_t>(w * h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool inside = x > w / 8 && x < w - w / 8 && y > 2 && (rng() % 10) != 0;
                    fr.pixels[static_cast<size_t>(y * w + x)] = inside ? static_cast<uint8_t>(1 + rng() % 200) : 0;
                }
            frames.push_back(std::move(fr));
        }
    }
    return test::SpriteEntry(test::RampPalette(paletteBase), frames);
}

struct World {
    test::TempDir dir;
    std::unique_ptr<Tmainrole> role;
    Tqo_PlainPic frame;
    std::vector<uint16_t> savedIndex;

    explicit World(int partKinds) {
        SetDataRoots(dir.path(), dir.path());
        platform::CreateDirs(dir.path() / "role");
        platform::CreateDirs(dir.path() / "pic");
        platform::CreateDirs(dir.path() / "dat");
        std::string boy, girl;
        for (int i = 0; i < partKinds; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "MA%02d", i);
            boy += test::SimplePaletteRecord(std::string("M1") + name, 0x2000);
            girl += test::SimplePaletteRecord(std::string("G1") + name, 0x3000);
        }
        platform::WriteFileReplacing(dir.path() / "role" / "girl.pal", girl);
        platform::WriteFileReplacing(dir.path() / "role" / "boy01.pal", boy);
        platform::WriteFileReplacing(dir.path() / "role" / "boy02.pal", "");
        platform::WriteFileReplacing(dir.path() / "dat" / "item3.dat", "x");
        std::vector<test::ArchiveEntry> boyArc, girlArc;
        for (const int action : {1, 2}) {
            const std::string a = std::to_string(action);
            boyArc.emplace_back("role\\m10000.cp" + a, ArtEntry(0x1000, 56, 96, -28, -80, 1));
            boyArc.emplace_back("role\\b10s.cp" + a, ArtEntry(0x0800, 48, 24, -24, -10, 2));
            girlArc.emplace_back("role\\g10000.cp" + a, ArtEntry(0x1800, 52, 92, -26, -78, 3));
            girlArc.emplace_back("role\\g10s.cp" + a, ArtEntry(0x0800, 48, 24, -24, -10, 4));
            for (int i = 0; i < partKinds; ++i) {
                char id[16];
                std::snprintf(id, sizeof id, "MA%02d", i);
                boyArc.emplace_back(std::string("role\\m1") + id + ".cp" + a,
                                    ArtEntry(0, 40, 48, -20, -70 + (i % 3) * 20, 10 + i));
                girlArc.emplace_back(std::string("role\\g1") + id + ".cp" + a,
                                     ArtEntry(0, 40, 48, -20, -70 + (i % 3) * 20, 50 + i));
            }
        }
        test::WriteArchive(dir.path() / "role" / "boy01.mrg", boyArc);
        test::WriteArchive(dir.path() / "role" / "girl.mrg", girlArc);
        ItemCount() = 0;
        for (int i = 0; i < partKinds; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "ma%02d01", i);
            ItemRd r = test::MakeItem(static_cast<uint16_t>(1000 + i), "part");
            r.FemalePart.Set(code);
            r.MalePart.Set(code);
            ItemTable()[static_cast<size_t>(i + 1)] = r;
            ItemCount() = static_cast<uint16_t>(i + 1);
        }
        role = std::make_unique<Tmainrole>();
        role->SetBudgets(SpriteBudgetsOfClass(0));
        frame.SetSize(800, 600);
    }

    // Character c of the crowd, drawn in tick `tick`.
    void Draw(int c, int tick, int partKinds, int variety) {
        const int figure = c % 2 ? 128 : 1;
        const int direction = (c * 3 + tick / 40) % 8;
        const int action = 1 + (c % 2);
        const int fr = (tick + c) % kFrames;
        const int k = (c / 2) % variety;
        std::array<uint16_t, 3> items{static_cast<uint16_t>(1000 + k % partKinds),
                                      static_cast<uint16_t>(1000 + (k + 1) % partKinds),
                                      static_cast<uint16_t>(1000 + (k + 2) % partKinds)};
        const int x = 40 + (c * 37) % 720, y = 120 + (c * 53) % 460;
        role->DrawRole(x, y, nullptr, figure, action, direction, fr, items, frame, 0, false, 1, true, 0, 0);
    }
};

void BM_DrawCrowd(benchmark::State& state) {
    ScopedLogSink quiet{[](LogLevel, std::string_view) {}};
    World w(6);
    int tick = 0;
    for (int c = 0; c < kCharacters; ++c) w.Draw(c, tick, 6, 6);  // warm the caches
    for (auto _ : state) {
        for (int c = 0; c < kCharacters; ++c) w.Draw(c, tick, 6, 6);
        ++tick;
        benchmark::DoNotOptimize(w.frame.Pixels());
    }
    state.counters["characters"] = kCharacters;
    state.counters["peak_body_bytes"] = static_cast<double>(w.role->BodyCache().PeakTotal());
    state.counters["peak_equip_bytes"] = static_cast<double>(w.role->EquipCache().PeakTotal());
}
BENCHMARK(BM_DrawCrowd)->Unit(benchmark::kMillisecond);

// The reference: copying the same rows of pixels (5 frames per character) with memcpy.
void BM_DrawCrowdMemcpyReference(benchmark::State& state) {
    std::vector<uint16_t> src(56 * 96), dst(800 * 600);
    const int sizes[5][2] = {{48, 24}, {56, 96}, {40, 48}, {40, 48}, {40, 48}};
    for (auto _ : state) {
        for (int c = 0; c < kCharacters; ++c) {
            const int x = 40 + (c * 37) % 720 - 28, y = 120 + (c * 53) % 460 - 100;
            for (const auto& s : sizes)
                for (int r = 0; r < s[1]; ++r) {
                    const int yy = std::clamp(y + r, 0, 599), xx = std::clamp(x, 0, 800 - s[0]);
                    std::memcpy(&dst[static_cast<size_t>(yy * 800 + xx)], &src[static_cast<size_t>(r * s[0])],
                                static_cast<size_t>(s[0]) * 2);
                }
        }
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_DrawCrowdMemcpyReference)->Unit(benchmark::kMillisecond);

// Many different looks: the caches keep evicting, and their peaks stay near the budgets
// (a cache may pass its budget only by the one entry just loaded).
void BM_CacheChurnUnderBudget(benchmark::State& state) {
    ScopedLogSink quiet{[](LogLevel, std::string_view) {}};
    World w(40);
    int tick = 0;
    for (auto _ : state) {
        for (int c = 0; c < kCharacters; ++c) w.Draw(c, tick, 40, 40);
        tick += 40;  // a new facing each time: new cache entries
        benchmark::DoNotOptimize(w.frame.Pixels());
    }
    const SpriteBudgets b = SpriteBudgetsOfClass(0);
    state.counters["peak_body_bytes"] = static_cast<double>(w.role->BodyCache().PeakTotal());
    state.counters["peak_equip_bytes"] = static_cast<double>(w.role->EquipCache().PeakTotal());
    state.counters["body_budget"] = b.Body;
    state.counters["equip_budget"] = b.Equip;
}
BENCHMARK(BM_CacheChurnUnderBudget)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
