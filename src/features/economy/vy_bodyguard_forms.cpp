/*
 * Builds the escort agency's three windows and turns clicks in them into service calls or network
 * messages. A pick in the consign grid stores its mode in the escort record, then reads the bag
 * place and goes to ConsignItem. The goods and job windows hand their list box callbacks that
 * index the record's vectors by line number, so lines and vector entries must keep the same order.
 * The record is fetched anew at each event, since it can be gone by then. Closing goes through
 * CloseEscortService; no window deletes itself.
 */
#include "features/economy/vy_bodyguard_forms.h"

#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "features/economy/economy_module.h"
#include "features/economy/vy_bodyguard.h"
#include "features/economy/vy_bodyguard_list.h"
#include "net/out_codes_050_088.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_iteminfoform.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr uint16_t kWaistPack = 40943;
constexpr uint16_t kConsignHintColour = 0xFFE0;

// A borrowed pointer, null while the module's EscortJob is empty. Callers test it and don't keep
// it beyond the event, because ending the service frees the record.
TVy_BodyGaurdHandle* EscortRecordOf(ClientContext& context) { return context.Module<EconomyModule>().EscortJob.get(); }

Tqo_Button* EscortButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

TVy_BodyGaurdListBox* EscortList(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto* list = new TVy_BodyGaurdListBox(parent);
    list->SetBounds(x, y, w, h);
    list->SetFontSize(0);
    return list;
}

}  // namespace

// ---- bag places -----------------------------------------------------------------------

TVy_BodyGaurdItemImage::TVy_BodyGaurdItemImage(TVy_BodyGaurdItemForm* form, int32_t column, int32_t row)
    : TVy_BagItemCell(form, column, row), form_(form) {
    // Cells of 36 pixels on a 40 pixel pitch leave gaps of 4. Column 4, row 3 lands at 239, 282
    // and ends at 275, just left of the scroll bar at 280.
    SetBounds(79 + 40 * column, 162 + 40 * row, 36, 36);
}

void TVy_BodyGaurdItemImage::Pick(uint8_t consignMode) {
    if (Empty) return;
    // ConsignItem takes no mode argument, so the record must carry it before ItemPicked runs; a
    // later store would leave that call with the previous pick's mode.
    if (TVy_BodyGaurdHandle* record = EscortRecordOf(Context())) record->ConsignMode = consignMode;
    Hovering = false;
    if (GameCursor() != nullptr) GameCursor()->ShowHeldIcon = false;
    form_->ItemPicked(Column, Row);
}

void TVy_BodyGaurdItemImage::MouseDown(uint32_t, int32_t, int32_t) { Pick(1); }
void TVy_BodyGaurdItemImage::RightMouseDown(uint32_t, int32_t, int32_t) { Pick(2); }

// ---- consign window -------------------------------------------------------------------

TVy_BodyGaurdItemForm::TVy_BodyGaurdItemForm() {
    const bool simplified = IsSimplifiedChinese(false);
    SetBounds(150, 30, 523, 458);
    Picture = MenuPictureIndex(simplified ? "frm004s" : "frm004");
    MakeTabs(76, 139, simplified);
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) new TVy_BodyGaurdItemImage(this, c, r);
    MakeScrollBar(280, 159, 26, 166);
    // No equipment places: the window never draws them, so they could neither show nor
    // take a drop.
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(432, 70, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [] { CloseEscortService(Context()); };
    Visible = true;
    // Tabs count from 1 here: ItemPicked uses CurrentTab directly as the bag number.
    SelectTab(1);
}

void TVy_BodyGaurdItemForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 78, Top + 335, 0, kConsignHintColour, 0, 180, 18, "按右键可输入数量", true);
}

void TVy_BodyGaurdItemForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The form claims the hover before its children are drawn, so a child that calls SetHovered in
    // its own Draw does so after the form.
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    DrawTabsAndChildren(handler);
}

void TVy_BodyGaurdItemForm::ItemPicked(int32_t column, int32_t row) {
    Tqo_Role* role = OwnRole();
    const int32_t index = IndexOf(column, row);
    if (role == nullptr || index < 0 || index >= TRoleBag::kPlaces) return;
    const int32_t bag = CurrentTab;
    // A copy, so the values handed on stay the same even if the bag changes during the call.
    const TRoleItem e = role->Bag(bag).Places[static_cast<size_t>(index)];
    if (e.ItemId == 0) return;
    ClientContext& context = Context();
    // A waist pack picked from bag 3 is refused while it still holds items. The note asks the
    // player to take them off first, and the window stays open for another pick.
    if (bag == 3 && e.Id() == kWaistPack && context.OwnCharacter().WaistPackHasItems())
        return context.MessageLog().AddNote("请先卸下霹雳腰包上的东西", 0);
    // The Durability byte travels as the consign entry's item byte, by which entries are ordered
    // and split into consignments.
    ConsignItem(context, bag, e.Id(), static_cast<uint16_t>(e.Variant), e.Durability);
}

// ---- goods window ---------------------------------------------------------------------

