/*
 * Shows the player's own character sheet as numbered pages of positioned text cells over a shared
 * frame. Gather copies the live records into one plain snapshot; Refresh keeps that snapshot,
 * rewrites the keyed cells, rebuilds the state list, works out which optional pages can be reached
 * and finally adjusts the arrows. The frame is then painted from the cells and the kept snapshot.
 * Fixed captions are added once at construction while values are replaced by key, so refreshing
 * can be repeated. AdvancedMode and LastPage tie refreshing to paging and must be current before
 * the arrows are used.
 */
#include "windows/qo_infoform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/client_context.h"
#include "base/single_state.h"
#include "engine/picturedb/cache_pic_db.h"
#include "core/shark_link.h"
#include "engine/tables/npc_table.h"
#include "engine/texts/game_texts.h"
#include "engine/util/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_button.h"
#include "windows/command_gates.h"
#include "windows/qo_closebutton.h"
#include "world/battle_experience.h"
#include "world/child_news_handlers.h"
#include "world/followers.h"
#include "world/lifelong_sect.h"
#include "world/own_marriage.h"
#include "world/own_points.h"
#include "world/qo_manmanager.h"
#include "world/qo_man.h"
#include "world/qo_playermanager.h"
#include "world/role_companions.h"
#include "world/sect_gang_tables.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoInfoformInstances {
    Tqo_InfoForm* InfoForm = nullptr;
};

Tqo_InfoForm*& InfoForm() { return Instance<WindowsQoInfoformInstances>().InfoForm; }

