/*
 * Lets the stall owner put prices on goods: one window lists the goods, a second takes an item
 * name, a count and a money amount. The list holds copies of the goods, and a row number travels
 * as the tag through the input or the cancel question and is checked again when it comes back.
 * Accepted changes end in SendPrice, which sends the request and queues the change as pending;
 * RefreshStallPriceListRow copies the oldest queued price into its line. Each window has one slot
 * per variant, and the answer callbacks find the list through its slot instead of keeping a
 * pointer.
 */
#include "features/economy/stall_price_form.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "features/economy/economy_items.h"
#include "features/economy/stall_form.h"
#include "features/economy/stall_rows.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/qo_iteminfoform.h"
#include "world/own_points.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyStallPriceFormInstances {
    // A null slot means that the window is not open; code that reaches a window through its slot
    // tests for that first.
    TSetItemPriceForm* PriceListB = nullptr;
    TSetItemPriceForm* PriceListK = nullptr;
    TInputPriceForm* PriceInputB = nullptr;
    TInputPriceForm* PriceInputK = nullptr;
};

TSetItemPriceForm*& SetItemPriceForm(StallVariant variant) {
    auto& s = Instance<FeaturesEconomyStallPriceFormInstances>();
    return variant == StallVariant::B ? s.PriceListB : s.PriceListK;
}
// Returns the slot itself, not a copy of the pointer, because AskPrice creates the form by
// assigning through this reference.
TInputPriceForm*& InputPriceForm(StallVariant variant) {
    auto& s = Instance<FeaturesEconomyStallPriceFormInstances>();
    return variant == StallVariant::B ? s.PriceInputB : s.PriceInputK;
}

namespace {

void PriceFormNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

Tqo_Button* PriceFormButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

Tqo_Editor* PriceFormEditor(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                            int32_t maxLength) {
    auto* e = new Tqo_Editor(parent);
    e->SetBounds(x, y, w, h);
    e->Picture = MenuPictureIndex(picture);
    e->SetMaxLength(maxLength);
    e->Visible = true;
    return e;
}

ByteString PriceListLineText(const TStallGoods& g) {
    ByteString text = EconomyItemName(static_cast<uint16_t>(g.ItemId)) + " X " + std::to_string(g.Count);
    if (text.size() > 30) text.resize(30);  // the list keeps 30 characters of a line
    return text;
}

// A number typed into a price editor (digits only, checked before); the editors keep at
// most 7 digits, and a longer text stops at the cap rather than overflowing.
int32_t PriceFormNumber(const ByteString& text) {
    // Empty text gives 0, which OkClick relies on for an empty count or money field. The cap
    // applies after each digit: "12345678" reaches 1234567, and the eighth digit then yields
    // 9999999.
    int64_t n = 0;
    for (const char c : text) n = std::min<int64_t>(n * 10 + (c - '0'), 9999999);
    return static_cast<int32_t>(n);
}

}  // namespace

// Signs, blanks and decimal points fail here, so "-5" and "1.5" are refused. Number conversion
// subtracts '0' from each character without a test of its own, so its result means something only
// for text that passes this check.
bool StallDigitsOnly(const ByteString& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// ---- the price list -------------------------------------------------------------------

TSetItemPriceForm::TSetItemPriceForm(StallVariant variant) : Variant(variant) {
    SetBounds(300, 50, 317, 449);
    Picture = MenuPictureIndex("lote04");
    Tqo_Button* close = PriceFormButton(this, 291, 10, 16, 16, "cls002");
    close->Cursor = 9;
    close->OnClick = [variant] { CloseStallPriceList(variant); };
    Visible = true;
}

void TSetItemPriceForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(2, Left + 85, Top + 20, 0, 0x0015, 0, 200, 20, "《设定价格》", true);
    DrawSizedText(0, Left + 20, Top + 60, 0, 0x07E0, 0, 500, 20, "滑鼠左键=设定价格，滑鼠右键=取消贩卖", true);
    // The row bound and the row geometry must match LineAt, otherwise a click would land on
    // another line than the one drawn under the pointer.
    for (size_t i = 0; i < Lines.size() && static_cast<int32_t>(i) < kShownRows; ++i) {
        const int32_t y = Top + kListY + static_cast<int32_t>(i) * kRowH;
        const bool hovered = static_cast<int32_t>(i) == LastHoveredRow;
        // Colour 0 in a line stands for "no price" and is replaced by the default text colour, so
        // black itself cannot be chosen for a line.
        const uint16_t colour = Lines[i].colour != 0 ? Lines[i].colour : 0x0841;
        DrawSizedText(0, Left + kListX, y, 0, colour, hovered ? 0x07E0 : 0, kListW, kRowH, Lines[i].text, !hovered);
    }
    DrawSizedText(0, Left + 30, Top + 400, 0, 0xFFFF, 0, 100, 20, PriceLabel, true);
    DrawSizedText(0, Left + 30, Top + 420, 0, 0xFFFF, 0, 200, 20, PriceText, true);
}

void TSetItemPriceForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const int32_t line = LineAt(handler.MouseX, handler.MouseY);
    // Runs only when the pointer has changed lines, and before Paint, so that the same frame
    // already shows the new highlight and price.
    if (line != LastHoveredRow) RowHover(line, handler.MouseY);
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

int32_t TSetItemPriceForm::LineAt(int32_t x, int32_t y) const {
    const int32_t left = Left + kListX, top = Top + kListY;
    if (x < left || x >= left + kListW || y < top) return -1;
    const int32_t line = (y - top) / kRowH;
    if (line >= kShownRows || line >= static_cast<int32_t>(Lines.size())) return -1;
    return line;
}

void TSetItemPriceForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t line = LineAt(x, y);
    if (line >= 0) AskPrice(line);
}

void TSetItemPriceForm::RightMouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t line = LineAt(x, y);
    if (line >= 0) AskCancelSale(line);
}

void TSetItemPriceForm::Open(TStallInOutItemForm* ownStall) {
    OwnStall = ownStall;
    // The lines are rebuilt at each opening, before the window is shown, so it starts from the
    // current goods.
    FillFromGoods();
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(this, true);
        SetFocused(true);
        MenuHandler()->SetModal(true, this);
    }
}

void TSetItemPriceForm::FillFromGoods() {
    // Old row numbers mean nothing after a rebuild. Resetting to -1 makes the next Draw treat the
    // line under the pointer as newly entered.
    LastHoveredRow = -1;
    Lines.clear();
    for (const TStallGoods& g : StallState().Goods) {
        // Empty places are left out, so a line number is not an index into StallState().Goods.
        // That is why each line carries its own copy of the goods, and why rows are looked up by
        // item id and variant.
        if (g.ItemId == 0) continue;
        Lines.push_back(Line{PriceListLineText(g), static_cast<uint16_t>(g.HasPrice() ? 0xF800 : 0), g});
    }
}

void TSetItemPriceForm::RowHover(int32_t line, int32_t pointerY) {
    if (!BeginStallRowHover(line, Lines.size(), LastHoveredRow, PriceLabel, PriceText)) return;
    const TInputPriceForm* input = InputPriceForm(Variant);
    // While the price input is open, hovering the list behind it must not bring up item tooltips.
    if (input != nullptr && input->Visible) return;
    const TStallGoods& g = Lines[static_cast<size_t>(line)].goods;
    if (ItemInfoForm() != nullptr)
        ItemInfoForm()->ShowItemInfo(static_cast<uint16_t>(g.ItemId), static_cast<uint16_t>(g.Variant), g.ItemByte,
                                     Left + kListX - 150, pointerY, -1);
    PriceText = PriceListPriceText(g);
    PriceLabel = PriceText.empty() ? "尚未设定" : "单价=";
}

