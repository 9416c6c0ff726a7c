#include "world/children.h"
#include "world/gush_item_links.h"
#include "world/qo_mapctrl.h"
#include "world/mav_itemnpc.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/client_context.h"
#include "core/game_set.h"
#include "base/not_built.h"
#include "base/diag.h"
#include "base/random.h"
#include "base/single_state.h"
#include "engine/sprite/brymem8bit.h"
#include "ui/menu_handler.h"
#include "world/air_lights.h"
#include "world/ground_item_routing.h"
#include "world/ground_items.h"
#include "world/hunters.h"
#include "world/npcs.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WorldQoMapctrlInstances {
    Tqo_MapCtrl* MapCtrl = nullptr;
    MapGroundLayer* TileGround = nullptr;
};

Tqo_MapCtrl*& MapCtrl() { return Instance<WorldQoMapctrlInstances>().MapCtrl; }
// The links hold no state of their own, so one slot serves every context.
LinksSlot<MapFeatureLinks>& MapFeatureSlot() {
    static LinksSlot<MapFeatureLinks> slot;
    return slot;
}
LinksSlot<GushItemLinks>& GushItemSlot() {
    static LinksSlot<GushItemLinks> slot;
    return slot;
}

void PickWanderSpot(int32_t homeX, int32_t homeY, int32_t radius, uint16_t& x, uint16_t& y) {
    int32_t px = homeX + Random().Next(2 * radius) - radius;
    int32_t py = homeY + Random().Next(2 * radius) - radius;
    if (px < 1) px = 0;
    if (py < 1) py = 0;
    x = static_cast<uint16_t>(px);
    y = static_cast<uint16_t>(py);
    if ((x + y) % 2 != 0) ++x;
    if (MapCtrl()) MapCtrl()->SnapToFreeCell(x, y, 50);
}
MapGroundLayer*& TileGround() { return Instance<WorldQoMapctrlInstances>().TileGround; }

namespace {
// One axis of the centring: the wanted start of the view and its allowed range.
void CenterAxis(int32_t centre, int32_t half, int32_t view, int32_t mapSize, int32_t& start, int32_t& minStart,
                int32_t& maxStart) {
    int32_t s = centre - half;
    const int32_t end = centre + half;
    if (mapSize >= view) {
        minStart = 0;
        maxStart = mapSize - view;
        if (s < 0) {
            s = 0;
        } else if (mapSize < end) {
            s = mapSize - view;
        }
    } else {
        s = -((view - mapSize) / 2);
        minStart = maxStart = s;
    }
    start = s;
}

}  // namespace

void Tqo_MapCtrl::CenterOn(int32_t x, int32_t y) {
    CenterAxis(x, kViewWidth / 2, kViewWidth, MapWidth, CameraLeft, MinLeft, MaxLeft);
    CenterAxis(y, kViewHeight / 2, kViewHeight, MapHeight, CameraTop, MinTop, MaxTop);
}

void Tqo_MapCtrl::FollowPoint(int32_t x, int32_t y) {
    const int32_t dir = ManManager() ? ManManager()->GetOwnWalkDirection() : -1;
    if (MapWidth > kViewWidth) {
        int64_t d = static_cast<int64_t>(x) - CameraLeft;
        if (d < 40) {
            d = (dir >= 0 && dir <= 4) ? 100 : 40;
        } else if (d > 760) {
            d = (dir == 0 || dir == 4 || dir == 5 || dir == 6 || dir == 7) ? 700 : 760;
        }
        int64_t left = LeadOption ? x - d : static_cast<int64_t>(x) - 400;
        if (LeadOption) {
            if ((MouseX <= 5 || ScrollDirection == 4) && d < 720) {
                left -= 32;
            } else if ((MouseX >= 795 || ScrollDirection == 2) && d > 80) {
                left += 32;
            }
        }
        CameraLeft = static_cast<int32_t>(std::clamp<int64_t>(left, MinLeft, std::max(MinLeft, MaxLeft)));
    }
    if (MapHeight > kViewHeight) {
        int64_t d = static_cast<int64_t>(y) - CameraTop;
        if (d < 100) {
            d = (dir == 0 || dir == 1 || dir == 2 || dir == 6 || dir == 7) ? 160 : 100;
        } else if (d > 440) {
            d = (dir >= 2 && dir <= 6) ? 380 : 440;
        }
        int64_t top = LeadOption ? y - d : static_cast<int64_t>(y) - 300;
        if (LeadOption) {
            if ((MouseY <= 5 || ScrollDirection == 3) && d < 400) {
                top -= 32;
            } else if ((MouseY >= 595 || ScrollDirection == 1) && d > 140) {
                top += 32;
            }
        }
        CameraTop = static_cast<int32_t>(std::clamp<int64_t>(top, MinTop, std::max(MinTop, MaxTop)));
    }
    SetCameraPosition(x, y);
    UpdateFireworks();
}

