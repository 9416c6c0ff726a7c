// The offline study's requirement checks: each path of a sect art, a special art and the
// general check, with the texts they give; and the study request through the window.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "games/lix_logoutstudy.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "games/lix_unit.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// A character that meets every requirement, with basic art 1 (the saber) as the art's.
LogoutStudyFacts StrongStudent() {
    LogoutStudyFacts f;
    f.artKnown = true;
    // Basic arts are numbered from 1 but their levels are stored from 0, so art 1 is read from
    // basicLevels[0] and art 13 from basicLevels[12]. The cases below rely on that shift when they
    // lower one level.
    f.basicArts = {1};
    f.basicLevels.fill(100);
    f.maxJing = f.maxShen = 888;
    f.maxQi = 8888;
    f.combatExp = 10000000;
    f.jianghuExp = 27000;
    f.composure = 20;
    f.alertness = 25;
    f.sectSkill = 100;
    f.sectId = 10;
    // Only item 58184 counts as carried. The "no token" case replaces this function with nullptr,
    // so the check must cope with an empty one.
    f.carries = [](uint16_t item) { return item == 58184; };
    return f;
}

// Each row spoils one or two facts of the strong character and pins the verdict together with its
// texts. A text does not imply refusal: a sect or special art that fails its own check adds its
// text, and the general check can still accept it.
TEST(LogoutStudyChecks, EachRequirementAndItsText) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(LogoutStudyFacts&);
        uint16_t art, level;
        bool accepted;
        // Compared whole and in order, so an extra text fails too. The unknown art is refused with
        // an empty list.
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {"sect art, all met", [](LogoutStudyFacts& f) { f.category = 1; }, 1050, 150, true, {}},
        {"castrated", [](LogoutStudyFacts& f) { f.castrated = true; }, 1018, 10, false, {"自宫者不能再自修此武功"}},
        {"another sect's art, then the general check passes",
         [](LogoutStudyFacts& f) { f.category = 1; f.sectId = 11; }, 1050, 100, true, {"非自身门派武功"}},
        {"no token", [](LogoutStudyFacts& f) { f.category = 1; f.carries = nullptr; }, 1050, 100, true, {"非自身门派武功"}},
        {"basic art 13 low",
         [](LogoutStudyFacts& f) { f.category = 1; f.basicLevels[12] = 99; }, 1050, 100, true, {"闪躲纵跃等级不足"}},
        // A level above 255 must not wrap (300 as a byte is 44) and pass the cap of 200.
        {"16-bit level above the cap",
         [](LogoutStudyFacts& f) { f.category = 1; }, 1050, 300, true, {"武功等级过高，无法再练"}},
        {"special art 3801 passes at once",
         [](LogoutStudyFacts& f) { f.category = 2; f.composure = 0; }, 3801, 10, true, {}},
        {"art 3972 without the hours", [](LogoutStudyFacts& f) { f.category = 2; f.onlineCounter = 71999; }, 3972, 10,
         true, {"你在线时间还不够喔！"}},
        {"jianghu experience", [](LogoutStudyFacts& f) { f.category = 2; f.jianghuExp = 26999; }, 3900, 10, true,
         {"江湖历练不足"}},
        {"basic 99 at level 150", [](LogoutStudyFacts& f) { f.basicLevels[0] = 99; }, 1300, 150, false, {"基本武功等级不足"}},
        {"basic 100 at level 150", [](LogoutStudyFacts&) {}, 1300, 150, true, {}},
        {"level 100, 49,999 combat experience", [](LogoutStudyFacts& f) { f.combatExp = 49999; }, 1300, 100, false,
         {"实战经验不足"}},
        {"the bypass item", [](LogoutStudyFacts& f) { f.combatExp = 0; f.basicLevels[0] = 1; f.holdsBypassItem = true; },
         1300, 100, true, {}},
        {"no basic art in use", [](LogoutStudyFacts& f) { f.basicLevels[0] = 0; }, 1300, 100, false, {"无符合的基本武功"}},
        {"unknown art", [](LogoutStudyFacts& f) { f.artKnown = false; }, 1300, 100, false, {}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so one row's change cannot leak into the next.
        LogoutStudyFacts f = StrongStudent();
        c.change(f);
        const LogoutStudyVerdict v = CheckLogoutStudy(f, c.art, c.level);
        EXPECT_EQ(v.accepted, c.accepted) << c.what;
        EXPECT_EQ(v.notes, c.notes) << c.what;
    }
}

TEST(LogoutStudyWindowTest, ARowIsChosenAndTheStudySendsItsArt) {
    ClientContext context;
    ScopedContext scope{context};
    NoteRecorder log;
    context.messageLog.Set(&log);
    SentCapture sent;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    // The art number 2501 keeps this row out, not slot 0 or the other values: the next row shares
    // those values and is listed, and the scroll test below lists slot 0.
    role.MartialArts[0] = {0, 120, 55, 2501};  // never listed
    // The two bytes of 0x1234 differ, so the search in the sent data also proves their order, low
    // byte first.
    role.MartialArts[3] = {0, 120, 55, 0x1234};
    // On the heap because StartStudy frees the window once a row is chosen; w must not be used
    // after that.
    TLix_LogoutStudy* w = new TLix_LogoutStudy();
    ScopedGlobal<TLix_LogoutStudy*> windowGlobal{LogoutStudyWindow(), w};
    w->Open();
    ASSERT_EQ(w->Rows.size(), 1u);
    w->StartStudy();  // nothing chosen: nothing sent
    EXPECT_TRUE(sent.Drain().empty());
    w->Selected = 0;
    w->StartStudy();  // closes and frees the window
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find(ByteString{'\x31', '\xA8', '\x34', '\x12'}), ByteString::npos);
    EXPECT_EQ(LogoutStudyWindow(), nullptr);
}

TEST(LogoutStudyWindowTest, TheScrollReachesTheLastOfNineRows) {
    ClientContext context;
    ScopedContext scope{context};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    for (uint16_t i = 0; i < 11; ++i) role.MartialArts[i] = {0, 1, 0, static_cast<uint16_t>(1300 + i)};
    TLix_LogoutStudy w;
    w.Open();
    ASSERT_EQ(w.Rows.size(), 11u);
    // Eleven rows with nine in view leave 11 - 9 = 2 steps. At position 2 the view covers rows 2
    // to 10, the last one.
    EXPECT_EQ(w.Scroll->Max, 2);
    w.Scroll->SetPosition(2);
    EXPECT_EQ(w.FirstRow(), 2);
}

}  // namespace
}  // namespace qc::test
