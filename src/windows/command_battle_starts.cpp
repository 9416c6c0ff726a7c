#include "windows/command_battle_starts.h"

#include <fstream>

#include "base/byte_io.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/tables/item_table.h"
#include "net/out_codes_147_148.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "windows/command_panel_fields.h"
#include "windows/command_target_picks.h"

namespace qc {
namespace {

constexpr const char* kHistoryFile = "prlfile\\LookUpItem.txt";

void LookUpNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void SendLookUp(uint16_t itemId) {
    ByteWriter w;
    w.UInt16(itemId);
    if (MsgSender() != nullptr) SendCommonRequest(*MsgSender(), 17, 0, w.Take(), 0);
}

ByteString Trimmed(const ByteString& text) {
    size_t a = 0, b = text.size();
    while (a < b && static_cast<unsigned char>(text[a]) <= 32) ++a;
    while (b > a && static_cast<unsigned char>(text[b - 1]) <= 32) --b;
    return text.substr(a, b - a);
}

bool SameIgnoringCase(const ByteString& a, const ByteString& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        const auto lx = x >= 'A' && x <= 'Z' ? x + 32 : x, ly = y >= 'A' && y <= 'Z' ? y + 32 : y;
        if (lx != ly) return false;
    }
    return true;
}

bool Untradable(uint8_t tradeClass) {
    return tradeClass == 4 || tradeClass == 5 || tradeClass == 8 || tradeClass == 9 || tradeClass == 12;
}

}  // namespace

int32_t FindItemIndexByName(const ByteString& text) {
    const int32_t count = ItemCount();
    for (int32_t i = 0; i <= count && i < kItemTableSize; ++i)
        if (ByteString(ItemTable()[static_cast<size_t>(i)].Name.Str()) == text) return i;
    return -1;
}

std::vector<ByteString> ReadItemLookUps() {
    std::vector<ByteString> lines;
    const auto path = ClientPath(kHistoryFile);
    const auto bytes = path ? platform::ReadWholeFile(*path) : std::nullopt;
    if (!bytes) return lines;
    size_t at = 0;
    while (at < bytes->size()) {
        size_t end = bytes->find('\n', at);
        if (end == std::string::npos) end = bytes->size();
        ByteString line = bytes->substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(CutToBytes(line, kLookUpLineBytes));
        at = end + 1;
    }
    return lines;
}

void SaveItemLookUp(const ByteString& name) {
    const std::vector<ByteString> kept = ReadItemLookUps();
    for (const ByteString& line : kept)
        if (SameIgnoringCase(line, name)) return;
    const auto path = ClientPath(kHistoryFile);
    if (!path) return;
    std::error_code ec;
    std::filesystem::create_directories(path->parent_path(), ec);
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    out << name << "\r\n";
    for (const ByteString& line : kept) out << line << "\r\n";
}

void ItemLookUpAnswer(bool confirmed, const ByteString& text) {
    if (!confirmed || text.empty()) return;
    if (Trimmed(text) == "0") return SendLookUp(0);
    const int32_t index = FindItemIndexByName(text);
    if (index < 0) return LookUpNote("无此物品");
    const ItemRd& record = ItemTable()[static_cast<size_t>(index)];
    if (Untradable(record.TradeClass)) return LookUpNote("所查询的物品是不可拍卖的");
    CommandPanel().LookUpName = text;
    SendLookUp(record.Id);
    SaveItemLookUp(text);
}

}  // namespace qc
