/*
 * Checks that a LinksSlot answers through a default object until another is installed, and that a
 * scope puts back what it replaced.
 */
#include <gtest/gtest.h>

#include "base/links.h"

namespace qc {
namespace {

struct SlotAnswer {
    virtual ~SlotAnswer() = default;
    virtual int Value() { return 0; }
};

struct SevenAnswer : SlotAnswer {
    int Value() override { return 7; }
};

TEST(LinksSlotTest, InstallsReplacesAndGivesBackTheDefaults) {
    LinksSlot<SlotAnswer> slot;
    EXPECT_FALSE(slot.Installed());
    EXPECT_EQ(slot.Get().Value(), 0);
    SevenAnswer seven, other;
    // Set returns the pointer it replaces, and null stands for the defaults.
    EXPECT_EQ(slot.Set(&seven), nullptr);  // the defaults were in use
    EXPECT_TRUE(slot.Installed());
    EXPECT_EQ(slot.Get().Value(), 7);
    {
        ScopedLinks<SlotAnswer> scope(slot, other);
        EXPECT_EQ(&slot.Get(), &other);
    }
    EXPECT_EQ(&slot.Get(), &seven);  // the scope gave back what it replaced
    // Setting null uninstalls, so Get answers with the defaults again.
    EXPECT_EQ(slot.Set(nullptr), &seven);
    EXPECT_FALSE(slot.Installed());
    EXPECT_EQ(slot.Get().Value(), 0);
}

}  // namespace
}  // namespace qc
