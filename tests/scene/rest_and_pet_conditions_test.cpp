// The refill of the gauges during a timed rest, and the map-event conditions that test
// the own character's pets.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "scene/rest_recovery.h"
#include "scene/rud_event.h"
#include "scene/scene_fixture.h"
#include "ui/qo_cursor.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

TEST(RestRecovery, RefillsByTheShareOfTheRestAndComesBackToTheMaximum) {
    Tqo_Role role;
    role.JingMax = 100;
    role.Jing = 10;
    role.QiMax = 1000;
    role.Qi = 1000;
    role.ShenMax = 65535;
    role.Shen = 65000;
    role.NeiliMax = 50;
    role.Neili = 80;  // above its maximum after a server update
    RecoverDuringRest(role, 5000, 10000, 6000);
    EXPECT_EQ(role.Jing, 20);
    EXPECT_EQ(role.Qi, 1000);
    EXPECT_EQ(role.Shen, 65535);  // 6,553 more would wrap the 16-bit field
    EXPECT_EQ(role.Neili, 50);
    RecoverDuringRest(role, 5000, 10000, 6020);
    EXPECT_EQ(role.Jing, 30);
    // Late in the rest the share passes what is missing: the gauge stops at its maximum.
    RecoverDuringRest(role, 5000, 10000, 14000);
    EXPECT_EQ(role.Jing, 100);
    // The start tick may lie before a wrap of the clock; no duration does nothing.
    role.Jing = 10;
    RecoverDuringRest(role, std::numeric_limits<uint32_t>::max() - 499, 10000, 500);
    EXPECT_EQ(role.Jing, 20);
    RecoverDuringRest(role, 0, 0, 500);
    EXPECT_EQ(role.Jing, 20);
    // Qi takes the frame's share whole: past its maximum for one frame, set back on the next.
    role.Qi = 990;
    RecoverDuringRest(role, 5000, 10000, 6000);
    EXPECT_EQ(role.Qi, 1090);
    RecoverDuringRest(role, 5000, 10000, 6020);
    EXPECT_EQ(role.Qi, 1000);
}

struct RestFrameTest : SceneTest {};

TEST_F(RestFrameTest, TheCursorTimerOfTheRestMatRefillsEachFrame) {
    MakeScene();
    MakeOwn(5, 1000, 200, 200);
    role->JingMax = 100;
    role->Jing = 10;
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> current{GameCursor(), &cursor};
    cursor.CursorNumber = 60;
    SceneCtrl()->CursorTimerOn = true;
    SceneCtrl()->CursorTimerTick = now;
    At(now + 1500);  // a tenth of the mat's 15 s
    SceneCtrl()->RunCursorTimer();
    EXPECT_EQ(role->Jing, 20);
    cursor.CursorNumber = 55;  // another timed action refills nothing
    SceneCtrl()->RunCursorTimer();
    EXPECT_EQ(role->Jing, 20);
}

TEST_F(RestFrameTest, PetConditionsAsATable) {
    MakeScene();
    MakeOwn(5, 1000, 200, 200);
    for (int p = 1; p <= 3; ++p) {
        role->PetPlaces[static_cast<size_t>(p)].InUse = 1;
        role->PetPlaces[static_cast<size_t>(p)].Kind = p == 3 ? 52004 : 52002;
    }
    role->ActivePet = 3;
    role->PetPlaces[3].Tameness = 40;
    role->PetPlaces[3].Health = 1;
    auto cond = [](uint8_t type, int32_t p1, int32_t p2, int32_t p4, std::vector<TItemEntry> attributes = {}) {
        TRud_Condition c;
        c.Type = type;
        c.Param1 = p1;
        c.Param2 = p2;
        c.Param4 = p4;
        c.AttributeList = std::move(attributes);
        return c;
    };
    struct Case {
        const char* what;
        TRud_Condition c;
        bool holds;
    } cases[] = {
        {"20: any active pet", cond(20, 0, 1, 0), true},
        {"20: active kind", cond(20, 0, 52004, 0), true},
        {"20: other kind", cond(20, 0, 52002, 0), false},
        {"22: at least 3 pets", cond(22, 1, 1, 3), true},
        {"22: below 3 pets", cond(22, 2, 1, 3), false},
        {"22: two of a kind", cond(22, 3, 52002, 2), true},
        {"22: not one of a kind", cond(22, 4, 52004, 1), false},
        {"22: code 0", cond(22, 0, 1, 0), false},
        {"23: tameness at least 40, sick", cond(23, 0, 0, 0, {{1, 40}, {9, 1}}), true},
        {"23: one entry fails", cond(23, 0, 0, 0, {{1, 41}, {9, 1}}), false},
        {"24: tameness below 41", cond(24, 0, 0, 0, {{1, 41}}), true},
        {"25: empty list", cond(25, 0, 0, 0), true},
        {"26: not healthy", cond(26, 0, 0, 0, {{9, 0}}), true},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckCondition(c.c), c.holds) << c.what;
    role->ActivePet = 0;
    EXPECT_FALSE(CheckCondition(cond(20, 0, 1, 0)));
    EXPECT_FALSE(CheckCondition(cond(23, 0, 0, 0, {{1, 0}})));
}

}  // namespace
}  // namespace qc::test
