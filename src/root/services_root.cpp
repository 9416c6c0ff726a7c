#include "root/services_root.h"

#include <string>
#include <type_traits>
#include <utility>

#include "base/diag.h"

#include "app/qo_stagectrl.h"
#include "core/game_set.h"
#include "core/stage_text.h"
#include "base/single_state.h"
#include "base/game_tick.h"
#include "features/economy/rud_store_form.h"
#include "features/economy/vy_backhandle.h"
#include "features/pets/zv_textinputform.h"
#include "features/skills/rud_comchooseform.h"
#include "features/skills/zil_importantmes.h"
#include "games/lix_selectform.h"
#include "games/lix_store.h"
#include "games/uvo_happypoke.h"
#include "games/casino/casino_messages.h"
#include "games/lottery_handlers.h"
#include "handlers/qo_rankunion.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_code_152.h"
#include "net/out_codes_147_148.h"
#include "base/errors.h"
#include "engine/util/text_utils.h"
#include "net/out_codes_001_027.h"
#include "net/qo_msgsender.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "windows/command_party.h"
#include "windows/maze_map_link.h"
#include "windows/qo_optionforms.h"
#include "windows/qo_channelpop.h"
#include "windows/qo_selecttalker.h"
#include "windows/qo_infoform2.h"
#include "windows/qo_newinfoform.h"
#include "windows/qo_wugonform.h"
#include "windows/qo_talkform.h"
#include "windows/helper_form.h"
#include "windows/topup_forms.h"
#include "world/qo_mapctrl.h"
#include "ui/menu_handler.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_studywugon.h"
#include "windows/mav_form.h"
#include "windows/mav_stoplisten.h"
#include "windows/qo_commandform.h"
#include "windows/qo_orgforms.h"
#include "windows/rud_grouppicform.h"
#include "windows/rud_mapform.h"
#include "windows/qo_controlform.h"
#include "windows/qo_infoform.h"
#include "windows/qo_itemform.h"
#include "windows/qo_messageform.h"
#include "windows/qo_monthcardform.h"
#include "net/qo_comm.h"
#include "windows/qo_sysbutton.h"
#include "windows/qo_sysform.h"
#include "windows/windows_module.h"
#include "engine/picturedb/item_pic_db.h"
#include "windows/qo_noteform.h"
#include "windows/qo_noteform2.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "windows/class_list_builder.h"

