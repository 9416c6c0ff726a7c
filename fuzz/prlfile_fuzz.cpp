// Loads arbitrary bytes as every file of a role under prlfile: the role file, the block
// and friend lists, the kill logs, the music choice and the control-bar layout; and the
// message log's readers of the block list's record and text forms.
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_set.h"
#include "app/prlfile.h"
#include "base/diag.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "windows/mav_notepop.h"
#include "support/temp_dir.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::Tqo_GameSet set;
    set.SetDefaults();
    std::string role = set.BuildRoleRecord();
    role.append(600, '\0');
    seeds.push_back(role);
    seeds.push_back(role.substr(0, 492));
    seeds.push_back(std::string("\x02\x00\x07\x00\x00\x00\x03" "abc", 10) + std::string(40, 'x'));
    seeds.push_back(std::string(2, '\xFF'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::test::TempDir dir;
    static const bool rooted = [] {
        qc::SetDataRoots(dir.path(), dir.path());
        qc::platform::CreateDirs(dir.path() / "prlfile");
        return true;
    }();
    (void)rooted;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const int32_t id = 5;
    for (const auto& name : {qc::RoleFileName(id), qc::BlockListName(id), qc::FriendListName(id),
                             qc::DeathLogName(id), qc::KillerLogName(id), qc::MusicChoiceName(id),
                             qc::ControlBarLayoutName(id), qc::TextListName(id)}) {
        qc::platform::WriteFileReplacing(*qc::PrlPath(name), bytes);
    }
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::Tqo_GameSet set;
    set.RoleId = id;
    set.LoadFromFile(*qc::PrlPath(qc::RoleFileName(id)));
    set.ApplyRoleRecord(bytes);
    // The message log's own readers of the block list (record and old text forms).
    qc::ReadBlockRecords(bytes);
    qc::ReadBlockText(bytes);
    return 0;
}
