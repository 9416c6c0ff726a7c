/*
 * Serves menu pictures by one running index over many archives: finds them by name, loads their
 * 16-bit pixels into one fixed memory pool on first use and draws them to surfaces or pictures. A
 * draw calls Touch, which loads the picture if needed and returns its slot; surface draws then try
 * EnsureSurface and otherwise copy straight from the pool. Slots, picture records and pool
 * positions are tied together and move when the pool is compacted. AgeCache has to be called
 * regularly, since its countdown is what frees a picture's place. Full-screen JPEG pages follow
 * their own path with a single cached page.
 */
#include "engine/picturedb/cache_pic_db.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "engine/picturedb/pic_db_globals.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/blit16.h"
#include "base/diag.h"
#include "base/errors.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EnginePicturedbCachePicDbInstances {
    // Starts null; the constructor below does not register the new database here, so whoever
    // creates it has to.
    Tqo_CachePicDB* PictureDB = nullptr;
    // Counted in 16-bit pixels, not bytes: 4000000 gives a pool of 8,000,000 bytes. The
    // constructor reads it once, so a later change has no effect on an existing database.
    int32_t PictureMemorySize = 4000000;
    // Scratch space for one decoded page of 800 x 600 x 3 = 1,440,000 bytes. LoadFromBgr24 raises
    // a range error on a shorter buffer, so the block must hold at least that much.
    ZeroedBlock<std::array<uint8_t, kDecodeBuffer24Bytes>> DecodeBuffer24;
};

Tqo_CachePicDB*& PictureDB() { return Instance<EnginePicturedbCachePicDbInstances>().PictureDB; }
int32_t& PictureMemorySize() { return Instance<EnginePicturedbCachePicDbInstances>().PictureMemorySize; }
std::array<uint8_t, kDecodeBuffer24Bytes>& DecodeBuffer24() { return Instance<EnginePicturedbCachePicDbInstances>().DecodeBuffer24.Get(); }

// Maps a memory class to a pool size in pixels; classes below 0 count as 0 and classes above 2 as
// 2.
int32_t PictureMemorySizeOfClass(int32_t memoryClass) {
    if (memoryClass <= 0) return 1000000;
    if (memoryClass == 1) return 2000000;
    return 4000000;
}

namespace {

// Positions in the index space.
enum : int {
    // This order fixes bases_ and with it the number of every picture, so inserting or swapping an
    // entry renumbers all pictures behind it. kMenu must stay first: FillPortraitTable uses its
    // entry numbers without adding a base, which is right only while that base is 0.
    kMenu = 0, kMenu2, kMenu3, kMenu4, kMenu5, kMenu6, kMenu7, kMenu8, kMenu9, kMenu10,
    kRtMenu1, kRtMenu2, kKComMrg, kKComMrg4, kSmap, kArchiveCount
};

// Key look-up order: menu7 before menu6, so a key in both resolves to menu7's picture.
constexpr int kSearchOrder[kArchiveCount] = {kMenu,    kMenu2,   kMenu3,   kMenu4,    kMenu5,
                                             kMenu7,   kMenu6,   kMenu8,   kMenu9,    kMenu10,
                                             kRtMenu1, kRtMenu2, kKComMrg, kKComMrg4, kSmap};

// The part of a picture area that lands on a target of dstW x dstH when the area's
// top-left is placed at (x, y).
struct Placement {
    TRect src;
    int32_t dstX = 0;
    int32_t dstY = 0;
    bool Empty() const { return src.IsEmpty(); }
};

// Clips in source coordinates and then moves the target point by what was cut off. With an area of
// 10..50 across, x = -5 and an 800 wide target, l becomes 15, r stays 50 and dstX is -5 + 5 = 0;
// with x = 780, r becomes 10 - 780 + 800 = 30, so 20 columns are left. The 64-bit sums keep
// extreme positions from overflowing.
Placement Place(const TRect& area, int32_t x, int32_t y, int32_t dstW, int32_t dstH) {
    Placement p;
    if (area.IsEmpty()) return p;
    const int64_t l = std::max<int64_t>(area.Left, int64_t{area.Left} - x);
    const int64_t t = std::max<int64_t>(area.Top, int64_t{area.Top} - y);
    const int64_t r = std::min<int64_t>(area.Right, int64_t{area.Left} - x + dstW);
    const int64_t b = std::min<int64_t>(area.Bottom, int64_t{area.Top} - y + dstH);
    if (r <= l || b <= t) return p;
    p.src = TRect{static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r), static_cast<int32_t>(b)};
    p.dstX = static_cast<int32_t>(x + (l - area.Left));
    p.dstY = static_cast<int32_t>(y + (t - area.Top));
    return p;
}

