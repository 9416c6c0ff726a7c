// The fixed tables of the pet windows: which feed a pet kind accepts and the message that
// feeding sends, the colours of the status window's values, the pet sprites' offsets in
// the status window and the pet sprite's frame period.
#pragma once

#include <cstdint>

namespace qc {

// Feed items are the ids 54001..54017; pet kinds 52001..52019.
constexpr uint16_t kFirstFeedItem = 54001, kLastFeedItem = 54017;
constexpr int32_t kFirstPetKind = 52001, kLastPetKind = 52019;

inline bool IsFeedItem(int32_t id) { return id >= kFirstFeedItem && id <= kLastFeedItem; }
inline bool IsPetKind(int32_t id) { return id >= kFirstPetKind && id <= kLastPetKind; }

enum class FeedAction : uint8_t {
    None,      // not a feed item (an empty cell): nothing happens
    WrongFeed, // a feed the pet's kind does not accept: a note, nothing sent
    Feed,      // 151/13 with the item id
    Feed14,    // 151/14 alone (item 54010)
    Feed15,    // 151/15 with the item id (item 54009)
};

// The feed rule for feed item `itemId` given to a pet of kind `petKind`.
FeedAction FeedActionFor(int32_t itemId, int32_t petKind);

// Value colours of the status window (RGB565).
constexpr uint16_t kPetWhite = 0xFFFF, kPetYellow = 0xFFE0, kPetRed = 0xF800;
uint16_t TamenessColour(int32_t tameness);
uint16_t SatietyColour(int32_t satiety);
// By the percentage fatigue / 200 x 100 cut to an integer.
uint16_t FatigueColour(int32_t fatigue);
// The mood state's text and colour; false for a state that draws no text.
bool MoodText(int32_t moodState, const char*& text, uint16_t& colour);

// The sprite's offset from the status window's base point (0, 0 for other sprites).
struct PetSpriteOffset {
    int32_t dx = 0, dy = 0;
};
PetSpriteOffset StatusWindowSpriteOffset(int32_t sprite);
// The same from the pet shop's, the foster-care list's and the trade window's base points.
PetSpriteOffset ShopSpriteOffset(int32_t sprite);
PetSpriteOffset FosterListSpriteOffset(int32_t sprite);
PetSpriteOffset TradeSpriteOffset(int32_t sprite);

// The texts of the pet's errands by kind 1-6 (sell, buy, deposit, repair, deliver, find):
// which 0 when it is sent, 1 on success, 2 on failure; empty for other values.
const char* PetErrandText(int32_t kind, int32_t which);

// The sprite's frame period in ms: 400 while sick, else by mood state.
uint16_t PetFramePeriod(uint8_t health, uint8_t moodState);

}  // namespace qc
