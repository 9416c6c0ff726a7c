/*
 * Drives the escort agency's services from the NPC's menu to the network. InstallEscortOpeners
 * registers the entry point, which makes or reuses the one record in EconomyModule::EscortJob and
 * starts an operation on it. Consigning runs as a chain of questions: ConsignItem, where needed
 * AmountEntered, then AskFee, FeeAnswered, NameEntered and SendConsignment. The player may take
 * any time between them, so the steps that work on the record fetch it again and stop when it is
 * gone. Dropping the record also closes its windows.
 */
#include "features/economy/vy_bodyguard.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "features/economy/economy_items.h"
#include "features/economy/economy_module.h"
#include "features/economy/service_results.h"
#include "features/economy/vy_bodyguard_forms.h"
#include "features/economy/vy_bodyguard_list.h"
#include "net/out_codes_050_088.h"
#include "net/qo_msgsender.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_talkform.h"
#include "windows/qo_textinputform.h"
#include "world/battle_experience.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr int32_t kValuableCombat = 100000;
constexpr uint32_t kValuableFame = 100;
constexpr uint32_t kValuableJianghu = 100;
constexpr int32_t kEscortBossNpc = 39009;
// The number collected is stored in the record as a uint8_t, so a longer list would wrap the
// amount: 256 would become 0.
constexpr size_t kMostConsigned = 255;

bool InEscortRanges(uint16_t id, std::initializer_list<std::pair<uint16_t, uint16_t>> ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [id](const auto& r) { return id >= r.first && id <= r.second; });
}

void EscortNote(ClientContext& context, const char* text) { context.MessageLog().AddNote(text, 0); }

// Walks the used places of bag 3, then bag 5, until `take` answers true.
template <typename Take>
bool WalkJobBags(const Tqo_Role& role, Take take) {
    // Bag 3 is searched whole before bag 5, and a callback that answers true stops both, so the
    // first match in that order wins. Length is clamped since it bounds the index into Places.
    for (int bag : {3, 5}) {
        const TRoleBag& b = role.Bag(bag);
        const int32_t used = std::clamp(b.Length, 0, TRoleBag::kPlaces);
        for (int32_t i = 0; i < used; ++i) {
            const TRoleItem& e = b.Places[static_cast<size_t>(i)];
            if (e.ItemId != 0 && take(e)) return true;
        }
    }
    return false;
}

std::unique_ptr<TVy_BodyGaurdHandle>& EscortSlot(ClientContext& context) {
    return context.Module<EconomyModule>().EscortJob;
}

// The opener forbids the inventory when consigning starts. A path that leaves the chain has to
// allow it again, or the panel stays locked; FeeAnswered, NameEntered and CloseEscortService do
// so.
void AllowInventory(bool allowed) { CommandPanel().CanOpenInventory = allowed ? 1 : 0; }

void ShowModal(Tqo_GrBasic* window) {
    if (MenuHandler() == nullptr) return;
    if (!MenuHandler()->IsRegistered(window)) MenuHandler()->AddForm(window);
    MenuHandler()->SetFormVisible(window, true);
    MenuHandler()->SetFocus(window);
    MenuHandler()->SetModal(true, window);
}

void LeaveModal(Tqo_GrBasic* window) {
    if (window != nullptr && MenuHandler() != nullptr) MenuHandler()->SetModal(false, window);
}

// The agency's boss asks; the answer comes back by its index.
void AskEscortBoss(ClientContext& context, int32_t npc, const ByteString& text, const std::vector<ByteString>& answers,
                   std::function<void(ClientContext&, int32_t)> chosen) {
    // The answer arrives after this function has returned, so the closure holds its own copy of
    // the callback and a pointer to the context instead of references to the parameters.
    ClientContext* ctx = &context;
    context.Windows().ShowNpcQuestion("镖局老板", npc, text, false, answers,
                                      [ctx, chosen](int32_t choice) { chosen(*ctx, choice); });
}

TVy_BodyGaurdHandle& EscortRecord(ClientContext& context, uint8_t mode, bool fresh) {
    std::unique_ptr<TVy_BodyGaurdHandle>& job = context.Module<EconomyModule>().EscortJob;
    // Mode is stored only in a new record; a reused one keeps the mode it has. With fresh set, the
    // assignment destroys the old record, and its destructor closes its windows.
    if (!job || fresh) {
        job = std::make_unique<TVy_BodyGaurdHandle>();
        job->Mode = mode;
    }
    return *job;
}

}  // namespace

