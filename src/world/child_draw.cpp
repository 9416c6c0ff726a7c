// Drawing a child companion: its figure on the map or on a ship's deck (its own, or the
// NPC figure it wears), the translucent spin of a fade with its swirl and wind, the work
// icon over a working child and the hovered child's name; and a press on a child.
#include <array>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/npc_table.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "world/archive_pictures.h"
#include "world/children.h"
#include "world/family_window_link.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {

namespace {

// No child is drawn on the arena maps in the scene modes.
bool OwnAvatarOnArenaMap() {
    // Without a manager or an own avatar the answer is false, so drawing goes ahead; both ends of
    // the map range are included.
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    return own != nullptr && own->MapId >= 17011 && own->MapId <= 17090;
}

// The scene's small-figure flag: set on the house-land maps 21000 to 22999.
bool SmallFigureScene() {
    const int32_t map = Context().Scene().CurrentMapId();
    return map >= 21000 && map <= 22999;
}

// Side lengths of the square frames in the two fade pictures; DrawFade multiplies them by the
// frame number to find the source rows.
constexpr int32_t kSwirlFrame = 200, kWindFrame = 120;
constexpr uint16_t kNameColour = 0xFFE0;  // yellow

}  // namespace

// Chooses between the child's own figure, an NPC sprite and a role figure numbered by sprite.
// Sprite 41107 with action 1 falls in group 41 and gives the own figure; with action 7 it stays an
// NPC sprite and the action becomes 2. A sprite of 10000 or less normally sets neither flag, and
// DrawNpcFigure then passes it on as a role figure.
TMav_ChildMan::NpcFigureChoice TMav_ChildMan::ChooseNpcFigure(int32_t action, uint16_t sprite) {
    NpcFigureChoice c;
    c.Action = action;
    const int32_t group = sprite / 1000;
    if ((action == 1 && (group == 41 || group == 43)) || action == 8 || action == 9) {
        c.OwnFigure = true;
        return c;
    }
    if (action == 7 && sprite > 10000) c.Action = 2;
    c.NpcSprite = sprite > 10000;
    return c;
}

// A child on a cart or a ship appears on the map only while the ride view is active. Failing that,
// it is drawn on the deck if the ship scene is active, and otherwise not at all.
void TMav_ChildMan::Draw(int32_t camX, int32_t camY, Tqo_PlainPic& target) {
    if ((RidingCart == 0 && OnShip == 0) || Context().Carts().RideViewActive()) DrawOnMap(camX, camY, target);
    else if (Context().Sea().ShipSceneActive()) DrawOnDeck(camX, camY, target);
}

void TMav_ChildMan::DrawNpcFigure(bool small, int32_t sx, int32_t sy, int32_t action, int32_t transform,
                                  Tqo_PlainPic& target) {
    Tmainrole& composer = *MainRole();
    std::array<uint16_t, 3> items{static_cast<uint16_t>(Worn[0].Id), static_cast<uint16_t>(Worn[1].Id),
                                  static_cast<uint16_t>(Worn[2].Id)};
    const NpcFigureChoice c = ChooseNpcFigure(action, NpcSprite);
    if (c.NpcSprite) {
        if (small)
            composer.DrawNpcSpriteSmall(sx, sy, this, NpcSprite, c.Action, Direction, Frame, target, transform, 0, 1,
                                        true, 0, 0);
        else
            composer.DrawNpcSprite(sx, sy, this, NpcSprite, c.Action, Direction, Frame, target, transform, 0, 1, true,
                                   0, 0);
        return;
    }
    // Reached only when no NPC sprite was chosen, so the worn items are drawn on this path and not
    // on the one above.
    const int32_t figure = c.OwnFigure ? Figure : NpcSprite;
    if (small)
        composer.DrawRoleSmall(sx, sy, this, figure, c.Action, Direction, Frame, items, target, transform, false, 1,
                               true, 0, 0);
    else
        composer.DrawRole(sx, sy, this, figure, c.Action, Direction, Frame, items, target, transform, false, 1, true,
                          0, 0);
}

