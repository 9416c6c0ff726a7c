// TLix_MapForm: the full-screen map of a whole region, shown in place of the world map
// when the world map opens on a field map of one of the four regions drawn on their own
// pictures. It shows the own place, the characters the server reports for the map window
// and the place of the last person found, as blinking markers, and scrolls with four
// arrow buttons.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "ui/qo_form.h"

namespace qc {

class TLix_AddButton;

struct RegionPoint {
    int32_t x = 0, y = 0;
    bool operator==(const RegionPoint&) const = default;
};

// A map's place on its region picture: the region kind (1-4) and the point.
struct RegionPlace {
    uint8_t kind = 0;
    RegionPoint point;
};

// Region kind of a map id (0: the map lies in no region).
uint8_t RegionKindOf(int32_t mapId);
// Whether the region map takes the map (the listed town and special maps of the region
// groups are left to the world map).
bool IsRegionMap(int32_t mapId);
// The place of a character at (x, y) on the map; none when the map's group has no record
// for its number.
std::optional<RegionPlace> RegionMapPlace(int32_t mapId, int32_t x, int32_t y);

class TLix_MapForm : public Tqo_Form {
public:
    static constexpr long double kScale = 0.10625L;

    TLix_MapForm();
    void Draw(Tqo_MenuHandler& handler) override;

    // Focuses and shows the window, places the own, destination and member markers and
    // centres the view on the own place.
    void Open();
    // The reported characters of the world map's marker list on this region.
    void UpdateMembers();
    // 1 left by 80, 2 right by 80, 3 up by 60, 4 down by 60, 0 only clamps the view.
    void Scroll(int32_t tag);
    // The place with mode 1 also loads the region's picture and centres the view on it.
    std::optional<RegionPlace> MapPosition(int32_t mode, int32_t mapId, int32_t x, int32_t y);

    int32_t RegionPicture = -1;
    int32_t PictureWidth = 0, PictureHeight = 0;
    int32_t ViewLeft = 0, ViewTop = 0;
    uint8_t OwnKind = 0;
    RegionPoint Own, Destination;
    std::array<RegionPoint, 10> Members{};
    std::array<TLix_AddButton*, 4> Arrows{};

    // What the last drawn frame showed, in screen points (the markers' top-left corners).
    struct Frame {
        bool drawn = false;
        bool markers = false;
        std::optional<RegionPoint> own, destination;
        int32_t members = 0;
    };
    const Frame& LastFrame() const { return frame_; }

private:
    int32_t ownPicture_ = -1, memberPicture_ = -1, destinationPicture_ = -1, overlay_ = -1;
    Frame frame_;
};

// The one region map (created on first use and kept).
TLix_MapForm*& LixMapForm();
// Installs the links through which the world map and the marker message reach it.
void InstallRegionMapLinks();

}  // namespace qc
