/*
 * Runs the sky lanterns from launch to end and merges their glow into the frame. AddLight places a
 * lantern in the manager's array, RunAndDraw then updates, draws and finally frees it, and
 * DrawBases and DrawTexts draw its other parts. DrawTexts uses the screen position that Update
 * stored, so it has to follow RunAndDraw to match the current camera. Climbing counts calls of
 * Update, whereas the pause, the life and the animation are measured in ticks, so the frame rate
 * changes how fast a lantern climbs but not how long it lives.
 */
#include "world/air_lights.h"

#include <algorithm>

#include "core/client_context.h"
#include "core/game_set.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "engine/picture/blit16.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/sprite/mainrole.h"
#include "platform/surface.h"
#include "text/qo_tpu_chin.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {

namespace {
struct WorldAirLightInstances {
    std::unique_ptr<Tzv_AirLightManager> Manager;
};

int32_t AirSceneMode() { return Context().Scene().SceneMode(); }
// The scene modes in which lanterns, their glow and their texts are drawn; mode 0 also gets the
// small sprite and text offsets of its own.
bool AirMapShown(int32_t mode) { return mode == 0 || mode == 1 || mode == 6 || mode == 8; }
// Lanterns are drawn only on their own map, the one the own avatar stands on.
bool OnOwnMap(uint16_t mapId) {
    // Without an own avatar no map counts as the own one, so nothing is drawn.
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    return own != nullptr && own->MapId == mapId;
}

// Merges `mask` centred on (cx, cy) into `target`, each pixel the larger of the two taken
// as signed 16-bit values, clipped to the 800 x 600 frame.
void MergeGlow(const Tqo_PlainPic& mask, int32_t cx, int32_t cy, Tqo_PlainPic& target) {
    if (!mask.Pixels() || !target.Pixels()) return;
    const int32_t w = mask.Width(), h = mask.Height();
    // Clipping example: a mask 100 wide centred at x 20 has left = -30, so x0 = 0 and right = 70.
    // The source rectangle then runs from column 30 to column 100 (edges, not a width) and lands
    // at x 0.
    const int32_t left = cx - w / 2, top = cy - h / 2;
    const int32_t x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int32_t right = std::min({left + w, target.Width(), 800});
    const int32_t bottom = std::min({top + h, target.Height(), 600});
    if (x0 >= right || y0 >= bottom) return;
    BlitMax16(mask.Pixels(), target.Pixels(), BlitRect{x0 - left, y0 - top, right - left, bottom - top}, x0, y0,
              mask.Pitch(), target.Pitch());
}
}  // namespace

void DrawLanternGlow(int32_t kind, int32_t blink, int32_t centreX, int32_t centreY) {
    // The range check also guards the kind - 1 subscript below.
    if (kind < 1 || kind > 4 || ManManager() == nullptr) return;
    const Tqo_Man* own = ManManager()->OwnAvatar();
    if (own == nullptr || own->MapId != Context().Scene().CurrentMapId()) return;
    Tqo_PlainPic* light = LightPic();
    const Tqo_PlainPic& mask = MaskPictures()[static_cast<size_t>(kind - 1)][blink == 1 ? 1 : 0];
    if (light == nullptr || !light->Pixels() || !mask.Pixels()) return;
    const int32_t left = centreX - mask.Width() / 2, top = centreY - mask.Height() / 2;
    const int32_t x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int32_t right = std::min({left + mask.Width(), light->Width(), 800});
    const int32_t bottom = std::min({top + mask.Height(), light->Height(), 600});
    if (x0 >= right || y0 >= bottom) return;
    BlitMaxDoubled16(mask.Pixels(), light->Pixels(), BlitRect{x0 - left, y0 - top, right - left, bottom - top}, x0, y0,
                     mask.Pitch(), light->Pitch());
}

Tzv_AirLightManager* AirLightManager() { return Instance<WorldAirLightInstances>().Manager.get(); }

// Calling it again returns the existing manager with its lanterns untouched.
Tzv_AirLightManager& CreateAirLightManager() {
    auto& manager = Instance<WorldAirLightInstances>().Manager;
    if (!manager) manager = std::make_unique<Tzv_AirLightManager>();
    return *manager;
}

// The manager owns its lanterns, so they go with it, and AirLightManager() returns null until the
// next creation.
void FreeAirLightManager() { Instance<WorldAirLightInstances>().Manager.reset(); }

bool AirLightsShown() { return GameSet() != nullptr && GameSet()->Options[72] != 0; }

