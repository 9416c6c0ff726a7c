#include "ui/menu_handler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>

#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "base/diag.h"
#include "base/errors.h"
#include "platform/files.h"
#include "base/game_tick.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"
#include "ui/qo_scroll.h"
#include "ui/routing_hooks.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct UiMenuHandlerInstances {
    Tqo_MenuHandler* MenuHandler = nullptr;
    RoutingHooks* InputHooks = nullptr;
};

Tqo_MenuHandler*& MenuHandler() { return Instance<UiMenuHandlerInstances>().MenuHandler; }
RoutingHooks*& InputHooks() { return Instance<UiMenuHandlerInstances>().InputHooks; }
LinksSlot<PendingQuestionLinks>& PendingQuestionSlot() {
    static LinksSlot<PendingQuestionLinks> slot;
    return slot;
}

void SetHoverCandidate(Tqo_Element* element) {
    if (MenuHandler() != nullptr) MenuHandler()->HoverCandidate = element;
}

namespace {

// The window element behind a hovered object (null for none or a world object).
Tqo_GrBasic* AsElement(Tqo_Element* e) { return e != nullptr ? e->AsGrBasic() : nullptr; }

}  // namespace

Tqo_MenuHandler::~Tqo_MenuHandler() {
    ShowQueue.clear();
    HideQueue.clear();
    // Windows waiting in the free queue are unregistered and freed. Each destructor calls
    // back into ForgetElement of the global handler, which may be this one: take the
    // queue first so that the walk is over a list nobody else changes.
    std::vector<Tqo_GrBasic*> toFree;
    toFree.swap(FreeQueue);
    for (Tqo_GrBasic* w : toFree) {
        RemoveForm(w);
        delete w;
    }
    while (Windows.Count() > 0) Windows.Delete(Windows.Count() - 1);
    if (MenuHandler() == this) MenuHandler() = nullptr;
}

bool Tqo_MenuHandler::Listed(const std::vector<Tqo_GrBasic*>& list, const Tqo_GrBasic* e) {
    return std::find(list.begin(), list.end(), e) != list.end();
}

void Tqo_MenuHandler::RemoveFrom(std::vector<Tqo_GrBasic*>& list, const Tqo_GrBasic* e) {
    list.erase(std::remove(list.begin(), list.end(), e), list.end());
}

// ---- registration and z-order ----------------------------------------------------------

void Tqo_MenuHandler::AddForm(Tqo_GrBasic* window) {
    // A second registration would draw the window twice and need two removals; it is
    // refused, so a window is listed at most once.
    if (window == nullptr || IsRegistered(window)) return;
    WindowCount = Windows.Add(window) + 1;
}

bool Tqo_MenuHandler::IsRegistered(const Tqo_GrBasic* window) const {
    return Windows.IndexOf(window) >= 0;
}

Tqo_GrBasic* Tqo_MenuHandler::WindowAt(int32_t index) const { return static_cast<Tqo_GrBasic*>(Windows.Items(index)); }

void Tqo_MenuHandler::RemoveForm(Tqo_GrBasic* window) {
    if (window == nullptr || !IsRegistered(window)) return;
    Windows.Remove(window);
    WindowCount = Windows.Count();
    if (Focused != nullptr && window->Contains(Focused)) Focused = nullptr;
    if (Hovered != nullptr && window->Contains(Hovered)) Hovered = nullptr;
    if (PrevHovered != nullptr && window->Contains(PrevHovered)) PrevHovered = nullptr;
}

void Tqo_MenuHandler::SetFormVisible(Tqo_GrBasic* window, bool visible) {
    if (window == nullptr || !IsRegistered(window)) return;
    window->SetVisible(visible);
    if (visible) return;
    if (Focused != nullptr && window->Contains(Focused)) {
        Focused = nullptr;
        window->SetFocused(false);
    }
    if (Hovered == window) Hovered = nullptr;
    if (ModalWindow == window) {
        ModalWindow = nullptr;
        ModalFlag = false;
    }
}

Tqo_GrBasic* Tqo_MenuHandler::TopWindowContaining(const Tqo_Element* element) const {
    // From the top window down.
    for (int32_t i = Windows.Count(); i-- > 0;)
        if (WindowAt(i)->Contains(element)) return WindowAt(i);
    return nullptr;
}

void Tqo_MenuHandler::BringToTop(Tqo_GrBasic* window) {
    // An unregistered window (index -1) is ignored.
    Windows.BringToFront(Windows.IndexOf(window));
}

Tqo_GrBasic* Tqo_MenuHandler::SetFocus(Tqo_GrBasic* element) {
    Tqo_GrBasic* const previous = Focused;
    if (element == Focused) return previous;
    if (Focused != nullptr) Focused->Focused = false;
    if (element != nullptr) {
        if (Tqo_GrBasic* w = TopWindowContaining(element)) {
            w->SetVisible(true);
            BringToTop(w);
            element->Focused = true;
        }
    }
    Focused = element;
    return previous;
}

