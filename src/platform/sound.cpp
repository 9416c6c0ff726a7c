// The wave image parser shared by both back ends, and the headless back end.
#include "base/byte_io.h"
#include "platform/sound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qc::platform {

namespace {

[[noreturn]] void Invalid() { throw PlainError("Wave is invalid"); }

}  // namespace

// Reads the 16 bytes of common fields as little-endian values at fixed offsets; further bytes are
// ignored. When the text is too short, `out` is left untouched.
bool ParseWaveFormat(std::string_view fmt, WaveFormat& out) {
    if (fmt.size() < 16) return false;
    out.formatTag = LoadLE16(fmt.data());
    out.channels = LoadLE16(fmt.data() + 2);
    out.samplesPerSec = LoadLE32(fmt.data() + 4);
    out.avgBytesPerSec = LoadLE32(fmt.data() + 8);
    out.blockAlign = LoadLE16(fmt.data() + 12);
    out.bitsPerSample = LoadLE16(fmt.data() + 14);
    return true;
}

// Walks the chunks after the 12-byte header and notes where the samples lie instead of copying
// them, so dataOffset is only meaningful together with the same `bytes`. With a 16-byte "fmt "
// chunk first, its body is at 20, the next header at 36 and a "data" body at 44.
WaveImage ParseWaveImage(std::string_view bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        Invalid();
    }
    WaveImage img;
    bool haveFmt = false, haveData = false;
    std::size_t pos = 12;
    // Each pass consumes at least the 8-byte header, so the walk ends within the image.
    while (bytes.size() - pos >= 8) {
        const char* h = bytes.data() + pos;
        // Read as signed, so a size of 0x80000000 or more turns negative and is rejected.
        const int32_t size = static_cast<int32_t>(LoadLE32(h + 4));
        if (size < 0) Invalid();
        const std::size_t body = pos + 8;
        // Compared with what is left, which cannot overflow. It also keeps `pos` within the image,
        // so the subtraction in the loop condition cannot wrap.
        if (static_cast<std::size_t>(size) > bytes.size() - body) Invalid();
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (!ParseWaveFormat(bytes.substr(body, static_cast<std::size_t>(size)), img.format)) Invalid();
            haveFmt = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            img.dataOffset = body;
            img.dataSize = static_cast<std::size_t>(size);
            haveData = true;
        }
        pos = body + static_cast<std::size_t>(size);
    }
    // Checked after the walk because the two chunks may come in either order; when one is
    // repeated, the last counts.
    if (!haveFmt || !haveData) Invalid();
    const WaveFormat& f = img.format;
    // Accepts PCM (tag 1) with 1 to 8 channels and 8 or 16 bits per sample.
    if (f.formatTag != 1 || f.channels == 0 || f.channels > 8 || f.samplesPerSec == 0 ||
        (f.bitsPerSample != 8 && f.bitsPerSample != 16)) {
        Invalid();
    }
    return img;
}

// ---- headless ----------------------------------------------------------------

namespace {

using Log = std::shared_ptr<std::vector<SoundEvent>>;

void Record(const Log& log, SoundEvent::Kind k, int item, int64_t bytes = 0, bool looped = false) {
    SoundEvent e;
    e.kind = k;
    e.item = item;
    e.bytes = bytes;
    e.looped = looped;
    log->push_back(e);
}

// Logs the calls instead of playing. The item shares ownership of the log, so its destructor can
// still record after the device is gone.
class HeadlessWaveItem final : public WaveItem {
public:
    HeadlessWaveItem(Log log, int id) : log_(std::move(log)), id_(id) { Record(log_, SoundEvent::Kind::WaveCreate, id_); }
    ~HeadlessWaveItem() override { Record(log_, SoundEvent::Kind::WaveFree, id_); }

    void LoadFromMemory(std::string_view riffWave) override {
        // Cleared first because the parser may throw; the item then counts as unloaded and Play
        // records nothing.
        loaded_ = false;
        const WaveImage img = ParseWaveImage(riffWave);
        loaded_ = true;
        Record(log_, SoundEvent::Kind::WaveLoad, id_, static_cast<int64_t>(img.dataSize));
    }
    void SetVolume(int32_t) override {}
    void SetFrequency(int32_t) override {}
    void SetLooped(bool looped) override { looped_ = looped; }
    void Restore() override {}
    void Play() override {
        if (loaded_) Record(log_, SoundEvent::Kind::WavePlay, id_, 0, looped_);
    }
    void Stop() override { Record(log_, SoundEvent::Kind::WaveStop, id_); }

private:
    Log log_;
    int id_;
    bool loaded_ = false;
    bool looped_ = false;
};

// Keeps a read position that Update moves through the source, and logs each step with it. Stop
// leaves the position alone, so a later Play goes on from there.
class HeadlessAudioStream final : public AudioStream {
public:
    HeadlessAudioStream(Log log, int id) : log_(std::move(log)), id_(id) {}