bool Tqo_MapCtrl::InDrawBox(int32_t mode, int32_t x, int32_t y) const {
    int32_t left, right, bottom;
    if (mode == 0) {
        left = -45, right = 845, bottom = 630;
    } else if (mode == 1) {
        left = -60, right = 860, bottom = 660;
    } else {
        return false;
    }
    return x >= CameraLeft + left && x < CameraLeft + right && y >= CameraTop && y < CameraTop + bottom;
}

void Tqo_MapCtrl::AddToDrawList(DrawObjectKind kind, int32_t id, int32_t value, int32_t x, int32_t y) {
    if (DrawCount >= kDrawCapacity) {
        if (!overflowLogged_) LogWarning("map draw list full: further entries of this frame are not drawn");
        overflowLogged_ = true;
        return;
    }
    DrawEntries[DrawCount++] = DrawEntry{x, y, kind, id, value};
}

void Tqo_MapCtrl::SortDrawList() {
    // One stable sort per frame instead of a bisection and a block move per entry: the
    // same (y, x) order, and entries with equal keys stay in the order they were added
    // (a later one after an earlier one, as the bisection places it).
    std::stable_sort(DrawEntries.begin(), DrawEntries.begin() + DrawCount, [](const DrawEntry& a, const DrawEntry& b) {
        return a.Y < b.Y || (a.Y == b.Y && a.X < b.X);
    });
}

namespace {
// The follower of a character that a draw-list entry names.
Tqo_Car* FollowerOf(Tqo_Man& man, DrawObjectKind kind) {
    switch (kind) {
        case DrawObjectKind::EscortCart: return man.EscortCart.get();
        case DrawObjectKind::Bodyguard: return man.Bodyguard.get();
        case DrawObjectKind::ThirdFollower: return man.ThirdFollower.get();
        case DrawObjectKind::FourthFollower: return man.FourthFollower.get();
        default: return nullptr;
    }
}

void DrawFollower(Tqo_Man& man, DrawObjectKind kind, int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    if (Tqo_Car* car = FollowerOf(man, kind)) car->Draw(cameraX, cameraY, target);
    if (kind == DrawObjectKind::Pet && man.Pet) man.Pet->Draw(cameraX, cameraY, target);
    if (kind == DrawObjectKind::Horse && man.Horse) man.Horse->Draw(cameraX, cameraY, target);
}

void DrawFollowerSpeech(Tqo_Man& man, DrawObjectKind kind, int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    if (Tqo_Car* car = FollowerOf(man, kind)) car->DrawSpeech(cameraX, cameraY, target);
    if (kind == DrawObjectKind::Pet && man.Pet) man.Pet->DrawSpeechAndFace(cameraX, cameraY, target);
    // Horses show their label in the overlay pass.
    if (kind == DrawObjectKind::Horse && man.Horse && Context().Scene().SceneMode() == 0)
        man.Horse->DrawLabel(cameraX, cameraY, target);
}
}  // namespace

