/*
 * Shows a five-entry pop-up for the note log and carries out the chosen entry on the log's
 * selected speaker or line: block, befriend, set the text colour, invite to spar, or copy.
 * MouseDown turns the click into an entry number and calls the matching action. Blocking and
 * befriending keep their lists in files named after the role: each builds the new list, writes the
 * file, and changes the shared lists only after the write succeeds. A list file is a two-byte
 * count, low byte first, followed by records of fixed size.
 */
#include "windows/mav_notepop.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/packers.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/archive/data_root.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "scene/scene_npc_services.h"
#include "scene/scene_run_rules.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_fight.h"
#include "windows/command_gates.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_noteform.h"
#include "world/parties.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {

namespace {

// A block record is 4 bytes of id, 1 byte of name length and 16 bytes of name: 21 in all.
constexpr std::size_t kBlockRecordBytes = 21;
constexpr std::size_t kFriendRecordBytes = 45;
constexpr std::size_t kNameBytes = 16;
// Befriending is for players: ids up to 300 are the game's own characters.
constexpr int32_t kLastReservedId = 300;

struct Entry {
    const char* text;
    int32_t wrap;
    int32_t right;  // of the highlight rectangle
};
// The position in this table fixes the meaning: row 0 is entry 1 in EntryAt and in the switch of
// MouseDown, so reorder all of them together.
constexpr std::array<Entry, 5> kEntries{{{"设成拒听者", 96, 87},
                                         {"设成好友", 96, 71},
                                         {"设定字型颜色", 128, 103},
                                         {"邀请对方切磋", 128, 135},
                                         {"复制", 128, 135}}};

// Writes a length byte and then exactly `field` bytes, cut or filled with zeros. "ab" with field 4
// becomes 2, 'a', 'b', 0, 0. The constant size is what lets records be found by multiplication.
ByteString ShortName(const ByteString& text, std::size_t field) {
    const std::size_t n = std::min(text.size(), field);
    ByteString out(1, static_cast<char>(n));
    out += text.substr(0, n);
    out.append(field - n, '\0');
    return out;
}

ByteString ReadShortName(std::string_view record, std::size_t at, std::size_t field) {
    // The stored length is held to the field size, so a damaged length byte of 200 still reads no
    // more than 16 name bytes. The caller must supply a record that reaches past `at`.
    const std::size_t n = std::min<std::size_t>(static_cast<uint8_t>(record[at]), field);
    return ByteString(record.substr(at + 1, n));
}

// Left and top edges belong to the rectangle, right and bottom do not, so rows that touch never
// both match.
bool Inside(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) { return x >= l && x < r && y >= t && y < b; }

const Tqo_Player* ListedPlayer(int32_t id) { return PlayerManager() != nullptr ? PlayerManager()->Find(id) : nullptr; }

}  // namespace

// ---- the list files ------------------------------------------------------------------------------

std::vector<BlockEntry> ReadBlockRecords(const ByteString& data) {
    std::vector<BlockEntry> out;
    // Data too short to hold the count gives an empty list.
    if (data.size() < 2) return out;
    // The bytes go through uint8_t so that values above 127 are not taken as negative: 0x2C, 0x01
    // gives 44 + 256 = 300.
    const std::size_t count = static_cast<uint8_t>(data[0]) | std::size_t{static_cast<uint8_t>(data[1])} << 8;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 2 + i * kBlockRecordBytes;
        // Record 0 starts at byte 2, record 1 at byte 23. If the count promises more than the data
        // holds, reading stops at the last whole record.
        if (at + kBlockRecordBytes > data.size()) break;
        const std::string_view record(data.data() + at, kBlockRecordBytes);
        out.push_back({LoadLEInt32(record.data()), ReadShortName(record, 4, kNameBytes)});
    }
    return out;
}

ByteString BlockRecordsBytes(const std::vector<BlockEntry>& entries) {
    // Entries beyond kPlayerListLimit are not written, and the count says how many really follow.
    const std::size_t n = std::min(entries.size(), kPlayerListLimit);
    ByteString out;
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    for (std::size_t i = 0; i < n; ++i) out += PackInt32(static_cast<uint32_t>(entries[i].id)) + ShortName(entries[i].name, kNameBytes);
    return out;
}

