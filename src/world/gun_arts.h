// The special arts 5500-5529 (the guns): each occupies the slot of one weapon kind, which
// the art choice message names instead of the kind it was chosen under.
#pragma once

#include <cstdint>

namespace qc {

constexpr int32_t kNoGunKind = 255;

inline bool IsGunArt(int32_t art) { return art >= 5500 && art <= 5529; }

// The kind whose slot a gun art occupies (0-4 or 11); 255 for 5506 and any other id.
inline int32_t GunKindOf(int32_t art) {
    switch (art) {
        case 5500: case 5502: case 5504: case 5508: case 5511: case 5513: case 5515:
        case 5518: case 5523: case 5524: case 5525: case 5527: case 5529:
            return 11;
        case 5501: case 5503: case 5505: case 5512: case 5514: case 5516: case 5526:
            return 2;
        case 5507: case 5517:
            return 0;
        case 5509: case 5519: case 5528:
            return 3;
        case 5510: case 5520: case 5521:
            return 4;
        case 5522:
            return 1;
        default:
            return kNoGunKind;
    }
}

}  // namespace qc
