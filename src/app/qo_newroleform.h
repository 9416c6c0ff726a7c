// Tqo_NewRoleForm: the new-character window. This first share is what the stage
// controller's handlers use: its busy flag, the attribute reset and the role record it
// builds for the game-entry request.
#pragma once

#include <array>
#include <cstdint>

#include "engine/util/bytestring.h"

namespace qc {

class Tqo_NewRoleForm {
public:
    // The new role's record as the game-entry request carries it; until the window's
    // fields exist: the role name as a short string and the seven attribute values.
    ByteString BuildRoleRecord() const;
    // Takes the stage controller's starting attribute values anew.
    void ResetAttributes(const std::array<uint8_t, 7>& values);

    bool Busy = false;
    bool NameFocused = false;
    ByteString RoleName;
    std::array<uint8_t, 7> Attributes{};
};

extern Tqo_NewRoleForm* NewRoleForm;

}  // namespace qc
