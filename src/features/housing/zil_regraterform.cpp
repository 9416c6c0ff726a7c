/*
 * Runs a buy stall: a scrolling catalogue of buyable items beside a grid of current orders, and a
 * small window for entering a new order. The data sits in the order book of the house handler, not
 * in the windows, so the functions here first check that the handler exists. ShowStall rebuilds
 * the catalogue and matches the orders to it. A keeper's press on a row stores the selection and
 * opens the input window, whose Post checks the numbers, takes a free slot and sends the order.
 * Clicks on grid cells store the chosen order and a mode, then open the handler's confirmation
 * window.
 */
#include "features/housing/zil_regraterform.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/byte_io.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "features/housing/house_list_thumb.h"
#include "features/housing/house_stalls.h"
#include "features/housing/zil_homehandle.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/picture_button.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"

namespace qc {

// ShowBuyStall and OpenBuyOrderInput make a window only while its pointer here is null, so there
// is at most one of each.
struct FeaturesHousingBuyStallInstances {
    Tzil_RegraterForm* RegraterForm = nullptr;
    Tzil_InPutQForm* InPutQForm = nullptr;
};

Tzil_RegraterForm*& RegraterForm() { return Instance<FeaturesHousingBuyStallInstances>().RegraterForm; }
Tzil_InPutQForm*& InPutQForm() { return Instance<FeaturesHousingBuyStallInstances>().InPutQForm; }

namespace {

// Both limits are inclusive and also written out in the refusal note in Post, so the text has to
// change with them.
constexpr int32_t kBuyStallMaxCount = 200;
constexpr int64_t kBuyStallMaxAmount = 6000000;

void BuyStallNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Null while there is no house handler; callers test for that before they use the book.
BuyOrderBook* BuyStallBook() { return HomeHandle() != nullptr ? &HomeHandle()->Stalls.Orders : nullptr; }

// The keeper is the renter of a rented house, otherwise its owner.
bool BuyStallKeeper() { return HomeHandle() != nullptr && HomeHandle()->IsHouseKeeper(); }

// Counts catalogue entries marked as ordered, not filled places in Orders, so the result is only
// as fresh as the last ShowStall or other update of the flags.
int32_t OrderedEntries(const BuyOrderBook& book) {
    return static_cast<int32_t>(
        std::count_if(book.Catalogue.begin(), book.Catalogue.end(), [](const auto& e) { return e.OrderedFlag == 1; }));
}

void BuyStallText(int32_t x, int32_t y, uint16_t colour, uint16_t back, const ByteString& text) {
    DrawSizedText(0, x, y, 0, colour, back, 200, 16, text, true);
}

// The shown order of a cell: order 2 x row + column.
const BuyOrder* OrderOfCell(int32_t column, int32_t row) {
    // Column 1 of row 2 is order 5. The column is checked by itself because column 2 of row 0
    // would otherwise pass as order 2, which belongs to column 0 of row 1.
    const BuyOrderBook* book = BuyStallBook();
    const int32_t i = 2 * row + column;
    if (book == nullptr || column < 0 || column > 1 || i < 0 || i >= BuyOrderBook::kOrders) return nullptr;
    return &book->Orders[static_cast<size_t>(i)];
}

}  // namespace

// ---- catalogue helpers ------------------------------------------------------------------

bool BuyStallTakesItem(uint16_t id) {
    static constexpr std::array<std::pair<uint16_t, uint16_t>, 63> kRanges = {{
        {11001, 11126}, {12001, 12121}, {13001, 13033}, {13035, 13058}, {13061, 13061}, {14001, 14049},
        {15001, 15072}, {16001, 16033}, {18001, 18022}, {18024, 18047}, {18049, 18055}, {20001, 20028},
        {20030, 20044}, {20046, 20046}, {22001, 22019}, {22021, 22028}, {22030, 22031}, {22033, 22051},
        {22053, 22053}, {23001, 23030}, {24001, 24017}, {24019, 24024}, {25001, 25026}, {25028, 25041},
        {25043, 25043}, {26001, 26034}, {26036, 26059}, {26061, 26061}, {27001, 27058}, {27068, 27078},
        {27080, 27113}, {27115, 27122}, {28001, 28041}, {28043, 28051}, {28053, 28143}, {29001, 29016},
        {30001, 34006}, {35052, 35053}, {37001, 37012}, {38001, 38004}, {38101, 38105}, {40295, 40306},
        {40331, 40333}, {40478, 40481}, {40497, 40499}, {40515, 40515}, {40788, 40797}, {40805, 40813},
        {40822, 40826}, {40917, 40917}, {42001, 42020}, {43001, 43020}, {44001, 44356}, {45001, 45017},
        {46001, 46012}, {48004, 48009}, {52001, 52019}, {54001, 54010}, {54012, 54012}, {54014, 54017},
        {55001, 55048}, {55601, 55605}, {55701, 55717},
    }};
    return std::any_of(kRanges.begin(), kRanges.end(), [id](const auto& r) { return id >= r.first && id <= r.second; });
}

// Returns the position counted from 1, so 0 is free to mean "not found": looking for "_" in "ab_c"
// gives 3. An empty text or part is also "not found".
int32_t BuyStallFindText(const ByteString& text, const ByteString& part) {
    if (part.empty() || text.empty() || part.size() > text.size()) return 0;
    // Stepping by characters: the bytes of a "_" or ")" can be the second half of a
    // two-byte character, which is no match.
    for (size_t i = 0; i + part.size() <= text.size();) {
        if (text.compare(i, part.size(), part) == 0) return static_cast<int32_t>(i + 1);
        i += IsGbkLead(static_cast<uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return 0;
}

// A ")" takes precedence over a "_", and a name with neither is only cut to length.
ByteString BuyStallShortName(const ByteString& name) {
    ByteString shortName = name;
    // A start just past the end keeps the whole name; a "_" as the last byte leaves none.
    if (const int32_t close = BuyStallFindText(name, ")"); close > 0) {
        // The position counted from 1 is also the index of the byte after the ")": in "(A)Bed" it
        // is 3, and the text from index 3 is "Bed".
        if (static_cast<size_t>(close) < name.size()) shortName = name.substr(static_cast<size_t>(close));
    } else if (const int32_t under = BuyStallFindText(name, "_"); under > 0) {
        // The start lies one byte further on than in the ")" case: in "ab_cdef" the "_" is at
        // position 3, the start is 4 and "def" remains.
        const size_t start = static_cast<size_t>(under) + 1;
        if (start < name.size()) shortName = name.substr(start);
        else if (start > name.size()) shortName.clear();
    }
    return CutGbk(shortName, 12);
}

// True for an empty text as well, so Post tests for empty input separately. Signs, spaces and
// decimal points all fail.
bool IsDigitText(const ByteString& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The write order is the record's layout: slot, item, count, amount. Count and amount must already
// be within the field widths, which Post ensures through its limits.
ByteString BuyOrderFields(uint8_t slot, uint16_t itemId, uint16_t count, uint32_t amount) {
    ByteWriter w;
    w.Byte(slot);
    w.UInt16(itemId);
    w.UInt16(count);
    w.UInt32(amount);
    return w.Take();
}

// ---- buy stall --------------------------------------------------------------------------

Tzil_RegraterForm::Tzil_RegraterForm() {
    SetBounds(135, 58, 571, 418);
    Picture = MenuPictureIndex("home10");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(463, 36, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [] { CloseBuyStall(); };
    close->Visible = true;
    NewPictureButton(this, 356, 83, 16, 20, "pad002", [this] { ScrollUp(); });
    NewPictureButton(this, 356, 329, 16, 20, "pad003", [this] { ScrollDown(); });
    Thumb = MakeHouseListThumb(this, 351, kThumbTop, kThumbBottom, "scr003", [this] { ThumbMoved(); }, [this] { PlaceThumb(); });
    // Twelve cells, 40 pixels apart in both directions. Each is given its column and row, the same
    // pair that CellEntry and the click methods turn into an order index.
    for (int32_t r = 0; r < 6; ++r)
        for (int32_t c = 0; c < 2; ++c) new Tzil_FurnitureItemImage(this, this, c, r, 403 + 40 * c, 88 + 40 * r);
    if (Tzil_homeHandle* home = HomeHandle()) {
        // Switches the shared cell state to this window; CellEntry and both click methods refuse
        // to work unless CellsFilled is 1. CloseBuyStall sets CellHost back to 1.
        home->CellHost = 2;
        home->CellsFilled = 1;
        home->Stalls.Orders.Catalogue.clear();
        home->Stalls.Orders.Selected = -1;
        // A new window starts with an empty slot table; the orders it shows mark theirs.
        home->Stalls.Orders.Pending = {};
    }
    Visible = true;
}

// Works in a fixed sequence: build the catalogue, copy order data into it, mark the used slots,
// then work out the scroll range. Each step reads what the one before it left behind.
void Tzil_RegraterForm::ShowStall() {
    BuyOrderBook* book = BuyStallBook();
    if (book == nullptr) return;
    // Built anew at each show: it lists the item table's buyable items, so a build added
    // after the last one would list each item again (the orders themselves add up while
    // the window is open).
    book->Catalogue.clear();
    for (uint16_t i = 1; i <= ItemCount() && i < kItemTableSize; ++i) {
        const ItemRd& rec = ItemTable()[i];
        // The id read from the record decides, not the table index, and the item must also be of
        // trade class 1 or 2.
        if (!BuyStallTakesItem(rec.Id) || (rec.TradeClass != 1 && rec.TradeClass != 2)) continue;
        // A full catalogue ends the scan, so items later in the table are not listed.
        if (book->Catalogue.size() >= BuyOrderBook::kCatalogue) break;
        BuyOrderCatalogueEntry e;
        e.ItemId = rec.Id;
        e.Name = BuyStallShortName(ByteString(rec.Name.Str()));
        e.Byte = rec.MaxUses;
        e.Value = static_cast<uint32_t>(rec.Price);
        book->Catalogue.push_back(std::move(e));
    }
    // Data goes both ways here: the entry receives the order's count and price, and the order
    // receives the entry's name and item values, which the grid cells show. An order whose item is
    // not in the catalogue keeps its fields unchanged.
    for (BuyOrder& order : book->Orders) {
        if (order.ItemId == 0) continue;
        for (BuyOrderCatalogueEntry& e : book->Catalogue) {
            if (e.ItemId != order.ItemId) continue;
            e.Ordered = order.Count;
            e.Paid = order.Price;
            e.OrderedFlag = 1;
            order.Name = CutGbk(e.Name, 10);
            order.Word = e.Word;
            order.Byte = e.Byte;
            order.Value = e.Value;
            break;
        }
    }
    for (const BuyOrderCatalogueEntry& e : book->Catalogue) {
        if (e.OrderedFlag != 1) continue;
        for (int32_t k = 0; k < book->OrderCount; ++k) {
            const BuyOrder& order = book->Orders[static_cast<size_t>(k)];
            if (order.ItemId != e.ItemId) continue;
            // Slots count from 1 and Pending from 0: an order in slot 3 sets Pending[2] to 3. The
            // range check keeps a slot of 0 from indexing before the start. Marks are only added
            // here, so those made by Post survive another show.
            if (order.Slot >= 1 && order.Slot <= BuyOrderBook::kOrders) book->Pending[order.Slot - 1] = order.Slot;
            break;
        }
    }
    EntryCount = static_cast<int32_t>(book->Catalogue.size());
    // First is kept between shows and may lie past the end of a shorter catalogue; the inner max
    // makes it 0 when the catalogue is empty.
    First = std::clamp(First, 0, std::max(0, EntryCount - 1));
    DrawnRows = EntryCount < First + kRows ? EntryCount - First : kRows;
    PlaceThumb();
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    SetFocused(true);
    MenuHandler()->SetModal(true, this);
}

void Tzil_RegraterForm::ScrollUp() {
    if (First >= 1) First = std::max(0, First - kStep);
    PlaceThumb();
}

// A step may carry First past EntryCount - kRows, leaving fewer entries than rows; Draw and
// MouseDown therefore check each index against the catalogue.
void Tzil_RegraterForm::ScrollDown() {
    if (First < EntryCount - kRows) First += kStep;
    PlaceThumb();
}

// The reverse of PlaceThumb: here the thumb's position sets First, there First sets the thumb's
// position. Both must use the same track ends and row count or the thumb would jump.
void Tzil_RegraterForm::ThumbMoved() {
    First = HouseListFirstRow(First, Thumb->Top, kThumbTop, kThumbBottom, EntryCount, kRows);
}

void Tzil_RegraterForm::PlaceThumb() {
    if (Thumb == nullptr) return;
    Thumb->Top = HouseListThumbTop(First, kThumbTop, kThumbBottom, EntryCount, kRows);
}

// Only the name column reacts. Each row is a band 17 pixels high with a gap of 10 below it: a y of
// 120 inside the window falls in row 1 (114 to 130), while 110 falls between rows and gives -1.
int32_t Tzil_RegraterForm::RowAt(int32_t x, int32_t y) const {
    const int32_t lx = x - Left, ly = y - Top;
    for (int32_t k = 0; k < kRows; ++k)
        if (lx >= 134 && lx <= 224 && ly >= 87 + 27 * k && ly <= 103 + 27 * k) return k;
    return -1;
}

void Tzil_RegraterForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    BuyOrderBook* book = BuyStallBook();
    if (book == nullptr) return;
    if (!BuyStallKeeper()) return BuyStallNote("你不是收购摊主人 无法点选此栏位");
    if (OrderedEntries(*book) >= BuyOrderBook::kOrders) return BuyStallNote("你已经超过收购数量");
    const int32_t k = RowAt(x, y);
    // Rows past the last entry are drawn empty and take no press.
    if (k < 0 || k >= DrawnRows || First + k >= static_cast<int32_t>(book->Catalogue.size())) return;
    // Stored before the input window opens because Post reads the item from Selected. An item
    // already ordered becomes the selection too, but opens no window.
    book->Selected = First + k;
    if (book->Catalogue[static_cast<size_t>(book->Selected)].OrderedFlag == 1)
        return BuyStallNote("此物品已经点选过 若要更改数量或金钱请先删除此物品 再点选");
    OpenBuyOrderInput();
}

void Tzil_RegraterForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(MenuPictureIndex("home20"), Left + 288, Top + 79, true);
}

void Tzil_RegraterForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawSizedText(2, Left + 226, Top + 20, 0, 0x001F, 0, 224, 24, "收购摊", true);
    BuyStallText(Left + 90, Top + 62, 0xFFE0, 0, "项目");
    BuyStallText(Left + 150, Top + 62, 0xFFE0, 0, "品    名");
    BuyStallText(Left + 235, Top + 62, 0xFFE0, 0, "数量");
    BuyStallText(Left + 276, Top + 62, 0xFFE0, 0, "金额");
    const BuyOrderBook* book = BuyStallBook();
    const int32_t hovered = RowAt(handler.MouseX, handler.MouseY);
    for (int32_t k = 0; book != nullptr && k < DrawnRows; ++k) {
        const int32_t i = First + k;
        if (i < 0 || static_cast<size_t>(i) >= book->Catalogue.size()) break;
        const BuyOrderCatalogueEntry& e = book->Catalogue[static_cast<size_t>(i)];
        const int32_t y = Top + 87 + 27 * k;
        const uint16_t colour = hovered == k ? 0xFFE0 : 0xFFFF;
        const uint16_t back = hovered == k ? 0xF800 : 0;
        BuyStallText(Left + 88, y, 0xFFFF, 0, std::to_string(i + 1));
        BuyStallText(Left + 134, y, colour, back, e.Name);
        BuyStallText(Left + 235, y, colour, back, std::to_string(e.Ordered));
        BuyStallText(Left + 276, y, colour, back, std::to_string(e.Paid));
        // Prints the name a second time over the first, so an ordered item keeps its own colour
        // even under the mouse.
        if (e.OrderedFlag == 1) BuyStallText(Left + 134, y, 0xFFE0, 0, e.Name);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// An empty entry stands for no cell data: the cells are not filled for this window, there is no
// order book, or the index is out of range.
HouseCellEntry Tzil_RegraterForm::CellEntry(int32_t column, int32_t row) const {
    if (HomeHandle() != nullptr && HomeHandle()->CellsFilled != 1) return {};
    const BuyOrder* order = OrderOfCell(column, row);
    if (order == nullptr) return {};
    return HouseCellEntry{order->ItemId, order->Word, order->Byte, static_cast<int32_t>(order->Value)};
}

// The visitor's action, refused to the keeper; CellRightClick is its counterpart for the keeper
// alone.
void Tzil_RegraterForm::CellLeftClick(int32_t column, int32_t row) {
    Tzil_homeHandle* home = HomeHandle();
    const BuyOrder* order = OrderOfCell(column, row);
    if (home == nullptr || order == nullptr || home->CellsFilled != 1) return;
    if (BuyStallKeeper()) return BuyStallNote("你是收购摊主人 无法点选此栏位左键");
    // The mode must be set before the window opens, as the confirmation form takes its layout from
    // it at creation. On an empty cell the mode and order are still stored, but no window opens.
    home->ConfirmMode = 3;
    home->Stalls.ChosenOrder = *order;
    if (order->ItemId != 0) home->ConfirmWindow.Open();
}

void Tzil_RegraterForm::CellRightClick(int32_t column, int32_t row) {
    Tzil_homeHandle* home = HomeHandle();
    const BuyOrder* order = OrderOfCell(column, row);
    if (home == nullptr || order == nullptr || home->CellsFilled != 1) return;
    if (!BuyStallKeeper()) return BuyStallNote("你不是收购摊主人 无法点选此栏位右键");
    home->ConfirmMode = 4;
    home->Stalls.ChosenOrder = *order;
    // Keeps the item id apart from ChosenOrder, which a later click on another cell replaces.
    home->Stalls.WithdrawnOrderItem = order->ItemId;
    if (order->ItemId != 0) home->ConfirmWindow.Open();
}

void ShowBuyStall() {
    Tzil_RegraterForm* form = RegraterForm();
    if (form == nullptr) {
        form = new Tzil_RegraterForm();
        RegraterForm() = form;
        form->BindGlobal(RegraterForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
    }
    // Runs for an existing window too, so calling this again refreshes the catalogue and the order
    // marks.
    form->ShowStall();
}

void CloseBuyStall() {
    if (HomeHandle() != nullptr) HomeHandle()->CellHost = 1;
    if (RegraterForm() != nullptr) {
        if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, RegraterForm());
        CloseAndFreeLater(RegraterForm());
    }
    // Sent even when no window was open, since the check for the window covers only the release
    // above.
    if (MsgSender() != nullptr) SendBuyStallClosed(*MsgSender());
}

// ---- order input ------------------------------------------------------------------------

Tzil_InPutQForm::Tzil_InPutQForm() {
    SetBounds(300, 200, 192, 192);
    SetBorderWidth(8);
    const bool simplified = IsSimplifiedChinese(false);
    Picture = MenuPictureIndex(simplified ? "home13s" : "home13");
    const auto editor = [this](int32_t y) {
        auto* e = new Tqo_Editor(this);
        e->SetBounds(15, y, 132, 18);
        e->SetMaxLength(16);
        e->SetFontColor(0xFFE0);
        e->SetBackColor(0);
        e->Visible = true;
        return e;
    };
    CountEditor = editor(48);
    AmountEditor = editor(118);
    // AmountEditor is read when the key is pressed, not when the handler is made. Enter moves from
    // count to amount and posts from there; Tab switches between the two.
    const auto toAmount = [this](uint16_t&, uint32_t) {
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(AmountEditor);
    };
    CountEditor->OnEnter = toAmount;
    CountEditor->OnTab = toAmount;
    AmountEditor->OnEnter = [this](uint16_t&, uint32_t) { Post(); };
    AmountEditor->OnTab = [this](uint16_t&, uint32_t) {
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(CountEditor);
    };
    const auto button = [this](int32_t x, const char* picture, Notification click) {
        auto* b = new Tqo_Button(this);
        b->SetBounds(x, 150, 48, 20);
        b->Picture = MenuPictureIndex(picture);
        b->OnClick = std::move(click);
        b->Visible = true;
    };
    button(25, simplified ? "flw002s" : "flw002", [this] { Post(); });
    button(107, simplified ? "flw003s" : "flw003", [] { CloseBuyOrderInput(); });
    Visible = true;
}

void Tzil_InPutQForm::Open() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(CountEditor);
    MenuHandler()->SetModal(true, this);
}

void Tzil_InPutQForm::Post() {
    const ByteString countText = CountEditor->Text, amountText = AmountEditor->Text;
    // The empty test is needed because IsDigitText accepts an empty text and std::stoll throws on
    // one. Both fields are wiped even if only one is wrong, whereas exceeding a limit further down
    // leaves the typed text in place.
    if (countText.empty() || amountText.empty() || !IsDigitText(countText) || !IsDigitText(amountText)) {
        CountEditor->Clear();
        AmountEditor->Clear();
        return BuyStallNote("请输入正确数字");
    }
    // Sixteen digits at most: wide enough that no value wraps before the limits below.
    const int64_t count = std::stoll(countText), amount = std::stoll(amountText);
    // Without an own role the money counts as 0, so any amount above 0 is refused.
    const int64_t money = OwnRole() != nullptr ? OwnRole()->Money : 0;
    if (amount > money || count > kBuyStallMaxCount || amount > kBuyStallMaxAmount)
        return BuyStallNote("你的金钱不足或超过收购数量(最多200个)或超过收购金额(最多6百万), 收购失败");
    BuyOrderBook* book = BuyStallBook();
    if (book == nullptr || book->Selected < 0 || static_cast<size_t>(book->Selected) >= book->Catalogue.size()) return;
    const uint16_t item = book->Catalogue[static_cast<size_t>(book->Selected)].ItemId;
    // Everything needed from the editors and the selection is in local variables by now, and
    // nothing after this touches the form. The window closes even if no slot turns out to be free.
    CloseBuyOrderInput();
    const auto free = std::find(book->Pending.begin(), book->Pending.end(), 0);
    // With every slot taken the order has no slot to go out under: nothing is sent.
    if (free == book->Pending.end()) return;
    // The first 0 in Pending is the free place: with 1, 2, 0 at the front the index is 2 and the
    // slot 3. Marking it before sending makes the next order take a different slot.
    const uint8_t slot = static_cast<uint8_t>(free - book->Pending.begin() + 1);
    *free = slot;
    // The limits above make both casts lossless: 200 fits 16 bits and 6,000,000 fits 32.
    if (MsgSender() != nullptr)
        SendBuyOrderSet(*MsgSender(), BuyOrderFields(slot, item, static_cast<uint16_t>(count), static_cast<uint32_t>(amount)));
}

void Tzil_InPutQForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tzil_InPutQForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenBuyOrderInput() {
    Tzil_InPutQForm* form = InPutQForm();
    if (form == nullptr) {
        form = new Tzil_InPutQForm();
        InPutQForm() = form;
        form->BindGlobal(InPutQForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
    }
    // An input window that is still open is shown and focused again with whatever was typed in it.
    form->Open();
}

void CloseBuyOrderInput() {
    if (InPutQForm() == nullptr) return;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, InPutQForm());
    CloseAndFreeLater(InPutQForm());
}

}  // namespace qc
