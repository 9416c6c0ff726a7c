// The campfire's grill window as the record handlers reach it: the server's grill list
// opens it (or replaces its grill), and single items come onto or leave the grill. The
// window belongs to the life skills, which install their form; until then every call logs
// "not built".
#pragma once

#include <cstdint>
#include <vector>

namespace qc {

class GrillWindows {
public:
    virtual ~GrillWindows() = default;
    // The grill list: opens the window when there is none, else replaces its grill.
    virtual void ShowGrill(const std::vector<uint16_t>& itemIds);
    // An item came onto the grill / left it; ignored while no window is open.
    virtual void AddToGrill(uint16_t itemId);
    virtual void RemoveFromGrill(uint16_t itemId);
};

// The link in use: the installed one, else the neutral one that logs.
GrillWindows& GrillLink();
// The installed link (null: the neutral one); its owner sets and clears it.
GrillWindows*& InstalledGrillLink();

}  // namespace qc
