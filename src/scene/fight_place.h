// The fight request that the own character sends to start a fight from where it stands:
// the request kind, two options, the place (kind and value: the ground code of a tile
// map, the nearest fight area of a scene map, the headquarters map, the sea battle) and
// the two side flags with a random seed. It goes out as the action request (48).
#pragma once

#include <cstdint>

namespace qc {

struct FightRequest {
    int32_t target = 0;  // option B 0 marks an NPC target: 100,000,000 is added
    uint8_t kind = 0;
    uint8_t optionA = 0, optionB = 0;
    uint8_t placeKind = 0;
    uint8_t side1 = 0, side2 = 0;
    int32_t placeValue = 0;
    int32_t seed = 0;
};

// Place kinds.
inline constexpr uint8_t kFightPlaceScene = 1;
inline constexpr uint8_t kFightPlaceTile = 4;
inline constexpr uint8_t kFightPlaceHeadquarters = 5;
inline constexpr uint8_t kFightPlaceSea = 8;

// Fills the request for `target` from the current place: scene mode 0 takes the ground
// code under the own avatar, mode 1 the nearest fight area of the scene map plus the map
// id x 100, mode 6 the headquarters map; map 1801 is always the sea battle (990200).
FightRequest FillFightPlace(int32_t target, uint8_t kind, uint8_t optionA, uint8_t optionB, uint8_t side1,
                            uint8_t side2);

// Sends the request as the action request (48) with its two 16-bit values.
void SendFightRequest(const FightRequest& request, int32_t word1, int32_t word2);

}  // namespace qc
