// A scene of its own for a test: a data folder with the scene's archives written by the
// test, the scene holder, the map objects with their event package, the scene controller,
// the own avatar and character, and a stepped game tick; everything restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "scene/vy_scene.h"
#include "support/archive_writer.h"
#include "support/scene_writers.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        SetDataRoots(dir.path(), dir.path());
        SetTickNow(now);
    }
    ~SceneTest() override {
        delete SceneCtrl();
        delete RudObjArray();
        delete RudEventPack();
        delete VySceneHandle();
        ClearTickNow();
    }

    void Write(const std::string& archive, const std::vector<ArchiveEntry>& entries) {
        std::filesystem::path p = dir.path();
        std::string rest = archive;
        for (std::size_t at; (at = rest.find('\\')) != std::string::npos;) {
            p /= rest.substr(0, at);
            rest = rest.substr(at + 1);
        }
        std::filesystem::create_directories(p);
        ASSERT_TRUE(WriteArchive(p / rest, entries));
    }

    // The scene's objects made after the archives were written.
    void MakeScene() {
        VySceneHandle() = new TVy_SceneHandle();
        RudEventPack() = new TRud_EventPack();
        RudObjArray() = new TRud_objArray();
        SceneCtrl() = new Tqo_SceneCtrl();
        SceneCtrl()->MapsCreated = true;  // the objects above are the test's
    }

    // The own avatar with `id` on `map` at (x, y), and the own character.
    Tqo_Man& MakeOwn(int32_t id, uint16_t map, int32_t x, int32_t y) {
        OwnRole() = role.get();
        PlayerManager() = players.get();
        ManManager() = men.get();
        MapCtrl() = camera.get();
        men->AddMan(id);
        men->OwnAvatarId = id;
        // The own character reads its map from its avatar, as the world build links them.
        role->SetAvatarLink(&ownLink);
        Tqo_Man& man = *men->Find(id);
        man.SetMapId(map);
        man.PlaceAt(x, y, 4);
        return man;
    }

    void At(uint32_t tick) {
        now = tick;
        SetTickNow(now);
    }

    TestClient client;
    TempDir dir;
    uint32_t now = 100000;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
    ScopedGlobal<TVy_SceneHandle*> holderGlobal_{VySceneHandle(), nullptr};
    ScopedGlobal<TRud_EventPack*> packGlobal_{RudEventPack(), nullptr};
    ScopedGlobal<TRud_objArray*> objectsGlobal_{RudObjArray(), nullptr};
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), nullptr};
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), nullptr};
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), nullptr};
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal_{MapCtrl(), nullptr};
    OwnAvatarLink ownLink;
    std::unique_ptr<Tqo_Role> role = std::make_unique<Tqo_Role>();
    std::unique_ptr<Tqo_PlayerManager> players = std::make_unique<Tqo_PlayerManager>();
    std::unique_ptr<Tqo_ManManager> men = std::make_unique<Tqo_ManManager>();
    std::unique_ptr<Tqo_MapCtrl> camera = std::make_unique<Tqo_MapCtrl>();
};

}  // namespace qc::test
