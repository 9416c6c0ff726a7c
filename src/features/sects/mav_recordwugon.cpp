/*
 * Turns a server list of art ids and levels into a modal, scrolling table. ShowMartialRecords
 * creates the one window held in RecordWugonWindow and hands the payload to Fill, which keeps the
 * arts the own character has and queues a single request for the rest. Fill sets the row counts
 * that Draw and MouseDown work from, so no row shows before it has run. CloseForm empties the
 * lists, gives up modality and frees the window through the same global slot.
 */
#include "features/sects/mav_recordwugon.h"

#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"

namespace qc {

namespace {

struct FeaturesSectsRecordWugonInstances {
    TMav_RecordWugon* Window = nullptr;
};

// Id 0 never counts as known, and without an own role no id does; Fill then puts every entry into
// its request.
bool OwnKnowsArt(uint16_t id) {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || id == 0) return false;
    for (const TMartialArt& a : role->MartialArts)
        if (a.ArtId == id) return true;
    return false;
}

void RecordText(int32_t x, int32_t y, int32_t wrap, uint16_t colour, uint16_t back, const ByteString& text) {
    if (ChineseRenderer() && UiSurface()) ChineseRenderer()->DrawText(x, y, 0, colour, back, wrap, 20, text, *UiSurface(), true);
}

}  // namespace

TMav_RecordWugon*& RecordWugonWindow() { return Instance<FeaturesSectsRecordWugonInstances>().Window; }

TMav_RecordWugon::TMav_RecordWugon() {
    SetBounds(290, 85, 270, 350);
    Picture = MenuPictureIndex("ash001");
    TrackPicture = MenuPictureIndex("scr004");
    CloseButton->SetBounds(233, 0, 16, 16);
    UpButton->SetBounds(237, 40, 12, 12);
    UpButton->Picture = MenuPictureIndex("scr007");
    DownButton->SetBounds(237, Height - 72, 12, 12);
    DownButton->Picture = MenuPictureIndex("scr008");
    Thumb->SetBounds(238, 58, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->SetMinPos(58);
    Thumb->SetMaxPos(Height - 90);
    PageRows = kRows;
}

// Both words come low byte first: 05 01 0A 00 is art 261 at level 10. A tail of fewer than four
// bytes is ignored. Names and levels are pushed in pairs, so one line index serves both lists.
void TMav_RecordWugon::Fill(const ByteString& payload) {
    OutMessage request(152, 181);
    bool unknown = false;
    for (size_t at = 0; at + 4 <= payload.size(); at += 4) {
        const auto id = static_cast<uint16_t>(static_cast<uint8_t>(payload[at]) | (static_cast<uint8_t>(payload[at + 1]) << 8));
        const int32_t level = static_cast<uint8_t>(payload[at + 2]) | (static_cast<uint8_t>(payload[at + 3]) << 8);
        if (OwnKnowsArt(id)) {
            ArtNames.push_back(KFManager() != nullptr ? KFManager()->GetArtName(id, 0) : ByteString());
            ArtLevels.push_back(level);
        } else {
            request.Word(id);
            unknown = true;
        }
    }
    if (unknown && MsgSender() != nullptr) request.Queue(*MsgSender());
    RowCount = static_cast<int32_t>(ArtNames.size());
    // With the list at its top, 7 arts show 7 rows and 25 arts show 10.
    ShownCount = RowCount < ScrollPos + kRows ? RowCount : kRows;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

void TMav_RecordWugon::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // The track is pieced together: 40 rows from the top of the picture, then its rows 120 to 296
    // from y 105, exactly where the first piece ends.
    DrawMenuPictureRect(TrackPicture, Left + 246, Top + 65, platform::Rect{0, 0, 10, 40}, true);
    DrawMenuPictureRect(TrackPicture, Left + 246, Top + 105, platform::Rect{0, 120, 10, 296}, true);
    if (ChineseRenderer() && UiSurface())
        ChineseRenderer()->DrawLargeText(Left + 55, Top + 15, 0, 0x001F, 0, 200, 20, "目前武功记录", *UiSurface(), true);
    RecordText(Left + 192, Top + 47, 200, 0x001F, 0, "等级");
}

void TMav_RecordWugon::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    for (int32_t r = 0; r < ShownCount; ++r) {
        const int32_t line = ScrollPos + r;
        // Keeps a page that reaches past the end of the list from indexing ArtNames and ArtLevels
        // out of range.
        if (line < 0 || line >= RowCount) break;
        const int32_t y = Top + 70 + 21 * r;
        const bool lit = line == SelectedRow || (handler.MouseX >= Left + 15 && handler.MouseX < Left + 224 &&
                                                 handler.MouseY >= y && handler.MouseY < y + 16);
        const uint16_t colour = lit ? 0xFFE0 : 0x0015, back = lit ? 0xF800 : 0;
        const std::string level = std::to_string(ArtLevels[static_cast<size_t>(line)]);
        RecordText(Left + 15, y, 144, colour, back, ArtNames[static_cast<size_t>(line)]);
        // Right-aligned at 8 pixels a digit: level 120 starts at Left + 200 and ends at Left +
        // 224.
        RecordText(Left + 224 - 8 * static_cast<int32_t>(level.size()), y, 90, colour, back, level);
    }
    if (handler.MouseX >= Left && handler.MouseX < Left + Width && handler.MouseY >= Top && handler.MouseY < Top + Height)
        handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TMav_RecordWugon::MouseDown(uint32_t, int32_t x, int32_t y) {
    for (int32_t r = 0; r < ShownCount; ++r) {
        const int32_t top = Top + 70 + 21 * r;
        if (x >= Left + 15 && x < Left + 224 && y >= top && y < top + 16) SelectedRow = ScrollPos + r;
    }
}

void TMav_RecordWugon::CloseForm() {
    ArtNames.clear();
    ArtLevels.clear();
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (RecordWugonWindow() == this) CloseAndFreeLater(RecordWugonWindow());
}

void ShowMartialRecords(const ByteString& payload) {
    if (payload.empty()) {
        Context().MessageLog().AddNote("目前没有任何武功记录", 0);
        return;
    }
    // While a window is open, a further reply is dropped and the rows on show stay as they are.
    if (RecordWugonWindow() != nullptr) return;
    Context().Adopt(RecordWugonWindow(), new TMav_RecordWugon());
    RecordWugonWindow()->BindGlobal(RecordWugonWindow());
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(RecordWugonWindow());
    RecordWugonWindow()->Fill(payload);
}

}  // namespace qc
