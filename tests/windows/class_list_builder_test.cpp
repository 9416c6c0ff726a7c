// The server-driven list builder: each key's window, texts and lines as rows of one table;
// the records parsed from data (who is shown, sorting and duplicates, the widths of the
// columns); short data stops the build before the pop-up shows; a key without a row does
// nothing; a second list arriving while one is open replaces it.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "base/not_built.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "support/log_lines.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_button.h"
#include "windows/class_list_builder.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_form.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Keeps only the low 8 bits, which the wider helpers below build on.
ByteString ClB(int v) { return ByteString(1, static_cast<char>(v)); }
ByteString ClW(uint32_t v) { return ClB(v & 0xFF) + ClB((v >> 8) & 0xFF); }
// Low byte first throughout: ClL(1234) gives D2 04 00 00.
ByteString ClL(uint32_t v) { return ClW(v & 0xFFFF) + ClW(v >> 16); }
// The length is one byte, so `s` must be at most 255 bytes long.
ByteString ClShort(const ByteString& s) { return ClB(static_cast<int>(s.size())) + s; }
// A short string in a fixed field of `field` bytes.
ByteString ClField(const ByteString& s, std::size_t field) {
    // The field's size includes the length byte: ClField("Al", 17) is 2, 'A', 'l' and 14 zeros. A
    // name for a 17-byte field may thus have at most 16 bytes; a longer one would be cut while its
    // length byte still gave the full size.
    ByteString out = ClShort(s);
    out.resize(field, '\0');
    return out;
}
ByteString ClDouble(double d) {
    // The double's bit pattern is sent as two 32-bit halves, low half first, which gives the eight
    // bytes in little-endian order.
    const auto bits = std::bit_cast<uint64_t>(d);
    return ClL(static_cast<uint32_t>(bits)) + ClL(static_cast<uint32_t>(bits >> 32));
}

// The builder finds the form, role, sects and settings through globals, so the fixture points
// those at its own objects. The scopes first set the globals to null, and the constructor body
// then fills them in. The scopes are declared after the objects, so they are destroyed before
// them.
class ClassListTest : public WorldTest {
protected:
    ClassListTest() {
        Mav_Form() = &form;
        OwnRole() = &role;
        FactionManager() = &sects;
        GameSet() = &settings;
        // The tests write 5000 into HeadId or RankPlaces to give the player rights in sect 20, the
        // sect set on the role here.
        own.id = 5000;
        role.SetFactionId(20);
        ResetNotBuiltLog();
    }
    // Puts back the table entries that Item replaced, so later tests see the original tables. The
    // copies return in the order they were taken, so a test must use each index and each id only
    // once.
    ~ClassListTest() override {
        for (auto& [index, record] : savedItems) ItemTable()[index] = record;
        for (auto& [id, index] : savedIndex) ItemIdIndex()[id] = index;
        ResetNotBuiltLog();
    }
    Tqo_Player& Player(int32_t id, const ByteString& name) {
        Tqo_Player& p = *players->GetPlayer(players->AddPlayer(id));
        p.SetName(name);
        return p;
    }
    // Both old entries are saved before either is overwritten. The id leads to the row through
    // ItemIdIndex: Item(2, 80, "Herb") fills row 2 and makes id 80 point to it.
    void Item(uint16_t index, uint16_t id, const char* name) {
        savedItems.emplace_back(index, ItemTable()[index]);
        savedIndex.emplace_back(id, ItemIdIndex()[id]);
        ItemTable()[index] = ItemRd{};
        ItemTable()[index].Id = id;
        ItemTable()[index].Name.Set(name);
        ItemIdIndex()[id] = index;
    }
    void Build(int cls, int sub, const ByteString& data = {}) {
        BuildClassListPopup(static_cast<uint8_t>(cls), static_cast<uint8_t>(sub), data);
    }

    TMav_Form form;
    Tqo_Role role;
    Tqo_FactionManager sects;
    Tqo_GameSet settings;
    ScopedGlobal<TMav_Form*> formScope{Mav_Form(), nullptr};
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), nullptr};
    ScopedGlobal<Tqo_FactionManager*> sectsScope{FactionManager(), nullptr};
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), nullptr};
    ScopedGlobal<CommandPanelFields> panelScope{CommandPanel(), CommandPanelFields{}};
    std::vector<std::pair<uint16_t, ItemRd>> savedItems;
    std::vector<std::pair<uint16_t, uint16_t>> savedIndex;
};

