// The lists of item use in the shared list pop-up. Each list resets the pop-up to its
// place and size, sets its title and colours, adds its lines with the item entries the
// choose procedure reads back, and shows itself plain (mode 1) or scrolled (mode 2).
#include "windows/item_list_popups.h"

#include <algorithm>
#include <vector>

#include "base/byte_io.h"
#include "base/errors.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "net/out_code_158.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"
#include "windows/command_panel_fields.h"
#include "windows/item_id_families.h"
#include "windows/list_equipment.h"
#include "windows/list_exchange.h"
#include "windows/list_growth.h"
#include "windows/list_guardian.h"
#include "windows/list_manuals.h"
#include "windows/list_places.h"
#include "windows/mav_form.h"
#include "windows/qo_itemform.h"
#include "windows/qo_okcancelform.h"
#include "windows/weapon_record_texts.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/own_status.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Writes to the message log and returns nothing, so handlers use it as "return ListNote(...),
// true" to note a refusal and end the item's use in one statement.
void ListNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Does nothing while the menu handler or the inventory window does not exist, so the handlers call
// it without checks of their own.
void HideInventory() {
    if (MenuHandler() != nullptr && ItemForm() != nullptr) MenuHandler()->HideLater(ItemForm());
}

ByteString NameOf(uint16_t id) { return ByteString(ItemRecordOfId(id).Name.Str()); }

// Packs an entry as requests carry it: id, value word, item byte, in that order. The callers put
// their own prefix or sub-code in front.
ByteString EntryBytes(uint16_t id, uint16_t word, uint8_t itemByte) {
    ByteWriter w;
    w.UInt16(id);
    w.UInt16(word);
    w.Byte(itemByte);
    return w.Take();
}

// Reads the command panel when it is called, which for the lists here is when the player picks or
// confirms, not when the list opens. A handler whose callback uses it must therefore call
// RememberItem first.
ByteString RememberedEntry() {
    const CommandPanelFields& f = CommandPanel();
    return EntryBytes(f.RememberedItemId, static_cast<uint16_t>(f.RememberedWord), f.RememberedItemByte);
}

// Resets the pop-up; null when there is none.
TMav_Form* Begin(int32_t left, int32_t top, int32_t width, int32_t height, const char* back) {
    TMav_Form* f = &Required(Mav_Form());
    f->SetBounds(left, top, width, height);
    f->BackPicture = back;
    return f;
}

void AddItemLine(TMav_Form& f, const TRoleItem& e) {
    // Taken before the line is added, so it is the index of the new line. From kLineItems on, a
    // line is still shown but has no entry stored for it.
    const size_t n = f.Lines.size();
    f.AddListLine(NameOf(e.Id()));
    if (n < TMav_Form::kLineItems)
        f.LineItems[n] = ItemRef{e.Id(), static_cast<uint16_t>(e.Variant), e.Durability};
}

// Spacing and top are applied after the pop-up is shown; 0 for either leaves the pop-up's own
// value in place.
void Show(TMav_Form& f, uint8_t mode, uint8_t spacing, int16_t top) {
    f.ShowListPopup(mode);
    if (spacing != 0) f.SetLineSpacing(spacing);
    if (top != 0) f.SetListTop(top);
}

Tqo_MsgSender* Sender() {
    return &Required(MsgSender());
}

// The "cwugon2" scrolled list of the bag lists.
TMav_Form* BagList(const char* title) {
    // Prepares the list without showing it. The caller adds the lines, sets OnChoose and any hover
    // procedure, and then calls Show.
    TMav_Form* f = Begin(280, 140, kItemListGroundWidth, kItemListGroundHeight, "cwugon2");
    if (f == nullptr) return nullptr;
    f->Title = title;
    f->TitleColor = 2113;
    f->TitleY = 42;
    f->LineColor = 31;
    return f;
}

