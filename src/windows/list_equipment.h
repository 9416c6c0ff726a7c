// The equipment choices of the shared list pop-up: the list of equipment an enhancement
// item works on (built here from the four bags), and the procedures of the socket, swap
// and enhancement lists, which check the chosen piece and send its request or say why not.
#pragma once

#include <cstdint>

namespace qc {

// The enhancement list for `purpose` (1, 2, 37407-37417, 37419, 37512-37515; another
// purpose resets the pop-up and shows nothing).
void ShowEquipmentChoice(int32_t purpose);
// 1 for item 25086, 2 for 26103, 3 for 22097, 4 for 27176, 0 for every other item.
int32_t EnhanceItemClass(uint16_t id);
// The number of sockets a value word says are punched (bits 2-3).
int32_t SocketsOfWord(uint16_t word);

void ChooseEquipmentToEnhance(int32_t line);
void ChooseSocketItem(int32_t line);
void ChooseSocketEquipment(int32_t line);
void ChooseEquipmentToSwap(int32_t line);
// The hover of both socket lists, every frame while the mouse is over a line (0-based):
// the picture the list keeps in its purpose value and the piece's socket count and limit,
// or the refusal once they meet.
void ShowSocketCount(int32_t index);

}  // namespace qc
