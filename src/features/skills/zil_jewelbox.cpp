/*
 * Lists the jewels stored in a box and asks the server to put in or take out pieces. Open fills
 * Kinds from the server's list; a right click in the jewel grid leads to Deposit, a press on a
 * listed row to TakeOut. Both record the kind in Chosen and prompt for a number, and the matching
 * answer method checks it against Chosen before sending. The answers change no count themselves.
 * ScrollPosition links the visible rows to Kinds and is kept in step with the scroll thumb.
 */
#include "features/skills/zil_jewelbox.h"

#include <algorithm>
#include <string>

#include "base/payload_reader.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesSkillsJewelBoxInstances {
    Tzil_JewelBox* Window = nullptr;
};

Tzil_JewelBox*& JewelBoxWindow() { return Instance<FeaturesSkillsJewelBoxInstances>().Window; }

namespace {

void JewelNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

constexpr int32_t kJewelRowLeft = 110, kJewelRowRight = 294, kJewelRowTop = 292, kJewelRowStep = 21, kJewelRowHeight = 16;

}  // namespace

// Two separate id ranges, both ends included.
bool Tzil_JewelBox::IsJewel(uint16_t id) { return (id >= 59201 && id <= 59300) || (id >= 61766 && id <= 61810); }

Tzil_JewelBox::Tzil_JewelBox() {
    SetBounds(277, 24, 383, 460);
    Picture = MenuPictureIndex("psn001");
    JewelGrid = new TMav_Grid(this);
    JewelGrid->SetBounds(64, 88, 272, 50);
    JewelGrid->SetPicture("market03");
    JewelGrid->Build(4, 5, 0, 1);
    JewelGrid->BuildScrollBar(TGridBounds{0, 0, 27, 168}, "scr001", TGridBounds{209, 5, 18, 20}, "scr002",
                              TGridBounds{209, 144, 18, 20}, TGridBounds{206, 28, 24, 20}, "scr003", 120, 4);
    JewelGrid->ScrollBar->SetBackgroundPicture("");
    JewelGrid->ScrollBar->SetTrackPicture("");
    // Nothing can be dropped on the grid; a right click on a cell is its way to deposit.
    JewelGrid->OnDropIn = [](uint16_t, uint16_t, uint8_t, uint8_t, int32_t, const ByteString&) { return false; };
    JewelGrid->OnCellRightClick = [this](uint16_t code, uint16_t, uint8_t, uint8_t, uint16_t, int32_t) { Deposit(code); };
    if (const Tqo_Role* role = OwnRole()) {
        const TRoleBag& bag = role->Bag(4);
        // The stored length is clamped to the number of places, so a bad value cannot lead the
        // loop outside the array.
        const int32_t length = std::clamp(bag.Length, 0, TRoleBag::kPlaces);
        for (int32_t i = 0; i < length; ++i) {
            const TRoleItem& e = bag.Places[static_cast<std::size_t>(i)];
            // The grid is filled here from the role's bag 4, jewels only; no other method of this
            // window refills it.
            if (e.ItemId != 0 && IsJewel(e.Id())) JewelGrid->AddItem(1, e.Id(), static_cast<uint16_t>(e.Variant), e.Durability, 0);
        }
    }
    auto* up = new Tqo_Button(this);
    up->SetBounds(256, 267, 12, 12);
    up->Picture = MenuPictureIndex("scr007");
    up->Visible = true;
    up->OnClick = [this] { ScrollBy(-1); };
    auto* down = new Tqo_Button(this);
    down->SetBounds(256, 425, 12, 12);
    down->Picture = MenuPictureIndex("scr008");
    down->Visible = true;
    down->OnClick = [this] { ScrollBy(1); };
    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(257, kThumbLowest - 2, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->Orientation = 1;
    Thumb->SetMinPos(kThumbLowest);
    Thumb->SetMaxPos(kThumbHighest);
    Thumb->Visible = true;
    Thumb->OnMove = [this] { ThumbMoved(); };
    // The release puts the thumb at the exact place of the row reached, while during the drag it
    // stays where the mouse has it.
    Thumb->OnRelease = [this] { PlaceThumb(); };
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(320, 30, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [this] { Close(); };
    Visible = true;
}

// Each record is three bytes, a two-byte item id and a one-byte count. A shorter rest is ignored:
// 7 bytes give two kinds.
void Tzil_JewelBox::Open(const ByteString& records) {
    PayloadReader r(records);
    Listed = 0;
    // An opening list longer than the box fills its first 30 kinds.
    while (r.Remaining() >= 3 && Listed < kKinds) {
        Kind& k = Kinds[static_cast<std::size_t>(Listed++)];
        k.ItemId = r.UInt16();
        k.Count = r.Byte();
        const ItemRd& item = ItemRecordOfId(k.ItemId);
        // Name and weight are copied here once, so drawing and the weight check need no table
        // lookup.
        k.Name = ByteString(item.Name.Str());
        k.UnitWeight = item.Weight;
    }
    ScrollPosition = 0;
    VisibleRows = std::min(Listed, kVisibleRows);
    // Needs Listed and ScrollPosition, so it follows both.
    PlaceThumb();
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void Tzil_JewelBox::Close() {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    // Only the window held by the global is given up, so a second Close does nothing here.
    if (JewelBoxWindow() == this) CloseAndFreeLater(JewelBoxWindow());
}

void Tzil_JewelBox::Deposit(uint16_t itemId) {
    int32_t chosen = -1;
    // Stops at the first match or the first free place, whichever comes first. A stored kind is
    // therefore found only while no free place lies before it: used places must stay together at
    // the front.
    for (int32_t i = 0; i < kKinds && chosen < 0; ++i) {
        Kind& k = Kinds[static_cast<std::size_t>(i)];
        if (k.ItemId == 0) {
            // The place is taken with a count of 0 before the number is known, because the answer
            // finds the item through Chosen.
            k = {itemId, 0, ByteString(ItemRecordOfId(itemId).Name.Str()), ItemRecordOfId(itemId).Weight};
            chosen = i;
        } else if (k.ItemId == itemId) {
            chosen = i;
        }
    }
    if (chosen < 0) return JewelNote("聚宝盒空间已满");
    const Kind& k = Kinds[static_cast<std::size_t>(chosen)];
    if (k.Count >= kPiecesPerKind) return JewelNote("已超过存放上限");
    // Carries the choice over to DepositAnswer, which runs only after the prompt is answered.
    Chosen = chosen;
    if (TextInputForm() == nullptr) return;
    TextInputForm()->PromptNumber(
        "您将存入" + k.Name + "  请输入数量 1.." + std::to_string(kPiecesPerKind - k.Count), 0,
        [](bool ok, int32_t number) {
            // Looks the window up again instead of capturing it, since it may have been closed
            // while the prompt was open.
            if (JewelBoxWindow() != nullptr) JewelBoxWindow()->DepositAnswer(ok, number);
        });
}

void Tzil_JewelBox::DepositAnswer(bool ok, int32_t number) {
    // A cancelled prompt, -1 and 0 end without a note; other unusable numbers are reported below.
    if (!ok || number == -1 || number == 0 || Chosen < 0 || Chosen >= kKinds) return;
    const Kind& k = Kinds[static_cast<std::size_t>(Chosen)];
    // Without an own role nothing counts as carried, so any number is refused.
    const int32_t carried = OwnRole() != nullptr ? OwnRole()->CountItem(k.ItemId) : 0;
    // The box keeps at most five of a kind: a number beyond the room offered is refused
    // like one beyond what is carried (and never outgrows its byte).
    if (number < 0 || carried < number || number > kPiecesPerKind - k.Count) return JewelNote("输入数量不符");
    if (MsgSender() != nullptr) SendJewelBoxPut(*MsgSender(), Tqo_MsgSender::PackWord(k.ItemId), number);
}

void Tzil_JewelBox::TakeOut(int32_t row) {
    if (row < 0 || row >= VisibleRows) return;
    // Row 2 with the list scrolled by 4 is kind 6.
    const int32_t kind = row + ScrollPosition;
    if (kind < 0 || kind >= kKinds) return;
    Chosen = kind;
    const Kind& k = Kinds[static_cast<std::size_t>(kind)];
    if (TextInputForm() == nullptr) return;
    // The question's opening words are this window's own choice.
    TextInputForm()->PromptNumber("您将提领" + k.Name + "  请输入数量 1.." + std::to_string(k.Count), 0,
                                  [](bool ok, int32_t number) {
                                      if (JewelBoxWindow() != nullptr) JewelBoxWindow()->TakeOutAnswer(ok, number);
                                  });
}

void Tzil_JewelBox::TakeOutAnswer(bool ok, int32_t number) {
    if (!ok || number == -1 || number == 0 || Chosen < 0 || Chosen >= kKinds) return;
    const Kind& k = Kinds[static_cast<std::size_t>(Chosen)];
    if (number < 0 || k.Count < number) return JewelNote("输入数量不符");
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // The load must leave room for every stored piece of the kind, whatever number is taken.
    if (int64_t{role->GetWeightLimit()} < int64_t{k.Count} * k.UnitWeight + role->GetCarriedWeight())
        return JewelNote("负重不足");
    if (MsgSender() != nullptr) SendJewelBoxTake(*MsgSender(), Tqo_MsgSender::PackWord(k.ItemId), number);
}

// Rows are 16 high at steps of 21, so the 5 pixels between them hit nothing: row 1 covers 313 to
// 328 below the window's top, and 329 gives -1.
int32_t Tzil_JewelBox::RowAt(int32_t x, int32_t y) const {
    const int32_t lx = x - Left, ly = y - Top;
    for (int32_t i = 0; i < VisibleRows; ++i) {
        const int32_t top = kJewelRowTop + kJewelRowStep * i;
        if (lx >= kJewelRowLeft && lx < kJewelRowRight && ly >= top && ly < top + kJewelRowHeight) return i;
    }
    return -1;
}

void Tzil_JewelBox::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = RowAt(x, y);
    if (row >= 0) TakeOut(row);
}

void Tzil_JewelBox::ScrollBy(int32_t step) {
    if (step < 0 && ScrollPosition >= 1) --ScrollPosition;
    // With no more kinds than visible rows the limit is 0 or less, so the list does not move.
    if (step > 0 && ScrollPosition < Listed - kVisibleRows) ++ScrollPosition;
    PlaceThumb();
}

void Tzil_JewelBox::ThumbMoved() {
    if (Listed <= kVisibleRows) return;
    // Multiplies before dividing, as the integer quotient alone would be 0 for nearly the whole
    // track. With 4 rows out of view, a thumb halfway down gives position 2.
    ScrollPosition = std::clamp((Listed - kVisibleRows) * (Thumb->Top - kThumbLowest) / (kThumbHighest - kThumbLowest),
                                0, Listed - kVisibleRows);
}

void Tzil_JewelBox::PlaceThumb() {
    // The inverse of ThumbMoved. The test also keeps the divisor from being 0 when all kinds fit.
    const int32_t top = Listed > kVisibleRows
                            ? kThumbLowest + (kThumbHighest - kThumbLowest) * ScrollPosition / (Listed - kVisibleRows)
                            : kThumbLowest;
    Thumb->SetBounds(Thumb->Left, top, Thumb->Width, Thumb->Height);
}

void Tzil_JewelBox::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPictureRect(Picture, Left + 64, Top + 250, platform::Rect{50, 72, 285, 130}, true);
    DrawMenuPicture(MenuPictureIndex("advskl04"), Left + 96, Top + 267, true);
}

void Tzil_JewelBox::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawWindow(handler);
    DrawSizedText(2, Left + 118, Top + 58, 0, 0xFE04, 0, 180, 24, "使用聚宝盒", true);
    // Uses the same hit test as MouseDown, so the highlighted row is the one a press would take
    // from.
    const int32_t over = RowAt(handler.MouseX, handler.MouseY);
    for (int32_t i = 0; i < VisibleRows; ++i) {
        const int32_t kind = i + ScrollPosition;
        // Guards the array in case rows and scroll position together reach past the last place.
        if (kind < 0 || kind >= kKinds) break;
        const Kind& k = Kinds[static_cast<std::size_t>(kind)];
        const ByteString text = k.Name + " " + std::to_string(k.Count);
        const bool hot = i == over;
        DrawSizedText(0, Left + kJewelRowLeft, Top + kJewelRowTop + kJewelRowStep * i, 0, hot ? 0xFFE0 : 0xFFFF, hot ? 0xF800 : 0,
                      128, 20, text, !hot);
    }
}

}  // namespace qc
