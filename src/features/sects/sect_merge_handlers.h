// Code 188's sect merge messages (67-73) and the festival ones beside them (74-81): the
// merge invitation, its answers and vote, and the merge itself; the wish lights, the
// number lottery's period and the jewel box (whose window the life skills open by name).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

void RegisterSectMergeHandlers(MessageRegistry& m);
void RegisterFestivalLightHandlers(MessageRegistry& m);

// The own character's merge-vote flag: set while a vote on merging the own sect into
// another is open, cleared by the merge.
uint8_t& SectMergeVote();
// The number lottery's current period as the server last announced it.
uint16_t& LotteryPeriod();

// The festival's wish lights (numbered 1-36) as the server lists them, while the festival
// lasts (null otherwise).
class Tzil_WhishLightHandler {
public:
    static constexpr int32_t kLights = 36;
    struct Light {
        ByteString Owner;
        ByteString Wish;
        bool Lit = false;
    };
    void ClearLights() { Lights = {}; }

    std::array<Light, kLights> Lights{};  // light n in Lights[n - 1]
    bool OwnLight = false;                // the own character has lit one
    uint8_t Writing = 0;                  // the light whose wish is being written
};
Tzil_WhishLightHandler* WishLightHandler();
Tzil_WhishLightHandler& CreateWishLightHandler();
void FreeWishLightHandler();

}  // namespace qc
