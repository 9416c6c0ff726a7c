/*
 * Fills the shared pop-up's trade lists and answers the choices made in them, and shows tooltips
 * for lines that carry an item. A choose procedure takes a 1-based line, checks it and asks a
 * question; its confirm procedure gets the answer later and queues a message of 49, a sub code and
 * the values. Line data lives in parallel lists on the form, which must keep the same order and
 * length. Confirm procedures that need a form entry look it up again by line, because the lists
 * may have changed while the question was open.
 */
#include "windows/list_exchange.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "core/dirty_words.h"
#include "core/name_prompts.h"
#include "engine/tables/item_table.h"
#include "engine/tables/sync_list.h"
#include "engine/texts/game_texts.h"
#include "net/qo_comm.h"
#include "ui/mav_scrollbar.h"
#include "ui/widget_world.h"
#include "windows/class_list_builder.h"
#include "windows/mav_form.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_passwordforms.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

namespace {

void ExchangeNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

void QueueExchange(const ByteString& bytes) {
    if (Commute() != nullptr) Commute()->QueueMessage(bytes);
}

// Gives the two leading bytes of a message; callers append the values with +.
ByteString ExchangeBytes(uint8_t code, uint8_t sub) { return ByteString{static_cast<char>(code), static_cast<char>(sub)}; }

// Only the low 16 bits are kept, so 65537 would be written as 1.
ByteString ExchangeLE16(int32_t v) {
    ByteWriter w;
    w.UInt16(static_cast<uint16_t>(v));
    return w.Take();
}

// Index 0 means the id is unknown. Callers get null and decide themselves what an unknown item
// means.
const ItemRd* ExchangeItem(uint16_t id) { return ItemIndexOfId(id) == 0 ? nullptr : &ItemRecordOfId(id); }

// The line's entry of a per-line list, or null.
template <typename T>
const T* LineEntry(const std::vector<T>& list, int32_t line) {
    // Testing for values below 1 first keeps a negative line from becoming a huge index. The
    // returned pointer dies when the list is cleared or grows.
    if (line < 1 || static_cast<std::size_t>(line) > list.size()) return nullptr;
    return &list[static_cast<std::size_t>(line - 1)];
}

void AskWithTag(int32_t tag, const ByteString& text, void (*answer)(bool, int32_t)) {
    // The tag is the one value that survives until the answer, so callers encode the line in it
    // and the answer procedure takes the same offset off again.
    Context().Questions().AskOkCancel(tag, text, [answer](bool ok, int32_t t) { answer(ok, t); });
}

// Lines is left alone, so the text stays on show, but a further choice finds no entry and sends
// nothing until the lists are refilled.
void ClearExchangeLists(TMav_Form& f) {
    f.TextList.clear();
    f.ValueList1.clear();
    f.ValueList2.clear();
    f.ValueList3.clear();
}

}  // namespace

int32_t ExchangeTabOfKind(uint8_t kind) {
    if (kind < 10) return 1;
    // Each test relies on the ones before it: 17 gives tab 2, 18 gives tab 3 through the range up
    // to 33, and 34 gives tab 4. Kinds 40 to 43 and those above 47 give 0.
    if (kind <= 17) return 2;
    if (kind == 34 || kind == 45) return 4;
    if (kind <= 33 || (kind >= 35 && kind <= 39) || kind == 44 || kind == 46 || kind == 47) return 3;
    return 0;
}

