// Tqo_InfoForm: the character sheet. Eleven pages of the own character's data that the
// player leafs through with two arrows: personal data, attributes, sect and gang, partner
// values, special skills, life skills, two pages of advanced life skills, two pages of
// basic martial skills with the character's states, and third-level life skills. It only
// displays; the page texts are filled once per opening (Refresh).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"
#include "ui/random_path.h"
#include "world/qo_role.h"

namespace qc {

class Tqo_AddButton;
class Tqo_Button;
class Tqo_CloseButton;
class TMav_ScrollBar;

// A date-time of the sheet's state lines; `set` false stands for the zero time (none).
struct SheetTime {
    bool set = false;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// Everything the sheet shows, gathered from the own character, its avatar and the sect and
// gang lists; Refresh fills the pages from it.
struct InfoSheetData {
    ByteString name, nickname;
    uint8_t sex = 0;  // 1 male, 2 female
    std::array<uint8_t, 8> birthday{};
    uint8_t headPortrait = 0;
    int32_t baseFigure = 0;
    uint16_t jing = 0, jingMax = 0, shen = 0, shenMax = 0;
    int32_t qi = 0, qiMax = 0, neili = 0, neiliMax = 0;
    int64_t carriedWeight = 0;
    uint16_t weightLimit = 0;
    uint8_t satiety = 0, thirst = 0;
    uint32_t money = 0, fame = 0;
    uint8_t strength = 0, courage = 0, understanding = 0, fortune = 0, composure = 0, agility = 0, constitution = 0;
    int32_t weaponStrength = 0, armourStrength = 0, killAura = 0;
    uint16_t learningPoints = 0;
    int64_t battleExperience = 0;
    int32_t spouseId = 0;
    ByteString spouseName;
    int32_t masterNpcId = 0;
    ByteString masterNpcName;  // the master NPC's name from the NPC table
    int32_t masterId = 0;
    ByteString masterName;
    uint8_t lifelongDisciple = 0;
    uint16_t sectId = 0;
    struct Sect {
        ByteString name;
        int32_t memberRank = -1;  // the own character's rank among the sect's places
        ByteString playerTitle;   // the own title in a player-founded sect
    };
    std::optional<Sect> sect;  // the sect list's record of sectId; empty when not listed
    uint8_t sectSkillLevel = 0;
    int32_t sectSkillProficiency = 0;
    uint16_t orgId = 0;
    struct Org {
        ByteString name;
        int32_t memberRank = -1;
        ByteString title;
    };
    std::optional<Org> org;  // the gang list's record of orgId; empty when not listed
    uint8_t pkValue = 0;
    uint32_t worldExperience = 0;
    int16_t goodEvil = 0;
    uint8_t cooperation = 0, rapport = 0;
    ByteString partnerName;
    uint8_t selfCastration = 0;
    uint32_t entertainmentCoins = 0;
    std::array<TTrainedSkill, 11> lifeSkills{};
    std::array<TAdvancedSkill, 16> advanced{};  // Category: grade 0-3, Slot: life skill 1-11
    std::array<TTrainedSkill, 11> thirdLevel{};
    std::array<TRoleSkill, 15> basic{};
    TRoleSkill literacy, trade;
    std::array<int16_t, 28> states{};  // states 1..27
    SheetTime pregnancyStart, pregnancyPossible;
    bool petKind52008 = false;  // a pet of kind 52008 follows the own avatar
    int32_t title = 0;
    int32_t knowledgePoints = 0;
};

// One text of a page: a caption or a value at a position relative to the window.
struct SheetCell {
    int32_t x = 0, y = 0, width = 0;
    uint8_t align = 0;  // 0 left, 1 centred, 2 right
    uint16_t color = 0xFFFF;
    ByteString text;
};

// A sheet page's cells in drawing order, each under its key ("" for captions).
using SheetPage = std::vector<std::pair<ByteString, SheetCell>>;
// Replaces the cell of `key` on the page, or adds it; a caption is always added.
void PutSheetCell(SheetPage& cells, const char* key, const SheetCell& cell);
const SheetCell* FindSheetCell(const SheetPage& cells, const char* key);

// What both character sheets share: the frame (bounds, background, status figures), the
// page arrows and the close button, the name cell, the captions of the first two pages
// that both show, the page store and the painting of all these. Each sheet adds its own
// pages and the rules for leafing through them.
class Tqo_SheetFrame : public Tqo_Form {
public:
    explicit Tqo_SheetFrame(int32_t pages);

    virtual void PrevPage();
    virtual void NextPage();
    virtual void ShowPage();
    // Leaving the sheet ends a fight command being chosen.
    void OnClose();
    void Draw(Tqo_MenuHandler& handler) override;

    // The value cell of a page by its key (tests and the control bar read them).
    const SheetCell* Cell(int32_t page, const char* key) const;

