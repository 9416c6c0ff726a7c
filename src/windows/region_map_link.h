// The region map as the world map window and the map-marker message reach it: the games
// subsystem owns the window and installs its links.
#pragma once

#include "base/links.h"

namespace qc {

class Tqo_GrBasic;

class RegionMapLinks {
public:
    virtual ~RegionMapLinks() = default;
    // The world map window opens in the field-map mode on a map of one of the region
    // groups: the region map is made when missing and, when it takes the own map, opened.
    // True when it took over from the world map.
    virtual bool OpenForOwnMap() {
        return false;
    }
    // The world map window was hidden: a visible region map goes too.
    virtual void HideWithWorldMap() {}
    // The map-marker message stored a new list of reported characters.
    virtual void MembersChanged() {}
    // The region map window, while it exists (a press on it closes the world map).
    virtual Tqo_GrBasic* Window() { return nullptr; }
};

LinksSlot<RegionMapLinks>& RegionMapSlot();

}  // namespace qc
