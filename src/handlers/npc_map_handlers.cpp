#include "handlers/npc_map_handlers.h"

#include <algorithm>

#include "core/client_context.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "net/msg_registry.h"
#include "windows/qo_talkform.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct HandlersNpcMapInstances {
    MapMarkerTable MapMarkers;
};

MapMarkerTable& MapMarkers() { return Instance<HandlersNpcMapInstances>().MapMarkers; }

namespace {

constexpr size_t kMarkerRecordBytes = 6;

// Code 94: the whole message is the dialogue's text line.
void HandleNpcTalkText(ClientContext&, PayloadReader& r) {
    const ByteString text = r.Rest();
    if (TalkForm() != nullptr) TalkForm()->SetMessageLine(text);
}

// Code 149: at most the first ten markers; the map window redraws them when it is open.
void HandleMapMarker(ClientContext&, PayloadReader& r) {
    MapMarkerTable& table = MapMarkers();
    const size_t n = std::min(r.Remaining() / kMarkerRecordBytes, MapMarkerTable::kMax);
    table.Count = static_cast<uint8_t>(n);
    for (size_t i = 0; i < n; ++i)
        for (uint16_t& v : table.Markers[i]) v = r.UInt16();
    LogNotBuilt("windows", "TLix_MapForm.RefreshMarkers");
}

}  // namespace

void RegisterNpcMapHandlers(MessageRegistry& m) {
    m.Register(94, "Tqo_StageCtrl.HandleNpcTalkText", HandleNpcTalkText);
    m.Register(149, "Tqo_StageCtrl.HandleMapMarker", HandleMapMarker);
}

}  // namespace qc
