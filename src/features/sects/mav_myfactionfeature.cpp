/*
 * Lets ten values be raised with a limited stock of points and sends the result to the server.
 * OpenSectFeatureWindow creates the single instance, registers it and calls Open, which fills
 * Values and BaseValues from a fixed table or a payload. Raise and Lower then move single points
 * between Points and Values, with BaseValues as the floor, and keep button visibility and text
 * colours in step. Confirm sends and closes, Revert goes back to the opening state, and Paint
 * reads the same fields on every draw.
 */
#include "features/sects/mav_myfactionfeature.h"

#include <cstdint>
#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_addbutton.h"
#include "windows/qo_closebutton.h"

namespace qc {

struct FeaturesSectsMyFactionFeatureInstances {
    TMav_MyFactionFeature* Window = nullptr;
};

TMav_MyFactionFeature*& MyFactionFeature() { return Instance<FeaturesSectsMyFactionFeatureInstances>().Window; }

namespace {

const auto kFamilies = TextPointers(SkillFamilyShortNames);
constexpr uint16_t kPlain = 0x0841;
constexpr uint16_t kRaised = 0xF800;

// The row is the kind less one, the column the family less one. Kind 7, for example, starts its
// second family at 20 and its first at -50.
constexpr int16_t kStart[12][10] = {
    {-50, -50, 0, 0, 0, 0, 0, -30, -30, -30},         {-50, -50, 0, 0, 0, -30, -30, 0, 0, 0},
    {-50, -50, 0, 0, 0, -30, -30, 0, -30, -30},       {-50, -50, -30, 0, 0, -30, -30, 0, -30, -30},
    {-50, -50, -30, 0, 0, -30, -30, -30, -30, -30},   {-30, -50, -30, 0, 0, 0, -30, -30, 0, -30},
    {-50, 20, -30, -30, -30, -30, -30, -30, -30, -30}, {-50, -50, 0, -30, 0, -30, -30, -30, -30, -30},
    {20, -50, -30, -30, -30, -30, -30, -30, -30, -30}, {-50, -50, 0, -30, 0, -30, 0, -30, 0, -30},
    {-50, -50, 0, 0, 0, -30, -30, -30, 0, -30},       {-50, -50, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Window-relative column origin and row of a family (0-based).
int32_t ColumnX(size_t f) { return f < 5 ? 0 : 145; }
// Families fill the left column first, five to a column: f = 7 gives 7 % 5 = 2, so y is 54 in the
// column at 145.
int32_t RowY(size_t f) { return 27 * static_cast<int32_t>(f % 5); }

// Counts 8 pixels per byte, which suits the digits and minus sign passed here: "-50" with a right
// edge of 110 starts at 110 - 24 = 86.
void RightAligned(int32_t right, int32_t y, uint16_t colour, const ByteString& text) {
    DrawSizedText(0, right - 8 * static_cast<int32_t>(text.size()), y, 0, colour, 0, 200, 20, text, true);
}

}  // namespace

std::array<int16_t, 10> TMav_MyFactionFeature::StartingValues(uint8_t kind) {
    std::array<int16_t, 10> v{};
    // The test also guards the index, since kind 0 would read row -1.
    if (kind >= 1 && kind <= 12)
        for (size_t f = 0; f < 10; ++f) v[f] = kStart[kind - 1][f];
    return v;
}

TMav_MyFactionFeature::TMav_MyFactionFeature() {
    SetBounds(275, 150, 353, 217);
    Picture = MenuPictureIndex("amuse21");
    FramePicture = MenuPictureIndex("myteam06");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(320, 17, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { Close(); };
    for (size_t f = 0; f < 10; ++f) {
        // For f = 6 this gives x = 145 and y = 57, so the plus button sits at 273 and the minus
        // button at 293.
        const int32_t x = ColumnX(f), y = 30 + RowY(f);
        PlusButtons[f] = new Tqo_AddButton(this);
        PlusButtons[f]->SetBounds(128 + x, y, 15, 15);
        PlusButtons[f]->Picture = MenuPictureIndex("new005");
        PlusButtons[f]->Tag = static_cast<int32_t>(f + 1);
        // f is captured by value because the click comes long after the loop has ended. Raise and
        // Lower take families from 1, hence the added one.
        PlusButtons[f]->OnClick = [this, f] { Raise(static_cast<int32_t>(f + 1)); };
        MinusButtons[f] = new Tqo_AddButton(this);
        MinusButtons[f]->SetBounds(148 + x, y, 15, 15);
        MinusButtons[f]->Picture = MenuPictureIndex("new006");
        MinusButtons[f]->Tag = static_cast<int32_t>(f + 1);
        MinusButtons[f]->OnClick = [this, f] { Lower(static_cast<int32_t>(f + 1)); };
    }
    auto* ok = new Tqo_Button(this);
    ok->SetBounds(206, 170, 48, 20);
    ok->Picture = MenuPictureIndex("yes001");
    ok->OnClick = [this] { Confirm(); };
    auto* cancel = new Tqo_Button(this);
    cancel->SetBounds(261, 170, 48, 20);
    cancel->Picture = MenuPictureIndex("yes002");
    cancel->OnClick = [this] { Revert(); };
    ValueColours.fill(kPlain);
}

void OpenSectFeatureWindow(uint8_t kind, const ByteString& payload) {
    if (MyFactionFeature()) return;
    auto* w = new TMav_MyFactionFeature();
    MyFactionFeature() = w;
    // The global is set before it is bound, and the form is with the handler before Open asks for
    // focus and modality.
    w->BindGlobal(MyFactionFeature());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->Open(kind, payload);
}

void TMav_MyFactionFeature::ShowAll(std::array<Tqo_AddButton*, 10>& buttons, bool flag) {
    for (auto* b : buttons) b->SetVisible(flag);
}

void TMav_MyFactionFeature::Open(uint8_t kind, const ByteString& payload) {
    if (kind != 0) {
        StartPoints = Points = 10;
        BaseValues = StartingValues(kind);
    } else {
        ByteString bytes = payload;
        // 21 bytes are one points byte and ten 16-bit values. An empty payload therefore opens
        // with no points and no plus buttons.
        bytes.resize(21, '\0');  // a short payload leaves the rest zero
        ByteReader r(bytes);
        StartPoints = Points = r.Byte();
        for (auto& v : BaseValues) v = r.Int16();
    }
    Values = BaseValues;
    // Showing or focusing the window shows its children: the buttons are chosen after.
    if (!Visible) SetVisible(true);
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    ShowAll(PlusButtons, Points != 0);
    // Nothing stands above its base yet, so there is nothing to take back.
    ShowAll(MinusButtons, false);
}

// Until Confirm, Points plus all raises above BaseValues equals StartPoints. Every refusal returns
// before anything changes, so no point is lost on a click that has no effect.
void TMav_MyFactionFeature::Raise(int32_t family) {
    if (family < 1 || family > 10 || Points == 0) return;
    const size_t f = static_cast<size_t>(family - 1);
    // A value at the top of its 16 bits stays there rather than wrapping to the bottom.
    if (Values[f] == INT16_MAX) return;
    ++Values[f];
    --Points;
    ValueColours[f] = kRaised;
    if (Values[f] > BaseValues[f]) MinusButtons[f]->SetVisible(true);
    if (Points == 0) ShowAll(PlusButtons, false);
}

void TMav_MyFactionFeature::Lower(int32_t family) {
    if (family < 1 || family > 10) return;
    const size_t f = static_cast<size_t>(family - 1);
    if (Values[f] <= BaseValues[f]) return;
    --Values[f];
    // Cannot overflow, because a point comes back only from a value above its base, which means it
    // was spent before.
    ++Points;
    if (Values[f] == BaseValues[f]) {
        ValueColours[f] = kPlain;
        MinusButtons[f]->SetVisible(false);
    }
    // At least one point is free now, so all ten plus buttons return, also after Raise had hidden
    // them at zero.
    ShowAll(PlusButtons, true);
}

// Sends the points left and the ten resulting totals, not the increases, in the same 21-byte
// layout that Open reads.
void TMav_MyFactionFeature::Confirm() {
    BaseValues = Values;
    ByteWriter w;
    w.Byte(Points);
    for (int16_t v : Values) w.Int16(v);
    if (MsgSender()) SendFactionRequest(*MsgSender(), 20, w.Buffer());
    Close();
}

void TMav_MyFactionFeature::Revert() {
    Points = StartPoints;
    Values = BaseValues;
    // With no points at opening nothing could be raised, so the buttons and colours are already
    // right.
    if (Points == 0) return;
    ShowAll(PlusButtons, true);
    ShowAll(MinusButtons, false);
    ValueColours.fill(kPlain);
}

void TMav_MyFactionFeature::Close() {
    // Modality is released first, while this window is still the one the handler knows as modal.
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (MyFactionFeature() == this) CloseAndFreeLater(MyFactionFeature());
}

void TMav_MyFactionFeature::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    for (size_t f = 0; f < 10; ++f) {
        const int32_t x = Left + ColumnX(f), y = Top + RowY(f);
        DrawMenuPictureRect(FramePicture, x + 65, y + 25, platform::Rect{0, 0, 50, 24}, true);
        DrawMenuPictureRect(FramePicture, x + 105, y + 25, platform::Rect{70, 0, 88, 24}, true);
        DrawSizedText(0, x + 28, y + 30, 0, 0x001F, 0, 200, 20, kFamilies[f], true);
        // A hidden button does not draw itself, so another cell of its picture, x 30 to 45, fills
        // the gap at the button's own place.
        for (const Tqo_AddButton* b : {PlusButtons[f], MinusButtons[f]})
            if (!b->Visible) DrawMenuPictureRect(b->Picture, Left + b->Left, Top + b->Top, platform::Rect{30, 0, 45, 15}, true);
        RightAligned(x + 110, y + 30, ValueColours[f], std::to_string(Values[f]));
    }
    DrawMenuPictureRect(FramePicture, Left + 65, Top + 167, platform::Rect{0, 0, 50, 24}, true);
    DrawMenuPictureRect(FramePicture, Left + 105, Top + 167, platform::Rect{70, 0, 88, 24}, true);
    DrawSizedText(0, Left + 28, Top + 172, 0, 0x001F, 0, 200, 20, "点数", true);
    RightAligned(Left + 110, Top + 172, kPlain, std::to_string(Points));
}

void TMav_MyFactionFeature::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

}  // namespace qc
