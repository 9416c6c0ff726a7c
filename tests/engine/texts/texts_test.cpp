/*
 * Checks the fixed text arrays, the house and plot records and the code lookups against sample
 * values. Several arrays belong together by index, so the tests compare matching entries as well
 * as sizes. Lookups answer a miss with 0, nullptr or an empty text, while a bad array index throws
 * RangeError. Plots and banned equipment live in shared tables that a reset or fill call has to
 * prepare before they are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/texts/code_tables.h"
#include "engine/texts/game_records.h"
#include "engine/texts/game_texts.h"
#include "base/errors.h"

namespace qc {
namespace {

TEST(GameTexts, CountsAndIndexing) {
    EXPECT_EQ(LetterKeys.size(), 26u);
    EXPECT_EQ(LetterKeys[0], "A");
    EXPECT_EQ(LetterKeys[25], "Z");
    EXPECT_THROW(LetterKeys[26], RangeError);
    EXPECT_THROW(LetterKeys[-1], RangeError);
    EXPECT_EQ(MapNames.size(), 462u);
    EXPECT_EQ(MapNames[0], "高昌");
    EXPECT_EQ(EmoteLines.size(), 252u);
    EXPECT_EQ(MoveFullNames.size(), 138u);
    EXPECT_EQ(StatLabels.size(), 109u);
    EXPECT_EQ(WishLines.size(), 102u);
    EXPECT_EQ(ContestHistoryQuery.size(), 1u);
    EXPECT_EQ(SectNames[31], "江湖武学");
    // Entry 0 must stay as a placeholder: dropping it would shift the names after it, such as
    // number 27 below.
    EXPECT_EQ(ConditionNames[0], "");  // empty entries stay empty
    EXPECT_EQ(ConditionNames[27], "寒毒");
    EXPECT_EQ(ActionButtonKeys[30], "btn162");
    // The texts are GBK bytes at run time.
    EXPECT_EQ(std::string(TokenNames[0]), "\xB8\xF9\xB9\xC7\xC1\xEE\xC5\xC6");  // 根骨令牌
}

// Takes an entry of on that ends in onWord, swaps that ending for offWord and expects the result
// in off at the same index: "X 开" must pair with "X 关". Entries with another ending are passed
// over, so arrays with several wordings need one call for each. The shared N makes arrays of
// different length fail to compile.
template <std::size_t N>
void ExpectPaired(const TextArray<N>& on, const TextArray<N>& off, std::string_view onWord,
                  std::string_view offWord) {
    for (std::size_t i = 0; i < N; ++i) {
        std::string a(on[i]), b(off[i]);
        const auto p = a.rfind(onWord);
        if (p == std::string::npos || p + onWord.size() != a.size()) continue;
        EXPECT_EQ(a.substr(0, p) + std::string(offWord), b) << i;
    }
}

TEST(GameTexts, PairedArraysLineUp) {
    ExpectPaired(ChatSwitchOnLabels, ChatSwitchOffLabels, " 开", " 关");
    ExpectPaired(SettingOnLabels, SettingOffLabels, " 开", " 关");
    ExpectPaired(ChatChannelOnLabels, ChatChannelOffLabels, " 开", " 关");
    // The mended label of the lover's channel.
    EXPECT_EQ(ChatSwitchOffLabels[9], "情话绵绵 关");
    static_assert(PillActiveNotes.size() == PillStartNotes.size());
    static_assert(PillStartNotes.size() == PillEndNotes.size());
    static_assert(SeriesPillStartNotes.size() == SeriesPillEndNotes.size());
    static_assert(SunStoneNames.size() == MoonStoneNames.size() && MoonStoneNames.size() == StarStoneNames.size());
    static_assert(SunWoodNames.size() == StarWoodNames.size() && SunSeedNames.size() == StarSeedNames.size());
    for (std::size_t i = 0; i < SunStoneNames.size(); ++i) {
        std::string s(SunStoneNames[i]), m(MoonStoneNames[i]);
        const auto p = s.find("日");
        ASSERT_NE(p, std::string::npos);
        // Two bytes are replaced because the sun character takes two in GBK, as does the moon
        // character put in its place.
        EXPECT_EQ(s.replace(p, 2, "月"), m) << i;
    }
    EXPECT_EQ(TimeSlotLabels[0], "00:00～01:30");
    // Start, running and end notes of one effect name the same pill; the effects without
    // a start note (16, 17) have no end note either.
    ExpectPaired(PillStartNotes, PillEndNotes, "药效开始", "药效结束");
    ExpectPaired(PillStartNotes, PillActiveNotes, "药效开始", "药效中...");
    // This pass covers entries with the other wording, which the calls above skip.
    ExpectPaired(PillStartNotes, PillEndNotes, "开始使用", "结束使用");
    // ExpectPaired skips empty start notes, so an end note without a start would go unseen without
    // this loop.
    for (std::size_t i = 0; i < PillStartNotes.size(); ++i)
        EXPECT_EQ(PillStartNotes[i].empty(), PillEndNotes[i].empty()) << i;
    // Effects count from 1 and indexes from 0: effects 16 and 17 are entries 15 and 16. Effect 17
    // still has a running note.
    EXPECT_TRUE(PillStartNotes[15].empty() && PillStartNotes[16].empty());
    EXPECT_FALSE(PillActiveNotes[16].empty());
    for (std::size_t i = 0; i < SeriesPillStartNotes.size(); ++i) {
        std::string start(SeriesPillStartNotes[i]);
        start = start.substr(0, start.find("药效开始"));
        EXPECT_EQ(start + "药效结束", std::string(SeriesPillEndNotes[i])) << i;
        EXPECT_EQ(start + "药效中...", std::string(SeriesPillActiveNotes[i])) << i;
    }
}

TEST(GameRecords, HouseStylesAndPlots) {
    for (std::size_t i = 0; i < Rzil_HomeStyle.size(); ++i) {
        const auto& s = Rzil_HomeStyle[i];
        EXPECT_EQ(s.styleNumber, i + 1);
        const bool large = s.sizeClass == 2;
        const bool town = s.styleNumber >= 12;
        EXPECT_EQ(s.name, town ? (large ? "城镇大房子" : "城镇小房子") : (large ? "村庄大房子" : "村庄小房子"));
    }
    EXPECT_EQ(Rzil_HomeStyle[6].amount2, 9000000);   // style 7: village, large
    EXPECT_EQ(Rzil_HomeStyle[18].amount4, 1400000);  // style 19: town, small
    // Fills the plots in order of area: 10 villages of 23 come first (0 to 229), then 7 towns of
    // 22 (230 to 383).
    ResetEmptySpaces();
    EXPECT_EQ(Rzil_EmptySpace()[0].area, 21000);
    EXPECT_EQ(Rzil_EmptySpace()[0].plot, 1);
    EXPECT_EQ(Rzil_EmptySpace()[0].corners, (std::array<int32_t, 4>{2900, 120, 3060, 180}));
    EXPECT_EQ(Rzil_EmptySpace()[229].area, 21009);
    EXPECT_EQ(Rzil_EmptySpace()[229].plot, 23);
    EXPECT_EQ(Rzil_EmptySpace()[230].area, 22000);
    EXPECT_EQ(Rzil_EmptySpace()[230].amount, 3000000);
    EXPECT_EQ(Rzil_EmptySpace()[383].area, 22006);
    EXPECT_EQ(Rzil_EmptySpace()[383].plot, 22);
    EXPECT_EQ(Rzil_EmptySpace()[383].fee, 6250);
    // Names and corners: every village has the same 23 plots, every town the same 22.
    EXPECT_EQ(Rzil_EmptySpace()[0].name, ByteString("百花村1号"));
    EXPECT_EQ(Rzil_EmptySpace()[229].name, ByteString("青郎村23号"));
    EXPECT_EQ(Rzil_EmptySpace()[229].corners, (std::array<int32_t, 4>{140, 1250, 340, 1310}));
    EXPECT_EQ(Rzil_EmptySpace()[230].name, ByteString("大理镇1号"));
    EXPECT_EQ(Rzil_EmptySpace()[383].name, ByteString("莞香镇22号"));
    EXPECT_EQ(Rzil_EmptySpace()[383].corners, (std::array<int32_t, 4>{2065, 2000, 2245, 2080}));
    EXPECT_EQ(Rzil_EmptySpace()[231].corners, (std::array<int32_t, 4>{})) << "a town plot the data does not give";
    struct Find {
        int32_t area, plot;
        int index;  // -1: none
    };
    // Hits: area 22004, plot 15 is 230 + 4 * 22 + 14 = 332. Misses: plot 0, one plot too many in a
    // village (24) and in a town (23), and areas just outside the two ranges.
    for (const Find& f : {Find{21000, 1, 0}, Find{21009, 23, 229}, Find{22000, 1, 230}, Find{22004, 15, 332},
                          Find{22006, 22, 383}, Find{21000, 0, -1}, Find{21000, 24, -1}, Find{22000, 23, -1},
                          Find{21010, 1, -1}, Find{20999, 1, -1}, Find{22007, 1, -1}}) {
        const EmptySpaceRecord* r = FindEmptySpace(f.area, f.plot);
        if (f.index < 0) {
            EXPECT_EQ(r, nullptr) << f.area << "/" << f.plot;
            continue;
        }
        // Compares addresses, so the result must point into the shared table and not to a copy.
        ASSERT_EQ(r, &Rzil_EmptySpace()[static_cast<size_t>(f.index)]) << f.area << "/" << f.plot;
        EXPECT_EQ(r->area, f.area);
        EXPECT_EQ(r->plot, f.plot);
    }
    EXPECT_EQ(FindEmptySpace(22004, 1)->name, ByteString("艋□小镇1号"));
    EXPECT_EQ(UVO_NpcMartial.size(), 36u);
    EXPECT_EQ(Famous_NpcMartial.size(), 20u);
    EXPECT_EQ(Eminent_Fight.size(), 23u);
}

TEST(CodeTables, Lookups) {
    EXPECT_EQ(ServerGroupOfId(1), 1);
    // Each group spans 100 ids, both ends included: 1 to 100 is group 1 and 101 starts group 2.
    // Ids outside 1 to 400 give 0.
    EXPECT_EQ(ServerGroupOfId(100), 1);
    EXPECT_EQ(ServerGroupOfId(101), 2);
    EXPECT_EQ(ServerGroupOfId(300), 3);
    EXPECT_EQ(ServerGroupOfId(400), 4);
    EXPECT_EQ(ServerGroupOfId(401), 0);
    EXPECT_EQ(ServerGroupOfId(0), 0);
    EXPECT_EQ(ServerGroupOfId(-5), 0);
    EXPECT_EQ(SectRowOfCode(101), 17);
    EXPECT_EQ(SectRowOfCode(0), 0);
    EXPECT_EQ(SectRowOfCode(13), 16);
    // Rows do not follow the codes in order (13 is row 16, 25 is row 1), and a code without a row
    // gives 0 and an empty name.
    EXPECT_EQ(SectRowOfCode(24), 0);
    EXPECT_EQ(SectRowOfCode(25), 1);
    EXPECT_EQ(SectNameOfCode(25), "古墓派");
    EXPECT_EQ(SectNameOfCode(24), "");
    EXPECT_EQ(ItemIdLow16(65536), 0);
    EXPECT_EQ(ItemIdLow16(-1), 65535);
    EXPECT_TRUE(IsOneToNine(1));
    EXPECT_TRUE(IsOneToNine(9));
    EXPECT_FALSE(IsOneToNine(0));
    EXPECT_FALSE(IsOneToNine(10));
}

TEST(CodeTables, ManualsAndTreasureBooks) {
    EXPECT_EQ(ManualOfTreasureBook(57701), 57001);
    // The distance is not constant: 57701 - 57001 is 700 but 57900 - 57236 is 664, and ids in
    // between such as 57857 have no manual, so one subtraction could not replace the lookup.
    EXPECT_EQ(ManualOfTreasureBook(57900), 57236);
    EXPECT_EQ(ManualOfTreasureBook(57857), 0);
    EXPECT_EQ(ManualOfTreasureBook(57861), 0);
    // A second range of book ids, far below the first, continues the manuals after 57236.
    EXPECT_EQ(ManualOfTreasureBook(33553), 57237);
    EXPECT_EQ(ManualOfTreasureBook(33813), 57280);
    EXPECT_EQ(ManualOfTreasureBook(57700), 0);
    EXPECT_EQ(TreasureBookPairCount(), 242);
    int without = 0;
    for (int id = 57000; id < 57300; ++id) without += IsManualWithoutExchange(id) ? 1 : 0;
    EXPECT_EQ(without, 27);
    EXPECT_TRUE(IsManualWithoutExchange(57038));
    EXPECT_FALSE(IsManualWithoutExchange(57036));
}

TEST(CodeTables, BannedEquipment) {
    FillContestBannedEquipment();
    EXPECT_EQ(ContestBannedEquipment()[1].count, 2);
    EXPECT_EQ(ContestBannedEquipment()[1].ids, (std::vector<int32_t>{24064, 24116}));
    EXPECT_EQ(ContestBannedEquipment()[4].ids, (std::vector<int32_t>{24070, 24122, 24127}));
    EXPECT_EQ(ContestBannedEquipment()[16].ids, (std::vector<int32_t>{24128, 24129}));
    EXPECT_EQ(ContestBannedEquipment()[17].count, 0);
    EXPECT_THROW(AddContestBannedEquipment(20, 1), RangeError);
    EXPECT_THROW(AddContestBannedEquipment(0, 1), RangeError);
    // Without clearing first, the second fill would bring slot 1 to 4 ids.
    FillContestBannedEquipment();  // refilling starts over
    EXPECT_EQ(ContestBannedEquipment()[1].count, 2);
}

}  // namespace
}  // namespace qc
