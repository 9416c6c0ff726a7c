/*
 * Runs two item lists on the shared Mav_Form popup: the storage box, from which items are taken
 * out, and the list of materials to be stored. A server message fills the box records and their
 * list lines in the same order, so a line number identifies a record in all later steps. Choosing
 * a line sends a request and changes no counts. StorageBoxWithdrawn later adds the items to the
 * bags and lowers the line remembered from the choice. Amount prompts return only a flag and a
 * number, so the chosen line is saved before the prompt opens.
 */
#include "windows/list_boxes.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "net/qo_comm.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"
#include "ui/widget_world.h"
#include "windows/class_list_builder.h"
#include "windows/mav_form.h"
#include "windows/safe_box_link.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

namespace {

struct WindowsStorageBoxInstance {
    // Item i stands on list line i + 1. A record whose count falls to 0 stays in place, because
    // erasing it would shift every later line away from its record.
    std::vector<StoredItem> Items;
    uint8_t Kind = 0;
    // 1-based line of the latest take, kept because the amount callback is not given a line.
    // ConfirmAmountFromBox and StorageBoxWithdrawn both resolve their record through it.
    int32_t LastTakeLine = 0;
    int32_t AskedCount = 0;
};

WindowsStorageBoxInstance& StorageBoxState() { return Instance<WindowsStorageBoxInstance>(); }

const auto kBoxNames = TextPointers(StorageBoxNames);

void BoxNote(const ByteString& text, uint8_t kind = 0) { Context().MessageLog().AddNote(text, kind); }

// Index 0 marks an id with no item record, so such an id gets an empty name. BoxItemWeight makes
// the same test and gives weight 0.
ByteString BoxItemName(uint16_t id) {
    if (ItemIndexOfId(id) == 0) return {};
    return ByteString(ItemRecordOfId(id).Name.Str());
}

int32_t BoxItemWeight(uint16_t id) { return ItemIndexOfId(id) == 0 ? 0 : ItemRecordOfId(id).Weight; }

// Turns a 1-based line into its record, or null when the line is out of range. The pointer refers
// into Items and is valid only until ShowStorageBoxContents replaces that vector, so callers look
// it up anew instead of keeping it.
const StoredItem* RecordOfLine(int32_t line) {
    const std::vector<StoredItem>& items = StorageBoxState().Items;
    if (line < 1 || static_cast<std::size_t>(line) > items.size()) return nullptr;
    return &items[static_cast<std::size_t>(line - 1)];
}

// The room and weight checks of a take of `n` pieces; the note of the first that fails.
bool RoomFor(const StoredItem& item, int32_t n) {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return false;
    if (role->GetItemCountWithoutBag5() > kHeldEntriesMax) return BoxNote("空间或负重不足"), false;
    if (int64_t{n} + role->GetItemCount() > kHeldEntriesMax) return BoxNote("空间不足", 2), false;
    // Both sides are summed in 64 bits, because a typed amount times a unit weight could pass the
    // 32-bit range. A total exactly equal to the limit is accepted.
    if (int64_t{role->GetCarriedWeight()} + int64_t{n} * BoxItemWeight(item.ItemId) > role->GetWeightLimit())
        return BoxNote("空间或负重不足"), false;
    return true;
}

// The record is named by id, value and flags together, not by its line. A single take ends in one
// byte holding 1 and ignores n, giving 9 bytes; a take by amount ends in a 16-bit count, giving
// 10.
void SendTake(const StoredItem& item, bool one, int32_t n) {
    ByteWriter w;
    w.Byte(49);
    w.Byte(120);
    w.Byte(StorageBoxState().Kind);
    w.UInt16(item.ItemId);
    w.UInt16(item.Value);
    w.Byte(item.SlotFlags);
    if (one)
        w.Byte(1);
    else
        w.UInt16(static_cast<uint16_t>(n));
    if (Commute() != nullptr) Commute()->QueueMessage(w.Take());
}

void QueueBoxBytes(std::initializer_list<int> bytes) {
    ByteString m;
    for (int b : bytes) m.push_back(static_cast<char>(b));
    if (Commute() != nullptr) Commute()->QueueMessage(m);
}

void HighlightBoxList(bool on) {
    if (Mav_Form() != nullptr) Mav_Form()->HoverHighlight = on;
}

// Gives the modal state back to the list after the amount prompt ends in a cancel, an amount below
// 1, one above the stored count, or a record that no longer exists.
void BoxListModalAgain() {
    if (MenuHandler() != nullptr && Mav_Form() != nullptr) MenuHandler()->SetModal(true, Mav_Form());
    HighlightBoxList(true);
}

ByteString CutBoxText(const ByteString& s, std::size_t n) { return s.substr(0, n); }

// Both ranges include their ends: 41051 to 41232 is 182 ids and 63601 to 64000 is 400.
bool IsMaterial(uint16_t id) { return (id >= 41051 && id <= 41232) || (id >= 63601 && id <= 64000); }

}  // namespace

