#include "engine/archive/lzss.h"

#include <cstring>

#include "base/byte_io.h"

namespace qc {
namespace {

constexpr int32_t kRingSize = 4096;
constexpr int32_t kRingMask = kRingSize - 1;
constexpr int32_t kMaxMatch = 18;
constexpr int32_t kRingStart = kRingSize - kMaxMatch;  // 4,078
constexpr uint8_t kBlank = 0x20;

// The decoder keeps no ring of its own: ring slot p holds the byte last output at a
// position o with (4078 + o) mod 4096 == p, so a match is a copy from `distance` bytes
// back in the output, and a slot never written yet still holds its preset blank.
//
// Distance of ring position `pos` back from output position `n` (1 .. 4096).
inline int32_t Distance(int32_t n, int32_t pos) {
    const auto d = static_cast<int32_t>((static_cast<uint32_t>(kRingStart) + static_cast<uint32_t>(n) -
                                         static_cast<uint32_t>(pos)) & kRingMask);
    return d == 0 ? kRingSize : d;
}

// Copies one match of `len` bytes whose source starts `d` bytes back from out + n, one
// byte at a time where the source reaches bytes this match writes, blanks before the start.
inline void CopyMatch(uint8_t* out, int32_t n, int32_t d, int32_t len) {
    int32_t k = 0;
    for (; k < len && n + k - d < 0; ++k) out[n + k] = kBlank;
    uint8_t* dst = out + n + k;
    const uint8_t* src = dst - d;
    const int32_t rest = len - k;
    if (d >= rest) {
        std::memcpy(dst, src, static_cast<size_t>(rest));
    } else if (d == 1) {
        std::memset(dst, *src, static_cast<size_t>(rest));
    } else {
        for (int32_t i = 0; i < rest; ++i) dst[i] = src[i];
    }
}

}  // namespace

int32_t LzssUnpackedSize(const uint8_t* block, int32_t length) {
    if (block == nullptr || length < 8) return 0;
    const uint32_t magic = LoadLE32(block);
    if (magic != kLzssMagic) return 0;
    return LoadLEInt32(block + 4);
}

int32_t LzssDecode(int32_t inputLength, const uint8_t* input, uint8_t* output, int32_t capacity) {
    if (input == nullptr || inputLength <= 0) return 0;
    if (output == nullptr || capacity < 0) capacity = 0;
    const int32_t end = inputLength;
    int32_t in = (inputLength >= 8 && LzssUnpackedSize(input, inputLength) != 0) ? 8 : 0;
    int32_t n = 0;

    for (;;) {
        // Fast path: a whole group of eight items fits in the input and in the output
        // (at most 2 input bytes and 18 output bytes per item), so no item needs a check,
        // and a match far enough back may copy a fixed 18 bytes in one move.
        while (end - in >= 17 && capacity - n >= 8 * kMaxMatch) {
            unsigned flags = input[in++];
            if (flags == 0xFF) {  // eight literals
                std::memcpy(output + n, input + in, 8);
                n += 8;
                in += 8;
                continue;
            }
            for (int bit = 0; bit < 8; ++bit, flags >>= 1) {
                if (flags & 1) {
                    output[n++] = input[in++];
                    continue;
                }
                const int32_t b1 = input[in];
                const int32_t b2 = input[in + 1];
                in += 2;
                const int32_t pos = b1 | (b2 & 0xF0) << 4;
                const int32_t len = (b2 & 0x0F) + 3;
                const int32_t d = Distance(n, pos);
                if (d >= kMaxMatch && d <= n) {
                    std::memcpy(output + n, output + n - d, kMaxMatch);
                } else {
                    CopyMatch(output, n, d, len);
                }
                n += len;
            }
        }
        // Careful path near the end of the input or of the output.
        if (in >= end) return n;
        unsigned flags = input[in++];
        for (int bit = 0; bit < 8; ++bit, flags >>= 1) {
            if (flags & 1) {
                if (in >= end) return n;
                if (n >= capacity) return -1;
                output[n++] = input[in++];
                continue;
            }
            if (end - in < 2) return n;  // a match cut short is dropped
            const int32_t b1 = input[in];
            const int32_t b2 = input[in + 1];
            in += 2;
            const int32_t pos = b1 | (b2 & 0xF0) << 4;
            const int32_t len = (b2 & 0x0F) + 3;
            if (capacity - n < len) return -1;
            CopyMatch(output, n, Distance(n, pos), len);
            n += len;
        }
    }
}

}  // namespace qc
