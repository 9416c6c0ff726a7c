/*
 * Message payloads are decoded and encoded field by field on top of a byte reader and a byte
 * writer. Each typed read builds a temporary ByteReader at the saved position, takes one field and
 * hands the reader to Store, so the position is all that carries over from one read to the next.
 * The writer appends to a single buffer that grows until it is cleared. Callers share both objects
 * through NetReader and NetWriter, so one use must be finished before another begins.
 */
#include "base/net_message.h"

#include <cstring>
#include <utility>

#include "base/errors.h"
#include "base/single_state.h"

namespace qc {
namespace {

constexpr int32_t kBlockSize = 1024;

TNetCommon_Read g_reader;
TNetCommon_Write g_writer;

}  // namespace

// The single instances of this unit, owned by the state store of the context in use.
struct BaseNetMessageInstances {
    // These defaults point at file-level objects, so two contexts that both keep them share one
    // read position and one output buffer.
    TNetCommon_Read* NetReader = &g_reader;
    TNetCommon_Write* NetWriter = &g_writer;
};

TNetCommon_Read*& NetReader() { return Instance<BaseNetMessageInstances>().NetReader; }
TNetCommon_Write*& NetWriter() { return Instance<BaseNetMessageInstances>().NetWriter; }

// The pointers are set back as well as the objects, so an object installed earlier is dropped from
// use but not deleted.
void CreateNetReaderWriter() {
    g_reader = TNetCommon_Read();
    g_writer = TNetCommon_Write();
    NetReader() = &g_reader;
    NetWriter() = &g_writer;
}

// ---- reader -------------------------------------------------------------

void TNetCommon_Read::SetBuffer(ByteString text, int32_t position) {
    // Reader subtracts 1 and converts to size_t, so a position of 0 would wrap to a huge offset.
    if (position < 1) throw RangeError();
    buffer_ = std::move(text);
    position_ = position;
}

// With 3 bytes, position 3 still has the last byte to read and position 4 is at the end.
bool TNetCommon_Read::AtEnd() const { return static_cast<int64_t>(buffer_.size()) < position_; }

bool TNetCommon_Read::HasBytes(int32_t n) const { return static_cast<int64_t>(n) <= static_cast<int64_t>(buffer_.size()); }

ByteReader TNetCommon_Read::Reader() const {
    return ByteReader(buffer_, ByteReader::Mode::Lenient, static_cast<size_t>(position_ - 1));
}

// Turns the 0-based offset back into a 1-based position: a word read at position 1 stops at offset
// 2 and stores 3.
void TNetCommon_Read::Store(const ByteReader& r) { position_ = Narrow<int32_t>(r.Position() + 1); }

uint8_t TNetCommon_Read::ReadByte() {
    ByteReader r = Reader();
    const uint8_t v = r.Byte();
    Store(r);
    return v;
}

uint16_t TNetCommon_Read::ReadWord() {
    ByteReader r = Reader();
    const uint16_t v = r.UInt16();
    Store(r);
    return v;
}

int32_t TNetCommon_Read::ReadInt() {
    ByteReader r = Reader();
    const int32_t v = r.Int32();
    // Thrown before Store, so ReadDWord can still read the same four bytes.
    if (v < 0) throw RangeError();
    Store(r);
    return v;
}

int32_t TNetCommon_Read::ReadDWord() {
    ByteReader r = Reader();
    const int32_t v = r.Int32();
    Store(r);
    return v;
}

int64_t TNetCommon_Read::ReadInt64() {
    ByteReader r = Reader();
    const int64_t v = r.Int64();
    Store(r);
    return v;
}

ByteString TNetCommon_Read::ReadString() {
    ByteReader r = Reader();
    ByteString v = r.WordString();
    Store(r);
    return v;
}

bool TNetCommon_Read::ReadBlock(void* destination, int32_t count) {
    // The string is consumed here, so a false return for a bad count has still moved the position
    // past it.
    const ByteString s = ReadString();
    if (s.empty()) return false;
    if (count <= 0 || count > kBlockSize) return false;
    // The destination gets the first `count` bytes of the string, zero-padded when the
    // string is shorter. A string longer than the work block is cut like any other
    // string longer than `count`, rather than coming out as zeros.
    char block[kBlockSize] = {};
    // A 5-byte string with count 8 gives those 5 bytes and three zeros; destination needs room for
    // count bytes however short the string is.
    std::memcpy(block, s.data(), s.size() < static_cast<size_t>(kBlockSize) ? s.size() : static_cast<size_t>(kBlockSize));
    std::memcpy(destination, block, static_cast<size_t>(count));
    return true;
}

ByteString TNetCommon_Read::ReadRest() {
    ByteReader r = Reader();
    ByteString v = r.Rest();
    Store(r);
    return v;
}

// ---- writer -------------------------------------------------------------

bool TNetCommon_Write::WriteByte(uint8_t b) {
    writer_.Byte(b);
    return true;
}

bool TNetCommon_Write::WriteWord(uint16_t value) {
    writer_.UInt16(value);
    return true;
}

bool TNetCommon_Write::WriteInt(int32_t value) {
    if (value < 0) throw RangeError();
    writer_.Int32(value);
    return true;
}

bool TNetCommon_Write::WriteDWord(uint32_t value) {
    writer_.UInt32(value);
    return true;
}

bool TNetCommon_Write::WriteString(std::string_view text) {
    // Without this check a length of 65,536 would be written as 0, and a reader would take the
    // text for the next fields.
    if (text.size() > 65535) throw RangeError();
    writer_.UInt16(static_cast<uint16_t>(text.size()));
    writer_.Bytes(text);
    return !text.empty();
}

}  // namespace qc
