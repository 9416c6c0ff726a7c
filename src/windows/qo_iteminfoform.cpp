/*
 * Fills and draws the item tooltip: a name, a price, attribute rows, condition, use requirements
 * and a description for one item. A showing runs from ShowItemTooltip through ShowItemInfo to
 * Fill, which resets the text lines and then hands over to WeaponLines for weapons with their own
 * record or to GeneralLines for the rest. The item's 16-bit word and its byte are packed
 * differently by item kind, and the itemtip helpers unpack them. Draw later paints whatever Fill
 * left in Lines and Description, so a line without text is simply not shown. Order matters
 * throughout, because row cursors and Height carry the layout from one step to the next.
 */
#include "windows/qo_iteminfoform.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/casino_link.h"
#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "engine/util/locale_flag.h"
#include "engine/util/stopwatch.h"
#include "kungfu/vy_kfmanager.h"
#include "scene/scene_housing_link.h"
#include "ui/menu_handler.h"
#include "windows/control_bar_link.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"
#include "windows/weapon_record_texts.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoIteminfoformInstances {
    // Null means there is no tooltip window, and ShowItemTooltip then does nothing.
    Tqo_ItemInfoForm* ItemInfoForm = nullptr;
};

// Returns a reference to the stored pointer, so code that creates or destroys the form can assign
// through it.
Tqo_ItemInfoForm*& ItemInfoForm() { return Instance<WindowsQoIteminfoformInstances>().ItemInfoForm; }

namespace itemtip {
namespace {

// A bounded lookup: entry n (1-based) of `names`, empty outside.
template <size_t N>
ByteString NameAt(const std::array<const char*, N>& names, int64_t n) {
    // The range is tested on the signed 64-bit value before the cast to size_t, so zero and
    // negative numbers give an empty text instead of a huge index.
    if (n < 1 || n > static_cast<int64_t>(N)) return {};
    return names[static_cast<size_t>(n - 1)];
}

// StationName picks one of these six tables by ticket id. Stations are numbered from 1, and the
// table's length is what bounds a valid number.
const auto kRoute38001 = TextPointers(StationNamesSpaced);
const auto kRoute38002 = TextPointers(StationNamesSpacedB);
const auto kRoute38003 = TextPointers(StationNamesWest);
const auto kRoute38004 = TextPointers(StationNamesWestB);
const auto kRoute38005 = TextPointers(PortNamesA);
const auto kRoute38006 = TextPointers(PortNamesB);

}  // namespace

// Maps an attribute code to its label with a trailing space, ready for a value to be appended. An
// unknown code gives an empty string, which Fill uses as a signal: 6205 gets its own wording
// there, and codes such as 6214 or 8001 to 8004 are left for GeneralLines.
ByteString AttributeName(int32_t code) {
    const char* name = nullptr;
    switch (code) {
        case 22: name = "精"; break;
        case 24: name = "气"; break;
        case 26: name = "神"; break;
        case 27: name = "内力"; break;
        case 28: name = "最大内力"; break;
        case 30: name = "臂力"; break;
        case 31: name = "胆识"; break;
        case 32: name = "悟性"; break;
        case 33: name = "福缘"; break;
        case 34: name = "定力"; break;
        case 35: name = "机敏"; break;
        case 36: name = "根骨"; break;
        case 40: name = "学点"; break;
        case 41: name = "武器强度"; break;
        case 42: name = "防具强度"; break;
        case 44: name = "武攻"; break;
        case 45: name = "暗攻"; break;
        case 47: name = "武器强度"; break;
        case 48: name = "防具强度"; break;
        case 52: name = "饱食度"; break;
        case 54: name = "饮水度"; break;
        case 55: name = "煞气"; break;
        case 61: name = "声望"; break;
        case 171: name = "读书"; break;
        case 6201: name = "酒醉"; break;
        case 6202: name = "内伤"; break;
        case 6203: name = "麻痹"; break;
        case 6204: name = "走火入魔"; break;
        case 6206: name = "封穴"; break;
        case 6207: name = "气血失调"; break;
        case 6208: name = "流血"; break;
        case 6209: name = "昏迷"; break;
        case 6210: name = "混乱"; break;
        case 6211: name = "玉蜂毒"; break;
        case 6212: name = "生死符"; break;
        case 6215: name = "无力"; break;
        case 6216: name = "赤炼毒"; break;
        case 6218: name = "七心海棠"; break;
        case 6220: name = "情花毒"; break;
        case 10007: name = "照明"; break;
        default: return {};
    }
    // The space separates label and value, so code 30 with value 5 reads "臂力 +5" once Fill adds
    // the sign and the number.
    return ByteString(name) + " ";
}

// Splits the word into one 6-bit number (0 to 63) and two 5-bit numbers (0 to 31), highest bits
// first. For example 5223 = 5*1024 + 3*32 + 7 gives 5, 3 and 7.
std::array<int32_t, 3> DecodeTicketNumbers(uint16_t w) { return {w >> 10, (w >> 5) & 31, w & 31}; }

// Takes bits 3-7, then bits 11-15, then bits 8-10, in the member order of TicketFields; the lowest
// three bits are ignored. The word 0x1A28 gives 5, 3 and 2.
TicketFields DecodeTicket(uint16_t w) { return {(w >> 3) & 31, w >> 11, (w >> 8) & 7}; }

// Only the six ids with a table can name a station. A station number of 0 or past the table's end
// also gives an empty name, so the caller's label stands alone.
ByteString StationName(uint16_t itemId, int32_t station) {
    switch (itemId) {
        case 38001: return NameAt(kRoute38001, station);
        case 38002: return NameAt(kRoute38002, station);
        case 38003: return NameAt(kRoute38003, station);
        case 38004: return NameAt(kRoute38004, station);
        case 38005: return NameAt(kRoute38005, station);
        case 38006: return NameAt(kRoute38006, station);
        default: return {};  // tickets without a route table show no station
    }
}

// Bits 2-7 hold the count, so it lies between 0 and 63. The six bits above them are a separate
// number that GeneralLines subtracts from the gun's MaxUses.
int32_t GunLoaded(uint16_t w) { return (w >> 2) & 63; }

// The byte without its lowest bit supplies the high part of the id and the word the low 16 bits:
// byte 3 with word 10 gives 65546, and so does byte 2. The largest result is 8388607, so narrowing
// it to 32 bits loses nothing.
int64_t ItemTargetPlayerId(uint16_t w, uint8_t b) { return int64_t{b / 2} * 65536 + w; }

// Unpacks two pairs of a 4-bit and a 3-bit number from the word, then a 10-bit number made of the
// word's two lowest bits and the whole byte. The value 1000 that GeneralLines tests for is stored
// as low bits 3 and byte 232, since 3*256 + 232 = 1000.
GemFields DecodeGems(uint16_t w, uint8_t b) {
    return {w >> 12, (w >> 9) & 7, (w >> 5) & 15, (w >> 2) & 7, ((w & 3) << 8) | b};
}

// Takes bits 2-3 first and then the three 4-bit groups from the top down; bits 0-1 are ignored.
// The word 0x312C gives 3, 3, 1 and 2.
GemSetFields DecodeGemSet(uint16_t w) { return {(w >> 2) & 3, w >> 12, (w >> 8) & 15, (w >> 4) & 15}; }

// Numbers start at 1, so 0 gives an empty name, in line with GeneralLines treating a zero gem as
// an empty slot.
ByteString GemName(int32_t n) {
    static const auto names = TextPointers(CharacterStatLabels);
    return NameAt(names, n);
}

// The number comes from a 4-bit field, so 14 and 15 can occur although the list ends at 13; NameAt
// turns them into an empty text.
ByteString RenName(int32_t n) {
    static const std::array<const char*, 13> names{"日加5",     "月加5",     "星加5",     "日加15", "月加15",
                                                   "星加15",    "麻痹减10%", "流血减10%", "混乱减10%", "防加50",
                                                   "冰加5",     "冰加15",    "攻加30"};
    return NameAt(names, n);
}

// Twelve names for a 4-bit number: 0 and 13 to 15 give an empty text. The position in the list is
// the stored number, so entries must not be reordered.
ByteString DiName(int32_t n) {
    static const std::array<const char*, 12> names{"日加5",     "月加5",     "星加5",     "麻痹加10%",
                                                   "流血加10%", "混乱加10%", "麻痹减50%", "流血减50%",
                                                   "混乱减50%", "攻加50",    "防加100",   "冰加5"};
    return NameAt(names, n);
}

// Fifteen entries cover the whole 4-bit range from 1 to 15. An entry's position is its stored
// number, so removing one would shift the meaning of the entries after it.
ByteString TianName(int32_t n) {
    static const std::array<const char*, 15> names{"日加5",  "月加5",  "星加5",  "胆识加3", "根骨加3",
                                                   "日攻加20、日防加100", "月攻加20、月防加100",
                                                   "星攻加20、星防加100", "",        "",
                                                   "冰加5",  "冰攻加20,冰防加100", "防加200", "",
                                                   "攻加100"};
    return NameAt(names, n);
}

ByteString PoisonName(int32_t n) {
    static const auto names = TextPointers(PoisonItemNames);
    return NameAt(names, n);
}

// Rules are numbered 1 to 5; another number gives an empty text after the caller's label.
ByteString AntidoteRuleText(int32_t rule) {
    static const std::array<const char*, 5> texts{"可以解同级与同等级以下的毒", "只能解同级的毒",
                                                  "逐量减轻同等级的毒",
                                                  "可解同等级以下的毒，但只逐量减轻同等级的毒",
                                                  "逐量减轻同等级与同等级以下的毒"};
    return NameAt(texts, rule);
}

// Unlike the other name helpers this one counts from 0, so 1 is added for NameAt. The widening to
// 64 bits comes first, so the addition cannot overflow even at the largest 32-bit value.
ByteString SkillName(int32_t n) {
    static const auto names = TextPointers(BasicArtNamesShort);
    return NameAt(names, int64_t{n} + 1);
}

ByteString SpecialWeaponName(int32_t n) {
    static const auto names = TextPointers(WeaponNames);
    return NameAt(names, n);
}

// Converts a land number into a map id and a plot on it. Both outputs are zeroed first, so map 0
// tells the caller that the number names no land.
void LandPlotOf(uint16_t v, int32_t& map, int32_t& plot) {
    map = 0, plot = 0;
    // Both bounds are exclusive, so 23000 and 24000 themselves belong to no map. The hundreds pick
    // the map: 23205 gives 205 / 100 = 2 and so map 21002.
    if (v > 23000 && v < 24000) map = (v % 23000) / 100 + 21000;
    else if (v > 24000 && v < 25000) map = (v % 24000) / 100 + 22000;
    else return;
    // Two consecutive numbers share one plot: 23205 gives (5 + 1) / 2 = 3, and 23206 gives (6 + 1)
    // / 2 = 3 as well.
    plot = ((v % 100) + 1) / 2;
}

ByteString LandPlotName(uint16_t v) {
    int32_t map = 0, plot = 0;
    LandPlotOf(v, map, plot);
    if (map == 0) return {};  // no record of the table has map 0
    return SceneHousing().PlotName(map, plot);
}

// Centres the window on x and keeps it 20 pixels away from both edges of an 800-pixel-wide screen.
// With width 316, x = 790 would give 632 and is held at 464, while x = 100 would give -58 and is
// raised to 20.
int32_t PlaceLeft(int32_t x, int32_t width) {
    int32_t left = x - width / 2;
    if (left < 20) left = 20;
    else if (left > 800 - width - 20) left = 800 - width - 20;
    return left;
}

// The same rule for the 600-pixel height: with height 288, y = 500 would give 356 and is held at
// 292.
int32_t PlaceTop(int32_t y, int32_t height) {
    int32_t top = y - height / 2;
    if (top < 20) top = 20;
    else if (top > 600 - height - 20) top = 600 - height - 20;
    return top;
}

}  // namespace itemtip

