// Tqo_SceneCtrl: the scene controller of the game stage. This is its first share: the
// life cycle that the stage controller drives (create, world, per-frame run, free) and
// the game clock and map entry that the game-entry message sets. The scene subsystem
// grows it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/services/small_game_service.h"
#include "base/bytestring.h"
#include "scene/rud_event.h"
#include "scene/scene_firework_link.h"
#include "scene/scene_ground_link.h"
#include "world/own_avatar_link.h"
#include "world/qo_mapctrl.h"

namespace qc::platform {
class Surface;
}

namespace qc {

namespace platform {
class Surface;
}

struct SmallGameKindInfo;

class Tqo_SceneCtrl {
public:
    static constexpr uint32_t kQuarterMs = 75000;
    // The scene mode of a battle: the battle draws and runs in place of the map.
    static constexpr int32_t kBattleSceneMode = 2;

    // Creates the world model (characters in view, own character).
    void CreateWorld();
    // Frees the world model again; runs before the scene controller is freed.
    void FreeWorld();
    // Once per game-stage tick: the waits that end by time, then (unless a map is loading
    // or a change of scene waits) the clock, the rest regeneration, the timed cursor
    // action, the effect queue and the scene mode's own step (in the map modes the world
    // moves, the camera follows and the own avatar touches the map objects).
    void RunFrame();
    // The headquarters owner check of the per-frame run (not for a game master): on a
    // headquarters map whose holder is not the own gang the game ends, unless a request
    // that legitimately keeps the player there has set SkipHqOwnerCheck.
    void CheckHqOwner();
    // The timed cursor action (a step of the map frame): while the duration of the cursor
    // number has not passed since CursorTimerTick the cursor's progress step runs
    // (Tqo_Cursor::PracticeTick), after it the action ends (Tqo_Cursor::FinishAction).
    void RunCursorTimer();
    // The game stage's picture: the world's objects in depth order.
    void DrawScene(platform::Surface& target);
    // Above the world's figures: state icons, labels and head effects.
    void DrawSceneOverlay(platform::Surface& target);
    // Calendar in quarters: the calendar takes the value less its remainder modulo 4 and
    // the quarter timer starts that remainder times 75,000 ms before `tick`.
    void SetGameClock(int32_t quarters, uint32_t tick);
    // Switches the client to a map; the scene is loading until the server reports the
    // map ready.
    void EnterScene(int32_t mapId);

    // ---- calendar, music, map kinds ---------------------------------------------------
    // The periodic clock message: the value as it stands, the quarter timer restarted
    // (no recomputation until the next frame). A negative value is a range error.
    void SetGameCalendar(int32_t quarters, uint32_t tick);
    // Recomputes Year .. Quarter: the calendar plus the quarters passed locally since the
    // server's value (at most three), and the tick of the double-hour's edge.
    void UpdateGameClock(uint32_t now);
    // Game minute of the day, one per 5,000 ms since the last value, not capped.
    int32_t GetMinuteOfDay(uint32_t now) const;
    // Music kind (1..4) of map `mapId`; the tick's parity picks between kinds 1 and 4.
    static int32_t MusicKindOfMap(int32_t mapId, uint32_t tick);
    int32_t GetMusicKind(uint32_t tick) const { return MusicKindOfMap(CurrentMapId, tick); }
    // Sets MapOriginX/Y from the sea-chart origin table row of the current map, else 0.
    void LookupMapOrigin();
    // Headquarters number (1..8) of a map whose owner the frame run checks; 0 for maps
    // without the check (maps 9711 to 9713 give numbers outside 1..8 and are skipped).
    static int32_t HqNumberOfMap(int32_t mapId);
    // The place name of a map id, empty for an id without one (place_names.cpp).
    static ByteString GetPlaceName(uint16_t mapId);
    // The place name of the map entered, which the control bar shows.
    ByteString PlaceText;
    static const char* GetSideText(int32_t number) { return (number & 1) != 0 ? "1加" : "2加"; }
    void SetLightLevel(uint32_t level) { LightLevel = level; }
    // ---- daylight and thunder (daylight.cpp) ----
    // Whether a map shows day and night in a scene mode (every map in mode 0).
    static bool HasDayAndNight(int32_t mapId, int32_t sceneMode);
    // LightLevel and TintColour for this frame, after the calendar; a thunder flash
    // takes the frame's light instead.
    void UpdateDaylight(uint32_t now);
    // The server's thunderstorm on or off.
    void SetLightning(bool on, uint32_t now);
    // Fills the frame's light map with this frame's level (neutral, the stun pattern or
    // LightLevel) before the scene is drawn; lanterns, night lights and glows drawn with
    // the scene then merge into it.
    void FillLightMap();
    // Shades the drawn scene (800-pixel rows) through the light map and the tint.
    void ShadeScenePicture(platform::Surface& target);
    // The scene weather and the burst effect over the drawn map (weather.cpp).
    void DrawWeather(Tqo_PlainPic& view);
    bool LightningOn = false;
    uint32_t LightningTick = 0;
    uint32_t LightningCount = 0;

