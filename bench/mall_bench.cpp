// The item mall drawn as one full-screen frame (its 800x600 background, panels, 10 goods
// with their price labels and buy buttons, 20 cart places, the information lines, the
// cart total and the page counter) onto an 800x600 back surface with the tiny test font.
// Goal: under 2 ms a frame on one core. Reference, in the same run: copying the 800x600
// back surface once (memcpy), the least a full-screen frame costs.
// Also: a full gush-item pool (1,999 items in flight) moved on by one update pass, as the
// map painter does every frame. Goal: under 1 ms a pass.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/tables/sync_list.h"
#include "base/game_tick.h"
#include "games/lix_gushitem.h"
#include "games/lix_store.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "support/tiny_font.h"
#include "text/font_format.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"
#include "tiny_font_setup.h"

namespace {

using namespace qc;

std::string MallBenchPicture(int w, int h, uint16_t colour, int frames = 1) {
    return test::RawPicture12(w * frames, h, std::vector<uint16_t>(static_cast<std::size_t>(w) * frames * h, colour));
}

void MallBenchFont() {
    static const bool done = [] {
        bench::LoadTinyFont();
        return true;
    }();
    (void)done;
}

void BM_MallFrame(benchmark::State& state) {
    MallBenchFont();
    test::TempDir dir;
    SetDataRoots(dir.path(), dir.path());
    std::vector<test::ArchiveEntry> pictures{
        {"LixF001", MallBenchPicture(800, 600, 0x2945)}, {"LixF002", MallBenchPicture(340, 380, 0x4208)},
        {"LixF003", MallBenchPicture(120, 180, 0x3186)}, {"LixF004", MallBenchPicture(331, 43, 0x18E3)},
        {"LixSman", MallBenchPicture(60, 90, 0x528A)},   {"LixB001", MallBenchPicture(102, 28, 0x03E0, 2)},
        {"LixB002", MallBenchPicture(102, 28, 0x7800, 2)}, {"LixB008", MallBenchPicture(86, 18, 0x03EF, 2)},
        {"LixB009U", MallBenchPicture(20, 18, 0x8410, 2)}, {"LixB009D", MallBenchPicture(20, 18, 0x8410, 2)},
        {"LixB010L", MallBenchPicture(20, 18, 0x8410, 2)}, {"LixB010R", MallBenchPicture(20, 18, 0x8410, 2)},
        {"Scr003", MallBenchPicture(24, 20, 0xFFE0)},      {"cls002", MallBenchPicture(16, 16, 0xD000, 2)},
    };
    for (int i = 3; i <= 7; ++i) pictures.emplace_back("LixB00" + std::to_string(i), MallBenchPicture(74, 23, 0x0210, 2));
    std::filesystem::create_directories(dir.path() / "pic");
    test::WriteArchive(dir.path() / "pic" / "menu.mrg", pictures);
    auto db = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
    db->ApplyVideoMemoryClass(2);
    PictureDB() = db.get();
    platform::Surface back(800, 600);
    UiSurface() = &back;
    ChineseRenderer() = std::make_unique<Tqo_Chinese>(2);
    Tqo_MenuHandler handler;
    MenuHandler() = &handler;
    ClientContext context;
    ScopedContext use(context);
    Tqo_Role role;
    role.Attr30 = 100;
    role.GamePoints = 100000;
    OwnRole() = &role;

    // One bracket of one series of 10 goods (ids without item records: record 0).
    TLix_Bracket bracket;
    bracket.BracketName = "A";
    TLix_Series series;
    series.SeriesName = "series";
    for (int i = 0; i < 10; ++i) series.GoodsList.push_back(TLix_Goods{static_cast<uint16_t>(100 + i), 120, {}});
    bracket.SeriesList.push_back(series);
    Catalogue() = {bracket};
    {
        TLix_store* w = EnsureMallWindow();
        w->Open();
        w->SelectTab(1);
        w->SelectedGoods = 0;
        w->AddToCart(20);
        handler.ProcessQueues();
        handler.SetMousePos(400, 300);
        for (auto _ : state) {
            handler.BeginFrameHover();
            handler.DrawAll();
            benchmark::DoNotOptimize(back.Data());
        }
        delete w;
    }
    handler.ProcessQueues();
    OwnRole() = nullptr;
    MenuHandler() = nullptr;
    ChineseRenderer().reset();
    UiSurface() = nullptr;
    PictureDB() = nullptr;
    Catalogue().clear();
}
BENCHMARK(BM_MallFrame)->Unit(benchmark::kMicrosecond);

void BM_MallReferenceSurfaceCopy(benchmark::State& state) {
    std::vector<uint16_t> from(800 * 600, 0x2945), to(800 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_MallReferenceSurfaceCopy)->Unit(benchmark::kMicrosecond);

// A burst of 1,999 items from (1000, 1000), each to its own place 200 to 1,000 pixels away.
ByteString FullGushBurst() {
    ByteString s;
    auto word = [&s](int v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    s += '\0';
    word(1000), word(1000);
    for (int i = 0; i < TLix_GushItemMrg::kMostRecords; ++i) {
        word(28601), word(i), s += '\0';
        const int reach = 200 + i % 800;
        word(i % 2 ? 1000 + reach : 1000 - reach), word(i % 3 ? 1000 + reach / 2 : 1000 - reach / 2);
    }
    return s;
}

void BM_GushItemsStep(benchmark::State& state) {
    ClientContext context;
    ScopedContext use(context);
    const ByteString burst = FullGushBurst();
    uint32_t tick = 1000;
    int passes = 0;
    for (auto _ : state) {
        // A fresh burst every 10 passes (half a second of flight), before any item lands.
        if (passes++ % 10 == 0) {
            state.PauseTiming();
            FreeGushItemPool();
            SetTickNow(tick);
            MakeGushItemPool().Launch(burst);
            state.ResumeTiming();
        }
        tick += 50;
        SetTickNow(tick);
        GushItemPool()->UpdateAll();
        benchmark::DoNotOptimize(GushItemPool()->Records[0]->X);
    }
    FreeGushItemPool();
    ClearTickNow();
}
BENCHMARK(BM_GushItemsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
