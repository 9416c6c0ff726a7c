// The byte formats of the game-server link: outgoing records (header prefix, length,
// substituted code), the outer frame with its 2-byte length, the seven scrambler
// variants, the session values that the server's 4-byte seed sets up, and the twelve
// per-message check bytes. Pure transformations of byte strings plus one global set of
// session values; no socket, no queue.
//
// The scrambler data (code-substitution table, header tables, key bytes, fold function
// key, seed mixing, check-byte constants) are installation constants read from the
// settings file (Keys()); the test peer reads the same lines.
#pragma once

#include <array>
#include <bit>
#include <cstring>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define QC_WIRE_SSE2 1
#endif

#include "base/bytestring.h"

namespace qc {

class KeySettings;

// Record markers after descrambling.
inline constexpr uint8_t kShortMarker0 = 0x8E, kShortMarker1 = 0x63;
inline constexpr uint8_t kLongMarker0 = 0xFB, kLongMarker1 = 0x93;
// Messages up to this length get the short record form.
inline constexpr size_t kShortRecordMaxMessage = 250;

inline constexpr int kHeaderRows = 10;
inline constexpr int kHeaderColumns = 110;

struct WireTables {
    // Byte sent in place of codes 1..255 (entry 0 unused: code 0 is sent unchanged).
    std::array<uint8_t, 256> codeSubstitution{};
    // Header tables A and B, row-major, kHeaderRows x kHeaderColumns entries each.
    std::vector<ByteString> headerA;
    std::vector<ByteString> headerB;
    uint8_t k1 = 0, k2 = 0, k3 = 0;
    // The fold of the 2-byte code field of the first long record: low ^ high ^ foldKey.
    uint8_t foldKey = 0;
    // Seed mixing and check-byte constants (see ApplyConnectionSeed and SessionCheckByte).
    uint32_t seedMix = 0;
    uint32_t checkScale = 1;                  // divides check value 2 before byte 2 uses it
    std::array<uint32_t, 12> checkModuli{};   // each 1..256

