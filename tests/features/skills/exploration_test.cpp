// Exploration with an exploration tool (the resource list and the resource id it sends)
// the repair invitation of a repair tool (the picked character and 160/11) and the
// authorisation of a worker for a resource area (160/3).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "engine/texts/game_texts.h"
#include "features/skills/explore_names.h"
#include "features/skills/skills_handlers.h"
#include "skills_fixture.h"
#include "support/bytes.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_form.h"
#include "world/followers.h"
#include "world/ground_item_routing.h"
#include "world/parties.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"

namespace qc {
namespace {

using test::B;
using test::SkFixture;

// What an item use ends in: the use claimed or handed on, and by then nothing more.
class ExRecordingUse final : public ItemUseService {
public:
    // Returning false means the use was not claimed. SkillsItemUse passes on what it does not
    // finish itself, so this false is what UseTool reports for repair and restore tools.
    bool UseByIdFamily(int, int) override {
        ++calls;
        return false;
    }
    int calls = 0;
};

struct ExploreFixture : SkFixture {
    // Puts the tool into the bags and uses it; true when the use was claimed.
    bool UseTool(uint16_t tool, int16_t variant, uint8_t itemByte) {
        // The tool must be in the item list as well as in the bags, because its use is looked up
        // by item.
        items.Add(tool, "探勘工具", 35);
        role.AppendItem(tool, variant, itemByte);
        // Bags are numbered from 1 and places from 0. The first place with the id wins, so a test
        // that uses the same tool repeatedly should give it the same variant and item byte each
        // time.
        for (int b = 1; b <= Tqo_Role::kBagCount; ++b) {
            const auto& places = role.Bag(b).Places;
            for (size_t i = 0; i < places.size(); ++i)
                if (places[i].Id() == tool) return use.UseByIdFamily(b, static_cast<int>(i));
        }
        // A non-fatal failure is used because a fatal one cannot return a value. It also keeps a
        // missing tool apart from a use that was handed on, as both return false.
        ADD_FAILURE() << "tool not in the bags";
        return false;
    }

