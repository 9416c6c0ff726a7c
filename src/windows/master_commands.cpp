/*
 * Runs the commands between masters and apprentices: finding, applying to and learning from a
 * master, accepting or expelling apprentices, and setting the terms of teaching. Commands that
 * need a character arm a cursor pick and go on in a Pick procedure, which works on the character
 * under the mouse; others go through a list pop-up or a name prompt. Checks come first and end
 * with a note in the message log, and the request is sent only after them. The state kept between
 * steps is the apprentice list's mode and the last queried id, while the learning target lives in
 * StudyPanel.
 */
#include "windows/master_commands.h"

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "kungfu/teach_state.h"
#include "net/out_codes_153_155.h"
#include "windows/command_common.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_form.h"
#include "windows/mav_studywugon.h"
#include "windows/qo_commandform.h"
#include "windows/qo_textinputform.h"
#include "windows/zil_learnrestriction.h"
#include "windows/zil_wugontrain.h"
#include "scene/qo_scenectrl.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {

namespace {

constexpr uint8_t kFindPersonSubCode = 14;
// A bag entry is in its normal state, or 20 while it is marked.
constexpr uint8_t kNormalItemState = 0;
constexpr uint8_t kMarkedItemState = 20;
constexpr int32_t kMasterPickCursor = 6;
// An index into GameSet's Options; the value there must not be 0 before an apprentice can be
// accepted.
constexpr int32_t kMasterSwitchOption = 79;
constexpr uint32_t kExpelFame = 2000;

struct WindowsMasterCommandsInstances {
    MasterCommandLinks Links;
    int32_t QueriedPlayerId = 0;
    // The apprentice list's mode: 1 expel, 2 warning letter, 3 cancel the warning.
    uint8_t ApprenticeMode = 0;
    // The character picked for learning and whether the learning was asked for are the
    // learning window's (StudyPanel), which names that master in its requests.
};

WindowsMasterCommandsInstances& MasterCommandState() { return qc::Instance<WindowsMasterCommandsInstances>(); }

void MasterNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Returns a fresh copy on each call, empty when no source has been linked. Entries with id 0 are
// unused places and are dropped, so positions in the result can differ from those in the source.
std::vector<ApprenticeName> OwnApprentices() {
    const auto& source = MasterCommandState().Links.Apprentices;
    std::vector<ApprenticeName> all = source ? source() : std::vector<ApprenticeName>{};
    std::erase_if(all, [](const ApprenticeName& a) { return a.Id == 0; });
    return all;
}

// 0 stands for having no sect, and is also the answer while there is no own role.
uint16_t OwnSect() { return OwnRole() != nullptr ? OwnRole()->GetFactionId() : 0; }

// A character without a player record gives 0, the same as a player without a sect.
uint16_t SectOf(const Tqo_Man& man) {
    const Tqo_Player* p = PlayerManager() != nullptr ? PlayerManager()->Find(man.Id) : nullptr;
    return p != nullptr ? p->FactionId : 0;
}

// The character under the mouse when it is another character than the own avatar.
const Tqo_Man* PickedCharacter() {
    const Tqo_Man* man = CharacterUnderMouse();
    if (man == nullptr || man->Id == Context().OwnCharacter().OwnId()) return nullptr;
    return man;
}

// Mode 0 only shows the names; in the other modes a click goes to ChooseApprentice, which reads
// the mode stored here. ResetPopup comes before the settings so that they start from a cleared
// form.
void ShowApprenticeList(uint8_t mode) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    MasterCommandState().ApprenticeMode = mode;
    f->ResetPopup();
    f->SetBounds(280, 140, 295, 326);
    f->BackPicture = "cwugon2";
    f->Title = "徒弟名单";
    f->TitleColor = 2113;
    f->TitleY = 42;
    f->LineColor = 31;
    for (const ApprenticeName& a : OwnApprentices()) f->AddListLine(a.Name);
    if (mode == 0) {
        f->HoverHighlight = false;
        f->OnChoose = nullptr;
    } else {
        f->OnChoose = ChooseApprentice;
    }
    f->ShowListPopup(2);
    f->SetLineSpacing(20);
    f->SetListTop(58);
}

// The panel's mode says what the answer's teachable-art list is for.
void QueryMaster(int32_t id, bool learning) {
    // Exactly one of the two flags is 1 afterwards. They are set before the queries are sent, so
    // that the answer finds them in place.
    if (Tqo_CommandForm* panel = CommandForm()) {
        panel->LearnFromMasterMode = learning ? 1 : 0;
        panel->MasterQueryMode = learning ? 0 : 1;
    }
    if (MsgSender() == nullptr) return;
    SendMasterQuery20(*MsgSender(), id);
    SendMasterQuery(*MsgSender(), id);
}

}  // namespace

MasterCommandLinks& MasterLinks() { return MasterCommandState().Links; }
int32_t QueriedMasterId() { return MasterCommandState().QueriedPlayerId; }

