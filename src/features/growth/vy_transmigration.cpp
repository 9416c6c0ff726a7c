/*
 * Lets the player redistribute seven attribute values under the rules of a mode and sends the
 * result to the server. OpenRebirthWindow creates the window when the global slot is empty and has
 * Fill copy the received bytes into both Values and StartValues. The plus and minus handlers then
 * change Values and PointsLeft together, checking steps against StartValues and RebirthMode, and
 * ConfirmClick sends the values once no point is left over. Confirming does not close the window;
 * Close does that, hiding the form, releasing the modal state and handing the global slot over for
 * freeing.
 */
#include "features/growth/vy_transmigration.h"

#include <functional>
#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "features/growth/growth_controls.h"
#include "ui/qo_button.h"
#include "windows/qo_messageform.h"

namespace qc {
namespace {

struct FeaturesGrowthTransmigrationInstances {
    TVyTransmigration* Window = nullptr;
};

// Sub-code 13, for example, opens mode 7 with one point to place, while sub-code 7 opens mode 3
// with none.
struct ModeRow {
    uint8_t subCode, mode;
    int32_t points;
};
// The opening sub-codes: the mode they give and the points to place at opening.
constexpr ModeRow kModes[] = {{1, 1, 0},  {4, 2, 0},  {5, 5, 1},  {7, 3, 0},   {9, 4, 0},   {11, 6, 1},
                              {13, 7, 1}, {15, 8, 0}, {17, 9, 1}, {19, 10, 0}, {21, 11, 0}, {23, 12, 0}};

}  // namespace

TVyTransmigration*& TransmigrationWindow() { return Instance<FeaturesGrowthTransmigrationInstances>().Window; }

// The allowance is two fifths of a start up to 25 and one fifth above that, rounded down: a start
// of 20 allows 8, so it can rise to 28, and a start of 30 allows 6, so it ranges from 24 to 36.
// Steps down also need both numbers to be at least 16, so from 20 the floor is 15, not 12.
bool RebirthStepAllowed(int32_t start, int32_t value, bool up) {
    const int32_t allowance = start <= 25 ? (2 * start) / 5 : start / 5;
    if (up) return value + 1 <= start + allowance;
    return start >= 16 && value >= 16 && value - 1 >= start - allowance;
}

TVyTransmigration::TVyTransmigration() {
    SetBounds(250, 50, 411, 368);
    Picture = MenuPictureIndex("bne001");
    ConfirmButton = GrowthButton(this, "Saf001", 88, 347, 56, 30, [this] { ConfirmClick(); });
    ResetButton = GrowthButton(this, "Saf002", 185, 347, 56, 30, [this] { ResetClick(); });
    CloseButton = GrowthButton(this, "cls002", 300, 20, 20, 20, [this] { Close(); });
    for (int32_t i = 0; i < 7; ++i) {
        PlusButtons[i] = GrowthButton(this, "new005", 216, 68 + 34 * i, 15, 15, [this, i] { IncreaseAttribute(i); });
        MinusButtons[i] = GrowthButton(this, "new006", 247, 68 + 34 * i, 15, 15, [this, i] { DecreaseAttribute(i); });
    }
}

void TVyTransmigration::Show() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TVyTransmigration::Fill(uint8_t subCode, const ByteString& values) {
    for (size_t i = 0; i < 7 && i < values.size(); ++i) {
        Values[i] = static_cast<uint8_t>(values[i]);
        StartValues[i] = Values[i];
    }
    // A sub-code absent from the table leaves the mode and the points as they were.
    for (const ModeRow& row : kModes) {
        if (row.subCode != subCode) continue;
        RebirthMode = row.mode;
        PointsLeft = row.points;
    }
    SetStepButtonsVisible(true);
}

void TVyTransmigration::Close() {
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(this, false);
        if (MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    }
    if (TransmigrationWindow() == this) CloseAndFreeLater(TransmigrationWindow());
}

void TVyTransmigration::ConfirmClick() {
    if (PointsLeft > 0) {
        if (MessageForm() != nullptr) MessageForm()->ShowMessageBox("属性点未分配完毕");
        return;
    }
    std::array<int64_t, 7> values{};
    for (size_t i = 0; i < 7; ++i) values[i] = Values[i];
    if (MsgSender() != nullptr) SendRebirthAttributes(*MsgSender(), values, RebirthMode);
}

void TVyTransmigration::ResetClick() {
    Values = StartValues;
    PointsLeft = 0;
    if (RebirthMode == 5 || RebirthMode == 6 || RebirthMode == 7 || RebirthMode == 9 || RebirthMode == 10)
        PointsLeft = 1;
    // Mode 3 hides the step buttons once its point is placed, so undoing that must bring them
    // back.
    if (RebirthMode == 3) SetStepButtonsVisible(true);
}

void TVyTransmigration::IncreaseAttribute(int32_t i) {
    if (i < 0 || i > 6) return;
    int32_t& v = Values[i];
    if (RebirthMode == 7 && v >= 90) return;
    if (RebirthMode != 11 && !RebirthStepAllowed(StartValues[i], v, true)) return;
    if (PointsLeft < 1 || v >= 100) return;
    // Mode 3 moves a single point: a minus step must first set PointsLeft to 1, then the plus step
    // spends it and hides the buttons. An attribute at 59 can still go to 60.
    if (RebirthMode == 3) {
        if (v >= 60 || PointsLeft != 1) return;
        ++v;
        PointsLeft = 0;
        SetStepButtonsVisible(false);
        return;
    }
    if (RebirthMode == 11 && (v < 15 || v >= 30)) return;
    ++v;
    --PointsLeft;
}

void TVyTransmigration::DecreaseAttribute(int32_t i) {
    if (i < 0 || i > 6) return;
    int32_t& v = Values[i];
    if (RebirthMode != 11 && !RebirthStepAllowed(StartValues[i], v, false)) return;
    switch (RebirthMode) {
        case 5: case 6: case 7: case 9:
            Context().MessageLog().AddNote("无法使用", 0);
            return;
        case 3:
            if (v <= 15 || PointsLeft != 0) return;
            --v;
            PointsLeft = 1;
            return;
        case 4: case 8: case 10:
            if (v <= 15) return;
            break;
        // Mode 11 skips the allowance and keeps its own range instead: minus works from 16 to 30
        // and plus from 15 to 29, so neither button leads out of 15 to 30.
        case 11:
            if (v > 30 || v <= 15) return;
            break;
        default: break;
    }
    --v;
    ++PointsLeft;
}

void TVyTransmigration::SetStepButtonsVisible(bool on) {
    for (int32_t i = 0; i < 7; ++i) {
        PlusButtons[i]->Visible = on;
        MinusButtons[i]->Visible = on;
    }
}

void TVyTransmigration::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void TVyTransmigration::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ChineseRenderer() && UiSurface()) {
        // Rows 0 to 6 are the attributes, beside their buttons with the same spacing of 34; row 7,
        // at Top + 306, is the points left.
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t n = k < 7 ? Values[k] : PointsLeft;
            ChineseRenderer()->DrawText(Left + 175, Top + 68 + 34 * k, 0, 0x0841, 0, 150, 20, std::to_string(n),
                                        *UiSurface(), true);
        }
    }
    Tqo_Form::Draw(handler);
}

void OpenRebirthWindow(uint8_t subCode, const ByteString& values) {
    // A second opening refills the open window rather than leaving it on screen unowned.
    if (TransmigrationWindow() == nullptr) {
        Context().Adopt(TransmigrationWindow(), new TVyTransmigration());
        TransmigrationWindow()->BindGlobal(TransmigrationWindow());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(TransmigrationWindow());
    }
    TransmigrationWindow()->Show();
    TransmigrationWindow()->Fill(subCode, values);
}

void CloseRebirthWindow() {
    if (TransmigrationWindow() != nullptr) TransmigrationWindow()->Close();
}

}  // namespace qc
