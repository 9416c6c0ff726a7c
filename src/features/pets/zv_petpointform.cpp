/*
 * Lets the player spread growth points over four values in a local copy that reaches the server
 * and the own character on Confirm. Open calls Reset to load the figures; Raise and Lower then
 * move single points between PointsLeft and NewValues, while StartValues stays fixed as the lower
 * bound and the base for the differences Confirm sends. Cancel just closes, and the next Open
 * overwrites what was left in the window.
 */
#include "features/pets/zv_petpointform.h"

#include <algorithm>
#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "features/pets/pet_window_parts.h"
#include "net/out_code_151.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"
#include "world/role_companions.h"

namespace qc {

struct FeaturesPetsZvPetpointformInstances {
    Tzv_PetPointForm* Zv_PetPointForm = nullptr;
};

Tzv_PetPointForm*& Zv_PetPointForm() { return Instance<FeaturesPetsZvPetpointformInstances>().Zv_PetPointForm; }

namespace {

// Both tables are indexed by row and follow the order of StartValues in Reset. Confirm sends row +
// 1 as the number of the value, so reordering one of them alone would raise the wrong value.
constexpr int32_t kRowY[Tzv_PetPointForm::kRows] = {45, 65, 85, 105};
constexpr const char* kRowLabels[Tzv_PetPointForm::kRows] = {"学习力", "力量", "体能", "速度"};
constexpr uint16_t kLabelColour = 0x0841, kNumberColour = 0x001F;

}  // namespace

Tzv_PetPointForm::Tzv_PetPointForm() {
    SetBounds(250, 150, 254, 240);
    Visible = true;
    Enabled = true;
    Picture = MenuPictureIndex("ash002");
    AddPetCloseButton(this, 225, 13);
    // The handlers copy row; a reference to the loop variable would be dangling by the time a
    // button is clicked.
    for (int row = 0; row < kRows; ++row) {
        AddPetButton(this, 106, kRowY[row], 15, 15, "new005", [this, row] { Raise(row); });
        AddPetButton(this, 126, kRowY[row], 15, 15, "new006", [this, row] { Lower(row); });
    }
    AddPetButton(this, 70, 200, 48, 20, "yes001", [this] { Confirm(); });
    AddPetButton(this, 140, 200, 48, 20, "yes002", [this] { Cancel(); });
    Reset();
}

// Everything is cleared first, so the early return without an active pet leaves zeros. PointsLeft
// 0 then makes Raise do nothing.
void Tzv_PetPointForm::Reset() {
    PointsLeft = 0;
    StartValues.fill(0);
    NewValues.fill(0);
    Maxima.fill(kMaximum);
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || role->ActivePet < 1 || role->ActivePet > 5) return;
    // The range check above must come first, as it keeps an ActivePet outside 1 to 5 from being
    // used to fetch a record.
    const TRolePet& pet = role->ActivePetRecord();
    PointsLeft = pet.GrowthPoints;
    StartValues = {pet.Learning, pet.Strength, pet.Stamina, pet.Speed};
    NewValues = StartValues;
}

void Tzv_PetPointForm::Open() {
    Reset();
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void Tzv_PetPointForm::Close() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, this);
    MenuHandler()->HideLater(this);
}

// A value the server sent above the maximum stays as it is: the cut never takes a row
// below where it started.
void Tzv_PetPointForm::CutToMaximum(int row) {
    // With a start value of 230 the limit is 230, not 200. Cutting to 200 would make the
    // difference in Confirm -30, which goes out as the byte 226.
    const uint8_t limit = std::max(Maxima[row], StartValues[row]);
    if (NewValues[row] > limit) NewValues[row] = limit;
}

// PointsLeft plus the points added to all rows stays equal to the total Reset read. A row at its
// maximum takes no point, and the byte cannot overflow because it grows only while below 200.
void Tzv_PetPointForm::Raise(int row) {
    if (row < 0 || row >= kRows) return;
    if (NewValues[row] < Maxima[row] && PointsLeft != 0) {
        ++NewValues[row];
        --PointsLeft;
    }
    CutToMaximum(row);
}

// Takes back points placed since Reset and no more, so PointsLeft cannot rise above the pet's
// growth points.
void Tzv_PetPointForm::Lower(int row) {
    if (row < 0 || row >= kRows) return;
    if (NewValues[row] > StartValues[row]) {
        --NewValues[row];
        ++PointsLeft;
    }
    CutToMaximum(row);
}

// Builds one pair of bytes for each changed row: its number and the points added, not the new
// value. Learning from 50 to 53 and stamina from 40 to 41 give 1, 3, 3, 1.
void Tzv_PetPointForm::Confirm() {
    ByteString list;
    for (int row = 0; row < kRows; ++row) {
        if (NewValues[row] == StartValues[row]) continue;
        list += static_cast<char>(row + 1);
        list += static_cast<char>(static_cast<uint8_t>(NewValues[row] - StartValues[row]));
    }
    // An unchanged distribution sends no request, but the window still closes.
    if (!list.empty() && MsgSender() != nullptr) SendPetPointsSet(*MsgSender(), list);
    // The points left stand on the own character until the pet's new data comes; only a
    // confirmed distribution spends them.
    if (Tqo_Role* role = OwnRole()) SetPetValue(*role, PetField::GrowthPoints, PointsLeft);
    Close();
}

// Nothing needs undoing, as Raise and Lower touch the window's own fields and not the pet's
// record.
void Tzv_PetPointForm::Cancel() { Close(); }

void Tzv_PetPointForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tzv_PetPointForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const auto text = [this](int32_t x, int32_t y, uint16_t colour, int32_t wrap, const ByteString& s) {
        DrawSizedText(0, Left + x, Top + y, 0, colour, 0, wrap, 12, s, true);
    };
    const auto number = [&text](int32_t x, int32_t y, int32_t value) {
        const ByteString s = std::to_string(value);
        text(x, y, kNumberColour, 12 * static_cast<int32_t>(s.size()), s);
    };
    text(18, 15, kLabelColour, 96, "成长点数");
    number(88, 15, PointsLeft);
    // Each row shows the start value left of its two buttons and the new value right of them. The
    // wrap width is 24 pixels a character: 72 for the three-character first label, 48 for the
    // others.
    for (int row = 0; row < kRows; ++row) {
        text(18, kRowY[row], kLabelColour, row == 0 ? 72 : 48, kRowLabels[row]);
        number(78, kRowY[row], StartValues[row]);
        number(158, kRowY[row], NewValues[row]);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenPetPointWindow() {
    EnsurePetWindow(Zv_PetPointForm()).Open();
}

void DropPetPointForm() { CloseAndFreeLater(Zv_PetPointForm()); }

}  // namespace qc
