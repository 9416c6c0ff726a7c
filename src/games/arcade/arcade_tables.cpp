/*
 * Holds the fixed data of several arcade games together with the small lookups that read it. The
 * lookups take the numbering the games use, mostly counted from 1, and turn it into array
 * positions. Numbers out of range get a fixed answer, either the first entry or false, so no
 * lookup reads outside its table. The needle game's tables are plain arrays that their users walk
 * by the counts in the header.
 */
#include "games/arcade/arcade_tables.h"

#include <cstddef>

#include "engine/texts/game_texts.h"

namespace qc {

// Returns a reference into a static table, so it stays valid after the call. The neighbour lists
// agree in both directions: place 1 lists 3, and 3 lists 1. Place 3 fills all four entries and so
// has no closing 0, which means a reader must stop after four entries as well as at a 0.
const PoisonPlace& PoisonPlaceOf(int32_t place) {
    static constexpr std::array<PoisonPlace, 5> kPlaces = {{
        {103, 155, {2, 3, 0, 0}},
        {508, 23, {1, 3, 0, 0}},
        {293, 225, {1, 2, 4, 5}},
        {132, 405, {3, 5, 0, 0}},
        {580, 317, {3, 4, 0, 0}},
    }};
    // Place 5 reads entry 4; 0, 6 or a negative number reads entry 0, which is place 1.
    return kPlaces[static_cast<size_t>(place >= 1 && place <= 5 ? place - 1 : 0)];
}

// The declared size doesn't catch every slip. A row left out would still compile and leave a null
// pointer at the end, and a row shorter than kFireColumns would let FireCell read past its text.
// Keep exactly 48 rows of 64 characters.
const char* const kFireGrid[kFireRows] = {
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX.XXXXXXXX",
    "XXX...........XXXXXXXXXXXXXXXXXXXXXXXXXX..................XXXXXX",
    "................XXXXXXXXX.XXXXXXXXXX..........................XX",
    ".................XXXXXXX......XX..........XXXXXXXXXXXXXXXX......",
    "......X.XX...X.......X...............XXXXXX......XXXXXXXXXXX....",
    ".......XXXXXXXXX....................X..............XXXXXXXXXX...",
    "..........XXXXXXX........XXXXXXXXXXX......X..........XXXXXXXX...",
    "X...........XXXXXXXXX.XXXXXXXXXXXXX....XXXXXXXXXX.......XXXX....",
    "XXX....X......XXXXXXXXXXXXXXXXXXXXX....XXXXXXXXXX...............",
    "XXXXXXXXX........XXXXXXXXXXXXXXXXXX....XXXXXXXXXXXXXX........XXX",
    "XXX.....XX..................XXXXXXXX....XXXXXXXXXXXXXXXXXXXXXXXX",
    "XX...........................XXXXXXXX..................XXXXXXXXX",
    "XX..........XXXX..X.............XXXXXX....................XXXXXX",
    "XX......XXXXXXXXXXXXXXXXXXXX......XX.XX...................XXXXXX",
    "XX.......XXXXXXXXXXXXXXXXXXXXX.......XXXXXXXXXXXXXXXXX....XXXXXX",
    "XXX.......XXX..XXXXXXXX...XXXXXX....XX.XXXXXXXXXXXXXX....XXXXXXX",
    "XXXXX..................................XXXXXXXXX......XXXXXXXXXX",
    "XXXXXXX................................XXXXXX.........XXXXXXXXXX",
    "XXXXXXXX......X........XX.X..XXXXX...XXXXXX.......X....XX.XXXXXX",
    "XXXXXXXX.....XXXXXXXXXXXXXXXXXXXX.....XX......XXXXXXXX.....XXXXX",
    "XXXXXXXX.............X......XXXX...XX.XX.....XXXXXXXX.......XXXX",
    "XXXXXXXXX..XX......................XXXXX.....XXXXXXXX.........XX",
    "XXXXXXXXXXXXXX......................XXXXXXX....XXXXXXXXXXXX....X",
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXX.XXXX.....X.XXXX...................X",
    "XXXX.......XXXXXXXXXXXXXXXXXX.X.XXX.......XXXXX................X",
    "X.................XXXX.XXX.........XXX......XXXXXXXXXXXXXXX...XX",
    "X.....................................XXX....XXXXXXXXXXXXXX....X",
    "X...........................XXXXXX.......XX..XXXXXXXXXXXX......X",
    "X....X.XXXXXXXX......XX..XXXXXXXXXXXX..........XXXXXXXX.....XXXX",
    "X.....XXXXXXXXXXXXXXXXX...XXXXXXXXXXXXX.XX.....XXXXXXX....XXXXXX",
    "XX.....XXXXXXXXXXXXXXXX................X.....X.XXXXXXX....XXXXXX",
    "XX......XX.......X.........................XXXXXXXXXXXX.....XXXX",
    "XXXX.....................................XXXXXXXXXXXXX.........X",
    "XXXXX............X.....XXXXXXXXXXXXXXXXXXXXXXXXXXXXX...........X",
    "XXXXX.....XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX...........X",
    "XXXXXX....XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX.......XX",
    "XXXXXX....XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "XXXXXX....XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "XXXXXXX....XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "XXXXXXX....XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "XXXXXXX......XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "XXXXXXXX.....XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "XXXXXXXX......XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
};

bool FireCell(int32_t column, int32_t row) {
    // The bounds are checked before the grid is touched. Cell (1, 1) then reads kFireGrid[0][0],
    // the top left character, while column 0 or row 49 answers false.
    if (column < 1 || column > kFireColumns || row < 1 || row > kFireRows) return false;
    return kFireGrid[row - 1][column - 1] == 'X';
}

// The table is built by the lambda on the first call and kept for the rest of the run, so the
// returned reference stays valid. The picture counts from 1 but the spot from 0: picture 2, spot 0
// gives (507, 117).
const SpotCorner& DifferenceSpot(int32_t picture, int32_t spot) {
    // Pictures 1 and 2 go with their artwork. Pictures 3-15: placeholder corners on a
    // regular grid over the right copy, to be replaced with the corners of their artwork.
    static const auto kSpots = [] {
        std::array<std::array<SpotCorner, 20>, 15> t{};
        t[0] = {{{467, 70}, {449, 113}, {438, 139}, {474, 140}, {455, 164}, {420, 178}, {454, 188},
                 {496, 203}, {429, 212}, {445, 239}, {501, 240}, {413, 244}, {373, 266}, {475, 260},
                 {477, 297}, {426, 317}, {494, 339}, {422, 362}, {447, 397}, {477, 392}}};
        t[1] = {{{507, 117}, {550, 133}, {415, 154}, {464, 159}, {493, 191}, {443, 192}, {475, 213},
                 {532, 206}, {505, 253}, {453, 246}, {416, 264}, {366, 256}, {359, 277}, {347, 303},
                 {560, 280}, {516, 283}, {466, 306}, {535, 319}, {494, 361}, {419, 358}}};
        for (size_t p = 2; p < 15; ++p)
            for (size_t s = 0; s < 20; ++s)
                t[p][s] = SpotCorner{static_cast<int16_t>(360 + 50 * (s % 4) + 4 * (p % 3)),
                                     static_cast<int16_t>(70 + 66 * (s / 4) + 5 * (p % 4))};
        return t;
    }();
    // The two numbers fall back separately: a bad picture gives picture 1 with the spot kept, and
    // a bad spot gives spot 0 of the chosen picture.
    return kSpots[static_cast<size_t>(picture >= 1 && picture <= 15 ? picture - 1 : 0)]
                 [static_cast<size_t>(spot >= 0 && spot < 20 ? spot : 0)];
}

bool PoisonInPauseZone(int32_t from, int32_t to, int32_t cx, int32_t cy) {
    // The route is packed into one number, so running from place 3 to place 4 is case 34. This
    // needs single-digit places, or two pairs could share a number. There is a case for each
    // direction of every link in PoisonPlaceOf, and a new link there needs two more here.
    switch (from * 10 + to) {
    // Each zone lies on the side of the place being run to. From place 1 at x = 103 to place 2 at
    // x = 508 it begins right of 300; on the way back it is left of 300, and x = 300 itself is in
    // neither. Steeper routes also test y, and meeting either limit is enough.
    case 12: return cx > 300;
    case 21: return cx < 300;
    case 13: return cx > 208 || cy > 185;
    case 31: return cx < 208 || cy < 185;
    case 32: return cx > 387 || cy <= 160;
    case 23: return cx < 387 || cy > 161;
    case 34: return cx < 208 || cy > 328;
    case 43: return cx > 208 || cy < 328;
    case 35: return cx > 448 || cy > 298;
    case 53: return cx < 448 || cy < 298;
    case 45: return cx > 350;
    case 54: return cx < 350;
    default: return false;
    }
}

}  // namespace qc

