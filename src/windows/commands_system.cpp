#include "windows/commands_system.h"

#include <array>
#include <cmath>

#include "base/errors.h"
#include "scene/scene_shop_link.h"
#include "base/diag.h"
#include "core/client_context.h"
#include "engine/tables/effect_table.h"
#include "engine/tables/sync_list.h"
#include "engine/tables/timed_effect.h"
#include "core/dirty_words.h"
#include "core/services/sea_service.h"
#include "core/services/text_prompt_service.h"
#include "core/server_move.h"
#include "core/stage_session.h"
#include "engine/texts/code_tables.h"
#include "engine/util/stopwatch.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_028_049.h"
#include "net/out_message.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "text/game_setting.h"
#include "windows/command_battle_starts.h"
#include "windows/command_common.h"
#include "windows/command_daily.h"
#include "windows/command_gates.h"
#include "windows/helper_form.h"
#include "windows/item_exchange_tips.h"
#include "windows/list_exchange.h"
#include "windows/mav_form.h"
#include "windows/qo_monthcardform.h"
#include "windows/qo_newinfoform.h"
#include "windows/qo_passwordforms.h"
#include "windows/topup_forms.h"
#include "windows/qo_okcancelform.h"
#include "net/out_codes_159_160.h"
#include "world/flash_pictures.h"
#include "world/man_extras.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"
#include "scene/scene_npc_services.h"
#include "scene/scene_run_rules.h"
#include "core/game_set.h"

