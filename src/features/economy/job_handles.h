// The two jobs an NPC dialogue can hold while it runs: the escort record and the
// post-office record. The server's answers write them; the windows of a record belong to it
// and go (at the end of the tick) when the record is freed.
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

class TVy_BodyGaurdItemForm;
class TVy_BodyGaurdReciveObjForm;
class TVy_BodyGaurdListCanSendForm;
class TVy_PostOfficeWorkForm;

class TVy_BodyGaurdHandle {
public:
    TVy_BodyGaurdHandle() = default;
    TVy_BodyGaurdHandle(const TVy_BodyGaurdHandle&) = delete;
    TVy_BodyGaurdHandle& operator=(const TVy_BodyGaurdHandle&) = delete;
    ~TVy_BodyGaurdHandle();

    // 1 consign, 2 collect goods, 3 work list, 4 hand in.
    uint8_t Mode = 0;
    // 1: a left click consigns one piece; 2: a right click asks how many.
    uint8_t ConsignMode = 1;
    // Pieces to consign and the entries they come from, lowest item byte first.
    uint8_t Amount = 0;
    std::vector<TJobWorkItem> ConsignList;
    TJobWorkItem Picked;
    // 2-6: the kind whose job list was asked for.
    uint8_t JobKind = 0;
    TVy_BodyGaurdItemForm* ConsignForm = nullptr;
    TVy_BodyGaurdReciveObjForm* GoodsForm = nullptr;
    TVy_BodyGaurdListCanSendForm* JobsForm = nullptr;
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
    TVy_PostOfficeHandle() = default;
    TVy_PostOfficeHandle(const TVy_PostOfficeHandle&) = delete;
    TVy_PostOfficeHandle& operator=(const TVy_PostOfficeHandle&) = delete;
    ~TVy_PostOfficeHandle();

    // Made when the jobs are first shown.
    TVy_PostOfficeWorkForm* Window = nullptr;
    std::vector<int32_t> Rewards;
    TJobWorkItem WorkItem;
    std::vector<ByteString> JobLines;
};

}  // namespace qc