void ChooseMasterCommand(int32_t line) {
    const bool noApprentices = OwnApprentices().empty();
    switch (line) {
    case 3:
        // Accepting needs loaded teaching data and the relation switch turned on, tested in this
        // order; only then is the pick armed.
        if (!KFTeach().TeachDataLoaded) return MasterNote("你已经达到师父的条件 但你还没有设定武功传授");
        if (GameSet() == nullptr || GameSet()->Options[kMasterSwitchOption] == 0)
            return MasterNote("请先打开师徒关系开关");
        return ArmCommandPick(kMasterPickCursor, PickApprenticeToAccept);
    case 4:
    case 5:
        if (OwnSect() == 0) return MasterNote("你没有门派 无法使用此指令");
        if (noApprentices) return MasterNote("你没有徒弟 无法使用此指令");
        return ShowApprenticeList(line == 4 ? 2 : 3);
    case 6:
        if (noApprentices) return MasterNote("你没有徒弟 无法使用此指令");
        // The fame limit holds only for members of a sect: 1999 is refused and 2000 passes, while
        // a player without a sect skips the test.
        if (OwnSect() != 0 && (OwnRole() == nullptr || OwnRole()->Attr61 < kExpelFame))
            return MasterNote("名声低于2000不能开除徒弟");
        return ShowApprenticeList(1);
    case 7: return ShowApprenticeList(0);
    default: break;
    }
    if (line != 1 && line != 2) return;
    if (MsgSender() != nullptr) SendMasterQuery20(*MsgSender(), Context().OwnCharacter().OwnId());
    if (line == 1) {
        Tzil_WuGonTrain::Instance().Open();
        return;
    }
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    f->ResetPopup();
    f->SetBounds(280, 140, 295, 326);
    f->BackPicture = "cwugon2";
    f->Title = "传 授 武 功 学 习 条 件 设 定";
    f->TitleColor = 2113;
    f->TitleY = 42;
    f->LineColor = 31;
    const TeachState& s = KFTeach();
    for (int32_t i = 0; i < TeachState::kHandledEntries; ++i) {
        const TeachEntry& e = s.TeachList[static_cast<std::size_t>(i)];
        // Stopping at the first empty name keeps line N equal to TeachList entry N - 1, which
        // ChooseTeachConditionArt relies on.
        if (e.Name.empty()) break;
        f->AddListLine(e.Name);
    }
    f->OnChoose = ChooseTeachConditionArt;
    f->ShowListPopup(2);
    f->SetLineSpacing(20);
    f->SetListTop(58);
}

void ChooseTeachConditionArt(int32_t line) {
    if (line < 1 || line > TeachState::kHandledEntries) return;
    const TeachEntry& e = KFTeach().TeachList[static_cast<std::size_t>(line - 1)];
    // Arts 8001 to 8015, both ends included, follow the system's own terms and cannot be edited.
    if (e.ArtId >= 8001 && e.ArtId <= 8015) {
        Context().MessageLog().AddNote("基本武功学习条件比照系统设定", 0);
        return;
    }
    Tzil_LearnRestriction::Instance().Open(e.ArtId, e.Name);
}

void ChooseApprentice(int32_t line) {
    // The list is built again and not remembered, so the line fits the shown name only as long as
    // the source still gives the same apprentices in the same order.
    const std::vector<ApprenticeName> all = OwnApprentices();
    if (line < 1 || line > static_cast<int32_t>(all.size()) || MsgSender() == nullptr) return;
    const ApprenticeName& a = all[static_cast<std::size_t>(line - 1)];
    switch (MasterCommandState().ApprenticeMode) {
    // Expelling names the apprentice by id, the two warning requests by name. Mode 0 matches no
    // case and sends nothing.
    case 1: SendMasterListChoice(*MsgSender(), a.Id); break;
    case 2: SendMasterListName10(*MsgSender(), a.Name); break;
    case 3: SendMasterListName11(*MsgSender(), a.Name); break;
    default: break;
    }
}

void ChooseMasterSearchWay(int32_t line) {
    if (line == 1) return ArmCommandPick(kMasterPickCursor, PickMasterToQuery);
    if (line != 2) return;
    Required(TextInputForm());
    TextInputForm()->PromptText("请输入师父玩家的名字", QueryMasterByName);
}

void QueryMasterByName(bool confirmed, const ByteString& name) {
    if (!confirmed) return;
    const Tqo_PlayerManager* players = PlayerManager();
    // The name is looked up among the players that the player manager holds; without a manager or
    // a match the search ends with the offline note.
    const Tqo_Player* found = players != nullptr ? players->GetPlayer(players->IndexOfName(name)) : nullptr;
    if (found == nullptr) return MasterNote("此人目前不在线上");
    if (found->Id == Context().OwnCharacter().OwnId()) return MasterNote("不能查询自己");
    // Kept so that QueriedMasterId can tell whose data was asked for.
    MasterCommandState().QueriedPlayerId = found->Id;
    QueryMaster(found->Id, false);
}

