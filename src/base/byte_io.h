// The program's one byte reader and one byte writer: integers little-endian whatever the
// host's byte order, field after field with no padding. Every file, record and message
// field of fixed width is read and written through them (or, for a pointer the caller has
// already checked, through the loads and stores below, which they use themselves).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/bytestring.h"

namespace qc {

// ---- loads and stores at a pointer whose bytes the caller has checked ----------------

inline uint16_t LoadLE16(const void* p) {
    const auto* b = static_cast<const uint8_t*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t LoadLE32(const void* p) {
    const auto* b = static_cast<const uint8_t*>(p);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}
inline uint64_t LoadLE64(const void* p) {
    const auto* b = static_cast<const uint8_t*>(p);
    return uint64_t{LoadLE32(b)} | uint64_t{LoadLE32(b + 4)} << 32;
}
inline int16_t LoadLEInt16(const void* p) { return static_cast<int16_t>(LoadLE16(p)); }
inline int32_t LoadLEInt32(const void* p) { return static_cast<int32_t>(LoadLE32(p)); }

inline void StoreLE16(void* p, uint16_t v) {
    auto* b = static_cast<uint8_t*>(p);
    b[0] = static_cast<uint8_t>(v);
    b[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreLE32(void* p, uint32_t v) {
    auto* b = static_cast<uint8_t*>(p);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void StoreLE64(void* p, uint64_t v) {
    auto* b = static_cast<uint8_t*>(p);
    StoreLE32(b, static_cast<uint32_t>(v));
    StoreLE32(b + 4, static_cast<uint32_t>(v >> 32));
}

// ---- reader ------------------------------------------------------------------------

// What a strict read past the end raises (a range error of this text).
inline constexpr const char* kPayloadTooShort = "payload too short";

// A record refused without raising (ByteReader::Refuse): the failure's text, in which each
// '#' stands for the next value in decimal.
struct ReadRefusal {
    static constexpr size_t kMaxValues = 3;
    const char* what = nullptr;  // null: not refused
    uint8_t count = 0;
    std::array<uint64_t, kMaxValues> values{};
    // The text a raise of this failure would carry.
    std::string Text() const;
};

// Reads fields front to back from a byte run it does not own. Positions count from 0.
//
// Strict mode (the default): a field that is not wholly there raises a range error and
// the position stays; nothing missing ever reads as zero.
//
// Lenient mode, the message protocol's reading: a field is read only when the position
// is inside the data and the whole data is at least as long as the field; otherwise it
// reads as 0 (an empty string) and the position stays. A field cut off by the end reads
// from the bytes that are there (one byte as a byte, two as a word, four as a 32-bit
// value, any other count as 0; an 8-byte field only whole) and still moves the position
// by its full width, so every later read also gives 0.
class ByteReader {
public:
    enum class Mode : uint8_t { Strict, Lenient };

    ByteReader() = default;
    explicit ByteReader(std::string_view data, Mode mode = Mode::Strict, size_t position = 0)
        : data_(data), pos_(position), mode_(mode) {}

    void Reset(std::string_view data) {
        data_ = data;
        pos_ = 0;
    }

    uint8_t Byte();
    int16_t Int16() { return static_cast<int16_t>(UInt16()); }
    uint16_t UInt16();
    int32_t Int32() { return static_cast<int32_t>(UInt32()); }
    uint32_t UInt32();
    int64_t Int64();
    // n raw bytes. Lenient: an n longer than the whole data reads as empty and moves
    // nothing; otherwise the bytes that are there (none past the end), and the position
    // moves by n.
    ByteString Bytes(size_t n);
    // The same bytes as Bytes(n) where they lie in the data (no copy).
    std::string_view BytesView(size_t n);
    // Length byte, then that many bytes.
    ByteString ShortString();
    // 16-bit length, then that many bytes (lenient: empty at the end).
    ByteString WordString();
    // Everything that is left (may be empty).
    ByteString Rest();
    void Skip(size_t n);

    // ---- refusing a received record without raising ----
    // A handler of a received record that finds it bad, where raising would end it, may
    // instead call Refuse with the text it would raise (a literal: each '#' in it stands
    // for the next value) and return at once: the message registry then drops the record
    // with the same one log line that raising that text here would make, without the
    // raise's cost. What the handler did before stays, as after a raise; so a refusal
    // belongs only where the handler, and every caller on the way back, would otherwise
    // raise and do nothing more. The registry looks only at the reader it gave the
    // handler: a refusal on a reader of the handler's own is passed on (RefuseAs).
    void Refuse(const char* what, std::initializer_list<uint64_t> values = {});
    void RefuseAs(const ByteReader& other) { refusal_ = other.refusal_; }
    bool Refused() const { return refusal_.what != nullptr; }
    const ReadRefusal& Refusal() const { return refusal_; }
    // Whether the next fields, of these widths, are all there, to check before a handler
    // reads them one by one. When they are not (strict mode only), the reader moves past
    // those that are, as those reads would, and refuses the record with the text the
    // first missing one raises (kPayloadTooShort): the caller returns. Lenient reads never
    // raise, so there it is always true.
    bool Holds(std::initializer_list<uint8_t> widths);

    Mode ReadMode() const { return mode_; }
    // In lenient mode the position may lie past the end after a cut-off field.
    size_t Position() const { return pos_; }
    size_t Size() const { return data_.size(); }
    size_t Remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
    bool AtEnd() const { return pos_ >= data_.size(); }

private:
    // The bytes of a field of `width` bytes, with the position moved past it (see the
    // modes above); lenient mode may give fewer bytes than asked, or none.
    std::string_view Field(size_t width);

    std::string_view data_;
    size_t pos_ = 0;
    Mode mode_ = Mode::Strict;
    ReadRefusal refusal_;
};

// ---- writer ------------------------------------------------------------------------

// Appends fields to a byte string it owns.
class ByteWriter {
public:
    void Clear() { buffer_.clear(); }
    const ByteString& Buffer() const { return buffer_; }
    // The bytes written, leaving the writer empty.
    ByteString Take();

    void Byte(uint8_t v) { buffer_.push_back(static_cast<char>(v)); }
    void UInt16(uint16_t v);
    void Int16(int16_t v) { UInt16(static_cast<uint16_t>(v)); }
    void UInt32(uint32_t v);
    void Int32(int32_t v) { UInt32(static_cast<uint32_t>(v)); }
    void Int64(int64_t v);
    void Bytes(std::string_view bytes) { buffer_.append(bytes); }

private:
    ByteString buffer_;
};

}  // namespace qc
