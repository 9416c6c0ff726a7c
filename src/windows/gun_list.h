// The command panel's gun list: one record per gun carried in bag 1, and the line (from 1)
// the bullet loading window works on. The loading window reads the records; the server's
// load and unload answers replace the chosen line's gun.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/single_state.h"

namespace qc {

struct Rzil_GunInfo {
    ByteString Name;
    ByteString Range;  // "3X3" and the like
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    uint8_t Capacity = 0;
    uint8_t Current = 0;
    uint8_t Remaining = 0;
};

struct CommandPanelGuns {
    std::vector<Rzil_GunInfo> List;
    int32_t Chosen = 0;
};

inline CommandPanelGuns& CommandPanelGunList() { return Instance<CommandPanelGuns>(); }

}  // namespace qc
