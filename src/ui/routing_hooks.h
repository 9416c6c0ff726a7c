// What the input routers need from the parts above the window framework: the stage
// controller and the practice window and dialogs whose state changes how a press is
// routed. The framework owns this interface; the program installs the implementation
// that knows those parts (and tests install their own). With none installed the routers
// act as without a stage controller: they route nothing.
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class Tqo_GrBasic;

class RoutingHooks {
public:
    enum class Stage : uint8_t { None, Intro, Login, NewRole, Game, Closing };

    virtual ~RoutingHooks() = default;

    // The stage controller's stage (None without a stage controller).
    virtual Stage CurrentStage() const = 0;
    // Leaves the intro picture for the next stage.
    virtual void LeaveIntro() = 0;
    // Alt+F4: the stage controller's close request.
    virtual void RequestClose() = 0;

    // The practice window: whether it is open, whether `element` is it or one of its
    // buttons, ending its current action, and closing it.
    virtual bool PracticeOpen() const = 0;
    virtual bool IsPracticeElement(const Tqo_GrBasic* element) const = 0;
    virtual void EndPracticeAction() = 0;
    virtual void ClosePractice() = 0;

    // Whether the message box or the question dialog is up and asks something.
    virtual bool DialogAsks() const = 0;
    // The control bar's chat-channel button: it stays usable while the practice window or
    // the cross-server camp window holds the presses.
    virtual bool IsChatChannelButton(const Tqo_GrBasic* element) const {
        (void)element;
        return false;
    }
    // Whether the text prompt is shown (besides the dialogs, it lets presses past the
    // cross-server camp window).
    virtual bool PromptVisible() const { return false; }
};

// The cross-server camp window, which holds the presses while it is open: only it, its
// three buttons and the chat-channel button take them. Its owner installs the links; the
// defaults answer that it is not open.
class CampWindowLinks {
public:
    virtual ~CampWindowLinks() = default;
    virtual bool Open() { return false; }
    // Whether `element` is the window or one of its three buttons.
    virtual bool IsCampElement(const Tqo_GrBasic* element) {
        (void)element;
        return false;
    }
};
LinksSlot<CampWindowLinks>& CampWindowSlot();

// The famous-family fight window, whose camp buttons' pointer follows the chosen camp as
// the mouse moves over a button (outside a battle, while a scene exists): its owner
// installs the links; the defaults do nothing.
class CampButtonCursorLinks {
public:
    virtual ~CampButtonCursorLinks() = default;
    virtual void ButtonHovered(Tqo_GrBasic* button) { (void)button; }
};
LinksSlot<CampButtonCursorLinks>& CampButtonCursorSlot();

// The hooks of this run; null before the program (or a test) installs them.
RoutingHooks*& InputHooks();

}  // namespace qc
