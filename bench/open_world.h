// The world the character benchmarks walk in: open ground (no cell blocked), a player
// manager, a man manager and a camera installed as the world's own, under a client
// context of its own and a log sink that drops the lines.
#pragma once

#include <memory>

#include "base/diag.h"
#include "core/client_context.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"

namespace qc::bench {

struct OpenScene final : SceneService {
    void Run() override {}
    void Draw(platform::Surface&) override {}
    int32_t SceneMode() override { return 0; }
    bool IsCellBlocked(int32_t, int32_t) override { return false; }
};

struct OpenWorld {
    OpenWorld() {
        context.scene.Set(&scene);
        PlayerManager() = players.get();
        ManManager() = men.get();
        MapCtrl() = camera.get();
    }
    ~OpenWorld() {
        PlayerManager() = nullptr;
        ManManager() = nullptr;
        MapCtrl() = nullptr;
    }
    OpenWorld(const OpenWorld&) = delete;
    OpenWorld& operator=(const OpenWorld&) = delete;

    ScopedLogSink quiet{[](LogLevel, std::string_view) {}};
    ClientContext context;
    ScopedContext scope{context};
    OpenScene scene;
    std::unique_ptr<Tqo_PlayerManager> players = std::make_unique<Tqo_PlayerManager>();
    std::unique_ptr<Tqo_ManManager> men = std::make_unique<Tqo_ManManager>();
    std::unique_ptr<Tqo_MapCtrl> camera = std::make_unique<Tqo_MapCtrl>();
};

}  // namespace qc::bench
