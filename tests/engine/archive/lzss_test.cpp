#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/archive/lzss.h"
#include "support/lzss_packer.h"

namespace qc {
namespace {

// The plain ring decoder the format is defined by, used as the oracle for our fast one.
std::string RingDecode(const std::string& in) {
    unsigned char ring[4096 + 18];
    std::fill(std::begin(ring), std::end(ring), 0x20);
    int r = 4078;
    size_t i = (in.size() >= 8 && in.compare(0, 4, "\x56\x8D\x0F\x20") == 0 && in.compare(4, 4, std::string(4, '\0')) != 0)
                   ? 8
                   : 0;
    std::string out;
    unsigned flags = 0;
    for (;;) {
        if (((flags >>= 1) & 256) == 0) {
            if (i >= in.size()) break;
            flags = static_cast<unsigned char>(in[i++]) | 0xFF00;
        }
        if (flags & 1) {
            if (i >= in.size()) break;
            const auto c = static_cast<unsigned char>(in[i++]);
            out.push_back(static_cast<char>(c));
            ring[r++] = c;
            r &= 4095;
        } else {
            if (in.size() - i < 2) break;
            const int b1 = static_cast<unsigned char>(in[i]), b2 = static_cast<unsigned char>(in[i + 1]);
            i += 2;
            const int pos = b1 | (b2 & 0xF0) << 4, len = (b2 & 15) + 3;
            for (int k = 0; k < len; ++k) {
                const unsigned char c = ring[(pos + k) & 4095];
                out.push_back(static_cast<char>(c));
                ring[r++] = c;
                r &= 4095;
            }
        }
    }
    return out;
}

// Decodes with `capacity` into a buffer with guard bytes behind it, checking the guards.
std::string Decode(const std::string& in, int32_t capacity = 1 << 20, int32_t* result = nullptr) {
    std::vector<uint8_t> out(static_cast<size_t>(capacity) + 64, 0xA5);
    // An exact-size heap copy of the input, so the address sanitizer sees any read past it.
    const std::vector<uint8_t> input(in.begin(), in.end());
    const int32_t n = LzssDecode(static_cast<int32_t>(input.size()), input.data(), out.data(), capacity);
    for (size_t k = static_cast<size_t>(capacity); k < out.size(); ++k) EXPECT_EQ(out[k], 0xA5) << "written past capacity";
    if (result) *result = n;
    if (n < 0) return "<overflow>";
    return std::string(out.begin(), out.begin() + n);
}

std::string Bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s.push_back(static_cast<char>(b));
    return s;
}

TEST(Lzss, SmallStreamsDecodeAsTheFormatSays) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    const std::string header = Bytes({0x56, 0x8D, 0x0F, 0x20, 9, 0, 0, 0});
    const Case cases[] = {
        {"empty input", "", ""},
        {"one flag byte", Bytes({0xFF}), ""},
        {"literals then a self-overlapping match", Bytes({0x07, 'a', 'b', 'c', 0xEE, 0xF3}), "abcabcabc"},
        {"the same behind a header", header + Bytes({0x07, 'a', 'b', 'c', 0xEE, 0xF3}), "abcabcabc"},
        {"a match into the blank ring", Bytes({0x00, 0x00, 0x00}), "   "},
        {"a half match is dropped", Bytes({0x01, 'x', 0x10}), "x"},
        {"0xFF with fewer than eight bytes", Bytes({0xFF, '1', '2', '3'}), "123"},
        {"last byte repeated 18 times", Bytes({0x01, 'q', 0xEE, 0xFF}), "q" + std::string(18, 'q')},
        // Header with size 0 is read as packed data: flag 0x56 = 0b01010110, so a match
        // (8D 0F: 18 blanks), the literals 20 and 00, a match (00 00: ring 0..2,
        // which now hold the literals and one blank), the literal 00, then the end.
        {"zero-size header is data", Bytes({0x56, 0x8D, 0x0F, 0x20, 0, 0, 0, 0}),
         std::string(19, ' ') + std::string("\0 \0 \0", 5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.in), c.out) << c.what;
        EXPECT_EQ(RingDecode(c.in), c.out) << c.what << " (oracle)";
    }
}

TEST(Lzss, UnpackedSizeReadsOnlyAWholeHeader) {
    const std::string h = Bytes({0x56, 0x8D, 0x0F, 0x20, 0x10, 0x27, 0, 0});
    auto p = reinterpret_cast<const uint8_t*>(h.data());
    EXPECT_EQ(LzssUnpackedSize(p, 8), 10000);
    EXPECT_EQ(LzssUnpackedSize(p, 7), 0);  // too short to hold the size
    const std::string bare = Bytes({0x57, 0x8D, 0x0F, 0x20, 0x10, 0x27, 0, 0});
    EXPECT_EQ(LzssUnpackedSize(reinterpret_cast<const uint8_t*>(bare.data()), 8), 0);
    EXPECT_EQ(LzssUnpackedSize(nullptr, 8), 0);
}

