#include "features/growth/growth_module.h"

#include "features/growth/growth_handlers.h"
#include "base/single_state.h"
#include "features/growth/list_builder.h"
#include "features/growth/uvo_god_angel.h"
#include "windows/item_shared_lists.h"

namespace qc {

void GrowthModule::RegisterMessages(MessageRegistry& messages) {
    RegisterGrowthHandlers(messages);
}

namespace {

class GrowthKindListBuilder final : public ListBuilderLink {
public:
    void BuildListPopup(uint8_t kind, const ByteString& text) override { qc::BuildListPopup(kind, text); }
};

struct FeaturesGrowthListLinkInstances {
    GrowthKindListBuilder Link;
};

}  // namespace

void GrowthModule::Install(ClientContext& context) {
    InstalledListBuilder() = &Instance<FeaturesGrowthListLinkInstances>().Link;
    InstallGuardianWindows(context);
}

}  // namespace qc