bool Owl() {
    // The "add001" ground is 194 wide and 195 high (the prompt's).
    TMav_Form* f = Begin(300, 200, 194, 195, "add001");
    if (f == nullptr) return true;
    f->Title = "寻找资源";
    f->TitleColor = 1397;
    f->LargeTitle = true;
    f->TitleY = 22;
    f->LineColor = 31;
    // The order of ReagentMenu matters: ChooseOwlErrand gets the line number counted from 1 and
    // takes 1-3 as sending the owl out and 4 as calling it back.
    for (std::string_view line : ReagentMenu) f->AddListLine(ByteString(line));
    f->OnChoose = ChooseOwlErrand;
    f->LineX = 15;
    Show(*f, 1, 26, 58);
    return true;  // the inventory stays open
}

// Lists the entries of bag 1 whose special kind is 2, and sends the picked one at once, without a
// question. In battle the use ends without a note.
bool PatchBag(const IdFamilyUse& u) {
    if (Context().Battle().InBattle()) return true;
    // The "add007" ground is 254 wide and 300 high.
    TMav_Form* f = Begin(302, 228, 254, 300, "add007");
    if (f == nullptr) return true;
    f->Title = NameOf(u.id);
    f->TitleColor = 1397;
    f->LineColor = 31;
    f->LargeTitle = true;
    f->ItemTips = true;
    if (const Tqo_Role* role = OwnRole()) {
        const TRoleBag& bag = role->Bag(1);
        for (const TRoleItem& e : bag.Places) {
            // Stops at 300 lines, so the highest TipItems index written below is 299.
            if (f->Lines.size() >= 300) break;
            if (e.ItemId == 0 || ItemSpecialKind(e.Id()) != 2) continue;
            // Must come before AddItemLine: Lines.size() is still the index of the line about to
            // be added. Done afterwards, each tip and each choice would belong to the neighbouring
            // line.
            f->TipItems[f->Lines.size()] = ItemRef{e.Id(), static_cast<uint16_t>(e.Variant), e.Durability};
            AddItemLine(*f, e);
        }
    }
    // The pop-up shows the armed line's tooltip once the mouse has rested on it.
    f->OnHover = ArmLineTip;
    f->OnChoose = [](int32_t line) {
        TMav_Form* form = Mav_Form();
        if (form == nullptr || line < 1 || static_cast<size_t>(line) > TMav_Form::kTipItems) return;
        const ItemRef& r = form->TipItems[static_cast<size_t>(line - 1)];
        // An entry whose value word is 1000 is listed like the others, but picking it sends
        // nothing.
        if (r.Value == 1000) return;
        // The prefix is the character "6", not a byte of value 6; the five entry fields' bytes
        // follow it directly.
        if (Tqo_MsgSender* s = Sender()) SendMallRequest(*s, "6" + EntryBytes(r.ItemId, r.Value, r.SlotFlags));
    };
    Show(*f, 2, 20, 18);
    HideInventory();
    return true;
}

// Offers the materials of bag 4 (record kind 34), then asks before sending. Only the item id
// travels through the question to the request, not the entry's word or item byte.
bool Doubling() {
    if (Context().Battle().InBattle()) return ListNote("战斗中不能使用此物品"), true;
    TMav_Form* f = BagList("请选择加倍原料");
    if (f == nullptr) return true;
    f->ValueList1.clear();
    if (const Tqo_Role* role = OwnRole()) {
        for (const TRoleItem& e : role->Bag(4).Places) {
            if (f->ValueList1.size() >= 200) break;
            if (e.ItemId == 0 || ItemRecordOfId(e.Id()).Kind != 34) continue;
            // Each id gets one line however many entries hold it, since the request names only the
            // id. Three entries of one material give one line and use up one of the 200 places.
            if (std::find(f->ValueList1.begin(), f->ValueList1.end(), e.Id()) != f->ValueList1.end()) continue;
            // ValueList1 and the lines grow together, so line n is ValueList1[n - 1] in the choose
            // procedure; adding to only one of them would shift every later choice.
            f->ValueList1.push_back(e.Id());
            f->AddListLine(NameOf(e.Id()));
        }
    }
    f->OnChoose = [](int32_t line) {
        TMav_Form* form = Mav_Form();
        if (form == nullptr || line < 1 || static_cast<size_t>(line) > form->ValueList1.size()) return;
        const auto id = static_cast<uint16_t>(form->ValueList1[static_cast<size_t>(line - 1)]);
        Required(OKCancelForm());
        // The answer procedure captures nothing: the id handed to AskOkCancel as its first
        // argument comes back as value.
        OKCancelForm()->AskOkCancel(id, "确定要加倍吗?(" + NameOf(id) + ")", [](bool ok, int32_t value) {
            if (ok && MsgSender() != nullptr) SendFormText79(*MsgSender(), value);
        });
    };
    Show(*f, 2, 20, 58);
    HideInventory();
    return true;
}