    const ByteString& A(int row, int column) const;
    const ByteString& B(int row, int column) const;
};

// Builds the tables from the settings lines "wire_*" (raises a PlainError naming a
// missing or malformed setting).
WireTables LoadWireTables(const KeySettings& keys);
// The tables of this run (loaded from Keys() on first use).
const WireTables& CurrentWireTables();
// Replaces the tables of this run (tests).
void SetWireTables(WireTables tables);

// The session values: one set for the whole program, zero until the first seed.
struct SessionValues {
    int32_t prefixRow = 0;      // 0..9
    int32_t prefixColumn = 0;   // 0..109
    int32_t checkDivisor = 0;
    int32_t variant = 0;        // scrambler variant in force; outside 0..6: no scrambling
    // The check values: five reals and one 64-bit integer; the check bytes use their
    // whole parts.
    std::array<double, 5> checkReals{};
    int64_t checkInt = 0;
};
SessionValues& Session();

// The own character's 8-byte value whose high half feeds check bytes 0, 2, 3 and 4 comes
// from NetWorldView().OwnRoleCheckValue() (net/net_world.h).

// ---- transformations ----------------------------------------------------

// Turns a finished message (code byte first) into an outgoing record. Range error when
// table A's entry is too long for the length field or the long form exceeds 65,535.
void FrameMessage(ByteString& message);
// Scrambles a record with the variant in force and puts the 2-byte frame length in front
// (range error over 65,535 bytes).
void ScrambleMessage(ByteString& record);
// Undoes the variant in force on one frame's content, in place (the content may stand in
// the receive buffer itself).
void DescrambleFrame(std::span<char> content);

#if defined(QC_WIRE_SSE2)
// Frames of 16 bytes or more in 16-byte registers, the same way: each register's two
// lanes folded by byte shifts of 2, 4 and 8, the carried pair repeated across the
// register. The front (the bytes below the last whole register from the end, fewer than
// 16) is read before any store, masked and folded; its register is stored first and the
// register above it again after it, so that no byte outside the frame is written.
[[gnu::always_inline]] inline uint64_t DescrambleVariant0Wide(char* p, size_t n, uint8_t k1, uint8_t k2) {
    alignas(16) static constexpr uint8_t kLow[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const auto fold = [](__m128i w) {
        w = _mm_xor_si128(w, _mm_srli_si128(w, 2));
        w = _mm_xor_si128(w, _mm_srli_si128(w, 4));
        return _mm_xor_si128(w, _mm_srli_si128(w, 8));
    };
    const auto at = [p](size_t i) { return reinterpret_cast<__m128i*>(p + i); };
    const __m128i front = _mm_loadu_si128(at(0));  // before any store
    __m128i mix = _mm_insert_epi16(_mm_setzero_si128(), k1 | k2 << 8, 7);
    __m128i carry = _mm_setzero_si128();
    __m128i last = _mm_setzero_si128();
    size_t e = n;
    do {
        const __m128i f = fold(_mm_xor_si128(_mm_loadu_si128(at(e - 16)), mix));
        last = _mm_xor_si128(f, carry);
        _mm_storeu_si128(at(e - 16), last);
        carry = _mm_xor_si128(carry, _mm_shuffle_epi32(_mm_shufflelo_epi16(f, 0), 0));
        mix = _mm_setzero_si128();
        e -= 16;
    } while (e >= 16);
    if (e == 0) return static_cast<uint64_t>(_mm_cvtsi128_si64(last));
    // Bytes [0, e) of the front; a byte meets the carried pair in the lane of its distance
    // from e, so an odd e takes the pair swapped.
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLow + 16 - e));
    const __m128i swapped = _mm_or_si128(_mm_slli_epi16(carry, 8), _mm_srli_epi16(carry, 8));
    const __m128i odd = _mm_set1_epi32(-static_cast<int>(e & 1));
    const __m128i lanes = _mm_xor_si128(carry, _mm_and_si128(_mm_xor_si128(carry, swapped), odd));
    const __m128i head = _mm_xor_si128(fold(_mm_and_si128(front, low)), lanes);
    _mm_storeu_si128(at(0), head);
    _mm_storeu_si128(at(e), last);
    const auto first = static_cast<uint64_t>(_mm_cvtsi128_si64(head));
    if (e >= 8) return first;
    const uint64_t mask = (uint64_t{1} << (8 * e)) - 1;
    return (first & mask) | static_cast<uint64_t>(_mm_cvtsi128_si64(last)) << (8 * e);
}
#endif

