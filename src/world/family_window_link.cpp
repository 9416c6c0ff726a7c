/*
 * Gives callers a window link that is never null: the installed object, or a neutral one whose
 * methods do nothing.
 */
#include "world/family_window_link.h"

#include "base/single_state.h"

namespace qc {
namespace {

struct WorldFamilyWindowLinkInstances {
    FamilyWindows Neutral;
    FamilyWindows* Installed = nullptr;
    uint8_t StorageBagHoldsItems = 0;
};

// The neutral link, the installed pointer and the storage bag flag share this one instance.
WorldFamilyWindowLinkInstances& FamilyLinkState() { return Instance<WorldFamilyWindowLinkInstances>(); }

}  // namespace

void FamilyWindows::ShowVisitChildren(const ByteString&) {}
void FamilyWindows::SetVisitTimes(const ByteString&) {
}
void FamilyWindows::OpenKidsMenu() {}
void FamilyWindows::OpenStorageBag(uint8_t, const ByteString&) {
}

void FamilyWindows::OpenChildMenu(uint8_t) {}
// Without the child menu there is no equipment page to follow the change.
void FamilyWindows::ChildEquipmentChanged(uint8_t, uint16_t, uint16_t, uint8_t, uint8_t) {}

// The choice is made anew on each call. Installed is a plain pointer that is not owned here, so
// its owner must null it before the object dies.
FamilyWindows& FamilyWindowLink() {
    WorldFamilyWindowLinkInstances& s = FamilyLinkState();
    return s.Installed != nullptr ? *s.Installed : s.Neutral;
}

uint8_t& StorageBagHoldsItems() { return FamilyLinkState().StorageBagHoldsItems; }

FamilyWindows*& InstalledFamilyWindowLink() { return FamilyLinkState().Installed; }

}  // namespace qc
