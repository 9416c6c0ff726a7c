/*
 * Builds the demo's card-set data: item records, window pictures and two binary files. The Append
 * functions only add to lists the caller writes out later, while WriteDemoCardFiles writes its
 * files itself. Item ids tie them together: the sets name the ids that AppendCardItems gives its
 * cards, so both places must change together.
 */
#include "demo_cards.h"

#include <cstdint>
#include <utility>

#include "platform/files.h"
#include "support/item_table_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {
namespace {

// One length byte, then the text padded with zeros: "2" with capacity 10 gives 11 bytes. The text
// must fit, because resize would cut it but leave the length byte unchanged.
std::string DemoCardCell(const std::string& text, size_t capacity) {
    std::string cell(1, static_cast<char>(text.size()));
    cell += text;
    cell.resize(1 + capacity, '\0');
    return cell;
}

// Numbers are stored as decimal text. The record has a fixed 407 bytes: a set of three cards still
// fills 14 card cells, the last 11 with "0", and cards past the fourteenth are dropped.
std::string DemoCardSet(int id, const std::string& name, const std::vector<int>& cards, int money,
                        const std::string& description) {
    std::string r = DemoCardCell(std::to_string(id), 5) + DemoCardCell(name, 20);
    for (size_t j = 0; j < 14; ++j) r += DemoCardCell(std::to_string(j < cards.size() ? cards[j] : 0), 10);
    r += DemoCardCell("11001", 10) + DemoCardCell("2", 10) + DemoCardCell("0", 10) + DemoCardCell("0", 10);
    r += DemoCardCell(std::to_string(money), 10) + std::string(10, '\0') + DemoCardCell(description, 160);
    return r;
}

std::string DemoLe16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

// Buttons carry two frames side by side (up, pressed).
std::string DemoCardMenu(int w, int h, uint16_t colour, int frames) {
    return test::RawPicture12(w * frames, h, std::vector<uint16_t>(static_cast<size_t>(w) * frames * h, colour));
}

}  // namespace

void AppendCardItems(std::vector<ItemRd>& items) {
    const std::pair<uint16_t, const char*> cards[] = {{16101, "青龙卡"}, {16102, "白虎卡"}, {16103, "朱雀卡"}};
    for (const auto& [id, name] : cards) {
        ItemRd r = test::MakeItem(id, name);
        r.Kind = 44;
        r.Weight = 1;
        items.push_back(r);
    }
}

void AppendCardMenuPictures(std::vector<test::ArchiveEntry>& menu) {
    const struct {
        const char* name;
        int w, h;
        uint16_t colour;
    } pictures[] = {
        {"Card_BG", 700, 500, 0x2104}, {"Card_Br1", 680, 60, 0x4208},  {"Card_F1", 288, 30, 0x3186},
        {"Card_F2", 310, 30, 0x3186},  {"Card_F3", 310, 30, 0x3186},   {"Card_br3", 20, 90, 0x528A},
        {"Box001", 42, 42, 0x630C},    {"Card_R1", 42, 42, 0x07E0},    {"Card_R2", 42, 42, 0x8410},
        {"Card_ic1", 36, 36, 0xFE60},  {"Card_Tk", 16, 16, 0x07E0},    {"Card_R3", 30, 30, 0xF800},
        {"Card_Br2", 248, 34, 0x18C3}, {"Card_b1", 34, 34, 0xA514},    {"Card_b3", 114, 35, 0x4A69},
        {"Card_b4", 114, 35, 0x4A69},  {"Card_b5", 126, 35, 0x4A69},   {"scr077", 27, 28, 0xA514},
        {"scr078", 27, 29, 0xA514},    {"scr079", 27, 300, 0x2945},
    };
    for (const auto& p : pictures) {
        const std::string name = p.name;
        // The prefix match is case-sensitive, so "Card_BG" keeps one frame while "Card_b3" becomes
        // 228 x 35.
        const bool button = name.starts_with("Card_b") || name == "scr077" || name == "scr078";
        menu.emplace_back(name, DemoCardMenu(p.w, p.h, p.colour, button ? 2 : 1));
    }
}

bool WriteDemoCardFiles(const std::filesystem::path& share, std::string& error) {
    // The second number counts the sets appended below and must change with them; the bonus header
    // does the same with 2.
    std::string sets = DemoLe16(0) + DemoLe16(3);
    sets += DemoCardSet(1, "四象卡", {16101, 16102, 16103}, 5000, "集齐青龙、白虎、朱雀三张卡片。");
    sets += DemoCardSet(2, "空白套组", {}, 0, "没有卡片的套组。");
    sets += DemoCardSet(3, "双龙卡", {16101, 16102, 16101}, 0, "青龙卡可放入两格。");
    std::string bonuses = DemoLe16(0) + DemoLe16(2);
    bonuses += DemoLe16(0) + DemoLe16(1) + std::string(1, '\6') + DemoLe16(5) + std::string(1, '\0') + DemoLe16(0);
    // These escapes are octal: 15 and 16. Each bonus record takes 10 bytes.
    bonuses += DemoLe16(0) + DemoLe16(2) + std::string(1, '\17') + DemoLe16(10) + std::string(1, '\20') + DemoLe16(10);
    for (const auto& [file, bytes] : {std::pair{"Qvcard1.dat", &sets}, std::pair{"Qvcard2.dat", &bonuses}}) {
        if (!platform::WriteFileReplacing(share / "dat" / file, *bytes)) {
            error = std::string("cannot write dat/") + file;
            return false;
        }
    }
    return true;
}

}  // namespace qc::demo