namespace {

// On the own ship's deck (scene mode 0) the deck's scene map takes the sea's place: its
// ground and elements, and among them the crew standing on the deck with their children;
// the elements sort after every figure on their line.
void DrawShipDeckScene(Tqo_MapCtrl& map, Tqo_PlainPic& target) {
    SceneService& scene = Context().Scene();
    std::vector<std::pair<int32_t, int32_t>> sorted;
    scene.DrawGroundLayer(map.CameraLeft, map.CameraTop, target, sorted);
    if (ManManager()) ManManager()->AddShipCrewToDrawList(map.CameraLeft, map.CameraTop);
    for (const auto& [index, depthKey] : sorted)
        map.AddToDrawList(DrawObjectKind::Element, 0, index, Tqo_MapCtrl::kElementX, depthKey);
    map.SortDrawList();
    for (int32_t i = 0; i < map.DrawCount; ++i) {
        const DrawEntry& e = map.DrawEntries[size_t(i)];
        if (e.Kind == DrawObjectKind::Element) {
            scene.DrawSortedElement(map.CameraLeft, map.CameraTop, e.Value, target);
        } else if (e.Kind == DrawObjectKind::Man && ManManager()) {
            if (Tqo_Man* man = ManManager()->Find(e.Id)) man->Draw(map.CameraLeft, map.CameraTop, target);
        } else if (e.Kind == DrawObjectKind::Child && ChildManager()) {
            ChildManager()->DrawChild(e.Id, map.CameraLeft, map.CameraTop, target);
        }
    }
    scene.DrawTopLayer(map.CameraLeft, map.CameraTop, target);
    // The fires of a burning ship lie on its deck, over the deck's top layer.
    Context().Sea().DrawDeckOverlay(map.CameraLeft, map.CameraTop, target);
}

// The ride view of a scheduled cart or boat: the ride scene's ground and elements with the
// passengers among them; the elements and the top layer only while the scenery shows. A
// boat (ride numbers 500-699) is drawn with the camera, a cart's inside in screen points.
void DrawRideScene(Tqo_MapCtrl& map, int32_t rideId, Tqo_PlainPic& target) {
    SceneService& scene = Context().Scene();
    const bool boat = rideId / 100 == 5 || rideId / 100 == 6;
    const int32_t camX = boat ? map.CameraLeft : 0, camY = boat ? map.CameraTop : 0;
    std::vector<std::pair<int32_t, int32_t>> sorted;
    scene.DrawGroundLayer(camX, camY, target, sorted);
    if (ManManager()) ManManager()->AddCartMembersToDrawList(camX, camY);
    for (const auto& [index, depthKey] : sorted)
        map.AddToDrawList(DrawObjectKind::Element, 0, index, Tqo_MapCtrl::kElementX, depthKey);
    map.SortDrawList();
    const bool scenery = Context().Carts().RideSceneryShown();
    for (int32_t i = 0; i < map.DrawCount; ++i) {
        const DrawEntry& e = map.DrawEntries[size_t(i)];
        if (e.Kind == DrawObjectKind::Element) {
            if (scenery) scene.DrawSortedElement(camX, camY, e.Value, target);
        } else if (e.Kind == DrawObjectKind::Man && ManManager()) {
            if (Tqo_Man* man = ManManager()->Find(e.Id)) man->Draw(camX, camY, target);
        } else if (e.Kind == DrawObjectKind::Child && ChildManager()) {
            ChildManager()->DrawChild(e.Id, camX, camY, target);
        }
    }
    if (scenery) scene.DrawTopLayer(camX, camY, target);
}

}  // namespace

bool Tqo_MapCtrl::RideSceneShown() {
    return Context().Scene().SceneMode() == 0 && OwnRole() && OwnRole()->RideId != 0 && Context().Carts().RideViewActive();
}

