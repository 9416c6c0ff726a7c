// The own character's lifelong NPC-sect membership, which the server sets and clears
// (its full record does not carry it) and the lifetime-member manuals ask for.
#pragma once

#include <cstdint>

namespace qc {

struct LifelongSectState {
    uint8_t Member = 0;  // 1: a lifelong member of an NPC sect
};
// The membership for the whole run (tests replace it with ScopedGlobal or reset it).
LifelongSectState& LifelongSect();

}  // namespace qc
