// The menu handler: the single owner of the game's top-level windows. It keeps them in a
// z-ordered list, knows which element is hovered, focused, dragged, open as a pop-up and
// modal, draws all windows once per frame, and works off the end-of-tick queues (hide,
// show, free) so that a window never leaves the list while input or drawing walks it.
//
// Safety rules of this implementation: a window is registered at most once and queued at
// most once per queue; a destroyed element is forgotten everywhere (lists, queues and
// every slot), so no slot ever refers to a freed element; the lists are walked by index
// with a fresh bound check so that a handler that changes them cannot make the walk read
// past their end.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"
#include "engine/util/containers.h"
#include "ui/qo_element.h"

namespace qc {

class Tqo_Form;

// How a modal window reacts when another modal window replaces it.
enum class ModalReplace : uint8_t {
    Nothing,        // stays as it is
    Hide,           // queued for hiding (the message box)
    HideAndCancel,  // queued for hiding and its cancel operation runs (question dialogs, text prompt)
    CancelOnly,     // only its cancel operation runs (the prompt with look-up list)
    Keep,           // stays modal and in front; the new window opens without modality (the
                    // box that ends the game: hidden, it would leave the player stranded)
};

class Tqo_MenuHandler {
public:
    Tqo_MenuHandler() = default;
    // Frees the windows still waiting in the free queue; registered windows are not
    // freed here (their owners free them).
    ~Tqo_MenuHandler();
    Tqo_MenuHandler(const Tqo_MenuHandler&) = delete;
    Tqo_MenuHandler& operator=(const Tqo_MenuHandler&) = delete;

    // ---- registration and z-order ----
    // Appends the window at the top. A window that is already registered is not listed
    // a second time.
    void AddForm(Tqo_GrBasic* window);
    void RemoveForm(Tqo_GrBasic* window);
    bool IsRegistered(const Tqo_GrBasic* window) const;
    void SetFormVisible(Tqo_GrBasic* window, bool visible);
    Tqo_GrBasic* SetFocus(Tqo_GrBasic* element);
    void FocusHovered();
    void ResetState();
    // Moves a registered window to the top of the list.
    void BringToTop(Tqo_GrBasic* window);

    // ---- modality ----
    void SetModal(bool flag, Tqo_GrBasic* window);
    // The modal window when it is one that keeps its modality (ModalReplace::Keep).
    Tqo_GrBasic* KeptModalWindow() const;

    // ---- pop-ups ----
    void SetPopup(Tqo_GrBasic* element);
    void SetPopForm(Tqo_GrBasic* form);

    // ---- end-of-tick queues (an entry already queued is not queued again) ----
    void ShowLater(Tqo_GrBasic* element);
    void HideLater(Tqo_GrBasic* window);
    // Takes ownership: the window is unregistered and freed at the end of the tick.
    void FreeLater(Tqo_GrBasic* window);
    // The one safe way for a window to close and free itself, also from inside its own
    // handlers: releases the modal state when it is the modal window, queues it for
    // hiding and for freeing at the end of the tick.
    void CloseAndFreeLater(Tqo_GrBasic* window);
    void CancelShow(Tqo_GrBasic* element);
    void CancelHide(Tqo_GrBasic* window);
    void ProcessQueues();

    // ---- per frame ----
    // The hover step at the start of a frame's drawing: when the hovered element changed
    // and the left button is not held, the old one gets MouseLeave and the new one
    // MouseEnter; then hovered becomes previously hovered and hovered is cleared.
    void BeginFrameHover();
    void DrawAll();
    void SetMousePos(int32_t x, int32_t y);
    // Drawing code stores the element under the mouse here; the last writer wins.
    void SetHovered(Tqo_Element* element);

    // ---- other ----
    // The label of `serverAddress` in "server.ini" of the client folder; `label` is left
    // as it was when no line matches. A missing file raises a ReadError.
    void FindServerLabel(const ByteString& serverAddress, ByteString& label) const;

