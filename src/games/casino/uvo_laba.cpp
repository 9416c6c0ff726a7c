/*
 * Runs the slot machine window: a light over 22 prizes, then double-up rounds on the prize won.
 * State is 0 before the spin, 1 while the light runs, 2 when it has stopped and a side or the
 * collect box can be clicked, and 3 during a double-up. Clicks just queue requests; the server's
 * answers enter through BeginSpin and BeginDoubleUp, and RunTimers, called from Paint, finishes
 * both phases. A double-up leads back to State 2, so rounds can follow one another until the
 * multiplier is 0 or the player collects.
 */
#include "games/casino/uvo_laba.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/laba_picture_name.h"
#include "core/prize_tables.h"
#include "engine/sound/sound_player.h"
#include "engine/tables/item_table.h"
#include "games/casino/casino_common.h"
#include "net/qo_comm.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "windows/growth_window_links.h"
#include "world/qo_role.h"

namespace qc {

struct GamesLabaInstances {
    TUvo_Laba* Window = nullptr;
};

TUvo_Laba*& Laba() { return Instance<GamesLabaInstances>().Window; }

namespace {

constexpr int32_t kLeftBoxX = 366, kRightBoxX = 524, kBoxY = 132;
constexpr int32_t kCollectX = 446, kCollectY = 292;
constexpr int32_t kFaceW = 92, kFaceH = 41;

bool InRect(int32_t x, int32_t y, int32_t left, int32_t top, int32_t w, int32_t h) {
    return x >= left && x < left + w && y >= top && y < top + h;
}

// The length is passed along because requests here are two or three bytes long.
void Queue(const char* bytes, std::size_t n) {
    if (Commute() != nullptr) Commute()->QueueMessage(ByteString(bytes, n));
}

void DrawFace(int32_t picture, int32_t x, int32_t y, bool faceB) {
    // A face picture holds two faces side by side, each 92 pixels wide; faceB takes the right one.
    const int32_t sx = faceB ? kFaceW : 0;
    DrawMenuPictureRect(picture, x, y, platform::Rect{sx, 0, sx + kFaceW, kFaceH}, true);
}

}  // namespace

// The order of the tests matters: ids 1 to 3 share one picture and 4 borrows that of 58181 before
// the symbol table is asked. An id the table doesn't know falls back to its number, so 45000 would
// give "Lab45000".
ByteString LabaPlacePicture(uint16_t id) {
    if (id >= 1 && id <= 3) return "Lab1";
    if (id == 4) return "Lab58181";
    const ByteString named = SymbolPictureName(id);
    if (!named.empty()) return named;
    return "Lab" + std::to_string(id);
}

// Two wordings for one prize: Draw asks for the hover tip with underMouse true, Paint for the
// result line, where the multiplier follows the name, with false.
ByteString LabaPrizeName(uint16_t id, bool underMouse) {
    if (id == 1) return "娱乐币20 两";
    if (underMouse) {
        if (id == 2) return "娱乐币150 两";
        if (id == 3) return "娱乐币300 两";
        if (id == 4) return "记忆天书(空)6本";
        if (id == 58181) return "记忆天书(空)2本";
        return CasinoItemName(id);
    }
    ByteString name = CasinoItemName(id);
    if (id >= 45421 && id <= 45440) name += "5个";
    return name;
}

TPoint LabaPlaceCell(int32_t place) {
    // Clockwise from the top-left corner: seven along the top, five down the right, six
    // along the bottom leftwards, four up the left.
    const int32_t i = place - 1;
    // Place 8 has i = 7 and lands at (662, 100), place 12 at the corner (662, 372), place 13 at
    // (594, 372) and place 22 at (254, 100), one step below place 1.
    if (i < 7) return {254 + 68 * i, 32};
    if (i < 12) return {662, 100 + 68 * (i - 7)};
    if (i < 18) return {594 - 68 * (i - 12), 372};
    return {254, 304 - 68 * (i - 18)};
}

TUvo_Laba::TUvo_Laba() {
    SetBounds(230, 14, 522, 480);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("LabaForm");
    CloseButton = new Tqo_Button(this);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->SetBounds(490, 5, 16, 16);
    CloseButton->OnClick = [] { Close(); };
    SpinButton = new Tqo_Button(this);
    SpinButton->Picture = MenuPictureIndex("LabaB4");
    SpinButton->SetBounds(232, 174, 40, 40);
    SpinButton->OnClick = [this] { SpinClick(); };
    FramePicture = MenuPictureIndex("LabaB5");
    MarkerPicture = MenuPictureIndex("LabaB6");
    Pictures[0] = MenuPictureIndex("LabaB8");
    for (int32_t i = 1; i <= 3; ++i) Pictures[static_cast<std::size_t>(i)] = MenuPictureIndex(("LabaB" + std::to_string(i)).c_str());
    Prizes = PrizeTables().LabaPrizes;
    // Slots 0 to 3 hold the window's own pictures, so place 1 sits in slot 4; Paint counts places
    // from 1 and therefore reads slot 3 + p. Prizes has to be filled before this loop.
    for (std::size_t p = 0; p < 22; ++p) Pictures[4 + p] = MenuPictureIndex(LabaPlacePicture(Prizes[p]).c_str());
}

TUvo_Laba::~TUvo_Laba() {
    if (Laba() == this) Laba() = nullptr;
}

void TUvo_Laba::Open() { OpenCasinoWindow(*this); }

void TUvo_Laba::Close() {
    // Sent on each close, also right after a collect request.
    Queue("\x31\x42", 2);
    // Freed at the end of the tick: the close button and the collect click close it from
    // inside their own event.
    CloseAndFreeLater(Laba());
}

void TUvo_Laba::SpinClick() {
    if (!InputOn) return;
    // Target is still 0 until the server has named a prize, so the first spin is asked for in this
    // state alone.
    if (State == 0 && Target == 0) return Queue("\x31\x40", 2);
    // Nothing names the double-up's own control: the spin button, idle once the light has
    // stopped, asks it; a lost double-up (multiplier 0) leaves nothing to bet.
    if (State != 2 || Multiplier == 0) return;
    if (ChosenSide != 1 && ChosenSide != 2) return Context().MessageLog().AddNote("请压选大或小", 0);
    GrowthWindowSlot().Get().AskSlotDoubleUp(ChosenSide, [](bool on) {
        // The answer may come after the window has closed, so the callback looks the window up
        // again instead of holding on to this one.
        if (Laba() != nullptr) Laba()->InputOn = on;
    });
}

void TUvo_Laba::BeginSpin(uint16_t itemId) {
    // The first place with the item becomes the target: a match at index 4 gives Target 5. An item
    // that isn't on the ring changes nothing.
    for (std::size_t p = 0; p < 22; ++p) {
        if (Prizes[p] != itemId) continue;
        State = 1;
        StepStamp = StartStamp = UiTick();
        Target = static_cast<uint8_t>(p + 1);
        PlaySoundEffect("labarun", true);
        return;
    }
}

void TUvo_Laba::BeginDoubleUp(uint8_t outcome) {
    Outcome = outcome;
    // Both stamps restart here, so the blinking and the three seconds of the round count from the
    // server's answer.
    StepStamp = StartStamp = UiTick();
    State = 3;
}

void TUvo_Laba::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (State != 2 || !InputOn) return;
    if (InRect(x, y, kLeftBoxX, kBoxY, kFaceW, kFaceH))
        ChosenSide = 1;
    else if (InRect(x, y, kRightBoxX, kBoxY, kFaceW, kFaceH))
        ChosenSide = 2;
    // Collecting needs a multiplier above 0, so a lost double-up can't be collected. The collect
    // request is queued before Close adds its own message.
    if (InRect(x, y, kCollectX, kCollectY, kFaceW, kFaceH) && Multiplier > 0) {
        Queue("\x31\x41\x03", 3);
        Close();
    }
}