void PickMasterToQuery() {
    const Tqo_Man* man = PickedCharacter();
    if (man == nullptr) return;
    MasterCommandState().QueriedPlayerId = man->Id;
    QueryMaster(man->Id, false);
}

void ArmMasterApplyPick() { ArmCommandPick(kMasterPickCursor, PickMasterToApply); }

void PickMasterToApply() {
    const Tqo_Man* man = PickedCharacter();
    if (man == nullptr) return;
    // A player without a sect may apply to anyone. With own sect 3, a master of sect 3 passes and
    // one of sect 5 or of none is refused.
    if (SectOf(*man) != OwnSect() && OwnSect() != 0) return MasterNote("只能拜同门派的人为师");
    if (MsgSender() != nullptr) SendBecomeApprentice(*MsgSender(), man->Id);
}

void PickApprenticeToAccept() {
    const Tqo_Man* man = PickedCharacter();
    if (man == nullptr) return;
    for (const ApprenticeName& a : OwnApprentices())
        if (a.Id == man->Id) return MasterNote("他已经是你的徒弟了");
    const Tqo_Player* p = PlayerManager() != nullptr ? PlayerManager()->Find(man->Id) : nullptr;
    // Without a player record the figure counts as 0, which lies outside both merchant ranges, so
    // the request goes out.
    const uint8_t figure = p != nullptr ? p->BaseFigure : 0;
    if ((figure >= 11 && figure <= 18) || (figure >= 138 && figure <= 145)) return MasterNote("商人无法拜师");
    if (MsgSender() != nullptr) SendTakeApprentice(*MsgSender(), man->Id);
}

void PickMasterToLearnFrom() {
    const Tqo_Man* man = PickedCharacter();
    if (man == nullptr) return;
    StudyPanelState& study = StudyPanel();
    // The target is stored before the checks, so it changes even when one of them refuses;
    // LearningRequested is set only after all have passed.
    study.LearningTarget = man->Id;
    if (SectOf(*man) != OwnSect()) return MasterNote("只能跟同门派的人学武消点");
    // A trainee of a sect founded by players learns only from the own master.
    if (FactionManager() != nullptr && FactionManager()->Trainee != 0 && man->Id != Context().OwnCharacter().MasterId())
        return MasterNote("你是见习生只能跟师父学武消点");
    if (!IsMasterLearningMap(Context().Scene().CurrentMapId()))
        return MasterNote("必须在家里面或各城镇内景才能向师父学武消点");
    Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    // The own character is stopped before the remaining checks, so it halts even if one of them
    // ends the command.
    if (own != nullptr) own->StopWalking();
    if (OwnRole() != nullptr && OwnRole()->StatusSlots[9] != 0) return MasterNote("昏迷中......");
    // An open study window or a group on the own avatar ends the command without a note.
    if (Mav_StudyWugon() != nullptr || (own != nullptr && own->Group != nullptr)) return;
    study.LearningRequested = true;
    QueryMaster(man->Id, true);
}

// Both ends of a range belong to it: 1321 passes and 1322 does not. 2804 stands alone, so its
// range starts and ends with the same number.
bool IsMasterLearningMap(int32_t map) {
    struct Range {
        int32_t first, last;
    };
    static constexpr Range kMaps[] = {{1309, 1321}, {2804, 2804}, {2822, 2833}, {3309, 3317}, {3320, 3321},
                                      {8107, 8118}, {8120, 8124}, {8126, 8131}, {23000, 24999}};
    for (const Range& r : kMaps)
        if (map >= r.first && map <= r.last) return true;
    return false;
}

void PromptPersonFinder() {
    Required(TextInputForm());
    TextInputForm()->PromptText("请输入要寻找的人", FindPersonByName);
}

void FindPersonByName(bool confirmed, const ByteString& name) {
    if (!confirmed) return;
    const Tqo_PlayerManager* players = PlayerManager();
    const Tqo_Player* found = players != nullptr ? players->GetPlayer(players->IndexOfName(name)) : nullptr;
    // Leaving here keeps the finder item in the bag, as it is removed only after a player was
    // found.
    if (found == nullptr) {
        Context().MessageLog().AddNote("此人目前不在线上", 0);
        return;
    }
    // This byte identifies the used item twice: in the request and in the removal below.
    const uint8_t itemByte = CommandPanel().RememberedItemByte;
    ByteWriter w;
    w.Int32(found->Id);
    w.Byte(itemByte);
    if (MsgSender() != nullptr) SendPersonalRequest(*MsgSender(), kFindPersonSubCode, w.Take());
    if (Tqo_Role* role = OwnRole()) {
        // The entry may be in either state, so the marked one is tried only when no normal one
        // could be removed; at most one call succeeds.
        if (!role->RemoveItem(kPersonFinderItem, 0, itemByte, kNormalItemState))
            role->RemoveItem(kPersonFinderItem, 0, itemByte, kMarkedItemState);
    }
}

}  // namespace qc
