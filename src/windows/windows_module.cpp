#include "windows/qo_optionforms.h"
#include "windows/windows_module.h"
#include "windows/list_confession.h"

#include <utility>

#include "core/core_module.h"
#include "core/client_context.h"
#include "core/skill_list_link.h"
#include "ui/b_combobox.h"
#include "ui/b_jpganim.h"
#include "ui/b_widgets.h"
#include "ui/widget_gallery.h"
#include "windows/chat_notice_handlers.h"
#include "windows/class_list_builder.h"
#include "windows/mav_billboard.h"
#include "scene/scene_module.h"
#include "windows/command_chat.h"
#include "windows/command_couples.h"
#include "windows/command_common.h"
#include "windows/command_daily.h"
#include "windows/command_fight.h"
#include "windows/command_party.h"
#include "windows/command_target_picks.h"
#include "ui/cursor_actions.h"
#include "windows/command_power.h"
#include "windows/control_contest.h"
#include "windows/commands_org.h"
#include "windows/commands_system.h"
#include "windows/control_bar_link.h"
#include "windows/house_tax_command.h"
#include "windows/game_keys.h"
#include "windows/mav_drillwugon.h"
#include "windows/list_orgs.h"
#include "windows/mav_form.h"
#include "windows/mav_scrollform.h"
#include "windows/mav_tenboard.h"
#include "windows/qo_closebutton.h"
#include "windows/item_shared_lists.h"
#include "windows/mav_notepop.h"
#include "windows/mav_stoplisten.h"
#include "windows/mav_useforce.h"
#include "windows/zil_learnrestriction.h"
#include "windows/zil_wugontrain.h"
#include "windows/zil_wugontraininfo.h"
#include "windows/qo_itemform.h"
#include "windows/note_log_service.h"
#include "windows/qo_controlform.h"
#include "windows/qo_infoform.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_messageform.h"
#include "windows/qo_commandform.h"
#include "windows/qo_noteform.h"
#include "windows/qo_noteform2.h"
#include "world/role_actions.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_orgforms.h"
#include "windows/rud_grouppicform.h"
#include "windows/rud_mapform.h"
#include "windows/qo_selecttalker.h"
#include "windows/qo_sysform.h"
#include "windows/qo_talkform.h"
#include "windows/qo_textinputform.h"
#include "windows/helper_form.h"
#include "windows/topup_forms.h"
#include "windows/qo_infoform2.h"
#include "windows/qo_newinfoform.h"
#include "windows/qo_birthdaypops.h"
#include "windows/qo_giftforms.h"
#include "windows/qo_monthcardform.h"
#include "windows/qo_passwordforms.h"
#include "windows/qo_wugonform.h"
#include "windows/mav_buildwugon.h"
#include "windows/mav_lightform.h"
#include "windows/command_panel_fields.h"
#include "ui/menu_handler.h"
#include "ui/widget_world.h"

