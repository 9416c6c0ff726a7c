// The server's answers about escort and post-office jobs: the offered jobs (77), the goods
// consigned to the player (73) and by whom (74), work items handed out (71, 76), items
// claimed (75) and the reward of a finished job (72).
#pragma once

#include "base/payload_reader.h"

namespace qc {

class ClientContext;
class MessageRegistry;

void RegisterJobHandlers(MessageRegistry& m);

void HandleEscortJobList(ClientContext& context, PayloadReader& r);
void HandleEscortGoodsList(ClientContext& context, PayloadReader& r);
void HandleEscortConsigned(ClientContext& context, PayloadReader& r);
void HandleWorkRewardItem(ClientContext& context, PayloadReader& r);
void HandleWorkItemGranted(ClientContext& context, PayloadReader& r);
void HandleItemClaimed(ClientContext& context, PayloadReader& r);
void HandleQuestReward(ClientContext& context, PayloadReader& r);

}  // namespace qc