    // The pop-up and the command panel are replaced for each test, so a tool stored by one test
    // cannot reach the next.
    TMav_Form popup;
    ScopedGlobal<TMav_Form*> popupGlobal{Mav_Form(), &popup};
    ScopedGlobal<CommandPanelFields> panelGlobal{CommandPanel(), CommandPanelFields{}};
    SkillsItemUse use{std::make_unique<ExRecordingUse>()};
};

// Each list reads its own name table, line 1 first; the fish list takes any series.
TEST(ExploreNames, EachListReadsItsNameTable) {
    // Holds references to the real name tables, not copies. Fish appears with series 0 and 3
    // against the same table.
    const struct {
        int32_t category, series;
        const TextArray<kExploreListLength>& names;
    } cases[] = {
        {1, 1, SunWoodNames},   {1, 2, MoonWoodNames},   {1, 3, StarWoodNames}, {6, 1, SunStoneNames},
        {6, 2, MoonStoneNames}, {6, 3, StarStoneNames},  {9, 1, SunSeedNames},  {9, 2, MoonSeedNames},
        {9, 3, StarSeedNames},  {10, 0, FishNames},      {10, 3, FishNames},
    };
    for (const auto& c : cases)
        for (int32_t line = 1; line <= kExploreListLength; ++line)
            EXPECT_EQ(ExploreName(c.category, c.series, line), ByteString(c.names[line - 1]))
                << c.category << "," << c.series << "," << line;
    // The loop above takes its expected names from the same tables, so it would not notice
    // reordered entries. These spelled-out names pin a few positions.
    EXPECT_EQ(ExploreName(6, 1, 1), ByteString("日烁石"));
    EXPECT_EQ(ExploreName(1, 1, 2), ByteString("垂日木"));
    EXPECT_EQ(ExploreName(10, 0, 2), ByteString("虎斑曳尾雕"));
    EXPECT_EQ(ExploreName(9, 1, 2), ByteString("阳日草种子"));
    for (const auto& [category, series, line] : {std::array{6, 1, 0}, std::array{6, 1, 31}, std::array{6, 4, 1},
                                                 std::array{6, 0, 1}, std::array{5, 1, 1}})
        EXPECT_TRUE(ExploreName(category, series, line).empty()) << category << "," << series << "," << line;
    EXPECT_EQ(ExploreNamesAvailable(6, 1, 30), 30);
    // A request beyond the table is cut to its 30 lines, so a caller can ask by skill level
    // without checking the length.
    EXPECT_EQ(ExploreNamesAvailable(6, 1, 40), 30);
    EXPECT_EQ(ExploreNamesAvailable(9, 1, 7), 2);  // the sun seeds know two names
    EXPECT_EQ(ExploreNamesAvailable(9, 2, 7), 1);
}

// A resource id is the base plus the line counted from 1. Bases of one category lie 33 apart while
// a list has at most 30 lines, so the ids of two series cannot collide: 59001 to 59030, then 59034
// to 59063. Fish has one base for any series, and an unknown pair gives 0.
TEST(ExploreNames, BasesByCategoryAndSeries) {
    const struct {
        int32_t category, series, base;
    } cases[] = {
        {6, 1, 59000}, {6, 2, 59033}, {6, 3, 59066}, {1, 1, 59300}, {1, 2, 59333}, {1, 3, 59366},
        {10, 0, 59500}, {10, 2, 59500}, {9, 1, 59600}, {9, 2, 59633}, {9, 3, 59666},
        {6, 0, 0},     {5, 0, 0},     {9, 4, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ExploreBase(c.category, c.series), c.base) << c.category << "," << c.series;
}

TEST_F(ExploreFixture, TheSkillLevelDecidesHowManyResourcesAreListed) {
    // The levels sit on both sides of the steps: 29 to 30 adds the seventh line, 95 to 96 the
    // 29th, and the last line waits for the full 100.
    const struct {
        uint16_t level;
        size_t lines;
    } cases[] = {{29, 6}, {30, 7}, {95, 28}, {96, 29}, {97, 29}, {98, 29}, {99, 29}, {100, 30}};
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    for (const auto& c : cases) {
        // Clears all slots so that only the two set here can decide the length of the list.
        role.AdvancedSkills = {};
        role.AdvancedSkills[2] = {6, 1, 1, 0};  // another series first: not the one asked for
        role.AdvancedSkills[5] = {6, 2, c.level, 0};
        s.OpenExploreList(6, 2);
        ASSERT_TRUE(popup.ListShown()) << c.level;
        EXPECT_EQ(popup.Lines.size(), c.lines) << c.level;
        EXPECT_EQ(popup.Lines.front(), ByteString("月烁石")) << c.level;
        // Comparing the last line with entry lines - 1 shows that the list is cut at its end and
        // not shifted.
        EXPECT_EQ(popup.Lines.back(), ByteString(MoonStoneNames[c.lines - 1])) << c.level;
        // Closing here makes the next ListShown check meaningful; a list left open would pass it
        // without being opened again.
        popup.ClosePopup();
    }
    // The pop-up's dress.
    s.OpenExploreList(6, 2);
    EXPECT_EQ(popup.Title, ByteString("请选择欲探勘的资源"));
    EXPECT_EQ(popup.BackPicture, ByteString("cwugon2"));
    EXPECT_EQ(popup.Left, 280);
    EXPECT_EQ(popup.Top, 140);
    EXPECT_EQ(popup.Width, 295);
    EXPECT_EQ(popup.Height, 326);
    EXPECT_EQ(popup.TitleColor, 1397);
    EXPECT_TRUE(popup.LargeTitle);
    EXPECT_EQ(popup.TitleY, 22);
    EXPECT_EQ(popup.LineColor, 31);
    EXPECT_EQ(popup.ListMode, 2);
    EXPECT_EQ(popup.LineSpacing, 20);
    EXPECT_TRUE(log.notes.empty());
    popup.ClosePopup();
}

TEST_F(ExploreFixture, ALevelOfZeroOrNoSlotRefuses) {
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    // The first slot matches but has level 0, the second has level 50 in another category. Both
    // lead to the same note, so a missing skill counts as level 0.
    for (const TAdvancedSkill slot : {TAdvancedSkill{6, 1, 0, 0}, TAdvancedSkill{1, 1, 50, 0}}) {
        role.AdvancedSkills = {};
        role.AdvancedSkills[0] = slot;
        log.notes.clear();
        s.OpenExploreList(6, 1);
        EXPECT_EQ(log.notes, std::vector<ByteString>{"此进阶技能等级不足 无法探勘"});
        EXPECT_FALSE(popup.ListShown());
    }
}

TEST_F(ExploreFixture, EachToolFamilySendsItsListsResourceIdWithTheStoredTool) {
    const struct {
        uint16_t tool;
        TAdvancedSkill slot;
        int32_t line;
        uint16_t resource;
    } cases[] = {
        {45201, {6, 1, 10, 0}, 1, 59001},  {45257, {6, 2, 10, 0}, 2, 59035},  {45310, {6, 3, 30, 0}, 7, 59073},
        {45206, {1, 1, 10, 0}, 1, 59301},  {45262, {1, 2, 10, 0}, 2, 59335},  {45315, {1, 3, 100, 0}, 30, 59396},
        {45210, {10, 0, 10, 0}, 2, 59502}, {45221, {9, 1, 10, 0}, 1, 59601}, {45277, {9, 2, 10, 0}, 1, 59634},
        {45330, {9, 3, 10, 0}, 1, 59667},
    };
    for (const auto& c : cases) {
        role.AdvancedSkills = {};
        role.AdvancedSkills[0] = c.slot;
        capture.Clear();
        // Exploration tools are claimed, so the use goes no further than the list. The variant
        // 0x0203 appears in the message as 3, 2, low byte first.
        EXPECT_TRUE(UseTool(c.tool, 0x0203, 77)) << c.tool;
        EXPECT_EQ(CommandPanel().ToolItemId, c.tool);
        ASSERT_TRUE(popup.ListShown()) << c.tool;
        // Nothing is sent until a line is chosen. The message then combines the tool stored at its
        // use with the resource of the line.
        popup.ChooseLine(c.line);
        const ByteString tool = B({static_cast<uint8_t>(c.tool & 0xFF), static_cast<uint8_t>(c.tool >> 8)});
        const ByteString id = B({static_cast<uint8_t>(c.resource & 0xFF), static_cast<uint8_t>(c.resource >> 8)});
        ASSERT_EQ(Sent().size(), 1u) << c.tool;
        EXPECT_EQ(Sent()[0], B({160, 1}) + tool + B({3, 2, 77}) + id) << c.tool;
        EXPECT_FALSE(popup.ListShown()) << c.tool;
    }
}

TEST_F(ExploreFixture, OnAFerryOrWithoutTheSkillNothingIsListedOrStored) {
    role.AdvancedSkills[0] = {6, 1, 50, 0};
    role.RideId = 301;
    // The refusal still claims the use, so the item's ordinary use does not run after it. The tool
    // must not be stored either, or a later choice would send it.
    EXPECT_TRUE(UseTool(45201, 0, 0));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"在渡轮上无法探勘"});
    EXPECT_EQ(CommandPanel().ToolItemId, 0);
    EXPECT_FALSE(popup.ListShown());
    // Leaving the ferry makes the missing skill the only remaining reason to refuse.
    role.RideId = 0;
    log.notes.clear();
    EXPECT_TRUE(UseTool(45202, 0, 0));  // moon stones: no such slot
    EXPECT_EQ(log.notes, std::vector<ByteString>{"无此进阶技能 无法使用此工具"});
    EXPECT_FALSE(popup.ListShown());
    EXPECT_TRUE(Sent().empty());
}

// A seed list whose later names are not known lists what it knows, then the names of
// the seed items of the resource ids (59603, 59604), and stops at the first line that
// neither names; each line still sends its own resource id.
TEST_F(ExploreFixture, ASeedListStopsAtItsFirstUnknownName) {
    items.Add(59603, "第三种子", 34);
    items.Add(59604, "第四种子", 34);
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    // Level 30 allows seven lines, but only two names are in the table and two come from items.
    // 59605 has neither, so the list ends at four.
    role.AdvancedSkills[0] = {9, 1, 30, 0};  // seven resources
    s.OpenExploreList(9, 1);
    ASSERT_TRUE(popup.ListShown());
    EXPECT_EQ(popup.Lines, (std::vector<ByteString>{"拨日草种子", "阳日草种子", "第三种子", "第四种子"}));
    popup.ChooseLine(2);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(Sent()[0].size() - 2), B({0xD2, 0xE8}));  // 59602
    capture.Clear();
    // The list is opened again because a choice closes it.
    s.OpenExploreList(9, 1);
    popup.ChooseLine(4);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(Sent()[0].size() - 2), B({0xD4, 0xE8}));  // 59604
    // A list cut short by missing names is no refusal, so no note is logged.
    EXPECT_TRUE(log.notes.empty());
}