void FillExchangeTab(int32_t tab) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    // Copied before the lists are cleared, so the parsing does not depend on what ClearLists does
    // to the form.
    const ByteString text = f->PurposeTexts[0][0];
    f->ClearLists();
    if (f->ScrollBar != nullptr) f->ScrollBar->ResetPosition();
    int32_t number = 0;
    ByteReader r(text);
    // A trailing part of a record is ignored: 20 bytes give two records, and the last 6 bytes are
    // dropped.
    while (r.Remaining() >= 7) {
        // All four fields are read before any skip below; otherwise the next record would start in
        // the middle of this one.
        const uint16_t id = r.UInt16();
        const uint8_t count = r.Byte();
        const uint16_t points = r.UInt16();
        const uint16_t remaining = r.UInt16();
        const ItemRd* item = ExchangeItem(id);
        // An unknown id is treated as kind 0 and so matches tab 1, which is why the null test is
        // still needed to skip it.
        if (ExchangeTabOfKind(item != nullptr ? item->Kind : 0) != tab || item == nullptr) continue;
        ++number;
        const ByteString name(item->Name.Str());
        f->AddListLine(std::to_string(number) + "." + PadListRight(name, 20) +
                       PadListLeft(std::to_string(points) + "点", 8) + "/" + std::to_string(count) + "个" +
                       PadListLeft(std::to_string(remaining), count < 2 ? 13 : 12));
        f->TextList.push_back(name);
        f->ValueList1.push_back(id);
        // ShowLineItemTip reads these as value word and slot flags: an offered item has no value
        // word yet and shows its full number of uses.
        f->ValueList2.push_back(0);
        f->ValueList3.push_back(item->MaxUses);
    }
    if (f->ScrollBar != nullptr) f->ScrollBar->SetRowCount(number);
}

void ChooseExchangeItem(int32_t line) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    const int32_t* id = LineEntry(f->ValueList1, line);
    const ByteString* name = LineEntry(f->TextList, line);
    const Tqo_Role* role = OwnRole();
    if (id == nullptr || name == nullptr || role == nullptr) return;
    const ItemRd* item = ExchangeItem(static_cast<uint16_t>(*id));
    // An unknown item counts as weightless, so only the load already carried can refuse it here.
    const int64_t weight = item != nullptr ? item->Weight : 0;
    // Reaching the limit exactly is allowed: with 90 carried of 100, an item of 10 passes and one
    // of 11 does not.
    if (role->GetCarriedWeight() + weight > role->GetWeightLimit()) return ExchangeNote("空间或负重不足");
    if (role->CountOccupiedPlaces(false) >= 300) return ExchangeNote("空间不足");
    AskWithTag(line - 1, "确定购买「" + *name + "」？", ConfirmExchangeItem);
}

void ConfirmExchangeItem(bool ok, int32_t tag) {
    TMav_Form* f = Mav_Form();
    if (!ok || f == nullptr) return;
    const int32_t* id = LineEntry(f->ValueList1, tag + 1);
    if (id == nullptr) return;
    QueueExchange(ExchangeBytes(49, 62) + ExchangeLE16(*id));
    // Emptying the lists keeps a second answer or choice from sending the same purchase again.
    ClearExchangeLists(*f);
}

void ChoosePokePrize(int32_t line) {
    const TMav_Form* f = Mav_Form();
    const ByteString* name = f != nullptr ? LineEntry(f->TextList, line) : nullptr;
    // Tags start at 11 here, and ConfirmPokePrize takes the 10 off again.
    if (name != nullptr) AskWithTag(line + 10, "确定选择「" + *name + "」？", ConfirmPokePrize);
}

void ConfirmPokePrize(bool ok, int32_t tag) {
    TMav_Form* f = Mav_Form();
    if (!ok || f == nullptr) return;
    const int32_t* id = LineEntry(f->ValueList1, tag - 10);
    if (id == nullptr) return;
    QueueExchange(ExchangeBytes(49, 69) + ExchangeLE16(*id));
    // ChoosePokePrize needs a name from this list, so clearing it is enough to stop further
    // choices.
    f->TextList.clear();
}

void ChooseIsland(int32_t line) {
    const TMav_Form* f = Mav_Form();
    const ByteString* island = f != nullptr ? LineEntry(f->Lines, line) : nullptr;
    // At most four lines are islands. Their tags 11 to 14 are the range ConfirmIsland accepts.
    if (island != nullptr && line <= 4) AskWithTag(line + 10, "确定选择「" + *island + "」？", ConfirmIsland);
}

void ConfirmIsland(bool ok, int32_t tag) {
    if (!ok || tag < 11 || tag > 14) return;
    // The island goes out as one byte from 1 to 4: tag 13 sends 3.
    QueueExchange(ExchangeBytes(49, 72) + static_cast<char>(tag - 10));
    if (Mav_Form() != nullptr) Mav_Form()->TextList.clear();
}

