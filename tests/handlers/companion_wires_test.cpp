// Code 183 through the whole client: the poison mines land on the running battle's record
// and name the fighter who stepped on one; the errand and outing messages set the flags
// of the pet followers walking on the map; the ghost pet's window opens for any value.
// Code 185's character state flags mark visible characters and reach their fighters.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/poison_mine_link.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "battle/view/fight_overlays.h"
#include "features/growth/b_devilform.h"
#include "features/pets/companion_state.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "windows/rud_mapform.h"
#include "world/character_marks.h"
#include "world/followers.h"
#include "world/own_avatar_link.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_companions.h"

namespace qc::test {
namespace {

class CompanionWiresTest : public ::testing::Test {
protected:
    CompanionWiresTest() {
        client_.Context().messageLog.Set(&notes_);
        players_.GetPlayer(players_.AddPlayer(20))->Name = "Ann";
        men_.AddMan(9);
        men_.OwnAvatarId = 9;
        men_.AddMan(20);
    }
    ~CompanionWiresTest() override {
        if (Jq() != nullptr) client_.Context().Battle().FreeBattle();
    }
    void Send(int sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 183, B(sub) + rest);
    }
    static ByteString Mine(uint16_t word, uint8_t i, uint8_t j) { return U16(word) + B(i) + B(j); }
    TJq_Fight* EnterMineBattle() {
        client_.Context().Battle().CreateBattle();
        if (Jq() == nullptr) return nullptr;
        Jq()->EnterFightMode();
        return client_.Context().Battle().FightRecord();
    }
    Tzv_Pet& OwnPet() {
        Tqo_Man* own = men_.OwnAvatar();
        if (!own->Pet) own->AttachPet(52001, "阿福");
        return *own->Pet;
    }

    TestClient client_;
    NoteRecorder notes_;
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    ScopedGlobal<TJq*> jq_{Jq(), nullptr};
};

TEST_F(CompanionWiresTest, MinesAreLaidLiftedAndReusedOnTheBattleRecord) {
    Send(52, Mine(7, 3, 4));  // no battle: nothing
    TJq_Fight* f = EnterMineBattle();
    ASSERT_NE(f, nullptr);
    f->S1(0).Camp = 2;
    PoisonMines* mines = RunningBattleMines();
    ASSERT_NE(mines, nullptr);
    Send(52, Mine(7, 3, 4) + Mine(8, 5, 6) + Mine(9, 0, 0));
    EXPECT_EQ(mines->Count, 3);
    EXPECT_EQ(mines->Changed, 1);
    EXPECT_EQ(mines->At(3, 4).Mine, 7);
    EXPECT_EQ(mines->At(3, 4).Owner, 2);
    EXPECT_EQ(mines->List[0][0], 4);  // (j, i)
    EXPECT_EQ(mines->List[0][1], 3);

    // A cell without a list entry is cleared, the list left as it is.
    Send(54, Mine(0, 9, 9));
    EXPECT_EQ(mines->Count, 3);
    // Lifting (5, 6) zeroes its entry; the next mine takes that entry, the count stays.
    Send(54, Mine(0, 5, 6));
    EXPECT_EQ(mines->At(5, 6).Mine, 0);
    EXPECT_EQ(mines->List[1][0], 0);
    Send(53, Mine(11, 10, 12));
    EXPECT_EQ(mines->Count, 3);
    EXPECT_EQ(mines->List[1][0], 12);
    // The mine on cell (0, 0) is still listed: a zeroed entry is not mistaken for it.
    Send(53, Mine(12, 1, 1));
    EXPECT_EQ(mines->Count, 4);

    // An index above 250 ends the message: the records before it stay.
    mines->Changed = 0;
    Send(52, Mine(13, 20, 20) + Mine(14, 251, 0) + Mine(15, 21, 21));
    EXPECT_EQ(mines->At(20, 20).Mine, 13);
    EXPECT_EQ(mines->At(21, 21).Mine, 0);
    EXPECT_EQ(mines->Changed, 0);
}

TEST_F(CompanionWiresTest, ASteppedMineNamesThePlayerAndMarksOnlyAFighter) {
    TJq_Fight* f = EnterMineBattle();
    ASSERT_NE(f, nullptr);
    PoisonMines* mines = RunningBattleMines();
    ASSERT_NE(mines, nullptr);
    f->Side1Count = 3;
    f->S1(2).CharId = 20;
    players_.GetPlayer(players_.AddPlayer(21))->Name = "Bo";
    Send(55, I32(21));  // a player who is no fighter: the note, nobody marked
    Send(55, I32(20));
    Send(55, I32(77));  // not in the directory: nothing
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"Bo踩到蛊毒地雷", "Ann踩到蛊毒地雷"}));
    EXPECT_TRUE(mines->Hit(2));
    EXPECT_FALSE(mines->Hit(0));
}