    // ---- own-character and sign-up queries ---------------------------------------------
    // False while the sect manager's sign-up is open; otherwise true when `value` is the
    // sign-up id of the own character's sect.
    bool IsSectSignUpClosedFor(int32_t value) const;
    // False while sign-up is open; otherwise true for the two sect-contest sign-up NPCs.
    bool IsSignUpNpcClosed(int32_t kind, const ByteString& npcName) const;
    // Sign-up id of a sect (0 for a sect without one).
    static int32_t SectSignUpId(int32_t sect);
    // Level of the own character's learned martial art `artId`, or -1.
    static int32_t FindMartialArtLevel(int16_t artId);
    // Mode 1: every listed item carried; mode 2: any of them; other modes false.
    static bool HasItemsInList(const std::vector<int16_t>& itemIds, uint8_t mode);
    // The NPC table's updates when the double-hour or the quarter changes.
    void UpdateNpcsByHour();
    void UpdateNpcsByQuarter();

    bool WorldCreated = false;
    bool RoleCreated = false;  // CreateWorld made the own character record
    int32_t SceneMode = 0;
    int32_t Calendar = 0;
    uint32_t QuarterTimerStart = 0;
    int32_t CurrentMapId = 0;
    uint64_t FramesRun = 0;

    // Fields of the scene state that the other subsystems read and write directly.
    // `Calendar` is the game calendar in quarters and `QuarterTimerStart` the tick at which
    // it was last set; `CurrentMapId` is the current map.
    bool BattlePending = false;
    bool ChangeScenePending = false;
    uint32_t BattlePendingTick = 0;
    uint32_t HourEdgeTick = 0;
    int32_t SmallGameKind = 0;
    bool SceneLoading = false;
    // Set when the self-challenge fight before creating an art has been asked for.
    bool SelfChallengePending = false;
    // Set once the joint action toward a joint-art partner has been sent.
    bool JointActionFlag = false;
    uint16_t ChangeSceneMapId = 0;
    uint16_t ChangeSceneX = 0;
    uint16_t ChangeSceneY = 0;
    uint8_t ChangeSceneDir = 0;
    uint32_t ChangeSceneTick = 0;
    uint32_t SceneLoadTick = 0;
    uint32_t SmallGameEndTick = 0;
    int32_t DiceKind = 0;
    int32_t MusicKind = 0;
    int32_t MapOriginX = 0;
    int32_t MapOriginY = 0;
    uint32_t LightLevel = 0;
    uint32_t TintColour = 0;
    uint16_t Year = 0;
    uint8_t Month = 0;
    uint8_t Day = 0;
    uint8_t DoubleHour = 0;
    uint8_t Quarter = 0;
    uint32_t RegenTick = 0;
    // The timed cursor action: the tick it started and whether it runs. The cursor and the
    // stage controller's busy cursors start it (the scene's "action start time" and "busy
    // mark"); an invitation that arrives while it runs fails.
    uint32_t CursorTimerTick = 0;
    bool CursorTimerOn = false;
    // The gang-expel prompt asked for the member list: the next organisation rank list
    // (code 173 sub-code 16) goes to the shared list builder instead of the rank-list
    // window, and clears the flag.
    bool ExpelListPending = false;
    // Set (for the rest of the game stage) by the requests that legitimately put the player
    // on a foreign headquarters map: the war and campaign entries' jump, the siege-entry
    // question's way in and the game master's headquarters marker.
    bool SkipHqOwnerCheck = false;
    uint8_t WeatherRestore = 0;
    bool InHouseLand = false;
    bool InHouseInterior = false;
    uint32_t PetWorkTick = 0;
    int32_t MarkX = 0, MarkY = 0;
    uint16_t MarkMapId = 0;
    uint32_t MarkTick = 0;
    uint8_t SavedSceneMode = 0;
    int32_t LastTileMapId = 0;
    std::vector<int32_t> TablePlayers;
    uint8_t TableNo = 0;
    uint8_t TableMinutes = 0;
    uint8_t TableOption = 0;
    uint8_t SharkBetKind = 0;
    int32_t SharkBetValue = 0;
    bool WeatherOn = false;
    bool NpcBattle = false;
    // Calendar updates that reached the NPC table (tests).
    int32_t HourUpdates = 0;
    int32_t QuarterUpdates = 0;

private:
    // The light map: the frame light picture, or a block of our own while none exists.
    uint16_t* LightMapPixels();
    std::vector<uint16_t> lightMap_, shadeSource_;

public:

