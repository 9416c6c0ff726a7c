/*
 * Runs the house's cabinet and bookcase windows on the client. Server messages enter through the
 * openers registered at the end: an open builds a handle and a window and asks for the contents,
 * which then fill the handle's copy. The cells keep no item data; they read the shared handle
 * slots and the scroll row whenever asked what to show, so a changed copy needs no notice to the
 * window. A click goes from the cell to its window's ItemDropped. A store changes copy and count
 * at once, while a take empties the place at once but lowers the count on the server's answer.
 */
#include "features/economy/uvo_playerbox.h"

#include <algorithm>

#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/services/mall_service.h"
#include "features/economy/economy_items.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "text/locale_flag.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit; windows still open when the store goes are freed
// with it.
struct FeaturesEconomyPlayerBoxInstances {
    UVO_PlayerBoxHandle* BoxHandle = nullptr;
    UVO_PlayerBookHandle* BookHandle = nullptr;
    UVO_PlayerBoxItemForm* BoxForm = nullptr;
    UVO_PlayerBookItemForm* BookForm = nullptr;
    ~FeaturesEconomyPlayerBoxInstances() {
        // The windows go before the handles: their cells read the handles through the slots, which
        // still point at them here.
        FreeWindow(BoxForm);
        FreeWindow(BookForm);
        delete BoxHandle;
        delete BookHandle;
    }
    // Empties the slot first, so code that runs during the removal finds no window there. The form
    // leaves the menu handler before the delete, which would otherwise keep a pointer to freed
    // memory.
    template <typename T>
    static void FreeWindow(T*& slot) {
        T* const window = slot;
        slot = nullptr;
        if (window == nullptr) return;
        if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(window);
        delete window;
    }
};

// Returned by reference to the slot itself, because ReplaceAndOpen and CloseFurniture assign
// through it. The slot is null while no cabinet is open.
UVO_PlayerBoxHandle*& PlayerBoxHandle() { return Instance<FeaturesEconomyPlayerBoxInstances>().BoxHandle; }
UVO_PlayerBookHandle*& PlayerBookHandle() { return Instance<FeaturesEconomyPlayerBoxInstances>().BookHandle; }
UVO_PlayerBoxItemForm*& PlayerBoxItemForm() { return Instance<FeaturesEconomyPlayerBoxInstances>().BoxForm; }
UVO_PlayerBookItemForm*& PlayerBookItemForm() { return Instance<FeaturesEconomyPlayerBoxInstances>().BookForm; }

namespace {

constexpr uint16_t kBoxWaistPack = 40943;
constexpr uint16_t kBoxTitleColour = 0x001F;
constexpr uint16_t kBoxHintColour = 0xFFE0;
constexpr const char* kBoxHint = "请点选欲存放或提领的物品";

void BoxNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The change handler keeps the row pointer, so the row must live as long as the bar can fire. Both
// callers pass the FurnitureRow field of the window that is the bar's parent.
Tqo_ScrollBar* BoxScrollBar(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t* row) {
    auto* bar = new Tqo_ScrollBar(parent);
    bar->SetBounds(x, y, 26, 166);
    bar->UseItemBarLook();
    bar->Visible = true;
    bar->OnChange = [bar, row] { *row = std::max(0, bar->Position); };
    return bar;
}

// Both picture buttons of a window get the same close function. Each store and take has already
// gone out at its click, so closing has nothing left to confirm or undo.
void BoxButton(Tqo_GrBasic* parent, int32_t x, int32_t y, const char* picture, void (*close)()) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, 74, 32);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    b->OnClick = close;
}

void BoxCloseButton(Tqo_GrBasic* parent, int32_t x, void (*close)()) {
    auto* b = new Tqo_CloseButton(parent);
    b->SetBounds(x, 30, 16, 16);
    b->Picture = MenuPictureIndex("cls002");
    b->Visible = true;
    b->OnClick = close;
}

// Kinds 1-4 and 9-12 show all 8 rows (scroll maximum 4), the small ones 4 rows.
int32_t FurnitureScrollMax(int32_t kind) {
    // Cabinets and bookcases share one pattern of eight kinds: kind 9 gives 0 and scrolls to 4,
    // kind 16 gives 7 and does not scroll. With 4 rows on screen, scroll 4 ends at row 7, the last
    // of the 8.
    const int32_t k = (kind - 1) % 8;
    return k < 4 ? 4 : 0;
}

