// What the input routers need from the parts above the window framework: the stage
// controller and the practice window and dialogs whose state changes how a press is
// routed. The framework owns this interface; the program installs the implementation
// that knows those parts (and tests install their own). With none installed the routers
// act as without a stage controller: they route nothing.
#pragma once

#include <cstdint>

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
};

// The hooks of this run; null before the program (or a test) installs them.
RoutingHooks*& InputHooks();

}  // namespace qc
