// The demo's items for the inventory: one record of every bag kind, the waist pack, the
// two summon items, an effect item, a manual, a food, a weapon whose value word
// carries poison and an attribute weapon, and one item of each further use kind (a medicine, fireworks, a
// restorative, a recall charm, a treasure map, a pill that cannot go on the shortcut
// bar, an exchange item and a gun); their 36 x 36 icons and 120 x 120 pictures in "pic\items.mrg"; and the
// inventory window's and tooltip's menu pictures.
#include "demo_items.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/item_table_writer.h"
#include "demo_art.h"
#include "support/picture_writer.h"

namespace qc::demo {
namespace {

struct DemoItem {
    uint16_t id;
    uint8_t kind;
    const char* name;
    uint16_t pictureNo;
    uint16_t colour;  // of its icon's and picture's ground
    IconShape shape;  // what the icon shows on it
};

// Items written by the other parts of the demo, with the icon each shows.
struct LaterItem {
    uint16_t id;
    uint16_t pictureNo;
    IconShape shape;
    uint16_t colour;
};

const std::vector<LaterItem>& LaterItems() {
    static const std::vector<LaterItem> items{
        {45417, 20, IconShape::Hammer, Rgb(120, 125, 135)},  // 锻造锤
        {44008, 21, IconShape::Ore, Rgb(70, 72, 90)},        // 玄铁矿
        {34101, 22, IconShape::Blade, Rgb(40, 160, 90)},     // 青锋刀
        {34102, 23, IconShape::Sword, Rgb(200, 40, 30)},     // 赤霄剑
        {63063, 24, IconShape::TaxSlip, Rgb(120, 60, 20)},   // 房屋税单
        {45030, 36, IconShape::Charm, Rgb(90, 60, 140)},     // 小鬼符: the ghost pet's window
        {58991, 260, IconShape::TaxSlip, Rgb(220, 50, 80)},  // 欢乐拉霸券: the slot machine's ticket
    };
    return items;
}

// Picture numbers 1.. in table order; each icon a colour of its own with the shape of
// what it is drawn on it.
const std::vector<DemoItem>& Items() {
    static const std::vector<DemoItem> items{
        {11010, 1, "铁剑", 1, 0xF800, IconShape::Sword},       // weapon (bag 1), poison in its value word
        {12010, 10, "布甲", 2, 0x07E0, IconShape::Armour},      // bag 2
        {23045, 10, "召唤令", 3, 0x001F, IconShape::Token},    // summon items (bag 2)
        {23046, 10, "召唤符", 4, 0x801F, IconShape::Charm},
        {28500, 20, "灵丹", 5, 0xFFE0, IconShape::Pill},      // effect item (bag 3, use mode 6)
        {28600, 21, "拳谱", 6, 0x07FF, IconShape::Book},      // a manual (bag 3)
        {28601, 20, "馒头", 7, 0xFC00, IconShape::Bun},      // food (bag 3)
        {34010, 34, "木料", 8, 0x8410, IconShape::Wood},      // bag 4
        {40943, 40, "霹雳腰包", 9, 0xA145, IconShape::Pouch},  // the waist pack (bag 5)
        // One item of each further use kind (the kind decides how the bags use it).
        {11050, 6, "飞镖", 10, 0x8010, IconShape::Dart},      // kind 6: only in a battle
        {28010, 18, "止血散", 11, 0x0410, IconShape::Powder},   // a medicine kind
        {28120, 25, "烟火", 12, 0xF81F, IconShape::Rocket},     // once per 5 seconds
        {28910, 30, "回城符", 13, 0x4010, IconShape::Charm},
        {45010, 35, "回气丹", 14, 0x841F, IconShape::Flask},   // a restorative: tied to its bag place on a shortcut
        {28900, 44, "藏宝图", 15, 0xC400, IconShape::Map},   // never on a shortcut
        {28903, 20, "经验丹", 16, 0x0208, IconShape::Pill},   // use mode 1 with parameter 3: never on a shortcut
        {28950, 20, "兑换礼包", 17, 0x03EF, IconShape::Gift}, // use mode 1 with parameter 4: the exchange list
        {58514, 20, "海洋之心", 18, 0x2A5F, IconShape::Heart}, // a timed pill: asks the server to start its effect
        {15120, 1, "属性剑", 19, 0x7BEF, IconShape::Sword},    // an attribute weapon: its tooltip shows its record
        {14901, 1, "火枪", 25, 0x39E7, IconShape::Dart},      // a gun: it goes on only when loaded
        {45028, 20, "营火堆", 26, 0xFA60, IconShape::Wood},    // a campfire: arms the campfire cursor
        {58384, 20, "枭", 27, 0x8A22, IconShape::Charm},       // the owl: its errand list
        // Items that can be activated, after which they stay in the bag (storage, trade,
        // stall and drop refuse them), and the daily-login window's three rewards.
        {11178, 1, "玄铁重剑", 28, 0x6B5F, IconShape::Sword},
        {26098, 20, "启灵符", 29, 0xB81F, IconShape::Charm},
        {37435, 20, "登入礼包", 30, 0xFD00, IconShape::Gift},
        {37473, 20, "登入宝箱", 31, 0x05DF, IconShape::Gift},
        {37474, 20, "登入锦囊", 32, 0x4C1F, IconShape::Pouch},
        {41004, 44, "迷宫地图", 33, 0x5AEB, IconShape::Map},   // the maze map: a press shows the opened areas
        {37197, 20, "究极宝盒", 34, 0x8A22, IconShape::Gift},  // the ultimate treasure box
        {37198, 20, "究极金钥", 35, 0xFFE0, IconShape::Token}, // its golden key: the box picture, then the box
        // The three storage boxes: using one offers its list (take out, store, leave).
        {37122, 20, "小型置物箱", 37, 0x9C80, IconShape::Gift},
        {37123, 20, "大型置物箱", 38, 0x7B40, IconShape::Gift},
        {37124, 20, "特大型置物箱", 39, 0x5A00, IconShape::Gift},
        // A name of the longest width the storage and safe-box lists keep (20 bytes):
        // it fills its column up to the count.
        {28604, 20, "天山雪莲九转还魂金丹", 40, 0xF7BE, IconShape::Pill},
        // A pill carried in stacks of two value words: a double click offers its quick
        // actions, and recycling takes the stacks in sorted order.
        {28605, 20, "丹药", 250, 0xE8E4, IconShape::Pill},
    };
    return items;
}

std::string FlatPicture(int w, int h, uint16_t colour) {
    return test::RawPicture8(w, h, std::vector<uint16_t>(static_cast<size_t>(w) * h, colour));
}

// An item's 120 x 120 picture as the JPEG the tooltip reads.
std::string Jpeg120(const Canvas& c) {
    std::vector<uint8_t> bgr;
    for (uint16_t p : c.Pixels())
        bgr.insert(bgr.end(), {static_cast<uint8_t>((p & 31) << 3), static_cast<uint8_t>(((p >> 5) & 63) << 2),
                               static_cast<uint8_t>((p >> 11) << 3)});
    return test::MakeJpegBgr(120, 120, bgr, 90);
}

std::string Menu(int w, int h, uint16_t colour, int frames = 1) {
    return test::RawPicture12(w * frames, h, std::vector<uint16_t>(static_cast<size_t>(w) * frames * h, colour));
}

// A window's background: a framed panel on its colour (demo_art.h).
std::string Panel(int w, int h, uint16_t colour) { return test::RawPicture12(w, h, WindowPanel(w, h, colour).Pixels()); }

}  // namespace

std::vector<ItemRd> DemoItemRecords() {
    std::vector<ItemRd> out;
    for (const DemoItem& d : Items()) {
        ItemRd r = test::MakeItem(d.id, d.name);
        r.Kind = d.kind;
        r.PictureNo = d.pictureNo;
        r.Weight = 1;
        r.Price = 100;
        r.Description.Set(d.name);
        out.push_back(r);
    }
    out[0].MaxUses = 100;
    out[0].EquipSlot = 6;
    out[19].MaxUses = 100;
    out[19].EquipSlot = 6;
    out[20].EquipSlot = 6;  // the gun is a weapon: the inventory asks to put it on, the load rule refuses
    out[4].UseAction = 6;  // the demo's effect 1
    out[4].UseParam = 1;
    out[6].Bonus1Code = 40;  // food: 饱食度 +30
    out[6].Bonus1Value = 0;
    out[6].Bonus2Code = 52;
    out[6].Bonus2Value = 30;
    out[6].GroundPicture.Set("gd001");  // what the map shows of it when it lies there
    out[15].UseAction = 1;
    out[15].UseParam = 3;
    // The exchange item offers twelve of the demo's items, one more of each than the last
    // (component ids as LE16 from byte 0 of the use data, counts as bytes from byte 30):
    // more lines than the list pop-up shows at once.
    out[16].UseAction = 1;
    out[16].UseParam = 4;
    const uint16_t components[] = {11010, 12010, 23045, 23046, 28500, 28600,
                                   28601, 34010, 11050, 28010, 28120, 28910};
    for (size_t i = 0; i < std::size(components); ++i) {
        out[16].UseData[i * 2] = static_cast<uint8_t>(components[i] & 0xFF);
        out[16].UseData[i * 2 + 1] = static_cast<uint8_t>(components[i] >> 8);
        out[16].UseData[30 + i] = static_cast<uint8_t>(i + 1);
    }
    return out;
}

void AssignLaterItemPictures(std::vector<ItemRd>& items) {
    for (ItemRd& r : items)
        for (const LaterItem& l : LaterItems())
            if (r.Id == l.id && r.PictureNo == 0) r.PictureNo = l.pictureNo;
}

std::string DemoTipsFile() {
    const std::vector<std::array<std::string, 3>> tips{
        {"1", "新手须知", "把药品拖到快捷列上，右键即可使用。"},
        {"2", "背包", "系统按钮二打开背包，右键物品即可使用。"},
        {"3", "商城", "商城里可以用点数购买物品。"},
    };
    std::string f(2, '\0');
    f.push_back(static_cast<char>(tips.size()));
    f.push_back('\0');
    for (const auto& t : tips) {
        std::string r(559, '\0');
        const size_t at[3] = {0, 6, 47};
        for (size_t i = 0; i < 3; ++i) {
            r[at[i]] = static_cast<char>(t[i].size());
            r.replace(at[i] + 1, t[i].size(), t[i]);
        }
        f += r;
    }
    return f;
}

std::vector<test::ArchiveEntry> DemoItemPictures() {
    std::vector<test::ArchiveEntry> e;
    for (const DemoItem& d : Items()) {
        char no[8];
        std::snprintf(no, sizeof no, "%05u", static_cast<unsigned>(d.pictureNo));
        e.emplace_back(std::string("bm") + no, test::RawPicture8(36, 36, TiledItemIcon(d.shape, d.colour, 36).Pixels()));
        e.emplace_back(std::string("jg") + no, Jpeg120(TiledItemIcon(d.shape, d.colour, 120)));
    }
    for (const LaterItem& l : LaterItems()) {
        char no[8];
        std::snprintf(no, sizeof no, "%05u", static_cast<unsigned>(l.pictureNo));
        e.emplace_back(std::string("bm") + no, test::RawPicture8(36, 36, ItemIcon(l.shape, l.colour, 36).Pixels()));
        e.emplace_back(std::string("jg") + no, Jpeg120(ItemIcon(l.shape, l.colour, 120)));
    }
    e.emplace_back("gd001", FlatPicture(36, 36, kDemoGroundItemColour));
    return e;
}

std::vector<test::ArchiveEntry> InventoryMenuPictures() {
    // The scroll bar's and the tabs' pictures are the widget set's (widget_pictures.cpp).
    return {
        {"frm004", Panel(523, 458, 0x4A69)}, {"Nfrm004", Panel(523, 458, 0x5AEB)}, {"scr009", Menu(12, 12, 0xA514, 2)},
        {"btn176", Menu(36, 36, 0xC618, 2)}, {"add014", test::RawPicture12(316, 288, TooltipPanel(316, 288, kDemoTooltipGround).Pixels())},
    };
}

}  // namespace qc::demo
