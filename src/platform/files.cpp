#include "platform/files.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

#include "platform/codepage.h"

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

}  // namespace

std::optional<fs::path> ResolveName(const fs::path& root, std::string_view name, NameOrigin origin) {
    const bool outside = origin == NameOrigin::Outside;
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    if (name.size() >= 2 && name[1] == ':') return std::nullopt;  // drive letter
    if (outside && !name.empty() && (name[0] == '\\' || name[0] == '/')) return std::nullopt;

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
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
    std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) return std::nullopt;
    return data;
}

bool WriteFileReplacing(const fs::path& p, std::string_view bytes) {
    fs::path tmp = p;
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        f.flush();
        if (!f) {
            f.close();
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, p, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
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