void TUvo_Laba::RunTimers(uint32_t now) {
    if (State == 1) {
        if (RunPrizeLight(LitPlace, StepStamp, StartStamp, now, 22, Target)) {
            State = 2;
            StopSoundEffect("labarun");
        }
    } else if (State == 3) {
        if (now - StepStamp > 200) {
            BlinkSide = BlinkSide == 1 ? 2 : 1;
            StepStamp = now;
        }
        // After three seconds the marker still blinks on until it stands on the chosen side,
        // whether the round is won or lost; Outcome alone decides that. ChosenSide must be 1 or 2
        // here or the round wouldn't end, which is why SpinClick insists on a side.
        if (now - StartStamp > 3000 && BlinkSide == ChosenSide) {
            // A multiplier of 3 becomes 6, one of 128 becomes 255.
            if (Outcome == 1) {
                // A byte: a doubled multiplier stops at 255.
                Multiplier = static_cast<uint8_t>(std::min(2 * int32_t{Multiplier}, 255));
                PlaySoundEffect("E016", true);
                Context().MessageLog().AddNote("赌倍成功", 0);
            } else {
                Multiplier = 0;
                PlaySoundEffect("N_N_N_NO", true);
                Context().MessageLog().AddNote("赌倍失败", 0);
            }
            // The side is cleared, so the next double-up needs a fresh choice.
            Outcome = 0;
            ChosenSide = 0;
            BlinkSide = 1;
            State = 2;
        }
    }
}

