/*
 * Runs a modal picker with two value rows, one for the carpet and one for the role style, and
 * sends the chosen pair to the server as two bytes. ShowPicker clamps the incoming values, brings
 * arrows and thumbs in line and takes the modal state; from then on Step and ThumbMoved change a
 * row's value, and Paint reads both values every frame. OK sends the pair and then closes the same
 * way Cancel does. The opener registered at the end lets other windows reach the form by name.
 */
#include "features/pets/zv_faceoffform.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/sprite/mainrole.h"
#include "features/pets/adopted_window.h"
#include "features/pets/picker_row.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

struct FeaturesPetsFaceOffInstances {
    TUvo_FaceOffForm2* StallPicker = nullptr;
};

// An arrow is enabled only while a step in its direction stays in range: at value 1 of 1-10
// Previous is off and Next is on. Every path that changes Value calls this afterwards.
void SetRowArrows(TUvo_FaceOffForm2::PickRow& row) {
    row.Previous->Enabled = row.Value > row.Bottom;
    row.Next->Enabled = row.Value < row.Top;
}

}  // namespace

TUvo_FaceOffForm2*& Uvo_FaceOffForm2() { return Instance<FeaturesPetsFaceOffInstances>().StallPicker; }

TUvo_FaceOffForm2::TUvo_FaceOffForm2() {
    SetBounds(250, 10, 410, 476);
    Visible = false;
    Enabled = true;
    Picture = MenuPictureIndex("cfc001");
    // The callbacks keep a reference to the row, which works because Carpet and Style are members
    // of the form and so outlive makeRow. Top is set first because placing the thumb divides by
    // Top - Bottom, which must not be zero.
    auto makeRow = [this](PickRow& row, int32_t top, int32_t previousX, int32_t nextX, int32_t thumbLeft, int32_t y,
                          int32_t nextHeight) {
        row.Top = top;
        BuildPickerRow(this, row, previousX, nextX, thumbLeft, y, nextHeight,
                       {[this, &row] { Step(row, -1); }, [this, &row] { Step(row, 1); },
                        [this, &row] { ThumbMoved(row); }, [this, &row] { PlaceThumb(row); }});
    };
    makeRow(Carpet, 10, 62, 165, 87, 286, 18);
    makeRow(Style, 16, 223, 326, 248, 317, 16);
    BuildPickerOkCancel(this, [this] { Confirm(); }, [this] { Cancel(); });
}

void TUvo_FaceOffForm2::ShowPicker(int32_t carpet, int32_t style) {
    // The values come from the caller, so they are forced into range before the thumbs are placed:
    // a carpet of 0 becomes 1, a style of 40 becomes 16.
    Carpet.Value = std::clamp(carpet, Carpet.Bottom, Carpet.Top);
    Style.Value = std::clamp(style, Style.Bottom, Style.Top);
    for (PickRow* row : {&Carpet, &Style}) {
        SetRowArrows(*row);
        PlaceThumb(*row);
    }
    Visible = true;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

void TUvo_FaceOffForm2::Step(PickRow& row, int32_t delta) {
    const int32_t next = row.Value + delta;
    if (next < row.Bottom || next > row.Top) {
        (delta < 0 ? row.Previous : row.Next)->Enabled = false;
        return;
    }
    row.Value = next;
    SetRowArrows(row);
    PlaceThumb(row);
}

void TUvo_FaceOffForm2::ThumbMoved(PickRow& row) {
    const int32_t travel = row.ThumbRight - row.ThumbLeft;
    // Maps the thumb's offset linearly onto the range, rounding down. With a travel of 60 and the
    // range 1-16, an offset of 30 gives 1 + 30 * 15 / 60 = 8. Multiplying before dividing keeps
    // the integer result from collapsing to zero.
    row.Value = std::clamp(row.Bottom + (row.Thumb->Left - row.ThumbLeft) * (row.Top - row.Bottom) / travel, row.Bottom,
                           row.Top);
    SetRowArrows(row);
}

void TUvo_FaceOffForm2::PlaceThumb(PickRow& row) {
    const int32_t left = row.ThumbLeft + (row.ThumbRight - row.ThumbLeft) * (row.Value - row.Bottom) / (row.Top - row.Bottom);
    row.Thumb->SetBounds(left, row.Thumb->Top, row.Thumb->Width, row.Thumb->Height);
}

int32_t TUvo_FaceOffForm2::PreviewFigure() const { return Style.Value <= 8 ? Style.Value + 10 : Style.Value + 129; }

void TUvo_FaceOffForm2::StepPreview(uint32_t now) {
    if (!TickPassed(now, LastStep, 100)) return;
    ++StepCounter;
    LastStep = now;
    // StepCounter doubles as the frame handed to the preview drawing, so it runs 0 to 6 and
    // restarts at 0 whenever the action changes.
    if (StepCounter < 7) return;
    PreviewAction = PreviewAction == 2 ? 4 : PreviewAction == 3 ? 2 : 3;
    StepCounter = 0;
}

void TUvo_FaceOffForm2::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    StepPreview(UiTick());
    if (MainRole() != nullptr && UiSurface() != nullptr) {
        std::array<uint16_t, 3> items{};
        MainRole()->DrawRolePreview(Left + 285, Top + 238, this, PreviewFigure(), PreviewAction, 4, StepCounter, items,
                                    *UiSurface(), TRect{0, 0, 0, 0}, 0, false);
    }
    DrawSizedText(2, Left + 100, Top + 46, 0, 0xFC00, 0, 250, 24, "请选择地毯与角色款式", true);
    const std::string carpet = "Venda" + std::to_string(Carpet.Value);
    DrawMenuPicture(MenuPictureIndex(carpet.c_str()), Left + 65, Top + 142, true);
}

void TUvo_FaceOffForm2::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void TUvo_FaceOffForm2::Confirm() {
    // The order of the bytes is carpet, then style. Both values are at most 16, so each fits in
    // one char.
    const ByteString look{static_cast<char>(Carpet.Value), static_cast<char>(Style.Value)};
    if (MsgSender() != nullptr) SendStallRequest(*MsgSender(), 45, look);
    Cancel();
}

void TUvo_FaceOffForm2::Cancel() {
    if (MenuHandler() == nullptr) {
        Visible = false;
        return;
    }
    // The modal state is given up only if this form holds it, so cancelling does not release it
    // for another window that has taken it since.
    if (MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    MenuHandler()->HideLater(this);
}

void InstallStallLookPickerOpener(NpcServiceWindows& table) {
    NpcServiceWindows::Opener opener;
    opener.exists = [] { return Uvo_FaceOffForm2() != nullptr; };
    opener.open = [](const NpcWindowCall& call) {
        // A missing argument falls back to 1, the lowest value of either row.
        AdoptedWindow(Uvo_FaceOffForm2()).ShowPicker(call.values.size() > 0 ? call.values[0] : 1, call.values.size() > 1 ? call.values[1] : 1);
    };
    table.Register("TUvo_FaceOffForm2", std::move(opener));
}

}  // namespace qc
