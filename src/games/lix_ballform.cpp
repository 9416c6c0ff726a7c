/*
 * Runs the two windows of one guessing event. Choosing a sign queues a message and the choice
 * window then frees itself; a draw comes in as a sign through the scene's window table and plays
 * as spin, reveal and hide. Both windows are timed from their own Draw calls by comparing ticks
 * with a stamp, so no stage advances while a window is hidden. Each is reached through a slot in a
 * shared record: the choice window is made anew after a close, while the draw band is kept and
 * started again.
 */
#include "games/lix_ballform.h"

#include <string>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "games/lix_unit.h"
#include "net/qo_comm.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "scene/weather.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/picture_button.h"
#include "ui/qo_button.h"
#include "ui/qo_element.h"
#include "ui/qo_label.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

constexpr uint32_t kCloseDelayMs = 250;
constexpr uint32_t kBallStepMs = 3000;
constexpr uint16_t kPrizeItem = 37915;

const auto kPhrases = TextPointers(ZodiacTreasureNames);

struct GamesZodiacInstances {
    TLix_SelBallForm* Choice = nullptr;
    TLix_BallForm* Draw = nullptr;
};

void ZodiacNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// With no game set the draws count as shown. Reveal and the band's Draw both ask here, so the
// option may change in the middle of a draw.
bool ShowDraws() { return GameSet() == nullptr || GameSet()->ShowDrawsOption != 0; }

}  // namespace

// Signs count from 1 and the table from 0, so sign 12 reads entry 11.
ByteString ZodiacPhrase(int32_t sign) { return sign >= 1 && sign <= 12 ? ByteString(kPhrases[sign - 1]) : ByteString(); }

TLix_SelBallForm*& Lix_SelBallForm() { return Instance<GamesZodiacInstances>().Choice; }
TLix_BallForm*& Lix_BallForm() { return Instance<GamesZodiacInstances>().Draw; }

// ---- the self-closing window --------------------------------------------------------------

void TLix_CloseForm::CloseLater() {
    // Asking again while a close is pending renews the stamp and so restarts the delay.
    ClosePending = 1;
    CloseStamp = TickNow();
}

void TLix_CloseForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
    // Unsigned subtraction keeps the elapsed time right when the tick counter wraps. The flag is
    // cleared before the call so that one request runs the procedure once.
    if (ClosePending != 0 && TickNow() - CloseStamp > kCloseDelayMs) {
        ClosePending = 0;
        // The procedure may free this window: nothing of it is touched afterwards.
        if (CloseProcedure) CloseProcedure();
    }
}

// ---- the choice of a sign -----------------------------------------------------------------

TLix_SelBallForm::TLix_SelBallForm() {
    SetBounds(280, 50, 300, 400);
    background_ = MenuPictureIndex("ash004");
    Caption = new Tqo_Label(this);
    Caption->SetBounds(102, 37, 30, 30);
    Caption->SetCaption("请选生肖");
    Caption->SetFontColor(0x07FF);
    Caption->SetBackColor(0);
    Caption->SetFontSize(2);
    Caption->Visible = true;
    Scroll = std::make_unique<TLix_Scroll2>(this, 1);
    Scroll->SetStandardLook(260, 70, 10, 265);
    CloseButton = NewPictureButton(this, 276, 6, 16, 16, "cls002", [this] { CloseLater(); });
    CancelButton = NewPictureButton(this, 155, 350, 48, 20, "org008", [this] { CloseLater(); });
    OkButton = NewPictureButton(this, 97, 350, 48, 20, "org007", [this] { Submit(); });
    // Draw calls this after the delay, so a button's click only starts the countdown and does not
    // free the window it belongs to.
    CloseProcedure = [this] { Close(); };
    Visible = false;
}

TLix_SelBallForm::~TLix_SelBallForm() {
    // A closed window may be freed after a new one has taken the slot, so the slot is cleared only
    // if it still holds this window.
    if (Lix_SelBallForm() == this) Lix_SelBallForm() = nullptr;
}

