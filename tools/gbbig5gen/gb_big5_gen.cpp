// Generator of the built-in GB2312/Big5 code tables (src/text/gb_big5_tables.cpp).
//
// The tables are part of the program (no file is read to fill them at run time), but
// typing 27,759 codes by hand would be neither checkable nor maintainable. They are
// derived here from the code charts of iconv (GB2312 = EUC-CN, GBK, CP950 = Big5 with
// the usual extensions) and OpenCC's single-character simplified/traditional mapping,
// and written out as a C++ source file. That file is committed and compiled into the
// client; this tool is run by hand when the tables are to change (tools/README.md), so
// every machine builds the same tables whatever its iconv and OpenCC hold. A test runs
// the tool and compares its output with the committed file.
//
//   GB -> Big5 (the 94 x 94 GB2312 grid):
//     symbol rows 0xA1..0xAF: the Big5 code of the same sign (the kana at their Big5
//                             ETEN codes), else the blank code;
//     hanzi rows 0xB0..0xF7:  the Big5 code of the traditional form (OpenCC's standard
//                             or Taiwan form), else of the same character, else the
//                             white square 0xA1BC;
//     cells without a GB2312 character: the blank code.
//   Big5 -> GB (94 rows x 157 cells): the GB2312 code of the same character, else the
//     GBK (or GB2312) code of its simplified form, else the GBK code of the same
//     character, else the blank code.
//
// A short list of fixed codes then overrides single cells where the game's font and
// data expect a particular choice (a simplified character that stands for several
// traditional ones, signs that have no Big5 form, the few Hong Kong supplementary codes
// of the radicals, the Big5 kana and Cyrillic block that the font leaves empty).
//
// The counts of the result differ from the original program's in three places, by
// choice: row 0xA1 leaves 27 signs blank (the original 19: it gave eight of them, among
// ‖ ∶ ≤ ≥ ″ ∽, the Big5 code of a look-alike sign), row 0xA9 leaves 65 of the 76
// box-drawing pieces blank (the original 35: it drew 30 heavy, dashed or mixed pieces with
// a light Big5 piece) and 248 rare hanzi hold the white square (the original 121; with the
// sign □ itself 249 cells hold it): neither CP950 nor any of OpenCC's traditional forms
// gives a Big5 code for them. Which
// signs took which look-alike is not known, and a guessed look-alike would draw a wrong
// glyph where a blank draws none; the glyph-order file can set any cell at start-up.
//
//   qclient_gb_big5_gen <output.cpp>
#include <iconv.h>
#include <opencc.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t kBlank = 0x2020;
constexpr uint16_t kWhiteSquare = 0xA1BC;
constexpr int kGbCount = 13001;
constexpr int kBig5Count = 14758;