TEST_F(ExploreFixture, ARestoreToolFromTheBagOpensTheRestoreList) {
    // The restore list offers items the player holds that a recipe can make, so 11505 has to be in
    // the table, in the item list and in the bags.
    Table({test::SkRecipe{11505, {{44008, 1}}, 1, {{217001, 1}}}});
    items.Add(11505, "日剑", 1);
    role.AppendItem(11505, 2, 33);
    role.AdvancedSkills[0] = {7, 1, 10, 0};
    // The restore list is shown and the use goes on by the item's kind.
    EXPECT_FALSE(UseTool(45227, 0, 0));
    ASSERT_TRUE(popup.ListShown());
    EXPECT_EQ(popup.Title, ByteString("请选择要还原的物品"));
    EXPECT_EQ(popup.Lines, std::vector<ByteString>{"日剑"});
    popup.ClosePopup();
}

// ---- the repair invitation ----

struct InviteFixture : ExploreFixture {
    // Three characters are set up: 100 is the own avatar, 200 stands alone and 300 is in a group.
    // A tool is stored beforehand because the invitation sends the stored one, so tests can call
    // the pick directly.
    InviteFixture() {
        men.AddMan(100);
        men.OwnAvatarId = 100;
        men.AddMan(200);
        men.AddMan(300);
        men.Find(300)->Group = std::make_shared<Tqo_Group>();
        CommandPanel().StoreTool(45234, 0x0506, 9);
    }
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
};

