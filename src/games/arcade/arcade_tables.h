// Fixed rule data of the arcade games, kept as tables so the rules read as data and the
// tests can walk them.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

// The poison board's five hiding places (numbers 1-5): centre and the places a creature
// may run to from there. Any other number counts as place 1.
struct PoisonPlace {
    int16_t x, y;
    std::array<uint8_t, 4> next;  // neighbours, 0 after the last
};
const PoisonPlace& PoisonPlaceOf(int32_t place);

// The wanted kind is drawn from these 26 digits (kinds 0-4 with chances 10, 7, 4, 3 and 2
// in 26). The draw takes a position 0-25, so the table holds 26 entries; the last is 0.
constexpr std::array<uint8_t, 26> kPoisonWantedKinds = {0, 1, 1, 3, 0, 0, 1, 2, 3, 4, 0, 1, 2,
                                                        0, 0, 0, 1, 2, 3, 4, 0, 1, 2, 1, 0, 0};

// Whether a creature of the running pair (from place `from` to `to`) whose sprite centre
// is (cx, cy) is in the zone where creatures 1 and 2 pause once on their way.
bool PoisonInPauseZone(int32_t from, int32_t to, int32_t cx, int32_t cy);

// The eagle types of the ride-the-eagle game: at stage s (1, 3, ... 19) the eagles from the
// bottom up have the types of the digits s, s + 1 and s + 2 (counted from 1).
constexpr char kEagleTypeDigits[] = "146752689624476924668";

// The fire toad's field: 64 columns by 48 rows of 10 x 10 cells, row 1 first, column 1
// at the left; 'X' is fire, '.' is path.
constexpr int32_t kFireColumns = 64, kFireRows = 48;
extern const char* const kFireGrid[kFireRows];
// Whether cell (column, row), both from 1, is fire; cells off the grid are not.
bool FireCell(int32_t column, int32_t row);

// Spot the difference: the top-left corner, in playfield coordinates, of spot s (0-19)
// of picture p (1-15), where the patch "G" + p + (s + 1 in two digits) goes.
struct SpotCorner {
    int16_t x, y;
};
const SpotCorner& DifferenceSpot(int32_t picture, int32_t spot);

}  // namespace qc

namespace qc {

// The needle game's groove: 69 straight stretches from the left edge to the end, screen
// pixels, right and bottom excluded. The point is on the path inside any one of them.
struct NeedleRect {
    int16_t left, top, right, bottom;
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};
constexpr int32_t kNeedlePathStretches = 69;
extern const NeedleRect kNeedlePath[kNeedlePathStretches];

// The six checkpoints in path order: the rectangle the point must touch, where its piece
// (or acupoint name) is drawn, and where the needle restarts after a miss when it is the
// highest checkpoint touched.
struct NeedleCheckpoint {
    NeedleRect rect;
    int16_t pieceX, pieceY;
    int16_t restartX, restartY;
    const char* acupoint;
};
constexpr int32_t kNeedleCheckpoints = 6;
extern const NeedleCheckpoint kNeedleCheckpointTable[kNeedleCheckpoints];

}  // namespace qc
