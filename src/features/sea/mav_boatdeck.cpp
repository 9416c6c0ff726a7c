// The own ship's deck, the sea rain and what the ship manager does when the scene enters
// a map: going onto the deck and back, the fires of a burning ship, the deck's hotspots,
// the rain tiles around the own ship, the own ship taking its avatar's place again after
// a map change and the camera following the steered ship.
#include <array>

#include "base/byte_io.h"
#include "core/client_context.h"
#include "core/services/cart_service.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "features/sea/mav_boatfire.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sea/mav_seautil.h"
#include "features/sea/sea_handlers.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_ground_link.h"
#include "scene/scene_npc_services.h"
#include "scene/weather.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/qo_tagbuttons.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesSeaMavBoatdeckInstances {
    // Shown while the player is on the deck; made at the first visit and kept.
    TMav_CartButton* LeaveDeckButton = nullptr;
};

namespace {

FeaturesSeaMavBoatdeckInstances& DeckState() { return Instance<FeaturesSeaMavBoatdeckInstances>(); }

int32_t DeckOwnCharacterId() { return OwnRole() ? OwnRole()->CharacterId : 0; }
int32_t DeckMapId() { return SceneCtrl() ? SceneCtrl()->CurrentMapId : 0; }

void SetDeckCursor(int32_t number) {
    if (GameCursor()) GameCursor()->SetCursor(number);
}

struct DeckPoint {
    int16_t x, y;
};

// Fixed points of the deck fires, before the offset of their fire kind.
constexpr std::array<DeckPoint, 18> kLargeDeckFires1{{{223, 390}, {380, 330}, {169, 386}, {267, 450}, {313, 630},
                                                      {745, 655}, {815, 686}, {825, 630}, {900, 650}, {907, 528},
                                                      {946, 466}, {688, 463}, {752, 515}, {1414, 654}, {1235, 574},
                                                      {778, 825}, {1634, 750}, {787, 283}}};
constexpr std::array<DeckPoint, 10> kLargeDeckFires2{{{840, 530}, {988, 542}, {757, 444}, {385, 614}, {1173, 579},
                                                      {1308, 603}, {551, 704}, {985, 855}, {1550, 627}, {1107, 480}}};
constexpr std::array<DeckPoint, 14> kSmallDeckFires1{{{784, 644}, {822, 667}, {880, 638}, {963, 697}, {1015, 677},
                                                      {1055, 720}, {944, 554}, {1005, 558}, {1174, 652}, {1235, 660},
                                                      {1350, 709}, {630, 615}, {586, 575}, {885, 372}}};

struct DeckBox {
    int16_t left, top, right, bottom;
};
constexpr std::array<DeckBox, 5> kSmallDeckHotspots{{{423, 818, 572, 890},
                                                     {776, 935, 990, 1028},
                                                     {1046, 379, 1131, 451},
                                                     {1296, 392, 1456, 473},
                                                     {1458, 566, 1490, 626}}};
constexpr std::array<DeckBox, 4> kLargeDeckHotspots{
    {{1057, 351, 1100, 400}, {1372, 225, 1518, 301}, {1506, 400, 1593, 475}, {1630, 485, 1770, 560}}};

constexpr int32_t kDeckFireTag = 918;

void ShowLeaveDeckButton(bool show) {
    FeaturesSeaMavBoatdeckInstances& s = DeckState();
    if (!show && !s.LeaveDeckButton) return;
    if (!s.LeaveDeckButton) {
        // The place and icon of the vehicles' leave button, which the same stage button is.
        auto* b = new TMav_CartButton(nullptr);
        b->SetBounds(390, 20, 36, 36);
        b->Picture = MenuPictureIndex("ctg007");
        b->OnClick = [] {
            if (BoatManager()) BoatManager()->LeaveDeck();
        };
        b->SetVisible(false);
        Context().Adopt(s.LeaveDeckButton, b);
        if (MenuHandler()) MenuHandler()->AddForm(b);
    }
    TMav_CartButton* b = s.LeaveDeckButton;
    if (!MenuHandler()) b->SetVisible(show);
    else if (show) MenuHandler()->ShowLater(b);
    else MenuHandler()->HideLater(b);
}

// The deck steps shared by the ship's click and EnterDeck.
void GoOnDeck(TMav_BoatManager& m, int32_t kind) {
    SetDeckCursor(11);
    m.OnDeck = true;
    if (CtrlBoat()) CtrlBoat()->PlaceCrewOnDeck();
    if (SceneCtrl()) SceneCtrl()->SwitchSceneMap(TMav_BoatManager::DeckMapOf(kind));
    ShowLeaveDeckButton(true);
}

}  // namespace

