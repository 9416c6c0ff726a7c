// Outgoing messages of code 158: land and houses, stalls, the chandlery and the
// regrater, trade answers, rest, the porter and the express delivery (sub-codes 1 to 45),
// advanced skills, the owl, servants, the book boy, crafting, wishes, the jewel box, the
// headquarters siege, item uses with the item entry, the crystal refining, list pop-up
// purposes and the player information request (46 to 89). One builder per sub-code,
// named after its message, except where the name the callers know differs:
// SendOwl (OwlSend), SendCursorRequest52 (ServantHire), SendSelfWugonCreate (BookBoyHire),
// SendPorterRequest74 (PillUse74), SendPorterRequest80 (PillUse80).
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class Tqo_MsgSender;

// MercenaryStation (158/2): the own map number, the house place, the mercenary's kind.
void SendMercenaryStation(Tqo_MsgSender& s, int64_t housePlace, int64_t kind);
// HouseRequest8a (158/8/1) and HouseRequest8b (158/8/2).
void SendHouseRequest8a(Tqo_MsgSender& s);
void SendHouseRequest8b(Tqo_MsgSender& s);
// PorterCancel (158/38), then "脚夫功能已取消" in the message log.
void SendPorterCancel(Tqo_MsgSender& s);
// ExpressAuthorise: mode 1 authorises (158/43/1), mode 2 withdraws (158/43/2).
void SendExpressAuthorise(Tqo_MsgSender& s, int64_t mode, std::string_view name);
// Kind 70: OrgSiegeEnter (refused with a note while the siege is closed to the
// character); kind 71: OrgSiegeJoin with the text.
void SendOrgSiegeJoin(Tqo_MsgSender& s, int64_t kind, std::string_view text);
// SceneRequest158 (86, no text) and PlayerInfoRequest (87 with its text).
void SendPlayerInfoRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view text);
void SendLandBuy(Tqo_MsgSender& s, int64_t plotId, int64_t plotValue);
void SendHouseRequest3(Tqo_MsgSender& s);
void SendStallRequest4(Tqo_MsgSender& s, std::string_view text);
void SendStallRequest5(Tqo_MsgSender& s, std::string_view text);
void SendHouseRequest6(Tqo_MsgSender& s);
void SendHouseRequest7(Tqo_MsgSender& s);
void SendStallRequest9(Tqo_MsgSender& s, std::string_view text);
void SendHouseRequest10(Tqo_MsgSender& s, int64_t choice);
void SendStallRequest11(Tqo_MsgSender& s, std::string_view text);
void SendTradeAnswerSet(Tqo_MsgSender& s, int64_t entry, int64_t v1, int64_t v2, int64_t answer);
// 158/13 pays the next loan instalment of the current house, 158/18 takes back a buy-stall
// order by its slot and 158/30 pays a plot's land tax: the house windows that send them and
// the server's answers (its loan result) give these meanings.
void SendHouseLoanPay(Tqo_MsgSender& s);
void SendHouseText15(Tqo_MsgSender& s, std::string_view text);
void SendHouseRest16(Tqo_MsgSender& s);
void SendBuyOrderSet(Tqo_MsgSender& s, std::string_view entries);
void SendHouseOption18(Tqo_MsgSender& s, int64_t slot);
void SendHouseOption19(Tqo_MsgSender& s, int64_t houseValue);
void SendHouseRest20(Tqo_MsgSender& s);
void SendStallItemPrice(Tqo_MsgSender& s, std::string_view itemAndPrice);
void SendHouseOption22(Tqo_MsgSender& s, int64_t houseValue);
void SendChandleryBuy(Tqo_MsgSender& s, std::string_view text, int64_t b1, int64_t w1, int64_t w2, int64_t b2);
void SendLandRequest24(Tqo_MsgSender& s);
void SendLandRequest25(Tqo_MsgSender& s, int64_t plotId, int64_t plotValue);
void SendLandSellTo(Tqo_MsgSender& s, std::string_view buyer);
void SendTradeAnswerSet27(Tqo_MsgSender& s, int64_t entry, int64_t b1, int64_t value, std::string_view text, int64_t b2);
// 158/28 and 158/29 tell the server that the visitor left the sell stall or the buy stall:
// the stall windows send them as they close.
void SendSellStallClosed(Tqo_MsgSender& s);
void SendBuyStallClosed(Tqo_MsgSender& s);
void SendPlotTaxPay(Tqo_MsgSender& s, std::string_view plot);
void SendStallRequest31(Tqo_MsgSender& s, std::string_view text);
void SendStallRequest32(Tqo_MsgSender& s, std::string_view text);
void SendHouseRest33(Tqo_MsgSender& s);
void SendHouseRest34(Tqo_MsgSender& s);
void SendHouseRequest35(Tqo_MsgSender& s);
void SendHouseRequest36(Tqo_MsgSender& s);
void SendCursorRequest37(Tqo_MsgSender& s);
void SendStageRequest39(Tqo_MsgSender& s, int64_t kind);
void SendExpressRequest40(Tqo_MsgSender& s);
void SendExpressTrade(Tqo_MsgSender& s, std::string_view text);
void SendExpressRequest42(Tqo_MsgSender& s);
void SendExpressRequest44(Tqo_MsgSender& s);
void SendFormText45(Tqo_MsgSender& s, std::string_view text);
void SendExpressTradeText(Tqo_MsgSender& s, std::string_view text);
void SendExpressRequest47(Tqo_MsgSender& s);
void SendAdvancedSkillOption(Tqo_MsgSender& s, int64_t option);
void SendAdvancedSkillTrain(Tqo_MsgSender& s, std::string_view text);
void SendOwlBuy(Tqo_MsgSender& s);
void SendOwl(Tqo_MsgSender& s, int64_t sendOrCall);
void SendCursorRequest52(Tqo_MsgSender& s);
void SendPorterRequest53(Tqo_MsgSender& s);
void SendMerchantCall(Tqo_MsgSender& s, int64_t result);
void SendSelfWugonCreate(Tqo_MsgSender& s, int64_t hireOrDismiss);
void SendCraftRequest56(Tqo_MsgSender& s);
void SendCraftRequest57(Tqo_MsgSender& s);
void SendCursorPick58(Tqo_MsgSender& s, int64_t characterId);
void SendFormRequest59(Tqo_MsgSender& s, int64_t answer);
void SendFactionRequest60(Tqo_MsgSender& s, int64_t answer);
void SendCommandRightAck(Tqo_MsgSender& s);
void SendWishWrite(Tqo_MsgSender& s, int64_t b, std::string_view wish);
void SendWishMake(Tqo_MsgSender& s, int64_t b);
void SendEvilEnergyItemUse(Tqo_MsgSender& s);
void SendJewelBoxPut(Tqo_MsgSender& s, std::string_view jewels, int64_t amount);
void SendJewelBoxTake(Tqo_MsgSender& s, std::string_view jewels, int64_t amount);
void SendSeaText67(Tqo_MsgSender& s, std::string_view text);
void SendHouseText68(Tqo_MsgSender& s, std::string_view text);
void SendSeaRequest69(Tqo_MsgSender& s, std::string_view text);
void SendCommandRequest72(Tqo_MsgSender& s);
void SendFormText73(Tqo_MsgSender& s, std::string_view text);
void SendPorterRequest74(Tqo_MsgSender& s, std::string_view itemEntry);
void SendFormRequest75(Tqo_MsgSender& s, int64_t b, int64_t w);
void SendStoneMakerStart(Tqo_MsgSender& s);
void SendStoneMakerSet(Tqo_MsgSender& s, int64_t w1, int64_t w2, std::string_view text);
void SendFormText79(Tqo_MsgSender& s, int64_t value);
void SendPorterRequest80(Tqo_MsgSender& s, std::string_view itemEntry);
void SendItemUseLimited(Tqo_MsgSender& s, int64_t w1, int64_t w2, int64_t b);
void SendBookCombine82(Tqo_MsgSender& s, std::string_view itemEntry);
void SendBookCombine(Tqo_MsgSender& s, int64_t value, std::string_view itemEntry);
void SendBookCombine84(Tqo_MsgSender& s, int64_t value, std::string_view itemEntry);
void SendSeaRequest85(Tqo_MsgSender& s, int64_t kind);
void SendPorterRequest88(Tqo_MsgSender& s, std::string_view text);
void SendTrainingBookUse(Tqo_MsgSender& s, std::string_view text);

}  // namespace qc
