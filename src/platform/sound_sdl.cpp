// The SDL2_mixer back end of the sound interface. Effects become mixer chunks converted
// to the device format from our own parse of the image (so the chunk walk is the bounded
// one of ParseWaveImage, not the mixer's). The music track goes through the mixer's music
// hook: the main thread refills a converting SDL audio stream in Update, the audio
// thread only drains it under a mutex.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/diag.h"
#include "platform/sound.h"

namespace qc::platform {

namespace {

// The channel pool starts here and doubles in SdlWaveItem::Play when every channel is busy: 32,
// 64, 128, then 256, where it stays.
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

// Hundredths of a decibel (0 = full, -10,000 = silence) to the mixer's 0..128.
int MixVolume(int32_t volume) {
    // Positive values count as full volume. Between the limits 2,000 hundredths are a factor of
    // ten: -2,000 gives a gain of 0.1, and 12.8 of 128 rounds to 13. Values below about -4,816
    // already round to 0.
    if (volume >= 0) return MIX_MAX_VOLUME;
    if (volume <= -10000) return 0;
    const double gain = std::pow(10.0, static_cast<double>(volume) / 2000.0);
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// Anything but 8 bits is taken as signed 16-bit little-endian, so the depth has to be checked
// before this is called.
SDL_AudioFormat SdlFormatOf(const WaveFormat& f) { return f.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB; }

struct DeviceFormat {
    int freq = 44100;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
};

// The format that chunks and streams are converted to. Start replaces the defaults with what the
// mixer opened, so sounds must be built after it.
DeviceFormat g_device;

class SdlWaveItem final : public WaveItem {
public:
    ~SdlWaveItem() override { FreeChunk(); }

    void LoadFromMemory(std::string_view riffWave) override {
        // The old sound goes before the parse, so an image that makes ParseWaveImage throw leaves
        // the item empty instead of playing its former sound.
        FreeChunk();
        pcm_.clear();
        const WaveImage img = ParseWaveImage(riffWave);
        format_ = img.format;
        pcm_.assign(riffWave.begin() + static_cast<std::ptrdiff_t>(img.dataOffset),
                    riffWave.begin() + static_cast<std::ptrdiff_t>(img.dataOffset + img.dataSize));
        const std::size_t frame = static_cast<std::size_t>(format_.channels) * (format_.bitsPerSample / 8);
        // Drops an incomplete last frame: with 4-byte frames, 1,003 bytes of data become 1,000.
        pcm_.resize(pcm_.size() - pcm_.size() % frame);
        BuildChunk();
    }
    void SetVolume(int32_t volume) override {
        volume_ = MixVolume(volume);
        // Copies that are already sounding change too, because the volume belongs to the chunk.
        // Without a chunk the value waits in volume_ until BuildChunk applies it.
        if (chunk_) Mix_VolumeChunk(chunk_, volume_);
    }
    void SetFrequency(int32_t frequency) override {
        // A new rate needs a new conversion, and that halts the sounding copies; the early return
        // lets them go on when the rate is unchanged.
        if (frequency == frequency_) return;
        frequency_ = frequency;
        if (chunk_) BuildChunk();
    }
    void SetLooped(bool looped) override { looped_ = looped; }
    void Restore() override {
        if (!chunk_ && !pcm_.empty()) BuildChunk();
    }
    void Play() override {
        if (!chunk_) return;
        // The looped flag is read here, so changing it affects later copies only. Channel -1 asks
        // for the first free one; a loop count of -1 repeats until halted.
        int ch = Mix_PlayChannel(-1, chunk_, looped_ ? -1 : 0);
        if (ch < 0) {
            // Every channel sounds: make room for further copies, up to a sane limit.
            const int n = Mix_AllocateChannels(-1);
            // At the limit the extra copy is dropped without a report.
            if (n < kMaxChannels) {
                Mix_AllocateChannels(std::min(n * 2, kMaxChannels));
                ch = Mix_PlayChannel(-1, chunk_, looped_ ? -1 : 0);
            }
        }
    }
    void Stop() override {
        if (!chunk_) return;
        const int n = Mix_AllocateChannels(-1);
        for (int ch = 0; ch < n; ++ch) {
            // A channel keeps its last chunk after it has finished, hence the second test with
            // Mix_Playing.
            if (Mix_GetChunk(ch) == chunk_ && Mix_Playing(ch)) Mix_HaltChannel(ch);
        }
    }

private:
    // Converts pcm_ into buffer_ and wraps the result in a chunk. Each early return leaves chunk_
    // null, which makes Play do nothing.
    void BuildChunk() {
        FreeChunk();
        if (pcm_.empty()) return;
        // The chosen rate is declared as the source rate, so pitch and length change together: a
        // 22,050 Hz wave set to 44,100 lasts half as long and sounds an octave higher.
        const int srcRate = frequency_ > 0 ? frequency_ : static_cast<int>(format_.samplesPerSec);
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, SdlFormatOf(format_), static_cast<Uint8>(format_.channels), srcRate,
                              g_device.format, static_cast<Uint8>(g_device.channels), g_device.freq) < 0) {
            LogWarning("sound: unsupported wave format");
            return;
        }
        // The converter counts bytes in an int, so the grown buffer has to fit one: with a
        // multiplier of 8 the limit is 268,435,455 bytes of samples.
        if (pcm_.size() > static_cast<std::size_t>(INT32_MAX / std::max(cvt.len_mult, 1))) return;
        cvt.len = static_cast<int>(pcm_.size());
        // SDL converts in place and may need len_mult times the input as working room. pcm_ stays
        // untouched for a later rebuild at another rate.
        buffer_.assign(pcm_.size() * static_cast<std::size_t>(std::max(cvt.len_mult, 1)), 0);
        std::memcpy(buffer_.data(), pcm_.data(), pcm_.size());
        cvt.buf = buffer_.data();
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
            buffer_.clear();
            return;
        }
        // Without a conversion len_cvt was not filled in, and the input length is the result.
        const int len = cvt.needed ? cvt.len_cvt : cvt.len;
        chunk_ = Mix_QuickLoad_RAW(buffer_.data(), static_cast<Uint32>(len));
        if (chunk_) Mix_VolumeChunk(chunk_, volume_);
    }
    void FreeChunk() {
        if (!chunk_) return;
        // Stop finds the channels by comparing with chunk_, so it must run before the pointer is
        // cleared and before buffer_ is reused.
        Stop();
        Mix_FreeChunk(chunk_);  // a quick-loaded chunk does not own buffer_
        chunk_ = nullptr;
    }

