/*
 * Drives a TEffectManager through adding, counting down, condition checks and flag bits, and
 * checks the separate table of condition groups. The fixture supplies a manual clock, a table of
 * three effects, a note form and an online time that tests set directly. Slots run from 1 to 50
 * and remaining times are in milliseconds. A refused online-time condition shows up twice, as a
 * false result and as a note in the form.
 */
#include <gtest/gtest.h>

#include "engine/tables/effect_table.h"
#include "engine/tables/timed_effect.h"
#include "base/errors.h"
#include "base/globals.h"
#include "platform/clock.h"
#include "support/effect_table_writer.h"
#include "windows/qo_noteform.h"

namespace qc {
namespace {

class TimedEffectTest : public ::testing::Test {
protected:
    // Effect 100 needs two hours online, 101 allows at most one, and 102 carries a keyword that is
    // not known.
    TimedEffectTest()
        : scoped_(clock_), table_(EffectTable(), &effects_), notes_(NoteForm(), &noteForm_),
          flags_(RoleEffectFlags(), &flagWord_) {
        clock_.SetMs(10000);
        test::EffectSpec pill;
        pill.id = 100;
        pill.kind = 3;
        pill.lists[0] = "CheckPlayTime:2";
        test::EffectSpec young;
        young.id = 101;
        young.kind = 4;
        young.lists[0] = "CheckPlayTimeLowTo:1;AddMaxLife:5";
        test::EffectSpec bogus;
        bogus.id = 102;
        bogus.lists[0] = "AddMaxLife:5;Bogus:1";
        effects_.LoadFromBytes(test::BuildEffectTable({pill, young, bogus}));
    }

