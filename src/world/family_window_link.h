// The child command menu, the child menu, the child visit window and the storage bag as the world's and the record handlers reach
// them: both windows belong to the sect and family windows, which install their link;
// until then every call logs "not built".
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class FamilyWindows {
public:
    virtual ~FamilyWindows() = default;
    // The children in the server's care (byte n, n 63-byte records): opens the visit
    // window when none is open; a second listing while it is open is ignored.
    virtual void ShowVisitChildren(const ByteString& payload);
    // The parents' last visits (byte n, n 18-byte records); ignored without the window.
    virtual void SetVisitTimes(const ByteString& payload);
    // A click on the own child: its command menu, unless one is open or a window is modal.
    virtual void OpenKidsMenu();
    // Opens the storage bag of kind 1 (store) or 2 (take out) on the stored entries.
    virtual void OpenStorageBag(uint8_t kind, const ByteString& entries);
    // The child menu's page `kind`, unless a child menu is open.
    virtual void OpenChildMenu(uint8_t kind);
    // The own child put on (71) or took off (72) an item at an equipment place code 1-9;
    // the child menu's equipment page follows when it is open.
    virtual void ChildEquipmentChanged(uint8_t sub, uint16_t id, uint16_t amount, uint8_t byte, uint8_t place);
};

// Whether the storage bag still holds entries (the take-out window and the server say).
uint8_t& StorageBagHoldsItems();

// The link in use: the installed one, else the neutral one that logs.
FamilyWindows& FamilyWindowLink();
// The installed link (null: the neutral one); its owner sets and clears it.
FamilyWindows*& InstalledFamilyWindowLink();

}  // namespace qc
