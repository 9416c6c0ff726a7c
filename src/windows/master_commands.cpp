#include "windows/master_commands.h"

#include "base/byte_io.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "kungfu/teach_state.h"
#include "net/out_codes_153_155.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_form.h"
#include "windows/qo_textinputform.h"
#include "windows/zil_learnrestriction.h"
#include "windows/zil_wugontrain.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr uint8_t kFindPersonSubCode = 14;
// A bag entry is in its normal state, or 20 while it is marked.
constexpr uint8_t kNormalItemState = 0;
constexpr uint8_t kMarkedItemState = 20;

}  // namespace

void ChooseMasterCommand(int32_t line) {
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
    if (e.ArtId >= 8001 && e.ArtId <= 8015) {
        Context().MessageLog().AddNote("基本武功学习条件比照系统设定", 0);
        return;
    }
    Tzil_LearnRestriction::Instance().Open(e.ArtId, e.Name);
}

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
    if (TextInputForm() == nullptr) {
        LogNotBuilt("windows", "text prompt");
        return;
    }
    TextInputForm()->PromptText("请输入要寻找的人", FindPersonByName);
}

void FindPersonByName(bool confirmed, const ByteString& name) {
    if (!confirmed) return;
    const Tqo_PlayerManager* players = PlayerManager();
    const Tqo_Player* found = players != nullptr ? players->GetPlayer(players->IndexOfName(name)) : nullptr;
    if (found == nullptr) {
        Context().MessageLog().AddNote("此人目前不在线上", 0);
        return;
    }
    const uint8_t itemByte = CommandPanel().RememberedItemByte;
    ByteWriter w;
    w.Int32(found->Id);
    w.Byte(itemByte);
    if (MsgSender() != nullptr) SendPersonalRequest(*MsgSender(), kFindPersonSubCode, w.Take());
    if (Tqo_Role* role = OwnRole()) {
        if (!role->RemoveItem(kPersonFinderItem, 0, itemByte, kNormalItemState))
            role->RemoveItem(kPersonFinderItem, 0, itemByte, kMarkedItemState);
    }
}

}  // namespace qc
