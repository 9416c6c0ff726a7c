#include "features/housing/rud_hq_draw.h"

namespace qc {

std::vector<HqDrawPart> HqWallParts(int32_t p, const std::function<int32_t(int32_t, int32_t)>& wallAt) {
    auto stone = [](int32_t q) { return q >= 1 && q <= 3; };
    auto wood = [](int32_t q) { return q >= 4 && q <= 6; };
    if (stone(p)) {
        const int32_t mask = (stone(wallAt(1, 0)) ? 2 : 0) + (stone(wallAt(0, 1)) ? 1 : 0);
        switch (mask) {
        case 0: return {{7, 0, 0}};
        case 1: return {{p + 3, 0, 0}, {p + 7, 0, -160}};
        case 2: return {{p, 0, 0}, {p + 7, 0, -160}};
        default: return {{p + 7, 0, -160}};
        }
    }
    if (wood(p)) {
        const int32_t mask = (wood(wallAt(1, 0)) ? 4 : 0) + (wood(wallAt(0, 1)) ? 2 : 0) +
                             (wood(wallAt(-1, 0)) ? 1 : 0) + (wood(wallAt(0, -1)) ? 8 : 0);
        if (mask == 5) return {{p + 7, 0, 0}};
        if (mask == 10) return {{p + 10, 0, 0}};
        return {{17, 0, 0}};
    }
    return {{p, 0, 0}};
}

namespace {

struct HqDamageRow {
    uint16_t Item;
    int32_t First, Last;
    int32_t Step3, Step4;  // added in states 3 and 4; -1 not drawn
};

constexpr HqDamageRow kHqDamage[] = {
    {45023, 356, 358, 3, 6},   {45023, 359, 361, -1, 3},  {45024, 365, 367, 3, 6},   {45024, 368, 370, -1, 3},
    {45025, 305, 311, 7, 14},  {45025, 312, 318, -1, 7},  {45026, 326, 330, 5, 10},  {45026, 331, 335, -1, 5},
    {45027, 341, 345, 5, 10},  {45027, 346, 350, -1, 5},  {45028, 18, 20, 3, 6},     {45028, 33, 35, 3, 6},
    {45028, 21, 23, -1, 3},    {45028, 36, 38, -1, 3},    {45029, 27, 29, 3, -1},    {45029, 42, 44, 3, -1},
};

}  // namespace

std::vector<HqDrawPart> HqBuildingStateParts(uint16_t item, int32_t p, uint8_t state) {
    if (state == 0) return {{p, 0, 0}};
    if (state == 1 || state == 2) return {{916, 0, 0}};
    if (state != 3 && state != 4) return {};
    for (const HqDamageRow& row : kHqDamage) {
        if (row.Item != item || p < row.First || p > row.Last) continue;
        const int32_t step = state == 3 ? row.Step3 : row.Step4;
        if (step < 0) return {};
        // The arrow tower's broken top leans to the right.
        if (item == 45025 && state == 3 && p == 309) return {{316, 48, 0}};
        if (item == 45025 && state == 4 && p == 309) return {{323, 48, 16}};
        if (item == 45025 && state == 4 && (p == 310 || p == 316)) return {{p + step, 48, 0}};
        return {{p + step, 0, 0}};
    }
    return {};
}

layout_grid::Point HeadquartersFineOffset(int32_t p) {
    struct Row {
        int16_t First, Last, X, Y;
    };
    static constexpr Row kRows[] = {
        {33, 33, 2, 0},      {36, 36, 2, 0},     {39, 39, 2, 0},     {301, 301, -24, 1}, {323, 324, 0, -16},
        {901, 906, 24, 0},   {916, 919, 28, 20}, {924, 924, 22, -25}, {925, 925, 10, -34}, {926, 926, 23, -15},
        {928, 928, -20, 137}, {929, 929, -113, 58}, {930, 930, -20, 22}, {931, 931, 19, -13}, {933, 933, 4, -20},
        {935, 935, 7, 18},   {936, 936, 0, -30}, {937, 937, -17, -30}, {938, 938, 20, 12}, {939, 939, 32, -25},
        {940, 940, -15, 8},  {941, 941, -10, -5}, {942, 942, 9, 0},   {943, 943, 25, 10}, {944, 944, 18, -28},
        {946, 946, -22, -10}, {947, 947, 24, -45}, {949, 949, 4, -31}, {950, 950, 25, -42}, {951, 951, -9, -10},
        {952, 952, -15, -28}, {953, 953, 122, -17}, {954, 954, -150, -32}, {955, 955, 27, 68}, {956, 956, -45, -70},
    };
    for (const Row& r : kRows)
        if (p >= r.First && p <= r.Last) return {r.X, r.Y};
    return {0, 0};
}

void HeadquartersLayoutPainter::PartsOf(const LayoutDrawEntry& entry, int32_t layer, bool editing,
                                        std::vector<PiecePart>& out) {
    out.clear();
    TLayoutEngine& engine = Engine();
    const PieceSet& set = editing ? engine.Working() : engine.Slot(engine.CurrentSlot());
    const PieceRecord* owner = entry.Owner < set.Records.size() ? &set.Records[entry.Owner] : nullptr;
    const std::vector<HqDrawPart> states =
        owner != nullptr && !editing ? HqBuildingStateParts(owner->Item, entry.Picture, owner->State)
                                     : std::vector<HqDrawPart>{{entry.Picture, 0, 0}};
    for (const HqDrawPart& s : states) {
        const auto wallAt = [&](int32_t dx, int32_t dy) {
            return int32_t{engine.CellPicture(entry.CellX + dx, entry.CellY + dy, layer)};
        };
        for (const HqDrawPart& w : HqWallParts(s.Picture, wallAt)) out.push_back({w.Picture, s.Dx + w.Dx, s.Dy + w.Dy});
    }
}

}  // namespace qc
