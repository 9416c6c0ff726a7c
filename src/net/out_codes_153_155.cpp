/*
 * Builds messages 153, 154 and 155, mostly by chaining field calls on a temporary OutMessage and
 * queueing it in the same statement. A value outside its field's range raises inside the chain, so
 * nothing is queued then. Two operations also ask the outgoing world: the learning request is
 * dropped without its window, and the teleport memory request takes its shape from the pending
 * slot.
 */
#include "net/out_codes_153_155.h"

#include <algorithm>

#include "base/errors.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {

void SendFactionCommand(Tqo_MsgSender& s, std::string_view text) {
    if (text.empty()) throw RangeError();  // the first byte is the sub-code
    // The text lands right behind the code byte, where the two-argument constructor puts a
    // sub-code. A text starting with byte 6 therefore has the same head as SendMasterQuery.
    OutMessage(153).Text(text).Queue(s);
}
void SendMasterQuery(Tqo_MsgSender& s, int64_t playerId) { OutMessage(153, 6).Int(playerId).Queue(s); }
void SendBecomeApprentice(Tqo_MsgSender& s, int64_t masterId) { OutMessage(153, 7).Int(masterId).Queue(s); }
void SendTakeApprentice(Tqo_MsgSender& s, int64_t apprenticeId) { OutMessage(153, 8).Int(apprenticeId).Queue(s); }
void SendMasterListChoice(Tqo_MsgSender& s, int64_t entryId) { OutMessage(153, 9).Int(entryId).Queue(s); }
void SendMasterListName10(Tqo_MsgSender& s, std::string_view name) { OutMessage(153, 10).Text(name).Queue(s); }
void SendMasterListName11(Tqo_MsgSender& s, std::string_view name) { OutMessage(153, 11).Text(name).Queue(s); }
void SendWugonTeachSet(Tqo_MsgSender& s, std::string_view pairs) { OutMessage(153, 12).Text(pairs).Queue(s); }
void SendWugonTeachLevel(Tqo_MsgSender& s, std::string_view pairs) { OutMessage(153, 13).Text(pairs).Queue(s); }
void SendLearnRestrictionSet(Tqo_MsgSender& s, std::string_view values) {
    OutMessage(153, 14).Text(values).Queue(s);
}
void SendMasterRequest15(Tqo_MsgSender& s) { OutMessage(153, 15).Queue(s); }
void SendMasterAnswer(Tqo_MsgSender& s, int64_t askingId, int64_t answer) {
    OutMessage(153, 16).Int(askingId).Byte(answer).Queue(s);
}
void SendWugonTrainInfo(Tqo_MsgSender& s, std::string_view text) { OutMessage(153, 17).Text(text).Queue(s); }

void SendWugonLearn(Tqo_MsgSender& s, int64_t martialArt, int64_t w1, int64_t w2) {
    // Leaving here comes before the sequence value is taken, so a dropped request uses none up.
    if (!OutgoingWorldView().WugonLearnWindowExists()) return;
    OutMessage m(153, 18);
    m.Int(martialArt).Word(w1).Word(w2);
    const int32_t seq = m.Sequence(s);
    // The selector is the martial art plus the sequence value.
    m.Check(s, "WugonLearn", martialArt + seq).Queue(s);
}

void SendMasterLeaveConfirm(Tqo_MsgSender& s, std::string_view password, std::string_view secondaryCode) {
    OutMessage m(153, 19);
    // Both strings carry a one-byte length, so either one above 255 bytes raises before anything
    // is queued.
    m.ShortString(password).ShortString(secondaryCode);
    ByteString copy = m.Bytes();
    s.Queue(copy);
    std::fill(copy.begin(), copy.end(), '\0');
}

void SendMasterQuery20(Tqo_MsgSender& s, int64_t playerId) { OutMessage(153, 20).Int(playerId).Queue(s); }

// The slot is read once and selects one of two sets of layouts. The message head is built before
// the branches, so a sub-code outside 0 to 255 raises in both.
void SendTeleportMemory(Tqo_MsgSender& s, int64_t subCode, int64_t value) {
    OutgoingWorld& w = OutgoingWorldView();
    const int32_t slot = w.PendingTeleportSlot();
    OutMessage m(153, subCode);
    // With no slot pending a message always goes out: 30 carries the value and the stored option
    // byte, 31 to 33 a single 0, 34 the value, and another sub-code no fields.
    if (slot == 0) {
        if (subCode == 30) {
            m.Byte(value).Byte(w.StoredOptionByte());
        } else if (subCode >= 31 && subCode <= 33) {
            m.Byte(0);
        } else if (subCode == 34) {
            m.Byte(value);
        }
        m.Queue(s);
        return;
    }
    // With a slot pending only 33 and 34 send. For slot 3, sub-code 33 adds the byte 3 and 34 adds
    // the bytes 0 and 3; 34 leaves the slot pending.
    if (subCode == 33) {
        m.Byte(slot).Queue(s);
        // Cleared after queueing, so a slot that does not fit a byte raises above and stays
        // pending.
        w.ClearPendingTeleportSlot();
    } else if (subCode == 34) {
        m.Byte(0).Byte(slot).Queue(s);
    }
}

void SendInnerForceUse43(Tqo_MsgSender& s) { OutMessage(153, 43).Queue(s); }

void SendStrongBoxApply(Tqo_MsgSender& s, std::string_view entered) {
    OutMessage(153, 36).ShortString(entered).Queue(s);
}
void SendStrongBoxText37(Tqo_MsgSender& s, std::string_view text) { OutMessage(153, 37).Text(text).Queue(s); }
void SendStrongBoxTake(Tqo_MsgSender& s, std::string_view entered, std::string_view entry) {
    // The entered text has a length byte, which marks where the entry's raw bytes begin; the entry
    // itself runs to the end of the message.
    OutMessage(153, 38).ShortString(entered).Text(entry).Queue(s);
}
void SendStrongBoxPut(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t count) {
    // The count is a single byte, so more than 255 in one request raises.
    OutMessage(153, 39).Word(itemId).Word(itemWord).Byte(count).Queue(s);
}
void SendStrongBoxRequest40(Tqo_MsgSender& s) { OutMessage(153, 40).Byte(1).Queue(s); }
void SendStrongBoxRequest44(Tqo_MsgSender& s, std::string_view entered) {
    OutMessage(153, 44).ShortString(entered).Queue(s);
}
void SendNpcPick154(Tqo_MsgSender& s, int64_t npcNumber) { OutMessage(154).Int(npcNumber).Queue(s); }
void SendContestRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view text) {
    OutMessage(155, subCode).Text(text).Queue(s);
}

}  // namespace qc