TEST_F(CompanionWiresTest, ErrandMessagesSetAndClearThePetFollowersFlags) {
    Tzv_Pet& pet = OwnPet();
    role_.ActivePet = 1;
    role_.PetPlaces[1].InUse = 1;

    Send(33, I32(66) + B(2));  // buying
    EXPECT_EQ(OwnPetErrandState().Value, 66);
    EXPECT_EQ(PetErrandFlags()[1], 1);
    Send(38, B({2, 2}));  // failed: outcome 0, flags cleared
    EXPECT_EQ(pet.ReturnGood, 0);
    EXPECT_EQ(PetErrandFlags()[1], 0);
    // A cut errand result leaves the flags.
    Send(33, I32(1) + B(3));
    Send(38, B({3, 1}));
    EXPECT_EQ(PetErrandFlags()[2], 1);

    // Out to play: the outing is said once the pet goes away, and it comes back.
    PetErrandFlags().fill(0);
    Send(33, I32(0) + B(99));
    EXPECT_EQ(pet.Playing, 1);
    Send(40, I32(9) + U16(52001));
    EXPECT_EQ(notes_.notes.back(), "Q宝出去游玩了.......");
    EXPECT_EQ(pet.Away, 1);
    Send(41, I32(9) + U16(52001));
    EXPECT_EQ(pet.Away, 0);
    EXPECT_EQ(pet.Returning, 1);

    Send(43, "");
    EXPECT_EQ(pet.Training, 1);
    Send(34, B({1, 2}));
    EXPECT_EQ(pet.Training, 0);

    Send(11, B(1) + ByteString("小白") + ByteString(6, '\0'));
    EXPECT_EQ(pet.Name, "小白");
    Send(35, U16(58205) + U16(0) + B(0));
    EXPECT_EQ(OwnPetErrandState().CarriesSpecialItem, 1);
    OwnPetErrandState() = {};  // the flag outlives the client
}

TEST_F(CompanionWiresTest, AnotherCharactersPetIsShownOnItsErrand) {
    Tqo_Man* ann = men_.Find(20);
    ann->AttachPet(52002, "x");
    Send(42, I32(20) + B(1) + B(5));
    EXPECT_EQ(ann->Pet->Away, 1);
    EXPECT_EQ(ann->Pet->OnErrand, 1);
    EXPECT_EQ(PetErrandMarks(20)[4], 1);  // delivering: her follower's flag, not the own
    EXPECT_EQ(PetErrandFlags()[4], 0);
    Send(42, I32(20) + B(1) + B(99));
    EXPECT_EQ(ann->Pet->Playing, 1);
    Send(42, I32(20) + B(2));
    EXPECT_EQ(ann->Pet->Away, 0);
    EXPECT_EQ(ann->Pet->OnErrand, 0);
    Send(40, I32(20) + U16(0));  // kind 0: the follower leaves
    EXPECT_FALSE(ann->Pet);
    // A new map forgets the marks of everyone but the own avatar.
    KeepOnlyCharacterMarks(9);
    EXPECT_FALSE(HasPetErrandMarks(20));
}

TEST_F(CompanionWiresTest, AFoundPersonIsTheWorldMapsDotAndAVisitCheersTheOwnAvatar) {
    OwnPet();
    // Errand 6 found Ann on map 3300 at (500, 600): the world map's located place.
    Send(38, B({6, 1}) + I32(20) + U16(3300) + I32(500) + I32(600));
    EXPECT_NE(LastLocated().Tick, 0u);
    EXPECT_EQ(LastLocated().MapId, 3300);
    EXPECT_EQ(LastLocated().X, 500);
    EXPECT_EQ(LastLocated().Y, 600);
    // Overseas (map 10201) the place is kept out of sight.
    Send(38, B({6, 1}) + I32(20) + U16(10201) + I32(5) + I32(6));
    EXPECT_EQ(LastLocated().X, -2000);
    EXPECT_EQ(LastLocated().Y, -2000);

    notes_.notes.clear();
    Send(44, I32(20) + B(1));
    EXPECT_EQ(men_.OwnAvatar()->CheerTrigger, 1);
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"Ann的Q宝托送东西给你", "Ann的Q宝托送东西给你"}));
}

