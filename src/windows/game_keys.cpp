#include "windows/game_keys.h"

#include "core/war_screen_link.h"
#include "core/client_context.h"
#include "core/debug_account.h"
#include "base/game_tick.h"
#include "core/game_set.h"
#include "core/settings_ini.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "core/services/own_character_service.h"
#include "core/services/text_prompt_service.h"
#include "world/qo_role.h"
#include "ui/key_routing.h"
#include "ui/input_layers.h"
#include "ui/menu_handler.h"
#include "ui/mouse_routing.h"
#include "ui/qo_cursor.h"
#include "ui/routing_hooks.h"
#include "windows/helper_form.h"
#include "windows/mav_drillwugon.h"
#include "windows/qo_shortcutimage.h"
#include "windows/qo_sysbutton.h"
#include "windows/qo_tagbutton.h"
#include "windows/ship_window_links.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"
#include "windows/rud_mapform.h"
#include "windows/windows_module.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/role_actions.h"

namespace qc {

namespace {

bool InGameStage() { return InputHooks() != nullptr && InputHooks()->CurrentStage() == RoutingHooks::Stage::Game; }

bool Modal() { return MenuHandler() != nullptr && MenuHandler()->ModalFlag; }

// F1 to F8 press the bar's command slots 1 to 8. The porter and transport commands work
// whatever the cursor does; the others only on a free cursor with nothing modal. The
// shown ship control window takes every key, its F1 to F6 commands among them: the keys
// go on to it.
bool PressCommandSlotKey(uint16_t key) {
    if (key < platform::VK_F1 || key >= platform::VK_F1 + 8) return false;
    if (const Tqo_GrBasic* ship = InputLayers().KeyWindow(); ship != nullptr && ship->Visible) return false;
    Tqo_ControlForm* bar = ControlForm();
    Tqo_TagButton* slot = bar != nullptr ? bar->CommandSlots[static_cast<std::size_t>(key - platform::VK_F1)] : nullptr;
    if (slot == nullptr) return true;
    const bool always = slot->CommandId == 1010 || slot->CommandId == 2024;
    const Tqo_Cursor* cursor = GameCursor();
    const bool free = cursor == nullptr || (!cursor->PickArmed && !cursor->ActionMode && cursor->CursorNumber != 22);
    if (always || (free && !Modal() && bar->Visible)) slot->MouseDown(0, 0, 0);
    return true;
}

// Alt+1 to Alt+8 use the item of the bar's shortcut slots 1 to 8 (their right press).
bool UseItemSlotKey(uint16_t key, bool alt) {
    if (!alt || key < '1' || key > '8' || !InGameStage()) return false;
    Tqo_ControlForm* bar = ControlForm();
    if (bar == nullptr || !bar->Visible) return false;
    Tqo_ShortCutImage* slot = bar->ItemSlots[static_cast<std::size_t>(key - '1')];
    const int32_t x = MenuHandler() != nullptr ? MenuHandler()->MouseX : 0;
    const int32_t y = MenuHandler() != nullptr ? MenuHandler()->MouseY : 0;
    if (slot != nullptr) slot->RightMouseDown(0, x, y);
    return true;
}

// Ctrl+1 to Ctrl+5 press system buttons 1 to 5, outside a battle and the practice window.
bool PressSystemButtonKey(uint16_t key, bool ctrl) {
    if (!ctrl || key < '1' || key > '5') return false;
    if (Context().Battle().InBattle() || (Mav_DrillWugon() != nullptr && Mav_DrillWugon()->Visible) || Modal())
        return false;
    if (WindowsModule* windows = Context().FindModule<WindowsModule>()) windows->SysBar().Press(key - '1');
    return true;
}

// Alt+J in scene mode 0 outside a battle, for an own avatar on foot without an escort cart
// and with a free cursor: the flight mode (the next press on the map is where the own
// character leaps) when it wears the flight boots or the flight charm or has more than 4
// internal energy; otherwise the note. False when the key is not this one's.
bool FlightKey() {
    ClientContext& c = Context();
    if (c.Scene().SceneMode() != 0 || c.Battle().InBattle() || Modal() || ManManager() == nullptr) return false;
    const Tqo_Man* own = ManManager()->OwnAvatar();
    if (own == nullptr || own->EscortCart != nullptr || own->Aboard != 0) return false;
    if (GameCursor() != nullptr && GameCursor()->PickArmed) return false;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || role->IsBusy()) return false;
    // Item ids are kept in 16 bits; 45307 lies above the signed range.
    const bool worn = static_cast<uint16_t>(role->EquipSlots[3].ItemId) == 45307 || role->EquipSlots[9].ItemId == 26099;
    if (worn || role->Neili > 4) {
        ManManager()->FlightMode = 1;
        if (MenuHandler() != nullptr && ControlForm() != nullptr) MenuHandler()->SetFocus(ControlForm());
    } else {
        c.MessageLog().AddNote("内力不足", 0);
    }
    return true;
}

// The game master's own character numbers that may jump (F10) and run events (F11).
bool MayJumpAndRunEvents() {
    OwnCharacterService& own = Context().OwnCharacter();
    if (!own.IsGameMaster()) return false;
    const int32_t id = own.OwnId();
    return id < 1101 || (id >= 2750001 && id <= 2750005);
}

// F10, F11, End and Home of a game master; true when the key's routing stops here.
bool GameMasterPromptKey(uint16_t key) {
    ClientContext& c = Context();
    if (key == platform::VK_F1 + 9 && SceneCtrl() != nullptr && MayJumpAndRunEvents()) {
        c.TextPrompt().Prompt(0, "场景号码-X-Y", [](bool ok, const ByteString& text) {
            if (SceneCtrl() != nullptr) SceneCtrl()->OnJumpPrompt(ok, text);
        });
        return true;
    }
    if (key == platform::VK_F1 + 10 && SceneCtrl() != nullptr && MayJumpAndRunEvents()) {
        c.TextPrompt().Prompt(0, "EvtNO:", [](bool ok, const ByteString& text) {
            if (ok && RudEventPack() != nullptr) RudEventPack()->RunEventByNumber(text);
        });
        // In a battle the key goes on to the battle screen.
        return !c.Battle().InBattle();
    }
    // End and Home: only the developers' characters; the key goes on afterwards.
    if ((key == platform::VK_END || key == platform::VK_HOME) && c.OwnCharacter().IsGameMaster() &&
        IsDeveloperCharacter(c.OwnCharacter().OwnId()) && !c.Battle().InBattle()) {
        if (key == platform::VK_END) {
            c.TextPrompt().Prompt(0, "总坛场景-秒数", [](bool ok, const ByteString& text) {
                if (SceneCtrl() != nullptr) SceneCtrl()->ParseMenuPoint(ok, text);
            });
        } else if (MsgSender() != nullptr) {
            SendCode149Request(*MsgSender());
        }
    }
    return false;
}

// Z while the debug switch is on, for a developer's character with a scene: the debug
// prompt "EvtNO:" runs that event of the map (which checks the switch and the character
// again, and runs only in a build made with the developer option).
bool DebugEventKey(uint16_t key, bool alt, bool ctrl) {
    if (key != 'Z' || alt || ctrl || SceneCtrl() == nullptr || DebugDisplayFlag() == 0 ||
        !IsDeveloperCharacter(Context().OwnCharacter().OwnId()))
        return false;
    Context().TextPrompt().Prompt(0, "EvtNO:", [](bool ok, const ByteString& text) {
        if (ok && RudEventPack() != nullptr) RudEventPack()->RunDebugEvent(text);
    });
    return true;
}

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
    // F12 toggles the auto-play helper's window; a game master's also reads the settings
    // file again.
    if (key == platform::VK_F12 && !alt && !ctrl && InGameStage()) {
        if (Context().OwnCharacter().IsGameMaster()) ReadSettingIni();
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
    if (alt && key == 'J' && FlightKey()) return true;
    if (GameMasterPromptKey(key)) return true;
    if (DebugEventKey(key, alt, ctrl)) return true;
    return PressCommandSlotKey(key) || UseItemSlotKey(key, alt) || PressSystemButtonKey(key, ctrl);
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
    // The arrow keys scroll the map camera (up 3, down 1, left 4, right 2) while option 89
    // of the role's settings is on; releasing one stops it. Not while the own character
    // rides a cart (a ride id below 500): the cart's inside does not scroll.
    const bool inCart = OwnRole() != nullptr && OwnRole()->IsBusy() && OwnRole()->RideId < 500;
    if (key >= platform::VK_LEFT && key <= platform::VK_DOWN && MapCtrl() != nullptr && !inCart) {
        static constexpr int32_t kDirection[] = {4, 3, 2, 1};  // left, up, right, down
        const bool on = GameSet() != nullptr && GameSet()->Options[89] != 0;
        MapCtrl()->ScrollDirection = on ? kDirection[key - platform::VK_LEFT] : 0;
    }
    if (key == platform::VK_DELETE && NoteForm() != nullptr) NoteForm()->ClearClick();
}

void GameWindowKeyUp(uint16_t key) {
    if (key >= platform::VK_LEFT && key <= platform::VK_DOWN && MapCtrl() != nullptr) MapCtrl()->ScrollDirection = 0;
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
    bool GameKeyUp(uint16_t& key, uint32_t) override {
        GameWindowKeyUp(key);
        return true;
    }
    bool CtrlHeld(bool held) override {
        if (ControlForm() != nullptr) ControlForm()->CtrlHeld = held ? 1 : 0;
        return true;
    }
    bool HasScene() const override { return SceneCtrl() != nullptr; }
};
}  // namespace

