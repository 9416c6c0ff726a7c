// What the target modes ask of the world objects (campfires, pumpkins, peace trees,
// snowmen, sand castles) that characters place on the map. The neutral link answers from
// the world model's object table (as for an empty map while there is none); tests install
// their own.
#pragma once

#include <cstdint>

namespace qc {

class WorldObjectLink {
public:
    virtual ~WorldObjectLink() = default;
    // The index of the object of `kind` that `ownerId` placed, -1 when there is none.
    virtual int32_t FindObject(int32_t ownerId, int32_t kind);
    // Whether the map point lies in the keep-out area of any object (`kind` names what is
    // being placed; it does not narrow the test).
    virtual bool IsAreaTaken(int32_t x, int32_t y, int32_t kind);
};

// The link in use: the installed one, else the neutral one.
WorldObjectLink& WorldObjects();
// The installed link (null: the neutral one); its owner sets and clears it.
WorldObjectLink*& InstalledWorldObjects();

}  // namespace qc