// Copies a placed area of a picture (w pixels per row, rows without gaps) into a block.
void CopyPlaced(const uint16_t* src, int32_t srcW, const Placement& p, uint16_t* dst, int32_t dstPitch,
                bool transparent, bool to15) {
    // Nothing below checks bounds again: the placement must come from Place with this target's
    // size.
    if (p.Empty()) return;
    const int32_t srcPitch = srcW * 2;
    // Pixel value 0 is the transparent colour throughout the database, hence the key 0 given to
    // both routines.
    if (transparent) {
        if (to15)
            BlitKeyed16To15(src, dst, p.src, p.dstX, p.dstY, 0, srcPitch, dstPitch);
        else
            BlitKeyed16(src, dst, p.src, p.dstX, p.dstY, 0, srcPitch, dstPitch);
        return;
    }
    const int64_t w = p.src.Width();
    for (int64_t j = 0; j < p.src.Height(); ++j) {
        const uint16_t* s = src + (p.src.Top + j) * srcW + p.src.Left;
        // dstPitch counts bytes and may exceed the row width, so the row start is found through a
        // byte pointer and the column is added in pixels.
        auto* d = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(dst) + (p.dstY + j) * int64_t{dstPitch}) +
                  p.dstX;
        if (to15)
            for (int64_t i = 0; i < w; ++i) d[i] = Rgb565To555(s[i]);
        else
            std::memcpy(d, s, static_cast<size_t>(w) * 2);
    }
}

// Copies a whole picture of w x h (rows without gaps) into a locked surface, opaque.
void CopyIntoSurface(const uint16_t* src, int32_t w, int32_t h, platform::Surface& surface) {
    platform::LockedPixels lp;
    if (!surface.Lock(lp)) return;
    // Copied opaque on purpose: zero pixels must land in the surface as well, where its colour key
    // 0 lets later transparent draws skip them while opaque draws show them as black.
    CopyPlaced(src, w, Place(TRect{0, 0, w, h}, 0, 0, lp.width, lp.height), lp.pixels, lp.pitch, false,
               Display15Bit());
    surface.Unlock();
}

}  // namespace

// ---- construction ----------------------------------------------------------

Tqo_CachePicDB::Tqo_CachePicDB(std::string_view menuArchivePath) {
    if (PictureMemorySize() < 0) throw RangeError();
    // The capacity is in bytes, the pool itself in 16-bit units, and so every byte position is
    // halved before it is added to the pool pointer. Positions stay even because each picture
    // takes width x height x 2 bytes.
    poolCapacity_ = int64_t{PictureMemorySize()} * 2;
    pool_.reset(static_cast<size_t>(poolCapacity_ / 2) + 4);

    auto open = [](std::string_view name) { return std::make_unique<Tqo_MrgFile>(name); };
    archives_[kMenu] = open(menuArchivePath);
    archives_[kMenu2] = open("pic\\menu2.mrg");
    archives_[kMenu3] = open("pic\\menu3.mrg");
    archives_[kKComMrg] = open("pic\\KComMrg.mrg");
    archives_[kKComMrg4] = open("pic\\KComMrg4.mrg");
    archives_[kMenu4] = open("pic\\menu4.mrg");
    archives_[kMenu5] = open("pic\\menu5.mrg");
    archives_[kMenu6] = open("pic\\menu6.mrg");
    archives_[kMenu7] = open("pic\\menu7.mrg");
    archives_[kMenu8] = open("pic\\menu8.mrg");
    archives_[kMenu9] = open("pic\\menu9.mrg");
    archives_[kMenu10] = open("pic\\menu10.mrg");
    archives_[kRtMenu1] = open("pic\\rtmenu1.mrg");
    archives_[kRtMenu2] = open("pic\\rtmenu2.mrg");
    archives_[kSmap] = open("pic\\smap.mrg");
    // The two page archives stay out of archives_ and bases_: their pages are numbered separately,
    // newInfo_ first, as NewInfoIndex and DrawFullScreenPicture expect.
    newInfo_ = open("pic\\newinfo.mrg");
    // The second page archive is looked for in the pic folder only if the data root path contains
    // "share" somewhere; otherwise its name is given without a folder.
    newInfo2_ = open(DataRoot().find("share") != std::string::npos ? "pic\\newinfo2.mrg" : "newinfo2.mrg");

    // The 800 x 600 page picture is sized by the first full-screen page drawn: a database
    // that never shows one does not carry its 960,000 bytes.

    int64_t base = 0;
    // Each base is the sum of the entry counts before it: with 100 entries in the first archive
    // and 50 in the second, the bases run 0, 100, 150 and entry 7 of the second is picture 107.
    // The limit check keeps index positions free above the last archive entry.
    for (int i = 0; i < kArchiveCount; ++i) {
        bases_[i] = static_cast<int32_t>(base);
        base += archives_[i]->EntryCount();
        if (base + 2 > kMaxPictures - 1) throw RangeError();
    }
    pictureCount_ = static_cast<int32_t>(base);
    pictures_.assign(kMaxPictures, PictureRec{});
    slots_.resize(kMaxPictures);
    // Has to come last, as the table is filled with look-ups that need the open archives and
    // finished bases.
    FillPortraitTable();
}

