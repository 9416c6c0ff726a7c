// The war mode's share of the battle module: the receiver of code 252 and the war
// screen's window class.
#pragma once

namespace qc {

class ClientContext;
class MessageRegistry;

void RegisterWarMode(MessageRegistry& registry);
void InstallWarMode(ClientContext& context);
// The war screen's side of the map change and of Escape (core/war_screen_link.h).
void InstallWarScreenLinks();

}  // namespace qc
