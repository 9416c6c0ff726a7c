#include "windows/list_places.h"

#include "base/bytestring.h"
#include "core/client_context.h"
#include "net/qo_comm.h"
#include "world/item_place_rules.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr uint8_t kTeleportMemory = 153;
constexpr uint8_t kStoreSub = 31;
constexpr uint8_t kQuerySub = 32;

void SendSlot(uint8_t sub, int32_t slot) {
    if (Commute() == nullptr) return;
    Commute()->QueueMessage(ByteString{static_cast<char>(kTeleportMemory), static_cast<char>(sub),
                                       static_cast<char>(slot)});
}

bool PlaceSlot(int32_t line) { return line >= 1 && line <= 10; }

}  // namespace

void ChoosePlaceToRemember(int32_t line) {
    if (!PlaceSlot(line)) return;
    ClientContext& c = Context();
    if (!CanRememberPlace(c.Scene().CurrentMapId())) {
        c.MessageLog().AddNote("无法记忆这个地点", 0);
        return;
    }
    c.Questions().AskOkCancel(line, "您想记忆这个地点吗？", [](bool ok, int32_t tag) { ConfirmPlaceToRemember(ok, tag); });
}

void ConfirmPlaceToRemember(bool ok, int32_t slot) {
    if (ok && PlaceSlot(slot)) SendSlot(kStoreSub, slot);
}

void ChoosePlaceToGo(int32_t line) {
    if (!PlaceSlot(line)) return;
    if (OwnRole() != nullptr) OwnRole()->PendingTeleportSlot = static_cast<uint8_t>(line);
    SendSlot(kQuerySub, line);
}

}  // namespace qc
