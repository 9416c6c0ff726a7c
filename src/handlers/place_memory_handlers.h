// Remembered places and martial-art displays (185/31-33 and 48): the result of
// remembering a place, the offer to teleport to the last one, a display starting on a
// character and the movement-art menu.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterPlaceMemoryHandlers(MessageRegistry& m);

}  // namespace qc
