// The practice window's checks (basic-skill rule, requirements, level caps, the
// self-castration set) and its press, and the inner-force window's rows and costs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_message.h"
#include "platform/clock.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/menu_handler.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_studywugon.h"
#include "windows/mav_useforce.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Takes the first slot whose ArtId is 0, so calling it in sequence fills the slots in order. It
// does not look for duplicates, and with no free slot it leaves the role unchanged without
// reporting it.
void Learn(Tqo_Role& role, uint16_t art, uint16_t level) {
    for (TMartialArt& a : role.MartialArts)
        if (a.ArtId == 0) {
            // The second value is the level, the third the proficiency and the last the art id,
            // which also marks the slot as used.
            a = TMartialArt{0, level, 0, art};
            ++role.MartialArtCount;
            return;
        }
}

// Puts one item of a bag-3 kind (18) into bag 3, its record in the item table.
void Carry(Tqo_Role& role, ItemTableScope& items, uint16_t id) {
    items.Add(id, 18);
    TRoleBag& bag = role.Bag(3);
    // Length is the index of the next free place, so it is raised after the write. The id is
    // stored as signed 16 bits: 40787 is held as -24749 and matches again only as an unsigned
    // 16-bit value.
    bag.Places[static_cast<std::size_t>(bag.Length)].ItemId = static_cast<int16_t>(id);
    ++bag.Length;
}

// A character that passes every step of the basic-skill rule unless a case changes it.
void ReadyForBasicSkills(Tqo_Role& role) {
    // Skills are numbered from 1 but stored from index 0. Skill 7 therefore sits at index 6 with
    // art 1007 designated for it, and cases that change one skill must use the same shift.
    for (int32_t s = 1; s <= 15; ++s) {
        role.Skills[static_cast<std::size_t>(s - 1)] = {100, 0};
        role.EquippedArts[static_cast<std::size_t>(s - 1)] = static_cast<uint16_t>(1000 + s);
    }
    // Far above the experience rule of 5 x level x level, which for level 201 asks for 202005.
    role.Attr43 = 100000000;
}

// The order of `skills` is part of the input, because the same two skills swapped can give another
// result. A refusal is expected as skill 0 with a note, a choice as a skill number with an empty
// note.
struct SkillCase {
    const char* name;
    std::vector<int32_t> skills;
    // Item id, item kind and weapon class, in that order; empty braces stand for bare hands.
    DrillWeapon weapon;
    std::vector<int32_t> unlearnt;
    int32_t level;
    int32_t skill;
    const char* note;
};

// Level 10 asks for little (5 x 10 x 10 = 500 experience), so the later rules pass and the choice
// alone decides. Bare-handed, {7, 2} is refused while {2, 7} gives 7, so stopping at the first
// usable skill would fail. With a weapon the first listed match is taken: item 15901 with {12, 8}
// gives 12, not 8.
TEST(DrillBasicSkill, ChoosesTheSkillOrRefusesWithTheFirstFailingNote) {
    const char* kWrong = "练习武功必须搭配相对应的武器";
    const std::vector<SkillCase> cases{
        {"no weapon, weapon skill last", {7, 2}, {}, {}, 10, 0, kWrong},
        {"no weapon, weapon skill first", {2, 7}, {}, {}, 10, 7, ""},
        {"no weapon, nothing above 5 learnt", {2, 7}, {}, {7}, 10, 0, "无符合的基本武功"},
        {"blade (class 1) matches skill 1", {1, 8}, {30001, 11, 1}, {}, 10, 1, ""},
        {"sword (class 2) passes over skill 1", {1, 8}, {30001, 12, 2}, {}, 10, 8, ""},
        {"only a mismatched weapon skill learnt", {1, 8}, {30001, 12, 2}, {8}, 10, 0, kWrong},
        {"nothing learnt with a weapon", {1, 8}, {30001, 11, 1}, {1, 8}, 10, 0, "无符合的基本武功"},
        {"a weapon and a finger skill", {7}, {30001, 11, 1}, {}, 10, 0, kWrong},
        {"kind 18 allows the finger skill", {7}, {18005, 18, 0}, {}, 10, 7, ""},
        {"item 15901 gives skill 8 and allows 12", {12, 8}, {15901, 0, 0}, {}, 10, 12, ""},
        {"item 15903 matches skill 2 only", {3, 2}, {15903, 12, 2}, {}, 10, 2, ""},
        {"an unknown class is its own skill", {9}, {30001, 0, 9}, {}, 10, 9, ""},
    };
    for (const SkillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tqo_Role role;
        ReadyForBasicSkills(role);
        // An emptied entry has no level and counts as not learnt, while the art designated for it
        // stays in place.
        for (int32_t s : c.unlearnt) role.Skills[static_cast<std::size_t>(s - 1)] = {};
        const DrillSkillChoice got = ChooseDrillBasicSkill(role, c.skills, c.weapon, c.level);
        EXPECT_EQ(got.Skill, c.skill);
        EXPECT_EQ(got.Note, ByteString(c.note));
    }
}

