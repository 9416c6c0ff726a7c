#include "world/fire_particle.h"

#include <algorithm>
#include <array>

#include "base/game_tick.h"
#include "base/random.h"
#include "platform/surface.h"

namespace qc {

namespace {
// Sixteen directions round the circle, x and y scaled by 256.
constexpr std::array<std::array<int16_t, 2>, 16> kFireDirections = {{
    {256, 0}, {237, 98}, {181, 181}, {98, 237}, {0, 256}, {-98, 237}, {-181, 181}, {-237, 98},
    {-256, 0}, {-237, -98}, {-181, -181}, {-98, -237}, {0, -256}, {98, -237}, {181, -181}, {237, -98},
}};
constexpr std::array<uint16_t, 6> kFireColours = {0xFFFF, 0xF800, 0x07E0, 0x041F, 0xFFE0, 0xF81F};
}  // namespace

TMav_Fire::TMav_Fire(uint8_t kind, uint8_t size, int32_t mapX, int32_t mapY)
    : originX_(mapX), originY_(mapY), x_(mapX), y_(mapY), kind_(kind) {
    const auto& d = kFireDirections[static_cast<std::size_t>(Random().Next(16))];
    dirX_ = d[0];
    dirY_ = d[1];
    MotionMode = static_cast<uint8_t>(Random().Next(3));
    Speed = 2 + std::clamp<int32_t>(size, 1, 5);
    Boost = static_cast<int16_t>(Random().Next(3));
    Lift = 20;
}

void TMav_Fire::Update(int32_t age) {
    const uint32_t now = TickNow();
    if (updated_ && static_cast<int64_t>(static_cast<uint32_t>(now - lastUpdate_)) < 30) return;
    updated_ = true;
    lastUpdate_ = now;
    age_ = std::clamp<int32_t>(age, 0, 100);
    // The spray slows as it spreads (the travel flattens after 40 frames) and sinks; the
    // lift keeps it up for a while, the falling mode pulls it down sooner.
    const int32_t travel = std::min(age_, 40) * Speed + std::max(age_ - 40, 0) * Speed / 4;
    const int32_t lift = std::max<int32_t>(Lift, 1);
    const int32_t fall = age_ * age_ * (MotionMode == 1 ? 2 : 1) / (lift * 4);
    x_ = originX_ + dirX_ * travel / 256;
    y_ = originY_ + dirY_ * travel / 512 + fall;
}

void TMav_Fire::Draw(platform::Surface& target, int32_t cameraX, int32_t cameraY) const {
    if (age_ <= 0 || age_ >= 100) return;
    // The twinkling mode leaves out every fourth frame.
    if (MotionMode == 2 && age_ % 4 == 3) return;
    uint16_t colour = kFireColours[std::min<std::size_t>(kind_, 5)];
    // The last third of the life dims the colour to half.
    if (age_ > 66) colour = static_cast<uint16_t>((colour >> 1) & 0x7BEF);
    const int32_t sx = x_ - cameraX, sy = y_ - cameraY;
    if (sx < 0 || sy < 0 || sx + 2 > target.Width() || sy + 2 > target.Height()) return;
    target.FillRect(platform::Rect{sx, sy, sx + 2, sy + 2}, colour);
}

}  // namespace qc
