/*
 * Turns a map's packed event entry into tables of events, conditions and effects, and looks up
 * event texts by id. LoadMapEvents empties the tables, finds the entry, has UnpackLzssEntry expand
 * it and passes the bytes to ReadPackage, which walks them once with a single ByteReader. Events
 * name their conditions and effects by table position, so the order in the package must be kept.
 * Records carry no length of their own, so each reading helper has to consume exactly the bytes
 * its type calls for. The texts are independent of the map: the constructor fills up to two blocks
 * through ReadTextBlock, Clear leaves them alone, and GetText searches them.
 */
#include "scene/rud_event.h"

#include <zlib.h>

#include <algorithm>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "engine/archive/lzss.h"
#include "engine/archive/mrg_file.h"
#include "engine/util/keys.h"
#include "engine/util/locale_flag.h"
#include "scene/scene_elm.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct SceneRudEventInstances {
    TRud_EventPack* RudEventPack = nullptr;
};

// Returns the pointer by reference, so a caller can set it or put it back to null. It is a plain
// pointer: assigning to it deletes nothing.
TRud_EventPack*& RudEventPack() { return Instance<SceneRudEventInstances>().RudEventPack; }

// ---- records ---------------------------------------------------------------------------

void TRud_Event::Reset() {
    // Fields are reset one by one here, so a field added to the record needs its own line.
    ConditionIndices.clear();
    Status = true;
    Name.clear();
    EffectIndices.clear();
}

// Assigning a fresh record restores the initial values given in the struct, which are not all
// zero: Param1 goes back to -1, Param2 to 0 and the date bytes to 255.
void TRud_Condition::Reset() { *this = TRud_Condition{}; }

void TRud_War::Reset() { *this = TRud_War{}; }

void TRud_Effect::Reset() { *this = TRud_Effect{}; }

void TRud_Effect::CopyTo(TRud_Effect& entry, int32_t eventIndex) const {
    // The whole record is copied first, lists and War included, because the assignment would
    // otherwise overwrite the event number. The record in the table keeps its own EventIndex.
    entry = *this;
    entry.EventIndex = eventIndex;
}

// ---- reading ---------------------------------------------------------------------------

namespace {

// A count read from the data, checked against what is left (each entry `entryBytes`).
std::size_t ReadCount(ByteReader& r, std::size_t entryBytes) {
    // The check comes before any list is allocated, so a corrupt count cannot ask for a huge
    // vector. With 25 bytes left, a count of 2 ten-byte entries passes (20) and a count of 3 is
    // refused (30).
    const int32_t k = r.Int32();
    if (k < 0 || static_cast<std::size_t>(k) * entryBytes > r.Remaining())
        throw ReadError("event package: list of " + std::to_string(k) + " entries");
    return static_cast<std::size_t>(k);
}

std::vector<int32_t> ReadIntList(ByteReader& r) {
    std::vector<int32_t> v(ReadCount(r, 4));
    for (int32_t& x : v) x = r.Int32();
    return v;
}

std::vector<TItemEntry> ReadItemList(ByteReader& r) {
    // An entry takes 6 bytes in the data, 2 for the code and 4 for the value. The struct in memory
    // may be larger through padding, so sizeof must not replace the number.
    std::vector<TItemEntry> v(ReadCount(r, 6));
    for (TItemEntry& e : v) {
        e.Code = r.UInt16();
        e.Value = r.Int32();
    }
    return v;
}

std::vector<TArtEntry> ReadArtList(ByteReader& r) {
    std::vector<TArtEntry> v(ReadCount(r, 10));
    for (TArtEntry& e : v) {
        e.Id = r.UInt16();
        e.Level = r.Int32();
        e.Second = r.Int32();
    }
    return v;
}

std::vector<ByteString> ReadBlobs(ByteReader& r, std::size_t bytes) {
    std::vector<ByteString> v(ReadCount(r, bytes));
    for (ByteString& b : v) b = r.Bytes(bytes);
    return v;
}

// Reads lists in whatever order the data gives them, each behind a tag byte, until the end mark
// 255. A list that does not occur keeps what the caller had, and a tag that occurs twice replaces
// the earlier list instead of adding to it.
template <class T>
void ReadTagged(ByteReader& r, std::vector<T>* lists0, std::vector<TArtEntry>* lists1, std::vector<TItemEntry>* lists2) {
    for (;;) {
        const uint8_t tag = r.Byte();
        if (tag == 255) return;
        if (tag == 0) *lists0 = ReadItemList(r);
        else if (tag == 1) *lists1 = ReadArtList(r);
        else if (tag == 2) *lists2 = ReadItemList(r);
        // Any other tag is followed by nothing.
    }
}

}  // namespace