namespace {

using L = Tqo_ItemInfoForm::Line;
using itemtip::NameAt;

bool InRange(uint16_t id, uint16_t lo, uint16_t hi) { return id >= lo && id <= hi; }

// Together with 15901 to 15906, these ids make Fill take the record path through WeaponLines
// instead of the general lines.
bool IsAttributeWeapon(uint16_t id) {
    return InRange(id, 11180, 11184) || InRange(id, 12181, 12185) || InRange(id, 13105, 13109) ||
           InRange(id, 14095, 14099) || InRange(id, 15119, 15123) || InRange(id, 18120, 18124);
}

// Tells whether the state row counts remaining uses instead of describing wear. GeneralLines asks
// this before its other state rules, so a match here overrides them.
bool HasUses(uint16_t id) {
    // The array size must equal the number of pairs. A larger size would leave zero-filled pairs
    // at the end, and those would match item id 0.
    static const std::array<std::pair<uint16_t, uint16_t>, 34> ranges{{
        {28032, 28032}, {28041, 28041}, {28062, 28062}, {28167, 28167}, {35053, 35053}, {38101, 38105},
        {40781, 40781}, {45018, 45026}, {45030, 45031}, {45307, 45307}, {48005, 48010}, {48012, 48019},
        {48021, 48022}, {48024, 48026}, {48028, 48028}, {48033, 48034}, {48036, 48037}, {48040, 48040},
        {48042, 48043}, {56001, 57966}, {57982, 57999}, {58134, 58134}, {58204, 58204}, {58414, 58414},
        {58514, 58527}, {58536, 58538}, {58636, 58636}, {63036, 63036}, {63064, 63064}, {63531, 63531},
        {63535, 63535}, {63537, 63537}, {33553, 33557}, {33624, 33635},
    }};
    if (id == 33742 || InRange(id, 33788, 33813)) return true;
    return std::any_of(ranges.begin(), ranges.end(), [id](const auto& r) { return InRange(id, r.first, r.second); });
}

// Goes through a 64-bit integer so that byte-sized fields come out as digits; appending such a
// byte to a string directly would add it as a character.
ByteString Num(int64_t v) { return std::to_string(v); }

// A condition art of the own character's kind (self-created arts are looked up as its own).
ByteString ArtName(uint16_t artId) { return KFManager() != nullptr ? KFManager()->GetArtName(artId, 0) : ByteString(); }

// Succeeds on the first entry with this id whose level is high enough. Duplicate entries do no
// harm, and a higher level than asked for passes.
bool KnowsArt(const Tqo_Role& role, uint16_t art, int32_t level) {
    for (const TMartialArt& a : role.MartialArts)
        if (a.ArtId == art && a.Level >= level) return true;
    return false;
}

}  // namespace

