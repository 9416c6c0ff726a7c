// The own character's marriage as the server tells it: the married byte, the spouse's and
// the partner's names (at most 16 bytes) and ids. The wedding messages write it; the
// child's nanny pick reads the spouse.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

struct OwnMarriageState {
    uint8_t Married = 0;
    ByteString SpouseName;
    int32_t SpouseId = 0;
    ByteString PartnerName;
    int32_t PartnerId = 0;
};
OwnMarriageState& OwnMarriage();

}  // namespace qc
