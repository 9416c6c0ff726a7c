// What item use asks of the running battle about clay figures: a used figure leaves its
// item id on the battle record while its effect lasts, and no second figure is used
// meanwhile. The battle installs its link when it starts; until then the value reads 0
// and setting it logs "not built" once.
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class ClayFigureLink {
public:
    virtual ~ClayFigureLink() = default;
    // The running battle's clay-figure value (the figure's item id; 0 none or no battle).
    virtual int32_t ClayFigureValue() { return 0; }
    // Sets it on the running battle (nothing without one).
    virtual void SetClayFigureValue(int32_t item);
};

LinksSlot<ClayFigureLink>& ClayFigureSlot();

}  // namespace qc
