// The platform surface's fill and colour-keyed blit, each round by round beside its
// references: the fill of the whole 800x600 back surface beside memset of the same bytes
// and SDL_FillRect; the keyed blit at frame, sprite and glyph size beside the engine's
// BlitKeyed16 on raw pixels and SDL2's keyed SDL_BlitSurface. `x_ref` is our time over
// the first reference's (memset, BlitKeyed16); `x_sdl` over SDL's.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "engine/picture/blit16.h"
#include "platform/surface.h"
#include "side_by_side.h"

namespace {

using qc::platform::Surface;

// About one transparent (0) pixel in eight, scattered.
std::vector<uint16_t> SpritePixels(int w, int h) {
    std::mt19937 rng(11);
    std::vector<uint16_t> px(static_cast<size_t>(w) * h);
    for (auto& p : px) p = (rng() % 8 == 0) ? 0 : static_cast<uint16_t>(1 + rng() % 0xFFFF);
    return px;
}

// Google Benchmark's batch: enough calls per round that a round is a few microseconds.
int BatchFor(int w, int h) { return w * h >= 100000 ? 1 : std::max(1, 200000 / (w * h)); }

void FillBackSurface(benchmark::State& state) {
    const auto colour = static_cast<uint16_t>(state.range(0));
    Surface back(800, 600);
    std::vector<uint16_t> plain(800 * 600);
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    qc::bench::SideBySide(
        state, 1, [&] { back.Fill(colour); benchmark::DoNotOptimize(back.Data()); },
        [&] {
            std::memset(plain.data(), colour & 0xFF, plain.size() * 2);
            benchmark::DoNotOptimize(plain.data());
        });
    // SDL's fill, timed the same way in a second pass.
    double sdlTotal = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int rounds = 200;
    for (int i = 0; i < rounds; ++i) {
        SDL_FillRect(sdl, nullptr, colour);
        benchmark::DoNotOptimize(sdl->pixels);
        benchmark::ClobberMemory();
    }
    sdlTotal = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double oursNs = state.counters["ns_per_call"];
    state.counters["x_sdl"] = oursNs / (sdlTotal / rounds * 1e9);
    SDL_FreeSurface(sdl);
}
// 0x0000: the clear each frame (both bytes equal); 0x1234: a colour whose bytes differ.
BENCHMARK(FillBackSurface)->Arg(0x0000)->Arg(0x1234)->UseManualTime()->Unit(benchmark::kMicrosecond);

void KeyedBlit(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto px = SpritePixels(w, h);
    Surface src(w, h), dst(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) src.SetPixel(x, y, px[static_cast<size_t>(y) * w + x]);
    src.SetColorKey(0);
    dst.Fill(0x1234);
    std::vector<uint16_t> raw(px.size(), 0x1234);
    const int batch = BatchFor(w, h);
    qc::bench::SideBySide(
        state, batch, [&] { dst.Blit(0, 0, src, nullptr, true); benchmark::DoNotOptimize(dst.Data()); },
        [&] {
            qc::BlitKeyed16(px.data(), raw.data(), qc::BlitRect{0, 0, w, h}, 0, 0, 0, w * 2, w * 2);
            benchmark::DoNotOptimize(raw.data());
        });
    // SDL2's keyed blit on the same pixels, in a second pass.
    auto sdlPx = px;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(sdlPx.data(), w, h, 16, w * 2, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
    SDL_SetColorKey(s, SDL_TRUE, 0);
    const int rounds = std::max(1000, batch * 50);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        SDL_BlitSurface(s, nullptr, d, nullptr);
        benchmark::DoNotOptimize(d->pixels);
        benchmark::ClobberMemory();
    }
    const double sdlNs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / rounds * 1e9;
    state.counters["x_sdl"] = state.counters["ns_per_call"] / sdlNs;
    state.SetBytesProcessed(state.iterations() * int64_t{batch} * w * h * 2);
    SDL_FreeSurface(d);
    SDL_FreeSurface(s);
}
BENCHMARK(KeyedBlit)
    ->Args({800, 600})
    ->Args({64, 64})
    ->Args({12, 12})
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

}  // namespace
