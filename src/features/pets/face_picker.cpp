/*
 * Lets the player choose a face and a figure on two slider rows with a moving preview, and sends
 * the pair when confirmed. The constructor settles which value ranges apply, and ShowPicker then
 * sets the starting values. The arrow buttons change a value and move the thumb to match, while
 * dragging the thumb works the other way and derives the value from its position. Values from 128
 * up are the female half of each range, and the current value decides which half a row moves in.
 * The player's own picker is released on closing and built again next time, whereas the child's is
 * hidden and kept.
 */
#include "features/pets/face_picker.h"

#include <algorithm>
#include <array>

#include "base/random.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/sprite/mainrole.h"
#include "features/pets/picker_row.h"
#include "net/out_codes_128_146.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct FeaturesPetsFacePickerInstances {
    Tzv_FaceOffForm* Own = nullptr;
    TUvo_FaceOffForm* Child = nullptr;
};

// The female codes are the male ones plus 127: 11 to 18 become 138 to 145. The same limits appear
// in Bottom and in the stepping methods and must change together.
bool FaceMerchantValue(int32_t v) { return (v >= 11 && v <= 18) || (v >= 138 && v <= 145); }

// Falls back to man 0 when there is no own avatar, and the result may be null, which the
// constructor tests for.
const Tqo_Man* FacePickerAvatar() {
    if (ManManager() == nullptr) return nullptr;
    if (const Tqo_Man* own = ManManager()->OwnAvatar()) return own;
    return ManManager()->GetMan(0);
}

}  // namespace

Tzv_FaceOffForm*& Zv_FaceOffForm() { return Instance<FeaturesPetsFacePickerInstances>().Own; }
TUvo_FaceOffForm*& Uvo_FaceOffForm() { return Instance<FeaturesPetsFacePickerInstances>().Child; }

Tzv_FaceOffForm::Tzv_FaceOffForm(bool child) : ChildLook(child) {
    SetBounds(200, 10, 410, 476);
    Visible = false;
    Enabled = true;
    Picture = MenuPictureIndex("cfc001");
    // A child's picker skips this, so neither the merchant nor the rebirth ranges are applied to
    // it. The role is read once, here, and later changes to it do not reach an open picker.
    if (!ChildLook) {
        const Tqo_Man* own = FacePickerAvatar();
        Merchant = own != nullptr && FaceMerchantValue(own->GetBaseFigure());
        Reborn = OwnRole() != nullptr && OwnRole()->ThirdRebirthFlag != 0;
    }
    // Merchant is tested first, so a reborn merchant keeps the merchant ranges. These give faces
    // 11 to 14 and figures 11 to 18, with 138 to 141 and 138 to 145 for the female half; rebirth
    // raises just the figure limits.
    if (Merchant) {
        MaleFaceTop = 14, MaleFigureTop = 18, FemaleFaceTop = 141, FemaleFigureTop = 145;
    } else if (Reborn) {
        MaleFigureTop = 14, FemaleFigureTop = 140;
    }
    // The callbacks keep a reference to the row itself. That holds because the rows passed in are
    // the members Face and Figure, which live as long as the form; a local row would leave the
    // reference dangling.
    auto makeRow = [this](LookRow& row, int32_t previousX, int32_t nextX, int32_t thumbLeft, int32_t y,
                          int32_t nextHeight, bool face) {
        BuildPickerRow(this, row, previousX, nextX, thumbLeft, y, nextHeight,
                       {[this, face] { face ? FaceDown() : FigureDown(); },
                        [this, face] { face ? FaceUp() : FigureUp(); }, [this, &row] { ThumbMoved(row); },
                        [this, &row] { PlaceThumb(row); }});
    };
    makeRow(Face, 62, 165, 87, 286, 18, true);
    makeRow(Figure, 223, 326, 248, 317, 16, false);
    Face.Previous->Enabled = false;
    Figure.Previous->Enabled = false;
    BuildPickerOkCancel(this, [this] { Confirm(); }, [this] { Cancel(); });
}

