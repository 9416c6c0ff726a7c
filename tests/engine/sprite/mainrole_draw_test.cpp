#include <gtest/gtest.h>

#include <algorithm>

#include "engine/picture/blit16.h"
#include "engine/sprite/composer_fixture.h"
#include "engine/sprite/role_palette.h"
#include "ui/menu_handler.h"

namespace qc {
namespace {

using namespace sprite_test;

int ownerObject;
Tqo_Element* const kOwner = reinterpret_cast<Tqo_Element*>(&ownerObject);

// Figure 1 standing (action 2): a 4 x 4 body and the part MA01; item 100 wears it in
// colour variant 1 ("ma0101"), whose palette record "M1MA01" maps index i to 0x4100 + i.
class RoleDrawTest : public ComposerTest {
protected:
    RoleDrawTest() {
        Add("role/boy01.mrg", "role\\m10000.cp2", PerDirection(kBodyPalette, [](int d) { return BodyFrame(d); }));
        Add("role/boy01.mrg", "role\\m1MA01.cp2", PerDirection({}, PartFrame));
        SetItem(1, 100, "", "ma0101");
    }
    std::array<uint16_t, 3> items{100, 0, 0};
};

TEST_F(RoleDrawTest, BodyWithOneWornPartInTwoDirectionsAndBothScales) {
    auto role = Make();
    struct Case {
        int direction;
        uint16_t body, part10, part20, part30;
    };
    for (const Case c : {Case{0, 0x1001, 0x410A, 0x4114, 0x411E}, Case{3, 0x1004, 0x410D, 0x4117, 0x4121}}) {
        SCOPED_TRACE(c.direction);
        for (int i = 0; i < 48 * 96; ++i) pic.Pixels()[i] = kBackground;
        // Full size: anchor (10, 70) -> Y 14; body at (8, 11), part at (9, 12).
        role->DrawRole(10, 70, kOwner, 1, 2, c.direction, 0, items, pic, 0, false, 0, true, 0, 0);
        EXPECT_EQ(At(8, 11), kBackground);  // the body's transparent corner
        EXPECT_EQ(At(9, 11), c.body);
        EXPECT_EQ(At(11, 14), c.body);
        EXPECT_EQ(At(12, 11), kBackground);
        EXPECT_EQ(At(9, 12), c.part10);
        EXPECT_EQ(At(10, 12), c.body);  // under the part's transparent pixel
        EXPECT_EQ(At(9, 13), c.part20);
        EXPECT_EQ(At(10, 13), c.part30);
        EXPECT_EQ(At(8, 15), kBackground);
        // Three-quarter size: Y 28; body 3 x 3 at (9, 26), part 1 x 1 (its pixel (1, 1)) at (10, 27).
        role->DrawRoleSmall(10, 70, kOwner, 1, 2, c.direction, 0, items, pic, 0, false, 0, true, 0, 0);
        EXPECT_EQ(At(9, 26), c.body);
        EXPECT_EQ(At(11, 28), c.body);
        EXPECT_EQ(At(10, 27), c.part30);
        EXPECT_EQ(At(8, 26), kBackground);
        EXPECT_EQ(At(12, 26), kBackground);
        EXPECT_EQ(At(9, 29), kBackground);
    }
}

TEST_F(RoleDrawTest, HitTestingAndTheFirstItemRewrite) {
    auto role = Make();
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> scoped{MenuHandler(), &handler};
    ScopedGlobal<int32_t> hx{SpriteHitX(), 8}, hy{SpriteHitY(), 11};
    role->DrawRole(10, 70, kOwner, 1, 2, 0, 0, items, pic, 0, false, 0, true, 0, 0);
    EXPECT_EQ(handler.HoverCandidate, nullptr);
    SpriteHitX() = 9;
    role->DrawRole(10, 70, kOwner, 1, 2, 0, 0, items, pic, 0, false, 0, true, 0, 0);
    EXPECT_EQ(handler.HoverCandidate, kOwner);

    std::array<uint16_t, 3> def{0, 0, 0};
    role->DrawRole(10, 70, kOwner, 1, 2, 0, 0, def, pic, 0, false, 0, true, 0, 0);
    EXPECT_EQ(def[0], 65535);  // the default look "MA0101" is drawn and kept
    EXPECT_EQ(At(9, 12), 0x410A);
    for (int i = 0; i < 48 * 96; ++i) pic.Pixels()[i] = kBackground;
    std::array<uint16_t, 3> none{65534, 0, 0};
    role->DrawRole(10, 70, kOwner, 1, 2, 0, 0, none, pic, 0, false, 0, true, 0, 0);
    EXPECT_EQ(none[0], 0);
    EXPECT_EQ(At(9, 12), 0x1001);
    // A frame the direction does not have draws nothing.
    for (int i = 0; i < 48 * 96; ++i) pic.Pixels()[i] = kBackground;
    role->DrawRole(10, 70, kOwner, 1, 2, 0, 1, items, pic, 0, false, 0, true, 0, 0);
    role->DrawRole(10, 70, kOwner, 10, 2, 0, 0, items, pic, 0, false, 0, true, 0, 0);
    EXPECT_EQ(At(9, 11), kBackground);
}

TEST_F(RoleDrawTest, LayerOrderAndFigureLift) {
    Add("role/boy01.mrg", "role\\m1MC01.cp2", PerDirection({}, [](int) { return test::SolidFrame(-1, -2, 2, 2, 40); }));
    Add("role/boy03.mrg", "role\\m30000.cp2", PerDirection(kBodyPalette, [](int d) { return BodyFrame(d); }));
    Add("role/boy03.mrg", "role\\m3MA01.cp2", PerDirection({}, PartFrame));
    Add("role/boy03.mrg", "role\\m3MC01.cp2", PerDirection({}, [](int) { return test::SolidFrame(-1, -2, 2, 2, 40); }));
    SetItem(2, 101, "", "mc0101");
    auto role = Make();
    std::array<uint16_t, 3> two{100, 101, 0};
    // Figure 1 draws 0, 2, 1, 3: the first item lies over the second.
    role->DrawRole(10, 70, kOwner, 1, 2, 0, 0, two, pic, 0, false, 0, true, 0, 0);
    EXPECT_EQ(At(9, 12), 0x410A);
    EXPECT_EQ(At(10, 12), 0x5128);  // "M1MC01" is no record: palette 0 ("G1MA01")
    // Figure 3 draws 0, 1, 2, 3 and stands 6 pixels lower; "M3MA01" falls back to palette 0.
    role->DrawRole(10, 70, kOwner, 3, 2, 0, 0, two, pic, 0, false, 0, true, 0, 0);
    EXPECT_EQ(At(9, 18), 0x5128);
    EXPECT_EQ(At(9, 17), 0x1001);
    EXPECT_EQ(Tmainrole::LayerOrder(9, 0), (std::array<int32_t, 4>{0, 1, 2, 3}));
    EXPECT_EQ(Tmainrole::LayerOrder(128, 0), (std::array<int32_t, 4>{0, 2, 1, 3}));
}

TEST_F(RoleDrawTest, ActionsAdjustedPerFigure) {
    auto body = [](int) { return test::SolidFrame(0, 0, 1, 1, 9); };
    Add("role/boy01.mrg", "role\\m10000.cp5", PerDirection(kBodyPalette, body));
    Add("role/boy06.mrg", "role\\m60000.cp4", PerDirection(kBodyPalette, body));
    Add("role/boy06.mrg", "role\\m60000.cp2", PerDirection(kBodyPalette, body));
    Add("role/boy12.mrg", "role\\b30000.cp4", PerDirection(kBodyPalette, body));
    Add("role/girl03.mrg", "role\\g30000.cp2", PerDirection(kBodyPalette, body));
    auto role = Make();
    struct Case {
        int figure, action, y;  // the body pixel lands at (10, y)
    };
    const Case cases[] = {
        {1, 5, 14},    // figures 1, 2 and 128 keep their action
        {6, 5, 14},    // 5 becomes 4
        {6, 3, 14},    // 3 becomes 2 for figures 6 to 8
        {22, 3, 14},   // 2 and 3 become 4 for figures 20 to 25
        {130, 2, 24},  // figure 130 stands 10 pixels lower
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 48 * 96; ++i) pic.Pixels()[i] = kBackground;
        std::array<uint16_t, 3> none{65534, 0, 0};
        role->DrawRole(10, 70, kOwner, c.figure, c.action, 0, 0, none, pic, 0, false, 0, false, 0, 0);
        EXPECT_EQ(At(10, c.y), 0x1009) << c.figure << " action " << c.action;
    }
}

TEST_F(RoleDrawTest, GroundMarkersSitByTheFiguresOwnBody) {
    Add("role/boy02.mrg", "role\\m20000.cp2", PerDirection(kBodyPalette, [](int d) { return BodyFrame(d, -2, -20); }));
    Add("role/NPC.mrg", "role\\66002.cp", NpcEntry(1));
    auto role = Make();
    // Another figure's body sits in the first cache slot; it must not move the marker.
    ASSERT_EQ(role->LoadBody(2, 2, 0, 0), 0);
    role->DrawRole(10, 70, kOwner, 1, 2, 0, 0, items, pic, 0, true, 1, false, 1, 0);
    EXPECT_EQ(At(10, 14 - 3 + 15), 0x2001);
    EXPECT_EQ(At(9, 11), kBackground);  // no body, no items
    // A figure whose body is not there places it with offset 0.
    role->DrawRole(20, 70, kOwner, 5, 2, 0, 0, items, pic, 0, true, 1, false, 1, 0);
    EXPECT_EQ(At(20, 14 + 15), 0x2001);
    role->DrawRole(30, 70, kOwner, 1, 2, 0, 0, items, pic, 0, true, 1, false, 4, 0);
    EXPECT_EQ(At(30, 14 + 51), 0x2001);
    // GroundLayer 2 draws no ground layer at full size, but does at three-quarter size.
    role->DrawRole(40, 70, kOwner, 1, 2, 0, 0, items, pic, 0, true, 2, false, 4, 0);
    EXPECT_EQ(At(40, 65), kBackground);
    role->DrawRoleSmall(40, 70, kOwner, 1, 2, 0, 0, items, pic, 0, true, 2, false, 2, 0);
    EXPECT_EQ(At(40, 28 - 3 + 15), kBackground);  // kind 2 is marker 66003: absent
    role->DrawRoleSmall(40, 70, kOwner, 1, 2, 0, 0, items, pic, 0, true, 2, false, 1, 0);
    // Kind 1 at three quarters: checkerboard on, at (X, Y + 3 x Dy / 4) = (40, 26).
    EXPECT_EQ(At(40, 26), kBackground);  // 40 + 26 even: a dithered-out pixel
    role->DrawRoleSmall(41, 70, kOwner, 1, 2, 0, 0, items, pic, 0, true, 2, false, 1, 0);
    EXPECT_EQ(At(41, 26), 0x2001);
}

TEST_F(RoleDrawTest, MerchantsAreNpcSprites) {
    Add("role/NPC.mrg", "role\\10599s.cp", NpcEntry(8));
    auto role = Make();
    // Figure 12 with action 7: sprite 10599, action 2; frame 5 halves to 2.
    role->DrawRole(10, 70, kOwner, 12, 7, 0, 5, items, pic, 0, false, 0, true, 0, 0);
    EXPECT_EQ(At(10, 18), 0x2003);
    int32_t f = 12;
    EXPECT_TRUE(Tmainrole::MerchantSprite(f));
    EXPECT_EQ(f, 10599);
    f = 1;
    EXPECT_FALSE(Tmainrole::MerchantSprite(f));
    EXPECT_EQ(f, 1);
}

TEST_F(RoleDrawTest, PreviewDrawsOnTheDisplayWithinTheClip) {
    auto role = Make();
    platform::Surface display(48, 96);
    display.Fill(kBackground);
    role->DrawRolePreview(10, 70, kOwner, 1, 2, 0, 0, items, display, TRect{}, 0, false);
    EXPECT_EQ(display.PixelAt(8, 11), kBackground);
    EXPECT_EQ(display.PixelAt(9, 11), 0x1001);
    EXPECT_EQ(display.PixelAt(9, 12), 0x410A);
    EXPECT_EQ(display.PixelAt(10, 12), 0x1001);
    platform::Surface clipped(48, 96);
    clipped.Fill(kBackground);
    role->DrawRolePreview(10, 70, kOwner, 1, 2, 0, 0, items, clipped, TRect{20, 20, 30, 30}, 0, false);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 48; ++x) ASSERT_EQ(clipped.PixelAt(x, y), kBackground);
    role->DrawRolePreview(10, 70, kOwner, 1, 2, 0, 0, items, clipped, TRect{9, 11, 10, 13}, 0, false);
    EXPECT_EQ(clipped.PixelAt(9, 11), 0x1001);
    EXPECT_EQ(clipped.PixelAt(9, 12), 0x410A);
    EXPECT_EQ(clipped.PixelAt(10, 12), kBackground);
    EXPECT_EQ(clipped.PixelAt(9, 13), kBackground);
    // Near the surface's edge the frame is cut, never written outside.
    role->DrawRolePreview(-1, 14, kOwner, 1, 2, 0, 0, items, clipped, TRect{}, 0, false);
    // On an RGB555 surface the frame's pixels arrive converted and the pixels around and
    // under its transparent ones keep their exact values.
    ScopedGlobal<bool> rgb555(Display15Bit(), true);
    platform::Surface display555(48, 96);
    display555.Fill(0x7FFF);
    role->DrawRolePreview(10, 70, kOwner, 1, 2, 0, 0, items, display555, TRect{}, 0, false);
    EXPECT_EQ(display555.PixelAt(8, 11), 0x7FFF);
    EXPECT_EQ(display555.PixelAt(9, 11), Rgb565To555(0x1001));
    EXPECT_EQ(display555.PixelAt(9, 12), Rgb565To555(0x410A));
    EXPECT_EQ(display555.PixelAt(9, 10), 0x7FFF);
}