namespace {
// A press on another character on the map with option 77 of the role's settings on makes
// it the chat partner (of the shown ship control window, else of the war screen while the
// control bar is hidden, else of the shown control bar) instead of walking there. A
// press on the own avatar, or with the option off, walks as on empty ground.
class CharacterClickLayer final : public InputLayer {
public:
    bool Walk(uint32_t, int32_t x, int32_t y) override {
        if (GameSet() == nullptr || GameSet()->Options[77] == 0) return false;
        const Tqo_Man* man = CharacterUnderPoint(x, y);
        if (man == nullptr || (ManManager() != nullptr && man == ManManager()->OwnAvatar())) return false;
        // The shown ship control window first, then the war screen while the bar is hidden,
        // then the shown bar.
        if (ShipWindows().Get().TakeTalkTarget(man->Id)) return true;
        const bool barShown = ControlForm() != nullptr && ControlForm()->Visible;
        if (!barShown && WarScreen().Get().TakeTalkerId(man->Id)) return true;
        if (barShown) ControlForm()->SetTalkTarget(man->Id);
        return true;
    }
};
}  // namespace

void InstallGameWindowKeys() {
    static GameWindowKeysLayer layer;
    InputLayers().Push(InputRank::GameWindows, layer);
    static CharacterClickLayer characters;
    InputLayers().Push(InputRank::Characters, characters);
}

}  // namespace qc
