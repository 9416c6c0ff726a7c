/*
 * Turns the result byte of server code 26 into a note in the message log and, for some results, a
 * change of client state. The byte picks a row from a 256-row table, so an unlisted value finds an
 * empty row and does nothing. The order in the handler matters: the consigned items are read and
 * removed first, a chat line ends the handling early, then the note is made, and the other effects
 * run last in the switch. The jobs it releases live in the economy module, while bags and money
 * belong to the own role, which is tested for null before use.
 */
#include "features/economy/service_results.h"

#include "core/client_context.h"
#include "core/escort_robber_link.h"
#include "core/services/helper_service.h"
#include "features/economy/economy_module.h"
#include "features/economy/mail_handlers.h"
#include "features/economy/rud_store.h"
#include "net/msg_registry.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "windows/qo_talkform.h"
#include "world/own_status.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc {
namespace {

// Item id that DeleteTickets looks for in bag 3.
constexpr uint16_t kWordLotteryTicket = 40322;
// The note of result 79 names the same amount in its text, so the two must change together.
constexpr uint32_t kWeddingFee = 200;

using E = ServiceEffect;

// The automatic helpers, as the context holds them.
HelperService& Helpers() { return Context().Helper(); }

std::array<ServiceResultRow, 256> BuildServiceResultTable() {
    std::array<ServiceResultRow, 256> t{};
    // Only the text and the effect are given, so withText goes back to false. The loop at the end
    // of the function has to run after these calls.
    auto set = [&t](int n, const char* text, E effect = E::None) { t[static_cast<size_t>(n)] = {text, effect}; };
    set(3, "信件已成功寄给：", E::TextNote);
    set(4, "对方信箱已满,无法寄信给：", E::TextNote);
    set(5, "没有新信件", E::NoNewMail);
    set(7, "钱不够,无法发信");
    set(8, "寄件失败,查无以下玩家：", E::TextNote);
    set(9, "Server空间已满,寄件失败");
    set(10, "已有驿站信件");
    set(11, "您送错地方了", E::WrongPlace);
    set(12, "无法领取", E::ReleaseEscort);
    set(14, "托镖成功", E::ConsignRemove);
    set(15, "托镖失败,对方镖物满", E::HideIfVisibleReleaseEscort);
    set(16, "您没有任何物品", E::HideReleaseEscort);
    set(17, "托镖失败,您的钱不够", E::HideReleaseEscort);
    set(18, "托镖失败,没有这个玩家", E::HideReleaseEscort);
    set(19, "托镖失败,Server储存槽已满", E::HideReleaseEscort);
    set(20, "您的身上已经有打工物品", E::ReleaseEscort);
    set(21, "您送错镖局了", E::ReleaseEscort);
    set(22, "您的押金不够喔", E::HideReleaseEscort);
    set(23, "没有举荐值");
    set(24, "创立组织失败");
    set(25, "非帮主");
    set(26, "非帮众");
    set(27, "组织位阶已满");
    set(28, "钱不够");
    set(29, "不在线上");
    set(31, "订立组规成功");
    set(32, "订立组规失败");
    set(33, "本身的组织位阶不够高");
    set(34, "组织人数满额");
    set(35, "已经是其他组织的成员");
    set(36, "组织领导人不能对自己下脱离");
    set(37, "已经撤销罢免权");
    set(38, "7日内不能加入任何组织");
    set(39, "空间或负重不足", E::StoreReadyAutoWork);
    set(40, "对方未开启参战开关");
    set(41, "等级或原料不够,无法合成", E::ComposeFailed);
    set(42, "可以学习的特殊武功已经满了");
    set(43, "无法学习");
    set(44, "此内功无特殊附属能力");
    set(46, "对方无PK值");
    set(47, "没有这个玩家");
    set(48, "条件不合无法修练内力");
    set(49, "参战人数已满");
    set(50, "导师人数满");
    set(51, "推举导师失败");
    set(52, "设定成为导师");
    set(53, "不再当导师");
    set(54, "此人目前未担任导师");
    set(55, "组织名称已经有人用过");
    set(56, "字花张数已达最大值");
    set(57, "此时刻不可买字花");
    set(58, "字花已过期", E::DeleteTickets);
    set(59, "此期字花尚未开奖");
    set(60, "本字花摊尚在筹备中");
    set(61, "救援成功，被救的玩家已被送到药铺的孙大夫那里");
    set(62, "离商人太远", E::FinishEffect);
    set(63, "掷骰中,没有办法删人");
    set(64, "没有这个组织");
    set(65, "宣战的条件不足");
    set(66, "求援的条件不足");
    set(67, "一日游戏时间只能宣战一次");
    set(68, "组织钱不够", E::StopAutoCompose);
    set(69, "被宣战的组织或在战争中才能求援");
    set(70, "组织战中的宣战者不能求援");
    set(71, "已经设定求援的对象");
    set(72, "双方非同盟的组织");
    set(73, "组织帮主不在线上");
    set(74, "战争中的组织不能向其他组织要求同盟");
    set(75, "只能预约一场婚礼");
    set(76, "已婚者不能预约婚礼");
    set(77, "没有预约任何婚礼或婚礼已经结束,所以就没有礼品");
    set(78, "要有二枚结婚戒指才能预约时间");
    set(79, "进入结婚礼堂缴交礼金200元", E::WeddingFee);
    set(80, "喔喔...我们大辽怕产品被人独占垄断，所以规定每个人能卖的限额只有十件，请等一段时间后再来此做生意");
    set(100, "", E::TextNote);
    set(101, nullptr, E::BattleRescueItem);
    set(102, nullptr, E::ChatLine);
    set(103, "刊登失败");
    // Results 100 and 104-106 carry their whole note.
    set(104, "", E::ComposeSucceeded);
    set(105, "", E::StopAutoCompose);
    set(106, "", E::StopAutoCompose);
    // TextNote alone appends nothing and has no case in the handler's switch. This flag is what
    // makes the handler add the rest of the record, so a new row whose note continues with text
    // from the server must be listed here too.
    for (int n : {3, 4, 8, 100, 104, 105, 106}) t[static_cast<size_t>(n)].withText = true;
    return t;
}

// WrongPlace tests the same member to choose between the two jobs, so a released job must read as
// absent afterwards.
void ReleaseEscortJob(EconomyModule& economy) { economy.EscortJob.reset(); }

}  // namespace

