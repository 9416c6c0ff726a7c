/*
 * Answers whether a map id is in a fixed list by searching it from front to back, so the list's
 * order does not matter and an unlisted id gives false.
 */
#include "core/sparring_maps.h"

#include <algorithm>
#include <iterator>

namespace qc {
namespace {

constexpr int32_t kSparringRefusedMaps[] = {1206, 2106, 2206, 2446, 2505, 3102, 4103, 4306,
                                            4385, 5102, 5202, 6460, 6461, 6462, 17108};

}  // namespace

bool IsSparringRefusedMap(int32_t mapId) {
    return std::find(std::begin(kSparringRefusedMaps), std::end(kSparringRefusedMaps), mapId) !=
           std::end(kSparringRefusedMaps);
}

}  // namespace qc