void Tqo_MapCtrl::DrawMapObjects(Tqo_PlainPic& target) {
    ClearDrawList();
    // The figures are hit-tested against the mouse point as they are drawn.
    SpriteHitX() = MenuHandler() ? MenuHandler()->MouseX : -1000000;
    SpriteHitY() = MenuHandler() ? MenuHandler()->MouseY : -1000000;
    const int32_t mode = Context().Scene().SceneMode();
    if (mode != 0 && mode != 1 && mode != 6 && mode != 8) return;
    if (RideSceneShown()) return DrawRideScene(*this, OwnRole()->RideId, target);
    if (mode == 0 && Context().Sea().ShipSceneActive()) return DrawShipDeckScene(*this, target);
    // The tile-map ground paints first and puts its standing objects into the list.
    MapGroundLayer* ground = mode == 0 ? TileGround() : nullptr;
    if (ground) ground->DrawGround(*this, target);
    // On a scene map the ground and its low elements come first; the elements that sort
    // among the characters join the list after every figure standing on their line.
    SceneService& scene = Context().Scene();
    if (mode == 1 || mode == 6 || mode == 8) {
        std::vector<std::pair<int32_t, int32_t>> sorted;
        scene.DrawGroundLayer(CameraLeft, CameraTop, target, sorted);
        for (const auto& [index, depthKey] : sorted) AddToDrawList(DrawObjectKind::Element, 0, index, kElementX, depthKey);
    }
    if (ManManager()) ManManager()->AddVisibleToDrawList(CameraLeft, CameraTop);
    Tqo_NPCManager* npcs = NpcManager();
    if (npcs) npcs->AddToDrawList(*this, mode);
    HunterManager().AddToDrawList(*this, mode);
    if (GdItemManager()) GdItemManager()->AddToDrawList(*this, mode);
    if (ChildManager()) ChildManager()->AddVisibleToDrawList(CameraLeft, CameraTop);
    if (BodyManager()) BodyManager()->AddToDrawList(*this, mode);
    if (ItemNpcManager()) ItemNpcManager()->AddToDrawList(*this, mode);
    // The scheduled carts stand among the figures on the tile map.
    std::vector<CartService::VisibleCart> carts;
    if (mode == 0) Context().Carts().CollectVisibleCarts(CameraLeft, CameraTop, carts);
    for (const auto& c : carts) AddToDrawList(DrawObjectKind::Cart, c.id, 0, c.x, c.y);
    // The ships of the sea likewise.
    std::vector<SeaService::VisibleShip> ships;
    if (mode == 0) Context().Sea().CollectVisibleShips(CameraLeft, CameraTop, ships);
    for (const auto& s : ships) AddToDrawList(DrawObjectKind::Ship, 0, s.slot, s.x, s.y);
    MapFeatureSlot().Get().AddToDrawList(*this, CameraLeft, CameraTop);
    if (mode == 1) GushItemSlot().Get().AddToDrawList(*this, CameraLeft, CameraTop, mode);
    SortDrawList();
    // The lanterns' ground parts lie under every figure.
    Tzv_AirLightManager* lights = AirLightManager();
    if (lights && AirLightsShown()) lights->DrawBases(CameraLeft, CameraTop, target);
    // With Ctrl held the ships of the sea wait until every other entry is drawn, and the
    // ground items are laid over all; the "remains on top" option (65) lays the remains
    // over all instead of in place.
    const bool ctrl = (mode == 0 || mode == 1) && Context().ControlBar().CtrlHeld();
    const bool remainsOnTop = GameSet() && GameSet()->Options[65] != 0;
    for (int32_t i = 0; i < DrawCount; ++i) {
        const DrawEntry& e = DrawEntries[i];
        if (e.Kind == DrawObjectKind::Element) {
            if (ground) ground->DrawElement(*this, e.Value, target);
            else if (mode == 1 || mode == 6 || mode == 8) scene.DrawSortedElement(CameraLeft, CameraTop, e.Value, target);
            continue;
        }
        if (e.Kind == DrawObjectKind::Cart) {
            Context().Carts().DrawCart(e.Id, CameraLeft, CameraTop, target);
            continue;
        }
        if (e.Kind == DrawObjectKind::Ship) {
            if (!ctrl) Context().Sea().DrawShip(e.Value, CameraLeft, CameraTop, target);
            continue;
        }
        if (e.Kind == DrawObjectKind::Feature) {
            if (e.Id == kGushItemDrawId) GushItemSlot().Get().DrawEntry(e.Value, CameraLeft, CameraTop, target);
            else MapFeatureSlot().Get().DrawEntry(e.Value, CameraLeft, CameraTop, target);
            continue;
        }
        // Ground items and remains draw their ground pictures into the work picture the
        // map is composed in.
        if (e.Kind == DrawObjectKind::GroundItem) {
            if (GdItemManager()) GdItemManager()->DrawItem(e.Value, CameraLeft, CameraTop, mode, target);
            continue;
        }
        if (e.Kind == DrawObjectKind::Npc) {
            if (Tqo_NPC* npc = npcs ? npcs->At(e.Value) : nullptr) npc->Draw(CameraLeft, CameraTop, mode, target);
            continue;
        }
        if (e.Kind == DrawObjectKind::Hunter) {
            if (Tqo_Hunter* h = HunterManager().GetHunter(e.Value)) h->Draw(CameraLeft, CameraTop, mode, target);
            continue;
        }
        if (e.Kind == DrawObjectKind::Child) {
            if (ChildManager()) ChildManager()->DrawChild(e.Id, CameraLeft, CameraTop, target);
            continue;
        }
        if (e.Kind == DrawObjectKind::WorldObject) {
            if (ItemNpcManager()) ItemNpcManager()->DrawObject(e.Value, CameraLeft, CameraTop, target);
            continue;
        }
        if (e.Kind == DrawObjectKind::Remains) {
            if (!remainsOnTop) DrawRemainsEntry(e, mode, target);
            continue;
        }
        if (!ManManager()) continue;
        Tqo_Man* man = ManManager()->Find(e.Id);
        if (man == nullptr) continue;
        if (e.Kind == DrawObjectKind::Man) man->Draw(CameraLeft, CameraTop, target);
        else DrawFollower(*man, e.Kind, CameraLeft, CameraTop, target);
    }
    for (int32_t i = 0; i < DrawCount; ++i) {
        const DrawEntry& e = DrawEntries[i];
        if (ctrl && e.Kind == DrawObjectKind::Ship) Context().Sea().DrawShip(e.Value, CameraLeft, CameraTop, target);
    }
    for (int32_t i = 0; ctrl && GdItemManager() && i < DrawCount; ++i) {
        const DrawEntry& e = DrawEntries[i];
        if (e.Kind == DrawObjectKind::GroundItem) GdItemManager()->DrawItem(e.Value, CameraLeft, CameraTop, mode, target);
    }
    for (int32_t i = 0; remainsOnTop && i < DrawCount; ++i)
        if (DrawEntries[i].Kind == DrawObjectKind::Remains) DrawRemainsEntry(DrawEntries[i], mode, target);
    if (ground) ground->DrawOverFigures(*this, target);
    if (mode == 1) scene.DrawTopLayer(CameraLeft, CameraTop, target);
    // The lanterns run every frame they are drawn, above the upper layers.
    if (lights) lights->RunAndDraw(CameraLeft, CameraTop, target);
    // The ground item on the cursor comes after every other object of the frame.
    if (GdItemManager()) GdItemManager()->DrawDragged(target);
    // The scene maps move the gush items on after drawing them.
    if (mode == 1) GushItemSlot().Get().UpdateAll();
}

