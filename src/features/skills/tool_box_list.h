// The tool box (item 48033): a list of the eleven professions, then a list of that
// profession's tools; the chosen tool starts its work, its target pick or its crafting
// window. Choosing a profession uses the tool box up, whatever is chosen after.
#pragma once

#include <cstdint>

namespace qc {

// Opens the profession list for the tool box at bag-3 place `place`.
void ShowToolBox(int32_t place);
void ChooseProfession(int32_t line);
void ChooseProfessionTool(int32_t line);

}  // namespace qc
