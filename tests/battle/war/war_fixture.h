// A war battle for the tests of the war mode: the battle fixture's context (own id 4321,
// the notes of the message log, the battle-mode controller) with an own character whose
// map and game-master flag the test sets, a data folder of the test's own for the hero
// tables, and little-endian field writers. Messages go through the 252 receiver.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/battle_play_fixture.h"
#include "battle/battle_start_handlers.h"
#include "battle/war/war_receiver.h"
#include "battle/war/war_screen.h"
#include "battle/war/war_shop.h"
#include "battle/war/war_state.h"
#include "battle/war/war_tables.h"
#include "core/services/own_character_service.h"
#include "engine/archive/data_root.h"
#include "support/temp_dir.h"

namespace qc::test {

class WarOwnCharacter final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return map; }
    int32_t OwnId() override { return 4321; }
    bool IsGameMaster() override { return gameMaster; }
    int32_t map = 17001;
    bool gameMaster = false;
};

inline std::string WLE(int64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
inline std::string W8(int v) { return WLE(v, 1); }
inline std::string W16(int v) { return WLE(v, 2); }
inline std::string W32(int64_t v) { return WLE(v, 4); }

// Records what the battle-start handler asks of the rest of the client.
class WarStartRecorder final : public BattleStartWork {
public:
    void StopWorkForFight() override {}
    void ClearOwnBattleBlock() override {}
    void SetWarSceneFlag(bool) override {}
    void StoreKindAndType(uint16_t kind, uint8_t type) override { stored.push_back(int(kind) * 1000 + type); }
    void ShowWarScreen() override { ++warScreens; }
    void CloseWindowsForFight() override {}
    void EnterFightMode() override {}
    void StartFight(bool, const int64_t (&)[11]) override {}
    std::vector<int> stored;
    int warScreens = 0;
};

class WarFixture : public BattlePlayFixture {
protected:
    WarFixture() {
        context_.ownCharacter.Set(&own_);
        SetDataRoots(dir_.path(), dir_.path());
        ResetWarMode();
    }
    ~WarFixture() override {
        ResetWarMode();
        context_.ownCharacter.Set(nullptr);
    }
    // The context keeps the process's single instances: each test starts and ends with
    // an empty war mode and no war shop (a shop a step into its zone opened keeps the
    // goods it found, and the next opening only shows it).
    static void ResetWarMode() {
        delete DotaStore();
        delete WarkindForm();
        WarMode() = WarModeState{};
        WarTables() = WarHeroTables{};
    }
    // One 252 message: sub-code and fields.
    void War(int sub, const std::string& fields = {}) { HandleWarModePacket(W8(sub) + fields); }
    // The same, where the message is expected to end with the range error.
    void WarRefused(int sub, const std::string& fields) {
        EXPECT_THROW(War(sub, fields), RangeError) << "sub-code " << sub;
    }
    void WriteData(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(dir_.path() / "dat");
        std::ofstream(dir_.path() / "dat" / name, std::ios::binary) << bytes;
    }
    // Records k of the war-player table with the ids and heroes given.
    static void Players(std::initializer_list<std::pair<int32_t, int>> players) {
        int32_t k = 1;
        for (const auto& [id, hero] : players) {
            WarPlayerAt(k).PlayerId = id;
            WarPlayerAt(k++).HeroIndex = static_cast<uint8_t>(hero);
        }
    }
    // A fight of kind 19 with the own fighter in slot 0 and `others` in slots 1...
    TJq_Fight& WarBattle(std::initializer_list<int32_t> others = {}) {
        TJq_Fight& f = NewFight(19, 1700100);
        f.S1(0).FighterId = kOwnId;
        f.S1(0).Present = 1;
        int32_t s = 1;
        for (int32_t id : others) {
            f.S1(s).FighterId = id;
            f.S1(s++).Present = 1;
        }
        f.Side1Count = f.ActiveSlots = static_cast<uint8_t>(s);
        return f;
    }

    WarOwnCharacter own_;
    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
};

}  // namespace qc::test
