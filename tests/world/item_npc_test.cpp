// The world-object table and its stall signs: slots, sign placement, goods on the
// ground, the stall mark, the rotating advertisement lines and the keep-out areas.
#include "world/mav_itemnpc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/globals.h"
#include "core/roasting_window_link.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/item_pic_db.h"
#include "support/archive_writer.h"
#include "support/coded_font.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "world/ground_items.h"
#include "world_fixture.h"

namespace qc {
namespace {

class ItemNpcTest : public test::WorldTest {
protected:
    // Goods records (place byte, item id) numbered 1..n.
    static std::vector<StallGoodsUnit> Goods(int n) {
        std::vector<StallGoodsUnit> goods;
        for (int i = 1; i <= n; ++i) goods.push_back({static_cast<uint8_t>(i), static_cast<uint16_t>(29500 + i)});
        return goods;
    }
    int32_t OwnedBy(int32_t owner) const {
        int32_t n = 0;
        for (int32_t i = 0; i < ground.Top(); ++i) n += ground.At(i) && ground.At(i)->OwnerKey == owner;
        return n;
    }
    TMav_ItemNpcManager table;
    Tqo_GdItemManager ground;
    ScopedGlobal<Tqo_GdItemManager*> groundScope{GdItemManager(), &ground};
};

TEST_F(ItemNpcTest, SlotsFillHolesTopShrinksAndAFullTableAddsNothing) {
    EXPECT_EQ(table.AddObject(7, item_npc_kind::kStallSign, 500, 500, 1, 0), 0);
    EXPECT_EQ(table.AddObject(8, item_npc_kind::kStallSign, 900, 500, 1, 0), 1);
    table.RemoveObject(7, item_npc_kind::kStallSign);
    EXPECT_EQ(table.Top(), 2);
    table.RemoveObject(7, item_npc_kind::kCampfire);  // not there: nothing changes
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.AddObject(9, item_npc_kind::kStallSign, 0, 0, 1, 0), 0);
    table.RemoveObject(8, item_npc_kind::kStallSign);
    table.RemoveObject(9, item_npc_kind::kStallSign);
    EXPECT_EQ(table.Top(), 0);
    EXPECT_EQ(table.GetObject(-1), nullptr);
    EXPECT_EQ(table.GetObject(TMav_ItemNpcManager::kSlots), nullptr);

    for (int32_t i = 0; i < TMav_ItemNpcManager::kSlots; ++i) table.AddObject(i, item_npc_kind::kCampfire, 0, 0, 255, 0);
    EXPECT_EQ(table.AddObject(-5, item_npc_kind::kCampfire, 0, 0, 255, 0), -1);
    EXPECT_EQ(table.Count(), TMav_ItemNpcManager::kSlots);
}

// The search answers what a pass over the slots in order answers: against a model of the
// slots through thousands of adds (one id and kind twice among them), removes, and clears.
TEST_F(ItemNpcTest, FindGivesTheLowestSlotOfAnIdThroughAddsRemovesAndClears) {
    std::vector<int64_t> model(TMav_ItemNpcManager::kSlots, -1);
    const auto key = [](int32_t id, uint8_t kind) { return int64_t{id} << 8 | kind; };
    const auto modelFind = [&](int32_t id, uint8_t kind) {
        for (size_t i = 0; i < model.size(); ++i)
            if (model[i] == key(id, kind)) return static_cast<int32_t>(i);
        return -1;
    };
    uint32_t seed = 3;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int op = 0; op < 6000; ++op) {
        const auto id = static_cast<int32_t>(next() % 40);
        const uint8_t kind = next() % 2 == 0 ? item_npc_kind::kCampfire : item_npc_kind::kStallSign;
        const uint32_t what = next() % 100;
        if (what < 55) {
            const int32_t slot = table.AddObject(id, kind, 0, 0, 1, 0);
            const auto free = std::find(model.begin(), model.end(), -1);
            ASSERT_EQ(slot, free == model.end() ? -1 : static_cast<int32_t>(free - model.begin())) << op;
            if (slot >= 0) model[static_cast<size_t>(slot)] = key(id, kind);
        } else if (what < 99) {
            const int32_t at = modelFind(id, kind);
            table.RemoveObject(id, kind);
            if (at >= 0) model[static_cast<size_t>(at)] = -1;
        } else {
            table.Clear();
            std::fill(model.begin(), model.end(), -1);
        }
        for (int32_t probe = 0; probe < 40; probe += 7)
            for (const uint8_t k : {item_npc_kind::kCampfire, item_npc_kind::kStallSign})
                ASSERT_EQ(table.FindObject(probe, k), modelFind(probe, k)) << "operation " << op;
    }
}

