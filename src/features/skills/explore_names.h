// The resource names of the exploration lists: ten lists of 30 names (sun, moon and star
// woods, stones and seeds, and the fish), in the order of their resource ids. Only a few
// names of each list are known, so the names are data: the text file "dat\ExploreRes.txt"
// under the data root, lines "<category>,<series>,<line> = <name>" (category 1 woods,
// 6 stones, 9 seeds, 10 fish; series 1 sun, 2 moon, 3 star, 0 for the fish; line 1..30),
// names in GBK. A name in square brackets (it begins with '[') marks a placeholder whose
// real name is not known yet; it is shown as written, so that the lines after it keep
// their ids. Lines starting with ';' are remarks; a bad line is skipped.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/bytestring.h"

namespace qc {

constexpr int32_t kExploreListLength = 30;
constexpr const char* kExploreNamesFile = "dat\\ExploreRes.txt";

// The first resource id of a list less one (line l sends l plus it): stones 59000, 59033,
// 59066; woods 59300, 59333, 59366; fish 59500 (any series); seeds 59600, 59633, 59666.
// 0 for a category and series without a list.
int32_t ExploreBase(int32_t category, int32_t series);

// Sets the names the text gives; returns how many lines it took.
int ApplyExploreNames(std::string_view text);
// Reads the names file once (a missing file logs and leaves every list empty).
void LoadExploreNames();
// Forgets every name and that the file was read (tests).
void ClearExploreNames();

// The name of line 1..30 of a list, empty when it has none.
ByteString ExploreName(int32_t category, int32_t series, int32_t line);
// Whether that name is a marked placeholder.
bool IsExplorePlaceholder(int32_t category, int32_t series, int32_t line);
// The names of lines 1..n that the list holds without a gap (a missing line ends the
// list, since every later line would send the wrong id).
int32_t ExploreNamesAvailable(int32_t category, int32_t series, int32_t n);

}  // namespace qc
