// The name blocks of the statues: the life skills keep the stage controller's three
// title records (the top-three message fills them), the ranking handler keeps the
// ranking record; the NPC table draws both under the statues. Each side reaches the
// other through these links.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

// One title record as the statues show it: the holder's name and its state byte (0: the
// place is vacant).
struct StatueTitle {
    ByteString HolderName;
    uint8_t State = 0;
};

// The ranking record: the top organisation's name, its holder's name and the ranking
// value (0: no ranking).
struct StatueRanking {
    ByteString OrganisationName;
    ByteString HolderName;
    int32_t Value = 0;
};

class StatueTitleRecordsLink {
public:
    virtual ~StatueTitleRecordsLink() = default;
    // Place 1..3; any other place answers a vacant record.
    virtual StatueTitle Title(int32_t place);
};

class StatueRankingLink {
public:
    virtual ~StatueRankingLink() = default;
    virtual StatueRanking Ranking();
};

LinksSlot<StatueTitleRecordsLink>& StatueTitleRecords();
LinksSlot<StatueRankingLink>& StatueRankingRecord();

}  // namespace qc