TEST_F(ItemNpcTest, SignsStandByStyleWithTheirGoodsAndMark) {
    Tqo_Man& owner = MakeMan(41, 1, 1000, 800);
    // Style 10 with 12 goods: the first ten only, at the row-6 places.
    table.OpenStallSign(41, 1000, Goods(12), 0, 10, 800);
    const TMav_ItemNpc* sign = table.GetObject(table.FindObject(41, item_npc_kind::kStallSign));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->X, 860);  // picture at (x - 140, y - 10)
    EXPECT_EQ(sign->Y, 790);
    EXPECT_EQ(sign->AnchorY, 790);
    EXPECT_EQ(sign->SecondX, 860 + 168);
    EXPECT_EQ(sign->SecondY, 790 - 57);
    EXPECT_EQ(OwnedBy(41), 10);
    const Tqo_GroundItem* first = ground.At(ground.FindOwned(41, 1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->X, 1000 + 140 + 89 - 255);
    EXPECT_EQ(first->Y, 800 + 130 + 0 - 105);
    EXPECT_EQ(first->State, 21);
    EXPECT_EQ(ground.FindOwned(41, 11), -1);
    EXPECT_TRUE(owner.StatusFlags & kStallMarkBit);
    EXPECT_EQ(owner.Motion, 4);

    // Style 7: the roof at the picture point plus (151, -46); a style without a goods
    // row shows no goods.
    table.OpenStallSign(42, 2000, Goods(3), 0, 7, 800);
    const TMav_ItemNpc* seven = table.GetObject(table.FindObject(42, item_npc_kind::kStallSign));
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->SecondX - seven->X, 151);
    EXPECT_EQ(seven->SecondY - seven->Y, -46);
    table.OpenStallSign(43, 3000, Goods(3), 0, 11, 800);
    EXPECT_EQ(OwnedBy(43), 0);

    // Closing removes the sign, its goods and the mark; an owner out of view is no matter.
    table.RemoveStallSign(41);
    table.RemoveStallSign(42);
    EXPECT_EQ(table.FindObject(41, item_npc_kind::kStallSign), -1);
    EXPECT_EQ(OwnedBy(41), 0);
    EXPECT_FALSE(owner.StatusFlags & kStallMarkBit);
    EXPECT_EQ(table.FindObject(42, item_npc_kind::kStallSign), -1);
}

TEST_F(ItemNpcTest, SecondFormTakesTheStagedLinesAndRotatesThemEveryThreeSeconds) {
    table.Staged.Lines = {"one", "", "three", "", ""};
    table.Staged.LineCount = 3;
    table.Staged.Colour = TMav_ItemNpcManager::StallColour(2);
    table.Staged.OwnerName = "abc";
    table.OpenStallSign2(50, 1000, {}, 0, 2, 800);
    TMav_ItemNpc* sign = table.GetObject(table.FindObject(50, item_npc_kind::kStallSign));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->BannerColour, 0x0540);
    EXPECT_EQ(sign->OwnerName, "abc");
    EXPECT_TRUE(sign->BannerLines[3].empty());
    // Lines 1 and 3 filled: 1, 3, 1, switching only after more than 3,000 ms.
    sign->BannerCurrent = 0;
    sign->BannerSwitchTime = 10000;
    EXPECT_EQ(sign->StepBanner(13000), 0);
    EXPECT_EQ(sign->StepBanner(13001), 2);
    EXPECT_EQ(sign->StepBanner(16002), 0);
    EXPECT_EQ(sign->StepBanner(19003), 2);

    TMav_ItemNpc bare(item_npc_kind::kStallSign);
    EXPECT_EQ(bare.StepBanner(99999), -1);
}