    // ---- scene maps, map events and entering a scene (scene_enter.cpp, scene_frame.cpp,
    // scene_effects.cpp) ----
    // The scene holder, the map objects and their event package, made with the world.
    void CreateSceneMaps();
    void FreeSceneMaps();
    // The steps of entering a map after the stage reset the scene for the change.
    void EnterMap(int32_t mapId);
    void ResetForSceneChange();
    void ReenterSceneAfterFight();
    void RechangeScene();
    // The music of the current map: the player's own scene music when chosen, else the
    // map's kind, started only when the kind changed.
    void PlaySceneMusic();
    // Loads scene map `number` in place (the boat maps 9902 and 9903): the avatar walks
    // onto a free cell and the camera centres on it.
    void SwitchSceneMap(int32_t number);
    // The game master's jump prompt (F10, "map-x-y"): a jump request (155/57) unless one is
    // pending; Cancel or any other text sends nothing.
    void OnJumpPrompt(bool accepted, const ByteString& text);
    // A menu choice: asks the server about the character under the mouse.
    void RequestPlayerView();
    // The request for `characterId` (49/179/1 with the id): only for another character
    // that the character table knows; false when nothing was sent.
    bool RequestPlayerViewOf(int32_t characterId);
    // The answer of a point prompt (End's "scene-seconds"), outside a battle: the menu
    // handler's two point values (its game-master scene number and seconds); a text that
    // does not parse changes nothing.
    void ParseMenuPoint(bool accepted, const ByteString& text);
    TextFireworkTable TextFireworks;
    // The scene mode of a map id (`afterBattle`: the rule of the way back from a battle).
    static int32_t SceneModeOf(int32_t mapId, bool afterBattle);
    static int32_t MapGroupOf(int32_t mapId);
    static bool IsSameMapGroup(int32_t a, int32_t b) { return MapGroupOf(a) == MapGroupOf(b); }
    // The map modes' world step: the world objects move and the camera follows the own
    // avatar.
    void MoveWorldAndFollow();
    // The map modes' part of it: the own avatar touches the map objects it stands on, the
    // talk cursor, the automatic work at its spot and the work-spot cursor.
    void RunMapObjects(TRud_EventPack* pack);

    // The effect queue: copies of the effects of happened events, head first, each with
    // the record whose touch queued it.
    TRud_Effect& QueueEffect(const TTouchRecord& source);
    void FinishEffect();
    void ClearEffects();
    void RunEffect();
    void RunNpcTalk();
    bool OnTalkChoice(uint32_t answer);
    void QueueEventEffects(int32_t eventIndex);
    void AnswerEventCheck(bool yes);
    void AnswerRestOffer(bool accepted);