namespace qc {

namespace {

constexpr double kSystemMsPerDay = 86'400'000.0;

void SystemNote(ClientContext& context, const char* text) { context.MessageLog().AddNote(text, 0); }

bool IsCrossServer() { return Commute() != nullptr && Commute()->CrossServerLink != 0; }

// The next click on a character invites it to a safe trade; an NPC or the ground, or a
// character that takes no requests now, gets nothing.
void PickTradeTarget() {
    const Tqo_Man* man = CharacterUnderMouse();
    if (man == nullptr) return;
    const int32_t id = man->GetRequestTargetId();
    if (id != -1 && MsgSender() != nullptr) SendTradeInvite(*MsgSender(), id);
}

// Safe trade (8004). The stage's byte that the server events set and clear is the input
// block of a move to another server: no trade is started while it holds.
void RunSafeTrade(ClientContext& context) {
    if (ServerMove().InputBlock) return;
    if (CurrentSession() != nullptr && CurrentSession()->InMatch != 0) return SystemNote(context, "比赛中无法使用本指令");
    if (GameSet() != nullptr && GameSet()->Options[Tqo_GameSet::kSafeTradeOption] == 0)
        return SystemNote(context, "请先打开安全交易开关");
    if (IsActionBannedOnMap(3)) return;
    ArmCommandPick(6, PickTradeTarget);
}

// The casino-coin prizes: shown once the server's list has arrived for this character,
// asked for until then (the list's reply opens it).
void ShowOrRequestPrizeList() {
    if (OwnSyncInfo().PrizeListReady != 0) {
        ShowPrizeExchangeList();
        return;
    }
    ByteString request;
    TRole_SyncInfo::BuildPrizeListRequest(request);
    if (Commute() != nullptr) Commute()->QueueMessage(request);
}

// The commands' group rule for top-up: the server group 4 has the play-time window, shown
// only with the top-up bit of the feature word; every other group chooses a method.
void RunTopUp(ClientContext& context) {
    const Tqo_Role* role = OwnRole();
    const int32_t server = role != nullptr ? role->StageValue894 : 0;
    if (ServerGroupOfId(server) != 4) {
        OpenSelectRechargeForm();
        return;
    }
    if (role != nullptr && (role->PaymentPageSwitch & 8) != 0) OpenMonthCardWindow();
    else SystemNote(context, "充值功能暂时未开放");
}

// The builder's note: a system chat line with the remaining points, nothing sent.
void ShowRemainingPoints() {
    if (MsgSender() != nullptr) ShowPointsNote(*MsgSender());
}

// The setting changes first, so that the pictures chosen by the script and the value
// written at the end of the program follow the switch; the glyph set is then loaded. A
// glyph set whose font files cannot be read keeps the script shown, and the setting with
// it, and tells no switch.
void SwitchChineseDisplay(ClientContext& context) {
    ByteString line;
    const int32_t previous = ChineseType();
    const int32_t next = SwitchedChineseType(previous, line);
    ChineseType() = next;
    try {
        SetChineseType(static_cast<uint16_t>(next));
    } catch (const std::exception& e) {
        ChineseType() = previous;
        LogError(std::string("script switch: ") + e.what());
        return;
    }
    context.MessageLog().AddChatLine(line, 12);
}

// The list pop-up the system commands fill; without one (outside the game stage) they show
// nothing.
TMav_Form* SystemListPopup() {
    return &Required(Mav_Form());
}

void ShowTipList() {
    TMav_Form* popup = SystemListPopup();
    if (popup == nullptr) return;
    static TipsList tips;
    try {
        tips.LoadTips();
    } catch (const std::exception& e) {
        // A damaged tips file lists nothing; the game goes on.
        LogError(std::string("tips: ") + e.what());
    }
    popup->SetBounds(260, 150, 217, 353);
    popup->Title = "沧老师的小提醒";
    popup->TitleColor = 2113;
    for (int n = 1; n <= static_cast<int>(tips.Tips().size()); ++n) popup->AddListLine(tips.TipLine(n));
    // The chosen tip's text shows in the multi-purpose window, which the skills keep.
    popup->OnChoose = [](int32_t line) {
        if (line < 1 || line > static_cast<int32_t>(tips.Tips().size())) return;
        NpcWindows().Open("skills", "TLix_NormalForm", {"OpenTip", {}, tips.Tips()[static_cast<size_t>(line - 1)].Body, {}});
    };
    popup->ShowListPopup(2);
}

void ShowPillTimers() {
    TMav_Form* popup = SystemListPopup();
    if (popup == nullptr) return;
    popup->SetBounds(290, 85, 300, 290);
    popup->BackPicture = "add011";
    popup->Title = "效果";
    popup->TitleColor = 2047;
    popup->Header = "效果名称";
    popup->HeaderColor = 0xFFE0;
    popup->HeaderX = 30;
    popup->Header2 = "剩余时间";
    popup->Header2Color = 0xFFE0;
    popup->Header2X = 157;
    popup->LineColor = 0xFFFF;
    popup->SetLineSpacing(25);
    for (const ByteString& line : PillTimerLines(static_cast<double>(NowMs64()) / kSystemMsPerDay))
        popup->AddListLine(line);
    popup->ShowListPopup(2);
}

// The flash-picture ids of the light-shadow list's lines 1-3 (0: no line).
std::array<int32_t, 3>& LightShadowIds() {
    static std::array<int32_t, 3> ids{};
    return ids;
}

Tqo_Man* OwnAvatarForLightShadows() { return ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr; }

ByteString FlashPlaceName(const TSingleFlashPicDraw& place) {
    const TSingleFlashPicMem* entry = place.GetEntry();
    return entry != nullptr && entry->Record != nullptr ? entry->Record->DisplayName : ByteString();
}

void FillLightShadowList(TMav_Form& popup) {
    popup.ClearLists();
    LightShadowIds().fill(0);
    Tqo_Man* own = OwnAvatarForLightShadows();
    if (own == nullptr || own->Extras == nullptr) return;
    std::size_t line = 0;
    for (const TSingleFlashPicDraw& place : own->Extras->FlashPicPlaces) {
        if (!place.IsReady() || place.IsEmpty() || line >= LightShadowIds().size()) continue;
        popup.AddListLine(FlashPlaceName(place) + "  " + FormatFlashTimeLeft(place));
        LightShadowIds()[line++] = place.GetFlashId();
    }
}

void DeleteLightShadowAnswer(bool ok, int32_t id) {
    if (!ok) return;
    if (MsgSender() != nullptr) {
        const char text[] = {58, 3, static_cast<char>(id & 0xFF), static_cast<char>((id >> 8) & 0xFF)};
        SendMallRequest(*MsgSender(), std::string_view(text, sizeof text));
    }
    if (Mav_Form() != nullptr) Mav_Form()->ClosePopup();
}

void DeleteLightShadowChoice(int32_t line) {
    if (line < 1 || line > 3) return;
    const int32_t id = LightShadowIds()[static_cast<std::size_t>(line - 1)];
    Tqo_Man* own = OwnAvatarForLightShadows();
    if (id == 0 || own == nullptr || own->Extras == nullptr) return;
    const TSingleFlashPicDraw* place = FindFlashPicture(*own, id);
    if (place == nullptr || !place->IsReady() || OKCancelForm() == nullptr) return;
    OKCancelForm()->AskOkCancel(id, "是否要删除光影[" + FlashPlaceName(*place) + "]", DeleteLightShadowAnswer);
}

void ShowLightShadowList() {
    TMav_Form* popup = SystemListPopup();
    if (popup == nullptr) return;
    popup->SetBounds(290, 85, 300, 260);
    popup->BackPicture = "add010";
    popup->Title = "显示光影信息";
    popup->TitleColor = 2047;
    popup->Header = "光影名称";
    popup->HeaderColor = 0xFFE0;
    popup->HeaderX = 64;
    popup->LineColor = 0xFFFF;
    popup->SetLineSpacing(15);
    FillLightShadowList(*popup);
    // The question stays open after the choice; the answer closes the list.
    popup->CloseOnChoose = false;
    popup->OnChoose = DeleteLightShadowChoice;
    popup->ShowListPopup(2);
}

void RunSystemCommand(ClientContext& context, int32_t id) {
    switch (id) {
    case 8000:
    {
        const int32_t ownId = context.OwnCharacter().OwnId();
        if (IsReservedCharacterId(ownId)) return;
        const uint16_t sect = OwnRole() != nullptr ? OwnRole()->GetFactionId() : 0;
        if (sect == 0) {
            SystemNote(context, "你不属于任何门派");
            return;
        }
        if (FactionManager() != nullptr && FactionManager()->IsFactionHead(sect, ownId)) {
            SystemNote(context, "掌门人不能叛派");
            return;
        }
        OpenDeleteRoleWindow(2);
        break;
    }
    case 8001:
        context.Windows().PromptText("请输入新的外号", [&context](bool ok, const ByteString& text) {
            NicknameAnswer(context, ok, text);
        });
        break;
    case 8002:
        if (CurrentSession() != nullptr && CurrentSession()->InMatch != 0) {
            SystemNote(context, "比赛中无法使用本指令");
            return;
        }
        if (context.OwnCharacter().MapId() == 7110) {
            SystemNote(context, "此地无法拍卖");
            return;
        }
        // Refused while the own ship is under sail; after the voyage the boat manager
        // stays, and the auction is open again.
        if (context.Sea().OwnShipUnderSail()) {
            SystemNote(context, "出海无法使用此指令");
            return;
        }
        SceneNpcShop().OpenAuctionHouse();
        break;
    case 8003: OpenDeleteRoleWindow(1); break;
    case 8004: RunSafeTrade(context); break;
    case 8005:
        context.Windows().PromptText("请输入授权捡自己遗物的人姓名(取消授权请输入自己名字)",
                                     [&context](bool ok, const ByteString& name) { PickupRightsAnswer(context, ok, name); });
        break;
    case 8006: OpenHelpWindow(); break;
    case 8007: RunTopUp(context); break;
    case 8008: ShowRemainingPoints(); break;
    case 8009: NpcWindows().Open("transport", "TMav_SendInvitation", NpcWindowCall{"Open", {}, {}, {}}); break;
    case 8010: context.Windows().BuildClassListPopup(255, 100, {}); break;
    case 8011:
        if (OwnRole() != nullptr && OwnRole()->Money <= 9999) {
            SystemNote(context, "钱不够");
            return;
        }
        // The shared text prompt in its item look-up mode (earlier look-ups listed).
        context.TextPrompt().Prompt(4, "请输入要查询的拍卖物品名称(若某拍卖频道正在拍卖你要查询的物品，系统会通知你，效用直到下线，费用一万。输入0取消上次查询，不收费)",
                                    ItemLookUpAnswer);
        break;
    case 8012: NpcWindows().Open("economy", "TRud_EditMailForm", NpcWindowCall{"OpenServiceMail", {}, {}, {}}); break;
    case 8013: NpcWindows().Open("growth", "TB_SetBackMusicForm", NpcWindowCall{"Show", {}, {}, {}}); break;
    case 8014:
        // The mall opens when its catalogue has arrived; otherwise the catalogue is asked for.
        if (!IsCrossServer()) context.Mall().OpenMall();
        break;
    case 8015:
        if (!IsCrossServer()) ShowOrRequestPrizeList();
        break;
    case 8016: NpcWindows().Open("growth", "TDay_Login", NpcWindowCall{"Open", {}, {}, {}}); break;
    case 8017: NpcWindows().Open("growth", "TItem_Exchange", NpcWindowCall{"Show", {}, {}, {}}); break;
    case 8018: ShowTipList(); break;
    case 8019:
        if (!IsCrossServer()) NpcWindows().Open("events", "Tuvo_Inquire_QA", NpcWindowCall{"ShowModal", {}, {}, {}});
        break;
    case 8020: SwitchChineseDisplay(context); break;
    case 8021: ShowLightShadowList(); break;
    case 8022: SceneNpcShop().OpenRewardBag(); break;
    case 8023: ToggleAssistant(true); break;
    case 8024: ShowPillTimers(); break;
    default: break;  // ids of no command
    }
}

}  // namespace

void RegisterSystemCommands(CommandFamilies& families) { families.Register(8000, 8099, RunSystemCommand); }

bool CommandNameWithoutBlanks(const ByteString& text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c >= 0x80) {
            ++i;
            continue;
        }
        if (c <= 32) return false;
    }
    return true;
}

