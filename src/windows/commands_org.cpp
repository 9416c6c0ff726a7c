/*
 * Carries out the organisation commands 5000 to 5028 and the name and confirmation steps for
 * members of a sect. RunOrgCommand tests the player's rank, membership, fame or waiting time, then
 * sends a request, opens a window, or opens a prompt whose answer arrives later in Tqo_OrgManager
 * or in one of the answer functions below. Nothing waits for a reply: a step that needs an earlier
 * choice finds it in OrgCommands(), where SectMemberId is kept between two sect prompts. The
 * views, the news and the headquarters layout share one time stamp, so a request of one kind also
 * delays the others. Refusals are either a note of kind 0 or silent.
 */
#include "windows/commands_org.h"

#include <string_view>
#include <utility>

#include "base/game_tick.h"
#include "base/gbk_cut.h"
#include "base/packers.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/holy_beast_link.h"
#include "core/stage_session.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_128_146.h"
#include "net/out_codes_147_148.h"
#include "net/out_codes_161_199.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/qo_cursor.h"
#include "windows/command_daily.h"
#include "windows/command_gates.h"
#include "windows/qo_commandform.h"
#include "windows/qo_controlform.h"
#include "windows/qo_orgforms.h"
#include "windows/qo_textinputform.h"
#include "world/own_status.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {

namespace {

// The gaps after the last organisation request: the rules view waits longest, the
// headquarters layout a little more than the views and the news.
constexpr uint32_t kRulesGapMs = 5000;
// Tested with "less than": 999 ms after the last request is refused, 1000 ms passes.
constexpr uint32_t kViewGapMs = 1000;
// Tested with "at most", unlike the other two gaps: 2000 ms is still refused, 2001 ms passes.
constexpr uint32_t kLayoutGapMs = 2000;  // more than this many ms
// 200 hours of the online-time counter (75 s a unit).
constexpr int32_t kRecallOnlineUnits = 9600;
constexpr int32_t kLayoutCursor = 65;
constexpr const char* kLayoutCursorFile = "cursor\\cur40_02.ani";
constexpr int32_t kHeadquartersSceneMode = 6;
// The one map outside the 96xx and 97xx headquarters maps on which command 5025 answers.
constexpr int32_t kSeaDepotMap = 2885;

void OrgNote(ClientContext& context, const char* text) { context.MessageLog().AddNote(text, 0); }
void OrgNote(ClientContext& context, const ByteString& text) { context.MessageLog().AddNote(text, 0); }

int32_t OrgOwnId(ClientContext& context) { return context.OwnCharacter().OwnId(); }
// 0 stands for no organisation, and also for an own role that does not exist yet; IsOrgMember
// rests on this.
uint16_t OwnOrgId() { return OwnRole() != nullptr ? OwnRole()->GetOrgId() : 0; }
bool IsOrgMember() { return OwnOrgId() != 0; }
// Gives -1 while there is no organisation manager, so both the leader test (rank 1) and the
// officer test (ranks 1 to 4) fail then.
int32_t OwnOrgRank(ClientContext& context) {
    return OrgManager() != nullptr ? OrgManager()->GetOwnRank(OrgOwnId(context), OwnOrgId()) : -1;
}
// The lower bound matters: 0 and -1 are no officer places and must not pass as better than rank 1.
bool IsOrgOfficer(int32_t rank) { return rank >= 1 && rank <= 4; }
uint32_t OwnOrgFame() { return OwnRole() != nullptr ? OwnRole()->Attr61 : 0; }
ByteString OwnOrgName() { return OrgManager() != nullptr ? OrgManager()->NameOf(OwnOrgId()) : ByteString(); }

// The stamp lives in the panel while it exists (it starts with the panel's creation).
uint32_t& OrgStamp() {
    // Returned by reference so that OrgStampNow writes to the same place that OrgStampWithin
    // reads. Without a panel the stamp in OrgCommands() stands in.
    if (CommandForm() != nullptr) return CommandForm()->LastOrganisationTick;
    return OrgCommands().Stamp;
}
bool OrgStampWithin(uint32_t gapMs) { return TickNow() - OrgStamp() < gapMs; }
void OrgStampNow() { OrgStamp() = TickNow(); }

// Cuts bytes up to 0x20 from both ends. The cast to uint8_t is needed because GBK lead bytes start
// at 0x81 and would be negative in a signed char, so they would be cut as blanks. GBK second bytes
// start at 0x40 and are never taken for one. "  ab " gives b = 2 and e = 4, hence "ab"; a text of
// blanks alone gives an empty one.
ByteString TrimOrgName(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<uint8_t>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<uint8_t>(s[e - 1]) <= 0x20) --e;
    return ByteString(s.substr(b, e - b));
}

