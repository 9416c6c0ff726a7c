// The two jobs an NPC dialogue can hold while it runs: the escort job and the post-office
// job. This is their least form: what the server's answers write and release; their windows
// come with the escort and post-office windows.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

struct TJobWorkItem {
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
};

class TVy_BodyGaurdHandle {
public:
    std::vector<int32_t> Rewards;
    std::vector<ByteString> ReceivedGoods;
    uint8_t State = 0;
    TJobWorkItem WorkItem;
};

class TVy_PostOfficeHandle {
public:
    std::vector<int32_t> Rewards;
    TJobWorkItem WorkItem;
};

}  // namespace qc
