// Scene elements: one picture placed on a scene map (a still picture or a vertical strip
// of animation frames on its own clock), and the frame clock TVyTime. The scene holder
// (vy_scene.h) owns 800 of them and draws them by layers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/bytestring.h"
#include "engine/picture/mem8bit.h"

namespace qc {

class Tqo_MrgFile;
class Tqo_PlainPic;

// The archives the element pictures come from, searched from the last to the first:
// "pic\ScenePic.mrg" at [0], then "pic\Scene2.mrg" .. "pic\Scene12.mrg" at [1] .. [11].
// An archive that is not there is null.
struct SceneElementArchives {
    std::array<std::unique_ptr<Tqo_MrgFile>, 12> files;
    SceneElementArchives();
    ~SceneElementArchives();
    void Open();
};

// Opens a game archive only when its file exists (the archive reader would create a
// missing one); null otherwise.
std::unique_ptr<Tqo_MrgFile> OpenArchiveIfPresent(std::string_view winName);

// The frame clock of an element. Its tick is the game tick taken as a non-negative value;
// differences wrap like every 32-bit tick.
class TVyTime {
public:
    static int32_t Tick();
    void BeginInterval();
    bool IsElapsed(uint32_t milliseconds);

    bool Armed = true;
    int32_t StartTick = 0;
};

class TElmHandle {
public:
    // Where the scene holder's drawing modes are read from (FrameRowMode, TintMode), and
    // the map id that selects the house-map offsets.
    struct DrawModes {
        uint8_t frameRowMode = 0;
        uint8_t tintMode = 0;
        int32_t ownMapId = 0;
    };

    // Loads the picture of that name (Name is not changed). A name no archive holds keeps
    // the picture; a damaged entry in a numbered archive is dropped (the picture stays),
    // one in "pic\ScenePic.mrg" reaches the caller.
    void LoadPicture(const ByteString& name, SceneElementArchives& archives);
    void ClearPicture();
    // Draws the element with its top-left corner at screen point (x, y) into `target`.
    void Draw(int32_t x, int32_t y, const DrawModes& modes, Tqo_PlainPic& target);

    TVyTime Timer;
    int32_t FrameIndex = 0;
    std::unique_ptr<Tqo_Mem8bit> Picture = std::make_unique<Tqo_Mem8bit>();
    uint16_t FrameInterval = 0;
    ByteString Name;
    uint16_t FrameWidth = 0;
    uint16_t FrameHeight = 0;
    uint16_t PartHeight = 0;
    uint8_t ElementState = 0;
    uint16_t X = 0, Y = 0;
    int16_t DepthRow = 0;
    uint8_t DrawMode = 0;
    uint8_t FrameCount = 0;

private:
    void DrawStrip(int32_t x, int32_t y, bool additive, Tqo_PlainPic& target);
};

// The tint colour of a tint mode (0 none); false for a mode above 9 (nothing is drawn).
bool ElementTintColour(uint8_t mode, uint16_t& colour);

// Parses a whole decimal number (an optional '-' and digits); false for anything else.
bool ParseDecimal(std::string_view text, int64_t& value);

}  // namespace qc
