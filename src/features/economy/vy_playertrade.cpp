/*
 * Keeps the client's copy of a two-player trade in step with the server. The handlers read a
 * payload, ask TradeGateOpen and then change the one record; the player's own requests are only
 * sent, and the record follows when the server's message comes back. Own items and money leave the
 * role when the server reports them as offered, and come back through TradeEnd on a cancel.
 * Creating the record opens the trade window and deleting it closes the window, so the two live
 * and die together. Coins and points are kept in the window, not in the record.
 */
#include "features/economy/vy_playertrade.h"

#include <string>

#include "core/client_context.h"
#include "core/game_set.h"
#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "features/economy/economy_items.h"
#include "features/economy/rud_store_form.h"
#include "features/economy/vy_playertrade_form.h"
#include "net/out_codes_028_049.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "windows/mav_drillwugon.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyVyPlayertradeInstances {
    TVy_PlayerTradeHandle* PlayerTradeHandle = nullptr;
};

// Returns the slot itself, so that a new trade can be stored in it and TradeEnd can clear it. Null
// means no open trade, which callers must test for.
TVy_PlayerTradeHandle*& PlayerTradeHandle() { return Instance<FeaturesEconomyVyPlayertradeInstances>().PlayerTradeHandle; }

namespace {

constexpr int kSafeTradeOption = Tqo_GameSet::kSafeTradeOption;

void TradeNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }
int32_t TradeOwnId() { return Context().OwnCharacter().OwnId(); }

// Ids 351 to 360 get a made-up name without a lookup, so 355 gives "GM355". For other ids the
// world is asked, and an unknown player gives an empty name.
ByteString TradeNameOf(int32_t id) {
    if (id >= 351 && id <= 360) return "GM" + std::to_string(id);
    ByteString name;
    if (!Context().World().PlayerName(id, name)) name.clear();
    return name;
}

// The test against 0 keeps a request with item id 0 from matching an empty place. State is not
// compared.
bool TradeMatches(const TradeItemEntry& e, uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    return e.ItemId != 0 && e.ItemId == itemId && e.Variant == variant && e.ItemByte == itemByte;
}

// The first empty place, column 0 rows 0-5 then column 1 (place = column x 6 + row).
TradeItemEntry* TradeFreePlace(std::array<TradeItemEntry, TVy_PlayerTradeHandle::kPlaces>& places) {
    // A withdrawn item leaves a hole that is filled first: with places 0 to 4 taken and place 2
    // given back, the next item lands in place 2, not 5.
    for (TradeItemEntry& e : places)
        if (e.ItemId == 0) return &e;
    return nullptr;
}

// Gives the own offer back and lets the record and its window go.
void TradeEnd(bool giveBack) {
    TVy_PlayerTradeHandle* trade = PlayerTradeHandle();
    if (trade == nullptr) return;
    // After a completed trade giveBack is false: the offer belongs to the partner by then, and
    // returning it would double it.
    if (giveBack) {
        if (OwnRole()) OwnRole()->Money += trade->OwnOfferedMoney;
        trade->ReturnOwnItems();
    }
    // The slot is cleared before the delete, so code reached from the destructor while the window
    // closes finds no trade.
    PlayerTradeHandle() = nullptr;
    delete trade;  // releases the window at the end of the tick
}

}  // namespace

// The window is built before the new record is stored in PlayerTradeHandle(), so the window's
// constructor must not count on finding this record there.
TVy_PlayerTradeHandle::TVy_PlayerTradeHandle() {
    OwnName = Context().OwnCharacter().Hud().name;
    OpenTradeWindow();
}

TVy_PlayerTradeHandle::~TVy_PlayerTradeHandle() { CloseTradeWindow(); }

// The ids come as requester and invited, and the own character may be either. The partner is the
// one whose name differs from the own name, so the order of the two does not matter.
void TVy_PlayerTradeHandle::SetNames(int32_t firstId, int32_t secondId) {
    OwnName = Context().OwnCharacter().Hud().name;
    const ByteString first = TradeNameOf(firstId);
    PartnerName = first != OwnName ? first : TradeNameOf(secondId);
}

void TVy_PlayerTradeHandle::AddOwnItem(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    // The place is looked for before the bags are touched, so a full offer takes nothing out of
    // them.
    TradeItemEntry* place = TradeFreePlace(OwnOffer);
    if (place == nullptr || OwnRole() == nullptr) return;
    // An echo of an item the bags do not hold would come back doubled at a cancel.
    if (!RoleRemoveItem(*OwnRole(), itemId, static_cast<int16_t>(variant), itemByte, 0)) {
        LogWarning("trade offer of an item not in the bags: not mirrored", "economy");
        return;
    }
    *place = TradeItemEntry{itemId, variant, itemByte, 0};
    ++OwnItemCount;
}

