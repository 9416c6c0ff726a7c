#include "features/pets/pets_module.h"

#include "app/client_context.h"
#include "features/pets/pets_service.h"

namespace qc {

void PetsModule::Install(ClientContext& context) {
    context.pets.Own(std::make_unique<PetWindowsService>());
}

}  // namespace qc
