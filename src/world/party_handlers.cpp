#include "world/party_handlers.h"

#include <string>
#include <vector>

#include "core/client_context.h"
#include "core/services/game_stage_service.h"
#include "core/services/question_service.h"
#include "core/services/scene_service.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "base/random.h"
#include "net/msg_registry.h"
#include "net/qo_msgsender.h"
#include "net/out_codes_028_049.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/followers.h"
#include "world/parties.h"
#include "world/qo_playermanager.h"
#include "world/sect_gang_tables.h"
#include "text/locale_flag.h"

namespace qc {
namespace {

Tqo_Player* PartyPlayer(int32_t id) { return PlayerManager() ? PlayerManager()->Find(id) : nullptr; }

int32_t ReadPartyId(PayloadReader& r) {
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("negative player id");
    return id;
}

void PartyNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// Code 41: int32 player id, byte (1 granted, 2 withdrawn).
void HandleLootPermission(ClientContext& c, PayloadReader& r) {
    const int32_t id = ReadPartyId(r);
    const uint8_t v = r.Byte();
    const Tqo_Player* p = PartyPlayer(id);
    if (!p) return;
    if (v == 1) PartyNote(c, p->GetDisplayName() + "授权你捡取他遗物上的物品");
    else if (v == 2) PartyNote(c, p->GetDisplayName() + "取消授权你捡取他遗物上的物品");
}

Tqo_Man* ManInView(int32_t id) { return ManManager() ? ManManager()->Find(id) : nullptr; }

// The party of a player in the directory, or null.
Tqo_Party* PartyOf(const Tqo_Player* p) { return p && PartyManager() ? PartyManager()->Find(p->PartyId) : nullptr; }

// A party recreated under its id with its leader's record (none when the leader is not in
// the directory) and its name.
Tqo_Party* RecreateParty(int16_t partyId, int32_t leaderId, const ByteString& name) {
    // The party, sect and gang tables exist with the world; records before it are dropped.
    if (!PartyManager()) return nullptr;
    Tqo_Party* party = PartyManager()->GetParty(PartyManager()->AddParty(partyId));
    if (!party) return nullptr;
    party->SetLeader(PartyPlayer(leaderId) ? leaderId : 0, name);
    return party;
}

// Code 42: int32 leader id, int16 party id, text party name.
void HandlePartyFormed(ClientContext&, PayloadReader& r) {
    const int32_t leader = ReadPartyId(r);
    const auto partyId = static_cast<int16_t>(r.UInt16());
    const ByteString name = r.Rest().substr(0, 20);
    RecreateParty(partyId, leader, name);
    if (Tqo_Player* p = PartyPlayer(leader)) p->PartyId = partyId;
    if (!ManInView(leader) || !GroupManager()) return;
    // The recreated party starts a new team: a team kept for the leader would otherwise
    // be found by lookups while the leader links the new one.
    GroupManager()->RemoveGroup(leader);
    GroupManager()->AddGroup(leader, name);
}

// Code 43: int32 player id.
void HandlePartyDisbanded(ClientContext&, PayloadReader& r) {
    const int32_t id = ReadPartyId(r);
    if (const Tqo_Player* p = PartyPlayer(id); p && PartyManager()) PartyManager()->RemoveParty(p->PartyId);
    if (ManInView(id) && GroupManager()) GroupManager()->RemoveGroup(id);
}

// Codes 44 and 45: int32 player id. A leader who leaves takes the whole party with it
// (`leaderTakesParty`); the own character gets its note.
void MemberGone(ClientContext& c, PayloadReader& r, const char* ownNote, bool leaderTakesParty) {
    const int32_t id = ReadPartyId(r);
    const Tqo_Player* p = PartyPlayer(id);
    if (Tqo_Party* party = PartyOf(p)) {
        if (leaderTakesParty && party->LeaderId == id) PartyManager()->RemoveParty(party->Id);
        else party->RemoveMember(id);
    }
    if (const Tqo_Man* man = ManInView(id); man && GroupManager()) GroupManager()->RemoveMember(man->Group, id);
    if (id == c.OwnCharacter().OwnId()) PartyNote(c, ownNote);
}
void HandlePartyMemberKicked(ClientContext& c, PayloadReader& r) { MemberGone(c, r, "你已被踢出队伍", false); }
void HandlePartyMemberLeft(ClientContext& c, PayloadReader& r) { MemberGone(c, r, "你已经离开队伍", true); }

// Code 47/1: int32 joiner id, int32 leader id.
void PartyJoined(ClientContext& c, PayloadReader& r) {
    const int32_t joiner = ReadPartyId(r);
    const int32_t leader = ReadPartyId(r);
    const Tqo_Player* leaderRecord = PartyPlayer(leader);
    const int16_t partyId = leaderRecord ? leaderRecord->PartyId : 0;
    if (Tqo_Player* p = PartyPlayer(joiner)) {
        p->PartyId = partyId;
        if (Tqo_Party* party = PartyManager() ? PartyManager()->Find(partyId) : nullptr) party->AddMember(joiner);
    }
    Tqo_Man* man = ManInView(joiner);
    const std::shared_ptr<Tqo_Group> group = GroupManager() ? GroupManager()->FindGroup(leader) : nullptr;
    if (!man || !group) return;
    GroupManager()->AddMember(group, *man);
    if (joiner == c.OwnCharacter().OwnId()) {
        PartyNote(c, "你已经加入队伍");
    } else if (group == GroupManager()->OwnGroup) {
        const Tqo_Player* p = PartyPlayer(joiner);
        PartyNote(c, (p ? p->GetDisplayName() : ByteString()) + " 加入你方队伍");
    }
}

// Code 69: repeated: int16 party id, int32 leader id, short string party name.
void HandlePartyList(ClientContext&, PayloadReader& r) {
    while (r.Remaining() > 0) {
        const auto partyId = static_cast<int16_t>(r.UInt16());
        const int32_t leader = ReadPartyId(r);
        const ByteString name = r.ShortString();
        RecreateParty(partyId, leader, name);
    }
    if (GroupManager()) GroupManager()->RebuildFromParties();
}

// Code 67: int16 count, then that many 47-byte sect records.
void HandleSectRecords(ClientContext&, PayloadReader& r) {
    const uint16_t n = r.UInt16();
    if (!FactionManager()) return;
    for (uint16_t i = 0; i < n; ++i) FactionManager()->ReadSectRecord(r);
    RefreshSectNames();
}

// Every 扛 of a gang name shown as 百 in the simplified glyph set; the name is walked
// character by character, so a trail byte never starts a match.
ByteString SimplifiedGangName(const ByteString& name) {
    const ByteString from("扛"), to("百");
    ByteString out;
    for (size_t i = 0; i < name.size();) {
        const bool wide = static_cast<uint8_t>(name[i]) >= 0x81 && i + 1 < name.size();
        if (wide && name.compare(i, 2, from) == 0) out += to;
        else out.append(name, i, wide ? 2 : 1);
        i += wide ? 2 : 1;
    }
    return out.substr(0, 20);
}

// Code 68: repeated: int16 gang id, gang record.
void HandleOrganisationRecords(ClientContext&, PayloadReader& r) {
    if (!OrgManager()) return;
    while (r.Remaining() > 0) {
        const auto id = static_cast<int16_t>(r.UInt16());
        Tqo_Organization scratch;
        // A record for a held gang replaces it in place, as sect records do.
        Tqo_Organization* org = OrgManager()->FindOrAdd(id);
        Tqo_Organization& target = org ? *org : scratch;  // a full table still reads past the record
        target.ReadRecord(r);
        target.Id = id;
        if (IsSimplifiedChinese(false)) target.Name = SimplifiedGangName(target.Name);
    }
    RefreshGangNames();
}

// The answer to the invitation question (the tag is the inviter): a refusal, or an
// acceptance on horseback, refuses; otherwise the invitation is accepted and an open study
// window goes. The inviter's busy mark, which would hold the acceptance back, is set by no
// message of the game, so it never does.
void AnswerPartyInvitation(bool ok, int32_t inviter) {
    Required(MsgSender());
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (ok && own && own->Riding != 0) {
        SendPartyInviteReply(*MsgSender(), 0, inviter);
        Context().MessageLog().AddNote("骑马不可组队", 0);
        return;
    }
    SendPartyInviteReply(*MsgSender(), ok ? 1 : 0, inviter);
    if (ok) Context().GameStage().EndStudyForParty();
}

// The answer to the duel question (the tag is the challenger).
void AnswerDuelChallenge(bool ok, int32_t challenger) {
    Required(MsgSender());
    SendPointsRequest(*MsgSender(), ok ? 1 : 2, challenger);
}

bool SpecialFigure(uint8_t f) { return (f >= 11 && f <= 18) || (f >= 138 && f <= 145); }

// Code 46: int32 inviter id.
void HandlePartyInvitation(ClientContext& c, PayloadReader& r) {
    const int32_t inviter = ReadPartyId(r);
    if (!ManManager()) return;
    if (!ManManager()->CanReach(inviter)) {
        if (MsgSender()) SendPartyInviteReply(*MsgSender(), 0, inviter);
        return;
    }
    const Tqo_Man* own = ManManager()->OwnAvatar();
    if ((own && SpecialFigure(own->GetFigure())) || !ManManager()->Find(inviter)) return;
    const Tqo_Player* p = PartyPlayer(inviter);
    const ByteString name = p ? p->GetDisplayName() : ByteString();
    // A timed action or an open study, store or combination window lets it fail.
    if (c.Scene().IsBusy() || c.GameStage().IsBusyWithWindow()) {
        PartyNote(c, name + "邀你加入队伍失败");
        return;
    }
    // An inviter who leads no team is ignored.
    const std::shared_ptr<Tqo_Group> team = GroupManager() ? GroupManager()->FindGroup(inviter) : nullptr;
    if (!team) return;
    const int32_t x = 150 + Random().Next(350);
    const int32_t y = 100 + Random().Next(200);
    Context().Questions().AskOkCancel(inviter, team->Name + "小队队长" + name + " 想邀你加入队伍，接受吗？",
                                    AnswerPartyInvitation, x, y);
}

// Up to `n` int32 ids into `list`; ids not sent keep their values; a first 0 becomes 1.
template <size_t N>
void ReadTitleList(PayloadReader& r, std::array<int32_t, N>& list) {
    for (size_t i = 0; i < N && r.Remaining() >= 4; ++i) list[i] = r.Int32();
    if (list[0] == 0) list[0] = 1;
}

std::vector<int32_t> ReadIds(PayloadReader& r) {
    std::vector<int32_t> ids;
    while (r.Remaining() >= 4) ids.push_back(r.Int32());
    return ids;
}

// Code 47: byte sub-code, then by sub-code.
void HandlePartyAndTitles(ClientContext& c, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    switch (sub) {
        case 1: PartyJoined(c, r); break;
        case 2: {
            const int32_t joiner = ReadPartyId(r);
            const int32_t leader = ReadPartyId(r);
            const Tqo_Player* p = PartyPlayer(joiner);
            if (p && leader == c.OwnCharacter().OwnId()) PartyNote(c, p->GetDisplayName() + " 拒绝加入你的队伍");
            break;
        }
        case 3: {
            const auto id = static_cast<int16_t>(r.UInt16());
            if (OrgManager()) OrgManager()->TopOrgId = id;
            break;
        }
        case 4: if (PlayerManager()) ReadTitleList(r, PlayerManager()->TitleIds); break;
        case 9: if (PlayerManager()) ReadTitleList(r, PlayerManager()->TitleIdsB); break;
        case 10: if (PlayerManager()) ReadTitleList(r, PlayerManager()->TitleIdsC); break;
        case 5: if (FactionManager()) FactionManager()->ReadSectList(r); break;
        case 6: {
            const uint8_t v = r.Byte();
            if (FactionManager() && (v == 1 || v == 2)) FactionManager()->SectFlags[0].TableFlag = v == 1 ? 1 : 0;
            break;
        }
        case 7: {
            const uint8_t v = r.Byte();
            const uint16_t sect = r.UInt16();
            if (!FactionManager() || (v != 1 && v != 2)) break;
            for (size_t i = 1; i < FactionManager()->SectFlags.size(); ++i) {
                if (FactionManager()->SectFlags[i].SectId != sect) continue;
                FactionManager()->SectFlags[i].EntryFlag = v == 1 ? 1 : 0;
                break;
            }
            break;
        }
        case 8: {
            if (!PlayerManager()) break;
            const uint8_t on = r.Byte();
            Tqo_Player* holder = PartyPlayer(PlayerManager()->TitleIds[0]);
            if (on == 0) {
                if (holder && PlayerManager()->SavedFigure != 0) holder->ShownFigure = PlayerManager()->SavedFigure;
                PlayerManager()->MarkedTitleId = 0;
                PlayerManager()->SavedFigure = 0;
            } else if (on == 1 && holder && PlayerManager()->SavedFigure == 0) {
                PlayerManager()->SavedFigure = holder->ShownFigure;
                PlayerManager()->MarkedTitleId = PlayerManager()->TitleIds[0];
            }
            break;
        }
        case 11:
            if (!PlayerManager()) break;
            PlayerManager()->IdListA = ReadIds(r);
            PlayerManager()->MarkListedPlayers();
            break;
        case 12: {
            if (!PlayerManager()) break;
            PlayerManager()->IdListB = ReadIds(r);
            PlayerManager()->MarkListedPlayers();
            // Every id of A, in order, once for each equal id of B; never more than A holds.
            std::vector<int32_t>& common = PlayerManager()->IdListCommon;
            common.clear();
            for (int32_t a : PlayerManager()->IdListA)
                for (int32_t b : PlayerManager()->IdListB)
                    if (a == b && common.size() < PlayerManager()->IdListA.size()) common.push_back(a);
            break;
        }
        default: break;
    }
}

// Code 50: byte sub-code, int32 challenger id (when the payload holds 3 bytes or more).
void HandleDuelChallenge(ClientContext&, PayloadReader& r) {
    const size_t size = r.Remaining();
    const uint8_t s = r.Byte();
    if (s == 10 || s == 11 || (s >= 3 && Context().Battle().InBattle())) {
        Context().FeatureMessages().HandleSectSkillCharge(s, r);
        return;
    }
    const int32_t challenger = size >= 3 ? r.Int32() : 0;
    const Tqo_Player* p = PartyPlayer(challenger);
    if (!p || (s != 0 && s != 2)) return;
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (!own || !own->CanStartFight()) return;
    Context().Questions().AskOkCancel(challenger, p->GetDisplayName() + "想向你挑战，接战否？", AnswerDuelChallenge);
}

}  // namespace

void RegisterPartyHandlers(MessageRegistry& m) {
    m.Register(41, "Tqo_StageCtrl.HandleLootPermission", HandleLootPermission, RecordShape{5});
    m.Register(42, "Tqo_StageCtrl.HandlePartyFormed", HandlePartyFormed, RecordShape{6});
    m.Register(43, "Tqo_StageCtrl.HandlePartyDisbanded", HandlePartyDisbanded, RecordShape{4});
    m.Register(44, "Tqo_StageCtrl.HandlePartyMemberKicked", HandlePartyMemberKicked, RecordShape{4});
    m.Register(45, "Tqo_StageCtrl.HandlePartyMemberLeft", HandlePartyMemberLeft, RecordShape{4});
    m.Register(46, "Tqo_StageCtrl.HandlePartyInvitation", HandlePartyInvitation, RecordShape{4});
    m.Register(47, "Tqo_StageCtrl.HandlePartyAndTitles", HandlePartyAndTitles, RecordShape{1});
    m.Register(67, "Tqo_StageCtrl.HandleSectRecords", HandleSectRecords, RecordShape{2});
    m.Register(68, "Tqo_StageCtrl.HandleOrganisationRecords", HandleOrganisationRecords);
    // The records are of different lengths: the unit is what the first one reads whole (its
    // party id, leader id and name length) before the party is made.
    m.Register(69, "Tqo_StageCtrl.HandlePartyList", HandlePartyList, RecordShape{0, 7});
    // Sub-codes 12 and above are the server's event group (features/events).
    m.Register(50, 0, 11, "Tqo_StageCtrl.HandleDuelChallenge", HandleDuelChallenge);
}

}  // namespace qc
