/*
 * Drives TIJL_JpgToBmp over JPEGs built in memory and, in the last test, over archive entries. An
 * open call replaces the current picture and Ready tells whether it can be decoded; DecodeRect
 * then writes a rectangle as top-down rows padded to RowBytes. A failed decode clears Ready, so
 * the picture has to be opened again before the next attempt. Failures in the picture data reach
 * the user through the JpegErrorLinks slot, which two tests replace with a recording box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/ijl_jpg.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/globals.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

// JPEG is lossy, so the full decode is held to the scene only within a tolerance, while crops must
// equal the full decode byte for byte.
TEST(IjlJpg, RegionDecodesEqualCropsOfTheFullDecode) {
    const int w = 53, h = 37;
    const std::string jpeg = test::MakeJpegBgr(w, h, test::TestSceneBgr(w, h));
    TIJL_JpgToBmp dec;
    dec.OpenBytes(jpeg);
    ASSERT_TRUE(dec.Ready());
    EXPECT_EQ(dec.Width(), w);
    EXPECT_EQ(dec.Height(), h);
    EXPECT_EQ(dec.Channels(), 3);
    // 53 pixels take 159 bytes, padded to 160, so offsets into the full picture must use this
    // stride and not w * 3.
    const int64_t fullStride = TIJL_JpgToBmp::RowBytes(w, 3);
    std::vector<uint8_t> full(static_cast<size_t>(fullStride * h));
    ASSERT_TRUE(dec.DecodeRect(full.data(), full.size(), TRect{0, 0, w, h}));
    // The decode is close to the scene it was made from.
    const auto scene = test::TestSceneBgr(w, h);
    EXPECT_NEAR(full[static_cast<size_t>(10 * fullStride + 20 * 3)], scene[(10 * w + 20) * 3], 12);
    // Right and Bottom are exclusive. The widths 5, 36, 1 and 17 give rows of 15, 108, 3 and 51
    // bytes, so there are rows with one byte of padding and rows with none.
    for (const TRect r : {TRect{5, 7, 10, 30}, TRect{17, 0, 53, 37}, TRect{0, 20, 1, 21}, TRect{31, 9, 48, 10}}) {
        const int64_t stride = TIJL_JpgToBmp::RowBytes(r.Width(), 3);
        std::vector<uint8_t> part(static_cast<size_t>(stride * r.Height()), 0xEE);
        ASSERT_TRUE(dec.DecodeRect(part.data(), part.size(), r));
        for (int y = 0; y < r.Height(); ++y) {
            for (int x = 0; x < r.Width() * 3; ++x)
                ASSERT_EQ(part[static_cast<size_t>(y * stride + x)],
                          full[static_cast<size_t>((r.Top + y) * fullStride + r.Left * 3 + x)])
                    << r.Left << "," << r.Top << " row " << y;
            // Padding bytes are left as the caller had them, not zeroed.
            for (int64_t x = r.Width() * 3; x < stride; ++x) EXPECT_EQ(part[static_cast<size_t>(y * stride + x)], 0xEE);
        }
    }
}

TEST(IjlJpg, BitmapToRgb565SkipsRowPadding) {
    // Bytes run blue, green, red: 0xF8, 0, 0 is blue 248, and 248 >> 3 = 31 gives 0x001F. Stepping
    // by 3 instead of the stride would read 0x99, 0xF8, 0 as the second pixel.
    const uint8_t bgr[2 * 4] = {0xFF, 0xFF, 0xFF, 0x99, 0xF8, 0, 0, 0x99};  // rows of 1 pixel, stride 4
    uint16_t out[2] = {1, 1};
    TIJL_JpgToBmp::BitmapToRgb565(bgr, 1, 2, 4, out);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], 0x001F);
    TIJL_JpgToBmp::BitmapToRgb565(bgr, 1, 2, 4, nullptr);  // no block: nothing
}

TEST(IjlJpg, RowPadding) {
    // Rows round up to a multiple of 4: 360 already is one, 15 becomes 16, and 5 becomes 8.
    EXPECT_EQ(TIJL_JpgToBmp::RowBytes(120, 3), 360);
    EXPECT_EQ(TIJL_JpgToBmp::RowBytes(5, 3), 16);
    EXPECT_EQ(TIJL_JpgToBmp::RowBytes(5, 1), 8);
}

TEST(IjlJpg, GreyIsOneChannelAndCmykIsRefused) {
    std::vector<uint8_t> grey(16 * 8);
    // The ramp ends at 127 * 2 = 254, so it never wraps and neighbouring pixels stay close, which
    // suits a lossy format.
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i * 2);
    TIJL_JpgToBmp dec;
    dec.OpenBytes(test::MakeJpegGrey(16, 8, grey));
    ASSERT_TRUE(dec.Ready());
    EXPECT_EQ(dec.Channels(), 1);
    std::vector<uint8_t> out(16 * 8);
    ASSERT_TRUE(dec.DecodeRect(out.data(), out.size(), TRect{0, 0, 16, 8}));
    // 16 one-byte pixels need no padding, so index 17 is column 1 of row 1, with a source value of
    // 34.
    EXPECT_NEAR(out[17], grey[17], 6);

    // The same decoder was ready with the grey picture; a refused open must not leave that one
    // usable.
    dec.OpenBytes(test::MakeJpegCmyk(8, 8, std::vector<uint8_t>(8 * 8 * 4, 100)));
    EXPECT_FALSE(dec.Ready());
    std::vector<uint8_t> untouched(8 * 8 * 3, 0x5A);
    EXPECT_FALSE(dec.DecodeRect(untouched.data(), untouched.size(), TRect{0, 0, 8, 8}));
    for (uint8_t b : untouched) ASSERT_EQ(b, 0x5A);
}

TEST(IjlJpg, DamagedAndTruncatedJpegsFailCleanly) {
    // The sink's lambda refers to this vector, so it is declared first and outlives the sink.
    std::vector<std::string> logged;
    ScopedLogSink sink([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
    struct Box : JpegErrorLinks {
        std::vector<ByteString> shown;
        void ShowError(const ByteString& text) override { shown.push_back(text); }
    } box;
    ScopedLinks<JpegErrorLinks> links(JpegErrorSlot(), box);
    std::vector<ByteString>& shown = box.shown;
    const std::string jpeg = test::MakeJpegBgr(64, 64, test::TestSceneBgr(64, 64));
    TIJL_JpgToBmp dec;
    // Not a JPEG, or cut inside the header: silently not ready.
    for (const std::string& bad : {std::string("hello"), jpeg.substr(0, 40), std::string()}) {
        dec.OpenBytes(bad);
        EXPECT_FALSE(dec.Ready());
    }
    EXPECT_TRUE(shown.empty());
    // Cut inside the picture data: the header reads, the decode fails and is reported.
    dec.OpenBytes(jpeg.substr(0, jpeg.size() / 2));
    ASSERT_TRUE(dec.Ready());
    std::vector<uint8_t> out(64 * 64 * 3);
    EXPECT_FALSE(dec.DecodeRect(out.data(), out.size(), TRect{0, 0, 64, 64}));
    // The failed decode also drops the picture, which is why the JPEG is opened again below.
    EXPECT_FALSE(dec.Ready());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find('('), std::string::npos);
    EXPECT_FALSE(logged.empty());
    // A buffer too small for the rectangle is a caller error.
    dec.OpenBytes(jpeg);
    // The rectangle needs 64 * 3 * 64 = 12288 bytes. A short buffer throws, unlike bad picture
    // data, which returns false.
    EXPECT_THROW(dec.DecodeRect(out.data(), 10, TRect{0, 0, 64, 64}), RangeError);
}

// Held rows give every rectangle the bytes and the result a decode without them gives: on
// a whole picture, and on one cut inside its data, where a rectangle reaching rows the
// data does not give still fails (and is reported) once it is asked for, not before.
TEST(IjlJpg, HeldRowsGiveTheSameRectanglesAsDecodingEachAlone) {
    ScopedLogSink sink([](LogLevel, std::string_view) {});
    struct Box : JpegErrorLinks {
        int shown = 0;
        void ShowError(const ByteString&) override { ++shown; }
    } box;
    ScopedLinks<JpegErrorLinks> links(JpegErrorSlot(), box);
    const int w = 70, h = 90;
    const std::string whole = test::MakeJpegBgr(w, h, test::TestSceneBgr(w, h));
    // The last rectangle passes the right and bottom edges by 10; the one before it is the single
    // row 63, the last row held when 64 are.
    const std::vector<TRect> rects{{0, 0, 70, 90}, {5, 7, 10, 30}, {17, 40, 70, 64}, {0, 63, 64, 64}, {60, 80, 80, 100}};
    // (decoded, bytes) of `r` from `jpeg`, with rows [0, hold) held or none (hold 0).
    auto decode = [&](const std::string& jpeg, const TRect& r, int32_t hold) {
        TIJL_JpgToBmp dec;
        dec.OpenBytes(jpeg);
        EXPECT_TRUE(dec.Ready());
        if (hold > 0) dec.HoldRows(hold);
        // The fill makes bytes the decode leaves alone comparable too, so both ways must skip the
        // same ones.
        std::vector<uint8_t> out(static_cast<size_t>(TIJL_JpgToBmp::RowBytes(r.Width(), 3) * r.Height()), 0xEE);
        const bool ok = dec.DecodeRect(out.data(), out.size(), r);
        EXPECT_EQ(dec.Ready(), ok);
        return std::pair{ok, out};
    };
    for (const std::string& jpeg : {whole, whole.substr(0, whole.size() * 2 / 3)}) {
        for (const TRect& r : rects) {
            box.shown = 0;
            const auto alone = decode(jpeg, r, 0);
            const int shownAlone = box.shown;
            // These hold counts end before, inside, at and after the rectangles' rows; 500 exceeds
            // the picture's 90 rows.
            for (const int32_t hold : {1, 40, 64, 90, 500}) {
                box.shown = 0;
                EXPECT_EQ(decode(jpeg, r, hold), alone) << r.Left << "," << r.Top << " held " << hold;
                EXPECT_EQ(box.shown, shownAlone);
            }
        }
        EXPECT_TRUE(decode(jpeg, rects[1], 0).first);  // the top rows decode from both
    }
    // Shows that the cut really loses rows; otherwise the comparisons above could pass without
    // meeting a failure.
    EXPECT_FALSE(decode(whole.substr(0, whole.size() * 2 / 3), rects[0], 90).first);
}

TEST(IjlJpg, RectanglesBeyondThePictureDecodeOnlyTheInside) {
    const std::string jpeg = test::MakeJpegBgr(8, 8, std::vector<uint8_t>(8 * 8 * 3, 200));
    TIJL_JpgToBmp dec;
    dec.OpenBytes(jpeg);
    // The buffer covers the whole 12 x 4 rectangle at 36 bytes a row, though only columns 4 to 7
    // of rows 6 and 7 lie in the picture.
    std::vector<uint8_t> out(12 * 4 * 3, 1);
    ASSERT_TRUE(dec.DecodeRect(out.data(), out.size(), TRect{4, 6, 16, 10}));
    EXPECT_NEAR(out[0], 200, 3);      // picture pixel (4, 6)
    EXPECT_EQ(out[4 * 3], 1);         // column 8 is outside
    EXPECT_EQ(out[2 * 36], 1);        // row 8 is outside
}

TEST(IjlJpg, OpensArchiveEntriesAndErrorText) {
    // Declared first so that it is destroyed last, after the archive opened from it.
    test::TempDir dir;
    ScopedGlobal<std::string> data(DataRoot(), DataRoot());
    ScopedGlobal<std::string> client(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path(), dir.path());
    ASSERT_TRUE(test::WriteArchive(dir.path() / "j.mrg",
                                   {{"a", test::MakeJpegBgr(8, 4, test::TestSceneBgr(8, 4))},
                                    {"b", test::MakeJpegBgr(4, 2, test::TestSceneBgr(4, 2))}}));
    Tqo_MrgFile archive("j.mrg");
    TIJL_JpgToBmp dec;
    dec.OpenEntry(archive.FindEntry("a"), archive);
    EXPECT_TRUE(dec.Ready());
    EXPECT_EQ(dec.Width(), 8);
    dec.OpenEntry(archive.FindEntry("b"), archive);
    EXPECT_EQ(dec.Width(), 4);
    // An index of -1 is accepted without a throw and leaves the decoder not ready, even though
    // entry b was open.
    dec.OpenEntry(-1, archive);
    EXPECT_FALSE(dec.Ready());
    const ByteString text = TIJL_JpgToBmp::ErrorText(-5);
    EXPECT_EQ(text.substr(text.size() - 4), "(-5)");
}

}  // namespace
}  // namespace qc
