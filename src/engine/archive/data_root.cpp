#include "engine/archive/data_root.h"

#include "base/bytestring.h"
#include "base/diag.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EngineArchiveDataRootInstances {
    std::string DataRoot;
    std::string ClientRoot;
};

std::string& DataRoot() { return Instance<EngineArchiveDataRootInstances>().DataRoot; }
std::string& ClientRoot() { return Instance<EngineArchiveDataRootInstances>().ClientRoot; }

namespace {

namespace fs = std::filesystem;

std::string WithSeparator(std::string s) {
    if (s.empty() || s.back() != '/') s.push_back('/');
    return s;
}

// A folder below `base`, matched case-insensitively against what exists so that a
// "maina" root finds an installed "MainA" folder on a case-sensitive host.
std::string SubFolder(const std::string& base, std::string_view name) {
    auto p = platform::ResolveName(base.empty() ? fs::path(".") : fs::path(base), name);
    if (!p || base.empty()) return WithSeparator(base + std::string(name));
    return WithSeparator(p->string());
}

std::optional<fs::path> ResolveUnder(const std::string& root, std::string_view winName,
                                     platform::NameOrigin origin) {
    std::string_view rest = winName;
    // A name built as "root + name" is taken relative to the root again rather than
    // prefixed twice; whatever stands before the root text is dropped with it, so the
    // result always stays under the root.
    if (!root.empty()) {
        if (size_t at = winName.find(root); at != std::string_view::npos) rest = winName.substr(at + root.size());
    }
    return platform::ResolveName(root.empty() ? fs::path(".") : fs::path(root), rest, origin);
}

}  // namespace

std::pair<std::string, std::string> ComputeDataRoots(const fs::path& exeDir) {
    const std::string folder = WithSeparator(exeDir.string());
    // Host paths are UTF-8; upper-casing the ASCII letters is all that "MAINA" needs.
    const std::string upper = UpperAscii(folder);
    const size_t at = upper.find("MAINA");
    if (at == std::string::npos) return {folder, folder};
    const std::string base = folder.substr(0, at);
    return {SubFolder(base, "share"), SubFolder(base, "maina")};
}

void InitDataRoot() {
    auto roots = ComputeDataRoots(platform::ExecutableDir());
    DataRoot() = std::move(roots.first);
    ClientRoot() = std::move(roots.second);
}

void SetDataRoots(const fs::path& data, const fs::path& client) {
    DataRoot() = WithSeparator(data.string());
    ClientRoot() = WithSeparator(client.string());
}

std::optional<fs::path> DataPath(std::string_view winName, platform::NameOrigin origin) {
    return ResolveUnder(DataRoot(), winName, origin);
}

std::optional<fs::path> ClientPath(std::string_view winName, platform::NameOrigin origin) {
    return ResolveUnder(ClientRoot(), winName, origin);
}

void MigrateFolder(const fs::path& oldFolder, std::string_view folderName) {
    auto dest = DataPath(folderName);
    if (!dest) return;
    // The old layout expected the destination to exist; creating it keeps a fresh shared
    // folder from turning every copy into a failure.
    if (!platform::CreateDirs(*dest)) {
        LogWarning("migration: cannot create " + dest->string() + "; files stay in " + oldFolder.string());
        return;
    }
    std::error_code ec;
    if (fs::equivalent(oldFolder, *dest, ec)) return;  // the same folder: nothing to move
    for (const std::string& entry : platform::ListDir(oldFolder)) {
        // The listing never holds "." and ".."; every other name is moved, short ones too.
        const fs::path from = oldFolder / entry;
        if (!platform::FileExists(from)) continue;  // subfolders stay where they are
        const fs::path to = *dest / entry;
        if (!platform::CopyFileReplacing(from, to)) {
            LogWarning("migration: cannot copy " + from.string() + " to " + to.string() + "; kept");
            continue;
        }
        if (!platform::RemoveFile(from))
            LogWarning("migration: copied but cannot delete " + from.string());
    }
    platform::RemoveEmptyDir(oldFolder);  // fails (and is ignored) while anything is left
}

void MigrateDataFolders() {
    if (UpperAscii(ClientRoot()).find("MAINA") == std::string::npos) return;
    static const char* const kFolders[] = {"cursor", "dat", "FightDat", "FightPic", "font", "mainpic",
                                           "pic", "prlfile", "rol", "role", "sound"};
    for (const char* name : kFolders) {
        auto old = ClientPath(name);
        if (old && platform::DirExists(*old)) MigrateFolder(*old, name);
    }
}

}  // namespace qc
