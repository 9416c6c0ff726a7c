// Items used in a battle: the inventory's use of a battle item becomes the local fighter's
// command (the item is aimed like an art), and the battle's guard and exit items are
// marked used once.
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;

// The item (id, value word, item byte) becomes the local fighter's command: hidden weapons
// aim as command 4, bombs and charms as 5, medicines as 6; a few items act at once. False
// (nothing changed) while the local fighter may not act.
bool UseItemInBattle(TJq_Fight& f, uint16_t itemId, uint16_t word, uint8_t itemByte);
// Item 48007 starts the exit mark's animation; item 48005 calls the bodyguard once (a
// second use only notes that it was called).
void UseSpecialBattleItem(TJq_Fight& f, uint16_t itemId);
// Once the exit item's animation has passed its seventh frame the battle ends with result
// 6; returns the result report to send (0 none). Every per-tick fighter update runs it.
uint8_t FinishExitAnimation(TJq_Fight& f);

}  // namespace qc