// Six groups of three ids, 20 apart: 34361-34363, 34381-34383, up to 34461-34463. So 34382 fits
// and 34384 does not.
bool IsGemCandidate1(uint16_t id) {
    for (uint16_t base : {34361, 34381, 34401, 34421, 34441, 34461})
        if (id >= base && id <= base + 2) return true;
    return false;
}

// Twenty-one groups of eight ids, 20 apart: k = 0 gives 34481-34488 and k = 20 gives 34881-34888.
// So 34505 fits through k = 1 (34501-34508), while 34489 falls in a gap.
bool IsGemCandidate2(uint16_t id) {
    for (int k = 0; k <= 20; ++k)
        if (id >= 34481 + 20 * k && id <= 34488 + 20 * k) return true;
    return false;
}

// Lists the pieces of bags 1 and 2 that have something in the slot this item stands for, and sends
// the confirmed piece together with the item's id.
bool GemSlots(const IdFamilyUse& u) {
    // The "child02" ground is 290 wide and 340 high, as the other equipment lists'.
    TMav_Form* f = Begin(280, 120, 290, 340, "child02");
    if (f == nullptr) return true;
    f->Title = "请选择武器装备";
    f->TitleColor = 31;
    f->LineColor = 2113;
    f->LineX = 50;
    // Keeps the used item's id for the choose procedure, which captures nothing. Other lists here
    // put a picture index in the same field, so its meaning depends on the list that is open.
    f->PurposeValue = u.id;
    const int slot = u.id - 37159;
    // Each slot is four bits of the value word, above the lowest four: slot 0 is bits 4-7, slot 1
    // bits 8-11, slot 2 bits 12-15. For word 0x0350 item 37159 reads 5, 37160 reads 3 and 37161
    // reads 0, so the piece is left out for 37161. The shift relies on the id being 37159-37161.
    const auto gemOf = [slot](uint16_t word) { return (word >> (4 + 4 * slot)) & 0xF; };
    const auto socketed = [](uint16_t id) {
        const ItemRd& r = ItemRecordOfId(id);
        return r.TradeClass == 11 && r.KindValue != 0;
    };
    if (const Tqo_Role* role = OwnRole()) {
        for (int bag : {1, 2}) {
            for (const TRoleItem& e : role->Bag(bag).Places) {
                if (e.ItemId == 0) continue;
                // The id ranges differ by bag, but a piece that passes the record test is accepted
                // from either bag.
                const bool candidate = (bag == 1 ? IsGemCandidate1(e.Id()) : IsGemCandidate2(e.Id())) || socketed(e.Id());
                if (!candidate || gemOf(static_cast<uint16_t>(e.Variant)) == 0) continue;
                // Written before AddItemLine so that the index is that of the coming line;
                // ShowChoiceItemTip and the choose procedure work by line number.
                if (f->Lines.size() < TMav_Form::kLineItems)
                    f->ChoiceItems[f->Lines.size()] = ItemRef{e.Id(), static_cast<uint16_t>(e.Variant), e.Durability};
                AddItemLine(*f, e);
            }
        }
    }
    f->OnHover = ShowChoiceItemTip;
    f->OnChoose = [](int32_t line) {
        TMav_Form* form = Mav_Form();
        // Both limits are needed: the first rejects a line that does not exist, the second a line
        // shown beyond kLineItems, for which no entry was stored.
        if (form == nullptr || line < 1 || static_cast<size_t>(line) > form->Lines.size() ||
            static_cast<size_t>(line) > TMav_Form::kLineItems)
            return;
        // Copied out of the pop-up, as is the purpose, so that the answer still names the piece
        // the player saw even if the pop-up is filled anew while the question is open.
        const ItemRef r = form->ChoiceItems[static_cast<size_t>(line - 1)];
        const auto purpose = static_cast<uint16_t>(form->PurposeValue);
        Required(OKCancelForm());
        OKCancelForm()->AskOkCancel(0, "确定选择「" + NameOf(r.ItemId) + "」？", [r, purpose](bool ok, int32_t) {
            // ItemRequest163 is sub-code 21, past the personal group's 1-20: it goes out
            // as its own message.
            if (!ok) return;
            ByteWriter w;
            w.Byte(163);
            w.Byte(21);
            w.UInt16(purpose);
            if (Tqo_MsgSender* s = Sender()) s->Queue(w.Take() + EntryBytes(r.ItemId, r.Value, r.SlotFlags));
        });
    };
    f->ShowListPopup(2);
    HideInventory();
    return true;
}

