/*
 * Runs the bank's dialogues and server results for money, stored items and remittances. Progress
 * is kept in BankState and its Handle, which may be gone when an answer arrives, so callbacks look
 * both up again. Storing goes from the fee message through the count prompt and the fee question
 * to OnStoreAnswer, which sends the items; message 39 then takes them out of the bags. Contents
 * messages fill Handle->Items, and Mode decides whether money or items are offered. Money requests
 * leave the own money alone until message 38 brings the new total.
 */
#include "features/economy/bank_handlers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/gbk_cut.h"
#include "features/economy/economy_items.h"
#include "features/economy/economy_module.h"
#include "features/economy/service_results.h"
#include "features/economy/vy_bankform.h"
#include "features/economy/vy_banklist.h"
#include "net/msg_registry.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "net/out_codes_028_049.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr uint16_t kMedicineChest = 58099;  // its contents are the item counters
constexpr size_t kBankChatLineBytes = 87;

BankState& BankOf(ClientContext& context) { return context.Module<EconomyModule>().Bank(); }

void BankNote(ClientContext& context, const ByteString& text) { context.MessageLog().AddNote(text, 0); }

ByteString StoreQuestion(const BankState& bank, int64_t fee) {
    return bank.StoreItemName + " " + "此物品储存的费用共要" + std::to_string(fee) + "元" + "请问您愿意储存吗";
}

// The store question's answer belongs to the bank item window.
void AskStoreQuestion(ClientContext& context, int32_t tag, const ByteString& text) {
    // The answer may come after this function has returned, so the callback keeps a pointer to the
    // context, which must outlive the open question. The tag the callers pass is the number of
    // units to store.
    ClientContext* ctx = &context;
    context.Questions().AskOkCancel(tag, text, [ctx](bool ok, int32_t count) { OnStoreAnswer(*ctx, ok, count); });
}

// A typed count: digits only; anything else counts as no count.
int32_t ParseStoreCount(const ByteString& text) {
    // from_chars must consume the whole text: "12a" stops early, an empty text has no number and
    // "3000000000" overflows, and all three give 0. A leading minus does parse, so "-5" gives -5
    // and callers must test for <= 0.
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return 0;
    return value;
}

// '@' ranks 0, digits 1 to 10 and other characters from 16 up. Because the separator is lowest, an
// id that is a prefix of another sorts first: "100@" before "1000@". ASCII letters differing only
// in case rank equal.
int BankCharRank(char c) {
    if (c == '@') return 0;
    if (c >= '0' && c <= '9') return 1 + (c - '0');
    return 16 + std::tolower(static_cast<unsigned char>(c));
}

}  // namespace

ByteString BankRecordText(uint16_t itemId, uint16_t variant, uint8_t itemByte, uint16_t count) {
    // Item 10001, variant 0, byte 1 and count 5 give "10001@0@@1@@@5". Numbers are not padded, so
    // a count of 10 sorts before a count of 9.
    return std::to_string(itemId) + "@" + std::to_string(variant) + "@@" + std::to_string(itemByte) + "@@@" +
           std::to_string(count);
}

bool BankTextLess(const ByteString& a, const ByteString& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return BankCharRank(x) < BankCharRank(y); });
}

void RegisterBankHandlers(MessageRegistry& m) {
    // The shapes are the sums of the fixed fields: 1+4+4 for message 38, 1+2+2+2+4+1 for 39 and
    // 2+2+1+4 for 136. Message 40 is 4 bytes plus 7 per record. Kinds 2 and 3 of message 38 read a
    // name after the nine bytes.
    m.Register(38, "Tqo_StageCtrl.HandleBankMoneyResult", HandleBankMoneyResult, RecordShape{9});
    m.Register(39, "Tqo_StageCtrl.HandleBankItemResult", HandleBankItemResult, RecordShape{12});
    m.Register(40, "Tqo_StageCtrl.HandleBankContents", HandleBankContents);
    m.Register(136, "Tqo_StageCtrl.HandleBankStorageFee", HandleBankStorageFee, RecordShape{9});
}

