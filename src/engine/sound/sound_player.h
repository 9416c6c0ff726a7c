// TsoundForm: the single sound player. Short effects by name from seven archives, kept
// in a pool of 20 wave items (slots 1 to 3 reserved, effects in 4 to 20, replaced in the
// order they were loaded), and one looped music track streamed from its archive entry.
// Effects and music each have a switch; both start off. Without a sound device the
// player is silent and every operation does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/archive/mrg_file.h"
#include "base/bytestring.h"
#include "platform/sound.h"

namespace qc {

// Music streamed from an archive entry that holds a RIFF WAVE image. Open walks the
// chunks inside the entry; ReadData reads the data chunk's content.
class Tqo_WaveStream {
public:
    // The archive is not owned and must outlive the stream.
    Tqo_WaveStream(Tqo_MrgFile& archive, int32_t entryIndex);

    // Raises PlainError "Stream has already been opened" on a second call and "Wave is
    // invalid" when the entry is not a RIFF WAVE image whose chunks lie inside it.
    void Open();
    // The data chunk's size while opened, else 0.
    int32_t DataSize() const { return opened_ ? dataSize_ : 0; }
    // Reads up to `count` bytes of the data chunk from `position`; never past the data.
    // Raises PlainError "Stream not opend" when not opened.
    int32_t ReadData(int64_t position, void* buffer, int32_t count);

    const ByteString& FormatBlock() const { return formatBlock_; }
    const platform::WaveFormat& Format() const { return format_; }
    bool Opened() const { return opened_; }
    int32_t DataStart() const { return dataStart_; }
    int32_t EntryIndex() const { return entryIndex_; }

private:
    Tqo_MrgFile& archive_;
    int32_t entryIndex_;
    int32_t entrySize_;
    bool opened_ = false;
    int32_t dataStart_ = 0;
    int32_t dataSize_ = 0;
    ByteString formatBlock_;
    platform::WaveFormat format_;
};

class TsoundForm {
public:
    static constexpr int kPoolSize = 20;
    static constexpr int kReservedSlots = 3;
    static constexpr int kFirstEffectSlot = kReservedSlots + 1;
    static constexpr uint32_t kMusicBufferMs = 2000;

    // The seven archives in search order (names relative to DataRoot).
    static std::vector<std::string> DefaultArchiveNames();

    // Opens the archives (one that cannot be read counts as empty) and starts the device;
    // a null device or one that does not start leaves the player silent. The device is
    // not owned and must outlive the player.
    TsoundForm(const std::vector<std::string>& archivePaths, platform::SoundDevice* device);
    ~TsoundForm();
    TsoundForm(const TsoundForm&) = delete;
    TsoundForm& operator=(const TsoundForm&) = delete;

    bool SoundAvailable() const { return available_; }
    bool ToggleEffects();
    bool ToggleMusic();
    bool EffectsOn() const { return effectsOn_; }
    bool MusicOn() const { return musicOn_; }

    int32_t LoadEffect(std::string_view name, bool looped, int32_t volume, int32_t frequency);
    void PlayEffect(std::string_view name);
    int32_t IndexOfEffect(std::string_view name) const;
    void StopEffectAt(int32_t index);
    void StopEffect(std::string_view name);
    void StopAllEffects();
    void StopAll();

    int32_t LoadMusic(std::string_view name, bool looped, int32_t volume, int32_t frequency);
    void StartMusicStream();
    void StopMusicStream();
    void UpdateMusic();

    // For tests and the debug overlay: the name in a pool slot (1..20), the wave-list
    // size, the next replacement slot and the music stream.
    const ByteString& SlotName(int slot) const;
    int32_t WaveListCount() const { return static_cast<int32_t>(waveList_.size()); }
    int32_t NextSlot() const { return nextSlot_; }
    const Tqo_WaveStream* MusicStream() const { return musicStream_.get(); }

private:
    struct WaveEntry {
        ByteString name;
        std::unique_ptr<platform::WaveItem> wave;
    };

    // The first archive that has the entry, with the entry's index; false when none.
    bool FindInArchives(const ByteString& upperName, Tqo_MrgFile*& archive, int32_t& index) const;
    WaveEntry* NewWaveEntry();
    void FreeWaveEntry(WaveEntry* e);
    void LoadInto(WaveEntry& e, const ByteString& name, Tqo_MrgFile& archive, int32_t index, int32_t volume,
                  int32_t frequency);
    int32_t ConfigureByName(const ByteString& name, bool looped, int32_t volume, int32_t frequency);

    std::vector<std::unique_ptr<Tqo_MrgFile>> archives_;
    platform::SoundDevice* device_ = nullptr;
    bool available_ = false;
    int32_t nextSlot_ = kFirstEffectSlot;
    bool effectsOn_ = false;
    bool musicOn_ = false;
    std::array<WaveEntry*, kPoolSize + 1> pool_{};  // index 0 unused
    std::vector<std::unique_ptr<WaveEntry>> waveList_;
    std::unique_ptr<Tqo_WaveStream> musicStream_;
    std::unique_ptr<platform::AudioStream> audioStream_;
};

// The one player; created by the display start-up, freed with the main window.
TsoundForm*& SoundForm();

// The unit's variables (see PlayMusic and PlaySoundEffect).
ByteString& CurrentMusicName();    // at most 15 bytes kept
ByteString& RequestedMusicName();  // at most 15 bytes kept
ByteString& LastEffectName();      // at most 100 bytes kept
uint32_t& LastEffectTime();

// The free operations on SoundForm; each does nothing when there is no player.
void PlaySoundEffect(std::string_view name, bool skipRepeat = true);
void StopSoundEffect(std::string_view name);
void PlayMusic(std::string_view name);
void StopMusic(std::string_view name = {});

}  // namespace qc
