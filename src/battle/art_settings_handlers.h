// Code 182: the battle-mode controller's settings (sub-codes 0 to 2) and the creation of
// the player's own martial arts (3 to 27): the catalogue's list of self-created arts, the
// results and refusals of creating single and joint arts, and their light effects.
#pragma once

#include "base/payload_reader.h"

namespace qc {

class MessageRegistry;

void HandleArtAndBattleSettings(PayloadReader& r);
void RegisterArtSettingsHandlers(MessageRegistry& registry);

}  // namespace qc
