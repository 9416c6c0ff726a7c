// The text fields of the fixed-record tables (their integers are read with
// base/byte_io.h), and the one check of a table file's record count against its data.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/byte_io.h"
#include "base/bytestring.h"
#include "base/errors.h"

namespace qc::tablefile {

// A text field of `fieldSize` bytes: a length byte and at most fieldSize - 1 bytes. A
// length byte larger than the field is cut to the field.
inline ByteString ShortText(const char* p, std::size_t fieldSize) {
    std::size_t n = static_cast<uint8_t>(p[0]);
    if (n > fieldSize - 1) n = fieldSize - 1;
    return ByteString(p + 1, n);
}

// The record count at the start of a table file (signed 32 bits), checked against the
// data that follows: a negative count, or one that announces more records than the file
// holds, is refused with a ReadError rather than sizing an array from it.
inline std::size_t CheckedRecordCount(std::string_view bytes, std::size_t recordSize, const char* what) {
    if (bytes.size() < 4) throw ReadError(std::string(what) + ": file shorter than its count");
    const int32_t n = LoadLEInt32(bytes.data());
    if (n < 0) throw ReadError(std::string(what) + ": negative record count");
    if (static_cast<uint64_t>(n) * recordSize > bytes.size() - 4)
        throw ReadError(std::string(what) + ": record count larger than the file");
    return static_cast<std::size_t>(n);
}

}  // namespace qc::tablefile
