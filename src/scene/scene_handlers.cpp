#include "scene/scene_handlers.h"

#include "app/client_context.h"
#include "base/payload_reader.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"

namespace qc {

namespace {

// Code 125: uint32 event index, then the uint16 indices of the effects to run.
void HandleMapEventScript(ClientContext&, PayloadReader& r) {
    if (RudEventPack) RudEventPack->OnMapEventScript(r);
}

// Code 129: one byte, 1 = yes.
void HandleEventCheckAnswer(ClientContext&, PayloadReader& r) {
    const bool yes = r.Byte() == 1;
    if (SceneCtrl) SceneCtrl->AnswerEventCheck(yes);
}

}  // namespace

void RegisterSceneHandlers(MessageRegistry& m) {
    m.Register(125, "Tqo_StageCtrl.HandleMapEventScript", HandleMapEventScript);
    m.Register(129, "Tqo_StageCtrl.HandleEventCheckAnswer", HandleEventCheckAnswer);
}

}  // namespace qc