// Whole-text conversion; nullopt unless every byte converts.
std::optional<std::string> Iconv(const char* to, const char* from, std::string_view in) {
    static std::map<std::pair<std::string, std::string>, iconv_t> cache;
    auto& cd = cache[{to, from}];
    if (cd == nullptr) {
        cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            std::fprintf(stderr, "iconv cannot convert %s to %s\n", from, to);
            std::exit(1);
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string src(in);
    char* s = src.data();
    size_t sl = src.size();
    char buf[64];
    char* d = buf;
    size_t dl = sizeof buf;
    if (iconv(cd, &s, &sl, &d, &dl) == static_cast<size_t>(-1) || sl != 0) return std::nullopt;
    if (iconv(cd, nullptr, nullptr, &d, &dl) == static_cast<size_t>(-1)) return std::nullopt;
    return std::string(buf, static_cast<size_t>(d - buf));
}

// The two-byte code of a character in a double-byte charset, or nullopt.
std::optional<uint16_t> Code(const char* charset, const std::string& utf8) {
    const auto b = Iconv(charset, "UTF-8", utf8);
    if (!b || b->size() != 2) return std::nullopt;
    return static_cast<uint16_t>((static_cast<uint8_t>((*b)[0]) << 8) | static_cast<uint8_t>((*b)[1]));
}

std::string Pair(int lead, int trail) {
    return std::string{static_cast<char>(lead), static_cast<char>(trail)};
}

bool InGb2312(uint16_t code) { return Iconv("UTF-8", "EUC-CN", Pair(code >> 8, code & 0xFF)).has_value(); }

class OpenCc {
public:
    explicit OpenCc(const char* config) : cc_(opencc_open(config)) {
        if (cc_ == reinterpret_cast<opencc_t>(-1)) {
            std::fprintf(stderr, "OpenCC cannot open %s\n", config);
            std::exit(1);
        }
    }
    ~OpenCc() { opencc_close(cc_); }
    std::string Convert(const std::string& utf8) const {
        char* r = opencc_convert_utf8(cc_, utf8.data(), utf8.size());
        if (r == nullptr) return utf8;
        std::string out(r);
        opencc_convert_utf8_free(r);
        return out;
    }

private:
    opencc_t cc_;
};

// Fixed GB -> Big5 codes.
const std::pair<uint16_t, uint16_t> kGbFixed[] = {
    {0xA1A1, kBlank},   // ideographic space: the font has no blank glyph of its own
    {0xA1A8, kBlank},   // 〃: the font leaves it blank
    {0xA3A7, 0xA1AC},   // ＇ -> ′ (Big5 has no full-width apostrophe)
    {0xA3E0, 0xA1AB},   // ｀ -> ‵ (nor a full-width grave accent)
    {0xA3FE, kBlank},   // ￣: blank like ＂, ［, ］ and ＾ of the same row
    {0xA1A4, 0xA145},   // ・ -> ‧
    {0xBAF3, 0xABE1},   // 后 -> 後
    {0xCCA8, 0xBB4F},   // 台 -> 臺
    {0xD6BB, 0xB0A6},   // 只 -> 隻
    {0xD4C6, 0xB6B3},   // 云 -> 雲
    {0xB8B4, 0xB45F},   // 复 -> 復
    {0xB7A2, 0xB56F},   // 发 -> 發
    {0xF6D3, 0x916D},   // 鲇 -> 鮎 (supplementary code)
    {0xB8C9, 0xA47A},   // 干 keeps its own form
    {0xC3E6, 0xADB1},   // 面
    {0xC0EF, 0xA8BD},   // 里
    {0xCFB5, 0xA874},   // 系
    {0xD8E9, 0x8BC7},   // 亻 (Hong Kong supplementary radicals)
    {0xDAA5, 0x8BE7},   // 讠
    {0xD8D6, 0xC87D},   // 刂
    {0xF1B3, 0xFEC0},   // 癯
    {0xC3B8, kWhiteSquare},  // 酶
    {0xCCAA, kWhiteSquare},  // 酞
    {0xD8BB, kWhiteSquare},  // 鼗
    {0xA6B0, kBlank},   // Greek capital Pi and Sigma: the font leaves them blank
    {0xA6B2, kBlank},
    {0xF7FE, kBlank},   // 齄
    {0xD7FA, 0x9657}, {0xD7FB, 0x9658}, {0xD7FC, 0x9659}, {0xD7FD, 0x965A}, {0xD7FE, 0x965B},
    {0xF8A1, 0xC2C8},   // 薰
};

// Fixed Big5 -> GB codes.
const std::pair<uint16_t, uint16_t> kBig5Fixed[] = {
    {0xA140, 0xA1A1}, {0xA141, 0xA3AC}, {0xA14E, 0xA970},
    {0xABE1, 0xE1E1},   // 後 stays 後
    {0xB0AE, 0xC7AC},   // 乾 stays 乾
    {0xF9D8, 0xD159},   // 裏 stays 裏
    {0xB943, 0xDF5B},   // 遊 stays 遊
    {0xB56F, 0xB7A2}, {0xBE76, 0xB7A2},                     // 發 髮 -> 发
    {0xBB4F, 0xCCA8}, {0xC269, 0xCCA8}, {0xBBE4, 0xCCA8},   // 臺 檯 颱 -> 台
    {0xB746, 0xB8C9}, {0xC4D1, 0xC3E6}, {0xB8CC, 0xC0EF},   // 幹 麵 裡
    {0xDEB4, 0xAB60}, {0xE2FC, 0xB574},                     // 瑒 禕
    {0xA4A4, 0xD6D0},                                       // 中
    {0xA1C5, kBlank}, {0xA3E1, kBlank},
};

int Big5Index(int lead, int trail) {
    const int cell = trail <= 0x7E ? trail - 0x40 : 63 + trail - 0xA1;
    return (lead - 0xA1) * 157 + cell;
}

// 16 codes a line, without blanks, to keep the committed file small.
void Write(std::FILE* f, const char* name, const std::vector<uint16_t>& t) {
    std::fprintf(f, "extern const uint16_t %s[%zu];\nconst uint16_t %s[%zu] = {\n", name, t.size(), name, t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        std::fprintf(f, "0x%04X,%s", t[i], (i % 16 == 15 || i + 1 == t.size()) ? "\n" : "");
    }
    std::fprintf(f, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }
    const OpenCc s2t("s2t.json");
    const OpenCc s2tw("s2tw.json");
    const OpenCc t2s("t2s.json");

    std::vector<uint16_t> gb(kGbCount, kBlank);
    for (int lead = 0xA1; lead <= 0xFE; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const int index = (lead - 0xA1) * 94 + (trail - 0xA1);
            // GB2312 tells which cells hold a character; the game's code page (GBK)
            // tells which character it is.
            if (!Iconv("UTF-8", "EUC-CN", Pair(lead, trail))) continue;
            const auto u = Iconv("UTF-8", "GBK", Pair(lead, trail));
            if (!u) continue;
            if (lead < 0xB0) {
                auto c = Code("CP950", *u);
                // Hiragana and katakana (rows 0xA4 and 0xA5) have no CP950 code; the font
                // holds them at the Big5 (ETEN) kana codes 0xC6E7 to 0xC7F2.
                if (!c && (lead == 0xA4 || lead == 0xA5)) c = Code("BIG5-HKSCS", *u);
                gb[index] = c.value_or(kBlank);
                continue;
            }
            // OpenCC's standard forms first, then the Taiwan forms that Big5 encodes
            // (啓 -> 啟, 爲 -> 為), then the character itself.
            auto c = Code("CP950", s2t.Convert(*u));
            if (!c) c = Code("CP950", s2tw.Convert(*u));
            if (!c) c = Code("CP950", *u);
            gb[index] = c.value_or(kWhiteSquare);
        }
    }
    for (const auto& [code, value] : kGbFixed) gb[((code >> 8) - 0xA1) * 94 + ((code & 0xFF) - 0xA1)] = value;

    std::vector<uint16_t> big5(kBig5Count, kBlank);
    for (int lead = 0xA1; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail > 0x7E && trail < 0xA1) continue;
            const int index = Big5Index(lead, trail);
            if ((lead == 0xC6 && trail >= 0xA1) || lead == 0xC7) continue;  // kana and Cyrillic
            const auto u = Iconv("UTF-8", "CP950", Pair(lead, trail));
            if (!u) continue;
            // A GB2312 code first, then the simplified form's code, then any GBK code.
            const std::optional<uint16_t> direct = Code("GBK", *u);
            if (direct && InGb2312(*direct)) {
                big5[index] = *direct;
                continue;
            }
            const std::string s = t2s.Convert(*u);
            const std::optional<uint16_t> simplified = s != *u ? Code("GBK", s) : std::nullopt;
            big5[index] = simplified ? *simplified : direct.value_or(kBlank);
        }
    }
    for (const auto& [code, value] : kBig5Fixed) big5[Big5Index(code >> 8, code & 0xFF)] = value;

    const std::string tmp = std::string(argv[1]) + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "w");
    if (f == nullptr) {
        std::perror(tmp.c_str());
        return 1;
    }
    std::fprintf(f,
                 "// Generated by qclient_gb_big5_gen (tools/gbbig5gen) from iconv's code charts and\n"
                 "// OpenCC; do not edit. tools/README.md says how to regenerate it.\n"
                 "#include <cstdint>\n\nnamespace qc::gbbig5_builtin {\n\n");
    Write(f, "kGbToBig5", gb);
    std::fprintf(f, "\n");
    Write(f, "kBig5ToGb", big5);
    std::fprintf(f, "\n}  // namespace qc::gbbig5_builtin\n");
    if (std::fclose(f) != 0 || std::rename(tmp.c_str(), argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