void TMav_ChildMan::DrawOnMap(int32_t camX, int32_t camY, Tqo_PlainPic& target) {
    // Runs before the composer check, so FarmWorkTick is called for a child with Motion 0 even
    // when nothing can be drawn. It depends on Draw choosing the map path.
    if (Motion == 0) FarmWorkTick();
    if (!MainRole()) return;
    Tmainrole& composer = *MainRole();
    // A jumping child shows its walking action until the jump's time has passed.
    const int32_t action =
        Motion == 1 || (Motion == 4 && static_cast<int64_t>(TickNow() - WalkStart) <= Jump.Time) ? 1 : 7;
    const int32_t sx = X - camX, sy = Y - camY;
    std::array<uint16_t, 3> items{static_cast<uint16_t>(Worn[0].Id), static_cast<uint16_t>(Worn[1].Id),
                                  static_cast<uint16_t>(Worn[2].Id)};
    // Only this helper looks at NpcFigure. The fading branches below call the composer directly,
    // so a fading child shows its own Figure even while it wears an NPC one.
    auto drawFigure = [&](bool small, int32_t transform) {
        if (NpcFigure) {
            DrawNpcFigure(small, sx, sy, action, transform, target);
        } else if (small) {
            composer.DrawRoleSmall(sx, sy, this, Figure, action, Direction, Frame, items, target, transform, false, 1,
                                   true, 0, 0);
        } else {
            composer.DrawRole(sx, sy, this, Figure, action, Direction, Frame, items, target, transform, false, 1, true,
                              0, 0);
        }
    };
    // Mode 0 uses the small figure except for a cart rider in the ride view; modes 1, 6 and 8 take
    // the size from the map; other modes draw nothing.
    const int32_t mode = Context().Scene().SceneMode();
    if (mode == 0) {
        if (Fading()) {
            composer.DrawRoleSmall(sx, sy, this, Figure, action, Direction, Frame, items, target, Fade, false, 1, true,
                                   0, 0);
            // The effect is drawn after the figure and therefore lies over it.
            DrawFade(camX, camY, target);
            return;
        }
        // A child riding a cart beside its parent shows only in the cart's own view.
        if (RidingCart == 0 || State != 0) drawFigure(true, 0);
        else if (Context().Carts().RideViewActive()) drawFigure(false, 0);
        return;
    }
    if (mode != 1 && mode != 6 && mode != 8) return;
    if (OwnAvatarOnArenaMap()) return;
    const bool small = SmallFigureScene();
    if (Fading()) {
        if (small)
            composer.DrawRoleSmall(sx, sy, this, Figure, action, Direction, Frame, items, target, Fade, false, 1, true,
                                   0, 0);
        else
            composer.DrawRole(sx, sy, this, Figure, action, Direction, Frame, items, target, Fade, false, 1, true, 0,
                              0);
        DrawFade(camX, camY, target);
        return;
    }
    drawFigure(small, 0);
}

// Uses the deck position instead of X and Y, draws only in scene mode 0, and takes Figure whether
// or not NpcFigure is set.
void TMav_ChildMan::DrawOnDeck(int32_t camX, int32_t camY, Tqo_PlainPic& target) {
    if (Context().Scene().SceneMode() != 0 || !MainRole()) return;
    std::array<uint16_t, 3> items{static_cast<uint16_t>(Worn[0].Id), static_cast<uint16_t>(Worn[1].Id),
                                  static_cast<uint16_t>(Worn[2].Id)};
    // The lantern robe (27068) glows through in the small hours.
    int32_t transform = 0;
    if (items[1] == 27068 && Context().Scene().Calendar().doubleHour <= 2) transform = 10;
    MainRole()->DrawRole(DeckX - camX, DeckY - camY, this, Figure, Motion == 1 ? 1 : 7, Direction, Frame, items,
                         target, transform, false, 1, true, 0, 0);
}

// Steps up to 14 pick the swirl frame of the same number, and later steps count wind frames from
// 0. Step 17 gives wind frame 2, source rows 240 to 360.
void TMav_ChildMan::DrawFade(int32_t camX, int32_t camY, Tqo_PlainPic& target) {
    TMav_ChildManager* table = ChildManager();
    if (!table) return;
    // The frames of both pictures lie one below the other.
    if (FadeStep <= 14) {
        // The pixel test is needed beside the null test, because LoadFadePictures leaves an empty
        // picture in the slot when loading fails.
        if (!table->FadeSwirl || !table->FadeSwirl->Pixels()) return;
        const TRect src{0, FadeStep * kSwirlFrame, kSwirlFrame, FadeStep * kSwirlFrame + kSwirlFrame};
        // The 200-pixel frame is centred across the child's position but raised, with 150 rows
        // above it and 50 below. The wind frame further down is centred both ways.
        target.BlitRectAdditive(X - camX - 100, Y - camY - 150, *table->FadeSwirl, src, 1);
        return;
    }
    if (!table->FadeWind || !table->FadeWind->Pixels()) return;
    const int32_t f = FadeStep - 15;
    const TRect src{0, f * kWindFrame, kWindFrame, f * kWindFrame + kWindFrame};
    target.BlitRectAdditive(X - camX - 60, Y - camY - 60, *table->FadeWind, src, 1);
}

