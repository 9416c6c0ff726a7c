// The fight commands of tab 2 (PK, evaluate, call for help, challenge, spar, join, watch,
// threaten, catch a public enemy) with their target picks and the answers to their
// questions. Most arm the cursor with a pick; the next click on the game surface runs it
// on the character, NPC, hunter or escorted cart under the mouse.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class ClientContext;
class CommandFamilies;
class Tqo_Role;

void RegisterFightCommands(CommandFamilies& families);

// The item that keeps a character with too little battle experience from attacking
// anyone, 0 when none does. `experience` is the whole battle experience (64-bit).
uint16_t PkBlockingItem(const Tqo_Role& role, int64_t experience);

// The spar invitation's waiting box: a countdown of 60 seconds without OK, its Cancel at
// `cancelLeft`, tagged with the panel's spar mark; its end withdraws the invitation.
void ShowSparWaitingBox(ClientContext& context, const ByteString& text, int32_t cancelLeft);
void DuelInviteAnswered(bool ok, int32_t tag);

// The spar pick (cursor 1 from the spar choice, cursor 105 from a duel ticket).
void PickSparTarget();
// The far way of sparring: the typed (or the message log's chosen) name is checked and a
// solo or party request goes out under a 60-second waiting box.
void RequestSparring(bool ok, const ByteString& name);
// The dispatcher of the join, join-many, watch, challenge and attack picks by the cursor
// number (1, 2, 6, 12, 31; anything else: nothing).
void PickFightTarget();

}  // namespace qc