Tqo_ItemInfoForm::Tqo_ItemInfoForm() {
    // The height set here matters for the first showing, because Fill positions the window before
    // it works out a new height.
    SetBounds(242, 112, 316, 288);
    SetBorderWidth(8);
    LoadFrameSetB();
    background_ = MenuPictureIndex("add014");
    Picture = background_;
}

// Gives the line the next row of the right column and moves the cursor down 18 pixels. The order
// of calls is therefore the order on screen, and a line placed without text still uses up its row.
void Tqo_ItemInfoForm::PlaceRight(Line line, int32_t& rightY) {
    Lines[line].Y = rightY;
    rightY += 18;
}

// Rebuilds the whole tooltip for one item. The point (x, y) is where the window is centred, and
// price -1 means that no price is quoted, so 0 is shown as a real price. The raw arguments are
// kept in the Shown fields, while the local copies w and b may be altered along the way.
void Tqo_ItemInfoForm::Fill(uint16_t itemId, uint16_t valueWord, uint8_t itemByte, int32_t x, int32_t y,
                            int32_t price) {
    // Placement with the size the previous showing left.
    Left = itemtip::PlaceLeft(x, Width);
    Top = itemtip::PlaceTop(y, Height);
    ShownItemId = itemId;
    ShownValueWord = valueWord;
    ShownItemByte = itemByte;

    // Every showing starts from the labels' first state with empty texts.
    const auto set = [this](L l, int32_t lx, int32_t ly, int32_t w, uint16_t c, uint16_t back = 0, bool blink = false,
                            bool centred = false) { Lines[l] = TipLine{{}, lx, ly, w, c, back, blink, centred}; };
    set(L::kName, 0, 148, 160, 0xFFFF, 0, false, true);
    set(L::kPrice, 0, 166, 160, 0x07FF, 0, false, true);
    set(L::kAttr1, 170, 140, 128, 0xFFE0);
    set(L::kAttr2, 170, 140, 128, 0x07E0);
    set(L::kAttr3, 170, 140, 128, 0x07FF);
    set(L::kBonus, 170, 140, 128, 0x07FF);
    // Y is 0 for now because a later step sets the row together with the text. Until then the
    // empty text keeps these lines off the screen.
    for (L l : {L::kCond1, L::kCond2, L::kPoison1, L::kPoison2, L::kPoison3}) set(l, 12, 0, 276, 0x07E0);
    set(L::kRefusal, 12, 240, 276, 0xF800, 0x07E0, true, true);
    set(L::kExtra, 12, 260, 276, 0xF800, 0xFFE0, true, true);
    set(L::kWeight, 170, 140, 128, 0xFFFF);
    set(L::kState, 170, 140, 128, 0xFFFF);
    set(L::kSet1, 12, 172, 276, 0xFFFF);
    set(L::kSet2, 12, 192, 276, 0xFFFF);
    set(L::kSet3, 12, 212, 276, 0xFFFF);
    set(L::kList0, 12, 248, 256, 0x07E0);
    // Counts through the enumerators, so kList1 to kList7 must stay consecutive in Line.
    for (int l = L::kList1; l <= L::kList7; ++l) set(static_cast<L>(l), 12, 210, 276, 0xFFE0);
    set(L::kProficiency, 170, 140, 276, 0xF800, 0x07E0, true);
    // The description is kept outside Lines, so the reset above does not reach it.
    Description.clear();

    const ItemRd& rec = ItemRecordOfId(itemId);
    const Tqo_Role* role = OwnRole();
    uint16_t w = valueWord;
    uint8_t b = itemByte;

    // Common lines.
    Lines[L::kName].Text = rec.Name.Str();
    // The inspection flag is the game-master byte of the own character's record (the flag
    // that shows the raw ids and values): the name gets the item's three numbers.
    const bool inspecting = Context().OwnCharacter().IsGameMaster();
    if (inspecting) Lines[L::kName].Text += "(" + Num(itemId) + "-" + Num(valueWord) + "-" + Num(itemByte) + ")";
    // Two cursors run down the window: leftY starts at the price row and is used for the poison
    // rows, rightY starts at the first attribute row. The lower of the two later decides where the
    // use conditions begin.
    int32_t leftY = 166, rightY = 140;
    // A quoted price takes the price row whatever the item's kind, so the kind texts below appear
    // only without one.
    if (price != -1) {
        Lines[L::kPrice].Text = "价格 " + Num(price) + " " + "两";
        leftY += 18;
    } else {
        switch (rec.Kind) {
            case 32: Lines[L::kPrice].Text = "用毒物"; break;
            case 33: Lines[L::kPrice].Text = "施毒物"; break;
            case 36: Lines[L::kPrice].Text = "抹毒物"; break;
            case 51: {
                // The selling price is 70 percent of the list price. The multiplication is done in
                // 64 bits, so a high price cannot overflow before the division.
                const int64_t sell = int64_t{rec.Price} * 70 / 100;
                Lines[L::kPrice].Text = "价格 " + Num(rec.Price) + " 两";
                // A partly used item sells in proportion to what is left: price 1000, MaxUses 50
                // and 20 uses left give 700 * 20 / 50 = 280. Requiring b to be at least 1 and
                // below MaxUses also rules out a division by zero. Byte 199 gives the full 700,
                // and other values keep the list price set above.
                if (b >= 1 && b <= 198 && b < rec.MaxUses)
                    Lines[L::kPrice].Text = "卖价 " + Num(sell * b / rec.MaxUses) + " 两";
                else if (b == 199)
                    Lines[L::kPrice].Text = "卖价 " + Num(sell) + " 两";
                break;
            }
            default: break;
        }
        // These are the kinds that wrote the price row in the switch, and the two lists must
        // agree. A kind missing here would have its first poison row drawn over the price row.
        if (rec.Kind == 32 || rec.Kind == 33 || rec.Kind == 36 || rec.Kind == 51) leftY += 18;
    }
    const std::array<std::pair<int32_t, int32_t>, 3> pairs{{{rec.Bonus1Code, rec.Bonus1Value},
                                                             {rec.Bonus2Code, rec.Bonus2Value},
                                                             {rec.Bonus3Code, rec.Bonus3Value}}};
    for (int i = 0; i < 3; ++i) {
        const auto [c, v] = pairs[static_cast<size_t>(i)];
        // The index arithmetic needs kAttr1, kAttr2 and kAttr3 to be consecutive in Line.
        TipLine& line = Lines[static_cast<size_t>(L::kAttr1 + i)];
        // Code 0 marks an unused slot. It takes no row, so the next attribute moves up.
        if (c == 0) continue;
        const ByteString name = itemtip::AttributeName(c);
        if (!name.empty()) {
            // A negative number already brings its minus sign, so only values from 0 up get an
            // added "+".
            line.Text = v >= 0 ? name + "+" + Num(v) : name + " " + Num(v);
            line.Colour = v >= 0 ? 0xFFE0 : 0x07E0;
            PlaceRight(static_cast<L>(L::kAttr1 + i), rightY);
        } else if (c == 6205) {
            // AttributeName has no label for 6205, which is how the code arrives here. Values
            // below 1 read as poisoning, higher ones as a cure.
            line.Text = (v < 1 ? "中毒 " : "解毒 ") + Num(v);
            line.Colour = 0xFFE0;
            PlaceRight(static_cast<L>(L::kAttr1 + i), rightY);
        }
    }
    const int32_t special = ItemSpecialKind(itemId);
    // The row is reserved now, directly below the attributes, although GeneralLines writes its
    // text later. Placing it there instead would put it below the bonus and other special rows.
    if (special == 2 || special == 6) PlaceRight(L::kProficiency, rightY);

    if (InRange(itemId, 15901, 15906) || IsAttributeWeapon(itemId)) {
        // The weapon's record stands in for the general lines; the height stays the one
        // the previous showing left.
        WeaponLines(itemId, w);
        return;
    }
    // The cursors go in by reference and come back at the first free rows. The word and the byte
    // may come back changed too, but the Shown fields keep the original values.
    GeneralLines(itemId, w, b, price, leftY, rightY);
    // ShowUseConditions starts its rows at Height - 20, so this value serves as the start position
    // for them. With leftY 184 and rightY 212 it is 238, and the conditions begin at 218, just
    // below the longer column. It must be set after GeneralLines and before the call that follows.
    Height = std::max(leftY, rightY) + 26;
    ShowUseConditions();
    (void)role;
}

