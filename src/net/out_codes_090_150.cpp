/*
 * Builds and queues one message per call, but unlike a plain field writer several functions also
 * consult or change the game state behind OutgoingWorldView. That state can suppress a message,
 * replace a kind, or be updated with what is being sent. Such updates mostly come after the fields
 * have been added, so that a value refused by the range checks throws before the state changes.
 * Where the sequence value precedes the fields, a throwaway OutMessage(0) tests them first, and it
 * is never queued. Messages holding a password are queued from a local buffer that is then
 * overwritten.
 */
#include "net/out_codes_090_150.h"

#include <algorithm>

#include "base/errors.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {

// The sequence value stands before the fields in this message, so the fields can't be tested by
// adding them first. The throwaway message does that, and a bad value throws before Sequence is
// called. Its chain must match the real one field for field. With p1 = 1, p2 = 4, p3 = 6 and
// sequence value 10 the selector is 4 + 6 - 1 + 10 = 19.
void SendWorkStart(Tqo_MsgSender& s, int64_t p1, int64_t p2, int64_t p3, int64_t p4, int64_t p5, int64_t p6) {
    OutMessage(0).Byte(p1).Byte(p2).Byte(p3).Word(p4).Word(p5).Byte(p6);  // checked first
    OutMessage m(90);
    const int32_t seq = m.Sequence(s);
    m.Byte(p1).Byte(p2).Byte(p3).Word(p4).Word(p5).Byte(p6).Check(s, "WorkStart", p2 + p3 - p1 + seq).Queue(s);
}

void SendWorkChoice(Tqo_MsgSender& s, int64_t choice, int64_t value) {
    OutMessage(91).Byte(choice).Word(value).Queue(s);
}

// Same two-pass order as the work start, with a different layout: two bytes, two words, one byte.
// Only the first two bytes and the sequence value form the selector, so 2, 3 and 10 give 15.
void SendWorkDetail(Tqo_MsgSender& s, int64_t p1, int64_t p2, int64_t p3, int64_t p4, int64_t p5) {
    OutMessage(0).Byte(p1).Byte(p2).Word(p3).Word(p4).Byte(p5);
    OutMessage m(92);
    const int32_t seq = m.Sequence(s);
    m.Byte(p1).Byte(p2).Word(p3).Word(p4).Byte(p5).Check(s, "WorkDetail", p1 + p2 + seq).Queue(s);
}

// The selector counts y twice: x = 100, y = 50 and sequence value 7 give 100 + 100 + 7 = 207. Map
// and facing are sent but left out of it. Here the fields come first, so no separate test pass is
// needed.
void ChangeScene(Tqo_MsgSender& s, int64_t map, int64_t x, int64_t y, int64_t facing) {
    OutMessage m(93);
    m.Word(map).Word(x).Word(y).Byte(facing);
    const int32_t seq = m.Sequence(s);
    m.Check(s, "SceneChangeRequest", x + 2 * y + seq).Queue(s);
}

// The window test comes before Sequence, so a suppressed request takes no sequence value. The
// selector subtracts v1 and ignores v2: martial art 120, v1 = 20 and sequence value 5 give 105.
void SendWugonStudy(Tqo_MsgSender& s, int64_t martialArt, int64_t v1, int64_t v2) {
    if (!OutgoingWorldView().WugonStudyWindowExists()) return;
    OutMessage m(94);
    m.Word(martialArt).Word(v1).Word(v2);
    const int32_t seq = m.Sequence(s);
    m.Check(s, "WugonStudyRequest", martialArt - v1 + seq).Queue(s);
}

void SendEffectRequest(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t slot) {
    OutMessage m(95);
    m.Word(itemId).Word(itemWord).Byte(slot);
    // Runs after the fields are added and before queueing, so an item id that the message refuses
    // never reaches the work skill setting.
    OutgoingWorldView().SetWorkSkillFromTool(itemId);
    m.Queue(s);
}