    WaveFormat format_;
    std::vector<Uint8> pcm_;
    // The chunk points into this memory, so it may only be resized or cleared while no chunk
    // exists.
    std::vector<Uint8> buffer_;
    Mix_Chunk* chunk_ = nullptr;
    int volume_ = MIX_MAX_VOLUME;
    int32_t frequency_ = 0;
    bool looped_ = false;
};

// The main thread fills stream_ in Update and the mixer's thread drains it in Fill. mutex_ guards
// stream_ between them; volume_ and playing_ are atomic, so they can be changed without the lock.
class SdlAudioStream final : public AudioStream {
public:
    SdlAudioStream() { Mix_HookMusic(&SdlAudioStream::Callback, this); }
    ~SdlAudioStream() override {
        // The hook is removed first, so that no callback can reach the stream once it is freed.
        Mix_HookMusic(nullptr, nullptr);
        std::lock_guard<std::mutex> lock(mutex_);
        if (stream_) SDL_FreeAudioStream(stream_);
    }

    void SetSource(MusicSource source) override {
        // Stopping and rebuilding belong together: samples of the old track must not play on under
        // the new source. The caller has to call Play again.
        Stop();
        source_ = std::move(source);
        RebuildBuffer();
    }
    void SetLooped(bool looped) override { looped_ = looped; }
    void SetVolume(int32_t volume) override { volume_ = MixVolume(volume); }
    // Takes effect at the next RebuildBuffer, where the converting stream gets its source rate.
    void SetFrequency(int32_t frequency) override { frequency_ = frequency; }
    void SetBufferLength(uint32_t ms) override { bufferMs_ = std::clamp<uint32_t>(ms, 100, 10000); }
    void RebuildBuffer() override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stream_) SDL_FreeAudioStream(stream_);
        stream_ = nullptr;
        position_ = 0;
        ended_ = false;
        const WaveFormat& f = source_.format;
        // Leaving here keeps stream_ null, the detached state in which Play, Update and Fill do
        // nothing.
        if (!source_.read || f.channels == 0 || (f.bitsPerSample != 8 && f.bitsPerSample != 16)) return;
        const int srcRate = frequency_ > 0 ? frequency_ : static_cast<int>(f.samplesPerSec);
        if (srcRate <= 0) return;
        stream_ = SDL_NewAudioStream(SdlFormatOf(f), static_cast<Uint8>(f.channels), srcRate, g_device.format,
                                     static_cast<Uint8>(g_device.channels), g_device.freq);
        frame_ = static_cast<int32_t>(f.channels) * (f.bitsPerSample / 8);
    }
    void Play() override {
        if (stream_) playing_ = true;
    }
    // Buffered samples and the read position are kept, so a later Play goes on from the same
    // place.
    void Stop() override { playing_ = false; }
    void Update() override {
        if (!playing_ || !stream_ || source_.dataSize <= 0 || frame_ <= 0) return;
        const int outFrame = g_device.channels * (SDL_AUDIO_BITSIZE(g_device.format) / 8);
        // The fill level in device bytes: 44,100 Hz with 4-byte frames and 2,000 ms gives 352,800.
        // The product is formed in 64 bits.
        const int target = static_cast<int>(static_cast<int64_t>(g_device.freq) * outFrame * bufferMs_ / 1000);
        std::vector<char> buf(8192);
        // Bounds one tick to 256 reads of at most 8,192 bytes. It also ends the loop for looped
        // data shorter than one frame, which would otherwise wrap forever.
        for (int guard = 0; guard < 256; ++guard) {
            {
                // The lock is held for the query and for the put, but not during the read, so a
                // slow source does not hold up the audio thread.
                std::lock_guard<std::mutex> lock(mutex_);
                if (SDL_AudioStreamAvailable(stream_) >= target) return;
            }
            if (position_ >= source_.dataSize) {
                // playing_ stays set, so that Fill can still drain what is buffered.
                if (!looped_) { ended_ = true; return; }
                position_ = 0;
            }
            int64_t n = std::min<int64_t>(static_cast<int64_t>(buf.size()), source_.dataSize - position_);
            n -= n % frame_;
            if (n <= 0) {
                // A tail shorter than one frame counts as the end; the next pass wraps or
                // finishes.
                position_ = source_.dataSize;
                continue;
            }
            const int32_t got = source_.read(position_, buf.data(), static_cast<int32_t>(n));
            if (got <= 0) { playing_ = false; return; }
            position_ += got;
            std::lock_guard<std::mutex> lock(mutex_);
            SDL_AudioStreamPut(stream_, buf.data(), got - got % frame_);
        }
    }
    bool Playing() const override { return playing_; }

