/*
 * Fills the box ranking from a server message and shows it in a scrolling window. ShowRanking
 * writes the records into the shared BoxRanking table, makes the window if the slot is empty and
 * opens it. Draw then reads that table afresh in each frame, shifted by the scroll position, so
 * the table and not the window holds the rows. Closing goes through the KeyKing() slot, which the
 * destructor also clears.
 */
#include "games/casino/gup_keyking.h"

#include <algorithm>
#include <string>

#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/prize_tables.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"

namespace qc {

struct GamesKeyKingInstances {
    TGup_KeyKing* Window = nullptr;
};

TGup_KeyKing*& KeyKing() { return Instance<GamesKeyKingInstances>().Window; }

namespace {

constexpr int32_t kKingThumbLowest = 42, kKingThumbHighest = 345;

// A length byte and `width` bytes; a length past the width (damaged data) is taken as the
// width, and that cut never leaves the first half of a character at the end.
ByteString KingName(const ByteString& field, std::size_t width) {
    if (field.empty()) return {};
    // The byte goes through uint8_t because a plain char may be signed, and a length above 127
    // would then turn into a huge size. With width 16, a length byte of 20 keeps 16 bytes and goes
    // on to the cut; a length of 5 is taken as it is.
    const std::size_t length = static_cast<uint8_t>(field[0]);
    const ByteString name = field.substr(1, std::min(length, width));
    // A stand-in byte after the kept ones: a lead byte left at the end pairs with it and
    // so falls past the width.
    return length > width ? CutGbk(name + ' ', width) : name;
}

}  // namespace

TGup_KeyKing::TGup_KeyKing() {
    SetBounds(280, 40, 500, 450);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("cser_1");
    PanelPicture = MenuPictureIndex("cser_3");
    auto* close = new Tqo_CloseButton(this);
    close->Picture = MenuPictureIndex("cls002");
    close->SetBounds(452, 5, 16, 16);
    close->OnClick = [] { Close(); };
    CasinoButton(this, "scr007", 455, 32, 12, 12, [this] { Scroll.Up(); });
    CasinoButton(this, "scr008", 455, 370, 12, 12, [this] { Scroll.Down(); });
    Scroll.Lowest = kKingThumbLowest;
    Scroll.Highest = kKingThumbHighest;
    // Nothing to scroll until Open sets the 20 places and 14 rows.
    Scroll.Count = 0;
    Scroll.Thumb = new Tqo_ScrollButton(this);
    Scroll.Thumb->Picture = MenuPictureIndex("cser_2");
    Scroll.Thumb->SetBounds(453, kKingThumbLowest, 15, 27);
    Scroll.Thumb->Orientation = 1;
    Scroll.Thumb->SetMinPos(kKingThumbLowest);
    Scroll.Thumb->SetMaxPos(kKingThumbHighest);
    Scroll.Thumb->OnMove = [this] { Scroll.ThumbMoved(); };
    Scroll.Thumb->OnRelease = [this] { Scroll.PlaceThumb(); };
}

TGup_KeyKing::~TGup_KeyKing() {
    // Clears the slot just when it still names this window, so a window put there meanwhile is not
    // lost.
    if (KeyKing() == this) KeyKing() = nullptr;
}

void TGup_KeyKing::Open() {
    // 20 places against 14 visible rows leave 6 places to scroll through.
    Scroll.Count = 20;
    Scroll.Rows = 14;
    SetVisible(true);
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(this);
}

void TGup_KeyKing::Close() {
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
    // The close button calls this from inside its own click, so the window can't be deleted on the
    // spot.
    CloseAndFreeLater(KeyKing());
}

void TGup_KeyKing::ShowRanking(PayloadReader& r) {
    const uint16_t own = r.UInt16();
    auto& table = BoxRanking();
    // The old ranking is wiped first: places the message doesn't fill stay without a name, and
    // Draw shows just their number.
    table.fill(BoxRankRecord{});
    // A record is read only when all 42 bytes are there (4 + 4 + 4 + 17 + 13), so a cut-off last
    // record is dropped. kRecordSize has to match the reads below.
    for (std::size_t k = 0; k < table.size() && r.Remaining() >= static_cast<std::size_t>(kRecordSize); ++k) {
        BoxRankRecord& rec = table[k];
        rec.Unused1 = r.Int32();
        rec.Unused2 = r.Int32();
        rec.BoxCount = r.Int32();
        rec.PlayerName = KingName(r.Bytes(17), 16);
        rec.ServerName = KingName(r.Bytes(13), 12);
    }
    if (KeyKing() == nullptr) {
        KeyKing() = new TGup_KeyKing();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(KeyKing());
        KeyKing()->OwnCount = own;
    }
    KeyKing()->Open();
}

void TGup_KeyKing::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(PanelPicture, Left + 24, Top + 40, true);
    CasinoText(true, 465, Top + 15, 20, 320, 0x07FF, 0, "宝盒风云榜");
    const int32_t y = Top + 55;
    CasinoText(false, Left + 45, y, 20, 320, 0xFE04, 0, "名次", 1);
    CasinoText(false, Left + 110, y, 20, 320, 0xFE04, 0, "伺服器名称", 1);
    CasinoText(false, Left + 260, y, 20, 320, 0xFE04, 0, "玩家姓名", 1);
    CasinoText(false, Left + 380, y, 20, 320, 0xFE04, 0, "开盒数", 1);
    CasinoText(false, Left + 45, Top + 400, 20, 320, 0xFFFF, 0, "目前开盒数:" + std::to_string(OwnCount), 1);
}

void TGup_KeyKing::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const auto& table = BoxRanking();
    auto drawRow = [&](int32_t r, uint16_t colour, uint16_t back) {
        // The row on screen becomes a place from 1 to 20: with First at 6, the last row (r = 13)
        // is place 20. The test after it keeps the table index within 0 to 19.
        const int32_t place = Scroll.First + r + 1;
        if (place < 1 || place > 20) return;
        const int32_t y = Top + 80 + 21 * r;
        const std::string rank = std::to_string(place) + ".";
        // Lines the ranks up on the right at 8 pixels a character: "9." starts at Left + 56 and
        // "10." at Left + 48, both ending at Left + 72.
        CasinoText(false, Left + 72 - 8 * static_cast<int32_t>(rank.size()), y, 20, 192, colour, back, rank);
        const BoxRankRecord& rec = table[static_cast<std::size_t>(place - 1)];
        if (rec.PlayerName.empty()) return;
        // The three data columns use fixed screen positions that fit the window's Left of 280: 390
        // is Left + 110, the x of the server heading. Moving the window means changing them too.
        CasinoText(false, 390, y, 20, 192, colour, back, rec.ServerName);
        CasinoText(false, 538, y, 20, 192, colour, back, rec.PlayerName);
        CasinoText(false, 670, y, 20, 192, colour, back, std::to_string(rec.BoxCount));
    };
    for (int32_t r = 0; r < 14; ++r) drawRow(r, 0xFFFF, 0);
    // Second pass: the row under the mouse is drawn again over its first drawing in other colours.
    // Rows are 21 pixels apart and 16 high, so at most one row matches and the 5-pixel gaps match
    // none.
    for (int32_t r = 0; r < 14; ++r) {
        const int32_t y = Top + 80 + 21 * r;
        if (handler.MouseX >= Left + 45 && handler.MouseX < Left + 450 && handler.MouseY >= y && handler.MouseY < y + 16)
            drawRow(r, 0xFFE0, 0xF800);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
