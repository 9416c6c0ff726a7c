// The NPC dialogue's text line (94) and the map window's markers (149).
#pragma once

#include "windows/rud_mapform.h"  // the marker table the world map draws

namespace qc {

class MessageRegistry;

void RegisterNpcMapHandlers(MessageRegistry& m);

}  // namespace qc