int32_t Tzv_FaceOffForm::Bottom(const LookRow& row) const {
    const bool female = row.Value >= 128;
    if (Merchant) return female ? 138 : 11;
    return female ? 128 : 1;
}

// The row is recognised by its address, so callers must pass the member itself and not a copy,
// which would be taken for a figure row.
int32_t Tzv_FaceOffForm::TopOf(const LookRow& row) const {
    const bool female = row.Value >= 128;
    if (&row == &Face) return female ? FemaleFaceTop : MaleFaceTop;
    return female ? FemaleFigureTop : MaleFigureTop;
}

// The rebirth figures stand in the rebirth ranges only: a merchant's own figures 11-14 and
// 138-140 lie in those values but keep their codes.
int32_t Tzv_FaceOffForm::FigureSent() const {
    const int32_t v = Figure.Value;
    // Moves 9 to 14 up to 20 to 25, and 135 to 140 up to 146 to 151. Both the preview and the
    // request use the result, while the slider keeps working with the lower, unbroken values.
    if (Reborn && !Merchant && ((v >= 9 && v <= 14) || (v >= 135 && v <= 140))) return v + 11;
    return v;
}

void Tzv_FaceOffForm::Arrows(LookRow& row) {
    row.Previous->Enabled = row.Value != Bottom(row);
    row.Next->Enabled = row.Value != TopOf(row);
}

void Tzv_FaceOffForm::ShowPicker(int32_t face, int32_t figure, int32_t mode) {
    Mode = mode;
    Visible = true;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    // Both values must be set before the loop below, since Bottom and TopOf read the sex from them
    // to place the arrows and thumbs.
    Face.Value = face;
    Figure.Value = figure;
    if (Reborn && !Merchant) {
        // A figure already in the rebirth codes lies beyond the slider's range, so the row starts
        // again from the first figure of the same sex.
        if (figure >= 20 && figure <= 25) Figure.Value = 1;
        else if (figure >= 146 && figure <= 151) Figure.Value = 128;
    }
    for (LookRow* row : {&Face, &Figure}) {
        Arrows(*row);
        PlaceThumb(*row);
    }
}

void Tzv_FaceOffForm::FaceUp() {
    // Outside the merchant ranges the step has no limit of its own: disabling the arrow at the
    // top, just below, is what stops it. The other stepping methods rely on their arrows in the
    // same way.
    Face.Value = Merchant ? std::min(Face.Value + 1, Face.Value < 128 ? 18 : 145) : Face.Value + 1;
    if (Face.Value >= TopOf(Face)) Face.Next->Enabled = false;
    Face.Previous->Enabled = true;
    PlaceThumb(Face);
}

void Tzv_FaceOffForm::FaceDown() {
    Face.Value = Merchant ? std::max(Face.Value - 1, Face.Value < 128 ? 11 : 138) : Face.Value - 1;
    if (Face.Value <= Bottom(Face)) Face.Previous->Enabled = false;
    Face.Next->Enabled = true;
    PlaceThumb(Face);
}

void Tzv_FaceOffForm::FigureUp() {
    int32_t& v = Figure.Value;
    // Figures 5 and 131 are left out for everyone but merchants, so a step goes from 4 to 6 and
    // from 130 to 132. FigureDown and ThumbMoved keep the same gap.
    if (v == 4 && !Merchant) v = 6;
    else if (v == 130 && !Merchant) v = 132;
    else v = Merchant ? std::min(v + 1, v < 128 ? 18 : 145) : v + 1;
    if (v >= TopOf(Figure)) Figure.Next->Enabled = false;
    Figure.Previous->Enabled = true;
    PlaceThumb(Figure);
}

