#include "world/family_window_link.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {
namespace {

struct WorldFamilyWindowLinkInstances {
    FamilyWindows Neutral;
    FamilyWindows* Installed = nullptr;
    uint8_t StorageBagHoldsItems = 0;
};

WorldFamilyWindowLinkInstances& FamilyLinkState() { return Instance<WorldFamilyWindowLinkInstances>(); }

}  // namespace

void FamilyWindows::ShowVisitChildren(const ByteString&) { LogNotBuilt("windows", "child view window (TMav_ViewChild)"); }
void FamilyWindows::SetVisitTimes(const ByteString&) {
    LogNotBuilt("windows", "child view window list (TMav_ViewChild.ReadList)");
}
void FamilyWindows::OpenKidsMenu() { LogNotBuilt("events", "child command menu (TMav_KidsMenu)"); }
void FamilyWindows::OpenStorageBag(uint8_t, const ByteString&) {
    LogNotBuilt("events", "TMav_SuperPiLi (the storage bag)");
}

void FamilyWindows::OpenChildMenu(uint8_t) { LogNotBuilt("events", "child menu (TMav_ChildMenu)"); }
// Without the child menu there is no equipment page to follow the change.
void FamilyWindows::ChildEquipmentChanged(uint8_t, uint16_t, uint16_t, uint8_t, uint8_t) {}

FamilyWindows& FamilyWindowLink() {
    WorldFamilyWindowLinkInstances& s = FamilyLinkState();
    return s.Installed != nullptr ? *s.Installed : s.Neutral;
}

uint8_t& StorageBagHoldsItems() { return FamilyLinkState().StorageBagHoldsItems; }

FamilyWindows*& InstalledFamilyWindowLink() { return FamilyLinkState().Installed; }

}  // namespace qc
