/*
 * Applies the server's organisation messages to the client's state, then reports them as notes or
 * windows. RegisterOrganisationHandlers binds the message codes to the file-local handlers, which
 * read payload fields in wire order, since every read moves the reader on. A player's membership
 * lives in the directory's player record, and for the own character also in its role, so handlers
 * that move a player set both. Officers sit in the organisation record's places, where Id 0 means
 * free. Tests against the own organisation run after a joining is applied but before a leaving is,
 * so the own character's news passes them. The invitation, ranking and rules windows answer later
 * through callbacks into the organisation manager.
 */
#include "world/organisation_handlers.h"

#include <array>
#include <string>

#include "core/client_context.h"
#include "core/stage_session.h"
#include "base/not_built.h"
#include "net/msg_registry.h"
#include "net/out_codes_050_088.h"
#include "net/qo_msgsender.h"
#include "world/own_status.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {
namespace {

// As a new rank, this grade takes a player out of the officer place held; see
// HandleOrganisationRankChanged.
constexpr int32_t kLeaveOfficerGrade = 5;
// Counted in bytes, not characters.
constexpr size_t kOrgNameMax = 20;

void OrgNote(ClientContext& context, const ByteString& text) { context.MessageLog().AddNote(text, 0); }

int32_t OrgOwnId() { return OwnRole() != nullptr ? OwnRole()->CharacterId : 0; }
// Tests the role itself instead of comparing with OrgOwnId(): that gives 0 without an own
// character, and an id of 0 would then count as own.
bool OrgIsOwn(int32_t id) { return OwnRole() != nullptr && id == OwnRole()->CharacterId; }
uint16_t OrgOfOwn() { return OwnRole() != nullptr ? OwnRole()->GetOrgId() : 0; }

Tqo_Player* OrgPlayer(int32_t id) { return PlayerManager() != nullptr ? PlayerManager()->Find(id) : nullptr; }

// A text that names a player is only shown when the directory holds that player.
bool OrgKnownName(int32_t id, ByteString& name) {
    const Tqo_Player* p = OrgPlayer(id);
    if (p == nullptr) return false;
    name = p->GetName();
    return true;
}

// Changes the directory's record only. A player it does not hold is skipped, and the own role's
// copy of the id has to be set separately.
void OrgSetPlayer(int32_t id, uint16_t org) {
    if (Tqo_Player* p = OrgPlayer(id)) p->OrgId = org;
}

// The organisation's record; an id the table does not know ends the handler before the
// officer places are touched.
Tqo_Organization* OrgRecord(uint16_t org) {
    // The wire id is unsigned but the table is keyed by a signed 16-bit value, so 40000 is looked
    // up as -25536. Adding a record needs the same cast, or Find would miss it.
    return OrgManager() != nullptr ? OrgManager()->Find(static_cast<int16_t>(org)) : nullptr;
}

void HandleRecommendationResult(ClientContext& context, PayloadReader& r) {
    const int32_t recommending = r.Int32();
    const int32_t recommended = r.Int32();
    // The news concerns both sides: the recommender's vote is used up, while the recommended
    // character's count rises. The first branch returns, so a recommendation of oneself would only
    // do the former.
    if (OrgIsOwn(recommending)) {
        OwnStatus().RecommendVote = 0;
        return OrgNote(context, "推举成功");
    }
    if (!OrgIsOwn(recommended)) return;
    // Raised before the note is built, so going from 2 to 3 reports 3.
    ++OwnStatus().RecommendValue;
    OrgNote(context, "有人推举你，目前举荐值是" + std::to_string(OwnStatus().RecommendValue));
}

void HandleOrganisationFounded(ClientContext& context, PayloadReader& r) {
    const int32_t founder = r.Int32();
    const uint16_t org = r.UInt16();
    const ByteString name = r.Rest();
    if (OrgIsOwn(founder)) {
        OwnRole()->SetOrgId(org);
        OwnStatus().RecommendValue = 0;
    }
    OrgSetPlayer(founder, org);
    // The membership ids are already set at this point, so they are right even when there is no
    // organisation table to update.
    if (OrgManager() == nullptr) return;
    // A founding repeated for an id already held updates that record: the table keeps
    // one record per organisation.
    if (OrgManager()->Find(static_cast<int16_t>(org)) == nullptr) OrgManager()->AddGang(static_cast<int16_t>(org));
    // Looked up again because the record may just have been added; if the table still has none,
    // nothing more can be stored.
    Tqo_Organization* record = OrgRecord(org);
    if (record == nullptr) return;
    record->Name = name.substr(0, kOrgNameMax);
    // Place 0 is the leader's and grade 1 the leader's grade; a leader change relies on the same
    // place.
    record->Officers[0] = {founder, 1};
    ByteString founderName;
    if (OrgKnownName(founder, founderName)) OrgNote(context, founderName + "创立" + record->Name + "组织");
}

void HandleOrganisationLeaderChanged(ClientContext& context, PayloadReader& r) {
    const int32_t oldLeader = r.Int32();
    const int32_t newLeader = r.Int32();
    const uint16_t org = r.UInt16();
    Tqo_Organization* record = OrgRecord(org);
    if (record == nullptr) return;
    // The new leader's old place is freed first so that one player never fills two. With places
    // {7,1} and {9,2} and new leader 9, this gives {7,1} and {0,2}, and the next step {9,1} and
    // {0,2}. Doing it after that step would wipe the leader's place again.
    for (auto& officer : record->Officers)
        if (officer.Id == newLeader) officer.Id = 0;
    // Only the id changes; the place keeps its grade.
    record->Officers[0].Id = newLeader;
    ByteString oldName, newName;
    if (!OrgKnownName(oldLeader, oldName) || !OrgKnownName(newLeader, newName)) return;
    OrgNote(context, "「" + record->Name + "」" + "的" + oldName + "将帮主的位置让给" + newName);
}

void HandleOrganisationRankChanged(ClientContext& context, PayloadReader& r) {
    const int32_t player = r.Int32();
    const uint8_t grade = r.Byte();
    const uint16_t org = r.UInt16();
    // Set before the comparison with the own organisation below, so that a rank change which also
    // brings the own character into the organisation is still reported.
    if (OrgIsOwn(player)) OwnRole()->SetOrgId(org);
    OrgSetPlayer(player, org);
    Tqo_Organization* record = OrgRecord(org);
    if (record == nullptr) return;
    bool held = false;
    for (auto& officer : record->Officers) {
        if (officer.Id != player) continue;
        held = true;
        // Only the id is cleared. The leftover grade does no harm to the search for a free place,
        // which looks at the id alone.
        if (grade == kLeaveOfficerGrade) officer.Id = 0;
        else officer.Grade = grade;
    }
    // A player without a place takes the first free one. When all are taken the rank is not
    // recorded, but the note below can still appear.
    if (!held) {
        for (auto& officer : record->Officers) {
            if (officer.Id != 0) continue;
            officer = {player, grade};
            break;
        }
    }
    if (org != OrgOfOwn()) return;
    ByteString name;
    // The message carries only an id. For a member the directory does not hold, the name stored by
    // OnGradeAnswer when the rank was requested stands in. The manager exists here, since the
    // record came from it.
    if (!OrgKnownName(player, name)) name = OrgManager()->ChosenMemberName;
    OrgNote(context, name + "在帮里的位阶改变");
}

void HandleOrganisationFunds(ClientContext& context, PayloadReader& r) {
    const uint32_t money = r.UInt32();
    const int64_t orgMoney = r.Int64();
    // The own money is replaced by the server's figure, not adjusted by a difference. The
    // organisation's funds are only shown, not stored.
    if (OwnRole() != nullptr) OwnRole()->Money = money;
    OrgNote(context, "目前尚余：" + std::to_string(money) + " " + "组织尚余：" + std::to_string(orgMoney));
}

void HandleOrganisationTitleGranted(ClientContext& context, PayloadReader& r) {
    const int32_t giver = r.Int32();
    const int32_t receiver = r.Int32();
    const ByteString title = r.Rest();
    ByteString giverName, receiverName;
    if (!OrgKnownName(giver, giverName) || !OrgKnownName(receiver, receiverName)) return;
    OrgNote(context, giverName + "赠与" + receiverName + "'" + title + "'" + "封号");
}

// The invitation window asks; while one is open a further invitation is dropped.
void HandleOrganisationInvitation(ClientContext& context, PayloadReader& r) {
    const int32_t inviter = r.Int32();
    const ByteString record = r.Rest();
    ByteString name;
    // The result is ignored on purpose of the flow: an inviter the directory does not hold leaves
    // the name blank, and the window is shown all the same.
    OrgKnownName(inviter, name);
    ClientContext* c = &context;
    // The callback runs when the player answers, possibly much later, so the context must outlive
    // the window and the manager is looked up again then. A refusal is passed on too, because
    // OnJoinAnswer reports both answers to the server.
    context.Windows().ShowOrgInvitation(name + "@#@" + record, [c](bool ok, const ByteString& inviterName) {
        if (OrgManager() != nullptr) OrgManager()->OnJoinAnswer(*c, ok, inviterName);
    });
}

void HandleOrganisationJoinAnswer(ClientContext& context, PayloadReader& r) {
    const int32_t player = r.Int32();
    const uint8_t answer = r.Byte();
    const uint16_t org = r.UInt16();
    ByteString name;
    const bool known = OrgKnownName(player, name);
    if (answer == 0) {
        if (known) OrgNote(context, name + "拒绝加入组织");
        return;
    }
    // Only 0 (refused) and 1 (accepted) have a meaning; other values change nothing.
    if (answer != 1) return;
    OrgSetPlayer(player, org);
    // Has to come before the comparison below: when the own character is the one joining, its
    // organisation matches only once this is set.
    if (OrgIsOwn(player)) OwnRole()->SetOrgId(org);
    if (known && org == OrgOfOwn()) OrgNote(context, name + "同意加入组织");
}

void HandleOrganisationMemberExpelled(ClientContext& context, PayloadReader& r) {
    const int32_t actor = r.Int32();
    const int32_t member = r.Int32();
    const Tqo_Player* actorRecord = OrgPlayer(actor);
    // Must run before the ids are cleared: if the own character is the one expelled, OrgOfOwn()
    // would already be 0 and the note would be lost.
    if (actorRecord != nullptr && actorRecord->OrgId == OrgOfOwn()) {
        ByteString memberName;
        if (OrgKnownName(member, memberName))
            OrgNote(context, actorRecord->GetName() + "将" + memberName + "逐出组织");
        else if (OrgIsOwn(actor) && OrgManager() != nullptr)
            OrgNote(context, actorRecord->GetName() + "将" + OrgManager()->ChosenMemberName + "逐出组织");
    }
    OrgSetPlayer(member, 0);
    if (OrgIsOwn(member)) OwnRole()->SetOrgId(0);
}

void HandleOrganisationMemberLeft(ClientContext& context, PayloadReader& r) {
    const int32_t player = r.Int32();
    Tqo_Player* record = OrgPlayer(player);
    if (record == nullptr) return;
    // Copied before the record is cleared, because the officer lookup and the own-organisation
    // test both need the organisation being left.
    const uint16_t org = record->OrgId;
    if (Tqo_Organization* o = OrgRecord(org)) {
        for (auto& officer : o->Officers)
            if (officer.Id == player) officer = {};
    }
    if (org == OrgOfOwn()) OrgNote(context, record->GetName() + "已经脱离组织");
    record->OrgId = 0;
    if (OrgIsOwn(player)) OwnRole()->SetOrgId(0);
}

void HandleOrganisationRanking(ClientContext& context, PayloadReader& r) {
    // The figures go into locals first, because C++ does not fix the order in which call arguments
    // are evaluated; reading them inside the call could mix up the fields. Rest() may stand there,
    // being the only read left.
    const uint16_t figureA = r.UInt16();
    const int64_t figureB = r.Int64();
    const uint16_t figureC = r.UInt16();
    ClientContext* c = &context;
    context.Windows().ShowOrgRanking(figureA, figureB, figureC, r.Rest(), [c](bool ok, const ByteString& text) {
        // Unlike the invitation, a window closed without a choice needs no answer, so it is
        // dropped here.
        if (OrgManager() != nullptr && ok) OrgManager()->OnRankViewMenu(*c, text);
    });
}

void HandleOrganisationRules(ClientContext& context, PayloadReader& r) {
    ClientContext* c = &context;
    context.Windows().ShowOrgRules(r.Rest(), [c](bool ok, const ByteString& text) {
        if (OrgManager() != nullptr && ok) OrgManager()->OnRuleMenu(*c, text);
    });
}

void HandleOrganisationMembersOnline(ClientContext& context, PayloadReader& r) {
    context.Windows().ShowOrgMembersOnline(r.Rest());
}

void HandleRecallVote(ClientContext& context, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    ByteString own;
    // Subcodes 1 and 2 confirm the own character's recall vote and its withdrawal. Subcode 3 is a
    // different message: seven attribute bytes handed to the session.
    if (sub == 1 || sub == 2) {
        OrgKnownName(OrgOwnId(), own);
        return OrgNote(context, own + (sub == 1 ? "投下罢免票" : "撤销罢免"));
    }
    if (sub != 3 || CurrentSession() == nullptr) return;
    std::array<uint8_t, 7> values{};
    // These seven bytes follow the subcode only for subcode 3, which is why the registered shape
    // counts just the one byte.
    for (uint8_t& v : values) v = r.Byte();
    CurrentSession()->ResetStartAttributes(values);
}

void HandleOrganisationLeaderRecalled(ClientContext& context, PayloadReader& r) {
    const int32_t recalled = r.Int32();
    const int32_t successor = r.Int32();
    const uint16_t org = r.UInt16();
    Tqo_Organization* record = OrgRecord(org);
    if (record == nullptr) return;
    // The successor's old place is cleared before the recalled leader's is refilled. With {7,1}
    // and {9,2}, 7 recalled for 9, the places become {7,1} and empty, then {9,1} and empty. In the
    // opposite order this search would meet the new leader entry first and clear it.
    for (auto& officer : record->Officers) {
        if (officer.Id != successor) continue;
        officer = {};
        break;
    }
    for (auto& officer : record->Officers) {
        if (officer.Id != recalled) continue;
        officer = {successor, 1};
        break;
    }
    ByteString recalledName, successorName;
    if (!OrgKnownName(recalled, recalledName) || !OrgKnownName(successor, successorName)) return;
    OrgNote(context, recalledName + "的帮主位置被罢免，由" + successorName + "来继任");
}

}  // namespace

