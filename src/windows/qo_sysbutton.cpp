/*
 * Draws and runs the control bar's buttons, which slide vertically as one bar and open the game's
 * main windows. Draw advances the slide, paints the button and reports it to the menu handler when
 * the mouse is on an opaque pixel; the mouse methods only set frame state that the next Paint
 * turns into a picture. MouseDown passes its refusals in order before it opens a window and hides
 * the others. Each button keeps its own slide state, so SysButtonBar changes all of them together
 * to keep the bar in one piece.
 */
#include "windows/qo_sysbutton.h"

#include "windows/qo_commandform.h"

#include <cmath>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "windows/qo_infoform.h"
#include "windows/qo_infoform2.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_commandform.h"
#include "windows/qo_itemform.h"
#include "windows/qo_noteform_skill_line.h"
#include "windows/qo_sysform.h"
#include "windows/qo_wugonform.h"
#include "windows/windows_module.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoSysbuttonInstances {
    Tqo_SysButton* InventoryButton = nullptr;
};

// Returns a reference, so callers can also set the pointer through it; it is null until something
// is assigned in the current context.
Tqo_SysButton*& InventoryButton() { return Instance<WindowsQoSysbuttonInstances>().InventoryButton; }

namespace {

constexpr const char* kQuizRunning = "「智力大挑战活动尚未结束」";

struct SysButtonLayout {
    int32_t left, top, width, height;
    const char* simplified;
    const char* other;
};

// Indexed by button tag. The first five stack without gaps, each top being the previous top plus
// its height (183 + 61 = 244), so a changed height means moving every entry below it.
constexpr SysButtonLayout kSysButtons[6] = {
    {756, 0, 44, 61, "yu036", "yu031"},   {756, 61, 44, 61, "yu037", "yu032"},
    {756, 122, 44, 61, "yu038", "yu033"}, {756, 183, 44, 61, "yu039", "yu034"},
    {756, 244, 44, 65, "yu040", "yu035"}, {767, 315, 24, 24, "yu013", "yu013"},
};

constexpr uint32_t kHoverStepMs = 150;

bool IsMerchantBaseFigure(int32_t f) { return (f >= 11 && f <= 18) || (f >= 138 && f <= 145); }

// The maps of the war mode, where the bar is neither drawn nor used.
bool IsWarMap(int32_t map) { return map >= 17011 && map <= 17090; }

void HideWindow(Tqo_GrBasic* window) {
    if (window != nullptr) window->SetVisible(false);
}

// The windows the bar opens (the two character sheets count as one); opening one hides
// the others.
enum BarWindow : uint8_t { kArts = 1, kSheets = 2, kInventory = 4, kPanel = 8, kMenu = 16 };
// The argument is a mask of the windows to leave alone: kInventory (4) hides the arts, sheets,
// panel and menu windows. Leaving a window alone does not show it; the caller does that. Forms
// that do not exist are skipped.
void HideBarWindowsBut(uint8_t shown) {
    if ((shown & kArts) == 0) HideWindow(WugonForm());
    if ((shown & kSheets) == 0) {
        HideWindow(InfoForm());
        HideWindow(InfoForm2());
    }
    if ((shown & kInventory) == 0) HideWindow(ItemForm());
    if ((shown & kPanel) == 0) HideWindow(CommandForm());
    if ((shown & kMenu) == 0) HideWindow(SysForm());
}

// The own avatar shows a martial-art display, or advanced work is in progress: the
// inventory stays shut meanwhile.
bool InventoryBusy() {
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    if (own != nullptr && own->ArtShowKind != 0) return true;
    // The reading counts only when Read returns true; without one the inventory is not held shut
    // by advanced work.
    AdvancedSkillReading work;
    return AdvancedSkillSlot().Get().Read(work) && work.workProgress != 0;
}

}  // namespace

Tqo_SysButton::Tqo_SysButton(int32_t tag) : Tqo_Button(nullptr) {
    Tag = tag;
    // A tag outside 0-5 borrows the place and picture of entry 2 but keeps its own Tag, so
    // MouseDown still treats it by the real number.
    const SysButtonLayout& l = kSysButtons[tag >= 0 && tag < 6 ? tag : 2];
    SetBounds(l.left, l.top, l.width, l.height);
    Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? l.simplified : l.other);
    if (tag == kSlideTag) ExtraPicture = MenuPictureIndex("yu012");
    Visible = true;
    Enabled = true;
}

