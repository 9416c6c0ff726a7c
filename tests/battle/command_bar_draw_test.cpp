// What the command bar draws on the back surface beyond its buttons: the sect-point gauge
// over button 26 (its bar, its blinking full state and its caption), the kill panel's
// texts beside button 28, the entry list's rows in the two back-surface text styles, and
// those styles themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "battle/battle_play_fixture.h"
#include "battle/view/battle_pictures.h"
#include "battle/view/battle_talk.h"
#include "battle/view/command_bar_draw.h"
#include "battle/view/fight_overlays.h"
#include "core/event_rule_links.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/tables/npc_table.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/coded_font.h"
#include "support/picture_writer.h"
#include "support/scene_writers.h"
#include "support/temp_dir.h"
#include "scene/rud_event.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_element.h"

namespace qc::test {
namespace {

constexpr uint16_t kCbdGround = 0x0841, kCbdFrame = 0x07E0, kCbdBar = 0xF81F, kCbdFull = 0x001F;

// The colour under the first cell pixel of `text` (drawn at (x, y)) that carries no ink:
// the box of an opaque text, the ground of a transparent one.
uint16_t CbdUnderText(const platform::Surface& s, int32_t x, int32_t y, const ByteString& text) {
    const TextInk ink = SmallTextInk(text);
    if (ink.blank.empty()) return 0xFFFF;
    return s.PixelAt(x + ink.blank[0].first, y + ink.blank[0].second);
}

std::string CbdSolid(int32_t w, int32_t h, uint16_t colour) {
    return RawPicture12(w, h, std::vector<uint16_t>(static_cast<size_t>(w) * h, colour));
}

class CommandBarDrawTest : public BattlePlayFixture {
protected:
    CommandBarDrawTest() {
        std::filesystem::create_directories(dir_.path() / "pic");
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", {{"Life05", CbdSolid(302, 40, kCbdFrame)},
                                                                     {"Life06", CbdSolid(290, 26, kCbdBar)},
                                                                     {"Life07", CbdSolid(290, 26, kCbdFull)}}));
        SetDataRoots(dir_.path(), dir_.path());
        db_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        db_->ApplyVideoMemoryClass(2);
        PictureDB() = db_.get();
        const PictureSearchList none{};
        pictures_.Life05 = std::make_unique<TMyImage>("Life05", none);
        pictures_.Life06 = std::make_unique<TMyImage>("Life06", none);
        pictures_.Life07 = std::make_unique<TMyImage>("Life07", none);
        LoadCodedFont();
        surface_.Fill(kCbdGround);
    }
    ~CommandBarDrawTest() override { PictureDB() = nullptr; }
    uint16_t At(int32_t x, int32_t y) const { return surface_.PixelAt(x, y); }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> memory_{PictureMemorySize(), 1000000};
    ScopedGlobal<Tqo_CachePicDB*> dbGlobal_{PictureDB(), PictureDB()};
    std::unique_ptr<Tqo_CachePicDB> db_;
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer_{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> target_{UiSurface(), &surface_};
    BattlePictures pictures_;
};

// The bar grows 5.6 pixels a point from (X + 12, Y + 6) over the frame; the caption
// follows the points.
TEST_F(CommandBarDrawTest, TheSectGaugeGrowsWithThePoints) {
    struct Case {
        uint8_t points;
        int32_t width;
    };
    for (const Case c : {Case{49, 274}, Case{1, 6}, Case{0, 0}}) {
        TJq_Fight& f = NewFight();
        f.Button(26).X = 100, f.Button(26).Y = 400;
        f.S1(0).SectPoints = c.points;
        surface_.Fill(kCbdGround);
        DrawSectGauge(f, pictures_);
        EXPECT_EQ(f.Button(26).Caption, "门技点数Max:" + std::to_string(c.points) + "/50");
        EXPECT_EQ(At(100, 400), kCbdFrame) << int{c.points};
        EXPECT_EQ(At(401, 439), kCbdFrame) << int{c.points};
        if (c.width > 0) {
            EXPECT_EQ(At(112, 406), kCbdBar) << int{c.points};
            EXPECT_EQ(At(111 + c.width, 431), kCbdBar) << int{c.points};
        }
        EXPECT_EQ(At(112 + c.width, 406), kCbdFrame) << int{c.points};
        EXPECT_EQ(At(112, 432), kCbdFrame) << int{c.points};
    }
}

