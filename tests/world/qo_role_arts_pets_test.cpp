// The own character's art list and advanced skills, mercenaries and pets, own actions,
// queries and the sorting of the bags.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/globals.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "core/stage_weapon_records.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/battle_experience.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/role_actions.h"
#include "world/role_arts.h"
#include "world/role_companions.h"
#include "world/sect_gang_tables.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Exercises the rules that change one own-character record: martial arts, advanced skills, pets,
// own actions, queries and bag sorting. The fixture makes its role the own role and points the
// global message sender at a local link, so whatever a tested function sends ends up as byte
// strings in that link's queue, while refusals and hints land in a note recorder. Tests then
// compare the record, the queue and the notes. Most run a table of cases against the same role, so
// a loop must clear the queue, the notes and any changed fields before its next case. Companions,
// cursor, menu and pop-up opener are reached through global accessors and need setting up, and
// sometimes putting back, per test.
constexpr uint16_t kArtsSword = 16500, kArtsHerb = 30001;

class RoleArtsTest : public WorldTest {
protected:
    // The two blades get equip slot 6 and the four medicines the ids 30103, 30105, 30102 and
    // 30101, which the bag sorting test uses. Redirecting the sender comes in the body because
    // savedSender, a member initializer, must read the old pointer first.
    RoleArtsTest() {
        items.Add(kArtsSword, 1, "短剑").EquipSlot = 6;
        items.Add(12122, 1, "门派刀").EquipSlot = 6;
        items.Add(kArtsHerb, 21, "草药");
        for (uint16_t id : {3, 5, 2, 1}) items.Add(static_cast<uint16_t>(30100 + id), 21, "药");
        MsgSender() = &sender;
        context.messageLog.Set(&notes);
    }
    // The body runs before the members are destroyed, so the global stops pointing at sender while
    // sender still exists.
    ~RoleArtsTest() override { MsgSender() = savedSender; }

    // Returns a copy and leaves the queue as it is. A test that checks several steps has to clear
    // link.NormalQueue itself, or the earlier messages show up again.
    std::vector<ByteString> Sent() const { return {link.NormalQueue.begin(), link.NormalQueue.end()}; }
    // Gives each art experience 7, so that a later check for experience 0 proves the tested call
    // reset it. The arts are stored in the order of the list.
    void Learn(std::initializer_list<std::pair<uint16_t, uint16_t>> arts) {
        for (const auto& [id, level] : arts) SetMartialArt(role, id, level, 7);
    }
    // Reads the first MartialArtCount places, which also checks the count. Stale data behind the
    // count does not show here, so tests look at the place after the last art separately.
    std::vector<uint16_t> ArtIds() const {
        std::vector<uint16_t> ids;
        for (int i = 0; i < role.MartialArtCount; ++i) ids.push_back(role.MartialArts[static_cast<size_t>(i)].ArtId);
        return ids;
    }
    // Matches a whole note, not a part of one, anywhere among those recorded since the last clear.
    bool Noted(const char* text) const {
        return std::find(notes.notes.begin(), notes.notes.end(), ByteString(text)) != notes.notes.end();
    }

    ItemTableScope items{29000};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    // Must stay a member initializer: it runs before the constructor body replaces the global
    // pointer.
    Tqo_MsgSender* savedSender = MsgSender();
    Tqo_Commute link;
    // Keeps a pointer to link, so link has to be declared before it; members are destroyed in
    // reverse order.
    Tqo_MsgSender sender{&link};
    NoteRecorder notes;
};

// ---- martial arts ------------------------------------------------------------------------------

TEST_F(RoleArtsTest, LevelAndExperienceZeroForgetTheArtEverywhere) {
    Learn({{1101, 10}, {1102, 20}, {1103, 30}});
    // The same art sits on two keys, so clearing the first match alone would fail the test.
    role.EquippedArts[4] = 1102;
    role.EquippedArts[9] = 1102;
    SetMartialArt(role, 1102, 0, 0);
    EXPECT_EQ(ArtIds(), (std::vector<uint16_t>{1101, 1103}));
    // With 1102 gone, 1103 moves from place 2 to place 1, and the place it left has to read as
    // empty.
    EXPECT_EQ(role.MartialArts[2].ArtId, 0);
    EXPECT_EQ(role.EquippedArts[4], 0);
    EXPECT_EQ(role.EquippedArts[9], 0);
    // A known art takes the new values in its place; level 0 alone keeps it.
    SetMartialArt(role, 1103, 0, 55);
    EXPECT_EQ(ArtIds(), (std::vector<uint16_t>{1101, 1103}));
    // Experience 55 with level 0 is enough to stay learned; the art is forgotten when both values
    // are 0.
    EXPECT_EQ(role.MartialArts[1].Experience, 55);
}

// Both ways of learning, setting values and adding progress, have to respect the limit of 50 and
// drop the new art without disturbing the list.
TEST_F(RoleArtsTest, FiftyLearnedArtsTakeNoNewOne) {
    for (uint16_t id = 2000; id < 2050; ++id) SetMartialArt(role, id, 1, 0);
    // An assertion that stops the test, because the refusals below mean nothing unless the list is
    // really full.
    ASSERT_EQ(role.MartialArtCount, 50);
    SetMartialArt(role, 3000, 5, 5);
    AddMartialArtProgress(role, 3001, 1, 0);
    EXPECT_EQ(role.MartialArtCount, 50);
    EXPECT_FALSE(HasMartialArt(role, 3000));
    EXPECT_FALSE(HasMartialArt(role, 3001));
}

