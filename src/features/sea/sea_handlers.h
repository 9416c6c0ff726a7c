// The server's ship messages (code 186) that reach the ship manager: movement (27),
// setting sail (30), durability (53), the ship list (60), a ship leaving (62), a ship's
// moving state (75), sinking (77) and the NPC ship lists (100 to 102). The other sub-codes
// stay with the stage controller's pending entry until their windows exist.
#pragma once

#include <cstdint>

#include "base/payload_reader.h"

namespace qc {

class ClientContext;
class MessageRegistry;

void RegisterSeaHandlers(MessageRegistry& messages);

// The sea battle flag of the sea headquarters (set by the server's sea-building switch),
// which the ships on the headquarters' sea read; it is the siege-running flag that the
// headquarters services and the guard's entry read (`StoredValues().SiegeRunning`).
bool& SeaBattleFlag();
// The gate switch of the sea headquarters (code 187 sub-code 180: byte 1 on, anything
// else off): while it is on, the own ship's client shows the sluice gates open when a
// ship stands at them.
bool& SeaGateSwitch();
// The sea's service and its input routing (the captain's click on the sea).
void InstallSeaServices(ClientContext& context);

// The handlers themselves, each reading from the sub-code byte on (tests, fuzzing).
void HandleFleetUpdate(ClientContext& c, PayloadReader& r);
void HandleSetSail(ClientContext& c, PayloadReader& r);
// The voyage state of the ship control notices: 1 the ship departs, anything else ends it.
void HandleVoyageState(ClientContext& c, PayloadReader& r);
void HandleShipDurability(ClientContext& c, PayloadReader& r);
void HandleShipPosition(ClientContext& c, PayloadReader& r);
void HandleShipRemoved(ClientContext& c, PayloadReader& r);
void HandleShipMoving(ClientContext& c, PayloadReader& r);
void HandleShipSinking(ClientContext& c, PayloadReader& r);
void HandleFleetList(ClientContext& c, PayloadReader& r);
void HandleGateSwitch(ClientContext& c, PayloadReader& r);

}  // namespace qc