// ---- sprites drawn by number ---------------------------------------------------

class NpcDrawTest : public ComposerTest {
protected:
    NpcDrawTest() {
        Add("role/NPC.mrg", "role\\10001a.cp", NpcEntry(20));
        Add("role/NPC.mrg", "role\\10001w.cp", NpcEntry(8, 0, 0, 0x3000));
        Add("role/NPC.mrg", "role\\10001s.cp", NpcEntry(8, 0, 0, 0x4000));
        Add("role/NPC.mrg", "role\\10002w.cp", NpcEntry(8));
        Add("role/NPC.mrg", "role\\10003s.cp", NpcEntry(8));
        Add("role/NPC.mrg", "role\\66003.cp", NpcEntry(1, 0, 0, 0x5000));
        Add("role/NPC.mrg", "role\\65005.cp", NpcEntry(1, 0, 0, 0x6000));
        Add("role/npc33.mrg", "role\\41100.cp", NpcEntry(1));
        Add("role/npc33.mrg", "role\\0050.cp", NpcEntry(1));
        Add("role/npc33.mrg", "role\\0060.cp", [] {
            std::vector<test::SpriteFrameSpec> f(8, test::SolidFrame(4, 8, 4, 4, 1, true));
            return test::SpriteEntry(test::RampPalette(0x2000), f);
        }());
    }
    void Clear() {
        for (int i = 0; i < 48 * 96; ++i) pic.Pixels()[i] = kBackground;
    }
};