    void SetSource(MusicSource source) override {
        // Before the source and position change, so the stop is logged with the old position.
        Stop();
        source_ = std::move(source);
        position_ = 0;
        Record(log_, source_.read ? SoundEvent::Kind::StreamSource : SoundEvent::Kind::StreamDetach, id_,
               source_.dataSize);
    }
    void SetLooped(bool looped) override { looped_ = looped; }
    void SetVolume(int32_t) override {}
    void SetFrequency(int32_t) override {}
    void SetBufferLength(uint32_t ms) override { bufferMs_ = ms; }
    void RebuildBuffer() override {
        position_ = 0;
        Record(log_, SoundEvent::Kind::StreamRebuild, id_);
    }
    void Play() override {
        if (!source_.read) return;
        playing_ = true;
        Record(log_, SoundEvent::Kind::StreamPlay, id_, position_, looped_);
    }
    void Stop() override {
        if (!playing_) return;
        playing_ = false;
        Record(log_, SoundEvent::Kind::StreamStop, id_, position_);
    }
    // Reads one buffer's worth as the real stream would, so tests see the reads and the
    // wrap at the end of the data.
    void Update() override {
        if (!playing_ || !source_.read || source_.dataSize <= 0) return;
        // A format without a byte rate still advances, by at least one byte per Update.
        const int64_t rate = source_.format.avgBytesPerSec ? source_.format.avgBytesPerSec : 1;
        // At 176400 bytes per second and the default 2000 ms this is 352800 bytes.
        int64_t want = rate * bufferMs_ / 1000;
        if (want <= 0) want = 1;
        char buf[4096];
        while (want > 0 && playing_) {
            // Looped data of 5000 bytes with 10000 wanted is read as 4096 at 0 and 904 at 4096,
            // then the same again from 0. Unlooped, the stream stops here after the first 5000.
            if (position_ >= source_.dataSize) {
                if (!looped_) { Stop(); break; }
                position_ = 0;
            }
            const int64_t left = source_.dataSize - position_;
            const int32_t n = static_cast<int32_t>(std::min<int64_t>({want, left, static_cast<int64_t>(sizeof buf)}));
            const int32_t got = source_.read(position_, buf, n);
            Record(log_, SoundEvent::Kind::StreamRead, id_, position_);
            // A source that gives nothing ends playback even when looped; otherwise this loop
            // would never finish.
            if (got <= 0) { Stop(); break; }
            position_ += got;
            want -= got;
        }
    }
    bool Playing() const override { return playing_; }

private:
    Log log_;
    int id_;
    MusicSource source_;
    int64_t position_ = 0;
    uint32_t bufferMs_ = 2000;
    bool looped_ = false;
    bool playing_ = false;
};

}  // namespace

bool HeadlessSoundDevice::Start() {
    // The outcome travels in the event's byte count: 1 for success, 0 for failure.
    Record(events_, SoundEvent::Kind::DeviceStart, 0, startSucceeds_ ? 1 : 0);
    return startSucceeds_;
}

void HeadlessSoundDevice::Stop() { Record(events_, SoundEvent::Kind::DeviceStop, 0); }

std::unique_ptr<WaveItem> HeadlessSoundDevice::CreateWaveItem() {
    // Waves and streams draw from one counter, so an id names one item across both kinds.
    return std::make_unique<HeadlessWaveItem>(events_, ++nextId_);
}

std::unique_ptr<AudioStream> HeadlessSoundDevice::CreateAudioStream() {
    return std::make_unique<HeadlessAudioStream>(events_, ++nextId_);
}

// Item 0 counts the events of this kind for all items together.
int HeadlessSoundDevice::Count(SoundEvent::Kind kind, int item) const {
    int n = 0;
    for (const SoundEvent& e : *events_) {
        if (e.kind == kind && (item == 0 || e.item == item)) ++n;
    }
    return n;
}

std::unique_ptr<SoundDevice> CreateSoundDeviceForRun() {
    // Unset, empty or "0" selects the SDL device; other values, even "no", select the headless
    // one.
    const char* h = std::getenv("QCLIENT_HEADLESS");
    if (h && *h && std::strcmp(h, "0") != 0) return std::make_unique<HeadlessSoundDevice>();
    return CreateSdlSoundDevice();
}

}  // namespace qc::platform
