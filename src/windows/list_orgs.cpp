/*
 * Checks the player's standing in a sect or organisation, then sends a request, opens a window or
 * shows a note that says why not. The merge and expel lists work on the shared pop-up: a choice
 * finds its target in the lists kept beside the visible lines, by the same index. Expelling takes
 * two steps, a question and its answer, and the pop-up stays in use between them, so the answer
 * must keep its parallel lists in step.
 */
#include "windows/list_orgs.h"

#include "base/byte_io.h"
#include "base/bytestring.h"
#include "base/errors.h"
#include "core/client_context.h"
#include "core/services/sea_service.h"
#include "net/out_code_158.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_161_199.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "windows/mav_form.h"
#include "world/headquarters_owners.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {

namespace {

void OrgListNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

int32_t OrgOwnId() { return Context().OwnCharacter().OwnId(); }

// The own player's name as the player directory holds it (empty when unknown).
ByteString OwnPlayerName() {
    if (PlayerManager() == nullptr) return {};
    const Tqo_Player* p = PlayerManager()->Find(OrgOwnId());
    return p != nullptr ? p->GetName() : ByteString();
}

}  // namespace

void OpenSectMergeList() {
    const Tqo_FactionManager* sects = FactionManager();
    const uint16_t own = OwnRole() != nullptr ? OwnRole()->GetFactionId() : 0;
    if (sects == nullptr || !sects->IsFactionHead(own, OrgOwnId())) return OrgListNote("你不是掌门 无法执行并派");
    if (Mav_Form() == nullptr) throw PlainError("memory not load");
    TMav_Form& f = *Mav_Form();
    f.SetBounds(280, 140, 295, 326);
    f.BackPicture = "cwugon2";
    f.Title = "自创门派名单";
    f.TitleColor = 2113;
    f.TitleY = 42;
    f.LineColor = 31;
    for (int32_t i = 0; i < sects->Top; ++i) {
        const Tqo_Faction* sect = sects->GetFaction(i);
        // Sects with ids up to 100 are left out. The head's id goes along with the name, so the
        // choice needs no second look at the sect table.
        if (sect != nullptr && sect->Id > 100) f.AddListLineWithObject(sect->Name, sect->HeadId);
    }
    f.OnChoose = ChooseSectToMerge;
    f.ShowListPopup(2);
    f.SetLineSpacing(20);
    f.SetListTop(58);
}

void ChooseSectToMerge(int32_t line) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr || line < 1 || static_cast<std::size_t>(line) > f->LineObjects.size()) return;
    const int32_t head = f->LineObjects[static_cast<std::size_t>(line - 1)];
    // The list does not leave out the player's own sect, so choosing it is caught here by its
    // head's id.
    if (head == OrgOwnId()) return OrgListNote("别闹了！");
    if (MsgSender() != nullptr) SendCursorPick58(*MsgSender(), static_cast<uint32_t>(head));
}

void AnswerSectMerge(bool ok) {
    if (MsgSender() != nullptr) SendFormRequest59(*MsgSender(), ok ? 1 : 2);
}

void ChooseSeaHeadquartersService(int32_t line) {
    const Tqo_OrgManager* orgs = OrgManager();
    const uint16_t ownOrg = OwnRole() != nullptr ? OwnRole()->GetOrgId() : 0;
    switch (line) {
        case 1: {
            const Tqo_Organization* org = orgs != nullptr ? orgs->Find(static_cast<int16_t>(ownOrg)) : nullptr;
            // A null manager also leaves `org` null, so the first test protects the ranking lookup
            // in the second. A player whose organisation is not the one at ranking place 9 gets no
            // note.
            if (org == nullptr || orgs->OrgRanking[9] != org->Id) return;
            // Officer places 0 to 6 are searched for the own id. A match sends the request and
            // returns, so the note after the loop is reached just when none of the seven matches.
            for (size_t place = 0; place < 7; ++place) {
                if (org->Officers[place].Id != OrgOwnId()) continue;
                if (MsgSender() != nullptr) SendSeaZoneRequest(*MsgSender(), 2, {});
                return;
            }
            return OrgListNote("组织位阶不够");
        }
        case 2: NpcWindows().Open("life skills", "TRud_ComChooseForm2", {"OpenForItem", {99}, {}, {}}); return;
        case 3: NpcWindows().Open("sea", "THoj_FeedStBeast", {"Open", {}, {}, {}}); return;
        case 4:
            // A missing organisation manager gets the same note as a rank other than 1.
            if (orgs == nullptr || orgs->GetOwnRank(OrgOwnId(), ownOrg) != 1)
                return OrgListNote("您不是帮主,无法使用此指令");
            NpcWindows().Open("sea", "THoj_RewardFeedForm", {"Open", {}, {}, {}});
            return;
        default: return;
    }
}