const std::vector<StoredItem>& StoredItems() { return StorageBoxState().Items; }
uint8_t StorageBoxKind() { return StorageBoxState().Kind; }

void ShowStorageBoxContents(const ByteString& text) {
    ByteReader r(text);
    // The server names the boxes 1 (small) to 3 (extra large).
    const uint8_t kind = r.Byte();
    // Must come before the lookup below, which uses kind - 1 as the index: kind 1 reads entry 0,
    // while kind 0 would read in front of the table.
    if (kind < 1 || kind > std::size(kBoxNames)) throw RangeError("storage box kind outside 1-3");
    const char* boxName = kBoxNames[kind - 1];
    std::vector<StoredItem> items;
    // The box holds 100 kinds: a 101st entry ends the message once the 100 before it are
    // stored, and the list is not shown.
    bool overflow = false;
    while (!r.AtEnd()) {
        StoredItem s;
        s.ItemId = r.UInt16();
        s.Value = r.UInt16();
        s.SlotFlags = r.Byte();
        s.Count = r.UInt16();
        if (items.size() >= kStoredItemsMax) {
            overflow = true;
            break;
        }
        items.push_back(s);
    }
    // The sort has to precede the list lines, as both must share one order. Being stable, it
    // leaves records of the same id, which can differ in value or flags, in the order the message
    // gave them.
    std::stable_sort(items.begin(), items.end(),
                     [](const StoredItem& a, const StoredItem& b) { return a.ItemId < b.ItemId; });
    for (StoredItem& s : items) s.Name = CutBoxText(BoxItemName(s.ItemId), 20);
    WindowsStorageBoxInstance& box = StorageBoxState();
    // Stored before the two throws below, so the records and the kind are updated even when the
    // list cannot be shown.
    box.Items = std::move(items);
    box.Kind = kind;
    if (overflow) throw RangeError("storage box entry beyond 100");

    if (Mav_Form() == nullptr) throw PlainError("memory not load");
    TMav_Form& f = *Mav_Form();
    f.SetBounds(280, 85, 382, 324);
    f.BackPicture = "get003";
    f.Title = "按右键可输入数量";
    f.TitleColor = 1397;
    f.TitleY = 23;
    f.Header = boxName;
    f.HeaderColor = 0xFC00;
    f.HeaderX = 23;
    f.HeaderY = 23;
    // The form is shared and keeps its old texts, so an empty box must clear this one or an
    // earlier count would still show.
    f.Header2.clear();
    if (!box.Items.empty()) {
        f.Header2 = "目前已存放" + std::to_string(box.Items.size()) + "种物品";
        f.Header2Color = 2016;
        f.Header2X = 240;
        f.Header2Y = 333;
    }
    f.LineColor = 0xFFFF;
    f.LineX = 45;
    // The list stays open after a choice, so further takes can follow and StorageBoxWithdrawn can
    // rewrite the line in place.
    f.CloseOnChoose = false;
    f.CloseOnRightChoose = false;
    f.PurposeValue = kind;
    // The number of kinds still shown as stored. StorageBoxWithdrawn counts it down, while Items
    // keeps its size.
    f.PurposeValue3 = static_cast<int32_t>(box.Items.size());
    for (const StoredItem& s : box.Items) {
        f.AddListLine(PadListRight(s.Name, 24) + "x " + std::to_string(s.Count));
        f.ValueList1.push_back(s.ItemId);
    }
    f.OnChoose = TakeOneFromBox;
    f.OnRightChoose = AskAmountFromBox;
    f.OnHover = ShowBoxItemTip;
    f.ShowListPopup(2);
}