Tqo_MsgSender* OrgSender() { return MsgSender(); }

// The answer comes long after this call has returned, so the lambda keeps only the member pointer
// and fetches the manager and the context anew. If the manager is gone by then, the answer is
// dropped.
void PromptOrgText(const char* caption, void (Tqo_OrgManager::*answer)(ClientContext&, bool, const ByteString&)) {
    if (TextInputForm() == nullptr) return;
    TextInputForm()->PromptText(caption, [answer](bool ok, const ByteString& text) {
        if (OrgManager() != nullptr) (OrgManager()->*answer)(Context(), ok, text);
    });
}

// As PromptOrgText, for a number: the prompt starts at 0 and its 32-bit amount is widened to the
// 64 bits the manager's handlers take.
void PromptAmount(const char* caption, void (Tqo_OrgManager::*answer)(ClientContext&, bool, int64_t)) {
    if (TextInputForm() == nullptr) return;
    TextInputForm()->PromptNumber(caption, 0, [answer](bool ok, int32_t amount) {
        if (OrgManager() != nullptr) (OrgManager()->*answer)(Context(), ok, amount);
    });
}

// The kind travels with the prompt into OrgWarFamilyAnswer: 1 declares war, 2 asks for help, 3
// proposes peace.
void PromptWarFamily(const char* caption, int32_t kind) {
    if (TextInputForm() == nullptr) return;
    TextInputForm()->PromptText(caption, [kind](bool ok, const ByteString& name) {
        OrgWarFamilyAnswer(Context(), kind, ok, name);
    });
}

// The alliance prompts use the second (look-up) prompt with the gang list.
void PromptAlliance(ClientContext& context, const char* caption, void (*answer)(ClientContext&, bool, const ByteString&)) {
    // An open look-up prompt is left alone, so the question already on screen keeps its own answer
    // function.
    if (context.TextPrompt().IsOpen()) return;
    context.TextPrompt().Prompt(1, caption, [answer](bool ok, const ByteString& name) { answer(Context(), ok, name); });
}

// The mode goes to AskOrgRank unchanged: 2 from the command that assigns a rank, 1 from the one
// that grants a title. As in PromptOrgText, the manager is looked up again when the answer
// arrives.
void AskRank(uint8_t mode, void (Tqo_OrgManager::*answer)(ClientContext&, bool, const ByteString&)) {
    AskOrgRank(mode, [answer](bool ok, const ByteString& text) {
        if (OrgManager() != nullptr) (OrgManager()->*answer)(Context(), ok, text);
    });
}

