/*
 * Plays sound effects and one piece of music at a time from waves stored in archives. The free
 * functions at the end take requests by name, drop repeated ones and pass the rest to TsoundForm,
 * which looks the name up in its archives. An effect is read whole into a pooled wave entry, while
 * music is read in pieces by Tqo_WaveStream through a callback given to the audio stream. Effects
 * and music both start switched off, and loading returns -1 until they are toggled on or when
 * there is no device.
 */
#include "engine/sound/sound_player.h"

#include <algorithm>
#include <cstring>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "engine/sound/sound_tick.h"
#include "base/game_tick.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EngineSoundSoundPlayerInstances {
    TsoundForm* SoundForm = nullptr;
    ByteString CurrentMusicName;
    ByteString RequestedMusicName;
    ByteString LastEffectName;
    uint32_t LastEffectTime = 0;
    // The main loop's tick (read once at the start of each tick), not the running clock:
    // two requests of one tick count as one moment, as every other timer of the tick does.
    SoundTickSource SoundGameTick = &TickNow;
};

TsoundForm*& SoundForm() { return Instance<EngineSoundSoundPlayerInstances>().SoundForm; }
ByteString& CurrentMusicName() { return Instance<EngineSoundSoundPlayerInstances>().CurrentMusicName; }
ByteString& RequestedMusicName() { return Instance<EngineSoundSoundPlayerInstances>().RequestedMusicName; }
ByteString& LastEffectName() { return Instance<EngineSoundSoundPlayerInstances>().LastEffectName; }
uint32_t& LastEffectTime() { return Instance<EngineSoundSoundPlayerInstances>().LastEffectTime; }
SoundTickSource& SoundGameTick() { return Instance<EngineSoundSoundPlayerInstances>().SoundGameTick; }

namespace {

constexpr std::size_t kMusicNameMax = 15;
constexpr std::size_t kEffectNameMax = 100;
constexpr uint32_t kRepeatWindowMs = 720;

ByteString Kept(std::string_view s, std::size_t max) { return ByteString(s.substr(0, max)); }

// SlotName returns a reference, so its empty answer needs an object that outlives the call.
const ByteString kEmpty;

}  // namespace

// ---- Tqo_WaveStream -------------------------------------------------------------

Tqo_WaveStream::Tqo_WaveStream(Tqo_MrgFile& archive, int32_t entryIndex)
    : archive_(archive), entryIndex_(entryIndex), entrySize_(archive.GetEntrySize(entryIndex)) {}

void Tqo_WaveStream::Open() {
    if (opened_) throw PlainError("Stream has already been opened");
    // Set before the checks, so an object gets a single attempt: after an invalid wave a second
    // Open throws as well.
    opened_ = true;
    auto invalid = [] { return PlainError("Wave is invalid"); };
    if (entrySize_ < 12) throw invalid();
    char head[12];
    archive_.ReadEntryAt(entryIndex_, head, 12, 0);
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) throw invalid();

    // Every chunk must lie inside the entry: a negative or oversized size would otherwise
    // make the walk loop or read on into the next entries of the archive.
    int32_t cursor = 12;
    bool haveFmt = false;
    while (entrySize_ - cursor >= 8) {
        char hdr[8];
        archive_.ReadEntryAt(entryIndex_, hdr, 8, cursor);
        if (LoadLE32(hdr) == 0) break;  // a zero identifier ends the chunk list
        const int32_t size = static_cast<int32_t>(LoadLE32(hdr + 4));
        cursor += 8;
        // The cursor already stands behind the 8-byte chunk header. In an entry of 100 bytes with
        // a header at 36 it is 44, so sizes up to 56 pass. Comparing with the difference cannot
        // overflow, as cursor + size could.
        if (size < 0 || size > entrySize_ - cursor) throw invalid();
        if (std::memcmp(hdr, "fmt ", 4) == 0) {
            formatBlock_.assign(static_cast<std::size_t>(size), '\0');
            if (size > 0) archive_.ReadEntryAt(entryIndex_, formatBlock_.data(), size, cursor);
            haveFmt = platform::ParseWaveFormat(formatBlock_, format_);
        } else if (std::memcmp(hdr, "data", 4) == 0) {
            // Only the place of the samples is noted here; ReadData fetches them later. With
            // several data chunks the last one counts.
            dataStart_ = cursor;
            dataSize_ = size;
        }
        cursor += size;  // chunks follow each other directly, with no pad byte
    }
    // Checked after the walk because the format chunk may stand anywhere in the list. Tag 1 is
    // uncompressed PCM.
    if (!haveFmt || format_.formatTag != 1 || format_.channels == 0 ||
        (format_.bitsPerSample != 8 && format_.bitsPerSample != 16)) {
        throw invalid();
    }
}

