// Sky lanterns (air lights): a player releases a lantern with a short wish and everybody on
// the same map sees it rise from its launch point, pause in the sky, rise again and vanish
// when its life is over. The manager holds up to 2,000; the map camera runs and draws them
// in three passes each frame. Lanterns show only while the per-role air-light option (72)
// is on, but age and end regardless.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"

namespace qc {

class Tqo_PlainPic;
namespace platform {
class Surface;
}

// Lights the frame's light picture with glow `kind` (1..4; `blink` picks the picture of the
// pair) centred on the screen point, only while the view shows the own avatar's map: the
// glow of the lanterns, the wish lights and the pets that shine at night.
void DrawLanternGlow(int32_t kind, int32_t blink, int32_t centreX, int32_t centreY);

class Tzv_AirLight {
public:
    int32_t Rise = 0;
    int32_t GroundX = 0, GroundY = 0;
    int32_t LabelX = 0, LabelY = 0;
    int32_t ScreenX = 0, ScreenY = 0;
    int32_t BaseX = 0, BaseY = 0;
    int32_t BaseSprite = 0;
    int32_t X = 0, Y = 0;
    uint8_t Phase = 0;  // 1 rising, 2 pausing, 3 rising again
    uint8_t BaseStage = 0;
    uint8_t GlowKind = 0;
    int32_t BaseDrop = 0;
    int32_t RiseLimit = 250;
    int32_t Sprite = 0;
    uint16_t MapId = 0;
    uint8_t Active = 0;
    uint8_t Action = 0, Direction = 0, Frame = 0;
    ByteString Label;
    ByteString SenderName;
    uint16_t LabelColour = 0, NameColour = 0;
    uint32_t LaunchTick = 0;
    uint32_t PauseStart = 0;
    uint32_t PauseTime = 10000;
    uint32_t Life = 60000;
    uint32_t FrameClock = 0;
    uint32_t FrameTime = 80;

    void Launch(const ByteString& sender, uint16_t lanternItem, uint16_t mapId, uint32_t launchTick, int32_t x,
                int32_t y, const ByteString& label);
    // One frame: rise, positions, drawing (option 72 on), then the life and the frame clock.
    void Update(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    void DrawLantern(Tqo_PlainPic& target) const;
    void DrawGlow(Tqo_PlainPic& target) const;
    void DrawBase(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    void DrawTexts(platform::Surface& target) const;
};

class Tzv_AirLightManager {
public:
    static constexpr int32_t kPlaces = 2000;
    int32_t Top = 0;   // the passes visit places 0 .. Top; at most 1,999
    int32_t Turn = 0;  // turns 0 .. Top with each launch

    void AddLight(const ByteString& sender, uint16_t lanternItem, uint16_t mapId, uint32_t launchTick, int32_t x,
                  int32_t y, const ByteString& label);
    // The main pass: every lantern runs (and draws with option 72); finished ones are freed.
    void RunAndDraw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    // The lower pass: the ground parts.
    void DrawBases(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    // The overlay pass: wishes and senders' names.
    void DrawTexts(platform::Surface& target) const;

    Tzv_AirLight* At(int32_t place) const {
        return place >= 0 && place < kPlaces ? lights_[static_cast<std::size_t>(place)].get() : nullptr;
    }
    int32_t CountLights() const;

private:
    std::array<std::unique_ptr<Tzv_AirLight>, kPlaces> lights_{};
};

// The one air-light manager; exists with the world (null otherwise). Create makes it when
// there is none (the world's creation and the launch message both may).
Tzv_AirLightManager* AirLightManager();
Tzv_AirLightManager& CreateAirLightManager();
void FreeAirLightManager();
// Whether the per-role air-light option (72) is on.
bool AirLightsShown();

}  // namespace qc