void TUvo_Laba::Paint() {
    RunTimers(UiTick());
    DrawMenuPicture(Picture, Left, Top, true);
    for (int32_t p = 1; p <= 22; ++p) {
        const TPoint c = LabaPlaceCell(p);
        DrawMenuPicture(Pictures[static_cast<std::size_t>(3 + p)], c.X + 2, c.Y + 2, true);
    }
    // The clamp keeps the frame on the ring even if LitPlace lies outside 1 to 22.
    const TPoint lit = LabaPlaceCell(std::clamp<int32_t>(LitPlace, 1, 22));
    DrawMenuPicture(FramePicture, lit.X - 2, lit.Y - 2, true);
    if (State <= 1) {
        DrawFace(Pictures[3], kLeftBoxX, kBoxY, false);
        DrawFace(Pictures[2], kRightBoxX, kBoxY, false);
        DrawFace(Pictures[1], kCollectX, kCollectY, false);
    } else if (State == 2) {
        // In State 2 the chosen side shows the first face and the other the second; with no choice
        // yet both show the second.
        DrawFace(Pictures[3], kLeftBoxX, kBoxY, ChosenSide != 1);
        DrawFace(Pictures[2], kRightBoxX, kBoxY, ChosenSide != 2);
        DrawFace(Pictures[1], kCollectX, kCollectY, true);
    } else if (State == 3 && ChosenSide != 0) {
        DrawFace(Pictures[3], kLeftBoxX, kBoxY, ChosenSide != 1);
        DrawFace(Pictures[2], kRightBoxX, kBoxY, ChosenSide != 2);
    }
    // The marker sits 4 pixels left of and above the side's box: 362 for 366, 520 for 524, 128 for
    // 132.
    if (State == 3) DrawMenuPicture(MarkerPicture, BlinkSide == 1 ? 362 : 520, 128, true);
    if (State == 0) CasinoText(true, 515, 205, 18, 250, 0xF800, 0, ByteString("←") + "启动");
    // The range test on Target protects the Prizes[Target - 1] lookup.
    if ((State == 2 || State == 3) && Target >= 1 && Target <= 22)
        CasinoText(true, 447, 336, 18, 250, 0xFE04, 0,
                 LabaPrizeName(Prizes[Target - 1], false) + " X " + std::to_string(Multiplier));
    DrawMenuPicture(Pictures[0], Left + 98, Top + 90, true);
}

void TUvo_Laba::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (InputOn) Open();
    for (int32_t p = 1; p <= 22; ++p) {
        const TPoint c = LabaPlaceCell(p);
        // The test covers 60 by 60 pixels of cells that lie 68 apart, so the mouse is over one
        // place at most.
        if (!InRect(handler.MouseX, handler.MouseY, c.X, c.Y, 60, 60)) continue;
        const ByteString name = LabaPrizeName(Prizes[static_cast<std::size_t>(p - 1)], true);
        // The tip's extent follows the name's length in bytes, 12 for each: a 10-byte name asks
        // for 120.
        CasinoText(false, c.X, c.Y + 40, 16, 12 * static_cast<int32_t>(name.size()), 0xFFFF, 0xF800, name);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
