// Floating fight numbers: where each digit, sign and miss mark lands for both ways of
// drawing (picture digits and text) as a table, the colour table, a picture digit's
// pixels, the options that hide numbers, and the digit strips' loading with the second
// archive standing in for a missing entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_set.h"
#include "base/globals.h"
#include "battle/view/fight_numbers.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

// Feeds DrawFightNumber fixed inputs and compares the pieces it reports, in drawing order, with
// literal tables. The fixture installs FnRecord as the observer, and FnRecord appends each piece
// to the vector behind FnPieces, so most tests read positions without looking at pixels. The pixel
// and loading tests instead fill the shared DigitStrips(), by hand or from archives written to a
// temporary directory. Those strips are global, so the fixture frees them after each test.
std::vector<FightNumberPiece>* FnPieces = nullptr;
// A free function has no fixture to write to, so it goes through FnPieces; a piece reported while
// that is null is dropped.
void FnRecord(const FightNumberPiece& p) {
    if (FnPieces) FnPieces->push_back(p);
}

class FightNumbers : public ::testing::Test {
protected:
    FightNumbers() {
        FnPieces = &pieces_;
        target_.SetSize(200, 100);
    }
    // This body runs before the members are destroyed, so FnPieces is null by the time pieces_
    // goes away.
    ~FightNumbers() override {
        FnPieces = nullptr;
        DigitStrips().Free();
    }
    std::vector<FightNumberPiece> pieces_;
    // Declared after pieces_, so the observer is taken down before the vector it records into.
    ScopedGlobal<FightNumberObserver> observer_{NumberObserver(), FnRecord};
    Tqo_PlainPic target_;
};

TEST_F(FightNumbers, PlacesOfDigitsSignsAndMissMark) {
    // The check loop compares row only for picture pieces and text only for text pieces; the other
    // field keeps its default.
    struct Piece {
        bool picture;
        int32_t x, row;
        const char* text = "";
    };
    struct Row {
        const char* name;
        bool pictureDigits;
        // Mode 0 draws the digits of the text, 1 a sign (plus for an empty text, minus for "x")
        // and 2 the miss mark.
        int32_t mode;
        const char* text;
        int32_t colour;
        std::vector<Piece> want;  // all at y 50
    };
    // Strip rows 0 and 1 hold the signs, so digit d is on row d + 2: '1' is row 3. Text digits
    // start at x + 27 - 4 x (digits - 1), then 4 left, or 4 right for green: 100 + 27 - 12 - 4 =
    // 111 for "1234", 100 + 27 - 4 + 4 = 127 for "56".
    const std::vector<Row> rows = {
        {"1234 picture digits: four cells from x + 15", true, 0, "1234", 4,
         {{true, 115, 3}, {true, 130, 4}, {true, 145, 5}, {true, 160, 6}}},
        {"1234 as text: shifted by 17 - 4 x 3 - 4, 10 apart", false, 0, "1234", 4,
         {{false, 111, 0, "1"}, {false, 121, 0, "2"}, {false, 131, 0, "3"}, {false, 141, 0, "4"}}},
        {"56 as green text shifts 4 right", false, 0, "56", 3, {{false, 127, 0, "5"}, {false, 137, 0, "6"}}},
        {"a minus sign in the text is not drawn", true, 0, "-56", 3, {{true, 115, 7}, {true, 130, 8}}},
        {"plus sign cell", true, 1, "", 3, {{true, 100, 0}}},
        {"minus sign cell", true, 1, "x", 3, {{true, 100, 1}}},
        {"plus as text, 26 right", false, 1, "", 3, {{false, 126, 0, "+"}}},
        {"miss mark with picture digits", true, 2, "", 13, {{false, 100, 0, "未命中"}}},
        {"miss mark as text, 4 left", false, 2, "", 13, {{false, 96, 0, "未命中"}}},
    };
    for (const Row& r : rows) {
        // All rows share one fixture, so the pieces of the row before must go first.
        pieces_.clear();
        DrawFightNumber(target_, FightNumberOptions{true, r.pictureDigits}, 100, 50, r.mode, r.text, r.colour);
        // Stops here on a mismatch, because the loop below indexes pieces_ by the wanted count.
        ASSERT_EQ(pieces_.size(), r.want.size()) << r.name;
        for (size_t i = 0; i < r.want.size(); ++i) {
            const FightNumberPiece& p = pieces_[i];
            EXPECT_EQ(p.Picture, r.want[i].picture) << r.name << " #" << i;
            EXPECT_EQ(p.X, r.want[i].x) << r.name << " #" << i;
            EXPECT_EQ(p.Y, 50) << r.name;
            EXPECT_EQ(p.ColourIndex, r.colour) << r.name;
            if (r.want[i].picture) {
                EXPECT_EQ(p.Row, r.want[i].row) << r.name << " #" << i;
            } else {
                EXPECT_EQ(p.Text, ByteString(r.want[i].text)) << r.name << " #" << i;
            }
        }
    }
}