    // ---- input routing (mouse_routing.cpp and key_routing.cpp) ----
    // The main window's input: the stage controller's input events call these.
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y);
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y);
    void MouseMove(uint32_t shift, int32_t x, int32_t y);
    void DblClick();
    // The press routing of a running mini-game, for the presses its game leaves to the
    // windows: an open pop-up closes (a left press on it reaches it and ends there), then
    // the element under the mouse takes the focus and the press.
    void ClickWithPopup(int32_t button, uint32_t shift, int32_t x, int32_t y);
    void KeyDown(uint16_t& key, uint32_t shift);
    void KeyUp(uint16_t& key, uint32_t shift);
    void KeyPress(uint8_t ch);

    // Called by every element's destructor: forgets the element in the window list, the
    // queues and every slot.
    void ForgetElement(const Tqo_GrBasic* element);

    // The hovered object as a window element (null for none or a world object).
    Tqo_GrBasic* HoveredElement() const { return Hovered != nullptr ? Hovered->AsGrBasic() : nullptr; }

    // ---- state ----
    std::vector<Tqo_GrBasic*> ShowQueue;
    std::vector<Tqo_GrBasic*> HideQueue;
    std::vector<Tqo_GrBasic*> FreeQueue;
    Tqo_GrBasic* Popup = nullptr;
    Tqo_GrBasic* PopForm = nullptr;
    Tqo_ZOrderList Windows;  // the registered windows, bottom first (the last is on top)
    uint8_t ButtonState = 0;            // 1 left held, 2 left pending, 4 right pending
    Tqo_Element* PrevHovered = nullptr;
    Tqo_Element* Hovered = nullptr;
    uint32_t HintStart = 0;
    Tqo_GrBasic* Focused = nullptr;
    Tqo_GrBasic* ModalWindow = nullptr;
    Tqo_GrBasic* DragSource = nullptr;
    int32_t WindowCount = 0;
    int32_t MouseX = 0;
    int32_t MouseY = 0;
    bool ModalFlag = false;
    bool MapByKey = false;
    bool MazeMapByKey = false;
    uint32_t BattleEndTime = 0;
    // The two point values that a point prompt fills: a game master's scene number and
    // seconds.
    int32_t GmSceneNumber = 0;
    int32_t GmSeconds = 0;
    struct LastGmFunctionRec {
        ByteString Text;
        int32_t Number1 = 0;
        int32_t Number2 = 0;
        uint8_t Code = 0;
        uint8_t Extra = 0;
    } LastGmFunction;
    int32_t DraggedIcon = 0;

    // While a frame is drawn, drawing code that finds the mouse over its visible pixels
    // stores its element here (as SetHovered does); the last writer wins. DrawAll makes
    // the frame's last candidate the hovered object and clears it.
    Tqo_Element* HoverCandidate = nullptr;

    // Drawn every frame after all windows (the message log's notice line while its
    // window view is off); the message log sets it while it exists.
    Notification OnWindowsDrawn;

private:
    static void RemoveFrom(std::vector<Tqo_GrBasic*>& list, const Tqo_GrBasic* e);
    static bool Listed(const std::vector<Tqo_GrBasic*>& list, const Tqo_GrBasic* e);
    Tqo_GrBasic* TopWindowContaining(const Tqo_Element* element) const;
    // The registered window at a place of the window list (every entry is a window).
    Tqo_GrBasic* WindowAt(int32_t index) const;
};

// The one menu handler; null until the user-interface core creates it.
Tqo_MenuHandler*& MenuHandler();

// Records `element` as the hover candidate of the menu handler (when there is one).
void SetHoverCandidate(Tqo_Element* element);

// Installed by the question dialog and the command panel once they exist: whether the
// value the question dialog hands to its callback is non-zero and equals the command
// panel's pending value. Until then the default logs that it is not built and answers
// false: a modal change never closes the practice window.
class PendingQuestionLinks {
public:
    virtual ~PendingQuestionLinks() = default;
    virtual bool QuestionMatchesPendingCommand() {
        return false;
    }
};
LinksSlot<PendingQuestionLinks>& PendingQuestionSlot();

}  // namespace qc
