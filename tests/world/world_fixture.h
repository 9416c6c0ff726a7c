// A world of its own for a test: player directory, visible characters and map camera as
// the program's globals, a scene with a chosen mode and blocked cells, an own character
// with a chosen id, and a stepped game tick. Everything is restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"

namespace qc::test {

struct FakeScene final : SceneService {
    int32_t mode = 0;
    std::set<std::pair<int32_t, int32_t>> blocked;
    void Run() override {}
    void Draw(platform::Surface&) override {}
    int32_t SceneMode() override { return mode; }
    bool IsCellBlocked(int32_t col, int32_t row) override { return blocked.count({col, row}) != 0; }
    CalendarValues calendar;
    CalendarValues Calendar() override { return calendar; }
    int32_t mapId = 0;
    int32_t CurrentMapId() override { return mapId; }
};

struct FakeOwnCharacter final : OwnCharacterService {
    int32_t id = 0;
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    int32_t OwnId() override { return id; }
    int32_t master = 0;
    int32_t MasterId() override { return master; }
    std::vector<int> trainingPillsUsed;
    void AutoUseTrainingPill(int pill) override { trainingPillsUsed.push_back(pill); }
};

class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        context.scene.Set(&scene);
        context.ownCharacter.Set(&own);
        PlayerManager() = players.get();
        ManManager() = men.get();
        MapCtrl() = camera.get();
        SetTickNow(now);
    }
    ~WorldTest() override {
        PlayerManager() = savedPlayers;
        ManManager() = savedMen;
        MapCtrl() = savedCamera;
        ClearTickNow();
    }

    void At(uint32_t tick) {
        now = tick;
        SetTickNow(now);
    }
    // The own avatar in place 0 with `id`, on `map` at (x, y).
    Tqo_Man& MakeOwn(int32_t id, uint16_t map, int32_t x, int32_t y) {
        own.id = id;
        const int32_t place = men->AddMan(id);
        men->OwnAvatarId = id;
        Tqo_Man& m = *men->GetMan(place);
        m.MapId = map;
        m.PlaceAt(x, y, 4);
        return m;
    }
    Tqo_Man& MakeMan(int32_t id, uint16_t map, int32_t x, int32_t y) {
        Tqo_Man& m = *men->GetMan(men->AddMan(id));
        m.MapId = map;
        m.PlaceAt(x, y, 4);
        return m;
    }

    uint32_t now = 500000;
    ClientContext context;
    ScopedContext scope{context};
    FakeScene scene;
    FakeOwnCharacter own;
    Tqo_PlayerManager* savedPlayers = PlayerManager();
    Tqo_ManManager* savedMen = ManManager();
    Tqo_MapCtrl* savedCamera = MapCtrl();
    std::unique_ptr<Tqo_PlayerManager> players = std::make_unique<Tqo_PlayerManager>();
    std::unique_ptr<Tqo_ManManager> men = std::make_unique<Tqo_ManManager>();
    std::unique_ptr<Tqo_MapCtrl> camera = std::make_unique<Tqo_MapCtrl>();
};

}  // namespace qc::test
