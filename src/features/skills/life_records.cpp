#include "features/skills/life_records.h"

#include "base/errors.h"
#include "base/single_state.h"

namespace qc {

LifeRecordsState& LifeRecords() { return Instance<LifeRecordsState>(); }

LifeResourceArea* LifeRecordsState::FindArea(uint16_t areaId) {
    for (LifeResourceArea& a : Areas) {
        if (a.AreaId == areaId) return &a;
    }
    return nullptr;
}

uint8_t ResourceAreaFamily(uint16_t id) {
    static constexpr struct {
        uint16_t first, last;
        uint8_t family;
    } kFamilies[] = {
        {59034, 59063, 2},  {59067, 59096, 3},  {59301, 59330, 4},  {59334, 59363, 6},
        {59367, 59396, 8},  {59501, 59510, 9},  {59511, 59520, 10}, {59521, 59530, 11},
        {59601, 59630, 12}, {59634, 59663, 13}, {59667, 59696, 14},
    };
    for (const auto& f : kFamilies) {
        if (id >= f.first && id <= f.last) return f.family;
    }
    return 1;
}

int32_t HolyBeastFigure(int32_t n, uint8_t level, uint8_t stage, int32_t current) {
    if (n < 1 || n > 8) throw RangeError();
    if (level == 0) {
        static constexpr int32_t kResting[9] = {0, 41051, 41053, 41054, 41056, 41052, 41391, 41392, 41393};
        return kResting[n];
    }
    if (n <= 5) {
        const int32_t step = (level - 1) * 5 + stage;
        if (step > 255) throw RangeError();
        return 44000 + (n - 1) * 15 + step;
    }
    if (stage > 5) return current;
    return 41391 + (stage / 2) * 3 + (n - 6);
}

}  // namespace qc
