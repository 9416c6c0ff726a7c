/*
 * Runs the two windows through which items enter and leave the bank. A press on a deposit picture
 * reaches StoreClick, which collects the matching bag entries in the visit's handle and lets
 * RequestBankStore check the item and send the request; the take-out list turns a line's index
 * into a record of the same handle. Both windows sit in slots kept per context and are made on
 * first show by BankWindowOf. FreeBankHandle schedules both windows to go but drops the handle at
 * once, so code that runs after it has to accept a missing handle.
 */
#include "features/economy/vy_bankform.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/client_context.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "core/game_set.h"
#include "features/economy/bank_handlers.h"
#include "features/economy/economy_items.h"
#include "features/economy/economy_module.h"
#include "features/economy/service_results.h"
#include "features/economy/vy_banklist.h"
#include "engine/tables/item_table.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
// A visit's windows still open when the store goes are freed with it.
struct FeaturesEconomyVyBankformInstances {
    TVy_BankItemForm* BankItemForm = nullptr;
    TVy_BankReciveObjForm* BankReciveObjForm = nullptr;
    ~FeaturesEconomyVyBankformInstances() {
        FreeNow(BankItemForm);
        FreeNow(BankReciveObjForm);
    }
    // The slot is emptied before the delete, so nothing reached from the window's destructor finds
    // a half-destroyed window through it. The menu handler lets go of the window first, while it
    // is still whole.
    template <typename T>
    static void FreeNow(T*& slot) {
        T* const window = slot;
        slot = nullptr;
        if (window == nullptr) return;
        if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(window);
        delete window;
    }
};

TVy_BankItemForm*& BankItemForm() { return Instance<FeaturesEconomyVyBankformInstances>().BankItemForm; }
TVy_BankReciveObjForm*& BankReciveObjForm() { return Instance<FeaturesEconomyVyBankformInstances>().BankReciveObjForm; }

namespace {

constexpr uint16_t kBankWaistPack = 40943;
constexpr uint16_t kBankHintColour = 0xFFE0;
constexpr uint16_t kBankCloseHintColour = 0xFE04;
constexpr uint16_t kBankCountColour = 0x07E0;

BankState& BankVisit(ClientContext& context) { return context.Module<EconomyModule>().Bank(); }

Tqo_Button* BankButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

void BankWindowNote(ClientContext& context, const ByteString& text) { context.MessageLog().AddNote(text, 0); }

// A portable bank whose item is gone closes the windows (they go at the end of the tick).
bool BankPortableCheck() { return PortableBankBroken(Context()); }

}  // namespace

// Padding and cutting count bytes, not glyphs: a name of 4 bytes with a count of 3 gets 11 spaces
// and then " X 3". A longer name is not shortened to the column; it is cut only at 63 bytes, by
// the buffer.
ByteString BankStoredLine(uint16_t itemId, int32_t count) {
    char name[64];
    std::snprintf(name, sizeof name, "%-15s", EconomyItemName(itemId).c_str());
    return ByteString(name) + " X " + std::to_string(count);
}

// ---- deposit pictures -----------------------------------------------------------------

TVy_BankItemImage::TVy_BankItemImage(TVy_BankItemForm* form, int32_t column, int32_t row)
    : TVy_BagItemCell(form, column, row), form_(form) {
    // A step of 40 with a size of 36 leaves 4 pixels between pictures; column 4, row 3 lands at
    // 239, 282.
    SetBounds(79 + 40 * column, 162 + 40 * row, 36, 36);
}

// The store click runs at the press; no drag is left behind.
void TVy_BankItemImage::MouseDown(uint32_t, int32_t, int32_t) {
    if (Empty) return;
    Hovering = false;
    form_->StoreClick(form_->IndexOf(Column, Row), false);
}

void TVy_BankItemImage::RightMouseDown(uint32_t, int32_t, int32_t) {
    if (Empty) return;
    Hovering = false;
    form_->StoreClick(form_->IndexOf(Column, Row), true);
}

// ---- deposit window -------------------------------------------------------------------

TVy_BankItemForm::TVy_BankItemForm() {
    SetBounds(150, 30, 523, 458);
    Picture = MenuPictureIndex("frm004");
    MakeTabs(76, 139, false);
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) new TVy_BankItemImage(this, c, r);
    MakeScrollBar(280, 159, 26, 166);
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(440, 65, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    // The close button ends the visit (the portable bank's mark goes with it).
    close->OnClick = [] {
        // This runs inside a click on the window's own child, so FreeBankHandle only schedules the
        // window; deleting it here would destroy the handler while it runs.
        ClearPortableBankMark(Context());
        FreeBankHandle(Context());
    };
    Visible = true;
    SelectTab(1);
}

void TVy_BankItemForm::Paint() {
    if (BankPortableCheck()) return;
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 78, Top + 335, 0, kBankHintColour, 0, 180, 18, "按右键可输入数量", true);
}

void TVy_BankItemForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    DrawTabsAndChildren(handler);
}