void Tqo_MenuHandler::FocusHovered() {
    Tqo_GrBasic* const hovered = HoveredElement();
    if (hovered != nullptr && hovered == Focused) return;
    if (Focused != nullptr) Focused->Focused = false;
    if (hovered == nullptr) {
        Focused = nullptr;
        return;
    }
    if (Tqo_GrBasic* w = TopWindowContaining(hovered)) BringToTop(w);
    hovered->Focused = true;
    Focused = hovered;
}

void Tqo_MenuHandler::ResetState() {
    PrevHovered = nullptr;
    Hovered = nullptr;
    HoverCandidate = nullptr;
    if (Focused != nullptr) Focused->Focused = false;
    Focused = nullptr;
    ModalFlag = false;
    ModalWindow = nullptr;
}

// ---- modality ----------------------------------------------------------------------------

Tqo_GrBasic* Tqo_MenuHandler::KeptModalWindow() const {
    if (!ModalFlag || ModalWindow == nullptr) return nullptr;
    const auto* form = dynamic_cast<const Tqo_Form*>(ModalWindow);
    return form != nullptr && form->OnModalReplaced() == ModalReplace::Keep ? ModalWindow : nullptr;
}

void Tqo_MenuHandler::SetModal(bool flag, Tqo_GrBasic* window) {
    // A window that keeps its modality gives it up only itself.
    Tqo_GrBasic* const kept = KeptModalWindow();
    const bool keep = kept != nullptr && window != kept;
    if (ModalFlag && flag && ModalWindow != nullptr) {
        if (auto* old = dynamic_cast<Tqo_Form*>(ModalWindow)) {
            switch (old->OnModalReplaced()) {
                case ModalReplace::Nothing:
                case ModalReplace::Keep: break;
                case ModalReplace::Hide: HideLater(old); break;
                case ModalReplace::HideAndCancel:
                    HideLater(old);
                    old->CancelModal();
                    break;
                case ModalReplace::CancelOnly: old->CancelModal(); break;
            }
        }
    }
    // Runs for every call, also when the flag is clear.
    const auto* form = dynamic_cast<const Tqo_Form*>(window);
    const bool exempt = form != nullptr && form->KeepsPracticeOnModal();
    if (!exempt && PendingQuestionSlot().Get().QuestionMatchesPendingCommand() && InputHooks() != nullptr)
        InputHooks()->ClosePractice();
    if (keep) return;
    ModalFlag = flag;
    ModalWindow = flag ? window : nullptr;
}

// ---- pop-ups -------------------------------------------------------------------------------

void Tqo_MenuHandler::SetPopup(Tqo_GrBasic* element) {
    // The open pop-up is hidden also when it is opened again, so that it comes back
    // through the show queue like any other opening (its hidden state reset, focused).
    if (Popup != nullptr) Popup->SetVisible(false);
    Popup = element;
    if (element != nullptr) ShowLater(element);
}

void Tqo_MenuHandler::SetPopForm(Tqo_GrBasic* form) {
    if (PopForm != nullptr) PopForm->SetVisible(false);
    PopForm = form;
    if (form != nullptr) ShowLater(form);
}

// ---- queues ----------------------------------------------------------------------------------

void Tqo_MenuHandler::ShowLater(Tqo_GrBasic* element) {
    if (element != nullptr && !Listed(ShowQueue, element)) ShowQueue.push_back(element);
}

void Tqo_MenuHandler::HideLater(Tqo_GrBasic* window) {
    if (window != nullptr && !Listed(HideQueue, window)) HideQueue.push_back(window);
}

void Tqo_MenuHandler::FreeLater(Tqo_GrBasic* window) {
    // Queued at most once, so a window asked to be freed twice is freed once.
    if (window != nullptr && !Listed(FreeQueue, window)) FreeQueue.push_back(window);
}

void Tqo_MenuHandler::CloseAndFreeLater(Tqo_GrBasic* window) {
    if (window == nullptr) return;
    if (ModalWindow == window) SetModal(false, window);
    CancelShow(window);
    HideLater(window);
    FreeLater(window);
}

void Tqo_MenuHandler::CancelShow(Tqo_GrBasic* element) { RemoveFrom(ShowQueue, element); }

void Tqo_MenuHandler::CancelHide(Tqo_GrBasic* window) { RemoveFrom(HideQueue, window); }

void Tqo_MenuHandler::ProcessQueues() {
    // The queues are walked by index with a fresh bound each step: an element destroyed
    // by a step leaves every queue (ForgetElement), so no step meets a freed element.
    for (std::size_t i = 0; i < HideQueue.size(); ++i)
        if (HideQueue[i] != nullptr) SetFormVisible(HideQueue[i], false);
    HideQueue.clear();
    for (std::size_t i = 0; i < ShowQueue.size(); ++i) {
        Tqo_GrBasic* e = ShowQueue[i];
        if (e == nullptr) continue;
        SetFocus(e);
        // SetFocus may run the window's own SetVisible: the entry is used only while it is
        // still in its place (a destroyed element has left the queue).
        if (i < ShowQueue.size() && ShowQueue[i] == e) e->SetVisible(true);
    }
    ShowQueue.clear();
    while (!FreeQueue.empty()) {
        Tqo_GrBasic* w = FreeQueue.front();
        FreeQueue.erase(FreeQueue.begin());
        if (w == nullptr) continue;
        RemoveForm(w);
        delete w;
    }
}

