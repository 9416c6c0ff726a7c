// The item tooltip: the value-word decoders against independent bit formulas (Python),
// the placement inside the screen, the price and sell price, attribute lines, the bonus
// and summon lines, hostile value words from other players' links (every table index
// bounded, empty texts outside) and the same content for the same item.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "features/housing/housing_handlers.h"
#include "features/housing/plot_tables.h"
#include "inventory_fixture.h"
#include "windows/qo_iteminfoform.h"

namespace qc::test {
namespace {

using Tip = Tqo_ItemInfoForm;

// Installs a housing link for one test and takes it away again.
struct ScopedGlobalHousing {
    explicit ScopedGlobalHousing(HousingLink* link) { SetSceneHousing(link); }
    // The link goes back to null, not to the one set before, so two of these objects must not be
    // nested.
    ~ScopedGlobalHousing() { SetSceneHousing(nullptr); }
};

// Each test puts its items into the inherited tables first, then calls Fill, which builds the
// texts at once; Line reads them back without a Draw in between.
class ItemTipTest : public InventoryFixture {
protected:
    ByteString Line(Tip::Line l) const { return tip_.Lines[l].Text; }
    Tqo_ItemInfoForm tip_;
};

// Runs the formulas in Python over the words and compares them with the decoders.
TEST(ItemTipDecoders, MatchIndependentBitFormulas) {
    std::vector<std::pair<int, int>> cases;  // (word, byte)
    // The words stand in pairs on both sides of the field edges, such as 7 and 8, 1023 and 1024 or
    // 2047 and 2048, so a shift or mask that is off by one bit shows up.
    for (int w : {0, 1, 3, 4, 7, 8, 252, 255, 256, 1023, 1024, 2047, 2048, 4095, 4096, 21010, 32767, 32768, 40000,
                  65534, 65535})
        for (int b : {0, 1, 2, 199, 200, 255}) cases.emplace_back(w, b);
    std::ostringstream script;
    script << "import sys\nfor w, b in [";
    for (auto [w, b] : cases) script << "(" << w << "," << b << "),";
    script << "]:\n"
              "    print((w >> 2) & 63, (w >> 3) & 31, w >> 11, (w >> 8) & 7, (b // 2) * 65536 + w,"
              " w >> 10, (w >> 5) & 31, w & 31, w >> 12, (w >> 9) & 7, (w >> 5) & 15, (w >> 2) & 7,"
              " ((w & 3) << 8) | b, (w >> 2) & 3, (w >> 8) & 15, (w >> 4) & 15)\n";
    // The shell gets the script inside single quotes, so the Python text must not contain one; a
    // quote there would end the argument early.
    const std::string command = "python3 -c '" + script.str() + "'";
    std::string out;
    // If the pipe cannot be opened or Python prints nothing, out stays empty and the first read
    // below fails the test; it is not skipped.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    std::istringstream lines(out);
    for (auto [w, b] : cases) {
        SCOPED_TRACE(std::to_string(w) + " " + std::to_string(b));
        int64_t v[16];
        // Python prints 16 numbers for each case in the order of the list. ASSERT leaves the test
        // at the first missing number, since later comparisons would use values that were not
        // read.
        for (int64_t& x : v) ASSERT_TRUE(lines >> x);
        const auto word = static_cast<uint16_t>(w);
        const auto byte = static_cast<uint8_t>(b);
        const auto t = itemtip::DecodeTicket(word);
        const auto n = itemtip::DecodeTicketNumbers(word);
        const auto g = itemtip::DecodeGems(word, byte);
        const auto s = itemtip::DecodeGemSet(word);
        // The order here must match the order of the Python print, because values are paired by
        // position alone. For word 2048, t.to is 2048 >> 11 = 1, and it stands third in both
        // lists.
        const int64_t got[16] = {itemtip::GunLoaded(word), t.from, t.to, t.passengers,
                                 itemtip::ItemTargetPlayerId(word, byte), n[0], n[1], n[2], g.gem1, g.level1, g.gem2,
                                 g.level2, g.switchValue, s.rows, s.di, s.tian};
        for (int i = 0; i < 16; ++i) EXPECT_EQ(got[i], v[i]) << "field " << i;
        // ren takes the top four bits of the word, the same as gem1, so it is checked against v[8]
        // and needs no seventeenth column.
        EXPECT_EQ(s.ren, v[8]);
    }
}

TEST(ItemTipDecoders, PlacementStaysTwentyPixelsInsideTheScreen) {
    // The box is centred on the given point and then held inside the margin: 5 - 158 is negative
    // and becomes 20, 790 would run over the right edge and becomes 464, and 400 - 158 = 242
    // stands as it is.
    EXPECT_EQ(itemtip::PlaceLeft(5, 316), 20);
    EXPECT_EQ(itemtip::PlaceLeft(790, 316), 800 - 316 - 20);
    EXPECT_EQ(itemtip::PlaceLeft(400, 316), 242);
    EXPECT_EQ(itemtip::PlaceTop(0, 288), 20);
    EXPECT_EQ(itemtip::PlaceTop(599, 288), 600 - 288 - 20);
    EXPECT_EQ(itemtip::PlaceTop(300, 288), 156);
}

TEST(ItemTipDecoders, NameTablesAreBoundedOnBothSides) {
    // last is the highest code that still has a name. A table that gains an entry needs its number
    // raised here, or the check of last + 1 fails.
    struct Case {
        ByteString (*name)(int32_t);
        int32_t last;
    } cases[] = {{itemtip::GemName, 7},   {itemtip::RenName, 13},    {itemtip::DiName, 12},
                 {itemtip::PoisonName, 8}, {itemtip::AntidoteRuleText, 5}, {itemtip::SpecialWeaponName, 6}};
    for (const Case& c : cases) {
        EXPECT_TRUE(c.name(0).empty());
        EXPECT_FALSE(c.name(1).empty());
        EXPECT_FALSE(c.name(c.last).empty());
        EXPECT_TRUE(c.name(c.last + 1).empty());
        EXPECT_TRUE(c.name(-1).empty());
        EXPECT_TRUE(c.name(INT32_MAX).empty());
    }
    // This table has a gap at 9 below its last code 15, so it gets its own checks: a code inside
    // the bounds may still have no name.
    EXPECT_EQ(itemtip::TianName(15), "攻加100");
    EXPECT_TRUE(itemtip::TianName(9).empty());  // a code without a name
    EXPECT_TRUE(itemtip::TianName(16).empty());
    EXPECT_EQ(itemtip::StationName(38005, 2), "艋舯港");
    EXPECT_TRUE(itemtip::StationName(38005, 4).empty());
    // 31 is the largest station number that the five bits of a ticket word can hold.
    EXPECT_TRUE(itemtip::StationName(38001, 31).empty());
    EXPECT_TRUE(itemtip::StationName(37999, 1).empty());
    EXPECT_EQ(itemtip::AttributeName(6220), "情花毒 ");
    // 6205 has no name in this table, yet a tooltip with that bonus code reads "解毒 3" in the last
    // test of this fixture, so its text does not come from AttributeName.
    EXPECT_TRUE(itemtip::AttributeName(6205).empty());
}

TEST_F(ItemTipTest, PriceAndSellPrice) {
    ItemRd& shop = items_.Add(51001, 51, "票");
    shop.Price = 1000;
    shop.MaxUses = 100;
    // A price of 0 or more is shown as given, while -1 lets the tooltip work it out from the item.
    // Bytes 0 and 200 then show the shop price of 1000; the others show a sell price based on 700.
    // Byte 199 lies above the 100 uses but still gives 700, not 700 x 199 div 100 = 1393.
    struct Case {
        int32_t price;
        uint8_t byte;
        ByteString want;
    } cases[] = {
        {0, 0, "价格 0 两"},
        {-1, 199, "卖价 700 两"},
        {-1, 50, "卖价 350 两"},  // 700 x 50 div 100
        {-1, 0, "价格 1000 两"},
        {-1, 200, "价格 1000 两"},
    };
    for (const Case& c : cases) {
        tip_.Fill(51001, 0, c.byte, 400, 300, c.price);
        // The cast makes a failure print the byte as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(Line(Tip::kPrice), c.want) << int(c.byte);
    }
}

TEST_F(ItemTipTest, AttributeBonusAndSummonLines) {
    ItemRd& charm = items_.Add(20029, 10, "符");
    charm.Bonus1Code = 30;
    charm.Bonus1Value = -5;
    charm.Bonus2Code = 22;
    charm.Bonus2Value = 7;
    tip_.Fill(20029, 21010, 0, 400, 300, -1);
    // A negative value brings its own minus sign, while the positive one below gets a plus added.
    EXPECT_EQ(Line(Tip::kAttr1), "臂力  -5");
    EXPECT_EQ(tip_.Lines[Tip::kAttr1].Colour, 0x07E0);
    EXPECT_EQ(Line(Tip::kAttr2), "精 +7");
    EXPECT_EQ(Line(Tip::kBonus), "悟性 +20");
    EXPECT_EQ(tip_.Lines[Tip::kBonus].Y, 140 + 36);  // after the two attribute lines

    items_.Add(23045, 20, "召唤令");
    // Byte 200 means that no target is set, although the plain formula would turn it into player
    // 100 x 65536.
    tip_.Fill(23045, 0, 200, 400, 300, -1);
    EXPECT_EQ(Line(Tip::kAttr2), "尚未指定召唤对象");
    EXPECT_EQ(Line(Tip::kState), "状况：极佳");
    // The player number is (byte div 2) x 65536 + word, so byte 5 and word 7 give 2 x 65536 + 7 =
    // 131079. The lowest bit of the byte drops out.
    world_.players[2 * 65536 + 7] = "Ann";
    tip_.Fill(23045, 7, 5, 400, 300, -1);
    EXPECT_EQ(Line(Tip::kAttr3), "  Ann");
    // Word 8 gives 131080, which has no entry among the players, so the line says that the target
    // is not online.
    tip_.Fill(23045, 8, 5, 400, 300, -1);
    EXPECT_EQ(Line(Tip::kAttr3), "被召唤人不在线上");
}

TEST_F(ItemTipTest, HostileWordsFromLinksPaintEmptyTexts) {
    items_.Add(38001, 28, "车票");
    ItemRd& set = items_.Add(20500, 10, "宝石套");
    set.TradeClass = 11;
    ItemRd& blade = items_.Add(11050, 1, "刀");
    blade.KindValue = 0;  // poison details need no skill
    items_.Add(58600, 10, "石");
    role_.Skills[8].Level = 100;
    // The words are put together field by field: 31 << 3 fills the start station and 0xF800 the
    // end station. 0xE0EF holds 14 in bits 4 to 7 and keeps bits 2 and 3 set, so the row count is
    // still 3 and the third line is shown with an empty name.
    struct Case {
        uint16_t id, word;
        uint8_t byte;
        Tip::Line line;
        ByteString want;
    } cases[] = {
        {38001, 31 << 3, 0, Tip::kAttr1, "起站： "},                        // station 31 of 10
        {38001, 0xF800, 0, Tip::kAttr2, "讫站： "},                         // station 31
        {38001, 2 << 3, 0, Tip::kAttr1, "起站： 扬 州 站"},
        {20500, 0xFFFF, 0, Tip::kSet1, "人: "},                            // 人 15 of 13
        {20500, 0xFFFF, 0, Tip::kSet2, "地: "},                            // 地 15 of 12
        {20500, 0xFFFF, 0, Tip::kSet3, "天: 攻加100"},
        {20500, 0xE0EF, 0, Tip::kSet3, "天: "},                            // 天 14: no name
        {11050, 0xF000 | (3 << 8), 0, Tip::kPoison1, "抹了"},              // poison 15 of 8
        {11050, 0x1000 | (3 << 8) | (9 << 2), 0, Tip::kPoison3, "毒等级 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        tip_.Fill(c.id, c.word, c.byte, 400, 300, -1);
        EXPECT_EQ(Line(c.line), c.want);
        screen_.surface_.Fill(0);
        // The flag is set by hand and Draw is called directly, so the texts go through the
        // painting code without the form being added to the handler. No pixels are compared.
        tip_.Visible = true;
        tip_.Draw(screen_.handler_);  // paints without reading past a table
    }
}

// The mall tells whether its window is shown.
class TipMall final : public MallService {
public:
    bool MallShown() override { return shown; }
    bool shown = false;
};

TEST_F(ItemTipTest, APracticeItemBoughtInTheOpenMallReadsAsItsThirdStep) {
    TipMall mall;
    context_.mall.Set(&mall);
    items_.Add(11186, 1, "修炼刀");
    struct Case {
        bool shown;
        uint8_t byte;
        ByteString proficiency, state;
    } cases[] = {
        {false, 200, "自修熟练度 +4%", "1000/1000"},
        {true, 200, "自修熟练度 +12%", "1000/1000"},
        {true, 2, "自修熟练度 +8%", "0/1000"},
    };
    // Byte 200 reads +4% with the mall closed and +12% with it open. Byte 2 stays at +8% even with
    // the mall open, so the open window must not lift every item to the third step.
    for (const Case& c : cases) {
        mall.shown = c.shown;
        tip_.Fill(11186, 0, c.byte, 400, 300, -1);
        EXPECT_EQ(Line(Tip::kProficiency), c.proficiency) << c.shown;
        EXPECT_EQ(Line(Tip::kState), c.state) << c.shown;
    }
}

TEST_F(ItemTipTest, AHouseDeedNamesThePlotItsValueWordGives) {
    // The thousands choose the base map, 23 for 21000 and 24 for 22000; the hundreds digit is
    // added to it, and the plot is (last two digits + 1) div 2. 23199 gives 21000 + 1 and 100 div
    // 2 = 50; 24645 gives 22006 and 46 div 2 = 23. Words that name no plot give 0 and 0.
    struct Case {
        uint16_t word;
        int32_t map, plot;
    } cases[] = {
        {23000, 0, 0},     {23001, 21000, 1}, {23046, 21000, 23}, {23199, 21001, 50},
        {23999, 21009, 50}, {24000, 0, 0},     {24001, 22000, 1},  {24645, 22006, 23},
        {25000, 0, 0},     {1, 0, 0},
    };
    ScopedGlobalHousing housing(&HousingLinkInstance());
    items_.Add(40840, 40, "房契");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Starting from -1 shows whether the decoder writes both results even when the answer is
        // 0.
        int32_t map = -1, plot = -1;
        itemtip::LandPlotOf(c.word, map, plot);
        EXPECT_EQ(map, c.map);
        EXPECT_EQ(plot, c.plot);
        // Position 0 means that there is no such plot; the table is then not read and the expected
        // name is empty.
        const int32_t position = PlotPosition(c.map, c.plot);
        const ByteString want = position != 0 ? PlotAt(position).Name : ByteString();
        tip_.Fill(40840, c.word, 3, 400, 300, -1);
        EXPECT_EQ(Line(Tip::kAttr2), want);
        EXPECT_EQ(Line(Tip::kAttr3), "村庄大房子");
    }
    // The loop takes its expected names from the same plot tables and would also pass if they were
    // all empty; this check rules that out for one known plot.
    EXPECT_FALSE(itemtip::LandPlotName(23001).empty());  // village 21000 plot 1 has a name
}

TEST_F(ItemTipTest, TicketStationsOfFourteenBytesMoveTheNextLineDown) {
    items_.Add(38003, 28, "票");
    // Station 5 "峨嵋逍遥洞站" makes "起站： " + 12 bytes = 19 bytes.
    tip_.Fill(38003, (5 << 3) | (1 << 11), 0, 400, 300, -1);
    EXPECT_EQ(tip_.Lines[Tip::kAttr1].Y, 140);
    // The long station text takes two rows of 18, so the next line starts 36 lower, while the
    // first line keeps its place.
    EXPECT_EQ(tip_.Lines[Tip::kAttr2].Y, 140 + 36);
    // The same tooltip is filled again with a short station name, and the gap must return to 18;
    // nothing may carry over from the fill before.
    tip_.Fill(38003, (1 << 3) | (1 << 11), 0, 400, 300, -1);
    EXPECT_EQ(tip_.Lines[Tip::kAttr2].Y, 140 + 18);
}

// A game master's tooltip (the inspection flag) adds the item's raw numbers to its name and
// the item byte to its condition text; other players see neither.
TEST_F(ItemTipTest, TheInspectionFlagAddsTheRawNumbers) {
    ItemRd& r = items_.Add(28100, 20, "丹");
    r.MaxUses = 10;
    for (const bool gameMaster : {false, true}) {
        SCOPED_TRACE(gameMaster);
        own_.gameMaster = gameMaster;
        tip_.Fill(28100, 9, 4, 400, 300, -1);
        EXPECT_EQ(Line(Tip::kName), gameMaster ? ByteString("丹(28100-9-4)") : ByteString("丹"));
        // The raw condition is the item byte over 200, not over the item's MaxUses of 10.
        EXPECT_EQ(Line(Tip::kState), gameMaster ? ByteString("状况：普通(4/200)") : ByteString("状况：普通"));
    }
}

TEST_F(ItemTipTest, TheSameItemTwiceGivesTheSameContent) {
    ItemRd& r = items_.Add(28100, 20, "丹");
    r.Bonus1Code = 6205;
    r.Bonus1Value = 3;
    r.MaxUses = 10;
    r.NeedArtId = 100;
    r.NeedArtLevel = 5;
    r.Description.Set("好");
    tip_.Fill(28100, 9, 4, 100, 100, -1);
    const auto first = tip_.Lines;
    const ByteString description = tip_.Description;
    // A fill with another id, word, byte, place and price comes in between. Whatever the third
    // fill does not set anew would keep a value from this one and differ from the first.
    tip_.Fill(11050, 0xFFFF, 255, 700, 500, 12);
    tip_.Fill(28100, 9, 4, 100, 100, -1);
    for (int i = 0; i < Tip::kLineCount; ++i) {
        EXPECT_EQ(tip_.Lines[i].Text, first[i].Text) << i;
        EXPECT_EQ(tip_.Lines[i].Y, first[i].Y) << i;
        EXPECT_EQ(tip_.Lines[i].Colour, first[i].Colour) << i;
    }
    EXPECT_EQ(tip_.Description, description);
    EXPECT_EQ(Line(Tip::kAttr1), "解毒 3");
    EXPECT_EQ(Line(Tip::kState), "状况：普通");  // 5 x 4 >= 2 x 10
    EXPECT_EQ(Line(Tip::kRefusal), "无法使用此道具");  // the art is not learned
    EXPECT_EQ(tip_.Height, 288);
}

}  // namespace
}  // namespace qc::test