void ResetFurnitureBar(Tqo_ScrollBar* bar, int32_t& row, int32_t kind) {
    // Set directly and not left to the bar's change handler, so the view starts at the first row
    // even without a bar.
    row = 0;
    if (bar != nullptr) bar->SetRange(0, FurnitureScrollMax(kind), 0);
}

// The message names the furniture and the item but not the column and row it was clicked in.
void SendBoxTake(const UVO_PlayerBoxHandle& h, const TBoxPlace& p) {
    if (MsgSender() != nullptr) SendPlayerBoxItem(*MsgSender(), 8, h.PlaceNumber, p.ItemId, p.Variant, p.ItemByte);
}

// A take from the furniture side of either window.
void TakeFurniturePlace(UVO_PlayerBoxHandle* handle, const UVO_PlayerBoxItemImage& cell, int32_t scrollRow) {
    // The count still includes takes the server has not confirmed, so this stops takes from
    // furniture that has been confirmed empty or has not received its contents yet.
    if (handle == nullptr || handle->ItemCount < 1) return;
    TakeFromPlayerBox(*handle, cell.Column, scrollRow + cell.Row);
}

// The first free place of a [column][row] grid in row order, null when all are used.
template <size_t Columns, size_t Rows>
TBoxPlace* FirstFreePlace(std::array<std::array<TBoxPlace, Rows>, Columns>& grid) {
    // The grid is indexed by column first, but the row is the outer loop, so the search runs left
    // to right and then down: (0,0), (1,0) and so on, the same order in which Fill lays out the
    // records.
    for (size_t r = 0; r < Rows; ++r)
        for (size_t c = 0; c < Columns; ++c)
            if (grid[c][r].ItemId == 0) return &grid[c][r];
    return nullptr;
}

}  // namespace

bool IsManual(uint16_t id) {
    // The ranges leave gaps on purpose of the test: 57000 and 57700 lie between them and are not
    // manuals.
    return (id >= 33553 && id <= 33557) || (id >= 33624 && id <= 33635) || (id >= 56001 && id <= 56999) ||
           (id >= 57001 && id <= 57699) || (id >= 57701 && id <= 57999);
}
bool IsCabinetKind(int32_t kind) { return kind >= 1 && kind <= 8; }
bool IsBookcaseKind(int32_t kind) { return kind >= 9 && kind <= 16; }

// ---- handles --------------------------------------------------------------------------