void Tqo_SysButton::ToggleSlide(uint32_t now) {
    SlideOut = SlideOut ? 0 : 1;
    SlideStart = now;
}

// The elapsed time runs from SlideStart, not from the last step, so the slide speeds up: sliding
// out from 0 with draws at 16, 32 and 48 ms gives moves of 1.28, 2.56 and 3.84 and offsets -1, -3
// and -6. The offset is clamped to the range -kSlideDistance to 0, and the unsigned subtraction
// survives a wrap of the tick counter.
void Tqo_SysButton::StepSlide(uint32_t now) {
    const double moved = static_cast<double>(now - SlideStart) * 0.08;
    if (SlideOut && SlideOffset > -kSlideDistance) {
        const double v = std::trunc(static_cast<double>(SlideOffset) - moved);
        SlideOffset = v < -kSlideDistance ? -kSlideDistance : static_cast<int32_t>(v);
    } else if (!SlideOut && SlideOffset < 0) {
        const double v = std::trunc(static_cast<double>(SlideOffset) + moved);
        SlideOffset = v > 0 ? 0 : static_cast<int32_t>(v);
    }
}

void Tqo_SysButton::Paint() {
    const uint32_t now = TickNow();
    // The pressed frame stays for two paints.
    if (Frame == 2 && ++PaintCount > 1) {
        Frame = 1;
        PaintCount = 0;
    }
    // While hovered, frames 3 to 8 repeat, each held for more than 150 ms. A paint advances one
    // frame at most, so a long pause does not skip frames.
    if (HoverAnimation) {
        if (Frame < 2) {
            Frame = 3;
            HoverTime = now;
        }
        if (now - HoverTime > kHoverStepMs) {
            ++Frame;
            HoverTime = now;
        }
        if (Frame > 8) Frame = 3;
    }
    // Drawn before the button's own picture so that it lies beneath it, and moved by the same
    // SlideOffset.
    if (Tag == kSlideTag && ExtraPicture >= 0)
        DrawMenuPicture(ExtraPicture, Left - 9, Top - 10 + SlideOffset, true);
    // The frames lie side by side in one picture: frame 3 of a 44 wide button is cut from x 132 to
    // 176.
    DrawMenuPictureRect(Picture, Left, Top + SlideOffset,
                        platform::Rect{Frame * Width, 0, Frame * Width + Width, Height}, true);
}

void Tqo_SysButton::Draw(Tqo_MenuHandler& handler) {
    // Not in a battle nor on the war maps: the bar keeps its place there and resumes.
    if (Context().Battle().FightRecord() != nullptr || Context().Battle().InBattle()) return;
    if (IsWarMap(Context().OwnCharacter().MapId())) return;
    // Stepped before the Visible test, so a hidden button keeps pace with the rest of the bar.
    StepSlide(TickNow());
    if (!Visible) return;
    Paint();
    // The slide offset is taken off so the hit area follows the drawn picture, and the opacity
    // test looks in the strip at the frame just painted. Transparent corners therefore do not take
    // the mouse.
    const int32_t x = handler.MouseX - Left, y = handler.MouseY - Top - SlideOffset;
    if (x >= 0 && y >= 0 && x < Width && y < Height && MenuPictureOpaqueAt(Picture, x + Frame * Width, y))
        handler.SetHovered(this);
}

void Tqo_SysButton::MouseEnter() {
    if (Tag == kSlideTag) {
        Frame = 1;
        HoverAnimation = false;
    } else {
        HoverAnimation = true;
    }
}

void Tqo_SysButton::MouseLeave() {
    HoverAnimation = false;
    Frame = 0;
}