// Does nothing without a dialogue form, so callers need no test of their own. The form is only
// hidden, through the menu handler when there is one and directly otherwise.
void HideNpcDialogue() {
    if (TalkForm() == nullptr) return;
    if (MenuHandler() != nullptr) MenuHandler()->SetFormVisible(TalkForm(), false);
    else TalkForm()->SetVisible(false);
}

const std::array<ServiceResultRow, 256>& ServiceResultTable() {
    // Built on the first call and kept for the rest of the program. The rows point at string
    // literals, so rows and texts may be held by reference.
    static const std::array<ServiceResultRow, 256> table = BuildServiceResultTable();
    return table;
}

void RegisterServiceResultHandlers(MessageRegistry& m) {
    m.Register(26, "Tqo_StageCtrl.HandleServiceResult", HandleServiceResult, RecordShape{1});
}

void HandleServiceResult(ClientContext& context, PayloadReader& r) {
    const uint8_t result = r.Byte();
    // A byte runs from 0 to 255 and the table has 256 rows, so the index needs no range test.
    const ServiceResultRow& row = ServiceResultTable()[result];
    EconomyModule& economy = context.Module<EconomyModule>();
    // Result 14 reads its item before anything shows: a cut record changes nothing.
    if (row.effect == E::ConsignRemove) {
        // The record's order is count, id, variant, item byte, which differs from the argument
        // order of RemoveItems. Separate statements fix the order of the reads; inside one
        // argument list C++ would leave it open. They also run without an own role, so a cut
        // record fails the same way in both cases.
        const uint8_t count = r.Byte();
        const uint16_t itemId = r.UInt16();
        const int16_t variant = r.Int16();
        const uint8_t itemByte = r.Byte();
        if (OwnRole() != nullptr) OwnRole()->RemoveItems(itemId, variant, count, 0, itemByte);
    }
    // The whole rest of the record is the chat line. Returning here keeps it from being read again
    // as the tail of a note.
    if (row.effect == E::ChatLine) {
        context.MessageLog().AddChatLine(r.Rest(), 10);
        return;
    }
    // A null text means no note at all, as for result 101, whose row has only an effect.
    if (row.text != nullptr) {
        ByteString note = row.text;
        if (row.withText) note += r.Rest();
        context.MessageLog().AddNote(note, 0);
    }
    // ConsignRemove and TextNote fall to the default on purpose of the layout above: the first has
    // done its work already and the second needs only the note.
    switch (row.effect) {
    case E::NoNewMail:
        SetMailButtonNewMail(false);
        break;
    case E::WrongPlace:
        HideNpcDialogue();
        // One answer releases one job. When both are held, the escort job goes and the post-office
        // job stays until another result 11 arrives.
        if (economy.EscortJob) ReleaseEscortJob(economy);
        else economy.PostOfficeJob.reset();
        break;
    case E::ReleaseEscort:
        ReleaseEscortJob(economy);
        break;
    case E::HideReleaseEscort:
        HideNpcDialogue();
        ReleaseEscortJob(economy);
        break;
    case E::HideIfVisibleReleaseEscort:
        // Only the hiding depends on the dialogue being visible; the escort job is released either
        // way.
        if (TalkForm() != nullptr && TalkForm()->Visible) HideNpcDialogue();
        ReleaseEscortJob(economy);
        break;
    case E::StoreReadyAutoWork:
        if (RudStore() != nullptr) RudStore()->Ready = 1;
        // The automatic work's kind is its mode: 1 is field work.
        if (OwnStatus().AutoWorkKind == 1) ContinueAutoWork(true);
        break;
    case E::ComposeFailed:
        NpcWindows().Open("life skills", "TRud_ComChooseForm2", {"ClearAutomatic", {}, {}, {}});
        Helpers().StopAutoCompose();
        break;
    case E::StopAutoCompose:
        Helpers().StopAutoCompose();
        break;
    case E::ComposeSucceeded:
        Helpers().CountAutoComposeSuccess();
        break;
    case E::DeleteTickets:
        if (OwnRole() != nullptr) {
            TRoleBag& bag = OwnRole()->Bag(3);
            for (int32_t i = 0; i < TRoleBag::kPlaces; ++i) {
                const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
                // Tickets are matched by id and by an entry state of 0, so a ticket in any other
                // state stays in the bag.
                if (e.Id() == kWordLotteryTicket && e.EntryState() == 0) OwnRole()->DeleteEntryAt(3, i);
            }
        }
        break;
    case E::FinishEffect:
        context.Scene().FinishEffect();
        break;
    case E::WeddingFee:
        // The comparison comes before the subtraction so that the unsigned fee is not taken from a
        // smaller sum: 350 leaves 150, while 200 and 120 both leave 0.
        if (OwnRole() != nullptr) OwnRole()->Money = OwnRole()->Money > kWeddingFee ? OwnRole()->Money - kWeddingFee : 0;
        break;
    case E::BattleRescueItem:
        // The mark is a callable that may be unset, so it is tested before it is called.
        if (EscortRobberMark()) EscortRobberMark()();
        break;
    default:
        break;
    }
}

}  // namespace qc
