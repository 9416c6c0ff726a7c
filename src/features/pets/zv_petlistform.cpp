/*
 * Shows one fostered pet at a time, with its growth, age and fee worked out from the stored record
 * and the game calendar on each draw. The free functions do the arithmetic; the window holds just
 * the page (Place, Count), the sprite state and the last Fee. Open calls Reset, which counts the
 * pets and picks the sprite; Previous and Next change Place and must refresh the sprite with it.
 * TakeBack compares the fee with the character's money, sends the request or logs a note, and
 * closes the window.
 */
#include "features/pets/zv_petlistform.h"

#include <algorithm>
#include <string>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "features/pets/pet_tables.h"
#include "features/pets/pet_window_parts.h"
#include "net/out_code_151.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace qc {

// Holds the single window pointer. It starts null, and the accessor below returns it by reference
// so that EnsurePetWindow can be given the variable itself.
struct FeaturesPetsZvPetlistformInstances {
    Tzv_PetListForm* Zv_PetListForm = nullptr;
};

Tzv_PetListForm*& Zv_PetListForm() { return Instance<FeaturesPetsZvPetlistformInstances>().Zv_PetListForm; }

namespace {

// The calendar splits years 0-255 only; a later foster time counts as unknown.
bool DateInRange(int32_t quarters) { return quarters >= 0 && quarters / 34560 <= 255; }

// Places count from 1 and index PetPlaces directly. The result is null without an own character or
// outside 1 to 5; a non-null record may still be a free place, so callers that need a pet also
// test InUse == 1.
const TRolePet* PlaceRecord(uint8_t place) {
    if (OwnRole() == nullptr || place < 1 || place > 5) return nullptr;
    return &OwnRole()->PetPlaces[place];
}

}  // namespace

// ---- the foster-care figures ------------------------------------------------------------

int32_t FosteredDays(int32_t fosterTime, const GameDate& today) {
    // The result is -1 for a time outside the calendar as well as for a date after today.
    if (!DateInRange(fosterTime)) return -1;
    const GameDate from = SplitGameDate(fosterTime);
    int32_t y1 = today.Year, m1 = today.Month, d1 = today.Day;
    // Borrows as in written subtraction, with 30-day months and 360-day years; days go first
    // because they may take a month. From year 3, month 11, day 20 to year 4, month 2, day 5: the
    // day becomes 35 and the month 1, then the month becomes 13 and the year 3, giving 0 + 2 * 30
    // + 15 = 75 days.
    if (from.Day > d1) d1 += 30, m1 -= 1;
    if (from.Month > m1) m1 += 12, y1 -= 1;
    if (from.Year > y1) return -1;
    return (y1 - from.Year) * 360 + (m1 - from.Month) * 30 + (d1 - from.Day);
}

// 75 days cost 750. The -1 is passed on so that it cannot turn into a fee of -10.
int32_t FosterFee(int32_t days) { return days < 0 ? -1 : days * 10; }

// Foster care lifts tameness to 50 at most and never lowers a higher stored value: 30 after 12
// days gives 42, after 75 days 50, while 80 stays 80.
int32_t FosteredTameness(int32_t stored, int32_t days) {
    if (stored > 49) return stored;
    return std::min(stored + std::min(days, 50), 50);
}

// Same scheme as tameness with a ceiling of 65, so a pet left long enough ends in the 50 to 75
// band of FosteredMoodText.
int32_t FosteredMood(int32_t stored, int32_t days) {
    if (stored > 64) return stored;
    return std::min(stored + std::min(days, 65), 65);
}

// Sets both outputs on every path. White is assigned first and just the two lowest bands, below 25
// and below 50, replace it; a value above 100 reads like the 50 to 75 band.
void FosteredMoodText(int32_t mood, const char*& text, uint16_t& colour) {
    colour = kPetWhite;
    if (mood < 25) text = "愤怒", colour = kPetRed;
    else if (mood < 50) text = "伤心", colour = kPetYellow;
    else if (mood <= 75) text = "正常";
    else if (mood <= 100) text = "高兴";
    else text = "正常";
}