void TMav_ChildMan::DrawWorkIcon(int32_t camX, int32_t camY, platform::Surface& target) {
    static constexpr std::array<const char*, 4> kIcons = {"anm001", "anm014", "anm008", "anm012"};
    // State 1 to 4 selects an icon at State - 1, so this range check also protects the array
    // access.
    if (State < 1 || State > 4) return;
    const uint32_t now = TickNow();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x100 is
    // 272, which is over 240 and moves the icon on. However long the gap, one call advances a
    // single frame.
    if (static_cast<int64_t>(static_cast<uint32_t>(now - IconTick)) > 240) {
        IconTick = now;
        IconFrame = (IconFrame + 1) % 3;
    }
    // Keeps the source rectangle within the three 64-pixel cells, whatever value the field held
    // before.
    if (IconFrame < 0 || IconFrame >= 3) IconFrame = 0;
    if (!PictureDB()) return;
    const int32_t picture = PictureDB()->IndexOfPicture(kIcons[static_cast<size_t>(State - 1)]);
    if (picture < 0) return;
    const TRect src{IconFrame * 64, 0, IconFrame * 64 + 64, 64};
    const int32_t fx = X - camX, fy = Y - camY;
    const int32_t mode = Context().Scene().SceneMode();
    // The 64-pixel cell is scaled to 32 by 32 in mode 0 and to 48 by 48 in modes 1, 6 and 8,
    // centred across the child and above its position.
    TRect box;
    if (mode == 0) box = {fx - 16, fy - 120, fx + 16, fy - 88};
    else if (mode == 1 || mode == 6 || mode == 8) box = {fx - 24, fy - 150, fx + 24, fy - 102};
    else return;
    PictureDB()->StretchDrawPicture(picture, target, box, src, true);
}

// In the ride view a child with State 0 needs the cart version, since DrawName shows nothing for a
// child on a cart.
void TMav_ChildMan::DrawHoveredName(int32_t camX, int32_t camY, platform::Surface& target) {
    if (Context().Carts().RideViewActive() && State == 0) DrawNameInCartView(camX, camY, target);
    else DrawName(camX, camY, target);
}

void TMav_ChildMan::DrawName(int32_t camX, int32_t camY, platform::Surface& target) {
    if (RidingCart != 0 || OwnAvatarOnArenaMap() || !ChineseRenderer()) return;
    const bool deck = Context().Sea().ShipSceneActive();
    const int32_t x = deck ? DeckX : X, y = deck ? DeckY : Y;
    ChineseRenderer()->DrawText(x - camX - 40, y - camY - 90, 0, kNameColour, 0, 200, 15, Name, target, true);
}

void TMav_ChildMan::DrawNameInCartView(int32_t camX, int32_t camY, platform::Surface& target) {
    if (!ChineseRenderer()) return;
    // A cart with its own view (ids up to 500) shows the map position as it stands.
    if (RidingCart != 0 && RidingCart <= 500) camX = camY = 0;
    ChineseRenderer()->DrawText(X - camX - 40, Y - camY - 100, 0, kNameColour, 0, 200, 15, Name, target, true);
}

void TMav_ChildMan::Click() {
    // A modal window swallows the click before the child is even looked at.
    if (MenuHandler() && MenuHandler()->ModalFlag) return;
    if (!IsOwnChild()) return;
    // The child command menu and its lists belong to the family windows.
    FamilyWindowLink().OpenKidsMenu();
    // Added after the menu call, so a child in State 7 gets both the menu request and the note.
    if (State == 7) Context().MessageLog().AddNote("请先停止小孩做技能状态", 0);
}

// The menu handler holds plain pointers to elements. Clearing the three that may point here keeps
// them from dangling when a child is destroyed while hovered.
TMav_ChildMan::~TMav_ChildMan() {
    if (!MenuHandler()) return;
    for (Tqo_Element** ref : {&MenuHandler()->HoverCandidate, &MenuHandler()->Hovered, &MenuHandler()->PrevHovered})
        if (*ref == this) *ref = nullptr;
}

// Compares addresses only and never reads through object, so any element pointer can be passed in.
// Entries from Top onward are not searched.
TMav_ChildMan* TMav_ChildManager::FindObject(const Tqo_Element* object) const {
    if (object == nullptr) return nullptr;
    for (int32_t i = 0; i < Top; ++i)
        if (children_[static_cast<size_t>(i)].get() == object) return children_[static_cast<size_t>(i)].get();
    return nullptr;
}

// True means that a child was hit, not that a menu opened: Click may return early for a modal
// window or a child that is not the own one.
bool PressChild(Tqo_Element* hovered) {
    TMav_ChildMan* child = ChildManager() ? ChildManager()->FindObject(hovered) : nullptr;
    if (!child) return false;
    child->Click();
    return true;
}

void TMav_ChildManager::LoadFadePictures() {
    // Loaded once; a missing picture stays an empty one, so the archive is not opened again.
    auto load = [](std::unique_ptr<Tqo_Mem8bit>& slot, std::string_view archive, std::string_view entry) {
        if (slot) return;
        slot = LoadArchivePicture(archive, entry);
        if (!slot) slot = std::make_unique<Tqo_Mem8bit>();
        slot->SetKeyMask(1);
    };
    load(FadeSwirl, "pic\\KongFu3.mrg", "207");
    load(FadeWind, "pic\\ItemNpc2.mrg", "wind");
}

}  // namespace qc