// ---- the menus without data --------------------------------------------------------

struct MenuRow {
    int cls, sub;
    int left, top, width, height;
    const char* picture;
    const char* title;
    // Compared only when the title is not empty, so the value has no effect in rows without one.
    uint16_t titleColour;
    bool large;
    uint8_t lineX;
    std::vector<ByteString> lines;
    const char* procedure;  // what choosing line 1 logs as not built (null: it is built)
    int spacing;            // after showing; 0 the computed one
    int listTop;
    bool reopens = false;   // choosing line 1 opens the next list in the pop-up
};

TEST_F(ClassListTest, MenusWithoutDataShowTheirRows) {
    const MenuRow rows[] = {
        {255, 100, 302, 228, 196, 144, "add004", "", 31, false, 0, {"被杀公告", "杀人公告"},
         nullptr, 30, 50, true},
        {255, 138, 302, 228, 196, 144, "add004", "", 31, false, 0, {"查询防沉迷系统累积时间", "查询离线自修剩余时间  "},
         nullptr, 30, 50},
        {255, 102, 290, 115, 274, 184, "cwugon1", "使用药箱", 1344, true, 89, {"1.存放药材", "2.提领药材"},
         nullptr, 0, 80},
        {255, 121, 290, 115, 274, 184, "cwugon1", "百纳袋", 1344, true, 89, {"1.存放物品", "2.取出物品"},
         nullptr, 0, 80},
        {255, 105, 290, 115, 274, 184, "cwugon1", "", 31, false, 0, {"卖    船", "买    船"},
         nullptr, 0, 67},
        {255, 110, 280, 100, 290, 340, "Child02", "产婆功能", 63519, true, 0,
         {"接生", "育婴中心", "取消怀孕状态", "查询预产期", "小孩送给系统"}, nullptr, 0, 80},
        {255, 112, 280, 100, 290, 340, "Child02", "选择技能", 1344, true, 0, {"伐木", "采矿", "农夫", "捕鱼", "停止工作"},
         nullptr, 0, 80},
        {255, 113, 290, 150, 238, 200, "add003", "战斗辅助", 2113, true, 0, {"设定捡取物品", "设定补气值", "设定补内力值"},
         nullptr, 0, 80},
        {255, 114, 290, 160, 238, 200, "add003", "请选择要转的月数", 2113, false, 0, {"1 个月", "3 个月"},
         nullptr, 0, 80},
        {255, 116, 290, 160, 238, 200, "add003", "育婴中心", 63519, true, 0, {"探视未成年小孩", "接回小孩", "寄放小孩"},
         nullptr, 0, 80},
        {255, 120, 290, 160, 238, 200, "add003", "设定资源归放处", 21, true, 0, {"小孩身上", "钱庄", "保险箱"},
         nullptr, 0, 80},
        {191, 64, 290, 130, 274, 184, "cwugon1", "设定监护人", 2113, true, 0, {"1.父亲", "2.母亲", "3.系统"},
         nullptr, 0, 80},
        {255, 106, 290, 115, 274, 184, "cwugon1", "门派物品", 2113, true, 0, {"1.存入门派物品", "2.查看门派物品"},
         nullptr, 0, 80},
    };
    for (const MenuRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.cls) + "/" + std::to_string(row.sub));
        // A new log for each row, so that the count below covers this row's choice alone.
        LogLines log;
        Build(row.cls, row.sub);
        // Stops the test if nothing opened, because the remaining checks read the form that Build
        // filled.
        ASSERT_TRUE(form.ListShown());
        EXPECT_EQ(form.ListMode, 1);
        EXPECT_EQ((std::vector<int>{form.Left, form.Top, form.Width, form.Height}),
                  (std::vector<int>{row.left, row.top, row.width, row.height}));
        EXPECT_EQ(form.BackPicture, ByteString(row.picture));
        EXPECT_EQ(form.Title, ByteString(row.title));
        if (*row.title != '\0') {
            EXPECT_EQ(form.TitleColor, row.titleColour);
        }
        EXPECT_EQ(form.LargeTitle, row.large);
        EXPECT_EQ(form.LineX, row.lineX);
        EXPECT_EQ(form.LineColor, 31);
        EXPECT_EQ(form.Lines, row.lines);
        if (row.spacing != 0) {
            EXPECT_EQ(form.LineSpacing, row.spacing);
        }
        EXPECT_EQ(form.ListTop, row.listTop);
        form.ChooseLine(1);
        // Choosing a line closes the pop-up, except in the row marked `reopens`, where a further
        // list is open afterwards.
        EXPECT_EQ(form.ListShown(), row.reopens);
        if (row.procedure != nullptr) {
            EXPECT_EQ(log.Count(std::string("not built: windows: ") + row.procedure), 1);
        }
        // Needed for the row that reopens: its second list would otherwise still be open when the
        // next row is built.
        form.ClosePopup();
    }
}

