// Code 190, the answers to the player's personal requests: the manual to copy, resetting
// and scaling the martial arts, the block list, loading and unloading a gun, the affection
// (couple) action and the child question, the event slot machine, locating a player and
// single items given or taken.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "windows/rud_mapform.h"

namespace qc {

class MessageRegistry;

void RegisterPersonalHandlers(MessageRegistry& m);

// The place of the player found by the last search (LastLocated) is the world map's.

// The shots a gun's variant holds: remaining (bits 2-7) and already loaded (bits 10-15).
struct GunShots {
    int32_t Remaining = 0;
    int32_t Loaded = 0;
};
GunShots GunShotsOfVariant(uint16_t variant);

// The text after "你已成功找到" + name for a located player on `mapId`.
ByteString LocatedPlaceText(uint16_t mapId);

}  // namespace qc
