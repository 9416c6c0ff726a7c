// Tqo_RankUnion: the ranking-title record of the top organisation, created at start-up;
// the ranking handler fills it and the map shows its statue.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class Tqo_RankUnion {
public:
    uint8_t State = 0;  // 1 or 2 once known
    ByteString OrganisationName;
    ByteString HolderName;
    int32_t Value = 0;
    int32_t StatueX = 0;
    int32_t StatueY = 0;
    int32_t StatueSprite = 0;
};

Tqo_RankUnion*& RankUnion();

}  // namespace qc
