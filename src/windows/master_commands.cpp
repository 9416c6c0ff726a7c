#include "windows/master_commands.h"

#include "base/byte_io.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_textinputform.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr uint8_t kFindPersonSubCode = 14;
// A bag entry is in its normal state, or 20 while it is marked.
constexpr uint8_t kNormalItemState = 0;
constexpr uint8_t kMarkedItemState = 20;

}  // namespace

void PromptPersonFinder() {
    if (TextInputForm() == nullptr) {
        LogNotBuilt("windows", "text prompt");
        return;
    }
    TextInputForm()->PromptText("请输入要寻找的人", FindPersonByName);
}

void FindPersonByName(bool confirmed, const ByteString& name) {
    if (!confirmed) return;
    const Tqo_PlayerManager* players = PlayerManager();
    const Tqo_Player* found = players != nullptr ? players->GetPlayer(players->IndexOfName(name)) : nullptr;
    if (found == nullptr) {
        Context().MessageLog().AddNote("此人目前不在线上", 0);
        return;
    }
    const uint8_t itemByte = CommandPanel().RememberedItemByte;
    ByteWriter w;
    w.Int32(found->Id);
    w.Byte(itemByte);
    if (MsgSender() != nullptr) SendPersonalRequest(*MsgSender(), kFindPersonSubCode, w.Take());
    if (Tqo_Role* role = OwnRole()) {
        if (!role->RemoveItem(kPersonFinderItem, 0, itemByte, kNormalItemState))
            role->RemoveItem(kPersonFinderItem, 0, itemByte, kMarkedItemState);
    }
}

}  // namespace qc
