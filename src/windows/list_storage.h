// The store lists of the shared list pop-up: the medicine box and the sect's item store
// (take one with a left click, a quantity with a right click, the item tooltip on hover)
// and the small menus that lead to them and to the hundred-bag. The lists stay open while
// the player takes item after item; a taken line is rewritten or deleted so that it
// matches what was asked for, and the server's answer updates the real store.
#pragma once

#include <cstdint>

namespace qc {

void ChooseMedicineBoxAction(int32_t line);
void TakeOneFromMedicineBox(int32_t line);
void AskMedicineAmount(int32_t line);
void TakeMedicineAmount(bool ok, int32_t amount);
void ShowMedicineTip(int32_t index);

void ChooseSectStoreAction(int32_t line);
void TakeOneSectItem(int32_t line);
void AskSectItemAmount(int32_t line);
void TakeSectItemAmount(bool ok, int32_t amount);
void ShowListItemTip(int32_t index);

void ChooseHundredBagAction(int32_t line);

}  // namespace qc
