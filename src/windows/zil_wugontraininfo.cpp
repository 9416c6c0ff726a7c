/*
 * Keeps the list of arts a viewed master teaches and shows it in a modal view beside the arts the
 * own player could learn. TakeReceivedTeachList writes the shared teaching state, and Open builds
 * the learnable rows from that state, so the list has to be filled before Open runs. Draw reads
 * the received list afresh each time, while the learnable rows stay as Open built them. Accept and
 * Refuse send their answer and then go through Close, which sends a refusal itself when no answer
 * has gone out yet.
 */
#include "windows/zil_wugontraininfo.h"

#include <string>

#include "base/errors.h"
#include "base/gbk_cut.h"
#include "base/packers.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "engine/texts/game_texts.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/master_commands.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_commandform.h"
#include "windows/zil_wugontrain.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Holds the pointer to the one open view without owning it: Close hands the object to the menu
// handler for freeing and clears the pointer.
struct WindowsZilWuGonTrainInfoInstances {
    Tzil_WuGonTrainInfo* Window = nullptr;
};

// Indexed in step with the session's SectTraits, so the label order has to match the order of the
// values there.
const auto kTraitLabels = TextPointers(SkillFamilyShortNames);

// Returns the button it was given, so that creating, placing and storing it fit in one statement.
Tqo_Button* InfoButton(Tqo_Button* b, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

}  // namespace

Tzil_WuGonTrainInfo*& Zil_WuGonTrainInfo() { return qc::Instance<WindowsZilWuGonTrainInfoInstances>().Window; }

// Replaces the whole received list. Entries are wiped first because a zero ArtId marks the end for
// the readers: after a list of ten, a list of three must not leave seven old arts behind it.
void TakeReceivedTeachList(const std::vector<std::pair<uint16_t, uint16_t>>& pairs) {
    TeachState& s = KFTeach();
    s.ReceivedTeachList = {};
    std::size_t at = 0;
    if (Zil_WuGonTrainInfo() != nullptr) Zil_WuGonTrainInfo()->LeftBar->SetRowCount(0);
    for (const auto& [art, level] : pairs) {
        // The array has a fixed size, so a longer list throws here; the entries stored before that
        // point remain.
        if (at >= s.ReceivedTeachList.size()) throw RangeError("a 66th received art");
        TeachEntry& e = s.ReceivedTeachList[at++];
        e.ArtId = art;
        e.Level = level;
        e.Name = CutGbk(KFManager() != nullptr ? KFManager()->GetArtName(art, 0) : ByteString(), 18);
        // An open view's teaching column follows the list as it fills.
        if (Zil_WuGonTrainInfo() != nullptr) Zil_WuGonTrainInfo()->LeftBar->SetRowCount(static_cast<int32_t>(at));
    }
}

Tzil_WuGonTrainInfo::Tzil_WuGonTrainInfo(bool invited) : Invited(invited) {
    SetBounds(25, 52, 750, 408);
    Picture = MenuPictureIndex("teach01");
    // Without an invitation AcceptButton and RefuseButton stay null, so code that touches them has
    // to check first.
    if (Invited) {
        AcceptButton = InfoButton(new Tqo_Button(this), 348, 80, 48, 20, "yes001");
        AcceptButton->OnClick = [this] { Accept(); };
        RefuseButton = InfoButton(new Tqo_Button(this), 348, 120, 48, 20, "yes002");
        RefuseButton->OnClick = [this] { Refuse(); };
    }
    CloseButton = InfoButton(new Tqo_CloseButton(this), 685, 43, 16, 16, "cls002");
    CloseButton->OnClick = [this] { Close(); };
    LeftBar = MakeTeachScrollBar(this, 329, 337, 334);
    RightBar = MakeTeachScrollBar(this, 658, 665, 662);
    Visible = true;
}

