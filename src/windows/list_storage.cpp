/*
 * Lets the player take items from the medicine box and the sect store through the shared list
 * pop-up. A chosen line is resolved to a StoreItem, the line is rewritten or deleted, and the
 * request is queued straight away. The amount procedures put a number prompt in between and
 * resolve the line again when it is answered. The two stores differ in where the count lives: the
 * medicine box reads the own role's item counter, while the sect store keeps it in ValueList1,
 * which this code lowers itself. The small menus open the item window, open a list or send a
 * request for one.
 */
#include "windows/list_storage.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "base/errors.h"
#include "core/client_context.h"
#include "scene/scene_npc_services.h"
#include "engine/tables/item_table.h"
#include "net/qo_comm.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/widget_world.h"
#include "windows/class_list_builder.h"
#include "windows/mav_form.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// One line of either store. Medicine items fill only the id and the count, so their word and
// condition stay 0.
struct StoreItem {
    uint16_t id = 0;
    uint16_t word = 0;
    uint8_t condition = 0;
    int32_t count = 0;
};

void SendStore(const ByteString& message) {
    if (Commute() != nullptr) Commute()->QueueMessage(message);
}

// The index is tested first so that an id without an item record gives an empty name; 0 means
// there is none.
ByteString StoreName(uint16_t id) {
    if (ItemIndexOfId(id) == 0) return {};
    return ItemRecordOfId(id).Name.Str();
}

bool LineInList(const TMav_Form& f, int32_t line) {
    return line >= 1 && static_cast<std::size_t>(line) <= f.Lines.size();
}