void ChooseTargetServer(int32_t line) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    const int32_t* current = LineEntry(f->ValueList1, line);
    const ByteString* text = LineEntry(f->Lines, line);
    if (current == nullptr || text == nullptr) return;
    if (*current != 0) return ExchangeNote("不可「移民」至原伺服器,请重新设定");
    // The question shows the visible line, while ConfirmTargetServer uses the address kept for the
    // same line in TextList.
    AskWithTag(line + 16, "确定选择「" + *text + "」？", ConfirmTargetServer);
}

void ConfirmTargetServer(bool ok, int32_t tag) {
    TMav_Form* f = Mav_Form();
    if (!ok || f == nullptr) return;
    const ByteString* address = LineEntry(f->TextList, tag - 16);
    if (address == nullptr) return;
    // The copy is needed because address points into TextList, which the next step clears.
    const ByteString chosen = *address;
    f->TextList.clear();
    Tqo_DeleteRoleForm& confirm = OpenDeleteRoleWindow(8);
    // Nothing is sent from here; the address is handed to the window just opened.
    confirm.ServerChoice = chosen;
}

// ---- the coin exchange ----------------------------------------------------------------------

void ShowPrizeExchangeList() {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    f->SetBounds(250, 80, 263, 312);
    f->BackPicture = "lote02";
    f->Title = "娱乐币兑换";
    f->LargeTitle = true;
    f->TitleColor = 1397;
    f->TitleY = 18;
    f->Header = ByteString(PrizeColumnLabels[0]) + ByteString(12, ' ') + ByteString(PrizeColumnLabels[1]);
    f->HeaderColor = 31;
    f->HeaderX = 32;
    f->LineX = 32;
    f->LineColor = 31;
    // An entry with an unknown item still gets a line, with an empty name. ChoosePointsPrize uses
    // the line number as the position in PrizeList, so leaving one out would shift the entries
    // after it.
    for (const PrizeRd& prize : PrizeList()) {
        const ItemRd* item = ExchangeItem(prize.PrizeItemId);
        const ByteString name = item != nullptr ? ByteString(item->Name.Str()) : ByteString();
        const std::string price = std::to_string(prize.PrizePoints);
        // Name and price stand as far apart as make the line as long as the header.
        const std::size_t used = name.size() + price.size();
        // A 10-byte name and a 3-digit price get 11 blanks, 24 in all. The test keeps the unsigned
        // subtraction from wrapping when the text is already longer.
        f->AddListLine(name + ByteString(used < 24 ? 24 - used : 0, ' ') + price);
    }
    f->OnChoose = ChoosePointsPrize;
    f->ShowListPopup(2);
    f->SetLineSpacing(21);
}

void ChoosePointsPrize(int32_t line) {
    const std::vector<PrizeRd>& table = PrizeList();
    const Tqo_Role* role = OwnRole();
    // The entry comes from PrizeList itself, not from the form, so the line is checked against the
    // table's size.
    if (table.empty() || role == nullptr || line < 1 || static_cast<std::size_t>(line) > table.size()) return;
    const PrizeRd& prize = table[static_cast<std::size_t>(line - 1)];
    const int64_t points = role->GamePoints;
    // A price of 0 is a faulty entry: nothing is offered for it.
    if (prize.PrizePoints == 0) return ExchangeNote("物品信息有误");
    if (points < prize.PrizePoints) return ExchangeNote("兑换点数不足");
    // Whole prizes only: 250 points at a price of 60 give 4. The test for a price of 0 above must
    // stay ahead of this division.
    int64_t highest = points / prize.PrizePoints;
    const int64_t places = 400 - int64_t{role->CountOccupiedPlaces(false)};
    highest = std::min(highest, places);
    const ItemRd* item = ExchangeItem(prize.PrizeItemId);
    // Starts at 1 so that a weightless or unknown item is not refused by the weight test below.
    int64_t byWeight = 1;
    if (item != nullptr && item->Weight != 0) {
        // With 35 left to carry and a weight of 10, three fit. A role at or over its limit gets 0
        // or less and is refused below.
        byWeight = (int64_t{role->GetWeightLimit()} - role->GetCarriedWeight()) / item->Weight;
        highest = std::min(highest, byWeight);
    }
    // Refusing here, before the prompt, keeps the offered range 1..highest from being empty.
    if (places <= 0 || byWeight <= 0) return ExchangeNote("空间或负重不足");
    Required(TextInputForm());
    TextInputForm()->PromptNumber("请输入要兑换的数量1.." + std::to_string(highest), static_cast<int32_t>(highest),
                                  [line](bool ok, int32_t number) { ConfirmPointsPrize(ok, number, line); });
}