// Each refusal breaks one rule and keeps the others satisfied. At level 195 the experience needed
// is 5 x 195 x 195 = 190125, below the 1000000 given, so the basic level of 1 is the one thing
// that could refuse, and it must not. The book case fails both the basic level and the experience,
// so the book has to lift both.
TEST(DrillBasicSkill, DesignatedArtBasicLevelAndExperienceComeAfterTheChoice) {
    struct Case {
        const char* name;
        uint16_t designated;
        uint16_t basicLevel;
        uint32_t combat;
        bool book;  // carries item 40787
        int32_t level;
        const char* note;
    };
    const std::vector<Case> cases{
        {"no designated art", 0, 100, 1000000, false, 60, "必须先装备该武功才可以练习"},
        // 60 / 3 = 20 against 39 / 2 = 19.5 and 40 / 2 = 20, exactly.
        {"basic level 39 for level 60", 1007, 39, 1000000, false, 60, "基本武功等级不足"},
        {"basic level 40 for level 60", 1007, 40, 1000000, false, 60, ""},
        {"level 195 skips the basic level", 1007, 1, 1000000, false, 195, ""},
        {"5 x 60 x 60 = 18000 above 17999", 1007, 100, 17999, false, 60, "实战经验不足"},
        {"18000 is enough", 1007, 100, 18000, false, 60, ""},
        {"the book skips both", 1007, 1, 0, true, 60, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tqo_Role role;
        ReadyForBasicSkills(role);
        // Index 6 is skill 7, the one skill offered in the call below, so these values decide the
        // outcome.
        role.EquippedArts[6] = c.designated;
        role.Skills[6] = {c.basicLevel, 0};
        role.Attr43 = c.combat;
        ItemTableScope items(29601);
        if (c.book) Carry(role, items, 40787);
        const DrillSkillChoice got = ChooseDrillBasicSkill(role, {7}, {}, c.level);
        EXPECT_EQ(got.Note, ByteString(c.note));
        // A refusal after the choice must also drop the skill: 7 was selected, but the caller gets
        // 0 together with the note.
        EXPECT_EQ(got.Skill, c.note[0] == '\0' ? 7 : 0);
    }
}

// Some cases lower two values to pin the order of the checks: the jing case also sets QiMax to 0,
// and the body case also lowers the parry skill. Reordering the checks would return the other
// note.
TEST(DrillRequirements, EachKindRefusesWithItsFirstFailingNote) {
    // A character that meets every requirement; each case lowers one value.
    auto ready = [](Tqo_Role& r) {
        // The three maxima sit exactly on the limit, so one less is refused. Attr43 is also well
        // above what kind 2 needs, where 1499999 is refused for art 2203 and 3999999 for art 3000.
        r.JingMax = 888, r.QiMax = 8888, r.ShenMax = 888, r.Attr43 = 10000000, r.Attr73 = 100;
        for (TRoleSkill& s : r.Skills) s.Level = 100;
        r.Attr34 = 20, r.Attr35 = 25, r.Attr68 = 27000;
    };
    struct Case {
        const char* name;
        int32_t kind, art;
        // A plain function pointer, so the lambdas in the table cannot capture anything and work
        // only on the role passed in.
        void (*change)(Tqo_Role&);
        int64_t online;
        const char* note;
    };
    // Comes to 72000 without a remainder. Art 3972 is refused at 71999 and passes at 72000, so the
    // limit itself is enough.
    const int64_t enough = 1500 * 3600 / 75;
    const std::vector<Case> cases{
        {"kind 1 passes", 1, 1050, [](Tqo_Role&) {}, 0, ""},
        {"jing max", 1, 1050, [](Tqo_Role& r) { r.JingMax = 887, r.QiMax = 0; }, 0, "精最大值不够喔"},
        {"qi max", 1, 1050, [](Tqo_Role& r) { r.QiMax = 8887; }, 0, "气最大值不够喔"},
        {"shen max", 1, 1050, [](Tqo_Role& r) { r.ShenMax = 887; }, 0, "神最大值不够喔"},
        {"combat", 1, 1050, [](Tqo_Role& r) { r.Attr43 = 9999999; }, 0, "实战经验不足"},
        {"sect skill", 1, 1050, [](Tqo_Role& r) { r.Attr73 = 99; }, 0, "门派技能等级不足"},
        {"inner skill", 1, 1050, [](Tqo_Role& r) { r.Skills[5].Level = 99; }, 0, "基本内功等级不足"},
        {"body before parry", 1, 1050, [](Tqo_Role& r) { r.Skills[7].Level = 99, r.Skills[13].Level = 99; }, 0, "基本身法等级不足"},
        {"parry before dodge", 1, 1050, [](Tqo_Role& r) { r.Skills[13].Level = 99, r.Skills[12].Level = 99; }, 0, "拆招卸力等级不足"},
        {"dodge", 1, 1050, [](Tqo_Role& r) { r.Skills[12].Level = 99; }, 0, "闪躲纵跃等级不足"},
        {"3862 always passes", 2, 3862, [](Tqo_Role& r) { r.Attr34 = 0, r.Attr43 = 0, r.Skills[5].Level = 0; }, 0, ""},
        {"2203 inner", 2, 2203, [](Tqo_Role& r) { r.Skills[5].Level = 99; }, 0, "基本内功等级不足"},
        {"2203 parry", 2, 2203, [](Tqo_Role& r) { r.Skills[13].Level = 99; }, 0, "拆招卸力等级不足"},
        {"2203 combat", 2, 2203, [](Tqo_Role& r) { r.Attr43 = 1499999; }, 0, "实战经验不足"},
        {"2203 dodge, its own wording", 2, 2203, [](Tqo_Role& r) { r.Skills[12].Level = 99; }, 0, "闪躲踪跃等级不足"},
        {"3972 online hours", 2, 3972, [](Tqo_Role&) {}, enough - 1, "你在线时间还不够喔！"},
        {"3972 with enough hours", 2, 3972, [](Tqo_Role&) {}, enough, ""},
        {"concentration", 2, 3000, [](Tqo_Role& r) { r.Attr34 = 19; }, 0, "定力不足"},
        {"alertness", 2, 3000, [](Tqo_Role& r) { r.Attr35 = 24; }, 0, "机敏不足"},
        {"other inner", 2, 3000, [](Tqo_Role& r) { r.Skills[5].Level = 99; }, 0, "基本内功等级不足"},
        {"other combat", 2, 3000, [](Tqo_Role& r) { r.Attr43 = 3999999; }, 0, "实战经验不足"},
        {"jianghu", 2, 3000, [](Tqo_Role& r) { r.Attr68 = 26999; }, 0, "江湖历练不足"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tqo_Role role;
        ready(role);
        c.change(role);
        EXPECT_EQ(DrillRequirementNote(role, c.kind, c.art, c.online), ByteString(c.note));
    }
    // The function is given nothing but the note, so its exact wording decides. Rewording the
    // online-time note in one place alone would make this refusal clear the last art like the
    // others. An empty note also counts as clearing.
    EXPECT_FALSE(DrillRequirementClearsLastArt("你在线时间还不够喔！"));
    EXPECT_TRUE(DrillRequirementClearsLastArt("定力不足"));
    EXPECT_TRUE(DrillRequirementClearsLastArt(""));
}

// The caps are inclusive: art 1050 is allowed at 200 and refused at 201, art 1051 at 100 and 101.
// Art 1052 is still allowed at 999.
TEST(DrillRequirements, LevelCapsCastrationSetAndSectCopyBooks) {
    const struct {
        int32_t art, level;
        bool refused;
    } caps[]{{1050, 200, false}, {1050, 201, true}, {1051, 100, false}, {1051, 101, true}, {1052, 999, false}};
    for (const auto& c : caps)
        EXPECT_EQ(DrillLevelCapNote(c.art, c.level).empty(), !c.refused) << c.art << " at " << c.level;

    // This list and the next meet at the edges of the set: 1002 is in and 1003 out, 1016 out and
    // 1017 in, 2308 in and 2309 out. 4022 is a gap between 4021 and 4023, so joining the two runs
    // would break the check below.
    for (int32_t art : {1001, 1002, 1017, 1019, 2300, 2308, 3406, 3409, 4018, 4021, 4023, 4028, 4031})
        EXPECT_TRUE(IsForbiddenWhenSelfCastrated(art)) << art;
    for (int32_t art : {1003, 1016, 1020, 2309, 4022, 4029, 4030, 4032})
        EXPECT_FALSE(IsForbiddenWhenSelfCastrated(art)) << art;

    Tqo_Role role;
    ItemTableScope items(29601);
    // One note covers three causes: no book, a book that does not fit the art, and a sect without
    // a row. An unknown sect is refused, not let through, even though the book is carried by then.
    EXPECT_EQ(DrillSectCopyBookNote(role, 10, 1050), ByteString("缺少石壁抄本"));  // no book carried
    Carry(role, items, 58184);
    EXPECT_EQ(DrillSectCopyBookNote(role, 10, 1050), ByteString());
    EXPECT_EQ(DrillSectCopyBookNote(role, 10, 1125), ByteString("缺少石壁抄本"));  // another sect's art
    EXPECT_EQ(DrillSectCopyBookNote(role, 99, 1050), ByteString("缺少石壁抄本"));  // no row
}

// Each scope is declared after the object it points to. Members are destroyed in reverse order, so
// the globals are put back before the clock, handler, context, role and manager behind them go
// away. Keep that order when adding members.
class DrillWindowTest : public ::testing::Test {
protected:
    DrillWindowTest() {
        context_.messageLog.Set(&notes_);
        InstallStudyOutgoingWorld();
        role_.Jing = 100;
        role_.StudyPoints = 10;
        ReadyForBasicSkills(role_);
        clock_.SetMs(100000);
    }
    // The body runs while handler_ and the scoped globals are still alive, which the window's
    // destruction and the queue work need. No scope restores the window pointer, so it is cleared
    // by hand or the next test would find a freed window. If the window has already ended itself
    // the pointer is null and the delete does nothing.
    ~DrillWindowTest() override {
        delete Mav_DrillWugon();
        Mav_DrillWugon() = nullptr;
        handler_.ProcessQueues();
        SetOutgoingWorld(nullptr);
    }
    // An art of category 0 whose listed basic skills are `skills`.
    void AddArt(int32_t id, std::array<uint8_t, 3> skills, uint8_t category = 0) {
        // This describes the art to the manager but does not teach it; a test also needs Learn to
        // get a row for it. A skill of 0 fills an unused place.
        KFAtrRecord r;
        r.ArtId = id;
        r.SkillKinds = skills;
        r.Category = category;
        kf_.Attributes.push_back(r);
    }
    TMav_DrillWugon& Open(uint16_t item = 0) {
        TMav_DrillWugon* w = OpenPracticeWindow(item);
        // Drops what opening may have sent, so the message counts in the tests cover presses
        // alone.
        sent_.Clear();
        return *w;
    }
    // A press on visible row i, past the 5 s pause.
    void PressRow(TMav_DrillWugon& w, int32_t row) {
        // 5000 ms is the shortest wait that is accepted after a request. Because the helper moves
        // the clock itself, tests of the pause call PressAt directly.
        clock_.AdvanceMs(5000);
        // Rows start at y 85 and are 21 apart, so row 1 is pressed at y 106. The row counts from
        // the top visible line, not from the start of the list.
        w.PressAt(20, 85 + 21 * row);
    }
    // Empties the recorder as it reads, so each call returns just the notes added since the one
    // before.
    std::vector<ByteString> Notes() {
        std::vector<ByteString> n = notes_.notes;
        notes_.notes.clear();
        return n;
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope_{MenuHandler(), &handler_};
    ClientContext context_;
    ScopedContext useContext_{context_};
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    TVy_KFManager kf_;
    ScopedGlobal<TVy_KFManager*> kfScope_{KFManager(), &kf_};
    SentCapture sent_;
};

TEST_F(DrillWindowTest, TheListTakesEveryUsedSlotInOrder) {
    // Slot 3 is written before slot 1, with slots 0 and 2 left empty, so the expected order can
    // come only from the slot positions. MartialArtCount is not raised here, so a list that
    // trusted the count would miss these arts.
    role_.MartialArts[3] = TMartialArt{0, 12, 345, 2001};
    role_.MartialArts[1] = TMartialArt{0, 7, 8, 2002};
    TMav_DrillWugon& w = Open();
    EXPECT_EQ(w.Ids, (std::vector<int32_t>{2002, 2001}));
    EXPECT_EQ(w.Levels, (std::vector<int32_t>{7, 12}));
    EXPECT_EQ(w.Proficiencies, (std::vector<int32_t>{8, 345}));
    EXPECT_EQ(w.Rows, 2);
}

TEST_F(DrillWindowTest, WithoutAWeaponTheListedOrderDecides) {
    AddArt(2001, {7, 2, 0});
    AddArt(2002, {2, 7, 0});
    Learn(role_, 2001, 10);
    Learn(role_, 2002, 10);
    TMav_DrillWugon& w = Open();
    PressRow(w, 0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"练习武功必须搭配相对应的武器"});
    EXPECT_TRUE(sent_.Drain().empty());
    PressRow(w, 1);
    EXPECT_TRUE(Notes().empty());
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 1u);
    // 99: art 2002 (D2 07), byte skill 7 - 1; the practice item (none) closes the message.
    EXPECT_EQ(sent[0].substr(0, 4), ByteString("\x63\xD2\x07\x06", 4));
    // The explicit length is needed: built from the literal alone, the string would end at its
    // first zero byte and be empty.
    EXPECT_EQ(sent[0].substr(sent[0].size() - 2), ByteString("\x00\x00", 2));
    EXPECT_FALSE(w.Idle);
}

TEST_F(DrillWindowTest, PressesWithinFiveSecondsOfARequestAreDropped) {
    AddArt(2002, {7, 0, 0});
    Learn(role_, 2002, 10);
    TMav_DrillWugon& w = Open();
    PressRow(w, 0);
    EXPECT_EQ(sent_.Drain().size(), 1u);
    // The press at 4999 ms is dropped and must not restart the pause. One millisecond later, 5000
    // ms after the accepted request, the next press goes out.
    clock_.AdvanceMs(4999);
    w.PressAt(20, 85);
    EXPECT_TRUE(sent_.Drain().empty());
    clock_.AdvanceMs(1);
    w.PressAt(20, 85);
    EXPECT_EQ(sent_.Drain().size(), 1u);
}

TEST_F(DrillWindowTest, RefusalsBeforeTheArtRulesInOrder) {
    // Art 1002 belongs to the set refused to self-castrated characters, which the second case
    // relies on.
    AddArt(1002, {7, 0, 0});
    Learn(role_, 1002, 10);
    struct Case {
        const char* name;
        void (*change)(Tqo_Role&);
        const char* note;
    };
    // The first three cases also break a later rule: coma and self-castration come with Jing 0,
    // and low jing with no study points. The single expected note shows which check runs first.
    const std::vector<Case> cases{
        {"coma", [](Tqo_Role& r) { r.StatusSlots[9] = 31, r.Jing = 0; }, "昏迷中......"},
        {"self-castrated", [](Tqo_Role& r) { r.Attr37 = 1, r.Jing = 0; }, "自宫者不能再自修此武功"},
        {"jing", [](Tqo_Role& r) { r.Jing = 9, r.StudyPoints = 0; }, "精不足"},
        {"study points", [](Tqo_Role& r) { r.StudyPoints = 0; }, "学习点数不足"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The role is shared by the whole loop, so the four values the cases touch are put back
        // before each change.
        role_.StatusSlots[9] = 0, role_.Attr37 = 0, role_.Jing = 100, role_.StudyPoints = 10;
        c.change(role_);
        TMav_DrillWugon& w = Open();
        PressRow(w, 0);
        EXPECT_EQ(Notes(), std::vector<ByteString>{c.note});
        EXPECT_TRUE(sent_.Drain().empty());
    }
}

TEST_F(DrillWindowTest, CategoryOnePractisesAgainWithoutChecksAndTheCapStillPauses) {
    AddArt(1050, {0, 0, 0}, 1);
    Learn(role_, 1050, 201);
    // With the skills and experience set by the fixture, this meets the kind 1 requirements, which
    // leaves the missing copy book as the reason for the refusal.
    role_.JingMax = 888, role_.QiMax = 8888, role_.ShenMax = 888, role_.Attr73 = 100;
    TMav_DrillWugon& w = Open();
    // Sect 10's copy book is not carried (no sect: no row).
    PressRow(w, 0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"缺少石壁抄本"});
    EXPECT_TRUE(sent_.Drain().empty());

    // Marking the art as the last one practised lets the press skip the checks: the book is still
    // missing, yet the request goes out without a note. In the message, 1A 04 is 1050 with the low
    // byte first, and 05 is skill 6 less 1, the basic inner skill.
    w.LastPractisedArt = 1050;
    PressRow(w, 0);
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 4), ByteString("\x63\x1A\x04\x05", 4));
    EXPECT_TRUE(Notes().empty());
}

