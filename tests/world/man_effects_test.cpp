// Character effects: timed hit and title effects, the flight range and jump, the flight
// ring, and the heart and couple flights.
#include <gtest/gtest.h>

#include "engine/picture/plain_pic.h"
#include "net/out_message.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "world/outgoing_world_link.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Adds nothing to the shared world fixture but a suite name, which the flight jump fixture further
// down derives from.
class ManEffectsTest : public WorldTest {};

TEST_F(ManEffectsTest, SecondHitEffectARestartsAndKeepsOtherBits) {
    Tqo_Man& man = MakeMan(7, 1, 400, 300);
    const struct {
        int32_t variant, value, frameTime;
    } cases[] = {{1, 125, 250}, {2, 100, 180}};
    for (const auto& c : cases) {
        men->EffectVariant = c.variant;
        // Bits 2 and 4 stand for other running effects. Setting the whole field anew also drops
        // bit 1 from the round before, so each variant begins with its effect off.
        man.EffectBits = 4 | 2;
        men->StartHitEffectA(men->IndexOfId(7));
        // Frame 9 and a clock moved on by 3,000 ms make the two starts tell apart: a second start
        // that was ignored would leave the old frame and start time.
        man.EffectFrame = 9;
        At(now + 3000);
        men->StartHitEffectA(men->IndexOfId(7));
        EXPECT_EQ(man.EffectBits, 1 | 2 | 4);
        EXPECT_EQ(man.EffectFrame, 0);
        EXPECT_EQ(man.EffectStart, now);
        EXPECT_EQ(man.EffectLength, 15000);
        EXPECT_EQ(man.EffectKind, c.variant);
        EXPECT_EQ(man.EffectValue, c.value);
        EXPECT_EQ(man.EffectFrameTime, c.frameTime);
    }
    // Hit effect B keeps the old further value and frame time for kinds outside 1-4.
    men->EffectVariant = 7;
    // The 180 expected here is left over from variant 2, the last case of the loop, so reordering
    // the cases would change it. Bit 16 joins the 1, 2 and 4 already set.
    men->StartHitEffectB(men->IndexOfId(7));
    EXPECT_EQ(man.EffectBits, 1 | 2 | 4 | 16);
    EXPECT_EQ(man.EffectLength, 10000);
    EXPECT_EQ(man.EffectFrameTime, 180);
    men->StartHitEffectB(-1);  // no character: nothing
}

TEST_F(ManEffectsTest, TitleEffectFollowsTheDirectoryMarks) {
    Tqo_Man& man = MakeMan(7, 1, 400, 300);
    // This test makes no character 99, so the list also covers an id that has a mark but nobody to
    // show it on.
    players->MarkTitled({7, 99});
    EXPECT_EQ(man.EffectBits & 4, 4);
    EXPECT_EQ(man.EffectFrameTime, 180);
    players->UnmarkTitled({7});
    EXPECT_EQ(man.EffectBits & 4, 0);
}

TEST_F(ManEffectsTest, FlightRangeTable) {
    // The rows sit on both sides of the level limits: kind 0 gives nothing at 30, 2 at 31, still 9
    // at 600 and nothing again at 601. Kinds 6 and -1 lie outside the table and give 0.
    const struct {
        int32_t kind, level, range;
    } cases[] = {{0, 30, 0}, {0, 31, 2}, {0, 600, 9}, {0, 601, 0}, {1, 25, 0}, {1, 191, 10},
                 {2, 1, 2},  {2, 181, 13}, {3, 176, 16}, {4, 161, 18}, {5, 99, 13}, {5, 100, 15}, {6, 100, 0}, {-1, 50, 0}};
    for (const auto& c : cases) EXPECT_EQ(Tqo_ManManager::FlightRangeFor(c.kind, c.level), c.range) << c.kind << " " << c.level;
}

// Gives the same kind for whatever art id is asked, so the test chooses the table row without any
// art data.
struct FixedKinds final : FlightArtKinds {
    int32_t kind = 0;
    int32_t ArtKind(int32_t) override { return kind; }
};