private:
    static void Callback(void* self, Uint8* out, int len) {
        static_cast<SdlAudioStream*>(self)->Fill(out, len);
    }
    void Fill(Uint8* out, int len) {
        // Silence comes first because SDL_MixAudioFormat adds to what is there, and because a
        // stopped or short stream leaves the rest of the buffer unwritten.
        std::memset(out, 0, static_cast<std::size_t>(len));
        if (!playing_) return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!stream_) return;
        mixBuf_.resize(static_cast<std::size_t>(len));
        const int got = SDL_AudioStreamGet(stream_, mixBuf_.data(), len);
        if (got > 0) SDL_MixAudioFormat(out, mixBuf_.data(), g_device.format, static_cast<Uint32>(got), volume_.load());
    }

    MusicSource source_;
    std::mutex mutex_;
    SDL_AudioStream* stream_ = nullptr;
    std::vector<Uint8> mixBuf_;
    int64_t position_ = 0;
    int32_t frame_ = 0;
    int32_t frequency_ = 0;
    uint32_t bufferMs_ = 2000;
    std::atomic<int> volume_{MIX_MAX_VOLUME};
    std::atomic<bool> playing_{false};
    bool looped_ = false;
    bool ended_ = false;
};

class SdlSoundDevice final : public SoundDevice {
public:
    ~SdlSoundDevice() override { Stop(); }

    // Calling it again while open changes nothing. Each failure undoes the steps before it, so a
    // later call can try afresh.
    bool Start() override {
        if (open_) return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // The device may open with another rate, format or channel count than requested, so the
        // real values are asked for.
        if (Mix_QuerySpec(&freq, &format, &channels) == 0) {
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        g_device = DeviceFormat{freq, format, channels};
        Mix_AllocateChannels(kInitialChannels);
        open_ = true;
        return true;
    }
    // Playback and the music hook end before the mixer closes, and the audio subsystem goes last.
    // The destructor calls this too; open_ makes a second call harmless.
    void Stop() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }
    std::unique_ptr<WaveItem> CreateWaveItem() override { return std::make_unique<SdlWaveItem>(); }
    std::unique_ptr<AudioStream> CreateAudioStream() override { return std::make_unique<SdlAudioStream>(); }

private:
    bool open_ = false;
};

}  // namespace

std::unique_ptr<SoundDevice> CreateSdlSoundDevice() { return std::make_unique<SdlSoundDevice>(); }

}  // namespace qc::platform
