#include "engine/archive/mrg_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "base/byte_io.h"
#include "base/diag.h"
#include "engine/archive/data_root.h"
#include "base/errors.h"
#include "platform/files.h"

namespace qc {
namespace {

// ---- entry-name order ---------------------------------------------------------------
//
// Archives store their directory in the order of Windows CompareStringA on the user
// default locale with NORM_IGNORECASE. That order is reproduced for what entry names
// hold:
//  - letters compare without case; digits sort before letters;
//  - the other printable ASCII characters sort before the digits, in the order of the
//    Windows sort tables: space ! " # $ % & ( ) * , . / : ; ? @ [ \ ] ^ _ ` { | } ~
//    and then + < = > (the math symbols form a later group);
//  - hyphen, apostrophe and control characters are ignored ("word sort"); two names that
//    differ only in them are ordered by them afterwards (fewer of them first, then bytes);
//  - two-byte GBK characters sort after all of ASCII, in byte order of lead and trail byte
//    (the trail byte is part of the character and is never folded as ASCII).

constexpr std::string_view kAsciiOrder =
    " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>0123456789abcdefghijklmnopqrstuvwxyz";

struct WeightTable {
    std::array<uint16_t, 128> w{};  // 0 = ignored
    WeightTable() {
        for (size_t i = 0; i < kAsciiOrder.size(); ++i)
            w[static_cast<unsigned char>(kAsciiOrder[i])] = static_cast<uint16_t>(i + 1);
        for (char c = 'A'; c <= 'Z'; ++c) w[static_cast<unsigned char>(c)] = w[static_cast<unsigned char>(c - 'A' + 'a')];
    }
};

const WeightTable& Weights() {
    static const WeightTable t;
    return t;
}

// The next primary weight of `s` from `i` (advancing `i`), 0 at the end; ignored
// characters are skipped and counted in `ignored`.
uint32_t NextWeight(std::string_view s, size_t& i, int& ignored) {
    const auto& t = Weights();
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            if (t.w[b] == 0) {
                ++ignored;
                continue;
            }
            return t.w[b];
        }
        if (IsGbkLead(b) && i + 1 < s.size()) {
            const auto trail = static_cast<unsigned char>(s[i + 1]);
            i += 2;
            return 0x10000u + (static_cast<uint32_t>(b) << 8) + trail;
        }
        ++i;
        return 0x10000u + (static_cast<uint32_t>(b) << 8);
    }
    return 0;
}

unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// The names of the name block: lines split at CR, LF or CR LF, a NUL ends the text; a
// closing line break adds no empty name.
std::vector<ByteString> SplitNames(std::string_view block) {
    if (size_t nul = block.find('\0'); nul != std::string_view::npos) block = block.substr(0, nul);
    std::vector<ByteString> names;
    size_t start = 0;
    for (size_t i = 0; i < block.size(); ++i) {
        if (block[i] != '\r' && block[i] != '\n') continue;
        names.emplace_back(block.substr(start, i - start));
        if (block[i] == '\r' && i + 1 < block.size() && block[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < block.size()) names.emplace_back(block.substr(start));
    return names;
}

bool ReadExactly(std::FILE* f, void* buffer, size_t count) {
    return count == 0 || std::fread(buffer, 1, count, f) == count;
}

}  // namespace

int CompareEntryNames(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    int ignoredA = 0, ignoredB = 0;
    for (;;) {
        const uint32_t wa = NextWeight(a, i, ignoredA);
        const uint32_t wb = NextWeight(b, j, ignoredB);
        if (wa != wb) return wa < wb ? -1 : 1;
        if (wa == 0) break;
    }
    if (ignoredA != ignoredB) return ignoredA < ignoredB ? -1 : 1;
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) {
        const unsigned char x = FoldAscii(static_cast<unsigned char>(a[k]));
        const unsigned char y = FoldAscii(static_cast<unsigned char>(b[k]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

Tqo_MrgFile::Tqo_MrgFile(std::string_view fileName, platform::NameOrigin origin) {
    auto path = DataPath(fileName, origin);
    if (!path) throw ReadError("archive name refused: " + std::string(fileName));
    fileName_ = *path;
    if (!platform::FileExists(fileName_)) {
        static const char kEmpty[8] = {};
        if (!platform::WriteFileReplacing(fileName_, std::string_view(kEmpty, sizeof kEmpty)))
            throw ReadError((platform::DirExists(fileName_.parent_path()) ? "archive missing and cannot be created: "
                                                                           : "archive folder missing: ") +
                            fileName_.string());
    }
    // Read access is enough for everything the reader does, and lets a read-only install
    // work; other objects and processes may have the same file open at the same time.
    file_ = std::fopen(fileName_.c_str(), "rb");
    if (!file_) throw ReadError("cannot open archive " + fileName_.string());
    try {
        unsigned char header[8];
        if (!ReadExactly(file_, header, sizeof header)) throw ReadError("damaged archive, header cut short: " + fileName_.string());
        const int32_t count = LoadLEInt32(header);
        nameBlockLength_ = LoadLEInt32(header + 4);
        if (count < 0 || nameBlockLength_ < 0) throw ReadError("damaged archive header: " + fileName_.string());
        // A directory whose end lies past the 32-bit positions is a damaged header, named
        // as such (not an anonymous overflow).
        const int64_t end = int64_t{13} * count + 8 + nameBlockLength_;
        if (end > INT32_MAX) throw ReadError("damaged archive header: " + fileName_.string());
        dataStart_ = static_cast<int32_t>(end);
        if (count != 0) {
            // Check the declared sizes against the file before allocating anything.
            if (FileSize() < dataStart_) throw ReadError("damaged archive, directory cut short: " + fileName_.string());
            std::fseek(file_, 8, SEEK_SET);
            std::vector<unsigned char> dir(static_cast<size_t>(count) * 13);
            if (!ReadExactly(file_, dir.data(), dir.size())) throw ReadError("damaged archive, directory cut short: " + fileName_.string());
            directory_.resize(static_cast<size_t>(count));
            int64_t end = 0;  // where the entries' data ends
            for (size_t k = 0; k < directory_.size(); ++k) {
                const unsigned char* p = dir.data() + k * 13;
                directory_[k] = DirEntry{LoadLEInt32(p), LoadLEInt32(p + 4), LoadLEInt32(p + 8)};
                end = std::max(end, int64_t{dataStart_} + directory_[k].Offset + directory_[k].Size);
            }

            std::string block(static_cast<size_t>(nameBlockLength_), '\0');
            if (!ReadExactly(file_, block.data(), block.size())) throw ReadError("damaged archive, names cut short: " + fileName_.string());
            names_ = SplitNames(block);
            std::stable_sort(names_.begin(), names_.end(),
                             [](const ByteString& x, const ByteString& y) { return CompareEntryNames(x, y) < 0; });
            for (size_t k = 1; k < names_.size(); ++k)
                if (CompareEntryNames(names_[k - 1], names_[k]) == 0)
                    throw PlainError("duplicate entry name in archive " + fileName_.string());
            // A cut archive still opens (its entries are read when they are asked for, and
            // those past the end fail then); it is named once here.
            if (const int64_t size = FileSize(); end > size)
                LogWarning("archive " + fileName_.string() + " damaged: cut short, its entries reach byte " +
                           std::to_string(end) + " of " + std::to_string(size));
        }
    } catch (...) {
        std::fclose(file_);
        file_ = nullptr;
        throw;
    }
}

Tqo_MrgFile::~Tqo_MrgFile() {
    if (file_) std::fclose(file_);
}

int64_t Tqo_MrgFile::FileSize() {
    if (std::fseek(file_, 0, SEEK_END) != 0) throw ReadError("cannot seek in archive " + fileName_.string());
    const long size = std::ftell(file_);
    if (size < 0) throw ReadError("cannot seek in archive " + fileName_.string());
    return size;
}

int32_t Tqo_MrgFile::FindEntry(std::string_view name) const {
    auto it = std::lower_bound(names_.begin(), names_.end(), name,
                               [](const ByteString& x, std::string_view y) { return CompareEntryNames(x, y) < 0; });
    if (it == names_.end() || CompareEntryNames(*it, name) != 0) return -1;
    return static_cast<int32_t>(it - names_.begin());
}

int32_t Tqo_MrgFile::GetEntrySize(int32_t index) const {
    if (!ValidIndex(index)) return -1;
    return directory_[static_cast<size_t>(index)].Size;
}

int32_t Tqo_MrgFile::GetEntryPosition(int32_t index) const {
    if (!ValidIndex(index)) return -1;
    const DirEntry& e = directory_[static_cast<size_t>(index)];
    return CheckedSub(CheckedSub(e.Cursor, e.Offset), dataStart_);
}

int64_t Tqo_MrgFile::HeldBytesFromCursor(int32_t index) {
    if (!ValidIndex(index)) return 0;
    const DirEntry& e = directory_[static_cast<size_t>(index)];
    const int32_t pos = GetEntryPosition(index);
    if (pos < 0 || pos > e.Size) return 0;
    const int64_t inFile = FileSize() - int64_t{e.Cursor};
    return std::max<int64_t>(0, std::min<int64_t>(int64_t{e.Size} - pos, inFile));
}

void Tqo_MrgFile::SeekEntry(int32_t index, int32_t position) {
    if (!ValidIndex(index)) return;
    DirEntry& e = directory_[static_cast<size_t>(index)];
    e.Cursor = CheckedAdd(CheckedAdd(dataStart_, e.Offset), position);
}

int32_t Tqo_MrgFile::ReadAt(int32_t index, int32_t start, void* buffer, int32_t count) {
    if (count < 0) throw RangeError();
    const int32_t end = CheckedAdd(start, count);
    if (start < 0 || std::fseek(file_, start, SEEK_SET) != 0) throw ReadError("read outside archive " + fileName_.string());
    if (!ReadExactly(file_, buffer, static_cast<size_t>(count)))
        throw ReadError("read past the end of archive " + fileName_.string());
    directory_[static_cast<size_t>(index)].Cursor = end;
    return count;
}

int32_t Tqo_MrgFile::ReadNext(int32_t index, void* buffer, int32_t count) {
    if (!ValidIndex(index)) return 0;
    return ReadAt(index, directory_[static_cast<size_t>(index)].Cursor, buffer, count);
}

int32_t Tqo_MrgFile::ReadEntryAt(int32_t index, void* buffer, int32_t count, int32_t position) {
    if (!ValidIndex(index)) return 0;
    const DirEntry& e = directory_[static_cast<size_t>(index)];
    return ReadAt(index, CheckedAdd(CheckedAdd(dataStart_, e.Offset), position), buffer, count);
}

int32_t Tqo_MrgFile::ReadEntry(int32_t index, void* buffer) {
    if (!ValidIndex(index)) return 0;
    const DirEntry& e = directory_[static_cast<size_t>(index)];
    return ReadAt(index, CheckedAdd(dataStart_, e.Offset), buffer, e.Size);
}

ByteString Tqo_MrgFile::ReadWhole(int32_t index) {
    if (!ValidIndex(index)) return {};
    const DirEntry& e = directory_[static_cast<size_t>(index)];
    const int32_t start = CheckedAdd(dataStart_, e.Offset);
    if (e.Size < 0) throw RangeError();
    // A damaged Size must not turn into a huge allocation: check it against the file.
    if (start < 0 || static_cast<int64_t>(start) + e.Size > FileSize())
        throw ReadError("read past the end of archive " + fileName_.string());
    ByteString out(static_cast<size_t>(e.Size), '\0');
    ReadAt(index, start, out.data(), e.Size);
    return out;
}

}  // namespace qc
