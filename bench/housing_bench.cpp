// Building and sorting the draw entries of a furnished layout: 50 pieces of 50 parts
// stamped into one draw layer (2,500 entries, kept in (y key, x key) order piece by
// piece; the goal: under 1 ms), beside one plain sort of the same 2,500 entries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/diag.h"
#include "features/housing/uvo_kdraw.h"

namespace {

std::string BenchLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

qc::TUVO_KDraw& BenchEngine() {
    static qc::TUVO_KDraw* e = [] {
        auto* engine = new qc::TUVO_KDraw();
        const qc::LayoutMasks m = qc::LayoutMasks::FromKeys();
        std::string rec(1, static_cast<char>(0 ^ m.Placement));
        rec += std::string(28, '\0');
        rec += static_cast<char>(1 ^ m.Width);
        rec += static_cast<char>(1 ^ m.Depth);
        rec += '\0';
        rec += static_cast<char>(50);
        for (int i = 0; i < 50; ++i) rec += BenchLe(100 + i, 2) + BenchLe(-(i % 7), 4) + BenchLe(-(i / 7), 4) + '\0';
        const std::string file = BenchLe(2, 2) + BenchLe(0, 4) + BenchLe(int64_t(rec.size()), 4) + rec;
        std::string catalogue;
        for (int i = 0; i < 50; ++i) catalogue += BenchLe(100 + i, 2) + std::string(1, char(i % 2)) + "\x01" + char(i % 9) + BenchLe(0, 4);
        engine->LoadFiles(catalogue, file);
        engine->GridW = 28800;
        engine->GridH = 9600;
        engine->SelectLayout(1);
        return engine;
    }();
    return *e;
}

void BM_StampAndSort2500(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::TUVO_KDraw& e = BenchEngine();
    for (auto _ : state) {
        e.ClearLayout();
        for (int p = 0; p < 50; ++p) e.StampPiece(250 - (p * 37) % 200, 250 - (p * 53) % 200, static_cast<uint16_t>(p));
        benchmark::DoNotOptimize(e.Layer(1).data());
    }
    state.counters["entries"] = static_cast<double>(e.Layer(1).size());
}
BENCHMARK(BM_StampAndSort2500)->Unit(benchmark::kMicrosecond);

// Reference: the same 2,500 entries built at once and sorted once.
void BM_PlainSort2500(benchmark::State& state) {
    qc::TUVO_KDraw& e = BenchEngine();
    e.ClearLayout();
    for (int p = 0; p < 50; ++p) e.StampPiece(250 - (p * 37) % 200, 250 - (p * 53) % 200, static_cast<uint16_t>(p));
    std::vector<qc::LayoutDrawEntry> source(e.Layer(1).rbegin(), e.Layer(1).rend());
    std::vector<qc::LayoutDrawEntry> work;
    for (auto _ : state) {
        work = source;
        std::stable_sort(work.begin(), work.end(), [](const qc::LayoutDrawEntry& a, const qc::LayoutDrawEntry& b) {
            return a.YKey != b.YKey ? a.YKey < b.YKey : a.XKey < b.XKey;
        });
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_PlainSort2500)->Unit(benchmark::kMicrosecond);

}  // namespace
