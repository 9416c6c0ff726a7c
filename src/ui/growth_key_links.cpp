/*
 * Supplies the do-nothing bodies and hands out the one links slot, which lives in the state store,
 * not a global.
 */
#include "ui/growth_key_links.h"

#include "base/single_state.h"

namespace qc {
namespace {

struct UiGrowthKeyInstances {
    LinksSlot<GrowthKeyLinks> Slot;
};

}  // namespace

void GrowthKeyLinks::WriteSideRecord(const std::filesystem::path&, const ByteString&) {
}
void GrowthKeyLinks::OpenGmWindow() {}

LinksSlot<GrowthKeyLinks>& GrowthKeySlot() { return Instance<UiGrowthKeyInstances>().Slot; }

}  // namespace qc