TEST_F(DrillWindowTest, APracticeItemGoesWithTheRequestAndEndsTheWindow) {
    AddArt(2002, {7, 0, 0});
    Learn(role_, 2002, 10);
    TMav_DrillWugon& w = Open(0x1234);
    PressRow(w, 0);
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 1u);
    // The item id travels low byte first, so 0x1234 ends the message as 34 12.
    EXPECT_EQ(sent[0].substr(sent[0].size() - 2), ByteString("\x34\x12", 2));
    // The window is gone after this one request, so `w` must not be used past the press.
    EXPECT_EQ(Mav_DrillWugon(), nullptr);
}

TEST_F(DrillWindowTest, AResumedPracticeScrollsToItsTopAndPressesItsPointAgain) {
    AddArt(2002, {7, 0, 0});
    for (int32_t i = 0; i < 11; ++i) Learn(role_, static_cast<uint16_t>(i == 10 ? 2002 : 3000 + i), 10);
    TMav_DrillWugon& w = Open();
    w.ResumePractice(false, 2, 20, 85 + 21 * 8);
    EXPECT_EQ(w.TopLine, 0);  // without auto refill nothing happens
    EXPECT_TRUE(sent_.Drain().empty());
    clock_.AdvanceMs(5000);
    w.ResumePractice(true, 5, 20, 85 + 21 * 8);
    EXPECT_EQ(w.RefillLabel, ByteString("取消补精"));
    EXPECT_EQ(w.TopLine, 2);  // 11 lines: the top stops at 11 - 9
    EXPECT_EQ(w.Selected, 10);
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 3), ByteString("\x63\xD2\x07", 3));
}

