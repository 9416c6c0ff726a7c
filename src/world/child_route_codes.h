// The three route codes of a city the wandering children walk: the child menu and the
// list pop-up's route choice ask for them.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

// Fills `codes` for `city`; a city without routes gets 0 for the first two codes and
// keeps the third as the caller set it. False for such a city.
bool GetCityRouteCodes(uint32_t city, std::array<uint16_t, 3>& codes);

}  // namespace qc
