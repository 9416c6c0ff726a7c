// Team tournaments, hero roles and the team contest (code 169, sub-codes 14-24, 37, 38,
// 170-172, 175 and 176): the hero-role slots and table (kept in the core,
// `core/hero_roles.h`), the contest's team and prize tables (`core/king_contest.h`), and
// the windows that show them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "core/hero_roles.h"

namespace qc {

class ClientContext;

// The team tournament window's lines of sub-codes 14-20 (the sub-code byte already read).
std::vector<ByteString> NpcRaceLines(uint8_t subCode, PayloadReader& r);

// One sub-code of the team tournament member (the sub-code byte already read).
void HandleTournamentMessage(ClientContext& context, uint8_t subCode, PayloadReader& r);

}  // namespace qc