TEST_F(ItemNpcTest, KeepOutAreasOfSignsAndCastles) {
    table.AddObject(1, item_npc_kind::kStallSign, 1140, 1070, 1, 0);  // sign picture at (1000, 1000)
    // The sign's rectangle (1015, 1010)-(1265, 1140) against (px - 125, py)-(px + 125, py + 150).
    EXPECT_TRUE(table.IsAreaTaken(1000, 1000));
    EXPECT_TRUE(table.IsAreaTaken(1389, 861));
    EXPECT_FALSE(table.IsAreaTaken(1390, 1000));
    EXPECT_FALSE(table.IsAreaTaken(890, 1000));
    EXPECT_FALSE(table.IsAreaTaken(1100, 860));
    EXPECT_FALSE(table.IsAreaTaken(1100, 1140));
    table.AddObject(2, item_npc_kind::kSandCastle, 5000, 5000, 1, 0);
    const TMav_ItemNpc* castle = table.GetObject(table.FindObject(2, item_npc_kind::kSandCastle));
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->X, 5000 - 40);
    EXPECT_TRUE(table.IsAreaTaken(castle->X + 65 - 100, castle->Y + 65 - 100));
    EXPECT_FALSE(table.IsAreaTaken(castle->X + 65 + 100, castle->Y + 65));
}

// A data folder whose campfire archive holds a big fire of four 96 x 96 frames: frame 0
// green, frame 1 blue, the others green, each with a transparent 10 x 10 corner. The size-2
// glow mask has 0x1234 in its first frame and 0x2345 in its second.
class ItemNpcDrawTest : public ItemNpcTest {
protected:
    static constexpr uint16_t kGreen = 0x07E0, kBlue = 0x001F;
    ItemNpcDrawTest() {
        SetDataRoots(dir.path(), dir.path());
        std::vector<uint8_t> fire(384 * 96, 1);
        for (int32_t y = 0; y < 96; ++y)
            for (int32_t x = 0; x < 384; ++x)
                fire[static_cast<size_t>(y * 384 + x)] = x % 96 < 10 && y < 10 ? 0 : x >= 96 && x < 192 ? 2 : 1;
        std::filesystem::create_directories(dir.path() / "pic");
        EXPECT_TRUE(test::WriteArchive(dir.path() / "pic" / "ItemNpc1.mrg",
                                       {{"bfire", test::RlePictureEntry(384, 96, {0, kGreen, kBlue}, test::PackRleRows(384, 96, fire))}}));
        for (int32_t f = 0; f < 2; ++f) {
            uint16_t* p = MaskPictures()[1][static_cast<size_t>(f)].SetSize(4, 4);
            std::fill(p, p + 16, f == 0 ? uint16_t{0x1234} : uint16_t{0x2345});
        }
        frame.SetSize(800, 600);
        light.SetSize(800, 600);
        MakeOwn(5, 7, 300, 300);
        scene.mapId = 7;
        table.LoadKindPictures(item_npc_kind::kCampfire);
    }
    ~ItemNpcDrawTest() override { FreeMaskPictures(); }
    // One frame: the animation step, then the first pass of every object at camera (0, 0).
    void Frame() {
        std::fill(frame.Pixels(), frame.Pixels() + 800 * 600, uint16_t{0});
        std::fill(light.Pixels(), light.Pixels() + 800 * 600, uint16_t{0});
        handler.HoverCandidate = nullptr;
        table.Tick(now);
        for (int32_t i = 0; i < table.Top(); ++i) table.DrawObject(i, 0, 0, frame);
    }
    test::TempDir dir;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    Tqo_PlainPic frame, light;
    ScopedGlobal<Tqo_PlainPic*> lightScope{LightPic(), &light};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
};

