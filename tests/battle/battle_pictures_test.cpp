// Battle picture sheets: the archive search order with its stand-by picture, the frame
// effects pixel by pixel against a per-channel reference, the set's loading and freeing,
// the random table's loader, and the blink and camp colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "battle/view/battle_pictures.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/util/locale_flag.h"
#include "support/converted_messages.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "support/test_client.h"

namespace qc {
namespace {

namespace fs = std::filesystem;

// A one-colour 8-bit sheet of w x h.
std::string BpSheet(int32_t w, int32_t h, uint16_t colour) {
    // Index 0 stays black in the palette and is left unused, so every pixel of the sheet reads
    // back as `colour`; with colour 0x1234, PixelAt gives 0x1234 at each position inside it.
    const std::vector<uint8_t> idx(static_cast<size_t>(w) * static_cast<size_t>(h), 1);
    return test::RlePictureEntry(w, h, {0x0000, colour}, test::PackRleRows(w, h, idx));
}

// Archive names carry Windows separators; turning them into slashes gives real subfolders on the
// host. The letter case is kept, so on a case-sensitive file system a test must spell a name just
// as the search list does or Open() will not find it.
fs::path BpHostPath(const fs::path& root, const std::string& winName) {
    std::string s = winName;
    std::replace(s.begin(), s.end(), '\\', '/');
    return root / s;
}

// Points the data root at a fresh temporary folder, so a test sees just the archives and files it
// wrote itself. Members are built in declaration order: dir_ has to stand before data_, whose
// value is made from its path, and box_ before boxes_, which refers into it.
class BpDataFixture : public ::testing::Test {
protected:
    BpDataFixture()
        : data_(DataRoot(), dir_.path().string() + "/") {}
    // ASSERT_TRUE leaves only this helper when it fails; the calling test records the failure and
    // goes on.
    void Archive(const std::string& winName, const std::vector<test::ArchiveEntry>& entries) {
        const fs::path p = BpHostPath(dir_.path(), winName);
        fs::create_directories(p.parent_path());
        ASSERT_TRUE(test::WriteArchive(p, entries));
    }
    void File(const std::string& winName, const std::string& bytes) {
        const fs::path p = BpHostPath(dir_.path(), winName);
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the loader can read the bytes at once. Opening truncates: a second call with a shorter
        // string leaves no tail of the first.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void Clear() {
        // The folder itself stays, since the data root still names it; just its contents go.
        for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
    }
    // The search list over the archives present now.
    struct Opened {
        // Owns the archives that `list` points into. Returning or moving an Opened keeps those
        // pointers valid, because the archives live on the heap and only their owners move.
        std::vector<std::unique_ptr<Tqo_MrgFile>> files;
        PictureSearchList list{};
    };
    Opened Open() {
        Opened o;
        // The slot in `list` is the search position, while `files` is packed. With just names 2
        // and 12 on disk, `files` has two elements, slots 2 and 12 are set and the others stay
        // null. The result is a snapshot: an archive written afterwards needs another Open().
        for (int i = 0; i < kPictureSearchArchives; ++i) {
            const fs::path p = BpHostPath(dir_.path(), PictureSearchNames()[static_cast<size_t>(i)]);
            if (fs::exists(p)) {
                o.files.push_back(std::make_unique<Tqo_MrgFile>(PictureSearchNames()[static_cast<size_t>(i)]));
                o.list[static_cast<size_t>(i)] = o.files.back().get();
            }
        }
        return o;
    }