// The refusals end the use, while success returns false: the exchange list is opened and the item
// is then still used by its kind.
bool CombineManual(const IdFamilyUse& u) {
    if (Context().Battle().InBattle()) return ListNote("战斗中不能使用此物品"), true;
    if (CountSecretManuals() < 20) return ListNote("你身上要有20本以上的秘本才能换宝典"), true;
    CommandPanel().RememberItem(u.id, u.word, u.itemByte);
    OpenClassicExchange();
    return false;  // the kind path goes on
}

bool BindBook(const IdFamilyUse& u) {
    if (Context().Battle().InBattle()) return ListNote("战斗中不能使用此物品"), true;
    CommandPanel().RememberItem(u.id, u.word, u.itemByte);
    OpenBookBindingKinds();
    HideInventory();
    return true;
}

// Lists the manuals and books held in sufficient number by their item byte, then sends the picked
// id together with the remembered entry of the item that opened the list.
bool RestoreManual(const IdFamilyUse& u) {
    if (Context().Battle().InBattle()) return ListNote("战斗中不能使用此物品"), true;
    CommandPanel().RememberItem(u.id, u.word, u.itemByte);
    TMav_Form* f = BagList("选择欲还原的宝典或秘本");
    if (f == nullptr) return true;
    f->ValueList1.clear();
    if (const Tqo_Role* role = OwnRole()) {
        for (const TRoleItem& e : role->Bag(3).Places) {
            const uint16_t id = e.Id();
            const bool manual = (id >= 33553 && id <= 33557) || (id >= 33624 && id <= 33635) ||
                                (id >= 33788 && id <= 33813) || (id >= 57701 && id <= 57900);
            const bool book = id >= 57001 && id <= 57499;
            // The two id groups have different thresholds: 33555 with item byte 4 is left out and
            // with 5 is listed, while 57200 is listed from 3 on.
            if ((manual && e.Durability >= 5) || (book && e.Durability >= 3)) {
                f->AddListLine(NameOf(id));
                // One id per line, added in step with the lines. Unlike the doubling list, an id
                // held in two entries appears twice here, and both lines send the same id.
                f->ValueList1.push_back(id);
            }
        }
    }
    f->OnChoose = [](int32_t line) {
        TMav_Form* form = Mav_Form();
        if (form == nullptr || line < 1 || static_cast<size_t>(line) > form->ValueList1.size()) return;
        if (Tqo_MsgSender* s = Sender())
            SendBookCombine84(*s, form->ValueList1[static_cast<size_t>(line - 1)], RememberedEntry());
    };
    Show(*f, 2, 20, 58);
    HideInventory();
    return true;
}

bool DollCart(const IdFamilyUse& u) {
    // A missing role counts as carrying too few. Either way the inventory is hidden and the use
    // ends; the request goes out only after OK.
    if (OwnRole() == nullptr || OwnRole()->CountItem(40270) < 20) {
        ListNote("身上需有20只替身娃娃");
    } else {
        CommandPanel().RememberItem(u.id, u.word, u.itemByte);
        Required(OKCancelForm()).AskOkCancel(0, "确定要将替身娃娃集合为娃娃车吗?", [](bool ok, int32_t) {
                if (ok && MsgSender() != nullptr) SendBookCombine82(*MsgSender(), RememberedEntry());
            });
    }
    HideInventory();
    return true;
}