namespace {

// Reads the 7-byte entries after the box kind byte: (id, value word, item byte, count).
template <typename Each>
void ForEachBoxEntry(const ByteString& text, Each each) {
    ByteReader r(text);
    r.Byte();  // the box kind, not used
    while (!r.AtEnd()) {
        StoredItem s;
        s.ItemId = r.UInt16();
        s.Value = r.UInt16();
        s.SlotFlags = r.Byte();
        s.Count = r.UInt16();
        each(s);
    }
}

}  // namespace

void StorageBoxWithdrawn(const ByteString& text) {
    WindowsStorageBoxInstance& box = StorageBoxState();
    // The answer carries no line number, so the line remembered at the request decides which
    // record is lowered.
    const int32_t line = box.LastTakeLine;
    StoredItem* chosen = (line >= 1 && static_cast<std::size_t>(line) <= box.Items.size())
                             ? &box.Items[static_cast<std::size_t>(line - 1)]
                             : nullptr;
    // Every entry of the chosen line's item lowers it, so a take the server splits over
    // several entries leaves the right count.
    // Each unit is one bag entry; once the bags refuse one, the rest of that entry would
    // be refused too, so the loop ends there (a record of thousands of entries of 65,535
    // units each costs what its bytes cost, not what its counts say).
    // Bags holding every entry they can (515) refuse every add, so none is tried then.
    // A record may hold 9,362 entries, each its own note: they all arrive at the one tick
    // (read once), and an entry whose note reads like the one before it gives the same
    // note again without its being built anew.
    const uint32_t now = UiTick();
    constexpr std::string_view kTaken = "已成功提领出:";
    ByteString note;
    bool built = false;
    uint16_t builtId = 0, builtCount = 0;
    int32_t taken = 0;
    ForEachBoxEntry(text, [&](const StoredItem& s) {
        if (Tqo_Role* role = OwnRole())
            for (uint16_t i = 0; i < s.Count && role->ItemTotal < TRoleBag::kPlaces; ++i)
                if (!role->AddItem(s.ItemId, static_cast<int16_t>(s.Value), s.SlotFlags, 0)) break;
        // With a chosen line the name comes from that line, so only a new count changes the text;
        // without one, a new id does too. Three entries of count 1 for a chosen line build the
        // note once and log it three times.
        if (!built || s.Count != builtCount || (chosen == nullptr && s.ItemId != builtId)) {
            note.assign(kTaken);
            note.append(chosen != nullptr ? chosen->Name : BoxItemName(s.ItemId));
            note.append("x ");
            char digits[8];
            // A 16-bit count has at most five digits, so the buffer suffices. to_chars writes no
            // terminator, hence the append up to the returned end.
            note.append(digits, std::to_chars(digits, digits + sizeof digits, s.Count).ptr);
            built = true, builtId = s.ItemId, builtCount = s.Count;
        }
        Context().MessageLog().AddNoteAt(note, 0, now);
        // All three fields must match, since two records can share an id and differ in value or
        // flags. The sum fits 32 bits: 9,362 entries of 65,535 come to 613,538,670.
        if (chosen != nullptr && s.ItemId == chosen->ItemId && s.Value == chosen->Value && s.SlotFlags == chosen->SlotFlags)
            taken += s.Count;
    });
    if (chosen == nullptr || taken == 0) return;
    // The floor at 0 stops the 16-bit count from wrapping: 5 stored and 7 taken gives 0, not
    // 65,534.
    chosen->Count = static_cast<uint16_t>(std::max(0, int32_t{chosen->Count} - taken));
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    // Repeats the line format of ShowStorageBoxContents; a change to one must be made in the
    // other.
    if (static_cast<std::size_t>(line) <= f->Lines.size())
        f->Lines[static_cast<std::size_t>(line - 1)] = PadListRight(chosen->Name, 24) + "x " + std::to_string(chosen->Count);
    if (chosen->Count == 0 && f->PurposeValue3 >= 1 && f->PurposeValue3 <= static_cast<int32_t>(kStoredItemsMax)) {
        --f->PurposeValue3;
        f->Header2 = "目前已存放" + std::to_string(f->PurposeValue3) + "种物品";
    }
}

