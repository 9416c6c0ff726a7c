// Flash pictures: the table file, the frame strips of the loaded pictures, the animation
// and expiry of a character's place, and the time-left texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/picture/plain_pic.h"
#include "world/flash_pictures.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "base/game_tick.h"
#include "base/errors.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"

namespace qc::test {
namespace {

// Builds a flash picture table and picture archive as raw bytes, then drives the manager, a single
// animated place and a character's places against them. Record and Strip make the table and
// archive contents, and the fixtures write the archive under a temporary data root and load the
// table from memory. Time moves only when a test calls At, so frame steps and expiry depend on the
// stepped tick and not on the wall clock. Messages that leave the client are collected by the
// capture and compared byte for byte.
std::string Le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// The tests fill this by position, so the field order matters. The defaults describe a record of
// kind 1 stepping every 100 ms, so a test spells out only what differs.
struct RecordSpec {
    int32_t id;
    std::string entry;
    uint8_t kind = 1;
    uint16_t firstFrame = 0, interval = 100;
    uint8_t sizeSource = 0;
    int32_t fw = 0, fh = 0;
};

// Fills a zeroed block of fixed size at fixed offsets; whatever is not written stays zero. Each
// text is a length byte followed by its characters, so an entry name must end before the kind at
// byte 107, which leaves it 50 bytes.
std::string Record(const RecordSpec& r) {
    std::string b(TFlashRecord::kBytes, '\0');
    std::memcpy(&b[0], Le32(r.id).data(), 4);
    const std::string archive = "pic\\Flash.mrg";
    b[4] = static_cast<char>(archive.size());
    std::memcpy(&b[5], archive.data(), archive.size());
    b[56] = static_cast<char>(r.entry.size());
    std::memcpy(&b[57], r.entry.data(), r.entry.size());
    b[107] = static_cast<char>(r.kind);
    // Only the low byte goes in, so a first frame here must stay below 256. The interval below is
    // written in full, low byte first: 100 becomes 100, 0.
    b[114] = static_cast<char>(r.firstFrame & 0xFF);
    b[116] = static_cast<char>(r.interval & 0xFF);
    b[117] = static_cast<char>(r.interval >> 8);
    b[118] = static_cast<char>(r.sizeSource);
    std::memcpy(&b[119], Le32(r.fw).data(), 4);
    std::memcpy(&b[123], Le32(r.fh).data(), 4);
    b[127] = 1;  // offset from the character
    b[154] = 4;
    std::memcpy(&b[155], "glow", 4);
    return b;
}

// A one-colour 8-bit picture with its two stored frame values.
std::string Strip(int32_t w, int32_t h, int32_t extra1, int32_t extra2) {
    return RlePictureEntry(w, h, {0x0000, 0x0842}, PackRleRows(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h), 1)),
                           extra1, extra2);
}

// A data folder of the test's own, a stepped game tick and a context.
class FlashFixture : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the two root guards below took the old
    // roots before they are replaced here, and the tick starts at 100000.
    FlashFixture() {
        SetDataRoots(dir.path(), dir.path());
        SetTickNow(now);
    }
    ~FlashFixture() override { ClearTickNow(); }
    // The fatal assertion needs a function returning void, which is why this work is not done
    // directly in a constructor. A failure leaves only this function, not its caller.
    void Write(const std::string& archive, const std::vector<ArchiveEntry>& entries) {
        std::filesystem::create_directories(dir.path() / "pic");
        ASSERT_TRUE(WriteArchive(dir.path() / "pic" / archive, entries));
    }
    void At(uint32_t tick) {
        now = tick;
        SetTickNow(now);
    }
    ClientContext context;
    ScopedContext scope{context};
    TempDir dir;
    uint32_t now = 100000;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
};