// Positions count from the start of the samples, not of the entry. A request running past the end
// is shortened: with 1000 bytes of samples, 400 asked for at 900 reads 100, and at 1000 the answer
// is 0. The narrowing casts are sound because both values are bounded by the 32-bit dataSize_.
int32_t Tqo_WaveStream::ReadData(int64_t position, void* buffer, int32_t count) {
    if (!opened_) throw PlainError("Stream not opend");
    if (position < 0 || count <= 0 || position >= dataSize_) return 0;
    const int64_t n = std::min<int64_t>(count, dataSize_ - position);
    return archive_.ReadEntryAt(entryIndex_, buffer, static_cast<int32_t>(n),
                                dataStart_ + static_cast<int32_t>(position));
}

// ---- TsoundForm -----------------------------------------------------------------

std::vector<std::string> TsoundForm::DefaultArchiveNames() {
    return {"Sound\\Sounds.mrg", "Sound\\Sound2.mrg", "Sound\\Sound3.mrg", "Sound\\Sound4.mrg",
            "Sound\\Radar.mrg",  "Sound\\Lighten.mrg", "pic\\Laba.mrg"};
}

TsoundForm::TsoundForm(const std::vector<std::string>& archivePaths, platform::SoundDevice* device)
    : device_(device) {
    for (const std::string& p : archivePaths) {
        try {
            archives_.push_back(std::make_unique<Tqo_MrgFile>(p));
        } catch (const GameError& e) {
            // A damaged archive counts as empty, as a missing one does.
            LogWarning(std::string("sound archive not usable: ") + p + ": " + e.what());
            // The null keeps the list parallel to archivePaths; FindInArchives steps over it.
            archives_.push_back(nullptr);
        }
    }
    available_ = device_ && device_->Start();
    // Returning here leaves the pool and the audio stream unset, which is why the methods using
    // them test available_ first.
    if (!available_) {
        LogWarning("no sound device: the game runs without sound and music");
        return;
    }
    nextSlot_ = kFirstEffectSlot;
    effectsOn_ = false;
    musicOn_ = false;
    // Slots count from 1, so slot s starts out at index s - 1 of waveList_. The two numberings
    // part once a slot is replaced.
    for (int slot = 1; slot <= kPoolSize; ++slot) pool_[slot] = NewWaveEntry();
    audioStream_ = device_->CreateAudioStream();
    audioStream_->SetBufferLength(kMusicBufferMs);
}

TsoundForm::~TsoundForm() {
    if (!available_) return;
    StopAll();
    // The audio stream goes before musicStream_ because its read callback holds a plain pointer to
    // that object. The device is stopped last, after the waves it created are gone.
    audioStream_.reset();
    musicStream_.reset();
    for (int slot = kPoolSize; slot >= 1; --slot) {
        FreeWaveEntry(pool_[slot]);
        pool_[slot] = nullptr;
    }
    waveList_.clear();
    device_->Stop();
}

bool TsoundForm::ToggleEffects() {
    effectsOn_ = !effectsOn_;
    // The flag is already false here, so IndexOfEffect would find nothing; StopAllEffects reaches
    // the waves through the pool instead.
    if (!effectsOn_) StopAllEffects();
    return effectsOn_;
}

bool TsoundForm::ToggleMusic() {
    musicOn_ = !musicOn_;
    if (!musicOn_) StopMusicStream();
    return musicOn_;
}

// The first archive in constructor order that has the name wins. When none has it, both outputs
// keep the caller's values.
bool TsoundForm::FindInArchives(const ByteString& upperName, Tqo_MrgFile*& archive, int32_t& index) const {
    for (const auto& a : archives_) {
        if (!a) continue;
        const int32_t i = a->FindEntry(upperName);
        if (i >= 0) {
            archive = a.get();
            index = i;
            return true;
        }
    }
    return false;
}

