// The scene (map, ground and everything on it) as the stage controller runs it. Grows
// with the scene controller; every operation has a null form.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace qc::platform {
class Surface;
}

namespace qc {

class Tqo_PlainPic;

class SceneService {
public:
    virtual ~SceneService() = default;
    // The scene controller and its world, made on entering the game stage and freed on
    // leaving it.
    virtual void CreateWorld() {}
    virtual void FreeWorld() {}
    // The server's game clock as the game-entry answer gives it, taken at `nowMs`.
    virtual void SetGameClock(int32_t clock, uint32_t nowMs) {}
    // Enters the map of the own avatar.
    virtual void EnterScene(int32_t mapId) {}
    // The scene's per-frame run (movement, events, camera) before drawing.
    virtual void Run() = 0;
    // Draws the scene on the back surface (the game stage's picture).
    virtual void Draw(platform::Surface& target) = 0;
    // The scene mode (0 tile map, 1 scene map, 6 headquarters, 8 house ...).
    virtual int32_t SceneMode() {
        return 0;
    }
    // Whether the ground blocks the cell (col, row) of the current map: 16-pixel cells of
    // the tile map in scene mode 0, 20-pixel cells of the scene map in mode 1.
    virtual bool IsCellBlocked(int32_t col, int32_t row) {
        return false;
    }
    // Moves a point of the scene map (scene mode 1) onto a free 20-pixel cell near it.
    virtual void SnapToFreeSceneCell(int32_t& x, int32_t& y) {
        (void)x, (void)y;
    }
    // Whether a map is being loaded (from the map entry to the map-ready message).
    virtual bool MapLoading() {
        return false;
    }
    // The busy mark of a timed cursor action.
    virtual bool IsBusy() {
        return false;
    }
    // Whether the map events hold the input while an event request waits for the server:
    // clicks on NPCs and horses are not taken then.
    virtual bool EventsHoldInput() {
        return false;
    }
    // The id of the current map (0 when there is none).
    virtual int32_t CurrentMapId() {
        return 0;
    }
    // The music kind of the own map (1..4; 0 plays nothing).
    virtual int MusicKindOfOwnMap() {
        return 0;
    }
    // Keeps `kind` as the music kind now playing, so that entering a map of the same kind
    // does not start it again.
    virtual void StoreMusicKind(int kind) { (void)kind; }

    // The game calendar and the offset added to the avatar's coordinates for display.
    struct CalendarValues {
        int32_t year = 0, month = 0, day = 0;  // 0-based month and day
        int32_t doubleHour = 0;                // 0..11
        int32_t quarter = 0;
        int32_t offsetX = 0, offsetY = 0;
    };
    // A window opened by a map-event effect has closed: the waiting flags (the scene's
    // and the map's event package's) are cleared and the effect leaves the queue.
    virtual void FinishEffect() {}
    // A battle has ended for the own character: the scene returns to its map (the scene
    // mode, ground, start position and camera of the own avatar's map).
    virtual void ReenterSceneAfterFight() {}
    // The scene map's layers, which the map camera draws around its draw list in scene
    // mode 1: the ground picture and the low elements (with the elements to sort among
    // the characters as (element, depth key) pairs), one sorted element, the high groups.
    virtual void DrawGroundLayer(int32_t camX, int32_t camY, Tqo_PlainPic& target,
                                 std::vector<std::pair<int32_t, int32_t>>& sorted) {
    }
    virtual void DrawSortedElement(int32_t camX, int32_t camY, int32_t index, Tqo_PlainPic& target) {
    }
    virtual void DrawTopLayer(int32_t camX, int32_t camY, Tqo_PlainPic& target) {}
    virtual CalendarValues Calendar() {
        return {};
    }
    // The table game's setup that the game-table lobby hands over, then the mini-game of
    // `kind` (36 Go, 37 Chinese chess, 38 mahjong, 39 five in a row, 55 chess-mahjong, 56
    // the card game) starts with it.
    struct TableGameSetup {
        uint8_t table = 0;
        std::vector<int32_t> seatIds;  // seat 1 first
        uint8_t moveTime = 0;
        uint8_t chipKind = 0;
    };
    virtual void StartSmallGame(int32_t kind, const TableGameSetup& setup) {
        (void)kind, (void)setup;
    }
    // The pet-errand start time (game tick) that the pet follower's errand timer runs from.
    virtual void SetPetErrandStart(uint32_t tick) {
        (void)tick;
    }
    // A request that legitimately keeps the player on a foreign headquarters map has gone
    // out (the war and campaign entries' jump, the game master's headquarters marker): the
    // scene's headquarters owner check stops for the rest of the game stage.
    virtual void SkipHqOwnerCheck() {}
};

class NullSceneService final : public SceneService {
public:
    void CreateWorld() override {}
    void FreeWorld() override {}
    void SetGameClock(int32_t, uint32_t) override {}
    void EnterScene(int32_t) override {}
    void Run() override {}
    void Draw(platform::Surface&) override {}
};

}  // namespace qc
