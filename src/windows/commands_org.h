// The organisation commands of tab 5 (electing, founding, rules, handing over, war, help,
// peace, alliances, ranks, money, mail to all members, titles, recruiting and expelling,
// leaving, recalling the leader, member lists, news, donations, the headquarters) and the
// answers of their questions, with what the panel keeps between a command and its answer.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class ClientContext;
class CommandFamilies;
class NpcServiceWindows;

// What the command panel keeps for the organisation commands.
struct OrgCommandState {
    // Game tick of the last organisation request; the panel starts with the tick of its
    // creation, so the rate-limited commands wait their gap after entering the game too.
    uint32_t Stamp = 0;
    bool StampSet = false;
    // 1 when a war, help or peace request was sent; the organisation news (173) that
    // answers it turns it into 2.
    uint8_t RequestMark = 0;
    // The sect member a title or the headship goes to (set by the name answers).
    int32_t SectMemberId = 0;
};

// The panel's organisation state for the whole game stage.
OrgCommandState& OrgCommands();

void RegisterOrgCommands(CommandFamilies& families);
// The map events' headquarters bid (the price prompt) in the scene's window table.
void InstallOrgBidOpener(NpcServiceWindows& windows);

// The answers of the organisation prompts the commands open. `kind` of the war-family
// answer: 1 war, 2 help, 3 peace.
void OrgWarFamilyAnswer(ClientContext& context, int32_t kind, bool ok, const ByteString& name);
void ProposeAllianceAnswer(ClientContext& context, bool ok, const ByteString& name);
void EndAllianceAnswer(ClientContext& context, bool ok, const ByteString& name);
void MailAllMembersAnswer(ClientContext& context, bool ok);
void RecallLeaderAnswer(ClientContext& context, bool ok);

// The sect-member answers of the shared list pop-up's sect lists: command 1 warns a
// member, 2 cancels a warning, 3 gives a title, 4 hands the headship over.
void SectMemberListAnswer(ClientContext& context, int32_t command, bool ok, const ByteString& name);
void GiveSectTitleName(ClientContext& context, bool ok, const ByteString& name);
void GiveSectTitleText(ClientContext& context, bool ok, const ByteString& title);
void WarnSectMember(ClientContext& context, bool ok, const ByteString& name);
void CancelSectWarning(ClientContext& context, bool ok, const ByteString& name);
void HandOverSectName(ClientContext& context, bool ok, const ByteString& name);
void HandOverSectAnswer(ClientContext& context, bool ok);

}  // namespace qc