// Reads the text form, one "id*name" per line: " 1234*abc" gives id 1234 and name "abc". Blank
// lines and lines without a star are skipped.
std::vector<BlockEntry> ReadBlockText(const ByteString& text) {
    std::vector<BlockEntry> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == ByteString::npos) end = text.size();
        ByteString line = text.substr(pos, end - pos);
        // Set before any `continue`, so skipped lines still move on. After a last line without a
        // line break this passes the end and stops the loop.
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == ByteString::npos) continue;
        line.erase(0, first);
        // Only the first star separates; further stars stay part of the name. An id text without
        // digits reads as 0.
        const std::size_t star = line.find('*');
        if (star == ByteString::npos) continue;
        out.push_back({static_cast<int32_t>(std::strtol(line.substr(0, star).c_str(), nullptr, 10)), line.substr(star + 1)});
    }
    return out;
}

ByteString FriendRecordsBytes(const std::vector<ByteString>& tags, const std::vector<ByteString>& names,
                              const std::vector<int32_t>& ids) {
    // The shortest of the three lists sets the count, so indexing cannot run past any of them.
    const std::size_t n = std::min({tags.size(), names.size(), ids.size(), kPlayerListLimit});
    ByteString out;
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    // In each record the tag starts at byte 0 (1 + 2 bytes), the name at 3 (1 + 16) and the id at
    // 20 (4 bytes); 21 zero bytes from 24 fill it up to 45.
    for (std::size_t i = 0; i < n; ++i)
        out += ShortName(tags[i], 2) + ShortName(names[i], kNameBytes) + PackInt32(static_cast<uint32_t>(ids[i])) +
               ByteString(kFriendRecordBytes - 3 - 17 - 4, '\0');
    return out;
}

std::optional<std::filesystem::path> PlayerListPath(int32_t roleId, bool friends, bool oldText) {
    char name[40];
    // Friend files pad the id to 11 digits and block files to 10, which keeps the two text names
    // apart: role 42 has "qv00000000042.txt" for friends and "qv0000000042.txt" for blocks.
    std::snprintf(name, sizeof name, friends ? "qv%.11d%s" : "qv%.10d%s", roleId,
                  oldText ? ".txt" : (friends ? ".frd" : ".stp"));
    const auto folder = DataPath("prlfile");
    // The data folder's "prlfile" is used when it exists, otherwise the current directory. There
    // is no path at all when the current directory cannot be read.
    if (folder && platform::DirExists(*folder)) return DataPath(std::string("prlfile\\") + name);
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return std::nullopt;
    return platform::ResolveName(cwd, name);
}

// ---- the actions ---------------------------------------------------------------------------------

namespace {

// The single instances of this unit: the block records of the last list read or written.
struct WindowsNotePopInstances {
    std::vector<BlockEntry> BlockRecords;
};
std::vector<BlockEntry>& BlockRecords() { return Instance<WindowsNotePopInstances>().BlockRecords; }

}  // namespace

void BlockSpeaker(Tqo_NoteForm& log) {
    const int32_t roleId = Context().OwnCharacter().OwnId();
    const auto recordPath = PlayerListPath(roleId, false, false);
    const auto textPath = PlayerListPath(roleId, false, true);
    std::vector<BlockEntry> entries;
    // The record file takes precedence; the text file is read only when no record file exists.
    if (recordPath && platform::FileExists(*recordPath)) {
        if (const auto data = platform::ReadWholeFile(*recordPath)) entries = ReadBlockRecords(*data);
    } else if (textPath && platform::FileExists(*textPath)) {
        const auto text = platform::ReadWholeFile(*textPath);
        if (text) entries = ReadBlockText(*text);
        else log.AddNote("读档不完整", 0);
    }
    // The list just read is kept even if nothing is added below, for instance when the speaker is
    // no longer listed.
    BlockRecords() = entries;
    const Tqo_Player* player = ListedPlayer(log.SelectedSpeaker);
    if (player == nullptr) return;
    const int32_t id = log.SelectedSpeaker;
    // Duplicates are found by id, so a player who appears under another name is still recognised.
    if (std::any_of(entries.begin(), entries.end(), [id](const BlockEntry& e) { return e.id == id; }))
        return log.AddNote("已经设定过", 0);
    if (entries.size() >= kPlayerListLimit) return log.AddNote("拒听名单已满", 0);
    // The name is cut to 16 bytes here, so the entry in memory equals what reading the file back
    // would give.
    entries.push_back({id, player->GetName().substr(0, kNameBytes)});
    // The file first, whole or not at all; the lists follow only a successful write.
    if (!recordPath || !platform::WriteFileReplacing(*recordPath, BlockRecordsBytes(entries))) {
        LogWarning("block list cannot be written");
        return;
    }
    // The text form goes only after the record file has been written, so a failed write leaves the
    // old list in place.
    if (textPath && platform::FileExists(*textPath)) platform::RemoveFile(*textPath);
    BlockRecords() = entries;
    if (GameSet() != nullptr) {
        // The ids are rebuilt from the full list, not just extended, so they match the file that
        // was written.
        GameSet()->BlockIds.clear();
        for (const BlockEntry& e : entries) GameSet()->BlockIds.push_back(IntToStr(e.id));
    }
}

