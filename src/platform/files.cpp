#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <fstream>
#include <system_error>

#include "platform/codepage.h"
#include "platform/file_flush.h"

namespace qc::platform {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// The position of the next separator at or after `from` (the size when none). Names are
// GBK: a lead byte 0x81-0xFE takes the next byte with it, so a trail byte 0x5C (a
// backslash, as in many GBK characters) is part of its character, never a separator.
size_t NextSeparator(std::string_view name, size_t from) {
    size_t i = from;
    while (i < name.size()) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '\\' || c == '/') return i;
        i += (c >= 0x81 && c <= 0xFE && i + 1 < name.size()) ? 2 : 1;
    }
    return name.size();
}

}  // namespace

std::optional<fs::path> ResolveName(const fs::path& root, std::string_view name, NameOrigin origin) {
    const bool outside = origin == NameOrigin::Outside;
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    if (name.size() >= 2 && name[1] == ':') return std::nullopt;  // drive letter
    if (outside && !name.empty() && (name[0] == '\\' || name[0] == '/')) return std::nullopt;

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = NextSeparator(name, start);
        std::string_view comp = name.substr(start, end - start);
        if (comp == "..") {
            if (outside || parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!comp.empty() && comp != ".") {
            parts.emplace_back(IsAscii(comp) ? std::string(comp) : GbkToUtf8(comp));
        }
        start = end + 1;
    }

    fs::path p = root;
    bool exists = true;
    for (const auto& comp : parts) {
        if (exists) {
            std::error_code ec;
            if (fs::exists(p / comp, ec)) {
                p /= comp;
                continue;
            }
            bool found = false;
            for (fs::directory_iterator it(p, ec), e; !ec && it != e; it.increment(ec)) {
                const std::string entry = it->path().filename().string();
                if (EqualsIgnoreCase(entry, comp)) {
                    p /= entry;
                    found = true;
                    break;
                }
            }
            if (found) continue;
            exists = false;
        }
        p /= comp;
    }
    return p;
}

bool FileExists(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool DirExists(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool CreateDirs(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    return DirExists(p);
}

std::optional<std::string> ReadWholeFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return std::nullopt;
    // Whole blocks, not one character at a time through a stream iterator: start-up reads
    // the fonts and the checked data files this way, and the byte loop was most of its
    // reading time (several times more in the sanitizer build). Same bytes, same result.
    std::string data;
    std::error_code ec;
    if (const auto size = fs::file_size(p, ec); !ec) data.reserve(static_cast<size_t>(size));
    char block[1 << 16];
    for (std::streamsize n; (n = f.rdbuf()->sgetn(block, sizeof block)) > 0;) data.append(block, static_cast<size_t>(n));
    if (f.bad()) return std::nullopt;
    return data;
}

namespace {

// Writes all bytes to a descriptor, going on after short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

FlushCall g_flush_call = nullptr;

int FlushDescriptor(int fd) { return g_flush_call != nullptr ? g_flush_call(fd) : ::fsync(fd); }

// Tests and fuzz runs write thousands of scratch files, where waiting for the disk buys
// nothing: QCLIENT_NO_FSYNC=1 in the environment (the test preset sets it) skips the syncs.
bool SyncWanted() {
    static const bool wanted = [] {
        const char* v = std::getenv("QCLIENT_NO_FSYNC");
        return v == nullptr || std::string_view(v) != "1";
    }();
    return wanted || g_flush_call != nullptr;
}

// Flushes a folder's entries, so a rename in it survives a power loss.
void SyncDir(const fs::path& dir) {
    if (!SyncWanted()) return;
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    FlushDescriptor(fd);  // some file systems refuse it for folders; the rename has happened anyway
    ::close(fd);
}

}  // namespace

FlushCall SetFlushCall(FlushCall call) {
    const FlushCall old = g_flush_call;
    g_flush_call = call;
    return old;
}

bool WriteFileReplacing(const fs::path& p, std::string_view bytes) {
    fs::path tmp = p;
    tmp += ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data reaches the disk before the rename, so a power loss leaves either the old
    // content or the new one, never an empty file.
    bool ok = WriteAll(fd, bytes) && (!SyncWanted() || FlushDescriptor(fd) == 0);
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (!ok) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    SyncDir(p.parent_path());
    return true;
}

bool WriteOwnerOnlyFile(const fs::path& p, std::string_view bytes, bool append) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(p.c_str(), flags, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

std::vector<std::string> ListDir(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), e; !ec && it != e; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

bool CopyFileReplacing(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

bool RemoveFile(const fs::path& p) {
    std::error_code ec;
    return fs::remove(p, ec) && !ec;
}

bool RemoveEmptyDir(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_directory(p, ec) || !fs::is_empty(p, ec)) return false;
    return fs::remove(p, ec) && !ec;
}

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

}  // namespace qc::platform