// An index past the end is ignored, so the parallel lists may differ in length and a list that is
// not in use may be empty.
template <typename T>
void EraseAt(std::vector<T>& list, std::size_t index) {
    if (index < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

// Deletes line N with everything kept beside it, and follows with the scroll bar.
void DeleteStoreLine(TMav_Form& f, int32_t line) {
    // Callers have already checked the line with LineInList; a line below 1 would wrap to a huge
    // index here.
    const auto i = static_cast<std::size_t>(line - 1);
    EraseAt(f.Lines, i);
    EraseAt(f.LineObjects, i);
    EraseAt(f.LineOffsets, i);
    EraseAt(f.ValueList1, i);
    EraseAt(f.TextList, i);
    if (f.ScrollBar->FirstRow > 0) --f.ScrollBar->FirstRow;
    f.ScrollBar->SetRowCount(Narrow<int32_t>(f.Lines.size()));
}

// The index is not checked here; callers pass a line that MedicineItem or SectItem has accepted.
void SetLine(TMav_Form& f, int32_t line, const ByteString& text) { f.Lines[static_cast<std::size_t>(line - 1)] = text; }

// The medicine box's item of line N with its count in the box; nothing when the item has
// left the box.
std::optional<StoreItem> MedicineItem(const TMav_Form& f, int32_t line) {
    if (!LineInList(f, line) || static_cast<std::size_t>(line) > f.ValueList1.size() || OwnRole() == nullptr)
        return std::nullopt;
    const auto id = static_cast<uint16_t>(f.ValueList1[static_cast<std::size_t>(line - 1)]);
    // A negative index means the role has no counter for this id, though the line may still be
    // shown.
    if (OwnRole()->IndexOfItemCounter(id) < 0) return std::nullopt;
    StoreItem item;
    item.id = id;
    item.count = OwnRole()->GetItemCounter(id);
    return item;
}

// The sect store's item of line N: its "id@word@condition" entry and the count beside it.
std::optional<StoreItem> SectItem(const TMav_Form& f, int32_t line) {
    const auto i = static_cast<std::size_t>(line - 1);
    if (!LineInList(f, line) || i >= f.TextList.size() || i >= f.ValueList1.size()) return std::nullopt;
    const ByteString& entry = f.TextList[i];
    const std::size_t a = entry.find('@');
    // In "123@4@5" the marks are at 3 and 5, which gives id 123, word 4 and condition 5. An entry
    // with fewer than two marks yields nothing; a part that does not start with a number makes
    // stoul throw.
    const std::size_t b = a == ByteString::npos ? a : entry.find('@', a + 1);
    if (b == ByteString::npos) return std::nullopt;
    StoreItem item;
    item.id = static_cast<uint16_t>(std::stoul(entry.substr(0, a)));
    item.word = static_cast<uint16_t>(std::stoul(entry.substr(a + 1, b - a - 1)));
    item.condition = static_cast<uint8_t>(std::stoul(entry.substr(b + 1)));
    item.count = f.ValueList1[i];
    return item;
}

ByteString MedicineRequest(uint16_t id, int32_t count) {
    ByteWriter w;
    w.Byte(152);
    w.Byte(153);
    w.UInt16(id);
    w.UInt16(static_cast<uint16_t>(count));
    return w.Take();
}

// Unlike the medicine request, this one names the word and the condition too, so entries that
// share an id can be told apart.
ByteString SectTakeRequest(const StoreItem& item, int32_t count) {
    ByteWriter w;
    w.Byte(161);
    w.Byte(18);
    w.UInt16(item.id);
    w.UInt16(item.word);
    w.Byte(item.condition);
    w.UInt16(static_cast<uint16_t>(count));
    return w.Take();
}

// The highlight stays off while the prompt is up, and ResumeStoreList turns it on again. The range
// in the caption is only text: the answer procedures limit the amount themselves.
void AskAmount(TMav_Form& f, const StoreItem& item, void (*answer)(bool, int32_t)) {
    f.HoverHighlight = false;
    const ByteString caption =
        "请输入要提领「" + StoreName(item.id) + "」的数量" + "(1.." + std::to_string(item.count) + ")";
    Required(TextInputForm());
    TextInputForm()->PromptNumber(caption, 0, [answer](bool ok, int32_t n) { answer(ok, n); });
}

// Back to taking: the pop-up modal again, with its highlight.
void ResumeStoreList(TMav_Form& f) {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, &f);
    f.HoverHighlight = true;
}

void TipAt(int32_t index, uint16_t id, uint16_t word, uint8_t condition, int32_t x, int32_t y) {
    TMav_Form& f = *Mav_Form();
    const bool shown = ItemInfoForm() != nullptr && ItemInfoForm()->Visible;
    // The tooltip is left alone while it is visible and the mouse is still on the same line. The
    // form is used unchecked above, so callers must have tested it.
    if (shown && index == f.HoverLine) return;
    ShowItemInfo(id, word, condition, x, y, -1);
}

}  // namespace

// ---- medicine box ------------------------------------------------------------------------

void ChooseMedicineBoxAction(int32_t line) {
    if (line == 1) {
        NpcWindows().Open("transport", "TMav_ItemForm", NpcWindowCall{"ShowWithAmounts", {3}, {}, {}});
    } else if (line == 2) {
        if (OwnRole() == nullptr || OwnRole()->ItemCountersEmpty()) {
            Context().MessageLog().AddNote("药箱是空的", 0);
            return;
        }
        BuildClassListPopup(255, 103, {});
    }
}

void TakeOneFromMedicineBox(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    const std::optional<StoreItem> item = MedicineItem(*f, line);
    if (!item) return;
    // Taking the last piece removes the line; otherwise the line shows one less. The role's
    // counter is not changed here.
    if (item->count <= 1)
        DeleteStoreLine(*f, line);
    else
        SetLine(*f, line, PadListRight(StoreName(item->id), 12) + "x " + std::to_string(item->count - 1));
    SendStore(MedicineRequest(item->id, 1));
}

void AskMedicineAmount(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    if (const std::optional<StoreItem> item = MedicineItem(*f, line)) AskAmount(*f, *item, TakeMedicineAmount);
}

