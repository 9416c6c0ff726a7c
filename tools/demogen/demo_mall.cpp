/*
 * Supplies the shop's demo data in three independent pieces: menu pictures, item records and the
 * bulletin text. The pictures and items are appended to lists the caller owns, while the bulletin
 * is written straight to a file under the share. Pictures already in the list are kept; items are
 * added without such a check.
 */
#include "demo_mall.h"

#include <algorithm>
#include <cctype>

#include "platform/files.h"
#include "support/item_table_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {

namespace {

// `frames` flat frames of w x h side by side with a light edge; frame 1 and later darker.
std::string MallFrames(int w, int h, uint16_t colour, int frames = 1) {
    std::vector<uint16_t> px(static_cast<std::size_t>(w) * frames * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * frames; ++x) {
            const int f = x / w;
            const bool edge = x % w == 0 || y == 0 || x % w == w - 1 || y == h - 1;
            // The mask stops a channel's lowest bit from sliding into the next one: 0x03EF shifts
            // to 0x01F7 and becomes 0x01E7.
            uint16_t c = edge ? 0xC618 : static_cast<uint16_t>(f == 0 ? colour : (colour >> 1) & 0x7BEF);
            // Zero is the transparent key, so a black result is nudged to near-black.
            px[static_cast<std::size_t>(y) * w * frames + x] = c == 0 ? 0x0841 : c;
        }
    return test::RawPicture12(w * frames, h, px);
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The first holder of a name wins. InventoryMenuPictures also makes "add014", with a framed panel,
// so those entries must be in the list beforehand if that version is to stay.
void AppendMallPictures(std::vector<test::ArchiveEntry>& menu) {
    std::vector<test::ArchiveEntry> pictures{
        {"LixF001", MallFrames(800, 600, 0x2945)},
        {"LixF002", MallFrames(340, 380, 0x4208)},
        {"LixF003", MallFrames(120, 180, 0x3186)},
        {"LixF004", MallFrames(331, 43, 0x18E3)},
        {"LixSman", MallFrames(60, 90, 0x528A)},
        {"LixB001", MallFrames(102, 28, 0x03E0, 2)},
        {"LixB002", MallFrames(102, 28, 0x7800, 2)},
        {"LixB008", MallFrames(86, 18, 0x03EF, 2)},
        {"LixB009U", MallFrames(20, 18, 0x8410, 2)},
        {"LixB009D", MallFrames(20, 18, 0x8410, 2)},
        {"LixB010L", MallFrames(20, 18, 0x8410, 2)},
        {"LixB010R", MallFrames(20, 18, 0x8410, 2)},
        {"Scr003", MallFrames(24, 20, 0xFFE0)},
        {"cls002", MallFrames(16, 16, 0xD000, 2)},
        {"add014", MallFrames(316, 288, 0x39E7)},
    };
    // Fills the numbers between "LixB002" and "LixB008", with a slightly different colour for each
    // button.
    for (int i = 3; i <= 7; ++i)
        pictures.emplace_back("LixB00" + std::to_string(i), MallFrames(74, 23, static_cast<uint16_t>(0x0010 * i), 2));
    for (test::ArchiveEntry& p : pictures) {
        const bool held = std::any_of(menu.begin(), menu.end(), [&](const test::ArchiveEntry& e) {
            return SameName(e.name, p.name);
        });
        if (!held) menu.push_back(std::move(p));
    }
}

void AppendMallItems(std::vector<ItemRd>& items) {
    const char* const goods[] = {"天香续命露", "乾坤袋", "回春丹", "八宝粥", "还魂丹", "金疮膏"};
    // The names are indexed by distance from the first id, so the range may span at most six ids;
    // a longer one needs more names.
    for (uint16_t id = kDemoGoodsFirst; id <= kDemoGoodsLast; ++id) {
        ItemRd r = test::MakeItem(id, goods[id - kDemoGoodsFirst]);
        r.Kind = 18;
        // Weights cycle 1, 2, 3 through the goods, so the fourth weighs 1 again.
        r.Weight = static_cast<uint8_t>(1 + (id - kDemoGoodsFirst) % 3);
        r.MaxUses = 1;
        items.push_back(r);
    }
    ItemRd coupon = test::MakeItem(63068, "商城八折优待卷");
    coupon.Kind = 18;  // carried in bag 3
    items.push_back(coupon);
    const char* const levels[] = {"黄金卡", "白金卡", "翡翠卡", "蓝宝卡", "红宝卡", "紫钻一星卡", "紫钻二星卡", "紫钻三星卡"};
    for (uint16_t n = 1; n <= 8; ++n) {
        // Ids 62961 to 62968 follow the order of the names above.
        ItemRd m = test::MakeItem(static_cast<uint16_t>(62960 + n), levels[n - 1]);
        m.Kind = 40;  // kept in bag 5
        items.push_back(m);
    }
}

// Fields are separated by tabs and lines end in CR LF. The line before the heading is there to be
// ignored, as its own text says.
std::string MallBulletinText() {
    std::string t = "商城公告\r\n\t说明\t这一行在公告项目之前，不算\r\n";
    t += "公告项目\r\n";
    t += "1\t欢迎光临商城\t" + std::string(80, '*') + "\r\n";
    // Twelve numbered sentences without a line break make one long body.
    std::string longBody;
    for (int i = 0; i < 12; ++i) longBody += "第" + std::to_string(i + 1) + "行：本周新品上架，数量有限，先到先得。";
    t += "2\t新品上架\t" + longBody + "\r\n";
    // One byte first: a cut every 38 bytes would fall inside the 19th character.
    t += "3\t优惠说明\tA使用商城八折优待卷购物，结帐时先问是否使用，再送出订单。\r\n";
    // Number and title are left empty, so this line carries only body text, marked as a
    // continuation of item 3.
    t += "\t\t（续）优待卷每次结帐用一张。\r\n";
    return t;
}

bool WriteMallBulletin(const std::filesystem::path& share, std::string& error) {
    std::error_code ec;
    // The error code overload does not throw, and its result is not read: a folder that could not
    // be made shows up as a failed write below.
    std::filesystem::create_directories(share / "dat", ec);
    // On failure error names the file; on success it is left untouched.
    if (!platform::WriteFileReplacing(share / "dat" / "LixBulletin.dat", MallBulletinText())) {
        error = "cannot write dat/LixBulletin.dat";
        return false;
    }
    return true;
}

}  // namespace qc::demo
