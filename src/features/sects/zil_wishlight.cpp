/*
 * Places a fixed set of wish lanterns on one map, animates them and handles the mouse over them.
 * Visible lanterns enter the map's draw list as numbers above kWishLightEntryBase; drawing such an
 * entry turns the number back into its lantern, steps the animation and may make the lantern the
 * hover candidate. The hover label is then drawn for that candidate. Lantern numbers start at 1,
 * so a lantern sits at index number - 1 throughout.
 */
#include <array>
#include <utility>

#include "base/game_tick.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/sects/mav_guesslight.h"
#include "features/sects/sect_merge_handlers.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "platform/surface.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "world/air_lights.h"
#include "world/qo_mapctrl.h"

namespace qc {

namespace {

// The order is fixed: entry n - 1 is lantern n, and that number goes out with a wish request.
// Lanterns 21 to 36 repeat the x of 1 to 16 with y 180 larger, as 103,720 and 103,900 show.
constexpr std::array<std::pair<int32_t, int32_t>, Tzil_WhishLightHandler::kLights> kWishLightPlaces = {{
    {103, 720},  {213, 683},  {323, 637},  {447, 593},  {551, 557},  {655, 522},  {751, 488},  {843, 457},  {928, 429},
    {1022, 401}, {1114, 378}, {1256, 365}, {1326, 395}, {1405, 417}, {1487, 445}, {1582, 476}, {1902, 636}, {2326, 785},
    {2701, 913}, {2799, 945}, {103, 900},  {213, 863},  {323, 817},  {447, 773},  {551, 737},  {655, 702},  {751, 668},
    {843, 637},  {928, 609},  {1022, 581}, {1114, 558}, {1256, 545}, {1326, 575}, {1405, 597}, {1487, 625}, {1582, 656},
}};

bool OnWishMap() { return SceneCtrl() != nullptr && SceneCtrl()->CurrentMapId == Tzil_WhishLightHandler::kMapId; }

}  // namespace

Tzil_WhishLightHandler::Tzil_WhishLightHandler() {
    for (int32_t n = 1; n <= kLights; ++n) {
        Light& l = Lights[static_cast<std::size_t>(n - 1)];
        l.Number = n;
        l.X = kWishLightPlaces[static_cast<std::size_t>(n - 1)].first;
        l.Y = kWishLightPlaces[static_cast<std::size_t>(n - 1)].second;
        // Lanterns 21 to 31 stand below 1 to 11, so both runs share one picture.
        const bool second = (n >= 1 && n <= 11) || (n >= 21 && n <= 31);
        l.Picture = MenuPictureIndex(second ? "glt002" : "glt001");
    }
}

std::vector<int32_t> Tzil_WhishLightHandler::VisibleLights(int32_t cameraLeft, int32_t cameraTop) const {
    std::vector<int32_t> shown;
    if (!OnWishMap()) return shown;
    // X and Y are the lantern's top left corner, so the range reaches one lantern size further
    // left and up to keep partly visible ones. With cameraLeft 1000, x 1894 is still shown and
    // 1895 is not.
    for (const Light& l : Lights)
        if (l.X >= cameraLeft - Tzil_WishLight::kWidth && l.X < cameraLeft + 895 &&
            l.Y >= cameraTop - Tzil_WishLight::kHeight && l.Y < cameraTop + 744)
            shown.push_back(l.Number);
    return shown;
}

// Compares addresses only, so any hovered element may be passed in; one that is not a lantern
// gives null.
Tzil_WishLight* Tzil_WhishLightHandler::LightOf(const Tqo_Element* element) {
    if (element == nullptr) return nullptr;
    for (Light& l : Lights)
        if (&l == element) return &l;
    return nullptr;
}

void Tzil_WishLight::DrawAndHitTest(int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target) {
    const uint32_t now = TickNow();
    // The step happens only while the lantern is drawn, at most one frame per draw however long
    // the pause was. Frame runs 0 to 4 and starts again; Blink flips between 0 and 1 for the glow.
    if (now - FrameTime > 250) {
        FrameTime = now;
        Frame = Frame >= 4 ? 0 : Frame + 1;
        Blink = 1 - Blink;
    }
    const int32_t sx = X - cameraLeft, sy = Y - cameraTop;
    // The frames lie below each other in one picture: frame 2 is the strip from 2 * kHeight to 3 *
    // kHeight.
    if (PictureDB() != nullptr)
        PictureDB()->DrawPictureRectToPic(Picture, target, sx, sy,
                                          TRect{0, Frame * kHeight, kWidth, Frame * kHeight + kHeight}, true);
    if (Lit) DrawLanternGlow(1, Blink, sx + 45, sy + 90);
    if (MenuHandler() == nullptr) return;
    const int32_t dx = MenuHandler()->MouseX - sx, dy = MenuHandler()->MouseY - sy;
    if (dx < 0 || dy < 0 || dx >= kWidth || dy >= kHeight) return;
    // The hit test reads the first frame's shape whatever frame shows.
    if (PictureDB() != nullptr && PictureDB()->IsOpaqueAt(Picture, dx, dy)) SetHoverCandidate(this);
}

void Tzil_WishLight::DrawHoverLabel(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop) const {
    Tqo_Chinese* text = ChineseRenderer().get();
    if (text == nullptr || !Lit) return;
    text->DrawText(X - cameraLeft, Y - cameraTop + 60, 0, 31, 0xFFFF, 240, 18, "许愿者：" + Owner, target, true);
}

void Tzil_WishLight::Click() {
    // A lit lantern can always be read, even by a player who has already made a wish; OwnLight
    // only stops a new wish on an unlit one. The request leaves Lit unchanged here.
    if (Lit) {
        NpcWindows().Open("life skills", "Tzil_ReadWishMsg", {"ShowWish", {Number}, Wish, {}});
        return;
    }
    const Tzil_WhishLightHandler* h = WishLightHandler();
    if (h != nullptr && h->OwnLight) {
        Context().MessageLog().AddNote("你今天许过愿了", 0);
        return;
    }
    if (MsgSender() != nullptr) SendWishMake(*MsgSender(), Number);
}

void AddVisibleWishLights(Tqo_MapCtrl& map, int32_t cameraLeft, int32_t cameraTop) {
    Tzil_WhishLightHandler* h = WishLightHandler();
    if (h == nullptr) return;
    for (const int32_t n : h->VisibleLights(cameraLeft, cameraTop)) {
        const Tzil_WishLight& l = h->Lights[static_cast<std::size_t>(n - 1)];
        // Numbers start at 1, so the value is above the base, which is how
        // GuessLightMapLinks::DrawEntry tells wish lanterns from riddle lanterns.
        map.AddToDrawList(DrawObjectKind::Feature, 0, kWishLightEntryBase + n, l.X, l.Y);
    }
}

void DrawWishLight(int32_t value, int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target) {
    const int32_t number = value - kWishLightEntryBase;
    Tzil_WhishLightHandler* h = WishLightHandler();
    // The number comes from a draw list entry, so the map and the range are checked again before
    // it is used as an index.
    if (h == nullptr || !OnWishMap() || number < 1 || number > Tzil_WhishLightHandler::kLights) return;
    h->Lights[static_cast<std::size_t>(number - 1)].DrawAndHitTest(cameraLeft, cameraTop, target);
}

void DrawWishLightHover(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop) {
    Tzil_WhishLightHandler* h = WishLightHandler();
    if (h == nullptr || MenuHandler() == nullptr || !OnWishMap()) return;
    if (const Tzil_WishLight* l = h->LightOf(MenuHandler()->HoverCandidate)) l->DrawHoverLabel(target, cameraLeft, cameraTop);
}

}  // namespace qc
