#include "features/growth/growth_module.h"

#include "features/growth/growth_handlers.h"
#include "core/core_module.h"
#include "features/growth/day_login.h"
#include "scene/scene_module.h"
#include "base/single_state.h"
#include "features/growth/list_builder.h"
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
    WindowClasses(context).Add<TDay_Login>("TDay_Login");
    // The command panel (8030) opens the daily-login window through the scene's window table.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        NpcServiceWindows::Opener opener;
        opener.exists = [] { return Day_Login() != nullptr; };
        opener.open = [](const NpcWindowCall&) { OpenDayLogin(); };
        scene->NpcWindows().Register("TDay_Login", std::move(opener));
    }
}

}  // namespace qc