void StorageBoxStored(const ByteString& text) {
    // The bags indexed once for the record: each entry finds what it removes without a
    // pass over its bag.
    std::optional<TRoleEntryIndex> bags;
    // Without a role the index stays empty, and the entries are read but remove nothing.
    if (Tqo_Role* role = OwnRole()) bags.emplace(*role);
    ForEachBoxEntry(text, [&bags](const StoredItem& s) {
        if (bags) bags->RemoveItems(s.ItemId, static_cast<int16_t>(s.Value), s.Count, 0, s.SlotFlags);
    });
}

void TakeOneFromBox(int32_t line) {
    const StoredItem* item = RecordOfLine(line);
    if (item == nullptr || item->Count == 0 || OwnRole() == nullptr) return;
    const Tqo_Role& role = *OwnRole();
    if (role.GetItemCountWithoutBag5() > kHeldEntriesMax) {
        BoxNote("空间或负重不足");
        return HighlightBoxList(true);
    }
    if (1 + role.GetItemCount() > kHeldEntriesMax) return BoxNote("空间不足", 2);
    if (int64_t{role.GetCarriedWeight()} + BoxItemWeight(item->ItemId) > role.GetWeightLimit()) {
        BoxNote("空间或负重不足");
    } else {
        // Remembered only when a take is really sent, so a refused one leaves the line of an
        // earlier take still awaiting its answer.
        StorageBoxState().LastTakeLine = line;
        SendTake(*item, true, 1);
    }
    HighlightBoxList(true);
}

void AskAmountFromBox(int32_t line) {
    const StoredItem* item = RecordOfLine(line);
    if (item == nullptr) return;
    StorageBoxState().LastTakeLine = line;
    Tqo_TextInputForm& prompt = Required(TextInputForm());
    // The count is added after both cuts, so a long item name can shorten the wording but never
    // the upper limit shown.
    const ByteString caption = CutBoxText(CutBoxText("您将提领" + item->Name, 28) + "  请输入数量 1..", 44) + std::to_string(item->Count);
    HighlightBoxList(false);
    prompt.PromptNumber(caption, 0, [](bool ok, int32_t n) { ConfirmAmountFromBox(ok, n); });
}

void ConfirmAmountFromBox(bool ok, int32_t n) {
    HighlightBoxList(true);
    // Looked up again because a new box message may have replaced the records while the prompt was
    // open.
    const StoredItem* item = RecordOfLine(StorageBoxState().LastTakeLine);
    if (item == nullptr) return BoxListModalAgain();
    // The room check runs only for a confirmed positive amount, so a cancel logs no note about
    // space or weight.
    if (ok && n > 0 && !RoomFor(*item, n)) return;
    StorageBoxState().AskedCount = n;
    if (!ok || n == -1 || n == 0) return BoxListModalAgain();
    if (n < 0) return BoxListModalAgain();
    // This bound also keeps the 16-bit cast in SendTake exact, as Count is itself 16 bits. With 12
    // stored, 12 is sent and 13 is refused.
    if (item->Count < n) {
        BoxNote(CutBoxText(CutBoxText("您没有那么多 " + item->Name, 33) + " 请重新输入", 44));
        return BoxListModalAgain();
    }
    SendTake(*item, false, n);
}

void ShowBoxItemTip(int32_t index) {
    const TMav_Form* f = Mav_Form();
    const std::vector<StoredItem>& items = StorageBoxState().Items;
    if (f == nullptr || index < 0 || static_cast<std::size_t>(index) >= items.size() ||
        static_cast<std::size_t>(index) >= f->ValueList1.size())
        return;
    if (ItemInfoForm() != nullptr && ItemInfoForm()->Visible && index == f->HoverLine) return;
    const StoredItem& s = items[static_cast<std::size_t>(index)];
    ShowItemInfo(static_cast<uint16_t>(f->ValueList1[static_cast<std::size_t>(index)]), s.Value, s.SlotFlags,
                 f->Left - 100, f->Top, -1);
}

