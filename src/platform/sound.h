// The game's sound output: wave items (short effects loaded whole from an in-memory RIFF
// WAVE image, several copies of one item may sound at once) and one streamed music
// track that the main loop refills once per tick. Two back ends: SDL2_mixer for the
// program and a headless one for tests and CI that records what was loaded, played and
// stopped.
//
// Volume follows the game's convention: 0 is full volume, negative values attenuate in
// hundredths of a decibel (-10,000 is silence). Frequency 0 means the wave's own rate.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"

namespace qc::platform {

// The "fmt " chunk fields that the back ends need (PCM only is played).
struct WaveFormat {
    uint16_t formatTag = 0;      // 1 = PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// Reads a WaveFormat from the bytes of a "fmt " chunk; false when it is shorter than the
// 16 bytes of the PCM form.
bool ParseWaveFormat(std::string_view fmtChunk, WaveFormat& out);

// A RIFF WAVE image as the wave loader sees it.
struct WaveImage {
    WaveFormat format;
    std::size_t dataOffset = 0;   // offset of the "data" chunk's content in the image
    std::size_t dataSize = 0;
};

// Walks the chunks of an in-memory RIFF WAVE image. Every chunk must lie inside the
// image: a chunk size that is negative (read as signed 32 bits), or that runs past the
// end of the image, is refused, so the walk always ends. Chunks follow each other
// directly, as the game's files are written (no pad byte after an odd size). Raises
// PlainError("Wave is invalid") for anything that is not a playable image (no RIFF/WAVE
// header, no "fmt " or "data" chunk, an unusable format).
WaveImage ParseWaveImage(std::string_view bytes);

// One loaded effect. Playing it while earlier copies still sound starts a further copy.
class WaveItem {
public:
    virtual ~WaveItem() = default;
    // Loads the sound from an in-memory RIFF WAVE image (copied). Raises PlainError
    // ("Wave is invalid") for a bad image; the item then stays without sound.
    virtual void LoadFromMemory(std::string_view riffWave) = 0;
    virtual void SetVolume(int32_t volume) = 0;
    virtual void SetFrequency(int32_t frequency) = 0;
    virtual void SetLooped(bool looped) = 0;
    // Makes the sound buffer ready to play (after a load or a lost device).
    virtual void Restore() = 0;
    // Starts one more copy without waiting; nothing when no sound is loaded.
    virtual void Play() = 0;
    // Stops every sounding copy.
    virtual void Stop() = 0;
};

// Where the music stream takes its samples: the format, and a reader of the data chunk
// that fills `buffer` from byte `position` of the data and returns how many bytes it gave.
struct MusicSource {
    WaveFormat format;
    int64_t dataSize = 0;
    // required: the track's own data, given with it (an empty one detaches the stream)
    std::function<int32_t(int64_t position, void* buffer, int32_t count)> read;
};

// One streamed track. Nothing is read ahead on another thread: Update refills the
// buffer from the source, and the caller calls it once per main-loop tick.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Stops first; an empty source (no read function) detaches.
    virtual void SetSource(MusicSource source) = 0;
    virtual void SetLooped(bool looped) = 0;
    virtual void SetVolume(int32_t volume) = 0;
    virtual void SetFrequency(int32_t frequency) = 0;
    // Sets the buffer length in milliseconds.
    virtual void SetBufferLength(uint32_t ms) = 0;
    // Discards what is buffered and starts reading from the beginning of the data.
    virtual void RebuildBuffer() = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Update() = 0;
    virtual bool Playing() const = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Opens the output; false when there is no usable device.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual std::unique_ptr<WaveItem> CreateWaveItem() = 0;
    virtual std::unique_ptr<AudioStream> CreateAudioStream() = 0;
};

// ---- headless back end -------------------------------------------------------

// What the headless device saw, in order. `item` numbers the wave items and streams in
// creation order (from 1); `bytes` is the loaded data size or the stream's position.
struct SoundEvent {
    enum class Kind : uint8_t {
        DeviceStart, DeviceStop,
        WaveCreate, WaveLoad, WavePlay, WaveStop, WaveFree,
        StreamSource, StreamDetach, StreamRebuild, StreamPlay, StreamStop, StreamRead,
    };
    Kind kind = Kind::DeviceStart;
    int item = 0;
    int64_t bytes = 0;
    bool looped = false;
};

class HeadlessSoundDevice final : public SoundDevice {
public:
    // `startSucceeds` false imitates a machine without a sound device.
    explicit HeadlessSoundDevice(bool startSucceeds = true) : startSucceeds_(startSucceeds) {}

    bool Start() override;
    void Stop() override;
    std::unique_ptr<WaveItem> CreateWaveItem() override;
    std::unique_ptr<AudioStream> CreateAudioStream() override;

    const std::vector<SoundEvent>& Events() const { return *events_; }
    void ClearEvents() { events_->clear(); }
    // The number of events of one kind (optionally for one item).
    int Count(SoundEvent::Kind kind, int item = 0) const;

private:
    bool startSucceeds_;
    int nextId_ = 0;
    std::shared_ptr<std::vector<SoundEvent>> events_ = std::make_shared<std::vector<SoundEvent>>();
};

// The SDL2_mixer back end.
std::unique_ptr<SoundDevice> CreateSdlSoundDevice();
// The device for this run: headless when QCLIENT_HEADLESS is set (and not "0"), else SDL.
std::unique_ptr<SoundDevice> CreateSoundDeviceForRun();

}  // namespace qc::platform