    test::TestClient client_;
    test::TempDir dir_;
    ScopedGlobal<std::string> data_;
    test::ConvertedMessages box_;
    std::vector<ByteString>& boxes_ = box_.texts;
};

TEST_F(BpDataFixture, SearchTakesTheFirstArchiveInOrderThatHoldsTheKey) {
    const auto& names = PictureSearchNames();
    ASSERT_EQ(names[0], std::string("FightPic\\FightP2.mrg"));
    ASSERT_EQ(names[2], std::string("pic\\ScenePic.mrg"));
    ASSERT_EQ(names[12], std::string("FightPic\\FightPic.mrg"));
    // Each pair of neighbours in the order holds the key: the earlier one wins. The colour
    // tells which archive the sheet came from.
    for (int i = 0; i + 1 < kPictureSearchArchives; ++i) {
        // Leaves the pair under test as the only archives, so no earlier round can supply the key.
        Clear();
        // 0x0841 is one step of red, two of green and one of blue. Position 0 gives 0x0841,
        // position 1 gives 0x1082; even the 31st multiple is 0xFFDF, so these colours cannot be
        // mistaken for the 0xFFFF of the later archive.
        const uint16_t mine = static_cast<uint16_t>(0x0841 * (i + 1));
        Archive(names[static_cast<size_t>(i)], {{"Key", BpSheet(2, 2, mine)}});
        Archive(names[static_cast<size_t>(i + 1)], {{"Key", BpSheet(2, 2, 0xFFFF)}, {"Other", BpSheet(1, 1, 1)}});
        Opened o = Open();
        TMyImage pic("key", o.list);  // names compare without letter case
        ASSERT_TRUE(pic.HasPicture()) << i;
        EXPECT_EQ(pic.Picture->PixelAt(1, 1), mine) << names[static_cast<size_t>(i)];
    }
}

TEST_F(BpDataFixture, UnknownKeyFallsBackToTheFirstScenePicEntryOrToNothing) {
    Archive("FightPic\\FightPic.mrg", {{"Chip2", BpSheet(2, 2, 0x1234)}});
    {
        // The scope ends before ScenePic.mrg is written, so the first search list is gone by then.
        Opened o = Open();
        TMyImage none("Missing", o.list);
        EXPECT_FALSE(none.HasPicture());
        EXPECT_EQ(none.PictureIndex, -1);
    }
    // Entry 0 of "pic\ScenePic.mrg" is the first in the archive's own name order ("A1").
    Archive("pic\\ScenePic.mrg", {{"Zed", BpSheet(3, 1, 0x00FF)}, {"A1", BpSheet(3, 2, 0x0F0F)}});
    Opened o = Open();
    TMyImage standby("Missing", o.list);
    ASSERT_TRUE(standby.HasPicture());
    // The size and colour identify "A1" (3 x 2, 0x0F0F), although "Zed" (3 x 1) was handed to the
    // writer first.
    EXPECT_EQ(standby.Picture->Width(), 3);
    EXPECT_EQ(standby.Picture->Height(), 2);
    EXPECT_EQ(standby.Picture->PixelAt(0, 0), 0x0F0F);
    // A damaged entry gives no picture instead of an error.
    Archive("Pic\\FightO.mrg", {{"Broken", std::string("\x05\0\0\0", 4)}});
    Opened o2 = Open();
    TMyImage broken("Broken", o2.list);
    // ScenePic.mrg is still in this search list, so the stand-by serves only a key that is not
    // found; a key found with bad data does not fall back to it.
    EXPECT_FALSE(broken.HasPicture());
}

TEST_F(BpDataFixture, LoadingCreatesEverySheetAndFreeingEmptiesEveryField) {
    // Only a few of the wanted keys exist here. The other sheets get the single ScenePic entry,
    // 0x4444, which is why Tiger shows that colour below.
    Archive("FightPic\\FightPic.mrg", {{"Chip2", BpSheet(4, 4, 0x1111)}, {"Twelve12", BpSheet(2, 2, 0x2222)}});
    Archive("FightPic\\FightM.mrg", {{"Fire", BpSheet(2, 2, 0x3333)}});
    Archive("pic\\ScenePic.mrg", {{"S", BpSheet(1, 1, 0x4444)}});
    TJq jq;
    jq.LoadBattleFiles(DataRoot());
    BattlePictures& p = jq.Pictures;
    // 39 named sheets and 24 status sheets; the nine creature sheets wait for a
    // sea-creature battle.
    EXPECT_EQ(p.Count(), 63);
    ASSERT_TRUE(p.Chip2 && p.Chip2->HasPicture());
    EXPECT_EQ(p.BattlePicture()->Picture->PixelAt(0, 0), 0x1111);
    // Status slots do not follow the numbers in the names: slot 17 holds "Twelve12" while slot 9
    // holds "Twelve13". Code that indexes StatusPictures has to go by the slot.
    EXPECT_EQ(p.StatusPictures[17]->Picture->PixelAt(0, 0), 0x2222);
    EXPECT_EQ(p.StatusPictures[17]->Name, ByteString("Twelve12"));
    EXPECT_EQ(p.StatusPictures[9]->Name, ByteString("Twelve13"));
    EXPECT_EQ(p.StatusPictures[22]->Name, ByteString("Twelve25"));
    EXPECT_EQ(p.StatusPictures[23]->Name, ByteString("m9_004"));
    EXPECT_EQ(p.Tiger->Picture->PixelAt(0, 0), 0x4444);  // the stand-by picture
    EXPECT_FALSE(p.Fire);

    jq.LoadCreaturePictures();
    ASSERT_TRUE(p.Fire && p.Fire->HasPicture());
    // Kept as a bare address to show that the second call leaves the same object in place; equal
    // contents alone would not tell a reload from a kept sheet.
    TMyImage* fire = p.Fire.get();
    jq.LoadCreaturePictures();  // a second sea-creature battle keeps them
    EXPECT_EQ(p.Fire.get(), fire);
    // The 63 sheets of the ordinary load plus the nine creature sheets.
    EXPECT_EQ(p.Count(), 72);

    jq.FreeBattlePictures();
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.BattlePicture(), nullptr);
    EXPECT_EQ(p.GaugePicture(), nullptr);
    // A surface rebuild loads the set again, the creature sheets only with their battle.
    jq.LoadBattleFiles(DataRoot());
    EXPECT_EQ(p.Count(), 63);
}

// ---- frame drawing ------------------------------------------------------------------------

// Channels of an RGB565 pixel and saturating per-channel sums, written apart from the
// drawing code.
struct BpRgb {
    int r, g, b;
};
// Red has 5 bits, green 6 and blue 5: 0x5640 splits into 10, 50 and 0.
BpRgb BpSplit(uint16_t p) { return {p >> 11, (p >> 5) & 63, p & 31}; }
// Clamps at the top only, so callers must pass channels that are not negative.
uint16_t BpJoin(int r, int g, int b) {
    return static_cast<uint16_t>(std::min(r, 31) << 11 | std::min(g, 63) << 5 | std::min(b, 31));
}
// Each channel saturates by itself and never carries into its neighbour: 0x7BEF (15, 31, 15) plus
// 0x5640 (10, 50, 0) gives 25, 63 (from 81) and 15, which is 0xCFEF.
uint16_t BpAdd(uint16_t a, uint16_t b) {
    const BpRgb x = BpSplit(a), y = BpSplit(b);
    return BpJoin(x.r + y.r, x.g + y.g, x.b + y.b);
}

class BpFrameTest : public ::testing::Test {
protected:
    // A 6 x 4 sheet of two 3 x 4 frames (column 0 and 1); frame 1 holds a black pixel at
    // (1, 1) of the frame and bright colours elsewhere.
    BpFrameTest() {
        std::vector<uint8_t> idx(24);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) idx[static_cast<size_t>(y * 6 + x)] = static_cast<uint8_t>(1 + (x + y) % 3);
        // Row 1, column 4 of the sheet. The loop above uses indices 1 to 3 only, so this is the
        // one pixel with the black of index 0; frame 0 has none.
        idx[1 * 6 + 4] = 0;
        const std::string entry = test::RlePictureEntry(6, 4, {0x0000, 0xF81F, 0x7BEF, 0xFFE0}, test::PackRleRows(6, 4, idx));
        sheet_ = std::make_unique<Tqo_Mem8bit>();
        sheet_->LoadFromBytes(reinterpret_cast<const uint8_t*>(entry.data()), entry.size());
        target_.SetSize(8, 6);
        Background();
    }
    void Background() {
        // Gives every target pixel its own colour: green is 4(x + 1) and so tells the column, red
        // is 2(x + 1) + y and then tells the row. The largest value is 0xAC10, so nothing wraps,
        // and a pixel written to the wrong place shows up.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) target_.Pixels()[y * 8 + x] = static_cast<uint16_t>(0x1082 * (x + 1) + 0x0800 * y);
    }
    std::unique_ptr<Tqo_Mem8bit> sheet_;
    Tqo_PlainPic target_;
};

