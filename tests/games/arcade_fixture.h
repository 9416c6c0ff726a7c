// The set-up the arcade game tests share: a client, an empty data folder (the games run
// without their pictures) and a game tick that the test moves by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "support/temp_dir.h"
#include "support/test_client.h"

namespace qc::test {

struct ArcadeGameTest : ::testing::Test {
    explicit ArcadeGameTest(uint32_t start = 500000) : now(start) {
        // The games' archives are made empty in the picture folder: the games run without
        // their pictures.
        std::filesystem::create_directories(dir.path() / "pic");
        SetDataRoots(dir.path(), dir.path());
        SetTickNow(now);
    }
    ~ArcadeGameTest() override { ClearTickNow(); }
    // Moves the game tick on by `ms`.
    void Advance(uint32_t ms) {
        now += ms;
        SetTickNow(now);
    }

    TestClient client;
    TempDir dir;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    uint32_t now;
};

}  // namespace qc::test
