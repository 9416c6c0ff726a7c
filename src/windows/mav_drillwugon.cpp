/*
 * Runs the practice window, which lists the own character's martial arts and turns a press on a
 * row into a self-training request. OpenPracticeWindow makes or reuses the single window and fills
 * its list from the role; MouseDown and ResumePractice both lead into PressAt, which runs the
 * checks and ends in Practise, in StartJointPractice or in a note. The rule functions before the
 * class take the role as an argument and answer with a note, where an empty one means the rule is
 * met. TopLine ties the list, the thumb, the drawing and the press together, and the stage session
 * keeps the last press so that practice can be taken up again.
 */
#include "windows/mav_drillwugon.h"

#include <algorithm>
#include <initializer_list>

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "core/stage_session.h"
#include "engine/tables/item_table.h"
#include "engine/tables/timed_effect.h"
#include "engine/texts/game_texts.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_147_148.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_scroll.h"
#include "windows/command_battle_starts.h"
#include "windows/command_common.h"
#include "windows/command_panel_fields.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsMavDrillwugonInstances {
    TMav_DrillWugon* Mav_DrillWugon = nullptr;
    TMav_StudyWugon* Mav_StudyWugon = nullptr;
};

// Both accessors return a reference to the stored pointer, so that opening can assign it and
// closing can null it for everyone who asks later.
TMav_DrillWugon*& Mav_DrillWugon() { return Instance<WindowsMavDrillwugonInstances>().Mav_DrillWugon; }
TMav_StudyWugon*& Mav_StudyWugon() { return Instance<WindowsMavDrillwugonInstances>().Mav_StudyWugon; }

namespace {

// The least time between two requests; PressAt drops presses that come sooner.
constexpr uint32_t kDrillPauseMs = 5000;
// On this map FillArtList lists only arts of level 200 or more that the event rules name as
// special practice arts.
constexpr int32_t kSpecialPracticeMap = 10718;

bool DrillIn(int32_t v, std::initializer_list<int32_t> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// One sect's copy book and the four arts it covers. A sect has a single row, so a search can stop
// at the first one that matches.
struct DrillCopyBookRow {
    int32_t Sect;
    uint16_t Book;
    std::array<int32_t, 4> Arts;
};

constexpr std::array<DrillCopyBookRow, 15> kDrillCopyBooks{{
    {10, 58184, {1050, 1051, 1052, 1053}}, {11, 58185, {1125, 1126, 1127, 1128}},
    {12, 58186, {1213, 1214, 1215, 1216}}, {15, 58187, {1522, 1523, 1524, 1525}},
    {19, 58190, {1910, 1911, 1912, 1913}}, {23, 58188, {2310, 2311, 2312, 2313}},
    {25, 58189, {2513, 2514, 2515, 2516}}, {26, 58194, {2622, 2623, 2624, 2625}},
    {32, 58191, {3206, 3207, 3208, 3209}}, {33, 58193, {3309, 3310, 3311, 3312}},
    {36, 58192, {3612, 3613, 3614, 3615}}, {21, 64806, {2130, 2131, 2132, 1052}},
    {22, 64807, {2225, 2226, 2227, 1052}}, {27, 33542, {2727, 2728, 2729, 1052}},
    {14, 33617, {1424, 1425, 1426, 1052}},
}};

const auto kDrillBasicSkillNames = TextPointers(BasicArtNamesShort);

// Basic skills are numbered from 1 while the role's array starts at 0, so a skill of 0 must not
// get here.
int32_t DrillBasicLevel(const Tqo_Role& role, int32_t skill) { return role.Skills[static_cast<std::size_t>(skill - 1)].Level; }

// A skill still at level 0 counts as learnt once it has some experience.
bool DrillBasicLearnt(const Tqo_Role& role, int32_t skill) {
    const TRoleSkill& s = role.Skills[static_cast<std::size_t>(skill - 1)];
    return s.Level != 0 || s.Experience != 0;
}

// Gives the basic skill a weapon goes with. Six item ids are decided before the class is looked
// at; otherwise classes 2 to 5 are reordered, so class 2 gives skill 3 and class 4 gives skill 2.
// A class outside 1 to 5 is returned unchanged and so matches none of the skills 1 to 5.
int32_t MatchingWeaponSkill(const DrillWeapon& w) {
    switch (w.ItemId) {
    case 15901: return 8;
    case 15902: return 1;
    case 15903: return 2;
    case 15904: return 3;
    case 15905: return 4;
    case 15906: return 5;
    default: break;
    }
    switch (w.Class) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 5;
    case 4: return 2;
    case 5: return 4;
    default: return w.Class;
    }
}

}  // namespace

