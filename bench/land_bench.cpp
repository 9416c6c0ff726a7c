// The land map's pictures and the sea headquarters' objects as the server replaces them:
// a plot list of 255 plots rebuilds the village's picture table and applies it to the
// scene map's elements, without and with the pictures to load (the goal: under 1 ms),
// and an object list of 1,000 sea-zone objects is loaded into the boat manager's table
// (the goal: under 2 ms), beside a plain copy of the list's bytes as the reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/diag.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "features/housing/land_pictures.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/sea_zone.h"
#include "scene/vy_scene.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace {

std::vector<qc::HousePlot> LandBenchPlots() {
    std::vector<qc::HousePlot> plots(255);
    for (size_t i = 0; i < plots.size(); ++i) {
        plots[i].Plot = static_cast<uint8_t>(1 + i % 23);
        plots[i].HouseKind = static_cast<uint8_t>(i % 21);
        plots[i].Door1 = static_cast<uint8_t>(1 + i % 2);
        plots[i].SignKind = static_cast<uint8_t>(i % 7);
    }
    return plots;
}

void BM_LandTableRebuildAndApply255(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    const std::vector<qc::HousePlot> plots = LandBenchPlots();
    auto scene = std::make_unique<qc::TVy_SceneHandle>(false);
    for (auto _ : state) {
        std::vector<int32_t> table = qc::FreshLandTable(qc::LandGroup::A);
        for (const qc::HousePlot& p : plots) qc::PutPlotPictures(table, qc::LandGroup::A, p);
        scene->ApplyHouseLayout(table, static_cast<int32_t>(table.size()));
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_LandTableRebuildAndApply255)->Unit(benchmark::kMicrosecond);

// The same with every picture the table names present in the scene's element archive: each
// applied place loads and decodes its picture (houses 120 x 100, doors 24 x 36, signs
// 68 x 22), as on a village whose plots are all built.
void BM_LandTableRebuildAndApply255WithPictures(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    const std::vector<qc::HousePlot> plots = LandBenchPlots();
    std::vector<int32_t> final = qc::FreshLandTable(qc::LandGroup::A);
    for (const qc::HousePlot& p : plots) qc::PutPlotPictures(final, qc::LandGroup::A, p);
    std::vector<qc::test::ArchiveEntry> entries;
    std::set<int32_t> named;
    for (int32_t v : final) {
        if (v <= 21001 || v >= 2200807 || !named.insert(v).second) continue;
        const int w = v < 2'100'000 ? 68 : v % 1000 >= 600 ? 24 : 120;
        const int h = v < 2'100'000 ? 22 : v % 1000 >= 600 ? 36 : 100;
        const std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 1);
        entries.emplace_back(std::to_string(v), qc::test::RlePictureEntry(w, h, {0x0000, 0x8A22}, qc::test::PackRleRows(w, h, idx)));
    }
    qc::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "pic");
    if (!qc::test::WriteArchive(dir.path() / "pic" / "Scene8.mrg", entries)) {
        state.SkipWithError("cannot write the pictures");
        return;
    }
    qc::SetDataRoots(dir.path(), dir.path());
    try {
        auto scene = std::make_unique<qc::TVy_SceneHandle>(true);
        for (auto _ : state) {
            std::vector<int32_t> table = qc::FreshLandTable(qc::LandGroup::A);
            for (const qc::HousePlot& p : plots) qc::PutPlotPictures(table, qc::LandGroup::A, p);
            scene->ApplyHouseLayout(table, static_cast<int32_t>(table.size()));
            benchmark::DoNotOptimize(table.data());
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["pictures"] = static_cast<double>(entries.size());
}
BENCHMARK(BM_LandTableRebuildAndApply255WithPictures)->Unit(benchmark::kMicrosecond);

std::string SeaZoneBenchList() {
    std::string s;
    s += static_cast<char>(1000 & 0xFF);
    s += static_cast<char>(1000 >> 8);
    for (int i = 0; i < 1000; ++i) {
        const char kinds[] = {20, 30, 40, 50, 60};
        s += kinds[i % 5];
        s += static_cast<char>(i & 0xFF);
        s += static_cast<char>(i >> 8);
        s += static_cast<char>((i * 3) & 0xFF);
        s += static_cast<char>((i * 3) >> 8);
        s += std::string(4, '\x01');
    }
    return s;
}

void BM_SeaZoneLoad1000(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::ClientContext context;
    qc::ScopedContext use{context};
    qc::EnsureBoatManager();
    const qc::ByteString list = SeaZoneBenchList();
    for (auto _ : state) {
        qc::LoadSeaZoneObjects(list);
        benchmark::DoNotOptimize(qc::BoatManager()->SeaZoneObjects().Count());
    }
}
BENCHMARK(BM_SeaZoneLoad1000)->Unit(benchmark::kMicrosecond);

// Reference: copying the list's 9,002 bytes once.
void BM_SeaZoneListCopy(benchmark::State& state) {
    const std::string list = SeaZoneBenchList();
    std::vector<char> out(list.size());
    for (auto _ : state) {
        std::memcpy(out.data(), list.data(), list.size());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SeaZoneListCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