TEST_F(InviteFixture, ThePickedCharacterIsInvitedUnlessAnotherOneIsInAParty) {
    const struct {
        const char* what;
        int32_t id;
        bool sent;
        uint8_t self;
    } cases[] = {
        {"another character", 200, true, 0},
        {"another character in a party", 300, false, 0},
        {"the own avatar", 100, true, 1},
    };
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    for (const auto& c : cases) {
        // Both flags are reset for each case, since one case's invitation would otherwise satisfy
        // the checks of the next.
        s.AwaitingRepairAnswer = 0;
        s.RepairingOneself = 0;
        capture.Clear();
        log.notes.clear();
        s.InviteCharacterAt(men.Find(c.id));
        // The refusal must leave the waiting flag at 0, or the client would wait for an answer to
        // an invitation that was never sent.
        if (!c.sent) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{"对方在组队状态下,无法邀请"}) << c.what;
            EXPECT_TRUE(Sent().empty()) << c.what;
            EXPECT_EQ(s.AwaitingRepairAnswer, 0) << c.what;
            continue;
        }
        EXPECT_TRUE(log.notes.empty()) << c.what;
        ASSERT_EQ(Sent().size(), 1u) << c.what;
        // The character's id takes four bytes and the tool two: 45234 is 0xB0B2 and goes out as B2
        // B0, then the variant as 6, 5 and the item byte 9. Casting the id to one byte works
        // because the two ids sent, 200 and 100, are below 256.
        EXPECT_EQ(Sent()[0], B({160, 11, static_cast<uint8_t>(c.id), 0, 0, 0, 0xB2, 0xB0, 6, 5, 9})) << c.what;
        EXPECT_EQ(s.AwaitingRepairAnswer, 1) << c.what;
        EXPECT_EQ(s.RepairingOneself, c.self) << c.what;
    }
    // The own avatar in a party still invites itself; no character picked does nothing.
    men.Find(100)->Group = std::make_shared<Tqo_Group>();
    capture.Clear();
    s.InviteCharacterAt(men.Find(100));
    EXPECT_EQ(Sent().size(), 1u);
    capture.Clear();
    s.InviteCharacterAt(nullptr);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(InviteFixture, ARepairToolArmsThePickThatInvitesTheOwnAvatar) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    role.TrainedSkills[3].Level = 1;  // tailoring: the gear repair tool's basic skill
    for (const uint16_t tool : {uint16_t{45416}, uint16_t{45235}}) {
        // The fixture has already stored a tool, so the panel is cleared to show that the use
        // itself stores this one.
        CommandPanel() = {};
        capture.Clear();
        role.AdvancedSkills = {};
        role.AdvancedSkills[0] = {8, 2, 1, 0};  // sword casting: any repair tool
        // The use is handed on to the item's kind once the pick is armed.
        EXPECT_FALSE(UseTool(tool, 0x0102, 40)) << tool;
        EXPECT_EQ(CommandPanel().ToolItemId, tool);
        // The two tools arm the same pick and are told apart by this flag alone, set for 45416 and
        // clear for 45235.
        EXPECT_EQ(CommandPanel().RepairToolFlag, tool == 45416 ? 1 : 0);
        EXPECT_EQ(cursor.CursorNumber, 6);
        ASSERT_TRUE(cursor.PickArmed);
        // Using the tool only arms the cursor; the invitation waits for the click.
        EXPECT_TRUE(Sent().empty());
        // The click lands on the own avatar.
        handler.Hovered = &OwnAvatarHitTarget();
        // The click is delivered by calling PickClick directly, so the test takes the armed state
        // away itself.
        cursor.PickArmed = false;
        cursor.PickClick(400, 300);
        handler.Hovered = nullptr;
        ASSERT_EQ(Sent().size(), 1u) << tool;
        EXPECT_EQ(Sent()[0], B({160, 11, 100, 0, 0, 0, static_cast<uint8_t>(tool & 0xFF),
                                static_cast<uint8_t>(tool >> 8), 2, 1, 40}))
            << tool;
        EXPECT_EQ(HighLevelSkill()->RepairingOneself, 1);
        EXPECT_EQ(cursor.CursorNumber, 0);
    }
    // Another character is picked by its figure under the mouse (its foot point at
    // (500, 400), the camera at the map's corner); a click on no character sends nothing.
    Tqo_MapCtrl map;
    ScopedGlobal<Tqo_MapCtrl*> mapGlobal{MapCtrl(), &map};
    // The point is the figure's feet, so a click at (500, 350), 50 pixels above them, hits the
    // body, while (700, 350) is 200 pixels to the side and misses.
    men.Find(200)->X = 500;
    men.Find(200)->Y = 400;
    for (const auto& [x, y, sent] : {std::tuple{500, 350, true}, std::tuple{700, 350, false}}) {
        capture.Clear();
        // Set to 1 on purpose, so that the 0 after inviting someone else proves the flag is
        // written and not merely left alone.
        HighLevelSkill()->RepairingOneself = 1;
        EXPECT_FALSE(UseTool(45235, 0x0102, 40));
        ASSERT_TRUE(cursor.PickArmed);
        // The hit test reads the mouse from the handler, so the position has to be set there as
        // well as passed to PickClick.
        handler.MouseX = x;
        handler.MouseY = y;
        cursor.PickArmed = false;
        cursor.PickClick(x, y);
        if (!sent) {
            EXPECT_TRUE(Sent().empty()) << x;
            continue;
        }
        ASSERT_EQ(Sent().size(), 1u) << x;
        EXPECT_EQ(Sent()[0], B({160, 11, 200, 0, 0, 0, 0xB3, 0xB0, 2, 1, 40}));
        EXPECT_EQ(HighLevelSkill()->RepairingOneself, 0);
    }
}