// Rank and reserved state are read once, before the switch. Within a case the order of the tests
// decides which refusal the player sees; a reserved character gets none, the command just ends.
// The checks here run before a prompt opens, and the answer functions in this unit do not repeat
// the rank test.
void RunOrgCommand(ClientContext& context, int32_t id) {
    const bool reserved = IsReservedCharacterId(OrgOwnId(context));
    const int32_t rank = OwnOrgRank(context);
    const bool leader = rank == 1;
    Tqo_MsgSender* s = OrgSender();
    switch (id) {
    case 5000:
        if (reserved) return;
        // Fame is unsigned, so "at most 19" is the same as "below 20"; a missing role counts as
        // fame 0 and is refused.
        if (OwnOrgFame() <= 19) return OrgNote(context, "名声要20以上才能推举");
        return PromptOrgText("请输入你要推举的人名字", &Tqo_OrgManager::OnRecommendName);
    case 5001: {
        if (reserved) return;
        if (leader) return OrgNote(context, "你已经创立过");
        if (OwnOrgFame() <= 149) return OrgNote(context, "名声要150以上");
        const int32_t recommended = OwnStatus().RecommendValue;
        // Names the shortfall, not the value reached: with 22 points the note ends in 8.
        if (recommended < 30) return OrgNote(context, "举荐值尚少" + std::to_string(30 - recommended));
        return PromptOrgText("请输入组织的名称", &Tqo_OrgManager::OnCreateName);
    }
    case 5002:
        // Both refusals are silent: a repeat within 5 seconds, and a request while the rules
        // window already exists.
        if (OrgStampWithin(kRulesGapMs) || OrgRuleForm() != nullptr) return;
        if (!leader) return OrgNote(context, "第一位阶才能订立");
        if (s != nullptr) {
            // The notice option goes out ahead of the view request; command 5021 sends the same
            // pair with 1 as the option and 2 as the view.
            SendWindowNoticeOption(*s, 5, 2);
            SendOrgView(*s, 3);
        }
        return OrgStampNow();
    case 5003:
        if (!leader) return OrgNote(context, "组织位阶是帮主才能让位");
        return PromptOrgText("请输入让位给谁的名字", &Tqo_OrgManager::OnHandOverName);
    case 5004:
        if (reserved) return;
        if (!leader) return OrgNote(context, "非帮主");
        return PromptWarFamily("请输入欲宣战的组织名字(对方若接战，会扣掉组织金钱20万元，不接战则扣一万元)", 1);
    case 5005:
        if (!leader) return OrgNote(context, "非帮主");
        return PromptWarFamily("请输入欲求援的组织名字(对方)", 2);
    case 5006:
        if (!leader) return OrgNote(context, "非帮主");
        return PromptWarFamily("请输入欲谈和的组织名字", 3);
    case 5007:
        if (reserved) return;
        if (!leader) return OrgNote(context, "非帮主");
        return PromptAlliance(context, "请输入欲结盟的组织名字", ProposeAllianceAnswer);
    case 5008:
        if (!leader) return OrgNote(context, "非帮主");
        return PromptAlliance(context, "请输入欲解除结盟的组织名字", EndAllianceAnswer);
    case 5009:
        if (reserved) return;
        if (!leader) return OrgNote(context, "第一位阶才能指定");
        return AskRank(2, &Tqo_OrgManager::OnGradeAnswer);
    case 5010:
        if (reserved) return;
        if (!leader) return OrgNote(context, "第一位阶才能领钱");
        return PromptAmount("请输入要提钱的数目", &Tqo_OrgManager::OnWithdrawAmount);
    case 5011:
        if (!leader) return OrgNote(context, "非帮主");
        // The mail costs the organisation money for each member, so it is sent only from the OK of
        // this question.
        context.Questions().AskOkCancel(
            0, "寄信给全组织人员，每人每封信需花费组织的钱一百两，确定要寄给全组织人员吗？",
            [](bool ok, int32_t) { MailAllMembersAnswer(Context(), ok); });
        return;
    case 5012:
        if (reserved) return;
        if (!leader) return OrgNote(context, "第一位阶才能赠与封号");
        return AskRank(1, &Tqo_OrgManager::OnTitleAnswer);
    case 5013:
        if (reserved) return;
        if (!IsOrgOfficer(rank)) return OrgNote(context, "无权招收帮众");
        return PromptOrgText("请输入要招收的帮众名字", &Tqo_OrgManager::OnRecruitName);
    case 5014:
        if (!IsOrgOfficer(rank)) return OrgNote(context, "无权开除帮众");
        NpcWindows().Open("growth", "TUvo_ExpelGang", NpcWindowCall{"Show", {}, {}, {}});
        return;
    case 5015:
        if (reserved) return;
        if (!IsOrgMember()) return OrgNote(context, "你不是组织成员");
        return PromptAmount("请输入要捐钱的数目", &Tqo_OrgManager::OnDonateAmount);
    case 5016:
        if (reserved) return;
        // The leader is tested before membership and gets a note of his own; he has to hand over
        // the place (5003) first.
        if (leader) return OrgNote(context, "帮主不能脱离组织");
        if (!IsOrgMember()) return OrgNote(context, "你未加入组织");
        if (s != nullptr) SendOrgView(*s, 1);
        return;
    case 5017:
        // The online time is tested ahead of everything else, so a player below 9600 units (9600 x
        // 75 s = 720000 s = 200 hours) reads this note even without an organisation.
        if (OnlineCounter() < kRecallOnlineUnits) return OrgNote(context, "上线时间未满200小时...");
        if (reserved) return;
        if (!IsOrgMember()) return OrgNote(context, "你未加入组织");
        if (leader) return OrgNote(context, "帮主无罢免权");
        context.Questions().AskOkCancel(0, "你确定要罢免帮主？",
                                        [](bool ok, int32_t) { RecallLeaderAnswer(Context(), ok); });
        return;
    case 5018:
        if (!IsOrgMember()) return OrgNote(context, "你未加入组织");
        if (leader) return OrgNote(context, "帮主无罢免权");
        // List 2 is asked for here; list 1 is what RecallLeaderAnswer sends once the recall is
        // confirmed.
        if (s != nullptr) SendOrgList(*s, 2);
        return;
    case 5019:
        // The window test keeps a second request from going out while the list of members online
        // is already shown.
        if (OrgStampWithin(kViewGapMs) || OrgManOnLine() != nullptr) return;
        if (!IsOrgMember()) return OrgNote(context, "你未加入组织");
        if (s != nullptr) SendOrgView(*s, 4);
        return OrgStampNow();
    case 5020:
        if (!IsOrgMember()) return OrgNote(context, "你不属于任何组织,无法使用此功能");
        if (!IsOrgOfficer(rank)) return OrgNote(context, "你在组织里的位阶不够,无法使用此指令");
        if (s != nullptr) SendOrgExpelConfirm(*s);
        return;
    case 5021:
        if (OrgStampWithin(kViewGapMs) || ViewOrgRankForm() != nullptr) return;
        if (!IsOrgMember()) return OrgNote(context, "你未加入组织");
        if (s != nullptr) {
            SendWindowNoticeOption(*s, 5, 1);
            SendOrgView(*s, 2);
        }
        return OrgStampNow();
    case 5022:
        // The news has no window to test, so the shared stamp alone limits how often it is asked
        // for.
        if (OrgStampWithin(kViewGapMs)) return;
        if (!IsOrgMember()) return OrgNote(context, "你未加入组织");
        if (s != nullptr) SendCode140Request(*s);
        return OrgStampNow();
    case 5023:
        if (!IsOrgMember()) return OrgNote(context, "你未加入组织");
        if (s != nullptr) SendHeadquartersRequest(*s, 1, 0, {});
        return;
    case 5024:
        if (reserved || TickNow() - OrgStamp() <= kLayoutGapMs) return;
        if (!IsOrgMember()) return OrgNote(context, "你未加入组织");
        // Only the first two ranks lay out the headquarters; a member without an
        // officer place is refused as a low rank is.
        if (rank < 1 || rank >= 3) return OrgNote(context, "二阶以上才能布置");
        // Two tests guard the layout: the scene mode here, and further down the number of the map
        // the avatar stands on.
        if (context.Scene().SceneMode() != kHeadquartersSceneMode)
            return OrgNote(context, "必须在总坛内才可布置");
        // The layout cursor's animated picture is loaded before it is selected (a missing
        // picture leaves the arrow); action mode goes on with it.
        if (GameCursor() != nullptr) GameCursor()->LoadActionCursor(1, kLayoutCursor, kLayoutCursorFile);
        {
            // The request to rearrange names the headquarters map the avatar stands on.
            const Tqo_Man* avatar = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
            // Without an avatar the map is 0, which fails the headquarters test below.
            const int32_t map = avatar != nullptr ? avatar->MapId : 0;
            // Division by 100 keeps the leading digits: 9612 gives 96 and 9705 gives 97, so maps
            // 9600 to 9799 count as headquarters.
            if (map / 100 != 96 && map / 100 != 97) OrgNote(context, "在总坛内才能布置");
            else if (s != nullptr) SendHeadquartersRequest(*s, 4, map, {});
        }
        return OrgStampNow();
    case 5025: {
        const Tqo_Man* avatar = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
        const int32_t map = avatar != nullptr ? avatar->MapId : 0;
        // Only the place is tested, not membership or rank.
        if (map / 100 != 96 && map / 100 != 97 && map != kSeaDepotMap) return OrgNote(context, "在总坛内才能查询");
        if (map == kSeaDepotMap) {
            // The sea depot has its own window and request. The window is opened before the
            // request goes out, and the headquarters request below is skipped.
            NpcWindows().Open("sea", "THoj_InquireDepotForm", {"Open", {}, {}, {}});
            if (s != nullptr) SendSeaZoneRequest(*s, 6, {});
            return;
        }
        if (s != nullptr) SendHeadquartersRequest(*s, 6, map, {});
        return;
    }
    case 5026:
        if (reserved) return;
        if (!IsOrgMember()) return OrgNote(context, "你不属于任何组织,无法使用此功能");
        if (!leader) return OrgNote(context, "非帮主无法使用此指令");
        return NpcWindows().Open("pets", "Tzv_TextInputForm", {"PromptOrgMerge", {}, {}, {}});
    case 5027:
        if (!IsOrgMember()) return OrgNote(context, "你不属于任何组织,无法使用此功能");
        if (!leader) return OrgNote(context, "非帮主无法使用此指令");
        if (TextInputForm() == nullptr) return;
        TextInputForm()->PromptText("欲解散组织请输入密码", [](bool ok, const ByteString& password) {
            // The password is used only inside this answer and is not stored. The sender is
            // fetched again because the prompt may be answered much later.
            if (ok && MsgSender() != nullptr) SendOrgDissolve(*MsgSender(), password);
        });
        return;
    case 5028: {
        // The first headquarters the own organisation holds decides: its leader sets the
        // money of one feeding unit once the hall's beast was upgraded.
        const Tqo_OrgManager* orgs = OrgManager();
        const uint16_t own = OwnOrgId();
        // Places 1 to 8 of the ranking are the headquarters, and the same number picks the hall
        // below. The test for 0 keeps a player without an organisation from matching a place that
        // holds 0.
        for (int32_t j = 1; orgs != nullptr && own != 0 && j <= 8; ++j) {
            if (orgs->OrgRanking[static_cast<size_t>(j)] != static_cast<int16_t>(own)) continue;
            if (rank != 1) return OrgNote(context, "您不是帮主,无法使用此指令");
            // A window that already exists is not opened twice. A hall whose beast has Kind 0
            // opens nothing, and the command ends without a note.
            if (!NpcWindows().Exists("TInputEditForm") && HolyBeastRecords().Get().Hall(j).Kind != 0)
                NpcWindows().Open("growth", "TInputEditForm", {"Open", {}, {}, {}});
            return;
        }
        // Reached when none of the eight places names the own organisation.
        return OrgNote(context, "未拥有总坛,或未升级,不能使用此指令");
    }
    default:
        return;
    }
}

}  // namespace

