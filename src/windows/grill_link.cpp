/*
 * Hands out the installed grill windows or, while there are none, a neutral object whose calls do
 * nothing, so callers need no null check.
 */
#include "windows/grill_link.h"

#include "base/single_state.h"

namespace qc {
namespace {

struct WindowsGrillLinkInstances {
    GrillWindows Neutral;
    GrillWindows* Installed = nullptr;
};

WindowsGrillLinkInstances& GrillState() { return Instance<WindowsGrillLinkInstances>(); }

}  // namespace

void GrillWindows::ShowGrill(const std::vector<uint16_t>&) {}
void GrillWindows::AddToGrill(uint16_t) {}
void GrillWindows::RemoveFromGrill(uint16_t) {}

GrillWindows& GrillLink() {
    WindowsGrillLinkInstances& s = GrillState();
    return s.Installed != nullptr ? *s.Installed : s.Neutral;
}

// A reference to the pointer itself: assigning it installs an object, and assigning null brings
// the neutral one back.
GrillWindows*& InstalledGrillLink() { return GrillState().Installed; }

}  // namespace qc
