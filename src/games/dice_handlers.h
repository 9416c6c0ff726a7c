// The server's side of the two dice games: the house dice game opened (154/1) and thrown
// (155), the party's dice table opened (154/3) and its news (171). The handlers keep the
// games' state (world/dice_games.h) and the scene's dice mode; the games' windows and
// their own rules are the dice games'.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterDiceHandlers(MessageRegistry& m);

}  // namespace qc
