/*
 * Checks WAVE parsing, the headless sound device and the SDL device on images built in memory, so
 * no sound files are needed. ParseWaveImage yields a format plus an offset and size into the
 * caller's own image, and the SDL test serves that range to a music stream through a read
 * callback. Malformed images raise PlainError from the parser and from an item's LoadFromMemory
 * alike.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/sound.h"
#include "support/wave_writer.h"

namespace qc::platform {
namespace {

// Sets a declared size independent of the body's real length, so a header can claim 5 bytes while
// only 4 follow.
test::WaveChunk Sized(const char* id, std::string body, int32_t size) {
    test::WaveChunk c{id, std::move(body)};
    c.overrideSize = true;
    c.size = size;
    return c;
}

TEST(PlatformSoundTest, ParseWaveImageRefusesChunksOutsideTheImage) {
    const std::string fmt = test::PcmFormatBody(2, 44100, 16);
    struct Case {
        const char* label;
        std::string image;
        bool valid;
    };
    // RIFF pads odd chunks to an even length, so the parser must step over one extra byte after
    // "x" to find the data chunk. A size of 0x7FFFFFFF added to any offset passes the int32_t
    // maximum, so the bounds check must not wrap. The explicit length 2 in the not-PCM case keeps
    // the zero byte of the replaced format tag.
    const std::vector<Case> cases = {
        {"plain", test::BuildRiffWave({{"fmt ", fmt}, {"data", std::string(8, '\0')}}), true},
        {"extra odd chunk", test::BuildRiffWave({{"fmt ", fmt}, {"note", "x"}, {"data", "1234"}}), true},
        {"negative size", test::BuildRiffWave({{"fmt ", fmt}, Sized("data", "1234", -1)}), false},
        {"data past the end", test::BuildRiffWave({{"fmt ", fmt}, Sized("data", "1234", 5)}), false},
        {"huge chunk", test::BuildRiffWave({Sized("fmt ", fmt, 0x7FFFFFFF)}), false},
        {"short format", test::BuildRiffWave({{"fmt ", "abc"}, {"data", "1234"}}), false},
        {"not PCM", test::BuildRiffWave({{"fmt ", std::string("\x02\0", 2) + fmt.substr(2)}, {"data", "1234"}}), false},
        {"no data", test::BuildRiffWave({{"fmt ", fmt}}), false},
        {"not a wave", "RIFF\0\0\0\0AVI ", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.valid) {
            const WaveImage img = ParseWaveImage(c.image);
            EXPECT_EQ(img.format.channels, 2);
            EXPECT_EQ(img.format.samplesPerSec, 44100u);
            // Callers copy the samples straight from this range, so it has to end inside the
            // image.
            EXPECT_LE(img.dataOffset + img.dataSize, c.image.size());
        } else {
            EXPECT_THROW(ParseWaveImage(c.image), PlainError);
        }
    }
}

TEST(PlatformSoundTest, HeadlessItemsRecordCopiesAndStops) {
    HeadlessSoundDevice device;
    ASSERT_TRUE(device.Start());
    auto item = device.CreateWaveItem();
    item->Play();  // nothing loaded yet: silent
    EXPECT_EQ(device.Count(SoundEvent::Kind::WavePlay), 0);
    // A failed load throws but leaves the item usable, as the next load shows.
    EXPECT_THROW(item->LoadFromMemory("RIFF"), PlainError);
    item->LoadFromMemory(test::BuildToneWave(10));
    item->Play();
    item->Play();
    item->Stop();
    // Each Play counts even while an earlier copy may still sound, whereas one Stop is a single
    // event however many copies were started.
    EXPECT_EQ(device.Count(SoundEvent::Kind::WavePlay), 2);
    EXPECT_EQ(device.Count(SoundEvent::Kind::WaveStop), 1);
    // Destroying an item records an event in the device, so the device must outlive its items.
    item.reset();
    EXPECT_EQ(device.Count(SoundEvent::Kind::WaveFree), 1);
    EXPECT_FALSE(HeadlessSoundDevice(false).Start());
}

}  // namespace
}  // namespace qc::platform

namespace qc::platform {
namespace {

// The SDL back end on SDL's dummy audio driver: loading, several copies, stopping and the
// music refill must work without a real device (skipped where SDL cannot open audio).
TEST(PlatformSoundTest, SdlBackEndRunsOnTheDummyDriver) {
    // The final 0 keeps a driver already chosen in the environment. The variable has to be set
    // before the device starts.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto device = CreateSdlSoundDevice();
    if (!device->Start()) GTEST_SKIP() << "no SDL audio";
    {
        // The inner scope destroys the item and the stream before the device is stopped.
        auto item = device->CreateWaveItem();
        EXPECT_THROW(item->LoadFromMemory("RIFF"), PlainError);
        item->LoadFromMemory(test::BuildToneWave(50));
        item->SetVolume(-600);
        item->SetFrequency(11025);
        item->Restore();
        for (int i = 0; i < 40; ++i) item->Play();  // more copies than the first channels
        item->Stop();

        const std::string music = test::BuildToneWave(300, 220.0, 8000);
        // The offsets refer to music, which must stay alive and unchanged while the stream can
        // still read.
        const WaveImage img = ParseWaveImage(music);
        auto stream = device->CreateAudioStream();
        MusicSource src;
        src.format = img.format;
        src.dataSize = static_cast<int64_t>(img.dataSize);
        int reads = 0;
        // pos counts from the start of the samples, not of the image, so dataOffset is added. The
        // result is the number of bytes delivered.
        src.read = [&](int64_t pos, void* buf, int32_t n) {
            ++reads;
            // One request may not run past the track's end, so looping needs a further read from
            // the start. Filling 2,000 ms from 300 ms would take seven passes; the check below
            // asks only for more than one read.
            EXPECT_LE(pos + n, src.dataSize);
            std::memcpy(buf, music.data() + img.dataOffset + pos, static_cast<std::size_t>(n));
            return n;
        };
        stream->SetSource(src);
        stream->SetLooped(true);
        stream->SetBufferLength(2000);
        stream->RebuildBuffer();
        stream->Play();
        stream->Update();
        EXPECT_TRUE(stream->Playing());
        EXPECT_GT(reads, 1);  // 2,000 ms of a 300 ms track: it wrapped
        stream->Stop();
        // The callback holds reads by reference, and reads is declared after stream and so
        // destroyed before it. Replacing the source drops that callback while its captures are
        // still alive.
        stream->SetSource({});
    }
    device->Stop();
}

}  // namespace
}  // namespace qc::platform
