/*
 * Shows the latest radar report as an animation driven by Paint. ShowRadarReport makes the window
 * if needed and passes the report on; Report stores the level, target and clocks, and Paint then
 * works out the buttons, the opening sweep and the blip from them. Paint has to run before the
 * base Draw, since it sets which buttons are visible.
 */
#include "features/skills/zil_radar.h"

#include "base/game_tick.h"
#include "base/single_state.h"
#include "engine/sound/sound_player.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"

namespace qc {

struct FeaturesSkillsRadarInstances {
    Tzil_Radar* Window = nullptr;
};

Tzil_Radar*& Radar() { return Instance<FeaturesSkillsRadarInstances>().Window; }

namespace {

struct RadarBlip {
    const char* Picture;
    uint32_t FrameMs;
    const char* Sound;
    uint32_t SoundMs;
    bool Guard;
};

// Indexed by Level, 0 to 5. A pulse has six frames, so it takes about 6 * 50 = 300 ms at level 0
// and 6 * 330 = 1980 ms at level 5.
constexpr RadarBlip kRadarBlips[6] = {
    {"radarR", 50, "radars1", 80, false},   {"radarR", 80, "radars1", 400, true},
    {"radarY", 160, "radars2", 800, true},  {"radarY", 200, "radars3", 1000, true},
    {"radarG", 280, "radars4", 1500, true}, {"radarG", 330, "radars5", 2000, true},
};

// Indexed by Direction, 1 to 8; ShowDirection never looks up entry 0.
constexpr int32_t kRadarArrowX[9] = {0, 28, 55, 55, 55, 30, 4, 4, 4};
constexpr int32_t kRadarArrowY[9] = {0, 7, 5, 29, 56, 54, 56, 29, 5};

}  // namespace

Tzil_Radar::Tzil_Radar() {
    SetBounds(690, 344, 101, 102);
    Picture = MenuPictureIndex("radar");
    const bool simplified = IsSimplifiedChinese(false);
    ApplyButton = new Tqo_Button(this);
    ApplyButton->SetBounds(0, 102, 40, 20);
    ApplyButton->Picture = MenuPictureIndex(simplified ? "AppRes_s" : "AppRes");
    ApplyButton->OnClick = [this] { Apply(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(60, 102, 40, 20);
    CancelButton->Picture = MenuPictureIndex(simplified ? "CanSer_s" : "CanSer");
    CancelButton->OnClick = [this] { CancelSearch(); };
    Visible = true;
}

void Tzil_Radar::Report(uint8_t level, uint8_t direction, uint16_t target) {
    // Restarts the wait for the cancel button with every report. Sweeps is left alone, so the
    // opening sweep plays once per window and later reports change the blip at once.
    StepTime = MessageTime = TickNow();
    Level = level;
    Target = target;
    ShowDirection(direction);
}

void Tzil_Radar::ShowDirection(uint8_t direction) {
    // A direction outside 1 to 8 keeps the previous arrow, but the window is still brought up.
    if (direction >= 1 && direction <= 8) {
        Direction = direction;
        ArrowX = kRadarArrowX[direction];
        ArrowY = kRadarArrowY[direction];
    }
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(false, this);
    }
    ApplyButton->Visible = false;
    CancelButton->Visible = false;
}

// Neither button closes the window or changes Level, so another click sends the request again.
void Tzil_Radar::Apply() {
    if (MsgSender() != nullptr) SendRadarRequest(*MsgSender(), Target, 1);
}

void Tzil_Radar::CancelSearch() {
    if (MsgSender() != nullptr) SendRadarRequest(*MsgSender(), Target, 2);
}

void Tzil_Radar::Close() {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    if (Radar() == this) CloseAndFreeLater(Radar());
}

void Tzil_Radar::Paint() {
    const uint32_t now = TickNow();
    DrawMenuPicture(Picture, Left, Top, true);
    ApplyButton->Visible = Level == 0;
    if (!ApplyButton->Visible) DrawMenuPicture(MenuPictureIndex("UnApp"), Left, Top + 102, true);
    // Offered at level 0, or once five minutes have passed without a new report.
    CancelButton->Visible = now - MessageTime > kCancelWaitMs || Level == 0;
    if (!CancelButton->Visible) DrawMenuPicture(MenuPictureIndex("UnCan"), Left + 60, Top + 102, true);
    const int32_t frames = MenuPictureIndex("radar01");
    if (Sweeps < kSweepSteps) {
        DrawMenuPictureRect(frames, Left + 29, Top + 31, platform::Rect{0, 0, 41, 41}, true);
        if (now - StepTime > kSweepMs) {
            // SoundTime moves along with each sweep step, so the first blip sound waits its full
            // SoundMs after the last one.
            StepTime = SoundTime = now;
            ++Sweeps;
            // Drawn only in the Paint that completes a step, so the arrow flashes. Direction 3
            // takes columns 123 to 164 of the picture and lands at (55, 29).
            DrawMenuPictureRect(frames, Left + ArrowX, Top + ArrowY,
                                platform::Rect{41 * Direction, 0, 41 * Direction + 41, 41}, true);
        }
        return;
    }
    // Keeps the table lookup in range; a higher level shows the dial without blip or sound.
    if (Level > 5) return;
    const RadarBlip& blip = kRadarBlips[Level];
    if (now - StepTime > blip.FrameMs) {
        StepTime = now;
        // Counts 0 to 5 and starts over; frame 5 begins at column 93 * 5 = 465.
        BlipFrame = static_cast<uint8_t>(BlipFrame >= 5 ? 0 : BlipFrame + 1);
    }
    DrawMenuPictureRect(MenuPictureIndex(blip.Picture), Left + 4, Top + 4,
                        platform::Rect{93 * BlipFrame, 0, 93 * BlipFrame + 93, 94}, true);
    if (now - SoundTime > blip.SoundMs) {
        PlaySoundEffect(blip.Sound, blip.Guard);
        SoundTime = now;
    }
}

void Tzil_Radar::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    Tqo_Form::Draw(handler);
}

void ShowRadarReport(uint8_t level, uint8_t direction, uint16_t target) {
    if (Radar() == nullptr) {
        auto* w = new Tzil_Radar();
        Radar() = w;
        w->BindGlobal(Radar());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    }
    Radar()->Report(level, direction, target);
}

}  // namespace qc
