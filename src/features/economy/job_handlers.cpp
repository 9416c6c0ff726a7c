/*
 * Turns the server's job messages into changes to the held jobs, the own role and the message log.
 * The escort and post-office records live in EconomyModule and must exist before a list arrives,
 * since the list handlers fill a record but do not create one. Lists are stored as data and as
 * display lines, and then the window is shown. Granted items and money go straight to the role,
 * and the reward message takes back the work items and ends both jobs.
 */
#include "features/economy/job_handlers.h"

#include <string>

#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "features/economy/economy_items.h"
#include "features/economy/economy_module.h"
#include "features/economy/vy_bodyguard.h"
#include "features/economy/vy_postoffice.h"
#include "net/msg_registry.h"
#include "ui/menu_handler.h"
#include "windows/qo_talkform.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Both widths count bytes of a ByteString, not characters.
constexpr size_t kSenderShown = 10;
constexpr size_t kGoodsNameWidth = 25;

EconomyModule& JobsOf(ClientContext& context) { return context.Module<EconomyModule>(); }

void JobNote(ClientContext& context, const ByteString& text) { context.MessageLog().AddNote(text, 0); }

void HideTalkBoxForJob() {
    if (TalkForm() == nullptr) return;
    // The menu handler is preferred for hiding the talk box; the form is hidden directly only when
    // there is no handler.
    if (MenuHandler() != nullptr) MenuHandler()->SetFormVisible(TalkForm(), false);
    else TalkForm()->SetVisible(false);
}

// Takes whole 4-byte values until fewer than four bytes are left: a rest of 10 bytes gives two
// rewards and leaves 2 bytes unread.
std::vector<int32_t> ReadRewards(PayloadReader& r) {
    std::vector<int32_t> rewards;
    while (r.Remaining() >= 4) rewards.push_back(r.Int32());
    return rewards;
}

// Keeps the order, so line i of a job window always describes reward i.
std::vector<ByteString> RewardLines(const std::vector<int32_t>& rewards) {
    std::vector<ByteString> lines;
    lines.reserve(rewards.size());
    for (int32_t reward : rewards) lines.push_back(JobRewardLine(reward));
    return lines;
}

// The note shows the record's Description, whereas the goods list shows the item's name.
ByteString WorkItemText(uint16_t itemId) { return "获得打工物品" + ByteString(EconomyItem(itemId).Description.Str()); }

}  // namespace

ByteString JobRewardLine(int32_t reward) {
    // The test is on the value, not on the number of digits: 1000 still gets the blank, giving "报酬
    // 1000 元的工作", while 1001 gives "报酬1001 元的工作".
    return ByteString("报酬") + (reward < 1001 ? " " : "") + std::to_string(reward) + " " + "元的工作";
}

void RegisterJobHandlers(MessageRegistry& m) {
    // The lengths are the sums of what the handlers read: 71 takes 2+2+1 bytes, 72 three times 4,
    // 74 takes 4+2+3+4 and 76 takes 2+2+1+4. Messages 73 and 75 carry a varying number of entries
    // and so have no fixed shape. A field added to a handler must be added to its sum.
    m.Register(71, "Tqo_StageCtrl.HandleWorkRewardItem", HandleWorkRewardItem, RecordShape{5});
    m.Register(72, "Tqo_StageCtrl.HandleQuestReward", HandleQuestReward, RecordShape{12});
    m.Register(73, "Tqo_StageCtrl.HandleEscortGoodsList", HandleEscortGoodsList);
    m.Register(74, "Tqo_StageCtrl.HandleEscortConsigned", HandleEscortConsigned, RecordShape{13});
    m.Register(75, "Tqo_StageCtrl.HandleItemClaimed", HandleItemClaimed);
    m.Register(76, "Tqo_StageCtrl.HandleWorkItemGranted", HandleWorkItemGranted, RecordShape{9});
    m.Register(77, "Tqo_StageCtrl.HandleEscortJobList", HandleEscortJobList, RecordShape{1});
}

