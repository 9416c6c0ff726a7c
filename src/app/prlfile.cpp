/*
 * Loads and saves a character's settings and lists as small files named after the character's id.
 * LoadFromFile clears the lists, reads the block and friend lists, then the role file, and last
 * the text list, kill logs, music choice and control-bar layout; SaveToFile writes these back
 * except for the block and friend lists, which have their own writers. Loader and writer of a
 * format share fixed offsets and record sizes, so a change to one needs the same change in the
 * other. Text fields are stored as a length byte followed by a fixed number of bytes.
 */
#include "app/prlfile.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "base/byte_io.h"
#include "core/game_set.h"
#include "core/client_context.h"
#include "app/main_window.h"
#include "app/qo_stagectrl.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/util/data_fault.h"
#include "base/diag.h"
#include "base/errors.h"
#include "platform/files.h"

namespace qc {

namespace fs = std::filesystem;

// The single instances of this unit, owned by the state store of the context in use.
struct AppPrlfileInstances {
    TLix_ForTeststr* LoginMarker = nullptr;
};

// Returns a reference to the stored pointer, so a caller can set it as well as read it; it is null
// until then.
TLix_ForTeststr*& LoginMarker() { return Instance<AppPrlfileInstances>().LoginMarker; }

namespace {

// The precision in the format gives the least number of digits, filled with leading zeros:
// RoleFileName(42) is "prlfile\vk30000000042.prl".
std::string Padded(const char* prefix, int digits, int32_t id, const char* ext) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%.*d%s", prefix, digits, static_cast<int>(id), ext);
    return buf;
}

std::string Plain(const char* prefix, int32_t id, const char* ext) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%d%s", prefix, static_cast<int>(id), ext);
    return buf;
}

// A field past the end raises a range error.
uint16_t Le16(const ByteString& d, size_t at) { return ByteReader(d, ByteReader::Mode::Strict, at).UInt16(); }
int32_t Le32(const ByteString& d, size_t at) { return ByteReader(d, ByteReader::Mode::Strict, at).Int32(); }

// An absent path or file gives no value, an existing file that cannot be read raises an error, and
// an empty file gives an empty string. Callers rely on this to tell a missing file from a damaged
// one.
std::optional<ByteString> ReadIfExists(const std::optional<fs::path>& p) {
    if (!p || !platform::FileExists(*p)) return std::nullopt;
    auto bytes = platform::ReadWholeFile(*p);
    if (!bytes) throw ReadError("cannot read " + p->string());
    return ByteString(*bytes);
}

void RemoveIfPresent(const std::optional<fs::path>& p) {
    if (p && platform::FileExists(*p)) platform::RemoveFile(*p);
}

bool WriteOrLog(const std::optional<fs::path>& p, const ByteString& bytes, const char* what) {
    if (!p) {
        LogError(std::string("prlfile: no path for ") + what);
        return false;
    }
    if (!platform::WriteFileReplacing(*p, bytes)) {
        LogError(std::string("prlfile: cannot write ") + what + " " + p->string());
        return false;
    }
    return true;
}

