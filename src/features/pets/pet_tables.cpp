/*
 * Answers the pet windows' questions about feed, colours, mood texts, sprite offsets, errand texts
 * and animation speed from constant rows and fixed thresholds. The functions keep no state and
 * depend on their arguments alone, so they can be called in any order. A value that no row or case
 * knows gets a neutral answer, such as a zero offset, an empty text or false, which spares callers
 * a range check of their own.
 */
#include "features/pets/pet_tables.h"
#include "engine/texts/game_texts.h"

#include <cstddef>

namespace qc {
namespace {

// One row of the feed table: the feed item, the message, and the pet kinds that accept it
// (none listed: every kind).
struct PetFeedRow {
    uint16_t item;
    FeedAction action;
    // Filled from the front, with 0 in the unused places. FeedActionFor takes a 0 in the first
    // place to mean every kind, so a row limited to some kinds must not start with 0.
    int32_t kinds[3];
};

constexpr PetFeedRow kPetFeedRows[] = {
    {54001, FeedAction::Feed, {}},
    {54002, FeedAction::Feed, {52002, 52009}},
    {54003, FeedAction::Feed, {52003}},
    {54004, FeedAction::Feed, {52004}},
    {54005, FeedAction::Feed, {52005, 52013}},
    {54006, FeedAction::Feed, {52006, 52010, 52012}},
    {54007, FeedAction::Feed, {52007}},
    {54008, FeedAction::Feed, {52001}},
    {54009, FeedAction::Feed15, {}},
    {54010, FeedAction::Feed14, {}},
    {54011, FeedAction::Feed, {}},
    {54012, FeedAction::Feed, {52011}},
    {54013, FeedAction::Feed, {}},
    {54014, FeedAction::Feed, {52015}},
    {54015, FeedAction::Feed, {52008, 52017, 52018}},
    {54016, FeedAction::Feed, {52016, 52019}},
    {54017, FeedAction::Feed, {52014}},
};

struct PetSpriteRow {
    int32_t sprite;
    PetSpriteOffset offset;
};

// This table begins at sprite 20500, while the other three begin at 20501 and so give 20500 the
// offset 0, 0.
constexpr PetSpriteRow kStatusSpriteRows[] = {
    {20500, {0, -13}},  {20501, {0, -24}}, {20502, {2, -8}},   {20503, {8, -10}},  {20504, {7, 0}},
    {20505, {-3, -12}}, {20506, {4, -10}}, {20507, {5, -20}},  {20508, {1, -40}},  {20509, {5, -3}},
    {20510, {2, 0}},    {20511, {2, 18}},  {20512, {3, -32}},  {20513, {-3, -35}}, {20514, {4, -10}},
    {20515, {2, 12}},   {20516, {2, -37}}, {20517, {5, -16}},  {20518, {2, 5}},
};

constexpr PetSpriteRow kShopSpriteRows[] = {
    {20501, {0, -3}},  {20502, {2, 5}},    {20503, {6, 7}},   {20504, {7, 11}},   {20505, {0, 1}},
    {20506, {4, 2}},   {20507, {8, -10}},  {20508, {4, -26}}, {20509, {5, 0}},    {20510, {6, 16}},
    {20511, {2, 18}},  {20512, {8, -21}},  {20513, {-3, -23}}, {20514, {4, -10}}, {20515, {2, 18}},
    {20516, {2, -22}}, {20517, {5, -3}},   {20518, {5, 23}},
};

// Differs from the shop rows in sprites 20512, 20513, 20516, 20517 and 20518. The tables are
// separate copies, so a change to one does not reach the others.
constexpr PetSpriteRow kTradeSpriteRows[] = {
    {20501, {0, -3}},  {20502, {2, 5}},    {20503, {6, 7}},   {20504, {7, 11}},   {20505, {0, 1}},
    {20506, {4, 2}},   {20507, {8, -10}},  {20508, {4, -26}}, {20509, {5, 0}},    {20510, {6, 16}},
    {20511, {2, 18}},  {20512, {8, -18}},  {20513, {-3, -22}}, {20514, {4, -10}}, {20515, {2, 18}},
    {20516, {2, -24}}, {20517, {5, 0}},    {20518, {5, 18}},
};

constexpr PetSpriteRow kFosterListSpriteRows[] = {
    {20501, {0, -3}},  {20502, {2, 5}},    {20503, {6, 7}},   {20504, {7, 11}},   {20505, {0, 1}},
    {20506, {4, 2}},   {20507, {8, -10}},  {20508, {4, -26}}, {20509, {5, 0}},    {20510, {6, 16}},
    {20511, {2, 23}},  {20512, {8, -10}},  {20513, {-3, -12}}, {20514, {4, -10}}, {20515, {2, 18}},
    {20516, {2, -13}}, {20517, {5, -3}},   {20518, {5, 10}},
};

// Takes the array by reference so that its length is known at compile time and tables of different
// sizes can share the search. The first matching row wins.
template <std::size_t N>
PetSpriteOffset OffsetIn(const PetSpriteRow (&rows)[N], int32_t sprite) {
    for (const PetSpriteRow& row : rows)
        if (row.sprite == sprite) return row.offset;
    return {};
}

}  // namespace

// The first row with the item decides alone. Item 54002 given to kind 52009 returns Feed, given to
// kind 52003 WrongFeed; an item without a row returns None.
FeedAction FeedActionFor(int32_t itemId, int32_t petKind) {
    for (const PetFeedRow& row : kPetFeedRows) {
        if (row.item != itemId) continue;
        if (row.kinds[0] == 0) return row.action;
        // The test for 0 keeps an unused place from matching a pet kind of 0.
        for (int32_t k : row.kinds)
            if (k != 0 && k == petKind) return row.action;
        return FeedAction::WrongFeed;
    }
    return FeedAction::None;
}

// The bounds belong to the lower band: 40 is red, 41 to 50 yellow, 51 white.
uint16_t TamenessColour(int32_t tameness) {
    // Values above 100 are drawn white, as the top of the range.
    if (tameness <= 40) return kPetRed;
    if (tameness <= 50) return kPetYellow;
    return kPetWhite;
}

// Red reaches up to 30 here, not 40 as for tameness: 30 is red, 31 yellow, 51 white.
uint16_t SatietyColour(int32_t satiety) {
    if (satiety <= 30) return kPetRed;
    if (satiety <= 50) return kPetYellow;
    return kPetWhite;
}

uint16_t FatigueColour(int32_t fatigue) {
    // Exact in integers: fatigue / 200 x 100 cut to an integer is fatigue div 2. Values
    // above 201 stay red.
    const int32_t p = fatigue / 2;
    // A fatigue of 121 gives 60 and is white, 122 gives 61 and is yellow, 181 gives 90 and is
    // still yellow, 182 gives 91 and is red.
    if (p <= 60) return kPetWhite;
    if (p <= 90) return kPetYellow;
    return kPetRed;
}

// On false neither text nor colour is written, so the caller must test the result before using
// them. State 1 is among those without a text.
bool MoodText(int32_t moodState, const char*& text, uint16_t& colour) {
    switch (moodState) {
    case 0: text = "正常", colour = kPetWhite; return true;
    case 2: text = "高兴", colour = kPetWhite; return true;
    case 3: text = "愤怒", colour = kPetRed; return true;
    case 4: text = "伤心", colour = kPetYellow; return true;
    default: return false;
    }
}

PetSpriteOffset StatusWindowSpriteOffset(int32_t sprite) { return OffsetIn(kStatusSpriteRows, sprite); }
PetSpriteOffset ShopSpriteOffset(int32_t sprite) { return OffsetIn(kShopSpriteRows, sprite); }
PetSpriteOffset FosterListSpriteOffset(int32_t sprite) { return OffsetIn(kFosterListSpriteRows, sprite); }
PetSpriteOffset TradeSpriteOffset(int32_t sprite) { return OffsetIn(kTradeSpriteRows, sprite); }

// The range test comes before the index is formed. Kinds have three texts in a row: kind 3 with
// which 1 reads entry 7, and the last entry read is 17.
const char* PetErrandText(int32_t kind, int32_t which) {
    if (kind < 1 || kind > 6 || which < 0 || which > 2) return "";
    return PetErrandNotes[3 * (kind - 1) + which].data();
}

// Sickness is tested first and hides the mood: a sick, angry pet moves at 400 ms, not at 50. State
// 0 and unknown states share 150.
uint16_t PetFramePeriod(uint8_t health, uint8_t moodState) {
    if (health == 1) return 400;
    switch (moodState) {
    case 2: return 100;
    case 3: return 50;
    case 4: return 300;
    default: return 150;
    }
}

}  // namespace qc