void TLix_SelBallForm::Open() {
    // Eight of the twelve rows fit at a time, which leaves 12 - 8 = 4 as the furthest first row.
    Scroll->SetPageSize(8);
    Scroll->SetMax(4);
    Scroll->UpdateRange();
    SetVisible(true);
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

void TLix_SelBallForm::Submit() {
    // Chosen counts from 0 and the message from 1: row 11 goes out as 12.
    const char sign = static_cast<char>(Chosen >= 0 && Chosen < 12 ? Chosen + 1 : 0);
    if (Commute() != nullptr) Commute()->QueueMessage(ByteString{'\x31', '\xC0', '\x01', sign});
    CloseLater();
}

void TLix_SelBallForm::Close() {
    // Emptied before the free is queued, so that OpenZodiacChoice makes a new window meanwhile and
    // does not reuse one about to go.
    if (Lix_SelBallForm() == this) Lix_SelBallForm() = nullptr;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        // Called from this window's own drawing: freed at the end of the tick.
        if (MenuHandler()->IsRegistered(this)) {
            MenuHandler()->CloseAndFreeLater(this);
            return;
        }
    }
    delete this;
}

void TLix_SelBallForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPicture(background_, Left, Top, true);
    Scroll->DrawTrack();
    // Found anew on each draw; MouseDown relies on the row left here. Off the rows it stays -1 and
    // a click keeps the earlier choice.
    Hovered = -1;
    for (int32_t i = Scroll->FirstVisible; i <= Scroll->LastVisible && i < 12; ++i) {
        // Rows are counted from the first visible one: with Top 50 and FirstVisible 2, sign index
        // 4 sits at 50 + 85 + 60 = 195.
        const int32_t y = Top + 85 + 30 * (i - Scroll->FirstVisible);
        const bool under = handler.MouseX >= Left + 70 && handler.MouseX < Left + 214 && handler.MouseY >= y &&
                           handler.MouseY < y + 30;
        uint16_t colour = 0x001F;
        int32_t back = 0;
        if (under) {
            Hovered = i;
            back = 0xF800;
        } else if (i == Chosen) {
            colour = 0xF800;
        }
        if (ChineseRenderer() != nullptr && UiSurface() != nullptr)
            ChineseRenderer()->DrawLargeText(Left + 70, y, 0, colour, back, 144, 30, kPhrases[i], *UiSurface(), true);
    }
    // Comes last because the base drawing may run the close procedure.
    TLix_CloseForm::Draw(handler);
}

void TLix_SelBallForm::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    TLix_CloseForm::MouseDown(shift, x, y);
    if (Hovered >= 0) Chosen = Hovered;
}

// ---- the draw -----------------------------------------------------------------------------

TLix_BallForm::TLix_BallForm() {
    SetBounds(0, 0, 800, 101);
    band_ = MenuPictureIndex("Band");
    spinning_ = MenuPictureIndex("Ball_Luc");
    Pictures[0] = MenuPictureIndex("Ball_Bac");
    // Stored under the sign's own number, so Reveal can index by Sign without an offset.
    for (int32_t n = 1; n <= 12; ++n) Pictures[static_cast<size_t>(n)] = MenuPictureIndex(("Year_" + std::to_string(n)).c_str());
    Visible = false;
}

void TLix_BallForm::Start(uint8_t sign) {
    if (sign < 1 || sign > 12) return;
    std::unique_ptr<TB_WeatherManager>& weather = BurstWeather();
    if (!weather) weather = std::make_unique<TB_WeatherManager>();
    weather->SetWeather(10, 2);
    // The same window serves each draw, and a new one may begin before the last has ended, so the
    // state of the earlier draw is reset here.
    ResultPicture = -1;
    Ending = false;
    EndTime = 0;
    BallPicture = spinning_;
    Spinning = true;
    SpinStart = TickNow();
    Sign = sign;
    if (MenuHandler() != nullptr) MenuHandler()->ShowLater(this);
    else SetVisible(true);
}

