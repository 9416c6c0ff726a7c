// Daylight and thunder: the light level and tint of the scene from the game calendar,
// blended over the half hour around each change of double-hour, and the flashes of a
// thunderstorm. The drawing step shades the scene picture with them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/random.h"
#include "core/client_context.h"
#include "engine/picture/blit16.h"
#include "engine/picture/plain_pic.h"
#include "engine/sound/sound_player.h"
#include "platform/surface.h"
#include "scene/qo_scenectrl.h"
#include "world/qo_role.h"

namespace qc {

namespace {

struct HourLight {
    uint32_t level, red, green, blue;
};

constexpr std::array<HourLight, 12> kHours{{
    {22, 0, 3, 5}, {48, 0, 3, 5}, {58, 0, 0, 4}, {62, 0, 0, 3}, {65, 0, 0, 2}, {68, 0, 0, 1},
    {72, 0, 0, 0}, {68, 0, 0, 0}, {64, 2, 0, 0}, {58, 1, 0, 0}, {48, 0, 0, 0}, {26, 0, 2, 5},
}};

struct MapRange {
    int32_t first, last;
};

// Maps outside scene mode 0 that still have day and night.
constexpr MapRange kDayNightMaps[] = {
    {4, 4}, {14, 14}, {20, 24}, {56, 60}, {66, 66}, {88, 88}, {1100, 1100}, {1200, 1205}, {1300, 1308},
    {1400, 1401}, {1500, 1504}, {1510, 1510}, {1600, 1607}, {1615, 1615}, {1700, 1702}, {1900, 1901},
    {2100, 2102}, {2107, 2108}, {2200, 2201}, {2203, 2203}, {2208, 2208}, {2210, 2217}, {2300, 2305},
    {2400, 2402}, {2412, 2414}, {2449, 2450}, {2500, 2501}, {2800, 2803}, {2806, 2810}, {2851, 2864},
    {3100, 3101}, {3103, 3103}, {3200, 3201}, {3300, 3308}, {3400, 3400}, {3500, 3501}, {3505, 3509},
    {3701, 3701}, {3706, 3706}, {3708, 3708}, {3800, 3802}, {3809, 3809}, {4100, 4100}, {4108, 4109},
    {4200, 4202}, {4300, 4302}, {4400, 4400}, {4500, 4501}, {4506, 4506}, {4600, 4600}, {4802, 4802},
    {4901, 4901}, {5100, 5100}, {5200, 5200}, {5301, 5303}, {6100, 6100}, {6110, 6116}, {6200, 6200},
    {6300, 6301}, {6304, 6304}, {6400, 6400}, {6450, 6450}, {7101, 7102}, {7111, 7114}, {7201, 7201},
    {7301, 7301}, {7303, 7303}, {7305, 7305}, {7309, 7309}, {8100, 8106}, {8132, 8135}, {9601, 9613},
    {10100, 10102}, {10200, 10201}, {10300, 10301}, {10307, 10307}, {10309, 10309}, {10400, 10400},
    {10701, 10706}, {21000, 22999},
};

uint32_t Tint(uint32_t r, uint32_t g, uint32_t b) { return r * 2048 + g * 32 + b; }

// The blend of two double-hours' values, weights summing to 150,000.
uint32_t Blend(uint32_t a, uint32_t weightA, uint32_t b, uint32_t weightB) {
    return (a * weightA + b * weightB) / 150000;
}

}  // namespace

bool Tqo_SceneCtrl::HasDayAndNight(int32_t mapId, int32_t sceneMode) {
    if (sceneMode == 0) return true;
    for (const MapRange& r : kDayNightMaps)
        if (mapId >= r.first && mapId <= r.last) return true;
    return false;
}

void Tqo_SceneCtrl::UpdateDaylight(uint32_t now) {
    if (LightningOn && LightningTick != 0) {
        if (LightningCount >= 30) {
            if (now - LightningTick > 38000) {
                PlaySoundEffect("lighten");
                LightningTick = now;
                LightningCount = 0;
            }
        } else {
            const uint32_t r = static_cast<uint32_t>(Random().Next(300)) + 1;
            if (now - LightningTick > r) {
                if (now - LightningTick > 300) LightningTick = now;
                LightLevel = 78;
                return;
            }
            LightningTick = now;
            ++LightningCount;
        }
    }
    const bool fullLight = !HasDayAndNight(CurrentMapId, SceneMode) ||
                           (Context().Battle().FightRecord() && Context().Battle().RunningFightKind() == 5) ||
                           SceneMode == 5 || (CurrentMapId >= 9601 && CurrentMapId <= 9613) ||
                           SceneMode == 4 || SceneMode == 7;
    if (fullLight) {
        LightLevel = 64;
        TintColour = 0;
        return;
    }
    const size_t h = DoubleHour % 12u;
    const HourLight& own = kHours[h];
    if (Quarter == 0 || Quarter == 7) {
        // The first quarter blends from the double-hour before, the last toward the next.
        uint32_t e = 0;
        size_t other = 0;
        uint32_t ownWeight = 0, otherWeight = 0;
        if (Quarter == 0) {
            e = std::min<uint32_t>(now - HourEdgeTick, kQuarterMs);
            other = (h + 11) % 12;
        } else {
            e = static_cast<int32_t>(HourEdgeTick - now) > 0 ? std::min<uint32_t>(HourEdgeTick - now, kQuarterMs) : 0;
            other = (h + 1) % 12;
        }
        ownWeight = e + kQuarterMs;
        otherWeight = kQuarterMs - e;
        const HourLight& o = kHours[other];
        LightLevel = Blend(own.level, ownWeight, o.level, otherWeight);
        TintColour = Tint(Blend(own.red, ownWeight, o.red, otherWeight), Blend(own.green, ownWeight, o.green, otherWeight),
                          Blend(own.blue, ownWeight, o.blue, otherWeight));
        return;
    }
    LightLevel = own.level;
    TintColour = Tint(own.red, own.green, own.blue);
}

void Tqo_SceneCtrl::SetLightning(bool on, uint32_t now) {
    LightningOn = on;
    LightningTick = on ? now : 0;
    if (!on) LightningCount = 0;
}

uint16_t* Tqo_SceneCtrl::LightMapPixels() {
    Tqo_PlainPic* light = LightPic();
    if (light && light->Pixels() && light->Width() == 800 && light->Height() == 600 && light->Pitch() == 1600)
        return light->Pixels();
    lightMap_.resize(static_cast<size_t>(800) * 600);
    return lightMap_.data();
}

void Tqo_SceneCtrl::FillLightMap() {
    constexpr int32_t kRows = 600;
    // The mini-game, the light demonstration and the light-building object, and battles of
    // the kinds that bring their own light, keep a neutral light map; the tint still adds.
    const int32_t fightKind = Context().Battle().FightRecord() ? Context().Battle().RunningFightKind() : -1;
    const bool neutral = SceneMode == 3 || SceneMode == 10 || SceneMode == 11 ||
                         (SceneMode == kBattleSceneMode &&
                          (fightKind == 11 || fightKind == 13 || fightKind == 15 || fightKind == 19 ||
                           (fightKind == 12 && CurrentMapId >= 9601 && CurrentMapId <= 9603)));
    const auto v = neutral ? uint16_t{64} : static_cast<uint16_t>(std::min<uint32_t>(LightLevel, 256));
    // A stunned own character sees the scene through a dithered half light.
    const bool stunned = !neutral && OwnRole() && OwnRole()->StatusSlots[9] != 0;
    uint16_t* map = LightMapPixels();
    if (stunned)
        FillScreenStripes16(map, v, kRows);
    else
        FillScreenRows16(map, v, kRows);
}

void Tqo_SceneCtrl::ShadeScenePicture(platform::Surface& target) {
    constexpr int32_t kRow = 800, kRows = 600;
    if (target.Width() != kRow || target.Height() < 1) return;
    const int32_t rows = std::min(target.Height(), kRows);
    const uint16_t* map = LightMapPixels();
    const size_t count = static_cast<size_t>(kRow) * static_cast<size_t>(rows);
    const auto tint = static_cast<uint16_t>(TintColour);
    // A light map of one level (no glow, no stun pattern) shades in place; level 64
    // without a tint leaves every pixel as it is. A 15-bit display takes every pixel
    // through the RGB555 shading, which also converts it.
    const bool to15 = Display15Bit();
    const uint16_t v = map[0];
    // Every value equals the first when each equals the next: one compare of the map with
    // itself a value on, which the checking build checks as two ranges and not value by
    // value (this test on each drawn tick was most of a scene's drawing time there).
    const bool uniform = !to15 && std::memcmp(map, map + 1, (count - 1) * sizeof(uint16_t)) == 0;
    if (uniform && v == 64 && tint == 0) return;
    platform::LockedPixels px;
    if (!target.Lock(px)) return;
    if (uniform) {
        ShadeScreenUniform16(px.pixels, v, tint, rows, px.pitch);
        target.Unlock();
        return;
    }
    shadeSource_.resize(count);
    auto* base = reinterpret_cast<uint8_t*>(px.pixels);
    for (int32_t y = 0; y < rows; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(y) * static_cast<size_t>(px.pitch));
        std::copy_n(row, kRow, shadeSource_.data() + static_cast<size_t>(y) * kRow);
    }
    if (to15) ShadeScreen15(shadeSource_.data(), px.pixels, map, tint, rows, px.pitch);
    else ShadeScreen16(shadeSource_.data(), px.pixels, map, tint, rows, px.pitch);
    target.Unlock();
}

}  // namespace qc
