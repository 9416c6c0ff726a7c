// What the map-event puzzle tests run on: the client's own wiring with the real scene
// controller hosting the game, an empty picture folder (the games play without pictures),
// a stepped clock that moves the game tick and the games' timers together, and the
// messages caught before the socket.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "scene/table_settings.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"

namespace qc::test {

// The leave sequence of table 0: BoardGameReplay, then TableGameLeave.
inline std::vector<ByteString> PuzzleLeaveBytes() { return {B({152, 190, 0, 3}), B({152, 22, 5, 0})}; }

class PuzzleGameTest : public ::testing::Test {
protected:
    PuzzleGameTest() {
        std::filesystem::create_directories(dir.path() / "pic");
        SetDataRoots(dir.path(), dir.path());
        clock.SetMs(100000);
        SetElapsedStart();
        ClearTickNow();
        scene.SceneMode = 1;
        work.SetSize(800, 600);
        // A table game of an earlier test leaves its table number behind, and the
        // leave request names it.
        TableGameSettings() = {};
    }
    ~PuzzleGameTest() override {
        if (scene.RunningSmallGame()) scene.CancelSmallGame();
    }
    template <class G>
    G& Start(int32_t kind) {
        EXPECT_TRUE(scene.StartSmallGame(kind));
        sent.Drain();
        auto* game = dynamic_cast<G*>(scene.RunningSmallGame());
        EXPECT_NE(game, nullptr);
        return *game;
    }
    // A map event's start of the game (effect kind 26 with the game number).
    template <class G>
    G& StartByEvent(int32_t number) {
        TRud_Effect& e = scene.QueueEffect(TTouchRecord{TTouchRecord::MapObject, 0, 1, "puzzle"});
        e.Kind = 26;
        e.Param = number;
        scene.EffectWaiting = true;
        scene.StartEffectGame(scene.Effects.front());
        sent.Drain();
        auto* game = dynamic_cast<G*>(scene.RunningSmallGame());
        EXPECT_NE(game, nullptr);
        return *game;
    }
    // `n` frames `ms` apart, as the host draws them; stops once the game has ended.
    void Frames(int n, uint64_t ms = 20) {
        for (int i = 0; i < n && scene.RunningSmallGame() != nullptr; ++i) {
            clock.AdvanceMs(ms);
            scene.DrawSmallGame(work);
        }
    }
    void Click(int32_t x, int32_t y) { scene.SmallGameMouseDown(0, 0, x, y); }
    bool Running() const { return scene.RunningSmallGame() != nullptr; }
    // What was sent since the last call, the notices of the window options left out.
    std::vector<ByteString> Sent() {
        std::vector<ByteString> out;
        for (const ByteString& m : sent.Drain())
            if (!m.empty() && static_cast<uint8_t>(m[0]) != 36) out.push_back(m);
        return out;
    }

    TestClient client;
    TempDir dir;
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    platform::ManualClock clock;
    platform::ScopedClock useClock{clock};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    SentCapture sent;
    Tqo_PlainPic work;
};

}  // namespace qc::test