// Adding progress to an unknown art learns it. Later losses are clamped at 0, but the art stays in
// the list even with level and experience both 0, unlike when SetMartialArt writes two zeros.
TEST_F(RoleArtsTest, ProgressAppendsAndNeverFallsBelowZero) {
    AddMartialArtProgress(role, 1101, 3, 0);
    EXPECT_EQ(ArtIds(), std::vector<uint16_t>{1101});
    EXPECT_EQ(role.MartialArts[0].Level, 3);
    // Level 3 - 10 gives -7 and experience 0 - 5 gives -5; both are stored as 0.
    AddMartialArtProgress(role, 1101, -10, -5);
    EXPECT_EQ(role.MartialArts[0].Level, 0);
    EXPECT_EQ(role.MartialArts[0].Experience, 0);
    // The progress message stores values of a learned art only.
    SetMartialArtProgress(role, 1101, 40, 400);
    // Art 1999 was not learned, so this call must neither add it nor touch 1101.
    SetMartialArtProgress(role, 1999, 40, 400);
    EXPECT_EQ(role.MartialArts[0].Level, 40);
    EXPECT_FALSE(HasMartialArt(role, 1999));
}

// Mode 1 asks whether the art is below the level, mode 2 whether it has reached it, mode 3 whether
// it is exactly there; modes 0 and 4 answer false. An unlearned art counts as level 0, so 1999
// passes mode 1 for level 10 and fails mode 2 for level 1.
TEST_F(RoleArtsTest, LevelTestsByMode) {
    Learn({{1101, 30}, {1102, 201}, {12345, 60}});
    struct Case {
        uint16_t art, level;
        int mode;
        bool expected;
    } cases[] = {
        {1999, 10, 1, true},  {1101, 31, 1, true},  {1101, 30, 1, false}, {1101, 30, 2, true},
        {1101, 31, 2, false}, {1999, 1, 2, false},  {1101, 30, 3, true},  {1102, 100, 3, false},
        {1102, 100, 2, true}, {1101, 1, 0, false},  {1101, 1, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasMartialArtLevel(role, c.art, c.level, c.mode), c.expected) << c.art << " " << c.level << " " << c.mode;
    EXPECT_TRUE(HasSelfCreatedArt(role));
    // The levels are 30, 201 and 60. A threshold of 60 counts the art at exactly 60 and 61 counts
    // none, so the art at level 201 is left out of this count.
    EXPECT_EQ(CountHighMartialArts(role, 60), 1);
    EXPECT_EQ(CountHighMartialArts(role, 61), 0);
}

// The factor is passed as numerator 1 and denominator 2, with integer division: 9 becomes 4, 4
// becomes 2, and level 1 becomes 0, which drops the art. Arts 5510 and 1050 go whatever their
// level. Five arts shrink to two, closed up at the front in their old order.
TEST_F(RoleArtsTest, LeavingASectHalvesAndDropsGunSectOnlyAndLevelOneArts) {
    Learn({{1101, 1}, {5510, 300}, {1102, 9}, {1050, 80}, {1103, 4}});
    // Skills are scaled along with the arts, 7 / 2 = 3, and lose their experience, but stay in
    // their place.
    role.Skills[0].Level = 7;
    role.Skills[0].Experience = 99;
    // A dropped art must also leave the key it was placed on.
    role.EquippedArts[0] = 5510;
    ScaleMartialArts(role, 1, 2);
    EXPECT_EQ(ArtIds(), (std::vector<uint16_t>{1102, 1103}));
    EXPECT_EQ(role.MartialArts[0].Level, 4);
    EXPECT_EQ(role.MartialArts[1].Level, 2);
    EXPECT_EQ(role.MartialArts[0].Experience, 0);
    EXPECT_EQ(role.MartialArts[2].ArtId, 0);
    EXPECT_EQ(role.Skills[0].Level, 3);
    EXPECT_EQ(role.Skills[0].Experience, 0);
    EXPECT_EQ(role.EquippedArts[0], 0);
}

// A cleared key is reported as 0x61, the key's index and two zero bytes. Sect 19 keeps 1901 and
// reports keys 0 and 3; the empty key 2 sends nothing. For sect 12, key 2 (1901) and key 3 (3832)
// are cleared and the walk ends there, so 1101 on key 4 is not reported. The test compares
// messages, not the keys themselves.
TEST_F(RoleArtsTest, EnteringABattleClearsForeignPlacedArtsBySect) {
    struct Case {
        uint16_t sect;
        std::vector<uint16_t> placed;
        std::vector<ByteString> sent;
    } cases[] = {
        {19, {1101, 1901, 0, 2801}, {B({0x61, 0, 0, 0}), B({0x61, 3, 0, 0})}},
        {10, {1101, 1901, 2801}, {}},
        {11, {1901}, {}},
        {23, {1901}, {}},
        {40, {1901}, {}},
        // A special art is cleared and ends the visit; arts of martial sects are cleared,
        // others stay.
        {12, {1201, 2801, 1901, 3832, 1101}, {B({0x61, 2, 0, 0}), B({0x61, 3, 0, 0})}},
        {26, {2801, 1101}, {B({0x61, 1, 0, 0})}},
    };
    for (const Case& c : cases) {
        link.NormalQueue.clear();
        role.SetFactionId(c.sect);
        // Resets all keys, since a case may place fewer arts than the one before and leftovers
        // would add messages.
        role.EquippedArts = {};
        std::copy(c.placed.begin(), c.placed.end(), role.EquippedArts.begin());
        ClearForeignArtKeys(role);
        EXPECT_EQ(Sent(), c.sent) << "sect " << c.sect;
    }
}

// Art 0, an empty key, is usable, as are the own sect's arts tried here, whose id divided by 100
// gives the sect (1001 for 10, 1901 for 19). Art 2801 is allowed to sect 12 but not to 19 or 23.
// This rule is separate from clearing on battle entry: sect 10 may not use 1101 here, yet clears
// nothing there.
TEST_F(RoleArtsTest, WhichArtsASectMayUse) {
    struct Case {
        uint16_t sect, art;
        bool expected;
    } cases[] = {
        {10, 0, true},     {10, 1001, true},  {10, 1101, false}, {19, 1901, true},  {19, 2801, false},
        {23, 3800, true},  {23, 2301, true},  {23, 2801, false}, {12, 1201, true},  {12, 3832, false},
        {12, 1101, false}, {12, 2801, true},  {32, 3868, false}, {40, 1101, true},  {40, 3832, true},
    };
    for (const Case& c : cases) {
        role.SetFactionId(c.sect);
        EXPECT_EQ(CanUseMartialArt(role, c.art), c.expected) << c.sect << " " << c.art;
    }
}

TEST_F(RoleArtsTest, DeletingAnAdvancedSkillKeepsTheOthersInOrderAtTheFront) {
    // Five skills of kind 1 in slots 1 to 5 with levels 0, 10, 20, 30 and 40, so a moved record
    // can be recognised by its level.
    for (uint8_t i = 0; i < 5; ++i) role.AdvancedSkills[i] = TAdvancedSkill{1, static_cast<uint8_t>(i + 1), static_cast<uint16_t>(10 * i), i};
    DeleteAdvancedSkill(role, 1, 4);
    EXPECT_EQ(CountAdvancedSkills(role), 4);
    const std::vector<uint8_t> slots{role.AdvancedSkills[0].Slot, role.AdvancedSkills[1].Slot, role.AdvancedSkills[2].Slot,
                                     role.AdvancedSkills[3].Slot, role.AdvancedSkills[4].Slot};
    // Slot 4 is gone and slot 5 has moved to index 3 with its level 40; the freed last record
    // reads 0.
    EXPECT_EQ(slots, (std::vector<uint8_t>{1, 2, 3, 5, 0}));
    EXPECT_EQ(role.AdvancedSkills[3].Level, 40);
    EXPECT_TRUE(Noted("删除成功"));
    notes.notes.clear();
    // Slot 1 exists, but under kind 1. Kind and slot must both match, and a miss leaves the list
    // alone and gives no success note.
    DeleteAdvancedSkill(role, 2, 1);
    EXPECT_EQ(CountAdvancedSkills(role), 4);
    EXPECT_TRUE(notes.notes.empty());
}

// ---- mercenaries and pets ----------------------------------------------------------------------

// A pet in use on `place`, with money deposited on it.
TRolePet& PutPet(Tqo_Role& role, int place, int32_t kind, int32_t money) {
    TRolePet& p = role.PetPlaces[static_cast<size_t>(place)];
    p = TRolePet{};
    p.InUse = 1;
    p.Kind = kind;
    // The money is kept outside the pet's place, in the companions record under the same index.
    // Code that moves or removes a place has to move both.
    OwnCompanions().PetMoney[static_cast<size_t>(place)] = money;
    // Growth points and life-skill experience are derived from the money, so a test can tell
    // whether the whole record moved. Money 30 gives 30 and 60; the remainder of 200 keeps the
    // first within a byte.
    p.GrowthPoints = static_cast<uint8_t>(money % 200);
    p.LifeSkillExp[5] = money * 2;
    return p;
}

// Neither 0 nor 6 selects a pet. Reads must give zeros or empty text, comparisons false, and
// setters must do nothing, although a pet is stored on place 1.
TEST_F(RoleArtsTest, WithoutAnActivePetEveryValueIsZero) {
    PutPet(role, 1, 52001, 10);
    for (uint8_t active : {0, 6}) {
        role.ActivePet = active;
        // Casts every integer from 0 to Life6, so a field added after Life6 would not be covered
        // until the bound is moved.
        for (int f = 0; f <= static_cast<int>(PetField::Life6); ++f) EXPECT_EQ(GetPetValue(role, static_cast<PetField>(f)), 0);
        EXPECT_EQ(role.ActivePetRecord().Name, ByteString());
        EXPECT_EQ(GetPetKindItem(role), 0);
        EXPECT_EQ(GetPetLoadCapacity(role), 0);
        EXPECT_FALSE(ComparePetAttribute(role, 1, 1, 0));
        SetPetValue(role, PetField::Mood, 9);
        SetPetKind(role, 52003);
    }
    // Both setters ran twice without an active pet; the stored pet on place 1 must be untouched by
    // them.
    EXPECT_EQ(role.PetPlaces[1].Mood, 0);
    EXPECT_EQ(role.PetPlaces[1].Kind, 52001);
    EXPECT_EQ(ActiveMercenary(OwnCompanions()).Id, 0);
}

// Mercenaries and pets follow the same idea, later places move down by one, but differ on place 0:
// for mercenaries it does nothing, for pets it means the active place.
TEST_F(RoleArtsTest, RemovingPlacesMovesTheLaterOnesDown) {
    for (int p = 1; p <= 4; ++p) {
        OwnCompanions().Mercenaries[static_cast<size_t>(p)].InUse = 1;
        OwnCompanions().Mercenaries[static_cast<size_t>(p)].Id = p * 100;
    }
    EXPECT_TRUE(MercenaryPlacesFull(OwnCompanions()));
    RemoveMercenaryPlace(OwnCompanions(), 4);
    EXPECT_EQ(OwnCompanions().Mercenaries[4].InUse, 0);
    EXPECT_EQ(OwnCompanions().Mercenaries[3].Id, 300);
    // Marks place 4 as used again without setting its id. The id 400 expected on place 3 after the
    // next removal is therefore the old one: removing the last place ends its use but leaves the
    // id in the record.
    OwnCompanions().Mercenaries[4].InUse = 1;
    RemoveMercenaryPlace(OwnCompanions(), 1);
    EXPECT_EQ(OwnCompanions().Mercenaries[1].Id, 200);
    EXPECT_EQ(OwnCompanions().Mercenaries[3].Id, 400);
    EXPECT_EQ(OwnCompanions().Mercenaries[4].InUse, 0);
    // Places 0 and 5 lie outside 1 to 4 and must not shift anything.
    RemoveMercenaryPlace(OwnCompanions(), 0);
    RemoveMercenaryPlace(OwnCompanions(), 5);
    EXPECT_EQ(OwnCompanions().Mercenaries[1].Id, 200);

    PutPet(role, 1, 52001, 10);
    PutPet(role, 2, 52002, 20);
    PutPet(role, 3, 52003, 30);
    role.ActivePet = 2;
    RemovePetPlace(role, 0);  // the active place
    // The pet from place 3 is now on place 2, and its money has moved along in the separate array.
    EXPECT_EQ(role.PetPlaces[2].Kind, 52003);
    EXPECT_EQ(OwnCompanions().PetMoney[2], 30);
    EXPECT_EQ(role.PetPlaces[2].GrowthPoints, 30);
    EXPECT_EQ(role.PetPlaces[2].LifeSkillExp[5], 60);
    EXPECT_EQ(CountPets(role), 2);
    EXPECT_EQ(CountPetsOfKind(role, 52003), 1);
    EXPECT_EQ(CountPetsOfKind(role, 52002), 0);
    EXPECT_FALSE(PetPlacesFull(role));
}

// Mood falls into four bands: 0 to 24 gives state 3, 25 to 49 gives 4, 50 to 75 gives 0 and 76 to
// 100 gives 2. Note that 75 still belongs to the third band. The mood is passed in; the pet's
// stored Mood is not set by this test.
TEST_F(RoleArtsTest, MoodHealthAndJobLevels) {
    PutPet(role, 2, 52001, 0);
    for (const auto& [mood, state] : std::vector<std::pair<int, int>>{
             {0, 3}, {24, 3}, {25, 4}, {49, 4}, {50, 0}, {75, 0}, {76, 2}, {100, 2}}) {
        SetPetMoodStateFromMood(role, 2, static_cast<uint8_t>(mood));
        EXPECT_EQ(role.PetPlaces[2].MoodState, state) << mood;
    }
    SetPetMoodStateFromMood(role, 2, 101);
    EXPECT_EQ(role.PetPlaces[2].MoodState, 2);  // kept
    SetPetHealthState(role, 2, 1);
    // Health 7 is not accepted, so the 1 written just before stays.
    SetPetHealthState(role, 2, 7);
    EXPECT_EQ(role.PetPlaces[2].Health, 1);
    SetPetHealthState(role, 0, 0);
    EXPECT_EQ(role.PetPlaces[2].Health, 1);
    // Job levels 1, 2 and 3 begin at 1, 150 and 600 experience; the value one below each start
    // still gives the level before.
    for (const auto& [exp, level] : std::vector<std::pair<int32_t, int>>{{0, 0}, {1, 1}, {149, 1}, {150, 2}, {599, 2}, {600, 3}})
        EXPECT_EQ(PetJobLevel(exp), level) << exp;
}

// An independent reading of the life-skill rule: level L costs ceil(L / 5) experience.
int ReferenceLifeSkillLevel(int32_t x) {
    int level = 0;
    int32_t spent = 0;
    while (level < 100) {
        // The next level is level + 1, and adding 4 before the integer division rounds up: level 5
        // costs 9 / 5 = 1, level 6 costs 10 / 5 = 2.
        const int32_t cost = (level + 1 + 4) / 5;
        // A level counts once it is paid in full. A negative input stops here at once, with level
        // 0.
        if (spent + cost > x) break;
        spent += cost;
        ++level;
    }
    return level;
}

// The sweep ends at 1050, the price of all 100 levels: five levels each at 1 to 20, or 5 * 210.
// The fixed pairs do not depend on the reference: 7 pays five levels at 1 and one at 2, so level
// 6, while 6 stays at level 5. Beyond 1050 the level stays at 100.
TEST_F(RoleArtsTest, LifeSkillLevelsFollowTheBlocksOfFive) {
    for (int32_t x = 0; x <= 1050; ++x) ASSERT_EQ(PetLifeSkillLevel(x), ReferenceLifeSkillLevel(x)) << x;
    for (const auto& [x, level] : std::vector<std::pair<int32_t, int>>{
             {4, 4}, {5, 5}, {6, 5}, {7, 6}, {15, 10}, {1049, 99}, {1050, 100}, {5000, 100}, {-3, 0}})
        EXPECT_EQ(PetLifeSkillLevel(x), level) << x;
}

TEST_F(RoleArtsTest, PetComparisonsLoadAndJob) {
    PutPet(role, 1, 52016, 0);
    role.ActivePet = 1;
    TRolePet& pet = role.PetPlaces[1];
    pet.Strength = 100;
    pet.Stamina = 50;
    pet.Tameness = 40;
    EXPECT_EQ(GetPetLoadCapacity(role), 25);
    // One item 58205 in the pet's bag raises the capacity from 25 to 45, here from bag place 77.
    role.PetBagItems[77] = 58205;
    EXPECT_EQ(GetPetLoadCapacity(role), 45);
    EXPECT_EQ(GetPetKindItem(role), 0);
    ByteString text("keep");
    // Kind 52016 has no item, so the id is 0 and the text passed in has to keep its content.
    GetPetKindItemText(GetPetKindItem(role), text);
    EXPECT_EQ(text, ByteString("keep"));
    GetPetKindItemText(PetKindItem(52019), text);
    EXPECT_EQ(text, ByteString("织布"));
    // For attribute 1, here the tameness of 40, code 1 means at least, 2 below and 3 equal; codes
    // 0 and 5 give false, as do the attributes 0 and 12. Attribute 9 reads the health and follows
    // its own meaning of the codes: with health 0, code 1 fails for value 1 and holds for value 0.
    struct Case {
        int attribute, code, value;
        bool expected;
    } cases[] = {
        {1, 1, 40, true}, {1, 1, 41, false}, {1, 2, 41, true}, {1, 2, 40, false}, {1, 3, 40, true},
        {1, 4, 40, false}, {1, 5, 40, false}, {1, 0, 40, false}, {0, 1, 0, false}, {12, 1, 0, false},
        {9, 1, 1, false}, {9, 2, 0, true}, {9, 1, 0, true}, {9, 4, 1, true}, {6, 3, 100, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComparePetAttribute(role, c.attribute, c.code, c.value), c.expected) << c.attribute << " " << c.code;
    pet.Health = 1;
    EXPECT_TRUE(ComparePetAttribute(role, 9, 1, 1));
    // A health of 1 compared with 0 fails under code 1, so for this attribute the code tests
    // equality and not "at least".
    EXPECT_FALSE(ComparePetAttribute(role, 9, 1, 0));
}

TEST_F(RoleArtsTest, PetSettersWriteTheActivePlaceAndTheFollower) {
    Tqo_Man& own = MakeOwn(77, 1000, 300, 300);
    // Passes pet changes on to the own character on the map, so the test can compare the stored
    // place with the follower.
    class Link final : public RoleAvatarLink {
    public:
        explicit Link(Tqo_Man& m) : man(m) {}
        void AttachPet(int32_t kind) override { man.AttachPet(kind, {}); }
        Tqo_Man& man;
    } avatar(own);
    role.SetAvatarLink(&avatar);
    PutPet(role, 3, 52001, 0);
    role.ActivePet = 3;
    // After this call the own character must have a follower of the place's kind, here 52001,
    // although only the money was set.
    SetPetMoney(role, 500);
    ASSERT_NE(own.Pet, nullptr);
    EXPECT_EQ(own.Pet->Kind, 52001);
    SetPetKind(role, 52005);
    SetPetName(role, "小黑小黑小黑小黑");
    SetPetValue(role, PetField::Life3, 321);
    EXPECT_EQ(OwnCompanions().PetMoney[3], 500);
    // The active pet's money is held twice, in the companions record and on the role, and the
    // setter has to keep both equal.
    EXPECT_EQ(role.PetMoney, 500);
    EXPECT_EQ(GetPetValue(role, PetField::Money), 500);
    EXPECT_EQ(role.PetPlaces[3].Kind, 52005);
    EXPECT_EQ(own.Pet->Kind, 52005);
    // The stored name is cut to 10 bytes, while the follower shows the full text.
    EXPECT_EQ(role.PetPlaces[3].Name.size(), 10u);
    EXPECT_EQ(own.Pet->Name, ByteString("小黑小黑小黑小黑"));
    EXPECT_EQ(GetPetValue(role, PetField::Life3), 321);
    EXPECT_EQ(GetPetKindItem(role), 50055);
    // The link is a local object and the role belongs to the fixture, so the pointer is taken back
    // before the link is destroyed.
    role.SetAvatarLink(nullptr);
}

// ---- own actions --------------------------------------------------------------------------------

TEST_F(RoleArtsTest, BooksCheckTheirValuesBeforeTheyAreRead) {
    // Book 35041 takes Shen 15 and a special skill level up to 50; 51 counts as finished. For
    // 35100 the Shen needed drops as Attr32 rises: 15 at 10, but 2 at 40. A refusal sends nothing
    // and leaves exactly one note.
    struct Case {
        uint16_t book;
        uint16_t shen, special;
        uint8_t attr32;
        const char* refusal;
    } cases[] = {
        {35041, 15, 50, 0, nullptr},
        {35041, 15, 51, 0, "此书已阅读完毕"},
        {35041, 14, 0, 0, "神不足"},
        {35100, 15, 0, 10, nullptr},
        {35100, 14, 0, 10, "神不足"},
        {35100, 2, 0, 40, nullptr},
        {35100, 1, 0, 40, "神不足"},
    };
    for (const Case& c : cases) {
        link.NormalQueue.clear();
        notes.notes.clear();
        role.Shen = c.shen;
        role.SpecialSkillLevel = c.special;
        role.Attr32 = c.attr32;
        ReadBook(role, c.book, 3, 9);
        if (c.refusal == nullptr) {
            // Book 35041 sends the two arguments, 3 as 16 bits and 9 as a byte. Book 35100 sends
            // zeros in their place, whatever the caller passed.
            const ByteString expected = c.book == 35041 ? B({0x60}) + U16(c.book) + U16(3) + B(9)
                                                        : B({0x60}) + U16(c.book) + U16(0) + B(0);
            EXPECT_EQ(Sent(), std::vector<ByteString>{expected}) << c.book << " " << c.shen;
            EXPECT_TRUE(notes.notes.empty());
        } else {
            EXPECT_TRUE(Sent().empty()) << c.book << " " << c.shen;
            EXPECT_EQ(notes.notes, std::vector<ByteString>{ByteString(c.refusal)});
        }
    }
    // The scripture refuses a practised art.
    role.Jing = 30;
    // Jing, Shen and study points are filled so that the single note expected below comes from the
    // art's level of 30.
    role.Shen = 30;
    role.StudyPoints = 1;
    SetMartialArt(role, 1007, 30, 1);
    notes.notes.clear();
    ReadBook(role, 35052, 0, 0);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{ByteString("武功等级过高，无法再练")});
}

TEST_F(RoleArtsTest, SectEquipmentIsFetchedAtHomeAndReturnedOutside) {
    Tqo_FactionManager sects;
    ScopedGlobal<Tqo_FactionManager*> sectScope{FactionManager(), &sects};
    for (auto& flag : sects.SectFlags) flag.EntryFlag = 1;
    role.SetFactionId(10);
    // The total is set by hand, the bags stay empty. At 390 items the warning appears, but the
    // request is sent all the same.
    role.ItemTotal = 390;
    scene.mapId = 1710;
    CheckSectEquipment(role);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({0x9B, 9, 10, 0})});
    EXPECT_TRUE(Noted("身上物品太多，门派装备可能放不下"));
    link.NormalQueue.clear();
    // Map 1713 with the same sect and open flags triggers no request.
    scene.mapId = 1713;
    CheckSectEquipment(role);
    EXPECT_TRUE(Sent().empty());
    // A listed sect whose contest is not open asks for nothing.
    for (auto& flag : sects.SectFlags) flag = {};
    // The sect is listed again, but its entry flag stays 0 from the reset above.
    sects.SectFlags[4].SectId = 10;
    scene.mapId = 1710;
    CheckSectEquipment(role);
    EXPECT_TRUE(Sent().empty());

    role.SetFactionId(15);
    // The sect item 12122 has to be carried for a return: on map 3100 this gives sub-code 10 with
    // the sect, where fetching used 9.
    ASSERT_TRUE(role.AppendItem(12122, 0, 100));
    scene.mapId = 3100;
    CheckSectEquipment(role);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({0x9B, 10, 15, 0})});
}

