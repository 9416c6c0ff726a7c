// Tzv_PetListForm: the foster-care list of the pet keeper. It pages through the own
// character's occupied pet places one pet at a time and shows each as it will be after
// foster care (tameness and mood grow with the fostered days), the day it was fostered and
// the fee of 10 a day; taking back sends 151/11 for the pet shown. The window keeps no
// copy of the pets: every frame reads the places and the game calendar.
// A single instance created on first use by the pet list message and kept.
#pragma once

#include <cstdint>

#include "ui/qo_form.h"
#include "windows/menu_fields.h"

namespace qc {

struct TRolePet;

// Days between the foster time (game-calendar quarters) and `today`; -1 for a foster time
// in the future.
int32_t FosteredDays(int32_t fosterTime, const GameDate& today);
// 10 a day; -1 stays -1.
int32_t FosterFee(int32_t days);
// What the foster care has made of the stored values.
int32_t FosteredTameness(int32_t stored, int32_t days);
int32_t FosteredMood(int32_t stored, int32_t days);
// The text and colour of a mood value.
void FosteredMoodText(int32_t mood, const char*& text, uint16_t& colour);

class Tzv_PetListForm : public Tqo_Form {
public:
    Tzv_PetListForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open();
    void Reset();
    void Close();
    void Previous();
    void Next();
    void TakeBack();
    // The fee of the place shown, from today's calendar.
    int32_t CurrentFee() const;

    uint8_t Place = 1;
    uint8_t Count = 0;
    int32_t SpriteNumber = 0;
    uint16_t FramePeriod = 150;
    uint32_t LastFrameTime = 0;
    uint8_t Frame = 0;
    uint8_t Direction = 5;
    int32_t Fee = 0;

private:
    void SetSpriteFromPlace();
    void DrawSprite(const TRolePet& pet);
};

Tzv_PetListForm*& Zv_PetListForm();

// The pet list message: creates and registers the window when missing and opens it.
void OpenPetListWindow();

// Today in the game calendar (from the scene's clock).
GameDate GameToday();

}  // namespace qc
