/*
 * Turns server news between organisations into questions and notes, and sends the player's answers
 * back. HandleOrganisationWar reads the sub-code, an answer byte for some sub-codes, and the other
 * side's name from what remains. It keeps that name in the shared state, where
 * AnswerOrganisationQuestion picks it up once the player has decided. The command panel's request
 * mark tells whether an answer concerns the player's own request.
 */
#include "features/events/organisation_war.h"

#include "core/client_context.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "net/msg_registry.h"
#include "net/qo_msgsender.h"
#include "net/out_codes_128_146.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "scene/scene_npc_services.h"
#include "windows/commands_org.h"
#include "world/sect_gang_tables.h"

namespace qc {
namespace {

struct OrganisationWarInstances {
    OrganisationWarState State;
};

// The own organisation's name, empty when the directory does not hold it.
ByteString OwnOrganisationName() {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    const Tqo_Player* player = own ? own->Player() : nullptr;
    if (!player || player->OrgId == 0 || !OrgManager()) return {};
    return OrgManager()->NameOf(player->OrgId);
}

// The tag travels through the dialog and comes back to the callback, which therefore needs to
// capture nothing.
void Ask(int32_t tag, const ByteString& text) {
    Context().Questions().AskOkCancel(tag, text, [](bool ok, int32_t t) { AnswerOrganisationQuestion(t, ok); });
}

void WarNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void HandleOrganisationWar(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    // This news goes to the NPC window with its remaining bytes unread, and leaves the kept name
    // and the request mark untouched.
    if (sub == 10) {
        NpcWindows().Open("transport", "TMav_OrgsNews", {"Open", {}, r.Rest(), {}});
        return;
    }
    ByteString answer;
    const bool answered = (sub >= 4 && sub <= 7) || sub >= 18;
    // Any byte other than 1 counts as a refusal. It has to be read before the name, which takes
    // all the remaining bytes.
    if (answered) answer = r.Byte() == 1 ? "接受" : "不接受";
    const ByteString name = r.Rest();
    OrganisationWarState& state = OrganisationWar();
    state.OtherName = name;
    // The proposal state is the command panel's request mark, which the own war, help or
    // peace request sets.
    uint8_t& proposal = OrgCommands().RequestMark;
    // Read before the end of the handler moves the mark from 1 to 2, as the wording of the notes
    // depends on it. For sub-code 4, an accepting side X gives "X接受我方宣战" when the request was ours
    // and "我方接受X宣战" otherwise.
    const bool own = proposal == 1;
    switch (sub) {
        case 1: Ask(1, name + "向我方宣战，是否接受？"); break;
        case 2: Ask(2, name + "向我方求援，是否接受？"); break;
        case 3: Ask(3, name + "向我方谈和，是否接受？"); break;
        case 4: WarNote(own ? name + answer + "我方宣战" : "我方" + answer + name + "宣战"); break;
        case 5: WarNote(own ? name + answer + "我方求援" : "我方" + answer + name + "求援"); break;
        case 6: WarNote(own ? name + answer + "我方谈和" : "我方" + answer + name + "谈和"); break;
        case 7: WarNote(own ? name + answer + "和我方结盟" : "我方" + answer + name + "结盟"); break;
        // The question tag is not the sub-code: alliance proposals arrive as 8 but are answered
        // under tag 4, after war, help and peace.
        case 8: Ask(4, name + "向我方要求结盟，是否接受？"); break;
        case 9: {
            const ByteString ownName = OwnOrganisationName();
            // Without the own name the sentence would lack one side, so no note is shown.
            if (!ownName.empty()) WarNote(name + "与" + ownName + "解除同盟");
            break;
        }
        // Sub-codes 0 and 18 upwards show nothing, yet their name has been stored and the mark
        // still moves on.
        default: break;
    }
    if (proposal == 1) proposal = 2;
}

}  // namespace

OrganisationWarState& OrganisationWar() { return Instance<OrganisationWarInstances>().State; }

void AnswerOrganisationQuestion(int32_t tag, bool accept) {
    if (tag < 1 || tag > 4 || !MsgSender()) return;
    // A refusal is sent too, as 2; the dialog's false does not mean silence.
    SendOrgWarAnswer(*MsgSender(), tag, accept ? 1 : 2, OrganisationWar().OtherName);
}

void RegisterOrganisationWarHandlers(MessageRegistry& m) {
    // The answers (4-7 and from 18 on) read their answer byte before they act.
    m.Register(173, 0, 3, "Tqo_StageCtrl.OnOrganisationWar", HandleOrganisationWar);
    m.Register(173, 4, 7, "Tqo_StageCtrl.OnOrganisationWar", HandleOrganisationWar, RecordShape{2});
    m.Register(173, 8, 10, "Tqo_StageCtrl.OnOrganisationWar", HandleOrganisationWar);
    m.Register(173, 18, 255, "Tqo_StageCtrl.OnOrganisationWar", HandleOrganisationWar, RecordShape{2});
}

}  // namespace qc