void Tzv_AirLight::Launch(const ByteString& sender, uint16_t lanternItem, uint16_t mapId, uint32_t launchTick,
                          int32_t x, int32_t y, const ByteString& label) {
    X = x;
    Y = y;
    Label = label;
    SenderName = sender;
    LabelColour = 0xF800;
    NameColour = 0xFFE0;
    MapId = mapId;
    // Life is counted from this tick, not from the call. A lantern announced 20000 ticks after its
    // launch has 30000 of its 50000 left in scene mode 0. The tick must not lie ahead of
    // TickNow(), because the unsigned age would wrap to a huge value.
    LaunchTick = launchTick;
    Active = 1;
    Phase = 1;
    Rise = 0;
    Action = 1;
    Direction = 0;
    Frame = 0;
    PauseStart = 0;
    PauseTime = 10000;
    FrameClock = TickNow();
    const int32_t mode = AirSceneMode();
    // Life and frame time are fixed by the scene mode at launch; a later change of scene does not
    // alter them.
    Life = mode == 0 ? 50000 : 60000;
    FrameTime = AirMapShown(mode) ? 160 : 80;
    // Any other item leaves Sprite as it was, which is 0 in a newly made lantern.
    if (lanternItem == 40497) Sprite = 42006;
    else if (lanternItem == 40498) Sprite = 42005;
    else if (lanternItem == 40499) Sprite = 42004;
    BaseDrop = 90;
    RiseLimit = 250;
    BaseStage = 0;
    GlowKind = 1;
}

// Moves the lantern one step, works out its screen positions, draws it and only then checks its
// age, so a lantern is still drawn in the frame in which it ends.
void Tzv_AirLight::Update(int32_t cx, int32_t cy, Tqo_PlainPic& target) {
    if (!Active) return;
    const uint32_t now = TickNow();
    // With the limit of 250, the pause begins when Rise reaches 251. The second climb has no limit
    // of its own and goes on until the life runs out.
    if (Phase == 1) {
        ++Rise;
        if (Rise > RiseLimit) {
            Phase = 2;
            PauseStart = now;
        }
    } else if (Phase == 2) {
        if (now - PauseStart > PauseTime) Phase = 3;
    } else if (Phase == 3) {
        ++Rise;
    }
    // The base sprite follows the height. Rise stands at 251 during the pause, which still gives
    // the middle stage; the last stage starts with the first step of the second climb, at 252.
    if (Rise < 150) {
        BaseSprite = 66002;
        BaseStage = 2;
    } else if (Rise < 252) {
        BaseSprite = 66003;
        BaseStage = 3;
    } else {
        BaseSprite = 66004;
        BaseStage = 4;
    }
    // Map coordinates become screen coordinates by subtracting the camera. With Y 500, cy 200 and
    // Rise 100, the lantern is at y 200 while its base, which does not climb, stays at 500 - 200 +
    // 90 = 390.
    GroundX = X - cx;
    GroundY = Y - cy + 20;
    ScreenX = X - cx;
    ScreenY = Y - cy - Rise;
    BaseX = X - cx;
    BaseY = Y - cy + BaseDrop;
    LabelX = ScreenX;
    // Despite the names, LabelX and LabelY are the centre of the glow in DrawGlow; DrawTexts works
    // from ScreenX and ScreenY.
    LabelY = Sprite == 42005 ? ScreenY - 86 : ScreenY - 70;
    if (AirLightsShown()) {
        DrawLantern(target);
        DrawGlow(target);
    }
    if (now - LaunchTick > Life) {
        // Clearing Active is the signal for RunAndDraw to free this object right after the call.
        Active = 0;
        return;
    }
    // Frames run from 0 to 6 and start over, at most one step per call however late the call
    // comes.
    if (now - FrameClock > FrameTime) {
        Frame = static_cast<uint8_t>(Frame >= 6 ? 0 : Frame + 1);
        FrameClock = now;
    }
}

void Tzv_AirLight::DrawLantern(Tqo_PlainPic& target) const {
    const int32_t mode = AirSceneMode();
    if (!AirMapShown(mode) || !OnOwnMap(MapId) || !MainRole()) return;
    if (mode == 0) {
        MainRole()->DrawNpcSpriteSmall(ScreenX, ScreenY, nullptr, Sprite, Action, Direction, Frame, target, 0, 0, 1, false, 0, 0);
    } else {
        MainRole()->DrawNpcSprite(ScreenX, ScreenY, nullptr, Sprite, Action, Direction, Frame, target, 0, 0, 1, false, 0, 0);
    }
}

void Tzv_AirLight::DrawGlow(Tqo_PlainPic& target) const {
    if (!AirMapShown(AirSceneMode()) || !OnOwnMap(MapId)) return;
    if (GlowKind < 1 || GlowKind > 4) return;
    // The glow flickers with the animation, odd frames taking the second picture of the pair.
    // Frames 6 and 0 are both even, so the first picture lasts two steps where the cycle wraps.
    const Tqo_PlainPic& mask = MaskPictures()[static_cast<std::size_t>(GlowKind - 1)][Frame % 2 == 1 ? 1 : 0];
    MergeGlow(mask, LabelX, LabelY, target);
}