// The second line offers taking out when the player is the head or stands in RankPlaces, and only
// looking otherwise. Places 1 and 8 are both tried; with head 1 and no place, the player may only
// look.
TEST_F(ClassListTest, SectStoreMenuOffersTakingToTheHeadAndRanksOneToFour) {
    Tqo_Faction& f = *sects.FindOrAdd(20);
    struct Case {
        int32_t head;
        std::size_t rankPlace;  // 0 none, else 1-based place in RankPlaces
        const char* second;
    } cases[] = {
        {5000, 0, "2.提领门派物品"},
        {1, 1, "2.提领门派物品"},
        {1, 8, "2.提领门派物品"},
        {1, 0, "2.查看门派物品"},
    };
    for (const Case& c : cases) {
        f.HeadId = c.head;
        // Clears the place set by the case before; otherwise the last case would still find the
        // player in place 8.
        f.RankPlaces.fill(0);
        // Turns the 1-based place into an index, so place 8 writes element 7 and 0 writes nothing.
        if (c.rankPlace != 0) f.RankPlaces[c.rankPlace - 1] = 5000;
        Build(255, 106);
        ASSERT_EQ(form.Lines.size(), 2u);
        EXPECT_EQ(form.Lines[1], ByteString(c.second)) << c.head << " " << c.rankPlace;
        form.ClosePopup();
    }
}

TEST_F(ClassListTest, WarningAndTopUpMenusPlaceTheirButtons) {
    Build(255, 108);
    EXPECT_EQ(form.Title, ByteString("！警告！"));
    EXPECT_EQ(form.TitleColor, 0xF800);
    EXPECT_EQ(form.Lines.size(), 7u);
    EXPECT_EQ(form.Lines[6], ByteString("4.只有开采系技能才会自动连线！"));
    EXPECT_FALSE(form.HoverHighlight);
    EXPECT_EQ(form.LineSpacing, 25);
    // This pop-up is left through the OK button, so the close button is hidden.
    EXPECT_FALSE(form.CloseButton->Visible);
    EXPECT_TRUE(form.OkButton->Visible);
    EXPECT_EQ(form.OkButton->Left, 120);
    EXPECT_EQ(form.OkButton->Top, 280);
    form.ClosePopup();

    // The data is split at the first "@#@" only, so the second part may contain the separator
    // itself and comes out as "pw@#@x".
    Build(255, 134, "12345@#@pw@#@x");
    EXPECT_EQ(form.Title, ByteString("请选择要储值的方式"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"1.『储值点数』"}));
    EXPECT_EQ(form.TextList, (std::vector<ByteString>{"12345", "pw@#@x"}));
    EXPECT_EQ(form.LineColor, 2113);
    form.ClosePopup();
    // Without a separator the second part is empty but still present, so the list keeps its two
    // entries.
    Build(255, 135, "only");
    EXPECT_EQ(form.TextList, (std::vector<ByteString>{"only", ""}));
}

// ---- the lists built from data -----------------------------------------------------------