namespace qc {

namespace {

// The martial-arts window of the game stage (nothing outside it).
class WugonSkillListLink final : public SkillListLink {
public:
    void RefreshSkillList() override {
        if (WugonForm() != nullptr) WugonForm()->RefreshSkillList();
    }
};

// The widgets' item tooltip is the tooltip window; hiding it only hides it.
struct TooltipWindow final : ItemTooltipLinks {
    void Show(uint16_t code, uint16_t amount, uint8_t flags, int32_t x, int32_t y, int32_t price) override {
        ShowItemTooltip(code, amount, flags, x, y, price);
    }
    void Hide() override {
        if (ItemInfoForm() != nullptr && ItemInfoForm()->Visible) ItemInfoForm()->SetVisible(false);
    }
};

// A modal change closes the practice window when the open question carries the command
// panel's pending value (the question that the pending request asked).
struct QuestionOfPendingValue final : PendingQuestionLinks {
    bool QuestionMatchesPendingCommand() override {
        const Tqo_OKCancelForm* question = OKCancelForm();
        return question != nullptr && question->IntTag != 0 && question->IntTag == CommandPanel().TalkTarget;
    }
};

}  // namespace

void WindowsModule::RegisterMessages(MessageRegistry& messages) {
    RegisterChatNoticeHandlers(messages);
}

void WindowsModule::Install(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    InstallStudyOutgoingWorld();
    InstallLightBuildingScene();
    // The own character's list pop-ups (a weapon's burst art list) use the shared builder.
    RoleListPopupOpener() = [](uint8_t kind, const ByteString& text) { ListBuilder().BuildListPopup(kind, text); };
    static TooltipWindow tooltip;
    ItemTooltipSlot().Set(&tooltip);
    static QuestionOfPendingValue pendingQuestion;
    PendingQuestionSlot().Set(&pendingQuestion);
    // The campaign NPCs' clicks reach the control bar's contest state.
    InstallCampaignNpcClick();
    // The window framework's own windows (the ui layer has no module of its own).
    windows.Add<TB_ChooseForm>("TB_ChooseForm");
    windows.Add<TB_SelectForm>("TB_SelectForm");
    windows.Add<Tqo_PopForm>("Tqo_PopForm");
    windows.Add<TValentNotePop>("TValentNotePop");
    windows.Add("TB_JPGAnim", []() -> Tqo_GrBasic* { return new TB_JPGAnim(0); });
    windows.Add("Tzil_FloatForm", []() -> Tqo_GrBasic* { return new Tzil_FloatForm(true); });
    windows.Add<TWidgetGallery>("TWidgetGallery");
    // The game windows.
    windows.Add<TMav_DrillWugon>("TMav_DrillWugon");
    windows.Add<TMav_StudyWugon>("TMav_StudyWugon");
    windows.Add<Tzil_WuGonTrain>("Tzil_WuGonTrain");
    windows.Add<Tzil_WuGonTrainInfo>("Tzil_WuGonTrainInfo");
    windows.Add<Tzil_LearnRestriction>("Tzil_LearnRestriction");
    windows.Add<TMav_StopListen>("TMav_StopListen");
    windows.Add<TMav_UseForce>("TMav_UseForce");
    windows.Add("TMav_MainWugon", []() -> Tqo_GrBasic* {
        auto* w = new TMav_MainWugon();
        w->Create(1, 0);
        return w;
    });
    windows.Add<TMav_LightForm>("TMav_LightForm");
    windows.Add<TMav_Form>("TMav_Form");
    // The ranking menu of the hall of fame and a board of the first ranking kind, as
    // their openers fill them (the openers also make them modal, which the table leaves
    // to the caller).
    windows.Add("TMav_billboard", []() -> Tqo_GrBasic* {
        auto* menu = new TMav_billboard();
        menu->FillGroup(1);
        return menu;
    });
    windows.Add("TMav_TenBoard", []() -> Tqo_GrBasic* {
        auto* board = new TMav_TenBoard(1);
        board->EntryNames[0] = "A";
        board->EntryScores[0] = 1;
        return board;
    });
    // The scrolled window base on its own: a frame with its close button and a thumb.
    windows.Add("TMav_ScrollForm", []() -> Tqo_GrBasic* {
        auto* form = new TMav_ScrollForm();
        form->SetBounds(250, 100, 300, 300);
        form->CloseButton->SetBounds(277, 5, 16, 16);
        form->RowCount = 30;
        form->PageRows = 10;
        return form;
    });
    windows.Add<Tqo_CommandForm>("Tqo_CommandForm");
    windows.Add<Tqo_ControlForm>("Tqo_ControlForm");
    windows.Add<Tqo_InfoForm>("Tqo_InfoForm");
    windows.Add<Tqo_WugonForm>("Tqo_WugonForm");
    windows.Add<Tqo_InfoForm2>("Tqo_InfoForm2");
    windows.Add<Tqo_NewInfoForm>("Tqo_NewInfoForm");
    windows.Add<Tqo_MonthPop>("Tqo_MonthPop");
    windows.Add<Tqo_DatePop>("Tqo_DatePop");
    windows.Add<Tqo_JoinRaceForm>("Tqo_JoinRaceForm");
    windows.Add<Tqo_ShoesOrDrug>("Tqo_ShoesOrDrug");
    windows.Add<Tqo_ChgPasswdForm>("Tqo_ChgPasswdForm");
    windows.Add<Tqo_DeleteRoleForm>("Tqo_DeleteRoleForm");
    windows.Add<Tqo_MonthCardForm>("Tqo_MonthCardForm");
    Tqo_MonthCardForm::SetTopUpWebAddresses();
    windows.Add<Tqo_MonthCardForm2>("Tqo_MonthCardForm2");
    windows.Add<Tqo_MonthCardForm3>("Tqo_MonthCardForm3");
    windows.Add<Tqo_SaveMonthCardForm>("Tqo_SaveMonthCardForm");
    windows.Add<Tqo_ItemForm>("Tqo_ItemForm");
    windows.Add<Tqo_ItemInfoForm>("Tqo_ItemInfoForm");
    windows.Add<Tqo_MessageForm>("Tqo_MessageForm");
    windows.Add<Tqo_NoteForm>("Tqo_NoteForm");
    windows.Add<Tqo_NoteForm2>("Tqo_NoteForm2");
    windows.Add<Tqo_OKCancelForm>("Tqo_OKCancelForm");
    windows.Add<Tqo_OKCancelForm_Big>("Tqo_OKCancelForm_Big");
    windows.Add<Tqo_SelectRechargeForm>("Tqo_SelectRechargeForm");
    windows.Add<Tqo_UsePointCardForm>("Tqo_UsePointCardForm");
    windows.Add<Tqo_PhoneRechargeForm>("Tqo_PhoneRechargeForm");
    windows.Add<TForm3>("TForm3");
    windows.Add<Tqo_BatchTopUpForm>("Tqo_BatchTopUpForm");
    // The auto-play helper, as the own character's record and the compose results reach it.
    context.helper.Own(std::make_unique<WindowsHelperService>());
    windows.Add<TMav_OKCancelForm>("TMav_OKCancelForm");
    windows.Add<Tqo_SysForm>("Tqo_SysForm");
    windows.Add<Tqo_TalkForm>("Tqo_TalkForm");
    windows.Add<Tqo_TextInputForm>("Tqo_TextInputForm");
    windows.Add<Tqo_ViewOrgRankForm>("Tqo_ViewOrgRankForm");
    windows.Add<Tqo_OrgRuleForm>("Tqo_OrgRuleForm");
    windows.Add("Tqo_EditOrgRule", []() -> Tqo_GrBasic* { return new Tqo_EditOrgRule(1); });
    windows.Add("Tqo_OrgRankForm", []() -> Tqo_GrBasic* {
        auto* dialog = new Tqo_OrgRankForm();
        dialog->SetMode(2);
        return dialog;
    });
    windows.Add("Tqo_RankPop", []() -> Tqo_GrBasic* { return new PopWithOwner<Tqo_RankPop, Tqo_OrgRankForm>(); });
    windows.Add<Tqo_AskJoinOrgForm>("Tqo_AskJoinOrgForm");
    windows.Add<TRud_GroupPicForm>("TRud_GroupPicForm");
    windows.Add<Tqo_SelectTalkerForm>("Tqo_SelectTalkerForm");
    windows.Add<Tqo_TalkerPop>("Tqo_TalkerPop");
    windows.Add<Tqo_ChannelForm>("Tqo_ChannelForm");
    windows.Add<Tqo_SpecialForm>("Tqo_SpecialForm");
    windows.Add<Tqo_InpowerForm>("Tqo_InpowerForm");
    windows.Add<Tqo_OrgManOnLine>("Tqo_OrgManOnLine");
    windows.Add<TRud_MapForm>("TRud_MapForm");
    windows.Add("TMav_NotePop", []() -> Tqo_GrBasic* {
        auto* pop = new TMav_NotePop();
        pop->SetVisible(true);
        return pop;
    });

    // Reaches the game stage's message log while it exists, the null form otherwise.
    context.messageLog.Own(std::make_unique<NoteFormLogService>());
    context.questions.Own(std::make_unique<CoreQuestionDialogs>());
    context.controlBar.Own(std::make_unique<ControlBarLink>());
    // The commands this subsystem runs itself; the other families register from theirs.
    RegisterChatCommands(commands_);
    RegisterPartyCommands(commands_);
    RegisterFightCommands(commands_);
    RegisterPowerCommands(commands_);
    RegisterOrgCommands(commands_);
    RegisterDailyCommands(commands_);
    commands_.Register(2030, 2030, [](ClientContext&, int32_t) { RunHouseTaxCommand(); });
    // Merging the own player-founded sect with another, as command 3018. The third tab holds
    // 12 commands (3000-3011), so no button carries 3018 and the registration takes no place:
    // the merge list has no opener until the table gives the command a slot.
    commands_.Register(3018, 3018, [](ClientContext&, int32_t) { OpenSectMergeList(); });
    // The placing cursors of the target modes.
    RegisterTargetPickCursorActions(CursorActionTable());
    // The firework cursor and the couple picks finish in the command panel.
    RegisterCoupleCursorActions(CursorActionTable());
    RegisterArmedPickCursorActions(CursorActionTable());
    RegisterJointArtCursorActions(CursorActionTable());
    // The martial-arts window's rebuild, as the art handlers and the battle ask for it.
    static WugonSkillListLink skillList;
    SkillListRefresher() = &skillList;
    // The sixth tab: system and service commands, top-up among them.
    RegisterSystemCommands(commands_);
    // The game windows' keys (HUD, log, Ctrl state) in the one input router.
    InstallGameWindowKeys();
    InstallWorldMapRouting();
    // The map-event services' list pop-ups.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        InstallListPopupOpeners(scene->NpcWindows());
        InstallRankingBoardOpeners(scene->NpcWindows());
        InstallPasswordWindowOpeners(scene->NpcWindows());
        InstallOrgBidOpener(scene->NpcWindows());
        InstallCouplePickOpener(scene->NpcWindows());
    }
    if (WorldModule* world = context.FindModule<WorldModule>()) {
        world->SetInventory(std::make_unique<InventoryPackLink>());
        world->SetGroundNames(std::make_unique<ControlBarGroundNames>());
    }
}

