/*
 * Answers the input routers' questions about the stage and the windows, and passes their commands
 * on. Each call looks the session or window up again, and a missing one counts as closed, as no
 * match or as nothing to do, so the routers may ask before the windows are made.
 */
#include "windows/game_routing_hooks.h"

#include "core/stage_session.h"
#include "ui/qo_button.h"
#include "windows/mav_drillwugon.h"
#include "windows/qo_controlform.h"
#include "windows/qo_messageform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"

namespace qc {

RoutingHooks::Stage GameRoutingHooks::CurrentStage() const {
    if (CurrentSession() == nullptr) return Stage::None;
    switch (CurrentSession()->CurrentStage) {
        case StageSession::kIntro: return Stage::Intro;
        case StageSession::kLogin: return Stage::Login;
        case StageSession::kNewRole: return Stage::NewRole;
        case StageSession::kGame: return Stage::Game;
        // Any other stage value counts as closing; None is kept for having no session at all.
        default: return Stage::Closing;
    }
}

void GameRoutingHooks::LeaveIntro() {
    if (CurrentSession() != nullptr) CurrentSession()->LeaveStage();
}

void GameRoutingHooks::RequestClose() {
    // Only raises the flag; unlike LeaveIntro, it does not leave the stage itself.
    if (CurrentSession() != nullptr) CurrentSession()->AltF4Flag = 1;
}

bool GameRoutingHooks::PracticeOpen() const { return Mav_DrillWugon() != nullptr && Mav_DrillWugon()->Visible; }

bool GameRoutingHooks::IsPracticeElement(const Tqo_GrBasic* element) const {
    // A null element is refused first, since it would otherwise equal a Thumb that is null.
    if (Mav_DrillWugon() == nullptr || element == nullptr) return false;
    if (element == Mav_DrillWugon()) return true;
    for (const Tqo_Button* b : Mav_DrillWugon()->Buttons)
        if (b != nullptr && element == b) return true;
    return element == Mav_DrillWugon()->Thumb;
}

void GameRoutingHooks::EndPracticeAction() {
    // Only marks the action as done; closing the window is left to ClosePractice.
    if (Mav_DrillWugon() != nullptr) Mav_DrillWugon()->Done = true;
}

void GameRoutingHooks::ClosePractice() {
    if (Mav_DrillWugon() != nullptr) Mav_DrillWugon()->Close();
}

bool GameRoutingHooks::DialogAsks() const {
    return (MessageForm() != nullptr && MessageForm()->Visible) || (OKCancelForm() != nullptr && OKCancelForm()->Visible);
}

bool GameRoutingHooks::IsChatChannelButton(const Tqo_GrBasic* element) const {
    return element != nullptr && ControlForm() != nullptr && element == ControlForm()->ChannelButton;
}

bool GameRoutingHooks::PromptVisible() const { return TextInputForm() != nullptr && TextInputForm()->Visible; }

}  // namespace qc