// The index is a place in the bag of the current tab. An empty place, an index off the bag or a
// missing role ends the click with nothing changed. Otherwise the carried entries are collected
// before the request, even if RequestBankStore then refuses the item.
void TVy_BankItemForm::StoreClick(int32_t index, bool right) {
    Tqo_Role* role = OwnRole();
    if (role == nullptr || index < 0 || index >= TRoleBag::kPlaces) return;
    const int32_t bag = CurrentTab;
    const TRoleBag& shown = role->Bag(bag);
    const TRoleItem clicked = shown.Places[static_cast<size_t>(index)];
    if (clicked.ItemId == 0) return;
    ClientContext& context = Context();
    if (bag == 3 && clicked.Id() == kBankWaistPack && context.OwnCharacter().WaistPackHasItems())
        return BankWindowNote(context, "请先卸下霹雳腰包上的东西");
    BankState& bank = BankVisit(context);
    TVy_BankHandle& handle = bank.HandleOrNew();
    // Every entry of this item and variant in the shown bag is carried for the count prompt.
    std::vector<TBankDepositEntry> same;
    const int32_t length = std::clamp(shown.Length, 0, TRoleBag::kPlaces);
    for (int32_t i = 0; i < length; ++i) {
        const TRoleItem& e = shown.Places[static_cast<size_t>(i)];
        if (e.ItemId != 0 && e.ItemId == clicked.ItemId && e.Variant == clicked.Variant)
            same.push_back({e.Id(), static_cast<uint16_t>(e.Variant), e.Durability});
    }
    // CollectDeposit keeps the lowest item byte in front but does not sort the rest. Into an empty
    // collection, bytes 30, 10, 20 go as [30], [10, 30], [10, 20, 30], while 10, 20, 30 end as
    // [10, 30, 20]. CarriedCount gets what this click added, not the size of the whole collection.
    bank.CarriedCount = handle.CollectDeposit(same);
    if (!right) return RequestBankStore(context, clicked.Id(), static_cast<uint16_t>(clicked.Variant), clicked.Durability);
    // The right button stores the entry of this item with the lowest item byte (below 255).
    const TRoleItem* lowest = nullptr;
    // The strict comparison keeps the earliest entry among equal bytes: of 40, 12, 255, 12 the
    // second is chosen. When every entry of the item has 255, lowest stays null and no request is
    // made.
    for (int32_t i = 0; i < length; ++i) {
        const TRoleItem& e = shown.Places[static_cast<size_t>(i)];
        if (e.ItemId == clicked.ItemId && e.Durability < 255 && (lowest == nullptr || e.Durability < lowest->Durability))
            lowest = &e;
    }
    if (lowest != nullptr)
        RequestBankStore(context, lowest->Id(), static_cast<uint16_t>(lowest->Variant), lowest->Durability);
}

// ---- take-out window ------------------------------------------------------------------

TVy_BankCloseButton::TVy_BankCloseButton(Tqo_GrBasic* parent) : Tqo_Button(parent) { SetCursor(-13); }

void TVy_BankCloseButton::Paint() {
    if (EndPressedLook() && Parent != nullptr && MenuHandler() != nullptr) MenuHandler()->HideLater(Parent);
    DrawFrame(true);
    // The texts stand at points of the button's own place, not of the window's.
    DrawSizedText(0, Left, Top + 80, 0, kBankCloseHintColour, 0, 180, 18, "按右键可输入数量", true);
    // A missing module or handle counts as 0 kinds, which covers the time between the handle's end
    // and the window's. The number is of records, not of units: two records of 50 units each show
    // as 2.
    const BankState* bank = nullptr;
    if (EconomyModule* m = Context().FindModule<EconomyModule>()) bank = &m->Bank();
    const size_t stored = bank != nullptr && bank->Handle ? bank->Handle->Items.size() : 0;
    DrawSizedText(0, Left + 80, Top + 387, 0, kBankCountColour, 0, 180, 18, "目前已存放" + std::to_string(stored), true);
    DrawSizedText(0, Left + 190, Top + 387, 0, kBankCountColour, 0, 180, 18, "种物品", true);
}