namespace qc {

// Neighbouring stretches overlap where the groove turns, so a point can pass from one to the next
// without leaving the path. Point (20, 252), for instance, is inside both of the first two. Moving
// an edge must keep that overlap, or the groove is broken at the corner. The first stretch starts
// at x = -30, so the path already exists left of the screen's edge.
const NeedleRect kNeedlePath[kNeedlePathStretches] = {
    {-30, 244, 24, 255},  {15, 249, 23, 315},   {19, 305, 73, 314},   {63, 310, 73, 375},   {71, 365, 107, 374},
    {98, 191, 107, 370},  {97, 192, 138, 201},  {129, 146, 138, 200}, {128, 148, 173, 158}, {164, 152, 173, 248},
    {124, 241, 172, 250}, {125, 240, 134, 298}, {129, 289, 203, 297}, {195, 292, 203, 333}, {126, 324, 203, 333},
    {127, 324, 136, 372}, {132, 363, 263, 372}, {253, 322, 262, 368}, {251, 323, 321, 332}, {311, 326, 320, 359},
    {277, 353, 321, 362}, {279, 357, 288, 428}, {284, 418, 452, 427}, {443, 333, 452, 422}, {399, 334, 449, 342},
    {400, 332, 409, 387}, {347, 380, 410, 388}, {347, 274, 356, 388}, {235, 275, 353, 284}, {236, 239, 245, 282},
    {195, 240, 244, 248}, {195, 196, 204, 248}, {192, 198, 277, 207}, {269, 152, 277, 204}, {227, 154, 277, 162},
    {228, 112, 237, 161}, {227, 114, 340, 123}, {331, 116, 339, 220}, {288, 214, 339, 223}, {289, 212, 298, 257},
    {292, 248, 395, 257}, {386, 251, 395, 311}, {390, 304, 455, 313}, {444, 213, 453, 308}, {379, 212, 454, 221},
    {380, 110, 389, 215}, {379, 112, 494, 121}, {485, 115, 494, 154}, {415, 148, 493, 157}, {416, 147, 425, 186},
    {419, 178, 516, 187}, {508, 182, 517, 228}, {480, 223, 516, 232}, {480, 223, 489, 361}, {485, 353, 520, 362},
    {511, 323, 520, 358}, {510, 324, 574, 333}, {566, 295, 575, 328}, {509, 297, 574, 306}, {509, 263, 519, 303},
    {509, 264, 593, 273}, {587, 233, 596, 268}, {533, 232, 594, 241}, {533, 114, 542, 237}, {534, 114, 675, 123},
    {666, 117, 675, 167}, {575, 162, 673, 171}, {574, 162, 583, 209}, {577, 201, 653, 210},
};

// No restart point is given for the last checkpoint (it is the highest touched only when
// an earlier one was skipped): the needle goes back to its rectangle's centre.
// The checkpoints in order, named by the constant acupoint names.
static const auto kAcupoints = TextPointers(AcupointNames);
// The table below picks names by fixed position 0 to 5, so a different number of names must stop
// the build.
static_assert(decltype(AcupointNames)::size() == kNeedleCheckpoints);
// Each restart point lies inside its own checkpoint rectangle and also on a stretch of
// kNeedlePath: (116, 196) is in the stretch from (97, 192) to (138, 201). A restart point off the
// path would put the needle straight into another miss. kAcupoints has to stay defined above this
// table, which copies its pointers.
const NeedleCheckpoint kNeedleCheckpointTable[kNeedleCheckpoints] = {
    {{110, 193, 122, 200}, 146, 136, 116, 196, kAcupoints[0]}, {{188, 363, 204, 371}, 258, 392, 197, 366, kAcupoints[1]},
    {{442, 393, 451, 405}, 559, 380, 447, 404, kAcupoints[2]}, {{244, 114, 258, 121}, 314, 52, 254, 118, kAcupoints[3]},
    {{444, 111, 461, 118}, 516, 46, 453, 117, kAcupoints[4]},  {{641, 200, 654, 210}, 750, 187, 647, 205, kAcupoints[5]},
};

}  // namespace qc