// Fills the tooltip from the weapon's own record, which is looked up with the item's word as key.
// If the lookup gives 0, only the description joins the common lines and the use conditions are
// not worked out.
void Tqo_ItemInfoForm::WeaponLines(uint16_t id, uint16_t w) {
    const ItemRd& rec = ItemRecordOfId(id);
    const bool special = InRange(id, 15901, 15906);
    const auto kind = special ? StageWeaponRecords::kSpecial : StageWeaponRecords::kAttribute;
    const StageWeaponRecords& records = Context().WeaponRecords();
    // Changes text and position only. Colour, width and blinking stay as Fill reset them unless a
    // line is recoloured afterwards.
    const auto put = [this](L l, ByteString text, int32_t x, int32_t y) {
        Lines[l].Text = std::move(text);
        Lines[l].X = x;
        Lines[l].Y = y;
    };
    // 1, 2.
    Description = rec.Description.Str();
    const int number = records.FindKey(kind, w);
    if (number != 0) {
        const TWeaponRecord r = records.Record(kind, number);
        if (special) {
            // A name index outside the six names keeps the item's own name.
            const ByteString name = itemtip::SpecialWeaponName(r.NameIndex);
            if (!name.empty()) Lines[L::kName].Text = name;
        }
        // 3, 4.
        int32_t strength = r.BaseStrength;
        // Kind 15 adds 50 strength per point, and the A pair is checked first, so only one pair
        // counts. Base 400 with an A value of 3 gives 550.
        if (r.AKind == 15) strength += 50 * r.AValue;
        else if (r.BKind == 15) strength += 50 * r.BValue;
        put(L::kList4, "武器强度   +" + Num(strength), 154, 130);
        ByteString armour;
        if (r.AKind == 16) armour = "防具强度   +" + Num(50 * r.AValue);
        else if (r.BKind == 16) armour = "防具强度   +" + Num(50 * r.BValue);
        put(L::kList6, armour, 154, 149);
        // 5. The durability row, one line lower under an armour strength.
        const bool hasArmour = !armour.empty();
        // The rows are 19 pixels apart: strength at 130, then armour at 149, weight at 168 and
        // durability at 187. Without armour, weight and durability each move up one row.
        const int32_t rowY = hasArmour ? 187 : 168;
        // The text leaves gaps around the slash. The two numbers are drawn into them as separate
        // lines, so that the current durability can have its own colour.
        put(L::kList1, "耐久度：    /", 154, rowY);
        Lines[L::kList1].Colour = 0x07FF;
        // Four-digit values start 4 pixels further left to stay centred in the gap: 999 is drawn
        // at 215 + 4 = 219 and 1000 at 215.
        put(L::kList2, Num(r.Durability), r.Durability > 999 ? 215 : 219, rowY);
        Lines[L::kList2].Colour = 0xF800;
        put(L::kList3, Num(r.MaxDurability), r.MaxDurability > 999 ? 258 : 262, rowY);
        // 6.
        put(L::kList5, "重量 " + Num(rec.Weight), 154, hasArmour ? 168 : 149);
        Lines[L::kList5].Colour = 0xFFFF;
        // 7.
        ShowUseConditions();
        // This has to follow ShowUseConditions, which writes or clears the same two lines and
        // would wipe these texts. It also leaves Height at 288, so they land at rows 208 and 228.
        put(L::kRefusal, special ? SpecialWeaponText(number, 1) : AttributeWeaponText(number, 1), Lines[L::kRefusal].X,
            Height - 80);
        put(L::kExtra, special ? SpecialWeaponText(number, 2) : AttributeWeaponText(number, 2), Lines[L::kExtra].X,
            Height - 60);
        // 8.
        if (special && (r.Flags & 2) != 0) put(L::kList7, "已使用过还原粉", 90, 250);
        else if (!special && (r.Flags & 1) != 0) put(L::kList7, "无毁水晶效果存在", 90, 250);
    }
    // 9. While the online slot machine is open, its preview values stand (the lines keep
    // their places).
    if (!special && CasinoLinks().Get().OnlineSlotMachineOpen()) {
        // This stands outside the record check, so the preview numbers appear even when no record
        // was found for the word.
        Lines[L::kList4].Text = "武器强度   +610";
        Lines[L::kList2].Text = "1000";
        Lines[L::kList3].Text = "1000";
    }
}