// ---- per frame -----------------------------------------------------------------------------

void Tqo_MenuHandler::BeginFrameHover() {
    if (PrevHovered != Hovered && (ButtonState & 1) == 0) {
        // An error of one notification is dropped: the other one and the hand-over below
        // still run, or the same failing notice would come again every frame.
        const auto notify = [](Tqo_GrBasic* element, bool enter) {
            try {
                enter ? element->MouseEnter() : element->MouseLeave();
            } catch (const std::exception& e) {
                LogWarning(std::string(enter ? "mouse enter: " : "mouse leave: ") + e.what());
            }
        };
        if (Tqo_GrBasic* old = AsElement(PrevHovered)) notify(old, false);
        if (Tqo_GrBasic* now = AsElement(Hovered)) notify(now, true);
    }
    PrevHovered = Hovered;
    Hovered = nullptr;
    HoverCandidate = nullptr;
}

void Tqo_MenuHandler::SetHovered(Tqo_Element* element) {
    Hovered = element;
    HoverCandidate = element;
}

void Tqo_MenuHandler::DrawAll() {
    // A window that keeps its modality stays in front of whatever opened after it, for
    // the eye and for the hit test alike.
    if (Tqo_GrBasic* kept = KeptModalWindow()) BringToTop(kept);
    // By index with a fresh bound each step: drawing code may queue but never remove.
    for (int32_t i = 0; i < Windows.Count(); ++i) WindowAt(i)->Draw(*this);
    if (HoverCandidate != nullptr) Hovered = HoverCandidate;
    HoverCandidate = nullptr;
    if (OnWindowsDrawn) OnWindowsDrawn();
    Tqo_GrBasic* const hovered = HoveredElement();
    if (Popup == nullptr && UiTick() - HintStart > 400 && !CursorHoldsSomething() && hovered != nullptr &&
        hovered->ShowHint)
        hovered->DrawHint();
    // The icon of a dragged item slot is drawn once per frame by the cursor's held-icon
    // draw after the windows (the slot sets holding and the shown icon when the drag
    // begins), so it is not drawn here a second time.
    DraggedIcon = 0;
}

void Tqo_MenuHandler::SetMousePos(int32_t x, int32_t y) {
    if (x != MouseX || y != MouseY) HintStart = UiTick();
    MouseX = x;
    MouseY = y;
}

// ---- server labels ---------------------------------------------------------------------------

void Tqo_MenuHandler::FindServerLabel(const ByteString& serverAddress, ByteString& label) const {
    const auto path = ClientPath("server.ini");
    if (!path) throw ReadError();
    const auto text = platform::ReadWholeFile(*path);
    if (!text) throw ReadError();
    std::string_view rest(*text);
    while (!rest.empty()) {
        // One line, ended by CR LF, LF or CR as a text file reader takes it.
        std::size_t end = rest.find_first_of("\r\n");
        std::string_view line = rest.substr(0, end);
        if (end == std::string_view::npos) {
            rest = {};
        } else {
            const std::size_t skip = (rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n') ? 2 : 1;
            rest.remove_prefix(end + skip);
        }
        // The label is the text before the first "*" (empty without one); the key is
        // what follows that "*" up to the next one or the end of the line.
        const std::size_t star = line.find('*');
        const std::string_view name = star == std::string_view::npos ? std::string_view() : line.substr(0, star);
        const std::string_view after = star == std::string_view::npos ? line : line.substr(star + 1);
        const std::string_view key = after.substr(0, after.find('*'));
        if (key == serverAddress) {
            label = ByteString(name);
            return;
        }
    }
}

// ---- forgetting ----------------------------------------------------------------------------------

void Tqo_MenuHandler::ForgetElement(const Tqo_GrBasic* element) {
    if (element == nullptr) return;
    // A window is listed at most once (AddForm refuses a second registration).
    Windows.Remove(element);
    WindowCount = Windows.Count();
    RemoveFrom(ShowQueue, element);
    RemoveFrom(HideQueue, element);
    RemoveFrom(FreeQueue, element);
    if (Popup == element) Popup = nullptr;
    if (PopForm == element) PopForm = nullptr;
    if (Focused == element) Focused = nullptr;
    if (ModalWindow == element) {
        ModalWindow = nullptr;
        ModalFlag = false;
    }
    if (DragSource == element) DragSource = nullptr;
    // Compared as pointers, without a call on the hovered objects: a world object in
    // these slots may already be gone.
    const Tqo_Element* const asElement = element;
    if (Hovered == asElement) Hovered = nullptr;
    if (PrevHovered == asElement) PrevHovered = nullptr;
    if (HoverCandidate == asElement) HoverCandidate = nullptr;
}

}  // namespace qc
