// The rules of creating a martial art of one's own: the weapon kinds offered, the basic
// level the art's number needs, the weapon that must be held, which learned arts may serve
// as the reference art, and which names an art may take. The creation window asks these
// before it tells the server each step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tqo_Role;
class TVy_KFManager;

struct WeaponKindRow {
    const char* Text;
    uint8_t Kind;  // basic-art index
};
extern const std::array<WeaponKindRow, 6> kWeaponKindRows;

// 80 for the second own art, 100 for the third, else 60.
int32_t RequiredCreationLevel(int32_t artNumber);

// What the own character holds for a weapon-kind choice.
struct CreationHolding {
    bool ArtEquipped = false;     // an art of this basic kind is equipped
    int32_t WeaponId = 0;         // 0: no weapon held
    uint8_t WeaponClass = 0;      // the held weapon's class (item record)
    int32_t BasicLevel = 0;       // the own basic level of the kind
};
// The refusal of a weapon kind, empty when it is accepted.
ByteString CheckCreationKind(uint8_t kind, int32_t artNumber, const CreationHolding& holding);

bool IsReferenceArtCandidate(const TVy_KFManager& kf, int32_t id);
struct ReferenceArt {
    ByteString Name;
    int32_t Id = 0;
    int32_t Level = 0;
};
// The own learned arts of a kind that may serve as reference; `leastLevel` 60 for the
// test of step 2, 0 to fill the list.
std::vector<ReferenceArt> CollectReferenceArts(const TVy_KFManager& kf, const Tqo_Role& role, uint8_t kind,
                                               int32_t leastLevel);

// A name with a filtered word, a blank, a zero byte or a forbidden two-byte code.
bool IsBadArtName(const ByteString& name);

// Whether closing the creation window tells the server the creation is cancelled.
bool CreationCloseCancels(uint8_t mode, uint8_t role, bool handedOn);

}  // namespace qc