TEST_F(BpFrameTest, EveryEffectMatchesThePerChannelReference) {
    struct Case {
        uint8_t effect;
        int kind;  // 0 copy, 1 tint, 2 additive, 3 nothing
        uint16_t tint;
    };
    // Effects 4 and 5 use the sums of two simpler tints: 0x5000 + 0x0640 = 0x5640 and 0x5000 +
    // 0x0014 = 0x5014. Effects 10, 12 and 200 must leave the target as it was.
    const Case cases[] = {{0, 0, 0},      {1, 1, 0x5000}, {2, 1, 0x0640}, {3, 1, 0x0014}, {4, 1, 0x5640},
                          {5, 1, 0x5014}, {6, 1, 0x194A}, {7, 1, 0x5294}, {8, 1, 0x5000}, {9, 1, 0x0C80},
                          {10, 3, 0},     {11, 2, 0},     {12, 3, 0},     {200, 3, 0}};
    for (uint8_t keyed : {0, 1}) {
        for (const Case& c : cases) {
            Background();
            const std::vector<uint16_t> before(target_.Pixels(), target_.Pixels() + 48);
            PictureSearchList none{};
            TMyImage img("x", none);
            // The empty search list gives the image no sheet of its own, so the fixture's sheet is
            // lent to it for one case.
            img.Picture = std::move(sheet_);
            // Row 0, column 1 of 3 x 4 frames, drawn at (2, 1): the source starts at 1 * 3 + 0 = 3
            // and the target area is x 2 to 4, y 1 to 4.
            img.DrawFrame(target_, 4, 0, 1, 0, 0, 3, 4, 2, 1, keyed, c.effect);
            EXPECT_EQ(img.FrameRect.Left, 3);
            EXPECT_EQ(img.FrameRect.Right, 6);
            // The mask and key are checked for every effect, including those that draw nothing.
            EXPECT_EQ(img.Picture->KeyMask(), keyed);
            EXPECT_EQ(img.Picture->ColorKey(), 0);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x) {
                    const uint16_t dst = before[static_cast<size_t>(y * 8 + x)];
                    uint16_t want = dst;
                    // Target to sheet: x = 2 is sheet column 3, the left edge of frame 1, and y =
                    // 1 is sheet row 0.
                    const int sx = x - 2 + 3, sy = y - 1;
                    if (x >= 2 && x < 5 && sy >= 0 && sy < 4) {
                        const uint16_t src = img.Picture->PixelAt(sx, sy);
                        const bool keyHole = src == 0;
                        switch (c.kind) {
                            case 0: want = (keyHole && keyed) ? dst : src; break;
                            // A tint skips black whether or not the draw is keyed; otherwise the
                            // hole would turn into the bare tint colour. A plain copy, by
                            // contrast, writes the black when unkeyed.
                            case 1: want = keyHole ? dst : BpAdd(src, c.tint); break;
                            case 2: want = (keyHole && keyed) ? dst : BpAdd(src, dst); break;
                            default: break;
                        }
                    }
                    // Pixels outside the frame are compared as well, with the old background as
                    // the wanted value, so drawing past the edges fails too.
                    EXPECT_EQ(target_.Pixels()[y * 8 + x], want)
                        << "effect " << int(c.effect) << " keyed " << int(keyed) << " at " << x << "," << y;
                }
            // Hands the sheet back before `img` is destroyed with it; the next case would
            // otherwise start with a null sheet.
            sheet_ = std::move(img.Picture);
        }
    }
}

