// The gear refused in the contest scenes and the automatic use of the training pills from
// the shortcut bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/game_set.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/qo_role.h"
#include "world/special_gear.h"
#include "world/training_pills.h"

namespace qc::test {
namespace {

TEST(SpecialSceneGear, ListedRangesAndTheGlowingGearAreRefused) {
    struct Case {
        int32_t id;
        bool refused;
    };
    for (const Case& c : {Case{11023, true}, Case{11022, false}, Case{11068, true}, Case{11077, true},
                          Case{11078, false}, Case{20048, true}, Case{20047, false}, Case{27125, true},
                          Case{27126, false}, Case{12020, true}, Case{18137, true}, Case{12847, true},
                          Case{14830, true}, Case{0, false}, Case{-1, false}}) {
        EXPECT_EQ(IsSpecialSceneGear(c.id), c.refused) << c.id;
    }
    // The table's empty places are no gear.
    EXPECT_EQ(GlowGearTable()[0][15], 0);
    EXPECT_FALSE(IsGlowGear(0));
    EXPECT_TRUE(IsGlowGear(18838));
}

class TrainingPillTest : public ::testing::Test {
protected:
    TrainingPillTest() { client_.Context().messageLog.Set(&notes_); }
    ~TrainingPillTest() override { client_.Context().messageLog.Set(nullptr); }
    void OnBar(int page, int place, uint16_t id, uint16_t variant, uint8_t durability) {
        set_.ShortcutBar[static_cast<size_t>(page - 1)][static_cast<size_t>(place)] =
            Tqo_GameSet::ShortcutPlace{id, variant, durability, 1, 0, 0, static_cast<uint8_t>(page)};
    }
    // The item uses sent: id, variant, durability and count.
    std::vector<std::string> Uses() {
        std::vector<std::string> out;
        for (const ByteString& m : sent_.Drain()) {
            if (m.empty() || static_cast<uint8_t>(m[0]) != 11) continue;
            const auto b = [&m](size_t i) { return static_cast<uint8_t>(m[i]); };
            out.push_back(std::to_string(b(1) | b(2) << 8) + "/" + std::to_string(b(3) | b(4) << 8) + "/" +
                          std::to_string(b(5)) + "x" + std::to_string(b(6)));
        }
        return out;
    }

    TestClient client_;
    SentCapture sent_;
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    Tqo_GameSet set_;
    ScopedGlobal<Tqo_GameSet*> setScope_{GameSet(), &set_};
};

TEST_F(TrainingPillTest, APillOnAnyPageIsFoundTakenAndTimed) {
    OnBar(1, 0, 28203, 0, 1);  // pill 1 is never taken for pill 2
    OnBar(3, 6, 28204, 2, 9);
    OnBar(3, 7, 28204, 5, 5);
    role_.TrainingPill28204 = 1;
    role_.LoadShortcutPage();
    AutoUseTrainingPill(role_, 2, 1000.5);
    EXPECT_EQ(Uses(), (std::vector<std::string>{"28204/2/9x1"}));
    EXPECT_EQ(set_.CurrentBarPage, 3);
    EXPECT_EQ(role_.QuickSlots[6].ItemId, 0);
    EXPECT_EQ(role_.QuickSlots[7].ItemId, 28204);
    const Tqo_Role::PillTimer& t = role_.PillTimers[2];
    EXPECT_TRUE(t.Active);
    EXPECT_EQ(t.Duration, 7200);
    EXPECT_DOUBLE_EQ(t.Start, 1000.5);
    EXPECT_EQ(role_.TrainingPill28204, 1);
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"「内力练功丹」药效开始"}));
}

TEST_F(TrainingPillTest, NoPillOnTheBarStopsItsAutomaticUse) {
    OnBar(2, 0, 28204, 0, 1);
    role_.TrainingPill28203 = 1;
    role_.LoadShortcutPage();
    AutoUseTrainingPill(role_, 1, 1000.5);
    EXPECT_TRUE(Uses().empty());
    EXPECT_EQ(role_.TrainingPill28203, 0);
    EXPECT_FALSE(role_.PillTimers[1].Active);
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"停止,自动使用「练功丹」"}));
}

}  // namespace
}  // namespace qc::test
