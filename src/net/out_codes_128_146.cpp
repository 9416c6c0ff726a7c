/*
 * Builds and queues messages for gifts, the hunter lists, organisation wars, weddings, prisoners,
 * fireworks and appearance. Code 138 carries the whole wedding group, told apart by its sub-code,
 * and two pairs of functions share a helper because their layouts are the same. Lists are mostly
 * sent without a count, so their size is tested here. A wrong size or kind throws RangeError
 * before Queue is reached, so nothing is sent in part. No state is kept between calls.
 */
#include "net/out_codes_128_146.h"

#include "base/errors.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

// Sends the first count words and ignores the rest, so a count of 2 with five words sends two. The
// negative test must come first, because the cast to unsigned would turn -1 into a huge number. A
// count of 0 is allowed and sends the code alone. The count itself is not written into the
// message.
void SendHunter(Tqo_MsgSender& s, int64_t code, int64_t count, const std::vector<int64_t>& words) {
    if (count < 0 || static_cast<uint64_t>(count) > words.size()) throw RangeError();
    OutMessage m(code);
    for (int64_t i = 0; i < count; ++i) m.Word(words[static_cast<size_t>(i)]);
    m.Queue(s);
}

// The message holds no entry count, so the list must have exactly three entries of two words and a
// byte each. Unused places have to be filled by the caller, as a shorter list throws.
void SendGifts(Tqo_MsgSender& s, int64_t sub, const std::vector<GiftEntry>& gifts) {
    if (gifts.size() != 3) throw RangeError();
    OutMessage m(138, sub);
    for (const GiftEntry& g : gifts) m.Word(g.w1).Word(g.w2).Byte(g.b);
    m.Queue(s);
}

}  // namespace

// The word 200 and the byte 0 are the same for every flower; only the item and the receiver vary.
void SendFlowerGive(Tqo_MsgSender& s, int64_t flowerItem, int64_t receiverId) {
    OutMessage(128).Word(flowerItem).Word(200).Byte(0).Int(receiverId).Queue(s);
}

void SendHunterRequest130(Tqo_MsgSender& s, int64_t count, const std::vector<int64_t>& words) {
    SendHunter(s, 130, count, words);
}
void SendHunterRequest131(Tqo_MsgSender& s, int64_t count, const std::vector<int64_t>& words) {
    SendHunter(s, 131, count, words);
}

void SendOrgWarRequest(Tqo_MsgSender& s, int64_t kind, std::string_view name) {
    OutMessage(136, kind).Text(name).Queue(s);
}
void SendOrgWarAnswer(Tqo_MsgSender& s, int64_t kind, int64_t answer, std::string_view name) {
    OutMessage(137, kind).Byte(answer).Text(name).Queue(s);
}

// The caller's text supplies the sub-code as its first byte, which is why it may not be empty. The
// next function takes the sub-code as a number instead, and there an empty text is fine.
void SendWeddingRequest(Tqo_MsgSender& s, std::string_view text) {
    if (text.empty()) throw RangeError();  // the first byte is the sub-code
    OutMessage(138).Text(text).Queue(s);
}
void SendWeddingSubRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view text) {
    OutMessage(138, subCode).Text(text).Queue(s);
}
void SendWeddingBookOpen(Tqo_MsgSender& s) { OutMessage(138, 1).Queue(s); }
void SendWeddingBook(Tqo_MsgSender& s, int64_t slot) { OutMessage(138, 2).Int(slot).Queue(s); }
void SendWeddingGiftList(Tqo_MsgSender& s, const std::vector<GiftEntry>& gifts) { SendGifts(s, 3, gifts); }
// Each name is added as a short string, one after the other and with no count in front, so the end
// of the message ends the list. A name that is refused throws out of the loop, and then no
// invitation goes out, not even to the names before it.
void SendWeddingInvite(Tqo_MsgSender& s, const std::vector<std::string_view>& names) {
    if (names.empty()) throw RangeError();
    OutMessage m(138, 4);
    for (std::string_view n : names) m.ShortString(n);
    m.Queue(s);
}
void SendMarriageProposal(Tqo_MsgSender& s, int64_t targetId) { OutMessage(138, 6).Int(targetId).Queue(s); }
void SendMarriageProposalAnswer(Tqo_MsgSender& s, int64_t proposerId, int64_t answer) {
    OutMessage(138, 7).Int(proposerId).Byte(answer).Queue(s);
}
void SendWeddingGiftList2(Tqo_MsgSender& s, const std::vector<GiftEntry>& gifts) { SendGifts(s, 8, gifts); }
void SendWeddingRequest9(Tqo_MsgSender& s) { OutMessage(138, 9).Queue(s); }
void SendWeddingItemUse(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t count) {
    OutMessage(138, 10).Word(itemId).Word(itemWord).Byte(count).Queue(s);
}
void SendDivorceRequest(Tqo_MsgSender& s, int64_t spouseId) { OutMessage(138, 11).Int(spouseId).Queue(s); }
void SendDivorceAnswer(Tqo_MsgSender& s, int64_t spouseId, int64_t answer) {
    OutMessage(138, 12).Int(spouseId).Byte(answer).Queue(s);
}
void SendWeddingRequest13(Tqo_MsgSender& s) { OutMessage(138, 13).Queue(s); }
void SendWeddingRequest14(Tqo_MsgSender& s, int64_t targetId) { OutMessage(138, 14).Int(targetId).Queue(s); }
void SendSmallGameStart(Tqo_MsgSender& s) { OutMessage(138, 15).Queue(s); }
void SendIntroducerSet(Tqo_MsgSender& s, int64_t account) { OutMessage(138, 16).Int(account).Queue(s); }
void SendIntroducerChoice(Tqo_MsgSender& s, int64_t choice) { OutMessage(138, 17).Byte(choice).Queue(s); }
void SendDivorceRequest18(Tqo_MsgSender& s) { OutMessage(138, 18).Queue(s); }
void SendSmallGameEnd(Tqo_MsgSender& s) { OutMessage(138, 19).Queue(s); }