// Holds the state that outlives a single command: the stamp used without a panel, the sect member
// chosen last and the mark of a war request.
struct WindowsOrgCommandInstances {
    OrgCommandState OrgCommands;
};

OrgCommandState& OrgCommands() { return Instance<WindowsOrgCommandInstances>().OrgCommands; }

void OrgWarFamilyAnswer(ClientContext& context, int32_t kind, bool ok, const ByteString& name) {
    // The range test also protects the table below, which is indexed with kind - 1: kind 3 reads
    // entry 2, the peace text.
    if (!ok || kind < 1 || kind > 3) return;
    const ByteString trimmed = TrimOrgName(name);
    if (trimmed.empty()) return OrgNote(context, "组织名字不能空白");
    if (trimmed == OwnOrgName()) {
        static constexpr const char* kSelf[] = {"不能跟自己宣战", "不能跟自己求援", "不能跟自己谈和"};
        return OrgNote(context, kSelf[kind - 1]);
    }
    // The kind is itself the request's sub-code, 1 to 3; the alliance answers use 4 and 5. The
    // trimmed copy serves the two tests above, while the request carries the name as typed.
    if (OrgSender() != nullptr) SendOrgWarRequest(*OrgSender(), kind, name);
    // Set for the three war kinds only; the alliance requests leave the mark alone.
    OrgCommands().RequestMark = 1;
}