void ChooseSiegeSide(int32_t line) {
    if (line == 1) {
        // The owners of the sea headquarters defend it; the ghost boat (ship kind 7) keeps out.
        if (OwnGangHoldsHeadquarters(9)) return OrgListNote("总坛组织人员 无法加入攻方");
        if (Context().Sea().OwnShipKind() == 7) return OrgListNote("幽灵快艇不能参战");
        if (MsgSender() != nullptr) SendOrgSiegeJoin(*MsgSender(), 71, ByteString(1, '\x02'));
    } else if (line == 2) {
        if (MsgSender() != nullptr) SendOrgSiegeJoin(*MsgSender(), 71, ByteString(1, '\x01'));
    }
}

void ChooseMemberToExpel(int32_t line) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr || line < 1 || static_cast<std::size_t>(line) > f->TextList.size()) return;
    // The name is copied out of the list because the question and the own-name test need it apart
    // from the pop-up's contents.
    const ByteString name = f->TextList[static_cast<std::size_t>(line - 1)];
    if (name == OwnPlayerName()) return;
    Context().Questions().AskOkCancel(line, "确定要开除「" + name + "」",
                                      [](bool ok, int32_t tag) { ConfirmMemberToExpel(ok, tag); });
}

void ConfirmMemberToExpel(bool ok, int32_t) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    // The line comes from the pop-up's ChosenLine, not from the tag of the question. It is checked
    // against both lists again, since the answer arrives later than the choice and entries are
    // erased below.
    const int32_t line = f->ChosenLine;
    if (ok && line >= 1 && static_cast<std::size_t>(line) <= f->TextList.size() &&
        static_cast<std::size_t>(line) <= f->Lines.size()) {
        const auto at = static_cast<std::size_t>(line - 1);
        const ByteString name = f->TextList[at];
        // A member found in the player directory is expelled by id with an empty name; one who is
        // not there is expelled by name with id 0.
        const Tqo_Player* p =
            PlayerManager() != nullptr ? PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name)) : nullptr;
        if (MsgSender() != nullptr) {
            if (p == nullptr) {
                // The notice of the expulsion names the member by this name.
                if (OrgManager() != nullptr) OrgManager()->ChosenMemberName = name;
                SendOrgExpel(*MsgSender(), 0, name);
            } else {
                SendOrgExpel(*MsgSender(), p->Id, {});
            }
        }
        f->Lines.erase(f->Lines.begin() + static_cast<std::ptrdiff_t>(at));
        if (at < f->LineOffsets.size()) f->LineOffsets.erase(f->LineOffsets.begin() + static_cast<std::ptrdiff_t>(at));
        if (at < f->LineObjects.size()) f->LineObjects.erase(f->LineObjects.begin() + static_cast<std::ptrdiff_t>(at));
        f->TextList.erase(f->TextList.begin() + static_cast<std::ptrdiff_t>(at));
        if (f->ScrollBar != nullptr) {
            // The view steps back one row before the row count shrinks, so a list scrolled to its
            // end does not start too far down. A first row of 4 becomes 3, and 0 stays 0.
            if (f->ScrollBar->FirstRow > 0) --f->ScrollBar->FirstRow;
            f->ScrollBar->SetRowCount(static_cast<int32_t>(f->Lines.size()));
        }
    }
    // The question took the modal state; the list takes it back.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, f);
}

}  // namespace qc