void Tqo_MapCtrl::DrawRemainsEntry(const DrawEntry& e, int32_t mode, Tqo_PlainPic& target) {
    if (Tqo_Body* body = BodyManager() ? BodyManager()->At(e.Value) : nullptr) body->Draw(CameraLeft, CameraTop, mode, target);
}

void Tqo_MapCtrl::DrawOverlays(platform::Surface& target) {
    DrawListOverlays(target);
    // After the name labels: the hawking bubbles of the characters that keep a stall.
    for (int32_t i = 0; ManManager() && i < DrawCount; ++i) {
        const DrawEntry& e = DrawEntries[i];
        if (e.Kind != DrawObjectKind::Man) continue;
        if (Tqo_Man* man = ManManager()->Find(e.Id))
            man->DrawHawkingBubble(CameraLeft, CameraTop, Context().Scene().SceneMode(), target);
    }
    // With Ctrl held every NPC of the frame shows its name and every ground item its label
    // (the ground items' pictures were laid over the map in the object pass).
    const int32_t mode = Context().Scene().SceneMode();
    if ((mode == 0 || mode == 1) && Context().ControlBar().CtrlHeld()) {
        for (int32_t i = 0; i < DrawCount; ++i) {
            const DrawEntry& e = DrawEntries[i];
            if (e.Kind == DrawObjectKind::Npc && NpcManager())
                if (Tqo_NPC* npc = NpcManager()->At(e.Value)) npc->DrawName(CameraLeft, CameraTop, target);
            if (e.Kind == DrawObjectKind::GroundItem && GdItemManager())
                if (const Tqo_GroundItem* item = GdItemManager()->At(e.Value)) item->DrawLabel(CameraLeft, CameraTop, target);
        }
    }
    // Above every figure and label: the firework show, the lanterns' texts, the wedding
    // decoration.
    RunFireworkShow(target);
    if (AirLightManager() && AirLightsShown()) AirLightManager()->DrawTexts(target);
    MapFeatureSlot().Get().DrawOverlay(target, CameraLeft, CameraTop);
    if (WeddingDecorationOn) {
        DrawWeddingDecoration(target);
    } else {
        DecorationPhaseB = 0;
        DecorationPhaseC = 0;
        ResetWeddingDecoration();
    }
}