TEST_F(ClassListTest, BountyListPadsNamesAndShowsUnsignedAmounts) {
    // Each record is a short string and a four-byte amount. The name is padded to 16 bytes, two
    // blanks follow, and the amount is right-aligned in 10, just enough for 4294967295. Read as
    // signed, that amount would show as -1.
    Build(115, 0, ClShort("Ann") + ClL(1234) + ClShort("Bob") + ClL(0xFFFFFFFFu));
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.ListMode, 2);
    EXPECT_EQ(form.Title, ByteString("悬赏名单"));
    EXPECT_EQ(form.Header, ByteString("姓名"));
    EXPECT_EQ(form.HeaderX, 48);
    EXPECT_EQ(form.Header2, ByteString("累积悬赏金额"));
    EXPECT_EQ(form.Header2X, 128);
    EXPECT_EQ(form.Header2Color, 0xFFE0);
    EXPECT_EQ(form.LineX, 10);
    EXPECT_FALSE(form.HoverHighlight);
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Ann" + ByteString(13, ' ') + "  " + "     1234",
                                                   "Bob" + ByteString(13, ' ') + "  " + "4294967295"}));
}

TEST_F(ClassListTest, EmptyListsShowHeadersWithoutLines) {
    // For the first four keys no data at all is a valid empty list; 191/24 sends a count of zero
    // instead. ByteString() is written out because the tuples in the braces must all have the same
    // type.
    for (auto [cls, sub, data] : {std::tuple{115, 0, ByteString()}, std::tuple{121, 0, ByteString()},
                                  std::tuple{144, 0, ByteString()}, std::tuple{185, 46, ByteString()},
                                  std::tuple{191, 24, ClW(0)}, std::tuple{191, 43, ClW(3) + ClW(0)}}) {
        Build(cls, sub, data);
        EXPECT_TRUE(form.ListShown()) << cls << "/" << sub;
        EXPECT_EQ(form.ListMode, 2);
        EXPECT_TRUE(form.Lines.empty());
        EXPECT_FALSE(form.Header.empty());
        form.ClosePopup();
    }
}

TEST_F(ClassListTest, GmListShowsOnlyKnownPlayersWithIdsFrom100To300) {
    // Ids 99 and 301 lie just outside the shown range, 100 and 300 are its ends. The data carries
    // names only, so the ids come from the directory, and "nobody", who has no entry there, is
    // left out.
    for (auto [id, name] : {std::pair{99, "gm99"}, {100, "gm100"}, {300, "gm300"}, {301, "gm301"}}) Player(id, name);
    Build(121, 0, ClShort("gm99") + ClShort("gm100") + ClShort("nobody") + ClShort("gm300") + ClShort("gm301"));
    EXPECT_EQ(form.Title, ByteString("GM上线人员"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"gm100", "gm300"}));
    EXPECT_EQ(form.LineX, 26);
    EXPECT_FALSE(form.HoverHighlight);
}

