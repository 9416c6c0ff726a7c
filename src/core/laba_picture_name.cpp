/*
 * Finds an id in a fixed table of inclusive ranges and returns that row's name. The ranges do not
 * overlap, so their order is free; 34362 lies in 34361 to 34363 and gives "Lab34110".
 */
#include "core/laba_picture_name.h"

namespace qc {

ByteString SymbolPictureName(uint16_t id) {
    struct Row {
        uint16_t first, last;
        const char* name;
    };
    static constexpr Row kRows[] = {
        {28301, 28301, "Lab28282"}, {28307, 28307, "Lab28202"}, {28308, 28308, "Lab28170"},
        {34361, 34363, "Lab34110"}, {34381, 34383, "Lab34130"}, {34401, 34403, "Lab34150"},
        {34421, 34423, "Lab34170"}, {34441, 34443, "Lab34190"}, {34461, 34463, "Lab34210"},
    };
    for (const Row& r : kRows)
        if (id >= r.first && id <= r.last) return r.name;
    return {};
}

}  // namespace qc