// Both ends of a range belong to it. From 47001 to 47163 the first three lists cover each id once
// with no gap, so 47072 is Goods, 47073 Letter and 47085 Goods again, and the order of the tests
// does not matter. 51321, which ValuableEscortState looks for, lies just past 51320 and is
// therefore None.
EscortWork EscortWorkClass(uint16_t id) {
    if (InEscortRanges(id, {{47001, 47036}, {47091, 47114}, {47163, 47163}})) return EscortWork::Parcel;
    if (InEscortRanges(id, {{47037, 47072}, {47085, 47090}, {47115, 47138}, {47147, 47161}})) return EscortWork::Goods;
    if (InEscortRanges(id, {{47073, 47084}, {47139, 47146}, {47162, 47162}})) return EscortWork::Letter;
    if (InEscortRanges(id, {{51019, 51054}, {51204, 51209}, {51283, 51320}, {51501, 51501}})) return EscortWork::Protection;
    return EscortWork::None;
}

// The division drops the remainder and 100 is the floor: a price of 1500 gives 75 and so costs
// 100, 2019 still costs 100, and 2020 costs 101.
int32_t EscortFeePerPiece(int32_t tablePrice) { return std::max(100, tablePrice / 20); }

// Gives 2 or 1 for whichever of the two ids is met first, or 0 for neither. A role that carries
// both is judged by the earlier place, with bag 3 before bag 5.
int32_t ValuableEscortState(const Tqo_Role& role) {
    int32_t state = 0;
    WalkJobBags(role, [&state](const TRoleItem& e) {
        if (e.Id() == 50522) state = 2;
        else if (e.Id() == 51321) state = 1;
        return state != 0;
    });
    return state;
}

// Letters are passed over, so a role that carries only letters counts as having no agency work.
// The output is written only when the answer is true.
bool FindAgencyWorkItem(const Tqo_Role& role, TJobWorkItem& found) {
    return WalkJobBags(role, [&found](const TRoleItem& e) {
        const EscortWork w = EscortWorkClass(e.Id());
        if (w == EscortWork::None || w == EscortWork::Letter) return false;
        found = TJobWorkItem{e.Id(), static_cast<uint16_t>(e.Variant), e.Durability};
        return true;
    });
}

// The three limits are inclusive: 100000 experience passes and 99999 does not. The first failed
// test writes its note and ends the check, so at most one note appears. Of the escort states only
// 1 refuses; 0 and 2 go through.
bool CheckValuableEscort(ClientContext& context) {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return false;
    if (BattleExperience(*role) < kValuableCombat) {
        EscortNote(context, "实战经验不足100000,无法运送贵重镖");
        return false;
    }
    if (role->Attr61 < kValuableFame) {
        EscortNote(context, "名声不足100,无法运送贵重镖");
        return false;
    }
    if (role->Attr68 < kValuableJianghu) {
        EscortNote(context, "江湖历练不足100,无法运送贵重镖");
        return false;
    }
    if (ValuableEscortState(*role) == 1) {
        EscortNote(context, "目前没有贵重镖可供运送...");
        return false;
    }
    return true;
}

void HandInWorkItem(ClientContext& context) {
    std::unique_ptr<TVy_BodyGaurdHandle>& job = context.Module<EconomyModule>().EscortJob;
    if (!job) return;
    TJobWorkItem found;
    // Without a role or a work item the record is dropped, because the service has nothing to go
    // on with. After a successful search it stays, with WorkItem naming what was sent.
    if (OwnRole() == nullptr || !FindAgencyWorkItem(*OwnRole(), found)) {
        EscortNote(context, "您的身上没有打工物品");
        job.reset();
        return;
    }
    job->WorkItem = found;
    if (MsgSender() != nullptr) SendBodyguardWorkItem(*MsgSender(), found.ItemId, found.Variant, found.ItemByte);
}