TEST_F(ClassListTest, MentorAndFriendListsTalkToTheChosenPlayer) {
    Player(700, "Tutor");
    // "Away" has no directory entry but is still listed, unlike in the GM list.
    Build(144, 0, ClShort("Tutor") + ClShort("Away"));
    EXPECT_EQ(form.Title, ByteString("观看新手导师名单"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Tutor", "Away"}));
    EXPECT_TRUE(form.HoverHighlight);
    EXPECT_TRUE(static_cast<bool>(form.OnChoose));
    form.ClosePopup();

    // This list takes its names from the settings, not from data. Names are padded to 16 bytes,
    // and only the friend found in the directory gets the online mark.
    settings.FriendNames = {"Tutor", "Gone"};
    Build(255, 101);
    EXPECT_EQ(form.Title, ByteString("线上好友"));
    EXPECT_EQ(form.LineX, 15);
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Tutor" + ByteString(11, ' ') + " 上线中", "Gone" + ByteString(12, ' ')}));
}

TEST_F(ClassListTest, SectRostersMarkTraineesAndSkipUnknownPlayers) {
    Tqo_Player& a = Player(11, "Ann");
    a.SetFactionTitle("Elder");
    Player(12, "Bob");
    // Each record is an id, a short string for the second column and a flag; flag 0 marks a
    // trainee. Id 99 has no directory entry, so its record is read and then skipped.
    const ByteString data = ClL(11) + ClShort("Master") + ClB(1) + ClL(12) + ClShort("Ann") + ClB(0) + ClL(99) +
                            ClShort("X") + ClB(0);
    // Set to a value other than 0 so that the builder's reset can be seen.
    CommandPanel().PendingListPurpose = 111;
    Build(185, 46, data);
    EXPECT_EQ(CommandPanel().PendingListPurpose, 0);
    EXPECT_EQ(form.Title, ByteString("门派成员名单"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{
                              "Ann" + ByteString(17, ' ') + "Master" + ByteString(14, ' ') + "Elder",
                              "Bob" + ByteString(17, ' ') + "Ann" + ByteString(17, ' ') + "(见习生)",
                          }));
    EXPECT_TRUE(form.CloseOnChoose);
    form.ClosePopup();

    // The same data under the next key keeps only the records with flag 0, drops the third column,
    // and stores the player's id for the line.
    Build(185, 47, data);
    EXPECT_EQ(form.Title, ByteString("门派见习生名单"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Bob" + ByteString(17, ' ') + "Ann" + ByteString(17, ' ')}));
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{12}));
    EXPECT_FALSE(form.CloseOnChoose);
}

TEST_F(ClassListTest, SectStaffNumbersTheMembersOnline) {
    Player(3, "Cy");
    // A count, then records of 17 + 9 + 1 = 27 bytes. The fixed fields keep each record the same
    // size even when the title is empty, as it is for Cy.
    const ByteString data = ClW(2) + ClField("Al", 17) + ClField("Head", 9) + ClB(1) + ClField("Cy", 17) +
                            ClField("", 9) + ClB(0);
    Build(191, 8, data);
    EXPECT_EQ(form.Title, ByteString("门派人员清单"));
    EXPECT_EQ(form.Header, ByteString("姓名          位阶封号"));
    EXPECT_EQ(form.Header2, ByteString("(※见习生)"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Al" + ByteString(16, ' ') + "Head", "Cy" + ByteString(16, ' ') + "(※)"}));
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{2}));
}

TEST_F(ClassListTest, SectStoreSortsByZeroPaddedFieldsAndKeepsEqualStacksOnce) {
    Item(1, 900, "Sword");
    Item(2, 80, "Herb");
    // Seven bytes per entry. The first three values together form the key text, such as "900@1@2",
    // and `n` is the stack size.
    const auto entry = [](uint16_t id, uint16_t word, uint8_t b, uint16_t n) {
        return ClW(id) + ClW(word) + ClB(b) + ClW(n);
    };
    // Sent out of order and with one entry twice. Zero padding makes the text order match the
    // number order, so stack 3 comes before 12, where plain text would put "12" first. The
    // repeated 900 entry is kept once, so four entries give three lines.
    Build(191, 17, ClW(4) + entry(900, 1, 2, 5) + entry(80, 0, 0, 12) + entry(900, 1, 2, 5) + entry(80, 0, 0, 3));
    EXPECT_EQ(form.Left, 340);
    EXPECT_EQ(form.Title, ByteString("按右键可输入数量"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Herb" + ByteString(16, ' ') + "X 3",
                                                   "Herb" + ByteString(16, ' ') + "X 12",
                                                   "Sword" + ByteString(15, ' ') + "X 5"}));
    // TextList and ValueList1 run parallel to Lines, so the same index gives a line's item key and
    // its stack size.
    EXPECT_EQ(form.TextList, (std::vector<ByteString>{"80@0@0", "80@0@0", "900@1@2"}));
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{3, 12, 5}));
    EXPECT_FALSE(form.CloseOnChoose);
    EXPECT_FALSE(form.CloseOnRightChoose);
    // Not the head nor a rank holder: looking only.
    EXPECT_FALSE(static_cast<bool>(form.OnChoose));
    EXPECT_FALSE(static_cast<bool>(form.OnRightChoose));
    form.ClosePopup();

    sects.FindOrAdd(20)->HeadId = 5000;
    // The handlers are assigned while the list is built, so the new head takes effect only with
    // another Build.
    Build(191, 17, ClW(1) + entry(80, 0, 0, 3));
    EXPECT_TRUE(static_cast<bool>(form.OnChoose));
    EXPECT_TRUE(static_cast<bool>(form.OnRightChoose));
}

TEST_F(ClassListTest, MedicineBoxListsHeldPlacesSortedOnce) {
    Item(1, 80, "Herb");
    Item(2, 81, "Root");
    // Each place holds an item id and a count. Places 0 and 4 are equal and give one line, the
    // unset places give none, and the result is sorted by id, so Herb (80) comes before Root (81).
    role.ItemCounters[0] = {81, 2};
    role.ItemCounters[3] = {80, 7};
    role.ItemCounters[4] = {81, 2};
    Build(255, 103);
    EXPECT_EQ(form.Left, 280);
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Herb" + ByteString(8, ' ') + "x 7", "Root" + ByteString(8, ' ') + "x 2"}));
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{80, 81}));
}

