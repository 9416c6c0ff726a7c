/*
 * Forwards the context's pet service to the windows of this feature. The service holds no state of
 * its own: each call goes to a free function or looks the window up again, so it works before a
 * window exists and after it is gone.
 */
#include "features/pets/pets_service.h"

#include "features/pets/companion_state.h"
#include "features/pets/mercenary_windows.h"
#include "features/pets/qo_horseform.h"
#include "features/pets/zv_petform.h"
#include "world/character_marks.h"

namespace qc {

void PetWindowsService::OpenPetStatus() { OpenPetStatusWindow(); }

void PetWindowsService::RefreshPetFeedList() {
    if (Zv_PetForm() != nullptr) Zv_PetForm()->RefreshFeedList();
}

void PetWindowsService::ShowMercenary(const MercenaryRecord& record, bool inBattle) {
    ShowMercenaryRecord(record, inBattle);
}

void PetWindowsService::ShowHorseMenu() { ShowHorseNameMenu(); }
void PetWindowsService::ShowHorseStable(const ByteString& records) { OpenHorseStable(records); }

bool PetWindowsService::HasMercenaryPickList() { return Zv_MercenaryForm() != nullptr; }

void PetWindowsService::ShowMercenaryPickList() {
    // Unlike the horse calls above, this one creates no window; without a mercenary form it does
    // nothing.
    if (Tzv_MercenaryForm* form = Zv_MercenaryForm()) form->ActionModes().ShowActionModes();
}

int32_t PetWindowsService::OwnPetErrand() { return FirstPetErrand(PetErrandFlags()); }

}  // namespace qc
