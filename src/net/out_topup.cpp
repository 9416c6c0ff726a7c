/*
 * Builds the card top-ups and the code-193 feature requests, each queued as its last step. Only
 * the helper's composing takes a sequence value, and its range checks come first.
 */
#include "net/out_topup.h"

#include <cstdint>

#include "base/errors.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {

void SendCardTopUp(Tqo_MsgSender& s, std::string_view cardNumber, std::string_view cardPassword, int64_t kind) {
    // Each string is preceded by its length, so "1234" takes 6 bytes; the temporary overwrites its
    // bytes when the statement ends.
    OutMessage(120).String(cardNumber).String(cardPassword).Byte(kind).Queue(s);
}

void SendMonthCardTopUp(Tqo_MsgSender& s, std::string_view cardNumber, std::string_view cardPassword, int64_t kind) {
    OutMessage(193, 8).String(cardNumber).String(cardPassword).Byte(kind).Queue(s);
}

void SendQrRefreshRequest(Tqo_MsgSender& s) { OutMessage(193, 5).Queue(s); }

void SendDayLoginRewardClaim(Tqo_MsgSender& s) { OutMessage(193, 4).Byte(2).Queue(s); }

void SendHelperCompose(Tqo_MsgSender& s, int64_t kind, int64_t recipe) {
    OutMessage m(193, 3);
    m.Byte(3).Int(OutgoingSetting("helper_compose_marker")).Word(recipe);
    // Word lets values down to -32,768 through; this check also rejects negative recipes, before a
    // sequence value is taken.
    CheckRange<int64_t>(recipe, 0, 0xFFFF);
    if (kind == 3) {
        const int32_t sequence = s.NextSequence();
        if (sequence < 0) throw RangeError();
        // With a factor of 3, recipe 10 and sequence 5 give selector 35.
        const int64_t selector = recipe * OutgoingSetting("helper_compose_factor") + sequence;
        m.Int(sequence).Check(s, "HelperComposeRequest", selector);
    } else {
        // The zeros fill the same 4 + 1 bytes, keeping the message length equal for every kind.
        m.Int(0).Byte(0);
    }
    m.Queue(s);
}

void SendDuelTicketInvite(Tqo_MsgSender& s, int64_t targetId) {
    CheckRange<int64_t>(targetId, 0, INT32_MAX);
    if (targetId == 0) return;
    OutMessage(193, 7).Byte(1).SignedInt(targetId).Queue(s);
}

// The answer goes out as 16 bits (1 accept, 2 refuse, 101 withdraw), as the invited
// player's answer to the server's invitation has always carried it: one message, one width.
void SendDuelTicketAnswer(Tqo_MsgSender& s, int64_t id, int64_t answer) {
    CheckRange<int64_t>(id, 0, INT32_MAX);
    if (id == 0) return;
    OutMessage(193, 7).Byte(2).SignedInt(id).Word(answer).Queue(s);
}

}  // namespace qc