void ProposeAllianceAnswer(ClientContext& context, bool ok, const ByteString& name) {
    if (!ok) return;
    if (TrimOrgName(name).empty()) return OrgNote(context, "组织名字不能空白");
    if (TrimOrgName(name) == OwnOrgName()) return OrgNote(context, "不能跟自己结盟");
    if (OrgSender() != nullptr) SendOrgWarRequest(*OrgSender(), 4, name);
}

void EndAllianceAnswer(ClientContext& context, bool ok, const ByteString& name) {
    if (!ok) return;
    const ByteString trimmed = TrimOrgName(name);
    if (trimmed.empty()) return OrgNote(context, "组织名字不能空白");
    // The own name is dropped without a note here, whereas proposing an alliance to oneself is
    // answered with one.
    if (trimmed == OwnOrgName()) return;
    if (OrgSender() != nullptr) SendOrgWarRequest(*OrgSender(), 5, name);
}

void MailAllMembersAnswer(ClientContext&, bool ok) {
    if (!ok) return;
    // The mail bird stays busy until the server's answer frees it.
    if (ControlForm() != nullptr && ControlForm()->Bird != nullptr) ControlForm()->Bird->MailBusy = 3;
    if (OrgSender() != nullptr) SendOrgMailAllRequest(*OrgSender());
}

