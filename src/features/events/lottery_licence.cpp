#include "features/events/lottery_licence.h"

#include <string>

#include "core/client_context.h"
#include "core/game_set.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "features/events/prize_hunter.h"
#include "net/msg_registry.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr uint16_t kLicenceItem = 40147;
constexpr uint16_t kLotteryTicket = 40322;
// The word-lottery channel switch of the role settings.
constexpr int kLotteryChannelOption = 25;

void LotteryNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// A byte result: 1 the licence was handed out (it goes into the bags), 2 one is held
// already, 3 refused.
void HandleHunterLicenceResult(ClientContext&, PayloadReader& r) {
    switch (r.Byte()) {
        case 1:
            LotteryNote("您已成功领取赏金猎人执照");
            if (OwnRole()) OwnRole()->AddItem(kLicenceItem, 0, ItemRecordOfId(kLicenceItem).MaxUses, 0);
            break;
        case 2: LotteryNote("您身上已经有赏金猎人执照了"); break;
        case 3: LotteryNote("无法领取"); break;
        default: break;
    }
    DestroyPrizeHunter();
}

// LE16 item, LE16 variant, item byte, LE32 money, LE32 lottery value.
void HandleWordLotteryBought(ClientContext&, PayloadReader& r) {
    const uint16_t item = r.UInt16();
    const int16_t variant = r.Int16();
    const uint8_t itemByte = r.Byte();
    const uint32_t money = r.UInt32();
    const int32_t value = r.Int32();
    if (!OwnRole()) return;
    OwnRole()->SetAttribute(60, money);
    LotteryNote("您已经成功购得字花");
    OwnRole()->AddItem(item, variant, itemByte, 0);
    OwnRole()->TicketPeriod = value;
}

// LE32 money after the drawing; the tickets of bag 3 are spent either way.
void HandleWordLotteryResult(ClientContext&, PayloadReader& r) {
    const uint32_t money = r.UInt32();
    Tqo_Role* role = OwnRole();
    if (!role) return;
    const int64_t gain = int64_t{money} - int64_t{role->Money};
    role->SetAttribute(60, money);
    LotteryNote(gain <= 0 ? ByteString("您未中奖") : "本期字花开奖您共赢得" + std::to_string(gain) + "元");
    TRoleBag& bag = role->Bags[2];
    for (int32_t i = 0; i < bag.Length; ++i)
        if (bag.Places[static_cast<std::size_t>(i)].Id() == kLotteryTicket) role->ClearEntryAt(3, i);
}

// The whole payload is a line of the lottery channel, shown only while it is switched on.
void HandleWordLotteryNotice(ClientContext&, PayloadReader& r) {
    if (!GameSet() || GameSet()->Options[kLotteryChannelOption] == 0) return;
    Context().MessageLog().AddChatLineFrom("<字花>: " + r.Rest(), 8, true, -1);
}

}  // namespace

void RegisterLotteryLicenceHandlers(MessageRegistry& m) {
    m.Register(116, "Tqo_StageCtrl.OnHunterLicenceResult", HandleHunterLicenceResult, RecordShape{1});
    m.Register(164, "Tqo_StageCtrl.OnWordLotteryBought", HandleWordLotteryBought, RecordShape{13});
    m.Register(165, "Tqo_StageCtrl.OnWordLotteryResult", HandleWordLotteryResult, RecordShape{4});
    m.Register(166, "Tqo_StageCtrl.OnWordLotteryNotice", HandleWordLotteryNotice);
}

}  // namespace qc