// The caps are exclusive: a listed art at level 200 (or 100) still passes and is refused from 201
// (or 101). An art in neither list has no cap here.
ByteString DrillLevelCapNote(int32_t art, int32_t level) {
    const bool cap200 = DrillIn(art, {1050, 1125, 1214, 1424, 1523, 1915, 2130, 2212, 2311, 2514, 2623, 2727, 3207, 3314, 3613});
    const bool cap100 = DrillIn(art, {1051, 1127, 1215, 1336, 1524, 1912, 2312, 2515, 2624, 3208, 3311, 3614});
    if ((cap200 && level > 200) || (cap100 && level > 100)) return "武功等级过高，无法再练";
    return {};
}

// Looks the art up among single ids and in ranges that include both ends.
bool IsForbiddenWhenSelfCastrated(int32_t a) {
    auto in = [a](int32_t lo, int32_t hi) { return a >= lo && a <= hi; };
    return DrillIn(a, {1001, 1002, 1008, 1011, 1014, 1027, 1028, 1029, 1033, 1040, 1046, 1101, 1102, 1107, 1110, 1112, 1114,
                       1121, 1201, 1504, 1520, 1702, 2202, 2206, 2212, 2606, 2618, 2619, 2702, 3008, 3101, 3107, 3402, 3501,
                       3502, 3800, 3827, 3842, 3848, 3858, 3891, 4031}) ||
           in(1017, 1019) || in(2300, 2308) || in(3406, 3409) || in(4018, 4021) || in(4023, 4028);
}

// Passes only when the art stands in the sect's row and at least one copy of its book is carried;
// sect 15 with art 1523 needs item 58187. An art missing from the row gets the same note as a
// missing book.
ByteString DrillSectCopyBookNote(const Tqo_Role& role, int32_t sectId, int32_t art) {
    for (const DrillCopyBookRow& row : kDrillCopyBooks) {
        if (row.Sect != sectId) continue;
        const bool listed = std::find(row.Arts.begin(), row.Arts.end(), art) != row.Arts.end();
        if (listed && role.CountItem(row.Book) >= 1) return {};
        break;
    }
    // A sect outside the table has no copy book to carry.
    return "缺少石壁抄本";
}

// Returns the first requirement that fails, so the order of the checks decides which note the
// player reads. Kind 1 has one fixed set for its arts; for other kinds the art number picks the
// set.
ByteString DrillRequirementNote(const Tqo_Role& role, int32_t kind, int32_t art, int64_t onlineCounter) {
    const uint32_t combat = role.Attr43;
    if (kind == 1) {
        if (role.JingMax < 888) return "精最大值不够喔";
        if (role.QiMax < 8888) return "气最大值不够喔";
        if (role.ShenMax < 888) return "神最大值不够喔";
        if (combat < 10000000u) return "实战经验不足";
        if (role.Attr73 < 100) return "门派技能等级不足";
        if (DrillBasicLevel(role, 6) < 100) return "基本内功等级不足";
        for (int32_t skill : {8, 14, 13})
            if (DrillBasicLevel(role, skill) < 100) return ByteString(kDrillBasicSkillNames[static_cast<std::size_t>(skill - 1)]) + "等级不足";
        return {};
    }
    // These two arts have no requirements.
    if (art == 3862 || art == 3801) return {};
    if (art == 2203) {
        if (DrillBasicLevel(role, 6) < 100) return "基本内功等级不足";
        if (DrillBasicLevel(role, 14) < 100) return "拆招卸力等级不足";
        if (combat < 1500000u) return "实战经验不足";
        if (DrillBasicLevel(role, 13) < 100) return "闪躲踪跃等级不足";
        return {};
    }
    // A counter of 72000 gives 72000 * 75 / 3600 = 1500 and passes, while 71999 is rounded down to
    // 1499 and is refused. An art that passes goes on to the general checks below.
    if (art == 3972 && onlineCounter * 75 / 3600 < 1500) return "你在线时间还不够喔！";
    if (role.Attr34 < 20) return "定力不足";
    if (role.Attr35 < 25) return "机敏不足";
    if (DrillBasicLevel(role, 6) < 100) return "基本内功等级不足";
    if (combat < 4000000u) return "实战经验不足";
    if (role.Attr68 < 27000u) return "江湖历练不足";
    return {};
}

