/*
 * Turns the bytes of a cursor file into frames and timed steps, then picks and draws the frame
 * due. ParseCursorFile tells an animation from an icon directory by content; both paths decode
 * each image through ParseCursorImage, which locates the first directory entry and passes its
 * bitmap to ParseDib. Parsing gives nullopt on malformed or unsupported input, so a returned
 * picture has at least one frame and its step lists run in parallel. FrameAt and DrawCursorFrame
 * rely on those checks and on Pixels and Opaque each holding width times height entries.
 */
#include "ui/cursor_file.h"

#include <cstring>

#include "base/byte_io.h"

namespace qc {
namespace {

// A bounds-checked little-endian view; every read outside the bytes fails softly.
class View {
public:
    explicit View(std::string_view b) : b_(b) {}
    // Subtracting from the size instead of adding at and n keeps a huge offset from wrapping round
    // and passing. The readers below do not check for themselves, so a caller has to prove the
    // range here first.
    bool Has(size_t at, size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
    uint8_t U8(size_t at) const { return static_cast<uint8_t>(b_[at]); }
    uint16_t U16(size_t at) const { return LoadLE16(b_.data() + at); }
    uint32_t U32(size_t at) const { return LoadLE32(b_.data() + at); }
    std::string_view Sub(size_t at, size_t n) const { return b_.substr(at, n); }
    size_t Size() const { return b_.size(); }

private:
    // Borrowed, not copied: the file bytes must outlive the view.
    std::string_view b_;
};

// Keeps the top 5, 6 and 5 bits of the channels. For example 255, 128, 0 gives 31 << 11 plus 32 <<
// 5, which is 0xFC00.
uint16_t To565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The device-independent bitmap of one icon entry (colour rows then the AND mask).
std::optional<CursorFrame> ParseDib(std::string_view data, int32_t hotX, int32_t hotY) {
    View v(data);
    if (!v.Has(0, 40)) return std::nullopt;
    const uint32_t headerSize = v.U32(0);
    if (headerSize < 40 || headerSize > v.Size()) return std::nullopt;
    const int32_t width = static_cast<int32_t>(v.U32(4));
    const int32_t doubledHeight = static_cast<int32_t>(v.U32(8));
    const uint16_t bits = v.U16(14);
    const uint32_t compression = v.U32(16);
    uint32_t coloursUsed = v.U32(32);
    if (compression != 0) return std::nullopt;
    if (width <= 0 || width > kMaxCursorSide) return std::nullopt;
    // The stored height counts the colour rows and the mask rows together, so a 32-pixel cursor
    // says 64. Zero, negative and odd values are refused before the halving.
    if (doubledHeight <= 0 || doubledHeight > 2 * kMaxCursorSide || doubledHeight % 2 != 0) return std::nullopt;
    const int32_t height = doubledHeight / 2;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;

    size_t at = headerSize;
    std::vector<uint16_t> palette;
    std::vector<uint8_t> paletteAlpha;
    if (bits <= 8) {
        const uint32_t maxColours = 1u << bits;
        // Zero means a full palette, and a count above what the depth can index is cut to it:
        // 4-bit images get at most 16 entries, or 64 bytes.
        if (coloursUsed == 0 || coloursUsed > maxColours) coloursUsed = maxColours;
        if (!v.Has(at, size_t{coloursUsed} * 4)) return std::nullopt;
        for (uint32_t i = 0; i < coloursUsed; ++i) {
            // Palette entries are stored blue, green, red and a spare byte, hence the reversed
            // offsets.
            palette.push_back(To565(v.U8(at + 2), v.U8(at + 1), v.U8(at)));
            at += 4;
        }
    }
    // Rows are padded to whole 4-byte units. A 17-pixel row at 4 bits needs 68 bits, so it takes
    // 12 bytes; its 1-bit mask row takes 4.
    const size_t colourStride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t colourAt = at;
    const size_t maskAt = colourAt + colourStride * static_cast<size_t>(height);
    if (!v.Has(colourAt, colourStride * static_cast<size_t>(height))) return std::nullopt;
    // A 32-bit image may omit its AND mask and rely on its alpha channel alone.
    const bool hasMask = v.Has(maskAt, maskStride * static_cast<size_t>(height));
    if (!hasMask && bits != 32) return std::nullopt;

    // A 32-bit image whose alpha bytes are all zero is treated as having no alpha. Otherwise it
    // would come out fully invisible; instead its mask decides, or every pixel is drawn when it
    // has no mask.
    bool anyAlpha = false;
    if (bits == 32) {
        for (int32_t y = 0; y < height && !anyAlpha; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (v.U8(colourAt + static_cast<size_t>(y) * colourStride + static_cast<size_t>(x) * 4 + 3) != 0) {
                    anyAlpha = true;
                    break;
                }
    }

    CursorFrame f;
    f.Width = width;
    f.Height = height;
    // A hot spot outside the image falls back to 0 on that axis alone.
    f.HotX = hotX < width ? hotX : 0;
    f.HotY = hotY < height ? hotY : 0;
    f.Pixels.assign(static_cast<size_t>(width) * height, 0);
    f.Opaque.assign(static_cast<size_t>(width) * height, 0);
    for (int32_t row = 0; row < height; ++row) {
        const int32_t y = height - 1 - row;  // rows are stored bottom-up
        const size_t rowAt = colourAt + static_cast<size_t>(row) * colourStride;
        const size_t maskRowAt = maskAt + static_cast<size_t>(row) * maskStride;
        for (int32_t x = 0; x < width; ++x) {
            uint16_t colour = 0;
            bool opaque = true;
            if (bits <= 8) {
                const size_t bitPos = static_cast<size_t>(x) * bits;
                const uint8_t byte = v.U8(rowAt + bitPos / 8);
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 starts at bit 8
                // and shifts by 4 for the high half of byte 1, while x = 3 shifts by 0 for the low
                // half.
                const uint32_t shift = 8 - bits - static_cast<uint32_t>(bitPos % 8);
                const uint32_t index = (byte >> shift) & ((1u << bits) - 1);
                // An index past a shortened palette leaves the pixel black rather than reading
                // beyond the table.
                if (index < palette.size()) colour = palette[index];
            } else {
                const size_t p = rowAt + static_cast<size_t>(x) * (bits / 8);
                colour = To565(v.U8(p + 2), v.U8(p + 1), v.U8(p));
                // The surface has no partial transparency here, so alpha is cut at the middle: 127
                // is hidden, 128 is drawn.
                if (bits == 32 && anyAlpha) opaque = v.U8(p + 3) >= 128;
            }
            if (hasMask && !(bits == 32 && anyAlpha)) {
                const uint8_t m = v.U8(maskRowAt + static_cast<size_t>(x) / 8);
                // A set mask bit is transparent (or, with a non-black colour, the screen
                // inverted, which the surface cannot show: it is left transparent too).
                opaque = ((m >> (7 - x % 8)) & 1) == 0;
            }
            const size_t i = static_cast<size_t>(y) * width + x;
            f.Pixels[i] = colour;
            f.Opaque[i] = opaque ? 1 : 0;
        }
    }
    return f;
}

}  // namespace

std::optional<CursorFrame> ParseCursorImage(std::string_view bytes) {
    View v(bytes);
    if (!v.Has(0, 6)) return std::nullopt;
    const uint16_t reserved = v.U16(0);
    const uint16_t type = v.U16(2);
    const uint16_t count = v.U16(4);
    if (reserved != 0 || (type != 1 && type != 2) || count == 0) return std::nullopt;
    if (!v.Has(6, 16)) return std::nullopt;
    // Only type 2, the cursor, keeps a hot spot in these two fields; in an icon they hold other
    // data, so the hot spot is 0, 0.
    const int32_t hotX = type == 2 ? v.U16(6 + 4) : 0;
    const int32_t hotY = type == 2 ? v.U16(6 + 6) : 0;
    const uint32_t size = v.U32(6 + 8);
    const uint32_t offset = v.U32(6 + 12);
    // The offset counts from the start of the file, not from the end of the directory.
    if (!v.Has(offset, size)) return std::nullopt;
    const std::string_view image = v.Sub(offset, size);
    if (image.size() >= 8 && std::memcmp(image.data(), "\x89PNG", 4) == 0) return std::nullopt;  // not supported
    return ParseDib(image, hotX, hotY);
}

std::optional<CursorPicture> ParseCursorFile(std::string_view bytes) {
    View v(bytes);
    CursorPicture pic;
    if (v.Has(0, 12) && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "ACON") {
        uint32_t jiffies = 10;
        std::vector<uint32_t> rates;
        std::vector<uint32_t> sequence;
        uint32_t declaredSteps = 0;
        size_t end = v.Size();
        // Added in 64 bits so that a size near the 32-bit limit cannot wrap. The walk ends at the
        // declared size or the real one, whichever is smaller.
        const uint64_t riffEnd = uint64_t{v.U32(4)} + 8;
        if (riffEnd < end) end = static_cast<size_t>(riffEnd);
        auto readList = [&](size_t at, size_t n, std::vector<uint32_t>& out) {
            // Takes whole 4-byte values only, and the limit counts what earlier chunks of the same
            // kind already added to the list.
            for (size_t k = 0; k + 4 <= n && out.size() < kMaxCursorSteps; k += 4) out.push_back(v.U32(at + k));
        };
        size_t at = 12;
        while (at + 8 <= end) {
            const std::string_view id = bytes.substr(at, 4);
            const uint32_t size = v.U32(at + 4);
            const size_t data = at + 8;
            // The loop condition guarantees data <= end, so this subtraction cannot go below zero.
            if (size > end - data) break;  // a chunk running past the file ends the walk
            if (id == "anih" && size >= 36) {
                declaredSteps = v.U32(data + 8);
                // A default rate of zero is ignored and the 10 jiffies set above stay.
                if (v.U32(data + 28) != 0) jiffies = v.U32(data + 28);
            } else if (id == "rate") {
                readList(data, size, rates);
            } else if (id == "seq ") {
                readList(data, size, sequence);
            } else if (id == "LIST" && size >= 4 && bytes.substr(data, 4) == "fram") {
                size_t sub = data + 4;
                const size_t listEnd = data + size;
                while (sub + 8 <= listEnd && pic.Frames.size() < kMaxCursorSteps) {
                    const uint32_t subSize = v.U32(sub + 4);
                    if (subSize > listEnd - (sub + 8)) break;
                    if (bytes.substr(sub, 4) == "icon") {
                        auto frame = ParseCursorImage(bytes.substr(sub + 8, subSize));
                        if (!frame) return std::nullopt;  // a damaged frame spoils the animation
                        pic.Frames.push_back(std::move(*frame));
                    }
                    // Chunks start on even offsets, so an odd size is followed by one pad byte: a
                    // size of 5 advances by 14.
                    sub += 8 + size_t{subSize} + (subSize & 1);
                }
            }
            at = data + size_t{size} + (size & 1);
        }
        if (pic.Frames.empty()) return std::nullopt;
        size_t steps = sequence.empty() ? pic.Frames.size() : sequence.size();
        // The header can shorten the animation but never lengthen it, which keeps the index into
        // sequence within range.
        if (declaredSteps != 0 && declaredSteps < steps) steps = declaredSteps;
        for (size_t s = 0; s < steps; ++s) {
            const uint32_t frame = sequence.empty() ? static_cast<uint32_t>(s) : sequence[s];
            // FrameAt indexes Frames with these numbers unchecked, so one bad number rejects the
            // whole file.
            if (frame >= pic.Frames.size()) return std::nullopt;
            // Steps beyond the end of a short rate list use the default rate.
            const uint32_t j = s < rates.size() ? rates[s] : jiffies;
            pic.StepFrames.push_back(frame);
            // Jiffies are 1/60 s; a step of 0 would stall the loop, so it lasts 1 ms.
            const uint64_t ms = (uint64_t{j} * 1000) / 60;
            // The default 10 jiffies become 166 ms, and from 3600 jiffies on a step stays at 60000
            // ms.
            pic.StepMs.push_back(ms == 0 ? 1 : static_cast<uint32_t>(ms > 60000 ? 60000 : ms));
        }
        return pic;
    }
    auto frame = ParseCursorImage(bytes);
    if (!frame) return std::nullopt;
    pic.Frames.push_back(std::move(*frame));
    pic.StepFrames.push_back(0);
    // With a single step the length does not affect the picture; it only has to be a plausible
    // non-zero loop.
    pic.StepMs.push_back(1000);
    return pic;
}

// Reduces the time to one loop, then subtracts step lengths until it falls inside a step. With
// steps of 100 and 50 ms, 270 ms becomes 120, then 20 in the second step. The pointer refers into
// Frames and is valid only while that vector is unchanged.
const CursorFrame* CursorPicture::FrameAt(uint32_t elapsedMs) const {
    if (Frames.empty() || StepFrames.empty()) return nullptr;
    uint64_t total = 0;
    for (uint32_t ms : StepMs) total += ms;
    uint64_t t = total == 0 ? 0 : elapsedMs % total;
    for (size_t s = 0; s < StepFrames.size(); ++s) {
        if (t < StepMs[s]) return &Frames[StepFrames[s]];
        t -= StepMs[s];
    }
    // Reached when all durations are zero, since no step can then contain the time.
    return &Frames[StepFrames.front()];
}

void DrawCursorFrame(platform::Surface& surface, const CursorFrame& frame, int32_t x, int32_t y) {
    // 64-bit positions keep extreme coordinates from overflowing before the clipping below tests
    // them.
    const int64_t left = int64_t{x} - frame.HotX;
    const int64_t top = int64_t{y} - frame.HotY;
    for (int32_t row = 0; row < frame.Height; ++row) {
        const int64_t sy = top + row;
        if (sy < 0 || sy >= surface.Height()) continue;
        for (int32_t col = 0; col < frame.Width; ++col) {
            const int64_t sx = left + col;
            if (sx < 0 || sx >= surface.Width()) continue;
            const size_t i = static_cast<size_t>(row) * frame.Width + col;
            if (frame.Opaque[i] != 0) surface.SetPixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy), frame.Pixels[i]);
        }
    }
}

}  // namespace qc