// Adds the rows that depend on the item's id or kind, in the order in which they appear on screen.
// The word and the byte are changed on purpose as they are used up, and the later poison and state
// steps read the changed values, so the numbered steps cannot be reordered freely.
void Tqo_ItemInfoForm::GeneralLines(uint16_t id, uint16_t& w, uint8_t& b, int32_t price, int32_t& leftY,
                                    int32_t& rightY) {
    const ItemRd& rec = ItemRecordOfId(id);
    const Tqo_Role* role = OwnRole();
    // 1. While the online slot machine is open, its necklaces show their preview words.
    if (InRange(id, 24034, 24038) && CasinoLinks().Get().OnlineSlotMachineOpen())
        w = static_cast<uint16_t>(21106 + 20 * (id - 24034));
    // 2.
    if (InRange(id, 37186, 37191)) ShowUseConditions();
    // 3. Bonus line.
    struct BonusRow {
        // A row applies to one item id and to the 16 words from lo to lo + 15. As base is lo - 1,
        // the first word counts as 1.
        uint16_t lo, item;
        const char* text;
        int32_t scale, base;
    };
    static const std::array<BonusRow, 10> bonus{{{21001, 20029, "悟性 +", 2, 21000},
                                                  {21021, 22029, "机敏 +", 1, 21020},
                                                  {21041, 25027, "臂力 +", 1, 21040},
                                                  {21061, 26035, "福缘 +", 1, 21060},
                                                  {21081, 27079, "定力 +", 1, 21080},
                                                  {21101, 24034, "悟性 +", 1, 21100},
                                                  {21121, 24035, "机敏 +", 1, 21120},
                                                  {21141, 24036, "臂力 +", 1, 21140},
                                                  {21161, 24037, "福缘 +", 1, 21160},
                                                  {21181, 24038, "定力 +", 1, 21180}}};
    for (const BonusRow& r : bonus) {
        if (id != r.item || w < r.lo || w > r.lo + 15) continue;
        // Word 21045 on item 25027 gives 21045 - 21040 = 5, while item 20029 has scale 2, so word
        // 21003 gives 6. The slot machine words set in step 1 come out as +6 for each of the five
        // necklaces.
        Lines[L::kBonus].Text = r.text + Num(int64_t{r.scale} * (w - r.base));
        Lines[L::kBonus].Colour = 0xFD55;
        PlaceRight(L::kBonus, rightY);
    }
    // 4. Poison value.
    if (rec.Bonus1Code == 6214) {
        // Fill has no label for code 6214 and left the first attribute line unused, so it is free
        // here.
        const int32_t v = rec.Bonus1Value;
        Lines[L::kAttr1].Text = (v < 1 ? "毒值 " : "解毒值 ") + Num(v);
        Lines[L::kAttr1].Colour = v < 1 ? 0xF800 : 0x07E0;
        PlaceRight(L::kAttr1, rightY);
        // The grade row appears only for a negative value, that is for a poison, and only when the
        // item has a grade.
        if (v < 0 && rec.KindValue != 0) {
            Lines[L::kAttr2].Text = "毒等 " + Num(rec.KindValue);
            Lines[L::kAttr2].Colour = 0x07E0;
            PlaceRight(L::kAttr2, rightY);
        }
    }
    // 5. Antidotes.
    if (rec.Kind == 18 && rec.KindValue != 0) {
        Lines[L::kAttr2].Text = "解药等级：" + Num(rec.KindValue);
        Lines[L::kAttr2].Colour = 0x07E0;
        PlaceRight(L::kAttr2, rightY);
        Lines[L::kAttr3].Text = "解毒：" + itemtip::AntidoteRuleText(rec.KindParam);
        Lines[L::kAttr3].Colour = 0xFFE0;
        Lines[L::kAttr3].Y = rightY;
        // Reserves three rows of 18 pixels for this one line, since the rule sentences are much
        // longer than the usual values.
        rightY += 54;
    }
    // 6. Guns.
    if (InRange(id, 14901, 14908)) {
        const int32_t loaded = itemtip::GunLoaded(w);
        Lines[L::kAttr2].Text = "已装填:" + Num(loaded) + "发";
        Lines[L::kAttr2].Colour = 0xFFE0;
        PlaceRight(L::kAttr2, rightY);
        // The shots left are MaxUses minus the number in the top six bits, plus the loaded rounds.
        // With MaxUses 50 and word 10264 (10 * 1024 + 6 * 4) that is 50 - 10 + 6 = 46.
        Lines[L::kAttr3].Text = "还能发射" + Num(int64_t{rec.MaxUses} - (w >> 10) + loaded) + "次";
        Lines[L::kAttr3].Colour = 0xFFE0;
        PlaceRight(L::kAttr3, rightY);
        // The word has been used up. The poison branch in step 14 tests the same word for nonzero,
        // and leftover ammunition bits would count as poison there.
        w = 0;
    }
    // 7. Summon items.
    if (id == 23045 || id == 23046) {
        // Word 0 together with byte 200 is the mark of an item without a target; another
        // combination is read as a player id.
        if (w != 0 || b != 200) {
            Lines[L::kAttr2].Text = "召唤:";
            Lines[L::kAttr2].Colour = 0xFFE0;
            PlaceRight(L::kAttr2, rightY);
            const int64_t target = itemtip::ItemTargetPlayerId(w, b);
            ByteString name;
            // An id below 1 skips the lookup. It shows the same message as a player whose name the
            // world does not return.
            if (target < 1 || !Context().World().PlayerName(static_cast<int32_t>(target), name)) {
                Lines[L::kAttr3].Text = "被召唤人不在线上";
                Lines[L::kAttr3].Colour = 0xF800;
            } else {
                Lines[L::kAttr3].Text = "  " + name;
                Lines[L::kAttr3].Colour = 0xFFE0;
            }
            PlaceRight(L::kAttr3, rightY);
        } else {
            Lines[L::kAttr2].Text = "尚未指定召唤对象";
            Lines[L::kAttr2].Colour = 0xF800;
            PlaceRight(L::kAttr2, rightY);
        }
    }
    // 8. House deed.
    if (id == 40840) {
        Lines[L::kAttr2].Text = itemtip::LandPlotName(w);
        Lines[L::kAttr2].Colour = 0xFFE0;
        PlaceRight(L::kAttr2, rightY);
        static const std::array<const char*, 4> houses{"村庄小房子", "村庄大房子", "城镇小房子", "城镇大房子"};
        // House types are stored from 2 to 5: byte 2 becomes 1 and picks the first name. The
        // subtraction is signed, so byte 0 gives -1 and an empty text.
        Lines[L::kAttr3].Text = NameAt(houses, int64_t{b} - 1);
        Lines[L::kAttr3].Colour = 0x07FF;
        PlaceRight(L::kAttr3, rightY);
    }
    // 9. Tickets.
    if (rec.Kind == 28 && id < 38100) {
        // The upper limit on the id leaves out 38101 to 38105, which HasUses treats as items with
        // a number of uses.
        const itemtip::TicketFields t = itemtip::DecodeTicket(w);
        const ByteString from = "起站： " + itemtip::StationName(id, t.from);
        const ByteString to = "讫站： " + itemtip::StationName(id, t.to);
        Lines[L::kAttr1].Text = from;
        Lines[L::kAttr1].Colour = 0xFFE0;
        Lines[L::kAttr1].Y = rightY;
        // The length is counted in bytes, so Chinese names reach 14 sooner than their character
        // count suggests. From 14 bytes on the line gets two rows, which keeps the following line
        // from overlapping it.
        rightY += from.size() < 14 ? 18 : 36;
        Lines[L::kAttr2].Text = to;
        Lines[L::kAttr2].Colour = 0xFFE0;
        Lines[L::kAttr2].Y = rightY;
        rightY += to.size() < 14 ? 18 : 36;
        Lines[L::kAttr3].Text = "搭乘人数： " + Num(t.passengers);
        Lines[L::kAttr3].Colour = 0x07E0;
        PlaceRight(L::kAttr3, rightY);
    }
    // 10.
    if (InRange(id, 14909, 14911) || InRange(id, 58404, 58406)) {
        static const std::array<const char*, 3> dan{"胆识:1", "胆识:3", "胆识:5"};
        static const std::array<const char*, 3> gen{"根骨:1", "根骨:3", "根骨:5"};
        // The comparison with 20000 tells the two id ranges apart, and the distance from the first
        // id is the index: 14910 gives entry 1, "胆识:3".
        Lines[L::kAttr1].Text = id < 20000 ? dan[id - 14909u] : gen[id - 58404u];
        Lines[L::kAttr1].Colour = 0xFFE0;
        PlaceRight(L::kAttr1, rightY);
    }
    // 11. Holy-beast food.
    if (rec.Bonus1Code >= 8001 && rec.Bonus1Code <= 8004) {
        const int32_t v = rec.Bonus1Value;
        Lines[L::kAttr1].Text = ByteString("喂养单位值:") + (v < 1 ? "  -" : "  +") + Num(v);
        Lines[L::kAttr1].Colour = 0xFFE0;
        PlaceRight(L::kAttr1, rightY);
        // Replaces the stored byte before the state step reads it, so the condition shown for this
        // food does not depend on the item's own byte.
        b = 200;
    }
    // 12. The k stall item: its remaining term, from the bar's second timer while the
    // pointer lies in the rectangle (553, 107)-(634, 353) (both corners inside), else
    // from the first.
    if (id == 37148) {
        const ControlBarStallTimers& timers = StallTimersOfControlBar();
        // Without a handler the pointer counts as (0, 0), which lies outside the rectangle, so the
        // first timer is used.
        const int32_t mx = MenuHandler() ? MenuHandler()->MouseX : 0;
        const int32_t my = MenuHandler() ? MenuHandler()->MouseY : 0;
        const bool second = mx >= 553 && mx <= 634 && my >= 107 && my <= 353;
        const StallTermTimer& t = second ? timers.Second : timers.First;
        Lines[L::kAttr1].Text = t.Frozen() ? "剩余时间:(冻结)" : "剩余时间:";
        Lines[L::kAttr1].Colour = 0xFFE0;
        PlaceRight(L::kAttr1, rightY);
        // An expired term is held at zero instead of going negative. The text is made once per
        // Fill, so it does not count down while the tooltip stays open.
        Lines[L::kAttr2].Text = FormatSecondsText(std::max(0, t.LeftAt(TickNow())));
        Lines[L::kAttr2].Colour = 0xFFE0;
        PlaceRight(L::kAttr2, rightY);
    }
    // 13. The stance items: the event values and the status byte the contest message
    // left with the bar (all 0 without a bar).
    if (id == 63026 || id == 63027) {
        const Tqo_ControlForm* bar = ControlForm();
        const std::array<int32_t, 3> v = bar ? bar->Counters.BarValues : std::array<int32_t, 3>{};
        static const std::array<const char*, 7> states = TextPointers(AilmentNames);
        Lines[L::kList4].Text = "受创值:    " + Num(v[0]) + "/" + Num(v[1]);
        Lines[L::kList5].Text = "属性值:    " + Num(v[2]);
        // Status 0 is the first name; a status beyond the seven names shows none.
        const int64_t status = bar ? bar->Counters.BarEventByte : 0;
        // The status counts from 0 and NameAt from 1, hence the added 1.
        Lines[L::kList6].Text = ByteString("附加状态:  ") + NameAt(states, status + 1);
        for (const auto& [line, y] : {std::pair{L::kList4, 180}, {L::kList5, 200}, {L::kList6, 220}}) {
            Lines[line].X = 30;
            Lines[line].Y = y;
        }
    }
    // 14. By special kind.
    const int32_t special = ItemSpecialKind(id);
    if (special == 1) {
        if (w != 0) {
            // These two ids keep the switch value directly in the word. The others pack gems into
            // it and spread the switch value over word and byte.
            if (id != 26098 && id != 26099) {
                const itemtip::GemFields g = itemtip::DecodeGems(w, b);
                if (g.gem1 != 0)
                    Lines[L::kSet1].Text = itemtip::GemName(g.gem1) + (g.level1 != 0 ? "+" : "-") + Num(g.level1);
                if (g.gem2 != 0)
                    Lines[L::kSet2].Text = itemtip::GemName(g.gem2) + (g.level2 != 0 ? "+" : "-") + Num(g.level2);
                Lines[L::kSet3].Text = ByteString(EffectStateLabels[g.switchValue == 1000 ? 1 : 0]);
            } else {
                Lines[L::kSet1].Text = ByteString(EffectStateLabels[w == 1000 ? 1 : 0]);
            }
            // For these items the byte may carry part of the switch value and says nothing about
            // wear. Setting it to MaxUses makes the state row show the best condition.
            b = rec.MaxUses;
        }
    } else if (special == 2) {
        if (b == 200) w = 1000, b = Context().Mall().MallShown() ? 3 : 1;
        static const auto pct = TextPointers(PercentLabels);
        if (b >= 1 && b <= 10) Lines[L::kProficiency].Text = ByteString("自修熟练度 +") + pct[b - 1u];
    } else if (special == 4) {
        const int32_t pos = FindSuitStone(id);
        // Positions start at 1. The checks against both the count and the table size keep the
        // index inside the table even if the two differ.
        if (pos >= 1 && pos <= SuitStoneCount() && pos <= kSuitStoneTableSize) {
            const SuitStoneRd& s = SuitStoneTable()[static_cast<size_t>(pos - 1)];
            // Limits the level count to the values the record can hold, so the lookup further down
            // stays inside the array.
            const int32_t n = std::min<int32_t>(s.LevelCount, static_cast<int32_t>(s.LevelValue.size()));
            ByteString marks(LevelEffectLabels[0]);
            // Levels reached so far get the closing mark and the rest the opening one: 5 levels
            // with word 2 give "」」「「「".
            for (int32_t k = 1; k <= n; ++k) marks += k > w ? "「" : "」";
            Lines[L::kSet1].Text = marks;
            if (w != 0) {
                static const auto effects = TextPointers(BonusLabels);
                ByteString text = ByteString(LevelEffectLabels[1]) + NameAt(effects, s.AttrKind);
                // A level reached beyond the stone's levels has no value to show.
                if (w <= n) text += Num(s.LevelValue[w - 1u]);
                // Effect kinds 3 to 5 are percentages; the other kinds are plain numbers.
                if (s.AttrKind >= 3 && s.AttrKind <= 5) text += "%";
                Lines[L::kSet2].Text = text;
            } else {
                Lines[L::kSet2].Text = ByteString(LevelEffectLabels[1]);
            }
        }
    } else if (special == 6) {
        if (w != 0) Lines[L::kProficiency].Text = "自修熟练度额外+" + Num(w);
    } else if (rec.TradeClass == 11) {
        const itemtip::GemSetFields g = itemtip::DecodeGemSet(w);
        // The three tests build on each other: with rows 2 the first two lines appear and the
        // third stays empty.
        if (g.rows >= 1) Lines[L::kSet1].Text = "人: " + itemtip::RenName(g.ren);
        if (g.rows >= 2) Lines[L::kSet2].Text = "地: " + itemtip::DiName(g.di);
        if (g.rows == 3) Lines[L::kSet3].Text = "天: " + itemtip::TianName(g.tian);
    } else if (id != 11179 && id != 12180 && id != 13104 && id != 14094 && id != 15118 && id != 18119) {
        // The skill needed to notice poison is ten times the item's grade, capped at 100: grade 7
        // needs 70 and grade 12 needs 100. Either of two skills is enough, and without an own
        // character nothing is revealed.
        const int64_t need = std::min<int64_t>(100, int64_t{rec.KindValue} * 10);
        const bool skilled = role != nullptr && (role->Skills[8].Level >= need || role->Skills[9].Level >= need);
        const int32_t poison = w >> 12;
        if (skilled && w != 0 && rec.Kind >= 1 && rec.Kind <= 9) {
            // Poison on a weapon is packed as kind in bits 12-15, remaining doses in bits 8-11 and
            // grade in bits 2-7. Word 0x1514 means kind 1, 5 doses and grade 5. These rows use the
            // left cursor, below the price.
            Lines[L::kPoison1] = {"抹了" + itemtip::PoisonName(poison), 12, leftY, 276, 0xFFE0};
            leftY += 18;
            Lines[L::kPoison2] = {"剩余毒 " + Num((w >> 8) & 15) + " 次", 12, leftY, 276, 0xFFE0};
            leftY += 18;
            // Only poison kind 1 has a grade to show.
            if (poison == 1) {
                Lines[L::kPoison3] = {"毒等级 " + Num((w >> 2) & 63), 12, leftY, 276, 0x07E0};
                leftY += 18;
            }
        } else if (skilled && w != 0 && rec.Kind >= 21 && rec.Kind <= 24) {
            Lines[L::kPoison1] = {"施了" + itemtip::PoisonName(poison), 12, leftY, 276, 0xFFE0};
            leftY += 18;
            if (poison == 1) {
                Lines[L::kPoison2] = {"毒等级 " + Num((w >> 2) & 63), 12, leftY, 276, 0x07E0};
                leftY += 18;
            }
        }
    }
    // 15. Weight.
    Lines[L::kWeight].Text = "重量 " + Num(rec.Weight);
    PlaceRight(L::kWeight, rightY);
    // 16. State.
    const uint8_t m = rec.MaxUses;
    // These ids all pass HasUses, so without a quoted price they read as one use left, whatever
    // the stored byte says.
    if (InRange(id, 56001, 56999) || InRange(id, 58523, 58525) || InRange(id, 58536, 58538) || id == 63531 ||
        id == 63535 || id == 63537)
        b = 1;
    TipLine& state = Lines[L::kState];
    const bool inspecting = Context().OwnCharacter().IsGameMaster();
    if (HasUses(id)) {
        // With a quoted price the full number of uses is shown, otherwise the number left.
        state.Text = "可使用次数 " + Num(price != -1 ? m : b);
        state.Colour = 0x07E0;
    } else if (rec.Kind == 51) {
        if (b >= 1 && b <= 198) {
            state.Text = "可使用次数 " + Num(b);
            state.Colour = 0x07E0;
        }
    } else if (id == 40840) {
    } else if (id == 23045 || id == 23046) {
        // The byte of these items holds part of the target's player id, so a fixed text replaces
        // the wear calculation. The house deed above shows no state for a similar reason: its byte
        // is the house type.
        state.Text = "状况：极佳";
        state.Colour = 0x07FF;
    } else if (special == 2) {
        state.Text = Num(w) + "/1000";
        // The colour changes at 200, 400, 600 and 800 of 1000, so a value of exactly 200 already
        // has the second colour.
        state.Colour = w < 200 ? 0xF800 : w < 400 ? 0xFFE0 : w < 600 ? 0xFFFF : w < 800 ? 0x07E0 : 0x07FF;
    } else if (b != 0) {
        // Comparing five times the byte with multiples of MaxUses tests for fifths without the
        // rounding of a division. With MaxUses 200, byte 130 gives 650, which is at least 600 but
        // below 800, so the third text is used.
        const int32_t five = 5 * b;
        if (b == m) state.Text = "状况：极佳", state.Colour = 0x07FF;
        else if (five >= 4 * m) state.Text = "状况：佳", state.Colour = 0x07FF;
        else if (five >= 3 * m) state.Text = "状况：良好", state.Colour = 0x07E0;
        else if (five >= 2 * m) state.Text = "状况：普通", state.Colour = 0xFFFF;
        else if (five >= m) state.Text = "状况：不佳", state.Colour = 0xFFE0;
        else state.Text = "状况：快坏了", state.Colour = 0xF800;
        if (inspecting) state.Text += "(" + Num(b) + "/200)";
    }
    // The row is taken even when no state text was set, so the window's layout still counts it.
    PlaceRight(L::kState, rightY);
    // 17. Description.
    Description = rec.Description.Str();
    if (id == 40322) {
        const auto n = itemtip::DecodeTicketNumbers(w);
        // The draw period goes in front of the description, with 0 when there is no own character,
        // and the three unpacked numbers go behind it.
        Description = "第" + Num(role != nullptr ? role->TicketPeriod : 0) + "期" + Description + "       号码:" +
                      Num(n[0]) + " " + Num(n[1]) + " " + Num(n[2]);
    } else if (id == 40916) {
        static const auto hours = TextPointers(EarthlyBranches);
        // The word is day * 100 + hour: 1507 reads as day 15 and the seventh hour name. An hour
        // outside the table leaves the name empty.
        Description += "          场次：" + Num(w / 100) + "日 " + NameAt(hours, int64_t{w % 100}) + "时";
    } else if (id == 41014 || id == 37180) {
        Description += " (" + Num(w & 255) + " 级宝藏)";
    }
}