// Tells PressAt whether to forget the last accepted art. An empty note also answers true. The test
// compares text, so this string must stay identical to the one in DrillRequirementNote.
bool DrillRequirementClearsLastArt(const ByteString& note) { return note != "你在线时间还不够喔！"; }

// Picks the first usable skill in the order of the list. The result has three forms: a skill above
// 0 to practise with, skill 0 with a note to show, or skill 0 without a note when the list is
// empty or holds a number outside 1 to 15.
DrillSkillChoice ChooseDrillBasicSkill(const Tqo_Role& role, const std::vector<int32_t>& skills, const DrillWeapon& weapon,
                                       int32_t level) {
    DrillSkillChoice out;
    if (skills.empty()) return out;
    for (int32_t s : skills)
        if (s < 1 || s > 15) return out;  // not a basic skill: nothing to practise with
    const char* kWrongWeapon = "练习武功必须搭配相对应的武器";
    if (weapon.ItemId != 0) {
        const int32_t match = MatchingWeaponSkill(weapon);
        // An art that lists skill 7 or 12 is refused with a weapon in hand, unless the weapon is
        // of kind 18 or is item 15901.
        if (weapon.Kind != 18 && weapon.ItemId != 15901 &&
            std::any_of(skills.begin(), skills.end(), [](int32_t s) { return s == 7 || s == 12; })) {
            out.Note = kWrongWeapon;
            return out;
        }
        bool mismatched = false;
        for (int32_t s : skills) {
            if (!DrillBasicLearnt(role, s)) continue;
            // Skills 1 to 5 must match the weapon, higher ones go with whatever is held. With item
            // 15903 (skill 2) and the learnt skills {3, 6}, 3 is passed over and 6 is chosen; the
            // mismatch matters only if nothing else fits.
            if (s <= 5 && s != match) {
                mismatched = true;
                continue;
            }
            out.Skill = s;
            break;
        }
        if (out.Skill == 0) {
            out.Note = mismatched ? kWrongWeapon : "无符合的基本武功";
            return out;
        }
    } else {
        // With empty hands the last entry decides first: {6, 2} is refused at once, while {2, 6}
        // goes on and can use 6.
        if (skills.back() <= 5) {
            out.Note = kWrongWeapon;
            return out;
        }
        for (int32_t s : skills)
            if (s > 5 && DrillBasicLearnt(role, s)) {
                out.Skill = s;
                break;
            }
        if (out.Skill == 0) {
            out.Note = "无符合的基本武功";
            return out;
        }
    }
    // The chosen skill needs an art equipped in its own slot. Skill is set back to 0 so that a
    // note never comes with a usable skill.
    if (role.EquippedArts[static_cast<std::size_t>(out.Skill - 1)] == 0) {
        out.Note = "必须先装备该武功才可以练习";
        out.Skill = 0;
        return out;
    }
    // Carrying item 40787 waives both level checks. Without it, a basic level of 100 allows an art
    // up to level 150 (150 * 2 = 300) and refuses 151. From level 195 on only the experience
    // counts: level 200 needs 5 * 200 * 200 = 200000.
    if (role.CountItem(40787) < 1) {
        const int64_t basic = DrillBasicLevel(role, out.Skill);
        // level / 3 > basic / 2 as exact fractions.
        if (level < 195 && int64_t{level} * 2 > basic * 3) out.Note = "基本武功等级不足";
        else if (int64_t{5} * level * level > int64_t{role.Attr43}) out.Note = "实战经验不足";
        if (!out.Note.empty()) out.Skill = 0;
    }
    return out;
}

