/*
 * Lets a player pick one of five facility kinds to place in the sea-zone layout editor, or switch
 * that editor to removing. The window holds only the chosen row and page. The edit mode, placement
 * mode and cursor live in the editor object, and the kit counts in a store outside the window, so
 * both must be looked up on each use. A press on a row runs from MouseDown through LineAt to
 * ChooseFacility, which hands a mode to the editor and hides the window. The hooks set in
 * OpenSeaBuild let the editor bring it back or clear the chosen row.
 */
#include "features/sea/sea_build.h"

#include <cstdio>
#include <string>

#include "engine/texts/game_texts.h"
#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "features/sea/hoj_seazoneedit.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/qo_button.h"
#include "ui/menu_handler.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_mapctrl.h"

namespace qc {
namespace {

struct SeaBuildInstances {
    TSea_Build* window = nullptr;
};

// The mode is the value the editor receives as PlaceMode, and it does not follow the row order:
// row 2 gives 6, row 3 gives 2.
struct SeaBuildLine {
    const char* name;
    uint8_t mode;
};
// The facilities in the order of the constant fortress building names.
const std::array<SeaBuildLine, 5> kSeaBuildLines{{{FortressBuildNames.items[0].data(), 4},
                                                  {FortressBuildNames.items[1].data(), 5},
                                                  {FortressBuildNames.items[2].data(), 6},
                                                  {FortressBuildNames.items[3].data(), 2},
                                                  {FortressBuildNames.items[4].data(), 3}}};
// Kit ids run from 49053 to 49057 in the order of kSeaBuildLines, so id minus this value is the
// index: 49055 gives 2.
constexpr uint16_t kFirstKitId = 49053;

// Positions outside the table give an empty text, which the ten-row loops take as "no row here".
// Page 1 covers positions 10 to 19 and is therefore blank.
ByteString SeaBuildLineText(int32_t position) {
    if (position < 0 || position >= int32_t(kSeaBuildLines.size())) return {};
    return kSeaBuildLines[size_t(position)].name;
}

void ShowSeaBuildAgain() {
    if (SeaBuild()) SeaBuild()->Show();
}
void ClearSeaBuildSelection() {
    if (SeaBuild()) SeaBuild()->Selected = -1;
}

}  // namespace

// Returns the slot itself, so OpenSeaBuild can fill it and Close can pass it on for release.
TSea_Build*& SeaBuild() { return Instance<SeaBuildInstances>().window; }

void OpenSeaBuild(const ByteString& layout) {
    OpenSeaZoneEdit(layout);
    // Both hooks look the window up when called and do nothing while there is none, so they may
    // stay set after it closes.
    SeaBuildWindowHooks() = {ShowSeaBuildAgain, ClearSeaBuildSelection};
    if (!SeaBuild()) {
        Context().Adopt(SeaBuild(), new TSea_Build());
        SeaBuild()->BindGlobal(SeaBuild());
        if (MenuHandler()) MenuHandler()->AddForm(SeaBuild());
    }
    SeaBuild()->Show();
}

TSea_Build::TSea_Build() {
    SetBounds(520, 85, 260, 350);
    Picture = MenuPictureIndex("seaedit");
    Enabled = true;
    auto button = [this](int32_t x, int32_t y, int32_t w, const char* picture, Notification click) {
        auto* b = new Tqo_Button(this);
        b->SetBounds(x, y, w, 20);
        b->Picture = MenuPictureIndex(picture);
        b->OnClick = std::move(click);
        b->Visible = true;
        b->Enabled = true;
        return b;
    };
    const bool simplified = IsSimplifiedChinese(false);
    OkButton = button(26, 300, 48, "yes001", [this] { Ok(); });
    AddButton = button(74, 300, 48, simplified ? "org015s" : "org015", [this] {
        if (!SeaZoneEdit() || SeaZoneEdit()->Edit == THoj_SeaZoneEdit::kAdd) return;
        SeaZoneEdit()->Edit = THoj_SeaZoneEdit::kAdd;
        UpButton->Visible = DownButton->Visible = true;
    });
    RemoveButton = button(122, 300, 48, simplified ? "bok010s" : "bok010", [this] {
        if (!SeaZoneEdit()) return;
        SeaZoneEdit()->Edit = THoj_SeaZoneEdit::kRemove;
        UpButton->Visible = DownButton->Visible = false;
        // Leaving add mode drops the chosen row and any placement under way, so the next map click
        // does not place a facility.
        Selected = -1;
        SeaZoneEdit()->Placing = false;
        SeaZoneEdit()->PlaceMode = 0;
    });
    CancelButton = button(170, 300, 48, "yes002", [this] { Cancel(); });
    UpButton = button(205, 20, 18, "scr001", [this] { ScrollPage(Page - 1); });
    DownButton = button(205, 240, 18, "scr002", [this] { ScrollPage(Page + 1); });
    UpButton->Visible = DownButton->Visible = false;
    SetVisible(false);
}

void TSea_Build::SetKitCounts(const ByteString& payload) {
    ByteReader r(payload);
    // Each record is 2 + 2 + 1 + 2 bytes. An incomplete tail is ignored: 16 bytes yield two
    // records.
    for (size_t at = 0; at + 7 <= payload.size(); at += 7) {
        const uint16_t id = r.UInt16();
        r.UInt16();
        r.Byte();
        const uint16_t count = r.UInt16();
        // Records with other ids are read but not stored, and a kit the payload does not mention
        // keeps its earlier count.
        if (id >= kFirstKitId && id < kFirstKitId + 5) SeaBuildKits()[size_t(id - kFirstKitId)] = count;
    }
}

// Writes the same 7-byte shape that SetKitCounts reads, 35 bytes in all, with kits at zero
// included.
ByteString TSea_Build::KitRecords() {
    ByteWriter w;
    for (int32_t p = 0; p < 5; ++p) {
        w.UInt16(static_cast<uint16_t>(kFirstKitId + p));
        w.UInt16(0);
        w.Byte(200);
        w.UInt16(static_cast<uint16_t>(SeaBuildKits()[size_t(p)]));
    }
    return w.Buffer();
}

void TSea_Build::Show() {
    if (MenuHandler() && MenuHandler()->IsRegistered(this)) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(this);
    } else {
        SetVisible(true);
    }
}