// The points are compared again because they may have changed while the prompt was open.
void ConfirmPointsPrize(bool ok, int32_t number, int32_t tag) {
    const std::vector<PrizeRd>& table = PrizeList();
    const Tqo_Role* role = OwnRole();
    if (!ok || table.empty() || role == nullptr) return;
    if (number < 1 || tag < 1 || static_cast<std::size_t>(tag) > table.size()) return ExchangeNote("物品信息有误");
    const PrizeRd& prize = table[static_cast<std::size_t>(tag - 1)];
    // The product is formed in 64 bits: 100000 pieces at 50000 points make 5000000000, which does
    // not fit in 32.
    if (int64_t{number} * prize.PrizePoints > int64_t{role->GamePoints}) return ExchangeNote("兑换点数不足");
    if (ExchangeItem(prize.PrizeItemId) == nullptr) return ExchangeNote("物品信息有误");
    // The server is told the entry number in the prize list, counted from 1, and not the item id.
    QueueExchange(ExchangeBytes(49, 197) + ExchangeLE16(tag) + ExchangeLE16(number));
}

// ---- item removal ---------------------------------------------------------------------------

bool IsRemovableItem(uint16_t id) {
    // Both ends of a span are included, and a single id is written as a span of itself: 35048 is
    // removable, 35049 is not.
    static constexpr std::pair<uint16_t, uint16_t> kRemovable[] = {
        {35001, 35048}, {40002, 41013}, {50001, 50999}, {51242, 51242}, {51512, 51513}, {53001, 53999},
        {58001, 58026}, {58100, 58353}, {58374, 58592}, {60001, 60058}, {60102, 60102}, {60114, 60233},
        {60498, 60840}, {62198, 62548}, {63026, 63181}, {63513, 63550},
    };
    for (const auto& [first, last] : kRemovable)
        if (id >= first && id <= last) return true;
    return false;
}

void ShowItemRemovalList() {
    TMav_Form* f = Mav_Form();
    const Tqo_Role* role = OwnRole();
    if (f == nullptr || role == nullptr) return;
    f->SetBounds(200, 50, 500, 399);
    f->BackPicture = "clrball3";
    f->Title = "物品消除";
    f->LargeTitle = true;
    f->TitleColor = 0xF800;
    f->TitleY = 18;
    f->Header = ByteString(ShopColumnLabels[0]) + ByteString(14, ' ') + ByteString(ShopColumnLabels[1]) + ByteString(8, ' ') +
                ByteString(ShopColumnLabels[2]);
    f->HeaderColor = 31;
    f->HeaderX = 32;
    f->LineX = 32;
    f->LineColor = 2113;
    // One line per removable id, with what bags 1-3 hold of it in all.
    std::vector<uint16_t> ids;
    for (int bag = 1; bag <= 3; ++bag) {
        const TRoleBag& b = role->Bag(bag);
        for (int32_t i = 0; i < b.Length && i < TRoleBag::kPlaces; ++i) {
            const uint16_t id = b.Places[static_cast<std::size_t>(i)].Id();
            if (b.Places[static_cast<std::size_t>(i)].ItemId == 0 || !IsRemovableItem(id)) continue;
            // The search keeps one line per id, in the order first met in the bags. At most 801
            // ids are taken and later ones are left out.
            if (std::find(ids.begin(), ids.end(), id) == ids.end() && ids.size() < 801) ids.push_back(id);
        }
    }
    for (uint16_t id : ids) {
        const ItemRd* item = ExchangeItem(id);
        const ByteString name = item != nullptr ? ByteString(item->Name.Str()) : ByteString();
        const int32_t count = role->CountItem(id);
        f->AddListLine(PadListRight(name, 16) + ByteString(6, ' ') + "5点/1个" + ByteString(16, ' ') +
                       std::to_string(count));
        f->TextList.push_back(name);
        // ValueList1 holds the count and ValueList2 the id here, whereas FillExchangeTab puts the
        // id in ValueList1. ConfirmItemRemoval depends on this order.
        f->ValueList1.push_back(count);
        f->ValueList2.push_back(id);
    }
    f->OnChoose = ChooseItemToRemove;
    f->ShowListPopup(2);
    f->SetLineSpacing(21);
}