Tqo_CachePicDB::~Tqo_CachePicDB() = default;

// Sets how many bytes of surfaces may be kept and what happens beyond that. Direct mode copies
// from the pool once the budget is used up and draws full-screen pages without a surface, since
// one page of 800 x 600 x 2 = 960,000 bytes would not fit in 430,080. Surfaces that already exist
// are left alone here.
void Tqo_CachePicDB::ApplyVideoMemoryClass(int32_t videoClass) {
    if (videoClass <= 0) {
        surfaceBudget_ = 430080;
        directMode_ = true;
    } else if (videoClass == 1) {
        surfaceBudget_ = 1572864;
        directMode_ = false;
    } else {
        surfaceBudget_ = 5242880;
        directMode_ = false;
    }
}

// Resolves portrait names once, so that GetPortraitIndex is a plain table read. A name that is not
// found is stored as -1, which Touch accepts and the draws skip.
void Tqo_CachePicDB::FillPortraitTable() {
    static const char* const kPrefix[2] = {"hbd", "hgd"};
    static const char* const kGroup[4] = {"00", "10", "20", "30"};
    for (int kind = 0; kind < 2; ++kind) {
        for (int group = 0; group < 4; ++group) {
            for (int number = 1; number <= 16; ++number) {
                ByteString key = ByteString(kPrefix[kind]) + kGroup[group];
                // Only numbers 1 to 5 get a digit: kind 0, group 1, number 3 gives "hbd103", while
                // 6 to 16 all look up "hbd10" and so share one picture.
                if (number <= 5) key += static_cast<char>('0' + number);
                int32_t idx = archives_[kMenu]->FindEntry(key);
                if (idx < 0) {
                    idx = archives_[kMenu2]->FindEntry(key);
                    if (idx >= 0) idx += bases_[kMenu2];
                }
                portraitTable_[kind][group][number] = idx;
            }
        }
        static const char* const kGroup4[2][4] = {{"hbd40", "hgd4001", "hbd50", "hbd5001"},
                                                  {"hgd6", "hgd6001", "hgd7", "hgd7001"}};
        // The fifth group has four fixed names and then numbered ones, for example "Nhb05" for
        // number 5 and "Nhb016" for number 16. Unlike the groups above, it is searched in all
        // archives.
        for (int number = 1; number <= 16; ++number) {
            const ByteString key = number <= 4 ? ByteString(kGroup4[kind][number - 1])
                                               : ByteString(kind == 0 ? "Nhb0" : "Nhg0") + IntToStr(number);
            portraitTable_[kind][4][number] = IndexOfPicture(key);
        }
    }
}

// ---- look-ups ----------------------------------------------------------------

int32_t Tqo_CachePicDB::IndexOfPicture(std::string_view name) const {
    for (int a : kSearchOrder) {
        const int32_t idx = archives_[a]->FindEntry(name);
        if (idx >= 0) return idx + bases_[a];
    }
    return -1;
}

// Returns a page number for DrawFullScreenPicture, not a picture index; the two number ranges
// overlap and must not be mixed.
int32_t Tqo_CachePicDB::NewInfoIndex(std::string_view name) const {
    int32_t idx = newInfo_->FindEntry(name);
    if (idx >= 0) return idx;
    idx = newInfo2_->FindEntry(name);
    if (idx >= 0) return idx + newInfo_->EntryCount();
    return -1;
}

int32_t Tqo_CachePicDB::GetPortraitIndex(int32_t kind, int32_t group, int32_t number) const {
    if (kind < 0 || kind > 1 || group < 0 || group > 4 || number < 1 || number > 16) throw RangeError();
    return portraitTable_[kind][group][number];
}

// Rejects only indices that are too high. Negative ones pass, because the look-ups return -1 for
// an unknown name and callers treat that as no picture.
void Tqo_CachePicDB::CheckIndex(int32_t index) const {
    if (index >= kMaxPictures) throw RangeError();
}