// The accessors pass the number of loaded records, not the capacity, so with 5 events loaded index
// 5 is out of range although the table has a slot there.
std::size_t TRud_EventPack::CheckedIndex(int32_t i, int32_t count) { return CheckIndex(i, count); }

void TRud_EventPack::ReadCondition(ByteReader& r, TRud_Condition& c) {
    // The type decides which fields follow, and the others must hold their defaults. The slot may
    // still carry values from an earlier package, hence the reset before the first read.
    c.Reset();
    c.Type = r.Byte();
    switch (c.Type) {
    case 1: case 2: case 3: case 4: case 11: case 12: case 13: case 14:
        c.CondFlag = r.Byte();
        ReadTagged<TItemEntry>(r, &c.ItemList, &c.ArtList, &c.AttributeList);
        break;
    case 5:
        c.CondFlag = r.Byte();
        // Nine 16-bit values, so a type 5 record takes 20 bytes in all: type, flag and 18 bytes
        // here.
        for (int16_t& v : c.Equipment) v = r.Int16();
        break;
    case 6:
        for (uint8_t& b : c.DateFrom) b = r.Byte();
        for (uint8_t& b : c.DateTo) b = r.Byte();
        break;
    case 7:
        c.Param1 = r.Int32();
        c.Param2 = r.Int32();
        c.Param3 = r.Int32();
        c.Param4 = r.Int32();
        c.Param5 = r.Int32();
        c.Param6 = r.Int32();
        break;
    case 8:
        c.CondFlag = r.Byte();
        c.AttributeList = ReadItemList(r);
        break;
    case 9:
        c.CondFlag = r.Byte();
        break;
    case 10: case 20:
        c.Param2 = r.Int32();
        break;
    case 15:
        c.Param2 = r.Int32();
        c.Param4 = r.Int32();
        c.Param6 = r.Int32();
        break;
    case 16: case 17: case 18: case 19: case 21: case 27: case 28:
        c.Param4 = r.Int32();
        c.Param6 = r.Int32();
        break;
    case 22:
        // The reads follow the order in the data, which here is not the order of the field
        // numbers. Sorting them would swap Param1 and Param2 without raising an error.
        c.Param2 = r.Int32();
        c.Param1 = r.Int32();
        c.Param4 = r.Int32();
        break;
    case 23: case 24: case 25: case 26:
        c.AttributeList = ReadItemList(r);
        break;
    case 31:
        c.Param2 = r.Int32();
        c.Param3 = r.Int32();
        c.Param4 = r.Int32();
        break;
    case 32:
        c.Param2 = r.Int32();
        c.Param3 = r.Int32();
        c.Param4 = r.Int32();
        c.Param5 = r.Int32();
        c.Param6 = r.Int32();
        break;
    default:
        // An unlisted type consists of its type byte alone, and the next record begins right
        // behind it.
        break;
    }
}

void TRud_EventPack::ReadEffect(ByteReader& r, TRud_Effect& e) {
    // This also sets EffectIndex back to 0, so ReadPackage fills that field in after the call.
    e.Reset();
    e.Kind = r.Byte();
    switch (e.Kind) {
    case 1: case 21:
        e.TextIds = ReadIntList(r);
        break;
    case 2:
        e.War.OpponentId = r.Int32();
        e.War.SuccessEvent = r.Int32();
        e.War.FailureEvent = r.Int32();
        e.War.Setting1 = r.Byte();
        e.War.Setting2 = r.Byte();
        e.War.Members = ReadBlobs(r, 26);
        e.War.Setting3 = r.Byte();
        e.War.Setting4 = r.Int32();
        e.War.Entries1 = ReadBlobs(r, 15);
        e.War.Entries2 = ReadBlobs(r, 15);
        break;
    case 3:
        e.MapId = r.Int32();
        e.CellX = r.Int32();
        e.CellY = r.Int32();
        e.Facing = r.Byte();
        break;
    case 4: case 5:
        e.Option1 = r.Byte();
        e.Option2 = r.Byte();
        // Tag 0 fills ItemEntries, tag 1 ArtEntries and tag 2 Lines.
        ReadTagged<TItemEntry>(r, &e.ItemEntries, &e.ArtEntries, &e.Lines);
        break;
    case 9: {
        e.Param = r.Int32();
        const std::size_t k = ReadCount(r, 8);
        e.Answers.resize(k);
        for (TAnswer& a : e.Answers) {
            a.TextId = r.Int32();
            a.EventIndex = r.Int32();
        }
        break;
    }
    case 10: case 14: case 18: case 19: case 20: case 22: case 23:
        e.Param = r.Int32();
        break;
    case 11: case 36:
        e.Param2 = r.Int32();
        break;
    case 13:
        e.Value1 = r.Int32();
        e.Value2 = r.Int32();
        // The stored byte is inverted: 0 gives true, anything else false.
        e.Flag = r.Byte() == 0;
        break;
    case 16:
        e.EventIndices = ReadIntList(r);
        break;
    case 25: case 26:
        e.Param = r.Int32();
        // These kinds borrow the two event numbers of War, and the rest of War stays at its
        // defaults.
        e.War.SuccessEvent = r.Int32();
        e.War.FailureEvent = r.Int32();
        break;
    case 27: case 34:
        e.Param = r.Int32();
        e.Param2 = r.Int32();
        break;
    case 28:
        e.Lines = ReadItemList(r);
        break;
    case 29: case 30: case 31: case 35:
        // Param2 comes first here, the reverse of kinds 27 and 34.
        e.Param2 = r.Int32();
        e.Param = r.Int32();
        break;
    case 32:
        e.Param = r.Int32();
        e.EventIndices = ReadIntList(r);
        break;
    default:
        break;
    }
}

