// The resource names of the exploration lists: ten lists of 30 names (sun, moon and star
// woods, stones and seeds, and the fish), in the order of their resource ids, taken from
// the game's name tables.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

constexpr int32_t kExploreListLength = 30;

// The first resource id of a list less one (line l sends l plus it): stones 59000, 59033,
// 59066; woods 59300, 59333, 59366; fish 59500 (any series); seeds 59600, 59633, 59666.
// 0 for a category and series without a list.
int32_t ExploreBase(int32_t category, int32_t series);

// The name of line 1..30 of a list (category 1 woods, 6 stones, 9 seeds, 10 fish; series
// 1 sun, 2 moon, 3 star, any for the fish), empty when it has none.
ByteString ExploreName(int32_t category, int32_t series, int32_t line);
// The names of lines 1..n that the list holds without a gap (a missing name ends the
// list, since every later line would send the wrong id).
int32_t ExploreNamesAvailable(int32_t category, int32_t series, int32_t n);

}  // namespace qc