void ChooseStorageBoxAction(int32_t line) {
    const int32_t kind = Mav_Form() != nullptr ? Mav_Form()->PurposeValue : 0;
    if (line == 1) QueueBoxBytes({49, 122, kind});
    if (line == 2) SafeBoxLink().OpenStorageBoxWindow(static_cast<uint8_t>(kind));
}

void ChooseMaterialStoreAction(int32_t line) {
    if (line == 1) ShowMaterialStoreList();
    if (line == 2) QueueBoxBytes({49, 105});
}

void ShowMaterialStoreList() {
    if (Mav_Form() == nullptr) throw PlainError("memory not load");
    TMav_Form& f = *Mav_Form();
    f.SetBounds(280, 120, 290, 340);
    f.BackPicture = "child02";
    f.Title = "请选择要存放的物品";
    f.LineColor = 2113;
    f.LineX = 50;
    f.PurposeValue = -1;
    std::vector<uint16_t> ids;
    if (const Tqo_Role* role = OwnRole()) {
        for (const TRoleItem& e : role->Bag(3).Places) {
            const uint16_t id = e.Id();
            // Places with item id 0 are skipped. The two material ranges hold 582 ids in all, so
            // the limit of 600 distinct ids is not reached unless IsMaterial is widened.
            if (e.ItemId == 0 || !IsMaterial(id) || ids.size() >= 600) continue;
            // Lists an id once however many places hold it; its line then shows the total from
            // CountFreeItem.
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
        for (uint16_t id : ids) {
            const int32_t count = role->CountFreeItem(id);
            const ByteString name = BoxItemName(id);
            f.AddListLine(PadListRight(name, 18) + "   X" + std::to_string(count));
            // These three lists run parallel to the lines, and the two handlers below index all of
            // them by line - 1.
            f.TextList.push_back(name);
            f.ValueList1.push_back(id);
            f.ValueList2.push_back(count);
        }
    }
    f.OnChoose = ChooseMaterialToStore;
    f.ShowListPopup(2);
}

void ChooseMaterialToStore(int32_t line) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr || line < 1 || static_cast<std::size_t>(line) > f->TextList.size() ||
        static_cast<std::size_t>(line) > f->ValueList2.size())
        return;
    const auto at = static_cast<std::size_t>(line - 1);
    // Saved as a 0-based index before the prompt opens, since ConfirmMaterialAmount receives only
    // the flag and the number.
    Mav_Form()->PurposeValue2 = line - 1;
    // Three digits are typed at most; the answer gives the editor its usual limit back.
    if (Tqo_Editor* editor = Required(TextInputForm()).TextEditor) editor->MaxLength = 3;
    Required(TextInputForm()).PromptNumber("确定选择「" + f->TextList[at] + "」？" + "  请输入数量 1.." + std::to_string(f->ValueList2[at]),
                                  0, [](bool ok, int32_t n) { ConfirmMaterialAmount(ok, n); });
}

void ConfirmMaterialAmount(bool ok, int32_t n) {
    // Comes before every return, so a cancelled prompt also restores the limit of the shared
    // editor.
    if (TextInputForm() != nullptr && TextInputForm()->TextEditor != nullptr) TextInputForm()->TextEditor->MaxLength = 16;
    TMav_Form* f = Mav_Form();
    if (!ok || f == nullptr) return;
    const int32_t at = f->PurposeValue2;
    if (at < 0 || static_cast<std::size_t>(at) >= f->ValueList1.size() ||
        static_cast<std::size_t>(at) >= f->ValueList2.size())
        return;
    if (n < 1 || n > f->ValueList2[static_cast<std::size_t>(at)]) return BoxNote("请输入正确数字");
    ByteWriter w;
    w.Byte(49);
    w.Byte(106);
    w.Byte(0);
    w.UInt16(static_cast<uint16_t>(f->ValueList1[static_cast<std::size_t>(at)]));
    w.UInt16(static_cast<uint16_t>(n));
    if (Commute() != nullptr) Commute()->QueueMessage(w.Take());
    // Emptying the lists ends this choice: a second confirmation would find its index outside them
    // and send nothing.
    f->TextList.clear();
    f->ValueList1.clear();
    f->ValueList2.clear();
}

}  // namespace qc