Tzil_WuGonTrainInfo::~Tzil_WuGonTrainInfo() {
    // Close clears the pointer before the object is destroyed, and a new view may be registered by
    // then. The comparison keeps the old view's destructor from wiping the new one's pointer.
    if (Zil_WuGonTrainInfo() == this) Zil_WuGonTrainInfo() = nullptr;
}

Tzil_WuGonTrainInfo& Tzil_WuGonTrainInfo::Instance(bool invited) {
    // An already open view is returned as it is, and the invited argument then has no effect on
    // it.
    if (Zil_WuGonTrainInfo() == nullptr) {
        Zil_WuGonTrainInfo() = new Tzil_WuGonTrainInfo(invited);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Zil_WuGonTrainInfo());
    }
    return *Zil_WuGonTrainInfo();
}

void Tzil_WuGonTrainInfo::Open(const ByteString& introduction) {
    // The master shown is the one the command panel queried; the answer to an invitation
    // goes to the inviting master (the stage controller's teaching partner).
    if (PlayerManager() != nullptr)
        if (const Tqo_Player* p = PlayerManager()->Find(QueriedMasterId())) {
            // When the queried master is not found, name and sect keep their previous values,
            // which are empty in a new view.
            MasterName = CutGbk(p->Name, 16);
            MasterSect = p->GetFactionName();
        }
    Introduction = CutGbk(introduction, 100);
    SetVisible(true);
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    // Cleared up front so that a missing art manager or own role gives an empty right column
    // instead of the rows of an earlier Open.
    Learnable.clear();
    if (KFManager() != nullptr && OwnRole() != nullptr) Learnable = BuildLearnableRows(KFTeach(), *KFManager(), *OwnRole());
    // Every qualifying entry keeps its row; the list scrolls.
    if (Learnable.size() > kLearnableRows) Learnable.resize(kLearnableRows);
    // The list carries no count of its own, so its length is found by walking to the first zero
    // ArtId. With arts in places 0 to 4 and zero in place 5, received becomes 5.
    int32_t received = 0;
    for (const TeachEntry& e : KFTeach().ReceivedTeachList) {
        if (e.ArtId == 0) break;
        ++received;
    }
    LeftBar->SetRowCount(received);
    LeftBar->ResetPosition();
    RightBar->SetRowCount(static_cast<int32_t>(Learnable.size()));
    RightBar->ResetPosition();
}

void Tzil_WuGonTrainInfo::Answer(uint8_t answer) {
    // Set before sending, and also when there is no sender, so that the Close which follows does
    // not answer a second time.
    Answered = true;
    const int32_t master = CurrentSession() != nullptr ? CurrentSession()->TeachingPartnerId : 0;
    // The message is the inviting master's id, 0 without a session, followed by one answer byte: 1
    // for willing, 2 for unwilling.
    if (MsgSender() != nullptr) SendWugonTrainInfo(*MsgSender(), PackInt32(master) + ByteString(1, static_cast<char>(answer)));
}

void Tzil_WuGonTrainInfo::Accept() {
    Answer(1);
    Close();
}

void Tzil_WuGonTrainInfo::Refuse() {
    Answer(2);
    Close();
}

void Tzil_WuGonTrainInfo::Close() {
    // A repeated call finds the pointer already cleared and returns, so the window is handed over
    // for freeing once and no further answer is sent.
    if (Zil_WuGonTrainInfo() != this) return;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        // The lines below still use this object, so the freeing must not happen before Close
        // returns.
        MenuHandler()->FreeLater(this);
    }
    Zil_WuGonTrainInfo() = nullptr;
    // The invited mode and the sect traits end with the view.
    if (CommandForm() != nullptr) CommandForm()->InvitationMode = 0;
    // Makes the next view show the text for a sect without traits until the session's traits are
    // set again.
    if (CurrentSession() != nullptr) CurrentSession()->SectTraitsSet = 0;
    if (!Answered) Answer(2);
}

