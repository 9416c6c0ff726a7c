#include "ui/mouse_routing.h"

#include "base/single_state.h"
#include "ui/b_combobox.h"
#include "ui/input_layers.h"
#include "ui/key_routing.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "ui/qo_element.h"
#include "ui/qo_form.h"
#include "ui/qo_scroll.h"
#include "ui/routing_hooks.h"

namespace qc {

namespace {
InputWorld FrameworkWorld;
}  // namespace

// The single instances of this unit, owned by the state store of the context in use.
struct UiMouseRoutingInstances {
    InputWorld* RoutingWorld = &FrameworkWorld;
};

InputWorld*& RoutingWorld() { return Instance<UiMouseRoutingInstances>().RoutingWorld; }

LinksSlot<CampWindowLinks>& CampWindowSlot() {
    static LinksSlot<CampWindowLinks> slot;
    return slot;
}

LinksSlot<CampButtonCursorLinks>& CampButtonCursorSlot() {
    static LinksSlot<CampButtonCursorLinks> slot;
    return slot;
}

int32_t InputWorld::SceneMode() {
    return 0;
}
bool InputWorld::ActionClick(int32_t, uint32_t, int32_t, int32_t) {
    return false;
}
void InputWorld::PressQuestionButton() {}
bool InputWorld::WorkPress(int32_t, uint32_t, int32_t, int32_t) {
    return false;
}
ByteString InputWorld::ClipboardText() {
    return {};
}
Tqo_GrBasic* InputWorld::ChatEditor() {
    return nullptr;
}
Tqo_GrBasic* InputWorld::WorldMap() {
    return nullptr;
}
Tqo_GrBasic* InputWorld::MazeMap() {
    return nullptr;
}
Tqo_GrBasic* InputWorld::MallMap() {
    return nullptr;
}
bool InputWorld::IsGameMaster() {
    return false;
}
int32_t InputWorld::OwnCharacterId() {
    return 0;
}
void InputWorld::QueueMessage(const ByteString&) {}
void InputWorld::Note(const ByteString&, uint8_t) {}

namespace {

constexpr int32_t kMiniGameSceneMode = 3;

bool InBattle() { return InputLayers().Any(&InputLayer::InBattle); }

using Stage = RoutingHooks::Stage;

Stage CurrentStage() { return InputHooks() != nullptr ? InputHooks()->CurrentStage() : Stage::None; }

// The routers run only while a stage controller exists and is not closing.
bool RoutingLive() {
    const Stage s = CurrentStage();
    return s != Stage::None && s != Stage::Closing;
}

void HideNow(Tqo_MenuHandler& h, Tqo_GrBasic* window) {
    window->SetVisible(false);
    h.CancelShow(window);
}

// A press on a scrolling list's arrow or thumb: the thumb takes the focus so that the
// moves drag it and its release ends the drag; the held bits are set and the button takes
// the press.
void PressListScroll(Tqo_MenuHandler& h, Tqo_GrBasic* button, Tqo_GrBasic* thumb, uint32_t shift, int32_t x, int32_t y) {
    if (button == thumb) h.SetFocus(button);
    h.ButtonState |= 1 | 2;
    if (h.Focused != nullptr) button->MouseDown(shift, x, y);
}

// Step 3: the open pop-up. True when the press was taken.
bool RoutePopup(Tqo_MenuHandler& h, int32_t button, uint32_t shift, int32_t x, int32_t y) {
    Tqo_GrBasic* const popup = h.Popup;
    if (popup == nullptr) return false;
    if (dynamic_cast<TB_SelectForm*>(popup) != nullptr) {
        RouteSelectFormClick(button, shift, x, y);
        return true;
    }
    Tqo_GrBasic* const hovered = h.HoveredElement();
    auto* const form = dynamic_cast<Tqo_PopForm*>(popup);
    // The ranking pop-up: every press closes it; a left one reaches it, none goes on.
    if (form != nullptr && form->TakesEveryPress()) {
        HideNow(h, popup);
        if (button == 0) popup->MouseDown(shift, x, y);
        h.Popup = nullptr;
        return true;
    }
    // A look-up list: a press on one of its scroll buttons keeps it open, and the third is
    // its thumb. The button takes the press once and the routing stops there, as for a
    // press on the list itself: going on would hand the focused element the same press a
    // second time.
    const std::array<Tqo_GrBasic*, 3> scroll = form != nullptr ? form->LookUpScrollButtons() : std::array<Tqo_GrBasic*, 3>{};
    if (hovered != nullptr && scroll[0] != nullptr && (hovered == scroll[0] || hovered == scroll[1] || hovered == scroll[2])) {
        PressListScroll(h, hovered, scroll[2], shift, x, y);
        return true;
    }
    if (hovered != nullptr && hovered != popup && hovered->Parent == popup) {
        if (button == 0) {
            hovered->MouseDown(shift, x, y);
            return true;
        }
        return false;  // a right press on a child goes on to the scrolling pop-up
    }
    HideNow(h, popup);
    if (hovered == popup) {
        if (button == 0) popup->MouseDown(shift, x, y);
        h.Popup = nullptr;
        return true;
    }
    h.Popup = nullptr;
    return false;
}

// Step 4: the scrolling pop-up. True when the press was taken.
bool RoutePopForm(Tqo_MenuHandler& h, int32_t button, uint32_t shift, int32_t x, int32_t y) {
    Tqo_GrBasic* const popForm = h.PopForm;
    if (popForm == nullptr) return false;
    Tqo_GrBasic* const hovered = h.HoveredElement();
    auto* list = dynamic_cast<TMav_PopForm*>(popForm);
    const bool onScroll = list != nullptr && hovered != nullptr &&
                          (hovered == list->UpButton || hovered == list->DownButton || hovered == list->Thumb);
    if (button == 0 && onScroll) {
        PressListScroll(h, hovered, list->Thumb, shift, x, y);
        return true;
    }
    if (button == 0) {
        HideNow(h, popForm);
        if (hovered == popForm) popForm->MouseDown(shift, x, y);
    }
    h.PopForm = nullptr;
    return false;
}

}  // namespace

void Tqo_MenuHandler::ClickWithPopup(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    Tqo_MenuHandler& h = *this;
    if (Tqo_GrBasic* const popup = h.Popup; popup != nullptr) {
        HideNow(h, popup);
        h.Popup = nullptr;
        if (h.HoveredElement() == popup) {
            if (button == 0) popup->MouseDown(shift, x, y);
            return;
        }
    }
    if ((h.ButtonState & 4) != 0) return;
    h.FocusHovered();
    h.ButtonState |= 1 | 2;
    if (h.Focused != nullptr) h.Focused->MouseDown(shift, x, y);
}

bool ActionClick(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    if (GameCursor() != nullptr && GameCursor()->Locked) {
        RoutingWorld()->PressQuestionButton();
        return true;
    }
    return RoutingWorld()->ActionClick(button, shift, x, y);
}

void Tqo_MenuHandler::MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    if (!RoutingLive()) return;
    Tqo_MenuHandler& h = *this;
    RoutingHooks& hooks = *InputHooks();
    if (hooks.CurrentStage() == Stage::Intro) {
        hooks.LeaveIntro();
        return;
    }
    // Special scene modes, the battle menu and the builders see the press first.
    if (InputLayers().Take(&InputLayer::SceneMouseDown, button, shift, x, y)) return;
    // What a running mini-game leaves goes to the windows alone.
    if (RoutingWorld()->SceneMode() == kMiniGameSceneMode) {
        ClickWithPopup(button, shift, x, y);
        return;
    }
    if (RoutePopup(h, button, shift, x, y)) return;
    if (RoutePopForm(h, button, shift, x, y)) return;
    // A modal window blocks presses on other windows' elements (the map still gets them).
    Tqo_GrBasic* const hoveredElement = h.HoveredElement();
    if (h.ModalFlag && h.ModalWindow != nullptr && hoveredElement != nullptr && !h.ModalWindow->Contains(hoveredElement))
        return;
    Tqo_Cursor* const cursor = GameCursor();
    const bool practiceOpen = hooks.PracticeOpen();
    if (cursor != nullptr && cursor->ActionMode && cursor->CursorKind != 1 && cursor->CursorKind != 2 && practiceOpen &&
        cursor->CursorNumber == 45) {
        if (!ActionClick(button, shift, x, y)) hooks.EndPracticeAction();
        return;
    }
    if (cursor != nullptr && cursor->ActionMode && cursor->CursorKind != 3) {
        ActionClick(button, shift, x, y);
        return;
    }
    // Work that needs no tool check (work kind 4) under way in a busy scene: a press marks
    // the own character's work state 3. The state is only stored; no rule says how it
    // would be reported.
    if (cursor != nullptr && cursor->WorkKind == 4 && cursor->Services->SceneBusy()) cursor->Services->SetOwnWorkState(3);
    if (button == 2) return;
    if (cursor != nullptr && cursor->PickArmed) {
        cursor->PickArmed = false;
        if (button == 0) cursor->PickClick(x, y);
        else cursor->PickCancel();
        const bool goOn = cursor->CursorNumber == 63 && !InputLayers().Any(&InputLayer::IsWorldItem, h.Hovered);
        if (!goOn) return;
        cursor->SetCursor(0);
    }
    // While the practice window is open only it, its buttons and the chat-channel button
    // take presses, unless the message box or the question dialog asks something; while
    // the cross-server camp window is open, likewise with that window and its buttons,
    // and the text prompt lets presses through too.
    if (cursor == nullptr || cursor->CursorKind < 1 || cursor->CursorKind > 3) {
        Tqo_GrBasic* const hovered = h.HoveredElement();
        const bool onChannel = hovered != nullptr && hooks.IsChatChannelButton(hovered);
        if (practiceOpen) {
            const bool onPractice = hovered != nullptr && hooks.IsPracticeElement(hovered);
            if (!onPractice && !onChannel && !hooks.DialogAsks()) return;
        } else if (CampWindowLinks& camp = CampWindowSlot().Get(); camp.Open()) {
            const bool onCamp = hovered != nullptr && camp.IsCampElement(hovered);
            if (!onCamp && !onChannel && !hooks.DialogAsks() && !hooks.PromptVisible()) return;
        }
    }
    if (RoutingWorld()->WorkPress(button, shift, x, y)) return;
    if (button == 0) {
        if ((h.ButtonState & 4) != 0) return;
        h.FocusHovered();
        h.ButtonState |= 1 | 2;
        // Walking: only on the game surface of the game stage, and not in the first 250 ms
        // after a battle ended (that click belonged to the battle).
        auto walk = [&] {
            const bool inside = x >= 0 && y >= 0 && x < 800 && y < 600;
            if (hooks.CurrentStage() == Stage::Game && inside && TickPassed(UiTick(), h.BattleEndTime, 250))
                InputLayers().Take(&InputLayer::Walk, shift, x, y);
        };
        if (h.Focused != nullptr) {
            h.Focused->MouseDown(shift, x, y);
        } else if (h.Hovered != nullptr) {
            // An object that takes no press here (the own avatar on foot, a horse while the
            // scene is busy, an actor without the attack cursor ...) counts as nothing
            // clickable: the press walks as on empty ground.
            if (!InputLayers().Take(&InputLayer::ClickWorldObject, h.Hovered, shift, x, y) && !h.ModalFlag) walk();
        } else if (!h.ModalFlag) {
            walk();
        }
    } else if (button == 1) {
        if ((h.ButtonState & 2) != 0) return;
        h.ButtonState |= 4;
        Tqo_GrBasic* const hovered = h.HoveredElement();
        if (hovered != nullptr) {
            hovered->RightMouseDown(shift, x, y);
        } else if (h.Hovered != nullptr) {
            // House modules and horses answer a right press; any other object (a child
            // companion among them: its right press has no action of its own) takes none.
            InputLayers().Take(&InputLayer::RightClickWorldObject, h.Hovered, shift, x, y);
        } else if (cursor != nullptr) {
            cursor->ResumeAction();
        }
        if (dynamic_cast<Tqo_Editor*>(hovered) != nullptr) {
            const ByteString text = RoutingWorld()->ClipboardText();
            if (auto* chat = dynamic_cast<Tqo_Editor*>(RoutingWorld()->ChatEditor()); chat != nullptr && !text.empty()) {
                for (char c : text) chat->InputChar(static_cast<uint8_t>(c));
                return;
            }
        }
    }
    // A click on a map that a key opened closes it.
    Tqo_GrBasic* const hovered = h.HoveredElement();
    Tqo_GrBasic* const worldMap = h.MapByKey ? RoutingWorld()->WorldMap() : nullptr;
    Tqo_GrBasic* const mallMap = h.MapByKey ? RoutingWorld()->MallMap() : nullptr;
    if (h.MapByKey && hovered != nullptr && (hovered == worldMap || hovered == mallMap)) {
        h.MapByKey = false;
        if (worldMap != nullptr) h.HideLater(worldMap);
        return;
    }
    Tqo_GrBasic* const mazeMap = h.MazeMapByKey ? RoutingWorld()->MazeMap() : nullptr;
    if (h.MazeMapByKey && hovered != nullptr && hovered == mazeMap) {
        h.MazeMapByKey = false;
        h.HideLater(mazeMap);
        return;
    }
    if (!h.ModalFlag && InputLayers().Take(&InputLayer::BuilderPress, button, shift, x, y)) return;
    if (h.Hovered != nullptr) return;
    InputLayers().Take(&InputLayer::GroundPress, button, shift, x, y);
}

