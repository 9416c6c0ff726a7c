// Battle start (code 209): the header's length is checked before any step, the second
// flag's range of values, and how the fight is built for W = 0 and W not 0.
#include "battle/battle_start_handlers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "scene/qo_scenectrl.h"
#include "scene/weather.h"
#include "support/test_client.h"

namespace qc::test {
namespace {

// Stands in for the real battle work, so a dispatched battle start leaves only a trace: each
// overridden step appends its name to calls, in call order. Two overrides leave no entry,
// RestorePendingCursorItem and the query WarSceneFlagKept, so no test here can see when they run.
class RecordingBattle final : public BattleStartWork {
public:
    void StopWorkForFight() override { calls.push_back("stop work"); }
    void ClearOwnBattleBlock() override { calls.push_back("block"); }
    void RestorePendingCursorItem() override {}
    void StopOwnWalkUnlessFollower() override { calls.push_back("stop walk"); }
    void StoreKindAndType(uint16_t k, uint8_t t) override { calls.push_back("store " + std::to_string(k) + "/" + std::to_string(t)); }
    // The handler's question about the first flag; tests set firstFlag to choose the answer.
    bool WarSceneFlagKept() override { return firstFlag; }
    void SetWarSceneFlag(bool on) override { secondFlag = on; calls.push_back("flag"); }
    void ClearControlBarSlots(int32_t) override { calls.push_back("slots"); }
    void ShowWarScreen() override { calls.push_back("war"); }
    void StartBattleWeather() override { calls.push_back("weather"); }
    void ShipLeavesAnchor() override { calls.push_back("anchor"); }
    void ShowShipBattleCursor() override { calls.push_back("cursor"); }
    void CloseWindowsForFight() override { calls.push_back("close windows"); }
    void EndCoupleAction() override { calls.push_back("couple"); }
    void CloseArtWindows() override { calls.push_back("close art"); }
    void EnterFightMode() override { calls.push_back("fight mode"); }
    void StartFight(bool player, const int64_t (&v)[11]) override {
        // calls grows over several sends, while values holds only the latest fight's eleven
        // arguments.
        calls.push_back(player ? "player fight" : "fight");
        values.assign(std::begin(v), std::end(v));
    }
    void MarkBattleStarted() override { calls.push_back("started"); }
    void ShowMovingPicture() override { calls.push_back("picture"); }
    std::vector<std::string> calls;
    std::vector<int64_t> values;
    bool firstFlag = false;
    bool secondFlag = false;
};

// Builds a complete 24-byte header, little-endian: 2 + 4 + 6 + 4 + 4 + 2 + 2. The fixed bytes 11
// to 14 are all different, so a swapped argument shows up in the fight's values.
ByteString Start(uint8_t t, int32_t q, uint8_t f = 0, uint16_t w = 0) {
    ByteString p;
    auto put = [&](uint64_t v, int n) {
        for (int i = 0; i < n; ++i) p.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put(7, 2);       // kind
    put(1000, 4);    // A
    // f lands at byte 6 and t at byte 9, counted from 0.
    p += {static_cast<char>(f), 11, 12, static_cast<char>(t), 13, 14};
    put(static_cast<uint32_t>(q), 4);
    put(500, 4);     // R
    put(w, 2);
    put(9, 2);       // X
    return p;
}

class BattleStartTest : public ::testing::Test {
protected:
    BattleStartTest() { SetBattleWork(&work); }
    // Runs before the members are destroyed, so the global never points at a dead recorder.
    ~BattleStartTest() override { SetBattleWork(nullptr); }
    void Send(uint8_t code, const ByteString& p) { client.Context().Messages().Dispatch(client.Context(), code, p); }
    TestClient client;
    RecordingBattle work;
};

TEST_F(BattleStartTest, SecondFlagOnlyForItsTypesAndValues) {
    struct Case {
        uint8_t t;
        int32_t q;
        bool flag;
    };
    // For type 3 the flag follows q, from 5609 to 5708 with both ends included. Type 4 stays off
    // even with q inside that range, and types 5, 15 and 19 turn it on with q far outside it.
    for (const Case& c : {Case{3, 5609, true}, Case{3, 5708, true}, Case{3, 5608, false}, Case{3, 5709, false},
                          Case{5, 0, true}, Case{15, 1, true}, Case{19, 2, true}, Case{4, 5650, false}}) {
        // Starts from the opposite value, so a start that never sets the flag fails, also where
        // false is expected.
        work.secondFlag = !c.flag;
        Send(209, Start(c.t, c.q));
        EXPECT_EQ(work.secondFlag, c.flag) << static_cast<int>(c.t) << " " << c.q;
    }
    // With the first flag set the second one is left alone.
    work.firstFlag = true;
    // The loop above recorded "flag" entries of its own, which would spoil the count.
    work.calls.clear();
    Send(209, Start(5, 0));
    EXPECT_EQ(std::count(work.calls.begin(), work.calls.end(), "flag"), 0);
}

TEST_F(BattleStartTest, TheFightTakesFAsAFlagOrRaw) {
    Send(209, Start(4, 77, 200, 0));
    // With W = 0, F arrives as a flag: 200 becomes 1 in second place, and the last value is 0.
    EXPECT_EQ(work.values, (std::vector<int64_t>{1000, 1, 11, 12, 4, 13, 14, 77, 500, 9, 0}));
    Send(209, Start(4, 77, 200, 3));
    // With W = 3 the order changes: W and R come third and fourth, F stays raw as 200, and X (9)
    // is not passed at all.
    EXPECT_EQ(work.values, (std::vector<int64_t>{1000, 0, 3, 500, 11, 200, 77, 4, 13, 14, 12}));
    EXPECT_EQ(work.calls.back(), "started");
}

TEST_F(BattleStartTest, AShortHeaderDoesNothingAtAll) {
    const uint64_t dropped = client.Context().Messages().DroppedRecords();
    // 23 bytes is one short of the full header. Each of the four sends must add one dropped record
    // and run no step.
    for (size_t n : {0, 1, 20, 23}) Send(209, Start(8, 0).substr(0, n));
    EXPECT_TRUE(work.calls.empty());
    EXPECT_EQ(client.Context().Messages().DroppedRecords(), dropped + 4);
    // Bytes after the header are accepted: 24 + 5 still starts the fight.
    Send(209, Start(8, 0) + "extra");
    // The comparison is exact, so it also proves that type 8 with W = 0 runs no "slots", "war",
    // "weather" or "picture" step.
    EXPECT_EQ(work.calls, (std::vector<std::string>{"stop work", "block", "stop walk", "store 7/8", "flag", "cursor",
                                                    "close windows", "couple", "anchor", "close art", "fight mode",
                                                    "fight", "started"}));
}

// The battle's weather (kind 1, density 3) replaces the map's, and the scene keeps the
// option to restore afterwards: 1 when it was on, 2 when off.
TEST(BattleWeatherTest, TheBattleSnowsAndTheSceneKeepsTheOptionToRestore) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
    // Begins with no weather, so on the first pass the manager must come from the call itself; the
    // second pass starts with the one left by the first.
    ScopedGlobal<std::unique_ptr<TB_WeatherManager>> weather{SceneWeather(), nullptr};
    for (const bool on : {true, false}) {
        scene.WeatherOn = on;
        // Cleared on each pass, so that a value left from the pass before cannot satisfy the
        // check.
        scene.WeatherRestore = 0;
        // Uses the base class, not the recorder, so the real weather step runs.
        BattleStartWork().StartBattleWeather();
        EXPECT_EQ(scene.WeatherRestore, on ? 1 : 2);
        ASSERT_NE(SceneWeather(), nullptr);
        EXPECT_EQ(SceneWeather()->WeatherKind, 1);
        EXPECT_FALSE(SceneWeather()->Elements.empty());
    }
}

}  // namespace
}  // namespace qc::test
