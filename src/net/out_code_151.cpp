/*
 * Builds the requests of code 151 and queues each on the sender it is given. Fields are written in
 * call order after the code and sub-code, and Queue comes last in the chain. Functions that serve
 * several modes or sub-codes pick the layout by branch and raise RangeError for a value they do
 * not know, before anything is queued. The pet bank and life-skill functions also leave the text
 * they sent with OutgoingWorldView.
 */
#include "net/out_code_151.h"

#include "base/errors.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

// Shared form for requests that consist of the code and sub-code alone; a request with fields
// needs its own chain.
void Pet(Tqo_MsgSender& s, int64_t sub) { OutMessage(151, sub).Queue(s); }

}  // namespace

void SendMercenaryHire(Tqo_MsgSender& s, int64_t place, std::string_view name) {
    OutMessage(151, 1).Byte(place).Text(name).Queue(s);
}
void SendMercenaryRequest2(Tqo_MsgSender& s) { Pet(s, 2); }
void SendMercenaryListRequest(Tqo_MsgSender& s) { Pet(s, 3); }
void SendMercenaryClaim(Tqo_MsgSender& s, int64_t place) { OutMessage(151, 4).Byte(place).Queue(s); }
// One entry point for two different requests: mode 0 uses value and text and ignores byteValue,
// while mode 1 uses byteValue alone.
void SendMercenaryListRequest4(Tqo_MsgSender& s, int64_t mode, int64_t value, int64_t byteValue,
                               std::string_view text) {
    if (mode == 0) {
        // Shares sub-code 4 with SendMercenaryClaim, whose first field is the place; here that
        // byte is fixed at 2 and a word and the text follow it.
        OutMessage(151, 4).Byte(2).Word(value).Text(text).Queue(s);
    } else if (mode == 1) {
        // Gives the same message as SendMercenaryListChoice called with byteValue as the entry.
        OutMessage(151, 6).Byte(byteValue).Queue(s);
    } else {
        throw RangeError();
    }
}
void SendMercenaryDismissChoice(Tqo_MsgSender& s, int64_t place) { OutMessage(151, 5).Byte(place).Queue(s); }
void SendMercenaryListChoice(Tqo_MsgSender& s, int64_t entry) { OutMessage(151, 6).Byte(entry).Queue(s); }
void SendPetBuy(Tqo_MsgSender& s, int64_t mode, int64_t kind) {
    if (mode == 1) {
        OutMessage(151, 7).Byte(1).Byte(kind).Queue(s);
    } else if (mode == 2) {
        // Mode 2 ends after the mode byte, so kind is ignored here.
        OutMessage(151, 7).Byte(2).Queue(s);
    } else {
        throw RangeError();
    }
}
void SendPetRename(Tqo_MsgSender& s, std::string_view name) { OutMessage(151, 8).Text(name).Queue(s); }
void SendPetHire(Tqo_MsgSender& s) { Pet(s, 9); }
void SendPetFoster(Tqo_MsgSender& s) { Pet(s, 10); }
void SendPetCollect(Tqo_MsgSender& s, int64_t pet) { OutMessage(151, 11).Byte(pet).Queue(s); }
void SendPetTrain(Tqo_MsgSender& s, int64_t option) { OutMessage(151, 12).Byte(option).Queue(s); }
void SendPetCommand(Tqo_MsgSender& s, int64_t commandId) { OutMessage(151, 13).Word(commandId).Queue(s); }
void SendPetCommand14(Tqo_MsgSender& s) { Pet(s, 14); }
void SendPetCommand15(Tqo_MsgSender& s, int64_t commandId) { OutMessage(151, 15).Word(commandId).Queue(s); }
void SendPetPunish(Tqo_MsgSender& s) { Pet(s, 16); }
void SendPetScold(Tqo_MsgSender& s) { Pet(s, 17); }
void SendPetPointsSet(Tqo_MsgSender& s, std::string_view values) { OutMessage(151, 18).Text(values).Queue(s); }
void SendPetCure(Tqo_MsgSender& s) { Pet(s, 19); }
void SendPetRequest20(Tqo_MsgSender& s) { Pet(s, 20); }
void SendPetTradeInvite(Tqo_MsgSender& s, int64_t characterId) { OutMessage(151, 21).Int(characterId).Queue(s); }
void SendPetTradeAction(Tqo_MsgSender& s, int64_t action) { OutMessage(151, 22).Byte(action).Queue(s); }
void SendPetTradeItem(Tqo_MsgSender& s, int64_t kind, std::string_view item) {
    OutMessage(151, 23).Byte(kind).Text(item).Queue(s);
}
void SendPetTradeMoney(Tqo_MsgSender& s, int64_t amount) { OutMessage(151, 24).Int(amount).Queue(s); }
void SendPetRecreation(Tqo_MsgSender& s) { Pet(s, 25); }
void SendMercenaryDismiss(Tqo_MsgSender& s) { Pet(s, 26); }
void SendPetLifeSkillLearn(Tqo_MsgSender& s, std::string_view skill) { OutMessage(151, 27).Text(skill).Queue(s); }