namespace qc {

namespace {

// Registers a window of the core with the menu handler. Objects that are not window
// elements yet (dialogs still kept as plain records) have nothing to register.
template <typename T>
void Register(T* object) {
    if constexpr (std::is_base_of_v<Tqo_GrBasic, T>) {
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(object);
    } else {
        (void)object;
    }
}

template <typename T>
void Free(T*& global) {
    T* p = global;
    global = nullptr;
    delete p;
}

}  // namespace

// ---- the user-interface core's windows --------------------------------------------------

void CreateCoreWindows() {
    MessageForm() = new Tqo_MessageForm();
    Register(MessageForm());
    TextInputForm() = new Tqo_TextInputForm();
    Register(TextInputForm());
    OKCancelForm() = new Tqo_OKCancelForm();
    Register(OKCancelForm());
    // The list pop-up creates and registers its own note pop-up while it is constructed.
    Mav_Form() = new TMav_Form();
    Register(Mav_Form());
    Mav_OKCancelForm() = new TMav_OKCancelForm();
    Register(Mav_OKCancelForm());
    Zv_TextInputForm() = new Tzv_TextInputForm();
    Register(Zv_TextInputForm());
    Lix_SelectForm() = new TLix_SelectForm();
    Register(Lix_SelectForm());
}

void FreeCoreWindows() {
    // The item mall and its hint window, made on first use, live as long as the core.
    Free(Lix_Store());
    Free(Lix_ShowHint());
    Free(Lix_SelectForm());
    // The number lottery's windows, made on first use, likewise.
    FreeNumberLotteryWindows();
    FreeCasinoWindows();
    FreeTopUpWindows();
    FreeAccountWindows();
    FreeHelperWindows();
    Free(Zv_TextInputForm());
    Free(Mav_OKCancelForm());
    Free(Mav_Form());
    Free(OKCancelForm_Big());
    Free(OKCancelForm());
    FreeGmPrompts();
    Free(TextInputForm());
    Free(MessageForm());
}

// ---- windows service ------------------------------------------------------------------

void RootWindowsService::CreateRankingHandler() {
    if (!RankUnion()) RankUnion() = new Tqo_RankUnion();
}

void RootWindowsService::CreateMartialArtObjects(int32_t memoryClass) {
    if (!KFManager()) {
        KFManager() = new TVy_KFManager();
        // The catalogue is created before the common dialogs: the box falls back to the log.
        KFManager()->LoadTables([this](const ByteString& text) { ShowBoxThen(text, nullptr); });
        // No character is known yet at start-up, so its debug-display flag is clear.
        KFManager()->OpenArchives(false, nullptr);
    }
    if (!CachePictures()) CachePictures() = new Tqo_CachePictures();
    CachePictures()->SetBudget(CachePicturesBudgetOfClass(memoryClass));
}

void RootWindowsService::FreeProgramObjects() {
    Free(RankUnion());
    Free(KFManager());
    Free(CachePictures());
}

void RootWindowsService::CreateGameWindows(bool restarting) {
    // The reward-bag handler, the message log and the item windows; the other game
    // windows (control bar, system buttons, command panel, character sheets, skills,
    // chat pop-ups, maps) join this list as they are built.
    if (!BackHandle()) BackHandle() = new TVy_BackHandle();
    if (!NoteForm()) {
        NoteForm() = new Tqo_NoteForm();
        NoteForm()->SetVisible(true);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(NoteForm());
    }
    if (!NoteForm2()) {
        NoteForm2() = new Tqo_NoteForm2();
        NoteForm2()->SetVisible(true);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(NoteForm2());
    }
    // The control bar (shown, chat channel 2), the character sheet and the NPC
    // dialogue box (hidden until opened), in the order of the game windows.
    if (!ControlForm()) {
        ControlForm() = new Tqo_ControlForm();
        ControlForm()->SetVisible(true);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ControlForm());
        ControlForm()->SelectChannel(2);
        // The hot slots show the current command page of the per-role settings.
        ControlForm()->ReloadCommandSlots();
    }
    CreateCommandForm();
    if (!InfoForm()) {
        InfoForm() = new Tqo_InfoForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(InfoForm());
    }
    if (!InfoForm2()) {
        InfoForm2() = new Tqo_InfoForm2();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(InfoForm2());
    }
    if (!WugonForm()) {
        WugonForm() = new Tqo_WugonForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(WugonForm());
    }
    if (!TalkForm()) {
        TalkForm() = new Tqo_TalkForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(TalkForm());
    }
    // The whisper partner's window and its recent-partner pop-up, hidden until used.
    CreatePartnerWindows();
    CreateChannelPop();
    if (!ItemForm()) {
        ItemForm() = new Tqo_ItemForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ItemForm());
    }
    if (!ItemInfoForm()) {
        // Registered so that the pop-up it opens as is drawn (and comes to the top).
        ItemInfoForm() = new Tqo_ItemInfoForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ItemInfoForm());
    }
    // The six system buttons (not on a cross-server link); the item pictures the slots show.
    if (!InventoryButton() && !(Commute() != nullptr && Commute()->CrossServerLink)) {
        SysButtonBar& bar = Context().Module<WindowsModule>().SysBar();
        for (int32_t tag = 0; tag < 6; ++tag) {
            bar.Buttons[static_cast<size_t>(tag)] = new Tqo_SysButton(tag);
            if (MenuHandler() != nullptr) MenuHandler()->AddForm(bar.Buttons[static_cast<size_t>(tag)]);
        }
        InventoryButton() = bar.Buttons[2];
    }
    if (!SysForm()) {
        SysForm() = new Tqo_SysForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(SysForm());
    }
    // The world map, hidden until Ctrl+M.
    if (!MapForm()) {
        MapForm() = new TRud_MapForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(MapForm());
    }
    // The party's portraits, drawn whenever the own party exists; registered after the
    // world map, so they stay over the open map and their names still show there.
    if (!GroupPicForm()) {
        GroupPicForm() = new TRud_GroupPicForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(GroupPicForm());
    }
    if (!ItemPictureDB()) Tqo_StageCtrl::CreateItemIconDB();
    // The maze map, hidden until its item is used (not made on a cross-server link).
    MazeMapSlot().Get().CreateForGame();
    if (!restarting && !ImportantMes()) {
        ImportantMes() = new Tzil_ImportantMes(0);
        ImportantMes()->Visible = true;
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ImportantMes());
    }
}

