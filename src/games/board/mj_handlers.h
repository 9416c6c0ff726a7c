// The mahjong table's server messages (code 184, sub-codes 51-65) and the table-game kinds
// the games make for the scene's host.
#pragma once

#include <cstdint>
#include <memory>

namespace qc {

class MessageRegistry;
class SmallGame;

void RegisterMahjongHandlers(MessageRegistry& m);
// The table game of a lobby kind built here (38 mahjong); null for any other kind.
std::unique_ptr<SmallGame> CreateTableGame(int32_t kind);

}  // namespace qc