void SendPrisonListRequest(Tqo_MsgSender& s, int64_t listKind) { OutMessage(139, 1).Word(listKind).Queue(s); }
void SendPrisonerRescue(Tqo_MsgSender& s, int64_t listKind, int64_t prisonerId) {
    OutMessage(139, 2).Word(listKind).Int(prisonerId).Queue(s);
}
void SendSectEnemyCatch(Tqo_MsgSender& s, int64_t targetId) { OutMessage(139, 3).Int(targetId).Queue(s); }
void SendCode140Request(Tqo_MsgSender& s) { OutMessage(140).Queue(s); }

// The effect byte is the item's distance from a base that depends on the kind: for kinds 1 and 2
// item 37010 gives 4, for kind 5 item 37015 gives 3. Other kinds throw before a message is
// started.
void SendFirework(Tqo_MsgSender& s, const FireworkValues& v) {
    int64_t effect = 0;
    if (v.kind == 1 || v.kind == 2) {
        effect = v.itemId - 37006;
    } else if (v.kind == 5) {
        effect = v.itemId - 37012;
    } else {
        throw RangeError();
    }
    // The number of ids is sent as a single byte, which sets the limit of 255. An empty list is
    // allowed and sends the count 0.
    if (v.ids.size() > 255) throw RangeError();
    OutMessage m(142, v.kind);
    // The coordinates use SignedInt because a target place may be negative. They enter the
    // selector with their sign: item 37010, x = 12 and y = -5 give 37017.
    m.Word(v.itemId).Word(v.itemWord).Byte(v.option).SignedInt(v.x).SignedInt(v.y).Byte(v.style).Byte(effect);
    // The selector is the item id plus the target place.
    m.Check(s, "Firework", v.itemId + v.x + v.y).Byte(static_cast<int64_t>(v.ids.size()));
    for (int64_t id : v.ids) m.Int(id);
    // Only kind 2 carries the text, at the very end since it has no length; for kinds 1 and 5 a
    // given text is ignored.
    if (v.kind == 2) m.Text(v.text);
    m.Queue(s);
}

void SendNpcPick143(Tqo_MsgSender& s, int64_t npcNumber) { OutMessage(143).Int(npcNumber).Queue(s); }

// Figure 3, value 4 and sequence value 10 give selector 17. The mode is added after Check and only
// when it is 1 to 3; any other mode is not an error but leaves the byte out, so the message is one
// byte shorter.
void SendAppearanceChange(Tqo_MsgSender& s, int64_t figure, int64_t value, int64_t mode) {
    OutMessage m(145);
    m.Byte(figure).Byte(value);
    const int32_t seq = m.Sequence(s);
    // The selector is the two appearance bytes plus the sequence value.
    m.Check(s, "AppearanceChange", figure + value + seq);
    if (mode >= 1 && mode <= 3) m.Byte(mode);
    m.Queue(s);
}

// Kind 1 sends the value alone and ignores the price. Kind 2 adds the price as a 64-bit number, so
// it isn't held to the 32-bit range of the other amounts. Any other kind throws and sends nothing.
void SendOrgManagerRequest(Tqo_MsgSender& s, int64_t kind, int64_t value, int64_t price) {
    if (kind == 1) {
        OutMessage(146, 1).Byte(value).Queue(s);
    } else if (kind == 2) {
        OutMessage(146, 2).Byte(value).Int64(price).Queue(s);
    } else {
        throw RangeError();
    }
}

}  // namespace qc
