// The two money buttons of the game screen: the item mall (tag 0) and the play-time card
// window (tag 1). The player may drag them; their places are kept per character in
// "prlfile\MoneyBtn<id>.prl" (two records of LE32 Left and LE32 Top, in tag order).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qc {

class Tqo_DragButton;

std::string MoneyButtonFileName(int32_t characterId);

// Made with the game stage: the buttons at their default places, then the file's places
// when it exists, else the file is written.
void CreateMoneyButtons();
// Unregisters and frees the buttons (leaving the game stage).
void FreeMoneyButtons();
std::array<Tqo_DragButton*, 2>& MoneyButtons();

void MoneyButtonClick(int32_t tag);
// Writes the buttons' places; false when the file cannot be written (the buttons stay).
bool SaveMoneyButtons();

}  // namespace qc