// Items 58513 and 37402: the pieces of bags 1 and 2 that can take a socket.
bool SocketList(const IdFamilyUse& u) {
    TMav_Form* f = BagList("请选择要加洞装备");
    if (f == nullptr) return true;
    // Here PurposeValue holds a menu picture's index, not the used item's id; which item opened
    // the list is carried by the choice of OnChoose below.
    f->PurposeValue = MenuPictureIndex("add004");
    const bool punch = u.id == 58513;
    // Item 58513 takes pieces by their record (trade class 11 with a non-zero kind value), item
    // 37402 takes any piece that has an upgrade class. The maximum level is only an output the
    // call requires.
    const auto fits = [punch](uint16_t id) {
        if (punch) {
            const ItemRd& r = ItemRecordOfId(id);
            return r.TradeClass == 11 && r.KindValue != 0;
        }
        int32_t maxLevel = 0;
        return ItemUpgradeClass(id, maxLevel) != 0;
    };
    if (const Tqo_Role* role = OwnRole()) {
        for (int bag : {1, 2}) {
            const TRoleBag& b = role->Bag(bag);
            // Bounded by the bag's own length as well as by the fixed number of places, so entries
            // past the length are not listed and the array is not overrun.
            for (int32_t i = 0; i < b.Length && i < TRoleBag::kPlaces; ++i) {
                const TRoleItem& e = b.Places[static_cast<size_t>(i)];
                if (e.ItemId != 0 && fits(e.Id())) AddItemLine(*f, e);
            }
        }
    }
    f->OnChoose = punch ? ChooseSocketItem : ChooseSocketEquipment;
    f->OnHover = ShowSocketCount;
    Show(*f, 2, 20, 58);
    HideInventory();
    return true;
}

// Item 44097: the attribute lines of the worn ancient weapon; a note stays in the list.
bool AncientWeaponList() {
    const Tqo_Role* role = OwnRole();
    const auto weapon = role != nullptr ? static_cast<uint16_t>(role->EquipSlots[6].ItemId) : uint16_t{0};
    if (AncientWeaponKind(weapon) == 0) return ListNote(ByteString(AncientWeaponNotes[0])), true;
    // As wide as its "add005" ground (238) and 130 high, as the list's own layout gives it.
    TMav_Form* f = Begin(280, 120, 238, 130, "add005");
    if (f == nullptr) return true;
    f->Title = "上古武器属性";
    f->TitleColor = 2113;
    f->TitleY = 30;
    f->LineColor = 31;
    f->PurposeValue = MenuPictureIndex("add004");
    // Records are numbered from 1. The first one for the worn weapon gives exactly two lines, its
    // attributes 1 and 2, and the loop stops there, so the line number tells which attribute was
    // picked. Without a matching record the list opens empty.
    for (int n = 1; n <= StageWeaponRecords::kAttributeCount; ++n) {
        if (Context().WeaponRecords().Record(StageWeaponRecords::kAttribute, n).ItemId != weapon) continue;
        f->AddListLine(AttributeWeaponText(n, 1));
        f->AddListLine(AttributeWeaponText(n, 2));
        break;
    }
    f->OnChoose = ChooseAncientWeaponAttribute;
    f->CloseOnChoose = false;  // the choice closes the list only when it sends
    f->ShowListPopup(1);
    f->HoverHighlight = false;
    f->LineX = 25;
    f->SetLineSpacing(39);
    f->SetListTop(76);
    return true;  // the inventory stays open
}