void Tzv_FaceOffForm::FigureDown() {
    int32_t& v = Figure.Value;
    if (v == 6 && !Merchant) v = 4;
    else if (v == 132 && !Merchant) v = 130;
    else v = Merchant ? std::max(v - 1, v < 128 ? 11 : 138) : v - 1;
    if (v <= Bottom(Figure)) Figure.Previous->Enabled = false;
    Figure.Next->Enabled = true;
    PlaceThumb(Figure);
}

void Tzv_FaceOffForm::ThumbMoved(LookRow& row) {
    const int32_t b = Bottom(row), t = TopOf(row);
    const int32_t position = std::clamp(row.Thumb->Left, row.ThumbLeft, row.ThumbRight);
    // Scales the thumb's place on its track to the range, rounding down. With values 1 to 14 on a
    // 100-pixel track, position 50 gives 1 + 50 * 13 / 100 = 7, and 14 is reached at the right end
    // alone. The clamp above keeps the value in range, and the track must not have zero width.
    row.Value = b + (position - row.ThumbLeft) * (t - b) / (row.ThumbRight - row.ThumbLeft);
    if (&row == &Figure && !Merchant) {
        if (row.Value == 5) row.Value = 4;
        else if (row.Value == 131) row.Value = 130;
    }
    Arrows(row);
}

void Tzv_FaceOffForm::PlaceThumb(LookRow& row) {
    const int32_t b = Bottom(row), t = TopOf(row);
    // The reverse of ThumbMoved: value 7 in a range of 1 to 14 lands 100 * 6 / 13 = 46 pixels
    // along a 100-pixel track. A range of a single value puts the thumb at the left end and avoids
    // dividing by zero.
    const int32_t left = t > b ? row.ThumbLeft + (row.ThumbRight - row.ThumbLeft) * (row.Value - b) / (t - b) : row.ThumbLeft;
    row.Thumb->SetBounds(left, row.Thumb->Top, row.Thumb->Width, row.Thumb->Height);
}

void Tzv_FaceOffForm::Portrait(int32_t& kind, int32_t& group, int32_t& number) const {
    const int32_t v = Face.Value;
    const bool female = v >= 128;
    kind = female ? 1 : 0;
    group = 0;
    number = female ? v - 127 : v;
    if (!Merchant) return;
    group = 4;
    const int32_t m = female ? v - 127 : v;  // 11-18 for both sexes
    // Merchant faces do not map evenly: 11 gives portrait 1, 12 gives 3, and from 13 on the number
    // is 8 less, so 13 gives 5 and 14 gives 6. Female 138 first becomes 11 and then follows the
    // same path.
    number = m == 11 ? 1 : m == 12 ? 3 : m - 8;
}

void Tzv_FaceOffForm::StepPreview(uint32_t now) {
    if (!TickPassed(now, LastStep, 100)) return;
    ++StepCounter;
    LastStep = now;
    const int32_t f = Figure.Value;
    const bool slow = f == 1 || f == 2 || f == 128;
    // Sets how many steps an action lasts: 7 for most figures, but 12 for figures 1, 2 and 128, or
    // 15 when they are in action 4 or above.
    const uint8_t limit = slow ? (PreviewAction >= 4 ? 15 : 12) : 7;
    if (StepCounter < limit) return;
    // The actions run in a circle: 2 leads to 4, or for the slow figures to a random pick starting
    // at 4, then to 3 and back to 2. The counter restarts with each change.
    if (PreviewAction == 2) PreviewAction = slow ? static_cast<uint8_t>(4 + Random().Next(3)) : 4;
    else if (PreviewAction == 3) PreviewAction = 2;
    else PreviewAction = 3;
    StepCounter = 0;
}

