// Self-created arts: the weapon-kind choice's refusals, reference arts, names, when closing
// cancels; the light building's level, pages and sounds, dragging into slots and what
// finishing sends as exact bytes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/random.h"
#include "kungfu/mav_buildlight.h"
#include "kungfu/mav_mainwugon.h"
#include "kungfu/vy_kfmanager.h"
#include "support/bytes.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

TEST(SelfArtCreation, AWeaponKindIsRefusedByTheFirstMissingCondition) {
    const CreationHolding sword{true, 3001, 2, 80};
    struct Case {
        uint8_t kind;
        int32_t artNumber;
        CreationHolding holding;
        ByteString note;
    };
    // The art number sets the basic level needed: 60 for the first and 100 for the third, while 80
    // is enough for the second. Kind 11 accepts weapon number 0 and numbers up to 18999, but not
    // 19000.
    const Case cases[] = {
        {2, 2, sword, ""},
        {2, 3, sword, "基本剑法等级必须100级"},
        {2, 1, CreationHolding{true, 3001, 2, 59}, "基本剑法等级必须60级"},
        {2, 2, CreationHolding{false, 3001, 2, 200}, "此类武功尚未装备"},
        {2, 2, CreationHolding{true, 0, 0, 200}, "自创武功必须搭配相对应的武器"},
        {0, 2, sword, "自创武功必须搭配相对应的武器"},
        {11, 1, CreationHolding{true, 0, 0, 60}, ""},
        {11, 1, CreationHolding{true, 18999, 0, 60}, ""},
        {11, 1, CreationHolding{true, 19000, 0, 60}, "自创武功必须搭配相对应的武器"},
        {4, 1, CreationHolding{true, 5001, 3, 60}, ""},  // the staff row: a weapon of class 3
        {4, 1, CreationHolding{true, 5001, 5, 60}, "自创武功必须搭配相对应的武器"},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckCreationKind(c.kind, c.artNumber, c.holding), c.note) << int(c.kind) << " " << c.artNumber;
}

TEST(SelfArtCreation, ArtNamesWithBlanksOrForbiddenCodesAreBad) {
    struct Case {
        ByteString name;
        bool bad;
    };
    // The explicit length 4 keeps the zero byte in the name, since a plain literal would end at
    // "ab". The pair A1 A3 is refused and the next one, A1 A4, passes; a lone A1 at the end is
    // refused too.
    const Case cases[] = {{"天外飞仙", false}, {"天外 飞仙", true}, {ByteString("ab\0c", 4), true},
                          {"\xA1\xA3", true}, {"x\xA1", true}, {"\xA1\xA4", false}};
    for (const Case& c : cases) EXPECT_EQ(IsBadArtName(c.name), c.bad) << c.name;
}

TEST(SelfArtCreation, ReferenceArtsAreTheOwnArtsOfTheKindThatMayServe) {
    TVy_KFManager kf;
    kf.Names = {{1203, "太极剑"}, {1204, "两仪剑"}, {1205, "重剑"}, {3858, "禁"}};
    auto art = [&kf](int32_t id, float power, uint8_t kindByte, uint8_t category) {
        KFAtrRecord r;
        r.ArtId = id;
        r.A = power;
        r.B = 1;
        r.SkillKinds = {0, kindByte, 0};
        r.Category = category;
        kf.Attributes.push_back(r);
    };
    // Each art after the first breaks one condition named beside it, so a single result shows that
    // every filter works. The requested kind 2 matches the kind byte 3.
    art(1203, 40, 3, 0);  // a sword art
    art(1204, 40, 3, 4);  // category 4: never
    art(1205, 50, 3, 0);  // too strong
    art(3858, 10, 3, 0);  // listed as never a reference
    art(1206, 10, 1, 0);  // a blade art
    Tqo_Role role;
    role.MartialArts[0] = {0, 59, 0, 1203};
    role.MartialArts[1] = {0, 90, 0, 1204};
    role.MartialArts[2] = {0, 90, 0, 1205};
    role.MartialArts[3] = {0, 90, 0, 3858};
    role.MartialArts[4] = {0, 90, 0, 1206};
    const std::vector<ReferenceArt> all = CollectReferenceArts(kf, role, 2, 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].Name, "太极剑");
    EXPECT_EQ(all[0].Level, 59);
    // The last argument is the lowest level admitted: art 1203 at level 59 passes with 0 and drops
    // out with 60.
    EXPECT_TRUE(CollectReferenceArts(kf, role, 2, 60).empty());
}

TEST(SelfArtCreation, OnlyTheArtBeingNamedCancelsWhenItsWindowCloses) {
    struct Case {
        uint8_t mode, role;
        bool handedOn, cancels;
    };
    // Mode 3 cancels unless the art has been handed on. In mode 4 the role decides: 1 cancels, 2
    // doesn't.
    for (const Case c : {Case{1, 0, false, false}, Case{2, 0, false, false}, Case{3, 0, false, true},
                         Case{3, 0, true, false}, Case{4, 1, false, true}, Case{4, 2, false, false}})
        EXPECT_EQ(CreationCloseCancels(c.mode, c.role, c.handedOn), c.cancels) << int(c.mode) << " " << int(c.role);
}