TMav_DrillWugon::TMav_DrillWugon() {
    for (Tqo_Button*& b : Buttons) b = new Tqo_Button(this);
    SetBounds(290, 85, 290, 300);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("add011");
    TrackPicture = MenuPictureIndex("scr004");
    // Close, up, down and the thumb, as laid out.
    Buttons[0]->SetBounds(277, 5, 16, 16);
    Buttons[0]->Picture = MenuPictureIndex("cls002");
    Buttons[0]->OnClick = [this] { Close(); };
    Buttons[1]->SetBounds(284, 60, 12, 12);
    Buttons[1]->Picture = MenuPictureIndex("scr007");
    Buttons[1]->OnClick = [this] { ScrollUp(); };
    Buttons[2]->SetBounds(284, Height - 32, 12, 12);
    Buttons[2]->Picture = MenuPictureIndex("scr008");
    Buttons[2]->OnClick = [this] { ScrollDown(); };
    // While the thumb is dragged, OnMove turns its position into TopLine; on release PlaceThumb
    // sets it back to the exact position of that line.
    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(285, kThumbLowest, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->Orientation = 1;
    Thumb->SetMinPos(kThumbLowest);
    Thumb->SetMaxPos(ThumbHighest());
    Thumb->Visible = true;
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { PlaceThumb(); };
}

void TMav_DrillWugon::ShowArtList(int32_t page) {
    ShownArtList = page;
    FillArtList();
}

// Rebuilds four parallel vectors, in which one index means the same art, so an entry has to be
// added to all of them together. They are copies: PressAt checks the level stored here, not the
// role's current one.
void TMav_DrillWugon::FillArtList() {
    Names.clear();
    Ids.clear();
    Levels.clear();
    Proficiencies.clear();
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    const bool special = Context().OwnCharacter().MapId() == kSpecialPracticeMap;
    for (std::size_t i = 0; i < std::min<std::size_t>(50, role->MartialArts.size()); ++i) {
        const TMartialArt& a = role->MartialArts[i];
        if (a.ArtId == 0) continue;
        if (special && (a.Level < 200 || !EventRuleSlot().Get().IsSpecialPracticeArt(a.ArtId))) continue;
        Names.push_back(KFManager() != nullptr ? KFManager()->GetArtName(a.ArtId, 0) : ByteString());
        Ids.push_back(a.ArtId);
        Levels.push_back(a.Level);
        Proficiencies.push_back(a.Experience);
    }
    // Close clears the global pointer and may have the window freed, so nothing more may be done
    // with the list after it.
    if (special && Ids.empty()) {
        Note("『修练等级不符』！");
        Close();
        return;
    }
    // Counts the lines that are filled, so a short list leaves the rest of the window without rows
    // to press.
    Rows = std::clamp(static_cast<int32_t>(Ids.size()) - TopLine, 0, kRows);
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(this);
}

void TMav_DrillWugon::Note(const ByteString& text) const { Context().MessageLog().AddNote(text, 0); }

void TMav_DrillWugon::ScrollUp() {
    if (TopLine > 0) --TopLine;
    PlaceThumb();
}

void TMav_DrillWugon::ScrollDown() {
    // The size is made signed before the subtraction; unsigned, a list shorter than kRows would
    // wrap to a huge limit and scroll. The limit keeps the last page full.
    if (TopLine < static_cast<int32_t>(Ids.size()) - kRows) ++TopLine;
    PlaceThumb();
}

void TMav_DrillWugon::PlaceThumb() {
    const int32_t top = ListThumbPosition(TopLine, static_cast<int32_t>(Ids.size()), kRows, kThumbLowest, ThumbHighest());
    Thumb->SetBounds(Thumb->Left, top, Thumb->Width, Thumb->Height);
}

void TMav_DrillWugon::ThumbMoved() {
    const int32_t count = static_cast<int32_t>(Ids.size());
    // A list that fits has nothing to scroll, so TopLine stays and the release puts the thumb
    // back.
    if (count <= kRows) return;
    TopLine = ListTopForThumb(Thumb->Top, count, kRows, kThumbLowest, ThumbHighest());
}

void TMav_DrillWugon::Paint() {
    // The background's last 34 columns close it on the right, 10 pixels in from the edge;
    // the scroll track stands in two pieces.
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width - 10, Height}, true);
    DrawMenuPictureRect(Picture, Left + Width - 10, Top, platform::Rect{Width - 34, 0, Width, Height}, true);
    // The two pieces join without a gap: the first covers 40 rows from Top + 85, the second starts
    // at Top + 125 with the picture's row 150.
    DrawMenuPictureRect(TrackPicture, Left + 293, Top + 85, platform::Rect{0, 0, 10, 40}, true);
    DrawMenuPictureRect(TrackPicture, Left + 293, Top + 125, platform::Rect{0, 150, 10, 296}, true);
}

