#include "features/pets/pets_service.h"

#include "features/pets/zv_petform.h"

namespace qc {

void PetWindowsService::OpenPetStatus() { OpenPetStatusWindow(); }

void PetWindowsService::RefreshPetFeedList() {
    if (Zv_PetForm() != nullptr) Zv_PetForm()->RefreshFeedList();
}

}  // namespace qc