void TSea_Build::ScrollPage(int32_t page) {
    // An out-of-range page changes nothing, so the arrow buttons can pass Page - 1 or Page + 1
    // unchecked.
    if (page < 0 || page > 1) return;
    Page = page;
}

// The result is a row on the current page, so callers add Page * 10 to get the table position. The
// hit width is 8 pixels per byte of the name: an 8-byte name in row 2 covers 64 pixels from Left +
// 40, and 25 down from Top + 95. The edit mode is not tested here; callers do that.
int32_t TSea_Build::LineAt(int32_t x, int32_t y) const {
    for (int32_t i = 0; i < 10; ++i) {
        const ByteString name = SeaBuildLineText(Page * 10 + i);
        if (name.empty()) continue;
        const int32_t left = Left + 40, top = Top + 45 + 25 * i;
        if (x >= left && x < left + 8 * int32_t(name.size()) && y >= top && y < top + 25) return i;
    }
    return -1;
}

void TSea_Build::MouseDown(uint32_t, int32_t x, int32_t y) {
    THoj_SeaZoneEdit* e = SeaZoneEdit();
    if (e == nullptr || e->Edit != THoj_SeaZoneEdit::kAdd) return;
    if (const int32_t line = LineAt(x, y); line >= 0) Selected = line;
    // Keeps the position within the five table entries, since ChooseFacility indexes with it.
    if (Selected < 0 || Page * 10 + Selected > 4) return;
    ChooseFacility(x, y);
}

// Needs an existing editor and a Selected of 0 or more; MouseDown checks both first.
void TSea_Build::ChooseFacility(int32_t x, int32_t y) {
    THoj_SeaZoneEdit* e = SeaZoneEdit();
    const int32_t p = Page * 10 + Selected;
    if (p > 4) e->PlaceMode = 0;
    else if (SeaBuildKits()[size_t(p)] == 0) Context().MessageLog().AddNote("装置不足", 0);
    else e->PlaceMode = kSeaBuildLines[size_t(p)].mode;
    if (e->PlaceMode != 0) e->Placing = true;
    // The sluice gate needs a yes or no before it goes on. The callback looks the editor up again
    // because it may be gone when the answer arrives.
    if (e->PlaceMode == 6) {
        SetVisible(false);
        if (OKCancelForm())
            OKCancelForm()->AskOkCancel(0, "要新增或修复水闸门吗", [](bool ok, int32_t) {
                if (SeaZoneEdit()) SeaZoneEdit()->GateAnswered(ok);
            });
    } else if (e->PlaceMode != 0) {
        // The preview is the cursor's, drawn with the editor from the next frame on.
        SetVisible(false);
        e->SetCursorPoint(x, y);
    } else {
        Selected = -1;
        e->Placing = false;
        Show();
    }
}