// The healing cursor's checks in order; its pick heals the character under the mouse
// unless that one fights.
TEST_F(RoleArtsTest, HealingNeedsItsArtShenAndJingAndHealsTheCharacterUnderTheMouse) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    Tqo_MenuHandler menu;
    ScopedGlobal<Tqo_MenuHandler*> menuScope{MenuHandler(), &menu};
    // Each refused row fails a single check, with the other values at 5, so the note shows which
    // check spoke. Arts 1906 and 1322 both pass the art check.
    struct Case {
        uint16_t art, shen, jing;
        const char* refusal;
    } cases[] = {
        {1101, 5, 5, "需装备恒山慈悲疗法或者逍遥仙鹤术"},
        {1906, 0, 5, "神不足"},
        {1322, 5, 0, "精不足"},
        {1322, 5, 5, nullptr},
    };
    for (const Case& c : cases) {
        notes.notes.clear();
        // Starts from cursor 0, so a refused attempt is seen to leave it there and a success to
        // set 6.
        cursor.SetCursor(0);
        role.EquippedArts = {};
        role.EquippedArts[9] = c.art;
        role.Shen = c.shen;
        role.Jing = c.jing;
        BeginHealing(role);
        EXPECT_EQ(cursor.CursorNumber, c.refusal == nullptr ? 6 : 0) << c.art;
        EXPECT_EQ(notes.notes, c.refusal == nullptr ? std::vector<ByteString>{} : std::vector<ByteString>{c.refusal})
            << c.art;
    }
    // The id has four different bytes, so the end of the message, 4, 3, 2, 1, proves low byte
    // first.
    Tqo_Man& target = *men->GetMan(men->AddMan(0x01020304));
    target.PlaceAt(300, 300, 4);
    // The mouse at (300, 280) hits the target standing at (300, 300), while x = 400 misses it.
    // Action state 2 is the fighting one and stops the heal.
    struct Pick {
        int32_t mouseX;
        uint8_t action;
        bool healed;
    } picks[] = {{300, 0, true}, {300, 2, false}, {400, 0, false}};
    for (const Pick& p : picks) {
        link.NormalQueue.clear();
        menu.MouseX = p.mouseX;
        menu.MouseY = 280;
        target.ActionState = p.action;
        OnHealTarget();
        const std::vector<ByteString> sent = Sent();
        ASSERT_EQ(sent.size(), p.healed ? 1u : 0u) << p.mouseX << " " << int(p.action);
        if (p.healed) {
            EXPECT_EQ(sent[0].substr(0, 2), B({98, 9}));
            EXPECT_EQ(sent[0].substr(sent[0].size() - 4), B({4, 3, 2, 1}));
        }
    }
}

