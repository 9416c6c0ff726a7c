// PayloadReader: the strict reader of a received record's payload, as the stage
// controller's handlers read it. Offsets count from the first byte after the code byte;
// integers are little-endian; a short string is a length byte and that many bytes; a
// text runs to the end. Reading past the end raises a range error, which ends the
// handler (the dispatcher logs and drops that one record). Unlike the shared message
// reader, nothing missing ever reads as zero here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/bytestring.h"

namespace qc {

class PayloadReader {
public:
    PayloadReader() = default;
    explicit PayloadReader(std::string_view payload) : data_(payload) {}

    void Reset(std::string_view payload) {
        data_ = payload;
        pos_ = 0;
    }

    uint8_t Byte();
    int16_t Int16();
    uint16_t UInt16();
    int32_t Int32();
    // n raw bytes.
    ByteString Bytes(size_t n);
    // Length byte, then that many bytes.
    ByteString ShortString();
    // Everything that is left (may be empty).
    ByteString Rest();
    void Skip(size_t n);

    size_t Position() const { return pos_; }
    size_t Size() const { return data_.size(); }
    size_t Remaining() const { return data_.size() - pos_; }

private:
    std::string_view Take(size_t n);

    std::string_view data_;
    size_t pos_ = 0;
};

}  // namespace qc