// At 50 points the two whole pictures take turns, the blink flag changing at most once
// every 100 ms.
TEST_F(CommandBarDrawTest, AFullGaugeBlinksEveryHundredMilliseconds) {
    SetTickNow(200000);
    TJq_Fight& f = NewFight();
    f.Button(26).X = 100, f.Button(26).Y = 400;
    f.S1(0).SectPoints = 50;
    const std::pair<uint32_t, uint16_t> frames[] = {
        {200000, kCbdFull}, {200099, kCbdFull}, {200100, kCbdBar}, {200150, kCbdBar}, {200249, kCbdBar},
        {200250, kCbdFull}};
    for (const auto& [tick, colour] : frames) {
        SetTickNow(tick);
        DrawSectGauge(f, pictures_);
        EXPECT_EQ(At(112 + 289, 406), colour) << tick;  // the whole picture, past any bar width
    }
    EXPECT_EQ(f.Button(26).Caption, ByteString("门技点数Max:50/50"));
}

TEST_F(CommandBarDrawTest, TheKillPanelListsTheNamedEntriesAndTheLootMoney) {
    TJq_Fight& f = NewFight();
    TableStructure& b = f.Button(28);
    b.X = 300, b.Y = 100;
    OwnKillList kills;
    kills.Entries[2] = {7, "张三"};
    kills.Entries[3] = {0, ""};
    kills.Entries[5] = {12, "李四"};
    kills.Entries[8] = {3, "王五"};
    kills.LootMoney = 1500;
    DrawKillPanelTexts(b, kills);
    struct Shown {
        int32_t x, y;
        const char* text;
        uint16_t colour;
    };
    const Shown shown[] = {{350, 130, "玩家名称:", 0xFC00}, {440, 130, "人斩:", 0xFC00},
                           {310, 160, "张三", 0x0015},     {453, 160, "7", 0xF800},
                           {310, 180, "李四", 0x0015},     {453, 180, "12", 0xF800},
                           {310, 200, "王五", 0x0015},     {453, 200, "3", 0xF800},
                           {340, 336, "战利金:1500金", 0xF800}};
    for (const Shown& s : shown) EXPECT_TRUE(TextShownAt(surface_, s.x, s.y, s.text, s.colour)) << s.text;
    // A free entry takes no line: nothing below the third name.
    for (int32_t y = 220; y < 336; ++y)
        for (int32_t x = 300; x < 500; ++x) ASSERT_EQ(At(x, y), kCbdGround) << x << "," << y;
}

// The hovered selectable row on its red box in the highlight colour; the other rows, and a
// hovered row that may not be chosen, on the ground in their text colour.
TEST_F(CommandBarDrawTest, TheListsHoveredRowStandsOnARedBox) {
    TJq_Fight& f = NewFight();
    f.Command.CommandEntryState = 1, f.Command.MenuLevel = 2, f.Command.HoverButton = 3;
    f.Command.PendingCommand = 3;
    TableStructure& b = f.Button(3);
    b.Present = 1, b.X = 100, b.Y = 100, b.EntryCount = 2;
    b.Arts[1].ArtId = 5500, b.Arts[2].ArtId = 5501;
    f.MouseX = 150, f.MouseY = 120;  // row 1
    DrawCommandList(f, pictures_);
    ASSERT_EQ(f.Command.HoverRow, 1);
    const int32_t x = 185 - 4 * 4;
    EXPECT_TRUE(TextShownAt(surface_, x, 115, "5500", 0xFFFF));
    EXPECT_EQ(CbdUnderText(surface_, x, 115, "5500"), 0xF800);
    EXPECT_TRUE(TextShownAt(surface_, x, 135, "5501", 0xFFE0));
    EXPECT_EQ(CbdUnderText(surface_, x, 135, "5501"), kCbdGround);

    // Button 17's masked row is blue and keeps the ground even when hovered.
    TableStructure& d = f.Button(17);
    d.Present = 1, d.X = 100, d.Y = 100, d.EntryCount = 7;
    for (int32_t i = 1; i <= 7; ++i) d.Arts[static_cast<size_t>(i)].ArtId = 10000 + i;  // no mask: 0
    f.Command.HoverButton = 17, f.Command.PendingCommand = 17;
    surface_.Fill(kCbdGround);
    DrawCommandList(f, pictures_);
    ASSERT_EQ(f.Command.HoverRow, 1);
    const ByteString label = "   内力逼毒   ";
    EXPECT_TRUE(TextShownAt(surface_, 185 - 4 * 14, 115, label, 0x001F));
    EXPECT_EQ(CbdUnderText(surface_, 185 - 4 * 14, 115, label), kCbdGround);
}