TEST_F(ItemNpcDrawTest, ACampfireBurnsItsFramesGlowsAtNightAndIsHitOnItsFlame) {
    table.AddCampfire(9, 300, 300);  // picture at (248, 224), glow centre (293, 284)
    const TMav_ItemNpc* fire = table.GetObject(table.FindObject(9, item_npc_kind::kCampfire));
    ASSERT_NE(fire, nullptr);
    const struct {
        int32_t hour;
        bool glow;
    } hours[] = {{0, true}, {2, true}, {3, false}, {9, false}, {10, true}, {11, true}};
    for (const auto& h : hours) {
        SCOPED_TRACE(h.hour);
        scene.calendar.doubleHour = h.hour;
        Frame();
        EXPECT_EQ(frame.PixelAt(248 + 50, 224 + 50), kGreen);
        EXPECT_EQ(frame.PixelAt(248 + 5, 224 + 5), 0) << "the key colour stays see-through";
        EXPECT_EQ(light.PixelAt(293, 284), h.glow ? 0x1234 : 0);
    }
    // More than 120 ms on: the second frame, and the glow's second mask frame.
    scene.calendar.doubleHour = 1;
    At(now + 121);
    Frame();
    EXPECT_EQ(fire->FrameA, 1);
    EXPECT_EQ(frame.PixelAt(248 + 50, 224 + 50), kBlue);
    EXPECT_EQ(light.PixelAt(293, 284), 0x2345);
    // On another map than the own avatar's no glow is merged.
    scene.mapId = 8;
    Frame();
    EXPECT_EQ(light.PixelAt(293, 284), 0);

    // The hit test: the flame's pixel makes the campfire the hovered element, its
    // see-through corner does not.
    const struct {
        int32_t x, y;
        bool hit;
    } points[] = {{248 + 50, 224 + 50, true}, {248 + 2, 224 + 2, false}, {248 + 95, 224 + 95, true}, {248 + 96, 224 + 50, false}};
    for (const auto& p : points) {
        SCOPED_TRACE(p.x);
        handler.MouseX = p.x;
        handler.MouseY = p.y;
        Frame();
        EXPECT_EQ(handler.HoverCandidate == fire, p.hit);
    }
    // Without a fire nothing of it is drawn.
    table.SetCampfireFire(9, 255);
    Frame();
    EXPECT_EQ(frame.PixelAt(248 + 50, 224 + 50), 0);
}

TEST_F(ItemNpcDrawTest, TheWishTreeGlowsWhileLitAtAnyHourAndCountsItsSeconds) {
    for (auto& mask : MaskPictures()[2]) {
        uint16_t* p = mask.SetSize(4, 4);
        std::fill(p, p + 16, uint16_t{0x0777});
    }
    scene.calendar.doubleHour = 6;
    table.AddWishTree(7, 1000, 1000, 299);  // picture at (890, 710): on screen at camera (700, 500)
    TMav_ItemNpc* tree = table.WishTreeOf(7);
    ASSERT_NE(tree, nullptr);
    auto glows = [&] {
        std::fill(light.Pixels(), light.Pixels() + 800 * 600, uint16_t{0});
        table.Tick(now);
        table.DrawObject(table.FindObject(7, item_npc_kind::kWishTree), 700, 500, frame);
        return light.PixelAt(890 - 700 + 105, 710 - 500 + 310) == 0x0777;
    };
    EXPECT_TRUE(glows());
    At(now + 1000);
    EXPECT_TRUE(glows()) << "a second is counted only after more than 1,000 ms";
    At(now + 1);
    EXPECT_FALSE(glows()) << "second 300 puts it out";
    EXPECT_EQ(tree->Change, 300);
    At(now + 5000);
    glows();
    EXPECT_EQ(tree->Change, 300) << "an unlit tree counts no more";
}