// ---- the deck ---------------------------------------------------------------------------------

int32_t TMav_BoatManager::DeckMapOf(int32_t kind) {
    if (kind == 1 || kind == 2 || kind == 7) return 9903;
    if (kind >= 3 && kind <= 6) return 9902;
    return 0;
}

void TMav_Boat::ClickDeck() {
    TMav_BoatManager* m = BoatManager();
    if (!m || Kind == 8) return;
    if (DeckMapId() == 9857 && SeaBattleFlag()) return;
    if (!m->AtSea || m->OwnShip != this) return;
    const TMav_CtrlBoat* bar = CtrlBoat();
    if (Id != DeckOwnCharacterId() && bar && (bar->AtMast || bar->AtGun || bar->InRepair)) {
        Context().MessageLog().AddNote("你不是待命人员，无法到甲板上", 0);
        return;
    }
    GoOnDeck(*m, Kind);
    if (m->Burning && !m->DeckFiresLit) m->LightDeckFires();
}

void TMav_BoatManager::EnterDeck() {
    const int32_t kind = OwnShip ? OwnShip->Kind : 0;
    if (kind >= 1 && kind <= 6) GoOnDeck(*this, kind);
    if (Burning && !DeckFiresLit) LightDeckFires();
}

void TMav_BoatManager::LightDeckFires() {
    const int32_t kind = CtrlBoat() ? CtrlBoat()->ShipKind : 0;
    // A full table lights fewer fires: AddDeckFire takes nothing once the slots are used.
    auto light = [this](const auto& points, int32_t fireKind) {
        const int32_t dx = fireKind == 1 ? -125 : -115, dy = fireKind == 1 ? -195 : -205;
        for (const DeckPoint& p : points) AddDeckFire(kDeckFireTag, fireKind, p.x + dx, p.y + dy);
    };
    if (kind >= 3 && kind <= 6) {
        light(kLargeDeckFires1, 1);
        light(kLargeDeckFires2, 2);
    } else if (kind == 1 || kind == 2) {
        light(kSmallDeckFires1, 1);
    }
    DeckFiresLit = true;
}

void TMav_BoatManager::ClearDeckFires() { deckFires_.ClearAll(); }

bool TMav_BoatManager::IsDeckHotspot(int32_t kind, int32_t x, int32_t y) {
    auto inAny = [x, y](const auto& boxes) {
        for (const DeckBox& b : boxes)
            if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return true;
        return false;
    };
    if (kind == 1 || kind == 2 || kind == 7) return inAny(kSmallDeckHotspots);
    if (kind >= 3 && kind <= 6) return inAny(kLargeDeckHotspots);
    return false;
}

bool TMav_BoatManager::IsOverDeckHotspot() const {
    if (!OwnShip || !MenuHandler()) return false;
    const int32_t x = MenuHandler()->MouseX + (MapCtrl() ? MapCtrl()->CameraLeft : 0);
    const int32_t y = MenuHandler()->MouseY + (MapCtrl() ? MapCtrl()->CameraTop : 0);
    return IsDeckHotspot(OwnShip->Kind, x, y);
}

void TMav_BoatManager::UpdateDeckCursor() {
    if (!OnDeck || !GameCursor()) return;
    // The ground's picked work kind follows: 2 over a hotspot, -1 (none)
    // elsewhere; the deck draws no ground that would reset it.
    const int32_t cursor = GameCursor()->CursorNumber;
    if (cursor == 20 && IsOverDeckHotspot()) {
        SetDeckCursor(21);
        TheWorkPlace().SetPickedKind(2);
    } else if (cursor == 21 && !IsOverDeckHotspot()) {
        SetDeckCursor(20);
        TheWorkPlace().SetPickedKind(-1);
    }
}