TVy_BodyGaurdHandle::~TVy_BodyGaurdHandle() {
    // A record may be freed from its own window's click: the windows go at the end of the tick.
    LeaveModal(ConsignForm);
    LeaveModal(GoodsForm);
    LeaveModal(JobsForm);
    CloseAndFreeLater(ConsignForm);
    CloseAndFreeLater(GoodsForm);
    CloseAndFreeLater(JobsForm);
}

// ---- consigning -----------------------------------------------------------------------

void OpenConsignWindow(ClientContext& context) {
    TVy_BodyGaurdHandle* record = EscortSlot(context).get();
    if (record == nullptr) return;
    record->ConsignList.clear();
    if (record->ConsignForm == nullptr) record->ConsignForm = new TVy_BodyGaurdItemForm();
    record->ConsignForm->UpdateScrollBar();
    ShowModal(record->ConsignForm);
    HideNpcDialogue();
}

void InsertConsignEntry(std::vector<TJobWorkItem>& list, const TJobWorkItem& entry) {
    if (list.empty()) return list.push_back(entry);
    // Only the front is kept the lowest; the rest is unsorted. Bytes 20, 40, 20, 10 end as [10,
    // 20, 20, 40]: an entry equal to the front goes right behind it, which keeps that run together
    // for SendConsignment.
    const auto at = list.front().ItemByte > entry.ItemByte ? list.begin() : list.begin() + 1;
    list.insert(at, entry);
}

int32_t CollectSameItems(TVy_BodyGaurdHandle& record, const Tqo_Role& role, int32_t bag, uint16_t itemId,
                         uint16_t variant) {
    const TRoleBag& b = role.Bag(bag);
    const int32_t used = std::clamp(b.Length, 0, TRoleBag::kPlaces);
    for (int32_t i = 0; i < used && record.ConsignList.size() < kMostConsigned; ++i) {
        const TRoleItem& e = b.Places[static_cast<size_t>(i)];
        if (e.ItemId != 0 && e.Id() == itemId && static_cast<uint16_t>(e.Variant) == variant)
            InsertConsignEntry(record.ConsignList, {e.Id(), static_cast<uint16_t>(e.Variant), e.Durability});
    }
    // This is the length of the whole list, which equals the number of matches only because
    // ConsignItem clears it before the call.
    return static_cast<int32_t>(record.ConsignList.size());
}

void ConsignItem(ClientContext& context, int32_t bag, uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    TVy_BodyGaurdHandle* record = EscortSlot(context).get();
    if (record == nullptr) return;
    record->ConsignList.clear();
    if (!CanTransferItem(itemId, 0)) return EscortNote(context, "此物品不可托送");
    record->Picked = {itemId, variant, itemByte};
    if (context.Mall().RejectActivatedItem(itemId, static_cast<int16_t>(variant), itemByte)) return;
    // Only mode 2 asks for a quantity. In other modes a single piece, the clicked one, goes
    // straight on to the fee.
    if (record->ConsignMode != 2) {
        record->Amount = 1;
        record->ConsignList.push_back(record->Picked);
        return AskFee(context, itemId);
    }
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    const int32_t count = CollectSameItems(*record, *role, bag, itemId, variant);
    record->Amount = static_cast<uint8_t>(count);
    const ByteString caption =
        "请输入要托" + EconomyItemName(itemId) + "的数量" + "1-" + std::to_string(count);
    ClientContext* ctx = &context;
    Required(TextInputForm()).PromptNumber(caption, 0, [ctx](bool ok, int32_t n) { AmountEntered(*ctx, ok, n); });
}

void AmountEntered(ClientContext& context, bool ok, int32_t n) {
    TVy_BodyGaurdHandle* record = EscortSlot(context).get();
    if (record == nullptr) return;
    if (record->ConsignForm != nullptr) ShowModal(record->ConsignForm);
    if (!ok) return record->ConsignList.clear();
    // Zero or less stops here with the window left open, and the next pick starts a new list.
    // Otherwise the amount can only go down: with 12 collected, 5 gives 5 and 40 leaves 12.
    if (n <= 0) return;
    if (n < record->Amount) record->Amount = static_cast<uint8_t>(n);
    AskFee(context, record->Picked.ItemId);
}

