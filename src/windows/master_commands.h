// The master-and-apprentice commands that other windows hand a name or a pick to. Here:
// the person finder (item 48021), whose prompt answer looks the name up among the players
// online and asks the server where that player is.
#pragma once

#include "base/bytestring.h"

namespace qc {

// The item that finds a person; its item byte travels with the request.
constexpr uint16_t kPersonFinderItem = 48021;

// The finder's prompt: asks for the name; the answer goes to FindPersonByName with the
// item byte the command panel remembered at the item's use.
void PromptPersonFinder();
// Not online: "此人目前不在线上"; else 163/14 (player id, item byte) and one finder with
// that byte leaves the bags.
void FindPersonByName(bool confirmed, const ByteString& name);

}  // namespace qc
