// The game master's views of players and accounts: a player's network address (141), the
// locked accounts (156) and the life-skill lines of a player record.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

// One life-skill entry of a player record as a line: group and skill, level and the
// percent of the level's experience; empty for an entry without group and skill.
ByteString FormatLifeSkillLine(uint8_t group, uint8_t skill, uint16_t level, int32_t experience);

// The lines of the locked-accounts view (the view itself shows them).
struct LockedAccountsView {
    std::vector<ByteString> Lines;
    int32_t LineCount = 0;
};
LockedAccountsView& LockedAccounts();

void RegisterGmViewHandlers(MessageRegistry& m);

}  // namespace qc
