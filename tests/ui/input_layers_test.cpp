// The input layer stack and the cursor action table: the order of the layers is their
// rank whatever the order they were pushed in, popping brings back what was below, and a
// cursor number runs its registered action or logs that it is not built.
#include "support/fake_cursor_services.h"
#include "ui/input_layers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "base/not_built.h"
#include "support/log_lines.h"
#include "ui/cursor_actions.h"
#include "ui/qo_cursor.h"
#include "ui/qo_element.h"

namespace qc::test {
namespace {

// A layer that notes each walk it is asked about and takes it when told to.
class WalkNamingLayer : public InputLayer {
public:
    WalkNamingLayer(std::string name, std::vector<std::string>& asked) : name_(std::move(name)), asked_(asked) {}
    bool Walk(uint32_t, int32_t, int32_t) override {
        asked_.push_back(name_);
        return takes;
    }
    bool takes = false;

private:
    std::string name_;
    std::vector<std::string>& asked_;
};

constexpr std::array<InputRank, kInputRankCount> kLayerRanks = {
    InputRank::GameWindows, InputRank::Map,      InputRank::Characters,    InputRank::WorldObjects,
    InputRank::MapFeatures, InputRank::ItemObjects, InputRank::Carts,      InputRank::MiniGame,
    InputRank::LightBuilding, InputRank::Housing, InputRank::Ship,         InputRank::Battle,
};
const std::vector<std::string> kLayersTopDown = {"battle", "ship", "housing", "light building", "mini-game", "carts", "item objects",
                                                 "map features", "world objects", "characters", "map", "windows"};

TEST(InputLayerStack, LayersAreAskedByRankWhateverThePushOrder) {
    std::vector<std::string> asked;
    WalkNamingLayer windows("windows", asked), map("map", asked), characters("characters", asked),
        objects("world objects", asked), features("map features", asked), items("item objects", asked), carts("carts", asked),
        game("mini-game", asked), light("light building", asked), housing("housing", asked), ship("ship", asked),
        battle("battle", asked);
    std::array<InputLayer*, kInputRankCount> layers = {&windows, &map,   &characters, &objects, &features, &items,
                                                       &carts,   &game,  &light,      &housing, &ship,     &battle};
    // Push orders: bottom up, top down, and the order the program happens to use.
    const std::vector<std::array<int, kInputRankCount>> orders = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                                                                  {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
                                                                  {1, 6, 10, 3, 11, 9, 7, 5, 0, 4, 8, 2}};
    for (const auto& order : orders) {
        InputLayerStack stack;
        for (int i : order) stack.Push(kLayerRanks[i], *layers[i]);
        asked.clear();
        EXPECT_FALSE(stack.Take(&InputLayer::Walk, 0u, 1, 2));
        EXPECT_EQ(asked, kLayersTopDown) << order[0];
        // The first layer that takes the event ends its way down.
        housing.takes = true;
        asked.clear();
        EXPECT_TRUE(stack.Take(&InputLayer::Walk, 0u, 1, 2));
        EXPECT_EQ(asked, (std::vector<std::string>{"battle", "ship", "housing"})) << order[0];
        housing.takes = false;
    }
}

TEST(InputLayerStack, PopBringsBackTheLayerBelowAndPushingTwiceDoesNotStack) {
    std::vector<std::string> asked;
    WalkNamingLayer sea("sea", asked), harbour("harbour", asked), map("map", asked);
    InputLayerStack stack;
    stack.Push(InputRank::Map, map);
    stack.Push(InputRank::Ship, sea);
    stack.Push(InputRank::Ship, harbour);
    stack.Push(InputRank::Ship, harbour);  // an owner installing itself again
    struct Step {
        InputLayer* pop;
        std::vector<std::string> asked;
    };
    for (const Step& s : {Step{nullptr, {"harbour", "map"}}, Step{&harbour, {"sea", "map"}}, Step{&harbour, {"sea", "map"}},
                          Step{&sea, {"map"}}}) {
        if (s.pop != nullptr) stack.Pop(InputRank::Ship, *s.pop);
        asked.clear();
        stack.Take(&InputLayer::Walk, 0u, 0, 0);
        EXPECT_EQ(asked, s.asked);
    }
    EXPECT_EQ(stack.Top(InputRank::Ship), nullptr);
}

TEST(InputLayerStack, QuestionsAreAnsweredByAnyLayerAndTheKeyWindowByTheHighest) {
    struct AnsweringLayer : InputLayer {
        bool battle = false;
        Tqo_GrBasic* window = nullptr;
        bool InBattle() const override { return battle; }
        Tqo_GrBasic* KeyWindow() const override { return window; }
    };
    Tqo_GrBasic low(nullptr), high(nullptr);
    AnsweringLayer map, ship;
    InputLayerStack stack;
    stack.Push(InputRank::Map, map);
    stack.Push(InputRank::Ship, ship);
    EXPECT_FALSE(stack.Any(&InputLayer::InBattle));
    EXPECT_EQ(stack.KeyWindow(), nullptr);
    map.battle = true;
    map.window = &low;
    EXPECT_TRUE(stack.Any(&InputLayer::InBattle));
    EXPECT_EQ(stack.KeyWindow(), &low);
    ship.window = &high;
    EXPECT_EQ(stack.KeyWindow(), &high);
}

// An action that counts what reaches it.
struct CountingCursorAction : CursorAction {
    int picks = 0, cancels = 0, finishes = 0;
    bool keep = false;
    bool Pick(Tqo_Cursor&) override { return ++picks, keep; }
    void PickCancel(Tqo_Cursor&) override { ++cancels; }
    void Finish(Tqo_Cursor&) override { ++finishes; }
};

TEST(CursorActionTable, ARegisteredActionRunsAndAnUnregisteredNumberHasNoWorkOfItsOwn) {
    ResetNotBuiltLog();
    LogLines log;
    CursorActions table;
    CountingCursorAction tool;
    table.Register(20, tool);
    table.Register(20, tool);  // the owner installing itself again
    Tqo_Cursor cursor;
    cursor.Actions = &table;
    FakeCursorServices services;  // what the cursor does to the world is not this test's
    cursor.Services = &services;
    // A pick whose action keeps it leaves the cursor as set; one that does not ends it.
    for (bool keep : {true, false}) {
        tool.keep = keep;
        cursor.SetCursor(20);
        cursor.PickClick(0, 0);
        EXPECT_EQ(cursor.CursorNumber, keep ? 20 : 0);
    }
    cursor.SetCursor(20);
    cursor.FinishAction();
    EXPECT_EQ(tool.picks, 2);
    EXPECT_EQ(tool.finishes, 1);
    EXPECT_EQ(log.Count("not built"), 0);
    // Cursor 77 has no action: the cursor's common steps alone run, and nothing is logged.
    cursor.SetCursor(77);
    cursor.PickClick(0, 0);
    EXPECT_EQ(cursor.CursorNumber, 0);
    cursor.SetCursor(77);
    cursor.PickCancel();
    EXPECT_EQ(cursor.CursorNumber, 0);
    cursor.SetCursor(77);
    cursor.FinishAction();
    EXPECT_EQ(tool.picks, 2);
    EXPECT_EQ(tool.cancels, 0);
    EXPECT_EQ(tool.finishes, 1);
    EXPECT_EQ(log.Count("not built"), 0);
    // Another action for a taken number is refused.
    CountingCursorAction other;
    EXPECT_THROW(table.Register(20, other), GameError);
}

}  // namespace
}  // namespace qc::test