void HandleBankMoneyResult(ClientContext& context, PayloadReader& r) {
    const uint8_t kind = r.Byte();
    const int32_t amount = r.Int32();
    const int32_t money = r.Int32();
    // The new total is taken over before the kind is looked at, so even an unknown kind updates
    // it.
    if (OwnRole() != nullptr) OwnRole()->Money = static_cast<uint32_t>(money);
    const std::string sum = std::to_string(amount);
    switch (kind) {
        case 0: BankNote(context, "您已经成功存入" + sum + "元"); break;
        case 1: BankNote(context, "您已经成功提出" + sum + "元"); break;
        case 2:
            BankNote(context, "你已成功汇款给" + r.Rest() + "  " + sum + "元，目前余额：" + std::to_string(money));
            break;
        case 3: context.MessageLog().AddChatLine("你收到" + r.Rest() + "汇给你" + " " + sum + "元", 12); break;
        default: break;
    }
    FreeBankHandle(context);
}

void HandleBankContents(ClientContext& context, PayloadReader& r) {
    BankState& bank = BankOf(context);
    // Without a handle there is no mode to serve and the message is dropped unread. Mode is set
    // beforehand by the SetMode operation below.
    if (!bank.Handle) return;
    TVy_BankHandle& handle = *bank.Handle;
    if (BankReciveObjForm() != nullptr) BankReciveObjForm()->List->Clear();
    bank.BankMoney = r.Int32();

    // The records in the order of their texts (item id, variant, item byte and count as
    // digits, so "10001" comes before "9"). Every record is kept: two equal stacks are two
    // stored stacks, and listing them once would hide one from the player. The list holds
    // 1,001, and a message with more stops reading there.
    std::vector<TBankStoredItem> records;
    // Seven bytes are one record (2+2+1+2). The reserve is capped at the list's limit so that a
    // long message does not claim more room than can be filled; a tail shorter than a record is
    // ignored.
    records.reserve(std::min(r.Remaining() / 7, TVy_BankHandle::kMaxStoredItems));
    while (r.Remaining() >= 7) {
        if (records.size() == TVy_BankHandle::kMaxStoredItems) {
            LogWarning("bank contents: records past 1,001 dropped", "economy");
            break;
        }
        TBankStoredItem item;
        item.ItemId = r.UInt16();
        item.Variant = r.UInt16();
        item.ItemByte = r.Byte();
        item.Count = r.UInt16();
        records.push_back(item);
    }
    // Equal texts keep their message order. TakeOutOneUnit and AskTakeOutCount index Items by the
    // position after this sort.
    std::stable_sort(records.begin(), records.end(), [](const TBankStoredItem& a, const TBankStoredItem& b) {
        return BankTextLess(BankRecordText(a.ItemId, a.Variant, a.ItemByte, a.Count),
                            BankRecordText(b.ItemId, b.Variant, b.ItemByte, b.Count));
    });
    handle.Items = std::move(records);

    // Mode 0 is the money withdrawal and 1 the item take-out; another mode just keeps the records.
    if (handle.Mode == 0) {
        if (bank.BankMoney != 0) {
            HideNpcDialogue();
            ClientContext* ctx = &context;
            context.TextPrompt().Prompt(0, "请输入金额 1.." + std::to_string(bank.BankMoney),
                                        [ctx](bool ok, const ByteString& text) { OnWithdrawAmount(*ctx, ok, text); });
        } else {
            BankNote(context, "您在钱庄没有任何存款");
            FreeBankHandle(context);
            HideNpcDialogue();
        }
        return;
    }
    if (handle.Mode == 1) {
        // Records with count 0 are kept but do not count as content: a list of nothing else is
        // reported as empty.
        const bool any = std::any_of(handle.Items.begin(), handle.Items.end(),
                                     [](const TBankStoredItem& i) { return i.Count > 0; });
        if (any) {
            ShowBankStoredItems(context);
        } else {
            BankNote(context, "您没有任何物品");
            HideBankTakeOutWindow();
        }
    }
}