void Tqo_MenuHandler::MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    if (!RoutingLive()) return;
    Tqo_MenuHandler& h = *this;
    if (InputLayers().Take(&InputLayer::SceneMouseUp, button, shift, x, y)) {
        if (button == 1) h.ButtonState &= static_cast<uint8_t>(~4u);
        return;
    }
    Tqo_Cursor* const cursor = GameCursor();
    if (cursor != nullptr && cursor->ActionMode) {
        if (button == 0) h.ButtonState &= static_cast<uint8_t>(~2u);
        if (button == 1) h.ButtonState &= static_cast<uint8_t>(~4u);
        return;
    }
    if (button == 1) {
        h.ButtonState &= static_cast<uint8_t>(~4u);
        if ((h.ButtonState & 2) != 0) return;
        if (h.DragSource != nullptr) {
            h.DragSource->RightMouseUp(shift, x, y);
            return;
        }
        if (h.Focused != nullptr) h.Focused->RightMouseUp(shift, x, y);
    } else if (button == 0) {
        h.ButtonState &= static_cast<uint8_t>(~3u);
        if ((h.ButtonState & 4) != 0) return;
        if (cursor != nullptr && cursor->Holding && cursor->CarriedObject != nullptr) {
            cursor->Services->PutDownCarried(x, y);
            return;
        }
        if (h.DragSource != nullptr) {
            h.DragSource->MouseUp(shift, x, y);
            return;
        }
        if (h.Focused != nullptr) {
            h.Focused->MouseUp(shift, x, y);
            return;
        }
    }
    if (h.Hovered == nullptr) InputLayers().Take(&InputLayer::GroundRelease, button, shift, x, y);
}