void TVy_PlayerTradeHandle::RemoveOwnItem(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    for (TradeItemEntry& e : OwnOffer) {
        // The loop stops at the first match, so of two identical items one is given back and the
        // other stays offered.
        if (!TradeMatches(e, itemId, variant, itemByte)) continue;
        e = TradeItemEntry{};
        if (OwnItemCount > 0) --OwnItemCount;
        if (OwnRole()) RoleAddItem(*OwnRole(), itemId, static_cast<int16_t>(variant), itemByte, 0);
        return;
    }
}

// No bag changes here, because the item is still the partner's; TakeReceived adds it when the
// trade completes. With twelve places taken a further item is dropped.
void TVy_PlayerTradeHandle::AddPartnerItem(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    if (TradeItemEntry* place = TradeFreePlace(PartnerOffer)) *place = TradeItemEntry{itemId, variant, itemByte, 0};
}

void TVy_PlayerTradeHandle::RemovePartnerItem(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    for (TradeItemEntry& e : PartnerOffer) {
        if (!TradeMatches(e, itemId, variant, itemByte)) continue;
        e = TradeItemEntry{};
        return;
    }
}

// The places are not emptied, so a second call would add the items again. TradeEnd calls it once,
// just before it deletes the record.
void TVy_PlayerTradeHandle::ReturnOwnItems() {
    if (OwnRole() == nullptr) return;
    for (const TradeItemEntry& e : OwnOffer)
        if (e.ItemId != 0) RoleAddItem(*OwnRole(), e.ItemId, static_cast<int16_t>(e.Variant), e.ItemByte, e.State);
}

void TVy_PlayerTradeHandle::TakeReceived() {
    if (OwnRole() == nullptr) return;
    OwnRole()->Money += PartnerOfferedMoney;
    for (const TradeItemEntry& e : PartnerOffer)
        if (e.ItemId != 0) RoleAddItem(*OwnRole(), e.ItemId, static_cast<int16_t>(e.Variant), e.ItemByte, 0);
}

void AbortPlayerTrade() { TradeEnd(true); }

void AskTradeCompletion() {
    Required(OKCancelForm());
    OKCancelForm()->AskOkCancel(TVy_PlayerTradeHandle::kCompletionTag, "你确认要完成此交易吗？",
                              [](bool ok, int32_t) { AnswerTradeCompletion(ok); });
}

// A refusal ends the trade here at once, without waiting for the server. After an OK the record
// stays until HandleTradeCompleted or a cancel arrives, and the trade window becomes modal again.
void AnswerTradeCompletion(bool ok) {
    if (MsgSender()) SendTradeAction(*MsgSender(), ok ? 3 : 4);
    if (ok) {
        RegainTradeModal();
    } else if (PlayerTradeHandle()) {
        AbortPlayerTrade();
    }
}

bool TradeGateOpen(bool forRequest) {
    // Without game settings the option counts as on; only a stored 0 shuts the gate.
    if (GameSet() != nullptr && GameSet()->Options[kSafeTradeOption] == 0) return false;
    if (Mav_StudyWugon() != nullptr || Mav_DrillWugon() != nullptr || RudStoreForm() != nullptr) return false;
    // The recipe window (life skills) and the inlay workbench (games) are reached through
    // the window table their modules fill in.
    if (NpcWindows().Exists("TRud_ComChooseForm2")) return false;
    // The inlay window stops a new request but not a running trade: with it open, the gate gives
    // false for true and true for false.
    return !(forRequest && NpcWindows().Exists("TLix_Inlay"));
}

// ---- server messages ----------------------------------------------------------------

void HandleTradeRequest(ClientContext&, PayloadReader& r) {
    const int32_t requester = r.Int32();
    const int32_t invited = r.Int32();
    if (TradeGateOpen(true)) {
        // An open trade is cancelled first: its offer goes back to the bags and its window
        // goes, instead of being lost with the record.
        TradeEnd(true);
        PlayerTradeHandle() = new TVy_PlayerTradeHandle();
        PlayerTradeHandle()->SetNames(requester, invited);
        return;
    }
    // With the gate shut no record is made and the player only gets a note. The invited side sees
    // it only if the requester's name is known.
    const int32_t own = TradeOwnId();
    if (invited == own) {
        ByteString name;
        if (Context().World().PlayerName(requester, name)) TradeNote(name + "要求进行安全交易");
    }
    if (requester == own) TradeNote("对方没空进行安全交易");
}

void HandleTradeOffer(ClientContext&, PayloadReader& r) {
    if (!TradeGateOpen(false)) return;
    const uint8_t a = r.Byte();
    const uint8_t b = r.Byte();
    if (a != 1 || b != 1) return;
    const int32_t player = r.Int32();
    const uint8_t action = r.Byte();
    // The item string: its first four bytes are the item id and the variant.
    const ByteString item = r.WordString();
    // The two 16-bit reads below need four bytes; a longer string is accepted and its rest
    // ignored. The item byte is not part of the string and comes from the outer payload.
    if (item.size() < 4) throw ReadError();
    ByteReader itemReader(item);
    const uint16_t itemId = itemReader.UInt16();
    const uint16_t variant = itemReader.UInt16();
    const uint8_t itemByte = r.Byte();
    TVy_PlayerTradeHandle* trade = PlayerTradeHandle();
    if (trade == nullptr) return;
    // Both sides' changes arrive in the same message; the player id decides which offer is
    // changed.
    const bool own = player == TradeOwnId();
    // The same numbers as in the requests: 1 offers and 2 withdraws. Other values change nothing.
    if (action == 1) {
        if (own) trade->AddOwnItem(itemId, variant, itemByte);
        else trade->AddPartnerItem(itemId, variant, itemByte);
    } else if (action == 2) {
        if (own) trade->RemoveOwnItem(itemId, variant, itemByte);
        else trade->RemovePartnerItem(itemId, variant, itemByte);
    }
}