void TSetItemPriceForm::AskPrice(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(Lines.size())) return;
    const TStallGoods& g = Lines[static_cast<size_t>(row)].goods;
    const TStallState& s = StallState();
    // Only b limits how many kinds may be priced. Goods that already have a price skip the test,
    // since changing their price does not raise the count; with a limit of 5 and 5 kinds priced, a
    // sixth is refused but the five can still be edited.
    if (Variant == StallVariant::B && !g.HasPrice() &&
        s.CountPricedGoods() >= StallPriceKindLimit(OwnPoints().CommerceLevel))
        return PriceFormNote("可贩卖的物品种类已达上限，请先取消一样可贩卖的物品");
    TInputPriceForm*& input = InputPriceForm(Variant);
    // An input that is still in the slot is reused; Open then replaces its tag, texts and
    // callback.
    if (input == nullptr) {
        input = new TInputPriceForm(Variant);
        input->BindGlobal(input);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(input);
    }
    const ByteString priceName =
        g.PriceItemId != 0 ? EconomyItemName(static_cast<uint16_t>(g.PriceItemId)) : ByteString{};
    input->Open(row, "《请输入" + EconomyItemName(static_cast<uint16_t>(g.ItemId)) + "的单价》", g.Money,
                g.PriceItemCount, priceName,
                [variant = Variant](int32_t tag, int16_t priceItemId, uint16_t count, int32_t money) {
                    // The list is looked up again when the answer arrives, because it may have
                    // been closed in the meantime; the answer is then dropped.
                    if (TSetItemPriceForm* list = SetItemPriceForm(variant))
                        list->PriceEntered(tag, priceItemId, count, money);
                });
}

void TSetItemPriceForm::PriceEntered(int32_t row, int16_t priceItemId, uint16_t count, int32_t money) {
    if (row < 0 || row >= static_cast<int32_t>(Lines.size())) return;
    // A count without a price item has no meaning, so it is zeroed before the comparison below.
    // Otherwise a leftover count would make an unchanged price look different and send a needless
    // request.
    if (priceItemId == 0) count = 0;
    const TStallGoods& g = Lines[static_cast<size_t>(row)].goods;
    if (priceItemId == g.PriceItemId && count == g.PriceItemCount && money == g.Money) return;
    SendPrice(g, priceItemId, count, money);
}

void TSetItemPriceForm::AskCancelSale(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(Lines.size())) return;
    const TStallGoods& g = Lines[static_cast<size_t>(row)].goods;
    if (!g.HasPrice()) return;
    const ByteString name = EconomyItemName(static_cast<uint16_t>(g.ItemId));
    const ByteString question =
        Variant == StallVariant::B ? "确定要取消贩卖" + name + "？" : "确定要取消贩卖" + name + "_";
    // The row goes out as the question's tag and comes back as the row to cancel.
    Context().Questions().AskOkCancel(row, question, [variant = Variant](bool ok, int32_t tag) {
        if (TSetItemPriceForm* list = SetItemPriceForm(variant)) list->CancelSaleAnswered(ok, tag);
    });
}

void TSetItemPriceForm::CancelSaleAnswered(bool ok, int32_t row) {
    // The range is tested again because the lines may have been rebuilt while the question was
    // open.
    if (!ok || row < 0 || row >= static_cast<int32_t>(Lines.size())) return;
    // A price with no item, no count and no money is how a sale is cancelled; confirming the input
    // with all fields empty leads to the same request.
    SendPrice(Lines[static_cast<size_t>(row)].goods, 0, 0, 0);
}

void TSetItemPriceForm::SendPrice(const TStallGoods& g, int16_t priceItemId, uint16_t count, int32_t money) {
    ByteWriter w;
    // The request body is 12 bytes: four 16-bit fields, then the 32-bit money. The order of the
    // writes is the message layout and must not change.
    w.Int16(g.ItemId);
    w.Int16(g.Variant);
    w.Int16(priceItemId);
    w.UInt16(count);
    w.Int32(money);
    if (MsgSender()) SendStallRequest(*MsgSender(), Variant == StallVariant::B ? 22 : 43, w.Buffer());
    TPendingStallPrices& pending = StallState().Pending(Variant);
    // b keeps only the newest change of each goods; k answers them in order.
    if (Variant == StallVariant::B) pending.Drop(g.ItemId, g.Variant);
    // The new entry must be added after the drop for b, which works by item id and variant and
    // would take the new entry with it.
    pending.Add(TPendingStallPrice{g.ItemId, g.Variant, priceItemId, count, money});
}

