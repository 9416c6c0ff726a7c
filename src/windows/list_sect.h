// The procedures of the sect lists, the ship offer and the small one-question menus of
// the shared list pop-up: the online mark of the member list, pardoning, voting to expel,
// expelling a trainee (each keeps the list open and modal for the next member), accepting
// the punishment list, the shipyard's menu, the months of the points-to-fee question and
// the OK of the auto-connect warning.
#pragma once

#include <cstdint>

namespace qc {

void MarkOnlineMember(int32_t index);
void ChoosePardon(int32_t line);
void ConfirmPardon(bool ok, int32_t tag);
void ChooseExpulsionVote(int32_t line);
void ConfirmExpulsionVote(bool ok, int32_t tag);
void ChooseTraineeExpulsion(int32_t line);
void ConfirmTraineeExpulsion(bool ok, int32_t tag);
void AcceptPunishments();
void ChooseShipTrade(int32_t line);
void ChooseFeeMonths(int32_t line);
void AcceptAutoConnectWarning();

}  // namespace qc