TEST_F(FightNumbers, HealIsSignThenDigits) {
    // A heal of -56: the caller draws the plus sign (mode 1, no text) and then the number.
    DrawFightNumber(target_, FightNumberOptions{true, true}, 100, 50, 1, "", 3);
    // pieces_ is not cleared between the calls, so it holds the sign and both digits; the minus of
    // "-56" adds no fourth piece.
    DrawFightNumber(target_, FightNumberOptions{true, true}, 100, 50, 0, "-56", 3);
    ASSERT_EQ(pieces_.size(), 3u);
    EXPECT_EQ(pieces_[0].Row, 0);
    EXPECT_EQ(pieces_[1].Row, 7);
    EXPECT_EQ(pieces_[2].Row, 8);
}

TEST_F(FightNumbers, NothingWhenNumbersAreOff) {
    for (int mode : {0, 1, 2})
        for (bool pictures : {true, false}) DrawFightNumber(target_, FightNumberOptions{false, pictures}, 10, 10, mode, "12", 4);
    EXPECT_TRUE(pieces_.empty());
    // The options come from the game settings' bytes 88 and 90.
    Tqo_GameSet set;
    // The overload without options reads the settings through GameSet(), so they must be in place
    // before it is called.
    ScopedGlobal<Tqo_GameSet*> g(GameSet(), &set);
    // Byte 88 decides whether numbers show at all: at 0 it wins even with picture digits switched
    // on in byte 90.
    set.Options[88] = 0;
    set.Options[90] = 1;
    DrawFightNumber(target_, 10, 10, 0, "12", 4);
    EXPECT_TRUE(pieces_.empty());
    set.Options[88] = 1;
    // Byte 90 at 0 picks text, so "12" gives two text pieces.
    set.Options[90] = 0;
    DrawFightNumber(target_, 10, 10, 0, "12", 4);
    ASSERT_EQ(pieces_.size(), 2u);
    EXPECT_FALSE(pieces_[0].Picture);
}

TEST_F(FightNumbers, ColourTable) {
    // The colours are 16-bit with 5, 6 and 5 bits: 0x07E0 is full green, 0xF800 red, 0xFFE0
    // yellow, 0x001F blue. Indexes without a colour, such as 0 and 15, give 0.
    const std::vector<std::pair<int32_t, uint16_t>> rows = {
        {3, 0x07E0}, {9, 0x07E0}, {4, 0xF800}, {7, 0xF800}, {14, 0xF800}, {5, 0xFFE0}, {8, 0xFFE0},
        {6, 0x001F}, {10, 0x001F}, {11, 0xFFFF}, {12, 0xFFFF}, {13, 0xFFFF}, {1, 0}, {2, 0}, {0, 0}, {15, 0}};
    for (const auto& [index, colour] : rows) EXPECT_EQ(FightNumberColour(index), colour) << index;
}