// One advanced-work step: 160/32 with the step, the cursor's state, the tool (none in
// state 4) and the cursor's value; step 3 clears the cursor's state and value.
TEST_F(RoleArtsTest, AnAdvancedWorkStepCarriesTheCursorsStateAndTheTool) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    // 45014 is 0xAFD6 and travels as D6 AF, low byte first; the variant 0x0203 likewise as 03 02
    // and the durability as 50 0.
    role.ToolItemId = 45014;
    role.ToolVariant = 0x0203;
    role.ToolDurability = 50;
    struct Case {
        uint8_t step, state, value;
        ByteString fields;
        uint8_t stateAfter;
    } cases[] = {
        {2, 1, 6, B({2, 1, 50, 0, 3, 2, 0xD6, 0xAF, 6}), 1},
        {2, 4, 6, B({2, 4, 0, 0, 0, 0, 0, 0, 6}), 4},
        {3, 2, 7, B({3, 2, 50, 0, 3, 2, 0xD6, 0xAF, 7}), 0},
    };
    for (const Case& c : cases) {
        link.NormalQueue.clear();
        cursor.WorkState = c.state;
        cursor.WorkKind = c.value;
        SendAdvancedWorkStep(c.step);
        const std::vector<ByteString> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        // Of the 16 bytes, the test compares the two code bytes and the nine fields from offset 6;
        // the rest is not checked.
        ASSERT_EQ(sent[0].size(), 16u);
        EXPECT_EQ(sent[0].substr(0, 2), B({160, 32}));
        EXPECT_EQ(sent[0].substr(6, 9), c.fields) << int(c.step) << " " << int(c.state);
        EXPECT_EQ(cursor.WorkState, c.stateAfter);
        EXPECT_EQ(cursor.WorkKind, c.stateAfter == 0 ? 0 : c.value);
    }
}

