// Code 176: the attribute pills' distribution window and its results; code 179: the
// combination partnership and affection training; and the answers the stage controller
// lends to other handlers' questions (the partner invitation, the affection request, the
// child wish, the safe box's monthly rent).
#pragma once

#include <cstdint>

namespace qc {

class MessageRegistry;

// The own character's partnership and the invitation waiting for an answer.
struct PartnerState {
    int32_t PartnerId = 0;
    uint8_t Cooperation = 0;  // "配合度"
    uint8_t Tacit = 0;        // "默契值"
    int32_t InviterId = 0;
};
PartnerState& Partners();

void AnswerPartnerInvitation(bool ok);
void AnswerAffectionRequest(bool ok);
void AnswerChildWish(bool ok);
// The rent of `amount` is paid when the own money covers it (a negative amount always
// goes out: the server decides).
void AnswerMonthlyRent(bool ok, int32_t amount);

void RegisterPartnerPillHandlers(MessageRegistry& m);

}  // namespace qc
