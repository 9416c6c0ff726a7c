// The gangs that hold the headquarters, as the organisation data's holder list gives them
// (places 1 to 8 the land headquarters, 9 the sea headquarters).
#pragma once

#include <cstdint>

namespace qc {

// The gang id holding headquarters n (0: none, unknown, or n outside 1 to 9).
uint16_t HeadquartersOwner(int32_t n);
// The gang manager's current headquarters number: the one a headquarters service last
// chose (kept in the low byte of the holder list's place 0; 0 before any).
uint8_t CurrentHeadquartersNumber();
// Whether the own character's gang holds headquarters n (never without a gang or holder).
bool OwnGangHoldsHeadquarters(int32_t n);

}  // namespace qc