    platform::ManualClock clock_;
    platform::ScopedClock scoped_;
    TEffectTBManager effects_;
    Tqo_NoteForm noteForm_;
    ScopedGlobal<TEffectTBManager*> table_;
    ScopedGlobal<Tqo_NoteForm*> notes_;
    // The online time the server reports is onlineTime_.
    struct Online : OnlineTimeLinks {
        int32_t value = 0;
        int32_t OnlineTime() override { return value; }
    } online_;
    // Refers to online_.value, so setting it changes what the installed OnlineTime() returns.
    int32_t& onlineTime_ = online_.value;
    ScopedLinks<OnlineTimeLinks> onlineScope_{OnlineTimeSlot(), online_};
    uint32_t flagWord_ = 0;
    ScopedGlobal<uint32_t*> flags_;
    TEffectManager m_;
};

TEST_F(TimedEffectTest, AddReusesSlotsAndKeepsTheCount) {
    EXPECT_EQ(m_.Add(0, 0, 1000, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(m_.Add(100, 1, 5000, 0, 0, 1, 2, 3), 1);
    EXPECT_EQ(m_.Add(555, 0, 5000, 0, 0, 0, 0, 0), 2);  // unknown to the table: kept without a record
    EXPECT_EQ(m_.GetSlot(2)->GetEffectRecord(), nullptr);
    EXPECT_EQ(m_.Add(100, 2, 9000, 0, 0, 4, 5, 6), 1);  // the same id replaces its slot
    EXPECT_EQ(m_.GetSlot(1)->State().Param1, 4);
    EXPECT_TRUE(m_.Remove(100));
    EXPECT_FALSE(m_.Remove(100));
    // Removing slot 1 leaves a hole and the count stays 2, so it is not the number of live
    // effects.
    EXPECT_EQ(m_.GetCount(), 2);
    EXPECT_EQ(m_.Add(101, 0, 1000, 0, 0, 0, 0, 0), 1);  // fills the freed slot
    EXPECT_EQ(m_.FindByKind(4), m_.GetSlot(1));
    EXPECT_EQ(m_.FindByKind(0), nullptr);
    EXPECT_EQ(m_.GetSlot(0), nullptr);
    EXPECT_EQ(m_.GetSlot(51), nullptr);
    // 48 new ids join 101 and 555, which fills all 50 slots.
    for (int32_t id = 1000; id < 1048; ++id) EXPECT_GT(m_.Add(id, 0, 1000, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(m_.GetCount(), 50);
    EXPECT_EQ(m_.Add(2000, 0, 1000, 0, 0, 0, 0, 0), 0);  // full
}

TEST_F(TimedEffectTest, CountdownTakesOneSecondPerSecond) {
    m_.Add(100, 0, 1500, 0, 0, 0, 0, 0);
    m_.Add(101, 0, 10000, 0, 0, 0, 0, 0);
    m_.Remove(100);
    m_.Add(102, 0, 1500, 0, 0, 0, 0, 0);  // back in slot 1
    m_.Tick();                            // the first call counts down at once
    EXPECT_EQ(m_.GetSlot(1)->State().RemainingMs, 500);
    EXPECT_EQ(m_.GetSlot(2)->State().RemainingMs, 9000);
    clock_.AdvanceMs(999);
    m_.Tick();
    EXPECT_EQ(m_.GetSlot(2)->State().RemainingMs, 9000);
    // 999 + 1 ms complete the second: 500 - 1000 falls below 0, so slot 1 is emptied, while slot 2
    // goes from 9000 to 8000.
    clock_.AdvanceMs(1);
    m_.Tick();
    EXPECT_EQ(m_.GetSlot(1)->GetEffectId(), 0);  // ran out at the second countdown
    EXPECT_EQ(m_.GetSlot(2)->State().RemainingMs, 8000);
    // However long the pause, one countdown takes one second.
    clock_.AdvanceMs(60000);
    m_.Tick();
    EXPECT_EQ(m_.GetSlot(2)->State().RemainingMs, 7000);
}

TEST_F(TimedEffectTest, OnlineTimeConditions) {
    const EffectRd* pill = effects_.FindEffect(100);
    // One hour is 48 units of online time, so two hours need 96: 95 is refused and 96 is just
    // enough.
    onlineTime_ = 95;
    EXPECT_FALSE(m_.CheckConditions(pill));
    ASSERT_EQ(noteForm_.Notes.size(), 1u);
    EXPECT_EQ(noteForm_.Notes[0].text, ByteString("上线时间不足，需要2小时"));
    onlineTime_ = 96;
    EXPECT_TRUE(m_.CheckConditions(pill));

    const EffectRd* young = effects_.FindEffect(101);
    EXPECT_FALSE(m_.CheckConditions(young));
    EXPECT_EQ(noteForm_.Notes.back().text, ByteString("上线时间高于1小时,不可使用"));
    // The upper limit includes its own value: 48 is exactly one hour and still passes.
    onlineTime_ = 48;
    EXPECT_TRUE(m_.CheckConditions(young));

    // Effect 101 also lists AddMaxLife and passes, so the refusal here comes from Bogus.
    EXPECT_FALSE(m_.CheckConditions(effects_.FindEffect(102)));  // unknown keyword
    EXPECT_TRUE(m_.CheckConditions(nullptr));
    EXPECT_TRUE(m_.CheckCondition(27, 0));

    m_.ShowConditionMessage(27, 0);
    EXPECT_EQ(noteForm_.Notes.back().text, ByteString("上线时间不足"));
    m_.ShowConditionMessage(28, -1);
    EXPECT_EQ(noteForm_.Notes.back().text, ByteString("上线时间过高"));
    const std::size_t n = noteForm_.Notes.size();
    m_.ShowConditionMessage(5, 3);
    EXPECT_EQ(noteForm_.Notes.size(), n);
    // 50,000,000 hours at 48 units each are 2,400,000,000, more than int32_t can hold, and the
    // call throws rather than wrap.
    EXPECT_THROW(OnlineTimeAtLeast(50000000), IntOverflowError);
}

TEST_F(TimedEffectTest, EffectFlags) {
    TEffectManager::SetEffectFlags(1, 0x80);
    EXPECT_TRUE(TEffectManager::TestEffectFlag(1, 7));
    EXPECT_FALSE(TEffectManager::TestEffectFlag(0, 7));
    EXPECT_FALSE(TEffectManager::TestEffectFlag(1, 6));
    TEffectManager::SetEffectFlags(2, 0);  // bit 0 clear: nothing
    EXPECT_EQ(flagWord_, 0x80u);
    // The word has 32 bits; a bit number past them reads as clear.
    EXPECT_FALSE(TEffectManager::TestEffectFlag(1, 200));
    // With no flag word installed, setting does nothing and testing gives false; neither may
    // follow the pointer.
    ScopedGlobal<uint32_t*> none(RoleEffectFlags(), nullptr);
    TEffectManager::SetEffectFlags(1, 1);
    EXPECT_FALSE(TEffectManager::TestEffectFlag(1, 7));
}

TEST_F(TimedEffectTest, RecoverConditionGroups) {
    TEffectSpecial_RecoverConditionManager r;
    EXPECT_EQ(r.FindCondition(1, 26), nullptr);  // empty table
    r.Fill();
    ASSERT_NE(r.FindCondition(1, 26), nullptr);
    EXPECT_EQ(r.FindCondition(1, 26)->Group, 1);
    EXPECT_EQ(r.FindCondition(2, 5), nullptr);
    // Code 0 asks for the group itself, whatever codes it holds.
    ASSERT_NE(r.FindCondition(3, 0), nullptr);
    EXPECT_EQ(r.FindCondition(3, 0)->CodeCount(), 6);
    EXPECT_EQ(r.FindCondition(0, 5), nullptr);
    r.AddCondition(1, 5);  // already there
    EXPECT_EQ(r.FindCondition(1, 0)->CodeCount(), 8);
    // Group 0 is ignored without an error, whereas 65536, one past the 16-bit range, throws.
    r.AddCondition(0, 5);
    EXPECT_EQ(r.Entries().size(), 3u);
    EXPECT_THROW(r.AddCondition(65536, 1), RangeError);
}

}  // namespace
}  // namespace qc
