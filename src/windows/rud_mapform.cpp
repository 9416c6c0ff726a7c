#include "windows/rud_mapform.h"
#include "windows/world_map_ride.h"

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "net/out_second_set.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/clipboard.h"
#include "scene/rud_draw.h"
#include "scene/scene_housing_link.h"
#include "scene/scene_npc_services.h"
#include "scene/scene_run_rules.h"
#include "ui/menu_handler.h"
#include "ui/mouse_routing.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "ui/input_layers.h"
#include "ui/key_routing.h"
#include "windows/command_daily.h"
#include "windows/list_notices.h"
#include "windows/mav_form.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_selecttalker.h"
#include "windows/maze_map_link.h"
#include "windows/region_map_link.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/own_status.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsRudMapformInstances {
    TRud_MapForm* MapForm = nullptr;
    MapMarkerTable MapMarkers;
    LocatedPlace Located;
};

TRud_MapForm*& MapForm() { return Instance<WindowsRudMapformInstances>().MapForm; }
MapMarkerTable& MapMarkers() { return Instance<WindowsRudMapformInstances>().MapMarkers; }
LocatedPlace& LastLocated() { return Instance<WindowsRudMapformInstances>().Located; }

namespace {

constexpr int32_t kTileScene = 0;
constexpr int32_t kBattleScene = 2;
// A located person stays on the map for a minute.
constexpr uint32_t kLocatedShowMs = 60000;
// The four pinned places, drawn with "Map018".
constexpr std::array<WorldMapPoint, 4> kPins{{{438, 240}, {1033, 231}, {557, 342}, {1097, 449}}};
// The 12 x 12 marker frames inside their pictures.
constexpr platform::Rect kMarkerFrame{12, 0, 24, 12};
constexpr platform::Rect kLocatedFrame{0, 0, 12, 12};

Tqo_Button* MapButton(TRud_MapForm* parent, const char* picture, int32_t left, int32_t top, Notification onClick) {
    auto* button = new Tqo_Button(parent);
    button->SetBounds(left, top, 25, 25);
    button->Picture = MenuPictureIndex(picture);
    button->Visible = true;
    button->OnClick = std::move(onClick);
    return button;
}

// The own avatar's map id and map position (the record's map before the avatar exists).
struct OwnPlace {
    int32_t mapId = 0, x = 0, y = 0;
};
OwnPlace OwnMapPlace() {
    OwnPlace place;
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    if (own == nullptr) {
        place.mapId = Context().OwnCharacter().MapId();
        return place;
    }
    place.mapId = own->MapId;
    place.x = own->GetX();
    place.y = own->GetY();
    // On a scheduled cart the cart's ride position counts.
    if (OwnRole() != nullptr && OwnRole()->RideId != 0) {
        if (const auto ride = WorldMapRideSlot().Get().RidePosition()) {
            place.x = ride->x;
            place.y = ride->y;
        }
    }
    return place;
}

WorldMapPoint Minus(WorldMapPoint p, WorldMapPoint origin) { return {p.x - origin.x, p.y - origin.y}; }
// A world point on the page whose top-left corner shows `origin`.
std::optional<WorldMapPoint> ScreenPoint(std::optional<WorldMapPoint> p, WorldMapPoint origin) {
    if (!p) return std::nullopt;
    return Minus(*p, origin);
}

}  // namespace

std::optional<WorldMapPoint> ExtraPlacePoint(int32_t mapId, WorldMapPoint origin) {
    const SpecialMapOffset special = GetSpecialMapOffset(mapId, origin.x, origin.y);
    if (!special.Found) return std::nullopt;
    return WorldMapPoint{special.X, special.Y};
}

TRud_MapForm::TRud_MapForm() {
    SetLeft(0);
    SetTop(0);
    LeftButton = MapButton(this, "map011", 25, 270, [this] { ScrollLeft(); });
    RightButton = MapButton(this, "map012", 750, 270, [this] { ScrollRight(); });
    UpButton = MapButton(this, "map013", 750, 240, [this] { ScrollUp(); });
    DownButton = MapButton(this, "map014", 750, 300, [this] { ScrollDown(); });
    OwnMarkerPicture = MenuPictureIndex("inf005");
    ServerMarkerPicture = MenuPictureIndex("inf006");
    LocatedPicture = MenuPictureIndex("fpoint");
}

void TRud_MapForm::ScrollLeft() { View.ScrollLeft(); }
void TRud_MapForm::ScrollRight() { View.ScrollRight(); }
void TRud_MapForm::ScrollUp() { View.ScrollUp(); }
void TRud_MapForm::ScrollDown() { View.ScrollDown(); }