// Takes practice up again from saved values, and only if automatic refilling was on. The list must
// be filled first, because the scrolling is bounded by its size.
void TMav_DrillWugon::ResumePractice(bool autoRefill, int32_t savedTop, int32_t pressX, int32_t pressY) {
    if (!autoRefill) return;
    AutoRefill = true;
    RefillLabel = "取消补精";
    if (OwnRole() != nullptr) OwnRole()->AutoUseMode = 1;
    // Scrolling line by line keeps the usual limit, so a saved position beyond a list that has
    // become shorter stops at its last page.
    for (int32_t i = 0; i < savedTop; ++i) ScrollDown();
    Rows = std::clamp(static_cast<int32_t>(Ids.size()) - TopLine, 0, kRows);
    // A zero coordinate means there is no press to repeat. The repeated press goes through all of
    // PressAt's checks again.
    if (pressX != 0 && pressY != 0) PressAt(pressX, pressY);
}

void TMav_DrillWugon::MouseDown(uint32_t, int32_t x, int32_t y) { PressAt(x - Left, y - Top); }

// Starts the pause and marks the window busy before sending. The option is the basic skill counted
// from 0, or 5 for arts of category 1 and 2.
void TMav_DrillWugon::Practise(int32_t art, int32_t option) {
    LastRequestTime = UiTick();
    RequestMade = true;
    Idle = false;
    if (MsgSender() != nullptr) SendSelfTrain(*MsgSender(), art, option);
}

