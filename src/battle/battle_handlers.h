// The server messages of the battle subsystems: the battle messages proper (codes 198,
// 210 to 251 and 253, one receiver that also takes the code) and the war-mode messages
// (code 252).
#pragma once

namespace qc {

class MessageRegistry;

void RegisterBattleHandlers(MessageRegistry& messages);

}  // namespace qc