Tqo_CachePicDB::ArchiveRef Tqo_CachePicDB::ArchiveOf(int32_t index) const {
    // The two QR indices are tested before the range check because they belong to no archive and
    // get their pixels from streams.
    if (index == QrIndex1()) return ArchiveRef{nullptr, index, Kind::Qr1};
    if (index == QrIndex2()) return ArchiveRef{nullptr, index, Kind::Qr2};
    if (index < 0 || index >= pictureCount_) return ArchiveRef{};
    for (int a = kArchiveCount - 1; a >= 0; --a) {
        // The second half of the test matters for empty archives, which share their base with the
        // next one: the search then goes on to an archive that really holds the entry.
        if (index >= bases_[a] && index - bases_[a] < archives_[a]->EntryCount()) {
            const Kind k = (a == kKComMrg || a == kKComMrg4) ? Kind::Rle : Kind::Raw;
            return ArchiveRef{archives_[a].get(), bases_[a], k};
        }
    }
    return ArchiveRef{};
}

bool Tqo_CachePicDB::InMemory(int32_t index) const {
    return index >= 0 && index < kMaxPictures && pictures_[index].PoolPos >= 0;
}

int32_t Tqo_CachePicDB::UsesOf(int32_t index) const {
    // -2 means not in the pool, which differs from -1: a picture at -1 has aged out but keeps its
    // pixels until the next compaction.
    if (!InMemory(index)) return -2;
    return slots_[pictures_[index].Slot].Uses;
}

bool Tqo_CachePicDB::HasSurface(int32_t index) const {
    return InMemory(index) && slots_[pictures_[index].Slot].Surface != nullptr;
}

// The picture must be in the pool. The pointer lasts only until the next load, which may compact
// the pool and move the pixels, so fetch it after Touch and do not keep it.
const uint16_t* Tqo_CachePicDB::PoolPixels(int32_t index) const { return pool_.get() + pictures_[index].PoolPos / 2; }

// ---- the pool ----------------------------------------------------------------

int64_t Tqo_CachePicDB::AllocPool(int64_t size) {
    // Space is handed out at the end of the used part, and compaction runs only when the free tail
    // is too short. poolUsed_ is not advanced here; LoadPicture does that once the pixels are
    // complete, so a load that throws halfway leaves no gap behind.
    if (size > poolCapacity_ - poolUsed_) CompactPool();
    if (size > poolCapacity_ - poolUsed_) return -1;
    return poolUsed_;
}

// Drops the pictures that have aged to -1 and slides the others down over the gaps. It relies on
// slots and pool blocks being in the same order, which holds because each load appends to both.
// With blocks of 100, 200 and 50 bytes and the middle one dropped, the last moves from position
// 300 to 100, its slot from 2 to 1, and 150 bytes remain used. Slot numbers obtained earlier are
// stale afterwards.
void Tqo_CachePicDB::CompactPool() {
    int64_t freed = 0;
    int32_t write = -1;  // the first dropped slot; kept slots before it stay where they are
    int64_t used = 0;
    for (int32_t s = 0; s < slotCount_; ++s) {
        SlotRec& rec = slots_[s];
        PictureRec& pic = pictures_[rec.Picture];
        if (rec.Uses == -1) {
            if (rec.Surface) {
                rec.Surface.reset();
                surfaceBytes_ -= int64_t{rec.Width} * rec.Height * 2;
            }
            freed += pic.ByteCount;
            // The reset record makes the picture count as not loaded, so the next Touch reads it
            // again.
            pic = PictureRec{};
            if (write < 0) write = s;
            continue;
        }
        used += pic.ByteCount;
        if (write < 0) continue;
        // The old and new ranges overlap when a block is larger than the gap, hence memmove. Going
        // upwards never overwrites a kept block that has not been moved yet.
        if (freed > 0 && pic.ByteCount > 0)
            std::memmove(pool_.get() + (pic.PoolPos - freed) / 2, pool_.get() + pic.PoolPos / 2,
                         static_cast<size_t>(pic.ByteCount));
        pic.PoolPos -= freed;
        pic.Slot = write;
        slots_[write] = std::move(rec);
        ++write;
    }
    if (write >= 0) {
        // Clears the places left behind at the end, so that no old picture number or use count
        // remains beyond slotCount_.
        for (int32_t s = write; s < slotCount_; ++s) slots_[s] = SlotRec{};
        slotCount_ = write;
    }
    poolUsed_ = used;
}

