// The lobby table's settings (table number, seat ids, time byte, chip kind), stored by the
// scene before a table game starts; the tables read them at creation.
#pragma once

#include "core/services/scene_service.h"

namespace qc {

SceneService::TableGameSetup& TableGameSettings();

}  // namespace qc
