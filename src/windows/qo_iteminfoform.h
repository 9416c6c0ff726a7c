// Tqo_ItemInfoForm: the one item tooltip. Every window that shows items calls
// ShowItemInfo (or ShowItemTooltip) when the mouse has rested on an item; the tooltip
// fills its lines from the item record, the item's value word and item byte and the own
// character, places itself near the point and opens as the menu handler's pop-up.
//
// The value word and the item byte of an item come from the server and, through chat
// links, from other players: every decoded number that names an entry of a fixed table
// (stations, gems, poisons, the 人/地/天 rows) is bounded, and a number outside its table
// gives an empty text.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

// The value-word decoders of the tooltip (pure: no table or window is touched).
namespace itemtip {

// The name of an attribute code followed by one blank; empty for a code without a name.
ByteString AttributeName(int32_t code);
// The three numbers of a lottery ticket: bits 10-15, 5-9 and 0-4.
std::array<int32_t, 3> DecodeTicketNumbers(uint16_t w);
struct TicketFields {
    int32_t from = 0, to = 0, passengers = 0;
};
// Stations (w shr 3) and 31, w shr 11, passengers (w shr 8) and 7.
TicketFields DecodeTicket(uint16_t w);
// The 1-based station of a route item (38001-38006); empty outside the route's table.
ByteString StationName(uint16_t itemId, int32_t station);
// The rounds loaded in a gun: (w shr 2) and 63.
int32_t GunLoaded(uint16_t w);
// The summon target: (b div 2) x 65,536 + w.
int64_t ItemTargetPlayerId(uint16_t w, uint8_t b);
struct GemFields {
    int32_t gem1 = 0, level1 = 0, gem2 = 0, level2 = 0, switchValue = 0;
};
GemFields DecodeGems(uint16_t w, uint8_t b);
struct GemSetFields {
    int32_t rows = 0, ren = 0, di = 0, tian = 0;
};
GemSetFields DecodeGemSet(uint16_t w);
// Bounded name tables: empty outside 1..n (and for 天 codes without a name).
ByteString GemName(int32_t n);
ByteString RenName(int32_t n);
ByteString DiName(int32_t n);
ByteString TianName(int32_t n);
ByteString PoisonName(int32_t n);
ByteString AntidoteRuleText(int32_t rule);
ByteString SkillName(int32_t n);
ByteString SpecialWeaponName(int32_t n);
// The village or town and the plot number a house deed's value word names: 23001-23999
// villages 21000-21009, 24001-24999 towns 22000-22009, plot ((v mod 100) + 1) div 2;
// map and plot 0 for any other word.
void LandPlotOf(uint16_t v, int32_t& map, int32_t& plot);
// That plot's name in the housing plot table (empty when there is none).
ByteString LandPlotName(uint16_t v);
// The tooltip's left edge for a hover at x (clamped 20 px inside the 800-pixel screen),
// and its top for y (inside the 600-pixel screen).
int32_t PlaceLeft(int32_t x, int32_t width);
int32_t PlaceTop(int32_t y, int32_t height);

}  // namespace itemtip

struct TItemRef;

class Tqo_ItemInfoForm : public Tqo_PopForm {
public:
    // The labels, in their order.
    enum Line : int {
        kName, kPrice, kAttr1, kAttr2, kAttr3, kBonus, kCond1, kCond2, kPoison1, kPoison2, kPoison3,
        kRefusal, kExtra, kWeight, kState, kSet1, kSet2, kSet3, kList0, kList1, kList2, kList3, kList4,
        kList5, kList6, kList7, kProficiency, kLineCount
    };
    struct TipLine {
        ByteString Text;
        int32_t X = 0, Y = 0, Width = 0;
        uint16_t Colour = 0xFFFF, Back = 0;
        bool Blink = false, Centred = false;
    };

    Tqo_ItemInfoForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Fills the tooltip for an item near (x, y) and opens it as the pop-up; a price of -1
    // means no price.
    void ShowItemInfo(uint16_t itemId, uint16_t valueWord, uint8_t itemByte, int32_t x, int32_t y, int32_t price);
    // The same for the item an item link of a chat line names.
    void ShowItemRef(const TItemRef& ref, int32_t x, int32_t y, int32_t price);
    // Fills the lines without opening the pop-up (ShowItemInfo's content).
    void Fill(uint16_t itemId, uint16_t valueWord, uint8_t itemByte, int32_t x, int32_t y, int32_t price);
    void ShowUseConditions();

    std::array<TipLine, kLineCount> Lines{};
    ByteString Description;
    uint16_t ShownItemId = 0, ShownValueWord = 0;
    uint8_t ShownItemByte = 0;

private:
    void PlaceRight(Line line, int32_t& rightY);
    void GeneralLines(uint16_t id, uint16_t& w, uint8_t& b, int32_t price, int32_t& leftY, int32_t& rightY);
    // The lines of an attribute weapon or a special weapon from its record.
    void WeaponLines(uint16_t id, uint16_t w);

    int32_t background_ = -1;
};

Tqo_ItemInfoForm*& ItemInfoForm();

// Shows the tooltip of an item for any window that shows items (creates the tooltip
// when the game windows have not): item id, value word, item byte, screen point, price
// (-1 none).
void ShowItemTooltip(uint16_t itemId, uint16_t valueWord, uint8_t itemByte, int32_t x, int32_t y,
                     int32_t price = -1);

}  // namespace qc