TEST_F(ItemNpcDrawTest, AFinishedSandCastleStaysThroughItsEffectThenLeavesByItself) {
    table.AddSandCastle(3, 2000, 2000, 1, 100);
    ASSERT_TRUE(table.StartFinishingEffect(3));
    table.RemoveObject(3, item_npc_kind::kSandCastle);
    EXPECT_EQ(table.Count(), 1) << "a remove during the effect is ignored";
    for (int32_t step = 1; step <= 9; ++step) {
        EXPECT_EQ(table.Count(), 1) << step;
        At(now + 81);
        table.Tick(now);
    }
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.Top(), 0);
}

TEST_F(ItemNpcDrawTest, ResourceAreasStandAndBlockTilesByWorkKind) {
    const struct {
        uint8_t work;
        int32_t x, y, anchorX, anchorY;
        bool blocksFoot;
    } cases[] = {
        {1, 1600 - 96, 1600 - 220, 1600 - 96, 1600 - 220 + 235, true},
        {2, 1600 - 32, 1600 - 25, 1600, 1600 - 25, false},
        {3, 1600 - 25, 1600 - 32, 1600 - 25, 1600, true},
        {4, 1600 - 25, 1600 - 32, 1600 - 25, 1600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        TMav_ItemNpcManager areas;
        const TMav_ItemNpc* a = areas.GetObject(areas.AddObject(4, item_npc_kind::kResourceArea, 1600, 1600, 1, c.work));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->X, c.x);
        EXPECT_EQ(a->Y, c.y);
        EXPECT_EQ(a->AnchorX, c.anchorX);
        EXPECT_EQ(a->AnchorY, c.anchorY);
        EXPECT_EQ(areas.IsTileBlocked(100, 100), c.blocksFoot);  // the tile of (1600, 1600)
    }
    // The woodcutting tree blocks the 5 x 2 tiles from ((x + 80) / 16, (y + 208) / 16).
    TMav_ItemNpcManager wood;
    wood.AddObject(4, item_npc_kind::kResourceArea, 1600, 1600, 1, 1);
    EXPECT_TRUE(wood.IsTileBlocked((1504 + 80) / 16, (1380 + 208) / 16));
    EXPECT_FALSE(wood.IsTileBlocked((1504 + 80) / 16 + 5, (1380 + 208) / 16));
}


// A square picture of one colour; colour 0 in its top-left pixel when `keyedCorner`.
std::string Square(int32_t side, uint16_t colour, bool keyedCorner = false) {
    std::vector<uint8_t> idx(static_cast<size_t>(side * side), 1);
    if (keyedCorner) idx[0] = 0;
    return test::RlePictureEntry(side, side, {0, colour}, test::PackRleRows(side, side, idx));
}

class ItemNpcOverlayTest : public ItemNpcDrawTest {
protected:
    // The castle's numbers are found on the screen in the coded font.
    void LoadFont() {
        test::LoadCodedFont();
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);
    }
    // The second pass over the objects near the camera at (0, 0) on a cleared screen.
    void Overlays(uint16_t background = 0) {
        screen.Fill(background);
        camera->ClearDrawList();
        table.AddToDrawList(*camera, 0);
        table.DrawOverlays(*camera, 0, screen);
    }
    platform::Surface screen{800, 600};
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), nullptr};
};