void TakeMedicineAmount(bool ok, int32_t amount) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    if (ok) {
        // The line is resolved again because the counter may have changed while the prompt was
        // open.
        const int32_t line = f->ChosenLine;
        if (const std::optional<StoreItem> item = MedicineItem(*f, line)) {
            // With 5 in the box, an amount of 8 becomes 5 and deletes the line, while 2 leaves
            // "X3" after the name. Zero or a negative amount changes nothing and sends nothing.
            const int32_t taken = std::min(amount, item->count);
            if (taken > 0) {
                if (taken == item->count)
                    DeleteStoreLine(*f, line);
                else
                    SetLine(*f, line, PadListRight(StoreName(item->id), 12) + "X" + std::to_string(item->count - taken));
                SendStore(MedicineRequest(item->id, taken));
            }
        }
    }
    // Reached after cancel and after a refused amount as well, since AskAmount has switched the
    // highlight off.
    ResumeStoreList(*f);
}

void ShowMedicineTip(int32_t index) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr || index < 0 || static_cast<std::size_t>(index) >= f->ValueList1.size()) return;
    const auto id = static_cast<uint16_t>(f->ValueList1[static_cast<std::size_t>(index)]);
    // The box keeps no condition for its items, so the tooltip is given the item's MaxUses in its
    // place.
    TipAt(index, id, 0, ItemRecordOfId(id).MaxUses, f->Left + 440, f->Top + 200);
}

// ---- sect store --------------------------------------------------------------------------

void ChooseSectStoreAction(int32_t line) {
    if (line == 1)
        NpcWindows().Open("transport", "TMav_ItemForm", NpcWindowCall{"ShowWithAmounts", {4}, {}, {}});
    else if (line == 2)
        SendStore(ByteString{static_cast<char>(161), 19});
}

void TakeOneSectItem(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    const std::optional<StoreItem> item = SectItem(*f, line);
    if (!item) return;
    if (item->count <= 1) {
        DeleteStoreLine(*f, line);
    } else {
        SetLine(*f, line, PadListRight(StoreName(item->id), 20) + "x " + std::to_string(item->count - 1));
        // SectItem reads its count from here, so the next take must find the lowered number: 5
        // becomes 4, and the following click starts from 4.
        f->ValueList1[static_cast<std::size_t>(line - 1)] = item->count - 1;
    }
    // The item is a copy made before the line was touched, so its id, word and condition are still
    // there after a deletion.
    SendStore(SectTakeRequest(*item, 1));
}

void AskSectItemAmount(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    if (const std::optional<StoreItem> item = SectItem(*f, line)) AskAmount(*f, *item, TakeSectItemAmount);
}

void TakeSectItemAmount(bool ok, int32_t amount) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    if (ok) {
        const int32_t line = f->ChosenLine;
        if (const std::optional<StoreItem> item = SectItem(*f, line)) {
            const int32_t taken = std::min(amount, item->count);
            if (taken > 0) {
                if (taken == item->count) {
                    DeleteStoreLine(*f, line);
                } else {
                    SetLine(*f, line, PadListRight(StoreName(item->id), 20) + "X" + std::to_string(item->count - taken));
                    // Text and stored count are changed together; if only the text changed, the
                    // next take would be measured against the old count.
                    f->ValueList1[static_cast<std::size_t>(line - 1)] = item->count - taken;
                }
                SendStore(SectTakeRequest(*item, taken));
            }
        }
    }
    ResumeStoreList(*f);
}

void ShowListItemTip(int32_t index) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr || index < 0) return;
    // Hover indexes start at 0 and lines at 1, hence the + 1.
    if (const std::optional<StoreItem> item = SectItem(*f, index + 1))
        TipAt(index, item->id, item->word, item->condition, 210, 80);
}

// ---- hundred-bag -------------------------------------------------------------------------

void ChooseHundredBagAction(int32_t line) {
    // Both lines send the same message; only PurposeValue tells them apart, so it is set before
    // the request goes out.
    if (Mav_Form() != nullptr) Mav_Form()->PurposeValue = line == 1 ? 1 : 2;
    SendStore(ByteString{static_cast<char>(152), static_cast<char>(175)});
}

}  // namespace qc
