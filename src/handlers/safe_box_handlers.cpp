#include "handlers/safe_box_handlers.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/errors.h"
#include "base/payload_reader.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "net/msg_registry.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/widget_world.h"
#include "windows/class_list_builder.h"
#include "windows/mav_form.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_textinputform.h"
#include "windows/safe_box_link.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr uint32_t kSafeBoxRentMoney = 3000000;
// The take request carries the count in one byte.
constexpr int32_t kTakeCountMax = 255;

void SafeBoxNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

SafeBoxEntry ReadEntry(PayloadReader& r) {
    SafeBoxEntry e;
    e.ItemId = r.UInt16();
    e.Variant = r.UInt16();
    e.ItemByte = r.Byte();
    e.Count = r.UInt16();
    return e;
}

// The item table's name, cut to 20 bytes; an id whose table index lies above 30,000 raises.
ByteString EntryName(uint16_t id) {
    uint16_t index = 0;
    const ItemRd& rec = ItemRecordOfId(id, index);
    ByteString name = rec.Name.Str();
    if (name.size() > 20) name.resize(20);
    return name;
}

bool SameItem(const SafeBoxEntry& a, const SafeBoxEntry& b) {
    return a.ItemId == b.ItemId && a.Variant == b.Variant && a.ItemByte == b.ItemByte;
}

// Back to the list after the count prompt: the pop-up modal again (the prompt took the
// modal state), with its line highlight.
void ResumeSafeBoxList() {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, f);
    f->HoverHighlight = true;
}

void ShowSafeBoxItemInfo(int32_t index) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr || index < 0 || static_cast<std::size_t>(index) >= f->ValueList1.size()) return;
    if (ItemInfoForm() != nullptr && ItemInfoForm()->Visible && index == f->HoverLine) return;
    SafeBoxList& box = SafeBox();
    const int32_t record = f->ValueList1[static_cast<std::size_t>(index)];
    if (record < 1 || static_cast<std::size_t>(record) > box.Entries.size()) return;
    const SafeBoxEntry& e = box.Entries[static_cast<std::size_t>(record - 1)];
    ShowItemInfo(e.ItemId, e.Variant, e.ItemByte, f->Left - 100, f->Top, -1);
}

// 185/34: the server offers a box to a player who can pay for it.
void HandleSafeBoxRentOffer(ClientContext& c, PayloadReader& r) {
    r.Byte();
    if (OwnRole() != nullptr && OwnRole()->Money >= kSafeBoxRentMoney)
        return SafeBoxLink().OpenPinWindow(SafeBoxPinMode::Rent);
    SafeBoxNote(c, "你的金钱不足 申请保险箱需要300万");
}

// 185/35: the money left after the deposit, then the items that went into the box.
void HandleSafeBoxStored(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint32_t money = r.UInt32();
    if (OwnRole() != nullptr) OwnRole()->Money = money;
    std::optional<TRoleEntryIndex> bags;
    if (OwnRole() != nullptr) bags.emplace(*OwnRole());
    while (!r.AtEnd()) {
        const SafeBoxEntry e = ReadEntry(r);
        if (bags) bags->RemoveItems(e.ItemId, static_cast<int16_t>(e.Variant), e.Count, 0, e.ItemByte);
    }
}

// 185/36: the box's contents, listed for taking out.
void HandleSafeBoxContents(ClientContext&, PayloadReader& r) {
    r.Byte();
    SafeBoxList& box = SafeBox();
    std::size_t filled = 0;
    // Each entry takes 7 bytes; a maximal message holds more than the box's 5,000: the
    // list grows at most once.
    box.Entries.reserve(std::min(kSafeBoxEntriesMax, r.Remaining() / 7));
    while (!r.AtEnd()) {
        if (filled >= kSafeBoxEntriesMax) throw RangeError("safe box entry beyond 5000");
        SafeBoxEntry e = ReadEntry(r);
        e.Name = EntryName(e.ItemId);
        if (filled < box.Entries.size())
            box.Entries[filled] = std::move(e);
        else
            box.Entries.push_back(std::move(e));
        ++filled;
    }
    if (Mav_Form() == nullptr) throw PlainError("memory not load");
    TMav_Form& f = *Mav_Form();
    f.SetBounds(280, 85, 382, 324);
    f.BackPicture = "get003";
    f.Title = "请选择欲提领物品";
    f.TitleColor = 1397;
    f.LargeTitle = true;
    f.TitleY = 18;
    f.LineColor = 0xFFFF;
    f.LineX = 45;
    f.CloseOnChoose = false;
    f.CloseOnRightChoose = false;
    f.HoverHighlight = false;
    // Each line keeps its entry's number as its tag: an empty entry has no line, so line
    // numbers and entry numbers part after it.
    for (std::size_t i = 0; i < filled; ++i) {
        const SafeBoxEntry& e = box.Entries[i];
        if (e.Count == 0) continue;
        f.AddListLine(SafeBoxLine(e.Name, e.Count));
        f.ValueList1.push_back(static_cast<int32_t>(i + 1));
    }
    f.OnChoose = ChooseSafeBoxLine;
    f.OnRightChoose = AskSafeBoxCount;
    f.OnHover = ShowSafeBoxItemInfo;
    f.ShowListPopup(2);
}

// 185/37: the porter's fee per piece for the item being stored.
void HandlePorterStoreFee(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint16_t id = r.UInt16();
    const uint32_t fee = r.UInt32();
    if ((fee & 0x80000000u) != 0) throw RangeError("porter fee with its top bit set");
    SafeBoxLink().PorterFee(id, fee);  // with no porter window open the answer is dropped
}

