// Tqo_RankUnion: the ranking-title record of the top organisation, created at start-up;
// the ranking message (181/35) fills it and sets the figure of the title statue.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class Tqo_RankUnion {
public:
    // The statue NPC: NPC id 41288 with number 37 on its map; its sprite changes with the
    // kind of the title.
    static constexpr uint16_t kStatueNpcId = 41288;
    static constexpr uint16_t kStatueNumber = 37;
    static constexpr uint16_t kPlainStatue = 41378;

    int32_t OrgId = 0;
    int32_t RankValue = 0;
    uint8_t Kind = 0;
    ByteString Name;  // at most 16 bytes
    ByteString OrganisationName;
    uint16_t StatueFigure = 0;  // the figure last given to the statue, 0 none

    // The record after the sub-code, read as the message protocol reads (missing fields
    // read as zero), then the statue's figure.
    void ReadFromMessage(const ByteString& payload);
};

Tqo_RankUnion*& RankUnion();

// Gives the ranking statues the record's organisation, holder and value.
void InstallRankStatueLink();

}  // namespace qc
