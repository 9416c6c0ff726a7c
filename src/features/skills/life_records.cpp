/*
 * Holds the shared life records that the message handlers fill, and works out a holy beast's
 * figure number from its number, level and stage.
 */
#include "features/skills/life_records.h"

#include "base/errors.h"
#include "base/single_state.h"

namespace qc {

LifeRecordsState& LifeRecords() { return Instance<LifeRecordsState>(); }

int32_t HolyBeastFigure(int32_t n, uint8_t level, uint8_t stage, int32_t current) {
    if (n < 1 || n > 8) throw RangeError();
    if (level == 0) {
        static constexpr int32_t kResting[9] = {0, 41051, 41053, 41054, 41056, 41052, 41391, 41392, 41393};
        return kResting[n];
    }
    if (n <= 5) {
        const int32_t step = (level - 1) * 5 + stage;
        if (step > 255) throw RangeError();
        // Beast 2 at level 3, stage 4 has step 14 and so figure 44029.
        return 44000 + (n - 1) * 15 + step;
    }
    if (stage > 5) return current;
    return 41391 + (stage / 2) * 3 + (n - 6);
}

}  // namespace qc