TEST(UseForceCost, Art1002NeedsLessForceAsItsLevelRises) {
    // From 50 to 100 the rows fit 60 - 10 x ((level - 50) div 10): level 79 gives 60 - 20 = 40 and
    // level 100 gives 60 - 50 = 10. Outside that range the cost is 0, both at 49 and at 101.
    const struct {
        int32_t level, cost;
    } cases[]{{49, 0}, {50, 60}, {59, 60}, {60, 50}, {79, 40}, {80, 30}, {99, 20}, {100, 10}, {101, 0}};
    for (const auto& c : cases) EXPECT_EQ(Art1002ForceCost(c.level), c.cost) << c.level;
}

class UseForceTest : public ::testing::Test {
protected:
    UseForceTest() {
        context_.messageLog.Set(&notes_);
        NewRole();
    }
    // Close leaves the freeing to the queues, so they are worked off here while the handler and
    // the role still exist.
    ~UseForceTest() override {
        if (Mav_UseForce() != nullptr) Mav_UseForce()->Close();
        handler_.ProcessQueues();
    }
    // A fresh own character (the record cannot be copied over).
    Tqo_Role& NewRole() {
        // The assignment frees the character before it, so references from an earlier NewRole end
        // here. The tests close the window first, so that none stays open across the swap.
        role_ = std::make_unique<Tqo_Role>();
        OwnRole() = role_.get();
        return *role_;
    }
    void CloseWindow() {
        if (Mav_UseForce() != nullptr) Mav_UseForce()->Close();
        handler_.ProcessQueues();
    }
    // Captured messages are not cleared here, so anything sent by the opening itself would break
    // the one-message checks.
    TMav_UseForce& Open() {
        OpenInnerForceWindow();
        return *Mav_UseForce();
    }
    std::vector<ByteString> Notes() {
        std::vector<ByteString> n = notes_.notes;
        notes_.notes.clear();
        return n;
    }

    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope_{MenuHandler(), &handler_};
    ClientContext context_;
    ScopedContext useContext_{context_};
    NoteRecorder notes_;
    std::unique_ptr<Tqo_Role> role_;
    // Starts as null and is filled by NewRole in the constructor body. Declared after role_, it
    // restores the global before the character is freed.
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), nullptr};
    SentCapture sent_;
};