    std::deque<TRud_Effect> Effects;
    std::deque<TTouchRecord> EffectSources;
    int32_t EffectCount = 0;
    bool EffectWaiting = false;
    bool MapsCreated = false;

    // ---- mini-games (small_game_host.cpp) ----
    // Starts the mini-game of `kind` (0 to 64): the game object first (made by `game` or by
    // the games), then scene mode 3, the start notice and the hidden system bar. False,
    // and nothing changed, when the kind makes no game here or its game is not built.
    bool StartSmallGame(int32_t kind, std::unique_ptr<SmallGame> game = nullptr);
    // A map-event game (effect kinds 18 and 26): the effect stays at the head of the queue
    // until the game ends; an effect that starts nothing finishes at once.
    void StartEffectGame(const TRud_Effect& effect);
    void UpdateSmallGame();
    void DrawSmallGame(Tqo_PlainPic& work);
    // What the running game draws over the finished (lit and tinted) scene picture.
    void DrawSmallGameOverScene(Tqo_PlainPic& screen);
    // The input of scene mode 3; true when the event was taken (the windows do not get it).
    bool SmallGameMouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y);
    bool SmallGameMouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y);
    bool SmallGameMouseMove(uint32_t shift, int32_t x, int32_t y);
    bool SmallGameKeyDown(uint16_t& key, uint32_t shift);
    bool SmallGameKeyUp(uint16_t& key, uint32_t shift);
    // Called by the running game as its operation's last action: uses the result and
    // frees the game once that operation has returned.
    void EndSmallGame();
    void CancelSmallGame();
    SmallGame* RunningSmallGame() const { return smallGame_.get(); }
    // The starting effect's kind (18 practice, 26 event; 0 when no effect started the
    // game) and its index in the event package.
    uint8_t SmallGameEffectKind = 0;
    int32_t SmallGameEffectIndex = -1;

private:
    // The tile-map ground as the map camera's painter reaches it.
    class GroundLayer final : public MapGroundLayer {
    public:
        void DrawGround(Tqo_MapCtrl& camera, Tqo_PlainPic& target) override;
        void DrawElement(Tqo_MapCtrl& camera, int32_t value, Tqo_PlainPic& target) override;
        void DrawOverFigures(Tqo_MapCtrl& camera, Tqo_PlainPic& target) override;

    private:
        int32_t drawIndex_ = 0;
    };
    GroundLayer groundLayer_;
    // The tile-map ground as entering a map and the map events reach it.
    class GroundLink final : public TileGroundLink {
    public:
        void LoadGround(int32_t mapId) override;
        bool IsCellBlocked(int32_t col, int32_t row) override;
        bool IsSeaCell(int32_t x, int32_t y) override;
        bool RelocateToZoneSpot(int32_t& x, int32_t& y) override;
        int32_t WidthCells() override;
        int32_t HeightCells() override;
    };
    GroundLink groundLink_;
    OwnAvatarLink avatarLink_;
    // The running mini-game; a game ended inside its own call waits in retiredGame_ until
    // that call has returned.
    template <class F>
    void CallSmallGame(F&& f);
    // The screen cursor of the kind at its start, and the scene's weather freed after a game.
    void SmallGameCursorAtStart(const SmallGameKindInfo& info);
    // The quiz (kind 17) runs on the map; its window goes with it.
    static constexpr int32_t kQuizKind = 17;
    bool StartQuiz();
    void CloseQuizWindow();
    void FreeSceneWeather();
    void ResumeCursorAutomation();
    std::unique_ptr<SmallGame> smallGame_;
    std::unique_ptr<SmallGame> retiredGame_;
    int32_t smallGameCalls_ = 0;
};

// Set by the mini-game that runs, read when it ends.
int32_t& SmallGameResult();

// The scene controller; exists during the game stage only (null otherwise).
Tqo_SceneCtrl*& SceneCtrl();

class Tqo_Cursor;
// The duration (ms) of the timed action of the cursor's number.
uint32_t CursorActionDuration(const Tqo_Cursor& cursor);
// Hands the input routers' scene-mode-3 events to the scene controller's mini-game host.
void InstallSmallGameRouting();

}  // namespace qc
