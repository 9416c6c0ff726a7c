// The drawn item mall with a font that inks every glyph: the information lines, the
// membership level in its colour, the price labels, the cart total in 28 places and the
// page counter, each where and in the colour the window's layout gives it; then the whole
// window against its stored image (QCLIENT_UPDATE_GOLDEN=1 writes the image anew).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/services/own_character_service.h"
#include "mall_fixture.h"
#include "platform/files.h"
#include "platform/headless_script.h"
#include "support/coded_font.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

class MallPaintOwnCharacter : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    HudValues Hud() override {
        HudValues v;
        v.name = "韦小宝";
        return v;
    }
};

class MallPaintTest : public MallTestBase {
protected:
    void SetUp() override {
        MallTestBase::SetUp();
        LoadCodedFont();
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);  // no glyph of the tiny font cached
        context_.ownCharacter.Set(&own_);
        Item(30001, "goodsA", 2);
        Item(30002, "goodsB", 3);
        for (uint16_t id = 30003; id <= 30013; ++id) Item(id, "g", 1);
    }
    void Ask(TLix_store& w, int j, int n) {
        w.AskCount(j);
        Type(std::to_string(n));
        Enter();
        clock_.AdvanceMs(300);
        screen_.Frame();
        EndTick();
    }

    MallPaintOwnCharacter own_;
};

// The surface against the stored image: the first differing pixel, or "" when equal.
std::string MallGoldenDifference(const platform::Surface& s, const PngImage& golden) {
    if (golden.width != static_cast<uint32_t>(s.Width()) || golden.height != static_cast<uint32_t>(s.Height()))
        return "size " + std::to_string(golden.width) + "x" + std::to_string(golden.height);
    int differing = 0;
    std::string first;
    for (int32_t y = 0; y < s.Height(); ++y) {
        for (int32_t x = 0; x < s.Width(); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * golden.width + static_cast<std::size_t>(x)) * 3;
            const uint16_t want = static_cast<uint16_t>((golden.rgb[i] >> 3) << 11 | (golden.rgb[i + 1] >> 2) << 5 |
                                                        (golden.rgb[i + 2] >> 3));
            if (s.PixelAt(x, y) == want) continue;
            if (differing++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return differing == 0 ? "" : std::to_string(differing) + " pixels differ, the first at " + first;
}

TEST_F(MallPaintTest, InformationLinesLevelCartTotalAndPageCounterAsLaidOutAndAsStored) {
    TLix_Bracket a;
    a.BracketName = "A";
    a.SeriesList = {Series("s1", 30001, 2, 10), Series("s2", 30003, 11, 1)};
    Catalogue() = {a};
    Item(62963, "m3", 0, 40);
    PutInBag(5, 62963, 1);
    role_.GamePoints = 12345;
    role_.Attr31 = 7, role_.Attr32 = 8, role_.Attr33 = 9, role_.Attr34 = 10, role_.Attr35 = 11, role_.Attr36 = 12;
    TLix_store& w = OpenMall();
    w.SelectTab(1);
    screen_.Frame();
    Ask(w, 0, 2);  // 2 x goodsA: 20 points, weight 4
    Ask(w, 1, 1);  // 1 x goodsB: 10 points, weight 3
    w.SelectSeries(2);
    screen_.MoveTo(5, 5);
    const platform::Surface& s = screen_.surface_;

    // The carried weight is what the bags weigh (nothing here) plus the cart's 7.
    const ByteString weightLine = "7/" + std::to_string(role_.GetWeightLimit());
    const ByteString lines[11] = {"姓名:韦小宝", "游戏点数:12345", "臂力:20", "胆识:7", "悟性:8", "福缘:9",
                                   "定力:10",     "机敏:11",        "根骨:12", "(负重+购物重量)/负重Max:", weightLine};
    for (int i = 0; i <= 10; ++i)
        EXPECT_TRUE(TextShownAt(s, 25, 121 + 20 * i, lines[i], 0xFFFF)) << "information line " << i << ": " << w.InfoLine(i);
    // Level 3 (62963) beside the points, in its own colour.
    EXPECT_TRUE(TextShownAt(s, 150, 141, "【翡翠】", 0x07E0));
    // "%28s" of the total 30: 26 blanks, then the digits.
    EXPECT_TRUE(TextShownAt(s, 25 + 26 * 8, 353, "30", 0xFFFF));
    // Series s2 holds 11 goods: page 1 of 2; its first price label centred in 88 pixels.
    EXPECT_TRUE(TextShownAt(s, 324, 540, "1/2", 0xA815));
    EXPECT_TRUE(TextShownAt(s, 382 + 40, 176, "1", 0xFFE0));

    const std::filesystem::path golden =
        qc::test::SourceDir() / "tests" / "games" / "golden" / "mall_window.png";
    std::vector<uint16_t> pixels;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x) pixels.push_back(s.PixelAt(x, y));
    const std::string png = platform::EncodePngRgb565(pixels.data(), s.Width(), s.Height(), s.Width());
    if (const char* update = std::getenv("QCLIENT_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(platform::WriteFileReplacing(golden, png));
    }
    std::string error;
    const auto stored = ReadRgbPng(platform::ReadWholeFile(golden).value_or(""), error);
    ASSERT_TRUE(stored) << error;
    const std::string difference = MallGoldenDifference(s, *stored);
    if (!difference.empty()) {
        const std::filesystem::path drawn = std::filesystem::temp_directory_path() / "mall_window_drawn.png";
        platform::WriteFileReplacing(drawn, png);
        ADD_FAILURE() << difference << "; the drawn window is in " << drawn;
    }
}

}  // namespace
}  // namespace qc::test