TEST_F(InviteFixture, AWorkerIsAuthorisedForTheCurrentAreaUntilItsFourPlacesAreTaken) {
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    CommandPanel() = {};
    CommandPanel().CurrentAreaId = 0x0203;
    // Without the world's item objects the area cannot be looked up: nothing is sent.
    AreaPermitsLinks none;
    {
        // The guard's scope ends with this block, so the empty links are gone before the real ones
        // below are installed.
        ScopedLinks<AreaPermitsLinks> scope(AreaPermitsSlot(), none);
        s.AuthoriseWorkerAt(men.Find(200));
        EXPECT_TRUE(Sent().empty());
    }

    // Answers the lookup from an array the test can change and records the area asked for. Place 0
    // is the owner and places 1 to 4 are the workers. A null result stands for an area that is not
    // on the map.
    struct Permits : AreaPermitsLinks {
        std::array<uint32_t, 5> places{};
        uint16_t askedArea = 0;
        bool onMap = true;
        const std::array<uint32_t, 5>* FindAreaPermits(uint16_t area) override {
            askedArea = area;
            return onMap ? &places : nullptr;
        }
    } links;
    ScopedLinks<AreaPermitsLinks> scope(AreaPermitsSlot(), links);
    // A reference, so assigning a case's places below changes what the lookup returns without
    // installing the links again.
    std::array<uint32_t, 5>& permits = links.places;
    const uint16_t& askedArea = links.askedArea;
    // The note has three states: null means a message is sent, a text means that refusal is
    // logged, and an empty text means nothing happens at all, as for the own avatar. The last
    // worker case has 200 among four taken places, which shows that the duplicate check comes
    // before the check for a full area.
    const struct {
        const char* what;
        std::array<uint32_t, 5> places;
        int32_t picked;
        const char* note;  // nullptr: sent
    } cases[] = {
        {"a free place", {100, 0, 0, 0, 0}, 200, nullptr},
        {"the owner's place does not count", {200, 0, 0, 0, 0}, 200, nullptr},
        {"already a worker", {100, 0, 0, 200, 0}, 200, "此人已被授权在此资源区工作"},
        {"all four taken", {100, 7, 8, 9, 10}, 200, "授权人数已满"},
        {"already a worker among four", {100, 7, 200, 9, 10}, 200, "此人已被授权在此资源区工作"},
        {"the own avatar", {100, 0, 0, 0, 0}, 100, ""},
    };
    for (const auto& c : cases) {
        permits = c.places;
        capture.Clear();
        log.notes.clear();
        s.AuthoriseWorkerAt(men.Find(c.picked));
        if (c.note == nullptr) {
            EXPECT_TRUE(log.notes.empty()) << c.what;
            ASSERT_EQ(Sent().size(), 1u) << c.what;
            // The area 0x0203 goes out low byte first as 03 02, followed by the worker's id in
            // four bytes.
            EXPECT_EQ(Sent()[0], B({160, 3, 0x03, 0x02, 200, 0, 0, 0})) << c.what;
            EXPECT_EQ(askedArea, 0x0203) << c.what;
            continue;
        }
        EXPECT_TRUE(Sent().empty()) << c.what;
        // Looks at the first character, because an empty note must mean an empty log and not a
        // logged empty line.
        if (*c.note) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note}) << c.what;
        } else {
            EXPECT_TRUE(log.notes.empty()) << c.what;
        }
    }
    // No area of that id on the map: nothing.
    links.onMap = false;
    capture.Clear();
    s.AuthoriseWorkerAt(men.Find(200));
    EXPECT_TRUE(Sent().empty());
    CommandPanel() = {};
}

}  // namespace
}  // namespace qc