TEST_F(NpcDrawTest, FramesWrapByActionAndSprite) {
    auto role = Make();
    struct Case {
        int sprite, action, frame;
        uint16_t want;
    };
    const Case cases[] = {
        {10001, 3, 25, 0x2006},  // attack runs 20 frames: frame 5
        {10001, 1, 25, 0x3002},  // frame 1
        {10001, 2, 7, 0x4004},   // standing: 7, halved to 3
        {10002, 3, 9, 0x2002},   // no attack: the walk, frame 9 mod 8
        {10003, 3, 1, 0x2002},   // neither attack nor walk: standing, frame 1
    };
    for (const Case& c : cases) {
        Clear();
        role->DrawNpcSprite(10, 70, kOwner, c.sprite, c.action, 0, c.frame, pic, 0, 0, 1, false, 0, 0);
        EXPECT_EQ(At(10, 18), c.want) << c.sprite << " action " << c.action;
    }
    EXPECT_EQ(WrapNpcFrame(10001, 3, -25), -5);
    EXPECT_EQ(WrapNpcFrame(44093, 3, 13), 1);
    EXPECT_EQ(WrapNpcFrame(44092, 1, 13), 3);
    EXPECT_EQ(WrapNpcFrame(44092, 2, 13), 3);
    EXPECT_EQ(WrapNpcFrame(44094, 2, 13), 5);
}