// Splits at LF and drops one CR before it. Empty lines in the middle are kept, but a final line
// end adds no extra line: "a", CR LF, CR LF, "b" gives "a", "" and "b". This way the text list
// written by SaveToFile reads back with the same number of lines.
std::vector<ByteString> SplitLines(const ByteString& text) {
    std::vector<ByteString> lines;
    ByteString line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) {
        if (line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

ByteString Trim(const ByteString& s) {
    // Control characters count as blanks too. The bytes are compared as unsigned, since a signed
    // char would make the bytes of Chinese text negative and cut them away.
    size_t b = 0, e = s.size();
    while (b < e && static_cast<uint8_t>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<uint8_t>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

}  // namespace

std::string RoleFileName(int32_t id) { return Padded("prlfile\\vk3", 10, id, ".prl"); }
std::string BlockListName(int32_t id) { return Padded("prlfile\\qv", 10, id, ".stp"); }
std::string BlockListTextName(int32_t id) { return Padded("prlfile\\qv", 10, id, ".txt"); }
// The friend list uses 11 digits where the block list uses 10. With the same prefix and the same
// ".txt" ending, this width alone keeps the two text names apart.
std::string FriendListName(int32_t id) { return Padded("prlfile\\qv", 11, id, ".frd"); }
std::string FriendListTextName(int32_t id) { return Padded("prlfile\\qv", 11, id, ".txt"); }
std::string TextListName(int32_t id) { return Padded("prlfile\\bk", 10, id, ".txt"); }
std::string DeathLogName(int32_t id) { return Padded("prlfile\\Die", 10, id, ".note"); }
std::string KillerLogName(int32_t id) { return Padded("prlfile\\Killer", 10, id, ".note"); }
std::string MusicChoiceName(int32_t id) { return Plain("prlfile\\music", id, ".set"); }
std::string ControlBarLayoutName(int32_t id) { return Plain("prlfile\\Menu", id, ".set"); }
std::string LoginMarkerName() { return "prlfile\\login.dat"; }

std::string WithoutPrlFolder(const std::string& name) {
    const std::string prefix = "prlfile\\";
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
}

bool PrlFolderExists() {
    const auto p = DataPath("prlfile");
    return p && platform::DirExists(*p);
}

std::optional<fs::path> PrlPath(const std::string& name) { return DataPath(name); }

std::optional<fs::path> CurrentFolderPath(const std::string& name) {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (ec) return std::nullopt;
    return platform::ResolveName(cwd, name);
}

// The choice depends on the folder, not on the file: once "prlfile" exists, a list missing from it
// is not looked for in the current folder.
std::optional<fs::path> ListReadPath(const std::string& name) {
    if (PrlFolderExists()) return PrlPath(name);
    return CurrentFolderPath(WithoutPrlFolder(name));
}

// Takes n + 1 bytes whatever the text's length: ShortText("ab", 4) is the byte 2, then "ab" and
// two zero bytes. A longer text is cut to n bytes, and n must not exceed 255 for the length to fit
// its byte.
ByteString ShortText(const ByteString& text, size_t n) {
    const size_t len = std::min(text.size(), n);
    ByteString out(1, static_cast<char>(len));
    out += text.substr(0, len);
    out.append(n - len, '\0');
    return out;
}

ByteString ReadShortText(const ByteString& data, size_t at, size_t n) {
    if (at >= data.size()) return {};
    // The stored length is limited twice, by the size of the field and by the bytes left in the
    // data, so a damaged length byte cannot read past either. The early return above keeps the
    // subtraction for avail from wrapping.
    const size_t len = std::min<size_t>(static_cast<uint8_t>(data[at]), n);
    const size_t avail = data.size() - at - 1;
    return data.substr(at + 1, std::min(len, avail));
}

bool WriteBlockListFile(int32_t id, const std::vector<int32_t>& ids, const std::vector<ByteString>& names) {
    // The shorter of the two lists sets the count, and 0xFFFF is the most the 16-bit count can
    // hold. A record is 4 + 17 = 21 bytes, the step LoadBlockList uses.
    const size_t n = std::min<size_t>({ids.size(), names.size(), 0xFFFF});
    ByteWriter out;
    out.UInt16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        out.Int32(ids[i]);
        out.Bytes(ShortText(names[i], 16));
    }
    return WriteOrLog(PrlPath(BlockListName(id)), out.Buffer(), "block list");
}

bool WriteFriendListFile(int32_t id, const std::vector<ByteString>& tags, const std::vector<ByteString>& names,
                         const std::vector<int32_t>& ids) {
    const size_t n = std::min<size_t>({tags.size(), names.size(), ids.size(), 0xFFFF});
    ByteWriter out;
    out.UInt16(static_cast<uint16_t>(n));
    // A record is 3 + 17 + 4 + 21 = 45 bytes: the tag at 0, the name at 3, the id at 20 and zero
    // bytes from 24 on. LoadFriendList reads by these offsets.
    for (size_t i = 0; i < n; ++i) {
        out.Bytes(ShortText(tags[i], 2));
        out.Bytes(ShortText(names[i], 16));
        out.Int32(ids[i]);
        out.Bytes(ByteString(21, '\0'));
    }
    return WriteOrLog(PrlPath(FriendListName(id)), out.Buffer(), "friend list");
}

void TLix_ForTeststr::LoginFile(uint8_t kind, const ByteString& account, const ByteString& password) {
    (void)account, (void)password;  // never stored: the marker stays empty
    if (kind != 1 && kind != 2) return;
    const auto p = PrlPath(LoginMarkerName());
    // A file that cannot be opened or created (a missing "prlfile" folder) is logged and
    // the caller's action goes on: the marker decides nothing.
    if (!p) {
        LogWarning("login marker: no path");
        return;
    }
    // Kind 1 tests that an existing marker can be read and changes nothing; kind 2 replaces the
    // marker with an empty file. Other kinds have already returned.
    if (kind == 1) {
        if (platform::FileExists(*p) && !platform::ReadWholeFile(*p)) LogWarning("login marker cannot be opened");
        return;
    }
    if (!platform::WriteFileReplacing(*p, "")) LogWarning("login marker cannot be created");
}

// ---- the role file -------------------------------------------------------------------

ByteString Tqo_GameSet::BuildRoleRecord() const {
    // Starts from zero bytes, so positions not set below, such as 134 and 135, are stored as 0.
    // ApplyRoleRecord reads the same offsets and must be kept in step.
    ByteString r(kRoleRecordBytes, '\0');
    auto put = [&r](size_t at, uint8_t v) { r.at(at) = static_cast<char>(v); };
    auto opt = [this](int p) { return Options.at(static_cast<size_t>(p)); };
    put(0, MusicOn ? 1 : 0);
    put(1, opt(0));
    put(2, CurrentChatSelector());
    for (size_t n = 0; n < kChannelPosition.size(); ++n) put(3 + n, opt(kChannelPosition[n]));
    // These bytes are constants that ApplyRoleRecord does not read back.
    for (size_t i = 16; i < 53; ++i) put(i, 1);
    for (int p = 60; p <= 77; ++p) put(static_cast<size_t>(53 + p - 60), opt(p));
    // Stored inverted, as are options 84 to 86 below; ApplyRoleRecord flips them again on loading.
    // An option of 1 is stored as 0.
    put(71, opt(78) ^ 1);
    put(72, opt(79));
    put(73, 1);
    put(74, opt(81));
    put(75, opt(82));
    put(76, 0);
    for (int p = 84; p <= 86; ++p) put(static_cast<size_t>(77 + p - 84), opt(p) ^ 1);
    put(80, 1);
    // ApplyRoleRecord takes option 87 from this byte, so that option loads as 0 from a record
    // built here.
    put(81, 0);
    for (int p = 88; p <= 91; ++p) put(static_cast<size_t>(82 + p - 88), opt(p));
    put(86, opt(83));
    for (size_t i = 87; i < 103; ++i) put(i, 1);
    for (int p = 29; p <= 58; ++p) put(static_cast<size_t>(103 + p - 29), opt(p));
    put(133, static_cast<uint8_t>(CommandPage));
    for (size_t page = 0; page < CommandPages.size(); ++page) {
        for (size_t slot = 0; slot < CommandPages[page].size(); ++slot) {
            // The 16-bit slot value is sign-extended before it is split into four little-endian
            // bytes, so -1 is stored as four bytes of 0xFF and passes the range check on loading.
            const auto v = static_cast<uint32_t>(static_cast<int32_t>(CommandPages[page][slot]));
            // A page takes 32 bytes, eight slots of four. Page index 1, slot index 2 lies at 136 +
            // 32 + 8 = 176. Nine pages fit before the colours at 424.
            const size_t at = 136 + 32 * page + 4 * slot;
            for (size_t b = 0; b < 4; ++b) r.at(at + b) = static_cast<char>((v >> (8 * b)) & 0xFF);
        }
    }
    for (size_t i = 0; i < ChannelColours.size(); ++i) {
        r.at(424 + 2 * i) = static_cast<char>(ChannelColours[i] & 0xFF);
        r.at(425 + 2 * i) = static_cast<char>(ChannelColours[i] >> 8);
    }
    for (size_t i = 0; i < 7; ++i) put(484 + i, static_cast<uint8_t>(i + 1));
    put(491, 0);
    return r;
}

// Accepts data longer than the record, since LoadFromFile passes the whole file. Music, sound and
// options are changed before the command pages are checked, so a false result or an error can
// leave them partly set; LoadFromFile then calls SetDefaults.
bool Tqo_GameSet::ApplyRoleRecord(const ByteString& rec) {
    if (rec.size() < static_cast<size_t>(kRoleRecordBytes)) return false;
    auto b = [&rec](size_t at) { return static_cast<uint8_t>(rec.at(at)); };
    auto set = [this](int p, uint8_t v) { Options.at(static_cast<size_t>(p)) = v; };
    SetMusic(b(0) != 0);
    SetSound(b(1) != 0);
    // A channel byte feeds two options: number n itself and the position kChannelPosition gives
    // for it. BuildRoleRecord reads the value back from the latter.
    for (int n = 1; n <= 13; ++n) {
        set(n, b(static_cast<size_t>(2 + n)));
        set(kChannelPosition[static_cast<size_t>(n - 1)], b(static_cast<size_t>(2 + n)));
    }
    for (int p = 29; p <= 58; ++p) set(p, b(static_cast<size_t>(103 + p - 29)));
    for (int p = 60; p <= 77; ++p) set(p, b(static_cast<size_t>(53 + p - 60)));
    set(78, b(71) ^ 1);
    set(79, b(72));
    set(81, b(74));
    set(82, b(75));
    for (int p = 84; p <= 86; ++p) set(p, b(static_cast<size_t>(77 + p - 84)) ^ 1);
    set(87, b(81));
    for (int p = 88; p <= 91; ++p) set(p, b(static_cast<size_t>(82 + p - 88)));
    set(83, b(86));
    set(80, StageCtrl() && !StageCtrl()->ResumeAccount.empty() ? 1 : 0);

    const uint8_t page = b(133);
    // The pages are read into a local copy and stored after both the slots and the page number
    // have passed, so a refused record leaves the current pages untouched.
    std::array<std::array<int16_t, kSlotsPerPage>, kPageCount> pages{};
    for (size_t p = 0; p < pages.size(); ++p) {
        for (size_t s = 0; s < pages[p].size(); ++s) {
            const int32_t v = Le32(rec, 136 + 32 * p + 4 * s);
            // A slot is kept in 16 bits: 32767 is accepted, while 40000 refuses the record, as
            // narrowing it would give a different value.
            if (v < INT16_MIN || v > INT16_MAX) return false;
            pages[p][s] = static_cast<int16_t>(v);
        }
    }
    // Page numbers start at 1, so a zero byte is refused as well.
    if (page < 1 || page > kPageCount) return false;
    CommandPage = page;
    CommandPages = pages;
    PutCommandSlots(page);

    // With connection resume on, the saved chat selector is passed over and selector 0 is set.
    const bool resumeOn = ConnectionResumeSwitch();
    if (resumeOn) {
        SetChatSelector(0, qc::ChatSelectorCaption(0));
    } else {
        SetChatSelector(b(2), qc::ChatSelectorCaption(b(2)));
    }
    for (size_t i = 0; i < ChannelColours.size(); ++i) ChannelColours[i] = Le16(rec, 424 + 2 * i);
    // Entry 8 may not stay 0 and gets this colour in its place; the other entries are taken as
    // stored.
    if (ChannelColours[8] == 0) ChannelColours[8] = 0xF816;
    return true;
}

void Tqo_GameSet::LoadBlockList() {
    const auto recordPath = ListReadPath(BlockListName(RoleId));
    // The binary file wins whenever it exists. Even if it is damaged, the text form is not tried;
    // that one serves when there is no binary file.
    if (recordPath && platform::FileExists(*recordPath)) {
        const auto data = ReadIfExists(recordPath);
        if (!data) return;
        if (data->size() < 2) {
            WarnDataFault(BlockListName(RoleId), std::to_string(data->size()) + " bytes, no count");
            return;
        }
        const size_t count = Le16(*data, 0);
        for (size_t i = 0; i < count; ++i) {
            const size_t at = 2 + 21 * i;
            // Complete entries before the break are kept. With a count of 3 in a file of 50 bytes,
            // the first two end at 23 and 44, the third would need 65, and so two ids are loaded.
            if (at + 21 > data->size()) {
                WarnDataFault(BlockListName(RoleId), "shorter than its count");
                break;
            }
            BlockIds.push_back(IntToStr(Le32(*data, at)));
        }
        return;
    }
    try {
        const auto text = ReadIfExists(ListReadPath(BlockListTextName(RoleId)));
        if (!text) return;
        for (const auto& line : SplitLines(*text)) {
            // The id is the part before the first '*', so "123*name" gives "123". Lines without a
            // '*' are skipped.
            const auto star = line.find('*');
            if (line.empty() || star == ByteString::npos) continue;
            BlockIds.push_back(line.substr(0, star));
        }
    } catch (const std::exception& e) {
        LogWarning(std::string("block list text: ") + e.what());
    }
}

void Tqo_GameSet::LoadFriendList() {
    // Names are looked up as stored in the file; the text filter is applied afterwards, to the
    // name that is kept for display.
    auto lookUp = [this](const ByteString& name) -> std::optional<int32_t> {
        return Context().World().PlayerIdOfName(name);
    };
    auto filter = [](const ByteString& name) { return Context().GameStage().FilterShownText(name); };
    const auto recordPath = ListReadPath(FriendListName(RoleId));
    if (recordPath && platform::FileExists(*recordPath)) {
        const auto data = ReadIfExists(recordPath);
        if (!data) return;
        if (data->size() < 2) {
            WarnDataFault(FriendListName(RoleId), std::to_string(data->size()) + " bytes, no count");
            return;
        }
        const size_t count = Le16(*data, 0);
        for (size_t i = 0; i < count; ++i) {
            const size_t at = 2 + 45 * i;
            if (at + 45 > data->size()) {
                WarnDataFault(FriendListName(RoleId), "shorter than its count");
                break;
            }
            const ByteString tag = ReadShortText(*data, at, 2);
            // A name whose length byte says more than its 16 bytes is damaged: skipped.
            if (static_cast<uint8_t>((*data)[at + 3]) > 16) continue;
            const ByteString name = ReadShortText(*data, at + 3, 16);
            const int32_t id = Le32(*data, at + 20);
            if (Trim(name).empty()) continue;
            const auto found = lookUp(name);
            // An entry is kept when its name is not found or belongs to an id above 300. The id
            // stored in the file is used, not the one found. Tag, name and id are added together,
            // because the three lists are matched by index.
            if (!found || *found > 300) {
                FriendTags.push_back(tag);
                FriendNames.push_back(filter(name));
                FriendIds.push_back(IntToStr(id));
            }
        }
        return;
    }
    const auto text = ReadIfExists(ListReadPath(FriendListTextName(RoleId)));
    if (!text) return;
    for (const auto& raw : SplitLines(*text)) {
        const ByteString name = Trim(raw);
        if (name.empty() || name.size() > 16) continue;
        const auto found = lookUp(name);
        if (found && *found <= 300) continue;
        FriendTags.push_back("__");
        FriendNames.push_back(name);
        // The text form carries no ids, so the id comes from the lookup, or is "0" when the name
        // is not found.
        FriendIds.push_back(found ? IntToStr(*found) : ByteString("0"));
    }
}

void Tqo_GameSet::LoadKillLog(const fs::path& p, std::vector<ByteString>& list) {
    const auto data = ReadIfExists(p);
    if (!data) return;
    if (data->size() < 2) throw ReadError("kill log " + p.filename().string() + " damaged: no count");
    const size_t count = Le16(*data, 0);
    if (data->size() < 2 + 256 * count)
        throw ReadError("kill log " + p.filename().string() + " damaged: shorter than its count");
    // The file holds the newest entry first, so it is read backwards to restore the oldest-first
    // order of the list. The size check above covers all the 256-byte records.
    for (size_t i = count; i-- > 0;) list.push_back(ReadShortText(*data, 2 + 256 * i, 255));
}

void Tqo_GameSet::SaveKillLog(const fs::path& p, const std::vector<ByteString>& list) {
    if (list.empty()) {
        // An empty log leaves no file behind.
        RemoveIfPresent(p);
        return;
    }
    const size_t n = std::min<size_t>(list.size(), 50);
    ByteWriter out;
    out.UInt16(static_cast<uint16_t>(n));
    // Writes from the end of the list, so the newest 50 entries survive: of 60 entries, indices 59
    // down to 10 are written.
    for (size_t i = 0; i < n; ++i) out.Bytes(ShortText(list[list.size() - 1 - i], 255));
    WriteOrLog(p, out.Buffer(), "kill log");
}

void Tqo_GameSet::LoadFromFile(const fs::path& roleFile) {
    // The lists are filled from the files, not added to what an earlier entry into the
    // game stage of this run already loaded.
    BlockIds.clear();
    FriendNames.clear();
    FriendTags.clear();
    FriendIds.clear();
    DeathLog.clear();
    KillerLog.clear();
    LoadBlockList();
    LoadFriendList();

    if (platform::FileExists(roleFile)) {
        const auto bytes = platform::ReadWholeFile(roleFile);
        // A failed read gives size 0 and is refused below. Accepted sizes are exactly the record,
        // exactly 692 bytes, or at least kRoleFileBytes.
        const size_t size = bytes ? bytes->size() : 0;
        // The record, then the keep switches A-D and E-H each only when the file goes on;
        // a file that ends inside a block is a read failure.
        const bool sizeOk = bytes && size >= static_cast<size_t>(kRoleRecordBytes) &&
                            (size == static_cast<size_t>(kRoleRecordBytes) || size >= 692u) &&
                            (size <= 692u || size >= static_cast<size_t>(kRoleFileBytes));
        if (!sizeOk) {
            // Settings unchanged and nothing sent.
            LogWarning("role file cannot be read: " + roleFile.string());
        } else {
            const ByteString data(*bytes);
            // The keep switches are taken over before the record is checked and stay even if it is
            // refused. The literal 692 must remain equal to kRoleRecordBytes + 200, where the
            // second block begins.
            if (size >= 692u) std::memcpy(KeepSwitches.data(), data.data() + kRoleRecordBytes, 200);
            if (size >= static_cast<size_t>(kRoleFileBytes)) std::memcpy(KeepSwitches.data() + 200, data.data() + 692, 400);
            bool applied = false;
            try {
                applied = ApplyRoleRecord(data);
            } catch (const std::exception& e) {
                LogWarning(std::string("role file: ") + e.what());
            }
            // Reached both for a refused record and for an error while reading it. The defaults
            // must be in place before the options are sent.
            if (!applied) SetDefaults();
            SendOptions();
            BuildUsableItemList();
        }
    } else {
        SetDefaults();
        SendOptions();
    }

    try {
        TextList.clear();
        if (const auto text = ReadIfExists(ListReadPath(TextListName(RoleId)))) TextList = SplitLines(*text);
    } catch (const std::exception& e) {
        LogWarning(std::string("text list: ") + e.what());
    }
    // Option 80 is settled by now, whichever branch above ran, so the stage gets the value in
    // force.
    Context().GameStage().SetAutoResume(Options[80] != 0);

    // Kill logs, music choice and control-bar layout: an error ends the load here.
    try {
        if (const auto p = PrlPath(DeathLogName(RoleId))) LoadKillLog(*p, DeathLog);
        if (const auto p = PrlPath(KillerLogName(RoleId))) LoadKillLog(*p, KillerLog);
        // One byte for the switch, then a short text of up to 20 bytes. Two bytes are the least
        // that hold the switch and the length.
        if (const auto music = ReadIfExists(PrlPath(MusicChoiceName(RoleId)))) {
            if (music->size() < 2) throw ReadError("music choice " + MusicChoiceName(RoleId) + " damaged: too short");
            CustomMusicOn = static_cast<uint8_t>((*music)[0]);
            CustomMusicName = ReadShortText(*music, 1, 20);
        }
        if (const auto layout = ReadIfExists(PrlPath(ControlBarLayoutName(RoleId)))) {
            if (layout->size() < 4)
                throw ReadError("control-bar layout " + ControlBarLayoutName(RoleId) + " damaged: too short");
            for (size_t i = 0; i < 4; ++i) LayoutBytes[i] = static_cast<uint8_t>((*layout)[i]);
            Context().ControlBar().ApplyLayout(LayoutBytes);
            // The system bar animates into the stored state from now on.
            Context().Windows().RestoreSysBarSlide(LayoutBytes[2]);
        }
    } catch (const std::exception& e) {
        LogWarning(std::string("role side files: ") + e.what());
    }
}

void Tqo_GameSet::SaveToFile(const fs::path& roleFile) {
    RemoveIfPresent(PrlPath(Padded("prlfile\\qv", 10, RoleId, ".btf")));
    RemoveIfPresent(PrlPath(Padded("prlfile\\vk1", 10, RoleId, ".prl")));

    ByteString data = BuildRoleRecord();
    // The switches follow the record directly, which is the layout LoadFromFile expects. A failed
    // write is logged and the remaining files are still written.
    data.append(reinterpret_cast<const char*>(KeepSwitches.data()), KeepSwitches.size());
    // Written beside and then renamed over the old file: a crash or a full disk during
    // the save keeps the previous settings.
    WriteOrLog(roleFile, data, "role file");

    try {
        // Removes the copy that ListReadPath would pick when there is no "prlfile" folder; the
        // list is then written inside that folder.
        RemoveIfPresent(CurrentFolderPath(WithoutPrlFolder(TextListName(RoleId))));
        ByteString text;
        for (const auto& line : TextList) text += line + "\r\n";
        WriteOrLog(PrlPath(TextListName(RoleId)), text, "text list");
    } catch (const std::exception& e) {
        LogWarning(std::string("text list: ") + e.what());
    }
    if (const auto p = PrlPath(DeathLogName(RoleId))) SaveKillLog(*p, DeathLog);
    if (const auto p = PrlPath(KillerLogName(RoleId))) SaveKillLog(*p, KillerLog);

    ByteString music(1, static_cast<char>(CustomMusicOn));
    music += ShortText(CustomMusicName, 20);
    WriteOrLog(PrlPath(MusicChoiceName(RoleId)), music, "music choice");

    // Without a layout from the control bar, the bytes last loaded are written again. Byte 2 is
    // replaced by the system bar's state when there is one, and LoadFromFile gives that byte to
    // RestoreSysBarSlide.
    std::array<uint8_t, 4> layout = Context().ControlBar().Layout().value_or(LayoutBytes);
    // The system bar's state is the first button's slide-out flag.
    if (const std::optional<uint8_t> slideOut = Context().Windows().SysBarSlideOut()) layout[2] = *slideOut;
    WriteOrLog(PrlPath(ControlBarLayoutName(RoleId)), ByteString(layout.begin(), layout.end()), "control-bar layout");
}

}  // namespace qc
