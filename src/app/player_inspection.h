// The game master's inspection of a player (172/1): the full player record as the lines of
// the attribute view, and, while the game-master monitor runs, the same record appended to
// the monitor file. The monitor file holds another player's record, so it is written only
// while the monitor is on and is readable by its owner only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/bytestring.h"
#include "platform/clock.h"

namespace qc {

class MessageRegistry;

// The player record that follows the sub-code.
constexpr size_t kInspectionRecordSize = 5678;

// What the attribute view shows: its lines and how many of them it counts.
struct InspectionView {
    std::vector<ByteString> Lines;
    int32_t LineCount = 0;
};
InspectionView& PlayerInspectionView();

// The view's lines of one record (at least kInspectionRecordSize bytes) and their count.
InspectionView InspectionLines(const ByteString& record);
// The monitor file's lines of one record at the local time `now`.
std::vector<ByteString> MonitorLines(const ByteString& record, const platform::LocalDateTime& now);
// The monitor file after one record: with `intervalMinutes` 0 it is emptied, otherwise the
// lines are appended (each ending in CR LF). Created when missing; always owner-only.
// False when the file cannot be written.
bool WriteMonitorFile(const std::filesystem::path& file, const std::vector<ByteString>& lines, int32_t intervalMinutes);

// One inspected record: the view's lines, and with the game-master monitor on (the main
// window's auto-command) the monitor file "UVO_GM_monitor.txt" of the data folder.
void InspectPlayer(const ByteString& record, bool monitorOn, int32_t intervalMinutes);

void RegisterPlayerInspectionHandlers(MessageRegistry& m);

}  // namespace qc
