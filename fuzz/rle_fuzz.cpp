// 8-bit run-length picture entries: any input decodes or raises a game error, never
// reads or writes outside a buffer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/picture/mem8bit.h"
#include "base/errors.h"
#include "support/picture_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qc::Tqo_Mem8bit pic;
    try {
        pic.LoadFromBytes(data, size);
        // Touch every pixel of the result.
        uint32_t sum = pic.PixelAt(pic.Width() - 1, pic.Height() - 1);
        const int64_t n = int64_t{pic.Width()} * pic.Height();
        for (int64_t i = 0; i < n; ++i) sum += pic.Pixels()[i];
        volatile uint32_t sink = sum;
        (void)sink;
    } catch (const qc::GameError&) {
    }
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    using namespace qc::test;
    seeds.push_back(RlePictureEntry(4, 1, {1, 2, 3, 4, 5, 6, 7, 8}, std::string("\x04\x07", 2)));
    seeds.push_back(RlePictureEntry(5, 1, {1, 2, 3, 4, 5, 6}, std::string("\x02\x01\x00\x03\x04\x05", 6)));
    std::vector<uint8_t> idx(16 * 9);
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint8_t>((i / 5) % 4);
    seeds.push_back(RlePictureEntry(16, 9, {0, 0x1111, 0x2222, 0x3333}, PackRleRows(16, 9, idx), 3, 4));
    seeds.push_back(RlePictureEntry(0, 3, {}, ""));
}