void RootWindowsService::FreeGameWindows() {
    MazeMapSlot().Get().FreeForGame();
    FreeOrgWindows();
    Free(MapForm());
    Free(GroupPicForm());
    Free(Mav_DrillWugon());
    Free(Mav_StudyWugon());
    Free(Mav_StopListen());
    Free(TalkForm());
    if (WindowsModule* windows = Context().FindModule<WindowsModule>()) {
        for (Tqo_SysButton*& b : windows->SysBar().Buttons) Free(b);
    }
    InventoryButton() = nullptr;
    Free(SysForm());
    Free(ItemInfoForm());
    Free(ItemForm());
    FreePartnerWindows();
    FreeChannelPop();
    FreeOptionWindows();
    Free(ItemPictureDB());
    Free(TalkForm());
    Free(WugonForm());
    Free(InfoForm2());
    Free(NewInfoForm());
    Free(InfoForm());
    Free(CommandForm());
    Free(ControlForm());
    Free(NoteForm2());
    Free(NoteForm());
}

void RootWindowsService::FreeSessionWindows() {
    Free(BackHandle());
    Free(ImportantMes());
    Free(MonthCardForm3());
    Free(SaveMonthCardForm());
}

void RootWindowsService::ShowBoxThen(const ByteString& text, std::function<void()> onClose) {
    if (MessageForm()) {
        MessageForm()->ShowMessageBoxThen(text, std::move(onClose));
        return;
    }
    // Without the message box there is nothing to wait for: the text goes to the log and
    // the close action follows at once.
    LogWarning("message box without a window: " + text);
    if (onClose) onClose();
}

bool RootWindowsService::PromptText(const ByteString& text, TextCallback callback) {
    if (!TextInputForm()) return false;
    TextInputForm()->PromptText(text, std::move(callback));
    return true;
}

void RootWindowsService::OpenRegistrationWindow() {
    OpenRegistrationForm();
}

void RootWindowsService::DropRegistrationWindow() {
    if (!MonthCardForm3()) return;
    Tqo_MonthCardForm3* form = MonthCardForm3();
    MonthCardForm3() = nullptr;
    form->Close();
    delete form;
}

void RootWindowsService::OpenTopUpWindow() {
    OpenCardEntryWindow();
}

void RootWindowsService::CloseSmallGames() { CloseHappyPokeIfOpen(); }

bool RootWindowsService::ShowOrgRanking(uint16_t figureA, int64_t figureB, uint16_t figureC,
                                        const ByteString& entries, TextCallback answer) {
    return OpenOrgRankView(figureA, figureB, figureC, entries, std::move(answer));
}

bool RootWindowsService::ShowOrgRules(const ByteString& rules, TextCallback answer) {
    return OpenOrgRules(rules, std::move(answer));
}

bool RootWindowsService::ShowOrgInvitation(const ByteString& text, TextCallback answer) {
    return OpenOrgInvitation(text, std::move(answer));
}

