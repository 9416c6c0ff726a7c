// TMav_AmmuFire: a short effect animation (muzzle flash, splash, explosion, fire,
// wreckage, a thrown item's burst): an 8-bit archive picture of frames stacked vertically,
// played once, optionally following a ship or a character. It steps while it is drawn;
// once finished its owner frees it after the owner's loop. A finishing wreckage throws
// splashes, which it hands to its owner as new effects to add after the loop.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/sea/mav_boatmanager.h"

namespace qc {

class Tqo_Mem8bit;

// An 8-bit picture of a sea archive, decoded once and shared by every user; an empty
// picture when the archive or entry is missing or damaged (its user animates unseen).
std::shared_ptr<const Tqo_Mem8bit> SeaArchivePicture(const char* archive, const char* entry);

class TMav_AmmuFire : public SeaEffect {
public:
    struct KindRow {
        const char* entry;
        const char* archive;
        int16_t width, height;
        uint8_t frames;
        uint16_t step;
    };
    // Kinds 1-21; kinds 17-20 have no picture. Another kind is a range error.
    static const KindRow& KindOf(int32_t kind);

    explicit TMav_AmmuFire(int32_t kind);

    // Steps, then draws the frame additively at (x - camera x, y - camera y).
    void Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) override;
    // The same, clipped to the 800 x 490 view above the control bar.
    void DrawAt(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target);
    // Draw and DrawAt queued into a run of layers (drawn when the run finishes); without
    // a started run they only step.
    void Draw(int32_t cameraX, int32_t cameraY, AdditiveLayers& layers) override;
    void DrawAt(int32_t cameraX, int32_t cameraY, AdditiveLayers& layers);
    void Step(uint32_t now);

    int16_t Width = 0, FrameHeight = 0;
    uint32_t LastFrameTime = 0, LastSubStepTime = 0;
    uint8_t Frame = 0, SubStep = 0, FrameCount = 0;
    // Kinds 13 and 21: the hit character's id, 0 when none.
    int32_t CharacterId = 0;

private:
    // Steps, then draws the frame onto the target or into the layers (onto their target),
    // kept inside the target or, above the bar, inside the 800 x 490 view.
    void StepAndDraw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target, AdditiveLayers* layers, bool aboveBar);
    std::shared_ptr<const Tqo_Mem8bit> picture_;
    // Where the picture adds anything, shared with every effect of the kind.
    std::shared_ptr<const AdditiveRuns> runs_;
};

}  // namespace qc