// The marriage question: cancelled does nothing, 0 books the wedding, 1 arms the partner
// pick with cursor 6.
TEST_F(RoleArtsTest, TheMarriageAnswerBooksTheWeddingOrStartsThePartnerPick) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    // Counts the partner picks. Answering alone must leave it at 0; it rises when the armed cursor
    // is used.
    int picked = 0;
    OnMarriageChoice(false, 0, [&] { ++picked; });
    OnMarriageChoice(false, 1, [&] { ++picked; });
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(cursor.CursorNumber, 0);
    OnMarriageChoice(true, 0, [&] { ++picked; });
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({138, 1})});
    EXPECT_EQ(cursor.CursorNumber, 0);
    link.NormalQueue.clear();
    OnMarriageChoice(true, 1, [&] { ++picked; });
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(cursor.CursorNumber, 6);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"请慎重点选你的结婚对象"});
    // Stops the test if no pick was armed, as the next line calls it.
    ASSERT_TRUE(cursor.OnPick);
    cursor.OnPick();
    EXPECT_EQ(picked, 1);
}

// ---- queries and sorting -------------------------------------------------------------------------

// The weapon in slot 6 whose record of the forty (same item id, serial = variant) has the
// burst attribute and no bound art opens list pop-up 23 with the serial.
TEST_F(RoleArtsTest, ABurstWeaponWithoutItsArtOffersTheArtList) {
    std::vector<std::string> opened;
    // The opener is global and holds a reference to the local list, so it is reset at the end of
    // the test, before the list goes away.
    RoleListPopupOpener() = [&](uint8_t kind, const ByteString& text) { opened.push_back(std::to_string(kind) + ":" + text); };
    // Builds a 25-byte weapon record: serial at 0, item id at 6, the two attribute kinds at 9 and
    // 11 and the bound art at 23, with 16-bit values low byte first.
    auto record = [](uint16_t serial, uint16_t item, uint8_t aKind, uint8_t bKind, uint16_t art) {
        ByteString r(25, '\0');
        r[0] = static_cast<char>(serial & 0xFF), r[1] = static_cast<char>(serial >> 8);
        r[6] = static_cast<char>(item & 0xFF), r[7] = static_cast<char>(item >> 8);
        r[9] = static_cast<char>(aKind), r[11] = static_cast<char>(bKind);
        r[23] = static_cast<char>(art & 0xFF), r[24] = static_cast<char>(art >> 8);
        return r;
    };
    StageWeaponRecords& records = context.WeaponRecords();
    // Attribute kind 11 is the one that matters, on either side. Serial 501 has it and no art, 502
    // has it but is bound to art 1101, 503 lacks it, and 504 has no record.
    ASSERT_TRUE(records.AddOwn(StageWeaponRecords::kAttribute, record(501, 11180, 3, 11, 0)));
    ASSERT_TRUE(records.AddOwn(StageWeaponRecords::kAttribute, record(502, 11180, 11, 2, 1101)));
    ASSERT_TRUE(records.AddOwn(StageWeaponRecords::kAttribute, record(503, 11180, 3, 4, 0)));
    struct Case {
        int16_t variant;
        const char* opened;  // null: nothing
    } cases[] = {{501, "23:501"}, {502, nullptr}, {503, nullptr}, {504, nullptr}};
    for (const Case& c : cases) {
        opened.clear();
        role.EquipSlots[6] = {11180, c.variant, 80};
        OfferWeaponArtChoice(role);
        EXPECT_EQ(opened, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{}) << c.variant;
    }
    RoleListPopupOpener() = nullptr;
}

