// Entering a scene: the scene mode of a map id, the ground of that mode, the start
// position, the camera, the map objects with their events; the way back after a battle;
// the resend of an unanswered change-scene request.
#include "core/client_context.h"
#include "core/game_set.h"
#include "core/services/layout_grid_service.h"
#include "core/stage_session.h"
#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "engine/picture/blit16.h"
#include "engine/picture/plain_pic.h"
#include "engine/sound/sound_player.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "scene/scene_fight_setup.h"
#include "scene/scene_housing_link.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_hunters.h"
#include "scene/scene_npcs.h"
#include "scene/rud_draw.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "scene/scene_ground_link.h"
#include "scene/scene_run_rules.h"
#include "scene/vy_scene.h"
#include "scene/weather.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/role_race.h"
#include "world/team_walk.h"

namespace qc {

int32_t Tqo_SceneCtrl::SceneModeOf(int32_t m, bool afterBattle) {
    if (m / 100 == 96 || m / 100 == 97) return 6;
    if (!afterBattle && (m == 9902 || m == 9903)) return 0;
    if (m / 1000 == 23 || m / 1000 == 24) return 8;
    if (m == 1000 || m == 2000 || m == 3000 || m == 4000) return 0;
    if (m / 1000 == 9 && !(m >= 9360 && m <= 9363)) return 0;
    static constexpr int32_t kTileMaps[] = {7000, 8000, 6457, 8201, 15046, 5000, 6000, 7, 61, 109};
    static constexpr int32_t kTileMapsAfterBattle[] = {5000, 6000, 7000, 8000, 8201, 15046, 7, 61};
    if (afterBattle) {
        for (int32_t t : kTileMapsAfterBattle)
            if (m == t) return 0;
    } else {
        for (int32_t t : kTileMaps)
            if (m == t) return 0;
    }
    return 1;
}

int32_t Tqo_SceneCtrl::MapGroupOf(int32_t m) {
    struct Row {
        int32_t from, to, group;
    };
    // The listed ids and ranges; a group of -1 is "m minus the offset in `to`".
    static constexpr int32_t kGroupOf[][8] = {
        {1, 3, 0, 0, 0, 0, 0, 101}, {8, 0, 0, 0, 0, 0, 0, 28}, {15, 0, 0, 0, 0, 0, 0, 102},
        {16, 0, 0, 0, 0, 0, 0, 103}, {17, 0, 0, 0, 0, 0, 0, 104}, {18, 0, 0, 0, 0, 0, 0, 105},
        {20, 25, 26, 36, 37, 46, 47, 111}, {21, 27, 28, 38, 39, 48, 49, 112}, {22, 29, 30, 40, 41, 50, 51, 113},
        {23, 31, 32, 42, 43, 52, 53, 114}, {24, 33, 34, 44, 45, 54, 55, 115}, {64, 0, 0, 0, 0, 0, 0, 108},
    };
    for (const auto& row : kGroupOf)
        for (int i = 0; i < 7; ++i)
            if (row[i] != 0 && row[i] == m) return row[7];
    if (m >= 0 && m <= 100) return 106;
    static constexpr Row kRanges[] = {
        {1234, 1235, 107}, {4311, 4399, 46}, {9001, 9005, 201}, {9006, 9010, 202}, {9011, 9015, 203},
        {9016, 9020, 204}, {9101, 9101, 211}, {9111, 9113, 251}, {9114, 9114, 252}, {9201, 9210, 217},
        {9211, 9211, 218}, {9212, 9219, 219},
    };
    for (const Row& r : kRanges)
        if (m >= r.from && m <= r.to) return r.group;
    if (m >= 9102 && m <= 9106) return m - 9102 + 212;
    if (m >= 9151 && m <= 9160) return m - 8800;
    if (m >= 9501 && m <= 9517) return m - 9280;
    if (m >= 9851 && m <= 9860) return m - 9400;
    static constexpr int32_t kHq[][6] = {{9601, 9606, 9701, 0, 0, 121},
                                         {9602, 9607, 9702, 0, 0, 122},
                                         {9603, 9608, 9612, 9703, 9712, 123},
                                         {9604, 9609, 9613, 9704, 9713, 124},
                                         {9605, 9610, 9611, 9705, 9711, 125}};
    for (const auto& row : kHq)
        for (int i = 0; i < 5; ++i)
            if (row[i] != 0 && row[i] == m) return row[5];
    return m / 100;
}

namespace {

Tqo_Man* EnteringAvatar() { return ManManager() ? ManManager()->OwnAvatar() : nullptr; }

void QueueEnterMessage(const ByteString& m) {
    if (MsgSender()) MsgSender()->Queue(m);
}

// The start position had to move: the scene-loaded notice (18/3) and the new position
// with the facing (7/1).
void ReportMovedStart(const Tqo_Man& man) {
    if (MsgSender() == nullptr) return;
    SendSceneLoaded(*MsgSender(), 3);
    // The builder's own report, check byte included.
    SendScenePosition(*MsgSender(), man.GetX(), man.GetY(), man.Direction);
}

// A start point blocked on the layout's walk grid moves to the nearest free point.
void MoveOffBlockedLayoutPoint(bool house) {
    Tqo_Man* man = EnteringAvatar();
    if (man && Context().LayoutGrid().IsPointBlocked(house, man->GetX(), man->GetY()) && MapCtrl()) {
        int32_t x = man->GetX(), y = man->GetY();
        MapCtrl()->SnapToFreeNeighbourOnBuildMap(x, y);
        if (x != man->GetX() || y != man->GetY()) {
            man->PlaceAt(x, y, man->Direction);
            ReportMovedStart(*man);
        }
    }
}

void CenterCameraOnAvatar() {
    Tqo_Man* man = EnteringAvatar();
    if (MapCtrl() && man) MapCtrl()->CenterOn(man->GetX(), man->GetY());
}

// Loads the ground of the mode and corrects the start position; on the way back from a
// battle a house interior is only set up again (its furniture and objects stay).
void LoadModeGround(int32_t mode, int32_t m, bool afterBattle) {
    Tqo_Man* man = EnteringAvatar();
    if (mode == 0) {
        SceneTileGround().LoadGround(m);
        if (man) {
            int32_t x = man->GetX(), y = man->GetY();
            if (SceneTileGround().IsCellBlocked(x / 16, y / 16) && SceneTileGround().RelocateToZoneSpot(x, y) &&
                (x != man->GetX() || y != man->GetY())) {
                man->PlaceAt(x, y, man->Direction);
                ReportMovedStart(*man);
            }
        }
        if (MapCtrl()) MapCtrl()->SetMapSize(SceneTileGround().WidthCells() * 48, SceneTileGround().HeightCells() * 48);
        CenterCameraOnAvatar();
    } else if (mode == 1) {
        if (!VySceneHandle()) return;
        VySceneHandle()->OwnMapId = m;
        VySceneHandle()->LoadSceneMap(std::to_string(m));
        // The land map's houses, doors and signs as the last plot list left them.
        if ((m / 1000 == 21 || m / 1000 == 22) && CurrentSession() != nullptr &&
            !CurrentSession()->LandPictureTable.empty()) {
            const std::vector<int32_t>& table = CurrentSession()->LandPictureTable;
            VySceneHandle()->ApplyHouseLayout(table, static_cast<int32_t>(table.size()));
        }
        if (man) {
            int32_t x = man->GetX(), y = man->GetY();
            VySceneHandle()->PlaceOnFreeCell(x, y);
            if (x != man->GetX() || y != man->GetY()) {
                man->PlaceAt(x, y, man->Direction);
                ReportMovedStart(*man);
            }
        }
        if (MapCtrl()) MapCtrl()->SetMapSize(VySceneHandle()->MapWidth, VySceneHandle()->MapHeight);
        CenterCameraOnAvatar();
    } else if (mode == 6 || mode == 8) {
        const bool house = mode == 8;
        int32_t width = 0, height = 0;
        if (house) {
            if (!SceneHousing().EnterHouseInterior(m, width, height, afterBattle)) return;
        } else {
            SceneHousing().EnterHeadquarters(m);
            if (VySceneHandle()) width = VySceneHandle()->MapWidth, height = VySceneHandle()->MapHeight;
        }
        MoveOffBlockedLayoutPoint(house);
        if (MapCtrl()) MapCtrl()->SetMapSize(width, height);
        CenterCameraOnAvatar();
    }
}

}  // namespace

void SetUpHeadquartersForBattle(int32_t map) {
    SceneHousing().EnterHeadquarters(map);
    MoveOffBlockedLayoutPoint(false);
}

void Tqo_SceneCtrl::CreateSceneMaps() {
    if (MapsCreated) return;
    VySceneHandle() = new TVy_SceneHandle();
    RudEventPack() = new TRud_EventPack();
    RudObjArray() = new TRud_objArray();
    MapsCreated = true;
}

void Tqo_SceneCtrl::FreeSceneMaps() {
    if (!MapsCreated) return;
    ClearEffects();
    delete RudObjArray();
    RudObjArray() = nullptr;
    delete RudEventPack();
    RudEventPack() = nullptr;
    delete VySceneHandle();
    VySceneHandle() = nullptr;
    MapsCreated = false;
}

void Tqo_SceneCtrl::ResetForSceneChange() {
    if (GameCursor()) {
        // A target cursor that waits for its point gets its closing click first.
        if (GameCursor()->CursorNumber == 20 || GameCursor()->CursorNumber == 23)
            GameCursor()->PickClick(MenuHandler() ? MenuHandler()->MouseX : 0, MenuHandler() ? MenuHandler()->MouseY : 0);
        GameCursor()->CancelAction();
    }
    ClearEffects();
    if (MenuHandler()) MenuHandler()->ResetState();
}

void Tqo_SceneCtrl::PlaySceneMusic() {
    const int32_t k = GetMusicKind(TickNow());
    if (GameSet() && GameSet()->CustomMusicOn != 0 && !GameSet()->CustomMusicName.empty()) {
        PlayMusic(GameSet()->CustomMusicName);
    } else if (k != MusicKind) {
        static constexpr const char* kMusicOfKind[] = {nullptr, "BAK001", "SCENE1", "sea", "SCENE2"};
        if (k >= 1 && k <= 4) PlayMusic(kMusicOfKind[k]);
    }
    MusicKind = k;
}

void Tqo_SceneCtrl::SwitchSceneMap(int32_t number) {
    if (!VySceneHandle()) return;
    VySceneHandle()->LoadSceneMap(std::to_string(static_cast<uint16_t>(number)));
    Tqo_Man* man = EnteringAvatar();
    // On the ship's deck the avatar's point is its deck (drawn) position; its map position
    // stays the ship's.
    const bool deck = Context().Sea().ShipSceneActive();
    auto pointOf = [deck](const Tqo_Man& m) { return std::pair{deck ? m.DrawnX : m.GetX(), deck ? m.DrawnY : m.GetY()}; };
    if (man) {
        const auto [cx, cy] = pointOf(*man);
        int32_t x = cx, y = cy;
        VySceneHandle()->PlaceOnFreeCell(x, y);
        // The avatar walks off a blocked point instead of jumping.
        if (x != cx || y != cy) {
            if (deck) man->SailTo(x, y);
            else man->WalkTo(x, y);
        }
    }
    if (MapCtrl()) MapCtrl()->SetMapSize(VySceneHandle()->MapWidth, VySceneHandle()->MapHeight);
    if (MapCtrl() && man) MapCtrl()->CenterOn(pointOf(*man).first, pointOf(*man).second);
}

void Tqo_SceneCtrl::EnterMap(int32_t m) {
    const bool gameMaster = Context().OwnCharacter().IsGameMaster();
    if (!gameMaster && (m == 1800 || m == 1801)) {
        // Quitting may free the scene itself: nothing of it is touched afterwards.
        if (CurrentSession()) CurrentSession()->QuitGame();
        return;
    }
    InHouseLand = m / 1000 == 21 || m / 1000 == 22;
    SceneHousing().EnterMap(m);
    // The quiz challenge runs on its four maps only; the race map keeps the race display.
    if (OwnRole() && m != 1300 && m != 2800 && m != 3300 && m != 8100) OwnRole()->QuizEventMark = 0;
    EnterRaceMapOrNot(m);
    SceneFireworks().Clear();
    if (CurrentSession()) CurrentSession()->CancelPendingMove();
    ChangeScenePending = false;
    // The frame picture is cleared, so nothing of the old map shows while the new loads.
    if (WorkPic() && WorkPic()->Pixels() && WorkPic()->Width() == 800 && WorkPic()->Pitch() == 1600 && WorkPic()->Height() >= 600)
        FillScreenRows16(WorkPic()->Pixels(), 0, 600);
    SceneMode = SceneModeOf(m, false);
    PlaceText = GetPlaceName(static_cast<uint16_t>(m));
    // Riding a carriage (the cart the own character rides) while aboard a boat (the ship
    // the own avatar stands on), the new map needs no load to wait for.
    const Tqo_Man* ownAvatar = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    const bool carriageRide = OwnRole() && OwnRole()->RideId != 0;
    const bool boatRide = ownAvatar && ownAvatar->ShipId != 0;
    if (!(carriageRide && boatRide)) SceneLoading = true;
    SceneLoadTick = TickNow();
    if (GameCursor()) GameCursor()->SetCursor(11);
    if (CurrentMapId == 9000 && m == 9135) Context().MessageLog().AddNote("咻~你哇的一声跌入洞内", 0);
    CurrentMapId = m;
    if (SceneMode == 0) LastTileMapId = m;
    LookupMapOrigin();
    PlaySceneMusic();
    if (RudDraw()) RudDraw()->FreeGroundTextures();
    if (SceneMode == 0 && (m == 9902 || m == 9903)) {
        // The scene map of the boat is switched in place on the tile map.
        SwitchSceneMap(m);
        return;
    }
    LoadModeGround(SceneMode, m, false);
    if (SceneMode == 8) {
        InHouseInterior = true;
        LoadSceneNpcs(SceneMode);
        return;
    }
    if (InHouseLand) InHouseInterior = false;
    if (!(m / 1000 == 23 || m / 1000 == 24) && RudObjArray()) RudObjArray()->LoadMapObjects(m);
    LoadSceneNpcs(SceneMode);
    LoadSceneHunters(SceneMode);
    // The command panel would give the own avatar its display code back here; nothing ever
    // gives the panel one, so there is none to copy.
    // Without a scene weather yet, the map's own weather makes one when it is due.
    if (WeatherRestore == 0) {
        if (SceneWeather()) FollowMapWeather(m);
        else UpdateSceneWeather(m);
    }
}

void Tqo_SceneCtrl::ReenterSceneAfterFight() {
    // The main window's buttons and windows that the battle hid are shown again.
    Context().SmallGames().SetHudShown(true);
    // The avatar's motion is reset with frame count 8 and idle time 100, as every other
    // reset of it has them.
    if (Tqo_Man* man = EnteringAvatar()) man->SetMotion(0, 0, 8, 100);
    // The character table keeps no selected entry (nothing selects one), so there is none
    // to forget.
    const int32_t m = EnteringAvatar() ? EnteringAvatar()->MapId : CurrentMapId;
    SceneMode = SceneModeOf(m, true);
    LoadModeGround(SceneMode, m, true);
    if (Tqo_Man* man = EnteringAvatar(); man && man->Horse) man->Horse->ToggleRiding();
    if (NpcBattle && RudEventPack()) RudEventPack()->RefreshFoughtNpc();
    SceneLoading = false;
    if (GameCursor() && GameCursor()->CursorNumber == 11) GameCursor()->SetCursor(0);
}

void Tqo_SceneCtrl::OnJumpPrompt(bool accepted, const ByteString& text) {
    if (!accepted) return;
    int32_t values[3] = {0, 0, 0};
    // Every value goes out as a 16-bit field.
    if (!ParseDashedNumbers(text, values, 3, 65535)) return;
    if (ChangeScenePending) return;
    ChangeSceneMapId = static_cast<uint16_t>(values[0]);
    ChangeSceneX = static_cast<uint16_t>(values[1]);
    ChangeSceneY = static_cast<uint16_t>(values[2]);
    ChangeSceneDir = 4;
    ChangeSceneTick = TickNow();
    ByteWriter m;
    m.Byte(155);
    m.Byte(57);
    m.UInt16(ChangeSceneMapId);
    m.UInt16(ChangeSceneX);
    m.UInt16(ChangeSceneY);
    QueueEnterMessage(m.Take());
    ChangeScenePending = true;
}

void Tqo_SceneCtrl::RechangeScene() {
    const int32_t ownMap = EnteringAvatar() ? EnteringAvatar()->MapId : CurrentMapId;
    const bool same = IsSameMapGroup(ChangeSceneMapId, ownMap);
    const ByteString account = CurrentSession() ? CurrentSession()->Account : ByteString();
    LogInfo(ByteString(same ? "Tqo_SceneCtrl.RechangeScene(ChangeScene)! map=" : "Tqo_SceneCtrl.RechangeScene(Sd_ChangeScene)! map=") +
                std::to_string(ChangeSceneMapId) + ", account=" + account,
            "scene");
    if (MsgSender()) SendWindowNotice(*MsgSender(), 2);
    ChangeSceneTick = TickNow();
    Tqo_Man* man = EnteringAvatar();
    if (man) man->StopWalking();
    if (MsgSender()) {
        // Inside the map group the scene server moves the player itself; another group
        // is a jump through the stage's own request.
        if (same) ChangeScene(*MsgSender(), ChangeSceneMapId, ChangeSceneX, ChangeSceneY, ChangeSceneDir);
        else if (CurrentSession() != nullptr)
            CurrentSession()->Sd_ChangeScene(ChangeSceneMapId, ChangeSceneX, ChangeSceneY, ChangeSceneDir);
    }
    // The members follow a leading avatar through the group object's own target.
    if (man && man->Group && man->IsGroupLeader != 0)
        SendChangeSceneMove(*man->Group, static_cast<int16_t>(ChangeSceneMapId), static_cast<int16_t>(ChangeSceneX),
                            static_cast<int16_t>(ChangeSceneY), static_cast<uint8_t>(ChangeSceneDir));
}

}  // namespace qc