void HandleTradeMoney(ClientContext&, PayloadReader& r) {
    if (!TradeGateOpen(false)) return;
    const int32_t player = r.Int32();
    const uint32_t amount = r.UInt32();
    TVy_PlayerTradeHandle* trade = PlayerTradeHandle();
    if (trade == nullptr) return;
    if (player == TradeOwnId()) {
        // The new amount is taken off in full, since MoneyClick has already put the old offer
        // back. With 1000 in the wallet and 300 offered 700 remain; the next click restores 1000,
        // and an offer of 500 then leaves 500.
        if (OwnRole() == nullptr || amount > OwnRole()->Money) return;
        OwnRole()->Money -= amount;
        trade->OwnOfferedMoney = amount;
    } else {
        trade->PartnerOfferedMoney = amount;
    }
}

void HandleTradeCompleted(ClientContext&, PayloadReader&) {
    if (!TradeGateOpen(false) || PlayerTradeHandle() == nullptr) return;
    // The partner's offer is read from the record, so this must come before TradeEnd deletes it.
    PlayerTradeHandle()->TakeReceived();
    TradeEnd(false);
    TradeNote("交易完成");
}

void HandleTradeState(ClientContext&, PayloadReader& r) {
    if (!TradeGateOpen(false)) return;
    // The player id is read only in states 1 and 3, which ignore a message about the own
    // character.
    const uint8_t state = r.Byte();
    switch (state) {
    case 0:
        TradeNote("交易取消");
        if (PlayerTradeHandle() == nullptr) break;
        // The record goes before the question is answered, so the answer finds no open trade.
        TradeEnd(true);
        // An open completion question goes with the trade: its OK button is pressed.
        if (OKCancelForm() != nullptr && OKCancelForm()->Visible && OKCancelForm()->IntTag == TVy_PlayerTradeHandle::kCompletionTag)
            OKCancelForm()->Ok();
        break;
    case 1:
        if (PlayerTradeHandle() && r.Int32() != TradeOwnId()) {
            TradeNote("对方已经确认交易");
            PlayerTradeHandle()->PartnerConfirmed = true;
        }
        break;
    case 2:
        if (PlayerTradeHandle()) {
            TradeEnd(true);
            TradeNote("Server取消交易");
        }
        break;
    case 3:
        if (r.Int32() != TradeOwnId()) {
            TradeNote("对方已经取消确认交易");
            if (PlayerTradeHandle()) PlayerTradeHandle()->PartnerConfirmed = false;
        }
        break;
    case 4:
        AskTradeCompletion();
        break;
    case 5:
        if (PlayerTradeHandle()) PlayerTradeHandle()->StatusText = "对方已经再度确认了";
        break;
    default:
        break;
    }
}

void HandleTradeCoins(ClientContext&, PayloadReader& r) {
    // The payload is read before the gate is asked. The sum goes into the window, so without a
    // window it is dropped.
    r.Byte();  // the sub-code
    const int32_t player = r.Int32();
    const int32_t coins = r.Int32();
    if (!TradeGateOpen(false) || PlayerTradeForm() == nullptr) return;
    (player == TradeOwnId() ? PlayerTradeForm()->OwnCoins : PlayerTradeForm()->PartnerCoins) = coins;
}

void HandleTradePoints(ClientContext&, PayloadReader& r) {
    r.Byte();  // the sub-code
    const int32_t player = r.Int32();
    const uint16_t points = r.UInt16();
    if (!TradeGateOpen(false) || PlayerTradeForm() == nullptr) return;
    (player == TradeOwnId() ? PlayerTradeForm()->OwnPoints : PlayerTradeForm()->PartnerPoints) = points;
}

// ---- client messages ----------------------------------------------------------------

void SendTradeItemRequest(uint8_t action, uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    // Nothing moves yet: the item stays in the bags until HandleTradeOffer reports it.
    if (MsgSender() != nullptr) SendTradeItemSet(*MsgSender(), action, itemId, variant, itemByte, 1);
}

void SendTradeCoins(uint32_t coins) {
    if (MsgSender()) OutMessage(28, 1).Byte(5).Int(coins).Queue(*MsgSender());
}

void SendTradePoints(uint32_t points) {
    if (MsgSender()) OutMessage(28, 1).Byte(6).Int(points).Queue(*MsgSender());
}

}  // namespace qc