void HandleBankStorageFee(ClientContext& context, PayloadReader& r) {
    const uint16_t itemId = r.UInt16();
    const uint16_t variant = r.UInt16();
    const uint8_t itemByte = r.Byte();
    const int32_t fee = r.Int32();
    // Checked before a handle is created or a field is set, so a bad fee leaves the current
    // deposit as it was.
    if (fee < 0) throw RangeError("bank storage fee out of range");
    BankState& bank = BankOf(context);
    TVy_BankHandle& handle = bank.HandleOrNew();
    handle.StoreItemId = itemId;
    handle.StoreVariant = variant;
    handle.StoreItemByte = itemByte;
    bank.FeePerUnit = fee;
    bank.StoreItemName = EconomyItemName(itemId);
    if (bank.SingleItemStorage) return AskStoreQuestion(context, 1, StoreQuestion(bank, fee));
    ClientContext* ctx = &context;
    context.TextPrompt().Prompt(
        0, "您将存入" + bank.StoreItemName + "  请输入数量 1.." + std::to_string(bank.CarriedCount),
        [ctx](bool ok, const ByteString& text) { OnStorageCountEntered(*ctx, ok, ok ? ParseStoreCount(text) : 0); });
}

void OnStorageCountEntered(ClientContext& context, bool ok, int32_t count) {
    RegainBankDepositModal();
    BankState& bank = BankOf(context);
    if (!ok || count <= 0) {
        // The chosen pieces are dropped, or a later store would find them still pending.
        if (bank.Handle) {
            bank.Handle->ClearSelection();
            bank.Handle->ClearPendingDeposit();
        }
        return;
    }
    if (count > bank.CarriedCount) {
        BankNote(context, "您没有那么多 " + bank.StoreItemName + " 请重新输入");
        if (bank.Handle) {
            bank.Handle->ClearSelection();
            bank.Handle->ClearPendingDeposit();
        }
        return;
    }
    // Widening before the multiplication matters: 300000 units at 10000 each are 3000000000, past
    // the 32-bit limit of 2147483647.
    AskStoreQuestion(context, count, StoreQuestion(bank, static_cast<int64_t>(count) * bank.FeePerUnit));
}

void OnDepositAmount(ClientContext& context, bool ok, const ByteString& text) {
    if (!ok) return;
    // Digits only; anything else, or 0, is no amount and ends the deposit.
    const int32_t amount = ParseStoreCount(text);
    if (amount <= 0) return;
    // Without an own role the money counts as 0 and every amount is refused. The amount is above 0
    // here, so the cast below keeps its value.
    const uint32_t money = OwnRole() != nullptr ? OwnRole()->Money : 0;
    if (money < static_cast<uint32_t>(amount)) {
        BankNote(context, "您的钱不够喔");
        FreeBankHandle(context);
        return;
    }
    UsePortableBank(context);
    // The second argument is 0 for a deposit, 1 for a withdrawal and 2 for a remittance, matching
    // kinds 0 to 2 of the money result.
    if (MsgSender() != nullptr) SendBankMoney(*MsgSender(), 0, amount);
}