void TSea_Build::RightMouseDown(uint32_t, int32_t, int32_t) {
    THoj_SeaZoneEdit* e = SeaZoneEdit();
    // Mode 6 is left alone here, as the answer to its question goes to GateAnswered.
    if (e == nullptr || e->PlaceMode == 6) return;
    e->PlaceMode = 0;
    e->Placing = false;
    Selected = -1;
    Show();
    UpButton->Visible = DownButton->Visible = false;
}

void TSea_Build::Ok() {
    if (SeaZoneEdit()) {
        // The layout must go out before the editor that holds it is closed.
        SeaZoneEdit()->SendLayout(KitRecords());
        CloseSeaZoneEdit();
    }
    Close();
}

void TSea_Build::Cancel() {
    // Request 3 with an empty body reports the cancel; no layout is sent.
    if (MsgSender()) SendSeaZoneRequest(*MsgSender(), 3, {});
    if (SeaZoneEdit()) CloseSeaZoneEdit();
    Close();
}

void TSea_Build::Close() {
    // Modal state is released first, so the handler does not keep pointing at a window about to be
    // freed.
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, nullptr);
    // Ok and Cancel are still running on this object when they get here, so it must not be
    // destroyed on the spot.
    if (SeaBuild() == this) CloseAndFreeLater(SeaBuild());
}

void TSea_Build::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // The arrows are hidden on every paint and shown again only in the add branch, so they follow
    // the editor's mode.
    UpButton->Visible = DownButton->Visible = false;
    const THoj_SeaZoneEdit* e = SeaZoneEdit();
    const int32_t camX = MapCtrl() ? MapCtrl()->CameraLeft : 0, camY = MapCtrl() ? MapCtrl()->CameraTop : 0;
    auto text = [this](int32_t x, int32_t y, const ByteString& s) {
        DrawSizedText(0, Left + x, Top + y, 0, 0xFFFF, 0, 256, 18, s, true);
    };
    if (e == nullptr) return;
    // Map point is camera plus cursor: camera 1200 and cursor 300 show 1500.
    text(40, 280, "座标：" + std::to_string(camX + e->CursorX) + " " + std::to_string(camY + e->CursorY));
    if (e->Edit == THoj_SeaZoneEdit::kRemove) {
        text(136, 25, "拆除模式");
        text(72, 45, "请点选设施来拆除");
    } else if (e->Edit == THoj_SeaZoneEdit::kChoose) {
        text(56, 25, "请由下方选择编辑模式");
    } else {
        UpButton->Visible = DownButton->Visible = true;
        text(136, 25, "新增模式");
        for (int32_t i = 0; i < 10; ++i) {
            const int32_t p = Page * 10 + i;
            const ByteString name = SeaBuildLineText(p);
            if (name.empty()) continue;
            char line[64];
            // The name is padded to 16 bytes and the count right-aligned in 4, so a count of 7
            // ends at column 20.
            std::snprintf(line, sizeof line, "%-16s%4s", name.c_str(), std::to_string(SeaBuildKits()[size_t(p)]).c_str());
            text(40, 45 + 25 * i, line);
        }
    }
}

void TSea_Build::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const THoj_SeaZoneEdit* e = SeaZoneEdit();
    for (int32_t i = 0; i < 10; ++i) {
        const ByteString name = SeaBuildLineText(Page * 10 + i);
        if (name.empty()) continue;
        // Names are drawn again over the rows from Paint to add colour; outside add mode only a
        // selected row is.
        const bool adding = e != nullptr && e->Edit == THoj_SeaZoneEdit::kAdd;
        // Colour pairs as (back, text): the chosen line white on blue, the hovered one red.
        if (i == Selected)
            DrawSizedText(0, Left + 40, Top + 45 + 25 * i, 0, 0xFFFF, 0x001F, 256, 18, name, false);
        else if (adding)
            DrawSizedText(0, Left + 40, Top + 45 + 25 * i, 0, LineAt(handler.MouseX, handler.MouseY) == i ? 0xF800 : 0xFFFF,
                          0, 256, 18, name, true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