// The scene counts months and days from 0, GameDate from 1. The year is clamped before the cast
// because 256 would otherwise wrap to 0 in a byte.
GameDate GameToday() {
    const SceneService::CalendarValues c = Context().Scene().Calendar();
    return GameDate{static_cast<uint8_t>(std::clamp(c.year, 0, 255)), static_cast<uint8_t>(c.month + 1),
                    static_cast<uint8_t>(c.day + 1)};
}

// ---- the window -------------------------------------------------------------------------

Tzv_PetListForm::Tzv_PetListForm() {
    // The window starts hidden, and Open makes it visible. The button handlers capture this, so
    // they must not outlive the window.
    SetBounds(100, 60, 599, 422);
    Visible = false;
    Enabled = true;
    Picture = MenuPictureIndex("alf001");
    AddPetCloseButton(this, 552, 30);
    AddPetButton(this, 165, 350, 56, 30, "saf001", [this] { TakeBack(); });
    AddPetButton(this, 365, 350, 56, 30, "saf002", [this] { Close(); });
    AddPetButton(this, 30, 310, 25, 25, "map011", [this] { Previous(); });
    AddPetButton(this, 545, 310, 25, 25, "map012", [this] { Next(); });
}

// Place has to be set before SetSpriteFromPlace, which reads it. Count is built afresh from the
// records with InUse == 1.
void Tzv_PetListForm::Reset() {
    Place = 1;
    Count = 0;
    SpriteNumber = 0;
    FramePeriod = 150;
    LastFrameTime = TickNow();
    Frame = 0;
    Direction = 5;
    SetSpriteFromPlace();
    for (uint8_t p = 1; p <= 5; ++p)
        if (const TRolePet* pet = PlaceRecord(p); pet != nullptr && pet->InUse == 1) ++Count;
}

// SpriteNumber 0 means nothing to draw: it stands for a missing or free place and for a negative
// result of GetPetFigure.
void Tzv_PetListForm::SetSpriteFromPlace() {
    const TRolePet* pet = PlaceRecord(Place);
    SpriteNumber = pet != nullptr && pet->InUse == 1 ? std::max(0, Tqo_Role::GetPetFigure(pet->Kind)) : 0;
}

void Tzv_PetListForm::Open() {
    Reset();
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// Releases the modal state before hiding. Without a menu handler nothing happens and the window
// stays as it is.
void Tzv_PetListForm::Close() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, this);
    MenuHandler()->HideLater(this);
}

void Tzv_PetListForm::Previous() {
    if (Place > 1) --Place;
    SetSpriteFromPlace();
}

// Paging stops at both ends without wrapping. With Count 0, Place stays 1.
void Tzv_PetListForm::Next() {
    if (Place < Count) ++Place;
    SetSpriteFromPlace();
}

// Gives 0 when there is no record and -1 when the days cannot be counted, so callers must tell the
// two apart.
int32_t Tzv_PetListForm::CurrentFee() const {
    const TRolePet* pet = PlaceRecord(Place);
    return pet != nullptr ? FosterFee(FosteredDays(pet->FosterTime, GameToday())) : 0;
}

// The fee is computed again at the click, since the calendar may have moved on while the window
// was open. The money is compared here but not reduced.
void Tzv_PetListForm::TakeBack() {
    Fee = CurrentFee();
    const int64_t money = OwnRole() != nullptr ? OwnRole()->Money : 0;
    // A fee of -1 does not block the request. With a fee of 750, 750 in money is enough and 749
    // leads to the note.
    if (Fee < 0 || money >= Fee) {
        if (MsgSender() != nullptr) SendPetCollect(*MsgSender(), Place);
    } else {
        Context().MessageLog().AddNote("银两不足,无法领取Q宝", 0);
    }
    Close();
}

void Tzv_PetListForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