// Cursors 70 and 71: 152/150 with the kind, 0, the item's full durability and the id.
TEST_F(RoleArtsTest, AnItemUsedOnAnotherCharacterSendsItsFullDurabilityAndTheTarget) {
    items.Add(58590, 21, "烟花").MaxUses = 30;
    // The 30 in the message comes from the item table's MaxUses, not from a carried entry; none is
    // in the bags here.
    SendTargetedItemAction(0x0A0B0C0D, 11, 58590);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 150, 11, 0, 30, 0x0D, 0x0C, 0x0B, 0x0A})});
}

TEST_F(RoleArtsTest, QueriesOverTheRecord) {
    const uint16_t set1[] = {20056, 22065, 23042, 24039, 25054, 26069, 27133};
    // The first six pieces go to slots 1 to 6 and the seventh to slot 9, so the set is incomplete
    // until that last slot is filled.
    for (int i = 0; i < 6; ++i) role.EquipSlots[static_cast<size_t>(i + 1)].ItemId = static_cast<int16_t>(set1[i]);
    EXPECT_FALSE(WearsFullSet(role, 1));
    role.EquipSlots[9].ItemId = static_cast<int16_t>(set1[6]);
    EXPECT_TRUE(WearsFullSet(role, 1));
    EXPECT_FALSE(WearsFullSet(role, 2));
    EXPECT_FALSE(WearsFullSet(role, 3));

    role.AdvancedSkills[0] = TAdvancedSkill{2, 7, 0, 0};
    role.AdvancedSkills[1] = TAdvancedSkill{3, 7, 12, 0};
    // Kind 0 matches any kind. The level lookup passes over the first match at level 0 and gives
    // 12, while the index lookup returns that first match. A skill not found has index 255.
    EXPECT_EQ(GetAdvancedSkillLevel(role, 0, 7), 12);
    EXPECT_EQ(IndexOfAdvancedSkill(role, 0, 7), 0);
    EXPECT_EQ(GetAdvancedSkillLevel(role, 2, 7), 0);
    EXPECT_EQ(IndexOfAdvancedSkill(role, 3, 7), 1);
    EXPECT_EQ(IndexOfAdvancedSkill(role, 3, 8), 255);

    uint8_t& blocks = BattleExperienceBlocks();
    // The block counter is global, so its value is kept and written back by hand after the check.
    const uint8_t saved = blocks;
    blocks = 1;
    role.Attr43 = 4294967295u;
    // One block stands for 2,000,000,000: added to 4,294,967,295 it gives 6,294,967,295, which
    // needs 64 bits.
    EXPECT_EQ(BattleExperience(role), 6294967295LL);
    blocks = saved;

    role.SpecialSkillPoints = {9, 100, 100, 50, 1, 0};
    // 100 + 100 + 50 + 1 = 251; the 9 at index 0 is not part of the sum. The training total below
    // does include index 0.
    EXPECT_EQ(SumSkillPoints(role), 251);
    role.TrainedSkills[0].Level = 200;
    role.TrainedSkills[10].Level = 201;
    EXPECT_EQ(GetTotalTrainingLevel(role), 401);
}