TVy_BankReciveObjForm::TVy_BankReciveObjForm() {
    SetBounds(230, 80, 232, 278);
    Picture = MenuPictureIndex("get003");
    ClientContext& context = Context();
    // The list's gate counts from the moment this window is made: with a start of 5000, a left
    // click at 5600 is ignored and one at 6000 is accepted. Right clicks do not pass the gate.
    const uint32_t visitStart = UiTick();
    List = new TVy_BankListBox(this, BankListKind::Bank, visitStart);
    List->SetBounds(38, 44, 320, 280);
    // The handlers hold a reference to the context, which therefore has to outlive the window.
    List->OnLineClick = [&context](int32_t line) { TakeOutOneUnit(context, line); };
    List->OnLineRightClick = [&context](int32_t line) { AskTakeOutCount(context, line); };
    List->OnTooltip = [&context](int32_t line, int32_t x, int32_t y) {
        BankState& bank = BankVisit(context);
        // The lines can be older than the records: the handle may be gone or hold fewer items than
        // the list shows, so the index is checked before use.
        if (!bank.Handle || line < 0 || static_cast<size_t>(line) >= bank.Handle->Items.size()) return;
        const TBankStoredItem& item = bank.Handle->Items[static_cast<size_t>(line)];
        ShowItemTooltip(item.ItemId, item.Variant, item.ItemByte, x, y);
    };
    Tqo_Button* up = BankButton(this, 357, 34, 18, 20, "Scr001");
    up->OnClick = [this] { List->PageUp(); };
    Tqo_Button* down = BankButton(this, 357, 313, 18, 20, "Scr002");
    down->OnClick = [this] { List->PageDown(); };
    BankButton(this, 175, 329, 48, 20, "bok002")->OnClick = [&context] { CloseBankWindows(context); };
    auto* close = new TVy_BankCloseButton(this);
    close->SetBounds(376, 25, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [&context] { CloseBankWindows(context); };
    Visible = true;
}

void TVy_BankReciveObjForm::Paint() {
    if (!Visible) return;
    if (BankPortableCheck()) return;
    DrawMenuPicture(Picture, Left, Top, true);
}

void TVy_BankReciveObjForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// Line i must stand for Items[i]: the tooltip handler uses the line number as the record's index,
// and clicks pass the same number on. Leaving out or reordering a record here would point them at
// the wrong one. Without a handle the list stays empty.
void TVy_BankReciveObjForm::Refill() {
    List->Clear();
    BankState& bank = BankVisit(Context());
    if (!bank.Handle) return;
    for (const TBankStoredItem& item : bank.Handle->Items) List->AddLine(BankStoredLine(item.ItemId, item.Count));
}

// ---- the visit's operations -----------------------------------------------------------

namespace {

template <typename T>
T& BankWindowOf(T*& slot) {
    if (slot == nullptr) {
        slot = new T();
        slot->BindGlobal(slot);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    }
    return *slot;
}

// A window hidden by HideBankTakeOutWindow is still in its slot and comes through here again.
// CancelHide takes back a hide that is still waiting, which would otherwise remove the window just
// shown; the registration check keeps it from being added twice.
void ShowBankWindowModal(Tqo_GrBasic* window) {
    if (MenuHandler() == nullptr) return;
    if (!MenuHandler()->IsRegistered(window)) MenuHandler()->AddForm(window);
    MenuHandler()->CancelHide(window);
    MenuHandler()->SetFormVisible(window, true);
    MenuHandler()->SetFocus(window);
    MenuHandler()->SetModal(true, window);
}

}  // namespace

void OpenBankDepositWindow(ClientContext& context) {
    BankVisit(context).HandleOrNew();
    TVy_BankItemForm& form = BankWindowOf(BankItemForm());
    form.UpdateScrollBar();
    ShowBankWindowModal(&form);
    HideNpcDialogue();
}

void ShowBankStoredItems(ClientContext& context) {
    BankVisit(context).HandleOrNew();
    TVy_BankReciveObjForm& form = BankWindowOf(BankReciveObjForm());
    form.Refill();
    HideNpcDialogue();
    ShowBankWindowModal(&form);
}

// Unlike FreeBankHandle this keeps both the window and the handle: the slot stays filled, and the
// next ShowBankStoredItems uses the same window again.
void HideBankTakeOutWindow() {
    TVy_BankReciveObjForm* form = BankReciveObjForm();
    if (form == nullptr) return;
    form->List->Clear();
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, form);
    MenuHandler()->HideLater(form);
}

// Only the windows and the handle go. BankMoney, CarriedCount and the portable mark live in
// BankState beside the handle and are not reset here, so the deposit window's close button clears
// the mark itself.
void FreeBankHandle(ClientContext& context) {
    CloseAndFreeLater(BankReciveObjForm());
    CloseAndFreeLater(BankItemForm());
    BankVisit(context).Handle.reset();
}

void CloseBankWindows(ClientContext& context) {
    FreeBankHandle(context);
    HideNpcDialogue();
}

void RegainBankDepositModal() {
    if (BankItemForm() != nullptr && MenuHandler() != nullptr && MenuHandler()->IsRegistered(BankItemForm()))
        MenuHandler()->SetModal(true, BankItemForm());
}

// A refused item leaves the handle's Store fields as they were. For an accepted one they are
// written before the request goes out, so the item is already on record when an answer comes. The
// entries in PendingDeposit are not touched here.
void RequestBankStore(ClientContext& context, uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    // The unmovable items' check writes its own note for the waist pack.
    const bool unmovable = GameSet() != nullptr && GameSet()->IsUnmovableItem(false, itemId);
    const uint8_t tradeClass = EconomyItem(itemId).TradeClass;
    if (unmovable || tradeClass == 10 || tradeClass == 11 || !CanTransferItem(itemId, 1))
        return BankWindowNote(context, "此物品不可储存");
    TVy_BankHandle& handle = BankVisit(context).HandleOrNew();
    handle.StoreItemId = itemId;
    handle.StoreVariant = variant;
    handle.StoreItemByte = itemByte;
    if (MsgSender() != nullptr) SendItemStore(*MsgSender(), itemId, variant, itemByte);
}

}  // namespace qc
