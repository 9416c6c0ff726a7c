// A clay figure used in a battle, through the installed modules: the battle record keeps
// the figure's id, the equipping rules see it act, and a second figure is refused until
// the battle ends.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "core/event_rule_links.h"
#include "support/note_recorder.h"
#include "windows/clay_figure_link.h"
#include "windows/item_id_families.h"

namespace qc::test {
namespace {

// The events' rules as installed, but with every figure allowed: the figure's own rule
// (inner force, evil aura, weapon) has its tests with the rules.
class FiguresAllowed final : public EventRuleLinks {
public:
    explicit FiguresAllowed(EventRuleLinks& real) : real_(real) {}
    bool IsPaceFreeArt(int32_t moveId) override { return real_.IsPaceFreeArt(moveId); }
    int32_t ArtAnimLength(int32_t moveId, int32_t pace) override { return real_.ArtAnimLength(moveId, pace); }
    bool IsRestrictedItem(uint16_t itemId) override { return real_.IsRestrictedItem(itemId); }
    void CloseQueryPopup(bool battle) override { real_.CloseQueryPopup(battle); }
    void OpenSiegeEntryQuery(int32_t map, uint8_t kind, uint8_t lines) override {
        real_.OpenSiegeEntryQuery(map, kind, lines);
    }
    bool IsInWarScene() override { return real_.IsInWarScene(); }
    bool IsSpecialBattle() override { return real_.IsSpecialBattle(); }
    ByteString CheckBattleArtItem(uint16_t) override { return {}; }

private:
    EventRuleLinks& real_;
};

class ClayFigureBattleTest : public BattleFixture {
protected:
    ClayFigureBattleTest() { client_.Context().messageLog.Set(&notes_); }
    ~ClayFigureBattleTest() override { client_.Context().messageLog.Set(nullptr); }
    bool UseFigure(uint16_t id) {
        role_.ClearBags();
        role_.AppendItem(id, 0, 0);
        return families_.Run(IdFamilyUse{3, 0, id, 0, 0, 0});
    }
    NoteRecorder notes_;
    ItemIdFamilies families_;
    FiguresAllowed rules_{EventRuleSlot().Get()};
    ScopedLinks<EventRuleLinks> rulesHere_{EventRuleSlot(), rules_};
};

TEST_F(ClayFigureBattleTest, TheBattleKeepsTheFigureAndRefusesASecondUntilItEnds) {
    ASSERT_TRUE(ClayFigureSlot().Installed());
    TJq_Fight& f = Enter(1);
    ASSERT_TRUE(client_.Context().Battle().InBattle());
    EXPECT_FALSE(client_.Context().Battle().PuppetActive());

    EXPECT_TRUE(UseFigure(58610));
    EXPECT_EQ(f.ClayDollItem, 58610);
    EXPECT_TRUE(client_.Context().Battle().PuppetActive());
    EXPECT_TRUE(notes_.notes.empty());

    EXPECT_TRUE(UseFigure(58603));
    EXPECT_EQ(f.ClayDollItem, 58610);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"绝学泥偶效用仍在"});

    // A new battle starts without a figure.
    jq_.LeaveFightMode();
    EXPECT_EQ(ClayFigureSlot().Get().ClayFigureValue(), 0);
    notes_.notes.clear();
    Enter(1);
    EXPECT_TRUE(UseFigure(58603));
    EXPECT_TRUE(notes_.notes.empty());
    EXPECT_EQ(jq_.Fight()->ClayDollItem, 58603);
}

}  // namespace
}  // namespace qc::test
