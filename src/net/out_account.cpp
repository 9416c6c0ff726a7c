/*
 * Builds the requests that carry passwords, secondary codes or identity data and hands their bytes
 * to the sender. Each public function fills an OutMessage in wire order and ends in QueueWiped,
 * which queues a local copy and then overwrites it. Functions that send just two short strings
 * share QueueCodes.
 */
#include "net/out_account.h"

#include <algorithm>

#include "engine/util/text_utils.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

void QueueWiped(const OutMessage& m, Tqo_MsgSender& s) {
    // The bytes go through a named copy so that there is a buffer to overwrite; the fill must
    // follow Queue, which still needs the real content.
    ByteString copy = m.Bytes();
    s.Queue(copy);
    std::fill(copy.begin(), copy.end(), '\0');
}

// Takes the message by value, so a caller can pass a fresh temporary holding just its code and
// sub-code.
void QueueCodes(Tqo_MsgSender& s, OutMessage m, std::string_view password, std::string_view secondary) {
    m.ShortString(password).ShortString(secondary);
    QueueWiped(m, s);
}

}  // namespace

void SendLeaveMasterConfirm(Tqo_MsgSender& s, std::string_view password, std::string_view secondary) {
    QueueCodes(s, OutMessage(153, 19), password, secondary);
}

void SendEventPasswordAnswer(Tqo_MsgSender& s, std::string_view password, std::string_view secondary) {
    QueueCodes(s, OutMessage(163, 16), password, secondary);
}

void SendChildGiveAway(Tqo_MsgSender& s, std::string_view password, std::string_view secondary) {
    OutMessage m(164, 5);
    // Here the secondary code is the last field and goes out as plain text, not as a short string,
    // so QueueCodes does not fit.
    m.ShortString(password).Text(secondary);
    QueueWiped(m, s);
}

void SendServerTransferConfirm(Tqo_MsgSender& s, std::string_view password, std::string_view secondary,
                               std::string_view choice) {
    OutMessage m(49, 73);
    m.ShortString(password).ShortString(secondary).Text(choice);
    QueueWiped(m, s);
}

void SendLifeSkillDeleteMore(Tqo_MsgSender& s, std::string_view password, std::string_view secondary,
                             std::string_view entry) {
    OutMessage m(160, 5);
    m.ShortString(password).ShortString(secondary).Text(entry);
    QueueWiped(m, s);
}

void SendRealNameVerify(Tqo_MsgSender& s, std::string_view name, std::string_view idNumber) {
    // Both values are normalised before the message is built; these local copies hold personal
    // data too and are overwritten once the message is queued.
    ByteString n = RemoveSpacesLower(ByteString(name));
    ByteString id = RemoveSpacesLower(ByteString(idNumber));
    OutMessage m(1, 1);
    m.String(n).String(id);
    QueueWiped(m, s);
    std::fill(n.begin(), n.end(), '\0');
    std::fill(id.begin(), id.end(), '\0');
}

}  // namespace qc
