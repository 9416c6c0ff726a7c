/*
 * Turns the caller's arguments into messages of code 158 and queues them on the given sender.
 * Nearly every function is one chained expression: code and sub-code, then the fields in wire
 * order, then Queue. Only SendExpressAuthorise and SendOrgSiegeJoin check an argument here; the
 * rest pass values on as given, so callers must supply what the request expects. Three functions
 * also use OutgoingWorldView, to read the own map number, to ask about the siege or to add a note.
 */
#include "net/out_code_158.h"

#include "base/errors.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {

// The map number is read from the world at the moment of sending, so the caller gives only the
// place and the kind, and the message names the map the world reports then.
void SendMercenaryStation(Tqo_MsgSender& s, int64_t housePlace, int64_t kind) {
    OutMessage(158, 2).Word(OutgoingWorldView().OwnMapNumber()).Byte(housePlace).Byte(kind).Queue(s);
}
// This request and the next share sub-code 8 and differ only in the fixed byte, 1 or 2.
void SendHouseRequest8a(Tqo_MsgSender& s) { OutMessage(158, 8).Byte(1).Queue(s); }
void SendHouseRequest8b(Tqo_MsgSender& s) { OutMessage(158, 8).Byte(2).Queue(s); }

void SendPorterCancel(Tqo_MsgSender& s) {
    OutMessage(158, 38).Queue(s);
    // The note says that the porter function has been cancelled. It is added right after queueing,
    // without waiting for any reply.
    OutgoingWorldView().AddNote("脚夫功能已取消");
}

void SendExpressAuthorise(Tqo_MsgSender& s, int64_t mode, std::string_view name) {
    // Modes other than 1 and 2 raise before a message is built, so nothing is queued for them.
    if (mode != 1 && mode != 2) throw RangeError();
    OutMessage(158, 43).Byte(mode).Text(name).Queue(s);
}

// The kind doubles as the sub-code: 70 sends no fields and ignores text, 71 sends the text, and
// any other value raises.
void SendOrgSiegeJoin(Tqo_MsgSender& s, int64_t kind, std::string_view text) {
    if (kind == 70) {
        OutgoingWorld& w = OutgoingWorldView();
        // Only kind 70 asks the world first. When the siege is closed, the function adds a note
        // and returns normally with nothing queued, so a caller cannot tell from the return that
        // no request went out.
        if (w.SiegeClosed()) {
            w.AddNote("不是总坛组织人员或开战时间无法进入");
            return;
        }
        OutMessage(158, 70).Queue(s);
    } else if (kind == 71) {
        OutMessage(158, 71).Text(text).Queue(s);
    } else {
        throw RangeError();
    }
}

// The sub-code comes from the caller unchecked and must be one whose only field is a text.
void SendPlayerInfoRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view text) {
    OutMessage(158, subCode).Text(text).Queue(s);
}