// Reads the picture to the end of the pool and fills the record at slotCount_, but leaves raising
// slotCount_ to Touch. Records are written only after all reading has succeeded, so an exception
// leaves the picture simply not loaded.
bool Tqo_CachePicDB::LoadPicture(int32_t index) {
    const ArchiveRef ref = ArchiveOf(index);
    int32_t width = 0, height = 0;
    int64_t pos = -1;
    int64_t pixelBytes = 0;
    switch (ref.Type) {
        case Kind::None:
            return false;
        case Kind::Raw: {
            const int32_t entry = index - ref.Base;
            const int32_t entrySize = ref.Archive->GetEntrySize(entry);
            if (entrySize < 12) throw ReadError();
            uint8_t header[12];
            ref.Archive->ReadEntryAt(entry, header, 4, 0);
            ref.Archive->ReadNext(entry, header + 4, 4);
            ref.Archive->ReadNext(entry, header + 8, 4);
            width = LoadLEInt32(header);
            height = LoadLEInt32(header + 4);
            const int32_t byteCount = LoadLEInt32(header + 8);
            if (width < 0 || height < 0 || byteCount < 0) throw ReadError();
            // Even the largest sides stay just below 2^63 here, so the product cannot overflow
            // before AllocPool turns it down.
            pixelBytes = int64_t{width} * height * 2;
            // Never more than the picture's pixels, never past what the entry holds; a
            // stored count smaller than the picture leaves the rest transparent.
            const int64_t toRead = std::min<int64_t>(byteCount, pixelBytes);
            if (toRead > int64_t{entrySize} - 12) throw ReadError();
            pos = AllocPool(pixelBytes);
            if (pos < 0) break;
            auto* dst = reinterpret_cast<uint8_t*>(pool_.get()) + pos;
            if (toRead > 0) ref.Archive->ReadNext(entry, dst, static_cast<int32_t>(toRead));
            // For a 10 x 10 picture, 200 bytes, with a stored count of 150, the last 50 bytes are
            // zeroed and 25 pixels become transparent. Without this they would show whatever lay
            // in the pool before.
            std::memset(dst + toRead, 0, static_cast<size_t>(pixelBytes - toRead));
            break;
        }
        case Kind::Rle: {
            const int32_t entry = index - ref.Base;
            ref.Archive->SeekEntry(entry, 0);
            decoder8_.LoadFromArchive(*ref.Archive, entry);
            width = decoder8_.Width();
            height = decoder8_.Height();
            pixelBytes = int64_t{width} * height * 2;
            pos = AllocPool(pixelBytes);
            if (pos < 0) break;
            // The decoder keeps its own buffer, so its pixels are copied; AllocPool can compact
            // the pool without disturbing them.
            if (pixelBytes > 0) std::memcpy(pool_.get() + pos / 2, decoder8_.Pixels(), static_cast<size_t>(pixelBytes));
            break;
        }
        case Kind::Qr1:
        case Kind::Qr2: {
            TPictureStream& stream = ref.Type == Kind::Qr1 ? QrPictureStream1() : QrPictureStream2();
            // The next load reads the stream from its start, whatever happens here.
            struct Rewind {
                TPictureStream& s;
                // Runs on each way out of this case, including exceptions and the break for a full
                // pool.
                ~Rewind() { s.Position = 0; }
            } rewind{stream};
            width = stream.ReadInt32();
            height = stream.ReadInt32();
            const int32_t byteCount = stream.ReadInt32();
            if (width < 0 || height < 0 || byteCount < 0) throw ReadError("stream read error");
            // Compares the stored count with what is left after the 12 header bytes, so the Read
            // below cannot run past the data.
            if (static_cast<uint64_t>(byteCount) > stream.Data.size() - stream.Position)
                throw ReadError("stream read error");
            pixelBytes = int64_t{width} * height * 2;
            const int64_t toRead = std::min<int64_t>(byteCount, pixelBytes);
            pos = AllocPool(pixelBytes);
            if (pos < 0) break;
            auto* dst = reinterpret_cast<uint8_t*>(pool_.get()) + pos;
            stream.Read(dst, static_cast<size_t>(toRead));
            std::memset(dst + toRead, 0, static_cast<size_t>(pixelBytes - toRead));
            break;
        }
    }
    if (pos < 0) {
        // More than the pool can hold even after compaction: the draw skips the picture.
        LogWarning("picture " + IntToStr(index) + " does not fit the picture pool");
        // The picture is not marked unloadable: a later Touch tries again and can succeed once
        // other pictures have aged out.
        return false;
    }
    // slotCount_ has to be read after AllocPool, since compaction may have lowered it.
    pictures_[index] = PictureRec{pos, static_cast<int32_t>(pixelBytes), slotCount_};
    SlotRec& slot = slots_[slotCount_];
    slot = SlotRec{};
    slot.Picture = index;
    // Starting at 2, a picture that is not touched again reaches -1 on the third AgeCache call and
    // can then be dropped.
    slot.Uses = 2;
    slot.Width = width;
    slot.Height = height;
    poolUsed_ += pixelBytes;
    return true;
}

bool Tqo_CachePicDB::Unloadable(int32_t index) const {
    return index >= 0 && index < kMaxPictures && pictures_[static_cast<size_t>(index)].Unloadable;
}

