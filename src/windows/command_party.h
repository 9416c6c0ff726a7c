// The party commands of tab 2 (form, recruit, expel, leave, dismiss, the party's dice
// activity) and the 26 emotes of tab 4: their checks, the party-name prompt and the
// picks that send the request for the character under the mouse.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class CommandFamilies;
class Tqo_Man;

void RegisterPartyCommands(CommandFamilies& families);

// The visible character whose figure lies under the screen point, the one in front
// (last drawn) first; null over empty ground.
Tqo_Man* CharacterAt(int32_t x, int32_t y);
// The own avatar greets its master (social action 27), the characters in view are told,
// and the panel's greeting flag is set: it runs once.
void GreetMaster(int32_t masterId);

}  // namespace qc
