// The items in flight of a gush burst, as the map painter reaches them: the pool (owned by
// the item mall) adds its records among the map objects, draws each, and moves them on
// once a frame; a map entry frees it.
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class Tqo_MapCtrl;
class Tqo_PlainPic;

// The draw list's id that marks a map-feature entry as a gush record (its value is the
// record's place); other map features use id 0.
inline constexpr int32_t kGushItemDrawId = 1;

class GushItemLinks {
public:
    virtual ~GushItemLinks() = default;
    virtual void AddToDrawList(Tqo_MapCtrl& map, int32_t cameraLeft, int32_t cameraTop, int32_t sceneMode) {}
    virtual void DrawEntry(int32_t place, int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target) {}
    virtual void UpdateAll() {}
    virtual void FreePool() {}
};
LinksSlot<GushItemLinks>& GushItemSlot();

}  // namespace qc
