// The character-growth windows that the handlers of other subsystems open: the growth
// module installs its links; until then the defaults log once and open nothing.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

class GrowthWindowLinks {
public:
    virtual ~GrowthWindowLinks() = default;
    // Code 176's opening sub-codes: the attribute distribution window, filled from the
    // seven attribute bytes of the payload.
    virtual void OpenRebirthWindow(uint8_t subCode, const ByteString& values);
    // A result of code 176 that ends the distribution.
    virtual void CloseRebirthWindow();
};

LinksSlot<GrowthWindowLinks>& GrowthWindowSlot();

}  // namespace qc
