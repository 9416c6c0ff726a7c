// The board tables' server messages (code 184): Chinese chess 70-78, Go 100-106, five in a row
// 110-114, and 198, the player who left a lobby table, which reaches the table of its game kind whether or not it runs.
#pragma once

#include <cstdint>
#include <memory>

namespace qc {

class MessageRegistry;
class SmallGame;

void RegisterBoardTableHandlers(MessageRegistry& m);
// The board table of a lobby kind built here (36 Go, 37 Chinese chess, 39 five
// in a row) or the map-event puzzle
// of its kind (puzzle_games.h); null for any other kind.
std::unique_ptr<SmallGame> CreateBoardTableGame(int32_t kind);

// What 184/198 does for a table-game kind (1 Go, 2 Chinese chess, 3 mahjong, 4 five in a
// row, 5 chess-mahjong, 6 card game) with the player id and the reason byte; null for a
// kind whose table is not built (it logs so). Each table adds its own case.
using TableGameLeftAction = void (*)(int32_t playerId, uint8_t reason);
TableGameLeftAction TableGameLeftActionOf(uint8_t kind);

}  // namespace qc
