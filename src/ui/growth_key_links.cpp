#include "ui/growth_key_links.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {
namespace {

struct UiGrowthKeyInstances {
    LinksSlot<GrowthKeyLinks> Slot;
};

}  // namespace

void GrowthKeyLinks::WriteSideRecord(const std::filesystem::path&, const ByteString&) {
    LogNotBuilt("growth", "UVO_PhCamera (the screenshot side record)");
}
void GrowthKeyLinks::OpenGmWindow() { LogNotBuilt("growth", "TVy_GMForm (the game master's command window)"); }

LinksSlot<GrowthKeyLinks>& GrowthKeySlot() { return Instance<UiGrowthKeyInstances>().Slot; }

}  // namespace qc