void SendBookRead(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t slot) {
    OutMessage(96).Word(itemId).Word(itemWord).Byte(slot).Queue(s);
}

// For martial arts 5500 to 5529, both ends included, the world view supplies the kind that is
// sent; for others the caller's kind is used as it stands.
void SendWugonSelect(Tqo_MsgSender& s, int64_t kind, int64_t martialArt) {
    int64_t k = kind;
    if (martialArt >= 5500 && martialArt <= 5529) {
        // Tests the caller's kind before the cast to 32 bits below, which could otherwise cut a
        // large number down to a valid-looking one.
        OutMessage(0).Byte(kind);
        k = OutgoingWorldView().SpecialWugonKind(static_cast<int32_t>(kind), static_cast<int32_t>(martialArt));
    }
    OutMessage(97, k).Word(martialArt).Queue(s);
}

// Check comes before the optional value, and its selector leaves the value out: sequence value 10
// and kind 3 give 7. A value of 0 makes the message shorter instead of sending a zero.
void SendPowerUse(Tqo_MsgSender& s, int64_t kind, int64_t value) {
    OutMessage m(98, kind);
    if (value != 0) OutMessage(0).Int(value);  // checked before the sequence value
    const int32_t seq = m.Sequence(s);
    m.Check(s, "PowerUse", seq - kind);
    if (value != 0) m.Int(value);
    m.Queue(s);
}

void SendBountyPost(Tqo_MsgSender& s, std::string_view name, int64_t money) {
    OutMessage(100).ShortString(name).Int(money).Queue(s);
}

void SendBountyLicence(Tqo_MsgSender& s) { OutMessage(101).Queue(s); }
void SendCommandValue102(Tqo_MsgSender& s, int64_t value) { OutMessage(102).Int(value).Queue(s); }

// Both strings are tried on a throwaway message first, so one that is refused throws before a
// sequence value is taken. The result of Sequence is dropped because no selector is formed, but
// the call still adds the value to the message.
void SendRoleList(Tqo_MsgSender& s, int64_t, std::string_view account, std::string_view password) {
    OutMessage(0).ShortString(account).ShortString(password);
    OutMessage m(103);
    m.Sequence(s);
    m.ShortString(account).ShortString(password);
    ByteString copy = m.Bytes();
    s.Queue(copy);
    std::fill(copy.begin(), copy.end(), '\0');
}

void SendCommandValue104(Tqo_MsgSender& s, int64_t value) { OutMessage(104).Int(value).Queue(s); }

// The kind is written ahead of the account although it comes later in the parameter list. The free
// text goes last, having no length. As with the role list, the buffer may be overwritten only
// after it is queued.
void SendRoleRecover(Tqo_MsgSender& s, std::string_view account, std::string_view password, int64_t kind,
                     std::string_view text) {
    OutMessage m(106);
    m.Byte(kind).ShortString(account).ShortString(password).Text(text);
    ByteString copy = m.Bytes();
    s.Queue(copy);
    std::fill(copy.begin(), copy.end(), '\0');
}

void SendStageOptions(Tqo_MsgSender& s, std::string_view prepared) { OutMessage(109).Text(prepared).Queue(s); }

// Both state tests return before a sequence value is taken. The selector is value minus kind plus
// the sequence value: 5, 1 and 10 give 14.
void SendSceneRequest110(Tqo_MsgSender& s, int64_t kind, int64_t value) {
    OutgoingWorld& w = OutgoingWorldView();
    if (w.InBattle() || w.SceneMode() == 2) return;
    OutMessage(0).Byte(kind).Byte(value);
    OutMessage m(110);
    const int32_t seq = m.Sequence(s);
    m.Byte(kind).Byte(value).Check(s, "SceneRequest110", value - kind + seq).Queue(s);
}

