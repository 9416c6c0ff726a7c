// The master-and-apprentice commands that other windows hand a name or a pick to. Here:
// the person finder (item 48021), whose prompt answer looks the name up among the players
// online and asks the server where that player is.
#pragma once

#include <cstdint>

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

// The master's menu lines 1 and 2 (the others are not handled here yet): 1 opens the
// teaching window, 2 lists the taught arts for their learning conditions; each first
// tells the server the own id (153/20).
void ChooseMasterCommand(int32_t line);
// A line of the taught-art list: a basic art follows the system's conditions, another
// opens the learning-conditions window for it.
void ChooseTeachConditionArt(int32_t line);
// Homes and town interiors, where a player may learn from his master.
bool IsMasterLearningMap(int32_t map);

}  // namespace qc
