/*
 * Runs the sound player on a headless device that records events, so tests count loads, plays and
 * stops instead of listening. The fixture writes effect and music archives to a temporary data
 * root and replaces the clock with one the tests advance by hand. Create then builds the device
 * and the player and publishes the player through SoundForm, where the free functions such as
 * PlaySoundEffect and PlayMusic find it. Both switches start off, so a test has to toggle effects
 * or music on before anything plays. The last part tests the wave stream directly, with
 * well-formed and malformed chunk lists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/sound/sound_player.h"
#include "engine/sound/sound_tick.h"
#include "base/diag.h"
#include "base/globals.h"
#include "platform/sound.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"
#include "support/wave_writer.h"

namespace qc {
namespace {

using platform::HeadlessSoundDevice;
using platform::SoundEvent;
using K = SoundEvent::Kind;

// Stands in for the game clock; a test adds milliseconds to it, so the repeat rule can be checked
// to the exact tick without waiting.
uint32_t g_tick = 100000;
uint32_t TestTick() { return g_tick; }

std::string Tone() { return test::BuildToneWave(20); }

// A data root with the sound archives: effects E1..E40 and "HIT" in Sounds.mrg, a bad
// effect, and music tracks in Laba.mrg (the last archive in search order).
class SoundPlayerTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir_ exists before data_ and client_ take its
    // path. The name and time globals start empty or zero so that no earlier test's effect or
    // track counts as the last one.
    SoundPlayerTest()
        : data_(DataRoot(), dir_.path().string() + "/"), client_(ClientRoot(), dir_.path().string() + "/"),
          tick_(SoundGameTick(), &TestTick), player_(SoundForm(), nullptr), current_(CurrentMusicName(), ""),
          requested_(RequestedMusicName(), ""), lastName_(LastEffectName(), ""), lastTime_(LastEffectTime(), 0) {
        std::filesystem::create_directories(dir_.path() / "Sound");
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<test::ArchiveEntry> effects;
        for (int i = 1; i <= 40; ++i) effects.emplace_back("E" + std::to_string(i), Tone());
        effects.emplace_back("HIT", Tone());
        // The length 12 is explicit because the literal contains zero bytes and would otherwise
        // end at the first one. The entry can be found by name but does not carry the WAVE form
        // type.
        effects.emplace_back("BAD", std::string("RIFF\x04\0\0\0WAVX", 12));
        EXPECT_TRUE(test::WriteArchive(dir_.path() / "Sound" / "Sounds.mrg", effects));
        const std::string music = test::BuildToneWave(500);
        EXPECT_TRUE(test::WriteArchive(dir_.path() / "pic" / "Laba.mrg",
                                       {{"BAK001", music}, {"SCENE1", music}, {"NOTWAVE", std::string(64, 'x')}}));
        // The clock is a global that outlives the fixture, so time added by an earlier test is
        // dropped here.
        g_tick = 100000;
    }

    // Kept out of the constructor so that a test can choose a failing device, install its log sink
    // first, or run with no player.
    void Create(bool deviceWorks = true) {
        device_ = std::make_unique<HeadlessSoundDevice>(deviceWorks);
        form_ = std::make_unique<TsoundForm>(TsoundForm::DefaultArchiveNames(), device_.get());
        SoundForm() = form_.get();
    }

    void TearDown() override {
        // The global is cleared before the player is destroyed, so no free function can reach a
        // dead object. The device must outlive the player, which holds a raw pointer to it.
        SoundForm() = nullptr;
        form_.reset();
    }

    // Counts from the last ClearEvents, or from Create; device_ is null before Create.
    int Plays() const { return device_->Count(K::WavePlay); }

    test::TempDir dir_;
    ScopedGlobal<std::string> data_, client_;
    ScopedGlobal<SoundTickSource> tick_;
    ScopedGlobal<TsoundForm*> player_;
    ScopedGlobal<ByteString> current_, requested_, lastName_;
    ScopedGlobal<uint32_t> lastTime_;
    std::unique_ptr<HeadlessSoundDevice> device_;
    std::unique_ptr<TsoundForm> form_;
};

TEST_F(SoundPlayerTest, CreatesTheTwentySlotPoolWithBothSwitchesOff) {
    Create();
    EXPECT_TRUE(form_->SoundAvailable());
    EXPECT_FALSE(form_->EffectsOn());
    EXPECT_FALSE(form_->MusicOn());
    EXPECT_EQ(form_->WaveListCount(), 20);
    EXPECT_EQ(form_->NextSlot(), 4);
    // Effects are off: nothing loads or plays.
    PlaySoundEffect("E1");
    EXPECT_EQ(form_->LoadEffect("E1", false, 0, 0), -1);
    EXPECT_EQ(Plays(), 0);
}

TEST_F(SoundPlayerTest, EffectsFillSlotsFourToTwentyThenReplaceInLoadOrder) {
    Create();
    form_->ToggleEffects();
    // Seventeen effects fill slots 4 to 20 exactly. The names go in as lower case and are kept in
    // upper case.
    for (int i = 1; i <= 17; ++i) ASSERT_GE(form_->LoadEffect("e" + std::to_string(i), false, 0, 0), 0);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(form_->SlotName(slot), "") << slot;
    for (int slot = 4; slot <= 20; ++slot) EXPECT_EQ(form_->SlotName(slot), "E" + std::to_string(slot - 3));

    // Loading one already in the pool changes nothing.
    form_->LoadEffect("E5", false, 0, 0);
    // The next slot had already wrapped from 20 to 4, and finding a pooled effect does not advance
    // it.
    EXPECT_EQ(form_->NextSlot(), 4);

    form_->LoadEffect("E18", false, 0, 0);
    EXPECT_EQ(form_->SlotName(4), "E18");
    form_->LoadEffect("E19", false, 0, 0);
    EXPECT_EQ(form_->SlotName(5), "E19");
    // E20 to E34 are 15 effects for slots 6 to 20, so E34 ends in slot 20.
    for (int i = 20; i <= 34; ++i) form_->LoadEffect("E" + std::to_string(i), false, 0, 0);
    EXPECT_EQ(form_->SlotName(20), "E34");
    EXPECT_EQ(form_->NextSlot(), 4);  // wraps after slot 20
    form_->LoadEffect("E35", false, 0, 0);
    EXPECT_EQ(form_->SlotName(4), "E35");
    EXPECT_EQ(form_->WaveListCount(), 20);
    // The replaced effect is gone from the list, the new one is found by name.
    EXPECT_EQ(form_->IndexOfEffect("E18"), -1);
    EXPECT_GE(form_->IndexOfEffect("e35"), 0);
}

TEST_F(SoundPlayerTest, RepeatRuleSkipsTheSameEffectWithin720Ms) {
    Create();
    form_->ToggleEffects();
    PlaySoundEffect("hit");
    EXPECT_EQ(Plays(), 1);
    EXPECT_EQ(LastEffectName(), "HIT");
    // The limit is inclusive: 720 ms after the first play is skipped, 721 ms plays. The skipped
    // request does not restart the wait, or the next one, 1 ms later, would be skipped too.
    g_tick += 720;
    PlaySoundEffect("HIT");  // letter case does not matter; 720 ms still skips
    EXPECT_EQ(Plays(), 1);
    g_tick += 1;
    PlaySoundEffect("Hit");
    EXPECT_EQ(Plays(), 2);
    // Without the rule every request plays a further copy.
    PlaySoundEffect("HIT", false);
    PlaySoundEffect("HIT", false);
    EXPECT_EQ(Plays(), 4);
    // Another effect in between resets the rule.
    PlaySoundEffect("E1");
    // The clock has not moved, but E1 is now the last effect, so HIT plays at once and the count
    // rises from 4 to 6.
    PlaySoundEffect("HIT");
    EXPECT_EQ(Plays(), 6);
    // The pool holds one item per name however often it plays.
    EXPECT_EQ(device_->Count(K::WaveLoad), 2);
}

TEST_F(SoundPlayerTest, UnknownAndInvalidEffects) {
    Create();
    form_->ToggleEffects();
    PlaySoundEffect("NOSUCH");
    EXPECT_EQ(Plays(), 0);
    EXPECT_EQ(LastEffectName(), "NOSUCH");  // remembered even though nothing was found
    EXPECT_THROW(PlaySoundEffect("bad"), PlainError);
    // NOSUCH used no slot, so BAD gets the first one, 4. The name is stored before the data is
    // parsed, which is why it survives the exception.
    EXPECT_EQ(form_->SlotName(4), "BAD");  // the slot keeps the name, with no sound
    EXPECT_EQ(Plays(), 0);
}

TEST_F(SoundPlayerTest, AReplacementThatFailsToLoadKeepsTheNextSlot) {
    Create();
    form_->ToggleEffects();
    for (int i = 1; i <= 17; ++i) ASSERT_GE(form_->LoadEffect("E" + std::to_string(i), false, 0, 0), 0);
    // The replacement of slot 4 raises while loading: the next slot is still 4.
    EXPECT_THROW(form_->LoadEffect("BAD", false, 0, 0), PlainError);
    EXPECT_EQ(form_->SlotName(4), "BAD");
    // The slot number advances after a successful load, so the next effect reuses the slot of the
    // failed one instead of leaving it without sound.
    EXPECT_EQ(form_->NextSlot(), 4);
    form_->LoadEffect("E18", false, 0, 0);
    EXPECT_EQ(form_->SlotName(4), "E18");
    EXPECT_EQ(form_->NextSlot(), 5);
}

TEST_F(SoundPlayerTest, TurningEffectsOffStopsThemAndKeepsThePool) {
    Create();
    form_->ToggleEffects();
    PlaySoundEffect("E1");
    // Clears the play of E1 so that the counts below cover the two toggles alone.
    device_->ClearEvents();
    EXPECT_FALSE(form_->ToggleEffects());
    // One effect was loaded, yet each of the 17 effect slots is stopped, whether it holds a sound
    // or not.
    EXPECT_EQ(device_->Count(K::WaveStop), 17);  // slots 4 to 20
    EXPECT_EQ(form_->SlotName(4), "E1");
    EXPECT_TRUE(form_->ToggleEffects());
    EXPECT_EQ(device_->Count(K::WavePlay), 0);  // turning on starts nothing
}

TEST_F(SoundPlayerTest, MusicSwitchingAndUpdate) {
    Create();
    PlayMusic("BAK001");  // music off: only forgets the current name
    EXPECT_EQ(CurrentMusicName(), "");
    EXPECT_EQ(device_->Count(K::StreamPlay), 0);

    form_->ToggleMusic();
    PlayMusic("BAK001");
    EXPECT_EQ(CurrentMusicName(), "BAK001");
    EXPECT_EQ(RequestedMusicName(), "BAK001");
    EXPECT_EQ(device_->Count(K::StreamPlay), 1);
    PlayMusic("BAK001");  // already playing
    EXPECT_EQ(device_->Count(K::StreamPlay), 1);
    // The archive lookup ignores case but the comparison with the current name does not, so the
    // same entry is found and started again.
    PlayMusic("bak001");  // names compare with case: the track starts afresh
    EXPECT_EQ(device_->Count(K::StreamPlay), 2);
    PlayMusic("SCENE1");
    EXPECT_EQ(device_->Count(K::StreamPlay), 3);
    EXPECT_GE(device_->Count(K::StreamStop), 2);

    // The tick refills the buffer from the entry's data and wraps at its end (looped).
    const int64_t dataSize = form_->MusicStream()->DataSize();
    ASSERT_GT(dataSize, 0);
    for (int i = 0; i < 3; ++i) form_->UpdateMusic();
    bool wrapped = false;
    int64_t prev = -1;
    // Here e.bytes serves as a read position: it must stay below the data size, and a lower value
    // than before counts as a wrap. The list also holds reads of the earlier tracks; the same
    // bound fits them because both entries contain the same wave.
    for (const SoundEvent& e : device_->Events()) {
        if (e.kind != K::StreamRead) continue;
        EXPECT_LT(e.bytes, dataSize);
        if (e.bytes < prev) wrapped = true;
        prev = e.bytes;
    }
    EXPECT_TRUE(wrapped);

    // Music off stops the track; the same name after switching on again starts it.
    form_->ToggleMusic();
    EXPECT_FALSE(device_->Events().empty());
    // Asking for a track while music is off empties the current name. Otherwise SCENE1 would still
    // count as playing and the request after the switch would be ignored.
    PlayMusic("SCENE1");
    EXPECT_EQ(CurrentMusicName(), "");
    form_->ToggleMusic();
    // Taken after the toggle, so the one extra play is known to come from PlayMusic and not from
    // switching music on.
    const int before = device_->Count(K::StreamPlay);
    PlayMusic("SCENE1");
    EXPECT_EQ(device_->Count(K::StreamPlay), before + 1);
}

TEST_F(SoundPlayerTest, MusicNamesKeepFifteenCharactersAndBadEntriesRaise) {
    Create();
    form_->ToggleMusic();
    // The 20 letters are cut to 15, and the name becomes current although no entry matches it.
    PlayMusic("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(CurrentMusicName(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(device_->Count(K::StreamPlay), 0);  // no such entry
    EXPECT_THROW(PlayMusic("NOTWAVE"), PlainError);
    // As with effects, the name is set before the entry is parsed, so it remains after the
    // exception.
    EXPECT_EQ(CurrentMusicName(), "NOTWAVE");
    EXPECT_EQ(device_->Count(K::StreamPlay), 0);
}

TEST_F(SoundPlayerTest, WithoutADeviceEverythingIsSilent) {
    std::vector<std::string> lines;
    // Installed before Create because the message is logged while the player is built. The sink
    // refers to lines, so lines is declared first and outlives it.
    ScopedLogSink sink([&lines](LogLevel, std::string_view l) { lines.emplace_back(l); });
    Create(false);
    EXPECT_FALSE(form_->SoundAvailable());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no sound device"), std::string::npos);
    // Both switches are turned on so that the silence below comes from the missing device and not
    // from a switch.
    form_->ToggleEffects();
    form_->ToggleMusic();
    PlaySoundEffect("HIT");
    PlayMusic("BAK001");
    form_->UpdateMusic();
    StopSoundEffect("HIT");
    StopMusic();
    EXPECT_EQ(form_->LoadEffect("HIT", false, 0, 0), -1);
    EXPECT_EQ(form_->LoadMusic("BAK001", true, 0, 0), -1);
    EXPECT_EQ(device_->Count(K::WaveCreate), 0);
    EXPECT_EQ(device_->Count(K::WavePlay), 0);
}

TEST_F(SoundPlayerTest, FreeOperationsWithoutAPlayerDoNothing) {
    PlaySoundEffect("HIT");
    PlayMusic("BAK001");
    StopSoundEffect("HIT");
    StopMusic();
    // Still empty, so without a player the request ends before it is remembered as the last
    // effect.
    EXPECT_EQ(LastEffectName(), "");
}

// ---- the wave stream's chunk walk ------------------------------------------------

struct WalkCase {
    const char* label;
    std::string image;
    bool valid;
};

std::string Fmt() { return test::PcmFormatBody(1, 8000, 16); }

// Declares a size that differs from the real body length, to build chunks whose header cannot be
// believed.
test::WaveChunk Sized(const char* id, std::string body, int32_t size) {
    test::WaveChunk c{id, std::move(body)};
    c.overrideSize = true;
    c.size = size;
    return c;
}

TEST_F(SoundPlayerTest, WaveStreamChunkWalkStaysInsideTheEntry) {
    // An odd chunk is followed by a pad byte, so "abc" takes four bytes and a walk that skips
    // three misreads the next header. A size of -8 cancels the 8-byte header and would return the
    // walk to the same chunk for ever. 0x7FFFFFF0 added to a 32-bit position above 15 overflows.
    const std::vector<WalkCase> cases = {
        {"plain", test::BuildRiffWave({{"fmt ", Fmt()}, {"data", std::string(100, '\1')}}), true},
        {"odd chunk before data",
         test::BuildRiffWave({{"LIST", "abc"}, {"fmt ", Fmt()}, {"data", std::string(10, '\2')}}), true},
        {"not RIFF", std::string("RIFX") + std::string(40, '\0'), false},
        {"short", "RIFF", false},
        {"negative size", test::BuildRiffWave({{"fmt ", Fmt()}, Sized("junk", "", -8), {"data", "ab"}}), false},
        {"oversized chunk", test::BuildRiffWave({{"fmt ", Fmt()}, Sized("junk", "xx", 0x7FFFFFF0)}), false},
        {"data larger than entry", test::BuildRiffWave({{"fmt ", Fmt()}, Sized("data", "abcd", 1000)}), false},
        {"no format", test::BuildRiffWave({{"data", "abcd"}}), false},
    };
    std::vector<test::ArchiveEntry> entries;
    for (std::size_t i = 0; i < cases.size(); ++i) entries.emplace_back("W" + std::to_string(i), cases[i].image);
    // With this filler, reading past an entry would find real bytes instead of the end of the
    // file, so the limit has to come from the entry's size.
    entries.emplace_back("ZZ", std::string(1000, '\x7F'));  // bytes after the entries
    const auto file = dir_.path() / "walk.mrg";
    ASSERT_TRUE(test::WriteArchive(file, entries));
    Tqo_MrgFile archive(file.string());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        Tqo_WaveStream ws(archive, archive.FindEntry("W" + std::to_string(i)));
        if (cases[i].valid) {
            ASSERT_NO_THROW(ws.Open());
            EXPECT_EQ(ws.Format().samplesPerSec, 8000u);
            std::string buf(4096, '\0');
            // The buffer is far larger than the 100 or 10 data bytes, so the result shows the cut
            // at the end of the data chunk.
            const int32_t got = ws.ReadData(0, buf.data(), 4096);
            EXPECT_EQ(got, ws.DataSize());  // never past the data chunk
            EXPECT_EQ(ws.ReadData(ws.DataSize(), buf.data(), 10), 0);
            // A stream opens once; a second Open raises even though the entry is valid.
            EXPECT_THROW(ws.Open(), PlainError);
        } else {
            EXPECT_THROW(ws.Open(), PlainError);
        }
    }
    // Entry 0 is the valid plain wave, so the exception comes from reading before Open and not
    // from bad data.
    Tqo_WaveStream closed(archive, 0);
    char b[4];
    EXPECT_THROW(closed.ReadData(0, b, 4), PlainError);
}

}  // namespace
}  // namespace qc