void ChooseItemToRemove(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    const int32_t* count = LineEntry(f->ValueList1, line);
    const ByteString* name = LineEntry(f->TextList, line);
    if (count == nullptr || name == nullptr) return;
    // One piece must stay, so a count of 1 leaves nothing to remove, and a count of 2 offers 1..1.
    if (*count <= 1) return ExchangeNote("身上物品数量不可小于1");
    // The number prompt hands back no tag, so the line waits in PurposeValue for
    // ConfirmItemRemoval.
    f->PurposeValue = line;
    Required(TextInputForm());
    // Shortens the shared input box to three characters for this prompt; ConfirmItemRemoval sets
    // it to 16 again.
    TextInputForm()->TextEditor->MaxLength = 3;
    TextInputForm()->PromptNumber("确定选择「" + *name + "」？    " + "请输入数量 1.." + std::to_string(*count - 1), 0,
                                  ConfirmItemRemoval);
}

void ConfirmItemRemoval(bool ok, int32_t number) {
    // Done before the answer is looked at, so that a cancelled prompt also gives the box its
    // longer length back.
    if (TextInputForm() != nullptr) TextInputForm()->TextEditor->MaxLength = 16;
    TMav_Form* f = Mav_Form();
    if (!ok || f == nullptr) return;
    const int32_t* count = LineEntry(f->ValueList1, f->PurposeValue);
    const int32_t* id = LineEntry(f->ValueList2, f->PurposeValue);
    if (count == nullptr || id == nullptr) return;
    // The typed number is tested against the list again: a count of 5 accepts 1 to 4.
    if (number < 1 || number > *count - 1) return ExchangeNote("请输入正确数量");
    QueueExchange(ExchangeBytes(49, 93) + ExchangeLE16(*id) + ExchangeLE16(number));
    ClearExchangeLists(*f);
}

// ---- renaming ------------------------------------------------------------------------------

void ConfirmNewName(bool ok, const ByteString& name, int32_t tag) {
    if (!ok) return;
    if (ContainsDirtyWord(name) || !IsNameWithoutBlanks(name)) return ExchangeNote("不正确的新名称");
    // The name comes last, with neither a length nor an end mark, and takes up the rest of the
    // message.
    QueueExchange(ExchangeBytes(49, 59) + ExchangeLE16(tag) + name);
}

// The hover procedures run every frame: the tooltip is shown again only when it was hidden
// or the mouse moved to another line.
bool LineTipShown(const TMav_Form& f, int32_t index) {
    return ItemInfoForm() != nullptr && ItemInfoForm()->Visible && index == f.HoverLine;
}

void ShowLineItemTip(int32_t index) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr || index < 0 || LineTipShown(*f, index)) return;
    const auto at = static_cast<std::size_t>(index);
    // The three lists are filled separately and may differ in length, so the index must lie inside
    // each of them.
    if (at >= f->ValueList1.size() || at >= f->ValueList2.size() || at >= f->ValueList3.size()) return;
    ShowItemInfo(static_cast<uint16_t>(f->ValueList1[at]), static_cast<uint16_t>(f->ValueList2[at]),
                 static_cast<uint8_t>(f->ValueList3[at]), 210, 80, -1);
}

void ShowChoiceItemTip(int32_t index) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr || index < 0 || static_cast<std::size_t>(index) >= f->ChoiceItems.size() ||
        LineTipShown(*f, index))
        return;
    // ChoiceItems keeps whole item references, so nothing has to be narrowed from the value lists
    // as in ShowLineItemTip.
    const ItemRef& r = f->ChoiceItems[static_cast<std::size_t>(index)];
    ShowItemInfo(r.ItemId, r.Value, r.SlotFlags, 210, 80, -1);
}

void ArmLineTip(int32_t index) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr || index == -1) return;
    // A line already armed is not armed again, and while a tooltip is pending a move to another
    // line changes nothing. Without this, a call on every frame would keep restarting the delay.
    if ((f->TipLine != -1 && f->TipLine == index) || f->TipPending) return;
    f->TipLine = index;
    f->TipSince = TickNow();
    f->TipPending = true;
}

}  // namespace qc
