// The war mode's share of the battle module: the receiver of code 252 and the war
// screen's window class.
#pragma once

namespace qc {

class ClientContext;
class MessageRegistry;

void RegisterWarMode(MessageRegistry& registry);
void InstallWarMode(ClientContext& context);

}  // namespace qc
