#include "windows/list_places.h"

#include "base/bytestring.h"
#include "core/client_context.h"
#include "base/not_built.h"
#include "net/out_codes_153_155.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "windows/mav_form.h"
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

void OpenSpellOfPlaces() {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return LogNotBuilt("list pop-up", "Mav_Form");
    f->SetBounds(300, 200, 196, 144);
    f->BackPicture = "add004";
    f->Title = "乾坤诀";
    f->LargeTitle = true;
    f->TitleColor = 1344;
    f->LineColor = 31;
    f->LineX = 40;
    f->AddListLine("1.记忆此地");
    f->AddListLine("2.使用乾坤诀");
    f->OnChoose = ChooseSpellOfPlaces;
    f->ShowListPopup(1);
}

void ChooseSpellOfPlaces(int32_t line) {
    ClientContext& c = Context();
    if (line == 1) {
        if (!CanRememberPlace(c.Scene().CurrentMapId())) {
            c.MessageLog().AddNote("无法记忆这个地点", 0);
            return;
        }
        c.Questions().AskOkCancel(1, "您想记忆这个地点吗？", [](bool ok, int32_t tag) {
            if (OwnRole() != nullptr) OnRememberPlaceAnswer(*OwnRole(), ok, tag);
        });
    } else if (line == 2) {
        if (MsgSender() != nullptr) SendTeleportMemory(*MsgSender(), kQuerySub, 0);
    }
}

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
