/*
 * Builds the pop-up list of gear a purpose can act on, and turns a chosen line of the pop-up into
 * a request to the server. ShowEquipmentChoice walks the role's four bags and appends matching
 * entries to the parallel lists of the shared form. The choose procedures take a 1-based line,
 * read the piece back through EquipLineItem, test it against a limit, then either note the refusal
 * or send a short byte message. ShowSocketCount takes a 0-based index and draws the figures that
 * the socket procedures test.
 */
#include "windows/list_equipment.h"

#include "base/byte_io.h"
#include "base/errors.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "net/out_code_158.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "ui/qo_element.h"
#include "windows/list_exchange.h"
#include "windows/mav_form.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr const char* kAtLimit = "已经到该物品最大上限无法使用";

void EquipNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void SendEquip(const ByteString& message) {
    if (Commute() != nullptr) Commute()->QueueMessage(message);
}

// The item reference of line N, or null past the lines.
const ItemRef* EquipLineItem(int32_t line) {
    const TMav_Form* f = Mav_Form();
    // Lines can grow longer than the fixed LineItems array, so both bounds are tested. The result
    // points into the form and is good only while the form keeps that entry.
    if (f == nullptr || line < 1 || static_cast<std::size_t>(line) > f->Lines.size() ||
        static_cast<std::size_t>(line) > TMav_Form::kLineItems)
        return nullptr;
    return &f->LineItems[static_cast<std::size_t>(line - 1)];
}

// Seven bytes in a fixed order: code, sub code, two of id, two of value word, one of flags.
ByteString EquipRequest(uint8_t code, uint8_t sub, const ItemRef& item) {
    ByteWriter w;
    w.Byte(code);
    w.Byte(sub);
    w.UInt16(item.ItemId);
    w.UInt16(item.Value);
    w.Byte(item.SlotFlags);
    return w.Take();
}

// 37418 lies between the accepted values and is refused.
bool PurposeListed(int32_t purpose) {
    return purpose == 1 || purpose == 2 || (purpose >= 37407 && purpose <= 37417) || purpose == 37419 ||
           (purpose >= 37512 && purpose <= 37515);
}

bool EquipmentPassesPurpose(int32_t purpose, uint16_t id) {
    // These four purposes map onto classes 1 to 4: 37513 - 37511 = 2 accepts only an item of class
    // 2. The other purposes need an inlay limit, whose count is not used here.
    if (purpose >= 37512 && purpose <= 37515) return EnhanceItemClass(id) == purpose - 37511;
    int32_t count = 0;
    return GetInlayLimit(id, count);
}

}  // namespace

// The item table's own rule (the four ids of special kind 6); kept under this name for
// the equipment lists.
int32_t EnhanceItemClass(uint16_t id) { return ItemSpecialSubKind(id); }

// The result is 0 to 3. Word 13 is binary 1101, so shifting by two gives 11, or 3 sockets; the two
// low bits play no part.
int32_t SocketsOfWord(uint16_t word) { return (word >> 2) & 3; }

void ShowEquipmentChoice(int32_t purpose) {
    TMav_Form* fp = &Required(Mav_Form());
    TMav_Form& f = *fp;
    f.PurposeValue2 = purpose;
    f.BackPicture = "cwugon2";
    f.SetBounds(280, 140, 275, 326);
    f.CloseButton->Tqo_GrBasic::SetBounds(260, 18, 16, 16);
    f.Title = "请选择武器装备";
    // The tooltip reads ValueList1 to ValueList3 by line index, so each piece below must push
    // exactly one entry to each of them.
    f.OnHover = ShowLineItemTip;
    // For the other purposes the form keeps the choose handler it already has.
    if (purpose >= 37512 && purpose <= 37515) f.OnChoose = ChooseEquipmentToEnhance;
    if (!PurposeListed(purpose)) return;
    if (const Tqo_Role* role = OwnRole()) {
        for (int bag = 1; bag <= 4; ++bag) {
            const TRoleBag& b = role->Bag(bag);
            for (int32_t i = 0; i < b.Length && i < TRoleBag::kPlaces; ++i) {
                const TRoleItem& e = b.Places[static_cast<std::size_t>(i)];
                if (e.ItemId == 0 || !EquipmentPassesPurpose(purpose, e.Id())) continue;
                // Taken before the line is added, so n is the 0-based index of the new line.
                const std::size_t n = f.Lines.size();
                const ByteString name = ItemIndexOfId(e.Id()) != 0 ? ItemRecordOfId(e.Id()).Name.Str() : "";
                f.AddListLine(name);
                // A line past kLineItems is still listed but has no item reference, and choosing
                // it does nothing because EquipLineItem returns null.
                if (n < TMav_Form::kLineItems)
                    f.LineItems[n] = ItemRef{e.Id(), static_cast<uint16_t>(e.Variant), e.Durability};
                f.TextList.push_back(name);
                f.ValueList1.push_back(e.Id());
                f.ValueList2.push_back(static_cast<uint16_t>(e.Variant));
                f.ValueList3.push_back(e.Durability);
            }
        }
    }
    f.TitleColor = 2113;
    f.TitleY = 42;
    f.LineColor = 31;
    // ShowSocketCount draws the picture kept here; 0 counts as not set yet.
    if (f.PurposeValue == 0) f.PurposeValue = MenuPictureIndex("add004");
    f.ShowListPopup(2);
    f.SetLineSpacing(20);
    f.SetListTop(58);
}

