/*
 * Finds the name list and the resource id base for a category and series. ExList and ExploreBase
 * make the same choice separately and must be changed together, or names would be paired with the
 * wrong ids.
 */
#include "features/skills/explore_names.h"

#include <array>

#include "engine/texts/game_texts.h"

namespace qc {
namespace {

using ExploreList = TextArray<kExploreListLength>;

// The list of a category and series, null for none.
const ExploreList* ExList(int32_t category, int32_t series) {
    // The order carries the index sums below: category 6, series 2 gives 3 + 2 - 1 = 4, the moon
    // stones.
    static const std::array<const ExploreList*, 10> kLists = {
        &SunWoodNames,  &MoonWoodNames,  &StarWoodNames,  &SunStoneNames, &MoonStoneNames,
        &StarStoneNames, &SunSeedNames, &MoonSeedNames, &StarSeedNames, &FishNames,
    };
    if (category == 10) return kLists[9];
    if (series < 1 || series > 3) return nullptr;
    if (category == 1) return kLists[static_cast<size_t>(series - 1)];
    if (category == 6) return kLists[static_cast<size_t>(3 + series - 1)];
    if (category == 9) return kLists[static_cast<size_t>(6 + series - 1)];
    return nullptr;
}

}  // namespace

int32_t ExploreBase(int32_t category, int32_t series) {
    if (category == 10) return 59500;
    if (series < 1 || series > 3) return 0;
    const int32_t step = 33 * (series - 1);
    if (category == 1) return 59300 + step;
    if (category == 6) return 59000 + step;
    if (category == 9) return 59600 + step;
    return 0;
}

ByteString ExploreName(int32_t category, int32_t series, int32_t line) {
    const ExploreList* list = ExList(category, series);
    if (list == nullptr || line < 1 || line > kExploreListLength) return {};
    return ByteString((*list)[line - 1]);
}

int32_t ExploreNamesAvailable(int32_t category, int32_t series, int32_t n) {
    int32_t k = 0;
    while (k < n && k < kExploreListLength && !ExploreName(category, series, k + 1).empty()) ++k;
    return k;
}

}  // namespace qc
