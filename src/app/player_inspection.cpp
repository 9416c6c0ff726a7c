/*
 * Turns one fixed-size binary player record into two lists of text lines, one for the attribute
 * view and one for the monitor file. The message handler hands the record to InspectPlayer, which
 * replaces the shared view, shows it and then, with the monitor on, builds and writes the file's
 * lines. Both lists draw on the same builders of label and value pairs, so a changed label or
 * offset there changes both outputs. The numeric readers do not check bounds, so InspectionLines
 * and MonitorLines refuse a short record before reading.
 */
#include "app/player_inspection.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/gm_monitor.h"
#include "engine/archive/data_root.h"
#include "engine/tables/item_table.h"
#include "engine/util/locale_flag.h"
#include "features/events/gm_views.h"
#include "net/msg_registry.h"
#include "platform/files.h"
#include "windows/growth_window_links.h"

namespace qc {
namespace {

struct AppInspectionInstances {
    InspectionView View;
};

// Offsets count from the start of the record, after the sub-code. Entry i of a table starts at its
// first offset plus i times the stride, so item entry 2 starts at 645 + 2 * 5 = 655.
constexpr size_t kItemEntries = 400, kItemsAt = 645, kItemStride = 5;
constexpr size_t kLifeEntriesAt = 3712, kLifeEntries = 16;
constexpr size_t kArtBlock1At = 368, kArtBlock1 = 16, kArtBlock2At = 4647, kArtBlock2 = 34, kArtStride = 9;
constexpr size_t kBasicSkillsAt = 263, kBasicSkillStride = 6;
constexpr size_t kLifeLevelsAt = 511, kLifeLevelStride = 5;
constexpr size_t kNameLineMost = 25;

constexpr std::array<const char*, 7> kAttributeLabels{"臂力", "胆识", "悟性", "福缘", "定力", "机敏", "根骨"};
constexpr std::array<const char*, 15> kBasicSkillLabels{
    "基本刀法等级", "基本枪法等级", "基本剑法等级", "基本鞭法等级", "基本棍法等级", "基本内功等级", "基本刺术等级", "基本轻功等级",
    "基本毒术等级", "基本医术等级", "基本阵法等级", "搏击格斗等级", "闪躲纵跃等级", "拆招卸力等级", "基本暗器等级"};
constexpr std::array<const char*, 11> kLifeLevelLabels{"伐木等级", "木匠等级", "织布等级", "裁缝等级", "猎人等级", "采矿等级",
                                                       "打铁等级", "铸剑等级", "农夫等级", "捕鱼等级", "厨师等级"};
constexpr std::array<const char*, 9> kFullWidthDigits{"１", "２", "３", "４", "５", "６", "７", "８", "９"};

// The record's fields by offset (the record has been checked to be whole).
class InspectionRecord {
public:
    // Keeps a reference and copies nothing, so the record must outlive this reader; a temporary
    // passed here would dangle after the declaration.
    explicit InspectionRecord(const ByteString& r) : r_(r) {}
    uint8_t U8(size_t at) const { return static_cast<uint8_t>(r_[at]); }
    uint16_t U16(size_t at) const { return LoadLE16(r_.data() + at); }
    int32_t I32(size_t at) const { return static_cast<int32_t>(LoadLE32(r_.data() + at)); }
    uint32_t U32(size_t at) const { return LoadLE32(r_.data() + at); }
    // The eight bytes are assembled as an integer and then copied into the double, which avoids
    // the alignment and aliasing trouble of a pointer cast.
    double Date(size_t at) const {
        const uint64_t bits = LoadLE64(r_.data() + at);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // The name: a length byte at 4 and its bytes, within the field that ends at 37.
    ByteString Name() const { return r_.substr(5, std::min<size_t>(U8(4), 33)); }

private:
    const ByteString& r_;
};

// The whole characters of `text` that fit in `most` bytes (a GBK pair is never split).
ByteString CutGbk(const ByteString& text, size_t most) {
    // Walks by whole characters and stops before the first one that would pass the limit. With a
    // limit of 25, a two-byte character starting at byte 24 is left out and 24 bytes remain. A
    // lead byte with nothing after it counts as one byte, so the walk stays inside the text.
    size_t at = 0;
    while (at < text.size()) {
        const size_t width = static_cast<uint8_t>(text[at]) >= 0x81 && at + 1 < text.size() ? 2 : 1;
        if (at + width > most) break;
        at += width;
    }
    return text.substr(0, at);
}

// Id 0 and an id whose lookup raises a GameError both give an empty name, so one unknown item does
// not stop the rest of the list.
ByteString InspectionItemName(uint16_t id) {
    if (id == 0) return {};
    try {
        return ToDisplayText(ItemRecordOfId(id).Name.Str());
    } catch (const GameError&) {
        return {};
    }
}

// One labelled value: the label, the colon of the view (":") or the file ("："), the value.
struct LabelValue {
    ByteString label;
    int64_t value;
};

// The values both the view and the monitor file list, from the name's successor on to the
// eleven life-skill levels (without the pregnancy time, which only the view shows).
std::vector<LabelValue> MainValues(const InspectionRecord& f) {
    // The online time is widened to 64 bits before the multiplication, because a large 32-bit
    // count times 900 would overflow. The product is divided last: a stored 4 gives 4 * 900 / 12 =
    // 300.
    std::vector<LabelValue> v{
        {"玩家ID", f.I32(0)},
        {"所在场景编号", f.I32(38)},
        {"玩家 X 座标", f.I32(42)},
        {"玩家 Y 座标", f.I32(46)},
        {"实战经验", f.U32(92)},
        {"累计上线时间", int64_t{f.U32(187)} * 15 * 60 / 12},
    };
    for (size_t i = 0; i < kAttributeLabels.size(); ++i) v.push_back({kAttributeLabels[i], f.U8(74 + i)});
    const LabelValue rest[] = {{"学习点数", f.U16(82)},  {"负重", f.U16(116)},        {"最大负重", f.U16(121)},
                               {"饮水", f.U8(123)},      {"煞气", f.I32(124)},        {"PK值", f.U8(128)},
                               {"悬赏累积金额", f.I32(133)}, {"钱", f.I32(137)},         {"名声", f.U32(141)},
                               {"性别", f.U8(195)},      {"门派", f.U16(196)},        {"师承", f.I32(198)},
                               {"江湖历练", f.U32(206)}};
    v.insert(v.end(), std::begin(rest), std::end(rest));
    return v;
}

std::vector<LabelValue> LevelValues(const InspectionRecord& f) {
    std::vector<LabelValue> v{{"读书识字等级", f.U16(353)}, {"交易之道等级", f.U16(359)}, {"门派技能等级", f.U8(216)}};
    for (size_t i = 0; i < kLifeLevelLabels.size(); ++i)
        v.push_back({kLifeLevelLabels[i], f.U8(kLifeLevelsAt + i * kLifeLevelStride)});
    return v;
}

std::vector<LabelValue> BasicSkillValues(const InspectionRecord& f) {
    std::vector<LabelValue> v;
    // The place of a label in its array selects the bytes it shows: the third label reads offset
    // 263 + 2 * 6 = 275. Reordering the labels would pair them with other values.
    for (size_t i = 0; i < kBasicSkillLabels.size(); ++i)
        v.push_back({kBasicSkillLabels[i], f.U16(kBasicSkillsAt + i * kBasicSkillStride)});
    return v;
}

std::vector<LabelValue> PrisonValues(const InspectionRecord& f) {
    return {{"要去监狱前的场景", f.U16(4446)},
            {"要去监狱前的x值", f.I32(4448)},
            {"要去监狱前的y值", f.I32(4452)},
            {"要去监狱前的队长", f.I32(4456)}};
}

void AddValues(std::vector<ByteString>& lines, const std::vector<LabelValue>& values, const char* colon) {
    for (const LabelValue& v : values) lines.push_back(v.label + colon + std::to_string(v.value));
}

// The item names of one record's lines by id: each distinct id is looked up and mapped
// for display once, however many entries hold it.
using ItemNames = std::unordered_map<uint16_t, ByteString>;

// The name is looked up when try_emplace reports a new id; later entries with that id reuse it. An
// empty entry still gives a line, for example ":0   保存度:0" when its fifth byte is 0.
ByteString ItemLine(const InspectionRecord& f, size_t entry, ItemNames& names) {
    const size_t at = kItemsAt + entry * kItemStride;
    const uint16_t id = f.U16(at);
    auto [it, added] = names.try_emplace(id);
    if (added) it->second = InspectionItemName(id);
    return it->second + ":" + std::to_string(id) + "   保存度:" + std::to_string(f.U8(at + 4));
}

// Counts the entries with a nonzero id over the whole table. The view adds this number to its line
// count, and the monitor file uses it as the number of entries to list from the front.
size_t HeldItemEntries(const InspectionRecord& f) {
    size_t n = 0;
    for (size_t i = 0; i < kItemEntries; ++i) n += f.U16(kItemsAt + i * kItemStride) != 0;
    return n;
}

void HandlePlayerInspection(ClientContext&, PayloadReader& r) {
    // The sub-code must be consumed first, or every offset in the record would be off by one.
    r.Byte();  // the sub-code
    const ByteString record = r.Bytes(kInspectionRecordSize);
    const GmMonitor& monitor = GameMasterMonitor();
    InspectPlayer(record, monitor.On, monitor.Minutes);
}

}  // namespace

InspectionView& PlayerInspectionView() { return Instance<AppInspectionInstances>().View; }

// Builds the lines in display order and counts the optional ones alongside, since LineCount is
// computed from a fixed part plus those and not from the size of Lines.
InspectionView InspectionLines(const ByteString& record) {
    if (record.size() < kInspectionRecordSize) throw RangeError();
    const InspectionRecord f(record);
    InspectionView view;
    std::vector<ByteString>& lines = view.Lines;
    int32_t optional = 0;
    lines.push_back(CutGbk("玩家姓名:" + f.Name(), kNameLineMost));
    AddValues(lines, MainValues(f), ":");
    // A stored date of 0 means there is no line to show, so the optional count stays as it is.
    if (const double pregnancy = f.Date(3840); pregnancy != 0) {
        lines.push_back("可怀孕时间:" + DateTimeToDisplayText(pregnancy));
        ++optional;
    }
    AddValues(lines, LevelValues(f), ":");
    for (size_t i = 0; i < kLifeEntries; ++i) {
        const size_t at = kLifeEntriesAt + i * 8;
        const ByteString line = FormatLifeSkillLine(f.U8(at), f.U8(at + 1), f.U16(at + 2), f.I32(at + 4));
        // A life-skill entry that formats to nothing adds neither a line nor a count; the two must
        // stay in step.
        if (line.empty()) continue;
        lines.push_back(line);
        ++optional;
    }
    AddValues(lines, BasicSkillValues(f), ":");
    AddValues(lines, PrisonValues(f), ":");
    lines.push_back("----- 武功 -----");
    int32_t arts = 0;
    for (const auto& [first, count] : {std::pair{kArtBlock1At, kArtBlock1}, std::pair{kArtBlock2At, kArtBlock2}}) {
        for (size_t i = 0; i < count; ++i) {
            const size_t at = first + i * kArtStride;
            // Within a nine-byte art entry the level is at offset 0 and the id at offset 6. Empty
            // entries are skipped without using up a number, so used entries 1 and 3 are shown as
            // arts 1 and 2, and the numbering runs on into the second block.
            const uint16_t id = f.U16(at + 6);
            if (id == 0) continue;
            const std::string k = std::to_string(++arts);
            lines.push_back("特殊武功" + k + ":" + std::to_string(id) + " " + Context().Windows().MartialArtName(id));
            lines.push_back("特殊武功" + k + "等级:" + std::to_string(f.U16(at)));
        }
    }
    // Each special art adds two lines (its name and its level), and both count: counting
    // one per art would leave the last held items below the view's end.
    optional += 2 * arts;
    lines.push_back("=== 拥有武功数量累计:" + std::to_string(arts));
    lines.push_back("----- 物品 -----");
    ItemNames names;
    for (size_t i = 0; i < kItemEntries; ++i) lines.push_back(ItemLine(f, i, names));
    // Lines holds all 400 item entries, but the count grows only by the held ones. With a
    // pregnancy date, two life-skill lines, three arts and ten held items, optional is 1 + 2 + 6 =
    // 9 and the count is 64 + 9 + 10 = 83.
    view.LineCount = 64 + optional + static_cast<int32_t>(HeldItemEntries(f));
    return view;
}

// Unlike the view, the file gets the uncut name, no pregnancy or life-skill entry lines, and the
// arts of the first block alone.
std::vector<ByteString> MonitorLines(const ByteString& record, const platform::LocalDateTime& now) {
    if (record.size() < kInspectionRecordSize) throw RangeError();
    const InspectionRecord f(record);
    auto n = [](int v) { return std::to_string(v); };
    std::vector<ByteString> lines{"今天是" + n(now.year) + "年" + n(now.month) + "月" + n(now.day) + "日现在是" + n(now.hour) +
                                      "时" + n(now.minute) + "分" + n(now.second) + "." + n(now.millisecond) + "秒",
                                  "⌒⌒⌒⌒⌒⌒⌒⌒⌒⌒⌒⌒⌒⌒⌒⌒⌒⌒⌒",
                                  "玩家姓名：" + f.Name()};
    for (const LabelValue& v : MainValues(f)) {
        // Two labels read differently in the file.
        const char* colon = v.label == "机敏" ? ": " : v.label == "钱" ? "_" : "：";
        lines.push_back(v.label + colon + std::to_string(v.value));
    }
    AddValues(lines, LevelValues(f), "：");
    AddValues(lines, BasicSkillValues(f), "：");
    for (size_t i = 0; i < kArtBlock1; ++i) {
        const size_t at = kArtBlock1At + i * kArtStride;
        // Arts are numbered by slot here, empty slots included. Slots 1 to 9 use full-width digits
        // and slots 10 to 16 plain ones.
        const ByteString k = i < kFullWidthDigits.size() ? ByteString(kFullWidthDigits[i]) : std::to_string(i + 1);
        lines.push_back("特殊武功" + k + "：" + std::to_string(f.U16(at + 6)));
        lines.push_back("特殊武功" + k + "等级：" + std::to_string(f.U16(at)));
    }
    AddValues(lines, PrisonValues(f), "：");
    lines.push_back("----- 物品 -----");
    const size_t held = HeldItemEntries(f);
    ItemNames names;
    for (size_t i = 0; i < held; ++i) lines.push_back(ItemLine(f, i, names));
    // Two lines holding a full-width space set this record apart from the next one appended to the
    // file.
    lines.push_back("　");
    lines.push_back("　");
    return lines;
}

bool WriteMonitorFile(const std::filesystem::path& file, const std::vector<ByteString>& lines, int32_t intervalMinutes) {
    // The file holds a player's whole record: only its owner may read it. An interval of
    // 0 empties it.
    ByteString text;
    if (intervalMinutes != 0)
        for (const ByteString& line : lines) text += line + "\r\n";
    // The last argument follows the same test as the text: a nonzero interval adds the lines to
    // the file, while 0 writes an empty text in place of its content.
    return platform::WriteOwnerOnlyFile(file, text, intervalMinutes != 0);
}

void InspectPlayer(const ByteString& record, bool monitorOn, int32_t intervalMinutes) {
    // The new view is built completely before it is assigned, so a record that is too short raises
    // an error and leaves the previous view in place. Showing it comes before the file work, so
    // trouble with the file cannot keep the view from appearing.
    PlayerInspectionView() = InspectionLines(record);
    GrowthWindowSlot().Get().ShowPlayerInspection(PlayerInspectionView().Lines, PlayerInspectionView().LineCount);
    if (!monitorOn) return;
    const auto file = DataPath("UVO_GM_monitor.txt");
    // A path that cannot be formed raises an error, while a failed write further down is merely
    // logged.
    if (!file) throw ReadError("cannot place UVO_GM_monitor.txt");
    const platform::LocalDateTime now = platform::CurrentClock().LocalNow();
    if (!WriteMonitorFile(*file, MonitorLines(record, now), intervalMinutes))
        LogWarning("the game-master monitor file could not be written");
}

void RegisterPlayerInspectionHandlers(MessageRegistry& m) {
    // The expected payload is the sub-code byte and the record: 1 + 5678 = 5679 bytes.
    m.Register(172, 1, 1, "Tqo_StageCtrl.HandlePlayerInspection", HandlePlayerInspection, RecordShape{1 + kInspectionRecordSize});
}

}  // namespace qc