void Tqo_MenuHandler::MouseMove(uint32_t shift, int32_t x, int32_t y) {
    Tqo_MenuHandler& h = *this;
    h.SetMousePos(x, y);
    if (InputLayers().Take(&InputLayer::SceneMouseMove, shift, x, y)) return;
    if (!RoutingLive()) return;
    if ((h.ButtonState & 1) != 0) {
        if (h.Focused != nullptr) h.Focused->MouseDrag(shift, x, y);
        return;
    }
    // The battle menu and the battle screen took the move with the scene modes above.
    if (InBattle() || !InputLayers().Any(&InputLayer::HasScene)) return;
    if (auto* button = dynamic_cast<Tqo_Button*>(h.HoveredElement()); button != nullptr)
        CampButtonCursorSlot().Get().ButtonHovered(button);
}

void Tqo_MenuHandler::DblClick() {
    if (!RoutingLive()) return;
    Tqo_MenuHandler& h = *this;
    if (h.ModalFlag) {
        Tqo_GrBasic* const hovered = h.HoveredElement();
        if (hovered != nullptr && h.ModalWindow != nullptr && h.ModalWindow->Contains(hovered)) hovered->DblClick();
        return;
    }
    if (h.Focused != nullptr) h.Focused->DblClick();
    if (InBattle()) {
        InputLayers().Take(&InputLayer::BattleDblClick);
        return;
    }
    // Of the map's objects only a follower answers a double click; on any other nothing happens.
    if (h.Hovered != nullptr) InputLayers().Take(&InputLayer::DblClickObject, h.Hovered);
}

}  // namespace qc