void HandleEscortJobList(ClientContext& context, PayloadReader& r) {
    const uint8_t kind = r.Byte();
    EconomyModule& economy = JobsOf(context);
    if (kind == 1) {
        // The job object is made by the NPC's service before it asks; an answer nobody
        // asked for has nowhere to go.
        if (!economy.PostOfficeJob) return;
        TVy_PostOfficeHandle& job = *economy.PostOfficeJob;
        job.Rewards = ReadRewards(r);
        job.JobLines = RewardLines(job.Rewards);
        return ShowPostOfficeJobs(context);
    }
    // Kinds 2 to 6 share the one escort record; any other kind, or a list that comes while no
    // escort job is held, is ignored.
    if (kind < 2 || kind > 6 || !economy.EscortJob) return;
    TVy_BodyGaurdHandle& job = *economy.EscortJob;
    job.Rewards = ReadRewards(r);
    job.JobLines = RewardLines(job.Rewards);
    ShowEscortJobs(context);
}

void HandleEscortGoodsList(ClientContext& context, PayloadReader& r) {
    EconomyModule& economy = JobsOf(context);
    if (!economy.EscortJob) return;
    TVy_BodyGaurdHandle& job = *economy.EscortJob;
    // The held goods become this list's entries, line for line.
    job.GoodsLines.clear();
    // Cleared together with the lines, because entry i of ReceivedGoods belongs to line i of
    // GoodsLines. An empty message thus leaves both empty and still shows the window.
    job.ReceivedGoods.clear();
    while (!r.AtEnd()) {
        const uint8_t n = r.Byte();
        const ByteString sender = r.Bytes(n);
        const uint16_t itemId = r.UInt16();
        const uint16_t variant = r.UInt16();
        const uint8_t itemByte = r.Byte();
        // The entry is put together again with the low byte first: item id 48012 is 0xBB8C and is
        // stored as 8C, then BB. A sender of 3 bytes makes an entry of 1+3+5 = 9 bytes.
        ByteString entry(1, static_cast<char>(n));
        entry += sender;
        entry += static_cast<char>(itemId & 0xFF);
        entry += static_cast<char>(itemId >> 8);
        entry += static_cast<char>(variant & 0xFF);
        entry += static_cast<char>(variant >> 8);
        entry += static_cast<char>(itemByte);
        job.ReceivedGoods.push_back(entry);
        ByteString line = EconomyItemName(itemId);
        // Shorter names are filled up to 25 bytes so that the senders line up; a longer name is
        // not cut and pushes its sender to the right.
        if (line.size() < kGoodsNameWidth) line.append(kGoodsNameWidth - line.size(), ' ');
        // Only the displayed line is shortened: a sender of 10 bytes is shown whole, one of 11 as
        // its first 10 and "..". The stored entry keeps the full name.
        line += sender.size() > kSenderShown ? sender.substr(0, kSenderShown) + ".." : sender;
        job.GoodsLines.push_back(line);
    }
    job.State = 1;
    ShowEscortGoods(context);
}

void HandleEscortConsigned(ClientContext& context, PayloadReader& r) {
    const int32_t player = r.Int32();
    const uint16_t goods = r.UInt16();
    // These three bytes are not used, but they must be passed over for the money to be read from
    // offset 9.
    r.Skip(3);
    const uint32_t money = r.UInt32();
    // The balance is set before the returns below, so it is also updated when no note is written.
    if (OwnRole() != nullptr) OwnRole()->Money = money;
    if (goods == 0) return;
    ByteString name;
    if (!context.World().PlayerName(player, name)) return;
    ByteString own;
    // Goods sent by the player's own character are not announced; the two are compared by name,
    // not by id.
    if (OwnRole() != nullptr && context.World().PlayerName(OwnRole()->CharacterId, own) && own == name) return;
    JobNote(context, name + "托镖给您");
}