// waveList_ owns the entry and pool_ keeps a plain pointer. That pointer survives growth of the
// vector, since each entry is its own heap object.
TsoundForm::WaveEntry* TsoundForm::NewWaveEntry() {
    auto e = std::make_unique<WaveEntry>();
    e->wave = device_->CreateWaveItem();
    waveList_.push_back(std::move(e));
    return waveList_.back().get();
}

// Erasing shifts later entries down by one, so indexes handed out earlier may then name another
// effect. The caller must also overwrite its own pointer, which no longer points to a live entry.
void TsoundForm::FreeWaveEntry(WaveEntry* e) {
    if (!e) return;
    for (auto it = waveList_.begin(); it != waveList_.end(); ++it) {
        if (it->get() == e) {
            e->wave->Stop();
            waveList_.erase(it);
            return;
        }
    }
}

void TsoundForm::LoadInto(WaveEntry& e, const ByteString& name, Tqo_MrgFile& archive, int32_t index,
                          int32_t volume, int32_t frequency) {
    e.name = name;
    // ReadWhole checks the entry's size against the file before allocating.
    const ByteString bytes = archive.ReadWhole(index);
    e.wave->LoadFromMemory(bytes);
    e.wave->SetVolume(volume);
    e.wave->SetFrequency(frequency);
    e.wave->Restore();
}

// The result is an index into waveList_, as StopEffectAt expects, not a pool slot number.
int32_t TsoundForm::ConfigureByName(const ByteString& name, bool looped, int32_t volume, int32_t frequency) {
    const int32_t i = IndexOfEffect(name);
    if (i < 0) return -1;
    platform::WaveItem& w = *waveList_[static_cast<std::size_t>(i)]->wave;
    w.SetVolume(volume);
    w.SetFrequency(frequency);
    w.SetLooped(looped);
    return i;
}

int32_t TsoundForm::LoadEffect(std::string_view rawName, bool looped, int32_t volume, int32_t frequency) {
    if (!available_ || !effectsOn_) return -1;
    const ByteString name = UpperAscii(rawName);
    Tqo_MrgFile* archive = nullptr;
    int32_t entry = -1;
    if (name.empty() || !FindInArchives(name, archive, entry)) return -1;

    // Slots fill upwards and are not emptied again, so the first unnamed slot proves that the
    // effect is not loaded yet.
    for (int slot = kFirstEffectSlot; slot <= kPoolSize; ++slot) {
        WaveEntry& e = *pool_[slot];
        if (e.name.empty()) {
            LoadInto(e, name, *archive, entry, volume, frequency);
            return ConfigureByName(name, looped, volume, frequency);
        }
        if (e.name == name) return ConfigureByName(name, looped, volume, frequency);
    }

    // Every effect slot holds another effect: replace them in the order they were loaded.
    // The next slot moves on only once the new effect has loaded: a wave that fails to load
    // leaves the slot to be replaced again by the next new effect.
    const int slot = nextSlot_;
    // The new entry is appended to waveList_, so after a replacement the returned index is
    // kPoolSize - 1, whichever slot was reused.
    FreeWaveEntry(pool_[slot]);
    pool_[slot] = NewWaveEntry();
    LoadInto(*pool_[slot], name, *archive, entry, volume, frequency);
    const int32_t index = ConfigureByName(name, looped, volume, frequency);
    nextSlot_ = nextSlot_ >= kPoolSize ? kFirstEffectSlot : nextSlot_ + 1;
    return index;
}

void TsoundForm::PlayEffect(std::string_view name) {
    const int32_t i = IndexOfEffect(name);
    if (i >= 0) waveList_[static_cast<std::size_t>(i)]->wave->Play();
}