// Changes only the copy held in the line, not the goods in StallState().
void TSetItemPriceForm::RefreshRowPrice(int16_t itemId, int16_t variant, const TPendingStallPrices& pending) {
    RefreshStallRowPrice(Lines, itemId, variant, pending);
}

int32_t TSetItemPriceForm::IndexOfRow(int16_t itemId, int16_t variant) const {
    return StallRowOf(Lines, itemId, variant);
}

void OpenStallPriceList(StallVariant variant, TStallInOutItemForm* ownStall) {
    OpenStallChild(SetItemPriceForm(variant), variant, ownStall);
}

void CloseStallPriceList(StallVariant variant) { CloseStallChild(SetItemPriceForm(variant), variant); }

void RefreshStallPriceListRow(StallVariant variant, int16_t itemId, int16_t itemVariant,
                              const TPendingStallPrices& pending) {
    if (TSetItemPriceForm* list = SetItemPriceForm(variant)) list->RefreshRowPrice(itemId, itemVariant, pending);
}

// ---- the price input ------------------------------------------------------------------

TInputPriceForm::TInputPriceForm(StallVariant variant) : Variant(variant) {
    SetBounds(350, 150, 250, 350);
    Picture = MenuPictureIndex("ash001");
    Caption = Label{"《请输入单价》", (250 - 112) / 2, 20, 112, 25};
    Labels[0] = Label{"物品名称", 100, 60, 112, 10};
    Labels[1] = Label{"X", 120, 120, 20, 20};
    Labels[2] = Label{"数量", 33, 148, 32, 20};
    Labels[3] = Label{"+", 120, 175, 20, 20};
    Labels[4] = Label{"金钱", 33, 210, 32, 20};
    NameEditor = PriceFormEditor(this, 40, 85, 198, 32, "cwugon26", 20);
    CountEditor = PriceFormEditor(this, 78, 140, 158, 32, "yes003", 4);
    // The editor lengths bound the values: a count has at most 4 digits (9999) and fits 16 bits,
    // money at most 7 (9999999) and fits 32 bits.
    MoneyEditor = PriceFormEditor(this, 78, 200, 158, 32, "yes003", 7);
    PriceFormButton(this, 30, 250, 74, 30, "pad020")->OnClick = [this] { OkClick(); };
    // Cancelling closes the window without calling OnAnswer, so the price stays as it was.
    PriceFormButton(this, 150, 250, 74, 30, "pad021")->OnClick = [variant] { CloseStallPriceInput(variant); };
    Visible = true;
}

void TInputPriceForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + Caption.x, Top + Caption.y, 0, 0x0841, 0, Caption.width, Caption.lineHeight, Caption.text,
                  true);
    DrawSizedText(0, Left + 58, Top + 40, 0, 0x0841, 0, 200, 20, "没有价格=取消贩卖", true);
    for (const Label& l : Labels)
        DrawSizedText(0, Left + l.x, Top + l.y, 0, 0x0841, 0, l.width, l.lineHeight, l.text, true);
}

void TInputPriceForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void TInputPriceForm::Open(int32_t tag, const ByteString& caption, int32_t money, uint16_t count,
                           const ByteString& priceItemName, Answer answer) {
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(this, true);
        SetFocused(true);
        MenuHandler()->SetModal(true, this);
    }
    OnAnswer = std::move(answer);
    Tag = tag;
    // An empty caption keeps the text and position already set. The width is taken as 8 pixels per
    // byte, so a caption of 20 bytes is 160 wide and starts at (250 - 160) / 2 = 45.
    if (!caption.empty()) {
        Caption.text = caption;
        Caption.width = 8 * static_cast<int32_t>(caption.size());
        Caption.x = (Width - Caption.width) / 2;
    }
    NameEditor->SetText(IsSimplifiedChinese(false) ? ConvertBig5ToGb(priceItemName) : priceItemName);
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(NameEditor);
    CountEditor->SetText(std::to_string(count));
    MoneyEditor->SetText(std::to_string(money));
}