TBoxPlace& UVO_PlayerBoxHandle::At(int32_t column, int32_t row) {
    // Throws instead of returning a dummy place, so callers with an unchecked position, such as a
    // scrolled row, must test it first as What and TakeFromPlayerBox do.
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) throw RangeError("storage place");
    return Places[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

// The copy and the count change before the message goes out, so a second click in the meantime
// finds the next free place and the new count.
void UVO_PlayerBoxHandle::Store(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    TBoxPlace* p = FirstFreePlace(Places);
    if (p == nullptr) return;
    *p = TBoxPlace{itemId, variant, itemByte, 0};
    ++ItemCount;
    if (MsgSender() != nullptr) SendPlayerBoxItem(*MsgSender(), 7, PlaceNumber, itemId, variant, itemByte);
}

void UVO_PlayerBoxHandle::Fill(const std::vector<TBoxPlace>& records) {
    // Tested before anything is cleared: a list of 41 records throws and leaves the old copy as it
    // was.
    if (records.size() > static_cast<size_t>(kCapacity)) throw RangeError("storage contents");
    Places = {};
    ItemCount = 0;
    for (size_t k = 0; k < records.size(); ++k) {
        TBoxPlace p = records[k];
        p.State = 0;
        // Record 7 goes to column 2, row 1.
        At(static_cast<int32_t>(k % kColumns), static_cast<int32_t>(k / kColumns)) = p;
        ++ItemCount;
    }
}

// The furniture places start empty and wait for the server's contents, but the manual list is
// taken from the own bag right here.
UVO_PlayerBookHandle::UVO_PlayerBookHandle(uint8_t place) : UVO_PlayerBoxHandle(place) { FillManualList(); }

TBoxPlace& UVO_PlayerBookHandle::ListAt(int32_t column, int32_t row) {
    if (column < 0 || column >= kListColumns || row < 0 || row >= kListRows) throw RangeError("manual list place");
    return Manuals[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

void UVO_PlayerBookHandle::ReturnManual(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    if (TBoxPlace* p = FirstFreePlace(Manuals)) *p = TBoxPlace{itemId, variant, itemByte, 0};
}

// Copies the manuals out of the bag, so the list is a snapshot: stores empty its entries and
// ReturnManual fills them again without reading the bag anew. Without an own role the list stays
// empty.
void UVO_PlayerBookHandle::FillManualList() {
    Manuals = {};
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    const TRoleBag& bag = role->Bag(3);
    // The bag's length is limited to its array, so a negative or too large value cannot lead the
    // loop outside it.
    const int32_t used = std::clamp(bag.Length, 0, TRoleBag::kPlaces);
    int32_t n = 0;
    for (int32_t i = 0; i < used && n < kListColumns * kListRows; ++i) {
        const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (e.ItemId == 0 || !IsManual(e.Id())) continue;
        // n counts accepted manuals and not bag places, so the list has no gaps: the fourth manual
        // (n = 3) lands in column 1, row 1, wherever it lies in the bag.
        ListAt(n % kListColumns, n / kListColumns) =
            TBoxPlace{e.Id(), static_cast<uint16_t>(e.Variant), e.Durability, static_cast<uint8_t>(e.EntryState())};
        ++n;
    }
}

// Positions outside the grid and empty places are ignored here, where At would throw or an item id
// of 0 would be sent.
void TakeFromPlayerBox(UVO_PlayerBoxHandle& handle, int32_t column, int32_t row) {
    if (column < 0 || column >= UVO_PlayerBoxHandle::kColumns || row < 0 || row >= UVO_PlayerBoxHandle::kRows) return;
    TBoxPlace& p = handle.At(column, row);
    if (p.ItemId == 0) return;
    // Must come before the clearing below, because the message is built from this same place. Once
    // it is cleared, another click on it sends nothing.
    SendBoxTake(handle, p);
    p.ItemId = 0;  // the count goes down when the server confirms
}

// ---- places ---------------------------------------------------------------------------

UVO_PlayerBoxItemImage::UVO_PlayerBoxItemImage(Tqo_GrBasic* parent, bool bookcase, uint32_t side, int32_t column,
                                               int32_t row)
    : TVy_ItemCell(parent, column, row), Bookcase(bookcase), Side(side) {
    // Places are 36 pixels wide on a 40 pixel grid, except the bookcase's furniture columns, which
    // are 41 apart. The cabinet's own place in column 4, row 3 is at 79 + 160 = 239, 126 + 120 =
    // 246.
    if (!bookcase) SetBounds(side == 0 ? 79 + 40 * column : 335 + 40 * column, side == 0 ? 126 + 40 * row : 124 + 40 * row, 36, 36);
    else if (side == 0) SetBounds(94 + 40 * column, 100 + 40 * row, 36, 36);
    else SetBounds(202 + 41 * column, 100 + 40 * row, 36, 36);
    // The release of a press fires the drop on the pressed place, wherever the mouse is.
    OnDrop = [this](Tqo_GrBasic*, Tqo_Element*) {
        // The parent is known only as a basic element, so the flag picks the window class to cast
        // to. Under a parent of another class the drop does nothing.
        if (Bookcase) {
            if (auto* form = dynamic_cast<UVO_PlayerBookItemForm*>(Parent)) form->ItemDropped(*this);
        } else if (auto* form = dynamic_cast<UVO_PlayerBoxItemForm*>(Parent)) {
            form->ItemDropped(*this);
        }
    };
}

// Looks the item up anew at each call. The cabinet's own side reads the bag tab in view, the
// bookcase's own side reads the handle's manual list, and both furniture sides read the handle's
// places moved by the scroll row. A missing handle gives an empty cell.
TVy_ItemCell::Shown UVO_PlayerBoxItemImage::What() const {
    if (!Bookcase && Side == 0) {
        const auto* form = dynamic_cast<const UVO_PlayerBoxItemForm*>(Parent);
        return form != nullptr ? TVy_BagItemCell::EntryShown(*form, Column, Row) : Shown{};
    }
    if (Bookcase && Side == 0) {
        if (PlayerBookHandle() == nullptr) return {};
        const TBoxPlace& p = PlayerBookHandle()->ListAt(Column, Row);
        return {p.ItemId, p.Variant, p.ItemByte};
    }
    UVO_PlayerBoxHandle* handle = Bookcase ? static_cast<UVO_PlayerBoxHandle*>(PlayerBookHandle()) : PlayerBoxHandle();
    int32_t scrollRow = 0;
    if (Bookcase && PlayerBookItemForm() != nullptr) scrollRow = PlayerBookItemForm()->FurnitureRow;
    if (!Bookcase && PlayerBoxItemForm() != nullptr) scrollRow = PlayerBoxItemForm()->FurnitureRow;
    const int32_t row = scrollRow + Row;
    // The row is checked because At throws outside the grid. Scroll row 4 and cell row 3 give 7,
    // the last valid row.
    if (handle == nullptr || row < 0 || row >= UVO_PlayerBoxHandle::kRows) return {};
    const TBoxPlace& p = handle->At(Column, row);
    return {p.ItemId, p.Variant, p.ItemByte};
}

void UVO_PlayerBoxItemImage::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Hovering = false;
    // A press on an empty cell is not handed to the base class, so it does not start a click.
    if (Empty) return;
    Tqo_Image::MouseDown(shift, x, y);
}

// ---- cabinet window -------------------------------------------------------------------

UVO_PlayerBoxItemForm::UVO_PlayerBoxItemForm() {
    SetBounds(100, 30, 619, 418);
    Picture = MenuPictureIndex("home15");
    MakeTabs(73, 100, IsSimplifiedChinese(false));
    // Each side gets 20 cells for 5 columns and 4 rows; the furniture's other 20 places come into
    // view by scrolling. The cells are not kept in fields, since they reach the window through
    // their parent.
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) {
            new UVO_PlayerBoxItemImage(this, false, 0, c, r);
            new UVO_PlayerBoxItemImage(this, false, 1, c, r);
        }
    MakeScrollBar(284, 120, 26, 166);
    // Separate from the bar made above for the own bag: this one moves only FurnitureRow, so the
    // two sides scroll independently.
    FurnitureBar = BoxScrollBar(this, 540, 120, &FurnitureRow);
    BoxButton(this, 169, 332, "pad020", ClosePlayerBox);
    BoxButton(this, 377, 332, "pad021", ClosePlayerBox);
    BoxCloseButton(this, 570, ClosePlayerBox);
    Visible = true;
    SelectTab(1);
}

void UVO_PlayerBoxItemForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(2, Left + 270, Top + 50, 0, kBoxTitleColour, 0, 300, 24, "杂 物 柜", true);
    DrawSizedText(0, Left + 58, Top + 366, 0, kBoxHintColour, 0, 300, 20, kBoxHint, true);
}

