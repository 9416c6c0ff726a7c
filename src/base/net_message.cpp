#include "base/net_message.h"

#include <cstring>
#include <utility>

#include "base/errors.h"
#include "base/packers.h"

namespace qc {
namespace {

constexpr int32_t kBlockSize = 1024;

TNetCommon_Read g_reader;
TNetCommon_Write g_writer;

}  // namespace

TNetCommon_Read* NetReader = &g_reader;
TNetCommon_Write* NetWriter = &g_writer;

void CreateNetReaderWriter() {
    g_reader = TNetCommon_Read();
    g_writer = TNetCommon_Write();
    NetReader = &g_reader;
    NetWriter = &g_writer;
}

// ---- reader -------------------------------------------------------------

void TNetCommon_Read::SetBuffer(ByteString text, int32_t position) {
    if (position < 1) throw RangeError();
    buffer_ = std::move(text);
    position_ = position;
}

bool TNetCommon_Read::AtEnd() const { return static_cast<int64_t>(buffer_.size()) < position_; }

bool TNetCommon_Read::HasBytes(int32_t n) const { return static_cast<int64_t>(n) <= static_cast<int64_t>(buffer_.size()); }

bool TNetCommon_Read::TakeField(int32_t width, std::string_view& bytes) const {
    if (AtEnd() || !HasBytes(width)) return false;
    // Not at the end, so 1 <= position <= size.
    bytes = std::string_view(buffer_).substr(static_cast<size_t>(position_ - 1), static_cast<size_t>(width));
    return true;
}

void TNetCommon_Read::Advance(int32_t width) { position_ = CheckedAdd(position_, width); }

uint8_t TNetCommon_Read::ReadByte() {
    std::string_view b;
    if (!TakeField(1, b)) return 0;
    const auto v = static_cast<uint8_t>(UnpackByLength(b));
    Advance(1);
    return v;
}

uint16_t TNetCommon_Read::ReadWord() {
    std::string_view b;
    if (!TakeField(2, b)) return 0;
    const auto v = static_cast<uint16_t>(UnpackByLength(b));
    Advance(2);
    return v;
}

int32_t TNetCommon_Read::ReadInt() {
    std::string_view b;
    if (!TakeField(4, b)) return 0;
    const int32_t v = UnpackByLength(b);
    if (v < 0) throw RangeError();
    Advance(4);
    return v;
}

int32_t TNetCommon_Read::ReadDWord() {
    std::string_view b;
    if (!TakeField(4, b)) return 0;
    const int32_t v = UnpackByLength(b);
    Advance(4);
    return v;
}

int64_t TNetCommon_Read::ReadInt64() {
    std::string_view b;
    if (!TakeField(8, b)) return 0;
    const int64_t v = UnpackInt64Exact(b);
    Advance(8);
    return v;
}

ByteString TNetCommon_Read::ReadString() {
    if (AtEnd()) return {};
    const int32_t n = ReadWord();
    if (n == 0 || !HasBytes(n)) return {};
    ByteString r;
    if (!AtEnd()) r = buffer_.substr(static_cast<size_t>(position_ - 1), static_cast<size_t>(n));
    Advance(n);
    return r;
}

bool TNetCommon_Read::ReadBlock(void* destination, int32_t count) {
    const ByteString s = ReadString();
    if (s.empty()) return false;
    if (count <= 0 || count > kBlockSize) return false;
    // The destination gets the first `count` bytes of the string, zero-padded when the
    // string is shorter. A string longer than the work block is cut like any other
    // string longer than `count`, rather than coming out as zeros.
    char block[kBlockSize] = {};
    std::memcpy(block, s.data(), s.size() < static_cast<size_t>(kBlockSize) ? s.size() : static_cast<size_t>(kBlockSize));
    std::memcpy(destination, block, static_cast<size_t>(count));
    return true;
}

ByteString TNetCommon_Read::ReadRest() {
    if (AtEnd()) return {};
    ByteString r = buffer_.substr(static_cast<size_t>(position_ - 1));
    position_ = Narrow<int32_t>(static_cast<int64_t>(buffer_.size()) + 1);
    return r;
}

// ---- writer -------------------------------------------------------------

bool TNetCommon_Write::WriteByte(uint8_t b) {
    buffer_.push_back(static_cast<char>(b));
    return true;
}

bool TNetCommon_Write::WriteWord(uint16_t value) {
    buffer_ += PackInt16(value);
    return true;
}

bool TNetCommon_Write::WriteInt(int32_t value) {
    if (value < 0) throw RangeError();
    buffer_ += PackInt32(static_cast<uint32_t>(value));
    return true;
}

bool TNetCommon_Write::WriteDWord(uint32_t value) {
    buffer_ += PackInt32(value);
    return true;
}

bool TNetCommon_Write::WriteString(std::string_view text) {
    if (text.size() > 65535) throw RangeError();
    buffer_ += PackInt16(static_cast<uint16_t>(text.size()));
    buffer_.append(text);
    return !text.empty();
}

}  // namespace qc
