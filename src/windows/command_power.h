// The inner-power and practice commands of tab 3: training the inner power, the practice
// window, the share window, using an inner power, rapport, affection, the talismans and
// self-castration.
#pragma once

namespace qc {

class CommandFamilies;

void RegisterPowerCommands(CommandFamilies& families);

// The answer of the questions that ask before an ice talisman is made: OK runs 3009.
void ConfirmIceTalisman(bool ok);

}  // namespace qc