void Tzv_AirLight::DrawBase(int32_t cx, int32_t cy, Tqo_PlainPic& target) {
    if (!OnOwnMap(MapId) || !MainRole()) return;
    // Recomputed from the camera passed in, so this pass does not depend on Update for its
    // position. BaseSprite does come from Update and shows the stage of its latest call.
    BaseX = X - cx;
    BaseY = Y - cy + BaseDrop;
    MainRole()->DrawNpcSprite(BaseX, BaseY, nullptr, BaseSprite, Action, Direction, Frame, target, 0, 0, 1, false, 0, 0);
}

void Tzv_AirLight::DrawTexts(platform::Surface& target) const {
    const int32_t mode = AirSceneMode();
    if (!Active || !AirMapShown(mode) || !OnOwnMap(MapId) || !ChineseRenderer()) return;
    // The centring counts at most 8 bytes of the wish and 10 of the name; the whole text
    // is drawn.
    if (!Label.empty()) {
        const ByteString& text = Label;
        // At 6 pixels a byte, 4 bytes give an indent of (48 - 24) / 2 = 12 and start at ScreenX -
        // 18. From 8 bytes on the indent is 0, and longer text grows to the right only.
        const auto length = static_cast<int32_t>(std::min<size_t>(text.size(), 8));
        const int32_t x = ScreenX - 30 + (48 - 6 * length) / 2;
        int32_t dy;
        // The height above the lantern depends on its sprite, and the small sprites of scene mode
        // 0 take smaller offsets.
        if (mode == 0) dy = Sprite == 42004 ? -100 : Sprite == 42005 ? -113 : -108;
        else dy = (Sprite == 42005 || Sprite == 42006) ? -128 : -118;
        ChineseRenderer()->DrawText(x, ScreenY + dy, 0, LabelColour, 0, 180, 18, text, target, true);
    }
    if (!SenderName.empty()) {
        const ByteString& name = SenderName;
        const auto length = static_cast<int32_t>(std::min<size_t>(name.size(), 10));
        // Same centring over a 60 pixel field: a 6-byte name starts at ScreenX - 35 + 12 = ScreenX
        // - 23.
        const int32_t x = ScreenX - 35 + (60 - 6 * length) / 2;
        const int32_t y = (Sprite == 42005 || Sprite == 42006) ? ScreenY - 23 : ScreenY - 33;
        ChineseRenderer()->DrawText(x, y, 0, NameColour, 0, 180, 18, name, target, true);
    }
}

void Tzv_AirLightManager::AddLight(const ByteString& sender, uint16_t lanternItem, uint16_t mapId,
                                   uint32_t launchTick, int32_t x, int32_t y, const ByteString& label) {
    int32_t place = 0;
    bool found = false;
    // Takes the lowest free place. While Top is below its maximum, place Top itself is empty, so
    // the search fails only when all 2,000 places are taken.
    for (int32_t i = 0; i <= Top && i < kPlaces; ++i) {
        if (!lights_[static_cast<std::size_t>(i)]) {
            place = i;
            found = true;
            break;
        }
    }
    // Every place up to Top taken: the lantern in place 0 gives way.
    if (!found) place = 0;
    auto& slot = lights_[static_cast<std::size_t>(place)];
    // Assigning the new lantern destroys the one that held this place, if there was one.
    slot = std::make_unique<Tzv_AirLight>();
    slot->Launch(sender, lanternItem, mapId, launchTick, x, y, label);
    // Top moves on when its own place is filled: the first launch takes place 0 and sets Top to 1,
    // the second takes place 1 and sets it to 2. It stops at 1,999 and is not lowered when
    // lanterns end.
    if (Top < kPlaces - 1 && place == Top) ++Top;
    ++Turn;
    if (Turn > Top) Turn = 0;
}

void Tzv_AirLightManager::RunAndDraw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    for (int32_t i = 0; i <= Top && i < kPlaces; ++i) {
        auto& slot = lights_[static_cast<std::size_t>(i)];
        if (!slot) continue;
        slot->Update(cameraX, cameraY, target);
        // Freed here, an ended lantern is skipped by later passes, and its place is open to the
        // next AddLight.
        if (!slot->Active) slot.reset();
    }
}

void Tzv_AirLightManager::DrawBases(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    for (int32_t i = 0; i <= Top && i < kPlaces; ++i) {
        if (auto& slot = lights_[static_cast<std::size_t>(i)]) slot->DrawBase(cameraX, cameraY, target);
    }
}

void Tzv_AirLightManager::DrawTexts(platform::Surface& target) const {
    for (int32_t i = 0; i <= Top && i < kPlaces; ++i) {
        if (const auto& slot = lights_[static_cast<std::size_t>(i)]) slot->DrawTexts(target);
    }
}

int32_t Tzv_AirLightManager::CountLights() const {
    // Counts the occupied places, which can be fewer than Top suggests because ended lanterns
    // leave gaps.
    return static_cast<int32_t>(std::count_if(lights_.begin(), lights_.end(), [](const auto& l) { return l != nullptr; }));
}

}  // namespace qc
