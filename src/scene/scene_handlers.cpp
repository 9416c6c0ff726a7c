#include "scene/scene_handlers.h"

#include "core/client_context.h"
#include "base/payload_reader.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"

namespace qc {

namespace {

// Code 125: uint32 event index, then the uint16 indices of the effects to run.
void HandleMapEventScript(ClientContext&, PayloadReader& r) {
    if (RudEventPack()) RudEventPack()->OnMapEventScript(r);
}

// Code 129: one byte, 1 = the condition holds, 2 and 3 = it does not; any other answer
// leaves the pending condition waiting.
void HandleEventCheckAnswer(ClientContext&, PayloadReader& r) {
    const uint8_t answer = r.Byte();
    if (answer < 1 || answer > 3) return;
    if (SceneCtrl()) SceneCtrl()->AnswerEventCheck(answer == 1);
}

// Code 139: LE32 price of the inn's rest. The map events take no touch while the
// question is open; its answer goes to the scene controller.
void HandleRestOffer(ClientContext& context, PayloadReader& r) {
    const int32_t price = r.Int32();
    const ByteString text = ByteString("休息要花银两 ") + std::to_string(price) + " ," + "要休息吗?";
    const bool asked = context.Questions().AskOkCancel(0, text, [](bool ok, int32_t) {
        if (SceneCtrl()) SceneCtrl()->AnswerRestOffer(ok);
    });
    if (asked && RudEventPack()) RudEventPack()->CloseFight = true;
}

// Code 185 sub-codes 41-44: the map's event objects; 41 is an NPC object that the server
// places on the map, the others carry nothing the package keeps.
void HandleServerObject(ClientContext&, PayloadReader& r) {
    const uint8_t subCode = r.Byte();
    if (RudEventPack() && RudObjArray()) RudEventPack()->AddServerObject(*RudObjArray(), subCode, r);
}

}  // namespace

void RegisterSceneHandlers(MessageRegistry& m) {
    m.Register(125, "Tqo_StageCtrl.HandleMapEventScript", HandleMapEventScript);
    m.Register(129, "Tqo_StageCtrl.HandleEventCheckAnswer", HandleEventCheckAnswer, RecordShape{1});
    m.Register(139, "Tqo_StageCtrl.HandleRestOffer", HandleRestOffer, RecordShape{4});
    // The event package takes 41-44; it reads objects from 41 only.
    m.Register(185, 41, 44, "Tqo_StageCtrl.HandleServerObject", HandleServerObject);
}

}  // namespace qc