void Tqo_MapCtrl::DrawListOverlays(platform::Surface& target) {
    DrawHoveredGroundName(*this, target);
    if (ItemNpcManager()) ItemNpcManager()->DrawOverlays(*this, Context().Scene().SceneMode(), target);
    for (int32_t i = 0; ManManager() && i < DrawCount; ++i) {
        const DrawEntry& e = DrawEntries[i];
        if (e.Kind != DrawObjectKind::Man) continue;
        if (Tqo_Man* man = ManManager()->Find(e.Id)) man->DrawStateIcon(CameraLeft, CameraTop, target);
    }
    for (int32_t i = 0; ChildManager() && i < DrawCount; ++i) {
        const DrawEntry& e = DrawEntries[i];
        if (e.Kind != DrawObjectKind::Child) continue;
        if (TMav_ChildMan* child = ChildManager()->Find(e.Id)) child->DrawWorkIcon(CameraLeft, CameraTop, target);
    }
    const int32_t sceneMode = Context().Scene().SceneMode();
    for (int32_t i = 0; i < DrawCount; ++i) {
        const DrawEntry& e = DrawEntries[i];
        if (e.Kind != DrawObjectKind::Hunter) continue;
        if (Tqo_Hunter* h = HunterManager().GetHunter(e.Value)) h->DrawBetMark(CameraLeft, CameraTop, sceneMode, target);
    }
    if (DrawCount == 0) return;
    // Speech: the NPCs' bubbles, then their lines.
    Tqo_NPCManager* npcs = NpcManager();
    for (int32_t i = 0; npcs && i < DrawCount; ++i) {
        const DrawEntry& e = DrawEntries[i];
        if (e.Kind != DrawObjectKind::Npc) continue;
        if (const Tqo_NPC* npc = npcs->At(e.Value)) {
            npc->DrawBubble(CameraLeft, CameraTop, target);
            npc->DrawSpeech(CameraLeft, CameraTop, target);
        }
    }
    // The followers' and pets' speech.
    for (int32_t i = 0; ManManager() && i < DrawCount; ++i) {
        const DrawEntry& e = DrawEntries[i];
        if (e.Kind == DrawObjectKind::Man) continue;
        if (Tqo_Man* man = ManManager()->Find(e.Id)) DrawFollowerSpeech(*man, e.Kind, CameraLeft, CameraTop, target);
    }
    // The characters' speech bubbles and emotes, in list order.
    Tqo_Man* hovered = nullptr;
    const int32_t mx = MenuHandler() ? MenuHandler()->MouseX : -1, my = MenuHandler() ? MenuHandler()->MouseY : -1;
    // A coach's inside is drawn in screen points: its passengers are found under the mouse
    // there, not by the camera.
    const bool screenPoints = RideSceneShown() && OwnRole()->RideId / 100 != 5 && OwnRole()->RideId / 100 != 6;
    const int32_t hitX = screenPoints ? 0 : CameraLeft, hitY = screenPoints ? 0 : CameraTop;
    for (int32_t i = 0; ManManager() && i < DrawCount; ++i) {
        const DrawEntry& e = DrawEntries[i];
        if (e.Kind != DrawObjectKind::Man) continue;
        Tqo_Man* man = ManManager()->Find(e.Id);
        if (!man) continue;
        man->DrawSpeech(CameraLeft, CameraTop, target);
        man->DrawEmote(CameraLeft, CameraTop, target);
        // The last figure in list order under the mouse is the one in front.
        if (MenuHandler() && man->FigureContains(hitX, hitY, mx, my)) hovered = man;
    }
    const bool cartView = Context().Carts().RideViewActive();
    auto drawTitles = [&](Tqo_Man& man) {
        if (cartView) man.DrawTitlesInCart(CameraLeft, CameraTop, target);
        else man.DrawTitles(CameraLeft, CameraTop, target);
    };
    if (!GameSet() || GameSet()->Options[64] == 0) {
        // Only the character or NPC under the mouse shows its titles or name.
        if (hovered) drawTitles(*hovered);
        Tqo_Element* element = MenuHandler() ? MenuHandler()->HoverCandidate : nullptr;
        for (int32_t i = 0; element && npcs && i < DrawCount; ++i) {
            const DrawEntry& e = DrawEntries[i];
            if (e.Kind != DrawObjectKind::Npc) continue;
            Tqo_NPC* npc = npcs->At(e.Value);
            if (npc && static_cast<Tqo_Element*>(npc) == element) npc->DrawName(CameraLeft, CameraTop, target);
        }
        if (Tqo_Hunter* h = HunterManager().AsHeldHunter(element)) h->DrawName(CameraLeft, CameraTop, target);
        // A ship under the mouse (the front one: the last in list order) shows its name.
        if (MenuHandler()) {
            const int32_t px = MenuHandler()->MouseX + CameraLeft, py = MenuHandler()->MouseY + CameraTop;
            for (int32_t i = DrawCount - 1; i >= 0; --i) {
                const DrawEntry& e = DrawEntries[i];
                if (e.Kind != DrawObjectKind::Ship || !Context().Sea().ShipCovers(e.Value, px, py)) continue;
                Context().Sea().DrawShipName(e.Value, CameraLeft, CameraTop, target);
                break;
            }
        }
        return;
    }
    // The name labels, in list order. Outside the ride view a character that sits in a
    // scheduled cart, stands aboard a ship or is in action state 14 shows none.
    for (int32_t i = 0; i < DrawCount; ++i) {
        const DrawEntry& e = DrawEntries[i];
        if (e.Kind == DrawObjectKind::Man && ManManager())
            if (Tqo_Man* man = ManManager()->Find(e.Id);
                man && (cartView || (man->CartRideId == 0 && !man->Aboard && man->ActionState != 14)))
                drawTitles(*man);
        if (e.Kind == DrawObjectKind::Ship) Context().Sea().DrawShipName(e.Value, CameraLeft, CameraTop, target);
        if (e.Kind == DrawObjectKind::Npc && npcs)
            if (Tqo_NPC* npc = npcs->At(e.Value)) npc->DrawName(CameraLeft, CameraTop, target);
        if (e.Kind == DrawObjectKind::Hunter)
            if (Tqo_Hunter* h = HunterManager().GetHunter(e.Value)) h->DrawName(CameraLeft, CameraTop, target);
        // A child's own name rule picks the ride view's line for a child with its parent.
        if (e.Kind == DrawObjectKind::Child && ChildManager())
            if (TMav_ChildMan* child = ChildManager()->Find(e.Id)) child->DrawHoveredName(CameraLeft, CameraTop, target);
    }
}

