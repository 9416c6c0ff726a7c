// Code 188's sect merge messages (67-73) and the festival ones beside them (74-81): the
// merge invitation, its answers and vote, and the merge itself; the wish lights, the
// number lottery's period and the jewel box (whose window the life skills open by name).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_element.h"

namespace platform {
class Surface;
}

namespace qc {

class MessageRegistry;
class Tqo_MapCtrl;
class Tqo_PlainPic;

void RegisterSectMergeHandlers(MessageRegistry& m);
void RegisterFestivalLightHandlers(MessageRegistry& m);

// The own character's merge-vote flag: set while a vote on merging the own sect into
// another is open, cleared by the merge.
uint8_t& SectMergeVote();

// One wish lantern of the wish map: it hangs at its place, glows while it carries a wish,
// names the wisher when hovered and opens the wish when clicked.
class Tzil_WishLight : public Tqo_Element {
public:
    static constexpr int32_t kWidth = 95, kHeight = 204;

    // Steps the frame every 250 ms, draws it, glows with a wish, and becomes the hover
    // candidate under an opaque pixel of the first frame's shape.
    void DrawAndHitTest(int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target);
    // "许愿者：" and the wisher's name under the hovered lantern that carries a wish.
    void DrawHoverLabel(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop) const;
    // A wish opens the reading window; an empty lantern is asked for (158/63), unless the
    // own wish of the day was made.
    void Click();

    ByteString Owner;
    ByteString Wish;
    bool Lit = false;  // carries a wish
    int32_t X = 0, Y = 0;
    int32_t Number = 0;
    int32_t Picture = -1;
    int32_t Frame = 0, Blink = 0;
    uint32_t FrameTime = 0;
};

// The festival's wish lights (numbered 1-36) as the server lists them, while the festival
// lasts (null otherwise).
class Tzil_WhishLightHandler {
public:
    static constexpr int32_t kLights = 36;
    static constexpr int32_t kMapId = 2808;
    using Light = Tzil_WishLight;

    // The 36 lanterns at their places, with their pictures and no wishes.
    Tzil_WhishLightHandler();
    // The lanterns whose point lies around the view, on the wish map only.
    std::vector<int32_t> VisibleLights(int32_t cameraLeft, int32_t cameraTop) const;
    // The lantern that `element` is, null when it is none of them.
    Tzil_WishLight* LightOf(const Tqo_Element* element);

    std::array<Light, kLights> Lights{};  // light n in Lights[n - 1]
    bool OwnLight = false;                // the own character has wished today
    uint8_t Writing = 0;                  // the light whose wish is being written
};

// The map camera's hooks for the lanterns: their draw-list values are the base + 1-36, apart
// from the riddle lanterns' that may hang on the same map.
inline constexpr int32_t kWishLightEntryBase = 100;
void AddVisibleWishLights(Tqo_MapCtrl& map, int32_t cameraLeft, int32_t cameraTop);
void DrawWishLight(int32_t value, int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target);
void DrawWishLightHover(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop);
Tzil_WhishLightHandler* WishLightHandler();
Tzil_WhishLightHandler& CreateWishLightHandler();
void FreeWishLightHandler();

}  // namespace qc