TEST_F(CompanionWiresTest, ANewMercenaryModeReachesItsFighterAndAGainRisesOnlyInBattle) {
    GainRise() = {};
    client_.Context().Messages().Dispatch(client_.Context(), 184, B(173) + I32(20) + U16(25));
    EXPECT_FALSE(GainRise().Active);  // no battle: nothing to rise in
    TJq_Fight* f = EnterMineBattle();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(client_.Context().Battle().InBattle());
    f->S1(0).FighterId = 9;
    f->Side2Count = 3;
    f->S2(1).Present = 1, f->S2(1).OwnerId = 77;
    f->S2(2).Present = 1, f->S2(2).OwnerId = 9;
    Send(6, B({4, 1}));
    EXPECT_EQ(f->S2(2).AiKind, 4);
    EXPECT_EQ(f->S2(1).AiKind, 0);
    Send(6, B({6, 2}));  // refused: the fighter keeps its mode
    EXPECT_EQ(f->S2(2).AiKind, 4);

    client_.Context().Messages().Dispatch(client_.Context(), 184, B(173) + I32(20) + U16(25));
    EXPECT_TRUE(GainRise().Active);
    EXPECT_EQ(GainRise().TargetId, 20);
    EXPECT_EQ(GainRise().Text, "25");
    EXPECT_EQ(GainRise().Step, 0);
    GainRise() = {};
}

TEST_F(CompanionWiresTest, TheGhostPetsWindowOpensForAnyValueAndKeepsAWholeName) {
    // The window opens before the value is read, so an empty or cut value still opens it.
    Send(50, "");
    ASSERT_NE(DevilForm(), nullptr);
    Send(50, B(2) + U16(300));
    EXPECT_EQ(DevilForm()->HP, 0u) << "a cut HP changes nothing";
    Send(50, B(7));
    ASSERT_NE(DevilForm(), nullptr);
    EXPECT_EQ(DevilForm()->HP, 0u);
    EXPECT_EQ(DevilForm()->Stage, 0);
    Send(50, B(2) + I32(300));
    EXPECT_EQ(DevilForm()->HP, 300u);
    Send(51, "小鬼小鬼小鬼");  // 12 bytes: cut after the fifth character
    EXPECT_EQ(DevilForm()->PetName, "小鬼小鬼小");
    Send(51, "a小鬼小鬼小鬼");  // the fifth character would straddle bytes 10 and 11
    EXPECT_EQ(DevilForm()->PetName, "a小鬼小鬼");
}

// The ghost pet's texts and its release go out through the message builder: the first name
// as 151/40, a later rename as 151/42, the release as 151/41 alone.
TEST_F(CompanionWiresTest, TheGhostPetsNamesAndItsReleaseAreSent) {
    SentCapture sent;
    Send(50, B(7));
    ASSERT_NE(DevilForm(), nullptr);
    DevilForm()->NameEntered(true, "ab");
    Send(51, "ab");  // the server takes the name
    DevilForm()->NameEntered(true, "cd");
    DevilForm()->NameEntered(true, "");  // refused: nothing goes out
    GhostPetCharmTraded();
    EXPECT_EQ(sent.Drain(), (std::vector<ByteString>{B({151, 40}) + "ab", B({151, 42}) + "cd", B({151, 41})}));
}

