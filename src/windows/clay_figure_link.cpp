/*
 * The default link ignores a set value and so keeps reading 0; all callers share one slot.
 */
#include "windows/clay_figure_link.h"

#include "base/single_state.h"

namespace qc {
namespace {

struct WindowsClayFigureLinkInstances {
    LinksSlot<ClayFigureLink> Slot;
};

}  // namespace

void ClayFigureLink::SetClayFigureValue(int32_t) {}

LinksSlot<ClayFigureLink>& ClayFigureSlot() { return Instance<WindowsClayFigureLinkInstances>().Slot; }

}  // namespace qc
