// The command panel's firework, couple and wedding work: launching a firework item that a
// cursor or a prompt armed, the two couple picks (a love message to the spouse, a summon
// ring's question), ending a couple action, and the answers of the wedding and joint
// training questions. None of them sits on a panel button; other subsystems arm the
// picks or ask the questions and these finish the work.
#pragma once

#include <cstdint>

namespace qc {

class CursorActions;
class NpcServiceWindows;

// Fires firework item `itemId` (37006-37015) with its bag entry's value and byte.
void LaunchFirework(uint16_t itemId, uint16_t entryValue, uint8_t entryByte);
// The picks of the couple cursors (61: love message, 101: summon ring question).
void PickLoveTarget();
void PickAskTarget();
// Ends the own couple action: resets the own avatar's couple state, tells the server,
// cancels the cursor action.
void EndCoupleAction();

// The wedding, marriage and training answers (OK-only ones do nothing on Cancel).
void WeddingInviteSpouseAnswer(bool ok);
void WeddingStepAnswer(bool ok);
void CommandRequest72Answer(bool ok);
void PickProposalTarget();
void PickWeddingTarget();
void ProposalAnswer(bool ok, int32_t proposerId);
void JointTrainingAnswer(bool ok, int32_t inviterId);

// The map-event services' way to the marriage picks and the divorce answer above.
void InstallCouplePickOpener(NpcServiceWindows& windows);

// The firework cursor (44) and the couple cursors (61, 101).
void RegisterCoupleCursorActions(CursorActions& actions);

}  // namespace qc