// Continuous action and a remembered command hold both the bar and the list; in a war scene the per-tick entry
// does nothing at all (not even the reopening) until the server grants the next turn.
TEST_F(CommandBarDrawTest, ContinuousActionAndAWarSceneHoldTheBarAndItsList) {
    const auto blank = [this] {
        for (int32_t y = 0; y < 600; y += 3)
            for (int32_t x = 0; x < 800; x += 3)
                if (At(x, y) != kCbdGround) return false;
        return true;
    };
    TJq_Fight& f = NewFight();
    f.Command.CommandEntryState = 1, f.Command.MenuLevel = 2, f.Command.HoverButton = 3;
    TableStructure& b = f.Button(3);
    b.Present = 1, b.X = 100, b.Y = 100, b.EntryCount = 1;
    b.Arts[1].ArtId = 5500;
    f.ContinuousAction = 1;
    DrawBattleCommands(f, pictures_);
    EXPECT_TRUE(blank()) << "no list while the command repeats";
    f.ContinuousAction = 0;
    f.Command.RepeatPending = 1;
    DrawBattleCommands(f, pictures_);
    EXPECT_TRUE(blank()) << "no list while a remembered command waits to run again";
    f.Command.RepeatPending = 0;
    DrawBattleCommands(f, pictures_);
    EXPECT_FALSE(blank()) << "the list";

    struct WarScene : EventRuleLinks {
        bool IsInWarScene() override { return true; }
    } scene;
    ScopedLinks<EventRuleLinks> scope(EventRuleSlot(), scene);
    surface_.Fill(kCbdGround);
    f.ReopenBarWhenReady = 1;
    f.CtrlHeld = 1;
    DrawBattleCommands(f, pictures_);
    EXPECT_TRUE(blank()) << "no turn yet";
    EXPECT_EQ(f.ReopenBarWhenReady, 1);
    EXPECT_EQ(f.CtrlHeld, 1);
    f.ReopenBarWhenReady = 0;
    f.S1(0).WarTurnReady = 1;
    DrawBattleCommands(f, pictures_);
    EXPECT_FALSE(blank()) << "the turn granted";
}