void RegisterOrganisationHandlers(MessageRegistry& m) {
    // The RecordShape number equals the bytes of the fixed fields the handler reads, here two
    // 4-byte ids. Trailing text taken with Rest() is not counted: code 79 has 4 + 2 = 6 before the
    // name. Change a handler's reads and its number together.
    m.Register(78, "Tqo_StageCtrl.HandleRecommendationResult", HandleRecommendationResult, RecordShape{8});
    m.Register(79, "Tqo_StageCtrl.HandleOrganisationFounded", HandleOrganisationFounded, RecordShape{6});
    m.Register(80, "Tqo_StageCtrl.HandleOrganisationLeaderChanged", HandleOrganisationLeaderChanged, RecordShape{10});
    m.Register(81, "Tqo_StageCtrl.HandleOrganisationRankChanged", HandleOrganisationRankChanged, RecordShape{7});
    m.Register(82, "Tqo_StageCtrl.HandleOrganisationFunds", HandleOrganisationFunds, RecordShape{12});
    m.Register(83, "Tqo_StageCtrl.HandleOrganisationTitleGranted", HandleOrganisationTitleGranted, RecordShape{8});
    m.Register(84, "Tqo_StageCtrl.HandleOrganisationInvitation", HandleOrganisationInvitation, RecordShape{4});
    m.Register(85, "Tqo_StageCtrl.HandleOrganisationJoinAnswer", HandleOrganisationJoinAnswer, RecordShape{7});
    m.Register(86, "Tqo_StageCtrl.HandleOrganisationMemberExpelled", HandleOrganisationMemberExpelled, RecordShape{8});
    m.Register(87, "Tqo_StageCtrl.HandleOrganisationMemberLeft", HandleOrganisationMemberLeft, RecordShape{4});
    m.Register(88, "Tqo_StageCtrl.HandleOrganisationRanking", HandleOrganisationRanking, RecordShape{12});
    // Registered without a shape, as the whole payload is text; code 92 is the same.
    m.Register(89, "Tqo_StageCtrl.HandleOrganisationRules", HandleOrganisationRules);
    m.Register(90, "Tqo_StageCtrl.HandleRecallVote", HandleRecallVote, RecordShape{1});
    m.Register(91, "Tqo_StageCtrl.HandleOrganisationLeaderRecalled", HandleOrganisationLeaderRecalled, RecordShape{10});
    m.Register(92, "Tqo_StageCtrl.HandleOrganisationMembersOnline", HandleOrganisationMembersOnline);
}

}  // namespace qc