void Tqo_MapCtrl::DrawHeadEffects(platform::Surface& target) {
    if (!ManManager()) return;
    for (int32_t i = 0; i < DrawCount; ++i) {
        const DrawEntry& e = DrawEntries[i];
        if (e.Kind != DrawObjectKind::Man) continue;
        if (Tqo_Man* man = ManManager()->Find(e.Id)) man->DrawFightMark(CameraLeft, CameraTop, target);
    }
}

}  // namespace qc

namespace qc {

void DrawHoveredGroundName(const Tqo_MapCtrl& camera, platform::Surface& target) {
    // The object the map drawing found under the mouse in this frame.
    Tqo_Element* hovered = MenuHandler() ? MenuHandler()->HoverCandidate : nullptr;
    if (hovered == nullptr) return;
    if (auto* item = dynamic_cast<Tqo_GroundItem*>(hovered); item && GdItemManager() && GdItemManager()->IndexOf(*item) >= 0) {
        item->DrawLabel(camera.CameraLeft, camera.CameraTop, target);
    } else if (auto* body = dynamic_cast<Tqo_Body*>(hovered); body && BodyManager() && BodyManager()->IndexOf(*body) >= 0) {
        body->DrawName(camera.CameraLeft, camera.CameraTop, target);
    } else if (TMav_ChildMan* child = ChildManager() ? ChildManager()->FindObject(hovered) : nullptr) {
        child->DrawHoveredName(camera.CameraLeft, camera.CameraTop, target);
    } else if (Tqo_Car* car = HeldFollowerCar(hovered)) {
        car->DrawName(camera.CameraLeft, camera.CameraTop, target);
    } else if (Tzv_Pet* pet = HoveredPetFollower(hovered)) {
        pet->DrawNameAndStatus(camera.CameraLeft, camera.CameraTop, target);
    }
}

}  // namespace qc