void RecallLeaderAnswer(ClientContext&, bool ok) {
    if (ok && OrgSender() != nullptr) SendOrgList(*OrgSender(), 1);
}

// The two ids are the first and last case of RunOrgCommand's switch; a new command needs both a
// case there and a place in this range.
void RegisterOrgCommands(CommandFamilies& families) { families.Register(5000, 5028, RunOrgCommand); }

// ---- the sect-member answers -------------------------------------------------------------------

namespace {

// 16 bytes hold eight two-byte GBK characters. The value is both the cut for typed names and the
// limit the prompt's editor returns to after a title.
constexpr size_t kSectNameBytes = 16;
constexpr int32_t kSectTitleBytes = 8;

// Null means that the name is not in the player list, or that there is no list; callers take it as
// not online.
const Tqo_Player* SectDirectoryEntry(const ByteString& name) {
    return PlayerManager() != nullptr ? PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name)) : nullptr;
}
bool OfOwnSect(const Tqo_Player& p) { return OwnRole() != nullptr && p.FactionId == OwnRole()->GetFactionId(); }
void SendSect(int64_t subCode, const ByteString& payload) {
    if (OrgSender() != nullptr) SendFactionRequest(*OrgSender(), subCode, payload);
}
// The editor belongs to the shared text prompt, so a limit set here stays for later prompts until
// it is set again.
void PromptEditorLimit(int32_t bytes) {
    if (TextInputForm() != nullptr && TextInputForm()->TextEditor != nullptr) TextInputForm()->TextEditor->SetMaxLength(bytes);
}

}  // namespace

// The command number is the one the member list was opened with; other numbers are ignored.
void SectMemberListAnswer(ClientContext& context, int32_t command, bool ok, const ByteString& name) {
    switch (command) {
    case 1: return WarnSectMember(context, ok, name);
    case 2: return CancelSectWarning(context, ok, name);
    case 3: return GiveSectTitleName(context, ok, name);
    case 4: return HandOverSectName(context, ok, name);
    default: return;
    }
}