TEST_F(FightNumbers, PictureDigitPixelsComeFromTheColoursStrip) {
    // A strip whose rows are one colour each (row r: 0x1000 + r), colour index 4.
    auto strip = std::make_unique<Tqo_PlainPic>();
    // Twelve cells of 15 x 15, one below the other: two signs and ten digits.
    strip->SetSize(15, 12 * 15);
    // Pitch is in bytes and a pixel takes two, hence the halving. y / 15 is the cell's row: y 134
    // is still row 8, y 135 begins row 9.
    for (int32_t y = 0; y < 12 * 15; ++y)
        for (int32_t x = 0; x < 15; ++x) strip->Pixels()[y * (strip->Pitch() / 2) + x] = static_cast<uint16_t>(0x1000 + y / 15);
    // Strips counts from 0 and colour indexes from 1, so index 4 uses slot 3.
    DigitStrips().Strips[3] = std::move(strip);
    DrawFightNumber(target_, FightNumberOptions{true, true}, 10, 20, 0, "70", 4);
    EXPECT_EQ(target_.PixelAt(25, 20), 0x1000 + 9);   // '7' is row 9, at x + 15
    // The far corner of the same cell: 25 + 14 and 20 + 14.
    EXPECT_EQ(target_.PixelAt(39, 34), 0x1000 + 9);
    EXPECT_EQ(target_.PixelAt(40, 20), 0x1000 + 2);   // '0' is row 2, at x + 30
    EXPECT_EQ(target_.PixelAt(24, 20), 0);            // nothing left of the first cell
    // Another colour index has no strip: nothing is drawn, nothing fails.
    DrawFightNumber(target_, FightNumberOptions{true, true}, 100, 20, 0, "7", 5);
    EXPECT_EQ(target_.PixelAt(115, 20), 0);
}

TEST_F(FightNumbers, StripsLoadWithTheSecondArchiveForAMissingEntry) {
    test::TempDir dir;
    ScopedGlobal<std::string> root(DataRoot(), dir.path().string() + "/");
    std::filesystem::create_directories(dir.path() / "pic");
    // Every pixel has palette index 1, so any single pixel tells which entry a strip was loaded
    // from.
    auto sheet = [](uint16_t colour) {
        const std::vector<uint8_t> idx(15 * 180, 1);
        return test::RlePictureEntry(15, 180, {0x0000, colour}, test::PackRleRows(15, 180, idx));
    };
    std::vector<test::ArchiveEntry> first;
    // Entry 609 + c holds the strip of colour index c. Leaving out 612 forces index 3 to come from
    // the second archive.
    for (int n = 610; n <= 623; ++n)
        if (n != 612) first.emplace_back(std::to_string(n), sheet(static_cast<uint16_t>(n)));
    ASSERT_TRUE(test::WriteArchive(dir.path() / "pic" / "FlashPic01.mrg", first));
    ASSERT_TRUE(test::WriteArchive(dir.path() / "pic" / "FlashPic02.mrg",
                                   {test::ArchiveEntry("612", sheet(0x0612)), test::ArchiveEntry("610", sheet(0x0999))}));
    DigitStrips().Load();
    // The lines below dereference strips, so a missing one has to end the test here.
    for (int32_t c = 1; c <= 14; ++c) ASSERT_NE(DigitStrips().Strip(c), nullptr) << c;
    EXPECT_EQ(DigitStrips().Strip(3)->PixelAt(0, 0), 0x0612);  // from the second archive
    EXPECT_EQ(DigitStrips().Strip(1)->PixelAt(0, 0), 610);     // the first archive wins
    // Indexes just outside 1 to 14 give null instead of reading past the strips.
    EXPECT_EQ(DigitStrips().Strip(0), nullptr);
    EXPECT_EQ(DigitStrips().Strip(15), nullptr);
    DigitStrips().Free();
    EXPECT_EQ(DigitStrips().Strip(1), nullptr);
}

}  // namespace
}  // namespace qc