void Tqo_SysButton::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    (void)shift, (void)x, (void)y;
    // Set ahead of all refusals, so a refused press still shows the pressed frame.
    Frame = 2;
    PaintCount = 0;
    ClientContext& context = Context();
    // Tags 0 to 3 face the extra refusals below; the menu and slide buttons skip them, except on
    // the four maps where a running quiz stops every button.
    const bool windowButton = Tag >= 0 && Tag <= 3;
    const bool quizMark = OwnRole() != nullptr && OwnRole()->QuizEventMark == 1;
    if (windowButton) {
        if (context.SmallGames().QuizWindowExists() || quizMark) {
            context.MessageLog().AddNote(kQuizRunning, 0);
            return;
        }
        if (context.SmallGames().SharkRaceMenuShown()) return;
    }
    const int32_t map = context.Scene().CurrentMapId();
    if ((map == 1300 || map == 2800 || map == 3300 || map == 8100) && quizMark) {
        context.MessageLog().AddNote(kQuizRunning, 0);
        return;
    }
    if (((map >= 1741 && map <= 1743) || map == 6457) && windowButton) {
        context.MessageLog().AddNote("特殊场景不能使用此指令", 0);
        return;
    }
    if (map == 17004 || IsWarMap(map)) return;
    const bool merchant = IsMerchantBaseFigure(context.OwnCharacter().Hud().baseFigure);
    switch (Tag) {
    case 0:
        if (merchant) {
            context.MessageLog().AddNote("商人,不能使用此指令", 0);
            return;
        }
        if (WugonForm() != nullptr) {
            if (MenuHandler() != nullptr) MenuHandler()->SetFocus(WugonForm());
            WugonForm()->RefreshSkillList();
        }
        HideBarWindowsBut(kArts);
        break;
    case 1:
        if (merchant) {
            if (InfoForm2() != nullptr) {
                if (MenuHandler() != nullptr) MenuHandler()->SetFocus(InfoForm2());
                InfoForm2()->Refresh();
            }
        } else if (InfoForm() != nullptr) {
            if (MenuHandler() != nullptr) MenuHandler()->SetFocus(InfoForm());
            InfoForm()->Refresh();
        }
        HideBarWindowsBut(kSheets);
        break;
    case 2:
        // Returns before any hiding, so a refused inventory press leaves the other bar windows as
        // they were.
        if (ItemForm() == nullptr || CommandPanel().CanOpenInventory == 0 || context.Scene().SceneMode() == 9 ||
            InventoryBusy())
            return;
        HideBarWindowsBut(kInventory);
        ItemForm()->Open();
        break;
    case 3:
        if (CommandForm() != nullptr && MenuHandler() != nullptr) {
            MenuHandler()->SetFormVisible(CommandForm(), true);
            MenuHandler()->SetFocus(CommandForm());
        }
        HideBarWindowsBut(kPanel);
        break;
    case 4:
        if (SysForm() != nullptr && MenuHandler() != nullptr) MenuHandler()->SetFocus(SysForm());
        HideBarWindowsBut(kMenu);
        break;
    case kSlideTag:
        // The toggle goes through the bar rather than this button, since flipping one button alone
        // would pull it away from the others. Frame 0 then drops the pressed look at once.
        if (WindowsModule* windows = context.FindModule<WindowsModule>()) windows->SysBar().ToggleSlide(TickNow());
        Frame = 0;
        break;
    default:
        break;
    }
}

void SysButtonBar::ToggleSlide(uint32_t now) {
    for (Tqo_SysButton* b : Buttons)
        if (b != nullptr) b->ToggleSlide(now);
}

// The first button answers for the whole bar; with no first button there is no state to report.
std::optional<uint8_t> SysButtonBar::SlideOut() const {
    if (Buttons[0] == nullptr) return std::nullopt;
    return Buttons[0]->SlideOut;
}

void SysButtonBar::RestoreSlide(uint8_t storedSlideOut, uint32_t now) {
    for (Tqo_SysButton* b : Buttons)
        if (b != nullptr) b->SlideOut = storedSlideOut ? 0 : 1;
    ToggleSlide(now);
}

// Acts as a mouse press on the button at that array position, with the same refusals. A position
// out of range or an empty place does nothing.
void SysButtonBar::Press(int32_t tag) {
    if (tag < 0 || tag >= static_cast<int32_t>(Buttons.size())) return;
    Tqo_SysButton* b = Buttons[static_cast<size_t>(tag)];
    if (b == nullptr) return;
    const int32_t x = MenuHandler() != nullptr ? MenuHandler()->MouseX : 0;
    const int32_t y = MenuHandler() != nullptr ? MenuHandler()->MouseY : 0;
    b->MouseDown(0, x, y);
}

void SysButtonBar::SetShown(bool shown) {
    if (MenuHandler() == nullptr) return;
    for (Tqo_SysButton* b : Buttons) {
        if (b == nullptr) continue;
        if (shown) MenuHandler()->ShowLater(b);
        else MenuHandler()->HideLater(b);
    }
}

}  // namespace qc