// Takes window-relative coordinates. The checks run from the general state of the character to the
// single art, and the first that fails ends the press, mostly with a note.
void TMav_DrillWugon::PressAt(int32_t wx, int32_t wy) {
    // RequestMade lets the first press through whatever the tick is. During the pause a press is
    // dropped silently, the refill switch included, and the selection stays.
    if (RequestMade && UiTick() - LastRequestTime < kDrillPauseMs) return;
    Selected = -1;
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    if (SceneCtrl() != nullptr && SceneCtrl()->SceneMode == 2) return Note("战斗中不得执行本指令");
    if (role->StatusSlots[9] > 30) {
        Idle = true;
        return Note("昏迷中......");
    }
    // Effect flag 7: a self-study effect is running.
    if (TEffectManager::TestEffectFlag(1, 7)) {
        Idle = true;
        return Note("[自修效果]使用期间内，无法自修");
    }
    // The same rectangle as the label's hover test in Draw; the two must change together. A press
    // here never practises.
    if (wx >= 15 && wx <= 79 && wy >= 25 && wy <= 45) {
        AutoRefill = !AutoRefill;
        RefillLabel = AutoRefill ? "取消补精" : "自动补精";
        // The own character's automatic use follows the switch.
        role->AutoUseMode = AutoRefill ? 1 : 0;
        if (StageSession* stage = CurrentSession()) {
            stage->Practice.AutoRefill = AutoRefill ? 1 : 0;
            if (AutoRefill) stage->Practice.AutoRefill2 = 1;
        }
        if (AutoRefill) {
            // The player is told where the restoratives come from; closing the box says
            // how to stop.
            Context().Windows().ShowBoxThen("请把要补精的物品放置快捷列，系统会自动由快捷列扣除物品补精",
                                            [] { Context().MessageLog().AddNote("自动补精启动，若要停止请按「取消补精」", 0); });
            // If the value is already low, restoratives are used at once when the switch goes on.
            if (role->IsBelowAlertLevel(role->Jing)) role->AutoUseRestoratives();
        }
        return;
    }
    // Rows are 21 pixels apart but 16 high, so the 5 pixels between them select nothing. At y =
    // 130 row 2 (122 to 137) is hit, and with TopLine 3 that is entry 5. The list position and the
    // point are saved as they are, so that ResumePractice can repeat the same press. Idle stays
    // true if a later check refuses the art.
    for (int32_t i = 0; i < Rows; ++i)
        if (wx >= 10 && wx <= 282 && wy >= 80 + 21 * i && wy < 96 + 21 * i) {
            Selected = TopLine + i;
            PressX = wx;
            PressY = wy;
            Idle = true;
            if (StageSession* stage = CurrentSession()) {
                stage->Practice.ListTop = TopLine;
                stage->Practice.PressX = wx;
                stage->Practice.PressY = wy;
            }
        }
    if (Selected < 0 || Selected >= static_cast<int32_t>(Ids.size())) {
        Selected = -1;
        return;
    }
    const int32_t art = Ids[static_cast<std::size_t>(Selected)];
    const int32_t level = Levels[static_cast<std::size_t>(Selected)];
    if (role->Attr37 == 1 && IsForbiddenWhenSelfCastrated(art)) return Note("自宫者不能再自修此武功");
    if (role->Jing <= 9) return Note("精不足");
    // Without study points the four items are tried in this order. Once one is used the press ends
    // without a request.
    if (role->StudyPoints == 0) {
        for (uint16_t item : {58265, 63524, 58182, 48027})
            if (role->UseFirstItemOfId(1, item)) return;
        return Note("学习点数不足");
    }
    // This art is practised with a partner, so no self-training request is sent; the pause starts
    // even if StartJointPractice refuses.
    if (art == 2501) {
        StartJointPractice(level);
        LastRequestTime = UiTick();
        RequestMade = true;
        return;
    }
    const int32_t category = KFManager() != nullptr ? KFManager()->GetArtCategory(art) : 0;
    if (category == 1 || category == 2) {
        // Repeating the last accepted art skips the book, the requirements and the level cap.
        // LastPractisedArt may therefore be set only after all of them have passed.
        if (art == LastPractisedArt) return Practise(art, 5);
        ByteString note = category == 1 ? DrillSectCopyBookNote(*role, role->GetFactionId(), art) : ByteString();
        if (!note.empty()) return Note(note);
        note = DrillRequirementNote(*role, category, art, OnlineCounter());
        // Being short of online time is the one requirement that leaves the earlier accepted art
        // valid.
        if (DrillRequirementClearsLastArt(note)) LastPractisedArt = 0;
        if (!note.empty()) return Note(note);
        LastRequestTime = UiTick();
        RequestMade = true;
        Idle = false;
        // LastPractisedArt is already 0 here, so an art over its cap is tested anew at the next
        // press instead of taking the shortcut.
        if (category == 1) {
            note = DrillLevelCapNote(art, level);
            if (!note.empty()) return Note(note);
        }
        LastPractisedArt = art;
        return Practise(art, 5);
    }
    std::vector<int32_t> skills;
    if (KFManager() != nullptr) {
        const int32_t index = KFManager()->FindArtIndex(art);
        if (index < 0) return;
        // From 10000 on an art stands for one basic skill, its index plus 1. Other arts list
        // theirs in the attribute record, and the order is kept because ChooseDrillBasicSkill
        // takes the first that fits.
        if (art >= 10000) skills.push_back(index + 1);
        else if (const KFAtrRecord* r = KFManager()->AttributeAt(index))
            for (uint8_t s : r->SkillKinds)
                if (s != 0) skills.push_back(s);
    }
    DrillWeapon weapon;
    weapon.ItemId = static_cast<uint16_t>(role->EquipSlots[6].ItemId);
    if (weapon.ItemId != 0) {
        // Items 18000 to 18999 count as kind 18 without a lookup; this is the kind that skills 7
        // and 12 accept.
        weapon.Kind = weapon.ItemId >= 18000 && weapon.ItemId <= 18999 ? 18 : GetWeaponSkillKind(weapon.ItemId);
        weapon.Class = ItemRecordOfId(weapon.ItemId).Kind;
    }
    const DrillSkillChoice choice = ChooseDrillBasicSkill(*role, skills, weapon, level);
    if (!choice.Note.empty()) return Note(choice.Note);
    if (choice.Skill == 0) return;
    // The option counts from 0, so skill 6 is sent as 5.
    Practise(art, choice.Skill - 1);
}