void Tzv_FaceOffForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    StepPreview(UiTick());
    if (MainRole() != nullptr && UiSurface() != nullptr) {
        std::array<uint16_t, 3> items{};
        // Draws FigureSent rather than the slider's value, so the player sees the very figure that
        // confirming would send.
        MainRole()->DrawRolePreview(Left + 285, Top + 238, this, FigureSent(), PreviewAction, 4, StepCounter, items,
                                    *UiSurface(), TRect{0, 0, 0, 0}, 0, false);
    }
    if (PictureDB() != nullptr) {
        int32_t kind = 0, group = 0, number = 0;
        Portrait(kind, group, number);
        DrawMenuPicture(PictureDB()->GetPortraitIndex(kind, group, number), Left + 65, Top + 142, true);
    }
}

void Tzv_FaceOffForm::Confirm() {
    // A child's change goes out as mode 2 whatever the picker was opened with. Mode 3 matters to
    // Cancel alone and is sent as 1.
    const int32_t mode = ChildLook ? 2 : (Mode == 3 ? 1 : Mode);
    if (MsgSender() != nullptr) SendAppearanceChange(*MsgSender(), FigureSent(), Face.Value, mode);
    Close();
}

void Tzv_FaceOffForm::Cancel() {
    // Backing out of mode 3 clears the rebirth flag and sends no request, so the next own picker
    // is built without the rebirth figures.
    if (!ChildLook && Mode == 3) {
        if (OwnRole() != nullptr) OwnRole()->ThirdRebirthFlag = 0;
        Mode = 1;
    }
    Close();
}

void Tzv_FaceOffForm::Close() {
    if (MenuHandler() == nullptr) {
        Visible = false;
        return;
    }
    if (ChildLook) {
        // Modality is ended when this window holds it, so that another modal window is left as it
        // is.
        if (MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
        MenuHandler()->HideLater(this);
        return;
    }
    // The own picker is made anew for each opening: its ranges follow the role then.
    if (Zv_FaceOffForm() == this) Zv_FaceOffForm() = nullptr;
    // The slot was cleared above so that the next opening builds a new picker instead of reusing
    // this one. Close runs from the form's own buttons, so the form must outlive the current
    // callback, hence the delayed release.
    MenuHandler()->CloseAndFreeLater(this);
}

void InstallFacePickerOpeners(NpcServiceWindows& table) {
    auto value = [](const NpcWindowCall& call, size_t i) { return call.values.size() > i ? call.values[i] : 0; };
    NpcServiceWindows::Opener own;
    own.exists = [] { return Zv_FaceOffForm() != nullptr; };
    own.open = [value](const NpcWindowCall& call) {
        // Creation, adoption and registration happen when the slot is empty; a picker that is
        // still open just gets new values and keeps the ranges it was built with.
        if (Zv_FaceOffForm() == nullptr) {
            Context().Adopt(Zv_FaceOffForm(), new Tzv_FaceOffForm());
            Zv_FaceOffForm()->BindGlobal(Zv_FaceOffForm());
            if (MenuHandler() != nullptr) MenuHandler()->AddForm(Zv_FaceOffForm());
        }
        Zv_FaceOffForm()->ShowPicker(value(call, 0), value(call, 1), value(call, 2));
    };
    table.Register("Tzv_FaceOffForm", std::move(own));
    NpcServiceWindows::Opener child;
    child.exists = [] { return Uvo_FaceOffForm() != nullptr; };
    child.open = [value](const NpcWindowCall& call) {
        // Closing leaves this slot filled, so after the first opening the same form is shown again
        // with the new values.
        if (Uvo_FaceOffForm() == nullptr) {
            Context().Adopt(Uvo_FaceOffForm(), new TUvo_FaceOffForm());
            Uvo_FaceOffForm()->BindGlobal(Uvo_FaceOffForm());
            if (MenuHandler() != nullptr) MenuHandler()->AddForm(Uvo_FaceOffForm());
        }
        Uvo_FaceOffForm()->ShowPicker(value(call, 0), value(call, 1), value(call, 2));
    };
    table.Register("TUvo_FaceOffForm", std::move(child));
}

}  // namespace qc