bool RootWindowsService::ShowOrgMembersOnline(const ByteString& records) { return OpenOrgMembersOnline(records); }

bool RootWindowsService::AskOrgRank(uint8_t mode, TextCallback answer) { return ::qc::AskOrgRank(mode, std::move(answer)); }

bool RootWindowsService::MasterGreeted() { return CommandPanel().MasterGreeted != 0; }
void RootWindowsService::GreetMaster() { ::qc::GreetMaster(Context().OwnCharacter().MasterId()); }
uint8_t RootWindowsService::SectTab() { return CommandPanel().SectTab; }
void RootWindowsService::SetSectTab(uint8_t tab) { CommandPanel().SectTab = tab; }
void RootWindowsService::SetPendingListPurpose(int32_t purpose) { CommandPanel().PendingListPurpose = purpose; }
int32_t RootWindowsService::PendingListPurpose() { return CommandPanel().PendingListPurpose; }
// The switches the contest messages set in the command panel (none without the panel).
bool RootWindowsService::CommandPanelNpcSwitch(int32_t which) {
    return CommandForm() != nullptr && which >= 1 && which <= 6 && CommandForm()->NpcSwitches[static_cast<size_t>(which)] != 0;
}
int32_t RootWindowsService::TalkTarget() { return CommandPanel().TalkTarget; }
void RootWindowsService::SetTalkTarget(int32_t id) { CommandPanel().TalkTarget = id; }
uint8_t RootWindowsService::ServiceByte() { return CommandPanel().ServiceByte; }
uint8_t RootWindowsService::TakePendingGameKind() { return std::exchange(CommandPanel().PendingGameKind, uint8_t{0}); }
void RootWindowsService::SetPendingGameKind(uint8_t kind) { CommandPanel().PendingGameKind = kind; }
void RootWindowsService::SetWhisperPartner(int32_t playerId) {
    // Without a bar (outside the game stage) nobody takes the partner.
    if (ControlForm() != nullptr && ControlForm()->Visible) ControlForm()->SetTalkTarget(playerId);
}
void RootWindowsService::CloseListPopup() {
    if (Mav_Form() != nullptr && Mav_Form()->Shown) Mav_Form()->ClosePopup();
}

bool RootWindowsService::ListPopupHasPendingItem() { return Mav_Form() != nullptr && Mav_Form()->PendingItem != 0; }

void RootWindowsService::BuildClassListPopup(int32_t packetClass, int32_t subCode, const ByteString& data) {
    // Keys are two bytes; anything else has no row.
    if (packetClass < 0 || packetClass > 255 || subCode < 0 || subCode > 255) return;
    ::qc::BuildClassListPopup(static_cast<uint8_t>(packetClass), static_cast<uint8_t>(subCode), data);
}

namespace {

Tqo_TalkForm& TalkBox() {
    if (!TalkForm()) {
        TalkForm() = new Tqo_TalkForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(TalkForm());
    }
    return *TalkForm();
}

}  // namespace

bool RootWindowsService::ShowNpcTalk(const ByteString& speaker, int32_t npcId, const std::vector<ByteString>& lines) {
    Tqo_TalkForm& box = TalkBox();
    box.Clear();
    if (npcId < 0 || !box.SetNpcById(npcId)) box.SetNoNpc();
    box.SetSpeaker(speaker);
    box.ShowPages(lines);
    return true;
}

void RootWindowsService::HideGameSheets() {
    // (The command panel comes with its window.)
    if (InfoForm() != nullptr) InfoForm()->SetVisible(false);
    if (InfoForm2() != nullptr) InfoForm2()->SetVisible(false);
    if (SysForm() != nullptr) SysForm()->SetVisible(false);
    if (ItemForm() != nullptr) ItemForm()->SetVisible(false);
}