// From here on the builders stand in ascending order of sub-code. Those above add a fixed byte, a
// check, a world call or a sub-code chosen by the caller. The plot goes out as a word and its
// value as a byte, and SendLandRequest25 uses the same layout.
void SendLandBuy(Tqo_MsgSender& s, int64_t plotId, int64_t plotValue) { OutMessage(158, 1).Word(plotId).Byte(plotValue).Queue(s); }
void SendHouseRequest3(Tqo_MsgSender& s) { OutMessage(158, 3).Queue(s); }
void SendStallRequest4(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 4).Text(text).Queue(s); }
void SendStallRequest5(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 5).Text(text).Queue(s); }
void SendHouseRequest6(Tqo_MsgSender& s) { OutMessage(158, 6).Queue(s); }
void SendHouseRequest7(Tqo_MsgSender& s) { OutMessage(158, 7).Queue(s); }
void SendStallRequest9(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 9).Text(text).Queue(s); }
void SendHouseRequest10(Tqo_MsgSender& s, int64_t choice) { OutMessage(158, 10).Byte(choice).Queue(s); }
void SendStallRequest11(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 11).Text(text).Queue(s); }
// The layout is word, int, int, byte. SendTradeAnswerSet27 is not a variant of it that can be
// swapped in: there a byte follows the entry, and a single int and a text come before the last
// byte.
void SendTradeAnswerSet(Tqo_MsgSender& s, int64_t entry, int64_t v1, int64_t v2, int64_t answer) { OutMessage(158, 12).Word(entry).Int(v1).Int(v2).Byte(answer).Queue(s); }
void SendHouseLoanPay(Tqo_MsgSender& s) { OutMessage(158, 13).Queue(s); }
void SendHouseText15(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 15).Text(text).Queue(s); }
void SendHouseRest16(Tqo_MsgSender& s) { OutMessage(158, 16).Queue(s); }
// The entries arrive as one text already put together by the caller; nothing here splits or checks
// them.
void SendBuyOrderSet(Tqo_MsgSender& s, std::string_view entries) { OutMessage(158, 17).Text(entries).Queue(s); }
void SendHouseOption18(Tqo_MsgSender& s, int64_t slot) { OutMessage(158, 18).Byte(slot).Queue(s); }
void SendHouseOption19(Tqo_MsgSender& s, int64_t houseValue) { OutMessage(158, 19).Byte(houseValue).Queue(s); }
void SendHouseRest20(Tqo_MsgSender& s) { OutMessage(158, 20).Queue(s); }
// Item and price travel in one text, so the caller must join them in the form the request expects.
void SendStallItemPrice(Tqo_MsgSender& s, std::string_view itemAndPrice) { OutMessage(158, 21).Text(itemAndPrice).Queue(s); }
void SendHouseOption22(Tqo_MsgSender& s, int64_t houseValue) { OutMessage(158, 22).Byte(houseValue).Queue(s); }
// The text comes first and four numeric fields follow it, in the order byte, word, word, byte. The
// parameters are in the same order, and as all four are int64_t, swapping two of them in a call
// would still compile.
void SendChandleryBuy(Tqo_MsgSender& s, std::string_view text, int64_t b1, int64_t w1, int64_t w2, int64_t b2) { OutMessage(158, 23).Text(text).Byte(b1).Word(w1).Word(w2).Byte(b2).Queue(s); }
void SendLandRequest24(Tqo_MsgSender& s) { OutMessage(158, 24).Queue(s); }
void SendLandRequest25(Tqo_MsgSender& s, int64_t plotId, int64_t plotValue) { OutMessage(158, 25).Word(plotId).Byte(plotValue).Queue(s); }
void SendLandSellTo(Tqo_MsgSender& s, std::string_view buyer) { OutMessage(158, 26).Text(buyer).Queue(s); }
// The text sits between the int and the closing byte, so it is not the last field.
void SendTradeAnswerSet27(Tqo_MsgSender& s, int64_t entry, int64_t b1, int64_t value, std::string_view text, int64_t b2) { OutMessage(158, 27).Word(entry).Byte(b1).Int(value).Text(text).Byte(b2).Queue(s); }
void SendSellStallClosed(Tqo_MsgSender& s) { OutMessage(158, 28).Queue(s); }
void SendBuyStallClosed(Tqo_MsgSender& s) { OutMessage(158, 29).Queue(s); }
void SendPlotTaxPay(Tqo_MsgSender& s, std::string_view plot) { OutMessage(158, 30).Text(plot).Queue(s); }
void SendStallRequest31(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 31).Text(text).Queue(s); }
void SendStallRequest32(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 32).Text(text).Queue(s); }
void SendHouseRest33(Tqo_MsgSender& s) { OutMessage(158, 33).Queue(s); }
void SendHouseRest34(Tqo_MsgSender& s) { OutMessage(158, 34).Queue(s); }
void SendHouseRequest35(Tqo_MsgSender& s) { OutMessage(158, 35).Queue(s); }
void SendHouseRequest36(Tqo_MsgSender& s) { OutMessage(158, 36).Queue(s); }
void SendCursorRequest37(Tqo_MsgSender& s) { OutMessage(158, 37).Queue(s); }
// The kind is sent as one byte without a range check, as are the other kind, option and answer
// values below.
void SendStageRequest39(Tqo_MsgSender& s, int64_t kind) { OutMessage(158, 39).Byte(kind).Queue(s); }
void SendExpressRequest40(Tqo_MsgSender& s) { OutMessage(158, 40).Queue(s); }
void SendExpressTrade(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 41).Text(text).Queue(s); }
void SendExpressRequest42(Tqo_MsgSender& s) { OutMessage(158, 42).Queue(s); }
void SendExpressRequest44(Tqo_MsgSender& s) { OutMessage(158, 44).Queue(s); }
void SendFormText45(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 45).Text(text).Queue(s); }
void SendExpressTradeText(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 46).Text(text).Queue(s); }
void SendExpressRequest47(Tqo_MsgSender& s) { OutMessage(158, 47).Queue(s); }
void SendAdvancedSkillOption(Tqo_MsgSender& s, int64_t option) { OutMessage(158, 48).Byte(option).Queue(s); }
void SendAdvancedSkillTrain(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 49).Text(text).Queue(s); }
void SendOwlBuy(Tqo_MsgSender& s) { OutMessage(158, 50).Queue(s); }
// One byte tells the two actions apart; it is passed through, so its meaning is set by the caller.
void SendOwl(Tqo_MsgSender& s, int64_t sendOrCall) { OutMessage(158, 51).Byte(sendOrCall).Queue(s); }
void SendCursorRequest52(Tqo_MsgSender& s) { OutMessage(158, 52).Queue(s); }
void SendPorterRequest53(Tqo_MsgSender& s) { OutMessage(158, 53).Queue(s); }
void SendMerchantCall(Tqo_MsgSender& s, int64_t result) { OutMessage(158, 54).Byte(result).Queue(s); }
void SendSelfWugonCreate(Tqo_MsgSender& s, int64_t hireOrDismiss) { OutMessage(158, 55).Byte(hireOrDismiss).Queue(s); }
void SendCraftRequest56(Tqo_MsgSender& s) { OutMessage(158, 56).Queue(s); }
void SendCraftRequest57(Tqo_MsgSender& s) { OutMessage(158, 57).Queue(s); }
// The character id is sent as an int, as in SendPetTradeInvite of code 151, and not as a word or
// byte like most other numbers here.
void SendCursorPick58(Tqo_MsgSender& s, int64_t characterId) { OutMessage(158, 58).Int(characterId).Queue(s); }
void SendFormRequest59(Tqo_MsgSender& s, int64_t answer) { OutMessage(158, 59).Byte(answer).Queue(s); }
void SendFactionRequest60(Tqo_MsgSender& s, int64_t answer) { OutMessage(158, 60).Byte(answer).Queue(s); }
void SendCommandRightAck(Tqo_MsgSender& s) { OutMessage(158, 61).Queue(s); }
// The byte precedes the wish text; the jewel box requests below have it the other way round, with
// the text before the amount.
void SendWishWrite(Tqo_MsgSender& s, int64_t b, std::string_view wish) { OutMessage(158, 62).Byte(b).Text(wish).Queue(s); }
void SendWishMake(Tqo_MsgSender& s, int64_t b) { OutMessage(158, 63).Byte(b).Queue(s); }
void SendEvilEnergyItemUse(Tqo_MsgSender& s) { OutMessage(158, 64).Queue(s); }
void SendJewelBoxPut(Tqo_MsgSender& s, std::string_view jewels, int64_t amount) { OutMessage(158, 65).Text(jewels).Byte(amount).Queue(s); }
// Same layout as SendJewelBoxPut; only the sub-code, 66 instead of 65, separates taking from
// putting.
void SendJewelBoxTake(Tqo_MsgSender& s, std::string_view jewels, int64_t amount) { OutMessage(158, 66).Text(jewels).Byte(amount).Queue(s); }
void SendSeaText67(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 67).Text(text).Queue(s); }
void SendHouseText68(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 68).Text(text).Queue(s); }
void SendSeaRequest69(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 69).Text(text).Queue(s); }
void SendCommandRequest72(Tqo_MsgSender& s) { OutMessage(158, 72).Queue(s); }
void SendFormText73(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 73).Text(text).Queue(s); }
void SendPorterRequest74(Tqo_MsgSender& s, std::string_view itemEntry) { OutMessage(158, 74).Text(itemEntry).Queue(s); }
// Byte first, then word; swapping the two calls would change the wire layout.
void SendFormRequest75(Tqo_MsgSender& s, int64_t b, int64_t w) { OutMessage(158, 75).Byte(b).Word(w).Queue(s); }
void SendStoneMakerStart(Tqo_MsgSender& s) { OutMessage(158, 77).Queue(s); }
// Both words precede the text, which is the last field.
void SendStoneMakerSet(Tqo_MsgSender& s, int64_t w1, int64_t w2, std::string_view text) { OutMessage(158, 78).Word(w1).Word(w2).Text(text).Queue(s); }
// Despite its name, this request carries a single word and no text.
void SendFormText79(Tqo_MsgSender& s, int64_t value) { OutMessage(158, 79).Word(value).Queue(s); }
void SendPorterRequest80(Tqo_MsgSender& s, std::string_view itemEntry) { OutMessage(158, 80).Text(itemEntry).Queue(s); }
void SendItemUseLimited(Tqo_MsgSender& s, int64_t w1, int64_t w2, int64_t b) { OutMessage(158, 81).Word(w1).Word(w2).Byte(b).Queue(s); }
void SendBookCombine82(Tqo_MsgSender& s, std::string_view itemEntry) { OutMessage(158, 82).Text(itemEntry).Queue(s); }
// Sub-codes 83 and 84 put a word before the item entry, while 82 sends the entry alone.
void SendBookCombine(Tqo_MsgSender& s, int64_t value, std::string_view itemEntry) { OutMessage(158, 83).Word(value).Text(itemEntry).Queue(s); }
void SendBookCombine84(Tqo_MsgSender& s, int64_t value, std::string_view itemEntry) { OutMessage(158, 84).Word(value).Text(itemEntry).Queue(s); }
void SendSeaRequest85(Tqo_MsgSender& s, int64_t kind) { OutMessage(158, 85).Byte(kind).Queue(s); }
void SendPorterRequest88(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 88).Text(text).Queue(s); }
// Like the other text requests, it forwards the caller's bytes unchanged as the only field.
void SendTrainingBookUse(Tqo_MsgSender& s, std::string_view text) { OutMessage(158, 89).Text(text).Queue(s); }

}  // namespace qc