// Checks the three fields in turn; each refusal returns before the close at the end, so the window
// stays open with the typed text. An empty name is valid and means a price in money alone, or no
// price at all.
void TInputPriceForm::OkClick() {
    const ByteString& name = NameEditor->Text;
    const ByteString& count = CountEditor->Text;
    const ByteString& money = MoneyEditor->Text;
    int16_t priceItemId = 0;
    if (!name.empty()) {
        // The search gives the record's table index; the price names the record's id.
        const uint16_t index = FindItemByName(name);
        // Index 0 is the search's "not found" result, so it must be caught before the table is
        // read.
        if (index == 0) return PriceFormNote("无此样物品,请输入正确的物品名称");
        const ItemRd& found = ItemTable()[index];
        const uint8_t c = found.TradeClass;
        if (c != 1 && c != 2 && c != 10 && c != 11) return PriceFormNote("此样物品不能交易");
        if (count.empty()) return PriceFormNote("请输入物品数量");
        if (!StallDigitsOnly(count) || PriceFormNumber(count) <= 0) return PriceFormNote("请输入大于1的整数");
        priceItemId = static_cast<int16_t>(found.Id);
    }
    if (!count.empty()) {
        if (!StallDigitsOnly(count)) return PriceFormNote("请输入大于1的整数");
        // Open writes "0" into the count when there is no price item, so a zero count without a
        // name has to pass; only a positive one needs a name.
        if (name.empty() && PriceFormNumber(count) > 0) return PriceFormNote("请输入物品名称");
    }
    if (!money.empty() && !StallDigitsOnly(money)) return PriceFormNote("请输入大于1的整数");
    // The cap comes before the narrowing to 16 bits, where a larger number would wrap around to a
    // small count.
    const auto n = static_cast<uint16_t>(std::min(PriceFormNumber(count), 65535));
    const int32_t m = PriceFormNumber(money);
    // The callback and tag are copied first, so the call does not depend on members that a
    // callback could replace by opening the input again.
    const Answer answer = OnAnswer;
    const int32_t tag = Tag;
    if (answer) answer(tag, priceItemId, n, m);
    CloseStallPriceInput(Variant);
}

void CloseStallPriceInput(StallVariant variant) {
    TInputPriceForm*& slot = InputPriceForm(variant);
    if (slot == nullptr) return;
    if (MenuHandler() != nullptr) {
        // The input gives up the modal state before the list takes it; in the reverse order the
        // list's claim would come first and the release last.
        MenuHandler()->SetModal(false, slot);
        // The price list that opened it takes the modal state back.
        if (TSetItemPriceForm* list = SetItemPriceForm(variant)) MenuHandler()->SetModal(true, list);
    }
    CloseAndFreeLater(slot);
}

bool BeginStallRowHover(int32_t line, size_t lineCount, int32_t& lastHovered, ByteString& label, ByteString& text) {
    if (line == lastHovered) return false;
    lastHovered = line;
    label.clear();
    text.clear();
    if (line < 0) {
        if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
        return false;
    }
    return static_cast<size_t>(line) < lineCount;
}

ByteString PriceListPriceText(const TStallGoods& g) {
    ByteString text;
    const ByteString priceName =
        g.PriceItemId != 0 ? EconomyItemName(static_cast<uint16_t>(g.PriceItemId)) : ByteString{};
    if (!priceName.empty()) text = priceName + " X " + std::to_string(g.PriceItemCount);
    // The leading blank is added only after an item part: an item and 500 money give "name X 3 金钱
    // 500", money alone gives "金钱 500".
    if (g.Money > 0) text += (text.empty() ? "金钱 " : " 金钱 ") + std::to_string(g.Money);
    return text;
}

}  // namespace qc