void NicknameAnswer(ClientContext& context, bool ok, const ByteString& text) {
    if (!ok) return;
    if (ContainsDirtyWord(text) || !CommandNameWithoutBlanks(text)) {
        SystemNote(context, "不正确的新外号");
        return;
    }
    if (StageSession* stage = CurrentSession()) stage->ChangeNickname(text);
}

void PickupRightsAnswer(ClientContext& context, bool ok, const ByteString& name) {
    if (!ok) return;
    std::size_t a = 0, b = name.size();
    while (a < b && static_cast<uint8_t>(name[a]) <= ' ') ++a;
    while (b > a && static_cast<uint8_t>(name[b - 1]) <= ' ') --b;
    const ByteString trimmed = name.substr(a, b - a);
    if (trimmed.empty()) {
        SystemNote(context, "姓名不能空白");
        return;
    }
    const auto id = context.World().PlayerIdOfName(trimmed);
    if (!id) {
        SystemNote(context, "此人目前不在线上");
        return;
    }
    const bool own = OwnRole() != nullptr && *id == OwnRole()->CharacterId;
    if (MsgSender() != nullptr) SendFriendAdd(*MsgSender(), own ? 0 : *id);
}

void AddPillTimerLine(const ByteString& name, int64_t remainingMs, std::vector<ByteString>& lines) {
    if (name.size() > 20) return;
    ByteString padded = name;
    if (padded.size() < 15) padded.append(16 - padded.size(), ' ');
    lines.push_back(padded + FormatDurationFull(remainingMs, false));
}

