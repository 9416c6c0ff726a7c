/*
 * Keeps the safe-box list and the link to its windows in one shared state object, and gives the
 * base link bodies that do nothing or answer false.
 */
#include "windows/safe_box_link.h"

#include "base/single_state.h"

namespace qc {
namespace {

struct WindowsSafeBoxInstances {
    SafeBoxList List;
    SafeBoxWindows Neutral;
    SafeBoxWindows* Installed = nullptr;
};

WindowsSafeBoxInstances& SafeBoxState() { return Instance<WindowsSafeBoxInstances>(); }

}  // namespace

// Choices count from 1: choice 1 gives Entries[0], while 0, or 4 with three entries, gives null.
// Growing Entries can invalidate the returned pointer.
SafeBoxEntry* SafeBoxList::Chosen() {
    if (Choice < 1 || static_cast<std::size_t>(Choice) > Entries.size()) return nullptr;
    return &Entries[static_cast<std::size_t>(Choice - 1)];
}

SafeBoxList& SafeBox() { return SafeBoxState().List; }

void SafeBoxWindows::OpenPinWindow(SafeBoxPinMode) {}

void SafeBoxWindows::OpenPorterWindow(uint8_t) {}

bool SafeBoxWindows::PorterFee(uint16_t, uint32_t) {
    return false;
}

void SafeBoxWindows::OpenStorageBoxWindow(uint8_t) {}

bool SafeBoxWindows::HasSafeBox() {
    return false;
}

void SafeBoxWindows::SetSafeBoxOwned() { HasSafeBox(); }

void SafeBoxWindows::SetPorterTarget(uint8_t) {}

SafeBoxWindows& SafeBoxLink() {
    // Chosen anew on each call, so callers should not keep the reference.
    WindowsSafeBoxInstances& s = SafeBoxState();
    return s.Installed != nullptr ? *s.Installed : s.Neutral;
}

SafeBoxWindows*& InstalledSafeBoxLink() { return SafeBoxState().Installed; }

}  // namespace qc