void AskFee(ClientContext& context, uint16_t itemId) {
    TVy_BodyGaurdHandle* record = EscortSlot(context).get();
    if (record == nullptr) return;
    // A table price of 5000 makes 250 a piece and 3000 for 12 pieces; exactly 3000 is enough. The
    // product is taken in 64 bits so that a high price times 255 cannot overflow.
    const int64_t total = int64_t{EscortFeePerPiece(EconomyItem(itemId).Price)} * record->Amount;
    const int64_t money = OwnRole() != nullptr ? int64_t{OwnRole()->Money} : 0;
    if (money < total) return EscortNote(context, "您的钱不够喔");
    // The window goes only once the money suffices, so after the refusal above the player can
    // still pick another item. The record and its list stay for the sending.
    LeaveModal(record->ConsignForm);
    CloseAndFreeLater(record->ConsignForm);
    AskEscortBoss(context, kEscortBossNpc, "总共要" + std::to_string(total) + "元" + "请问您愿意托镖吗?", {"是", "否"},
                  FeeAnswered);
}

void FeeAnswered(ClientContext& context, int32_t choice) {
    if (choice == 0) {
        ClientContext* ctx = &context;
        if (!context.TextPrompt().IsOpen())
            context.TextPrompt().Prompt(0, "请输入对方姓名",
                                        [ctx](bool ok, const ByteString& name) { NameEntered(*ctx, ok, name); });
        HideNpcDialogue();
        return;
    }
    AllowInventory(true);
    HideNpcDialogue();
    EscortSlot(context).reset();
}

void NameEntered(ClientContext& context, bool ok, const ByteString& name) {
    AllowInventory(true);
    if (ok) return SendConsignment(context, name);
    EscortSlot(context).reset();
}

void SendConsignment(ClientContext& context, const ByteString& name) {
    std::unique_ptr<TVy_BodyGaurdHandle>& slot = EscortSlot(context);
    if (!slot) return;
    if (name.empty()) {
        EscortNote(context, "姓名不可为空白");
        return slot.reset();
    }
    if (slot->ConsignList.empty()) return slot.reset();
    if (TalkForm() != nullptr && TalkForm()->Visible) HideNpcDialogue();
    const std::vector<TJobWorkItem>& list = slot->ConsignList;
    // The list may hold more entries than the player asked for, so only the first Amount are sent,
    // one request for each run of equal bytes. With [10, 20, 20, 40] and an amount of 3 there are
    // two requests: 10 with 1 piece and 20 with 2.
    const size_t end = std::min<size_t>(slot->Amount, list.size());
    for (size_t start = 0; start < end;) {
        size_t next = start + 1;
        while (next < end && list[next].ItemByte == list[start].ItemByte) ++next;
        if (MsgSender() != nullptr)
            SendBodyguardHire(*MsgSender(), name, list[start].ItemId, list[start].Variant, list[start].ItemByte,
                              static_cast<int64_t>(next - start));
        start = next;
    }
    // This may free the record that list refers to, so it comes after the loop.
    CloseEscortService(context);
}

// ---- goods and work -------------------------------------------------------------------

void RequestGoods(ClientContext& context) {
    TVy_BodyGaurdHandle* record = EscortSlot(context).get();
    if (MsgSender() != nullptr) SendBodyguardDismiss(*MsgSender());
    if (record != nullptr) record->Mode = 2;
}

void ShowEscortGoods(ClientContext& context) {
    TVy_BodyGaurdHandle* record = EscortSlot(context).get();
    if (record == nullptr) return;
    // The old window is only scheduled to go, so for the rest of the tick both exist; it gives up
    // the modal mode before the new one takes it.
    LeaveModal(record->GoodsForm);
    CloseAndFreeLater(record->GoodsForm);
    auto* form = new TVy_BodyGaurdReciveObjForm();
    record->GoodsForm = form;
    form->Hint = true;
    form->List->ClearItems();
    for (const ByteString& line : record->GoodsLines) form->List->AddLine(line);
    HideNpcDialogue();
    ShowModal(form);
}

void OfferJobs(ClientContext& context) {
    TJobWorkItem found;
    if (OwnRole() != nullptr && FindAgencyWorkItem(*OwnRole(), found)) {
        EscortNote(context, "您的身上已经有打工物品");
        return CloseEscortService(context);
    }
    AskEscortBoss(context, -1, "请问您要从事甚么类型的工作", {"镖局包裹", "镖局镖车", "镖局护卫", "取消"}, JobMenuChosen);
}

