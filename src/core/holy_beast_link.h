// The gang holy beasts of the headquarters halls: the life skills keep the stage
// controller's eight beast records (the server's holy-beast messages fill them) and the
// growth windows show one of them. Each side reaches the other through these links.
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

// One hall's beast as the records hold it: its kind (0: no beast, the hall's beast was
// never upgraded), level (1-5), feeding total (the experience) and figure sprite.
struct HolyBeastHall {
    uint8_t Kind = 0;
    uint8_t Level = 0;
    int32_t Experience = 0;
    int32_t Figure = 0;
};

class HolyBeastRecordLink {
public:
    virtual ~HolyBeastRecordLink() = default;
    // Hall 1..8; any other number answers an empty hall.
    virtual HolyBeastHall Hall(int32_t number);
};

class HolyBeastWindowLink {
public:
    virtual ~HolyBeastWindowLink() = default;
    // A new feeding total of the hall the player stands in: the holy-beast window, when it
    // is open, shows it.
    virtual void FeedingTotal(int32_t total);
};

LinksSlot<HolyBeastRecordLink>& HolyBeastRecords();
LinksSlot<HolyBeastWindowLink>& HolyBeastWindow();

// The hall of a headquarters map: 9601-9605 and 9606-9610 give halls 1-5, 9611-9613
// halls 6-8; 0 off the hall maps.
int32_t HolyBeastHallOfMap(int32_t mapId);

}  // namespace qc