// Writes the requirement rows and decides whether the own character may use the shown item. It
// takes its input from ShownItemId and from Height, which must already mark the end of the rows
// above; on return Height is the fixed window height.
void Tqo_ItemInfoForm::ShowUseConditions() {
    const ItemRd& rec = ItemRecordOfId(ShownItemId);
    const Tqo_Role* role = OwnRole();
    const int32_t base = Height - 20;
    // Grows by 18 for each row written, so rows that do not apply leave no gap.
    int32_t h = 0;
    bool usable = true;
    uint16_t art = rec.NeedArtId;
    uint16_t level = rec.NeedArtLevel;
    // Art 3616 can stand in for 3607, but only if the character lacks 3607 altogether. The level
    // asked for then becomes 60, and the condition row names the substitute.
    if (art == 3607 && role != nullptr && !KnowsArt(*role, 3607, 1) && KnowsArt(*role, 3616, 1)) art = 3616, level = 60;
    Lines[L::kCond1].Text.clear();
    if (art != 0) {
        // Without an own character an art requirement counts as not met.
        usable = role != nullptr && KnowsArt(*role, art, level);
        Lines[L::kCond1].Text = "使用条件 " + ArtName(art) + " " + Num(level) + "级";
        Lines[L::kCond1].Y = base;
        h = 18;
    }
    const int32_t c = rec.NeedCode;
    const int32_t v = rec.NeedValue;
    if (c != 0) {
        ByteString text;
        if (c == 170) {
            text = ByteString("使用条件 ") + "读书识字 " + Num(v) + " " + "级";
            usable = usable && role != nullptr && role->SpecialSkillLevel >= v;
        } else if (c == 172) {
            text = ByteString("使用条件 ") + "交易之道 " + Num(v) + " " + "级";
            usable = usable && role != nullptr && role->Attr172 >= v;
        } else {
            // Other codes pack a skill and a unit: the last digit is the unit and the two digits
            // before it the skill. Code 1052 means skill 5 measured in experience points, and 1031
            // means skill 3 measured in levels.
            const int32_t s = (c / 10) % 100, u = c % 10;
            // Guards the index into Skills. An unknown skill or a missing character fails the
            // level and experience checks.
            const bool known = s >= 0 && s < 15 && role != nullptr;
            ByteString unit;
            if (u == 1) {
                unit = "级";
                usable = usable && known && role->Skills[static_cast<size_t>(s)].Level >= v;
            } else if (u == 2) {
                unit = "点";
                usable = usable && known && role->Skills[static_cast<size_t>(s)].Experience >= v;
            }
            text = "使用条件 " + itemtip::SkillName(s) + " " + Num(v) + " " + unit;
        }
        Lines[L::kCond2].Text = text;
        Lines[L::kCond2].Y = base + h;
        h += 18;
    }
    // Type 0 means that anyone may use the item. Otherwise it must equal the character's Gender,
    // and a missing character is refused.
    if (rec.NeedRoleType != 0 && (role == nullptr || rec.NeedRoleType != role->Gender)) usable = false;
    if (!usable) {
        Lines[L::kRefusal].Text = "无法使用此道具";
        Lines[L::kRefusal].Y = base + h;
        h += 18;
    } else {
        // Clearing both lines here is why WeaponLines writes its own texts into them only after
        // this method has run.
        Lines[L::kRefusal].Text.clear();
        Lines[L::kExtra].Text.clear();
    }
    static const std::array<const char*, 4> beasts{"『日系』圣兽专用", "『月系』圣兽专用", "『星系』圣兽专用",
                                                   "圣兽专用"};
    if (rec.Bonus1Code >= 8001 && rec.Bonus1Code <= 8004) {
        // Codes 8001 to 8004 map to entries 0 to 3. The text takes over the refusal line,
        // replacing the general message if there was one.
        Lines[L::kRefusal].Text = beasts[static_cast<size_t>(rec.Bonus1Code - 8001)];
        Lines[L::kRefusal].Y = base + h;
        h += 18;
    }
    if (InRange(ShownItemId, 37186, 37191)) {
        for (const TFosterRecord& f : Context().WeaponRecords().Foster) {
            // Item ids 37186 to 37191 stand for kinds 1 to 6. Records without an end time are
            // skipped, and the first match ends the search.
            if (37185 + f.Kind != ShownItemId || !(f.EndTime > 0)) continue;
            Lines[L::kRefusal].Text = "托管结束时间" + DateTimeToDisplayText(f.EndTime);
            Lines[L::kRefusal].Y = base + h;
            break;
        }
    }
    // Set last, because the rows above were placed from the earlier value. The next showing is
    // positioned with this height.
    Height = 288;
}

