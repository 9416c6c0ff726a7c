// The war screen's state: skill slots from the hero table, cooldown frames, bars, effect
// icons and minimap markers.
#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "battle/war/war_fixture.h"

namespace qc::test {
namespace {

// Fixture whose hero file encodes skill and level in every record of hero 3. A slot filled from
// the wrong record then shows a wrong id, cooldown or need level.
class WarScreen : public WarFixture {
protected:
    // Hero 3 with skill s at level l: id 4078 + 10 s + l, kind 2, cooldown s seconds,
    // need level l + 1.
    void WriteHeroes() {
        // The file has its full size although only hero 3 is filled in, because the loader refuses
        // a shorter one. The other heroes read as zero.
        std::string file(kWarHeroFileSize, '\0');
        for (int s = 1; s <= 4; ++s)
            for (int l = 1; l <= 5; ++l) {
                const size_t at = WarSkillRecordOffset(3, s, l);
                // Skill 2 at level 4 gets id 4078 + 20 + 4 = 4102, cooldown 2 and need level 5.
                // Within the record the id starts at byte 0, the kind is byte 23, the cooldown
                // takes bytes 28 and 29, and the need level is byte 30.
                file.replace(at, 4, W32(4078 + 10 * s + l));
                file[at + 23] = 2;
                file.replace(at + 28, 2, W16(s));
                file[at + 30] = static_cast<char>(l + 1);
            }
        WriteData("Dota.dat", file);
        LoadWarModeData();
    }
};

TEST_F(WarScreen, MarkersCooldownsAndBarsFollowTheirFormulas) {
    struct Marker { int map, x, y, px, py; };
    for (const Marker& m : {Marker{17001, 19, 43, 719, 119}, Marker{17001, 87, 83, 779, 159}, Marker{17002, 16, 47, 729, 69},
                            Marker{17003, 102, 79, 789, 69}, Marker{17001, 0, 0, 655, 108}}) {
        int32_t px = -1, py = -1;
        EXPECT_TRUE(WarMarkerPixel(m.map, m.x, m.y, px, py));
        EXPECT_EQ(px, m.px) << m.map << " " << m.x << "," << m.y;
        EXPECT_EQ(py, m.py) << m.map << " " << m.x << "," << m.y;
    }
    // The odd start value shows that a map without markers returns false and leaves the output as
    // it was.
    int32_t px = 5, py = 6;
    EXPECT_FALSE(WarMarkerPixel(17004, 1, 1, px, py));
    EXPECT_EQ(px, 5);

    struct Cool { uint32_t elapsed; uint16_t seconds; int frame; };
    // A cooldown runs through 16 frames, 0 to 15. Ten seconds are 10000 ms, so a frame lasts 625
    // ms: 9374 is still frame 14 and 9375 is frame 15. When the time is up, or the cooldown is
    // zero, the result is -1.
    for (const Cool& c : {Cool{0, 10, 0}, Cool{624, 10, 0}, Cool{625, 10, 1}, Cool{9374, 10, 14}, Cool{9375, 10, 15},
                          Cool{9999, 10, 15}, Cool{10000, 10, -1}, Cool{0, 0, -1}})
        EXPECT_EQ(WarCooldownFrame(c.elapsed, c.seconds), c.frame) << c.elapsed << " of " << c.seconds << " s";

    struct Bar { int64_t value, most; int width; };
    // The width is value * 185 / most, rounded down: 50 of 100 gives 92.5, drawn as 92. It is held
    // between 0 and 185, and a maximum of 0 gives 0 instead of a division.
    for (const Bar& b : {Bar{120, 100, 185}, Bar{50, 100, 92}, Bar{5, 0, 0}, Bar{-5, 100, 0}, Bar{100, 100, 185}})
        EXPECT_EQ(WarBarWidth(b.value, b.most, 185), b.width) << b.value << " of " << b.most;
}

TEST_F(WarScreen, SkillPicturesFollowTheMapFamily) {
    struct Case { int map, id, first; const char* name; };
    // The numbers in the names fit an id less a base that changes with the map: 4079 - 4078 = 1,
    // 4142 - 4130 = 12, 4147 - 4146 = 1 and 4290 - 4246 = 44. A map outside the families gets an
    // empty name.
    for (const Case& c : {Case{17001, 4079, 4079, "Dota1"}, Case{17050, 4142, 4142, "Dota_12"},
                          Case{17128, 4147, 4147, "Dota3_1"}, Case{17320, 4200, 4246, "Dota3_00"},
                          Case{17340, 4290, 4290, "Dota5_44"}, Case{17200, 4079, 4079, ""}})
        EXPECT_EQ(WarSkillPictureName(c.map, c.id, c.first), c.name) << c.map;
}

TEST_F(WarScreen, SkillSlotsComeFromTheShownHeroAndKeepTheirLastUse) {
    WriteHeroes();
    Players({{kOwnId, 3}});
    WarPlayerAt(1).SkillLevels[2] = 4;
    Tuvo_Warkind_19_Form& screen = ShowWarkindForm();
    screen.ShownSlot = screen.OwnSlot = 1;
    screen.SetupSkillSlots();
    // The slot takes the id of the level 1 record even though the learned level is 4; the level is
    // held beside it.
    EXPECT_EQ(screen.SkillSlots[2].SkillId, 4078 + 21);
    EXPECT_EQ(screen.SkillSlots[2].Level, 4);
    EXPECT_EQ(screen.SkillSlots[2].Cooldown, 2);

    SetTickNow(123456);
    screen.SkillUsed(4078 + 21);
    EXPECT_EQ(screen.SkillSlots[2].LastUse, 123456u);
    EXPECT_EQ(screen.CursorMode, 1) << "below map 17011 a used skill goes back to the plain attack";
    screen.SkillUsed(4078 + 22) ;
    EXPECT_EQ(screen.SkillSlots[2].LastUse, 123456u) << "only a first-level id names the skill";

    // Unlike the setup, this loads the record of the level itself, so the id becomes 4102. The
    // last use must survive, or raising a skill would end its running cooldown.
    screen.SetSkillLevel(2, 4);
    EXPECT_EQ(screen.SkillSlots[2].SkillId, 4078 + 24);
    EXPECT_EQ(screen.SkillSlots[2].NeedLevel, 5);
    EXPECT_EQ(screen.SkillSlots[2].LastUse, 123456u);
    EXPECT_THROW(screen.SetSkillLevel(5, 1), RangeError);
    EXPECT_THROW(screen.SetSkillLevel(1, 6), RangeError);

    // The receiver's skill levels reach the own hero's slot.
    War(21, W32(kOwnId) + W8(3) + W8(2) + W8(0));
    // The message carries the player id, then skill 3 and level 2, so the slot shows that level's
    // record: 4078 + 30 + 2 = 4110.
    EXPECT_EQ(screen.SkillSlots[3].SkillId, 4078 + 32);
    EXPECT_EQ(screen.SkillSlots[3].Level, 2);
}

TEST_F(WarScreen, EffectIconsCountSkillAndItemEffectsOfTheShownPlayer) {
    Players({{kOwnId, 3}, {5001, 4}});
    Tuvo_Warkind_19_Form& screen = ShowWarkindForm();
    screen.ShownSlot = screen.OwnSlot = 1;
    WarBattle();
    // An entry takes 6 bytes: kind, 16-bit id, flag index and a 16-bit value left at zero here.
    auto entry = [](int kind, int id, int index) { return W8(kind) + W16(id) + W8(index) + W16(0); };
    std::string effects = entry(1, 4100, 0) + entry(2, 32210, 9) + entry(2, 32300, 10) + entry(0, 4090, 0) +
                          entry(1, 0, 0) + entry(3, 5, 8);
    // The message has room for twelve entries, 12 * 6 = 72 bytes. The unused ones are zero and add
    // no icon.
    effects += std::string(72 - effects.size(), '\0');
    War(6, W32(5001) + effects);
    EXPECT_EQ(screen.EffectCount, 0) << "another player's effects leave the screen alone";
    War(6, W32(kOwnId) + effects);
    // Icons keep the place of their entry, counted from 1. The first entry gives 4100 - 4078 = 22.
    EXPECT_EQ(screen.EffectIcons[1], 22);
    EXPECT_EQ(screen.EffectIcons[4], 0);
    EXPECT_EQ(screen.EffectCount, 1);
    // Item 32210 is the second entry, hence place 2. Item 32300 in the third gives no icon and is
    // not counted.
    EXPECT_EQ(screen.ItemEffectIcons[2], 10);
    EXPECT_EQ(screen.ItemEffectIcons[3], 0);
    EXPECT_EQ(screen.ItemEffectCount, 1);
    EXPECT_EQ(WarMode().ItemEffectFlags[9], 1);
    EXPECT_EQ(WarMode().ItemEffectFlags[8], 0) << "the kind-3 flag is raised on the team maps only";
    // The rebuild works on the effects already received, with no new message. The new map changes
    // the base from 4078 to 4130, so the same id gives -30.
    own_.map = 17050;
    screen.RebuildEffectIcons(1);
    EXPECT_EQ(screen.EffectIcons[1], 4100 - 4130);
    EXPECT_EQ(WarMode().ItemEffectFlags[8], 1);
}

TEST_F(WarScreen, MarkersAreTakenByIdThenByTheFirstFreeOne) {
    Tuvo_Warkind_19_Form& screen = ShowWarkindForm();
    // Ids 101 to 107 fill markers 1 to 7 in order, so id 103 owns marker 3 in the steps below.
    for (int32_t id = 1; id <= 7; ++id) screen.MoveMapMarker(100 + id, 19, 43, 17001);
    EXPECT_EQ(screen.MapMarkers[7].PixelX, 719);
    screen.MoveMapMarker(103, 87, 83, 17001);
    EXPECT_EQ(screen.MapMarkers[3].PixelY, 159);
    // With the seven markers taken, a new id gets none and pushes nobody out.
    screen.MoveMapMarker(200, 87, 83, 17001);
    for (int i = 1; i <= 7; ++i) EXPECT_NE(screen.MapMarkers[static_cast<size_t>(i)].PlayerId, 200);
    screen.FreeMapMarker(102);
    screen.MoveMapMarker(200, 87, 83, 17002);
    EXPECT_EQ(screen.MapMarkers[2].PlayerId, 200);
    EXPECT_EQ(screen.MapMarkers[2].Map, 17002);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

TEST_F(WarScreen, TheLearningPanelSendsOnlyWhatTheHeroMayLearn) {
    Players({{kOwnId, 3}});
    WarPlayer& p = WarPlayerAt(1);
    p.Level = 4;
    p.FreePoints = 1;
    Tuvo_Warkind_19_Form& screen = ShowWarkindForm();
    screen.ShownSlot = screen.OwnSlot = 1;
    // The hero is level 4 with one free point. Slot 1 needs level 5 and is refused, slot 2 needs
    // exactly 4 and passes, and slot 3 with need level 0 is refused too.
    screen.SkillSlots[1].NeedLevel = 5;
    screen.SkillSlots[2].NeedLevel = 4;
    screen.SkillSlots[3].NeedLevel = 0;
    // Drops whatever the setup sent, so that each later Drain returns only the messages of its own
    // step.
    sent_.Drain();
    struct Case { int slot; std::vector<ByteString> sent; };
    for (const Case& c : {Case{1, {}}, Case{3, {}}, Case{2, {std::string("\xD1\x0B\x02", 3)}}}) {
        screen.LearnMode = 1;
        screen.LearnSkill(c.slot);
        EXPECT_EQ(sent_.Drain(), c.sent) << c.slot;
        // The learning mode ends only when a message went out; a refused click leaves it on.
        EXPECT_EQ(screen.LearnMode, c.sent.empty() ? 1 : 0) << c.slot;
    }

    // The all-attributes skill uses index 5 and stops at 15: from 14 a point is still sent, at 15
    // the player gets a note and the mode ends.
    p.SkillLevels[5] = 14;
    screen.LearnAllAttributes(true);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\xD1\x0B\x05", 3)});
    p.SkillLevels[5] = 15;
    screen.LearnMode = 1;
    screen.LearnAllAttributes(true);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"「全能力」投点已达上限！"});
    EXPECT_EQ(screen.LearnMode, 0);

    own_.map = 17050;
    p.Level = 1;
    p.SkillLevels[5] = 0;
    screen.LearnAllAttributes(true);
    EXPECT_TRUE(sent_.Drain().empty()) << "a hero below level 2 on the team maps only closes the panel";
    screen.LearnAllAttributes(false);
    EXPECT_EQ(sent_.Drain().size(), 1u);
}

}  // namespace
}  // namespace qc::test
