#include "features/pets/pets_service.h"

#include <array>

#include "features/pets/companion_state.h"
#include "features/pets/mercenary_windows.h"
#include "features/pets/qo_horseform.h"
#include "features/pets/zv_petform.h"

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
    if (Tzv_MercenaryForm* form = Zv_MercenaryForm()) form->ActionModes().ShowActionModes();
}

int32_t PetWindowsService::OwnPetErrand() {
    const std::array<uint8_t, 6>& flags = PetErrandFlags();
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i] != 0) return static_cast<int32_t>(i) + 1;
    return 0;
}

}  // namespace qc