// Fill runs before Popup, so position and texts already belong to the new item when the window
// comes up.
void Tqo_ItemInfoForm::ShowItemInfo(uint16_t itemId, uint16_t valueWord, uint8_t itemByte, int32_t x, int32_t y,
                                    int32_t price) {
    Fill(itemId, valueWord, itemByte, x, y, price);
    Popup(0, 0);
}

void Tqo_ItemInfoForm::ShowItemRef(const TItemRef& ref, int32_t x, int32_t y, int32_t price) {
    ShowItemInfo(ref.Id, ref.Value, ref.Flags, x, y, price);
}

void Tqo_ItemInfoForm::Paint() {
    DrawMenuPicture(background_, Left, Top, true);
    // If the picture store or the drawing surface is missing, only the icon is left out; the
    // description is still drawn.
    if (ItemPictureDB() != nullptr && UiSurface() != nullptr)
        ItemPictureDB()->DrawItemPicture(*UiSurface(), Left + 28, Top + 28, ShownItemId);
    DrawSizedText(0, Left + 159, Top + 34, 0, 0xFFFF, 0, 128, 16, Description, true);
}

// Paints background, icon and description first and the text lines over them. Lines are drawn in
// the order of their enumerators, so a later one covers an earlier one where they overlap.
void Tqo_ItemInfoForm::Draw(Tqo_MenuHandler& handler) {
    (void)handler;
    if (!Visible) return;
    Paint();
    const TPoint o = GetClientOrigin();
    // One shared phase makes the blinking lines change together: tick 300 gives 300 / 250 = 1 and
    // hides them, tick 600 gives 2 and shows them.
    const bool blinkShown = (UiTick() / 250) % 2 == 0;
    for (const TipLine& l : Lines) {
        // Emptying a line's text is therefore enough to hide it, along with its background bar.
        if (l.Text.empty() || (l.Blink && !blinkShown)) continue;
        int32_t x = o.X + l.X;
        // Colour 0 means no bar. The bar is filled before x is shifted for centring, so it spans
        // the line's full width.
        if (l.Back != 0) FillUiRect(platform::Rect{x, o.Y + l.Y, x + l.Width, o.Y + l.Y + 15}, l.Back);
        if (l.Centred) {
            int32_t w = 0;
            // Text that cannot be measured, or that is as wide as the line or wider, stays at the
            // left edge. A 60-pixel text in a 160-pixel line moves right by 50.
            if (MeasureSizedText(0, l.Text, 0, w) && w < l.Width) x += (l.Width - w) / 2;
        }
        DrawSizedText(0, x, o.Y + l.Y, 0, l.Colour, 0, l.Width, 15, l.Text, true);
    }
}

void ShowItemTooltip(uint16_t itemId, uint16_t valueWord, uint8_t itemByte, int32_t x, int32_t y, int32_t price) {
    // The tooltip is one of the game windows; outside the game stage no item shows one.
    if (ItemInfoForm() == nullptr) return;
    ItemInfoForm()->ShowItemInfo(itemId, valueWord, itemByte, x, y, price);
}

}  // namespace qc