// The entry point for each draw: returns the picture's slot, or -1 when there is nothing to draw.
// The slot number is good only until the next Touch, because another load may renumber the slots.
int32_t Tqo_CachePicDB::Touch(int32_t index) {
    CheckIndex(index);
    if (index < 0) return -1;
    if (pictures_[index].PoolPos < 0) {
        if (pictures_[index].Unloadable) return -1;
        try {
            if (!LoadPicture(index)) return -1;
        } catch (const GameError& e) {
            // The QR streams are refilled by the server: their errors stay the caller's.
            const Kind kind = ArchiveOf(index).Type;
            if (kind == Kind::Qr1 || kind == Kind::Qr2) throw;
            // A read error would end every frame that shows this picture, and be logged
            // at every one of them: the picture is given up once instead.
            pictures_[index].Unloadable = true;
            LogError("menu picture " + std::to_string(index) + " cannot be read and is left out: " + e.what());
            return -1;
        }
        // Commits the record that LoadPicture has just filled; nothing may change slotCount_
        // between the two.
        return slotCount_++;
    }
    SlotRec& slot = slots_[pictures_[index].Slot];
    // Each use adds one and each AgeCache takes one away, so a picture drawn several times between
    // two agings lasts longer. One that had dropped to 0 or -1 starts again at 2.
    slot.Uses = slot.Uses > 0 ? slot.Uses + 1 : 2;
    return pictures_[index].Slot;
}

void Tqo_CachePicDB::ReleaseIdleSurfaces() {
    for (int32_t s = 0; s < slotCount_; ++s) {
        SlotRec& rec = slots_[s];
        // Idle means a count of 0 or less. The slot being drawn was touched just before and stands
        // at 2 or more, so it cannot lose its surface here.
        if (rec.Surface && rec.Uses <= 0) {
            rec.Surface.reset();
            surfaceBytes_ -= int64_t{rec.Width} * rec.Height * 2;
        }
    }
    if (fullScreenSurface_ && fullScreenUses_ <= 0) {
        fullScreenSurface_.reset();
        surfaceBytes_ -= kFullScreenBytes;
    }
}

// Gives the slot a surface if it can; false tells the caller to copy from the pool. In direct mode
// with 400,000 of 430,080 bytes in use, a 100 x 200 picture of 40,000 bytes would pass the budget
// and is refused. Outside direct mode the budget is soft: idle surfaces are released, and the new
// one is made even if the total is still too high.
bool Tqo_CachePicDB::EnsureSurface(int32_t slot) {
    SlotRec& rec = slots_[slot];
    if (rec.Surface) return true;
    const int64_t bytes = pictures_[rec.Picture].ByteCount;
    if (surfaceBytes_ + bytes > surfaceBudget_) {
        if (directMode_) return false;
        ReleaseIdleSurfaces();
    }
    // A picture wider or taller than any surface can be is copied directly instead.
    if (rec.Width > platform::Surface::kMaxSide || rec.Height > platform::Surface::kMaxSide) return false;
    auto surface = std::make_unique<platform::Surface>(rec.Width, rec.Height);
    surface->SetColorKey(0);
    CopyIntoSurface(PoolPixels(rec.Picture), rec.Width, rec.Height, *surface);
    rec.Surface = std::move(surface);
    // This must be the same amount that CompactPool and ReleaseIdleSurfaces subtract, or the
    // budget drifts.
    surfaceBytes_ += int64_t{rec.Width} * rec.Height * 2;
    return true;
}

// ---- drawing -----------------------------------------------------------------

void Tqo_CachePicDB::DrawPicture(int32_t index, platform::Surface& target, int32_t x, int32_t y, bool transparent) {
    const int32_t slot = Touch(index);
    if (slot < 0) return;
    if (EnsureSurface(slot)) {
        target.Blit(x, y, *slots_[slot].Surface, nullptr, transparent);
        return;
    }
    const SlotRec& rec = slots_[slot];
    platform::LockedPixels lp;
    if (!target.Lock(lp)) return;
    CopyPlaced(PoolPixels(index), rec.Width, Place(TRect{0, 0, rec.Width, rec.Height}, x, y, lp.width, lp.height),
               lp.pixels, lp.pitch, transparent, Display15Bit());
    target.Unlock();
}

