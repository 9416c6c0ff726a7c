/*
 * Decides from a fixed list of art ids whether an art is closed, without looking at any character;
 * callers test the castration themselves.
 */
#include "kungfu/castration_arts.h"

namespace qc {

bool IsClosedAfterCastration(int32_t a) {
    auto in = [a](int32_t lo, int32_t hi) { return a >= lo && a <= hi; };
    for (int32_t id : {1001, 1002, 1008, 1011, 1014, 1027, 1028, 1029, 1033, 1040, 1046, 1101, 1102, 1107, 1110,
                       1112, 1114, 1121, 1201, 1504, 1520, 1702, 2202, 2206, 2212, 2606, 2618, 2619, 2702, 3008,
                       3101, 3107, 3402, 3501, 3502, 3800, 3827, 3842, 3848, 3858, 3891, 4031})
        if (a == id) return true;
    // Both ends count: 4018 and 4021 are closed, 4022 is not.
    return in(1017, 1019) || in(2300, 2308) || in(3406, 3409) || in(4018, 4021) || in(4023, 4028);
}

}  // namespace qc