void RootWindowsService::ShowImportantNotice(bool shown) {
    if (ImportantMes() == nullptr || MenuHandler() == nullptr) return;
    if (shown) MenuHandler()->ShowLater(ImportantMes());
    else MenuHandler()->HideLater(ImportantMes());
}

void RootWindowsService::PressSystemButton(int32_t tag) {
    if (WindowsModule* windows = Context().FindModule<WindowsModule>()) windows->SysBar().Press(tag);
}

std::optional<uint8_t> RootWindowsService::SysBarSlideOut() {
    WindowsModule* windows = Context().FindModule<WindowsModule>();
    return windows != nullptr ? windows->SysBar().SlideOut() : std::nullopt;
}

void RootWindowsService::RestoreSysBarSlide(uint8_t storedSlideOut) {
    if (WindowsModule* windows = Context().FindModule<WindowsModule>())
        windows->SysBar().RestoreSlide(storedSlideOut, TickNow());
}

ByteString RootWindowsService::MartialArtName(int32_t artId) {
    return KFManager() ? KFManager()->GetArtName(artId, 0) : WindowsService::MartialArtName(artId);
}

bool RootWindowsService::OpenLearnWindow(int32_t npcId) { return TMav_StudyWugon::OpenForNpc(npcId) != nullptr; }

bool RootWindowsService::ShowNpcConversation(const std::vector<int32_t>& speakers,
                                             const std::vector<ByteString>& texts) {
    Tqo_TalkForm& box = TalkBox();
    box.Clear();
    box.ShowConversation(speakers, texts);
    return true;
}

bool RootWindowsService::ShowNpcQuestion(const ByteString& speaker, int32_t npcId, const ByteString& text,
                                         bool keepText, const std::vector<ByteString>& answers,
                                         std::function<void(int32_t)> onChoice) {
    Tqo_TalkForm& box = TalkBox();
    const ByteString shown = keepText ? box.FirstPageText() : text;
    box.Clear();
    box.SetSpeaker(speaker);
    box.SetMessageLine(shown);
    if (npcId < 0 || !box.SetNpcById(npcId)) box.SetNoNpc();
    box.SetAnswers(answers);
    box.ShowMessage(std::move(onChoice));
    return true;
}

// ---- game stage ------------------------------------------------------------------------------

void RootGameStageService::ShowPlayTimeNotices() {
    if (StageCtrl() != nullptr) StageCtrl()->ShowPlayTimeNotices();
}

void RootGameStageService::Walk() {
    if (StageCtrl() != nullptr) StageCtrl()->SendPendingMove();
}

void RootGameStageService::HelperTick() { AssistantTick(); }

void RootGameStageService::SendAddressReport() {
    if (MsgSender() == nullptr) return;  // the builder lives as long as the game stage
    ByteString address;
    try {
        address = LocalIpAddress();
    } catch (const GameError& e) {
        // More host addresses than the lookup keeps: the report goes without one.
        LogError(std::string("address report: ") + e.what());
    }
    qc::SendAddressReport(*MsgSender(), address);
}

// The auto-resume switch is the option byte the stage controller reads.
void RootGameStageService::SetAutoResume(bool on) {
    if (GameSet()) GameSet()->Options[80] = on ? 1 : 0;
}

bool RootGameStageService::AutoReconnectOn() { return GameSet() && GameSet()->Options[80] != 0; }

ByteString RootGameStageService::FilterShownText(const ByteString& text) { return MarkHiddenCharacters(text); }

bool RootGameStageService::IsBusyWithWindow() {
    return Mav_StudyWugon() != nullptr || RudStoreForm() != nullptr || ComChooseForm2() != nullptr;
}

// The study ends with its window: no longer modal, unregistered and freed at the end of
// the tick, and its single reference cleared at once.
void RootGameStageService::EndStudyForParty() {
    TMav_StudyWugon* study = Mav_StudyWugon();
    if (study == nullptr) return;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, study);
        MenuHandler()->FreeLater(study);
    }
    Mav_StudyWugon() = nullptr;
}

}  // namespace qc