TEST_F(BpFrameTest, FrameRectangleAlphaAndTheKind28Rule) {
    PictureSearchList none{};
    TMyImage img("x", none);
    // Row 2, column 0, origin (720, 0), frames of 50 x 48: left 720 + 0 * 50, top 0 + 2 * 48 = 96,
    // and the far edges one frame further.
    img.SetFrame(2, 0, 720, 0, 50, 48);
    img.ComputeFrameRect();
    EXPECT_EQ(img.FrameRect.Left, 720);
    EXPECT_EQ(img.FrameRect.Top, 96);
    EXPECT_EQ(img.FrameRect.Right, 770);
    EXPECT_EQ(img.FrameRect.Bottom, 144);
    // Column 1 puts the left edge at INT32_MAX, which still fits; adding the width for the right
    // edge does not, and must throw instead of wrapping.
    img.SetFrame(1, 1, 0, 0, INT32_MAX, 1);
    EXPECT_THROW(img.ComputeFrameRect(), IntOverflowError);

    img.Picture = std::move(sheet_);
    // Kind 28, column 9: nothing stored, nothing drawn.
    img.SetFrame(2, 0, 720, 0, 50, 48);
    // Marker values: the call passes row 0 and origin 0, so a surviving 1, row 2 and origin 720
    // prove that it stored nothing.
    img.FrameRect = TRect{1, 2, 3, 4};
    img.DrawFrame(target_, 28, 0, 9, 0, 0, 3, 4, 0, 0, 1, 0);
    EXPECT_EQ(img.FrameRect.Left, 1);
    EXPECT_EQ(img.FrameRow, 2);
    EXPECT_EQ(img.FrameOriginX, 720);
    // Column 9 in another kind draws (nothing visible: beyond the sheet) and stores.
    img.DrawFrame(target_, 27, 0, 9, 0, 0, 3, 4, 0, 0, 1, 10);
    EXPECT_EQ(img.FrameColumn, 9);

    // Alpha 300 is opaque, 0 leaves the target alone, more than 65535 is refused.
    Background();
    const std::vector<uint16_t> before(target_.Pixels(), target_.Pixels() + 48);
    // DrawFrameAlpha has no key argument, so the sheet's mask is set here by hand. Frame 0 has no
    // black pixel, which lets all twelve pixels be compared directly.
    img.Picture->SetKeyMask(1);
    img.DrawFrameAlpha(target_, 0, 0, 0, 0, 3, 4, 0, 0, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), target_.Pixels()));
    img.DrawFrameAlpha(target_, 0, 0, 0, 0, 3, 4, 0, 0, 300);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(target_.Pixels()[y * 8 + x], img.Picture->PixelAt(x, y));
    EXPECT_THROW(img.DrawFrameAlpha(target_, 0, 0, 0, 0, 3, 4, 0, 0, 65536), RangeError);
    EXPECT_THROW(img.DrawFrameAlpha(target_, 0, 0, 0, 0, 3, 4, 0, 0, -1), RangeError);
    // A 50% blend per channel: target + (source - target) * 128 / 256, floored.
    Background();
    img.DrawFrameAlpha(target_, 0, 0, 0, 0, 3, 4, 0, 0, 128);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) {
            const BpRgb s = BpSplit(img.Picture->PixelAt(x, y)), d = BpSplit(before[static_cast<size_t>(y * 8 + x)]);
            auto mix = [](int sv, int dv) {
                // The target is folded in before dividing so that the rounding goes down for the
                // whole sum. Source 0 over target 3 gives 384 / 256 = 1; cutting the difference of
                // -1.5 to -1 first would give 2.
                const int v = dv * 256 + (sv - dv) * 128;
                return v >= 0 ? v / 256 : -((-v + 255) / 256);
            };
            EXPECT_EQ(target_.Pixels()[y * 8 + x], BpJoin(mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b))) << x << "," << y;
        }
    // No picture: the grid values are stored, nothing is drawn.
    TMyImage empty("y", none);
    Background();
    empty.DrawFrame(target_, 4, 1, 2, 3, 4, 5, 6, 0, 0, 1, 0);
    EXPECT_EQ(empty.FrameRect.Left, 2 * 5 + 3);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), target_.Pixels()));
}

