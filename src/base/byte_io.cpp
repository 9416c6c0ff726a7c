#include "base/byte_io.h"

#include <utility>

#include "base/errors.h"
#include "base/packers.h"

namespace qc {

// ---- reader ------------------------------------------------------------------------

std::string_view ByteReader::Field(size_t width) {
    if (mode_ == Mode::Strict) {
        if (width > Remaining()) throw RangeError(kPayloadTooShort);
        const std::string_view v = data_.substr(pos_, width);
        pos_ += width;
        return v;
    }
    if (AtEnd() || width > data_.size()) return {};
    const std::string_view v = data_.substr(pos_, width);  // may be cut off by the end
    pos_ += width;
    return v;
}

uint8_t ByteReader::Byte() {
    const std::string_view b = Field(1);
    return b.empty() ? 0 : static_cast<uint8_t>(b[0]);
}

// A lenient field cut off by the end decodes by what came: 1 byte as that byte, 2 as
// that word, 3 as 0; a 64-bit field only whole.
uint16_t ByteReader::UInt16() {
    const std::string_view f = Field(2);
    // A field of its whole width (always so when strict) is decoded in place.
    return f.size() == 2 ? LoadLE16(f.data()) : static_cast<uint16_t>(UnpackByLength(f));
}

uint32_t ByteReader::UInt32() {
    const std::string_view f = Field(4);
    return f.size() == 4 ? LoadLE32(f.data()) : static_cast<uint32_t>(UnpackByLength(f));
}

int64_t ByteReader::Int64() { return UnpackInt64Exact(Field(8)); }

ByteString ByteReader::Bytes(size_t n) { return ByteString(BytesView(n)); }

std::string_view ByteReader::BytesView(size_t n) {
    if (mode_ == Mode::Strict) return Field(n);
    // Lenient: unlike a fixed field, a run whose start lies past the end still moves the
    // position by its length (it reads as empty).
    if (n > data_.size()) return {};
    const std::string_view r = AtEnd() ? std::string_view() : data_.substr(pos_, n);
    pos_ += n;
    return r;
}

ByteString ByteReader::ShortString() {
    const uint8_t n = Byte();
    return Bytes(n);
}

ByteString ByteReader::WordString() {
    if (AtEnd()) return {};
    const uint16_t n = UInt16();
    return Bytes(n);
}

ByteString ByteReader::Rest() {
    if (AtEnd()) return {};
    ByteString r(data_.substr(pos_));
    pos_ = data_.size();
    return r;
}

void ByteReader::Skip(size_t n) { Field(n); }

void ByteReader::Refuse(const char* what, std::initializer_list<uint64_t> values) {
    refusal_.what = what;
    refusal_.count = 0;
    for (const uint64_t v : values) {
        if (refusal_.count == ReadRefusal::kMaxValues) break;
        refusal_.values[refusal_.count++] = v;
    }
}

bool ByteReader::Holds(std::initializer_list<uint8_t> widths) {
    if (mode_ != Mode::Strict) return true;
    size_t need = 0;
    for (const uint8_t w : widths) need += w;
    if (need <= Remaining()) return true;
    for (const uint8_t w : widths) {
        if (w > Remaining()) break;
        pos_ += w;
    }
    Refuse(kPayloadTooShort);
    return false;
}

std::string ReadRefusal::Text() const {
    std::string out;
    if (what == nullptr) return out;
    size_t next = 0;
    for (const char* c = what; *c != '\0'; ++c) {
        if (*c == '#' && next < count) {
            out += std::to_string(values[next++]);
        } else {
            out.push_back(*c);
        }
    }
    return out;
}

// ---- writer ------------------------------------------------------------------------

ByteString ByteWriter::Take() {
    ByteString r = std::move(buffer_);
    buffer_.clear();
    return r;
}

void ByteWriter::UInt16(uint16_t v) {
    char b[2];
    StoreLE16(b, v);
    buffer_.append(b, 2);
}

void ByteWriter::UInt32(uint32_t v) {
    char b[4];
    StoreLE32(b, v);
    buffer_.append(b, 4);
}

void ByteWriter::Int64(int64_t v) {
    UInt32(static_cast<uint32_t>(static_cast<uint64_t>(v)));
    UInt32(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
}

}  // namespace qc
