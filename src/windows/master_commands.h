// The master-and-apprentice commands that other windows hand a name or a pick to. Here:
// the person finder (item 48021), whose prompt answer looks the name up among the players
// online and asks the server where that player is.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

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

// The master's menu: 1 opens the teaching window and 2 lists the taught arts for their
// learning conditions (each first tells the server the own id, 153/20); 3 arms the pick
// of a new apprentice; 4 warning letter, 5 its cancellation, 6 expelling and 7 the plain
// look show the apprentice list.
void ChooseMasterCommand(int32_t line);
// What the master-and-apprentice message handlers lend these commands: the own apprentices
// (id, name) in the order the server listed them. The handlers install it. A master query
// marks on the command panel what its answer is for (a plain query, or learning from that
// master).
struct ApprenticeName {
    int32_t Id = 0;
    ByteString Name;
};
struct MasterCommandLinks {
    std::function<std::vector<ApprenticeName>()> Apprentices;
};
MasterCommandLinks& MasterLinks();
// The player last queried as a master (0 none).
int32_t QueriedMasterId();
// A line of the apprentice list by the chosen mode: expel (153/9, id), warning letter
// (153/10, name) or its cancellation (153/11, name).
void ChooseApprentice(int32_t line);
// The way to find a master to query: 1 picks a character, 2 prompts for a name.
void ChooseMasterSearchWay(int32_t line);
void QueryMasterByName(bool confirmed, const ByteString& name);
// The picks: a master to query, a master to apply to, an apprentice to accept, the
// master to learn from. Each takes the character under the mouse; none, or the own
// avatar, does nothing.
void PickMasterToQuery();
void ArmMasterApplyPick();
void PickMasterToApply();
void PickApprenticeToAccept();
void PickMasterToLearnFrom();
// A line of the taught-art list: a basic art follows the system's conditions, another
// opens the learning-conditions window for it.
void ChooseTeachConditionArt(int32_t line);
// Homes and town interiors, where a player may learn from his master.
bool IsMasterLearningMap(int32_t map);

}  // namespace qc