void InstallBankNpcWindows(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    // Nothing is registered while the scene module is absent, so this has to run after that module
    // exists.
    if (scene == nullptr) return;
    ClientContext* ctx = &context;
    NpcServiceWindows::Opener opener;
    opener.exists = [ctx] { return BankOf(*ctx).Handle != nullptr; };
    opener.open = [ctx](const NpcWindowCall& call) {
        BankState& bank = BankOf(*ctx);
        if (call.operation == "SetMode") {
            bank.HandleOrNew().Mode = static_cast<int8_t>(call.values.empty() ? 0 : call.values.front());
        } else if (call.operation == "AskDeposit") {
            bank.HandleOrNew();
            HideNpcDialogue();
            ctx->TextPrompt().Prompt(0, "请输入存款金额",
                                     [ctx](bool ok, const ByteString& text) { OnDepositAmount(*ctx, ok, text); });
        } else if (call.operation == "OpenItemWindow") {
            OpenBankDepositWindow(*ctx);
        } else if (call.operation == "AskTransferName") {
            AskRemitName(*ctx);
        } else if (call.operation == "CabinetContents") {
            // The headquarters cabinet's records, four values each (id, count, variant,
            // item byte), become the stored records; the take-out window shows them, or
            // goes when there are none.
            if (BankReciveObjForm() != nullptr) BankReciveObjForm()->List->Clear();
            std::vector<TBankStoredItem> records;
            // The test on i + 3 leaves out an incomplete last group: ten values give the records
            // at 0 and 4, and 8 + 3 is past the end. These records keep their given order,
            // unsorted.
            for (size_t i = 0; i + 3 < call.values.size() && records.size() < TVy_BankHandle::kMaxStoredItems; i += 4)
                records.push_back({static_cast<uint16_t>(call.values[i]), call.values[i + 1],
                                   static_cast<uint16_t>(call.values[i + 2]), static_cast<uint8_t>(call.values[i + 3])});
            const bool any = !records.empty();
            bank.HandleOrNew().Items = std::move(records);
            if (any) ShowBankStoredItems(*ctx);
            else HideBankTakeOutWindow();
        } else if (call.operation == "CabinetStored") {
            // The cabinet took the item the last store click chose: it leaves the bags.
            const TVy_BankHandle* handle = bank.Handle.get();
            // With no handle or no chosen item the id is 0: the note is still written but nothing
            // leaves the bags.
            const uint16_t id = handle ? handle->StoreItemId : 0;
            BankNote(*ctx, "您已经成功存入" + CutGbk(EconomyItemName(id), 78));
            if (handle != nullptr && id != 0 && OwnRole() != nullptr)
                RoleRemoveItem(*OwnRole(), id, static_cast<int16_t>(handle->StoreVariant), handle->StoreItemByte, 0);
        } else if (call.operation == "MarkPortable") {
            // The portable-bank item opened the bank: its bag-3 index.
            bank.PortableBank = 1;
            bank.PortableBankIndex = call.values.empty() ? 0 : call.values.front();
        } else {
            // Every caller asks for one of the operations above.
            throw RangeError("TVy_BankHandle." + call.operation);
        }
    };
    scene->NpcWindows().Register("TVy_BankHandle", std::move(opener));
}

void OnWithdrawAmount(ClientContext& context, bool ok, const ByteString& text) {
    if (!ok) return;
    BankState& bank = BankOf(context);
    // Digits only; anything else, or 0, is no amount and sends nothing.
    const int32_t amount = ParseStoreCount(text);
    // The balance is the one from the last contents message. Asking for more frees the handle,
    // while 0 or an unreadable text leaves it in place.
    if (amount > bank.BankMoney) {
        BankNote(context, "您的存款不足");
        FreeBankHandle(context);
        return;
    }
    if (amount <= 0) return;
    UsePortableBank(context);
    if (MsgSender() != nullptr) SendBankMoney(*MsgSender(), 1, amount);
}

