// Unpacks arbitrary bytes with several output capacities; the decoder must stay inside
// both buffers and give the same bytes whatever room it has.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/archive/lzss.h"
#include "support/lzss_packer.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(qc::test::LzssPackWithHeader("abcabcabcabc  the quick brown fox the quick brown fox"));
    seeds.push_back(qc::test::LzssPack(std::string(300, '\0') + "xyz" + std::string(300, 'x')));
    seeds.push_back(std::string("\x07" "abc\xEE\xF3", 6));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const auto n = static_cast<int32_t>(size);
    // A stream cannot produce more than 9 bytes of output per input byte (one flag byte
    // with eight 18-byte matches over 17 bytes).
    const int32_t big = 9 * n + 18;
    std::vector<uint8_t> full(static_cast<size_t>(big));
    const int32_t produced = qc::LzssDecode(n, data, full.data(), big);
    if (produced < 0) std::abort();
    for (int32_t cap : {0, 1, 17, produced / 2, produced - 1, produced}) {
        if (cap < 0) continue;
        std::vector<uint8_t> out(static_cast<size_t>(cap));
        const int32_t r = qc::LzssDecode(n, data, out.data(), cap);
        if (cap >= produced ? r != produced : r != -1) std::abort();
        if (r > 0 && std::memcmp(out.data(), full.data(), static_cast<size_t>(r)) != 0) std::abort();
    }
    (void)qc::LzssUnpackedSize(data, n);
    return 0;
}