// Items 37395-37401: the pieces of bags 1 and 2 of upgrade class 1-7 that can be swapped.
bool SwapList(const IdFamilyUse& u) {
    TMav_Form* f = BagList("请选择武器装备");
    if (f == nullptr) return true;
    f->PurposeValue = MenuPictureIndex("add004");
    // Maps 37395 to class 1 and so on up to 37401 to class 7; only pieces of exactly that class
    // are listed.
    const int32_t upgradeClass = u.id - 37394;
    if (const Tqo_Role* role = OwnRole()) {
        for (int bag : {1, 2}) {
            const TRoleBag& b = role->Bag(bag);
            for (int32_t i = 0; i < b.Length && i < TRoleBag::kPlaces; ++i) {
                const TRoleItem& e = b.Places[static_cast<size_t>(i)];
                int32_t maxLevel = 0;
                if (e.ItemId == 0 || ItemUpgradeClass(e.Id(), maxLevel) != upgradeClass) continue;
                AddItemLine(*f, e);
                // The name, id, word and item byte go into four parallel lists in step with the
                // lines, so one index describes the same piece in all of them. A filter added
                // later must skip before the first of these pushes.
                f->TextList.push_back(NameOf(e.Id()));
                f->ValueList1.push_back(e.Id());
                f->ValueList2.push_back(static_cast<uint16_t>(e.Variant));
                f->ValueList3.push_back(e.Durability);
            }
        }
    }
    f->OnChoose = ChooseEquipmentToSwap;
    f->OnHover = ShowLineItemTip;
    Show(*f, 2, 20, 58);
    HideInventory();
    return true;
}

bool EnhancementList(const IdFamilyUse& u) {
    ShowEquipmentChoice(u.id);
    HideInventory();
    return true;
}

}  // namespace

// Has to name the same ids as UseListPopupItem. An id added only here would reach that function's
// default branch and return false, so no list would open.
bool IsListPopupItem(uint16_t id) {
    return id == 58384 || id == 37300 || id == 58535 || (id >= 37159 && id <= 37161) || id == 58520 ||
           id == 58522 || id == 58526 || id == 58513 || id == 37402 || (id >= 37407 && id <= 37417) || id == 37419 ||
           (id >= 37512 && id <= 37515) || id == 58118 || id == 48024 || id == 48028 ||
           (id >= 37395 && id <= 37401) || id == 44097 || id == 37284 || id == 37338;
}

// True ends the use. False comes from 58520 and 58118 once their window has been opened, and from
// an id that has no list here.
bool UseListPopupItem(const IdFamilyUse& u) {
    switch (u.id) {
        case 58384: return Owl();
        case 37300: return PatchBag(u);
        case 58535: return Doubling();
        case 37159: case 37160: case 37161: return GemSlots(u);
        case 58520: return CombineManual(u);
        case 48024: case 48028: return BindBook(u);
        case 58522: return RestoreManual(u);
        case 58526: return DollCart(u);
        case 58513: case 37402: return SocketList(u);
        case 44097: return AncientWeaponList();
        // The list procedure's result is not used: the comma makes the case return true whatever
        // was shown.
        case 37284: return ShowSpiritPietyList(), true;
        case 37338: return ShowSpiritLevelList(), true;
        case 37395: case 37396: case 37397: case 37398: case 37399: case 37400: case 37401: return SwapList(u);
        case 58118:
            // Where the own character may not teleport, the rule's note is all that happens.
            if (!CanTeleportFromHere()) return true;
            OpenSpellOfPlaces();
            CommandPanel().RememberedItemByte = u.itemByte;
            CommandPanel().PendingItemId = u.id;
            HideInventory();
            return false;  // the use goes on by the item's kind
        default:
            // The enhancement items are taken as ranges here instead of as cases. 37418 lies
            // between them and is deliberately matched by neither test, in agreement with
            // IsListPopupItem.
            if ((u.id >= 37407 && u.id <= 37417) || u.id == 37419 || (u.id >= 37512 && u.id <= 37515))
                return EnhancementList(u);
            return false;
    }
}

// The owl is at home while the own avatar is shown with it: the server's owl messages set
// that flag for the characters whose owl is with them (188/59) and clear it for those whose
// owl went out (188/58).
void ChooseOwlErrand(int32_t line) {
    if (line < 1 || line > 4) return;
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    const bool home = own != nullptr && own->Extras->HasOwl != 0;
    if (line <= 3) {
        if (!home) return ListNote("你的枭已经在外面罗");
        ListNote("枭出去罗");
    } else {
        if (home) return ListNote("你的枭又没有出去");
        ListNote("枭回来罗");
    }
    OwnStatus().OwlErrand = static_cast<uint8_t>(line);
    if (Tqo_MsgSender* s = Sender()) SendOwl(*s, line);
}

}  // namespace qc