TEST_F(NpcDrawTest, ShadowsMarkersAndSinglePoses) {
    auto role = Make();
    // The standard shadow, dithered, at (X - 4, BaseY - 68 + Lift).
    role->DrawNpcSprite(10, 70, kOwner, 10001, 1, 0, 0, pic, 0, 0, 1, true, 0, 1);
    EXPECT_EQ(At(6, 3), 0x6001);
    EXPECT_EQ(At(10, 18), 0x3001);
    // Marker 2 instead of the shadow, at Y - 52 + 71.
    Clear();
    role->DrawNpcSprite(10, 70, kOwner, 10001, 1, 0, 0, pic, 0, 0, 1, true, 2, 1);
    EXPECT_EQ(At(10, 89), 0x5001);
    EXPECT_EQ(At(6, 3), kBackground);
    // A single-pose object: its action-4 frame of direction 0, and no shadow.
    for (const int action : {1, 2, 3}) {
        Clear();
        role->DrawNpcSprite(10, 70, kOwner, 41100, action, 1, 5, pic, 0, 0, 1, true, 0, 1);
        EXPECT_EQ(At(10, 18), 0x2001) << action;
        EXPECT_EQ(At(6, 3), kBackground);
    }
    // Action 0 or 4 draws nothing through the full drawing; the frame drawing takes it.
    Clear();
    role->DrawNpcSprite(10, 70, kOwner, 50, 4, 0, 0, pic, 0, 0, 1, false, 0, 0);
    role->DrawNpcSprite(10, 70, kOwner, 50, 0, 0, 0, pic, 0, 0, 1, false, 0, 0);
    EXPECT_EQ(At(10, 18), kBackground);
    role->DrawNpcFrame(10, 20, kOwner, 50, 4, 0, 0, pic, 0, 0);
    EXPECT_EQ(At(10, 20), 0x2001);
}