// 185/38: the items taken out of the box.
void HandleSafeBoxWithdrawn(ClientContext& c, PayloadReader& r) {
    r.Byte();
    SafeBoxList& box = SafeBox();
    if (box.Choice < 1 || static_cast<std::size_t>(box.Choice) > kSafeBoxEntriesMax)
        throw RangeError("safe box choice outside 1-5000");
    SafeBoxEntry* chosen = box.Chosen();
    // Every entry of the chosen entry's item lowers it (a take may come back in several
    // entries), and the success note waits for this answer rather than the request.
    int32_t taken = 0;
    while (!r.AtEnd()) {
        const SafeBoxEntry e = ReadEntry(r);
        // Once the bags refuse a unit they refuse the rest of the entry: a record of
        // thousands of entries of 65,535 units costs its length, not its counts.
        if (OwnRole() != nullptr)
            for (uint16_t i = 0; i < e.Count; ++i)
                if (!OwnRole()->AddItem(e.ItemId, static_cast<int16_t>(e.Variant), e.ItemByte, 0)) break;
        SafeBoxNote(c, "已成功提领出:" + EntryName(e.ItemId) + "x " + std::to_string(e.Count));
        if (chosen != nullptr && SameItem(e, *chosen)) taken += e.Count;
    }
    if (chosen != nullptr && taken > 0) {
        const int32_t left = int32_t{chosen->Count} - taken;
        if (left > 0)
            chosen->Count = static_cast<uint16_t>(left);
        else
            *chosen = SafeBoxEntry{};
    }
    if (Mav_Form() != nullptr) Mav_Form()->ClosePopup();
}

// 185/39: the month's rent falls due; OK pays it when the money suffices.
void HandleSafeBoxRentDue(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint32_t rent = r.UInt32();
    c.Questions().AskOkCancel(static_cast<int32_t>(rent & 0x7FFFFFFFu),
                              "保险箱的月租费将到期 你是否要续缴月租费" + std::to_string(rent) + "元",
                              [rent](bool ok, int32_t) {
                                  if (!ok) return;
                                  if (OwnRole() == nullptr || OwnRole()->Money < rent)
                                      return Context().MessageLog().AddNote("你的金钱不足 缴月租费失败", 0);
                                  if (MsgSender() != nullptr) SendStrongBoxRequest40(*MsgSender());
                              });
}

// 185/40: the safe box's storage opens.
void HandlePorterStorageOpen(ClientContext&, PayloadReader& r) {
    r.Byte();
    SafeBoxLink().OpenPorterWindow(0);
}

}  // namespace

ByteString SafeBoxLine(const ByteString& name, uint16_t count) {
    return PadListRight(name, 24) + "x " + std::to_string(count);
}

void ChooseSafeBoxLine(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr || line < 1 || static_cast<std::size_t>(line) > f->ValueList1.size()) return;
    SafeBox().Choice = f->ValueList1[static_cast<std::size_t>(line - 1)];
    f->HoverHighlight = false;
    SafeBoxLink().OpenPinWindow(SafeBoxPinMode::TakeOne);
}

void AskSafeBoxCount(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr || line < 1 || static_cast<std::size_t>(line) > f->ValueList1.size()) return;
    SafeBoxList& box = SafeBox();
    box.Choice = f->ValueList1[static_cast<std::size_t>(line - 1)];
    const SafeBoxEntry* e = box.Chosen();
    if (e == nullptr) return;
    f->HoverHighlight = false;
    Required(TextInputForm()).PromptNumber("您将提领" + e->Name + "  请输入数量 1.." + std::to_string(e->Count), 0,
                                  SafeBoxCountEntered);
}

void SafeBoxCountEntered(bool answered, int32_t count) {
    SafeBoxList& box = SafeBox();
    // The typed number is kept before the answer is looked at, also when it is cancelled.
    box.Amount = count;
    const SafeBoxEntry* e = box.Chosen();
    if (!answered || e == nullptr || count < 1) return ResumeSafeBoxList();
    if (count > e->Count) {
        Context().MessageLog().AddNote("您没有那么多 " + e->Name + " 请重新输入", 0);
        return ResumeSafeBoxList();
    }
    // The request carries the count in one byte: a larger count is refused, not cut.
    if (count > kTakeCountMax) {
        Context().MessageLog().AddNote("请输入正确数字", 0);
        return ResumeSafeBoxList();
    }
    SafeBoxLink().OpenPinWindow(SafeBoxPinMode::TakeCount);
}

void RegisterSafeBoxHandlers(MessageRegistry& m) {
    m.Register(185, 34, 34, "HandleSafeBoxRentOffer", HandleSafeBoxRentOffer);
    m.Register(185, 35, 35, "HandleSafeBoxStored", HandleSafeBoxStored, RecordShape{5});
    m.Register(185, 36, 36, "HandleSafeBoxContents", HandleSafeBoxContents, RecordShape{1, 7});
    m.Register(185, 37, 37, "HandlePorterStoreFee", HandlePorterStoreFee, RecordShape{7});
    m.Register(185, 38, 38, "HandleSafeBoxWithdrawn", HandleSafeBoxWithdrawn);
    m.Register(185, 39, 39, "HandleSafeBoxRentDue", HandleSafeBoxRentDue, RecordShape{5});
    m.Register(185, 40, 40, "HandlePorterStorageOpen", HandlePorterStorageOpen);
}

}  // namespace qc