// Checks place, points and experience, then waits for the player to pick a partner; the request
// itself goes out in JointPartnerPicked. At level 60 the experience must reach 5 * 60 * 60 =
// 18000.
void TMav_DrillWugon::StartJointPractice(int32_t level) {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    const int32_t map = Context().OwnCharacter().MapId();
    if (map < 9501 || map > 9522) return Note("在菜园场景内才可以练习");
    if (role->StudyPoints == 0) return Note("没有学习点数不能学");
    if (role->Jing <= 9) return Note("精不足无法学习");
    if (int64_t{5} * level * level > int64_t{role->Attr43}) return Note("实战经验不足");
    // The callback asks the global again instead of keeping this window, which may be closed and
    // freed before the pick is made.
    ArmCommandPick(6, [] {
        if (Mav_DrillWugon() != nullptr) Mav_DrillWugon()->JointPartnerPicked();
    });
    Note("请点选一起修练玉女心经的对象");
}

// Ignores a pick on nobody, on the own character or on a character that is not in the player list.
// The partner's id goes to the command panel, so it outlasts this window.
void TMav_DrillWugon::JointPartnerPicked() {
    const Tqo_Man* partner = CharacterUnderMouse();
    if (partner == nullptr || ManManager() == nullptr || partner->Id == ManManager()->OwnAvatarId) return;
    if (PlayerManager() == nullptr || PlayerManager()->IndexOfId(partner->Id) < 0) return;
    if (MsgSender() != nullptr) SendCommonRequest(*MsgSender(), 1, partner->Id, {}, 0);
    Note("讯息已送出等待回应");
    CommandPanel().JointPracticePartner = partner->Id;
}

