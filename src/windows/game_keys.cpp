#include "windows/game_keys.h"

#include "core/war_screen_link.h"
#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "ui/key_routing.h"
#include "ui/input_layers.h"
#include "ui/mouse_routing.h"
#include "ui/routing_hooks.h"
#include "windows/helper_form.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"
#include "windows/rud_mapform.h"
#include "windows/windows_module.h"

namespace qc {

namespace {

bool InGameStage() { return InputHooks() != nullptr && InputHooks()->CurrentStage() == RoutingHooks::Stage::Game; }

}  // namespace

void ToggleWholeHud() {
    // The six system buttons slide with the bar.
    if (WindowsModule* windows = Context().FindModule<WindowsModule>()) windows->SysBar().ToggleSlide(TickNow());
    if (ControlForm() != nullptr) {
        ControlForm()->ToggleGaugePanel();
        ControlForm()->ToggleShortcutRows();
        if (ControlForm()->LogMode == 1) ControlForm()->LogMode = 2;
        ControlForm()->CycleSecondLog();
    }
    // In a battle of fight kind 19 the war window's panels toggle as well.
    if (Context().Battle().InBattle()) WarScreen().Get().ToggleHud();
}

bool GameWindowHotKey(uint16_t key, uint32_t shift) {
    // The helper's battle hot keys come before the game windows' own keys.
    if (HelperHotKey(key, shift)) return true;
    const bool alt = (shift & kAltBit) != 0, ctrl = (shift & kCtrlBit) != 0;
    if (key == platform::VK_ESCAPE && InGameStage()) {
        ToggleWholeHud();
        return true;
    }
    // F12 toggles the auto-play helper's window.
    if (key == platform::VK_F12 && !alt && !ctrl && InGameStage()) {
        ToggleAssistant(true);
        return true;
    }
    if (alt && key == platform::VK_SPACE) {
        if (NoteForm() != nullptr) NoteForm()->CycleDisplayMode();
        return true;
    }
    if (ctrl && key == 'M' && !Context().Battle().InBattle()) {
        OpenWorldMapByKey();
        return true;
    }
    return false;
}

void GameWindowKeyDown(uint16_t key, uint32_t shift) {
    const bool ctrl = (shift & kCtrlBit) != 0;
    if (ctrl && ControlForm() != nullptr && ControlForm()->Visible) {
        Tqo_ControlForm& bar = *ControlForm();
        switch (key) {
            case platform::VK_PRIOR: bar.FirstShortcutPage(); return;
            case platform::VK_NEXT: bar.LastShortcutPage(); return;
            case platform::VK_LEFT: bar.PrevShortcutPage(); return;
            case platform::VK_RIGHT: bar.NextShortcutPage(); return;
            case platform::VK_UP: bar.PrevCommandPage(); return;
            case platform::VK_DOWN: bar.NextCommandPage(); return;
            default: break;
        }
    }
    if (key == platform::VK_DELETE && NoteForm() != nullptr) NoteForm()->ClearClick();
}

namespace {
// The lowest layer: the game windows' hot keys and the keys nothing above took.
class GameWindowKeysLayer final : public InputLayer {
public:
    bool HotKey(uint16_t& key, uint32_t shift) override { return GameWindowHotKey(key, shift); }
    bool GameKeyDown(uint16_t& key, uint32_t shift) override {
        GameWindowKeyDown(key, shift);
        return true;
    }
    bool CtrlHeld(bool held) override {
        if (ControlForm() != nullptr) ControlForm()->CtrlHeld = held ? 1 : 0;
        return true;
    }
    bool HasScene() const override { return SceneCtrl() != nullptr; }
};
}  // namespace

void InstallGameWindowKeys() {
    static GameWindowKeysLayer layer;
    InputLayers().Push(InputRank::GameWindows, layer);
}

}  // namespace qc
