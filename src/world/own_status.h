// Values of the own character that the server's organisation, status and work answers set
// and that its record (Tqo_Role) does not carry: kept here, for the whole run, until the
// record takes them.
#pragma once

#include <cstdint>

namespace qc {

struct OwnStatusValues {
    // Organisation founding: the recommendations received, and the own recommendation
    // still to give (0 once given).
    uint8_t RecommendValue = 0;
    uint8_t RecommendVote = 0;
    // Set once the server lists the own character among those whose channels are opened
    // ("舒精活脉", 188/63): the third rebirth needs it.
    uint8_t ChannelOpened = 0;
    // Set while world and sect chat cost no drink.
    uint8_t ChatDrinkFree = 0;
    // Work at the spots of a work zone: the work in progress (0 idle).
    uint8_t WorkState = 0;
    // The automatic work's values (its kind 1-4, 0 while the own character does not work
    // automatically; the map point, the zone and its value, the remembered plot of field
    // work; the tool and one more value), set by the part that starts automatic work and
    // copied back from the resume record after an automatic re-login.
    uint8_t AutoWorkKind = 0;
    uint16_t AutoWorkX = 0;
    uint16_t AutoWorkY = 0;
    uint8_t AutoWorkZone = 0;
    int32_t AutoWorkZoneValue = 0;
    uint16_t AutoToolId = 0;
    uint16_t AutoWorkExtra = 0;
    // The seed of automatic field work, and the variant and durability of the item aimed at
    // a crafting station (its id is the own character's TargetItemId).
    uint16_t SeedItemId = 0;
    uint16_t TargetVariant = 0;
    uint8_t TargetDurability = 0;
    // The mount's first value, the horse's remaining time: the own character's horse jump
    // (172/11) sets it, each decay wears it down while the avatar rides, and the own
    // horse's label draws it as a bar.
    uint32_t MountValue = 0;
    // The own character's owl flag, which the re-login's capture reads: the server's owl
    // messages set it (188/59, 188/60) and the own owl going out clears it (188/58); until
    // one comes it is set. The owl list asks the own avatar's owl flag instead. And the
    // errand the owl list last sent the owl on (1-3 a resource, 4 called back).
    uint8_t OwlAtHome = 1;
    uint8_t OwlErrand = 0;
};

OwnStatusValues& OwnStatus();

}  // namespace qc