void GiveSectTitleName(ClientContext& context, bool ok, const ByteString& name) {
    if (!ok || name.empty()) return;
    const Tqo_Player* p = SectDirectoryEntry(name);
    if (p == nullptr) return OrgNote(context, "此人不在线上");
    if (!OfOwnSect(*p)) return OrgNote(context, "此人非本门派");
    // The id is kept instead of the entry's pointer, because the title is typed later and the
    // entry may have left the list by then.
    OrgCommands().SectMemberId = p->Id;
    if (TextInputForm() == nullptr) return;
    // A title may have 8 bytes, half of a name. GiveSectTitleText puts the limit back to 16.
    PromptEditorLimit(kSectTitleBytes);
    TextInputForm()->PromptText("请输入要给门派弟子的封号",
                                [](bool answered, const ByteString& title) { GiveSectTitleText(Context(), answered, title); });
}

void GiveSectTitleText(ClientContext&, bool ok, const ByteString& title) {
    // Comes before the test of the answer so that a cancelled or empty title restores the limit
    // too.
    PromptEditorLimit(static_cast<int32_t>(kSectNameBytes));
    if (!ok || title.empty()) return;
    // The payload is the packed id followed directly by the bytes of the title.
    SendSect(13, PackInt32(static_cast<uint32_t>(OrgCommands().SectMemberId)) + title);
}

void WarnSectMember(ClientContext& context, bool ok, const ByteString& typed) {
    if (!ok || typed.empty()) return;
    // Cut before the look-up, so that the name searched for and the name sent are the same.
    const ByteString name = CutGbk(typed, kSectNameBytes);
    const Tqo_Player* p = SectDirectoryEntry(name);
    // A member who is not online is warned by the typed name all the same.
    if (p == nullptr) return SendSect(26, name);
    if (!OfOwnSect(*p)) return OrgNote(context, "此人非本门派");
    if (p->Id == OrgOwnId(context)) return OrgNote(context, "掌门不能警告自己");
    // The master is compared by id, like the own character above; both tests can only be made for
    // a member found in the list.
    if (p->Id == context.OwnCharacter().MasterId()) return OrgNote(context, "不能警告自己的师父");
    SendSect(26, name);
}

// No look-up takes place, so a warning can be cancelled for a member who is offline, and no note
// is given for an unknown name.
void CancelSectWarning(ClientContext&, bool ok, const ByteString& typed) {
    if (!ok || typed.empty()) return;
    SendSect(30, CutGbk(typed, kSectNameBytes));
}

void HandOverSectName(ClientContext& context, bool ok, const ByteString& typed) {
    if (!ok || typed.empty()) return;
    const ByteString name = CutGbk(typed, kSectNameBytes);
    const Tqo_Player* p = SectDirectoryEntry(name);
    if (p == nullptr) return OrgNote(context, "此人不在线上");
    if (!OfOwnSect(*p)) return OrgNote(context, "此人非本门派");
    // Shares its field with the title prompt, which therefore holds the member named last.
    // HandOverSectAnswer reads it after the question.
    OrgCommands().SectMemberId = p->Id;
    context.Questions().AskOkCancel(0, "确定要把掌门的位置让给" + name + "(会扣名声喔)",
                                    [](bool answer, int32_t) { HandOverSectAnswer(Context(), answer); });
}

// Sends only the id stored by HandOverSectName, so it must run after that function; Cancel sends
// nothing and leaves the id in place.
void HandOverSectAnswer(ClientContext&, bool ok) {
    if (ok) SendSect(6, PackInt32(static_cast<uint32_t>(OrgCommands().SectMemberId)));
}

// Lets the map events reach the bid prompt through the common window registry, under the manager's
// name, as if it were a window.
void InstallOrgBidOpener(NpcServiceWindows& windows) {
    NpcServiceWindows::Opener bid;
    bid.exists = [] { return OrgManager() != nullptr; };
    // The headquarters bid of a map event asks the price; the gang manager sends it for
    // the headquarters the event chose.
    bid.open = [](const NpcWindowCall& call) {
        // "AskBid" is the only operation handled; a call with another one does nothing.
        if (call.operation == "AskBid") PromptAmount("请输入要竞标的价钱", &Tqo_OrgManager::OnBidAmount);
    };
    windows.Register("Tqo_OrgManager", std::move(bid));
}

}  // namespace qc
