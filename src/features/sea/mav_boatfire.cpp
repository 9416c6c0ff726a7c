#include "features/sea/mav_boatfire.h"

#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "features/sea/mav_ammufire.h"
#include "features/sea/mav_boat.h"

namespace qc {

namespace {

struct BoatFireRow {
    const char* entry;
    int16_t width, height;
    uint8_t firstFrame, lastFrame;
};
constexpr BoatFireRow kBoatFireKinds[3] = {{nullptr, 0, 0, 0, 0}, {"Ammu02", 230, 210, 4, 12}, {"Ammu03", 250, 210, 8, 16}};

// The large ships' glow picture is 270 x 224.
constexpr int32_t kDeckGlowWidth = 270, kDeckGlowHeight = 224;

}  // namespace

TMav_BoatFire::TMav_BoatFire(int32_t kind) {
    if (kind < 1 || kind > 2) throw RangeError("deck fire kind");
    const BoatFireRow& row = kBoatFireKinds[kind];
    Kind = kind;
    FrameWidth = row.width;
    FrameHeight = row.height;
    FirstFrame = Frame = row.firstFrame;
    LastFrame = row.lastFrame;
    picture_ = SeaArchivePicture("pic\\MavShip.mrg", row.entry);
    LastFrameTime = LastGlowTime = TickNow();
}

void TMav_BoatFire::Animate(uint32_t now) {
    if (Hidden) return;
    if (now - LastFrameTime > 100) {
        Frame = Frame >= LastFrame ? FirstFrame : static_cast<uint8_t>(Frame + 1);
        LastFrameTime = now;
    }
    if (now - LastGlowTime > 250) {
        GlowPhase = GlowPhase == 0 ? 1 : 0;
        LastGlowTime = now;
    }
}

void TMav_BoatFire::Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) {
    if (Hidden) return;
    Animate(TickNow());
    if (!target) return;
    const int32_t x = X - cameraX, y = Y - cameraY;
    if (picture_ && picture_->Width() > 0 && picture_->Pixels())
        target->BlitRectAdditive(x, y, *picture_, TRect{0, FrameHeight * Frame, FrameWidth, FrameHeight * (Frame + 1)}, 1);
    const Tqo_PlainPic* glow = BoatManager() ? BoatManager()->GlowPicture(2, GlowPhase) : nullptr;
    if (glow) TMav_Boat::BlendGlow(*glow, x, int64_t{y} + 50, kDeckGlowWidth, kDeckGlowHeight, *target);
}

TMav_SeaRain::TMav_SeaRain() {
    for (size_t i = 0; i < pictures_.size(); ++i) {
        const std::string entry = "rain0" + std::to_string(i + 1);
        pictures_[i] = SeaArchivePicture("pic\\MavShip.mrg", entry.c_str());
    }
    LastFrameTime = TickNow();
}

void TMav_SeaRain::Animate(uint32_t now) {
    if (now - LastFrameTime <= 60) return;
    Frame = Frame >= kLastFrame ? 0 : static_cast<uint8_t>(Frame + 1);
    LastFrameTime = now;
}

void TMav_SeaRain::Draw(int32_t, int32_t, Tqo_PlainPic* target) {
    Animate(TickNow());
    const std::shared_ptr<const Tqo_Mem8bit>& p = pictures_[Frame];
    if (target && p && p->Width() > 0 && p->Pixels()) target->BlitAdditive(X, Y, *p, 1);
}

}  // namespace qc