void JobMenuChosen(ClientContext& context, int32_t choice) {
    if (choice == 4) return HideNpcDialogue();
    TVy_BodyGaurdHandle* record = EscortSlot(context).get();
    if (record == nullptr || choice < 0 || choice > 2) return;
    // Answers 0, 1 and 2 become the job kinds 2, 3 and 4, kept in the record and sent as the
    // command.
    record->JobKind = static_cast<uint8_t>(choice + 2);
    if (MsgSender() != nullptr) SendBodyguardCommand(*MsgSender(), record->JobKind);
}

void OfferValuableJobs(ClientContext& context) {
    TJobWorkItem found;
    if (OwnRole() != nullptr && FindAgencyWorkItem(*OwnRole(), found)) return EscortNote(context, "您的身上已经有打工物品");
    AskEscortBoss(context, -1, "请问您要从事甚么类型的工作", {"镖局镖车", "镖局护卫", "取消"}, ValuableJobMenuChosen);
}

void ValuableJobMenuChosen(ClientContext& context, int32_t choice) {
    std::unique_ptr<TVy_BodyGaurdHandle>& slot = EscortSlot(context);
    if (!slot) return;
    if (choice == 2) return slot.reset();
    if (choice != 0 && choice != 1) return;
    // The kinds run against the menu's order here: the first answer is 6 and the second 5.
    slot->JobKind = choice == 0 ? 6 : 5;
    if (MsgSender() != nullptr) SendBodyguardCommand(*MsgSender(), slot->JobKind);
}

void ShowEscortJobs(ClientContext& context) {
    TVy_BodyGaurdHandle* record = EscortSlot(context).get();
    if (record == nullptr) return;
    LeaveModal(record->JobsForm);
    CloseAndFreeLater(record->JobsForm);
    auto* form = new TVy_BodyGaurdListCanSendForm();
    record->JobsForm = form;
    for (const ByteString& line : record->JobLines) form->List->AddLine(line);
    HideNpcDialogue();
    ShowModal(form);
}

// The inventory is allowed even when no record exists. A record with a mode from 1 to 3 is
// dropped; with another mode it stays, along with its windows, so a call does not always end the
// service.
void CloseEscortService(ClientContext& context) {
    std::unique_ptr<TVy_BodyGaurdHandle>& slot = EscortSlot(context);
    AllowInventory(true);
    if (!slot) return;
    if (slot->GoodsForm != nullptr) slot->GoodsForm->Hint = false;
    // The record's windows go with it (at the end of the tick).
    if (slot->Mode >= 1 && slot->Mode <= 3) slot.reset();
}

void InstallEscortOpeners(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    ClientContext* ctx = &context;
    NpcServiceWindows::Opener o;
    o.exists = [ctx] { return ctx->Module<EconomyModule>().EscortJob != nullptr; };
    o.open = [ctx](const NpcWindowCall& call) {
        const uint8_t mode = static_cast<uint8_t>(call.values.empty() ? 0 : call.values.front());
        if (call.operation == "AskValuableWorkKind") {
            // The valuable work always starts a new record.
            EscortRecord(*ctx, mode, true);
            if (CheckValuableEscort(*ctx)) OfferValuableJobs(*ctx);
            return;
        }
        // The record comes first because HandInWorkItem and OpenConsignWindow return at once
        // without one. An operation with a name not tested below leaves just the record behind.
        EscortRecord(*ctx, mode, false);
        if (call.operation == "DeliverWorkGoods") {
            HandInWorkItem(*ctx);
        } else if (call.operation == "OpenItemWindow" || call.operation == "OpenConsignWindow") {
            // The portable escort menu names the agency's two services by what they do.
            AllowInventory(false);
            OpenConsignWindow(*ctx);
        } else if (call.operation == "Dismiss" || call.operation == "AskConsignedItems") {
            RequestGoods(*ctx);
        } else if (call.operation == "AskWorkKind") {
            OfferJobs(*ctx);
        }
    };
    scene->NpcWindows().Register("TVy_BodyGaurdHandle", std::move(o));
}

}  // namespace qc