// The sequence value is the whole body of the message, so the call to Sequence must stay even
// though its result is not used.
void SendWugonPointsSpend(Tqo_MsgSender& s, int64_t kind) {
    OutMessage m(112, kind);
    m.Sequence(s);
    m.Queue(s);
}

void SendItemStore(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t slot) {
    OutMessage(113).Word(itemId).Word(itemWord).Byte(slot).Queue(s);
}

void SendCode114Request(Tqo_MsgSender& s) { OutMessage(114).Queue(s); }

// The message is built before the record is made, so an out-of-range argument throws and leaves
// the last recorded function as it was. Mind the two orders: the message has player, command,
// value, option, while the record has player, value, command, option, text.
void SendGmCommandValue(Tqo_MsgSender& s, int64_t playerId, int64_t command, int64_t value, int64_t option) {
    OutMessage m(115);
    m.Int(playerId).Byte(command).Word(value).Byte(option);
    OutgoingWorldView().RecordGmFunction({static_cast<int32_t>(playerId), static_cast<int32_t>(value),
                                          static_cast<int32_t>(command), static_cast<int32_t>(option), {}});
    m.Queue(s);
}

// The window text is read once and used for both the message and the record, so the two agree.
// Value and option are left empty in the record, since this form sends neither.
void SendGmCommand(Tqo_MsgSender& s, int64_t playerId, int64_t command) {
    OutgoingWorld& w = OutgoingWorldView();
    const ByteString text = w.GmWindowText();
    OutMessage m(115);
    m.Int(playerId).Byte(command).Text(text);
    w.RecordGmFunction({static_cast<int32_t>(playerId), {}, static_cast<int32_t>(command), {}, text});
    m.Queue(s);
}

void SendGmCommandString(Tqo_MsgSender& s, int64_t playerId, int64_t command, std::string_view text) {
    OutMessage m(115);
    m.Int(playerId).Byte(command).Text(text);
    OutgoingWorldView().RecordGmFunction(
        {static_cast<int32_t>(playerId), {}, static_cast<int32_t>(command), {}, ByteString(text)});
    m.Queue(s);
}

// Despite its name this form carries no text. The closing byte 1 is sent but not recorded: the
// record's option stays empty.
void SendGmCommandText(Tqo_MsgSender& s, int64_t playerId, int64_t command, int64_t value) {
    OutMessage m(115);
    m.Int(playerId).Byte(command).Word(value).Byte(1);
    OutgoingWorldView().RecordGmFunction(
        {static_cast<int32_t>(playerId), static_cast<int32_t>(value), static_cast<int32_t>(command), {}, {}});
    m.Queue(s);
}

void SendPlayerQuery(Tqo_MsgSender& s, int64_t playerId) { OutMessage(117).Int(playerId).Queue(s); }

bool SendPrepaidCardRecharge(Tqo_MsgSender&, std::string_view, std::string_view, int64_t) { return false; }

// The offset is looked up at each call and added before the range check, so the sum has to fit and
// not just the value. An offset of 1000 would turn 25 into 1025.
void SendReferral(Tqo_MsgSender& s, int64_t referrerId, int64_t value) {
    OutMessage(121).Int(referrerId).Int(value + OutgoingSetting("referral_offset")).Queue(s);
}

void SendDiceJoin(Tqo_MsgSender& s, int64_t kind) { OutMessage(125, kind).Queue(s); }
void SendDiceBet(Tqo_MsgSender& s, std::string_view text) { OutMessage(126).Text(text).Queue(s); }
void SendLotteryBuy(Tqo_MsgSender& s, int64_t n1, int64_t n2, int64_t n3) {
    OutMessage(132).Byte(n1).Byte(n2).Byte(n3).Queue(s);
}
void SendCode133Request(Tqo_MsgSender& s) { OutMessage(133).Queue(s); }
void SendMultiDiceStake(Tqo_MsgSender& s, int64_t kind, int64_t stake) {
    OutMessage(135, kind).Int(stake).Queue(s);
}
void SendMultiDiceRequest(Tqo_MsgSender& s, int64_t kind) { OutMessage(135, kind).Queue(s); }