void OnStoreAnswer(ClientContext& context, bool ok, int32_t count) {
    RegainBankDepositModal();
    BankState& bank = BankOf(context);
    if (!bank.Handle) return;
    // The list is taken out before the answer is examined, so a cancel discards it too and a
    // second answer finds nothing to send. The clear afterwards is needed because a moved-from
    // vector has no specified content.
    std::vector<TBankDepositEntry> pending = std::move(bank.Handle->PendingDeposit);
    bank.Handle->ClearPendingDeposit();
    if (!ok || count <= 0) return;
    // The fee in 64 bits: a product past 32 bits is a fee the money cannot pay, never a
    // negative one that passes.
    const int64_t fee = int64_t{count} * bank.FeePerUnit;
    const uint32_t money = OwnRole() != nullptr ? OwnRole()->Money : 0;
    if (int64_t{money} < fee) return BankNote(context, "您的钱不够喔");
    // A count above the number of chosen pieces sends just those; with none chosen, n is 0 and the
    // loop sends nothing.
    const size_t n = std::min(pending.size(), static_cast<size_t>(count));
    size_t start = 0;
    while (start < n) {
        // Neighbours with the same item byte go out as one message with their number. Bytes 0, 0,
        // 1, 0 give three messages of 2, 1 and 1: equal bytes that are apart are not joined. Id
        // and variant are taken from the first of the run.
        size_t end = start + 1;
        while (end < n && pending[end].ItemByte == pending[start].ItemByte) ++end;
        // True for the last run only, so the portable bank is used once however many messages go
        // out.
        if (end == n) UsePortableBank(context);  // comes before the last message
        const TBankDepositEntry& e = pending[start];
        if (MsgSender() != nullptr)
            SendBankItem(*MsgSender(), 0, e.ItemId, e.Variant, e.ItemByte, static_cast<int64_t>(end - start));
        start = end;
    }
}

void HandleBankItemResult(ClientContext& context, PayloadReader& r) {
    const uint8_t kind = r.Byte();
    const uint16_t itemId = r.UInt16();
    const int16_t variant = r.Int16();
    const uint16_t count = r.UInt16();
    const int32_t money = r.Int32();
    const uint8_t itemByte = r.Byte();
    Tqo_Role* role = OwnRole();
    const ByteString name = EconomyItemName(itemId);
    if (kind == 0) {
        // Each piece is searched with state 0 first and with state 20 only when that fails.
        if (role != nullptr) {
            // The medicine chest goes into the bank with its contents.
            if (itemId == kMedicineChest) role->ClearItemCounters();
            // Once neither state holds the piece, no later one can (nothing comes into the
            // bags here): the count stops there rather than searching the bag 65,535 times.
            for (uint16_t i = 0; i < count; ++i)
                if (!RoleRemoveItem(*role, itemId, variant, itemByte, 0) && !RoleRemoveItem(*role, itemId, variant, itemByte, 20))
                    break;
        }
        context.MessageLog().AddChatLine("钱庄老板:您的" + name + "已经成功存入钱庄", 10);
        if (role != nullptr) role->Money = static_cast<uint32_t>(money);
        return;
    }
    if (kind != 1) return;
    context.MessageLog().AddChatLine(CutGbk("钱庄老板:您已经成功提出" + name, kBankChatLineBytes), 10);
    if (role != nullptr)
        // The pieces come back with the byte they were stored with, as the message gives
        // it (the stored records carry it too), not as new ones.
        // Once the bags refuse a piece they refuse the rest (nothing leaves them here).
        for (uint16_t i = 0; i < count; ++i)
            if (!RoleAddItem(*role, itemId, variant, itemByte, 0)) break;
    if (MsgSender() != nullptr) SendBankOpen(*MsgSender());
}

void TakeOutOneUnit(ClientContext& context, int32_t index) {
    BankState& bank = BankOf(context);
    if (!bank.Handle) return;
    UsePortableBank(context);  // comes before the record is chosen
    const std::vector<TBankStoredItem>& items = bank.Handle->Items;
    // A negative index is tested first because the cast would turn it into a huge one.
    if (index < 0 || static_cast<size_t>(index) >= items.size() || static_cast<size_t>(index) >= TVy_BankHandle::kMaxStoredItems)
        return;
    const TBankStoredItem& item = items[static_cast<size_t>(index)];
    if (item.ItemId == 0) return;
    if (MsgSender() != nullptr) SendBankItem(*MsgSender(), 1, item.ItemId, item.Variant, item.ItemByte, 1);
}

}  // namespace qc

