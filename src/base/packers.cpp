/*
 * Integers become little-endian byte strings through ByteWriter, and the multi-byte readers get
 * their value back through LowBytes. The readers differ mainly in how they treat a short input
 * before that call: some raise a range error, some return 0, and some let the missing bytes count
 * as zero. No state is kept between calls, and TakeCommandBytes is the one function that changes
 * the string it is given.
 */
#include "base/packers.h"

#include <cstring>

#include "base/byte_io.h"
#include "base/errors.h"

namespace qc {
namespace {

// Little-endian value of the first min(width, size) bytes; missing bytes count as zero.
uint64_t LowBytes(std::string_view s, size_t width) {
    // The block holds 8 bytes, so width must not exceed 8. A lone byte 05 read with width 2 gives
    // 5.
    unsigned char padded[8] = {};
    const size_t n = s.size() < width ? s.size() : width;
    if (n > 0) std::memcpy(padded, s.data(), n);
    return LoadLE64(padded);
}

}  // namespace

ByteString PackInt16(uint16_t value) {
    ByteWriter w;
    w.UInt16(value);
    return w.Take();
}

ByteString PackInt32(uint32_t value) {
    ByteWriter w;
    w.UInt32(value);
    return w.Take();
}

ByteString PackEightBytes(uint32_t low, uint32_t high) { return PackInt32(low) + PackInt32(high); }

// The flag tells apart values whose fields are equal: 4,294,967,295 packs as 01 FF FF FF FF and -1
// as 00 FF FF FF FF.
ByteString PackFlaggedInt(int64_t value) {
    if (value >= 0) {
        if (value > 4294967295LL) throw RangeError();
        return ByteString(1, '\x01') + PackInt32(static_cast<uint32_t>(value));
    }
    if (value < -2147483648LL) throw RangeError();
    return ByteString(1, '\x00') + PackInt32(static_cast<uint32_t>(value));
}

ByteString BytesToString(const void* block, int32_t count) {
    if (count <= 0 || block == nullptr) return {};
    // The caller guarantees that block has count readable bytes; nothing here can check it.
    return ByteString(static_cast<const char*>(block), static_cast<size_t>(count));
}

uint16_t ReadWord(std::string_view s) {
    if (s.size() < 2) throw RangeError();
    return static_cast<uint16_t>(LowBytes(s, 2));
}

int32_t ReadIntAt(std::string_view s) {
    if (s.size() < 4) throw RangeError();
    return static_cast<int32_t>(static_cast<uint32_t>(LowBytes(s, 4)));
}

int32_t UnpackInt32(std::string_view s) {
    if (s.size() < 4) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(LowBytes(s, 4)));
}

uint16_t UnpackInt16Raw(std::string_view s) { return static_cast<uint16_t>(LowBytes(s, 2)); }

int64_t UnpackInt64(std::string_view s) { return static_cast<int64_t>(LowBytes(s, 8)); }

double UnpackDouble(std::string_view s) {
    const uint64_t bits = LowBytes(s, 8);
    double d;
    // Copying the bits keeps the pattern exactly, where a cast would convert the integer's numeric
    // value.
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

int64_t UnpackFlaggedInt(std::string_view s) {
    const uint8_t flag = s.empty() ? 0 : static_cast<uint8_t>(s[0]);
    // A cut field is filled with zeros before the sign is applied, so flag 0 followed by a single
    // FF gives 255, not -1.
    const uint32_t field = s.size() > 1 ? static_cast<uint32_t>(LowBytes(s.substr(1), 4)) : 0;
    if (flag == 0) return static_cast<int32_t>(field);
    return static_cast<int64_t>(field);
}

int32_t UnpackByLength(std::string_view s) {
    switch (s.size()) {
        case 4: return static_cast<int32_t>(static_cast<uint32_t>(LowBytes(s, 4)));
        // Only the 4-byte form can be negative: FF FF gives 65,535, while FF FF FF FF gives -1.
        case 2: return static_cast<int32_t>(LowBytes(s, 2));
        case 1: return static_cast<uint8_t>(s[0]);
        default: return 0;
    }
}

int64_t UnpackInt64Exact(std::string_view s) {
    if (s.size() != 8) return 0;
    return static_cast<int64_t>(LowBytes(s, 8));
}

uint16_t ReadWordAt(std::string_view s, int32_t pos) {
    // Widening pos before adding keeps a position near the int32 maximum from overflowing. With 4
    // bytes, position 3 reads the last two and position 4 raises.
    if (pos < 1 || static_cast<int64_t>(pos) + 1 > static_cast<int64_t>(s.size())) throw RangeError();
    return static_cast<uint16_t>(LowBytes(s.substr(static_cast<size_t>(pos - 1)), 2));
}

int32_t ReadIntAtPos(std::string_view s, int32_t pos) {
    if (pos < 1 || static_cast<int64_t>(pos) + 3 > static_cast<int64_t>(s.size())) throw RangeError();
    return static_cast<int32_t>(static_cast<uint32_t>(LowBytes(s.substr(static_cast<size_t>(pos - 1)), 4)));
}

void TakeCommandBytes(ByteString& s, void* destination, int32_t count) {
    // The signed comparison lets a negative count through to the checks below; cast to size_t it
    // would look huge and raise the wrong error.
    if (static_cast<int64_t>(count) > static_cast<int64_t>(s.size())) {
        throw PlainError("command string size too small: " + IntToStr(count) + " " +
                         IntToStr(static_cast<int64_t>(s.size())));
    }
    if (s.empty()) throw RangeError();
    if (count <= 0) return;
    std::memcpy(destination, s.data(), static_cast<size_t>(count));
    // Erasing what was copied lets successive calls walk through a record: taking 4 bytes of 12
    // leaves 8, starting at the next field.
    s.erase(0, static_cast<size_t>(count));
}

bool FirstByteIsOne(std::string_view s) {
    if (s.empty()) throw RangeError();
    return static_cast<uint8_t>(s[0]) == 1;
}

}  // namespace qc
