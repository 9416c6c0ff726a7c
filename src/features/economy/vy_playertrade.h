// TVy_PlayerTradeHandle: the record of an open safe trade between the own character and
// one other player. The server runs the trade; the record mirrors both offers from its
// messages, and the trade window (TVy_PlayerTradeItemForm) shows them and sends the
// player's requests. One record exists while a trade is open (PlayerTradeHandle).
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class ByteReader;
using PayloadReader = ByteReader;
class ClientContext;

struct TradeItemEntry {
    uint16_t ItemId = 0;  // 0 = empty place
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    uint8_t State = 0;
};

class TVy_PlayerTradeHandle {
public:
    static constexpr int kPlaces = 12;
    static constexpr int32_t kCompletionTag = 929;

    // Opens the trade window (registered, shown, modal) and takes the own name.
    TVy_PlayerTradeHandle();
    ~TVy_PlayerTradeHandle();
    TVy_PlayerTradeHandle(const TVy_PlayerTradeHandle&) = delete;
    TVy_PlayerTradeHandle& operator=(const TVy_PlayerTradeHandle&) = delete;

    void SetNames(int32_t firstId, int32_t secondId);
    void AddOwnItem(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    void RemoveOwnItem(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    void AddPartnerItem(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    void RemovePartnerItem(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    // Every own offered item back into the bags (the places stay).
    void ReturnOwnItems();
    // The partner's money and items into the own character.
    void TakeReceived();

    std::array<TradeItemEntry, kPlaces> OwnOffer{};
    // The money of the own offer as the server confirmed it (it was taken off the own
    // money then); a cancel gives back exactly this.
    uint32_t OwnOfferedMoney = 0;
    std::array<TradeItemEntry, kPlaces> PartnerOffer{};
    int32_t OwnItemCount = 0;
    ByteString OwnName;
    ByteString PartnerName;
    uint32_t PartnerOfferedMoney = 0;
    // The partner confirmed the offers (trade state 1; 3 and a cancel clear it).
    bool PartnerConfirmed = false;
    ByteString StatusText;
};

TVy_PlayerTradeHandle*& PlayerTradeHandle();

// Ends the trade on this side: the own offer (money and items) goes back, the window is
// released at the end of the tick and the record freed.
void AbortPlayerTrade();
// Asks "你确认要完成此交易吗？" (tag 929); the answer sends 28/1/2 with 3 or 4.
void AskTradeCompletion();
void AnswerTradeCompletion(bool ok);
// Whether trade messages are taken: the safe-trade option is on and no window that
// excludes trading is open (with `forRequest` also the inlay window).
bool TradeGateOpen(bool forRequest);

// Codes 31 to 35, 172/51 and 188/93.
void HandleTradeRequest(ClientContext& context, PayloadReader& r);
void HandleTradeOffer(ClientContext& context, PayloadReader& r);
void HandleTradeMoney(ClientContext& context, PayloadReader& r);
void HandleTradeCompleted(ClientContext& context, PayloadReader& r);
void HandleTradeState(ClientContext& context, PayloadReader& r);
void HandleTradeCoins(ClientContext& context, PayloadReader& r);
void HandleTradePoints(ClientContext& context, PayloadReader& r);

// The trade's client messages (28/1/kind ...).
void SendTradeItemRequest(uint8_t action, uint16_t itemId, uint16_t variant, uint8_t itemByte);
void SendTradeCoins(uint32_t coins);
void SendTradePoints(uint32_t points);

}  // namespace qc
