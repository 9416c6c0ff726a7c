// The server messages that go straight to the feature message handlers (the second-level
// handlers: houses, land, prison, mercenaries and pets, lottery cards ...).
#pragma once

namespace qc {

class MessageRegistry;

void RegisterFeatureMessageHandlers(MessageRegistry& messages);

}  // namespace qc