TEST_F(ManEffectsTest, KindZeroArtAtLevelThirtyGivesNoRangeAndTheNote) {
    Tqo_Role role;
    Tqo_Role* savedRole = OwnRole();
    // OwnRole() hands out the global pointer by reference, so this assignment makes the flight
    // code read the local role. The kind source below is swapped in the same way.
    OwnRole() = &role;
    FixedKinds kinds;
    FlightArtKinds* savedKinds = FlightArtKindSource();
    FlightArtKindSource() = &kinds;
    NoteRecorder notes;
    context.messageLog.Set(&notes);
    // The equipped id and the learned entry must both be 1301 for the level to be found. Kind 0 at
    // level 30 is the last level without a range in the table above.
    role.EquippedArts[7] = 1301;
    role.MartialArts[0].ArtId = 1301;
    role.MartialArts[0].Level = 30;
    role.MartialArtCount = 1;
    MakeOwn(1, 1, 160, 160);
    men->FlightMode = 1;
    Tqo_PlainPic target;
    target.SetSize(800, 600);
    men->DrawFlightRange(0, 0, target);
    EXPECT_EQ(men->FlightRange, 0);
    EXPECT_EQ(men->FlightMode, 0);
    ASSERT_EQ(notes.notes.size(), 1u);
    EXPECT_EQ(notes.notes[0], ByteString("轻功等级不足"));
    // Level 31 of the same kind reaches 2 cells; the drawn range is twice that.
    role.MartialArts[0].Level = 31;
    // The refused call switched the mode off, so it has to be set again before the range is worked
    // out anew.
    men->FlightMode = 1;
    men->DrawFlightRange(0, 0, target);
    EXPECT_EQ(men->FlightRange, 4);
    // The worn flight items come before the art: 45307 in slot 3 (twice its 6), 26099 in
    // slot 9 (10).
    const struct {
        int slot;
        uint16_t item;
        int range;
    } items[] = {{3, 45307, 12}, {9, 26099, 10}};
    for (const auto& c : items) {
        role.EquipSlots = {};
        // 45307 is too large for int16_t and is stored as -20229, so the lookup has to read the
        // slot back as unsigned to match it. 26099 fits unchanged.
        role.EquipSlots[static_cast<std::size_t>(c.slot)].ItemId = static_cast<int16_t>(c.item);
        men->FlightMode = 1;
        // A range other than 0 is drawn as it stands, as the next test does with 3, so the last
        // round's value must go before a new one is worked out.
        men->FlightRange = 0;
        men->DrawFlightRange(0, 0, target);
        EXPECT_EQ(men->FlightRange, c.range) << c.item;
    }
    FlightArtKindSource() = savedKinds;
    OwnRole() = savedRole;
}

TEST_F(ManEffectsTest, RangeThreeTintsTheTwentyFourFreeCellsAround) {
    // The offsets 5 and 9 lie inside a 16-pixel cell, so the position (165, 169) still counts as
    // cell (10, 10).
    MakeOwn(1, 1, 10 * 16 + 5, 10 * 16 + 9);
    scene.blocked.insert({11, 10});
    men->FlightMode = 1;
    men->FlightRange = 3;
    Tqo_PlainPic target;
    target.SetSize(800, 600);
    men->DrawFlightRange(0, 0, target);
    int32_t tinted = 0;
    // Distance is the sum of the column and row steps, which gives 4 + 8 + 12 = 24 cells for 1 to
    // 3. The blocked one leaves 23, each 16 by 16 pixels. All lie well inside the picture, so
    // clipping can't lower the count.
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x) tinted += target.PixelAt(x, y) == 0x0208;
    EXPECT_EQ(tinted, 23 * 256) << "24 cells with 0 < d <= 3, one of them blocked";
    EXPECT_EQ(target.PixelAt(10 * 16, 10 * 16), 0) << "not the own cell";
    EXPECT_EQ(target.PixelAt(13 * 16, 10 * 16), 0x0208);
    EXPECT_EQ(target.PixelAt(13 * 16, 11 * 16), 0) << "distance 4";
}

class FlightJumpTest : public ManEffectsTest {
protected:
    FlightJumpTest() {
        InstallOutgoingWorld();
        MakeOwn(1, 1, 160, 162);  // cell (10, 10)
        // Two cells from the character and so within range 3: a click there can be refused only
        // because the cell is blocked.
        scene.blocked.insert({12, 10});
    }
    ~FlightJumpTest() override { SetOutgoingWorld(nullptr); }
    SentCapture sent;
};

TEST_F(FlightJumpTest, OwnOrBlockedCellSendsNothingAndKeepsTheRange) {
    // 170 / 16 is 10 both ways, the own cell; (195, 163) falls in the blocked cell (12, 10).
    const struct {
        int32_t x, y;
    } clicks[] = {{170, 170}, {12 * 16 + 3, 10 * 16 + 3}};
    for (const auto& c : clicks) {
        men->FlightMode = 1;
        men->FlightRange = 3;
        men->FlightJump(c.x, c.y);
        // A refused click still leaves flight mode, but keeps the range, unlike a click that is
        // too far away.
        EXPECT_EQ(men->FlightMode, 0);
        EXPECT_EQ(men->FlightRange, 3);
        EXPECT_TRUE(sent.Drain().empty());
    }
}

TEST_F(FlightJumpTest, JumpWithinTheRangeSendsTheFourPoints) {
    men->FlightMode = 1;
    men->FlightRange = 3;
    men->FlightJump(13 * 16 + 2, 10 * 16 + 4);  // distance 3
    EXPECT_EQ(men->FlightRange, 0);
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    // After the two leading bytes come four 16-bit numbers, low byte first: 160, 162, 210 and 164.
    // They are the own position and the clicked point in pixels, not cells. The length is given
    // because the text holds zero bytes.
    const ByteString want("\x9F\x07\xA0\x00\xA2\x00\xD2\x00\xA4\x00", 10);
    // Only the tail is compared, so whatever stands before the body in the message is left open.
    EXPECT_EQ(out[0].substr(out[0].size() - want.size()), want);
    // Too far: nothing sent, the range is still used up.
    men->FlightMode = 1;
    men->FlightRange = 3;
    men->FlightJump(14 * 16, 10 * 16);
    EXPECT_EQ(men->FlightRange, 0);
    EXPECT_TRUE(sent.Drain().empty());
}

