// Utilities around events, battles and character progress: ending what the own character
// was doing when an event takes it away, the prize games' random order of numbers, the
// weather of a new battle, the special practice map and the third character turn.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

// Ends the own character's pending actions, in the game's eleven steps.
void CancelPendingActions();
// The numbers 1..n in a random order drawn and removed one at a time; mode 0 joins them
// as they are, mode 1 right-aligned in two characters ("%2s"), any other mode gives "".
ByteString ShuffledNumbers(uint8_t n, uint8_t mode);
// 3 (snow) when the battle's start mode byte is 3 on a map 5625..5640, else 0.
int32_t BattleWeather(uint8_t battleStartMode, int32_t battleMapId);
bool IsSpecialPracticeMap(int32_t mapId);
bool IsSpecialPracticeArt(int32_t artId);
// Whether the own character's arts allow the third turn.
bool ThirdTurnArtsReady();

}  // namespace qc