// Variant 0 undone on `n` bytes at `p`, in place: each byte is the XOR of itself and every
// later byte two, four, ... places on, the last two taking the keys first. Gives the first
// eight plain bytes as a little-endian word (those there are; 0 above them), so that a
// caller can read the record head without loading what was just stored. Here, not in the
// source, so that the unframing's loop has it without a call (a frame is 20-30 bytes, and
// the call cost as much as its words).
//
// Eight bytes at a time from the end: a word's two lanes folded by shifts, then the plain
// first two bytes of the word after it carried into its even and odd lanes (the carry is
// kept as that pair repeated; each word adds its own fold, so no word waits for the one
// before). The keys go into the last word in a register, and the few bytes at the front
// are a word of their own, read before the stores, whose top is what the last store
// holds: a word load of bytes stored just before would stall. On x86-64 frames of 16 bytes
// or more take the 16-byte registers above.
[[gnu::always_inline]] inline uint64_t DescrambleVariant0(char* p, size_t n, uint8_t k1, uint8_t k2) {
#if defined(QC_WIRE_SSE2)
    if (n >= 16) return DescrambleVariant0Wide(p, n, k1, k2);
#endif
    const auto byteAt = [p](size_t i) { return static_cast<uint8_t>(p[i]); };
    const auto xorAt = [p, byteAt](size_t i, uint8_t v) { p[i] = static_cast<char>(byteAt(i) ^ v); };
    if (n < 8) [[unlikely]] {
        if (n <= 2) {
            if (n > 0) xorAt(0, k1);
            if (n > 1) xorAt(1, k2);
        } else {
            xorAt(n - 1, k2);
            xorAt(n - 2, k1);
            for (size_t i = n - 2; i-- > 0;) xorAt(i, byteAt(i + 2));
        }
        uint64_t head = 0;
        for (size_t i = n; i-- > 0;) head = head << 8 | byteAt(i);
        return head;
    }
    constexpr uint64_t kPairs = 0x0001000100010001ULL;
    const auto fold = [](uint64_t w) {
        w ^= w >> 16;
        return w ^ (w >> 32);
    };
    const auto load = [](const char* at) {
        uint64_t w;
        std::memcpy(&w, at, 8);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        return w;
    };
    const auto store = [](char* at, uint64_t w) {
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        std::memcpy(at, &w, 8);
    };
    size_t e = n;
    const uint64_t front = load(p);  // before any store: the front's own bytes
    uint64_t mix = uint64_t{k1} << 48 | uint64_t{k2} << 56;
    uint64_t carry = 0;
    uint64_t last = 0;
    while (e >= 8) {
        const uint64_t f = fold(load(p + e - 8) ^ mix);
        last = f ^ carry;
        store(p + e - 8, last);
        carry ^= (f & 0xFFFF) * kPairs;
        mix = 0;
        e -= 8;
    }
    if (e == 0) return last;
    // Bytes [0, e) of the first word; its bytes from e on are the last store's.
    const uint64_t low = (uint64_t{1} << (8 * e)) - 1;
    // A byte meets the carried pair in the lane of its distance from e.
    const uint64_t lanes = e % 2 == 0 ? carry : (carry << 8 | carry >> 56);
    const uint64_t head = ((fold(front & low) ^ lanes) & low) | last << (8 * e);
    store(p, head);
    return head;
}

// One variant in either direction (variants outside 0..6 leave the bytes as they are).
void ScrambleVariant(std::span<char> s, int variant, uint8_t k1, uint8_t k2, uint8_t k3);
// The descrambling out of line (any variant; DescrambleVariant sends it all but variant 0).
void DescrambleOtherVariant(std::span<char> s, int variant, uint8_t k1, uint8_t k2, uint8_t k3);
[[gnu::always_inline]] inline void DescrambleVariant(std::span<char> s, int variant, uint8_t k1, uint8_t k2,
                                                     uint8_t k3) {
    if (variant == 0) [[likely]]
        DescrambleVariant0(s.data(), s.size(), k1, k2);
    else
        DescrambleOtherVariant(s, variant, k1, k2, k3);
}

// Sets the session values from 4 seed bytes (fewer bytes change nothing and give false).
bool ApplyConnectionSeed(std::string_view seed);
// Replaces the two bytes at 1-based `position` by their fold; a record too short keeps
// its bytes. Returns the shortened record.
ByteString FoldCodeField(const ByteString& record, int position);
// The fold itself (the peer derives its 2-byte code fields from the same rule).
uint8_t FoldCode(uint16_t field);

// Check byte 0..11 of the current session and own character (range error for another
// index or a reduced value above 255).
uint8_t SessionCheckByte(int index);
inline uint8_t SessionCheckByte0() { return SessionCheckByte(0); }
inline uint8_t SessionCheckByte1() { return SessionCheckByte(1); }
inline uint8_t SessionCheckByte2() { return SessionCheckByte(2); }
inline uint8_t SessionCheckByte3() { return SessionCheckByte(3); }
inline uint8_t SessionCheckByte4() { return SessionCheckByte(4); }
inline uint8_t SessionCheckByte5() { return SessionCheckByte(5); }
inline uint8_t SessionCheckByte6() { return SessionCheckByte(6); }
inline uint8_t SessionCheckByte7() { return SessionCheckByte(7); }
inline uint8_t SessionCheckByte8() { return SessionCheckByte(8); }
inline uint8_t SessionCheckByte9() { return SessionCheckByte(9); }
inline uint8_t SessionCheckByte10() { return SessionCheckByte(10); }
inline uint8_t SessionCheckByte11() { return SessionCheckByte(11); }

}  // namespace qc