TEST_F(UseForceTest, Art1002AtLevel100Costs10ForceAndAt101Nothing) {
    // Both start with 10 force: level 100 costs 10 and leaves 0, level 101 costs nothing and
    // leaves 10.
    for (const auto& [level, left] : std::vector<std::pair<uint16_t, int32_t>>{{100, 0}, {101, 10}}) {
        SCOPED_TRACE(level);
        Tqo_Role& role = NewRole();
        role.Neili = 10;
        role.EquippedArts[5] = 1002;
        Learn(role, 1002, level);
        TMav_UseForce& w = Open();
        ASSERT_EQ(w.Art1002Row, 8);
        // Rows are 20 apart from y 80, so this is y 244, four pixels into row 8, the first row
        // after the fixed ones.
        w.PressAt(130, 80 + 20 * 8 + 4);
        EXPECT_EQ(Notes(), std::vector<ByteString>{"使用易筋经治疗气血失调"});
        const std::vector<ByteString> sent = sent_.Drain();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].substr(0, 2), ByteString("\x62\x0B", 2));
        EXPECT_EQ(role.Neili, left);
        CloseWindow();
    }
}

TEST_F(UseForceTest, RowsFollowTheArtsAndAPressBetweenRowsKeepsTheWindow) {
    Learn(*role_, 3843, 10);
    TMav_UseForce& w = Open();
    EXPECT_EQ(w.Art1002Row, TMav_UseForce::kNoRow);
    EXPECT_EQ(w.AcupointRow, 8);
    // (240 - 80) / 20 = 8, so the topmost pixel of a row already belongs to it.
    EXPECT_EQ(w.RowAt(120, 240), 8);
    w.PressAt(120, 80 + 16);  // the gap under row 0
    EXPECT_EQ(Mav_UseForce(), &w);
    EXPECT_EQ(w.ClickedRow, TMav_UseForce::kNoRow);
    EXPECT_TRUE(sent_.Drain().empty());

    CloseWindow();
    Tqo_Role& role = NewRole();
    Learn(role, 1002, 50);
    Learn(role, 3803, 10);
    TMav_UseForce& both = Open();
    EXPECT_EQ(both.Art1002Row, 8);
    EXPECT_EQ(both.AcupointRow, 9);
    EXPECT_EQ(both.LastRow, 9);
}

