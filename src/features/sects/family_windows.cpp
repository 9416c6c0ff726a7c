/*
 * Connects the world code to the family windows through one FamilyWindows object, whose methods
 * open a window or pass news to one already open. InstallFamilyWindows publishes that object and
 * registers the window classes by name.
 */
#include "features/sects/family_windows.h"

#include "base/single_state.h"
#include "core/client_context.h"
#include "features/sects/mav_childmenu.h"
#include "features/sects/mav_kidsmenu.h"
#include "features/sects/mav_simulate.h"
#include "features/sects/mav_superpili.h"
#include "features/sects/mav_viewchild.h"
#include "core/core_module.h"
#include "world/family_window_link.h"

namespace qc {
namespace {

class SectFamilyWindows final : public FamilyWindows {
public:
    void ShowVisitChildren(const ByteString& payload) override { OpenViewChildWindow(payload); }
    void SetVisitTimes(const ByteString& payload) override {
        // Visit times never open the window; without one they are dropped.
        if (ViewChildWindow() != nullptr) ViewChildWindow()->SetVisitTimes(payload);
    }
    // The qc:: prefix is needed: the bare name would find this method and call itself without end.
    void OpenKidsMenu() override { qc::OpenKidsMenu(); }
    void OpenStorageBag(uint8_t kind, const ByteString& entries) override { OpenStorageBagWindow(kind, entries); }
    void OpenChildMenu(uint8_t kind) override { qc::OpenChildMenu(kind); }
    void ChildEquipmentChanged(uint8_t sub, uint16_t id, uint16_t amount, uint8_t byte, uint8_t place) override {
        TMav_ChildMenu* menu = ChildMenuWindow();
        // Only page kind 3 takes equipment changes.
        if (menu == nullptr || menu->PageKind != 3) return;
        // Places count from 1 in the message and from 0 in the menu, so place 1 becomes 0. Every
        // sub-code but 71 means taking off.
        if (sub == 71) menu->EquipDone(id, amount, place - 1, byte);
        else menu->UnequipDone(place - 1);
    }
};

struct FeaturesSectsFamilyWindowsInstances {
    SectFamilyWindows Link;
};

}  // namespace

void InstallFamilyWindows(ClientContext& context) {
    InstalledFamilyWindowLink() = &Instance<FeaturesSectsFamilyWindowsInstances>().Link;
    WindowFactories& windows = WindowClasses(context);
    windows.Add<TMav_ViewChild>("TMav_ViewChild");
    // Classes whose constructor is given an argument need a factory function.
    windows.Add("TMav_SuperPiLi", []() -> Tqo_GrBasic* { return new TMav_SuperPiLi(1); });
    windows.Add("TMav_Simulate", []() -> Tqo_GrBasic* { return new TMav_Simulate(1); });
    windows.Add<TMav_MessageForm>("TMav_MessageForm");
    windows.Add<TMav_KidsMenu>("TMav_KidsMenu");
    windows.Add("TMav_ChildMenu", []() -> Tqo_GrBasic* { return new TMav_ChildMenu(7); });
}

}  // namespace qc
