// What the main window owns for the picture databases (the drag-icon surface and the
// QR-code manager's picture streams) is declared with them, in the engine.
#pragma once

#include "engine/picturedb/pic_db_globals.h"
