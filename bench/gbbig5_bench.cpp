// The text renderer converts every character it draws, every frame, one two-byte piece
// at a time: the conversion should cost about as much as copying the text.
#include <benchmark/benchmark.h>

#include <iconv.h>

#include <algorithm>
#include <string>

#include "side_by_side.h"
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

// 10 MB of text at once beside iconv's GBK to Big5, round by round in processor time.
// Goal: at most half of iconv's time.
void BM_ConvertGbToBig5_10MB_VsIconv(benchmark::State& state) {
    // Characters both code pages hold, so that iconv converts every one.
    std::string text;
    while (text.size() < (size_t{10} << 20)) text += "江湖人物，天下第一 abc ";
    iconv_t cd = iconv_open("BIG5", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv has no GBK to Big5");
        return;
    }
    std::string out(text.size() * 2, '\0');
    qc::bench::SideBySide(
        state, 1, [&] { benchmark::DoNotOptimize(qc::ConvertGbToBig5(text, true)); },
        [&] {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char* in = text.data();
            size_t inLeft = text.size();
            char* o = out.data();
            size_t outLeft = out.size();
            while (inLeft > 0 && iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) {
                const size_t skip = std::min<size_t>(2, inLeft);
                in += skip;
                inLeft -= skip;
            }
            benchmark::DoNotOptimize(out.data());
        },
        qc::bench::ThreadCpuClock{});
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ConvertGbToBig5_10MB_VsIconv)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