// ---- colours --------------------------------------------------------------------------------

TEST(BpColours, BlinkColourCyclesAndANegativeRemainderIsBlack) {
    // The colour follows step % 4, and in C++ the remainder takes the sign of the step: -1, -5 and
    // -6 leave -1, -1 and -2, which match no colour, while -4 and INT32_MIN leave 0 and show red
    // like step 0.
    const std::pair<int32_t, uint16_t> cases[] = {{0, 0xF800}, {1, 0xFFFF}, {2, 0xFFE0}, {3, 0xFFFF}, {4, 0xF800},
                                                  {-1, 0},      {-4, 0xF800}, {-5, 0},    {-6, 0},      {INT32_MIN, 0xF800}};
    for (const auto& [step, colour] : cases) EXPECT_EQ(BlinkColor(step), colour) << step;
}

TEST(BpColours, CampColoursWithTheLocalCampAndTheKind5Blink) {
    TJq_Fight f;
    // Slot 0 of S1 supplies the local camp that CampColor compares with.
    f.S1(0).Camp = 1;
    EXPECT_EQ(CampColor(f, 0), 0x07FF);
    EXPECT_EQ(CampColor(f, 1), 0xFFE0);
    EXPECT_EQ(CampColor(f, 2), 0xFC00);
    EXPECT_EQ(CampColor(f, 3), 0x001F);
    EXPECT_EQ(CampColor(f, 5), 0x001F);
    f.S1(0).Camp = 5;
    // Camp 5 turns from blue to cyan once it is the local one. Camp 1 was local above and still
    // kept its yellow.
    EXPECT_EQ(CampColor(f, 5), 0x07FF);
    EXPECT_EQ(CampColor(f, 6), 0x001F);
    f.FightKind = 5;
    // Camp 2 changes colour every two steps. The wanted values agree with bit 1 of the step, also
    // below zero: -1 and -2 both have it set and give 0xFC00.
    const std::pair<int32_t, uint16_t> blink[] = {{0, 0xF800}, {1, 0xF800}, {2, 0xFC00}, {3, 0xFC00},
                                                  {4, 0xF800}, {-1, 0xFC00}, {-2, 0xFC00}};
    for (const auto& [step, colour] : blink) {
        f.AnimStepCount = step;
        EXPECT_EQ(CampColor(f, 2), colour) << step;
        EXPECT_EQ(CampColor(f, 1), 0xFFE0);
    }
    EXPECT_EQ(BoolToText(0), ByteString("False"));
    EXPECT_EQ(BoolToText(7), ByteString("True"));
}

