// The binary message reader and writer: structured payloads of bytes, 16-bit words,
// 32-bit integers, 64-bit integers and strings with a 16-bit length, one after the
// other, little-endian, with no padding. They are the byte reader (in its lenient mode)
// and the byte writer of base/byte_io.h under the names and 1-based positions that the
// game's units use.
//
// The reader never fails on missing data: a field that is not there reads as 0 or as an
// empty string, and a field cut off by the end of the payload still moves the position
// by its full width, so every later read also gives 0. Its one error is the range error
// of ReadInt for a value with the top bit set.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/byte_io.h"
#include "base/bytestring.h"

namespace qc {

class TNetCommon_Read {
public:
    TNetCommon_Read() = default;

    // Stores the payload and the 1-based position of the next byte (callers pass 1).
    // A position below 1 raises a range error and changes nothing.
    void SetBuffer(ByteString text, int32_t position = 1);

    // True when the buffer is shorter than the position (nothing left to read).
    bool AtEnd() const;
    // True when n is at most the length of the whole buffer (the position is ignored).
    bool HasBytes(int32_t n) const;

    uint8_t ReadByte();
    uint16_t ReadWord();
    // 0 to 2,147,483,647; a value with the top bit set raises a range error and the
    // position stays.
    int32_t ReadInt();
    // Every bit pattern.
    int32_t ReadDWord();
    // Fewer than 8 remaining bytes give 0 (the position still moves by 8).
    int64_t ReadInt64();
    ByteString ReadString();
    // Reads a string and copies its first `count` bytes (zero-padded) into destination.
    // False, destination untouched, for an empty string or a count outside 1..1,024.
    bool ReadBlock(void* destination, int32_t count);
    // Everything from the position to the end.
    ByteString ReadRest();

    const ByteString& Buffer() const { return buffer_; }
    int32_t Position() const { return position_; }

private:
    // The byte reader in its lenient mode over the buffer at the position; Store keeps
    // where it stopped.
    ByteReader Reader() const;
    void Store(const ByteReader& r);

    ByteString buffer_;
    int32_t position_ = 1;
};

class TNetCommon_Write {
public:
    TNetCommon_Write() = default;

    void Clear() { writer_.Clear(); }
    // A copy of the bytes written so far; the buffer keeps them.
    ByteString GetBuffer() const { return writer_.Buffer(); }

    bool WriteByte(uint8_t b);
    // The same as WriteByte; builders use it for message codes and sub-codes.
    bool WriteChar(uint8_t c) { return WriteByte(c); }
    bool WriteWord(uint16_t value);
    // A negative value raises a range error and appends nothing.
    bool WriteInt(int32_t value);
    bool WriteDWord(uint32_t value);
    // The 16-bit length, then the bytes. More than 65,535 bytes raises a range error and
    // appends nothing. True when the text is not empty; an empty text appends 00 00 and
    // gives false.
    bool WriteString(std::string_view text);

private:
    ByteWriter writer_;
};

// The program-wide reader and writer. They exist from program start (never null); each
// use begins with SetBuffer or Clear and ends within the same handler or builder call.
// Tests point them at their own objects with ScopedGlobal.
TNetCommon_Read*& NetReader();
TNetCommon_Write*& NetWriter();

// The start-up step that creates the reader and the writer: gives both a fresh state.
void CreateNetReaderWriter();

}  // namespace qc
