// Tqo_MrgFile: the reader of the named-entry archives (".mrg") that hold nearly all game
// media. File layout (little-endian int32 throughout, no padding):
//   EntryCount N, NameBlockLength L, N directory records of 13 bytes
//   (Size, Offset from DataStart, Cursor as an absolute file position, 1 unused byte),
//   the name block (GBK lines, CR / LF / CR LF, a NUL ends it early), then the data area
//   at DataStart = 8 + 13N + L.
// Directory record i belongs to the i-th name in CompareEntryNames order, not to the
// i-th line of the name block.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "platform/files.h"

namespace qc {

// The order of entry names: the Windows user-locale comparison with the ignore-case flag
// as it falls for the characters that occur in entry names. <0, 0, >0 like strcmp.
int CompareEntryNames(std::string_view a, std::string_view b);

class Tqo_MrgFile {
public:
    struct DirEntry {
        int32_t Size = 0;
        int32_t Offset = 0;
        int32_t Cursor = 0;
    };

    // Opens the archive `fileName` (relative to DataRoot unless it already contains it).
    // A missing archive is created empty on disk. Raises ReadError when the file cannot be
    // created, opened or is shorter than its header, directory or name block says, and
    // PlainError when two names compare equal. A name that comes from outside (server
    // data, map files) is opened with NameOrigin::Outside so it cannot leave the root.
    explicit Tqo_MrgFile(std::string_view fileName,
                         platform::NameOrigin origin = platform::NameOrigin::Game);
    ~Tqo_MrgFile();
    Tqo_MrgFile(const Tqo_MrgFile&) = delete;
    Tqo_MrgFile& operator=(const Tqo_MrgFile&) = delete;

    // The entry index of `name` (letter case ignored), -1 when absent.
    int32_t FindEntry(std::string_view name) const;
    // Size of the entry, -1 for a bad index.
    int32_t GetEntrySize(int32_t index) const;
    // The entry's cursor relative to its start, -1 for a bad index.
    int32_t GetEntryPosition(int32_t index) const;
    // The bytes of the entry from its cursor on that the file really holds: the declared
    // size less the cursor, cut at the end of the file; 0 for a bad index or a cursor
    // outside the entry. A damaged Size thus never promises bytes that are not there.
    int64_t HeldBytesFromCursor(int32_t index);
    // Sets the entry's cursor to `position` inside it (not checked against Size).
    void SeekEntry(int32_t index, int32_t position);
    // Reads `count` bytes at the entry's cursor. Reads are not limited to the entry: they
    // run on into the following bytes of the file; only the end of the file stops them
    // (ReadError, cursor unchanged). Return `count`, 0 for a bad index.
    int32_t ReadNext(int32_t index, void* buffer, int32_t count);
    int32_t ReadEntryAt(int32_t index, void* buffer, int32_t count, int32_t position);
    // Reads the whole entry; `buffer` must hold GetEntrySize(index) bytes.
    int32_t ReadEntry(int32_t index, void* buffer);
    // The whole entry as bytes; empty for a bad index.
    ByteString ReadWhole(int32_t index);

    int32_t EntryCount() const { return static_cast<int32_t>(directory_.size()); }
    int32_t NameBlockLength() const { return nameBlockLength_; }
    int32_t DataStart() const { return dataStart_; }
    // The names in directory order.
    const std::vector<ByteString>& Names() const { return names_; }
    const std::filesystem::path& FileName() const { return fileName_; }

private:
    bool ValidIndex(int32_t index) const { return index >= 0 && index < EntryCount(); }
    int32_t ReadAt(int32_t index, int32_t start, void* buffer, int32_t count);
    int64_t FileSize();

    std::filesystem::path fileName_;
    std::FILE* file_ = nullptr;
    int32_t nameBlockLength_ = 0;
    int32_t dataStart_ = 8;
    std::vector<DirEntry> directory_;
    std::vector<ByteString> names_;
};

}  // namespace qc
