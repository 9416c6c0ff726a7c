#include "handlers/npc_map_handlers.h"

#include <algorithm>

#include "core/client_context.h"
#include "base/payload_reader.h"
#include "net/msg_registry.h"
#include "windows/qo_talkform.h"
#include "windows/region_map_link.h"

namespace qc {

namespace {

constexpr size_t kMarkerRecordBytes = 6;

// Code 94: the whole message is the dialogue's text line.
void HandleNpcTalkText(ClientContext&, PayloadReader& r) {
    const ByteString text = r.Rest();
    if (TalkForm() != nullptr) TalkForm()->SetMessageLine(text);
}

// Code 149: at most the first ten markers; the world map draws them on its next blink
// frame; an existing region map takes its members from them at once.
void HandleMapMarker(ClientContext&, PayloadReader& r) {
    MapMarkerTable& table = MapMarkers();
    const size_t n = std::min(r.Remaining() / kMarkerRecordBytes, MapMarkerTable::kMax);
    table.Count = static_cast<uint8_t>(n);
    for (size_t i = 0; i < n; ++i)
        for (uint16_t& v : table.Markers[i]) v = r.UInt16();
    RegionMapSlot().Get().MembersChanged();
}

}  // namespace

void RegisterNpcMapHandlers(MessageRegistry& m) {
    m.Register(94, "Tqo_StageCtrl.HandleNpcTalkText", HandleNpcTalkText);
    m.Register(149, "Tqo_StageCtrl.HandleMapMarker", HandleMapMarker);
}

}  // namespace qc
