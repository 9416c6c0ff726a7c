// The stage controller's server messages. The handlers are operations of the one stage
// controller (reached through its global while the context does not own it yet); a
// record that arrives while there is none is dropped with the registry's failure log.
#include "app/stage_handlers.h"

#include <cstdint>

#include "core/client_context.h"
#include "app/qo_stagectrl.h"
#include "base/errors.h"
#include "net/msg_registry.h"

namespace qc {
namespace {

Tqo_StageCtrl& Stage() {
    if (!StageCtrl()) throw PlainError("no stage controller");
    return *StageCtrl();
}

using Member = void (Tqo_StageCtrl::*)(PayloadReader&);

void RegisterMember(MessageRegistry& m, uint8_t code, const char* name, Member member, RecordShape shape = {}) {
    m.Register(code, name, [member](ClientContext&, PayloadReader& r) { (Stage().*member)(r); }, shape);
}

}  // namespace

void RegisterStageHandlers(MessageRegistry& m) {
    // Login and account messages.
    RegisterMember(m, 1, "Tqo_StageCtrl.HandleLoginResult", &Tqo_StageCtrl::HandleLoginResult);
    RegisterMember(m, 3, "Tqo_StageCtrl.HandleNoOperation", &Tqo_StageCtrl::HandleNoOperation);
    RegisterMember(m, 5, "Tqo_StageCtrl.HandleSessionEnded", &Tqo_StageCtrl::HandleSessionEnded, RecordShape{5});
    RegisterMember(m, 22, "Tqo_StageCtrl.HandlePasswordChangeResult", &Tqo_StageCtrl::HandlePasswordChangeResult, RecordShape{1});
    RegisterMember(m, 30, "Tqo_StageCtrl.HandleGameEntry", &Tqo_StageCtrl::HandleGameEntry);
    RegisterMember(m, 37, "Tqo_StageCtrl.HandleRoleNameCheckResult", &Tqo_StageCtrl::HandleRoleNameCheckResult, RecordShape{1});
    RegisterMember(m, 54, "Tqo_StageCtrl.HandleRoleDeleteResult", &Tqo_StageCtrl::HandleRoleDeleteResult, RecordShape{1});
    RegisterMember(m, 148, "Tqo_StageCtrl.HandleReferrerPrompt", &Tqo_StageCtrl::HandleReferrerPrompt, RecordShape{4});
    RegisterMember(m, 255, "Tqo_StageCtrl.HandleDebugLengthBox", &Tqo_StageCtrl::HandleDebugLengthBox);
    RegisterMember(m, 137, "Tqo_StageCtrl.HandleServerCounter", &Tqo_StageCtrl::HandleServerCounter, RecordShape{1});

    // Split codes whose sub-codes stay with the stage controller's family handlers until a
    // subsystem registers its part: organisation war (173; merging and the rank list are
    // the feature handlers'), training and rest (181; siege times 9..12 the transport
    // windows', 35 the feature handlers'), carts and masters (185; carts 0..11 the
    // transport windows', the rest of its parts the feature handlers'), study and affection
    // (190), the sect (191; the status 7 and the flags 36 the sect windows') and ships
    // (186; the ship manager and the ship control bar take theirs).
    m.DeclareSplit(173, "Tqo_StageCtrl.HandleOrganisationWarMessage");
    m.DeclareSplit(181, "Tqo_StageCtrl.HandleTrainingAndRestMessage");
    m.DeclareSplit(185, "Tqo_StageCtrl.HandleCartAndMasterMessage");
    m.DeclareSplit(190, "Tqo_StageCtrl.HandleStudyAndAffectionMessage");
    m.DeclareSplit(191, "Tqo_StageCtrl.HandleSectMessage");
    m.DeclareSplit(186, "Tqo_StageCtrl.HandleShipMessage");
}

// The receive side of the stage controller's tick: every record goes to the registry.
void Tqo_StageCtrl::DispatchServerMessage(uint8_t code, std::string_view payload) {
    Context().Messages().Dispatch(Context(), code, payload);
}

}  // namespace qc
