// LZSS unpacking: our decoder against the classic public-domain decode loop on the same
// packed data (goal: ours at least twice as fast); archive look-up by name (O(log n)).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/archive/lzss.h"
#include "engine/archive/mrg_file.h"
#include "support/archive_writer.h"
#include "support/lzss_packer.h"
#include "support/temp_dir.h"

namespace {

// About 1 MB like the packed entries of the game: tile maps with runs and repeated rows,
// sprite frames with transparent spans and noisy pixels, event text.
const std::string& Sample() {
    static const std::string data = [] {
        // The fixed seed gives the same bytes on every run, so timings of different runs stay
        // comparable.
        std::mt19937 rng(5);
        std::string s;
        for (int row = 0; row < 1000; ++row)
            for (int col = 0; col < 200; ++col) {
                // The value rises by 5 every 9 rows and by 1 every 6 columns, which makes the runs
                // and repeated rows: row 18, column 12 gives 10 + 2 = 12. About one cell in 13
                // gets 0 to 4 added as noise.
                const int v = (row / 9) * 5 + col / 6 + (rng() % 13 == 0 ? static_cast<int>(rng() % 5) : 0);
                s.push_back(static_cast<char>(v));
                s.push_back(static_cast<char>(v >> 8));
            }
        while (s.size() < 800000) {
            s.append(static_cast<size_t>(rng() % 200), '\0');
            for (int k = static_cast<int>(rng() % 120); k > 0; --k) s.push_back(static_cast<char>(0x80 | (rng() % 48)));
        }
        while (s.size() < 1000000) s += "江湖追杀令：使用後可以直接飞到所欲追杀对象之身边(限定场景)。" + std::to_string(rng() % 1000);
        return s;
    }();
    return data;
}

const std::string& Packed() {
    static const std::string packed = qc::test::LzssPack(Sample());
    return packed;
}

// The classic decode loop: a 4,096-byte ring and one byte at a time.
int ClassicDecode(const unsigned char* in, int inLen, unsigned char* out) {
    unsigned char ring[4096 + 17];
    for (int i = 0; i < 4096 - 18; ++i) ring[i] = ' ';
    int r = 4096 - 18, n = 0, p = 0;
    unsigned flags = 0;
    for (;;) {
        // The 0xFF00 put above each flag byte counts its eight bits. After eight shifts bit 8 is
        // clear and the next flag byte is read; the initial 0 forces a read at the start.
        if (((flags >>= 1) & 256) == 0) {
            if (p >= inLen) break;
            flags = in[p++] | 0xFF00;
        }
        if (flags & 1) {
            if (p >= inLen) break;
            const unsigned char c = in[p++];
            out[n++] = c;
            ring[r++] = c;
            r &= 4095;
        } else {
            if (p + 1 >= inLen) break;
            int i = in[p++];
            int j = in[p++];
            // The second byte's high nibble gives the top 4 bits of the ring position, its low
            // nibble the length less 3. Bytes 34 52 (hex) mean position 0x534 and, as j becomes 4
            // and the loop includes it, 5 bytes.
            i |= (j & 0xF0) << 4;
            j = (j & 0x0F) + 2;
            for (int k = 0; k <= j; ++k) {
                // Copying byte by byte lets the source overlap the output: a position just behind
                // r repeats the last byte as a run.
                const unsigned char c = ring[(i + k) & 4095];
                out[n++] = c;
                ring[r++] = c;
                r &= 4095;
            }
        }
    }
    return n;
}

void BM_LzssDecodeOurs(benchmark::State& state) {
    const std::string& packed = Packed();
    std::vector<uint8_t> out(Sample().size());
    for (auto _ : state) {
        const int32_t n = qc::LzssDecode(static_cast<int32_t>(packed.size()),
                                         reinterpret_cast<const uint8_t*>(packed.data()), out.data(),
                                         static_cast<int32_t>(out.size()));
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
        if (n != static_cast<int32_t>(Sample().size())) state.SkipWithError("wrong size");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Sample().size()));
}
BENCHMARK(BM_LzssDecodeOurs);

void BM_LzssDecodeClassic(benchmark::State& state) {
    const std::string& packed = Packed();
    // ClassicDecode is not told the output size, so the buffer must hold the whole sample; 18
    // bytes, the longest single copy, are added.
    std::vector<uint8_t> out(Sample().size() + 18);
    for (auto _ : state) {
        const int n = ClassicDecode(reinterpret_cast<const unsigned char*>(packed.data()),
                                    static_cast<int>(packed.size()), out.data());
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    // Both decoders count unpacked bytes, so their rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Sample().size()));
}
BENCHMARK(BM_LzssDecodeClassic);

void BM_ArchiveFindEntry(benchmark::State& state) {
    static qc::test::TempDir dir;
    qc::SetDataRoots(dir.path(), dir.path());
    const auto count = static_cast<int>(state.range(0));
    std::vector<qc::test::ArchiveEntry> entries;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        // 1000003 is prime and larger than any count used, so no two names are equal; i = 200
        // gives Pic_583797.bmp.
        names.push_back("Pic_" + std::to_string(i * 7919 % 1000003) + ".bmp");
        entries.emplace_back(names.back(), "x");
    }
    const std::string file = "find" + std::to_string(count) + ".mrg";
    qc::test::WriteArchive(dir.path() / file, entries);
    // Opened by bare name, though written under the temporary folder: the data roots set above
    // connect the two, so they must be set first.
    qc::Tqo_MrgFile archive(file);
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(archive.FindEntry(names[k]));
        // A step of 7 shares no factor with the powers of ten used as counts, so every name is
        // looked up before one repeats.
        k = (k + 7) % names.size();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_ArchiveFindEntry)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oLogN);

}  // namespace
