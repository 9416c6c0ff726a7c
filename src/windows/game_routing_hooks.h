// The routing hooks of the program: the stage controller, the practice window and the
// two dialogs, as the input routers of the window framework see them.
#pragma once

#include "ui/routing_hooks.h"

namespace qc {

class GameRoutingHooks : public RoutingHooks {
public:
    Stage CurrentStage() const override;
    void LeaveIntro() override;
    void RequestClose() override;
    bool PracticeOpen() const override;
    bool IsPracticeElement(const Tqo_GrBasic* element) const override;
    void EndPracticeAction() override;
    void ClosePractice() override;
    bool DialogAsks() const override;
    bool IsChatChannelButton(const Tqo_GrBasic* element) const override;
    bool PromptVisible() const override;
};

// Installs `hooks` as the routers' hooks for its lifetime and restores the previous ones.
class ScopedRoutingHooks {
public:
    explicit ScopedRoutingHooks(RoutingHooks& hooks) : previous_(InputHooks()) { InputHooks() = &hooks; }
    ~ScopedRoutingHooks() { InputHooks() = previous_; }
    ScopedRoutingHooks(const ScopedRoutingHooks&) = delete;
    ScopedRoutingHooks& operator=(const ScopedRoutingHooks&) = delete;

private:
    RoutingHooks* previous_;
};

}  // namespace qc