TEST_F(CompanionWiresTest, CharacterStateFlagsMarkVisibleCharactersAndTheirFighters) {
    auto flags = [this](const ByteString& entries) {
        client_.Context().Messages().Dispatch(client_.Context(), 185, B(29) + entries);
    };
    auto entry = [](int32_t id, uint8_t kind, uint8_t value) { return I32(id) + B(kind) + B(value); };
    role_.CharacterId = 9;
    // Without a battle only the characters are marked; an unseen character is skipped.
    flags(entry(20, 1, 1) + entry(77, 2, 1) + entry(20, 11, 1));
    EXPECT_EQ(ManStateFlags().Get(20, 1), 1);
    EXPECT_FALSE(ManStateFlags().Holds(77));

    TJq_Fight* f = EnterMineBattle();
    ASSERT_NE(f, nullptr);
    f->Side1Count = 3;
    f->S1(0).Present = 1, f->S1(0).CharId = 9;
    f->S1(1).CharId = 20;  // not present: the next one with the id is taken
    f->S1(2).Present = 1, f->S1(2).CharId = 20;
    struct Case {
        int32_t id;
        uint8_t kind, value;
        uint8_t flag;      // the character's flag `kind` afterwards
        int32_t slot;      // the fighter
        uint8_t stateA;    // its state byte afterwards
        int32_t place;     // a flag word to check (-1: none)
        int16_t word;
    };
    const Case cases[] = {
        {9, 3, 1, 0, 0, 1, -1, 0},   // the own flag 3 stays, its fighter takes the value
        {20, 3, 2, 0, 2, 0, -1, 0},  // 2 is stored as 0
        {20, 3, 7, 0, 2, 7, -1, 0},
        {20, 5, 1, 1, 2, 7, 22, 1},
        {20, 5, 2, 0, 2, 7, 22, 0},
        {20, 10, 1, 1, 2, 7, 27, 1},
        {9, 4, 1, 1, 0, 1, 21, 0},   // the own fighter keeps its flag words
    };
    for (const Case& k : cases) {
        flags(entry(k.id, k.kind, k.value));
        EXPECT_EQ(ManStateFlags().Get(k.id, k.kind), k.flag) << k.id << "/" << int{k.kind};
        EXPECT_EQ(FightServer(*f).S1(k.slot).StateA, k.stateA) << k.id << "/" << int{k.kind};
        if (k.place >= 0) {
            EXPECT_EQ(f->S1(k.slot).Status[static_cast<size_t>(k.place)], k.word) << int{k.kind};
        }
    }
    EXPECT_EQ(f->S1(1).Status[27], 0);
    // A sect contest forbids the state change and says so.
    f->FightKind = 10;
    flags(entry(20, 3, 1));
    EXPECT_EQ(FightServer(*f).S1(2).StateA, 7);
    ASSERT_FALSE(notes_.notes.empty());
    EXPECT_EQ(notes_.notes.back(), "门派比武,无法使用");
    // A new map keeps only the own avatar's flags.
    ManStateFlags().KeepOnly(9);
    EXPECT_FALSE(ManStateFlags().Holds(20));
    EXPECT_EQ(ManStateFlags().Get(9, 4), 1);
}

// The mercenary's values (183/8) reach the copy in the own avatar's player record, and
// the pet's values (183/24) and new name (183/11) the pet follower, which the kind
// attaches when the avatar walks without one.
TEST_F(CompanionWiresTest, TheMercenaryAndPetValuesReachTheOwnAvatarsCopies) {
    players_.AddPlayer(9);
    RoleCompanions& companions = OwnCompanions();
    companions.ActiveMercenary = 2;
    companions.Mercenaries[2].InUse = 1;
    Send(8, B(12) + I32(3400) + I32(50) + I32(90));
    const TRoleMercenary& block = players_.Find(9)->MercenaryBlock;
    EXPECT_EQ(companions.Mercenaries[2].Level, 12);
    EXPECT_EQ((std::vector<int64_t>{block.Level, block.Experience, block.Qi, block.QiMax}),
              (std::vector<int64_t>{12, 3400, 50, 90}));

    OwnAvatarLink link;
    role_.SetAvatarLink(&link);
    role_.ActivePet = 1;
    role_.PetPlaces[1].InUse = 1;
    role_.PetPlaces[1].Kind = 52001;
    ASSERT_EQ(men_.OwnAvatar()->Pet, nullptr);
    // Tameness, growth, satiety, fatigue, learning, strength, stamina, speed, mood,
    // health, growth points, kind, job skill, six life skills, the name.
    ByteString stats = B(70) + I32(12000) + B(60) + B(10) + B(5) + B(6) + B(7) + B(8) + B(80) + B(1) + B(3) +
                       U16(52003) + I32(450);
    for (int i = 1; i <= 6; ++i) stats += I32(i * 10);
    Send(24, stats + "Lucky");
    const TRolePet& pet = role_.PetPlaces[1];
    EXPECT_EQ(pet.Kind, 52003);
    EXPECT_EQ(pet.Name, "Lucky");
    EXPECT_EQ(pet.Mood, 80);
    EXPECT_EQ(pet.MoodState, 2);
    EXPECT_EQ(pet.Health, 1);
    EXPECT_EQ(pet.LifeSkillExp[5], 60);
    const Tzv_Pet* follower = men_.OwnAvatar()->Pet.get();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->Kind, 52003);
    EXPECT_EQ(follower->Name, "Lucky");
    Send(11, B(1) + ByteString("Fido") + ByteString(6, '\0'));
    EXPECT_EQ(pet.Name, "Fido");
    EXPECT_EQ(men_.OwnAvatar()->Pet->Name, "Fido");
    role_.SetAvatarLink(nullptr);
    companions = RoleCompanions{};
}

}  // namespace
}  // namespace qc::test