std::vector<ByteString> PillTimerLines(double nowDays) {
    static constexpr std::array<const char*, 3> kPillNames{"煞气不减丹", "练功丹", "内力不减丹"};
    std::vector<ByteString> lines;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return lines;
    for (std::size_t i = 0; i < kPillNames.size(); ++i) {
        const Tqo_Role::PillTimer& t = role->PillTimers[i];
        if (!t.Active) continue;
        const auto elapsed = static_cast<int64_t>(std::floor((nowDays - t.Start) * 86400.0 + 1e-6));
        const int64_t remaining = (int64_t{t.Duration} - elapsed) * 1000;
        if (remaining > 0) AddPillTimerLine(kPillNames[i], remaining, lines);
    }
    // Then the running timed item effects, by their record's name.
    if (TEffectManager* effects = EffectManager()) {
        for (int32_t i = 1; i <= effects->GetCount(); ++i) {
            const TEffectOperator* e = effects->GetSlot(i);
            if (e == nullptr || e->InUse() == 0) continue;
            const EffectRd* record = e->GetEffectRecord();
            AddPillTimerLine(record != nullptr ? record->EffectName : ByteString(), e->State().RemainingMs, lines);
        }
    }
    return lines;
}

int32_t SwitchedChineseType(int32_t current, ByteString& line) {
    if (current == 1) {
        line = "系统讯息: 已转化为简体汉字,部分功能需要重启后游戏后才能生效！";
        return 0;
    }
    line = "系统讯息: 已转化为繁体汉字,部分功能需要重启后游戏后才能生效！";
    return 1;
}

}  // namespace qc
