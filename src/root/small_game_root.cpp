#include "root/small_game_root.h"

#include "core/client_context.h"
#include "features/events/quiz_contest.h"
#include "features/housing/zil_homehandle.h"
#include "features/skills/zil_goldstoveform.h"
#include "features/skills/zil_importantmes.h"
#include "games/arcade/arcade_games.h"
#include "games/board/mj_handlers.h"
#include "games/sharks/lix_shark_race.h"
#include "games/sharks/lix_shark_rooms.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_drillwugon.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"
#include "windows/qo_sysbutton.h"
#include "windows/windows_module.h"
#include "world/own_status.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc {

std::unique_ptr<SmallGame> RootSmallGameService::CreateSmallGame(int32_t kind) {
    if (auto table = CreateTableGame(kind)) return table;
    if (auto shark = CreateSharkGame(kind)) return shark;
    return CreateArcadeGame(kind);
}

void RootSmallGameService::SetHudShown(bool shown) {
    // The important notice window is a plain flag until it is built as a window.
    if (ImportantMes()) ImportantMes()->Visible = shown;
    if (WindowsModule* windows = Context().FindModule<WindowsModule>()) windows->SysBar().SetShown(shown);
}

void RootSmallGameService::SetLogDisplayMode(uint8_t mode) {
    if (!NoteForm()) return;
    // The window view belongs to mode 2 alone, as the log's own mode steps set it.
    NoteForm()->DisplayMode = mode;
    NoteForm()->WindowView = mode == 2;
}

void RootSmallGameService::FocusChatLine() {
    if (MenuHandler() && ControlForm() && ControlForm()->ChatEditor) MenuHandler()->SetFocus(ControlForm()->ChatEditor);
}

bool RootSmallGameService::ControlBarVisible() { return ControlForm() && ControlForm()->Visible; }

int32_t RootSmallGameService::OwnSect() { return OwnRole() ? OwnRole()->GetFactionId() : 0; }

bool RootSmallGameService::ResumePracticeWindow(bool& quick) {
    if (!Mav_DrillWugon() || Mav_DrillWugon()->Done) return false;
    if (MenuHandler()) MenuHandler()->ShowLater(Mav_DrillWugon());
    quick = PracticeQuick();
    return true;
}

// Nothing ever sets the practice window's quick state (the window's rules give it no
// setter), so it stays off: drilling runs its full time and its cursor comes back.
bool RootSmallGameService::PracticeQuick() { return false; }

void RootSmallGameService::PressPracticeWindow() {
    TMav_DrillWugon* w = Mav_DrillWugon();
    if (w == nullptr || w->Done) return;
    // The press that selected the line, kept by the window; none before a first selection.
    if (w->PressX != 0 && w->PressY != 0) w->MouseDown(0, w->Left + w->PressX, w->Top + w->PressY);
}

uint8_t RootSmallGameService::OwnAutoWorkState() { return OwnStatus().WorkState; }
uint8_t RootSmallGameService::OwnAutoWorkKind() { return OwnStatus().AutoWorkKind; }
void RootSmallGameService::StartAutoWork(uint8_t mode) { qc::StartAutoWork(mode); }

bool RootSmallGameService::ResumeAlchemyStove() {
    Tzil_GoldStoveForm* stove = GoldStoveForm();
    if (stove == nullptr) return false;
    if (MenuHandler()) MenuHandler()->ShowLater(stove);
    return true;
}

// A game started from the house board: its end ends the board's game as well.
bool RootSmallGameService::ItemGameFlag() { return CommandPanel().ItemGameFlag != 0; }
void RootSmallGameService::ClearItemGameFlag() { CommandPanel().ItemGameFlag = 0; }
bool RootSmallGameService::HouseBoardFlag() { return HomeHandle() != nullptr && HomeHandle()->GameBoardOpen; }

void RootSmallGameService::ClearHouseBoardFlag() {
    if (HomeHandle() != nullptr) HomeHandle()->GameBoardOpen = false;
}

bool RootSmallGameService::SharkRaceMenuShown() {
    const TLix_SharkRaceMenu* list = Lix_SharkRaceMenu();
    return list != nullptr && (list->Visible || (list->RoomWindow != nullptr && list->RoomWindow->Visible));
}

bool RootSmallGameService::QuizWindowExists() { return QuizContestWindow() != nullptr; }

}  // namespace qc
