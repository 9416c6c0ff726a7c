// The main loop's flip: the mouse pointer drawn for the present onto the finished frame,
// with the frame kept for screenshots without the pointer. Ours keeps the pixels under the
// pointer's box, draws the pointer and writes them back after the present; the reference
// is the flip before it, a copy of the whole 800x600 frame to a second surface and then
// the pointer. The present itself is the same for both and left out. Pointer sizes: the
// built-in arrow (12 x 19), a usual cursor file (32 x 32) and the largest a cursor file
// may give (256 x 256). `x_ref` is ours over the full copy's time.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/surface.h"
#include "side_by_side.h"
#include "ui/cursor_file.h"
#include "ui/pointer_box.h"

namespace {

using qc::platform::Surface;

qc::CursorFrame Pointer(int32_t side, int32_t height) {
    qc::CursorFrame f;
    f.Width = side;
    f.Height = height;
    f.HotX = side / 4;
    f.HotY = height / 4;
    for (int32_t i = 0; i < side * height; ++i) {
        f.Pixels.push_back(static_cast<uint16_t>(i * 40503u));
        f.Opaque.push_back(static_cast<uint8_t>(i % 3 != 0));
    }
    return f;
}

void FlipPointer(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    const qc::CursorFrame pointer = Pointer(side, side == 12 ? 19 : side);
    Surface back(800, 600), front(800, 600);
    back.Fill(0x1234);
    qc::SavedPixels under;
    int32_t x = 100, y = 100;
    const auto move = [&] {
        x = (x + 37) % 800;
        y = (y + 23) % 600;
    };
    qc::bench::SideBySide(
        state, 16,
        [&] {
            move();
            under.Save(back, qc::CursorFrameBox(pointer, x, y, back.Bounds()));
            qc::DrawCursorFrame(back, pointer, x, y);
            benchmark::DoNotOptimize(back.Data());
            under.Restore(back);
        },
        [&] {
            move();
            front.Blit(0, 0, back, nullptr, false);
            qc::DrawCursorFrame(back, pointer, x, y);
            benchmark::DoNotOptimize(back.Data());
            benchmark::DoNotOptimize(front.Data());
        },
        qc::bench::ThreadCpuClock{});
}
BENCHMARK(FlipPointer)->Arg(12)->Arg(32)->Arg(256)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
