// The campaign lobby's side of the server's event group (sub-codes 47 to 69): the room,
// history and cross-server tables, lobby chat and the move to another server.
#pragma once

#include <cstdint>

#include "base/byte_io.h"

namespace qc {

bool IsCampaignEvent(uint8_t sub);
void HandleCampaignEvent(uint8_t sub, ByteReader& r);
// Gives the martial-arts catalogue the self-made arts of the other home servers.
void InstallCampaignOwnerArts();

}  // namespace qc