int32_t TsoundForm::IndexOfEffect(std::string_view rawName) const {
    if (!available_) return -1;
    const ByteString name = UpperAscii(rawName);
    // An empty name has to be refused because unused entries have empty names and would match it.
    if (name.empty() || !effectsOn_) return -1;
    for (std::size_t i = 0; i < waveList_.size(); ++i) {
        if (waveList_[i]->name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

void TsoundForm::StopEffectAt(int32_t index) {
    // The range test also takes the -1 that IndexOfEffect gives for an unknown name, so StopEffect
    // can pass it on unchecked.
    if (!available_ || index < 0 || static_cast<std::size_t>(index) >= waveList_.size()) return;
    waveList_[static_cast<std::size_t>(index)]->wave->Stop();
}

void TsoundForm::StopEffect(std::string_view name) { StopEffectAt(IndexOfEffect(name)); }

void TsoundForm::StopAllEffects() {
    if (!available_) return;
    for (int slot = kFirstEffectSlot; slot <= kPoolSize; ++slot) {
        if (pool_[slot]) pool_[slot]->wave->Stop();
    }
}

void TsoundForm::StopAll() {
    if (!available_) return;
    StopMusicStream();
    for (const auto& e : waveList_) {
        if (!e->name.empty()) e->wave->Stop();
    }
}

int32_t TsoundForm::LoadMusic(std::string_view rawName, bool looped, int32_t volume, int32_t frequency) {
    if (!available_ || !musicOn_) return -1;
    const ByteString name = UpperAscii(rawName);
    Tqo_MrgFile* archive = nullptr;
    int32_t entry = -1;
    if (name.empty() || !FindInArchives(name, archive, entry)) return -1;
    if (musicStream_) {
        // Detach the source before freeing the stream, because its read callback still points to
        // it.
        audioStream_->SetSource({});
        musicStream_.reset();
    }
    musicStream_ = std::make_unique<Tqo_WaveStream>(*archive, entry);
    musicStream_->Open();  // an invalid entry leaves the stream kept but unattached

    platform::MusicSource src;
    src.format = musicStream_->Format();
    src.dataSize = musicStream_->DataSize();
    // The callback keeps this plain pointer, so musicStream_ must stay alive for as long as the
    // source is attached.
    Tqo_WaveStream* ws = musicStream_.get();
    src.read = [ws](int64_t position, void* buffer, int32_t count) { return ws->ReadData(position, buffer, count); };
    audioStream_->SetSource(std::move(src));
    audioStream_->SetLooped(looped);
    audioStream_->SetVolume(volume);
    audioStream_->SetFrequency(frequency);
    audioStream_->RebuildBuffer();
    return entry;
}

void TsoundForm::StartMusicStream() {
    if (available_) audioStream_->Play();
}

void TsoundForm::StopMusicStream() {
    if (available_) audioStream_->Stop();
}

void TsoundForm::UpdateMusic() {
    if (available_) audioStream_->Update();
}

const ByteString& TsoundForm::SlotName(int slot) const {
    if (slot < 1 || slot > kPoolSize || !pool_[static_cast<std::size_t>(slot)]) return kEmpty;
    return pool_[static_cast<std::size_t>(slot)]->name;
}

// ---- free operations ------------------------------------------------------------

void PlaySoundEffect(std::string_view rawName, bool skipRepeat) {
    if (!SoundForm() || !SoundForm()->EffectsOn()) return;
    const ByteString name = UpperAscii(rawName);
    const uint32_t tick = SoundGameTick()();
    // Unsigned subtraction stays right when the tick counter wraps. A skipped repeat does not
    // renew LastEffectTime: requests every 100 ms from 0 are dropped up to 700, and the one at 800
    // plays.
    if (skipRepeat && name == LastEffectName() && static_cast<uint32_t>(tick - LastEffectTime()) <= kRepeatWindowMs) return;
    SoundForm()->LoadEffect(name, false, 0, 0);
    SoundForm()->PlayEffect(name);
    LastEffectName() = Kept(name, kEffectNameMax);
    LastEffectTime() = tick;
}

void StopSoundEffect(std::string_view name) {
    if (SoundForm()) SoundForm()->StopEffect(name);
}

void PlayMusic(std::string_view name) {
    if (!SoundForm()) return;
    if (!SoundForm()->MusicOn()) {
        // Forgetting the name lets the same piece start again once music is back on, instead of
        // being taken as already current.
        CurrentMusicName().clear();
        return;
    }
    // The shortened name is used for both the comparison and the archive lookup, so names sharing
    // their first 15 bytes count as one piece.
    const ByteString kept = Kept(name, kMusicNameMax);
    if (kept == CurrentMusicName()) return;
    if (!CurrentMusicName().empty()) SoundForm()->StopMusicStream();
    RequestedMusicName() = kept;
    CurrentMusicName() = kept;
    if (SoundForm()->LoadMusic(RequestedMusicName(), true, 0, 0) >= 0) SoundForm()->StartMusicStream();
}

void StopMusic(std::string_view) {
    if (SoundForm()) SoundForm()->StopMusicStream();
}

}  // namespace qc