void Tqo_CachePicDB::DrawPictureRect(int32_t index, platform::Surface& target, int32_t x, int32_t y,
                                     const TRect& srcRect, bool transparent) {
    const int32_t slot = Touch(index);
    if (slot < 0) return;
    const SlotRec& rec = slots_[slot];
    // After clipping, the top-left of what remains is placed at (x, y): for a rectangle starting
    // at Left -4, the direct copy puts picture column 0 at x, not at x + 4.
    const TRect area = platform::IntersectRect(srcRect, TRect{0, 0, rec.Width, rec.Height});
    if (EnsureSurface(slot)) {
        if (!area.IsEmpty()) target.Blit(x, y, *slots_[slot].Surface, &area, transparent);
        return;
    }
    platform::LockedPixels lp;
    if (!target.Lock(lp)) return;
    CopyPlaced(PoolPixels(index), rec.Width, Place(area, x, y, lp.width, lp.height), lp.pixels, lp.pitch,
               transparent, Display15Bit());
    target.Unlock();
}

void Tqo_CachePicDB::StretchDrawPicture(int32_t index, platform::Surface& target, const TRect& destRect,
                                        const TRect& srcRect, bool transparent) {
    const int32_t slot = Touch(index);
    if (slot < 0) return;
    const SlotRec& rec = slots_[slot];
    const TRect area = platform::IntersectRect(srcRect, TRect{0, 0, rec.Width, rec.Height});
    if (EnsureSurface(slot)) {
        if (!area.IsEmpty()) target.StretchBlit(destRect, *slots_[slot].Surface, area, transparent);
        return;
    }
    // Also keeps the divisions by dw and dh below from dividing by zero.
    if (area.IsEmpty() || destRect.IsEmpty()) return;
    platform::LockedPixels lp;
    if (!target.Lock(lp)) return;
    const TRect d = platform::IntersectRect(destRect, TRect{0, 0, lp.width, lp.height});
    const uint16_t* src = PoolPixels(index);
    const int64_t dw = destRect.Width(), dh = destRect.Height(), sw = area.Width(), sh = area.Height();
    for (int32_t ty = d.Top; ty < d.Bottom; ++ty) {
        // Takes the nearest source row, measured from the unclipped destRect so that clipping does
        // not alter the scale. Across, with 10 source columns stretched over 100 starting at -50,
        // the first visible column 0 maps to 50 * 10 / 100 = 5.
        const int64_t sy = area.Top + (ty - int64_t{destRect.Top}) * sh / dh;
        auto* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(lp.pixels) + int64_t{ty} * lp.pitch);
        for (int32_t tx = d.Left; tx < d.Right; ++tx) {
            const int64_t sx = area.Left + (tx - int64_t{destRect.Left}) * sw / dw;
            const uint16_t p = src[sy * rec.Width + sx];
            if (transparent && p == 0) continue;
            row[tx] = Display15Bit() ? Rgb565To555(p) : p;
        }
    }
    target.Unlock();
}

void Tqo_CachePicDB::DrawPictureToPic(int32_t index, Tqo_MemSur& pic, int32_t x, int32_t y, bool keyed) {
    const int32_t slot = Touch(index);
    if (slot < 0 || pic.Pixels() == nullptr) return;
    const SlotRec& rec = slots_[slot];
    // Pictures in memory stay RGB565, so no 15-bit conversion is asked for whatever the display
    // uses. The pixels come straight from the pool and no surface is made.
    CopyPlaced(PoolPixels(index), rec.Width, Place(TRect{0, 0, rec.Width, rec.Height}, x, y, pic.Width(), pic.Height()),
               pic.Pixels(), pic.Pitch(), keyed, false);
}

void Tqo_CachePicDB::DrawPictureRectToPic(int32_t index, Tqo_MemSur& pic, int32_t x, int32_t y,
                                          const TRect& srcRect, bool keyed) {
    const int32_t slot = Touch(index);
    if (slot < 0 || pic.Pixels() == nullptr) return;
    const SlotRec& rec = slots_[slot];
    const TRect area = platform::IntersectRect(srcRect, TRect{0, 0, rec.Width, rec.Height});
    CopyPlaced(PoolPixels(index), rec.Width, Place(area, x, y, pic.Width(), pic.Height()), pic.Pixels(), pic.Pitch(),
               keyed, false);
}

// Not a mere query: it loads the picture if needed and counts as a use. The result is empty when
// the picture cannot be loaded.
TRect Tqo_CachePicDB::PictureRect(int32_t index) {
    const int32_t slot = Touch(index);
    if (slot < 0) return {};
    return TRect{0, 0, slots_[slot].Width, slots_[slot].Height};
}

void Tqo_CachePicDB::DrawPictureRectMaxToPic(int32_t index, Tqo_MemSur& pic, int32_t x, int32_t y,
                                             const TRect& srcRect) {
    const int32_t slot = Touch(index);
    if (slot < 0 || pic.Pixels() == nullptr) return;
    const SlotRec& rec = slots_[slot];
    const Placement p = Place(platform::IntersectRect(srcRect, TRect{0, 0, rec.Width, rec.Height}), x, y, pic.Width(),
                              pic.Height());
    if (p.Empty()) return;
    BlitChannelMax16(PoolPixels(index), pic.Pixels(), p.src, p.dstX, p.dstY, rec.Width * 2, pic.Pitch());
}

