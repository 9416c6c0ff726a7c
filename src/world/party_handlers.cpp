#include "world/party_handlers.h"

#include <string>
#include <vector>

#include "app/client_context.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "net/msg_registry.h"
#include "net/qo_msgsender.h"
#include "net/out_codes_028_049.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {
namespace {

Tqo_Player* PartyPlayer(int32_t id) { return PlayerManager ? PlayerManager->Find(id) : nullptr; }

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

// Codes 44 and 45: int32 player id; the own character gets its note.
void MemberGone(ClientContext& c, PayloadReader& r, const char* ownNote) {
    const int32_t id = ReadPartyId(r);
    if (PartyPlayer(id) || (ManManager && ManManager->Find(id))) LogNotBuilt("world: party and group tables");
    if (id == c.OwnCharacter().OwnId()) PartyNote(c, ownNote);
}
void HandlePartyMemberKicked(ClientContext& c, PayloadReader& r) { MemberGone(c, r, "你已被踢出队伍"); }
void HandlePartyMemberLeft(ClientContext& c, PayloadReader& r) { MemberGone(c, r, "你已经离开队伍"); }

bool SpecialFigure(uint8_t f) { return (f >= 11 && f <= 18) || (f >= 138 && f <= 145); }

// Code 46: int32 inviter id.
void HandlePartyInvitation(ClientContext&, PayloadReader& r) {
    const int32_t inviter = ReadPartyId(r);
    if (!ManManager) return;
    if (!ManManager->CanReach(inviter)) {
        if (MsgSender) SendPartyInviteReply(*MsgSender, 0, inviter);
        return;
    }
    const Tqo_Man* own = ManManager->OwnAvatar();
    if ((own && SpecialFigure(own->GetFigure())) || !ManManager->Find(inviter)) return;
    LogNotBuilt("world: group table (the party invitation question)");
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
        case 1:
            r.Int32();
            r.Int32();
            LogNotBuilt("world: party and group tables (a member joined)");
            break;
        case 2: {
            const int32_t joiner = ReadPartyId(r);
            const int32_t leader = ReadPartyId(r);
            const Tqo_Player* p = PartyPlayer(joiner);
            if (p && leader == c.OwnCharacter().OwnId()) PartyNote(c, p->GetDisplayName() + " 拒绝加入你的队伍");
            break;
        }
        case 3: r.UInt16(); LogNotBuilt("world: gang table (top gang)"); break;
        case 4: if (PlayerManager) ReadTitleList(r, PlayerManager->TitleIds); break;
        case 9: if (PlayerManager) ReadTitleList(r, PlayerManager->TitleIdsB); break;
        case 10: if (PlayerManager) ReadTitleList(r, PlayerManager->TitleIdsC); break;
        case 5: case 6: case 7: LogNotBuilt("world: sect table"); break;
        case 8: {
            if (!PlayerManager) break;
            const uint8_t on = r.Byte();
            Tqo_Player* holder = PartyPlayer(PlayerManager->TitleIds[0]);
            if (on == 0) {
                if (holder && PlayerManager->SavedFigure != 0) holder->ShownFigure = PlayerManager->SavedFigure;
                PlayerManager->MarkedTitleId = 0;
                PlayerManager->SavedFigure = 0;
            } else if (on == 1 && holder && PlayerManager->SavedFigure == 0) {
                PlayerManager->SavedFigure = holder->ShownFigure;
                PlayerManager->MarkedTitleId = PlayerManager->TitleIds[0];
            }
            break;
        }
        case 11: if (PlayerManager) PlayerManager->IdListA = ReadIds(r); break;
        case 12: {
            if (!PlayerManager) break;
            PlayerManager->IdListB = ReadIds(r);
            // Every id of A, in order, once for each equal id of B; never more than A holds.
            std::vector<int32_t>& common = PlayerManager->IdListCommon;
            common.clear();
            for (int32_t a : PlayerManager->IdListA)
                for (int32_t b : PlayerManager->IdListB)
                    if (a == b && common.size() < PlayerManager->IdListA.size()) common.push_back(a);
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
    if ((s == 0 || s == 2) && PartyPlayer(challenger)) LogNotBuilt("windows: the duel question");
}

}  // namespace

void RegisterPartyHandlers(MessageRegistry& m) {
    m.Register(41, "Tqo_StageCtrl.HandleLootPermission", HandleLootPermission);
    m.Register(44, "Tqo_StageCtrl.HandlePartyMemberKicked", HandlePartyMemberKicked);
    m.Register(45, "Tqo_StageCtrl.HandlePartyMemberLeft", HandlePartyMemberLeft);
    m.Register(46, "Tqo_StageCtrl.HandlePartyInvitation", HandlePartyInvitation);
    m.Register(47, "Tqo_StageCtrl.HandlePartyAndTitles", HandlePartyAndTitles);
    // Sub-codes 12 and above are the server's event group (features/events).
    m.Register(50, 0, 11, "Tqo_StageCtrl.HandleDuelChallenge", HandleDuelChallenge);
}

}  // namespace qc