TEST_F(NpcDrawTest, SelfAnimatingObjectsAdvanceThePoseCounterPerCall) {
    auto role = Make();
    ScopedGlobal<int32_t> counter{NpcPoseCounter(), 0};
    role->DrawNpcSprite(10, 70, kOwner, 42001, 2, 0, 0, pic, 0, 0, 1, false, 0, 0);
    role->DrawNpcSprite(10, 70, kOwner, 42001, 2, 0, 0, pic, 0, 0, 1, false, 0, 0);
    EXPECT_EQ(NpcPoseCounter(), 2);
    int32_t x = 0, y = 0, sprite = 42011, action = 1, direction = 3, frame = 5;
    NpcPoseCounter() = 15;
    EXPECT_TRUE(AdjustNpcPose(x, y, sprite, action, direction, frame, true));
    EXPECT_EQ(NpcPoseCounter(), 0);
    EXPECT_EQ(sprite, 420111);
    EXPECT_EQ(action, 4);
    sprite = 41001, x = 0, y = 0;
    AdjustNpcPose(x, y, sprite, action, direction, frame, false);
    EXPECT_EQ(x, 7);  // three quarters of 10
}

TEST_F(NpcDrawTest, ThreeQuarterFramesKeepDitheredTints) {
    auto role = Make();
    // Y - 39 = 21, offsets (3, 6): the 3 x 3 frame starts at (13, 27), dithered through table 3.
    role->DrawNpcFrameSmall(10, 60, kOwner, 60, 4, 0, 0, pic, 13, 0);
    EXPECT_EQ(At(13, 27), kBackground);
    EXPECT_EQ(At(14, 27), RoleColorTransform(3, 0x2007));
    EXPECT_NE(At(14, 27), 0);
    EXPECT_EQ(At(13, 28), RoleColorTransform(3, 0x200A));
}