// Entries are ordered by rising id and holes move to the end, so 30105, empty, 30103 becomes
// 30103, 30105, empty. An entry in state 17 is moved like the others.
TEST_F(RoleArtsTest, SortingBagsMovesQuickSlotLinksWithTheirEntries) {
    struct Case {
        std::vector<uint16_t> ids;
        std::vector<uint8_t> states;
        std::vector<uint16_t> sorted;
    } cases[] = {
        {{30105, 0, 30103}, {0, 0, 0}, {30103, 30105, 0}},
        {{30102, 30101}, {17, 0}, {30101, 30102}},
        {{30103, 30101, 30102}, {0, 0, 0}, {30101, 30102, 30103}},
    };
    for (const Case& c : cases) {
        role.ClearBags();
        TRoleBag& bag = role.Bag(3);
        for (size_t i = 0; i < c.ids.size(); ++i) {
            bag.Places[i].ItemId = static_cast<int16_t>(c.ids[i]);
            bag.Places[i].State = c.states[i];
        }
        bag.Length = static_cast<int32_t>(c.ids.size());
        SortBags(role);
        std::vector<uint16_t> ids;
        for (size_t i = 0; i < c.ids.size(); ++i) ids.push_back(bag.Places[i].Id());
        EXPECT_EQ(ids, c.sorted);
    }
    // Two linked entries trading places keep their own slots.
    role.ClearBags();
    TRoleBag& bag = role.Bag(3);
    bag.Places[0] = TRoleItem{30105, 0, 50, 1, entry_state::kLinked, 0};
    bag.Places[1] = TRoleItem{30103, 0, 60, 1, entry_state::kLinked, 0};
    bag.Length = 2;
    // Both links have to change at once. Rewriting 0 to 1 and then every 1 to 0, one after the
    // other, would leave both slots pointing at entry 0.
    role.QuickSlots[0] = TQuickSlot{30105, 0, 50, 1, 0, 1, 0};
    role.QuickSlots[1] = TQuickSlot{30103, 0, 60, 1, 1, 1, 0};
    SortBags(role);
    EXPECT_EQ(bag.Places[0].Id(), 30103);
    EXPECT_EQ(role.QuickSlots[0].EntryIndex, 1);
    EXPECT_EQ(role.QuickSlots[1].EntryIndex, 0);
}

}  // namespace
}  // namespace qc::test
