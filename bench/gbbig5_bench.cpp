// The text renderer converts every character it draws, every frame, one two-byte piece
// at a time: the conversion should cost about as much as copying the text.
#include <benchmark/benchmark.h>

#include <string>

#include "text/gb_big5.h"

namespace {

std::string SampleText() {
    std::string s;
    for (int i = 0; i < 200; ++i) s += "网路传输中断，游戏即将结束 abc ";
    return s;
}

void BM_ConvertGbToBig5_Text(benchmark::State& state) {
    const std::string text = SampleText();
    for (auto _ : state) benchmark::DoNotOptimize(qc::ConvertGbToBig5(text, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ConvertGbToBig5_Text);

void BM_ConvertGbToBig5_Pieces(benchmark::State& state) {
    const std::string text = SampleText();
    for (auto _ : state) {
        for (size_t i = 0; i + 1 < text.size(); i += 2) benchmark::DoNotOptimize(qc::ConvertGbToBig5(text.substr(i, 2), true));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ConvertGbToBig5_Pieces);

// Reference: copying the same text.
void BM_CopyText(benchmark::State& state) {
    const std::string text = SampleText();
    for (auto _ : state) {
        std::string copy(text);
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CopyText);

void BM_ConvertBig5ToGb_Text(benchmark::State& state) {
    const std::string text = qc::ConvertGbToBig5(SampleText(), true);
    for (auto _ : state) benchmark::DoNotOptimize(qc::ConvertBig5ToGb(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ConvertBig5ToGb_Text);

}  // namespace