// Each block's count grows with the records read, so that a package that breaks off or
// holds more records than the table keeps the records read before the fault; a record
// beyond the table's capacity raises the range error.
void TRud_EventPack::ReadPackage(const ByteString& bytes) {
    ByteReader r(bytes);
    // Gives the number of records to read, cut to the table's capacity, and whether the data
    // announced more. For 2050 events that is 2048 and true: the loop fills the table, and only
    // then does `beyond` raise the error. A negative count is refused at once.
    auto blockCount = [&r](int32_t capacity, const char* what) {
        const int32_t n = r.Int32();
        if (n < 0) throw RangeError(std::string("event package: ") + std::to_string(n) + " " + what);
        return std::pair{std::min(n, capacity), n > capacity};
    };
    auto beyond = [](int32_t capacity, const char* what) {
        throw RangeError(std::string("event package: more than ") + std::to_string(capacity) + " " + what);
    };
    // All three counts drop to zero before the first read, so a fault in the events block cannot
    // leave old conditions or effects counted.
    EventCount = ConditionCount = EffectCount = 0;
    const auto [events, tooManyEvents] = blockCount(kMaxEvents, "events");
    for (int32_t i = 0; i < events; ++i) {
        TRud_Event& e = Events[static_cast<std::size_t>(i)];
        // Clear resets only counted records, so a slot left half filled by a broken package is
        // cleaned here.
        e.Reset();
        e.Name = r.Bytes(20);
        e.Status = r.Byte() == 1;
        e.ConditionIndices = ReadIntList(r);
        e.EffectIndices = ReadIntList(r);
        // Raised only once the record is complete, which keeps a half-read one outside the count.
        EventCount = i + 1;
    }
    if (tooManyEvents) beyond(kMaxEvents, "events");
    const auto [conditions, tooManyConditions] = blockCount(kMaxConditions, "conditions");
    for (int32_t i = 0; i < conditions; ++i) {
        ReadCondition(r, Conditions[static_cast<std::size_t>(i)]);
        ConditionCount = i + 1;
    }
    if (tooManyConditions) beyond(kMaxConditions, "conditions");
    const auto [effects, tooManyEffects] = blockCount(kMaxEffects, "effects");
    for (int32_t i = 0; i < effects; ++i) {
        TRud_Effect& e = Effects[static_cast<std::size_t>(i)];
        ReadEffect(r, e);
        // The effect's own table position, which a copy made by CopyTo carries along.
        e.EffectIndex = i;
        EffectCount = i + 1;
    }
    if (tooManyEffects) beyond(kMaxEffects, "effects");
}

namespace {
// The `why` of an entry whose decoder output length differs from the announced size.
constexpr const char* kLzssLengthDiffers = "packed length differs";
}  // namespace

bool UnpackLzssEntry(const ByteString& entry, ByteString& out, const char*& why) {
    const auto* data = reinterpret_cast<const uint8_t*>(entry.data());
    // The decoder takes 32-bit lengths, so a larger entry is capped instead of wrapping to a
    // negative number.
    const int32_t length = static_cast<int32_t>(std::min<std::size_t>(entry.size(), INT32_MAX));
    const int32_t size = LzssUnpackedSize(data, length);
    // No header, or a size no map entry reaches.
    if (size <= 0 || size > (64 << 20)) {
        why = "no packed size";
        return false;
    }
    // The buffer gets the full announced size up front, because the decoder writes into it
    // directly and is given that size as its limit.
    out.assign(static_cast<std::size_t>(size), '\0');
    const int32_t produced = LzssDecode(length, data, reinterpret_cast<uint8_t*>(out.data()), size);
    if (produced != size) {
        why = kLzssLengthDiffers;
        // What was decoded stays for a caller that goes on with it; a stream that runs past
        // the announced size leaves nothing.
        out.resize(produced > 0 ? static_cast<std::size_t>(produced) : 0);
        return false;
    }
    return true;
}

