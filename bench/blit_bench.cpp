// Pixel routines side by side with their references: the colour-keyed blit against
// SDL2's keyed SDL_BlitSurface on the same RGB565 pixels and against memcpy of the same
// bytes; the alpha blend; the light shading of a whole frame; a JPEG region decode of a
// 1,600 x 1,200 scene background.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/picture/blit16.h"
#include "engine/picture/ijl_jpg.h"
#include "support/picture_writer.h"

namespace {

// Pixels of a picture with about one transparent (0) pixel in eight, scattered.
std::vector<uint16_t> ScatteredPixels(int w, int h) {
    std::mt19937 rng(7);
    std::vector<uint16_t> px(static_cast<size_t>(w) * h);
    for (auto& p : px) p = (rng() % 8 == 0) ? 0 : static_cast<uint16_t>(1 + rng() % 0xFFFF);
    return px;
}

void OursKeyed(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto src = ScatteredPixels(w, h);
    std::vector<uint16_t> dst(static_cast<size_t>(w) * h, 0x1234);
    for (auto _ : state) {
        qc::BlitKeyed16(src.data(), dst.data(), qc::BlitRect{0, 0, w, h}, 0, 0, 0, w * 2, w * 2);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{w} * h * 2);
}

void SdlKeyed(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto px = ScatteredPixels(w, h);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 16, w * 2, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
    SDL_SetColorKey(src, SDL_TRUE, 0);
    SDL_FillRect(dst, nullptr, 0x1234);
    for (auto _ : state) {
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{w} * h * 2);
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
}

void Memcpy(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto src = ScatteredPixels(w, h);
    std::vector<uint16_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 2);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{w} * h * 2);
}

void OursAlpha(benchmark::State& state) {
    const int w = 800, h = 600;
    const auto src = ScatteredPixels(w, h);
    std::vector<uint16_t> dst(static_cast<size_t>(w) * h, 0x4208);
    for (auto _ : state) {
        qc::BlitAlpha16(src.data(), dst.data(), qc::BlitRect{0, 0, w, h}, 0, 0, 128, 0, w * 2, w * 2);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

void ShadeFrame(benchmark::State& state) {
    const auto src = ScatteredPixels(800, 600);
    std::vector<uint16_t> factors(800 * 600);
    for (size_t i = 0; i < factors.size(); ++i) factors[i] = static_cast<uint16_t>(i % 200);
    std::vector<uint16_t> dst(800 * 600);
    for (auto _ : state) {
        qc::ShadeScreen16(src.data(), dst.data(), factors.data(), 0x0841, 600, 1600);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

void JpegRegion(benchmark::State& state) {
    static const std::string jpeg = qc::test::MakeJpegBgr(1600, 1200, qc::test::TestSceneBgr(1600, 1200), 85);
    qc::TIJL_JpgToBmp dec;
    dec.OpenBytes(jpeg);
    std::vector<uint8_t> out(800 * 600 * 3);
    const qc::TRect region{400, 300, 1200, 900};
    for (auto _ : state) {
        if (!dec.DecodeRect(out.data(), out.size(), region)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

BENCHMARK(OursKeyed)->Args({800, 600})->Args({64, 64});
BENCHMARK(SdlKeyed)->Args({800, 600})->Args({64, 64});
BENCHMARK(Memcpy)->Args({800, 600})->Args({64, 64});
BENCHMARK(OursAlpha);
BENCHMARK(ShadeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(JpegRegion)->Unit(benchmark::kMillisecond);
