/*
 * Loads pictures out of archives and copies frames of them onto a work picture for the arcade
 * games. The loaders log a missing entry and return normally, so a game goes on with what it has.
 * The blits in turn accept empty pictures and check a frame against its picture before a pixel is
 * read. ClipToGameArea is meant to run before a blit, as it adjusts both the place and the source
 * frame.
 */
#include "games/arcade/arcade_pictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/diag.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/ijl_jpg.h"

namespace qc {

void LoadArcadeSprite(Tqo_MrgFile& archive, const char* entry, Tqo_Mem8bit& into) {
    // The keys are set before the lookup, so a picture whose entry is missing still carries them.
    into.SetKeyMask(1);
    into.SetColorKey(0);
    const int32_t index = archive.FindEntry(entry);
    if (index < 0) {
        LogWarning(std::string("arcade picture ") + entry + " missing", "mini-game");
        return;
    }
    archive.SeekEntry(index, 0);
    into.LoadFromArchive(archive, index);
}

void LoadArcadeSprite(const char* archivePath, const char* entry, Tqo_Mem8bit& into) {
    // The archive lives only for this call; a caller with several sprites in one archive can open
    // it once and use the other overload.
    Tqo_MrgFile archive(archivePath);
    LoadArcadeSprite(archive, entry, into);
}

void LoadArcadeBackground(const char* archivePath, const char* entry, int32_t width, int32_t height,
                          Tqo_PlainPic& into) {
    // The size is set before anything can fail, so the picture has its full dimensions even when
    // no JPEG is decoded.
    into.SetSize(width, height);
    Tqo_MrgFile archive(archivePath);
    const int32_t index = archive.FindEntry(entry);
    TIJL_JpgToBmp jpeg;
    if (index >= 0) jpeg.OpenEntry(index, archive);
    // Rows are spaced by RowBytes, not by width * 3, and the same stride must go to the conversion
    // below.
    const int64_t stride = TIJL_JpgToBmp::RowBytes(width, 3);
    std::vector<uint8_t> bgr(static_cast<size_t>(stride * height), 0);
    if (jpeg.Ready() && jpeg.Channels() == 3 && jpeg.DecodeRect(bgr.data(), bgr.size(), TRect{0, 0, width, height}))
        TIJL_JpgToBmp::BitmapToRgb565(bgr.data(), width, height, stride, into.Pixels());
    else
        LogWarning(std::string("arcade background ") + entry + " missing or not a colour JPEG", "mini-game");
}

void BlitArcadeFrame(Tqo_PlainPic& work, int32_t x, int32_t y, const Tqo_MemSur& picture, const TRect& frame,
                     FrameBlit how) {
    // An empty frame (an empty cup or gauge) draws nothing.
    if (picture.Width() == 0 || picture.Height() == 0 || frame.IsEmpty()) return;
    if (frame.Left < 0 || frame.Top < 0 || frame.Right > picture.Width() || frame.Bottom > picture.Height()) {
        // One flag serves the whole program run: after the first bad frame, later ones are skipped
        // silently, even those of another picture.
        static bool logged = false;
        if (!logged) {
            logged = true;
            LogWarning("arcade frame (" + std::to_string(frame.Left) + ", " + std::to_string(frame.Top) + ")-(" +
                           std::to_string(frame.Right) + ", " + std::to_string(frame.Bottom) + ") lies outside its " +
                           std::to_string(picture.Width()) + " x " + std::to_string(picture.Height()) +
                           " picture: skipped",
                       "mini-game");
        }
        return;
    }
    switch (how) {
    case FrameBlit::Keyed: work.BlitRect(x, y, picture, frame, 1); break;
    case FrameBlit::Opaque: work.BlitRect(x, y, picture, frame, 0); break;
    case FrameBlit::Additive: work.BlitRectAdditive(x, y, picture, frame, 1); break;
    }
}

void BlitRectBright(Tqo_PlainPic& work, int32_t x, int32_t y, const Tqo_MemSur& picture, const TRect& frame,
                    int32_t level) {
    if (picture.Width() == 0 || picture.Height() == 0 || frame.IsEmpty() || work.Pixels() == nullptr) return;
    if (frame.Left < 0 || frame.Top < 0 || frame.Right > picture.Width() || frame.Bottom > picture.Height()) {
        BlitArcadeFrame(work, x, y, picture, frame);  // logs the frame once and skips it
        return;
    }
    // The clamp also turns a negative level into 0, which would otherwise become a huge unsigned
    // factor.
    const uint32_t lv = static_cast<uint32_t>(std::clamp(level, 0, 256));
    // Pitch is in bytes and a pixel takes two, so half the pitch is the step between rows in
    // pixels.
    const int32_t srcStride = picture.Pitch() / 2, dstStride = work.Pitch() / 2;
    const uint16_t key = picture.ColorKey();
    for (int32_t sy = frame.Top; sy < frame.Bottom; ++sy) {
        const int32_t dy = y + sy - frame.Top;
        if (dy < 0 || dy >= work.Height()) continue;
        for (int32_t sx = frame.Left; sx < frame.Right; ++sx) {
            const int32_t dx = x + sx - frame.Left;
            if (dx < 0 || dx >= work.Width()) continue;
            const uint16_t p = picture.Pixels()[sy * srcStride + sx];
            // The key is compared before scaling, so a dark pixel that scales down to the key's
            // value is still written.
            if (p == key) continue;
            // Works on 5-6-5 pixels, each channel capped at its own maximum so that it can't spill
            // into its neighbour. At level 40 a red of 31 becomes 31 * 40 / 64 = 19; at level 128
            // a red of 20 would be 40 and stays at 31.
            const uint32_t r = std::min<uint32_t>(((p >> 11) & 31u) * lv / 64, 31);
            const uint32_t g = std::min<uint32_t>(((p >> 5) & 63u) * lv / 64, 63);
            const uint32_t b = std::min<uint32_t>((p & 31u) * lv / 64, 31);
            work.Pixels()[dy * dstStride + dx] = static_cast<uint16_t>(r << 11 | g << 5 | b);
        }
    }
}

void ClipToGameArea(int32_t& x, int32_t& y, TRect& source) {
    // 64-bit sums keep x + w and y + h from overflowing for places far off the screen.
    const int64_t w = source.Width(), h = source.Height();
    const int64_t left = std::max<int64_t>(x, kGameAreaLeft), top = std::max<int64_t>(y, kGameAreaTop);
    const int64_t right = std::min<int64_t>(int64_t{x} + w, kGameAreaRight);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + h, kGameAreaBottom);
    if (right <= left || bottom <= top) {
        source = TRect{0, 0, 0, 0};
        return;
    }
    // What is cut off at the left or top moves the source start by the same amount. A 160 wide
    // frame starting at 0 and drawn at x = 54 loses 20 columns: the source becomes 20 to 160 and x
    // becomes 74.
    const int32_t srcLeft = static_cast<int32_t>(source.Left + left - x);
    const int32_t srcTop = static_cast<int32_t>(source.Top + top - y);
    source = TRect{srcLeft, srcTop, static_cast<int32_t>(srcLeft + (right - left)),
                   static_cast<int32_t>(srcTop + (bottom - top))};
    x = static_cast<int32_t>(left);
    y = static_cast<int32_t>(top);
}

}  // namespace qc