bool Tqo_CachePicDB::IsOpaqueAt(int32_t index, int32_t x, int32_t y) const { return GetPixel(index, x, y) != 0; }

// Looks only at what is in the pool and neither loads nor touches, so a picture that has not been
// drawn yet, or was dropped, reads as 0 and thus as transparent in IsOpaqueAt.
uint16_t Tqo_CachePicDB::GetPixel(int32_t index, int32_t x, int32_t y) const {
    CheckIndex(index);
    if (!InMemory(index)) return 0;
    const SlotRec& rec = slots_[pictures_[index].Slot];
    if (x < 0 || y < 0 || x >= rec.Width || y >= rec.Height) return 0;
    return PoolPixels(index)[int64_t{y} * rec.Width + x];
}

void Tqo_CachePicDB::SetDragPicture(int32_t index) {
    if (!DragIconSurface()) return;
    // Drawn opaque so that the zero pixels of the new icon overwrite those of the previous one.
    DrawPictureRect(index, *DragIconSurface(), 0, 0, TRect{0, 0, 36, 36}, false);
}

// Counts down only; pool pixels and picture surfaces stay until space is needed. The page surface
// is the exception and goes as soon as its count reaches -1, while the decoded page is kept, so
// showing it again costs a copy but no decode.
void Tqo_CachePicDB::AgeCache() {
    for (int32_t s = 0; s < slotCount_; ++s)
        if (slots_[s].Uses > -1) --slots_[s].Uses;
    if (fullScreenIndex_ != -1 && fullScreenUses_ > -1) --fullScreenUses_;
    if (fullScreenSurface_ && fullScreenUses_ == -1) {
        fullScreenSurface_.reset();
        surfaceBytes_ -= kFullScreenBytes;
    }
}

void Tqo_CachePicDB::DrawFullScreenPicture(int32_t pageIndex, platform::Surface& target) {
    const int32_t count1 = newInfo_->EntryCount();
    if (pageIndex < 0 || int64_t{pageIndex} >= int64_t{count1} + newInfo2_->EntryCount()) return;
    bool changed = false;
    // The page shown last is still decoded in fullScreenPicture_, so only its count is renewed.
    if (pageIndex == fullScreenIndex_) {
        fullScreenUses_ = fullScreenUses_ > 0 ? fullScreenUses_ + 1 : 2;
    } else {
        if (fullScreenPicture_.Pixels() == nullptr) fullScreenPicture_.SetSize(800, 600);
        if (pageIndex < count1)
            jpegDecoder_.OpenEntry(pageIndex, *newInfo_);
        else
            jpegDecoder_.OpenEntry(pageIndex - count1, *newInfo2_);
        // A page that cannot be decoded as a colour picture shows black (once), instead of
        // whatever an earlier decode left in the buffer.
        bool ok = jpegDecoder_.Ready() && jpegDecoder_.Channels() == 3;
        if (ok) ok = jpegDecoder_.DecodeRect(DecodeBuffer24().data(), DecodeBuffer24().size(), TRect{0, 0, 800, 600});
        if (ok)
            fullScreenPicture_.LoadFromBgr24(DecodeBuffer24().data(), DecodeBuffer24().size());
        else
            std::fill(fullScreenPicture_.Pixels(), fullScreenPicture_.Pixels() + 800 * 600, uint16_t{0});
        ++pageDecodes_;
        // Recorded for a failed decode too, so a page that cannot be decoded is tried once rather
        // than at each draw.
        fullScreenIndex_ = pageIndex;
        fullScreenUses_ = 2;
        changed = true;
    }
    if (directMode_) {
        platform::LockedPixels lp;
        if (!target.Lock(lp)) return;
        CopyPlaced(fullScreenPicture_.Pixels(), 800, Place(TRect{0, 0, 800, 600}, 0, 0, lp.width, lp.height),
                   lp.pixels, lp.pitch, false, Display15Bit());
        target.Unlock();
        return;
    }
    if (!fullScreenSurface_) {
        if (surfaceBytes_ + kFullScreenBytes > surfaceBudget_) ReleaseIdleSurfaces();
        fullScreenSurface_ = std::make_unique<platform::Surface>(800, 600);
        surfaceBytes_ += kFullScreenBytes;
        // A new surface has no contents yet, so it must be filled even when the page itself has
        // not changed.
        changed = true;
    }
    if (changed) CopyIntoSurface(fullScreenPicture_.Pixels(), 800, 600, *fullScreenSurface_);
    target.Blit(0, 0, *fullScreenSurface_, nullptr, false);
}

}  // namespace qc