class FlashPicturesTest : public FlashFixture {
protected:
    FlashPicturesTest() {
        Write("Flash.mrg", {{"across", Strip(320, 64, 64, 64)},
                                 {"stacked", Strip(64, 320, 64, 64)},
                                 {"noframes", Strip(64, 64, 64, 0)}});
        // The leading number is the record count. Five records are loaded but the last has id 9,
        // so an id can have a record and still lie beyond the table's size.
        std::string table = Le32(5);
        table += Record({1, "across", 1, 2, 100});
        table += Record({2, "stacked", 1, 0, 100, 1, 64, 64});
        table += Record({3, "noframes"});
        table += Record({4, "across", 2});
        table += Record({9, "across"});
        manager.LoadTableFrom(table);
        At(now);
    }
    ScopedGlobal<std::unique_ptr<TFlashPicManager>> managerScope{FlashPicManager(), std::make_unique<TFlashPicManager>()};
    // Bound to whatever the global holds at this moment, so it must stay declared after the scope
    // that installs the new manager.
    TFlashPicManager& manager = *FlashPicManager();
    SentCapture sent;
};

TEST_F(FlashPicturesTest, StripsLoadAcrossOrStackedAndRefuseWhatCannotShow) {
    TSingleFlashPicMem* across = manager.GetPicture(1);
    ASSERT_NE(across, nullptr);
    // The strip is 320 pixels wide with a stored frame width of 64, and 320 / 64 = 5.
    EXPECT_EQ(across->FrameCount, 5);
    EXPECT_EQ(across->StripDirection, 1);
    TSingleFlashPicMem* stacked = manager.GetPicture(2);
    ASSERT_NE(stacked, nullptr);
    EXPECT_EQ(stacked->FrameCount, 5);
    EXPECT_EQ(stacked->StripDirection, 2);
    EXPECT_EQ(manager.GetPicture(1), across);  // kept for later starts
    EXPECT_EQ(manager.GetPicture(3), nullptr);  // no second frame value
    EXPECT_EQ(manager.GetPicture(4), nullptr);  // a kind without a picture
    EXPECT_THROW(manager.GetPicture(9), RangeError);  // past the table
    // Id 7 is also above the table's size of five, yet it gives null where 9 throws: a missing
    // record is noticed before the range matters.
    EXPECT_EQ(manager.GetPicture(7), nullptr);  // no record
    ASSERT_NE(manager.FindRecord(1), nullptr);
    EXPECT_EQ(manager.FindRecord(1)->DisplayName, "glow");
}

TEST_F(FlashPicturesTest, ATableCutShortKeepsItsWholeRecords) {
    // The count claims a million records, but the bytes hold two and a two-byte tail. The loader
    // goes by the data present and drops the tail.
    std::string table = Le32(1000000) + Record({1, "across"}) + Record({2, "stacked"}) + "\x01\x02";
    manager.LoadTableFrom(table);
    EXPECT_EQ(manager.FlashTable.size(), 2u);
    EXPECT_EQ(manager.FlashSlots.size(), 2u);
    // A negative count loads as an empty table, and the two earlier records do not survive the
    // reload.
    manager.LoadTableFrom(Le32(-3));
    EXPECT_TRUE(manager.FlashTable.empty());
}

TEST_F(FlashPicturesTest, FramesRunFromTheFirstAndStepOnlyPastTheInterval) {
    TSingleFlashPicDraw place;
    ASSERT_TRUE(place.Start(1, 0));
    EXPECT_FALSE(place.Start(2, 0));  // the place holds another picture
    std::vector<int32_t> frames;
    int32_t changes = 0, last = place.CurrentFrame;
    Tqo_PlainPic screen;
    screen.SetSize(800, 600);
    for (int draw = 1; draw <= 24; ++draw) {
        At(now + 20);
        place.Draw(400, 300, 0, 0, &screen);
        if (place.CurrentFrame != last) {
            ++changes;
            frames.push_back(place.CurrentFrame);
            // With 20 ms per draw, the fifth draw is exactly 100 ms after the last step and
            // changes nothing; the sixth, at 120 ms, does. Counting restarts from the draw that
            // stepped, so changes fall on draws 6, 12, 18 and 24.
            EXPECT_EQ(draw % 6, 0) << draw;
        }
        last = place.CurrentFrame;
    }
    EXPECT_EQ(changes, 4);
    // The record's first frame is 2 of 5, so the run goes 2, 3, 4 and wraps to 2, never to 0.
    EXPECT_EQ(frames, (std::vector<int32_t>{3, 4, 2, 3}));
}