TEST(LightBuilding, TheLightLevelDecidesPagesAndSounds) {
    EXPECT_EQ(NewArtLightLevel(1, 5, 3), 2);     // 1.5: halves to even
    // The expected levels fit a fortieth of each of the first two arguments plus 0.45 of the
    // third: 2.5 + 2.5 + 27 = 32.
    EXPECT_EQ(NewArtLightLevel(100, 100, 60), 32);
    EXPECT_EQ(NewArtLightLevel(0, 20, 1), 1);    // 0.95
    struct Case {
        int32_t level, pages, sounds;
    };
    // The page counts fit level / 5 + 2 in whole numbers, capped at 18: 34 gives 6 + 2 = 8, 35
    // gives 9, and 85 would give 19 but stays at 18.
    for (const Case c : {Case{34, 8, 30}, Case{35, 9, 40}, Case{79, 17, 120}, Case{84, 18, 120}, Case{85, 18, 120}, Case{300, 18, 120}}) {
        const LightOffer o = LightOfferOf(c.level);
        EXPECT_EQ(o.Pages, c.pages) << c.level;
        EXPECT_EQ(o.Sounds, c.sounds) << c.level;
    }
}

TEST(LightBuilding, SoundsAreDistinctAndInTheOrderOfTheirTexts) {
    ScopedRandom random(7);
    const std::vector<int32_t> all = DrawLightSounds(120);
    EXPECT_EQ(std::set<int32_t>(all.begin(), all.end()).size(), 120u);
    // Sorting by text puts 10 and 100 ahead of 2, so a sound's place in the list is not its
    // number.
    EXPECT_EQ((std::vector<int32_t>(all.begin(), all.begin() + 5)), (std::vector<int32_t>{1, 10, 100, 101, 102}));
    // The number shown is the row's position, 2, and not the sound number, 10.
    EXPECT_EQ(LightSoundRow(2, 10), "2.招中有招");
    const std::vector<int32_t> some = DrawLightSounds(30);
    EXPECT_EQ(std::set<int32_t>(some.begin(), some.end()).size(), 30u);
    EXPECT_TRUE(std::is_sorted(some.begin(), some.end(), [](int32_t a, int32_t b) { return std::to_string(a) < std::to_string(b); }));
}

TEST(LightBuilding, PagesDragsAndFinishingMessages) {
    TMav_BuildLight b;
    b.Mode = 1;
    b.ArtId = 1203;
    b.ReferenceLevel = 80;
    b.WeaponBasicLevel = 100;
    b.Kind = 2;
    b.Name = "天外飞仙";
    // Reads the levels set above, so they must be assigned first: 100 / 40 twice, and 0.45 * 80 =
    // 36 from the reference level.
    b.ComputeLightLevel(0, 100);  // R(2.5 + 2.5 + 36) = 41
    EXPECT_EQ(b.LightLevel, 41);
    EXPECT_EQ(b.PageCount, 10);
    // The first call opens page 1. Each further page starts 8 frames later but shows 16, so
    // neighbouring pages overlap by half.
    b.NextPage();
    EXPECT_EQ(b.FirstFrame, 1);
    b.NextPage();
    EXPECT_EQ(b.FirstFrame, 9);  // frames 9-24
    b.PreviousPage();
    // A second step back from page 1 changes nothing, so FirstFrame can't fall below 1. The drags
    // below rely on being on this page, where candidate 3 is frame 3.
    b.PreviousPage();
    EXPECT_EQ(b.FirstFrame, 1);
    EXPECT_EQ(b.Page, 1);

    // Candidate 3 (left 234, top 204) into slot 2 (280-360, 98-178); a drop outside ends the drag.
    b.MouseDown(240, 210);
    b.MouseMove(300, 120);
    EXPECT_EQ(b.CarriedX, 300);
    b.MouseUp(300, 120);
    EXPECT_EQ(b.SlotFrames[1], 3);
    EXPECT_EQ(b.Dragged, 0);
    // Candidates stand in rows of eight, with column c starting at 84 * c - 18. Candidate 10 is
    // column 2 of the second row, so x = 151 lies just inside its left edge at 150.
    b.MouseDown(84 * 2 - 18 + 1, 289);  // candidate 10
    b.MouseUp(5, 5);
    EXPECT_EQ(b.SlotFrames, (std::array<int32_t, 4>{0, 3, 0, 0}));
    b.SlotFrames = {5, 3, 16, 1};
    EXPECT_TRUE(b.SlotsFilled());
    EXPECT_EQ(b.FinishSubCode(), 4);
    // The name goes last, after the kind, the four frames in slot order and the sound. Mode 2
    // inserts the partner's art id after the own one; mode 3 sends neither kind nor name. Each
    // mode has its own sub-code, so the two must change together.
    EXPECT_EQ(b.FinishPayload(77), U16(1203) + B({2, 5, 3, 16, 1, 77}) + "天外飞仙");
    b.Mode = 2;
    b.PartnerArtId = 1301;
    EXPECT_EQ(b.FinishSubCode(), 9);
    EXPECT_EQ(b.FinishPayload(77), U16(1203) + U16(1301) + B({2, 5, 3, 16, 1, 77}) + "天外飞仙");
    EXPECT_EQ(b.PreviewPayload(4242, 77), I32(4242) + B({5, 3, 16, 1, 77}));
    b.Mode = 3;
    EXPECT_EQ(b.FinishSubCode(), 12);
    EXPECT_EQ(b.FinishPayload(77), U16(1203) + B({5, 3, 16, 1, 77}));

    // The cell advances only when more than 200 ms have passed: 201 does it, but at 401 just 200
    // have gone by. The loop then makes six advances, through cells 2 to 6 and back to 1.
    b.Tick(201);
    EXPECT_EQ(b.Cell, 1);
    b.Tick(401);
    EXPECT_EQ(b.Cell, 1);
    for (uint32_t t = 602; t <= 602 + 5 * 201; t += 201) b.Tick(t);
    EXPECT_EQ(b.Cell, 1);  // 2..6, then wraps
}

}  // namespace
}  // namespace qc::test
