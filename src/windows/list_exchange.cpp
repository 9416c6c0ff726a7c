#include "windows/list_exchange.h"

#include <string>

#include "base/byte_io.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "net/qo_comm.h"
#include "ui/mav_scrollbar.h"
#include "ui/widget_world.h"
#include "windows/class_list_builder.h"
#include "windows/mav_form.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_passwordforms.h"
#include "world/qo_role.h"

namespace qc {

namespace {

void ExchangeNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

void QueueExchange(const ByteString& bytes) {
    if (Commute() != nullptr) Commute()->QueueMessage(bytes);
}

ByteString ExchangeBytes(uint8_t code, uint8_t sub) { return ByteString{static_cast<char>(code), static_cast<char>(sub)}; }

ByteString ExchangeLE16(int32_t v) {
    ByteWriter w;
    w.UInt16(static_cast<uint16_t>(v));
    return w.Take();
}

const ItemRd* ExchangeItem(uint16_t id) { return ItemIndexOfId(id) == 0 ? nullptr : &ItemRecordOfId(id); }

// The line's entry of a per-line list, or null.
template <typename T>
const T* LineEntry(const std::vector<T>& list, int32_t line) {
    if (line < 1 || static_cast<std::size_t>(line) > list.size()) return nullptr;
    return &list[static_cast<std::size_t>(line - 1)];
}

void AskWithTag(int32_t tag, const ByteString& text, void (*answer)(bool, int32_t)) {
    Context().Questions().AskOkCancel(tag, text, [answer](bool ok, int32_t t) { answer(ok, t); });
}

void ClearExchangeLists(TMav_Form& f) {
    f.TextList.clear();
    f.ValueList1.clear();
    f.ValueList2.clear();
    f.ValueList3.clear();
}

}  // namespace

int32_t ExchangeTabOfKind(uint8_t kind) {
    if (kind < 10) return 1;
    if (kind <= 17) return 2;
    if (kind == 34 || kind == 45) return 4;
    if (kind <= 33 || (kind >= 35 && kind <= 39) || kind == 44 || kind == 46 || kind == 47) return 3;
    return 0;
}

void FillExchangeTab(int32_t tab) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    const ByteString text = f->PurposeTexts[0][0];
    f->ClearLists();
    if (f->ScrollBar != nullptr) f->ScrollBar->ResetPosition();
    int32_t number = 0;
    ByteReader r(text);
    while (r.Remaining() >= 7) {
        const uint16_t id = r.UInt16();
        const uint8_t count = r.Byte();
        const uint16_t points = r.UInt16();
        const uint16_t remaining = r.UInt16();
        const ItemRd* item = ExchangeItem(id);
        if (ExchangeTabOfKind(item != nullptr ? item->Kind : 0) != tab || item == nullptr) continue;
        ++number;
        const ByteString name(item->Name.Str());
        f->AddListLine(std::to_string(number) + "." + PadListRight(name, 20) +
                       PadListLeft(std::to_string(points) + "点", 8) + "/" + std::to_string(count) + "个" +
                       PadListLeft(std::to_string(remaining), count < 2 ? 13 : 12));
        f->TextList.push_back(name);
        f->ValueList1.push_back(id);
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
    const int64_t weight = item != nullptr ? item->Weight : 0;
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
    ClearExchangeLists(*f);
}

void ChoosePokePrize(int32_t line) {
    const TMav_Form* f = Mav_Form();
    const ByteString* name = f != nullptr ? LineEntry(f->TextList, line) : nullptr;
    if (name != nullptr) AskWithTag(line + 10, "确定选择「" + *name + "」？", ConfirmPokePrize);
}

void ConfirmPokePrize(bool ok, int32_t tag) {
    TMav_Form* f = Mav_Form();
    if (!ok || f == nullptr) return;
    const int32_t* id = LineEntry(f->ValueList1, tag - 10);
    if (id == nullptr) return;
    QueueExchange(ExchangeBytes(49, 69) + ExchangeLE16(*id));
    f->TextList.clear();
}

void ChooseIsland(int32_t line) {
    const TMav_Form* f = Mav_Form();
    const ByteString* island = f != nullptr ? LineEntry(f->Lines, line) : nullptr;
    if (island != nullptr && line <= 4) AskWithTag(line + 10, "确定选择「" + *island + "」？", ConfirmIsland);
}

void ConfirmIsland(bool ok, int32_t tag) {
    if (!ok || tag < 11 || tag > 14) return;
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
    AskWithTag(line + 16, "确定选择「" + *text + "」？", ConfirmTargetServer);
}

void ConfirmTargetServer(bool ok, int32_t tag) {
    TMav_Form* f = Mav_Form();
    if (!ok || f == nullptr) return;
    const ByteString* address = LineEntry(f->TextList, tag - 16);
    if (address == nullptr) return;
    const ByteString chosen = *address;
    f->TextList.clear();
    Tqo_DeleteRoleForm& confirm = OpenDeleteRoleWindow(8);
    confirm.ServerChoice = chosen;
}

void ShowLineItemTip(int32_t index) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr || index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    if (at >= f->ValueList1.size() || at >= f->ValueList2.size() || at >= f->ValueList3.size()) return;
    ShowItemInfo(static_cast<uint16_t>(f->ValueList1[at]), static_cast<uint16_t>(f->ValueList2[at]),
                 static_cast<uint8_t>(f->ValueList3[at]), 210, 80, -1);
}

void ArmLineTip(int32_t index) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr || index == -1) return;
    if ((f->TipLine != -1 && f->TipLine == index) || f->TipPending) return;
    f->TipLine = index;
    f->TipSince = TickNow();
    f->TipPending = true;
}

}  // namespace qc
