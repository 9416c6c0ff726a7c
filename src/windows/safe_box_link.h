// The safe-deposit box as the server's messages and the life skills' windows share it:
// the entries the last contents message listed, the entry the player chose and the count
// typed for it; and the link through which the message handlers open the PIN window and
// the porter storage window, which belong to the life skills (installed by their module;
// until then every call logs "not built").
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

struct SafeBoxEntry {
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    uint16_t Count = 0;
    ByteString Name;  // at most 20 bytes, from the item table
};

inline constexpr std::size_t kSafeBoxEntriesMax = 5000;

struct SafeBoxList {
    // Entry n (from 1) at index n - 1. A shorter contents message leaves the entries
    // beyond it as an earlier one put them.
    std::vector<SafeBoxEntry> Entries;
    int32_t Choice = 0;  // the chosen entry's number, 1-5000
    int32_t Amount = 0;  // the count typed for it
    // The chosen entry, or null when the choice names none.
    SafeBoxEntry* Chosen();
};

SafeBoxList& SafeBox();

// PIN window modes: rent, take one piece, take the typed count, stop renting.
enum class SafeBoxPinMode : uint8_t { Rent = 0, TakeOne = 1, TakeCount = 2, Release = 3 };

class SafeBoxWindows {
public:
    virtual ~SafeBoxWindows() = default;
    // Creates the PIN window when there is none and opens it in `mode`.
    virtual void OpenPinWindow(SafeBoxPinMode mode);
    // Creates the safe-box deposit window when there is none and opens it: for storing
    // into the rented box (porter mode 0, the server's storage offer) or for loading the
    // hired porter (porter mode 1, the porter's destination chosen).
    virtual void OpenPorterWindow(uint8_t porterMode);
    // The server's fee per piece for storing `itemId`; false when no porter window is
    // open to take it (the answer is then dropped).
    virtual bool PorterFee(uint16_t itemId, uint32_t fee);
    // Creates the storage-box deposit window when there is none and opens it for the
    // carried box `boxIndex` (0 to 2).
    virtual void OpenStorageBoxWindow(uint8_t boxIndex);
    // The advanced skills' safe-box flag: set when the server says the player rents a
    // safe box; the safe-box choices of the lists refuse without it.
    virtual bool HasSafeBox();
    virtual void SetSafeBoxOwned();
    // Where the porter takes the goods: 1 the bank, 2 the safe box.
    virtual void SetPorterTarget(uint8_t target);
};

// The link in use: the installed one, else the neutral one that logs.
SafeBoxWindows& SafeBoxLink();
// The installed link (null: the neutral one); its owner sets and clears it.
SafeBoxWindows*& InstalledSafeBoxLink();

}  // namespace qc