// ---- random table ---------------------------------------------------------------------------

TEST_F(BpDataFixture, RandomTableIsReadAsWholeRowsFromItsStart) {
    std::string good(65536, '\0');
    // 257 is one row plus one column, so k * 257 is row k, column k. The values wrap at a byte.
    for (int k = 0; k < 256; ++k) good[static_cast<size_t>(k * 257)] = static_cast<char>(k * 7 + 3);
    good[1] = 99;  // off the diagonal: never read
    TJq jq;
    // Missing: nothing shown (logged), every draw stays 0.
    jq.LoadRandomTable();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(jq.TableRandom(5, 200), 0);

    File("FightDat\\RandomTab.Dat", good);
    jq.LoadRandomTable();
    EXPECT_TRUE(boxes_.empty());
    ASSERT_EQ(jq.RandomTable.size(), 65536u);
    // Entry 5 of the diagonal holds 38, and 38 % 255 is 38.
    EXPECT_EQ(jq.TableRandom(5, 255), (5 * 7 + 3) % 255);

    // Shorter or longer files are not refused: the whole rows they hold replace the
    // table's first rows, the rest of the table stays; an unfinished row and whatever lies
    // past the 256 rows are not read.
    struct Case {
        size_t size;
        size_t replaced;  // bytes of the table taken from the file
    };
    for (const Case c : {Case{0, 0}, Case{255, 0}, Case{257, 256}, Case{65535, 65280}, Case{65537, 65536}, Case{131072, 65536}}) {
        // The good table is loaded anew before each case, so the part not replaced can be compared
        // with `good` and not with the leftovers of the case before.
        File("FightDat\\RandomTab.Dat", good);
        jq.LoadRandomTable();
        File("FightDat\\RandomTab.Dat", std::string(c.size, '\x55'));
        jq.LoadRandomTable();
        EXPECT_TRUE(boxes_.empty()) << c.size;
        ASSERT_EQ(jq.RandomTable.size(), 65536u);
        const std::string now(jq.RandomTable.begin(), jq.RandomTable.end());
        EXPECT_EQ(now.substr(0, c.replaced), std::string(c.replaced, '\x55')) << c.size;
        EXPECT_EQ(now.substr(c.replaced), good.substr(c.replaced)) << c.size;
    }
}

TEST_F(BpDataFixture, TableRandomReadsTheDiagonalAtIndexPlusOffset) {
    // Any read off the diagonal would yield 1 and stand out from the falling values 255 - k.
    std::string table(65536, '\x01');
    for (int k = 0; k < 256; ++k) table[static_cast<size_t>(k * 257)] = static_cast<char>(255 - k);
    File("FightDat\\RandomTab.Dat", table);
    TJq jq;
    jq.LoadRandomTable();
    jq.BattleType = 4;
    // The offset lives in the battle record, so the mode has to be entered before RandomOffset can
    // be set.
    jq.EnterFightMode();
    ASSERT_NE(jq.Fight(), nullptr);
    jq.Fight()->RandomOffset = 10;
    // Both sides of the wrap: 245 + 10 reads entry 255, which holds 0, and 246 + 10 comes round to
    // entry 0, which holds 255. Index 300 lands on entry 54, value 201.
    for (uint32_t k : {0u, 1u, 100u, 245u, 246u, 300u}) {
        const uint32_t r = (k + 10) % 256;
        EXPECT_EQ(jq.TableRandom(k, 255), (255 - r) % 255) << k;
        EXPECT_EQ(jq.TableRandom(k, 7), jq.TableRandom(k + 256, 7)) << k;
        EXPECT_EQ(jq.TableRandom(k, 1), 0);
    }
    // The range is a divisor, so 0 is refused with an exception, while a range of 1 leaves only 0.
    EXPECT_THROW(jq.TableRandom(0, 0), DivByZeroError);
    jq.LeaveFightMode();
}

}  // namespace
}  // namespace qc
