/*
 * Pins the exact results of stateless helpers for names, directions, map ids, item kinds and pet
 * values, mostly as tables of input and expected output with cases at the edges of each range. One
 * test also holds two separately kept blank-character tables equal. Only the item link test
 * touches shared state: it writes to the global item table and id index, installs a message log
 * through a scoped context, and puts the table entries back at its end.
 */
#include "world/world_utils.h"

#include <gtest/gtest.h>

#include "core/client_context.h"
#include "core/name_escape.h"
#include "core/stage_text.h"
#include "engine/tables/item_table.h"

namespace qc {
namespace {

TEST(WorldUtils, SanitizeNameEscapesBlanksAndUnshowableCharacters) {
    struct Case {
        ByteString in, out;
    } cases[] = {
        {"ab", "ab"},
        {"a b", "a$b"},
        {ByteString("a\0b", 3), "a!b"},
        {"\xA1\x40", "!&"},                 // in the blank table
        {"\xA4\x40", "\xA4\x40"},           // an ordinary Big5 character stays
        {"\x81\x30", "$%"},                 // not Big5: lead 0x81 -> "$", trail 0x30 -> "%"
        {"\xFA\xA1", "}="},                 // any character with lead 0xFA: 250 -> "}", 161 -> "="
        {"\xC8\x58", "\\("},               // late entry of the table: 200 -> "\\", 88 -> "("
        {"ab\xA4", ""},                     // a lone lead byte at the end empties the name
    };
    for (const Case& c : cases) EXPECT_EQ(SanitizeName(c.in), c.out) << c.in;
    // The symbol depends on the byte's position as well as its value: in the table above 161 gives
    // "!" as lead but "=" as trail.
    EXPECT_EQ(MakeEscapePair(160, 0), "!!");
    // Leads 246 and 250 both give "}", so an escaped name cannot be turned back into its bytes.
    EXPECT_EQ(MakeEscapePair(246, 255), "}{");
    EXPECT_TRUE(IsBlankChar(1, ' ', 0));
    EXPECT_TRUE(IsBlankChar(2, 0xA1, 0x40));
    EXPECT_FALSE(IsBlankChar(2, 0xA4, 0x40));
    EXPECT_FALSE(IsBlankChar(3, 0x20, 0));
}

// Directions run from 0 for smaller y through 2 for smaller x, 4 for larger y and 6 for larger x,
// with diagonals between. An offset of 4 against 10 still counts as straight, 5 against 10 as
// diagonal. No movement gives 4.
TEST(WorldUtils, DirectionToSectors) {
    struct Case {
        int32_t x2, y2;
        uint8_t dir;
    } cases[] = {
        {10, 0, 6},  {0, -10, 0}, {0, 0, 4},   {-10, 0, 2}, {0, 10, 4},  {10, -10, 7},
        {-10, -10, 1}, {-10, 10, 3}, {10, 10, 5}, {10, -4, 6}, {10, -5, 7}, {4, -10, 0}, {5, -10, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(DirectionTo(0, 0, c.x2, c.y2), c.dir) << c.x2 << "," << c.y2;
    EXPECT_EQ(DirectionTo(5, 5, 5, 5), 4);
    EXPECT_EQ(DirectionTo(100, 100, 99, 101), 3);
    const auto s = SectorSigns(-10, 0);  // toward the right
    EXPECT_EQ(s[0], -30000);
    EXPECT_EQ(s[1], -30000);
    EXPECT_EQ(SectorSigns(0, 0)[2], 0);
}

TEST(WorldUtils, MapRegionsBagsAndPetClasses) {
    // Whole thousands and other ids follow different rules: 4000 gives 4, while 1305 gives 1305 /
    // 100 = 13.
    EXPECT_EQ(MapRegionOf(4000), 4);
    EXPECT_EQ(MapRegionOf(4001), -1);
    EXPECT_EQ(MapRegionOf(1305), 13);
    EXPECT_EQ(MapRegionOf(10712), 107);
    EXPECT_EQ(MapRegionOf(9852), 98);
    // An exception to the division by 100, which would give 98 as it does for 9852.
    EXPECT_EQ(MapRegionOf(9804), 7);
    for (int32_t none : {0, 10000, 13000, 21000}) EXPECT_EQ(MapRegionOf(none), -1) << none;
    int bags[6] = {};
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int k = 0; k < 256; ++k) {
        const uint8_t b = static_cast<uint8_t>(k);
        bags[1] += IsBag1ItemKind(b);
        bags[2] += IsBag2ItemKind(b);
        bags[3] += IsBag3ItemKind(b);
        bags[4] += IsBag4ItemKind(b);
        bags[5] += IsBag5ItemKind(b);
    }
    EXPECT_EQ(bags[1], 10);
    EXPECT_EQ(bags[2], 8);
    EXPECT_EQ(bags[3], 24);
    EXPECT_EQ(bags[4], 2);
    EXPECT_EQ(bags[5], 5);
    // Both ends of each range: 0 to 24, 25 to 49, 50 to 75 and 76 to 100, then the first value
    // past them.
    const std::pair<uint8_t, uint8_t> pets[] = {{0, 3}, {24, 3}, {25, 4}, {49, 4}, {50, 0}, {75, 0}, {76, 2}, {100, 2}, {101, 0}};
    for (auto [v, cls] : pets) EXPECT_EQ(PetValueClass(v), cls) << int(v);
}

// The name checks of the stage controller keep their own copy of the blank-character
// table: both copies hold the same 60 pairs.
TEST(WorldUtils, BlankCharactersAreTheSixtyPairsOfTheNameChecks) {
    int pairs = 0;
    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail) {
            const bool blank = IsBlankChar(2, static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
            // ASSERT stops at the first differing pair, printed in hex, instead of reporting up to
            // 65,536 of them.
            ASSERT_EQ(blank, IsForbiddenNamePair(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)))
                << std::hex << lead << " " << trail;
            pairs += blank;
        }
    EXPECT_EQ(pairs, 60);
    EXPECT_TRUE(IsBlankChar(2, 0xA1, 0x40));
    EXPECT_TRUE(IsBlankChar(1, 0x20, 0));
    EXPECT_TRUE(IsBlankChar(1, 0x00, 0));
    EXPECT_FALSE(IsBlankChar(1, 0xA1, 0x40));
    EXPECT_FALSE(IsBlankChar(3, 0x20, 0));
}

TEST(WorldUtils, ItemLinksExpandToNamesAndUnknownOnesCanBeDropped) {
    const uint16_t savedCount = ItemCount();
    const auto saved1 = ItemTable()[1];
    const auto saved2 = ItemTable()[2];
    const uint16_t savedIdx7 = ItemIdIndex()[7], savedIdx8 = ItemIdIndex()[8];
    ItemTable()[1].Name.Set("sword");
    ItemTable()[2].Name.Set("bow");
    // Ids reach names in two steps: id 7 leads to record 1, "sword".
    ItemIdIndex()[7] = 1;
    ItemIdIndex()[8] = 2;

    struct KnownLog final : MessageLogService {
        void AddNote(const ByteString&, uint8_t) override {}
        void AddChatLine(const ByteString&, uint8_t) override {}
        // The reference starts after the link's zero byte, so its first byte is the low byte of
        // the item id.
        bool HasItemLink(const ByteString& ref) override { return ref[0] == 7; }
    } log;
    ClientContext ctx;
    ctx.messageLog.Set(&log);
    ScopedContext scoped(ctx);

    // The explicit length 6 is needed because the text begins with a zero byte, which would
    // otherwise end it.
    const ByteString link7("\0\x07\x00\x01\x02\x03", 6), link8("\0\x08\x00\x01\x02\x03", 6);
    const ByteString text = "a" + link7 + "b" + link8 + "c";
    EXPECT_EQ(ExpandItemLinks(text, false), "a【sword】b【bow】c");
    EXPECT_EQ(ExpandItemLinks(text, true), "a【sword】bc");
    // A link cut off after two bytes is copied unchanged.
    EXPECT_EQ(ExpandItemLinks("x" + link7 + ByteString("\0\x08", 2), false), "x【sword】" + ByteString("\0\x08", 2));

    // The checks above use EXPECT, so a failed one still reaches this restore; an ASSERT would
    // return first and leave the changed items to later tests.
    ItemTable()[1] = saved1;
    ItemTable()[2] = saved2;
    ItemIdIndex()[7] = savedIdx7;
    ItemIdIndex()[8] = savedIdx8;
    ItemCount() = savedCount;
}

}  // namespace
}  // namespace qc