TVy_BodyGaurdReciveObjForm::TVy_BodyGaurdReciveObjForm() {
    SetBounds(250, 100, 411, 368);
    Picture = MenuPictureIndex("get001");
    List = EscortList(this, 40, 70, 318, 232);
    // The list draws the hint and asks for tooltips only when this returns true, so Hint switches
    // both. The position is on screen: with the window at 250, 100 it is 290, 125.
    List->OnHintAt = [this](int32_t& x, int32_t& y) {
        x = Left + 40;
        y = Top + 25;
        return Hint;
    };
    List->OnTooltip = [](int32_t line) {
        const TVy_BodyGaurdHandle* record = EscortRecordOf(Context());
        if (record == nullptr || line < 0 || static_cast<size_t>(line) >= record->ReceivedGoods.size()) return;
        // A held entry ends with the item id, variant and item byte.
        const ByteString& entry = record->ReceivedGoods[static_cast<size_t>(line)];
        if (entry.size() < 5) return;
        // Counts from the end, 1 being the last byte, so whatever precedes the five item bytes may
        // vary in length. The cast to uint8_t keeps bytes above 127 from turning negative in the
        // shifts below.
        const auto at = [&entry](size_t back) { return static_cast<uint8_t>(entry[entry.size() - back]); };
        // Low byte first: an entry ending in 5A C5 02 00 07 gives item id 50522, variant 2 and
        // item byte 7.
        const uint16_t itemId = static_cast<uint16_t>(at(5) | at(4) << 8);
        const uint16_t variant = static_cast<uint16_t>(at(3) | at(2) << 8);
        ShowItemTooltip(itemId, variant, at(1), 150, 150);
    };
    EscortButton(this, 357, 67, 18, 20, "Scr001")->OnClick = [this] { PageUp(); };
    EscortButton(this, 357, 284, 18, 20, "Scr002")->OnClick = [this] { PageDown(); };
    EscortButton(this, 378, 17, 16, 20, "cls002")->OnClick = [] { CloseEscortService(Context()); };
    EscortButton(this, 180, 315, 50, 20, "get002")->OnClick = [this] { TakeChosen(); };
    Visible = true;
}

void TVy_BodyGaurdReciveObjForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void TVy_BodyGaurdReciveObjForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void TVy_BodyGaurdReciveObjForm::PageUp() {
    // Moves by whole pages or not at all, so TopLine can't fall below 0 here.
    if (List->TopLine >= kPage) List->TopLine -= kPage;
}

void TVy_BodyGaurdReciveObjForm::PageDown() {
    // The last page may be partly filled: with 30 lines TopLine goes 0, 14, 28 and stops, with 28
    // lines it stops at 14.
    if (List->TopLine + kPage < List->LineCount()) List->TopLine += kPage;
}

void TVy_BodyGaurdReciveObjForm::TakeChosen() {
    ByteString chosen;
    // Lines past kFlagLines have no flag to read. The limit of 240 also lets each line number fit
    // into one byte of the message.
    const int32_t last = std::min(List->LineCount(), TVy_BodyGaurdListBox::kFlagLines);
    for (int32_t i = 0; i < last; ++i)
        if (List->Chosen(i)) chosen += static_cast<char>(i + 1);
    if (chosen.empty()) return;
    if (MsgSender() != nullptr) SendBodyguardGiveItems(*MsgSender(), chosen);
    if (MenuHandler() != nullptr) MenuHandler()->SetFormVisible(this, false);
    else Visible = false;
    // The record frees this window at the end of the tick.
    CloseEscortService(Context());
}

// ---- job list window ------------------------------------------------------------------

TVy_BodyGaurdListCanSendForm::TVy_BodyGaurdListCanSendForm() {
    SetBounds(250, 100, 411, 368);
    Picture = MenuPictureIndex("get003");
    List = EscortList(this, 38, 44, 320, 280);
    List->OnChoose = [this](int32_t line) { JobChosen(line); };
    EscortButton(this, 378, 17, 16, 20, "cls002")->OnClick = [] { CloseEscortService(Context()); };
    Visible = true;
}

void TVy_BodyGaurdListCanSendForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void TVy_BodyGaurdListCanSendForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// The line comes from the list's Anchor and may be -1 when nothing is chosen, hence the range
// test. A line whose value is 0 is ignored and the window stays open.
void TVy_BodyGaurdListCanSendForm::JobChosen(int32_t line) {
    ClientContext& context = Context();
    const TVy_BodyGaurdHandle* record = EscortRecordOf(context);
    if (record == nullptr || line < 0 || static_cast<size_t>(line) >= record->Rewards.size()) return;
    const int32_t value = record->Rewards[static_cast<size_t>(line)];
    if (value == 0) return;
    // JobKind must be read before CloseEscortService, which frees the record. Without a sender
    // nothing goes out, but the service still ends.
    if (MsgSender() != nullptr) SendBankPoints(*MsgSender(), record->JobKind, value);
    CloseEscortService(context);
}

}  // namespace qc
