// The notice and item-effect group: code 93. HandleItemEffectMessage reads a sub-code
// and, for most sub-codes, a selector byte, and hands the rest of the message to one
// receiver. Receivers read with the shared message reader: a field the message does not
// hold reads as 0 or empty; a 32-bit value with the top bit set, a sixth notice
// parameter, a score place outside 1..5 or an item id above 65,535 raises a range error
// (what was stored before stays).
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

class ClientContext;

// `payload`: the code-93 message without its code byte.
void HandleItemEffectMessage(const ByteString& payload);
void HandleItemEffectMessage(ClientContext& context, PayloadReader& r);

// The free-PK agreement is asked at most once per run (false at start).
bool& PkAgreementAsked();
// Asks the free-PK agreement unless it was asked; any answer but OK ends the program.
void AskPkAgreement();
// Lets the control bar draw the kill-score board that messages 8/1-8/3 fill.
void InstallKillBoardLink();
// The answer procedure of the duel-ticket question (the tag is the inviter's id).
void AnswerDuelTicketInvite(bool accepted, int32_t tag);

}  // namespace qc