void TMav_DrillWugon::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawSizedText(2, Left + 95, Top + 15, 0, 0x07FF, 0, 128, 20, "练习武功", true);
    DrawSizedText(0, Left + 170, Top + 50, 0, 0xFFE0, 0, 96, 20, "等级/熟练度", true);
    DrawSizedText(0, Left + 10, Top + 50, 0, 0xFFFF, 0, 176, 20, "(可自动修练且边聊天)", true);
    const int32_t mx = handler.MouseX - Left, my = handler.MouseY - Top;
    // Hovering swaps the label's text and background colours.
    const bool labelHover = mx >= 15 && mx <= 79 && my >= 25 && my <= 45;
    DrawSizedText(0, Left + 15, Top + 25, 0, labelHover ? 0x0540 : 0xFFFF, labelHover ? 0xFFE0 : 0x0540, 64, 20, RefillLabel, true);
    for (int32_t i = 0; i < Rows; ++i) {
        const std::size_t line = static_cast<std::size_t>(TopLine + i);
        if (line >= Ids.size()) break;
        const int32_t y = Top + 80 + 21 * i;
        // Must stay the same as the row test in PressAt, or the highlighted row would not be the
        // one that is pressed.
        const bool hover = mx >= 10 && mx <= 282 && my >= 80 + 21 * i && my < 96 + 21 * i;
        const uint16_t text = hover || static_cast<int32_t>(line) == Selected ? 0xFFE0 : 0xFFFF;
        const ByteString level = IntToStr(Levels[line]), prof = IntToStr(Proficiencies[line]);
        ByteString name = Names[line];
        while (!name.empty() && name.back() == ' ') name.pop_back();
        while (!name.empty() && name.front() == ' ') name.erase(name.begin());
        DrawSizedText(0, Left + 10, y, 0, text, hover ? 0xF800 : 0, 192, 20, name, true);
        // Numbers are right-aligned at 8 pixels a character: level 200 starts at 194 - 24 = 170.
        // The proficiency ends at 282 in the same way.
        DrawSizedText(0, Left + 194 - 8 * static_cast<int32_t>(level.size()), y, 0, text, hover ? 0xF800 : 0, 40, 20, level, true);
        DrawSizedText(0, Left + 282 - 8 * static_cast<int32_t>(prof.size()), y, 0, text, hover ? 0xF800 : 0, 88, 20, prof, true);
        // The arts chosen for the third rebirth's automatic practice stand out.
        const std::array<uint16_t, 3>& chosen = CommandPanel().AutoPracticeArts;
        // Drawn after the normal name and at the same place, so this colouring wins over hover and
        // selection.
        if (Ids[line] != 0 && std::find(chosen.begin(), chosen.end(), Ids[line]) != chosen.end())
            DrawSizedText(0, Left + 10, y, 0, 0, 0xF800, 192, 20, name, true);
    }
    if (mx >= 0 && my >= 0 && mx < Width && my < Height) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

TMav_DrillWugon* OpenPracticeWindow(uint16_t practiceItem) {
    if (Mav_DrillWugon() == nullptr) {
        Mav_DrillWugon() = new TMav_DrillWugon();
        Mav_DrillWugon()->BindGlobal(Mav_DrillWugon());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Mav_DrillWugon());
    }
    TMav_DrillWugon* w = Mav_DrillWugon();
    // An item of 0 keeps the one set by an earlier opening.
    if (practiceItem != 0) w->PracticeItem = practiceItem;
    // Showing comes before filling because ShowArtList may close the window; the other way round,
    // a window already given up would be shown.
    if (MenuHandler() != nullptr) MenuHandler()->ShowLater(w);
    w->ShowArtList(0);
    // Reads the global again instead of returning w: it is null if the filling has just closed the
    // window.
    return Mav_DrillWugon();
}

void TMav_DrillWugon::Close() {
    // The drill's automatic use ends with it (the automatic work's mode 2 stays).
    if (OwnRole() != nullptr && OwnRole()->AutoUseMode == 1) OwnRole()->AutoUseMode = 0;
    Done = true;
    Closed = true;
    Idle = true;
    // Also drops a partner pick that is still waiting.
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
    // Closing the window ends whatever the stage controller would resume after a lost
    // connection, the practice or another activity.
    if (StageSession* stage = CurrentSession(); stage != nullptr) stage->Resume.Kind = 0;
    // The window goes (the global cleared at once, the window freed at the end of the tick
    // when the menu handler holds it): the commands that wait while it exists run again and
    // the next opening builds a new one.
    if (Mav_DrillWugon() == this) Mav_DrillWugon() = nullptr;
    if (MenuHandler() == nullptr) return;
    // Only a registered window is handed over for freeing; another is just hidden.
    if (MenuHandler()->IsRegistered(this)) MenuHandler()->CloseAndFreeLater(this);
    else MenuHandler()->HideLater(this);
}

}  // namespace qc