void TRud_EventPack::Clear() {
    CurrentCondition.Reset();
    // Resets only the counted records, which is why the counts are zeroed last. The vectors keep
    // their full size, since ReadPackage writes into existing slots.
    for (int32_t i = 0; i < EventCount; ++i) Events[static_cast<std::size_t>(i)].Reset();
    for (int32_t i = 0; i < ConditionCount; ++i) Conditions[static_cast<std::size_t>(i)].Reset();
    for (int32_t i = 0; i < EffectCount; ++i) Effects[static_cast<std::size_t>(i)].Reset();
    EventCount = ConditionCount = EffectCount = 0;
}

ByteString TRud_EventPack::EntryName(int32_t mapNumber) {
    ByteString s = std::to_string(mapNumber);
    // 7 becomes "0007" and 12345 stays as it is. A negative number is not padded, as the zeros
    // would land in front of its minus sign.
    if (mapNumber >= 0 && s.size() < 4) s.insert(0, 4 - s.size(), '0');
    return s;
}

bool TRud_EventPack::LoadMapEvents(const ByteString& entryName) {
    // Done before the search, so that a map without an entry does not keep the previous map's
    // events.
    Clear();
    Tqo_MrgFile* archive = nullptr;
    int32_t index = -1;
    // The first archive that holds the name wins. An entry in eventArchive3_ hides one of the same
    // name in eventArchive2_, even if it then turns out to be damaged.
    for (Tqo_MrgFile* a : {eventArchive3_.get(), eventArchive2_.get()}) {
        if (!a) continue;
        index = a->FindEntry(entryName);
        if (index >= 0) {
            archive = a;
            break;
        }
    }
    if (!archive) return false;
    ByteString package;
    const char* why = "";
    // A package whose unpacked length is not the announced one is said so and not read:
    // the bytes past what the decoder gave are no part of the map, and read as records
    // they would run events and effects the map does not have.
    if (!UnpackLzssEntry(archive->ReadWhole(index), package, why)) {
        LogWarning("Evt express error: " + entryName + ": " + why, "scene-events");
        // This compares pointers, not text. It works because UnpackLzssEntry stores this very
        // constant in `why`; a message built elsewhere with the same words would not match.
        if (why == kLzssLengthDiffers) ShowConvertedMessage("Evt express error");
        return false;
    }
    try {
        ReadPackage(package);
    } catch (const GameError& e) {
        // The records read before the fault stay.
        LogWarning("event package " + entryName + " damaged: " + e.what(), "scene-events");
        return false;
    }
    return true;
}

// ---- texts -----------------------------------------------------------------------------

void TRud_EventPack::UnscrambleText(ByteString& text) {
    // The stored texts are XORed with the key of the settings file, byte i with key byte
    // i modulo the key's length (the tools that write the text archives use the same).
    const KeySettings& keys = Keys();
    // Without a key the text stays as stored. XOR is its own inverse, so a second call with the
    // same key would scramble the text again.
    if (!keys.Has("event_text_key_hex")) return;
    const std::string key = keys.Bytes("event_text_key_hex");
    if (key.empty()) return;
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ key[i % key.size()]);
}