// The period is recomputed before each step, so a change in health or mood state alters the
// animation speed at once and replaces the 150 from Reset.
void Tzv_PetListForm::DrawSprite(const TRolePet& pet) {
    if (SpriteNumber <= 0) return;
    FramePeriod = PetFramePeriod(pet.Health, pet.MoodState);
    StepPetFrame(Frame, LastFrameTime, FramePeriod);
    const PetSpriteOffset d = FosterListSpriteOffset(SpriteNumber);
    DrawPetPreview(this, Left + 370 + d.dx, Top + 222 + d.dy, SpriteNumber, Direction, Frame);
}

void Tzv_PetListForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const TRolePet* pet = PlaceRecord(Place);
    if (pet != nullptr && pet->InUse == 1) {
        const auto text = [this](int32_t x, int32_t y, uint16_t colour, const ByteString& s) {
            DrawSizedText(0, Left + x, Top + y, 0, colour, 0, 12 * static_cast<int32_t>(s.size()), 12, s, true);
        };
        const auto number = [](int64_t v) { return ByteString(std::to_string(v)); };
        // Centres the name in a 168-pixel field, counting 14 pixels a byte: 6 bytes start (168 -
        // 84) / 2 = 42 pixels in. Beyond 12 bytes the offset turns negative and the name spreads
        // to both sides.
        const int32_t nameLength = static_cast<int32_t>(pet->Name.size());
        DrawSizedText(2, Left + 290 + (168 - 14 * nameLength) / 2, Top + 275, 1, 0x07FF, 0, 24 * nameLength, 24,
                      pet->Name, true);
        DrawSizedText(0, Left + 206, Top + 44, 0, 0xFD55, 0, 228, 12, "请选择你要领取的Q宝", true);
        text(488, 90, 0x07E0, number(Place) + "/" + number(Count));
        // One day count feeds mood, tameness and fee, so the figures of a frame agree with each
        // other.
        const int32_t days = FosteredDays(pet->FosterTime, GameToday());
        const char* mood = nullptr;
        uint16_t moodColour = kPetWhite;
        FosteredMoodText(FosteredMood(pet->Mood, days), mood, moodColour);
        struct Row {
            const char* label;
            ByteString value;
            uint16_t colour;
        };
        // Tameness and mood go through the foster formulas; the other rows show the stored values.
        const Row rows[] = {
            {"驯服度", number(FosteredTameness(pet->Tameness, days)), kPetWhite},
            {"成长值", number(pet->Growth), kPetWhite},
            {"饱食度", number(pet->Satiety), kPetWhite},
            {"疲劳值", number(pet->Fatigue), kPetWhite},
            {"学习力", number(pet->Learning), kPetWhite},
            {"力量", number(pet->Strength), kPetWhite},
            {"体能", number(pet->Stamina), kPetWhite},
            {"速度", number(pet->Speed), kPetWhite},
            {"情绪", mood, moodColour},
            {"状态", pet->Health == 1 ? "生病" : "正常", pet->Health == 1 ? kPetRed : kPetWhite},
            {"成长点数", number(pet->GrowthPoints), kPetWhite},
        };
        // The bound must match the number of rows above. The last label is four characters long,
        // so its value starts at 160 instead of 140.
        for (int32_t k = 0; k < 11; ++k) {
            text(80, 95 + 20 * k, kPetYellow, rows[k].label);
            text(k == 10 ? 160 : 140, 95 + 20 * k, rows[k].colour, rows[k].value);
        }
        text(280, 95, kPetYellow, "寄养时间");
        text(360, 95, kPetWhite, DateInRange(pet->FosterTime) ? FormatGameDate(pet->FosterTime, 1) : ByteString());
        text(280, 115, kPetYellow, "领取金额");
        text(360, 115, kPetWhite, number(FosterFee(days)));
        DrawSprite(*pet);
    }
    // The window claims the hover before the base Draw, so a claim made during that call comes
    // after its own.
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenPetListWindow() {
    EnsurePetWindow(Zv_PetListForm()).Open();
}

}  // namespace qc