    int32_t Page = 0;
    int32_t LastPage = 0;
    Tqo_Button* PrevButton = nullptr;
    Tqo_Button* NextButton = nullptr;
    Tqo_CloseButton* CloseButton = nullptr;
    std::vector<SheetPage> Pages;
    SheetCell NameCell;

protected:
    void Put(int32_t page, const char* key, const SheetCell& cell);
    void Caption(int32_t page, int32_t x, int32_t y, const ByteString& text, int32_t width = 0);
    void Value(int32_t page, const char* key, int32_t x, int32_t y, const ByteString& text, int32_t width = 0,
               uint8_t align = 0, uint16_t color = 0xFFFF);
    // Background, portrait, status figure, the name and the current page's cells.
    void PaintFrame(const InfoSheetData& d);
    // Shows the arrows that lead somewhere from the current page.
    void ShowArrows();
    // Page 0's personal values and gauges and page 1's attributes, the same on both sheets;
    // the carried weight is stored back into the own character, kept within 16 bits.
    void FillSharedPages(const InfoSheetData& d);

private:
    std::array<int32_t, 8> figures_{};  // status figure and walking sprite pairs
    int32_t background_ = -1;
    // The walking sprite strolls over the status picture; its walk starts when the sheet is
    // first drawn, so creating the sheets at game start draws nothing from the random source.
    Tqo_RandomPath walker_;
};

class Tqo_InfoForm : public Tqo_SheetFrame {
public:
    static constexpr int32_t kPages = 11;
    static constexpr int32_t kStateLines = 4;

    Tqo_InfoForm();

    // Fills every page from the own character (`Gather`) and shows the current page.
    void Refresh();
    void Refresh(const InfoSheetData& d);
    void PrevPage() override;
    void NextPage() override;
    void ShowPage() override;
    void Paint() override;

    // The sheet's data from the own character record and its avatar.
    static InfoSheetData Gather();
    // "(" grade ")" + life-skill name, the life-skill name for grade 0, empty for skill 0.
    static ByteString AdvancedSkillName(const TAdvancedSkill& s);
    // (experience x 100) div ((level + 4)^2 x 10), in 64 bits.
    static int64_t AdvancedPercent(uint16_t level, int32_t experience);
    // The sect-skill name of a sect id (empty when the sect has none).
    static ByteString SectSkillName(int32_t sectId);
    // The state list of the sheets: states 1-27 but 13 and 14 in increasing number, then
    // 14, 13, the two poison resistances when their texts are set, the pregnancy entries
    // 103 and 104, and 105; and the text of one entry.
    static std::vector<int32_t> StateListOf(const InfoSheetData& d, const ByteString& ordinaryPoison,
                                            const ByteString& itemPoison);
    static ByteString StateEntryText(int32_t entry, const InfoSheetData& d, const ByteString& ordinaryPoison,
                                     const ByteString& itemPoison);
    // Whether a value of the sect rule's kind (1 kill aura, 3 PK value, 4 good-evil) is red.
    static bool SectRuleRed(int32_t sectId, int32_t kind, int64_t value);

    // The special-skill page and the attribute-weapon rows (qo_infoform_points.cpp): the
    // controls, their page switching and paint, and the actions of their buttons.
    static constexpr int32_t kSpecialSkillPage = 4;
    static constexpr int32_t kWeaponPage = 3;
    void CreatePointControls();
    void ShowPointControls();
    void PaintSpecialSkillPage();
    void PaintWeaponPoints();
    void OnDeductClick(int32_t attribute);
    void OnDeductConfirmed(bool ok, int32_t attribute);
    void OnWeaponPointsClick(int32_t recordId);
    static ByteString SpecialSkillName(int32_t attribute);
    std::array<Tqo_AddButton*, 5> DeductButtons{};
    Tqo_AddButton* WeaponPointsButton = nullptr;
    TMav_ScrollBar* SkillScroll = nullptr;

    uint8_t AdvancedMode = 0;  // 0 none, 1 the first advanced page, 2 both
    uint8_t HasThirdLevel = 0;
    std::vector<int32_t> StateList;
    std::array<ByteString, kStateLines> StateLines;
    // Written by the stage controller's poison-resistance handler; the control bar shows them.
    ByteString OrdinaryPoisonText;
    ByteString ItemPoisonText;

private:
    void BuildStateList(const InfoSheetData& d);
    void FillAdvanced(const InfoSheetData& d);
    void FillThirdLevelPage(const InfoSheetData& d);

    InfoSheetData shown_;
};

// A cell drawn at the window's top-left.
void DrawSheetCell(int32_t left, int32_t top, const SheetCell& c);

// The one character sheet while the game stage runs (null otherwise).
Tqo_InfoForm*& InfoForm();

}  // namespace qc