TEST_F(UseForceTest, EachRowRefusesOrSendsItsKindAndTheWindowCloses) {
    struct Case {
        const char* name;
        int32_t row;
        void (*change)(Tqo_Role&);
        const char* note;
        ByteString sent;
    };
    const std::vector<Case> cases{
        {"restore jing", 0, [](Tqo_Role&) {}, "", ByteString("\x62\x02", 2)},
        {"heal without an inner art", 3, [](Tqo_Role& r) { r.EquippedArts[5] = 0; }, "请在武功灯笼先指定使用内功", {}},
        // (30 x 1000) div 300 = 100 force needed.
        {"heal short of force", 3, [](Tqo_Role& r) { r.Neili = 99; }, "内力不足", {}},
        {"heal", 3, [](Tqo_Role&) {}, "", ByteString("\x62\x06", 2)},
        {"light foot untrained", 4, [](Tqo_Role& r) { r.Skills[7].Level = 9; }, "轻功等级不足", {}},
        {"light foot", 4, [](Tqo_Role&) {}, "", ByteString("\x62\x05", 2)},
        {"light foot with 1305", 4, [](Tqo_Role& r) { r.EquippedArts[7] = 1305; }, "", ByteString("\x99\x2B", 2)},
        {"poison", 6, [](Tqo_Role&) {}, "", ByteString("\x62\x08", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tqo_Role& role = NewRole();
        // Exactly the 100 force that healing costs here, so the case that sets 99 falls one short.
        role.Neili = 100, role.NeiliMax = 1000, role.Attr36 = 30;
        role.EquippedArts[5] = 1001;
        role.Skills[7].Level = 10;
        c.change(role);
        TMav_UseForce& w = Open();
        w.PressAt(130, 80 + 20 * c.row + 4);
        EXPECT_EQ(Notes(), c.note[0] == '\0' ? std::vector<ByteString>{} : std::vector<ByteString>{c.note});
        const std::vector<ByteString> sent = sent_.Drain();
        if (c.sent.empty()) EXPECT_TRUE(sent.empty());
        else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].substr(0, 2), c.sent);
        }
        // A refused press closes the window just as a sent one does, so the next case has to open
        // a new one.
        EXPECT_EQ(Mav_UseForce(), nullptr);  // closed, freed at the end of the tick
        CloseWindow();
    }
}

}  // namespace
}  // namespace qc::test