void Tzil_WuGonTrainInfo::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(MenuPictureIndex("teach04"), Left + 55, Top + 65, true);
    DrawMenuPicture(MenuPictureIndex("teach04"), Left + 403, Top + 65, true);
    DrawMenuPicture(MenuPictureIndex("teach07"), Left + 55, Top + 160, true);
    DrawMenuPicture(MenuPictureIndex("teach07"), Left + 383, Top + 160, true);
    const StageSession* session = CurrentSession();
    if (Invited) {
        const ByteString inviting = session != nullptr ? session->TeachingPartnerName : ByteString();
        DrawSizedText(0, Left + 69, Top + 48, 0, 2113, 0, 320, 16, inviting + "要收你为徒 请点选愿意或不愿意", true);
    } else {
        DrawSizedText(0, Left + 69, Top + 48, 0, 2113, 0, 240, 16, MasterName, true);
        DrawSizedText(0, Left + 165, Top + 48, 0, 2113, 0, 240, 16, MasterSect.empty() ? ByteString("尚无门派") : MasterSect, true);
    }
    DrawSizedText(0, Left + 66, Top + 75, 0, 21, 0, 80, 16, "门派特色:", true);
    if (session != nullptr && session->SectTraitsSet != 0) {
        for (int32_t i = 0; i < StageSession::kSectTraits; ++i) {
            // Two columns of traits, the first five at x 140 and the rest at x 233, 16 pixels
            // apart. Trait 6, for example, lands at x 233, y 73 + 16 * 1 = 89.
            const int32_t x = i < 5 ? 140 : 233, y = 73 + 16 * (i < 5 ? i : i - 5);
            DrawSizedText(0, Left + x, Top + y, 0, 21, 0, 90, 16,
                          kTraitLabels[i] + std::to_string(session->SectTraits[static_cast<std::size_t>(i)]), true);
        }
    } else {
        DrawSizedText(0, Left + 140, Top + 75, 0, 21, 0, 120, 16, "尚无门派特色", true);
    }
    DrawSizedText(0, Left + 418, Top + 75, 0, 21, 0, 240, 16, Introduction, true);
    DrawSizedText(0, Left + 64, Top + 170, 0, 0xFFE0, 0, 150, 20, "师父所传授的武功", true);
    DrawSizedText(0, Left + 260, Top + 170, 0, 0xFFE0, 0, 80, 20, "传授等级", true);
    DrawSizedText(0, Left + 393, Top + 170, 0, 0xFFE0, 0, 150, 20, "目前能学到的武功", true);
    DrawSizedText(0, Left + 586, Top + 170, 0, 0xFFE0, 0, 80, 20, "目前等级", true);
}

void Tzil_WuGonTrainInfo::Draw(Tqo_MenuHandler& handler) {
    // A hidden view returns before the hover test at the end, so it does not hold back clicks
    // meant for what lies under it.
    if (!Visible) return;
    Paint();
    const TeachState* s = &KFTeach();
    for (int32_t r = 0; r < kRows; ++r) {
        const int32_t y = Top + 201 + 21 * r;
        // Screen row r shows the entry r places below the scroll position: with FirstRow 3, the
        // last row (r = 6) shows entry 9. Rows past the end of the list or on an empty entry stay
        // blank.
        const std::size_t e = static_cast<std::size_t>(LeftBar->FirstRow + r);
        if (s != nullptr && e < s->ReceivedTeachList.size() && s->ReceivedTeachList[e].ArtId != 0)
            DrawSizedText(0, Left + 64, y, 0, 0xFFFF, 0, 256, 20,
                          Tzil_WuGonTrain::RowText(s->ReceivedTeachList[e].Name, s->ReceivedTeachList[e].Level), true);
        const std::size_t l = static_cast<std::size_t>(RightBar->FirstRow + r);
        if (l < Learnable.size())
            DrawSizedText(0, Left + 393, y, 0, 0xFFFF, 0, 256, 20, Tzil_WuGonTrain::RowText(Learnable[l].Name, Learnable[l].Level), true);
    }
    // The view under the mouse takes the press, so that no click falls through to the map.
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
