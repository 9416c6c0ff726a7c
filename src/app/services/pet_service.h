// The pet windows as other subsystems reach them: the command panel opens the pet status
// window, and the lost-items notice refreshes its feed list. The pets subsystem installs
// the real service.
#pragma once

#include "base/not_built.h"

namespace qc {

class PetService {
public:
    virtual ~PetService() = default;
    // The pet command's action once its gates passed: the pet status window is created
    // when missing and registered, the status request goes out and the window opens.
    virtual void OpenPetStatus() { LogNotBuilt("pets", "OpenPetStatus"); }
    // Rebuilds the pet status window's feed list when that window exists.
    virtual void RefreshPetFeedList() { LogNotBuilt("pets", "RefreshPetFeedList"); }
};

class NullPetService final : public PetService {};

}  // namespace qc