void UVO_PlayerBoxItemForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // The background comes first, or it would cover the tabs and places drawn after it.
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    DrawTabsAndChildren(handler);
}

void UVO_PlayerBoxItemForm::ResetFurnitureView(int32_t kind) { ResetFurnitureBar(FurnitureBar, FurnitureRow, kind); }

// Decides between take and store by the side of the cell. For a store the refusals that show a
// note come before the silent test for a full cabinet, so an item that may not be stored is
// explained even when there is no room.
void UVO_PlayerBoxItemForm::ItemDropped(const UVO_PlayerBoxItemImage& cell) {
    UVO_PlayerBoxHandle* handle = PlayerBoxHandle();
    if (handle == nullptr) return;
    if (cell.Side != 0) return TakeFurniturePlace(handle, cell, FurnitureRow);
    const int32_t bag = CurrentTab;
    // The bag entry is read at the release, not remembered from the press, so an entry that has
    // become empty meanwhile stores nothing.
    const TVy_ItemCell::Shown s = TVy_BagItemCell::EntryShown(*this, cell.Column, cell.Row);
    if (s.itemId == 0) return;
    if (!CanTransferItem(s.itemId, 0)) return BoxNote("此物品不可存放");
    if (bag == 3) {
        if (s.itemId == 48012 || s.itemId == 48013 || s.itemId == 48015) return BoxNote("此物品不可存放");
        // The waist pack itself may be stored, but not while it still holds items.
        if (s.itemId == kBoxWaistPack && OwnRole() != nullptr && OwnRole()->WaistPackHasItems())
            return BoxNote("请先卸下霹雳腰包上的东西");
    }
    if (IsManual(s.itemId)) return BoxNote("秘笈手札只能存放于书柜");
    if (Context().Mall().RejectActivatedItem(s.itemId, static_cast<int16_t>(s.variant), s.itemByte)) return;
    // The count includes takes still waiting for the server. After a take from a full cabinet of
    // 40 a place looks free, yet a store is refused until the count falls to 39.
    if (handle->ItemCount >= UVO_PlayerBoxHandle::kCapacity) return;  // full: silently
    handle->Store(s.itemId, s.variant, s.itemByte);
}