// The ship equipment list's title: the ship kind's name padded to 14 bytes, then the ship's name.
TEST_F(ClassListTest, ShipEquipmentTitleNamesTheShipKind) {
    const std::pair<int, const char*> kinds[] = {{1, "小艇"}, {5, "楼船"}, {8, "爆炸船"}};
    for (const auto& [kind, name] : kinds) {
        Build(181, 107, ClB(kind) + ClShort("Sea"));
        // The padding is counted in bytes, not characters. A kind name used here must not exceed
        // 14 bytes, or the unsigned subtraction would wrap to a huge length.
        EXPECT_EQ(form.Title, name + ByteString(14 - std::strlen(name), ' ') + "Sea") << kind;
        EXPECT_TRUE(form.Lines.empty());
        form.ClosePopup();
    }
}

TEST_F(ClassListTest, SectBoardsReadTheirRecords) {
    // Pardons: a kind outside 1-3 leaves the column empty rather than repeating the line before.
    const auto pardon = [](int32_t id, const char* name, int kind, int minutes) {
        // 4 + 17 + 1 + 1 = 23 bytes per record.
        return ClL(static_cast<uint32_t>(id)) + ClField(name, 17) + ClB(kind) + ClB(minutes);
    };
    // The lines keep the order sent (7, 8, 6) and are not sorted by id. For kind 9 the column is
    // filled with 20 blanks, so the minutes still line up.
    Build(191, 24, ClW(3) + pardon(7, "Al", 2, 15) + pardon(8, "Bo", 9, 3) + pardon(6, "Di", 1, 40));
    EXPECT_EQ(form.Title, ByteString("请选择要特赦的人"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{
                              "Al" + ByteString(18, ' ') + "无法学习武功" + ByteString(8, ' ') + "15  分",
                              "Bo" + ByteString(18, ' ') + ByteString(20, ' ') + "3   分",
                              "Di" + ByteString(18, ' ') + "关监狱" + ByteString(14, ' ') + "40  分",
                          }));
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{7, 8, 6}));
    EXPECT_FALSE(form.CloseOnChoose);
    form.ClosePopup();

    // The first word is the limit shown after the slash in "4/6". The second word is 0 although a
    // record follows, so it does not act as the record count. The record's last byte is kept in
    // TextList as text.
    Build(191, 43, ClW(6) + ClW(0) + ClL(9) + ClField("Cy", 17) + ClB(2) + ClW(4) + ClB(1));
    EXPECT_EQ(form.Title, ByteString("门派警告黑名单"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Cy" + ByteString(18, ' ') + ByteString(7, ' ') + "2" +
                                                   ByteString(12, ' ') + "     4/6"}));
    EXPECT_EQ(form.TextList, (std::vector<ByteString>{"1"}));
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{9}));
    form.ClosePopup();

    // The last byte is a set of flags: 0x15 is binary 10101, and its three set bits give the three
    // names joined by commas.
    Build(191, 49, ClW(1) + ClL(1) + ClField("Di", 17) + ClB(0x15));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Di" + ByteString(16, ' ') + "PK 值,不准吃荤,善恶值"}));
    EXPECT_FALSE(form.CloseButton->Visible);
    EXPECT_TRUE(form.OkButton->Visible);
    EXPECT_TRUE(form.CancelButton->Visible);
    EXPECT_EQ(form.CancelButton->Left, 290);
    // Calls the handler directly, as a click would, to check that cancelling closes the list.
    form.CancelButton->OnClick();
    EXPECT_FALSE(form.ListShown());
}

