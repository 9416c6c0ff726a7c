#include "features/pets/pets_module.h"

#include "core/core_module.h"
#include "core/client_context.h"
#include "features/pets/mercenary_windows.h"
#include "features/pets/pets_service.h"
#include "features/pets/zv_petform.h"
#include "features/pets/zv_textinputform.h"

namespace qc {

void PetsModule::Install(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    windows.Add<Tzv_PetForm>("Tzv_PetForm");
    windows.Add<Tzv_TextInputForm>("Tzv_TextInputForm");
    windows.Add<Tzv_MercenaryForm>("Tzv_MercenaryForm");
    windows.Add<Tzv_ListForm>("Tzv_ListForm");
    windows.Add<Tqo_HorseNameForm>("Tqo_HorseNameForm");

    context.pets.Own(std::make_unique<PetWindowsService>());
}

}  // namespace qc