void BefriendSpeaker(Tqo_NoteForm& log) {
    const int32_t roleId = Context().OwnCharacter().OwnId();
    const Tqo_Player* player = ListedPlayer(log.SelectedSpeaker);
    if (player == nullptr || log.SelectedSpeaker <= kLastReservedId || GameSet() == nullptr) return;
    Tqo_GameSet& settings = *GameSet();
    const ByteString& name = player->GetName();
    // Unlike blocking, this looks for duplicates by name, not by id.
    if (std::find(settings.FriendNames.begin(), settings.FriendNames.end(), name) != settings.FriendNames.end())
        return log.AddNote("已经设定过", 0);
    if (settings.FriendNames.size() >= kPlayerListLimit) return log.AddNote("好友名单已满", 0);
    // Work is done on copies, so a failed write leaves the settings unchanged.
    std::vector<ByteString> names = settings.FriendNames, tags = settings.FriendTags;
    names.push_back(name);
    tags.push_back("__");
    // The names set the length: missing tags are filled with "__".
    tags.resize(names.size(), "__");
    std::vector<int32_t> ids;
    for (const ByteString& text : settings.FriendIds) ids.push_back(static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)));
    // The names already include the new friend, so the ids are brought to one fewer and the new id
    // then lands beside its name. With two old names and one old id the result is old id, 0, new
    // id.
    ids.resize(names.size() - 1, 0);
    ids.push_back(log.SelectedSpeaker);
    const auto recordPath = PlayerListPath(roleId, true, false);
    if (!recordPath || !platform::WriteFileReplacing(*recordPath, FriendRecordsBytes(tags, names, ids))) {
        LogWarning("friend list cannot be written");
        return;
    }
    if (const auto textPath = PlayerListPath(roleId, true, true); textPath && platform::FileExists(*textPath))
        platform::RemoveFile(*textPath);
    settings.FriendNames.push_back(name);
    settings.FriendTags.push_back("__");
    settings.FriendIds.push_back(IntToStr(log.SelectedSpeaker));
}

void InviteSpeakerToSpar(Tqo_NoteForm& log) {
    ClientContext& context = Context();
    const int32_t map = context.Scene().CurrentMapId();
    if ((map >= 1741 && map <= 1743) || map == 6457) return log.AddNote("特殊场景不能使用此指令", 0);
    constexpr std::array<int32_t, 15> kNoSparMaps{1206, 2106, 2206, 2446, 2505, 3102, 4103, 4306,
                                                  4385, 5102, 5202, 6460, 6461, 6462, 17108};
    // These maps are refused like the ones above, but with a different message.
    if (std::find(kNoSparMaps.begin(), kNoSparMaps.end(), map) != kNoSparMaps.end())
        return log.AddNote("此场景不能使用此指令", 0);
    // This refusal and the next are silent: no note is added to the log.
    if (IsActionBannedOnMap(2)) return;
    // Not from the game-table lobby or the shark-race menus.
    if (ProbesOf(context).CasinoLobbyExists() || context.SmallGames().SharkRaceMenuShown()) return;
    const int32_t id = log.SelectedSpeaker;
    if (id <= 0) return;
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    const bool inParty = own != nullptr && own->GroupId != 0;
    ByteString waiting = "等待对方回应中";
    if (inParty) {
        if (own->IsGroupLeader == 0) return log.AddNote("你不是队长", 0);
        // ManManager is used without a test because inParty is true only when the own avatar was
        // obtained from it.
        const Tqo_Man* target = ManManager()->Find(id);
        if (target != nullptr && IsMerchantFigure(target->GetBaseFigure())) return log.AddNote("无法与商人进行切磋", 0);
        // A party with listed members takes its own route and always ends here; the single contest
        // request further down is not sent for it.
        if (own->Group != nullptr && !own->Group->MemberIds.empty()) {
            // The party duel: a listed player is challenged by name, as the sparring list's
            // far challenge does (its checks, its box and the party duel request).
            if (const Tqo_Player* player = ListedPlayer(id)) RequestSparring(true, player->GetName());
            return;
        }
    } else if (map == 2807) {
        // Only the waiting text changes on this map, and only for a player without a party; the
        // request stays the same.
        waiting += "，需扣除一张生死帖";
    }
    // Reached by a player without a party, and by a leader whose group object is absent or lists
    // no members.
    CommandPanel().SparMark = 0;
    ShowSparWaitingBox(context, waiting, 70);
    if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), 20, PackInt32(static_cast<uint32_t>(id)));
    context.StageFlags().CountdownQuestionPending = true;
}