TEST_F(FlashPicturesTest, ATimedPlaceExpiresAtOneAndTellsTheServerOnce) {
    TSingleFlashPicDraw place;
    ASSERT_TRUE(place.Start(2, 5));
    uint32_t shownUntil = now;
    // The cap of 400 draws, 8 seconds of ticks, ends the loop if the place never expires. Drawing
    // without a screen still advances the time.
    for (int i = 0; i < 400 && place.Active; ++i) {
        At(now + 20);
        place.Draw(0, 0, 0, 0, nullptr);
        if (place.Active) shownUntil = now;
    }
    EXPECT_FALSE(place.Active);
    // A five-second place ends when its remaining time reaches 1, so it shows for about four
    // seconds; the bounds leave room for the 20 ms steps.
    EXPECT_GE(shownUntil - 100000, 3900u);
    EXPECT_LE(shownUntil - 100000, 4300u);
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    // The length is given because the message ends in a zero byte, which a plain C string would
    // lose.
    EXPECT_EQ(out[0], ByteString("\x9F\x3A\x03\x02\x00", 5));
    EXPECT_EQ(FormatFlashTimeLeft(place), "(1秒)");
}

TEST_F(FlashPicturesTest, ACharacterHoldsThreePicturesAndStopsThemById) {
    // Reloads the table because the fixture's records 3 and 4 cannot show; here all four ids use a
    // strip that loads.
    std::string table = Le32(4);
    for (int32_t id : {1, 2, 3, 4}) table += Record({id, "across"});
    manager.LoadTableFrom(table);
    Tqo_Man man;
    for (int32_t id : {1, 2, 3}) EXPECT_TRUE(StartFlashPicture(man, id, 0)) << id;
    EXPECT_FALSE(StartFlashPicture(man, 4, 0));  // three other pictures show
    // Succeeds although all places are taken, because picture 2 already holds one; its time is
    // replaced by 60 and it stays at index 1.
    EXPECT_TRUE(StartFlashPicture(man, 2, 60));  // starts again in its own place
    ASSERT_EQ(FindFlashPicture(man, 2), &man.Extras->FlashPicPlaces[1]);
    EXPECT_EQ(man.Extras->FlashPicPlaces[1].Remaining, 60);
    EXPECT_TRUE(StopFlashPicture(man, 2));
    EXPECT_FALSE(StopFlashPicture(man, 2));
    EXPECT_EQ(FindFlashPicture(man, 2), nullptr);
    EXPECT_TRUE(StartFlashPicture(man, 4, 0));  // takes the freed place
    EXPECT_EQ(FindFlashPicture(man, 4), &man.Extras->FlashPicPlaces[1]);
}

TEST(FlashTimeLeftTest, TextsByRemainingSeconds) {
    TSingleFlashPicMem mem;
    // At most the two largest units appear and zero units are left out: 90061 is 1 day, 1 hour, 1
    // minute and 1 second, but shows only day and hour. Zero means no time limit.
    const std::pair<int32_t, const char*> cases[] = {
        {90061, "(1天1时)"}, {3599, "(59分59秒)"}, {3600, "(1时)"}, {59, "(59秒)"}, {0, "(永久)"}, {86400, "(1天)"},
    };
    for (const auto& [remaining, text] : cases) {
        TSingleFlashPicDraw place;
        // Without a slot the text would be the one for an invalid place, as the last check shows,
        // whatever time remains.
        place.Slot = &mem;
        place.Remaining = remaining;
        EXPECT_EQ(FormatFlashTimeLeft(place), ByteString(text)) << remaining;
    }
    EXPECT_EQ(FormatFlashTimeLeft(TSingleFlashPicDraw{}), "失效");
}

}  // namespace
}  // namespace qc::test
