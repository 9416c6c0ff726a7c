// Code 173's war and alliance news between organisations (gangs): declarations of war,
// requests for help, peace and alliance proposals asked of the player, the answers to the
// own organisation's proposals and the end of an alliance, each as a question or a note.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

// What the command panel keeps of the last proposal: the other organisation's name (the
// answer names it). The own proposal's state (1 while it waits for its answer, 2 once an
// answer came) is the panel's organisation request mark (`OrgCommands().RequestMark`).
struct OrganisationWarState {
    ByteString OtherName;
};
OrganisationWarState& OrganisationWar();

// The answer of the player to a question of tag 1-4 (accept or refuse): code 137 with the
// tag, 1 or 2 and the kept name. Other tags send nothing.
void AnswerOrganisationQuestion(int32_t tag, bool accept);

// 173/0-10 and 18-255.
void RegisterOrganisationWarHandlers(MessageRegistry& m);

}  // namespace qc