namespace {

// 16-bit colours with 5 bits red, 6 green and 5 blue: yellow captions, white values and red for
// warnings.
constexpr uint16_t kCaptionColor = 0xFFE0, kValueColor = 0xFFFF, kRedColor = 0xF800;
constexpr int32_t kRow = 17;
// The walking sprite's pace in pixels per millisecond.
constexpr float kSheetWalkerSpeed = 0.004f;

const auto kLifeSkillNames = TextPointers(LifeSkillNamesShort);
const auto kBasicSkillNames = TextPointers(BasicArtNamesShort);
// Indexed by the state number itself, from 1 on, unlike the skill names, whose first entry has
// index 0.
const auto kStateNames = TextPointers(ConditionNames);
const auto kTitles = TextPointers(OfficialRankNames);

// Ranks outside 1 to 4 read as none, which includes the negative number that stands for a rank not
// found.
ByteString RankText(int32_t rank) {
    switch (rank) {
        case 1: return "一阶";
        case 2: return "二阶";
        case 3: return "三阶";
        case 4: return "四阶";
        default: return "无";
    }
}

// Cuts control characters as well as spaces from both ends. The cast to unsigned matters: where
// char is signed, the high bytes of Chinese text would be negative, compare below a space and be
// cut away. A text of blanks alone comes back empty.
ByteString TrimBlanks(const ByteString& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<uint8_t>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<uint8_t>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

// "yyyy/m/d,hh:mm": year, month and day without leading zeros.
ByteString FormatSheetTime(const SheetTime& t) {
    char buf[48];
    // The remainder holds hour and minute to two digits, so even three full-length numbers for the
    // date fit in the 48 bytes. For example 5 March 2024 at 9:07 gives "2024/3/5,09:07".
    std::snprintf(buf, sizeof buf, "%d/%d/%d,%02d:%02d", t.year, t.month, t.day, t.hour % 100, t.minute % 100);
    return buf;
}

// A date-time (days since 30 December 1899, the time of day as the fraction) as the
// state lines show it; 0 is none, and a value outside the calendar shows as none.
SheetTime SheetTimeOf(double moment) {
    SheetTime t;
    // The bounds admit 1 January 0001 through 31 December 9999. They also keep NaN, infinities and
    // huge values away from the integer casts below, where the result would be undefined. The
    // early return leaves t as constructed, without marking it set.
    if (moment == 0 || !std::isfinite(moment) || moment < -693593.0 || moment >= 2958466.0) return t;
    // Truncation goes toward zero because the fraction counts forward from the day even for dates
    // before the epoch: -1.25 is day -1 at 06:00, where rounding down would give day -2 at 18:00.
    int64_t day = static_cast<int64_t>(std::trunc(moment));
    // The small addition, a millionth of a minute, keeps a time stored a hair below a full minute
    // from dropping to the previous one. A fraction of 0.5 gives 720 minutes, 12:00.
    int64_t minutes = static_cast<int64_t>(std::fabs(moment - static_cast<double>(day)) * 1440.0 + 1e-6);
    // The same addition can lift the last instant of a day to 1440, which would print as 24:00; it
    // is held at 23:59 instead.
    if (minutes >= 1440) minutes = 1439;
    int64_t year = 0;
    unsigned month = 0, dayOfMonth = 0;
    CivilDateOfDayNumber(day, year, month, dayOfMonth);
    t.set = true;
    t.year = static_cast<int32_t>(year);
    t.month = static_cast<int32_t>(month);
    t.day = static_cast<int32_t>(dayOfMonth);
    t.hour = static_cast<int32_t>(minutes / 60);
    t.minute = static_cast<int32_t>(minutes % 60);
    return t;
}

}  // namespace

// ---- rules ------------------------------------------------------------------------------------

ByteString Tqo_InfoForm::SectSkillName(int32_t sectId) {
    // Each sect's own virtue.
    switch (sectId) {
        case 10: return ByteString(VirtueNames[0]);
        case 11: return ByteString(VirtueNames[1]);
        case 12: return ByteString(VirtueNames[2]);
        case 13: return ByteString(VirtueNames[15]);
        case 14: return ByteString(VirtueNames[14]);
        case 15: return ByteString(VirtueNames[5]);
        case 19: return ByteString(VirtueNames[6]);
        case 21: return ByteString(VirtueNames[11]);
        case 22: return ByteString(VirtueNames[12]);
        case 23: return ByteString(VirtueNames[3]);
        case 25: return ByteString(VirtueNames[4]);
        case 26: return ByteString(VirtueNames[10]);
        case 27: return ByteString(VirtueNames[13]);
        case 32: return ByteString(VirtueNames[7]);
        case 33: return ByteString(VirtueNames[9]);
        case 36: return ByteString(VirtueNames[8]);
        // Ids without a virtue in the list give an empty text, so the skill row stays blank. The
        // indexes do not follow the id order, which is why each id is spelled out.
        default: return "";
    }
}

// Tells whether a value breaks the rule of its sect and is to be drawn red. Refresh passes kind 1
// for the kill aura, 3 for the PK value and 4 for good and evil; a kind without a rule for the
// sect gives false.
bool Tqo_InfoForm::SectRuleRed(int32_t sectId, int32_t kind, int64_t value) {
    switch (sectId) {
        // The limits differ in whether they include the number itself: a kill aura of 2000 is
        // already red here, while sect 25 turns red from 2001. Good and evil of -299 still passes
        // and -300 is red.
        case 10: return kind == 1 ? value >= 2000 : kind == 3 ? value >= 3 : kind == 4 && value < -299;
        case 11: return kind == 4 && value < -99;
        case 12: return kind == 4 && value < -299;
        case 15: return kind == 3 ? value >= 2 : kind == 4 && value < -299;
        case 19: return kind == 1 ? value > 3000 : kind == 3 ? value >= 2 : kind == 4 && value < 0;
        case 23: return kind == 3 ? value >= 11 : kind == 4 && value < -299;
        case 25: return kind == 1 ? value > 2000 : kind == 3 ? value >= 4 : kind == 4 && value < -299;
        default: return false;
    }
}

ByteString Tqo_InfoForm::AdvancedSkillName(const TAdvancedSkill& s) {
    // Slots count from 1 and 0 marks an empty entry, so this test is what keeps the index below,
    // Slot - 1, inside the name table.
    if (s.Slot == 0 || s.Slot > kLifeSkillNames.size()) return "";
    const ByteString skill = kLifeSkillNames[s.Slot - 1u];
    switch (s.Category) {
        case 0: return skill;
        case 1: return "(日)" + skill;
        case 2: return "(月)" + skill;
        case 3: return "(星)" + skill;
        default: return skill;  // a grade outside 0-3 has no name of its own
    }
}

int64_t Tqo_InfoForm::AdvancedPercent(uint16_t level, int32_t experience) {
    // In 64 bits: experience x 100 passes 32 bits from an experience of 21,474,837 on.
    const int64_t base = (int64_t{level} + 4) * (int64_t{level} + 4) * 10;
    // The requirement is (level + 4) squared times 10, so the divisor is at least 160 and cannot
    // be zero. At level 6 it is 1000, and an experience of 250 gives 25. The division drops the
    // remainder, and the result is not capped at 100.
    return int64_t{experience} * 100 / base;
}

// ---- creation ---------------------------------------------------------------------------------

Tqo_SheetFrame::Tqo_SheetFrame(int32_t pages) : Pages(static_cast<std::size_t>(std::max(pages, 1))) {
    SetBounds(150, 30, 523, 458);
    SetBorderWidth(0);
    // Kept apart from Picture because Draw tests the pointer against this picture and PaintFrame
    // draws it.
    background_ = MenuPictureIndex("inf007");
    Picture = background_;
    const std::array<const char*, 8> figureKeys{"inf001", "inf002", "inf003", "inf004",
                                                "inf005", "inf006", "inf008", "inf009"};
    // The order of the keys is fixed by PaintFrame, which picks figures by index; moving a key
    // would pair the wrong large and small pictures.
    for (std::size_t i = 0; i < figureKeys.size(); ++i) figures_[i] = MenuPictureIndex(figureKeys[i]);

    PrevButton = new Tqo_Button(this);
    PrevButton->SetBounds(267, 95, 36, 20);
    PrevButton->Picture = MenuPictureIndex("arr201");
    PrevButton->OnClick = [this] { PrevPage(); };
    NextButton = new Tqo_Button(this);
    NextButton->SetBounds(340, 95, 36, 20);
    NextButton->Picture = MenuPictureIndex("arr202");
    NextButton->OnClick = [this] { NextPage(); };
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(432, 70, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { OnClose(); };

    // The name lives outside the pages, so it is drawn whichever page is open. Alignment 1 centres
    // it within 128 pixels.
    NameCell = SheetCell{71, 202, 128, 1, kValueColor, ""};

    // Page 0: the personal data.
    Caption(0, 217, 136, "性别");
    Caption(0, 325, 136, "生日");
    Caption(0, 217, 153, "外号");
    Caption(0, 217, 170, "精/精Max");
    Caption(0, 217, 204, "气/气Max");
    Caption(0, 217, 238, "神/神Max");
    Caption(0, 217, 272, "内力/内力Max");
    Caption(0, 217, 306, "负重/负重Max");
    // Page 1: the attributes both sheets show first.
    const std::array<std::pair<const char*, int32_t>, 7> left1{
        {{"饱食度", 136}, {"饮水度", 153}, {"金钱", 170}, {"臂力", 187}, {"胆识", 204}, {"悟性", 221}, {"福缘", 238}}};
    for (const auto& [text, y] : left1) Caption(1, 217, y, text);
    Caption(1, 300, 187, "定力");
    Caption(1, 300, 204, "机敏");
    Caption(1, 300, 221, "根骨");
    Caption(1, 300, 238, "名声");
}

// A page number outside the sheet is ignored without a message. The negative test comes first
// because the cast would turn -1 into a huge index.
void Tqo_SheetFrame::Put(int32_t page, const char* key, const SheetCell& cell) {
    if (page >= 0 && static_cast<std::size_t>(page) < Pages.size())
        PutSheetCell(Pages[static_cast<std::size_t>(page)], key, cell);
}

// Captions carry an empty key and are therefore appended on every call. They belong in
// construction; called from a refresh they would pile up as copies drawn over each other.
void Tqo_SheetFrame::Caption(int32_t page, int32_t x, int32_t y, const ByteString& text, int32_t width) {
    Put(page, "", SheetCell{x, y, width, 0, kCaptionColor, text});
}

// A keyed cell is replaced whole, including its position, width, alignment and colour, so each
// call has to pass the layout again and not just the new text.
void Tqo_SheetFrame::Value(int32_t page, const char* key, int32_t x, int32_t y, const ByteString& text,
                           int32_t width, uint8_t align, uint16_t color) {
    Put(page, key, SheetCell{x, y, width, align, color, text});
}

// Gives nullptr for an unknown page or key. An empty key finds the first caption of the page,
// since captions share that key.
const SheetCell* Tqo_SheetFrame::Cell(int32_t page, const char* key) const {
    if (page < 0 || static_cast<std::size_t>(page) >= Pages.size()) return nullptr;
    return FindSheetCell(Pages[static_cast<std::size_t>(page)], key);
}

// A step back leaves a page ahead, so the next arrow comes on; the previous arrow goes off on
// reaching page 0. ShowPage runs last, on the final page number.
void Tqo_SheetFrame::PrevPage() {
    Page = std::max(Page - 1, 0);
    NextButton->SetVisible(true);
    if (Page == 0) PrevButton->SetVisible(false);
    ShowPage();
}

void Tqo_SheetFrame::NextPage() {
    // Held at LastPage rather than at the number of pages, because the sheet can own pages that
    // are not reachable at the moment.
    Page = std::min(Page + 1, LastPage);
    PrevButton->SetVisible(true);
    if (Page == LastPage) NextButton->SetVisible(false);
    ShowPage();
}

// Guards the index into Pages itself. The constructor makes at least one page, so the upper bound
// is never below the lower one, which std::clamp requires.
void Tqo_SheetFrame::ShowPage() { Page = std::clamp(Page, 0, static_cast<int32_t>(Pages.size()) - 1); }

// Needed after LastPage has changed: a player on page 10 when LastPage falls to 9 is moved to page
// 9, and both arrows are set from the result instead of from a step.
void Tqo_SheetFrame::ShowArrows() {
    Page = std::clamp(Page, 0, LastPage);
    PrevButton->SetVisible(Page != 0);
    NextButton->SetVisible(Page != LastPage);
    ShowPage();
}

void Tqo_SheetFrame::OnClose() {
    if (Context().Battle().InBattle()) Context().Battle().CancelFightCommand();
}

void Tqo_SheetFrame::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The test asks for an opaque pixel of the background, so a pointer over a transparent part of
    // the rectangle does not make the sheet the hovered form. The base class draws afterwards, so
    // what it draws lies over the page.
    if (MenuPictureOpaqueAt(background_, handler.MouseX - Left, handler.MouseY - Top)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

Tqo_InfoForm::Tqo_InfoForm() : Tqo_SheetFrame(kPages) {
    // Page 10 is left out until Refresh finds a third-level skill and raises this to 10.
    LastPage = 9;
    // The cell starts empty because a refresh writes it for sex 1 or 2 and otherwise leaves it
    // alone; empty cells are skipped when drawing.
    Value(0, "sex", 257, 136, "", 16);
    // Page 1, below the shared rows.
    Caption(1, 217, 255, "武器强度");
    Caption(1, 217, 272, "防具强度");
    Caption(1, 217, 289, "煞气");
    Caption(1, 217, 306, "学习点数");
    Caption(1, 217, 323, "实战经验");
    // Page 2: the sect and gang rows keep their texts while their list does not hold them.
    const std::array<std::pair<const char*, int32_t>, 12> rows2{
        {{"配偶", 136}, {"师承", 153}, {"门派", 170}, {"门派位阶", 187}, {"门派技能", 204}, {"组织", 238},
         {"组织位阶", 255}, {"组织头衔", 272}, {"PK值", 289}, {"江湖历练", 306}, {"善恶度", 323}, {"", 0}}};
    // The array's last entry is a filler with y 0 and gets no caption.
    for (const auto& [text, y] : rows2)
        if (y != 0) Caption(2, 217, y, text);
    Caption(2, 233, 221, "等级");
    Caption(2, 305, 221, "熟练度");
    for (const char* key : {"sect", "sectRank", "sectSkill", "org", "orgRank", "orgTitle"}) {
        // The key is turned into a ByteString so that the comparison is by text; comparing the
        // bare pointers would depend on how the literals are stored.
        const bool skill = ByteString(key) == "sectSkill";
        const int32_t y = ByteString(key) == "sect"       ? 170
                          : ByteString(key) == "sectRank" ? 187
                          : skill                         ? 204
                          : ByteString(key) == "org"      ? 238
                          : ByteString(key) == "orgRank"  ? 255
                                                          : 272;
        // Position and width repeat those Refresh uses for the same keys. Creating the cells here
        // means the rows exist, blank, even when the first refresh cannot name the sect or gang.
        Value(2, key, skill ? 289 : 287, y, "", skill ? 64 : 0);
    }
    // Page 3.
    const std::array<std::pair<const char*, int32_t>, 5> rows3{
        {{"配合度", 136}, {"默契值", 153}, {"合体对象", 170}, {"自宫", 187}, {"娱乐币", 204}}};
    for (const auto& [text, y] : rows3) Caption(3, 217, y, text, 80);
    // Page 5.
    Caption(5, 217, 136, "一般技能", 64);
    Caption(5, 297, 136, "等级");
    Caption(5, 363, 136, "熟练度");
    // The rows count from 1 so that row 0 is the heading line: row 1 lies at y 153 and row 11 at
    // 323.
    for (int32_t row = 1; row <= 11; ++row)
        Caption(5, 233, 136 + kRow * row, kLifeSkillNames[static_cast<std::size_t>(row - 1)]);
    // Pages 6 and 7.
    Caption(6, 217, 136, "进阶技能", 192);
    Caption(6, 329, 136, "等级");
    Caption(6, 383, 136, "熟练度");
    Caption(7, 217, 136, "进阶技能", 64);
    Caption(7, 297, 136, "等级");
    Caption(7, 363, 136, "熟练度");
    // Pages 8 and 9.
    for (int32_t page : {8, 9}) {
        Caption(page, 297, 136, "等级");
        Caption(page, 363, 136, "熟练度");
    }
    // Skills 0 to 10 fill this page. Page 9 goes on with skills 11 to 14 and then adds two rows
    // that come from separate fields, in the order Refresh fills them.
    for (int32_t n = 0; n <= 10; ++n) Caption(8, 217, 153 + kRow * n, kBasicSkillNames[static_cast<std::size_t>(n)], 64);
    const std::array<const char*, 6> names9{"搏击格斗", "闪躲纵跃", "拆招卸力", "基本暗器", "读书识字", "交易之道"};
    for (int32_t n = 0; n < 6; ++n) Caption(9, 217, 153 + kRow * n, names9[static_cast<std::size_t>(n)], 64);
    Caption(9, 217, 255, "-----------状态-----------", 208);
    // Page 10.
    Caption(10, 217, 136, "三阶技能", 320);
    Caption(10, 297, 136, "等级");
    Caption(10, 363, 136, "熟练度");
    // Has to come before ShowPage, which goes on to ShowPointControls and so needs the controls to
    // exist.
    CreatePointControls();
    ShowPage();
}

// A known key is overwritten in place, which keeps its position in the drawing order and stops
// repeated refreshes from growing the page. An empty key skips the search and is always appended.
void PutSheetCell(SheetPage& cells, const char* key, const SheetCell& cell) {
    if (key[0] != '\0') {
        for (auto& [k, c] : cells) {
            if (k == key) {
                c = cell;
                return;
            }
        }
    }
    cells.emplace_back(key, cell);
}

const SheetCell* FindSheetCell(const SheetPage& cells, const char* key) {
    for (const auto& [k, c] : cells)
        if (k == key) return &c;
    return nullptr;
}

// ---- gathering --------------------------------------------------------------------------------

InfoSheetData Tqo_InfoForm::Gather() {
    InfoSheetData d;
    // Before the own character exists the sheet gets a snapshot of defaults, so the callers need
    // no test of their own.
    if (OwnRole() == nullptr) return d;
    const Tqo_Role& r = *OwnRole();
    d.sex = r.Gender;
    d.birthday = r.Birthday;
    d.jing = r.Jing, d.jingMax = r.JingMax, d.shen = r.Shen, d.shenMax = r.ShenMax;
    d.qi = r.Qi, d.qiMax = r.QiMax, d.neili = r.Neili, d.neiliMax = r.NeiliMax;
    d.carriedWeight = r.GetCarriedWeight();
    d.weightLimit = r.GetWeightLimit();
    d.satiety = r.Attr52, d.thirst = r.Attr54;
    d.money = r.Money, d.fame = r.Attr61;
    d.strength = r.Attr30, d.courage = r.Attr31, d.understanding = r.Attr32, d.fortune = r.Attr33;
    d.composure = r.Attr34, d.agility = r.Attr35, d.constitution = r.Attr36;
    d.weaponStrength = r.Attr47, d.armourStrength = r.Attr48, d.killAura = r.Attr55;
    d.learningPoints = r.StudyPoints;
    d.knowledgePoints = OwnPoints().KnowledgePoints;
    // The result is worked out from the whole record rather than read from one field.
    d.battleExperience = BattleExperience(r);  // with the blocks above the 32-bit field
    d.spouseId = r.Attr67;
    d.sectSkillLevel = r.Attr73, d.sectSkillProficiency = r.Attr74;
    d.pkValue = r.Attr56;
    d.worldExperience = r.Attr68;
    d.goodEvil = r.Attr69;
    d.cooperation = r.Attr82, d.rapport = r.Attr84;
    d.selfCastration = r.Attr37;
    d.lifeSkills = r.TrainedSkills;
    d.advanced = r.AdvancedSkills;
    d.basic = r.Skills;
    d.literacy = TRoleSkill{r.SpecialSkillLevel, r.SpecialSkillExp};
    d.trade = TRoleSkill{r.Attr172, r.Attr173};
    d.states = r.StatusSlots;
    d.sectId = r.GetFactionId();
    d.orgId = r.GetOrgId();
    // Name, nickname and figure belong to the player record, which may not be linked yet; they
    // keep their defaults in that case.
    if (RoleAvatarLink* link = r.AvatarLink()) {
        if (const Tqo_Player* p = link->PlayerRecord()) {
            d.name = p->GetName();
            d.nickname = p->Nickname;
            d.baseFigure = p->BaseFigure;
        }
    }
    // The master NPC's name: a built-in sect's master is an NPC of the table, the record's
    // master NPC id (attribute 66).
    if (d.sectId >= 1 && d.sectId <= 99 && r.Attr66 > 0 && r.Attr66 <= 0xFFFF && !NpcTable().empty()) {
        const uint16_t index = FindNpcRecord(static_cast<uint16_t>(r.Attr66));
        // The index is accepted only if it is not 0, lies inside the table and its record really
        // carries the wanted id. Otherwise the master fields keep their defaults.
        if (index != 0 && index < NpcTable().size() && NpcTable()[index].NpcId() == r.Attr66) {
            d.masterNpcId = r.Attr66;
            d.masterNpcName = NpcTable()[index].NpcName();
        }
    }
    // A player master, kept with the master-and-apprentice messages.
    d.masterId = OwnCompanions().MasterId;
    d.masterName = OwnCompanions().MasterName;
    d.headPortrait = r.HeadNumber;
    d.lifelongDisciple = LifelongSect().Member;
    d.spouseName = OwnMarriage().SpouseName;
    d.partnerName = OwnMarriage().PartnerName;
    d.entertainmentCoins = static_cast<uint32_t>(SharkRecord().Get().EntertainmentCoins());
    d.thirdLevel = r.ThirdSkills;
    d.pregnancyStart = SheetTimeOf(OwnPregnancy().Current);
    d.pregnancyPossible = SheetTimeOf(OwnPregnancy().NextPossible);
    // Manager, own avatar and pet can each be absent, and each is tested before the next is
    // reached.
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    d.petKind52008 = own != nullptr && own->Pet != nullptr && own->Pet->Kind == 52008;
    // The sect and gang as the tables know them; an id the table does not hold leaves the
    // rows as they were.
    if (d.sectId != 0 && FactionManager() != nullptr) {
        if (const Tqo_Faction* f = FactionManager()->Find(static_cast<int16_t>(d.sectId))) {
            InfoSheetData::Sect sect;
            sect.name = f->Name;
            // The rank the sect's member pairs give the own character. No message fills
            // those pairs, so without one the grade whose two places (filled by the sect
            // records) hold the own character is shown: the one record of a member's grade
            // the server sends.
            sect.memberRank = f->FindMemberRank(r.CharacterId);
            // Grades are tried from 1 up, and the loop condition ends the search at the first hit.
            // If a rank was already found the body does not run; if none of the four fits, the
            // number stays negative and shows as none.
            for (int32_t rank = 1; rank <= 4 && sect.memberRank < 0; ++rank)
                if (FactionManager()->HoldsRank(d.sectId, r.CharacterId, rank)) sect.memberRank = rank;
            // Taken from the player record, not the sect table; Refresh shows it in place of the
            // rank for sect ids above 100.
            if (RoleAvatarLink* link = r.AvatarLink())
                if (const Tqo_Player* p = link->PlayerRecord()) sect.playerTitle = p->GetFactionTitle();
            // Set only when the table holds the sect. An empty value with a non-zero sect id is
            // the signal for Refresh to leave the rows untouched.
            d.sect = sect;
        }
    }
    if (d.orgId != 0 && OrgManager() != nullptr) {
        if (const Tqo_Organization* o = OrgManager()->Find(static_cast<int16_t>(d.orgId))) {
            // A gang keeps no titles of its members: the title row shows "无".
            d.org = InfoSheetData::Org{o->Name, OrgManager()->GetOwnRank(r.CharacterId, d.orgId), {}};
        }
    }
    // No message the client receives carries the official title number: it stays 0 and
    // the title line is not drawn.
    return d;
}

// The first page's personal values and gauges and the second page's attributes: both
// sheets show them at the same places.
void Tqo_SheetFrame::FillSharedPages(const InfoSheetData& d) {
    // Other numbers write nothing, so the cell keeps what it showed before.
    if (d.sex == 1) Value(0, "sex", 257, 136, "男", 16);
    else if (d.sex == 2) Value(0, "sex", 257, 136, "女", 16);
    // Elements 4 and 5 of the birthday are shown as month and day.
    Value(0, "birthday", 365, 136, IntToStr(d.birthday[4]) + "月" + IntToStr(d.birthday[5]) + "日", 64);
    Value(0, "nickname", 257, 153, d.nickname, 128);
    Value(0, "jing", 247, 187, IntToStr(d.jing) + "/" + IntToStr(d.jingMax), 176);
    Value(0, "qi", 247, 221, IntToStr(d.qi) + "/" + IntToStr(d.qiMax), 176);
    Value(0, "shen", 247, 255, IntToStr(d.shen) + "/" + IntToStr(d.shenMax), 176);
    Value(0, "neili", 247, 289, IntToStr(d.neili) + "/" + IntToStr(d.neiliMax), 176);
    // The text shows the full load, while the record written below takes at most 65,535: a load of
    // 70,000 reads 70000 here but is stored as 65535. Filling the page thus changes the live role
    // and is not purely a matter of display.
    Value(0, "weight", 247, 323, IntToStr(d.carriedWeight) + "/" + IntToStr(d.weightLimit), 176);
    // The record's carried-weight field is 16 bits: a heavier load is kept as 65,535
    // rather than wrapped to a small number.
    if (OwnRole() != nullptr) OwnRole()->Attr50 = static_cast<uint16_t>(std::clamp<int64_t>(d.carriedWeight, 0, 65535));

    Value(1, "satiety", 277, 136, IntToStr(d.satiety));
    Value(1, "thirst", 277, 153, IntToStr(d.thirst));
    Value(1, "money", 267, 170, IntToStr(d.money));
    Value(1, "strength", 267, 187, IntToStr(d.strength));
    Value(1, "courage", 267, 204, IntToStr(d.courage));
    Value(1, "understanding", 267, 221, IntToStr(d.understanding));
    Value(1, "fortune", 267, 238, IntToStr(d.fortune));
    // The second column is centred in 72 pixels, while the fame below it is set flush right in the
    // same width.
    Value(1, "composure", 340, 187, IntToStr(d.composure), 72, 1);
    Value(1, "agility", 340, 204, IntToStr(d.agility), 72, 1);
    Value(1, "constitution", 340, 221, IntToStr(d.constitution), 72, 1);
    Value(1, "fame", 340, 238, IntToStr(d.fame), 72, 2);
}

// ---- refresh ----------------------------------------------------------------------------------

void Tqo_InfoForm::Refresh() { Refresh(Gather()); }

// The steps depend on each other: the state list must be built before the state lines,
// AdvancedMode set before the advanced pages are filled, and LastPage set before the arrows are
// shown at the end.
void Tqo_InfoForm::Refresh(const InfoSheetData& d) {
    // Paint reads the portrait, figure states and knowledge points from this copy, so the picture
    // and the cells come from the same moment even if the role changes in between.
    shown_ = d;
    NameCell.text = d.name;
    FillSharedPages(d);
    Value(1, "weapon", 300, 255, IntToStr(d.weaponStrength));
    Value(1, "armour", 300, 272, IntToStr(d.armourStrength));
    Value(1, "killAura", 267, 289, IntToStr(d.killAura), 0, 0,
          SectRuleRed(d.sectId, 1, d.killAura) ? kRedColor : kValueColor);
    Value(1, "learning", 307, 306, IntToStr(d.learningPoints));
    Value(1, "battleExperience", 307, 323, IntToStr(d.battleExperience));

    // Page 2.
    Value(2, "spouse", 287, 136, d.spouseId == 0 ? ByteString("无") : d.spouseName);
    ByteString master;
    // Sect ids 1 to 99 have an NPC as master. For other ids, including 0, the player master kept
    // with the companions is used.
    if (d.sectId >= 1 && d.sectId <= 99) master = d.masterNpcId == 0 ? ByteString("无") : d.masterNpcName;
    else master = d.masterId != 0 ? d.masterName : ByteString("无");
    Value(2, "master", 287, 153, master);
    // Three cases: without a sect the rows read none, a sect found in the table fills them, and an
    // id the table does not hold changes nothing.
    if (d.sectId == 0) {
        Value(2, "sect", 287, 170, "无");
        Value(2, "sectRank", 287, 187, "无");
        Value(2, "sectSkill", 289, 204, "无", 64);
    } else if (d.sect) {
        // The note for lifelong disciples is added to a real name only, never to the word for
        // none.
        ByteString name = d.sect->name;
        if (name.empty()) name = "无";
        else if (d.lifelongDisciple != 0) name += "(终身弟子)";
        Value(2, "sect", 287, 170, name);
        // Sect ids above 100 show the title from the player record; the others show the grade as
        // words.
        Value(2, "sectRank", 287, 187, d.sectId > 100 ? d.sect->playerTitle : RankText(d.sect->memberRank));
        Value(2, "sectSkill", 289, 204, SectSkillName(d.sectId), 64);
    }
    Value(2, "sectSkillLevel", 265, 221, IntToStr(d.sectSkillLevel), 32, 2);
    Value(2, "sectSkillProficiency", 353, 221, IntToStr(d.sectSkillProficiency), 72, 2);
    // The same three cases as for the sect, so a gang not found in the table leaves its three rows
    // as they stand.
    if (d.orgId == 0) {
        Value(2, "org", 287, 238, "无");
        Value(2, "orgRank", 287, 255, "无");
        Value(2, "orgTitle", 287, 272, "无");
    } else if (d.org) {
        Value(2, "org", 287, 238, d.org->name);
        Value(2, "orgRank", 287, 255, RankText(d.org->memberRank));
        Value(2, "orgTitle", 287, 272, d.org->title.empty() ? ByteString("无") : d.org->title);
    }
    Value(2, "pk", 287, 289, IntToStr(d.pkValue), 0, 0, SectRuleRed(d.sectId, 3, d.pkValue) ? kRedColor : kValueColor);
    Value(2, "worldExperience", 287, 306, IntToStr(d.worldExperience));
    Value(2, "goodEvil", 287, 323, IntToStr(d.goodEvil), 0, 0,
          SectRuleRed(d.sectId, 4, d.goodEvil) ? kRedColor : kValueColor);

    // Page 3.
    Value(3, "cooperation", 309, 136, IntToStr(d.cooperation), 128);
    Value(3, "rapport", 309, 153, IntToStr(d.rapport), 128);
    // A name made of blanks counts as no partner. The trimmed copy serves the test alone; the name
    // itself is shown as received.
    Value(3, "partner", 309, 170, TrimBlanks(d.partnerName).empty() ? ByteString("无") : d.partnerName, 128);
    Value(3, "castration", 309, 187, d.selfCastration == 1 ? "有" : "无", 128);
    Value(3, "coins", 309, 204, IntToStr(d.entertainmentCoins), 128);

    // Page 5: the life skills.
    for (int32_t row = 1; row <= 11; ++row) {
        // Rows count from 1 and the skill array from 0. The row number also ends the key, so each
        // row has its own pair of cells.
        const TTrainedSkill& s = d.lifeSkills[static_cast<std::size_t>(row - 1)];
        const ByteString k = IntToStr(row);
        Value(5, ("lifeLevel" + k).c_str(), 293, 136 + kRow * row, IntToStr(s.Level), 32, 2);
        Value(5, ("lifeProficiency" + k).c_str(), 335, 136 + kRow * row, IntToStr(s.Experience), 88, 2);
    }
    // Pages 8 and 9: the basic skills; 基本身法 gains 3 while the pet of kind 52008 follows.
    for (int32_t n = 0; n <= 10; ++n) {
        const TRoleSkill& s = d.basic[static_cast<std::size_t>(n)];
        const ByteString k = IntToStr(n);
        // The bonus is text only: a level of 40 shows as "40+3" in yellow, and neither the level
        // in the snapshot nor the role's skill is raised.
        const bool plus = n == 7 && d.petKind52008;
        Value(8, ("basicLevel" + k).c_str(), 293, 153 + kRow * n, IntToStr(s.Level) + (plus ? "+3" : ""), 32, 2,
              plus ? kCaptionColor : kValueColor);
        Value(8, ("basicProficiency" + k).c_str(), 335, 153 + kRow * n, IntToStr(s.Experience), 88, 2);
    }
    for (int32_t n = 0; n < 6; ++n) {
        // Rows 0 to 3 read basic skills 11 to 14, row 4 literacy and row 5 trade, matching the
        // captions set at construction.
        const TRoleSkill& s = n < 4 ? d.basic[static_cast<std::size_t>(11 + n)] : n == 4 ? d.literacy : d.trade;
        const ByteString k = IntToStr(n);
        Value(9, ("level" + k).c_str(), 293, 153 + kRow * n, IntToStr(s.Level), 32, 2);
        Value(9, ("proficiency" + k).c_str(), 335, 153 + kRow * n, IntToStr(s.Experience), 88, 2);
    }

    BuildStateList(d);

    // The advanced pages.
    int32_t count = 0;
    for (const TAdvancedSkill& s : d.advanced) count += s.Slot != 0 ? 1 : 0;
    // Mode 0 has no advanced skills, mode 1 has 1 to 11, which fit one page, and mode 2 has 12 or
    // more and opens the second page. Paging uses the mode to jump over the pages not in use.
    AdvancedMode = count >= 12 ? 2 : count >= 1 ? 1 : 0;
    if (AdvancedMode > 0) FillAdvanced(d);

    // The state lines and the third-level page.
    StateLines = {};
    HasThirdLevel = 0;
    // One trained skill is enough to open the page; the flag is only ever raised inside the loop,
    // so it is reset beforehand.
    for (const TTrainedSkill& s : d.thirdLevel) HasThirdLevel |= s.Level != 0 ? 1 : 0;
    LastPage = HasThirdLevel != 0 ? 10 : 9;
    if (StateList.empty()) {
        StateLines[0] = "无";
    } else {
        // The area has four lines: the entries past the fourth are not shown.
        for (std::size_t i = 0; i < StateList.size() && i < StateLines.size(); ++i)
            StateLines[i] = StateEntryText(StateList[i], d, OrdinaryPoisonText, ItemPoisonText);
    }
    // All lines are written, empty ones too, so a state that has ended does not leave its text
    // behind. They start at 272, one row below the heading.
    for (int32_t i = 0; i < kStateLines; ++i)
        Value(9, ("state" + IntToStr(i)).c_str(), 217, 272 + kRow * i, StateLines[static_cast<std::size_t>(i)], 224, 0,
              kCaptionColor);
    // The names are blanked first because FillThirdLevelPage writes trained skills only and skips
    // the rest.
    for (int32_t n = 0; n < 12; ++n) Value(10, ("thirdName" + IntToStr(n)).c_str(), 234, 153 + kRow * n, "", 192, 0,
                                           kCaptionColor);
    if (HasThirdLevel != 0) FillThirdLevelPage(d);
    // Comes last because LastPage may have shrunk; it moves the page back into range, sets both
    // arrows and shows the page.
    ShowArrows();
}

void Tqo_InfoForm::BuildStateList(const InfoSheetData& d) { StateList = StateListOf(d, OrdinaryPoisonText, ItemPoisonText); }

// Builds the entries in display order: state numbers stand for themselves and 101 to 105 are
// made-up numbers for lines that are not states. The order matters because only the first four are
// shown. With states 3, 13 and 14 set and a pregnancy running, the list is 3, 14, 13, 103, 104,
// and the display ends at 103.
std::vector<int32_t> Tqo_InfoForm::StateListOf(const InfoSheetData& d, const ByteString& ordinaryPoison,
                                               const ByteString& itemPoison) {
    std::vector<int32_t> list;
    for (int32_t s = 1; s <= 27; ++s)
        if (s != 13 && s != 14 && d.states[static_cast<std::size_t>(s)] != 0) list.push_back(s);
    // Held back from the loop so that both poison counts follow the plain states, 14 before 13.
    if (d.states[14] != 0) list.push_back(14);
    if (d.states[13] != 0) list.push_back(13);
    if (!ordinaryPoison.empty()) list.push_back(101);
    if (!itemPoison.empty()) list.push_back(102);
    if (d.pregnancyStart.set) {
        // One pregnancy takes two lines, the state and its starting time, so these entries go in
        // together.
        list.push_back(103);
        list.push_back(104);
    }
    if (d.pregnancyPossible.set) list.push_back(105);
    return list;
}

ByteString Tqo_InfoForm::StateEntryText(int32_t e, const InfoSheetData& d, const ByteString& ordinaryPoison,
                                        const ByteString& itemPoison) {
    // 13 and 14 must be answered before the general range below, which would otherwise return
    // their bare names without the amount.
    if (e == 13) return "中毒程度 " + IntToStr(d.states[13]);
    if (e == 14) return "中了物品毒 " + IntToStr(d.states[14]) + " 等";
    if (e == 101) return ordinaryPoison;
    if (e == 102) return itemPoison;
    if (e == 103) return "怀孕中";
    if (e == 104) return "(" + FormatSheetTime(d.pregnancyStart) + ",开始怀孕)";
    if (e == 105) return "(可怀孕时间:" + FormatSheetTime(d.pregnancyPossible) + ")";
    if (e >= 1 && e <= 27) return kStateNames[static_cast<std::size_t>(e)];
    // An entry number outside the known ones gives an empty line.
    return {};
}

void Tqo_InfoForm::FillAdvanced(const InfoSheetData& d) {
    for (int32_t page : {6, 7}) {
        if (page == 7 && AdvancedMode < 2) break;
        for (int32_t row = 1; row <= 11; ++row) {
            // Page 6 shows entries 0 to 10 and page 7 goes on from 11, so its row 1 is entry 11
            // and its row 5 is entry 15, the last one. The rows after that are written empty.
            const int32_t entry = page == 6 ? row - 1 : 10 + row;
            const int32_t y = 136 + kRow * row;
            ByteString name, level, percent;
            if (entry < 16) {
                const TAdvancedSkill& s = d.advanced[static_cast<std::size_t>(entry)];
                name = AdvancedSkillName(s);
                // Level and percentage stay blank when both numbers are 0, so an unused entry does
                // not show "0" and "0 %".
                if (s.Level != 0 || s.Value != 0) {
                    level = IntToStr(s.Level);
                    percent = IntToStr(AdvancedPercent(s.Level, s.Value)) + " %";
                }
            }
            const ByteString k = IntToStr(row);
            // Written for empty entries too, which clears what an earlier refresh put there. The
            // positions depend on the page because the two headings are laid out differently.
            Value(page, ("name" + k).c_str(), 217, y, name, page == 6 ? 192 : 64, 0, kCaptionColor);
            Value(page, ("level" + k).c_str(), page == 6 ? 323 : 293, y, level, 32, 2);
            Value(page, ("percent" + k).c_str(), page == 6 ? 332 : 335, y, percent, 88, 2);
        }
    }
}

void Tqo_InfoForm::FillThirdLevelPage(const InfoSheetData& d) {
    for (int32_t n = 0; n < 11; ++n) {
        const TTrainedSkill& s = d.thirdLevel[static_cast<std::size_t>(n)];
        // A row belongs to its skill and not to the count so far, so an untrained skill leaves a
        // gap at its own place.
        if (s.Level == 0) continue;
        const ByteString k = IntToStr(n);
        const int32_t y = 153 + kRow * n;
        Value(10, ("thirdName" + k).c_str(), 234, y, kLifeSkillNames[static_cast<std::size_t>(n)], 192, 0,
              kCaptionColor);
        Value(10, ("thirdLevel" + k).c_str(), 297, y, IntToStr(s.Level), 32, 2);
        Value(10, ("thirdValue" + k).c_str(), 332, y, IntToStr(s.Experience), 88, 2);
    }
}

// ---- pages ------------------------------------------------------------------------------------

void Tqo_InfoForm::PrevPage() {
    Page -= 1;
    // Stepping back from page 8 lands on 7, which is not in use without advanced skills; page 6 is
    // unused as well, so the step goes on to 5.
    if (AdvancedMode == 0 && Page == 7) Page = 5;
    // With one advanced page only page 7 is skipped, so 8 leads back to 6.
    if (AdvancedMode == 1 && Page == 7) Page = 6;
    if (Page < 0) Page = 0;
    NextButton->SetVisible(true);
    if (Page == 0) PrevButton->SetVisible(false);
    ShowPage();
}

void Tqo_InfoForm::NextPage() {
    Page += 1;
    // The forward counterpart of the jumps in PrevPage: without advanced skills 5 leads to 8, and
    // with one advanced page 6 leads to 8. Both methods have to change together.
    if (AdvancedMode == 0 && Page == 6) Page = 8;
    if (AdvancedMode == 1 && Page == 7) Page = 8;
    if (Page > LastPage) Page = LastPage;
    PrevButton->SetVisible(true);
    if (Page == LastPage) NextButton->SetVisible(false);
    ShowPage();
}

void Tqo_InfoForm::ShowPage() {
    // The cells of the current page are the only ones painted; the special-skill page
    // shows its scroll bar and deduction buttons.
    Tqo_SheetFrame::ShowPage();
    // Comes after the base class has put the page number in range, so the controls are chosen for
    // the page really shown.
    ShowPointControls();
}

// ---- drawing ----------------------------------------------------------------------------------

void DrawSheetCell(int32_t left, int32_t top, const SheetCell& c) {
    if (c.text.empty()) return;
    // Counts 8 pixels for each byte, so the width follows the byte length of the text and not its
    // number of characters.
    const auto textWidth = static_cast<int32_t>(c.text.size()) * 8;
    int32_t x = c.x;
    // Alignment 1 centres: 6 bytes are 48 pixels, and in a width of 128 the text moves right by
    // 40. A text as wide as its cell, or wider, starts at the cell's left edge.
    if (c.align == 1 && textWidth < c.width) x += (c.width - textWidth) / 2;
    // Alignment 2 sets the text flush right: "12" takes 16 pixels and moves by 16 in a width of
    // 32.
    if (c.align == 2 && textWidth < c.width) x += c.width - textWidth;
    // The larger of the two widths is passed, so cells given width 0 still get room for their
    // whole text.
    DrawSizedText(0, left + x, top + c.y, 0, c.color, 0, std::max(c.width, textWidth), 15, c.text, true);
}

void Tqo_SheetFrame::PaintFrame(const InfoSheetData& d) {
    const int32_t left = Left, top = Top;
    const std::array<int32_t, 8>& figures = figures_;
    DrawMenuPicture(background_, left, top, true);
    // The portrait: merchants by their figure, others by their head-portrait number.
    if (PictureDB() != nullptr && (d.sex == 1 || d.sex == 2)) {
        // Portrait numbers from 128 on start again at 1: 128 becomes 1 and 130 becomes 3. Smaller
        // numbers are used as they are.
        int32_t group = 1, number = d.headPortrait >= 128 ? d.headPortrait - 127 : d.headPortrait;
        const int32_t f = d.baseFigure;
        if (IsMerchantFigure(f)) {
            group = 4;
            // Merchant figures come in two ranges that lie 127 apart and share portraits: 11 and
            // 138 give 2, 12 and 139 give 4, and both 13 and 140 give 11.
            number = f == 11 || f == 138 ? 2 : f == 12 || f == 139 ? 4 : f <= 18 ? f - 2 : f - 129;
        }
        // The lookup can throw for a number it does not know; caught here, that costs the portrait
        // alone and the rest of the sheet is still painted.
        try {
            DrawMenuPicture(PictureDB()->GetPortraitIndex(d.sex - 1, group, number), left + 103, top + 130, true);
        } catch (const std::exception&) {
            // A portrait number outside the table: no portrait.
        }
    }
    // The status figure and its small sprite, by the injured and poisoned states.
    const auto any = [&d](std::initializer_list<int> states) {
        for (int s : states)
            if (d.states[static_cast<std::size_t>(s)] != 0) return true;
        return false;
    };
    const bool injured = any({2, 3, 4, 6, 7, 8});
    // States 1, 9 and 10 are in neither list, so on their own they leave the figure unchanged.
    const bool poisoned = any({5, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27});
    std::size_t pair = 2;  // "inf003" and "inf006"
    // The order of the tests is the order of precedence: poison hides an injury, and either hides
    // the figure for self-castration.
    if (poisoned) pair = 0;
    else if (injured) pair = 1;
    else if (d.selfCastration == 1) pair = 3;
    // Each pair holds the index of the large figure and of its small walking sprite in figures_.
    // Pair 2, for example, takes entries 2 and 5.
    const std::array<std::pair<std::size_t, std::size_t>, 4> pairs{{{0, 3}, {1, 4}, {2, 5}, {6, 7}}};
    DrawMenuPicture(figures[pairs[pair].first], left + 86, top + 239, true);
    // Set up on the first paint instead of at construction, so the walk begins when the sheet is
    // first seen. At 0.004 pixels per millisecond the sprite covers 4 pixels a second.
    if (!walker_.Started) {
        walker_.Speed = kSheetWalkerSpeed;
        walker_.Start(UiTick());
    }
    walker_.Step(UiTick());
    const int32_t frame = walker_.AnimFrame;
    // The frames lie side by side, 12 pixels wide each, so frame 2 is cut from x 24 to 36.
    DrawMenuPictureRect(figures[pairs[pair].second], left + 80 + walker_.GetX(), top + 233 + walker_.GetY(),
                        platform::Rect{12 * frame, 0, 12 * frame + 12, 12}, true);
    DrawSheetCell(left, top, NameCell);
    // Cells are drawn in the order they were added, so the captions from construction lie beneath
    // values added later.
    if (Page >= 0 && static_cast<std::size_t>(Page) < Pages.size())
        for (const auto& [key, cell] : Pages[static_cast<std::size_t>(Page)]) DrawSheetCell(left, top, cell);
}

void Tqo_InfoForm::Paint() {
    const InfoSheetData& d = shown_;
    PaintFrame(d);
    if (d.title > 0) {
        // A title number past the table shows the number itself.
        const ByteString title = d.title < static_cast<int32_t>(kTitles.size()) ? ByteString(kTitles[static_cast<std::size_t>(d.title)])
                                                                                 : IntToStr(d.title);
        DrawSizedText(2, Left + 78, Top + 72, 0, 0xFFFF, 0, 192, 20, ByteString(FameLabels[1]) + ":" + title, true);
    }
    DrawSizedText(0, Left + 78, Top + 370, 0, 0xFFFF, 0, 192, 20, ByteString(FameLabels[2]) + ":" + IntToStr(d.knowledgePoints),
                  true);
    // Hidden on every paint before the page is tested, so the button does not linger once the
    // player has left the weapon page.
    WeaponPointsButton->SetVisible(false);
    if (Page == kSpecialSkillPage) PaintSpecialSkillPage();
    if (Page == kWeaponPage) PaintWeaponPoints();
}


}  // namespace qc
