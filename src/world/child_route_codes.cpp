/*
 * Finds a city's three route codes by searching a small fixed table in which several city ids can
 * share one row.
 */
#include "world/child_route_codes.h"

#include <initializer_list>

namespace qc {
namespace {

struct CityRouteRow {
    std::initializer_list<uint32_t> cities;
    std::array<uint16_t, 3> codes;
};

const CityRouteRow kCityRouteRows[] = {
    {{1000}, {121, 642, 691}},
    {{2000}, {241, 521, 551}},
    {{3000, 9351}, {311, 312, 371}},
    {{4000}, {421, 342, 371}},
    {{5000, 9151, 9350, 9353}, {531, 532, 551}},
    {{6000, 9352, 9354, 9355}, {631, 632, 691}},
    {{7000}, {731, 811, 861}},
    {{8000}, {821, 822, 861}},
    {{9000}, {931, 112, 691}},
    {{9852}, {9811, 9812, 9851}},
};

}  // namespace

bool GetCityRouteCodes(uint32_t city, std::array<uint16_t, 3>& codes) {
    for (const CityRouteRow& row : kCityRouteRows)
        for (const uint32_t c : row.cities)
            if (c == city) {
                // City 9351, for example, stands in the row of 3000 and gets 311, 312 and 371.
                codes = row.codes;
                return true;
            }
    // The third code is deliberately absent here, so callers must set it beforehand.
    codes[0] = 0;
    codes[1] = 0;
    return false;
}

}  // namespace qc
