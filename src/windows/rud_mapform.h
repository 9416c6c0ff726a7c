// The full-screen world map (TRud_MapForm): 800 x 600 pixels of the world picture at a
// time, scrolled by half a screen with four arrow buttons, with the 76 place names, four
// pinned places and three kinds of blinking markers: the own character's place, the places
// the server reports for the map window (149) and the place of a person a locate service
// found during the last minute. Made with the game windows, opened by Ctrl+M (which asks
// the server for the markers), closed by any key or a press on the map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ui/qo_form.h"
#include "windows/world_map_tables.h"

namespace qc {

class Tqo_Button;

// The map window's marker table: it is kept whether or not the map window exists, and
// the window draws it when it opens.
struct MapMarkerTable {
    static constexpr std::size_t kMax = 10;
    uint8_t Count = 0;
    std::array<std::array<uint16_t, 3>, kMax> Markers{};
};
MapMarkerTable& MapMarkers();

// The place of the player found by the last search: when (game tick, 0 for none or
// expired), map and point (-2000 for both when the player is at sea, where the map shows
// nothing). The locate answers write it; the world map shows it for a minute.
struct LocatedPlace {
    uint32_t Tick = 0;
    uint16_t MapId = 0;
    int32_t X = 0, Y = 0;
};
LocatedPlace& LastLocated();

// A few scene maps whose place depends on the page shown: the screen point of `mapId`'s
// marker on the page whose top-left corner shows `origin`, none for every other map. The
// answer has the origin taken off already: it is where the marker is drawn (taking the
// origin off a second time would move the marker away from its place on every page but
// the central one).
std::optional<WorldMapPoint> ExtraPlacePoint(int32_t mapId, WorldMapPoint origin);

class TRud_MapForm : public Tqo_Form {
public:
    TRud_MapForm();
    void Draw(Tqo_MenuHandler& handler) override;

    void ScrollLeft();
    void ScrollRight();
    void ScrollUp();
    void ScrollDown();
    // The page the own map opens on (it follows the own map until the player scrolls).
    void PageForOwnMap();
    // Whether a detailed town map takes over from the world map (sets DetailState).
    void CheckDetailMap();

    // What the last drawn frame showed, in screen points (the markers' top-left corners).
    struct Frame {
        bool drawn = false;
        bool markers = false;
        std::optional<WorldMapPoint> own;
        std::optional<WorldMapPoint> located;
        std::vector<WorldMapPoint> server;
        // The place names as drawn, each with its point on the screen.
        std::vector<std::pair<ByteString, WorldMapPoint>> labels;
    };
    const Frame& LastFrame() const { return frame_; }

    WorldMapView View;
    // Toggles every drawn frame; the markers show on the frames it turns 1.
    uint8_t Blink = 0;
    // 0 from showing until the detail-map test, 1 the world map shows, 2 a detailed map
    // took over.
    uint8_t DetailState = 0;
    int32_t OwnMarkerPicture = -1;
    int32_t ServerMarkerPicture = -1;
    int32_t LocatedPicture = -1;
    Tqo_Button* LeftButton = nullptr;
    Tqo_Button* RightButton = nullptr;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;

private:
    void DrawPages();
    void DrawPlaceNames(WorldMapPoint origin);
    void DrawMarkers(WorldMapPoint origin);
    void DrawServerMarkers(WorldMapPoint origin);
    void DrawLocatedPoint(WorldMapPoint origin);
    Frame frame_;
};

TRud_MapForm*& MapForm();

// Ctrl+M in the game: refused on the farm maps with a note; otherwise the map opens on top,
// forgets the old markers and asks the server for new ones. False when there is no map.
bool OpenWorldMapByKey();
// Lets the menu handler's routers find the map to close.
void InstallWorldMapRouting();

}  // namespace qc