TEST_F(ItemNpcOverlayTest, TheLitTreeBlinksItsTopLightAsAGlowAndDrawsTheListedLights) {
    EXPECT_TRUE(test::WriteArchive(dir.path() / "pic" / "ItemNpc1.mrg",
                                   {{"TL01", Square(4, 0x0821)}, {"TL02", Square(4, 0xF800, true)}, {"TL03", Square(4, 0x07E0)}}));
    table.LoadKindPictures(item_npc_kind::kWishTree);
    table.AddWishTree(7, 200, 300, 100);  // the tree's picture at (90, 10)
    TMav_ItemNpc* tree = table.WishTreeOf(7);
    ASSERT_NE(tree, nullptr);
    const struct {
        const char* what;
        uint16_t frame;
        int16_t change;
        std::vector<int32_t> lit;
        uint16_t top, second, third;
    } cases[] = {
        {"blinking: the top light adds its colour", 1, 100, {2, 40}, 0x0841 + 0x0821, 0xF800, 0x0841},
        {"between blinks the top light is dark", 0, 100, {3}, 0x0841, 0x0841, 0x07E0},
        {"a 1 in the list draws nothing", 0, 100, {1}, 0x0841, 0x0841, 0x0841},
        {"an unlit tree shows no lights", 1, 300, {2, 3}, 0x0841, 0x0841, 0x0841},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tree->FrameA = c.frame;
        tree->Change = c.change;
        table.LitLights = c.lit;
        Overlays(0x0841);
        EXPECT_EQ(screen.PixelAt(90 + 89 + 1, 10 + 1 + 1), c.top);
        EXPECT_EQ(screen.PixelAt(90 + 99 + 1, 10 + 38 + 1), c.second);
        EXPECT_EQ(screen.PixelAt(90 + 81 + 1, 10 + 44 + 1), c.third);
    }
    // A light's key-coloured pixel stays see-through.
    tree->Change = 100;
    table.LitLights = {2};
    Overlays(0x0841);
    EXPECT_EQ(screen.PixelAt(90 + 99, 10 + 38), 0x0841);
}

TEST_F(ItemNpcOverlayTest, GlowFramesStayAboveTheBarAndLightFramesOnTheScreen) {
    Tqo_PlainPic pic;
    uint16_t* p = pic.SetSize(4, 4);
    std::fill(p, p + 16, uint16_t{0x0001});
    Tqo_PlainPic view;
    view.SetSize(800, 600);
    TMav_ItemNpc::DrawGlowFrame(view, pic, 10, 488, TRect{0, 0, 4, 4});
    EXPECT_EQ(view.PixelAt(10, 489), 0x0001);
    EXPECT_EQ(view.PixelAt(10, 490), 0) << "row 490 and below take no glow";
    TMav_ItemNpc::DrawGlowFrame(view, pic, 10, 488, TRect{0, 0, 4, 4});
    EXPECT_EQ(view.PixelAt(10, 488), 0x0002) << "glows add up";
    // The rectangle's left column lands at the point, clipped at the screen's edge.
    TMav_ItemNpc::DrawGlowFrame(view, pic, -1, 100, TRect{2, 0, 4, 4});
    EXPECT_EQ(view.PixelAt(0, 100), 0x0001);
    EXPECT_EQ(view.PixelAt(1, 100), 0);
    TMav_ItemNpc::DrawLightFrame(view, pic, 798, 598);
    EXPECT_EQ(view.PixelAt(799, 599), 0x0001);
    // Far outside, nothing is drawn and nothing wraps.
    TMav_ItemNpc::DrawLightFrame(view, pic, INT32_MIN + 1, INT32_MAX - 1);
    TMav_ItemNpc::DrawGlowFrame(view, pic, INT32_MAX, 0, TRect{0, 0, 4, 4});
    EXPECT_EQ(view.PixelAt(0, 0), 0);
}

