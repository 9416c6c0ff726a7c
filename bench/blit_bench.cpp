// Pixel routines side by side with their references: the colour-keyed blit against
// SDL2's keyed SDL_BlitSurface on the same RGB565 pixels and against memcpy of the same
// bytes; the additive blend against SDL2's additive blend and a one-pixel loop; the alpha
// blend; the light shading of a whole frame; a JPEG region decode of a
// 1,600 x 1,200 scene background.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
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

// One of our keyed pixel loops (key 0) over w x h scattered pixels onto a filled block.
using OurBlit = void (*)(const uint16_t*, uint16_t*, const qc::BlitRect&, int32_t, int32_t, uint16_t, int32_t,
                         int32_t);
void RunOurBlit(benchmark::State& state, OurBlit blit) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto src = ScatteredPixels(w, h);
    std::vector<uint16_t> dst(static_cast<size_t>(w) * h, 0x1234);
    for (auto _ : state) {
        blit(src.data(), dst.data(), qc::BlitRect{0, 0, w, h}, 0, 0, 0, w * 2, w * 2);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{w} * h * 2);
}

// SDL2's blit of the same pixels, keyed on 0, in `mode`.
void RunSdlBlit(benchmark::State& state, SDL_BlendMode mode) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto px = ScatteredPixels(w, h);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 16, w * 2, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
    SDL_SetColorKey(src, SDL_TRUE, 0);
    SDL_SetSurfaceBlendMode(src, mode);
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

void OursKeyed(benchmark::State& state) { RunOurBlit(state, qc::BlitKeyed16); }
void SdlKeyed(benchmark::State& state) { RunSdlBlit(state, SDL_BLENDMODE_NONE); }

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

// The additive blend of effects (each channel the capped sum, key pixels skipped): ours,
// SDL2's additive blend mode with a colour key, and the one-pixel-at-a-time loop.
void OursAdditive(benchmark::State& state) { RunOurBlit(state, qc::BlitAdditive16); }
void SdlAdditive(benchmark::State& state) { RunSdlBlit(state, SDL_BLENDMODE_ADD); }

void PerPixelAdditive(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto src = ScatteredPixels(w, h);
    std::vector<uint16_t> dst(static_cast<size_t>(w) * h, 0x1234);
    for (auto _ : state) {
        for (size_t i = 0; i < src.size(); ++i) {
            const uint32_t s = src[i], d = dst[i];
            if (s == 0) continue;
            dst[i] = static_cast<uint16_t>(std::min<uint32_t>((s >> 11) + (d >> 11), 31) << 11 |
                                           std::min<uint32_t>(((s >> 5) & 63) + ((d >> 5) & 63), 63) << 5 |
                                           std::min<uint32_t>((s & 31) + (d & 31), 31));
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{w} * h * 2);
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
BENCHMARK(OursAdditive)->Args({800, 600})->Args({64, 64});
BENCHMARK(SdlAdditive)->Args({800, 600})->Args({64, 64});
BENCHMARK(PerPixelAdditive)->Args({800, 600})->Args({64, 64});
BENCHMARK(ShadeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(JpegRegion)->Unit(benchmark::kMillisecond);