void ChooseEquipmentToEnhance(int32_t line) {
    const ItemRef* item = EquipLineItem(line);
    if (item == nullptr) return;
    // The whole value word is compared here, not its socket bits: 17 passes and 18 is refused.
    if (item->Value >= 18) return EquipNote("已达上限");
    ByteWriter w;
    w.Byte(49);
    w.Byte(191);
    // The form needs no null test, since EquipLineItem found an item in it. The purpose comes
    // ahead of the item, so EquipRequest does not fit this message.
    w.UInt16(static_cast<uint16_t>(Mav_Form()->PurposeValue2));
    w.UInt16(item->ItemId);
    w.UInt16(item->Value);
    w.Byte(item->SlotFlags);
    SendEquip(w.Take());
}

void ChooseSocketItem(int32_t line) {
    const ItemRef* item = EquipLineItem(line);
    if (item == nullptr) return;
    // A record whose KindValue is 0 refuses even an unpunched piece, as 0 >= 0.
    if (SocketsOfWord(item->Value) >= ItemRecordOfId(item->ItemId).KindValue) return EquipNote(kAtLimit);
    if (MsgSender() != nullptr) SendItemUseLimited(*MsgSender(), item->ItemId, item->Value, item->SlotFlags);
}

void ChooseSocketEquipment(int32_t line) {
    const ItemRef* item = EquipLineItem(line);
    if (item == nullptr) return;
    int32_t maxLevel = 0;
    // The call also fills maxLevel, so it has to run before the comparison below.
    if (ItemUpgradeClass(item->ItemId, maxLevel) == 0) return;
    if (SocketsOfWord(item->Value) >= maxLevel) return EquipNote(kAtLimit);
    SendEquip(EquipRequest(49, 184, *item));
}

void ShowSocketCount(int32_t index) {
    // The hover index counts from 0, the line from 1.
    const ItemRef* item = EquipLineItem(index + 1);
    const TMav_Form* f = Mav_Form();
    if (item == nullptr || f == nullptr) return;
    DrawMenuPicture(f->PurposeValue, f->Left + 298, f->Top, true);
    // A piece with an upgrade class counts against its maximum level, any other against
    // the socket limit of its item record.
    int32_t limit = 0;
    if (ItemUpgradeClass(item->ItemId, limit) == 0) limit = ItemRecordOfId(item->ItemId).KindValue;
    const int32_t sockets = SocketsOfWord(item->Value);
    const auto text = [f](int32_t dx, int32_t dy, const ByteString& t) {
        DrawSizedText(0, f->Left + dx, f->Top + dy, 0, 31, 0, 640, 16, t, true);
    };
    // With a limit of 2, one socket shows both figures, while two sockets show the refusal
    // instead.
    if (sockets >= limit) return text(315, 30, kAtLimit);
    text(312, 30, "目前该装备打洞数: " + std::to_string(sockets));
    text(312, 60, "该装备洞数上限: " + std::to_string(limit));
}

void ChooseEquipmentToSwap(int32_t line) {
    const ItemRef* item = EquipLineItem(line);
    if (item == nullptr) return;
    int32_t maxLevel = 0;
    const int32_t upgrade = ItemUpgradeClass(item->ItemId, maxLevel);
    if (upgrade == 0) return;
    // The lists built here fill SlotFlags from Durability, so a piece with 9 of 10 uses left is
    // refused.
    if (item->SlotFlags < ItemRecordOfId(item->ItemId).MaxUses) return EquipNote("完整物品方可置换");
    ByteWriter w;
    w.Byte(49);
    w.Byte(185);
    // The upgrade class travels as one byte between the sub code and the id.
    w.Byte(static_cast<uint8_t>(upgrade));
    w.UInt16(item->ItemId);
    w.UInt16(item->Value);
    w.Byte(item->SlotFlags);
    SendEquip(w.Take());
}

}  // namespace qc