// The story's talk window: the frame "TalkWin1" at (0, 460); a speaker of the NPC table
// with a portrait shows "f" + its number at (0, 400) and its name, a speaker the table
// lacks the local fighter's name; the name with its colon at (220, 500) and the line ten
// pixels a name byte further; nothing outside the story kinds or while no line shows.
TEST_F(CommandBarDrawTest, TheTalkWindowShowsTheSpeakerAndTheStoryLine) {
    constexpr uint16_t kFrame = 0x0410, kPortrait = 0x8010;
    ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "talk.mrg",
                             {{"TalkWin1", CbdSolid(800, 140, kFrame)}, {"f12", CbdSolid(100, 60, kPortrait)}}));
    Tqo_CachePicDB db("pic\\talk.mrg");
    db.ApplyVideoMemoryClass(2);
    ScopedGlobal<Tqo_CachePicDB*> dbScope(PictureDB(), &db);
    TRud_EventPack pack(false);
    ScopedGlobal<TRud_EventPack*> packScope(RudEventPack(), &pack);
    ASSERT_TRUE(pack.ReadTextBlock(BuildTextBlock({{42222, "快走"}}), true));
    const std::vector<NpcRd> savedNpcs = NpcTable();
    const std::vector<uint16_t> savedIndex = NpcIdIndex();
    NpcTable().assign(20, NpcRd{});
    NpcRd& elder = NpcTable()[5];
    elder.SetNpcId(777);
    const std::string name = "老张";
    elder.Bytes[2] = static_cast<uint8_t>(name.size());
    for (size_t i = 0; i < name.size(); ++i) elder.Bytes[3 + i] = static_cast<uint8_t>(name[i]);
    elder.Bytes[23] = 12;
    NpcIdIndex()[777] = 5;
    const auto story = [](TJq_Fight& f, uint16_t speaker, uint32_t text) {
        auto& e = f.Story[0];
        e = {static_cast<uint8_t>(speaker), static_cast<uint8_t>(speaker >> 8), static_cast<uint8_t>(text),
             static_cast<uint8_t>(text >> 8), 0, 0, 0, 0};
        f.StoryIndex = 0;
    };

    TJq_Fight& f = NewFight(3);
    f.S1(0).Name = "阿明";
    story(f, 777, 42222);
    jq_.StoryShowing = 0;
    DrawBattleTalk(jq_, f);
    EXPECT_EQ(At(10, 470), kCbdGround) << "no line showing";
    jq_.StoryShowing = 1;
    DrawBattleTalk(jq_, f);
    EXPECT_EQ(At(10, 590), kFrame);
    EXPECT_EQ(At(10, 410), kPortrait);
    EXPECT_TRUE(TextShownAt(surface_, 220, 500, "老张:", 0xFFE0));
    EXPECT_TRUE(TextShownAt(surface_, 260, 500, "快走", 0xFFE0));

    surface_.Fill(kCbdGround);
    story(f, 9999, 42222);
    DrawBattleTalk(jq_, f);
    EXPECT_EQ(At(10, 410), kCbdGround) << "no NPC portrait";
    EXPECT_TRUE(TextShownAt(surface_, 220, 500, "阿明:", 0xFFE0));
    EXPECT_TRUE(TextShownAt(surface_, 260, 500, "快走", 0xFFE0));

    surface_.Fill(kCbdGround);
    TJq_Fight& g = NewFight(5);
    story(g, 777, 42222);
    DrawBattleTalk(jq_, g);
    EXPECT_EQ(At(10, 590), kCbdGround) << "kind 5 has no talk window";
    NpcTable() = savedNpcs;
    NpcIdIndex() = savedIndex;
}

TEST_F(CommandBarDrawTest, BackSurfaceTextStyles) {
    DrawBattleText(2, 10, 10, "甲", 15, 0x07E0);
    EXPECT_TRUE(TextShownAt(surface_, 10, 10, "甲", 0x07E0));
    EXPECT_EQ(CbdUnderText(surface_, 10, 10, "甲"), kCbdGround);
    DrawBattleText(3, 10, 40, "乙", 15, 0xFFFF);
    EXPECT_TRUE(TextShownAt(surface_, 10, 40, "乙", 0xFFFF));
    EXPECT_EQ(CbdUnderText(surface_, 10, 40, "乙"), 0xF800);
    // The work-picture styles and unknown ones leave the back surface alone.
    for (const int32_t style : {0, 1, 4, 5, 6}) DrawBattleText(style, 10, 70, "丙", 15, 0xFFFF);
    for (int32_t y = 60; y < 100; ++y)
        for (int32_t x = 0; x < 60; ++x) ASSERT_EQ(At(x, y), kCbdGround) << x << "," << y;
    EXPECT_THROW(DrawBattleText(2, 10, 10, "甲", 15, -1), RangeError);
}

}  // namespace
}  // namespace qc::test
