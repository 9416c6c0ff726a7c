/*
 * Turns a move id into a loaded animation held in a numbered slot, together with the effect code
 * that the battle uses. StartMoveAnimation looks for a matching slot; for a new one it appends an
 * animation and fills it, either by parsing an archive entry or, for ids from 1000000 up, by
 * building pages from picture keys. Both ways end in LoadPictures, which lists the distinct
 * pictures and points the page records at them. Slots and animations grow in pairs and are cleared
 * together, so slot i belongs to animation i, and code that adds one must add the other.
 */
#include "kungfu/vy_kfhandle.h"

#include <algorithm>
#include <cstring>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "engine/archive/mrg_file.h"
#include "engine/texts/game_texts.h"

namespace qc {

namespace {

// A length byte and `width` bytes of text; a length past the field is cut to it.
ByteString KfText(ByteReader& r, std::size_t width) {
    // The whole field is consumed whatever the length byte says, so the reader stands at the next
    // field. A length of 70 in a 50-byte field gives 50 bytes.
    const std::size_t len = std::min<std::size_t>(r.Byte(), width);
    const ByteString field = r.Bytes(width);
    return field.substr(0, len);
}

// Reads the fields in their stored order. They add up to kKfPictureRecordSize: 4 for the position,
// 1 for the limit, 51 for the name, 3 for index and flag, 16 for the rectangle. Changing a field
// here means changing that constant, since the size check in ParseKKFEntry relies on it.
KfPictureRecord KfReadPicture(ByteReader& r) {
    KfPictureRecord p;
    p.X = r.Int16();
    p.Y = r.Int16();
    p.Limit = r.Byte();
    p.Name = KfText(r, 50);
    p.PictureIndex = r.UInt16();
    p.Flag = r.Byte();
    p.Left = r.Int32();
    p.Top = r.Int32();
    p.Right = r.Int32();
    p.Bottom = r.Int32();
    return p;
}

constexpr const char* kKfSteadyNames[] = {"900001", "900004", "900005", "900011", "900012", "900013", "900014"};

}  // namespace

KfAnimationEntry ParseKKFEntry(std::string_view bytes) {
    ByteReader r(bytes);
    KfAnimationEntry e;
    for (uint8_t& b : e.Header) b = r.Byte();
    e.OpeningPage = r.Byte();
    e.File.PathKind = r.Byte();
    e.File.LastPage = r.Byte();
    // The stored byte is the last page's index, so an entry has 1 to 256 pages and never none.
    e.File.Pages.resize(static_cast<std::size_t>(e.File.LastPage) + 1);
    for (TPageData& page : e.File.Pages) {
        const uint8_t a = r.Byte();
        // The picture count comes first, but the extra records are stored before the pictures.
        // With 2 pictures and 1 extra the page needs 2 * 75 + 77 = 227 bytes.
        const uint8_t b = r.Byte();
        // Both counts are checked against what is left before anything is allocated.
        if (r.Remaining() < a * kKfPictureRecordSize + b * kKfExtraRecordSize) throw ReadError();
        page.Extras.resize(b);
        for (KfExtraRecord& x : page.Extras) {
            const ByteString raw = r.Bytes(kKfExtraRecordSize);
            std::memcpy(x.Raw.data(), raw.data(), kKfExtraRecordSize);
        }
        page.Pictures.reserve(a);
        for (uint8_t i = 0; i < a; ++i) page.Pictures.push_back(KfReadPicture(r));
    }
    e.File.FrameDelay = r.Int16();
    e.File.Sound1 = KfText(r, 60);
    e.File.Sound2 = KfText(r, 60);
    e.File.SoundPage1 = r.Int16();
    e.File.SoundPage2 = r.Int16();
    (void)r.Int16();  // reserved
    return e;
}

// ---- one animation ---------------------------------------------------------------------

void TVy_KFHandle::LoadFromArchive(Tqo_MrgFile& archive, int32_t entry, const ByteString& name,
                                   const PictureArchives& pictures, bool fullMovePictures) {
    // Parsing into a local first means that an entry that ends too early throws before any member
    // of this animation has changed.
    const KfAnimationEntry e = ParseKKFEntry(archive.ReadWhole(entry));
    Header = e.Header;
    OpeningPage = e.OpeningPage;
    File = e.File;
    WorkingDelay = File.FrameDelay;
    // Must be known before LoadPictures runs, which reads Steady to decide whether to load at all.
    Steady = std::find(std::begin(kKfSteadyNames), std::end(kKfSteadyNames), name) != std::end(kKfSteadyNames);
    LoadPictures(pictures, fullMovePictures);
}

void TVy_KFHandle::LoadPictures(const PictureArchives& archives, bool fullMovePictures) {
    // With full move pictures off, an animation that is not steady loads nothing unless its first
    // picture is named "160". Returning here leaves Pictures and the records' indexes as they
    // were.
    if (!File.Pages.empty() && !File.Pages[0].Pictures.empty() && !fullMovePictures && !Steady &&
        File.Pages[0].Pictures[0].Name != "160")
        return;
    // Keys are 0 or more, so -1 marks an unused entry that no search can match. With the default
    // zeros, the first key 0 would wrongly count as known.
    NameTable.fill({-1, -1});
    RingPos = 0;
    Pictures.clear();
    for (TPageData& page : File.Pages) {
        for (KfPictureRecord& rec : page.Pictures) {
            if (rec.Name.empty() && rec.Limit == 0) continue;
            // A name that is no number is a missing picture (key 0, never drawn).
            int32_t key = 0;
            if (!TryStrToInt(rec.Name, key) || key < 0) key = 0;
            const auto known = std::find_if(NameTable.begin(), NameTable.end(),
                                            [key](const std::pair<int32_t, int32_t>& e) { return e.first == key; });
            if (known != NameTable.end()) {
                // A repeated name only gets the index of the entry already in Pictures, so the
                // archives are searched once for it.
                rec.PictureIndex = static_cast<uint16_t>(known->second);
                continue;
            }
            const int32_t index = static_cast<int32_t>(Pictures.size());
            NameTable[static_cast<std::size_t>(RingPos)] = {key, index};
            // The table remembers the last 100 distinct keys. The 101st overwrites the oldest, and
            // if that one turns up again it gets a second entry in Pictures, so entries there need
            // not be unique.
            RingPos = (RingPos + 1) % static_cast<int32_t>(NameTable.size());
            CachePictureRef ref;
            for (Tqo_MrgFile* a : archives) {
                if (a == nullptr || key == 0) continue;
                const int32_t entry = a->FindEntry(rec.Name);
                if (entry < 0) continue;
                uint8_t w[4] = {};
                // The entry's first four bytes, little-endian, are taken as the width. A short
                // read keeps the default width, but the picture is still registered.
                if (a->ReadEntryAt(entry, w, 4, 0) == 4) ref.Width = static_cast<int32_t>(LoadLE32(w));
                ref.Key = key;
                ref.Archive = a;
                ref.Entry = entry;
                break;
            }
            // Added even when no archive has the picture, because the index given to the records
            // must match a position in Pictures.
            Pictures.push_back(ref);
            // The cast loses nothing for a parsed entry: 256 pages of at most 255 pictures make
            // 65,280 entries, which fits in 16 bits.
            rec.PictureIndex = static_cast<uint16_t>(index);
        }
    }
}

// ---- effect codes and ids ----------------------------------------------------------------

int32_t EffectCodeOfPathKind(int32_t pathKind, int32_t current) {
    // Kinds 98 and 99 are those that Synthesize sets, giving codes 5 and 8.
    switch (pathKind) {
        case 0: return 4;
        case 1:
        case 2: return 1;
        case 3:
        case 4: return 2;
        case 5: return 3;
        case 6:
        case 9:
        case 98: return 5;
        case 7: return 6;
        case 8: return 0;
        case 10: return 9;
        case 11: return 10;
        case 12: return 11;
        case 13: return 12;
        case 99: return 8;
        default: return current;
    }
}

int32_t MapAnimationId(int32_t id) {
    // The result only names the archive entry to load; the slot keeps the original id. For
    // example, 110805 loads entry 110705 but is registered as 110805.
    if (id >= 999999) return id;
    if (id >= 110800 && id <= 110810) return 110705;
    if (id >= 360900 && id <= 360910) return 360800;
    if ((id >= 190500 && id <= 190510) || (id >= 382900 && id <= 382910)) return 801001;
    if (id >= 151105 && id <= 151106) return 151107;
    if (id >= 330700 && id <= 330710) return 800901;
    return id;
}

int32_t KfAnimationRegistry::AdjustMoveEffectCode(int32_t id, int32_t code, const Sources& sources) {
    // The last two digits of an id number the move within its art, so 133405 belongs to art 1334.
    const int32_t art = id / 100;
    switch (art) {
        case 1334:
        case 1337:
        case 1338:
        case 1339:
        case 2129:
        case 2130:
        case 2212:
        case 2727: return 10;
        case 1511: return 5;
        case 2230:
        case 3937: return 4;
        case 3942: return 1;
        case 5527:
        case 5528:
        case 5529: {
            const int32_t level = sources.OwnArtLevel(art);
            // Tested from the highest level down: 200 and more gives 0, 180-199 gives 10, 1-179
            // gives 9. Level 0, which is also what the default Sources answers, keeps the code
            // from the path kind.
            if (level >= 200) return 0;
            if (level >= 180) return 10;
            if (level >= 1) return 9;
            return code;
        }
        default: return code;
    }
}

// ---- the registry ---------------------------------------------------------------------------

const KfAnimationRegistry::SlotRd& KfAnimationRegistry::Slot(int32_t index) const {
    // The check covers the whole array, not Count, so an index that is not registered yet gives a
    // blank slot with MoveId -1.
    return slots_[CheckIndex(index, slots_.size())];
}

TVy_KFHandle* KfAnimationRegistry::Handle(int32_t index) const {
    // The registry keeps ownership. The pointer survives later registrations, since each animation
    // is allocated on its own, but not Clear.
    if (index < 0 || static_cast<std::size_t>(index) >= handles_.size()) return nullptr;
    return handles_[static_cast<std::size_t>(index)].get();
}

// Returns the index of a matching slot, -1 when a slot was added at Count - 1, or -2 when full.
// After -1 the caller must append exactly one animation, or slots and animations fall out of step.
int32_t KfAnimationRegistry::FindOrAddMoveSlot(int32_t id, int32_t owner, int32_t variant) {
    for (int32_t i = 0; i < Count; ++i) {
        const SlotRd& s = slots_[static_cast<std::size_t>(i)];
        if (s.MoveId != id) continue;
        // Up to 250 slots, the same move has a separate animation for each owner and variant.
        // Beyond that the id alone is enough and fighters share one, except for 801401, which
        // still needs both to match.
        if ((Count > 250 && id != 801401) || (s.Owner == owner && s.Variant == variant)) return i;
    }
    // Full: refused instead of wrapping, so that slot i always has animation i.
    if (Count >= kMaxRegistered) return -2;
    SlotRd& s = slots_[static_cast<std::size_t>(Count)];
    s.MoveId = id;
    s.Owner = owner;
    s.Variant = variant;
    ++Count;
    return -1;
}

std::array<ByteString, 4> KfAnimationRegistry::Sources::PictureKeys(int32_t, int32_t) const {
    return {};
}

int32_t KfAnimationRegistry::Sources::SoundNumber(int32_t, int32_t) const {
    return 0;
}

int32_t KfAnimationRegistry::Sources::OwnArtLevel(int32_t) const {
    return 0;
}

int32_t KfAnimationRegistry::StartMoveAnimation(int32_t id, int32_t& code, int32_t owner, int32_t variant,
                                                const Sources& sources, std::optional<int32_t> actingArtLevel) {
    // Replaced before the slot search, so both ids share slots and the art checks below see 1027.
    if (id == 132101) id = 102703;
    const ByteString name = IntToStr(MapAnimationId(id));
    int32_t s = FindOrAddMoveSlot(id, owner, variant);
    // When full, `code` keeps the caller's value. The flag is not reset by Clear, so the message
    // appears once in the registry's lifetime.
    if (s == -2) {
        if (!fullLogged_) LogError("move animations: 2,000 slots registered, further animations are not loaded");
        fullLogged_ = true;
        return -1;
    }
    if (s < 0) {
        s = Count - 1;
        // Appended before loading, so that a failed load still leaves an animation for the slot
        // just added.
        handles_.push_back(std::make_unique<TVy_KFHandle>());
        TVy_KFHandle& h = *handles_.back();
        if (id < 1000000) {
            Tqo_MrgFile* archive = nullptr;
            int32_t entry = -1;
            // The higher archive wins when several hold the name: 10 is tried first, 2 last.
            // Archive 1 is only the fallback.
            for (int32_t n = 10; n >= 2 && archive == nullptr; --n) {
                Tqo_MrgFile* a = sources.Animations[static_cast<std::size_t>(n - 1)];
                if (a != nullptr && (entry = a->FindEntry(name)) >= 0) {
                    archive = a;
                    LastArchive = n;
                }
            }
            if (archive == nullptr && sources.Animations[0] != nullptr) {
                archive = sources.Animations[0];
                entry = archive->FindEntry(name);
                // A name found nowhere plays the first entry of archive 1 instead. The entry count
                // test below catches an archive with no entries.
                if (entry < 0) entry = 0;
                LastArchive = 1;
            }
            // A damaged or missing entry leaves an animation without pages: the slot and
            // its animation stay in step.
            try {
                if (archive != nullptr && entry >= 0 && entry < archive->EntryCount())
                    h.LoadFromArchive(*archive, entry, name, sources.Pictures, sources.FullMovePictures);
            } catch (const GameError& e) {
                LogError("move animation " + name + " not loaded: " + e.what());
                // Drops whatever was filled in before the failure. The blank animation has path
                // kind 0, so the move still gets effect code 4.
                h = TVy_KFHandle{};
            }
        } else {
            Synthesize(h, id, variant, sources);
        }
        // Copied to the slot so that later calls for the same move get their effect code from
        // there. NextLength stays one above the number of animations.
        slots_[static_cast<std::size_t>(s)].PathKind = h.File.PathKind;
        ++NextLength;
    }
    const int32_t kind = slots_[static_cast<std::size_t>(s)].PathKind;
    code = EffectCodeOfPathKind(kind, code);
    // The three steps go from general to specific: path kind, acting fighter's level, then the
    // table by art. Art 1915 with kind 10 starts at code 9 and becomes 10 from level 50; art 5507
    // with kind 4 goes from 2 to 0 at level 200.
    if (actingArtLevel) {
        const int32_t art = id / 100;
        if (*actingArtLevel >= 50 && (art == 1915 || art == 3314) && kind == 10) code = 10;
        if (*actingArtLevel >= 200 && art == 5507 && kind == 4) code = 0;
    }
    code = AdjustMoveEffectCode(id, code, sources);
    return s;
}

void KfAnimationRegistry::Synthesize(TVy_KFHandle& h, int32_t id, int32_t variant, const Sources& sources) {
    const int32_t art = id / 100;
    LastArchive = 99;
    h.Header = {0, 0, 0};
    const std::array<ByteString, 4> keys = sources.PictureKeys(art, variant);
    const int32_t level = sources.OwnArtLevel(art);
    // Depends on the own character's level of the art, whoever owns the slot.
    h.File.PathKind = level >= 50 ? 99 : 98;
    // A key outside both ranges (an art not found gives empty keys) has no frames.
    std::array<int32_t, 4> frames{};
    for (std::size_t k = 0; k < 4; ++k) {
        int32_t v = 0;
        if (!TryStrToInt(keys[k], v)) v = 0;
        // The key's number decides the length of its strip: 1050 has 6 frames, 1100 has 12. Four
        // keys therefore give at most 48 pages.
        frames[k] = (v >= 1001 && v <= 1080) ? 6 : (v >= 1081 && v <= 1208) ? 12 : 0;
    }
    const int32_t total = frames[0] + frames[1] + frames[2] + frames[3];
    h.TotalFrames = total;
    h.OpeningPage = static_cast<uint8_t>(total);
    // With no usable key this is -1 and the page list stays empty, the same state as a blank
    // animation.
    h.File.LastPage = total - 1;
    h.File.Pages.clear();
    for (std::size_t k = 0; k < 4; ++k) {
        // Frames are square and stacked downwards, 348 for key 1016 and 350 for the others. Frame
        // 2 of a 350 strip has top 700 and bottom 1049.
        const int32_t w = keys[k] == "1016" ? 348 : 350;
        for (int32_t f = 0; f < frames[k]; ++f) {
            KfPictureRecord rec;
            rec.X = -1;
            rec.Y = 9;
            rec.Limit = 1;
            rec.PictureIndex = 0;
            rec.Flag = 1;
            rec.Name = keys[k];
            rec.Left = 0;
            rec.Top = f * w;
            rec.Right = w;
            rec.Bottom = (f + 1) * w - 1;
            TPageData page;
            page.Pictures.push_back(rec);
            h.File.Pages.push_back(std::move(page));
        }
    }
    h.File.FrameDelay = 25;
    const int32_t sound = sources.SoundNumber(art, variant);
    // Sound numbers start at 1, hence the shift by one. Outside 1-120 both sounds stay empty.
    if (sound >= 1 && sound <= 120) {
        h.File.Sound1 = ByteString(MartialFramePictureKeys[sound - 1]);
        h.File.Sound2 = h.File.Sound1;
    }
    // Needs the pages built above. With full move pictures off, a synthesized animation that has
    // pages loads nothing here, as its first name lies in 1001-1208 and Steady is false.
    h.LoadPictures(sources.Pictures, sources.FullMovePictures);
}

void KfAnimationRegistry::Clear(Tqo_CachePictures* cache) {
    // Slots, count and animations must be reset together. Every pointer got from Handle is invalid
    // afterwards, so nothing may still be playing one; the picture cache is optional.
    slots_.fill(SlotRd{});
    Count = 0;
    handles_.clear();
    NextLength = 1;
    if (cache != nullptr) cache->Clear();
}

}  // namespace qc
