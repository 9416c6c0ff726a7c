#include "demo_quiz.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "demo_arcade_games.h"
#include "demo_art.h"
#include "engine/util/keys.h"
#include "support/item_table_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {
namespace {

// The prizes of the ticket's machine: demo items whose pictures the reels show.
constexpr std::array<uint16_t, 9> kTicketPrizes = {11010, 12010, 28500, 28600, 28601, 28010, 28120, 28910, 45010};
constexpr uint16_t kTicketNoLinePrize = 28903;

// A lantern sheet: five 95 x 204 frames, the lantern's body brightening frame by frame
// on a transparent ground.
std::string LanternSheet(uint16_t body) {
    constexpr int w = 95, h = 204;
    std::vector<uint16_t> px(size_t(w) * h * 5, 0);
    for (int f = 0; f < 5; ++f)
        for (int y = 20; y < 180; ++y)
            for (int x = 15; x < 80; ++x) {
                const int dx = x - 47, dy = y - 100;
                if (dx * dx * 6400 + dy * dy * 1024 > 6400 * 1024) continue;
                const uint16_t c = (y - 20) % 40 < 4 ? Rgb(250, 220, 80) : static_cast<uint16_t>(body + f * 0x0020);
                px[size_t(f * h + y) * w + size_t(x)] = c;
            }
    return test::RawPicture12(w, h * 5, px);
}

// The lever: five 49 x 257 frames, the knob lower in each.
std::string LeverSheet(uint16_t knob) {
    constexpr int w = 49, h = 257;
    std::vector<uint16_t> px(size_t(w) * 5 * h, 0);
    for (int f = 0; f < 5; ++f) {
        const int top = 10 + f * 40;
        for (int y = top; y < 250; ++y)
            for (int x = 21; x < 28; ++x) px[size_t(y) * (w * 5) + size_t(f * w + x)] = Rgb(180, 180, 190);
        for (int y = top - 10; y < top + 14; ++y)
            for (int x = 12; x < 37; ++x)
                if ((x - 24) * (x - 24) + (y - top - 2) * (y - top - 2) <= 144)
                    px[size_t(y) * (w * 5) + size_t(f * w + x)] = knob;
    }
    return test::RawPicture12(w * 5, h, px);
}

struct QuizRecord {
    std::string question;
    std::array<std::string, 4> answers;
};

// A quiz file: the LE32 count, then 225-byte records of five length-prefixed fields (the
// question of up to 100 bytes at 0, the answers of up to 30 at 101, 132, 163 and 194), each
// byte of a text XORed with the set's key.
std::string QuizFile(const std::vector<QuizRecord>& records, uint8_t key) {
    std::string out(4, '\0');
    const uint32_t n = static_cast<uint32_t>(records.size());
    for (int i = 0; i < 4; ++i) out[size_t(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    constexpr std::array<std::pair<size_t, size_t>, 5> fields = {{{0, 100}, {101, 30}, {132, 30}, {163, 30}, {194, 30}}};
    for (const QuizRecord& r : records) {
        std::string rec(225, '\0');
        for (size_t f = 0; f < fields.size(); ++f) {
            const std::string& text = f == 0 ? r.question : r.answers[f - 1];
            const size_t length = std::min(text.size(), fields[f].second);
            rec[fields[f].first] = static_cast<char>(length);
            for (size_t i = 0; i < length; ++i)
                rec[fields[f].first + 1 + i] = static_cast<char>(static_cast<uint8_t>(text[i]) ^ key);
        }
        out += rec;
    }
    return out;
}

// Numbered questions of one theme, the right answer first (the window shuffles them).
std::vector<QuizRecord> Numbered(const std::string& stem, int count, const std::array<std::string, 4>& answers) {
    std::vector<QuizRecord> out;
    for (int i = 1; i <= count; ++i) out.push_back({stem + std::to_string(i) + "？", answers});
    return out;
}

// A stall sign of one style: a board on two posts (8-bit, index 0 transparent); the roof a
// wide plank.
std::string SignPicture(int w, int h, uint16_t board) {
    std::vector<uint8_t> idx(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool post = (x < 6 || x >= w - 6) && y >= h / 2;
            const bool plate = y < h / 2 && x >= 2 && x < w - 2;
            if (post || plate) idx[size_t(y) * w + size_t(x)] = static_cast<uint8_t>(plate && y > 3 && y < h / 2 - 3 ? 2 : 1);
        }
    return test::RlePictureEntry(w, h, {0, Rgb(90, 60, 30), board}, test::PackRleRows(w, h, idx));
}

bool PutFile(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) error = "cannot write " + file.string();
    return static_cast<bool>(out);
}

// An 8-bit picture of `w` x `h` whose pixels `ink(x, y)` colours with palette index 1 or 2
// (0 stays see-through).
template <typename Ink>
std::string InkedPicture(int w, int h, uint16_t first, uint16_t second, Ink&& ink) {
    std::vector<uint8_t> idx(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) idx[size_t(y) * w + size_t(x)] = static_cast<uint8_t>(ink(x, y));
    return test::RlePictureEntry(w, h, {0, first, second}, test::PackRleRows(w, h, idx));
}

// The campfire's fires and grills; the wish tree (a green fir on a brown trunk, 220 x
// 320), its two snowmen and its 39 lights (small discs, the top one a larger glow); the
// sand castle's six stages of style 1 (a sand block that grows); the castle's finishing
// effect, three strips of thirteen 150 x 150 frames with a widening ring (dim colours:
// they are added onto the map).
bool WriteWorldObjectPictures(const std::filesystem::path& share, std::string& error) {
    std::vector<test::ArchiveEntry> first;
    first.emplace_back("XMasTree", InkedPicture(220, 320, Rgb(30, 130, 50), Rgb(110, 70, 30), [](int x, int y) {
                           if (y >= 290) return x >= 95 && x < 125 ? 2 : 0;
                           return std::abs(x - 110) * 290 < y * 110 ? 1 : 0;
                       }));
    for (const char* snowman : {"snowpm4", "snowpm5"})
        first.emplace_back(snowman, InkedPicture(40, 60, Rgb(240, 240, 250), Rgb(40, 40, 40), [](int x, int y) {
                               const int r = y < 24 ? 12 : 18, cy = y < 24 ? 12 : 40;
                               return (x - 20) * (x - 20) + (y - cy) * (y - cy) < r * r ? (y == 8 && (x == 16 || x == 24) ? 2 : 1) : 0;
                           }));
    static constexpr uint16_t kLightColours[4] = {0xF800, 0xFFE0, 0x07FF, 0xF81F};
    first.emplace_back("TL01", InkedPicture(16, 16, Rgb(120, 110, 40), 0, [](int x, int y) {
                           return (x - 8) * (x - 8) + (y - 8) * (y - 8) < 64 ? 1 : 0;
                       }));
    for (int n = 2; n <= 39; ++n) {
        const std::string name = std::string(n < 10 ? "TL0" : "TL") + std::to_string(n);
        first.emplace_back(name, InkedPicture(8, 8, kLightColours[n % 4], 0, [](int x, int y) {
                               return (x * 2 - 7) * (x * 2 - 7) + (y * 2 - 7) * (y * 2 - 7) < 64 ? 1 : 0;
                           }));
    }
    // The campfire's three fire sizes (four frames of 96 pixels, a flame that flickers from
    // frame to frame; the big fire 96 high, the others 48) and its grill, empty or with food
    // (six frames of 144 x 144: a grate, the food a brown lump on it).
    const auto fire = [](int h) {
        return InkedPicture(96 * 4, h, Rgb(250, 120, 20), Rgb(255, 220, 60), [h](int x, int y) {
            const int f = x / 96, dx = x % 96 - 48, dy = y - h * 2 / 3, r = h / 3 + 4 + 2 * (f % 2);
            const int d = dx * dx * 4 + dy * dy;
            return d < r * r ? (d < r * r / 4 ? 2 : 1) : 0;
        });
    };
    first.emplace_back("bfire", fire(96));
    first.emplace_back("mfire", fire(48));
    first.emplace_back("sfire", fire(48));
    int food = 0;
    for (const char* grill : {"gempty", "gother", "gfish", "gchick", "gpig"}) {
        first.emplace_back(grill, InkedPicture(144 * 6, 144, Rgb(90, 90, 100), Rgb(150, 90, 40), [food](int x, int y) {
                               const int dx = x % 144 - 72, dy = y - 96;
                               if (food != 0 && dx * dx + dy * dy * 4 < 400) return 2;
                               return std::abs(dx) < 40 && dy >= 0 && dy < 12 && y % 4 == 0 ? 1 : 0;
                           }));
        ++food;
    }
    std::vector<test::ArchiveEntry> second;
    for (int n = 1; n <= 6; ++n)
        second.emplace_back("ksand1" + std::to_string(n), InkedPicture(130, 150, Rgb(220, 190, 120), Rgb(170, 140, 80), [n](int x, int y) {
                                const int top = 150 - 20 * n - 20;
                                if (y < top || x < 10 || x >= 120) return 0;
                                return (x / 20 + y / 20) % 2 == 0 ? 1 : 2;
                            }));
    const auto ring = [](uint16_t colour) {
        return InkedPicture(150 * 13, 150, colour, 0, [](int x, int y) {
            const int f = x / 150, dx = x % 150 - 75, dy = y - 75, r = 10 + f * 5;
            const int d = dx * dx + dy * dy;
            return d < r * r && d >= (r - 8) * (r - 8) ? 1 : 0;
        });
    };
    return MergeIntoArchive(share / "pic" / "ItemNpc1.mrg", first, error) &&
           MergeIntoArchive(share / "pic" / "ItemNpc2.mrg", second, error) &&
           MergeIntoArchive(share / "pic" / "KongFu.mrg", {{"012", ring(0x4000)}, {"014", ring(0x0200)}}, error) &&
           MergeIntoArchive(share / "pic" / "KongFu6.mrg", {{"374", ring(0x0008)}}, error);
}

}  // namespace

void AppendQuizItems(std::vector<ItemRd>& items) {
    ItemRd ticket = test::MakeItem(DemoQuiz::kTicket, "欢乐拉霸券");
    ticket.Kind = 26;  // used from bag 3
    ticket.UseAction = 1;
    ticket.UseParam = 3;  // a slot-machine ticket
    for (size_t i = 0; i < kTicketPrizes.size(); ++i) {
        ticket.UseData[2 * i] = static_cast<uint8_t>(kTicketPrizes[i] & 0xFF);
        ticket.UseData[2 * i + 1] = static_cast<uint8_t>(kTicketPrizes[i] >> 8);
    }
    ticket.UseData[18] = static_cast<uint8_t>(kTicketNoLinePrize & 0xFF);
    ticket.UseData[19] = static_cast<uint8_t>(kTicketNoLinePrize >> 8);
    items.push_back(ticket);
}

void AppendQuizMenuPictures(std::vector<test::ArchiveEntry>& menu) {
    menu.emplace_back("glt001", LanternSheet(Rgb(200, 40, 40)));
    menu.emplace_back("glt002", LanternSheet(Rgb(220, 110, 30)));
    menu.emplace_back("Laba01", test::RawPicture12(622, 450, WindowPanel(622, 450, Rgb(120, 40, 60)).Pixels()));
    menu.emplace_back("Laba01n", test::RawPicture12(622, 450, WindowPanel(622, 450, Rgb(40, 60, 120)).Pixels()));
    menu.emplace_back("Laba02", LeverSheet(Rgb(230, 40, 40)));
    menu.emplace_back("Laba02n", LeverSheet(Rgb(40, 200, 230)));
    // The stall sign's speech bubble, pointing right and left.
    menu.emplace_back("vendor03", test::RawPicture12(160, 60, WindowPanel(160, 60, Rgb(250, 250, 230)).Pixels()));
    menu.emplace_back("vendor04", test::RawPicture12(160, 60, WindowPanel(160, 60, Rgb(240, 250, 250)).Pixels()));
}

bool WriteQuizFiles(const std::filesystem::path& share, std::string& error) {
    const auto key = [](int set) { return static_cast<uint8_t>(Keys().Constant("quiz_key_" + std::to_string(set), 1)); };
    struct File {
        int set;
        const char* name;
        std::vector<QuizRecord> records;
    };
    // Set 1 draws ten among the first 60 records; some answer with "以上皆非" or
    // "以上皆是", which stay last.
    std::vector<QuizRecord> stitch = Numbered("江湖常识第", DemoQuiz::kStitchRecords, {"少林", "武当", "峨嵋", "华山"});
    for (int i = 0; i < DemoQuiz::kStitchRecords; i += 7) stitch[size_t(i)].answers[3] = "以上皆非";
    for (int i = 3; i < DemoQuiz::kStitchRecords; i += 11) stitch[size_t(i)].answers[3] = "以上皆是";
    const std::vector<File> files{
        {1, "stitch.dat", stitch},
        {2, "lightQAs.dat", Numbered("灯谜第", 20, {"月亮", "太阳", "星星", "云彩"})},
        {3, "PumpkinQA.dat", Numbered("南瓜节问答第", 5, {"南瓜", "冬瓜", "西瓜", "黄瓜"})},
        {4, "HappyYear.dat", Numbered("新年问答第", 5, {"春联", "灯笼", "鞭炮", "红包"})},
        {5, "LoverQA.dat", Numbered("情人节问答第", 5, {"玫瑰", "巧克力", "戒指", "情书"})},
        {6, "MedFall.dat", Numbered("中秋问答第", 5, {"月饼", "柚子", "灯笼", "桂花"})},
        {7, "Corra.dat", Numbered("端午问答第", 5, {"粽子", "龙舟", "雄黄", "艾草"})},
    };
    for (const File& f : files)
        if (!PutFile(share / "dat" / f.name, QuizFile(f.records, key(f.set)), error)) return false;
    // The stall signs of the ten styles and their roof.
    std::vector<test::ArchiveEntry> signs;
    for (int style = 1; style <= 10; ++style) {
        const std::string name = std::string(style < 10 ? "Vendor0" : "Vendor") + std::to_string(style);
        signs.emplace_back(name, SignPicture(120, 90, static_cast<uint16_t>(Rgb(200, 170, 90) + style * 0x0821)));
    }
    signs.emplace_back("Vendor22", SignPicture(200, 40, Rgb(160, 40, 40)));
    return MergeIntoArchive(share / "pic" / "ItemNpc2.mrg", signs, error) && WriteWorldObjectPictures(share, error);
}

}  // namespace qc::demo