TEST_F(ItemNpcOverlayTest, ACastlesProgressChangeRisesInItsColourAndItsEffectGlows) {
    auto frames = [](uint16_t second) {
        std::vector<uint8_t> idx(300 * 150, 1);
        for (int32_t y = 0; y < 150; ++y)
            for (int32_t x = 150; x < 300; ++x) idx[static_cast<size_t>(y * 300 + x)] = 2;
        return test::RlePictureEntry(300, 150, {0, 0x7BEF, second}, test::PackRleRows(300, 150, idx));
    };
    EXPECT_TRUE(test::WriteArchive(dir.path() / "pic" / "KongFu.mrg", {{"012", frames(0x0001)}, {"014", frames(0x0800)}}));
    EXPECT_TRUE(test::WriteArchive(dir.path() / "pic" / "KongFu6.mrg", {{"374", frames(0x0020)}}));
    LoadFont();
    table.LoadKindPictures(item_npc_kind::kSandCastle);
    table.AddSandCastle(3, 240, 346, 1, 10);  // picture at (200, 200)
    const TMav_ItemNpc* castle = table.GetObject(table.FindObject(3, item_npc_kind::kSandCastle));
    ASSERT_NE(castle, nullptr);
    const struct {
        uint8_t progress;
        const char* text;
        uint16_t colour;
    } changes[] = {{17, "+7", 0x07E0}, {12, "-5", 0xF800}, {10, "-2", 0xF800}};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.text);
        table.UpdateProgress(item_npc_kind::kSandCastle, 3, 100, c.progress);
        Overlays();
        EXPECT_TRUE(test::TextShownAt(screen, 257, 270, c.text, c.colour));
    }
    // One step of more than 80 ms later the number stands a pixel higher.
    At(now + 81);
    table.Tick(now);
    EXPECT_EQ(castle->Rise, 1);
    Overlays();
    EXPECT_TRUE(test::TextShownAt(screen, 257, 269, "-2", 0xF800));
    // A change of 20 or more shows in the large cells in cyan.
    table.UpdateProgress(item_npc_kind::kSandCastle, 3, 100, 35);
    Overlays();
    int32_t cyan = 0;
    for (int32_t y = 260; y < 300; ++y)
        for (int32_t x = 257; x < 300; ++x) cyan += screen.PixelAt(x, y) == 0x07FF;
    EXPECT_GT(cyan, 0);

    // The finishing effect: the three frames added together at (+80, +40), on its second
    // frame after one step.
    ASSERT_TRUE(table.StartFinishingEffect(3));
    At(now + 81);
    table.Tick(now);
    Overlays();
    EXPECT_EQ(screen.PixelAt(280 + 5, 240 + 5), 0x0821);
    EXPECT_EQ(screen.PixelAt(280 + 149, 240 + 149), 0x0821);
    EXPECT_EQ(screen.PixelAt(280 + 150, 240 + 5), 0) << "only the current frame";
}

TEST_F(ItemNpcDrawTest, TheTableClosesTheRoastingWindowOnceItsCampfireHasLeft) {
    struct Window final : RoastingWindowLink {
        bool open = true;
        int32_t id = 9, slot = -1;
        int closed = 0;
        bool OpenCampfire(int32_t& campfireId, int32_t& at) override {
            campfireId = id;
            at = slot;
            return open;
        }
        void Close() override { ++closed, open = false; }
    } window;
    ScopedLinks<RoastingWindowLink> scope(RoastingWindowLinks(), window);
    window.slot = table.AddObject(9, item_npc_kind::kCampfire, 300, 300, 255, 0);
    table.Tick(now);
    EXPECT_EQ(window.closed, 0) << "its campfire stands";
    // The campfire leaves and a stall sign takes its slot: the window goes.
    table.RemoveObject(9, item_npc_kind::kCampfire);
    EXPECT_EQ(table.AddObject(9, item_npc_kind::kStallSign, 500, 500, 1, 0), window.slot);
    table.Tick(now);
    EXPECT_EQ(window.closed, 1);
    table.Tick(now);
    EXPECT_EQ(window.closed, 1) << "a closed window is not closed again";
    // A window whose campfire was not found when it opened closes on the next step.
    window.open = true;
    window.slot = -1;
    table.Tick(now);
    EXPECT_EQ(window.closed, 2);
}

}  // namespace
}  // namespace qc