bool ControlBarGroundNames::NamesShown() { return ControlForm() != nullptr && ControlForm()->GroundNameSwitch != 0; }

void InventoryPackLink::ArrangePackLayout(bool withPack) {
    if (ItemForm() != nullptr) ItemForm()->SetPackLayout(withPack);
}

// The window's mode byte that confusion closes is its visibility: a hidden inventory has
// nothing to close.
void InventoryPackLink::CloseForConfusion() {
    if (ItemForm() == nullptr || !ItemForm()->Visible) return;
    ItemForm()->SetVisible(false);
    ItemForm()->CloseClick();
}

bool CoreQuestionDialogs::AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t x, int32_t y) {
    if (OKCancelForm() == nullptr) return QuestionService::AskOkCancel(tag, text, std::move(onAnswer), x, y);
    if (x >= 0) OKCancelForm()->SetBounds(x, y, OKCancelForm()->Width, OKCancelForm()->Height);
    OKCancelForm()->AskOkCancel(tag, text, std::move(onAnswer));
    return true;
}

bool CoreQuestionDialogs::AskWithCountdown(int32_t tag, const ByteString& text, int32_t seconds, Answer onAnswer) {
    if (Mav_OKCancelForm() == nullptr) return QuestionService::AskWithCountdown(tag, text, seconds, std::move(onAnswer));
    Mav_OKCancelForm()->AskWithCountdown(tag, text, seconds, std::move(onAnswer));
    return true;
}

}  // namespace qc