TEST(ManEffectsRing, MatchesTheReferenceRounding) {
    // Computed with Python's round (ties to even) and int() truncation.
    const struct {
        int32_t cx, cy, r;
        std::array<std::array<int32_t, 2>, 8> points;
    } cases[] = {
        {470, 300, 30, {{{470, 285}, {449, 289}, {440, 300}, {449, 310}, {470, 315}, {491, 310}, {500, 300}, {491, 289}}}},
        {1000, 777, 30, {{{1000, 762}, {979, 766}, {970, 777}, {979, 787}, {1000, 792}, {1021, 787}, {1030, 777}, {1021, 766}}}},
        {35, 21, 30, {{{35, 6}, {14, 10}, {5, 21}, {14, 31}, {35, 36}, {56, 31}, {65, 21}, {56, 10}}}},
        {200, 101, 17, {{{200, 92}, {188, 95}, {183, 101}, {188, 107}, {200, 109}, {212, 107}, {217, 101}, {212, 95}}}},
    };
    for (const auto& c : cases) {
        // The ring is half as high as it is wide: radius 30 gives 30 pixels sideways but 15 up and
        // down. Point 0 is the top, 2 the left, 4 the bottom and 6 the right, so the order runs
        // counter-clockwise on the screen.
        const auto ring = Tqo_ManManager::ComputeRing(c.cx, c.cy, c.r);
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(ring[i].X, c.points[i][0]) << c.cx << " point " << i;
            EXPECT_EQ(ring[i].Y, c.points[i][1]) << c.cx << " point " << i;
        }
    }
    // With centre 10 and radius 30 the left point would fall at -20, and the call throws instead
    // of returning a ring.
    EXPECT_THROW(Tqo_ManManager::ComputeRing(10, 300, 30), RangeError);
}

TEST_F(ManEffectsTest, HeartFlightStartsOnTheCharacterAndCoupleFlightTakesTheShorterLength) {
    Tqo_Man& a = MakeMan(7, 1, 500, 300);
    Tqo_Man& b = MakeMan(8, 1, 620, 340);
    // The ring is laid so that its right point, 6, falls on the character. The flight thus begins
    // without a jump and heads for point 7.
    men->StartFlight(men->IndexOfId(7));
    EXPECT_EQ(a.EffectBits & 2, 2);
    EXPECT_EQ(a.RingPoints[6].X, 500);
    EXPECT_EQ(a.RingPoints[6].Y, 300);
    EXPECT_EQ(a.X, 500);
    EXPECT_EQ(a.TargetX, a.RingPoints[7].X);
    EXPECT_EQ(a.Motion, 6);
    EXPECT_EQ(a.RingIndex, 7);
    EXPECT_EQ(a.FlightPhase, 1);
    EXPECT_EQ(a.FlightSeconds, 10000);
    // B joins A (named second or first: the flier leads).
    a.FlightSeconds = 40;
    // Character 8 is moved from (620, 340) to point 6 of its partner's ring and starts at index 3,
    // half a ring from 7. The partner's 40 is shorter than a fresh 10,000 and so holds for both.
    men->StartCoupleFlight(8, 7);
    EXPECT_EQ(b.EffectBits & 2, 2);
    EXPECT_EQ(b.X, a.RingPoints[6].X);
    EXPECT_EQ(b.Y, a.RingPoints[6].Y);
    EXPECT_EQ(b.RingIndex, 3);
    EXPECT_EQ(b.FlightPhase, 0);
    EXPECT_EQ(b.Direction, 7);
    EXPECT_EQ(a.FlightSeconds, 40);
    EXPECT_EQ(b.FlightSeconds, 40);
    EXPECT_EQ(a.FlightCouple, 1);
    EXPECT_EQ(b.FlightCouple, 1);
    // Both flying: a second start changes nothing.
    b.RingIndex = 5;
    men->StartCoupleFlight(7, 8);
    EXPECT_EQ(b.RingIndex, 5);
    // Ending: both descend by their height and stay fliers until they land.
    a.FlightHeight = 30;
    men->EndCoupleFlight(7, 8);
    EXPECT_EQ(a.FlightDescending, 1);
    EXPECT_EQ(a.FlightSpeed, 101);
    EXPECT_EQ(a.TargetY, a.Y + 30);
    EXPECT_EQ(b.FlightDescending, 1);
    EXPECT_EQ(a.EffectBits & 2, 2);
    // One of them no longer flying: the other stops at once.
    a.ClearFlight();
    men->EndCoupleFlight(7, 8);
    EXPECT_EQ(b.EffectBits & 2, 0);
    EXPECT_EQ(b.FlightCouple, 0);
}

}  // namespace
}  // namespace qc::test