// ---- bookcase window ------------------------------------------------------------------

UVO_PlayerBookItemForm::UVO_PlayerBookItemForm() {
    SetBounds(150, 40, 527, 401);
    Picture = MenuPictureIndex("home14");
    // Six cells, one for each entry of the handle's manual list, so this side needs no scroll bar.
    for (int32_t r = 0; r < UVO_PlayerBookHandle::kListRows; ++r)
        for (int32_t c = 0; c < UVO_PlayerBookHandle::kListColumns; ++c) new UVO_PlayerBoxItemImage(this, true, 0, c, r);
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) new UVO_PlayerBoxItemImage(this, true, 1, c, r);
    FurnitureBar = BoxScrollBar(this, 411, 98, &FurnitureRow);
    BoxButton(this, 227, 308, "pad020", ClosePlayerBook);
    BoxButton(this, 344, 308, "pad021", ClosePlayerBook);
    BoxCloseButton(this, 476, ClosePlayerBook);
    Visible = true;
}

void UVO_PlayerBookItemForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(2, Left + 240, Top + 50, 0, kBoxTitleColour, 0, 300, 24, "书   柜", true);
    DrawSizedText(0, Left + 58, Top + 352, 0, kBoxHintColour, 0, 300, 20, kBoxHint, true);
}

void UVO_PlayerBookItemForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void UVO_PlayerBookItemForm::ResetFurnitureView(int32_t kind) { ResetFurnitureBar(FurnitureBar, FurnitureRow, kind); }

void UVO_PlayerBookItemForm::ItemDropped(const UVO_PlayerBoxItemImage& cell) {
    UVO_PlayerBookHandle* handle = PlayerBookHandle();
    if (handle == nullptr) return;
    if (cell.Side != 0) return TakeFurniturePlace(handle, cell, FurnitureRow);
    // Store does nothing when there is no free place, so without this test the entry would be
    // cleared below although the manual was not stored.
    if (handle->ItemCount >= UVO_PlayerBoxHandle::kCapacity) return;
    TBoxPlace& entry = handle->ListAt(cell.Column, cell.Row);
    if (entry.ItemId == 0) return;
    handle->Store(entry.ItemId, entry.Variant, entry.ItemByte);
    // Cleared after Store has copied the values. This hides the manual, keeps a second click from
    // storing it again and frees the entry for ReturnManual.
    entry.ItemId = 0;
}

// ---- life cycle -----------------------------------------------------------------------

namespace {

template <typename Handle, typename Form>
void ReplaceAndOpen(Handle*& handle, Form*& form, uint8_t place, int32_t kind) {
    // A replaced handle's window closes with it, so no earlier window stays registered
    // reading the new handle.
    CloseAndFreeLater(form);
    delete handle;
    // The handle is in its slot before the window exists, so the new window's cells have something
    // to read from their first drawing on.
    handle = new Handle(place);
    form = new Form();
    // The handle does not keep the kind, so the window's scroll range is set from the argument
    // here and again when the contents arrive.
    form->ResetFurnitureView(kind);
    if (MenuHandler() != nullptr) {
        MenuHandler()->AddForm(form);
        MenuHandler()->SetFormVisible(form, true);
    }
    // Asks for the contents; until PlayerBoxContents gets the answer the furniture side shows
    // empty places.
    if (MsgSender() != nullptr) SendHomeRequest(*MsgSender(), 6, place);
}

template <typename Handle, typename Form>
void CloseFurniture(Handle*& handle, Form*& form) {
    // Hidden and freed at the end of the tick: its own buttons close it from their handlers.
    CloseAndFreeLater(form);
    // A second close finds no handle and sends no message.
    if (handle == nullptr) return;
    // Copied out first, because the message below still needs the number after the handle is
    // deleted.
    const uint8_t place = handle->PlaceNumber;
    delete handle;
    handle = nullptr;
    if (MsgSender() != nullptr) SendPlayerBoxClose(*MsgSender(), 14, place);
}

}  // namespace

