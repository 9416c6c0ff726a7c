/*
 * Keeps both link slots in one shared instance and gives the links defaults: an empty hall and a
 * dropped feeding total.
 */
#include "core/holy_beast_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreHolyBeastLinkInstances {
    LinksSlot<HolyBeastRecordLink> Records;
    LinksSlot<HolyBeastWindowLink> Window;
};

LinksSlot<HolyBeastRecordLink>& HolyBeastRecords() { return Instance<CoreHolyBeastLinkInstances>().Records; }
LinksSlot<HolyBeastWindowLink>& HolyBeastWindow() { return Instance<CoreHolyBeastLinkInstances>().Window; }

HolyBeastHall HolyBeastRecordLink::Hall(int32_t) {
    return {};
}

void HolyBeastWindowLink::FeedingTotal(int32_t) {}

int32_t HolyBeastHallOfMap(int32_t mapId) {
    if (mapId < 9601 || mapId > 9613) return 0;
    // Map 9607 gives 7 and so hall 2; map 9611 gives 11 and so hall 6.
    const int32_t n = mapId - 9600;
    return n > 5 ? n - 5 : n;
}

}  // namespace qc