bool TRud_EventPack::ReadTextBlock(const ByteString& entry, bool newer) {
    // `newer` selects the block to fill. Both halves are emptied first and filled only after the
    // last check, so index and data always belong together.
    auto& index = newer ? textIndex2_ : textIndex_;
    auto& data = newer ? textData2_ : textData_;
    index.clear();
    data.clear();
    try {
        ByteReader r(entry);
        const uint32_t expanded = r.UInt32();
        const uint32_t packed = r.UInt32();
        const uint32_t count = r.UInt32();
        // Each index entry takes 10 bytes (4 + 2 + 4). Dividing the remaining bytes avoids the
        // overflow that multiplying a large count could cause: 95 bytes left allow at most 9
        // entries.
        if (count > r.Remaining() / 10) throw ReadError("text block: index of " + std::to_string(count));
        std::vector<TextIndexEntry> entries(count);
        for (TextIndexEntry& e : entries) {
            e.id = r.UInt32();
            e.length = r.UInt16();
            e.offset = r.UInt32();
        }
        if (packed > r.Remaining() || expanded > (64u << 20)) throw ReadError("text block: sizes");
        const ByteString gz = r.Bytes(packed);
        ByteString text(expanded, '\0');
        z_stream z{};
        // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its
        // own format.
        if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw ReadError("text block: inflate");
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
        z.avail_in = static_cast<uInt>(gz.size());
        z.next_out = reinterpret_cast<Bytef*>(text.data());
        z.avail_out = static_cast<uInt>(text.size());
        // Input and output are both complete in memory, so one call has to finish the stream. Any
        // result other than Z_STREAM_END counts as damage.
        const int rc = inflate(&z, Z_FINISH);
        const uLong produced = z.total_out;
        // Freed before the result is tested, so the throw below does not leak zlib's state. The
        // output total has to be taken before this.
        inflateEnd(&z);
        if (rc != Z_STREAM_END || produced != expanded) throw ReadError("text block: inflated size differs");
        // The sum is formed in 64 bits, since offset 4294967295 plus length 2 would wrap to 1 in
        // 32 bits and pass. GetText cuts its texts without a further check and relies on this one.
        for (const TextIndexEntry& e : entries)
            if (uint64_t{e.offset} + e.length > expanded) throw ReadError("text block: text past the data");
        index = std::move(entries);
        data = std::move(text);
        return true;
    } catch (const GameError& e) {
        LogWarning(std::string("event texts damaged: ") + e.what(), "scene-events");
        index.clear();
        data.clear();
        return false;
    }
}

ByteString TRud_EventPack::GetText(int32_t textId) const {
    if (textId < 0) return {};
    // The newer block is searched first, so its text replaces one with the same id in the older
    // block. Within a block the first entry with the id counts.
    for (int pass = 0; pass < 2; ++pass) {
        const auto& index = pass == 0 ? textIndex2_ : textIndex_;
        const auto& data = pass == 0 ? textData2_ : textData_;
        for (const TextIndexEntry& e : index) {
            if (e.id != static_cast<uint32_t>(textId)) continue;
            // A copy is unscrambled and the block stays as stored, so the same text can be fetched
            // repeatedly.
            ByteString text = data.substr(e.offset, e.length);
            UnscrambleText(text);
            return text;
        }
    }
    return {};
}

int32_t TRud_EventPack::MoveTargetOfEvent(int32_t eventIndex) const {
    // Looks at the event's first effect only and gives 0 when that is no move. With effects {12,
    // 5}, where 12 is of kind 3 with MapId 340, the result is 340; if only 5 were of kind 3, it
    // would be 0.
    if (eventIndex < 0 || eventIndex >= EventCount) return 0;
    const TRud_Event& e = Events[static_cast<std::size_t>(eventIndex)];
    if (e.EffectIndices.empty()) return 0;
    const int32_t first = e.EffectIndices[0];
    // ReadPackage stores effect numbers without comparing them to the effect count, so the range
    // is tested here.
    if (first < 0 || first >= EffectCount) return 0;
    const TRud_Effect& eff = Effects[static_cast<std::size_t>(first)];
    return eff.Kind == 3 ? eff.MapId : 0;
}

TRud_EventPack::TRud_EventPack(bool openArchives) {
    // Without archives the pack still has its empty tables, and ReadPackage and ReadTextBlock can
    // be fed bytes directly.
    if (!openArchives) return;
    eventArchive3_ = OpenArchiveIfPresent("pic\\EvtMrg3.mrg");
    eventArchive2_ = OpenArchiveIfPresent("pic\\EvtMrg2.mrg");
    const std::pair<const char*, const char*> blocks[] = {{"pic\\TextMrg2.mrg", "Text2"}, {"pic\\TextMrg.mrg", "Text"}};
    for (const auto& [file, entry] : blocks) {
        // The text archive is open only for this round of the loop, because ReadTextBlock keeps
        // its own copy of the data. The two event archives stay open as members, since
        // LoadMapEvents reads from them for each map.
        std::unique_ptr<Tqo_MrgFile> a = OpenArchiveIfPresent(file);
        if (!a) continue;
        const int32_t i = a->FindEntry(entry);
        // The result is not needed: a damaged block stays empty, and GetText then finds only what
        // the other one holds.
        if (i >= 0) ReadTextBlock(a->ReadWhole(i), entry == std::string("Text2"));
    }
}

// Defined here and not in the header, because the unique_ptr members need the complete Tqo_MrgFile
// type to delete it, and the header only declares that class.
TRud_EventPack::~TRud_EventPack() = default;

}  // namespace qc
