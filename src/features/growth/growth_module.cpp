#include "features/growth/growth_module.h"
#include "features/growth/uvo_threeturnrolewugon.h"

#include "base/single_state.h"
#include "core/core_module.h"
#include "features/growth/day_login.h"
#include "features/growth/growth_handlers.h"
#include "features/growth/list_builder.h"
#include "features/growth/lottery_windows.h"
#include "features/growth/uvo_god_angel.h"
#include "features/growth/uvo_phcamera.h"
#include "features/growth/vy_gmform.h"
#include "features/growth/vy_transmigration.h"
#include "scene/scene_module.h"
#include "ui/growth_key_links.h"
#include "windows/growth_window_links.h"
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

// The growth windows that other subsystems' handlers open.
class GrowthWindows final : public GrowthWindowLinks {
public:
    void OpenRebirthWindow(uint8_t subCode, const ByteString& values) override { qc::OpenRebirthWindow(subCode, values); }
    void CloseRebirthWindow() override { qc::CloseRebirthWindow(); }
};

// What the key router hands on: the screenshot's side record and the game master's window.
class GrowthKeys final : public GrowthKeyLinks {
public:
    void WriteSideRecord(const std::filesystem::path& picture, const ByteString& shotTime) override {
        WriteScreenshotSideRecord(picture, shotTime);
    }
    void OpenGmWindow() override { qc::OpenGmWindow(); }
    ByteString TakeGmTypedName() override { return qc::TakeGmTypedName(); }
};

struct FeaturesGrowthListLinkInstances {
    GrowthKindListBuilder Link;
    GrowthWindows Windows;
    GrowthKeys Keys;
};

}  // namespace

void GrowthModule::Install(ClientContext& context) {
    FeaturesGrowthListLinkInstances& links = Instance<FeaturesGrowthListLinkInstances>();
    InstalledListBuilder() = &links.Link;
    GrowthWindowSlot().Set(&links.Windows);
    GrowthKeySlot().Set(&links.Keys);
    InstallLotteryWindowLinks();
    InstallGuardianWindows(context);
    WindowFactories& windows = WindowClasses(context);
    windows.Add<TDay_Login>("TDay_Login");
    windows.Add<TUvo_ThreeTurnRoleWugon>("TUvo_ThreeTurnRoleWugon");
    InstallThreeTurnRoleWugon(context);
    windows.Add<TVyTransmigration>("TVyTransmigration");
    windows.Add("TVy_GMForm", []() -> Tqo_GrBasic* { return new TVy_GMForm(100); });
    windows.Add<TB_ChangeGiftForm>("TB_ChangeGiftForm");
    windows.Add<TB_ChooseWordForm>("TB_ChooseWordForm");
    windows.Add<TB_ChangeWordForm>("TB_ChangeWordForm");
    windows.Add<TUvo_God_Angel>("TUvo_God_Angel");
    windows.Add<TUvo_God_Angel_Point>("TUvo_God_Angel_Point");
    // The command panel (8016) and the session values (20/4) open the daily-login window through the scene's window table.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        NpcServiceWindows::Opener opener;
        opener.exists = [] { return Day_Login() != nullptr; };
        opener.open = [](const NpcWindowCall&) { OpenDayLogin(); };
        scene->NpcWindows().Register("TDay_Login", std::move(opener));
    }
}

}  // namespace qc