// Frames are expanded once per way of drawing them and kept with their cache slot. A kept
// expansion must equal a fresh one for the same palette, table, dithering phase and size,
// and the kept ones must stay bounded and go with their slot.
TEST_F(NpcDrawTest, KeptExpansionsEqualFreshOnesAndGoWithTheirSlot) {
    auto role = Make();
    Tbrymem8bit fresh;
    fresh.SetCapacity(kSpriteBufferSide, kSpriteBufferSide);
    struct Case {
        int x, y, transform;
        uint8_t checker;
        bool small;
    };
    // Plain, tinted, dithered at both screen phases, dithered tint, three-quarter size:
    // each drawn twice (the second time from the kept expansion) and compared.
    const Case cases[] = {{10, 60, 0, 0, false}, {10, 60, 3, 0, false}, {10, 60, 0, 1, false}, {11, 60, 0, 1, false},
                          {10, 60, 13, 0, false}, {11, 60, 13, 0, true}, {10, 60, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.transform << " " << int{c.checker} << " " << c.small);
        for (int pass = 0; pass < 2; ++pass) {
            Clear();
            if (c.small) role->DrawNpcFrameSmall(c.x, c.y, kOwner, 60, 4, 0, 0, pic, c.transform, c.checker);
            else role->DrawNpcFrame(c.x, c.y, kOwner, 60, 4, 0, 0, pic, c.transform, c.checker);
            const int32_t idx = role->LoadNpc(60, 4, 0);
            ASSERT_GE(idx, 0);
            const SpriteCacheSlot& slot = role->NpcCache().Slot(idx);
            ASSERT_GE(slot.Expanded.size(), static_cast<size_t>(kExpansionsPerFrame));
            const ExpandedFrame& kept = slot.Expanded[0];  // the most recent
            const SpriteFrameInfo* fi = slot.Frame(0);
            ASSERT_NE(fi, nullptr);
            // The frame's screen corner sets the dithering phase.
            const int px = c.small ? c.x + (3 * fi->Dx) / 4 : c.x + fi->Dx;
            const int py = c.small ? c.y - 39 + (3 * fi->Dy) / 4 : c.y + fi->Dy;
            const size_t bytes = size_t{fi->Width} * fi->Height;
            if (c.small)
                fresh.ExpandSmall(px, py, c.checker, fi->Width, fi->Height, slot.FramePixels(0), bytes,
                                  slot.Palette.data(), c.transform);
            else
                fresh.Expand(px, py, c.checker, fi->Width, fi->Height, slot.FramePixels(0), bytes, slot.Palette.data(),
                             c.transform);
            ASSERT_EQ(kept.Width, fresh.Width());
            ASSERT_EQ(kept.Height, fresh.Height());
            EXPECT_TRUE(std::equal(kept.Pixels.begin(), kept.Pixels.end(), fresh.Pixels()));
            // And the picture shows exactly those pixels (zero left out).
            for (int yy = 0; yy < fresh.Height(); ++yy)
                for (int xx = 0; xx < fresh.Width(); ++xx) {
                    const uint16_t v = fresh.PixelAt(xx, yy);
                    EXPECT_EQ(At(px + xx, py + yy), v == 0 ? kBackground : v) << xx << "," << yy;
                }
        }
    }
    // Bounded: at most kExpansionsPerFrame kept per frame, each no larger than the frame.
    const int32_t idx = role->LoadNpc(60, 4, 0);
    const SpriteCacheSlot& slot = role->NpcCache().Slot(idx);
    int kept = 0;
    for (const ExpandedFrame& e : slot.Expanded) kept += e.Pixels.empty() ? 0 : 1;
    EXPECT_EQ(kept, kExpansionsPerFrame);
    EXPECT_LE(slot.ExpandedBytes(), int64_t{kExpansionsPerFrame} * slot.FrameCount * 2 * 16);
    // A redraw the same way keeps the same pixels in place (no new expansion).
    role->DrawNpcFrame(10, 60, kOwner, 60, 4, 0, 0, pic, 0, 0);
    const uint16_t* first = role->NpcCache().Slot(idx).Expanded[0].Pixels.data();
    role->DrawNpcFrame(10, 60, kOwner, 60, 4, 0, 0, pic, 0, 0);
    EXPECT_EQ(role->NpcCache().Slot(idx).Expanded[0].Pixels.data(), first);
    // Evicted with the slot: freeing it, or trimming it out under a small budget.
    EXPECT_GT(role->NpcCache().ExpandedBytes(), 0);
    role->FreeNpcSlot(idx);
    EXPECT_EQ(role->NpcCache().ExpandedBytes(), 0);
    role->DrawNpcFrame(10, 60, kOwner, 60, 4, 0, 0, pic, 0, 0);
    EXPECT_GT(role->NpcCache().ExpandedBytes(), 0);
    role->SetBudgets(SpriteBudgets{1 << 20, 1 << 20, 1});
    role->DrawNpcFrame(10, 20, kOwner, 50, 4, 0, 0, pic, 0, 0);  // another sprite pushes 60 out
    EXPECT_EQ(role->NpcCache().UsedSlots(), 1);
    EXPECT_EQ(role->NpcCache().Slot(0).Key.Primary, 50);
    EXPECT_EQ(role->NpcCache().ExpandedBytes(), role->NpcCache().Slot(0).ExpandedBytes());
}

TEST_F(NpcDrawTest, PreviewWithClip) {
    auto role = Make();
    platform::Surface display(48, 96);
    display.Fill(kBackground);
    role->DrawNpcPreview(10, 70, kOwner, 10001, 1, 0, 1, display, TRect{}, 0);
    EXPECT_EQ(display.PixelAt(10, 18), 0x3002);
    display.Fill(kBackground);
    role->DrawNpcPreview(10, 70, kOwner, 10001, 1, 0, 1, display, TRect{0, 0, 5, 5}, 0);
    EXPECT_EQ(display.PixelAt(10, 18), kBackground);
}

}  // namespace
}  // namespace qc