void TRud_MapForm::PageForOwnMap() {
    const bool tileMap = Context().Scene().SceneMode() == kTileScene;
    if (const std::optional<WorldMapPage> page = WorldMapPageOf(tileMap, OwnMapPlace().mapId))
        ApplyWorldMapPage(*page, View.column, View.row);
}

// The slot lives in the store of the context in use, like the links it points to.
LinksSlot<RegionMapLinks>& RegionMapSlot() {
    struct WindowsRegionMapInstances {
        LinksSlot<RegionMapLinks> Slot;
    };
    return Instance<WindowsRegionMapInstances>().Slot;
}

void TRud_MapForm::CheckDetailMap() {
    DetailState = 1;
    // The region map decides whether it takes the own map (field maps of its regions).
    if (RegionMapSlot().Get().OpenForOwnMap()) DetailState = 2;
}

void TRud_MapForm::Draw(Tqo_MenuHandler& handler) {
    frame_ = Frame{};
    if (!Visible) {
        View.chosen = false;
        if (DetailState != 0) RegionMapSlot().Get().HideWithWorldMap();
        DetailState = 0;
        return;
    }
    if (Context().Scene().SceneMode() == kBattleScene) {
        View.chosen = false;
        return;
    }
    if (DetailState == 0) CheckDetailMap();
    if (DetailState == 2) return;
    const bool vertical = View.VerticalScroll();
    UpButton->SetEnabled(vertical);
    DownButton->SetEnabled(vertical);
    if (!View.chosen) PageForOwnMap();
    frame_.drawn = true;
    DrawPages();
    const WorldMapPoint origin = View.Origin();
    DrawPlaceNames(origin);
    const int32_t pin = MenuPictureIndex("Map018");
    for (const WorldMapPoint& p : kPins) DrawMenuPicture(pin, p.x - origin.x, p.y - origin.y, true);
    Blink = Blink != 0 ? 0 : 1;
    if (Blink == 1) DrawMarkers(origin);
    handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TRud_MapForm::DrawPages() {
    for (const WorldMapPicture& p : WorldMapPictures(View.column, View.row))
        DrawMenuPicture(MenuPictureIndex(p.name), Left + p.x, Top + p.y, false);
}

void TRud_MapForm::DrawPlaceNames(WorldMapPoint origin) {
    for (const WorldMapLabel& label : WorldMapLabels()) {
        const WorldMapPoint at{label.x - origin.x, label.y - origin.y};
        frame_.labels.emplace_back(label.text, at);
        DrawSizedText(0, at.x, at.y, 0, label.colour, 0, 100, 15, label.text, true);
    }
}

void TRud_MapForm::DrawMarkers(WorldMapPoint origin) {
    frame_.markers = true;
    const OwnPlace own = OwnMapPlace();
    const int32_t mode = Context().Scene().SceneMode();
    std::optional<WorldMapPoint> ownPoint = ScreenPoint(OwnMarkerPoint(mode == kTileScene, own.mapId, own.x, own.y), origin);
    if (mode != kTileScene)
        if (std::optional<WorldMapPoint> extra = ExtraPlacePoint(own.mapId, origin)) ownPoint = extra;
    LocatedPlace& located = LastLocated();
    if (located.Tick != 0 && TickNow() - located.Tick < kLocatedShowMs) DrawLocatedPoint(origin);
    else located.Tick = 0;
    // A map no table places shows no own marker.
    if (ownPoint) {
        frame_.own = *ownPoint;
        DrawMenuPictureRect(OwnMarkerPicture, frame_.own->x, frame_.own->y, kMarkerFrame, true);
    }
    DrawServerMarkers(origin);
}

void TRud_MapForm::DrawServerMarkers(WorldMapPoint origin) {
    const MapMarkerTable& table = MapMarkers();
    for (size_t i = 0; i < table.Count && i < MapMarkerTable::kMax; ++i) {
        const auto& [mapId, x, y] = table.Markers[i];
        std::optional<WorldMapPoint> p = ScreenPoint(ServerMarkerPoint(mapId, x, y), origin);
        if (std::optional<WorldMapPoint> extra = ExtraPlacePoint(mapId, origin)) p = extra;
        if (!p) continue;
        const WorldMapPoint at = *p;
        frame_.server.push_back(at);
        DrawMenuPictureRect(ServerMarkerPicture, at.x, at.y, kMarkerFrame, true);
    }
}

void TRud_MapForm::DrawLocatedPoint(WorldMapPoint origin) {
    if (TickNow() % 2 != 0) return;
    const LocatedPlace& located = LastLocated();
    std::optional<WorldMapPoint> p = ScreenPoint(LocatedMapPoint(located.MapId, located.X, located.Y), origin);
    if (std::optional<WorldMapPoint> extra = ExtraPlacePoint(located.MapId, origin)) p = extra;
    if (!p) return;
    frame_.located = WorldMapPoint{p->x + 5, p->y + 5};
    DrawMenuPictureRect(LocatedPicture, frame_.located->x, frame_.located->y, kLocatedFrame, true);
}

namespace {

constexpr int32_t kWorkingCursor = 22;
constexpr int32_t kPracticeCursor = 88;  // the advanced skill's practice cursor

// A press while the own character works at a spot: the control bar's buttons take a left
// press and the message log a press of either button (a left one as its double click);
// elsewhere the avatar stops where it is and the work goes on only when the press lies
// on work of the held tool's kind, as this frame's ground picked it under the mouse.
// Otherwise the work stops.
void PressDuringSpotWork(Tqo_Cursor& cursor, int32_t button, uint32_t shift, int32_t x, int32_t y) {
    Tqo_MenuHandler* const h = MenuHandler();
    Tqo_GrBasic* const hovered = h != nullptr ? h->HoveredElement() : nullptr;
    if (hovered != nullptr) {
        if (button == 0 && ControlForm() != nullptr && ControlForm()->Contains(hovered) &&
            dynamic_cast<Tqo_Button*>(hovered) != nullptr) {
            hovered->MouseDown(shift, x, y);
            return;
        }
        if (NoteForm() != nullptr && NoteForm()->Contains(hovered)) {
            if (button == 0) hovered->DblClick();
            else hovered->RightMouseDown(shift, x, y);
            return;
        }
    }
    Tqo_Man* const own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    // The avatar's state is the action state the server gives it (its low six bits); in
    // state 1 the press changes nothing.
    if (own != nullptr && (own->ActionState & 0x3F) == 1) return;
    if (own != nullptr) own->StopWalking();
    Tqo_Role* const role = OwnRole();
    const int32_t picked = RudDraw() != nullptr ? RudDraw()->PickedKind : -1;
    if (role != nullptr && ToolFitsWorkKind(picked, role->ToolItemId)) return;
    OwnStatus().WorkState = 0;
    cursor.SetCursor(0);
    if (role != nullptr) role->RefreshQuickSlot(cursor.QuickSlot);
    if (RudDraw() != nullptr) RudDraw()->PickWorkMode = false;
    SceneHousing().StopWork();
    ContinueAutoWork(false);
    if (Mav_Form() != nullptr) Mav_Form()->ClearPendingItem();
}

// The routers close a map that a key opened on the next key or press on it.
class MapRoutingWorld final : public InputWorld {
public:
    Tqo_GrBasic* WorldMap() override { return MapForm(); }
    Tqo_GrBasic* MazeMap() override { return MazeMapSlot().Get().Window(); }
    int32_t SceneMode() override { return Context().Scene().SceneMode(); }
    // The control bar's chat line: a key that nothing took focuses it, a right press on
    // an editor pastes the clipboard into it.
    Tqo_GrBasic* ChatEditor() override { return ControlForm() != nullptr ? ControlForm()->ChatEditor : nullptr; }
    ByteString ClipboardText() override { return platform::ClipboardText(); }
    ByteString ScreenshotServerText() override {
        const Tqo_Commute* link = Commute();
        if (link == nullptr) return {};
        return link->CrossServerLink != 0 ? ByteString("DAR_IDOzoraz") : ByteString(link->PeerAddress());
    }
    bool RefereeBattle(int32_t& battleNumber) override {
        if (!IsGameMaster() || Context().Battle().RunningFightKind() != 6 || !IsRefereeId(OwnCharacterId())) return false;
        battleNumber = Context().Battle().WarMapNumber();
        return true;
    }
    ByteString ScreenshotServerLabel() override {
        const Tqo_Commute* link = Commute();
        if (link != nullptr && link->CrossServerLink != 0) return "DAR_IDOzoraz";
        ByteString label;
        if (MenuHandler() != nullptr) MenuHandler()->FindServerLabel(link != nullptr ? ByteString(link->PeerAddress()) : ByteString(), label);
        return label;
    }
    // The game-master keys (F9, Alt+Z) read the own character and replay through the
    // message queue with a note.
    bool IsGameMaster() override { return Context().OwnCharacter().IsGameMaster(); }
    int32_t OwnCharacterId() override { return Context().OwnCharacter().OwnId(); }
    void QueueMessage(const ByteString& message) override {
        if (MsgSender() != nullptr) MsgSender()->Queue(message);
    }
    void Note(const ByteString& text, uint8_t kind) override { Context().MessageLog().AddNote(text, kind); }
    // A click in action mode still works the control bar's buttons, the private-chat
    // partner window and the message log; with the alchemy stove open it interrupts the
    // stove and ends the action; with the advanced-skill record a click on the practice
    // cursor (88) ends the action and brings the arrow back. Any other click is not taken.
    bool ActionClick(int32_t button, uint32_t shift, int32_t x, int32_t y) override {
        Tqo_MenuHandler* const h = MenuHandler();
        Tqo_GrBasic* const hovered = h != nullptr ? h->HoveredElement() : nullptr;
        if (hovered != nullptr) {
            const bool onBar = ControlForm() != nullptr && ControlForm()->Contains(hovered);
            const bool onTalker = SelectTalkerForm() != nullptr && SelectTalkerForm()->Contains(hovered);
            if ((onBar || onTalker) && dynamic_cast<Tqo_Button*>(hovered) != nullptr) {
                hovered->MouseDown(shift, x, y);
                return true;
            }
            if (NoteForm() != nullptr && NoteForm()->Contains(hovered)) {
                if (button == 0) hovered->DblClick();
                else hovered->RightMouseDown(shift, x, y);
                return true;
            }
        }
        if (NpcWindows().Exists("Tzil_GoldStoveForm")) {
            NpcWindows().Open("skills", "Tzil_GoldStoveForm", NpcWindowCall{"Interrupt", {}, {}, {}});
            if (GameCursor() != nullptr) {
                GameCursor()->SetCursor(0);
                GameCursor()->SetActionMode(false);
            }
            return true;
        }
        Tqo_Cursor* const cursor = GameCursor();
        if (!HiredHelpSlot().Get().HasAdvancedSkill() || cursor == nullptr || cursor->CursorNumber != kPracticeCursor)
            return false;
        cursor->SetCursor(0);
        cursor->SetActionMode(false);
        return true;
    }
    // A click while the cursor is locked in an action presses Cancel of the visible
    // question, else of the visible countdown question.
    void PressQuestionButton() override {
        if (Tqo_OKCancelForm* q = OKCancelForm(); q != nullptr && q->Visible && q->CancelButton != nullptr) {
            q->CancelButton->MouseDown(0, 0, 0);
        } else if (TMav_OKCancelForm* c = Mav_OKCancelForm(); c != nullptr && c->Visible && c->CancelButton != nullptr) {
            c->CancelButton->MouseDown(0, 0, 0);
        }
    }
    // The region map that took over from the world map: a press on it closes both.
    Tqo_GrBasic* MallMap() override { return RegionMapSlot().Get().Window(); }
    // Life-skill work under way at a spot (the working cursor 22) on the map, the own
    // character riding nothing and the cursor not shown as the arrow: the press is the
    // work's, whatever it hits. While the advanced skill works on the map (its work state
    // 0) a press on a world item goes no further and any other press ends the work: the
    // end request, work state 1, cursor 0 with the pick disarmed and the scene no longer
    // busy. Any other press goes on through the routing.
    bool WorkPress(int32_t button, uint32_t shift, int32_t x, int32_t y) override {
        Tqo_Cursor* const cursor = GameCursor();
        const bool mapWork = cursor != nullptr && cursor->CursorNumber == kWorkingCursor;
        const bool tileScene = SceneMode() == kTileScene;
        if (mapWork && cursor->CursorKind != 2 && tileScene && !(OwnRole() != nullptr && OwnRole()->IsBusy())) {
            PressDuringSpotWork(*cursor, button, shift, x, y);
            return true;
        }
        if (tileScene && !mapWork && HiredHelpSlot().Get().AdvancedWorkState() == 0) {
            Tqo_MenuHandler* const h = MenuHandler();
            if (h != nullptr && InputLayers().Any(&InputLayer::IsWorldItem, h->Hovered)) return true;
            HiredHelpSlot().Get().EndAdvancedWork();
            if (cursor != nullptr) cursor->PickArmed = false;
            return true;
        }
        return false;
    }
};
}  // namespace

void InstallWorldMapRouting() {
    static MapRoutingWorld world;
    RoutingWorld() = &world;
}

bool OpenWorldMapByKey() {
    ClientContext& context = Context();
    if (OwnMapPlace().mapId / 100 == 95) {
        context.MessageLog().AddNote("农场内无法使用地图", 0);
        return true;
    }
    if (MapForm() == nullptr || MenuHandler() == nullptr) return false;
    MenuHandler()->MapByKey = true;
    MenuHandler()->SetFocus(MapForm());
    // Focus kept from an earlier opening does not show the window again by itself.
    if (!MapForm()->Visible) {
        MapForm()->SetVisible(true);
        MenuHandler()->BringToTop(MapForm());
    }
    MapMarkers().Count = 0;
    if (MsgSender() != nullptr) SendMapRequest(*MsgSender());
    return true;
}

}  // namespace qc