// The mode decides the last byte. Mode 1 adds none, so the message has seven attribute bytes only;
// 2 sends 1, 5 sends 2, and 6 to 12 send one less, so 6 becomes 5 and 12 becomes 11. Other modes,
// such as 0, 3 and 4, go unchanged.
void SendRebirthAttributes(Tqo_MsgSender& s, const std::array<int64_t, 7>& attributes, int64_t mode) {
    OutMessage m(141);
    for (int64_t a : attributes) m.Byte(a);
    switch (mode) {
        case 1: break;
        case 2: m.Byte(1); break;
        case 5: m.Byte(2); break;
        case 6: case 7: case 8: case 9: case 10: case 11: case 12: m.Byte(mode - 1); break;
        default: m.Byte(mode); break;
    }
    m.Queue(s);
}

void SendRoleRequest144(Tqo_MsgSender& s, int64_t kind, int64_t id) { OutMessage(144, kind).Int(id).Queue(s); }
void SendRoleRequest144Option(Tqo_MsgSender& s, int64_t kind, int64_t id, int64_t option) {
    OutMessage(144, kind).Int(id).Byte(option).Queue(s);
}
void SendRoleRequest144Kind(Tqo_MsgSender& s, int64_t kind) { OutMessage(144, kind).Queue(s); }

// A menu function outside 9601 to 9613 is replaced by 9602, and that choice is stored back,
// whereas the fallback value 300 is only used for this message. The sub-code is the last digit of
// the function: 9602 gives 2, 9610 gives 0 and 9613 gives 3. The scene request flag is set only
// once the message has been queued.
void SendCode149Request(Tqo_MsgSender& s) {
    OutgoingWorld& w = OutgoingWorldView();
    if (w.InBattle()) return;
    int32_t function = w.MenuFunctionNumber();
    if (function < 9601 || function > 9613) {
        function = 9602;
        w.SetMenuFunctionNumber(function);
    }
    int32_t value = w.MenuValue();
    if (value <= 0) value = 300;
    OutMessage(149, function % 10).Word(value).Queue(s);
    w.SetSceneRequestFlag();
}

void SendRankTitleRequest(Tqo_MsgSender& s, int64_t kind, int64_t value) {
    // Kinds 0 and 1 send the code and kind alone; above 3 nothing can be built.
    if (kind < 0 || kind > 3) throw RangeError();
    OutMessage m(150, kind);
    if (kind == 2) m.Int(value);
    if (kind == 3) m.Word(value);
    // Cleared for each accepted kind, including 0 and 1, but only after the value has been added,
    // so a refused value leaves the stored one in place.
    OutgoingWorldView().ClearBattleStoredValue(static_cast<int32_t>(kind));
    m.Queue(s);
}

// Keeps to its own part of code 150: 0 to 3 belong to the rank title request and 200 to the zone
// compound request. An empty text is allowed and sends the code and sub-code alone.
void SendLanternRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view text) {
    if (subCode < 4 || subCode > 13) throw RangeError();
    OutMessage(150, subCode).Text(text).Queue(s);
}

// The parameters are already 16 and 8 bits wide, so a larger number is cut at the call and can't
// be noticed here; callers must check the range beforehand.
void SendZoneCompoundRequest(Tqo_MsgSender& s, uint16_t necklace, uint16_t necklaceVariant, uint8_t necklaceByte,
                             uint16_t stone, uint16_t stoneVariant, uint8_t stoneByte) {
    OutMessage(150, 200)
        .Word(necklace)
        .Word(necklaceVariant)
        .Byte(necklaceByte)
        .Word(stone)
        .Word(stoneVariant)
        .Byte(stoneByte)
        .Queue(s);
}

}  // namespace qc
