// The demo data of the player economy: goods of every transfer class with prices and
// weights, and the flat-colour pictures of the NPC shop, the trade window, the
// own-stall window, the auction windows and the mail windows (each in a colour of its own, so that a screenshot shows where each
// part lies).
#include <string>
#include <vector>

#include "demo_data.h"
#include "support/item_table_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {
namespace {

std::string EconomyFlat(int w, int h, uint16_t colour, int frames = 1) {
    const int total = w * frames;
    std::vector<uint16_t> px(static_cast<size_t>(total) * h, colour);
    if (frames > 1) {
        const auto dark = static_cast<uint16_t>((colour >> 1) & 0x7BEF);
        for (int y = 0; y < h; ++y)
            for (int x = w; x < total; ++x) px[static_cast<size_t>(y) * total + x] = dark ? dark : 0x0841;
    }
    return test::RawPicture12(total, h, px);
}

struct EconomyPicture {
    const char* key;
    int w, h;
    uint16_t colour;
    int frames;
    bool simplified;  // also under the key with a trailing "s"
};

}  // namespace

void AppendEconomyItems(std::vector<ItemRd>& items) {
    struct Goods {
        uint16_t id;
        const char* name;
        uint8_t kind, tradeClass, weight;
        int32_t price;
    };
    // One item of each transfer class the rules tell apart, in bags 1 to 3.
    static const Goods kGoods[] = {
        {11101, "馒头", 0, 1, 1, 10},    {11102, "烧饼", 0, 0, 1, 5},     {11104, "令牌", 0, 4, 0, -1},
        {11105, "信物", 0, 5, 0, -1},    {11108, "秘籍", 0, 8, 1, -1},    {11109, "家传宝", 0, 9, 2, 300},
        {11112, "任务物", 0, 12, 1, -1}, {12101, "短衣", 10, 2, 3, 80},   {13101, "绳索", 20, 10, 2, 40},
        {13102, "药锄", 20, 11, 4, 60},
    };
    for (const Goods& g : kGoods) {
        ItemRd r = test::MakeItem(g.id, g.name);
        r.Kind = g.kind;
        r.TradeClass = g.tradeClass;
        r.Weight = g.weight;
        r.Price = g.price;
        items.push_back(r);
    }
}

void AppendEconomyPictures(std::vector<test::ArchiveEntry>& menu) {
    static const EconomyPicture kPictures[] = {
        // NPC shop.
        {"buy001", 737, 408, 0x4A69, 1, true}, {"Buy004", 56, 30, 0x8C71, 2, true}, {"Buy005", 56, 30, 0x8C71, 2, true},
        {"Buy002", 56, 30, 0x07E0, 2, false},  {"Buy003", 56, 30, 0xF800, 2, false},
        // (The scroll arrows and thumb "scr001" to "scr003" and the tabs are the widgets'.)
        // Safe trade.
        {"frm005", 549, 433, 0x3A6A, 1, true}, {"saf001", 56, 30, 0x07E0, 2, false}, {"saf002", 56, 30, 0xFC00, 2, false},
        {"sil001", 38, 23, 0xFFE0, 2, true},   {"NumBx", 80, 20, 0x2104, 1, false},
        // Own stall.
        {"sghost01", 500, 379, 0x5AEB, 1, false},
        // Mail: the compose and reading windows, the list window, their buttons, the
        // compose window's footer and archive button, and the pickers' frame and scroll.
        {"bok006", 274, 315, 0x3186, 1, true},  {"bok015", 400, 345, 0x2965, 1, true},
        {"bok008", 80, 52, 0xC618, 1, true},    {"bok001", 48, 20, 0x0410, 2, true},
        {"bok002", 48, 20, 0x8000, 2, true},    {"bok007", 48, 20, 0x0410, 2, true},
        {"bok009", 48, 20, 0x0410, 2, true},    {"bok010", 48, 20, 0x8000, 2, true},
        {"bok011", 48, 20, 0x0010, 2, true},    {"bok003", 12, 12, 0xA514, 2, false},
        {"bok004", 12, 12, 0xA514, 2, false},   {"bok005", 12, 12, 0xBDF7, 1, false},
        {"rea001", 48, 20, 0x4208, 2, true},    {"rea002", 238, 10, 0x630C, 1, false},
        {"add010", 260, 350, 0x2945, 1, false}, {"scr004", 12, 297, 0x4A49, 1, false},
        {"scr005", 10, 10, 0xBDF7, 1, false},   {"scr007", 12, 12, 0xA514, 2, false},
        {"scr008", 12, 12, 0xA514, 2, false},
        // Auction house: the channel window, its bid and put-up buttons, the item
        // selection window and the ranking pop-up.
        {"Frm008", 800, 548, 0x2124, 1, true},  {"saf003", 60, 24, 0xFD20, 2, true},
        {"saf004", 60, 24, 0x041F, 2, true},    {"ivt001", 549, 435, 0x3A6A, 1, false},
        {"add012", 200, 180, 0x18C3, 1, false},
    };
    for (const EconomyPicture& p : kPictures) {
        const std::string data = EconomyFlat(p.w, p.h, p.colour, p.frames);
        menu.emplace_back(p.key, data);
        if (p.simplified) menu.emplace_back(std::string(p.key) + "s", data);
    }
    const std::string points = EconomyFlat(76, 23, 0x841F, 2);
    menu.emplace_back("TrainP", points);
    menu.emplace_back("TrainP_s", points);
    const std::string coins = EconomyFlat(76, 23, 0xFD20, 2);
    menu.emplace_back("Lix_Coin", coins);
    menu.emplace_back("Lix_Coins", coins);
}

}  // namespace qc::demo