// The kind alone picks the slot, so a cabinet and a bookcase can be open side by side. Kinds
// outside 1 to 16 do nothing.
void OpenPlayerBox(ClientContext&, uint8_t place, int32_t kind) {
    if (IsCabinetKind(kind)) ReplaceAndOpen(PlayerBoxHandle(), PlayerBoxItemForm(), place, kind);
    else if (IsBookcaseKind(kind)) ReplaceAndOpen(PlayerBookHandle(), PlayerBookItemForm(), place, kind);
}

// Contents that arrive after the furniture was closed find no handle and are dropped. The view
// goes back to the first row with each new list.
void PlayerBoxContents(int32_t kind, const std::vector<TBoxPlace>& records) {
    if (IsCabinetKind(kind) && PlayerBoxHandle() != nullptr) {
        if (PlayerBoxItemForm() != nullptr) PlayerBoxItemForm()->ResetFurnitureView(kind);
        PlayerBoxHandle()->Fill(records);
    } else if (IsBookcaseKind(kind) && PlayerBookHandle() != nullptr) {
        if (PlayerBookItemForm() != nullptr) PlayerBookItemForm()->ResetFurnitureView(kind);
        PlayerBookHandle()->Fill(records);
    }
}

// The place was already emptied by the click, so only the count changes here, and it stays at 0 or
// above. The bookcase also puts the manual back on its own list, which is a copy; the cabinet's
// own side reads the bag itself and needs no such step.
void PlayerBoxTaken(int32_t kind, uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    if (IsCabinetKind(kind) && PlayerBoxHandle() != nullptr) {
        if (PlayerBoxHandle()->ItemCount > 0) --PlayerBoxHandle()->ItemCount;
    } else if (IsBookcaseKind(kind) && PlayerBookHandle() != nullptr && PlayerBookHandle()->ItemCount > 0) {
        --PlayerBookHandle()->ItemCount;
        PlayerBookHandle()->ReturnManual(itemId, variant, itemByte);
    }
}

void ClosePlayerBox() { CloseFurniture(PlayerBoxHandle(), PlayerBoxItemForm()); }
void ClosePlayerBook() { CloseFurniture(PlayerBookHandle(), PlayerBookItemForm()); }

void InstallPlayerBoxOpeners(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    // The openers outlive this call and keep this pointer, so the context must live as long as
    // they are registered.
    ClientContext* ctx = &context;
    // Values: place number, furniture kind, then (item id, variant, item byte) triples.
    auto opener = [ctx](bool bookcase) {
        NpcServiceWindows::Opener o;
        o.exists = [bookcase] { return bookcase ? PlayerBookHandle() != nullptr : PlayerBoxHandle() != nullptr; };
        // Does not look at which of the two names was called: the kind in the values chooses
        // between cabinet and bookcase.
        o.open = [ctx](const NpcWindowCall& call) {
            const std::vector<int32_t>& v = call.values;
            if (v.size() < 2) return;
            const uint8_t place = static_cast<uint8_t>(v[0]);
            const int32_t kind = v[1];
            std::vector<TBoxPlace> items;
            // Takes whole triples only. Nine values hold the two leading ones and two items, and
            // the ninth is ignored.
            for (size_t i = 2; i + 2 < v.size(); i += 3)
                items.push_back(TBoxPlace{static_cast<uint16_t>(v[i]), static_cast<uint16_t>(v[i + 1]),
                                          static_cast<uint8_t>(v[i + 2]), 0});
            // Open makes no use of the items, Taken reads just the first one, and an unknown
            // operation is ignored.
            if (call.operation == "Open") OpenPlayerBox(*ctx, place, kind);
            else if (call.operation == "Contents") PlayerBoxContents(kind, items);
            else if (call.operation == "Taken" && !items.empty())
                PlayerBoxTaken(kind, items[0].ItemId, items[0].Variant, items[0].ItemByte);
        };
        return o;
    };
    scene->NpcWindows().Register("UVO_PlayerBoxHandle", opener(false));
    scene->NpcWindows().Register("UVO_PlayerBookHandle", opener(true));
}

}  // namespace qc