void CopySelectedLine(Tqo_NoteForm& log) {
    // Two lookups with a check each: the selected line must lie within the log's line slots, and
    // the archive index it holds must name an existing text. Otherwise the clipboard is left as it
    // was.
    if (log.SelectedLine < 0 || log.SelectedLine >= Tqo_NoteForm::kLineCapacity) return;
    const int32_t index = log.LineInfos[static_cast<std::size_t>(log.SelectedLine)].ArchiveIndex;
    if (index < 0 || index >= static_cast<int32_t>(log.Archive.size())) return;
    // The line goes over as the log shows it. The log keeps and draws its texts in GBK
    // under either display type, so a pass through the Big5 table (as the traditional
    // client did for its Big5 texts) would put garbage on the clipboard.
    platform::SetClipboardText(log.Archive[static_cast<std::size_t>(index)]);
}

// ---- the pop-up ----------------------------------------------------------------------------------

TMav_NotePop::TMav_NotePop() {
    SetBounds(50, 150, 105, 109);
    Picture = MenuPictureIndex("org009");
}

// Turns a screen point into an entry number from 1 to 5, or 0 for none. Rows are 18 pixels high
// from 12 below the top edge, so entry 3 covers offsets 48 to 65.
int32_t TMav_NotePop::EntryAt(int32_t x, int32_t y) const {
    for (int32_t i = 1; i <= 5; ++i)
        if (Inside(x - Left, y - Top, 7, 12 + 18 * (i - 1), 87, 12 + 18 * i)) return i;
    return 0;
}

void TMav_NotePop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPicture(Picture, Left, Top, true);
    const int32_t mx = handler.MouseX - Left, my = handler.MouseY - Top;
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        const int32_t y = 12 + 18 * static_cast<int32_t>(i);
        // The highlight is 16 pixels high in an 18-pixel row, so in the two pixels between texts
        // no entry lights up.
        const bool lit = Inside(mx, my, 7, y, kEntries[i].right, y + 16);
        DrawSizedText(0, Left + 7, Top + y, 0, lit ? 0x07E0 : 0x0841, lit ? 0xF800 : 0, kEntries[i].wrap, 15,
                      kEntries[i].text, true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TMav_NotePop::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t entry = EntryAt(x, y);
    if (entry == 0 || NoteForm() == nullptr) return;
    // With a cursor action pending only blocking and befriending act.
    if (entry > 2 && GameCursor() != nullptr && GameCursor()->CursorNumber != 0) return;
    Tqo_NoteForm& log = *NoteForm();
    switch (entry) {
    // Blocking and befriending need a positive speaker id, tested here. InviteSpeakerToSpar makes
    // that test itself, and copying goes by the selected line and needs no speaker.
    case 1:
        if (log.SelectedSpeaker > 0) BlockSpeaker(log);
        break;
    case 2:
        if (log.SelectedSpeaker > 0) BefriendSpeaker(log);
        break;
    case 3: NpcWindows().Open("sects", "TMav_SetNoteColor", NpcWindowCall{"Open", {}, {}, {}}); break;
    case 4: InviteSpeakerToSpar(log); break;
    case 5: CopySelectedLine(log); break;
    default: break;
    }
}

}  // namespace qc
