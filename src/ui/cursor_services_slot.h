// The services the client's cursor starts with. The subsystem that supplies them installs its
// object here when the client is put together, so the cursor's questions (the hovered
// NPC's kind, every frame) are answered from the first frame on, before the world
// exists; until then, and in tests that install nothing, the defaults answer.
#pragma once

#include "base/links.h"
#include "ui/cursor_services.h"

namespace qc {

LinksSlot<CursorServices>& CursorServicesSlot();

}  // namespace qc
