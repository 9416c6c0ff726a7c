/*
 * Each read goes through Take, which checks the length before it moves the position, so a read
 * that throws there leaves the position unmoved.
 */
#include "base/payload_reader.h"

#include "base/errors.h"

namespace qc {

std::string_view PayloadReader::Take(size_t n) {
    if (n > Remaining()) throw RangeError("payload too short");
    std::string_view v = data_.substr(pos_, n);
    pos_ += n;
    return v;
}

uint8_t PayloadReader::Byte() { return static_cast<uint8_t>(Take(1)[0]); }

uint16_t PayloadReader::UInt16() {
    std::string_view b = Take(2);
    return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8));
}

int16_t PayloadReader::Int16() { return static_cast<int16_t>(UInt16()); }

int32_t PayloadReader::Int32() {
    std::string_view b = Take(4);
    uint32_t v = 0;
    // Runs from the last byte to the first, so the first ends up lowest: bytes 01 02 00 00 give
    // 513.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

ByteString PayloadReader::Bytes(size_t n) { return ByteString(Take(n)); }

ByteString PayloadReader::ShortString() {
    const uint8_t n = Byte();
    return Bytes(n);
}

ByteString PayloadReader::Rest() { return Bytes(Remaining()); }

void PayloadReader::Skip(size_t n) { Take(n); }

}  // namespace qc