namespace qc {

void AskTakeOutCount(ClientContext& context, int32_t index) {
    BankState& bank = BankOf(context);
    if (!bank.Handle) return;
    // The index is kept in the handle, and the answer checks it against the records held then,
    // since a contents message may have replaced them meanwhile.
    bank.Handle->SelectedRecord = index;
    ClientContext* ctx = &context;
    auto answered = [ctx](bool ok, int32_t count) {
        BankState& b = BankOf(*ctx);
        if (ok && count > 0 && b.Handle) {
            const int32_t at = b.Handle->SelectedRecord;
            const std::vector<TBankStoredItem>& items = b.Handle->Items;
            if (at >= 0 && static_cast<size_t>(at) < items.size() && items[static_cast<size_t>(at)].ItemId != 0) {
                const TBankStoredItem& item = items[static_cast<size_t>(at)];
                // Reached only with a usable record, so a cancel or a bad index does not use the
                // portable bank.
                UsePortableBank(*ctx);
                if (MsgSender() != nullptr) SendBankItem(*MsgSender(), 1, item.ItemId, item.Variant, item.ItemByte, count);
            }
        }
        // The take-out window takes the mode back and shows its tooltips again.
        if (TVy_BankReciveObjForm* form = BankReciveObjForm()) {
            form->List->TooltipsEnabled = true;
            if (MenuHandler() != nullptr && MenuHandler()->IsRegistered(form)) MenuHandler()->SetModal(true, form);
        }
    };
    Required(TextInputForm());
    TextInputForm()->PromptNumber("请输入欲提领之数量", 0, answered);
}

void AskRemitName(ClientContext& context) {
    BankOf(context).HandleOrNew();
    ClientContext* ctx = &context;
    context.TextPrompt().Prompt(2, "请输入对方姓名", [ctx](bool ok, const ByteString& name) {
        if (!ok) return;
        if (name.empty()) return BankNote(*ctx, "姓名不可为空白");
        // The receiver waits in BankState while the second prompt is open, and OnRemitAmount sends
        // it from there. A cancelled or empty name leaves the earlier one.
        BankOf(*ctx).RemitReceiver = name;
        Required(TextInputForm());
        TextInputForm()->PromptNumber("请输入汇款金额", 0, [ctx](bool okAmount, int32_t amount) {
            OnRemitAmount(*ctx, okAmount, amount);
        });
    });
}

void OnRemitAmount(ClientContext& context, bool ok, int32_t amount) {
    if (!ok || amount <= 0) return;
    const uint32_t money = OwnRole() != nullptr ? OwnRole()->Money : 0;
    if (money < static_cast<uint32_t>(amount)) return BankNote(context, "您的钱不够喔");
    UsePortableBank(context);
    if (MsgSender() != nullptr) SendBankMoneyTransfer(*MsgSender(), 2, amount, BankOf(context).RemitReceiver);
}

void UsePortableBank(ClientContext& context) {
    const BankState& bank = BankOf(context);
    // Zero means the bank was not opened by the portable item, and the requests go out without
    // using one.
    if (bank.PortableBank == 0) return;
    context.OwnCharacter().UseItemAt(3, bank.PortableBankIndex, 0);
}

bool IsPortableBankCarried() {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return false;
    const TRoleBag& bag = role->Bag(3);
    // Clamping keeps the loop inside Places even if Length is negative or too large.
    const int32_t used = std::clamp(bag.Length, 0, TRoleBag::kPlaces);
    for (int32_t i = 0; i < used; ++i) {
        const uint16_t id = bag.Places[static_cast<size_t>(i)].Id();
        if (id == 48012 || id == 48015) return true;
    }
    return false;
}

void ClearPortableBankMark(ClientContext& context) { BankOf(context).PortableBank = 0; }

// True just once per loss: the mark is cleared before the note, so the next call stops at the
// first test. A carried item of either id keeps the bank open.
bool PortableBankBroken(ClientContext& context) {
    if (BankOf(context).PortableBank == 0 || IsPortableBankCarried()) return false;
    ClearPortableBankMark(context);
    BankNote(context, "方便袋随身钱庄已损坏");
    CloseBankWindows(context);
    return true;
}

}  // namespace qc
