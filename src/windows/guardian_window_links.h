// The guardian window, reached from the item use: the growth windows install their
// object; the defaults log that the window is missing.
#pragma once

#include "base/links.h"

namespace qc {

class GuardianWindowLinks {
public:
    virtual ~GuardianWindowLinks() = default;
    // Creates the window once and shows the spirit of the selected guardian slot.
    virtual void OpenGuardianWindow() {}
};
LinksSlot<GuardianWindowLinks>& GuardianWindowSlot();

}  // namespace qc