void TLix_BallForm::Reveal() {
    BallPicture = Pictures[0];
    ResultPicture = Sign >= 1 && Sign <= 12 ? Pictures[Sign] : -1;
    Ending = true;
    EndTime = TickNow();
    // The result takes one of two forms: a burst on the screen, or a line in the message log when
    // draws are switched off.
    if (ShowDraws()) {
        if (BurstWeather()) BurstWeather()->Burst(1, 325, 287, TickNow());
    } else {
        ZodiacNote(ByteString(LanternGuessParts[0]) + ZodiacPhrase(Sign) + ByteString(LanternGuessParts[1]));
    }
    Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    if (own != nullptr && own->Extras && own->Extras->ZodiacPrizeMark != 0) {
        uint16_t index = 0;
        ZodiacNote("恭喜获得" + ByteString(ItemRecordOfId(kPrizeItem, index).Name.Str()));
        // Cleared once the prize has been named, so a later reveal does not announce it again.
        own->Extras->ZodiacPrizeMark = 0;
    }
}

// The band is hidden but not freed; the next StartZodiacDraw finds it in its slot and only starts
// it again.
void TLix_BallForm::Close() {
    BurstWeather().reset();
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        MenuHandler()->HideLater(this);
    } else {
        SetVisible(false);
    }
}

void TLix_BallForm::Draw(Tqo_MenuHandler& handler) {
    (void)handler;
    if (!Visible) return;
    // Only the pictures and the weather depend on the option. The timers below run either way, so
    // with draws off the result still reaches the message log.
    if (ShowDraws()) {
        DrawMenuPictureRect(band_, Left, Top, platform::Rect{0, 0, 800, 101}, true);
        DrawMenuPicture(BallPicture, 223, 50, true);
        if (ResultPicture != -1) DrawMenuPicture(ResultPicture, 331, 115, true);
    } else {
        BurstWeather().reset();
    }
    const uint32_t now = TickNow();
    // Ends the first stage; Reveal starts the second by setting Ending and a stamp of its own.
    if (Spinning && now - SpinStart > kBallStepMs) {
        Spinning = false;
        SpinStart = 0;
        Reveal();
    }
    if (Ending && now - EndTime > kBallStepMs) {
        Ending = false;
        EndTime = 0;
        Close();
    }
}

// ---- openings -----------------------------------------------------------------------------

void OpenZodiacChoice() {
    if (Lix_SelBallForm() == nullptr) {
        // Freed by its own close; the context frees one still open at the end.
        Context().Adopt(Lix_SelBallForm(), new TLix_SelBallForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Lix_SelBallForm());
    }
    Lix_SelBallForm()->Open();
}

void StartZodiacDraw(uint8_t sign) {
    // Checked before the window is made, so a sign out of range does not create one.
    if (sign < 1 || sign > 12) return;
    if (Lix_BallForm() == nullptr) {
        Context().Adopt(Lix_BallForm(), new TLix_BallForm());
        Lix_BallForm()->BindGlobal(Lix_BallForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Lix_BallForm());
    }
    Lix_BallForm()->Start(sign);
}

void InstallZodiacWindows(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    NpcServiceWindows::Opener choice;
    choice.exists = [] { return Lix_SelBallForm() != nullptr; };
    choice.open = [](const NpcWindowCall&) { OpenZodiacChoice(); };
    scene->NpcWindows().Register("TLix_SelBallForm", std::move(choice));
    NpcServiceWindows::Opener draw;
    draw.exists = [] { return Lix_BallForm() != nullptr; };
    draw.open = [](const NpcWindowCall& call) {
        // Only the low byte of the first value counts: 0x0105 draws sign 5. Other operations, or a
        // call without values, do nothing.
        if (call.operation == "Start" && !call.values.empty()) StartZodiacDraw(static_cast<uint8_t>(call.values[0] & 0xFF));
    };
    scene->NpcWindows().Register("TLix_BallForm", std::move(draw));
}

}  // namespace qc