TEST_F(ClassListTest, PregnancyDatesAndChildrenToFetch) {
    // 45000.5 is 15 March 2023 at noon.
    Build(191, 63, ClDouble(45000.5) + ClDouble(45280.25));
    EXPECT_EQ(form.ListMode, 1);
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"怀孕开始的时间_", "2023/3/15 , 12:00:00", "", "预产期_",
                                                   "2023/12/20 , 06:00:00"}));
    EXPECT_EQ(form.ListTop, 20);
    form.ClosePopup();

    // After the leading "abc" the data is groups of three fields split by "@#@": a text, a number
    // and a name. The names become the lines, the texts go to TextList and the numbers to
    // ValueList1, which may be negative.
    Build(255, 117, "abc12@#@34@#@Kid@#@7@#@-1@#@Tot");
    EXPECT_EQ(form.Title, ByteString("接回小孩"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Kid", "Tot"}));
    EXPECT_EQ(form.TextList, (std::vector<ByteString>{"12", "7"}));
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{34, -1}));
}

TEST_F(ClassListTest, ShortDataStopsTheBuildBeforeThePopUpShows) {
    const std::tuple<int, int, ByteString> cases[] = {
        {115, 0, ClShort("Ann") + ClW(1)},            // amount cut short
        {121, 0, ClB(5) + "ab"},                      // name cut short
        {181, 107, ClB(1)},                           // ship list below 2 bytes
        {191, 17, ByteString()},                      // no count
        {191, 17, ClW(2) + ClW(1) + ClW(1) + ClB(1)}, // entry cut short
        {191, 24, ClW(1) + ClL(1)},                   // record cut short
        {191, 63, ClDouble(1.0)},                     // one date only
    };
    for (const auto& [cls, sub, data] : cases) {
        // Reading past the end throws before the list is shown, so a half-filled form never
        // appears. For example, the first case has two of the four amount bytes. An empty string
        // fails for 191/17, which must start with a count, while 115/0 accepts it.
        EXPECT_THROW(Build(cls, sub, data), RangeError) << cls << "/" << sub;
        EXPECT_FALSE(form.ListShown()) << cls << "/" << sub;
    }
}

TEST_F(ClassListTest, KeysWithoutRowDoNothingAndASecondListReplacesTheFirst) {
    for (auto [cls, sub] : {std::pair{115, 1}, {255, 99}, {0, 0}, {191, 9}}) {
        EXPECT_FALSE(HasClassListPreset(static_cast<uint8_t>(cls), static_cast<uint8_t>(sub)));
        // "xyz" would be cut short for a list that reads records; without a row it is not parsed,
        // so nothing throws.
        Build(cls, sub, "xyz");
        EXPECT_FALSE(form.ListShown());
    }
    Build(115, 0, ClShort("Ann") + ClL(1));
    ASSERT_EQ(form.Lines.size(), 1u);
    Player(100, "gm");
    // Built without closing the bounty list first, to check that the new list replaces all of it.
    Build(121, 0, ClShort("gm"));
    EXPECT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("GM上线人员"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"gm"}));
    // The bounty list had set a second header and the GM list has none, so this shows that old
    // values are cleared.
    EXPECT_TRUE(form.Header2.empty());
}

TEST(ClassListFormats, PaddingAndMoments) {
    EXPECT_EQ(PadListRight("ab", 4), ByteString("ab  "));
    // Padding only ever adds blanks: a text longer than the width comes back whole, so a column
    // can overflow but loses nothing.
    EXPECT_EQ(PadListRight("abcdef", 4), ByteString("abcdef"));
    EXPECT_EQ(PadListLeft("7", 3), ByteString("  7"));
    EXPECT_EQ(PadListLeft("1234", 3), ByteString("1234"));
    // Moments count days from 30 December 1899, with the time of day as the fraction. Month and
    // day are written without leading zeros, the time with two digits each.
    EXPECT_EQ(FormatListMoment(0.0), ByteString("1899/12/30 , 00:00:00"));
    // Less than a microsecond before midnight rounds up into the next day, rather than giving
    // 24:00:00 on the old one.
    EXPECT_EQ(FormatListMoment(1.0 - 1e-12), ByteString("1899/12/31 , 00:00:00"));
    EXPECT_EQ(FormatListMoment(36526.75), ByteString("2000/1/1 , 18:00:00"));
    // Comparisons with NaN are false, so a range check must be written so that NaN fails it too.
    EXPECT_THROW(FormatListMoment(std::numeric_limits<double>::quiet_NaN()), RangeError);
    EXPECT_THROW(FormatListMoment(1e12), RangeError);
}

}  // namespace
}  // namespace qc::test
