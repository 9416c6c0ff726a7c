/*
 * Builds three account messages from the caller's values, code byte first, and hands them to the
 * sender's Queue.
 */
#include <algorithm>

#include "base/net_message.h"
#include "net/account_messages.h"
#include "net/qo_msgsender.h"
#include "engine/util/text_utils.h"

namespace qc {

void SendSecondPassword(Tqo_MsgSender& sender, std::string_view loginPassword, std::string_view secondPassword) {
    TNetCommon_Write w;
    w.WriteChar(88);
    w.WriteString(RemoveSpacesLower(ByteString(loginPassword)));
    // WriteString puts a 16-bit length before the bytes, which keeps the border between the two
    // passwords readable.
    w.WriteString(RemoveSpacesLower(ByteString(secondPassword)));
    ByteString message = w.GetBuffer();
    sender.Queue(message);
    // The message held both passwords in the clear: wipe the copy before it is freed.
    std::fill(message.begin(), message.end(), '\0');
}

void SendNewRoleOption(Tqo_MsgSender& sender, uint8_t option) {
    ByteString m;
    m.push_back(static_cast<char>(118));
    m.push_back(static_cast<char>(option));
    sender.Queue(m);
}

void SendCreateRole(Tqo_MsgSender& sender, uint8_t slot, std::string_view roleText) {
    ByteString m;
    m.reserve(roleText.size() + 2);
    m.push_back(static_cast<char>(32));
    m.push_back(static_cast<char>(slot));
    // The role text has no length field and runs to the end of the message, so an empty text
    // leaves two bytes.
    m.append(roleText);
    sender.Queue(m);
}

}  // namespace qc