TEST(Lzss, WritePositionsAndMatchPositionsWrap) {
    // 4,200 distinct-ish literals push the write position past 4,095; a match at ring
    // position 4,094 of length 5 then reads 4094, 4095, 0, 1, 2.
    std::string in, expect;
    std::string lits;
    for (int i = 0; i < 4200; ++i) lits.push_back(static_cast<char>('A' + i % 23));
    for (size_t g = 0; g < lits.size(); g += 8) {
        in.push_back(static_cast<char>(0xFF));
        in.append(lits, g, 8);
    }
    in += Bytes({0x00, 0xFE, 0xF2});
    const std::string out = Decode(in);
    ASSERT_EQ(out.size(), 4205u);
    // Output index o sits at ring position (4078 + o) mod 4096.
    std::string want;
    for (int p : {4094, 4095, 0, 1, 2}) {
        int o = (p - 4078 + 4096) % 4096;
        if (o + 4096 < 4200) o += 4096;  // the slot was written twice; the later byte counts
        want.push_back(lits[static_cast<size_t>(o)]);
    }
    EXPECT_EQ(out.substr(4200), want);
    EXPECT_EQ(out, RingDecode(in));
}

TEST(Lzss, NeverWritesPastTheCapacity) {
    const std::string data(1000, 'z');
    const std::string packed = test::LzssPack(data);
    int32_t n = 0;
    EXPECT_EQ(Decode(packed, 1000, &n), data);
    EXPECT_EQ(n, 1000);
    for (int32_t cap : {999, 500, 17, 1, 0}) {
        Decode(packed, cap, &n);
        EXPECT_EQ(n, -1) << cap;
    }
    // Null output with no capacity: anything to produce is an overflow.
    const std::string lit = Bytes({0xFF, 'a'});
    EXPECT_EQ(LzssDecode(2, reinterpret_cast<const uint8_t*>(lit.data()), nullptr, 0), -1);
}

TEST(Lzss, RoundTripsPackedData) {
    std::mt19937 rng(7);
    std::vector<std::string> inputs;
    inputs.emplace_back("a");
    inputs.emplace_back(std::string(70000, '\0'));
    inputs.emplace_back(std::string(5000, ' '));  // matches the preset ring right away
    {
        std::string random(50000, '\0');
        for (auto& c : random) c = static_cast<char>(rng());
        inputs.push_back(random);
    }
    {
        // Structured: a tile map of 16-bit words with runs and repeated rows.
        std::string map;
        for (int row = 0; row < 300; ++row)
            for (int col = 0; col < 120; ++col) {
                const int v = (row / 7) * 3 + (col / 5) + (rng() % 17 == 0 ? static_cast<int>(rng() % 9) : 0);
                map.push_back(static_cast<char>(v));
                map.push_back(static_cast<char>(v >> 8));
            }
        inputs.push_back(map);
    }
    {
        std::string text;
        while (text.size() < 40000) text += "江湖追杀令 使用後可以直接飞到所欲追杀对象之身边(限定场景)\r\n" + std::to_string(rng() % 100);
        inputs.push_back(text);
    }
    for (const std::string& data : inputs) {
        const std::string packed = test::LzssPackWithHeader(data);
        auto p = reinterpret_cast<const uint8_t*>(packed.data());
        ASSERT_EQ(LzssUnpackedSize(p, static_cast<int32_t>(packed.size())), static_cast<int32_t>(data.size()));
        EXPECT_EQ(Decode(packed, static_cast<int32_t>(data.size())), data) << data.size();
        EXPECT_EQ(Decode(test::LzssPack(data), static_cast<int32_t>(data.size())), data);
    }
}

TEST(Lzss, AgreesWithThePlainRingDecoderOnArbitraryInput) {
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        std::string in(static_cast<size_t>(rng() % 3000), '\0');
        // Mostly match items with short distances, where the fast copies need care.
        for (auto& c : in) c = static_cast<char>(round % 3 == 0 ? rng() : (rng() % 4 == 0 ? 0xFF : rng() % 0x30));
        const std::string want = RingDecode(in);
        EXPECT_EQ(Decode(in, static_cast<int32_t>(want.size())), want) << round;
    }
}

}  // namespace
}  // namespace qc
