// Money gifts: a shower of gift pictures the server lets rain onto the current map. Each
// gift falls from high above a random one of the gift places to its own place (some kinds
// finish with a little hop), and where it comes to rest its item is put on the ground as
// an ordinary ground item. One shower runs at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "engine/picture/plain_pic.h"
#include "platform/surface.h"

namespace qc {

// One falling gift.
struct TMav_CashGift {
    static constexpr uint8_t kFalling = 0, kAtRest = 1, kHopping = 2;

    // A gift of `kind` 1..7: its picture, speed and a random hop direction.
    TMav_CashGift(int32_t kind, uint32_t now);
    // The hop ends at (x, y): the fall is aimed so that the hop's ground path lands there.
    void AimHop(int32_t x, int32_t y);
    void Update(uint32_t now);
    void Draw(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop) const;
    // The frame size of the current kind (kind 7 has none: the whole picture).
    static void FrameSize(int32_t kind, int32_t& w, int32_t& h);

    int32_t Index = 0;
    int32_t X = 0, Y = 0;
    int32_t TargetX = 0, TargetY = 0;
    int32_t LandX = 0, LandY = 0;
    int32_t Picture = -1;
    int32_t Speed = 0;
    uint32_t StartTime = 0, FrameTime = 0, HopTime = 0;
    int32_t StartX = 0, StartY = 0;
    uint8_t Frame = 0;
    uint8_t FrameCount = 5;
    uint16_t FramePeriod = 60;
    uint8_t State = kFalling;
    TRect SourceRect{};
    uint8_t Kind = 1;
    int16_t ItemId = 0;
    int32_t EnvelopePicture = -1;
    double DirX = 0, DirY = 0, Rise = 0.05;
};

class TMav_LetCashGift {
public:
    static constexpr int32_t kMaxEntries = 60;
    static constexpr int32_t kEntryBytes = 6;

    // Entries of 6 bytes (item id, x, y; little-endian words). A payload without a whole
    // entry starts nothing (false): there is nothing to rain. Bytes of a cut last entry
    // are ignored and entries past the 60th are not read.
    bool Start(int32_t mode, const ByteString& entries, uint32_t now);
    // Updates every gift; one at rest leaves its item on the ground and is freed. The
    // update that finds no gift left ends the shower.
    void Update(uint32_t now);
    void Draw(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop) const;
    // Entering a map: every gift goes, no item is left behind.
    void ClearGifts();
    void FreeGift(int32_t index);

    int32_t GiftCount = 0;
    bool Finished = false;
    std::vector<std::unique_ptr<TMav_CashGift>> Gifts;
};

// The running shower, null when none runs.
TMav_LetCashGift* LetCashGift();
// Starts a shower unless one runs (a second start while one runs is ignored).
void StartCashGifts(int32_t mode, const ByteString& entries);
// The map camera's per-frame step: update, then draw; a finished shower is freed after
// its drawing.
void RunCashGifts(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop);
void ClearCashGifts();

}  // namespace qc
