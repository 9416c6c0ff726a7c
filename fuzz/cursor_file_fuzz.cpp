// Feeds arbitrary bytes to the cursor file reader (static and animated cursors) and draws
// whatever it accepts onto a small surface.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "support/cursor_writer.h"
#include "ui/cursor_file.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    const std::string a = qc::test::CurFile24(3, 2, 1, 1, {0xFF0000, 0, 0xFFFFFF, 0x00FF00, 0x0000FF, 0}, {});
    const std::string b = qc::test::CurFile32(2, 2, 0, 0, {0xFF000000, 0, 0x80FFFFFF, 0x7F00FF00});
    seeds.push_back(a);
    seeds.push_back(b);
    seeds.push_back(qc::test::AniFile({a, b}, 6, {3, 9}, {1, 0, 1}));
}

// Rejected bytes end the run normally. Once a picture is accepted, a broken size rule traps, which
// counts as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto picture = qc::ParseCursorFile(bytes);
    if (!picture) return 0;
    if (picture->StepFrames.size() != picture->StepMs.size()) __builtin_trap();
    for (const auto& f : picture->Frames) {
        // Both factors are widened before multiplying, so large dimensions do not overflow a
        // narrower type. A 3 by 2 frame must carry exactly 6 entries in Pixels and 6 in Opaque.
        const size_t n = static_cast<size_t>(f.Width) * static_cast<size_t>(f.Height);
        if (f.Pixels.size() != n || f.Opaque.size() != n) __builtin_trap();
    }
    qc::platform::Surface s(16, 16);
    // A null from FrameAt skips drawing for that time; a frame over 16 by 16 cannot fit the
    // surface.
    for (uint32_t t : {0u, 17u, 100000u}) {
        if (const qc::CursorFrame* f = picture->FrameAt(t)) qc::DrawCursorFrame(s, *f, 8, 8);
    }
    return 0;
}
