/*
 * Lets the player recolour the eight chat channels, kept as RGB565 values in the game settings.
 * OpenNoteColorWindow shows the channel list; a click on a row opens the picker for that channel,
 * while the reset entry writes the default colours at once. The picker works on its own copy,
 * Colour, which the chart, the swatches and the number editors change and which reaches the
 * settings only through OkClick. Each window sits in a global slot, and closing the picker hands
 * modality back to the list.
 */
#include "features/sects/mav_setnotecolor.h"

#include <algorithm>
#include <string>

#include "base/single_state.h"
#include "core/game_set.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/texts/game_texts.h"
#include "ui/qo_editor.h"
#include "windows/qo_closebutton.h"

namespace qc {

struct FeaturesSectsMavSetnotecolorInstances {
    TMav_SetNoteColor* NoteColorWindow = nullptr;
    TMav_SelectColor* SelectColorWindow = nullptr;
};

TMav_SetNoteColor*& NoteColorWindow() { return Instance<FeaturesSectsMavSetnotecolorInstances>().NoteColorWindow; }
TMav_SelectColor*& SelectColorWindow() {
    return Instance<FeaturesSectsMavSetnotecolorInstances>().SelectColorWindow;
}

namespace {

const auto kNoteChannelNames = TextPointers(ChatChannelNamesSect);

// Gives 0 (black) when there are no game settings or the channel lies outside 0 to 7.
uint16_t NoteChannelColour(int32_t channel) {
    if (!GameSet() || channel < 0 || channel > 7) return 0;
    return GameSet()->ChannelColours[static_cast<size_t>(channel)];
}

// The editor's number; a text that is not a number counts as 0 (so typing never stops the
// drawing), -1 for an empty editor.
int32_t ColourEditorNumber(const Tqo_Editor& e) {
    if (e.Text.empty()) return -1;
    int32_t v = 0;
    for (char c : e.Text) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

Tqo_Editor* ColourComponentEditor(Tqo_GrBasic* parent, int32_t y) {
    auto* e = new Tqo_Editor(parent);
    e->SetBounds(225, y, 65, 18);
    // Two characters are enough for the largest component, 63, and keep a typed number at 99 or
    // less.
    e->SetMaxLength(2);
    e->SetFontColor(0x001F);
    e->CaretPicture = MenuPictureIndex("crt005");
    return e;
}

}  // namespace

// One RGB565 default per channel, in the order of ChannelColours: the reset copies them index by
// index.
const std::array<uint16_t, 8> TMav_SetNoteColor::kResetColours = {0x07FE, 0x07D2, 0x07E0, 0x9FE0,
                                                                   0xFE04, 0xF01F, 0xFFE0, 0xF816};

TMav_SetNoteColor::TMav_SetNoteColor() {
    SetBounds(290, 110, 260, 350);
    Picture = MenuPictureIndex("add011");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(264, 10, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { Close(); };
    CloseButton = close;
}

void TMav_SetNoteColor::Open() {
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

// Runs inside the close button's own click, so the window that holds the button is freed later and
// not on the spot.
void TMav_SetNoteColor::Close() { CloseAndFreeLater(NoteColorWindow()); }

int32_t TMav_SetNoteColor::RowAt(int32_t x, int32_t y) const {
    int32_t hit = -1;
    // Rows are 20 pixels apart and include both edges, so neighbours share a line: y = Top + 92
    // fits rows 0 and 1, and since the loop runs on, row 1 is returned.
    for (int32_t i = 0; i < 8; ++i)
        if (x >= Left + 110 && x <= Left + 206 && y >= Top + 72 + 20 * i && y <= Top + 92 + 20 * i) hit = i;
    return hit;
}

bool TMav_SetNoteColor::OverReset(int32_t x, int32_t y) const {
    return x >= Left + 240 && x <= Left + 272 && y >= Top + 55 && y <= Top + 70;
}

void TMav_SetNoteColor::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Form::MouseDown(shift, x, y);
    const int32_t row = RowAt(x, y);
    if (row >= 0) {
        Channel = row;
        // A picker that already exists is used again; Open loads the colour of the new channel
        // into it.
        if (!SelectColorWindow()) {
            auto* picker = new TMav_SelectColor();
            SelectColorWindow() = picker;
            picker->BindGlobal(SelectColorWindow());
            if (MenuHandler()) MenuHandler()->AddForm(picker);
        }
        SelectColorWindow()->Open(row);
        return;
    }
    if (OverReset(x, y) && GameSet())
        for (size_t i = 0; i < kResetColours.size(); ++i) GameSet()->ChannelColours[i] = kResetColours[i];
}

void TMav_SetNoteColor::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(2, Left + 45, Top + 25, 0, 0xFFE0, 0, 256, 18, "设定频道字型颜色", true);
    const int32_t mx = MenuHandler() ? MenuHandler()->MouseX : -1, my = MenuHandler() ? MenuHandler()->MouseY : -1;
    const int32_t hover = RowAt(mx, my);
    for (int32_t i = 0; i < 8; ++i) {
        const uint16_t c = NoteChannelColour(i);
        // The row under the mouse is inverted: black text on the channel's colour.
        if (i == hover) DrawSizedText(0, Left + 110, Top + 72 + 20 * i, 0, 0, c, 256, 18, kNoteChannelNames[i], false);
        else DrawSizedText(0, Left + 110, Top + 72 + 20 * i, 0, c, 0, 256, 18, kNoteChannelNames[i], true);
    }
    const bool over = OverReset(mx, my);
    DrawSizedText(0, Left + 240, Top + 55, 0, over ? 0 : 0xFFFF, over ? 0xFFFF : 0, 32, 18, "重设", !over);
}

void TMav_SetNoteColor::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

TMav_SelectColor::TMav_SelectColor() {
    SetBounds(150, 70, 577, 412);
    Picture = MenuPictureIndex("clr001");
    RedEditor = ColourComponentEditor(this, 251);
    GreenEditor = ColourComponentEditor(this, 275);
    BlueEditor = ColourComponentEditor(this, 300);
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(132, 332, 97, 30);
    OkButton->Picture = MenuPictureIndex("clr002");
    OkButton->OnClick = [this] { OkClick(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(347, 332, 97, 30);
    CancelButton->Picture = MenuPictureIndex("clr003");
    CancelButton->OnClick = [this] { Close(); };
}

void TMav_SelectColor::Open(int32_t channel) {
    Channel = channel;
    // Has to come before ShowComponents, which splits Colour into the three editors.
    Colour = NoteChannelColour(channel);
    ShowComponents();
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

// Splits RGB565 into 5, 6 and 5 bits: 0x9FE0 gives red 19, green 63, blue 0. Since the editors
// then hold exactly these numbers, the next ReadEditors finds no difference and leaves Colour
// alone.
void TMav_SelectColor::ShowComponents() {
    Red = static_cast<uint8_t>(Colour >> 11);
    Green = static_cast<uint8_t>((Colour >> 5) & 63);
    Blue = static_cast<uint8_t>(Colour & 31);
    RedEditor->SetText(std::to_string(Red));
    GreenEditor->SetText(std::to_string(Green));
    BlueEditor->SetText(std::to_string(Blue));
}

// Called for each drawn frame to pick up typing. An editor whose text differs from its shown
// component makes all three be read again: with 19, 63, 0 on show, typing 5 for blue gives 19 *
// 2048 + 63 * 32 + 5 = 0x9FE5. An empty editor triggers nothing itself, but counts as 0 when
// another one changes.
void TMav_SelectColor::ReadEditors() {
    const std::array<Tqo_Editor*, 3> editors{RedEditor, GreenEditor, BlueEditor};
    const std::array<uint8_t, 3> shown{Red, Green, Blue};
    for (size_t i = 0; i < editors.size(); ++i) {
        Tqo_Editor& e = *editors[i];
        // Green has six bits and the other two have five, so 63 passes for green while 32 is
        // already too much for red or blue.
        const int32_t limit = i == 1 ? 64 : 32;
        const int32_t v = ColourEditorNumber(e);
        if (v >= limit) {
            e.Clear();
            continue;
        }
        if (!e.Text.empty() && e.Text != std::to_string(shown[i])) {
            // The masks matter for a later editor that this loop has not checked yet: a blue of 40
            // becomes 8 and cannot spill into the green bits.
            Red = static_cast<uint8_t>(std::max(ColourEditorNumber(*RedEditor), 0) & 31);
            Green = static_cast<uint8_t>(std::max(ColourEditorNumber(*GreenEditor), 0) & 63);
            Blue = static_cast<uint8_t>(std::max(ColourEditorNumber(*BlueEditor), 0) & 31);
            Colour = static_cast<uint16_t>(Red * 2048 + Green * 32 + Blue);
        }
    }
}

void TMav_SelectColor::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Form::MouseDown(shift, x, y);
    const Tqo_CachePicDB* db = PictureDB();
    bool picked = false;
    // The chart is one box; the swatches are 5 columns by 6 rows, 33 pixels square and 40 apart,
    // so the third column starts at Left + 390. A click in the 7-pixel gaps picks nothing.
    if (x >= Left + 75 && x <= Left + 277 && y >= Top + 71 && y <= Top + 230) picked = true;
    for (int32_t c = 0; c < 5 && !picked; ++c)
        for (int32_t r = 0; r < 6; ++r) {
            const int32_t sx = Left + 310 + 40 * c, sy = Top + 70 + 40 * r;
            if (x >= sx && x < sx + 33 && y >= sy && y < sy + 33) picked = true;
        }
    if (!picked) return;
    // The colour is read from the window picture at the clicked point, so the boxes above must
    // match the artwork. Without a picture database Colour stays, and the editors are merely
    // refilled from it.
    if (db) Colour = db->GetPixel(Picture, x - Left, y - Top);
    ShowComponents();
}

// Takes Colour as the last drawn frame left it, since typed numbers get there only through
// ReadEditors in Draw.
void TMav_SelectColor::OkClick() {
    if (GameSet() && Channel >= 0 && Channel < 8) GameSet()->ChannelColours[static_cast<size_t>(Channel)] = Colour;
    Close();
}

void TMav_SelectColor::Close() {
    CloseAndFreeLater(SelectColorWindow());
    // The picker took modality from the list when it opened, so the list gets it back here, after
    // OK as well as after Cancel.
    if (NoteColorWindow() && MenuHandler()) MenuHandler()->SetModal(true, NoteColorWindow());
}

void TMav_SelectColor::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    if (Channel >= 0 && Channel < 8)
        DrawSizedText(2, Left + 135, Top + 30, 0, 0x0841, 0, 150, 15, kNoteChannelNames[Channel], true);
    DrawSizedText(0, Left + 165, Top + 251, 0, 0xF800, 0, 72, 15, "红0-31", true);
    DrawSizedText(0, Left + 165, Top + 275, 0, 0x0540, 0, 72, 15, "绿0-63", true);
    DrawSizedText(0, Left + 165, Top + 300, 0, 0x001F, 0, 72, 15, "蓝0-31", true);
    // The preview; this client never reports a 15-bit display, so the fill is RGB565.
    if (UiSurface()) UiSurface()->FillRect(platform::Rect{Left + 72, Top + 255, Left + 150, Top + 309}, Colour);
}

void TMav_SelectColor::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Follows Paint, so a typed number shows in the preview one frame later.
    ReadEditors();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenNoteColorWindow() {
    if (!NoteColorWindow()) {
        auto* w = new TMav_SetNoteColor();
        NoteColorWindow() = w;
        w->BindGlobal(NoteColorWindow());
        if (MenuHandler()) MenuHandler()->AddForm(w);
    }
    NoteColorWindow()->Open();
}

}  // namespace qc