void TMav_BoatManager::LeaveDeck() {
    const int32_t map = DeckMapId();
    if (map != 0) {
        SceneTileGround().LoadGround(map);
        if (MapCtrl())
            MapCtrl()->SetMapSize(SceneTileGround().WidthCells() * 48, SceneTileGround().HeightCells() * 48);
    }
    if (MapCtrl() && OwnShip) MapCtrl()->CenterOn(OwnShip->X, OwnShip->Y);
    OnDeck = false;
    if (GameCursor()) {
        GameCursor()->CancelAction();
        // Aboard a ship at sea the cursor is the ship's own.
        SetDeckCursor(AtSea ? 11 : 0);
    }
    if (CtrlBoat()) CtrlBoat()->Charging = 0;
    ShowLeaveDeckButton(false);
}

void WeighAnchorForFight() {
    ByteWriter w;
    w.Byte(2);
    if (MsgSender()) SendShipRequest(*MsgSender(), 40, w.Buffer());
    // The switch between inside and outside: a scheduled cart's or boat's ride view ends
    // first (the cart buttons' own switch, which hides them and starts the weather again);
    // otherwise from the deck the player returns to the sea.
    if (Context().Carts().RideViewActive()) {
        NpcWindows().Open("sea", "TMav_CartButton", {"SwitchInsideOutside", {}, {}, {}});
    } else {
        TMav_BoatManager* m = BoatManager();
        if (m && m->OnDeck) {
            if (Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr) own->StopWalking();
            m->LeaveDeck();
        }
        ShowLeaveDeckButton(false);
        if (const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr) RefreshMapWeather(own->MapId);
    }
    // The sailing flag is the under-way flag: casting anchor (byte 2) is what clears it
    // when the captain stops the ship by its command.
    if (CtrlBoat()) CtrlBoat()->UnderWay = 0;
}

void TMav_BoatManager::SendDeckWalk(int32_t x, int32_t y) {
    if (!MsgSender()) return;
    ByteWriter w;
    w.Int16(static_cast<int16_t>(x));
    w.Int16(static_cast<int16_t>(y));
    SendShipRequest(*MsgSender(), 46, w.Buffer());
}

// ---- the rain ---------------------------------------------------------------------------------

void TMav_BoatManager::BeginRain() {
    if (!OwnShip) return;
    RainBox = SeaBox{OwnShip->X - 1000, OwnShip->Y - 1000, OwnShip->X + 1000, OwnShip->Y + 1000};
    Raining = true;
    rain_.ClearAll();
    // Tile (j, k) at the screen offset (300 j, 100 k).
    for (int32_t j = 0; j < 3; ++j)
        for (int32_t k = 0; k < 5; ++k) {
            auto tile = std::make_unique<TMav_SeaRain>();
            tile->X = 300 * j;
            tile->Y = 100 * k;
            AddRain(std::move(tile));
        }
}

void TMav_BoatManager::StopRain() {
    rain_.ClearAll();
    Raining = false;
}

// ---- map entry and the camera -----------------------------------------------------------------

void TMav_BoatManager::RestoreOwnShip() {
    TMav_Boat* ship = OwnAboardShipId != 0 ? ships_.At(FindBoatById(OwnAboardShipId)) : nullptr;
    Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (!ship || !own) return;
    ship->State = TMav_Boat::kMoving;
    ship->X = ship->PreciseX = own->X;
    ship->Y = ship->PreciseY = own->Y;
    own->ShipId = OwnShipId;
    SeaZone = SeaZoneName(DeckMapId());
}

bool TMav_BoatManager::CameraPoint(int32_t& x, int32_t& y) const {
    // Steering: the control bar exists and the own character sails the own ship.
    if (!CtrlBoat() || !OwnShip || !AtSea) return false;
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (!own) return false;
    if (own->X == OwnShip->X && own->Y == OwnShip->Y && OwnShip->State != TMav_Boat::kMoving) {
        x = own->X, y = own->Y;
    } else if (OnDeck) {
        // On the deck the avatar walks its drawn position over the deck map.
        x = own->DrawnX, y = own->DrawnY;
    } else {
        x = OwnShip->X, y = OwnShip->Y;
    }
    return true;
}

}  // namespace qc
