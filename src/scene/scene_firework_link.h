// What the scene asks of the event windows' fireworks (features/sects): the particle
// bursts and the text fireworks. The events subsystem installs its own form; the base
// form makes nothing.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "base/not_built.h"
#include "platform/surface.h"
#include "world/qo_mapctrl.h"

namespace qc {

class FireworkLink {
public:
    virtual ~FireworkLink() = default;
    // `count` bursts of `size` at point (x, y).
    virtual void LaunchFireworks(int32_t x, int32_t y, int32_t count, int32_t size) {
        (void)x, (void)y, (void)count, (void)size;
    }
    // Makes the text firework of `slot` (1 to 10), prepared at `size` (1 or 2) at (x, y) and
    // given `text` in colour `colour` (1 to 6); false when none was made.
    virtual bool CreateTextFirework(int32_t slot, int32_t x, int32_t y, const ByteString& text, int32_t colour,
                                    int32_t size) {
        (void)slot, (void)x, (void)y, (void)text, (void)colour, (void)size;
        return false;
    }
    // Once per frame, before the world moves: the bursts advance.
    virtual void Update() {}
    // Over the map, minus the camera origin: the bursts, then the text fireworks.
    virtual void Draw(platform::Surface& target, int32_t cameraX, int32_t cameraY) {
        (void)target, (void)cameraX, (void)cameraY;
    }
    // Entering a scene: every particle goes, rockets still waiting too.
    virtual void Clear() {}
};

// The scene's own form until the event windows install their particle system (the running
// client always has theirs): the bursts are the map camera's, launched around a map point
// and run and drawn by the camera; this form makes no text firework.
class MapFireworkLink : public FireworkLink {
public:
    // `count` bursts around map point (x, y), kinds taking turns 1 to 5, size `size` (at
    // least 1). A camera whose fireworks are off runs them as single bursts.
    void LaunchFireworks(int32_t x, int32_t y, int32_t count, int32_t size) override;
    bool CreateTextFirework(int32_t, int32_t, int32_t, const ByteString&, int32_t, int32_t) override {
        return false;
    }
    void Update() override {}
    void Draw(platform::Surface&, int32_t, int32_t) override {}
    void Clear() override {}
};

// The wedding decoration's text firework: the bursts, then the text in the first free slot
// of the scene's table.
class SceneTextFireworks : public MapTextFireworks {
public:
    void LaunchText(int32_t burstX, int32_t burstY, int32_t bursts, int32_t x, int32_t y, const ByteString& text) override;
};

// The installed link (the silent base form until one is installed).
FireworkLink& SceneFireworks();
void SetSceneFireworks(FireworkLink* link);

// The text fireworks that exist at once: slots 1 to 10, each with its text's length.
struct TextFireworkTable {
    static constexpr int32_t kSlots = 10;
    std::array<bool, kSlots + 1> Used{};
    std::array<int32_t, kSlots + 1> TextLength{};
    bool Active = false;

    // The first free slot, 0 when all ten are taken.
    int32_t FreeSlot() const;
    // A firework that has burnt out gives its slot back; the table goes quiet with the last.
    void Release(int32_t slot);
};

class Tqo_SceneCtrl;

// A text firework at screen point (x, y) (a wish tree's world object calls it): nothing
// when ten burn already; otherwise 8 bursts of size 0 at the point and a text firework
// in the first free slot with a colour drawn from 1 to 6.
void AddLetterFirework(Tqo_SceneCtrl& scene, int32_t x, int32_t y, const ByteString& text);

}  // namespace qc
