/*
 * Builds messages 147 and 148 through one switch per code: the sub-code picks which arguments are
 * appended, and the order of the calls in a case is the order of the bytes sent. Arguments that a
 * case does not append are not range-checked, so callers may pass anything for them. The finished
 * message is queued once, after the switch.
 */
#include "net/out_codes_147_148.h"

#include "base/errors.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {

void SendHeadquartersRequest(Tqo_MsgSender& s, int64_t subCode, int64_t value, std::string_view text) {
    if (subCode < 0 || subCode > 255) throw RangeError();
    // Sub-codes the headquarters do not use go out as the bare code byte.
    if (subCode == 0 || subCode > 15) {
        OutMessage(147).Queue(s);
        return;
    }
    OutMessage m(147, subCode);
    switch (subCode) {
        case 1: case 7: break;
        case 2: case 9: case 10: case 13: case 14: case 15: m.Text(text); break;
        case 3: {
            m.Word(value);
            // The sequence value goes in before the check byte because the selector needs it:
            // value 500 with sequence 20 gives selector 520.
            const int32_t seq = m.Sequence(s);
            m.Check(s, "HqCraftRequest", value + seq);
            break;
        }
        case 4: case 6: m.Word(value); break;
        case 5: case 8: m.Word(value).Text(text); break;
        case 11: case 12:
            // The flag goes out inverted: set sends 0, clear sends 1.
            m.Byte(OutgoingWorldView().HeadquartersToggleFlag() ? 0 : 1).Text(text);
            break;
        default: break;
    }
    m.Queue(s);
}

void SendCommonRequest(Tqo_MsgSender& s, int64_t subCode, int64_t value, std::string_view text, int64_t byteValue) {
    if (subCode < 1 || subCode > 23) throw RangeError();
    OutMessage m(148, subCode);
    switch (subCode) {
        case 1: case 3: case 12: case 23: m.Int(value); break;
        case 2: m.Int(value).Byte(byteValue); break;
        case 10: case 15: m.Byte(byteValue); break;
        case 14: case 17: case 18: m.Text(text); break;
        case 16: m.Byte(byteValue).Text(text); break;
        default: break;  // 4 to 9, 11, 13, 19 to 22: no fields
    }
    m.Queue(s);
}

}  // namespace qc
