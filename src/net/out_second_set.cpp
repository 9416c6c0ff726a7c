/*
 * Builds requests field by field and queues each one, many as a single chained OutMessage.
 * Requests with a check byte first write the sequence value and then derive the check from it, so
 * the order of the writes fixes both layout and check. The two map-event requests assemble their
 * body under a dummy code byte, strip it, and put a byte sum in front. Messages with an
 * organisation password are queued from a local copy that is overwritten afterwards.
 */
#include "net/out_second_set.h"

#include <algorithm>

#include "base/errors.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

// The sequence value doubles as the check selector, so it must be taken before the check byte is
// written.
void SendCode87(Tqo_MsgSender& s, int64_t sub, std::string_view name) {
    OutMessage m(87, sub);
    const int32_t seq = m.Sequence(s);
    m.Check(s, name, seq).Queue(s);
}

// 107 and 111: the byte sum of the body as an int32, then the body.
void QueueWithByteSum(Tqo_MsgSender& s, int64_t code, const ByteString& body) {
    uint32_t sum = 0;
    // The cast makes bytes above 127 add as positive values: 01 FF sums to 256 and goes out as 00
    // 01 00 00.
    for (char c : body) sum += static_cast<uint8_t>(c);
    OutMessage(code).Int(sum).Text(body).Queue(s);
}

}  // namespace

void SendFriendsChat(Tqo_MsgSender& s, std::string_view linkBlock, std::string_view line) {
    OutgoingWorld& w = OutgoingWorldView();
    std::vector<int64_t> ids;
    for (const ByteString& name : w.MarkedFriendNames()) {
        const int64_t id = w.PlayerIdByName(name);
        // A name not in view gives -1 and is skipped, so the count is known only after the loop.
        if (id < 0) continue;
        ids.push_back(id);
        // The count travels in one byte; a 256th id would make Byte raise and lose the whole
        // message.
        if (ids.size() == 255) break;
    }
    if (ids.empty()) return;
    OutMessage m(4, 255);
    m.Byte(static_cast<int64_t>(ids.size()));
    for (int64_t id : ids) m.Int(id);
    m.Text(linkBlock).Text(line).Queue(s);
}

void SendWeaponPower(Tqo_MsgSender& s, std::string_view message) { s.Queue(ByteString(message)); }
void SendMailReadAck(Tqo_MsgSender& s, int64_t kind) { OutMessage(49, 170).Byte(kind).Queue(s); }
void SendConfessionPost(Tqo_MsgSender& s, int64_t mode) { OutMessage(49, 170).Byte(2).Byte(mode).Queue(s); }
void SendConfessionAnswer(Tqo_MsgSender& s, int64_t answer, int64_t id) {
    OutMessage(49, 179).Byte(2).Byte(answer).Int(id).Queue(s);
}

void SendOrgDisband(Tqo_MsgSender& s, std::string_view password) {
    OutMessage m(79, 2);
    m.Text(password);
    // A named copy can be zeroed after queueing; m overwrites its own bytes when it is destroyed.
    ByteString copy = m.Bytes();
    s.Queue(copy);
    std::fill(copy.begin(), copy.end(), '\0');
}

// Sends the same bytes as SendOrgDisband, so a layout change has to be made in both.
void SendOrgDissolve(Tqo_MsgSender& s, std::string_view password) {
    OutMessage m(79, 2);
    m.Text(password);
    ByteString copy = m.Bytes();
    s.Queue(copy);
    std::fill(copy.begin(), copy.end(), '\0');
}

void SendOrgMerge(Tqo_MsgSender& s, int64_t kind, std::string_view text, int64_t id) {
    if (kind == 4) {
        OutMessage(79, 4).Text(text).Queue(s);
    } else if (kind == 5) {
        OutMessage m(79, 5);
        m.Int(id).Text(text);  // the text is the organisation's password
        ByteString copy = m.Bytes();
        s.Queue(copy);
        std::fill(copy.begin(), copy.end(), '\0');
    } else if (kind == 6) {
        OutMessage(79, 6).Int(id).Queue(s);
    } else {
        throw RangeError();
    }
}

void SendOrgExpelConfirm(Tqo_MsgSender& s) { OutMessage(79, 7).Queue(s); }
void SendOrgMailAllRequest(Tqo_MsgSender& s) { OutMessage(84).Queue(s); }
void SendOrgMailAllSend(Tqo_MsgSender& s, std::string_view mail) { OutMessage(85).Text(mail).Queue(s); }
void SendOrgBaseEnter(Tqo_MsgSender& s) { SendCode87(s, 3, "OrgBaseEnter"); }
void SendInnRest(Tqo_MsgSender& s) { SendCode87(s, 4, "InnRest"); }
void SendItemUse48013(Tqo_MsgSender& s) { SendCode87(s, 5, "ItemUse48013"); }
void SendItemUse48014(Tqo_MsgSender& s) { SendCode87(s, 6, "ItemUse48014"); }

void SendEventPackRequest(Tqo_MsgSender& s, int64_t eventIndex, const std::vector<int64_t>& conditions,
                          int64_t checkTotal, const std::vector<int64_t>& effects) {
    if (conditions.size() > 255) throw RangeError();
    // Without an own avatar this is -1, which Word accepts and packs as FF FF.
    const int32_t map = OutgoingWorldView().OwnMapNumber();
    // The tail is packed before a sequence value is taken, so a bad condition or effect raises
    // without using one up. Its code byte 0 is a placeholder that substr(1) drops.
    OutMessage tail(0);
    tail.Flagged(checkTotal).Byte(static_cast<int64_t>(conditions.size()));
    for (int64_t c : conditions) tail.Word(c);
    // Effects carry no count: they are the last field and run to the end of the message.
    for (int64_t e : effects) tail.Word(e);
    OutMessage body(0);
    body.Word(map);
    OutMessage(0).Word(eventIndex);  // checked before the sequence value
    const int32_t seq = body.Sequence(s);
    // The selector is the event index plus the sequence value.
    body.Word(eventIndex).Check(s, "EventPackRequest", eventIndex + seq).Text(tail.Bytes().substr(1));
    QueueWithByteSum(s, 107, body.Bytes().substr(1));
}

void SendEventEffectRequest(Tqo_MsgSender& s, int64_t eventIndex, int64_t effectIndex) {
    const int32_t map = OutgoingWorldView().OwnMapNumber();
    OutMessage body(0);
    body.Word(map);
    // A throwaway message range-checks both indexes, because a failure after the next line would
    // already have consumed a sequence value.
    OutMessage(0).Word(eventIndex).Word(effectIndex);
    const int32_t seq = body.Sequence(s);
    body.Word(eventIndex).Check(s, "EventEffectRequest", eventIndex + seq).Word(effectIndex);
    QueueWithByteSum(s, 111, body.Bytes().substr(1));
}

void SendDataChecksums(Tqo_MsgSender& s, int64_t mode, std::string_view text) {
    OutMessage(116, mode).Text(text).Queue(s);
}

void SendCode119Request(Tqo_MsgSender& s) { OutMessage(119).Queue(s); }
void SendMapRequest(Tqo_MsgSender& s) { OutMessage(122).Queue(s); }
void SendStageRequest127(Tqo_MsgSender& s, int64_t kind) { OutMessage(127, kind).Queue(s); }
void SendMonthlyFeeConvert(Tqo_MsgSender& s, std::string_view text) { OutMessage(127).Text(text).Queue(s); }

}  // namespace qc
