// Tqo_MapCtrl: the map camera. It keeps the top-left corner of the 800 x 600 view over the
// current map; every part that draws on the map converts map points with it (screen x =
// map x - CameraLeft, screen y = map y - CameraTop). Every frame it builds the draw list of
// what stands on the map, sorted by foot point (y, then x).
#pragma once

#include <array>
#include <cstdint>

namespace qc {

class Tqo_PlainPic;
namespace platform {
class Surface;
}

// What a draw entry shows. World objects are named by the id of the character they belong
// to (a character, or one of its followers), never by pointer: an entry can never reach a
// character that left the view.
enum class DrawObjectKind : uint8_t {
    Element, Man, EscortCart, Bodyguard, ThirdFollower, FourthFollower, Pet, Horse,
    Cart,  // a scheduled cart or boat, named by its cart id
    Ship,        // a ship of the sea, named by its slot in the ship manager
    GroundItem,  // an item on the ground, named by its place in the ground-item table
    Remains      // remains, named by their place in the remains table
};

struct DrawEntry {
    int32_t X = 0, Y = 0;
    DrawObjectKind Kind = DrawObjectKind::Element;
    int32_t Id = 0;     // the character's id (world objects)
    int32_t Value = 0;  // the ground's element number (map elements); 0 for world objects
};

class Tqo_MapCtrl {
public:
    static constexpr int32_t kViewWidth = 800;
    static constexpr int32_t kViewHeight = 600;
    static constexpr int32_t kDrawCapacity = 2000;
    // The x of a scene-map element: it sorts after every figure on the same line.
    static constexpr int32_t kElementX = 65535;

    int32_t MinLeft = 0, MinTop = 0;
    int32_t CameraLeft = 0, CameraTop = 0;
    int32_t MapWidth = 0, MapHeight = 0;
    int32_t MaxLeft = 0, MaxTop = 0;
    int32_t DrawCount = 0;
    std::array<DrawEntry, kDrawCapacity> DrawEntries{};
    int32_t ScrollDirection = 0;
    // The followed point (SetCameraPosition, FollowPoint).
    int32_t FollowX = 0, FollowY = 0;
    // What FollowPoint reads of the rest of the client, set by the scene controller before
    // each step: the per-role camera-lead option (89) and the mouse point in screen pixels.
    bool LeadOption = false;
    int32_t MouseX = 400, MouseY = 300;

    void SetMapSize(int32_t width, int32_t height) {
        MapWidth = width;
        MapHeight = height;
    }
    // Puts the map point in the middle of the view, within the map; a map narrower (lower)
    // than the view is centred in it.
    void CenterOn(int32_t x, int32_t y);
    void SetCameraPosition(int32_t x, int32_t y) {
        FollowX = x;
        FollowY = y;
    }
    // The per-frame camera step toward the followed point (x, y).
    void FollowPoint(int32_t x, int32_t y);

    // Empties the frame's draw list.
    void ClearDrawList() {
        DrawCount = 0;
        overflowLogged_ = false;
    }
    // Adds one entry to the frame's list. Past 2,000 entries the rest of the frame's
    // entries are dropped (one log line per frame); the frame is still drawn.
    void AddToDrawList(DrawObjectKind kind, int32_t id, int32_t value, int32_t x, int32_t y);
    // Puts the frame's entries in depth order: by y, then x; entries with equal keys keep
    // the order they were added in. DrawMapObjects sorts once after every manager added.
    void SortDrawList();

    // Builds the frame's draw list (the characters in view) and draws it onto `target`.
    void DrawMapObjects(Tqo_PlainPic& target);
    // The second pass over the frame's list, above every figure: state icons, then what
    // the speech, emote and name-label units add.
    void DrawOverlays(platform::Surface& target);
    // The last pass: every character's clash mark.
    void DrawHeadEffects(platform::Surface& target);

private:
    bool overflowLogged_ = false;
};

// The ground under the figures as the painter reaches it: painted first, its standing
// objects joining the draw list as Element entries, its upper objects drawn last.
class MapGroundLayer {
public:
    virtual ~MapGroundLayer() = default;
    virtual void DrawGround(Tqo_MapCtrl& camera, Tqo_PlainPic& target) = 0;
    virtual void DrawElement(Tqo_MapCtrl& camera, int32_t value, Tqo_PlainPic& target) = 0;
    virtual void DrawOverFigures(Tqo_MapCtrl& camera, Tqo_PlainPic& target) = 0;
};

// The tile-map ground in scene mode 0 (installed by the scene; null when there is none).
extern MapGroundLayer* TileGround;

// The one map camera; exists during the game stage only (null otherwise).
extern Tqo_MapCtrl* MapCtrl;

}  // namespace qc
