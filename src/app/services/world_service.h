// The world model as other subsystems see it: the characters the server reports around
// the player. Grows with the world model; every operation has a null form.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/not_built.h"

namespace qc {

class WorldService {
public:
    virtual ~WorldService() = default;
    // Removes a character from view and from the player directory.
    virtual void RemoveCharacter(int32_t id) = 0;
    // The 48-byte enter record at the front of the game entry's 50-byte block, applied to
    // the own avatar (place 0 of the visible characters).
    virtual void ApplyOwnEnterInfo(const ByteString& block) { LogNotBuilt("world: ApplyOwnEnterInfo"); }
};

class NullWorldService final : public WorldService {
public:
    void RemoveCharacter(int32_t) override { LogNotBuilt("world: RemoveCharacter"); }
};

}  // namespace qc