// The sub-code decides which argument counts: 28 and 29 send text and ignore value, 31 and 32 send
// value and ignore text. Sub-code 30 lies between them but is refused, since SendPetLifeSkillGive
// builds it with a mode byte.
void SendPetBank(Tqo_MsgSender& s, int64_t subCode, std::string_view text, int64_t value) {
    if (subCode == 28 || subCode == 29) {
        OutMessage m(151, subCode);
        m.Text(text).Queue(s);
        // The text is stored under the sub-code it was sent with, 28 or 29, and only after the
        // message has been queued.
        OutgoingWorldView().StorePetText(static_cast<int32_t>(subCode), ByteString(text));
    } else if (subCode == 31 || subCode == 32) {
        OutMessage(151, subCode).Int(value).Queue(s);
    } else {
        throw RangeError();
    }
}

// The mode byte always comes first and fixes the rest: modes 1 to 4 add text, mode 5 adds value
// and then text, mode 6 adds value alone. For example, mode 5 with value 200 gives byte 5, the int
// 200, then the text.
void SendPetLifeSkillGive(Tqo_MsgSender& s, int64_t mode, int64_t value, std::string_view text) {
    OutMessage m(151, 30);
    if (mode >= 1 && mode <= 4) {
        m.Byte(mode).Text(text).Queue(s);
        // The stored key is the sub-code 30, not the mode, so modes 1 to 5 all store under the
        // same key. Mode 6 sends no text and stores none.
        OutgoingWorldView().StorePetText(30, ByteString(text));
    } else if (mode == 5) {
        m.Byte(5).Int(value).Text(text).Queue(s);
        OutgoingWorldView().StorePetText(30, ByteString(text));
    } else if (mode == 6) {
        m.Byte(6).Int(value).Queue(s);
    } else {
        // The message object already exists at this point, but it is dropped without reaching
        // Queue.
        throw RangeError();
    }
}

void SendPetRequest33(Tqo_MsgSender& s) { Pet(s, 33); }
void SendPetRequest34(Tqo_MsgSender& s) { Pet(s, 34); }
void SendPetRequest35(Tqo_MsgSender& s) { Pet(s, 35); }
// The sub-code is passed on unchecked, so the caller must choose one whose layout is a single
// text; SendDevilRelease and SendDevilMove rely on their callers in the same way.
void SendPetSubRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view text) {
    OutMessage(151, subCode).Text(text).Queue(s);
}
void SendDevilRelease(Tqo_MsgSender& s, int64_t subCode) { OutMessage(151, subCode).Queue(s); }
void SendDevilMove(Tqo_MsgSender& s, int64_t subCode, int64_t w1, int64_t w2, int64_t b) {
    OutMessage(151, subCode).Word(w1).Word(w2).Byte(b).Queue(s);
}

void SendBattleComboAction(Tqo_MsgSender& s, int64_t subCode, std::string_view text, int64_t b1, int64_t b2) {
    if (subCode == 44 || subCode == 46) {
        // For 44 and 46 the text and both bytes are ignored.
        OutMessage(151, subCode).Queue(s);
    } else if (subCode == 45) {
        // The text stands before the two bytes, so it is not the last field of this message.
        OutMessage(151, 45).Text(text).Byte(b1).Byte(b2).Queue(s);
    } else {
        throw RangeError();
    }
}

}  // namespace qc
