// The two jobs an NPC dialogue can hold while it runs: the escort job and the post-office
// job. This is their least form: what the server's answers write and release; their windows
// come with the escort and post-office windows, and until then the lines those windows
// would show are kept here.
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

// One line of a job window: "报酬" + reward + " 元的工作", a blank before rewards up to
// 1,000 so that the short numbers stand under the long ones.
ByteString JobRewardLine(int32_t reward);

class TVy_BodyGaurdHandle {
public:
    // 1 consign, 2 collect goods, 3 work list, 4 hand in.
    uint8_t Mode = 0;
    std::vector<int32_t> Rewards;
    // Each received entry as the server sent it: name length, sender name, item id,
    // variant, item byte.
    std::vector<ByteString> ReceivedGoods;
    uint8_t State = 0;
    TJobWorkItem WorkItem;
    // The lines of the job window and of the received-goods window.
    std::vector<ByteString> JobLines;
    std::vector<ByteString> GoodsLines;
};

class TVy_PostOfficeHandle {
public:
    std::vector<int32_t> Rewards;
    TJobWorkItem WorkItem;
    std::vector<ByteString> JobLines;
};

}  // namespace qc