void HandleWorkRewardItem(ClientContext& context, PayloadReader& r) {
    const uint16_t itemId = r.UInt16();
    const uint16_t variant = r.UInt16();
    const uint8_t itemByte = r.Byte();
    // The variant is read unsigned and handed on as the same 16 bits with a sign, so 65535 becomes
    // -1.
    if (OwnRole() != nullptr) OwnRole()->AddItem(itemId, static_cast<int16_t>(variant), itemByte, 0);
    JobNote(context, WorkItemText(itemId));
}

void HandleWorkItemGranted(ClientContext& context, PayloadReader& r) {
    const uint16_t itemId = r.UInt16();
    const uint16_t variant = r.UInt16();
    const uint8_t itemByte = r.Byte();
    const uint32_t money = r.UInt32();
    if (OwnRole() != nullptr) {
        OwnRole()->AddItem(itemId, static_cast<int16_t>(variant), itemByte, 0);
        OwnRole()->Money = money;
    }
    // Frees the escort record, whose windows go with it; a post-office job is left as it is.
    // HandleWorkRewardItem adds an item too, but touches neither money nor jobs.
    JobsOf(context).EscortJob.reset();
    JobNote(context, WorkItemText(itemId));
}

void HandleItemClaimed(ClientContext& context, PayloadReader& r) {
    // Each entry takes 2+2+1 bytes; a shorter rest is ignored. The note below appears once per
    // message, however many items came.
    while (r.Remaining() >= 5) {
        const uint16_t itemId = r.UInt16();
        const uint16_t variant = r.UInt16();
        const uint8_t itemByte = r.Byte();
        if (OwnRole() != nullptr) OwnRole()->AddItem(itemId, static_cast<int16_t>(variant), itemByte, 0);
    }
    JobNote(context, "您已成功领取物品");
}

void HandleQuestReward(ClientContext& context, PayloadReader& r) {
    const uint32_t money = r.UInt32();
    const uint32_t experience = r.UInt32();
    const uint32_t fame = r.UInt32();
    HideTalkBoxForJob();
    EconomyModule& economy = JobsOf(context);
    Tqo_Role* role = OwnRole();
    auto dropWorkItem = [role](const TJobWorkItem& w) {
        if (role != nullptr) role->RemoveItem(w.ItemId, static_cast<int16_t>(w.Variant), w.ItemByte, 0);
    };
    if (economy.EscortJob) {
        // The work item is stored inside the job record, so it has to leave the bag before reset()
        // destroys that record.
        dropWorkItem(economy.EscortJob->WorkItem);
        economy.EscortJob.reset();
    }
    if (economy.PostOfficeJob) {
        dropWorkItem(economy.PostOfficeJob->WorkItem);
        economy.PostOfficeJob.reset();
    }
    // Without an own role the jobs have still been ended above; just the notes and the new totals
    // are left out.
    if (role == nullptr) return;
    // The money gain wraps as the 32-bit value it is; experience and fame are unsigned and
    // may drop, so their differences are taken in 64 bits and show as negative numbers.
    const auto moneyGain = static_cast<int32_t>(money - role->Money);
    const int64_t experienceGain = static_cast<int64_t>(experience) - static_cast<int64_t>(role->Attr68);
    const int64_t fameGain = static_cast<int64_t>(fame) - static_cast<int64_t>(role->Attr61);
    JobNote(context, "获得金钱" + std::to_string(moneyGain));
    JobNote(context, "获得江湖历练" + std::to_string(experienceGain));
    JobNote(context, "获得名声" + std::to_string(fameGain));
    // The totals are stored last because the gains are the new values minus the role's old ones;
    // stored earlier, each note would show 0.
    role->Money = money;
    role->Attr68 = experience;
    role->Attr61 = fame;
}

}  // namespace qc
