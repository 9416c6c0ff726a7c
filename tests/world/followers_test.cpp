// Followers, horses and pets on the map: their places behind the owner's walk target,
// their walks by the characters' model, their talk, the horse's calls and rides, the
// pet's hunger and outings.
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <utility>
#include <vector>

#include "core/services/pet_service.h"
#include "base/random.h"
#include "engine/picture/plain_pic.h"
#include "support/sent_capture.h"
#include "engine/picturedb/item_pic_db.h"
#include "base/diag.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "engine/sprite/mainrole.h"
#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/sprite_writer.h"
#include "support/temp_dir.h"
#include "world/followers.h"
#include "world/role_companions.h"
#include "world/qo_man.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

class FollowerLog final : public MessageLogService {
public:
    void AddNote(const ByteString& text, uint8_t) override { notes.push_back(text); }
    void AddChatLine(const ByteString& text, uint8_t kind) override { chat.emplace_back(text, kind); }
    std::vector<ByteString> notes;
    std::vector<std::pair<ByteString, uint8_t>> chat;
};

class FollowerPets final : public PetService {
public:
    void ShowMercenary(const MercenaryRecord& record, bool) override { shown.push_back(record); }
    void ShowHorseMenu() override { ++menus; }
    std::vector<MercenaryRecord> shown;
    int menus = 0;
};

class FollowersTest : public WorldTest {
protected:
    FollowersTest() {
        context.messageLog.Set(&log);
        context.pets.Set(&pets);
        OwnRole() = &role;
    }
    ~FollowersTest() override { OwnRole() = savedRole; }

    // Steps the game tick in 20 ms frames and runs the character's frame update.
    void RunFor(Tqo_Man& man, uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 20) {
            At(now + 20);
            man.RunFrame();
        }
    }

    FollowerLog log;
    FollowerPets pets;
    SentCapture capture;
    Tqo_Role role;
    Tqo_Role* savedRole = OwnRole();
    ScopedRandom random{7};
};

// ---- places ---------------------------------------------------------------------------

TEST(FollowerPlaces, TheTableByModeCountOrderAndDirection) {
    const struct {
        int32_t mode, count, order, direction, dx, dy;
    } cases[] = {
        {0, 1, 0, 0, 0, 34},   {1, 1, 0, 0, 0, 46},   {0, 2, 0, 0, -17, 27}, {0, 2, 1, 0, 17, 27},
        {0, 3, 2, 6, -28, 18}, {8, 3, 0, 3, 46, -8}, {6, 2, 1, 7, -16, 34},
        // a fourth follower takes the three-follower row's last place
        {0, 4, 3, 0, 28, 28},  {0, 4, 2, 0, 28, 28},
        // other scene modes have no places
        {2, 1, 0, 0, 0, 0},    {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t dx = 99, dy = 99;
        FollowerOffset(c.mode, c.count, c.order, c.direction, dx, dy);
        EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(c.dx, c.dy))
            << "mode " << c.mode << " count " << c.count << " order " << c.order << " direction " << c.direction;
    }
}

// A follower place on open ground moves to the top-left cell of its first ring, keeping
// its offset inside the cell: 16 pixels up and left on the tile map.
std::pair<int32_t, int32_t> Snapped(int32_t x, int32_t y) { return {x - 16, y - 16}; }

TEST_F(FollowersTest, ACartAndABodyguardTakeTheirPlacesBehindANorthboundOwner) {
    Tqo_Man& ann = MakeMan(20, 9001, 300, 400);
    ann.AttachEscortCart(47037);
    ann.WalkTo(300, 200);  // north
    ASSERT_EQ(ann.Direction, 0);
    EXPECT_EQ(std::make_pair(ann.EscortCart->TargetX, ann.EscortCart->TargetY), Snapped(300, 234));
    ann.AttachBodyguard(43001, "Guard");
    ann.WalkTo(300, 200);
    EXPECT_EQ(std::make_pair(ann.EscortCart->TargetX, ann.EscortCart->TargetY), Snapped(283, 227));
    EXPECT_EQ(std::make_pair(ann.Bodyguard->TargetX, ann.Bodyguard->TargetY), Snapped(317, 227));
    // A blocked ring cell is passed over for the next one of the ring.
    scene.blocked.insert({16, 13});
    ann.WalkTo(300, 200);
    EXPECT_EQ(std::make_pair(ann.EscortCart->TargetX, ann.EscortCart->TargetY), std::make_pair(283, 211));
}

TEST_F(FollowersTest, FollowersWalkWithTheirOwnerAndStandAtTheirPlaces) {
    Tqo_Man& ann = MakeMan(20, 9001, 300, 200);
    ann.AttachEscortCart(47037);
    ann.AttachBodyguard(43001, "Guard");
    ann.WalkTo(500, 200);  // east
    RunFor(ann, 3000);
    EXPECT_EQ(std::make_pair(ann.X, ann.Y), std::make_pair(500, 200));
    // east (6), two followers: (-22, -14) and (-27, +15) from the target
    EXPECT_EQ(std::make_pair(ann.EscortCart->X, ann.EscortCart->Y), Snapped(478, 186));
    EXPECT_EQ(std::make_pair(ann.Bodyguard->X, ann.Bodyguard->Y), Snapped(473, 215));
    EXPECT_FALSE(ann.EscortCart->Moving);
}

TEST_F(FollowersTest, TheLegPointMatchesTheFloat32Model) {
    // (from, target, speed, elapsed, round) -> point; the distance is single precision and
    // x + y is kept even.
    const struct {
        int32_t fx, fy, tx, ty, speed;
        uint32_t e;
        bool nearest;
    } cases[] = {
        {0, 0, 100, 0, 200, 500, false},    {0, 0, 100, 0, 200, 1000, false}, {0, 0, 100, 37, 280, 300, false},
        {100, 100, 0, 0, 280, 100, false},  {0, 0, 3, 4, 200, 1, true},       {0, 0, 101, 37, 200, 700, true},
        {500, 300, 480, 333, 280, 60, false},
    };
    for (const auto& c : cases) {
        // The float32 reference the shared walk model uses.
        const float dist = std::sqrt(static_cast<float>((c.tx - c.fx) * (c.tx - c.fx) + (c.ty - c.fy) * (c.ty - c.fy)));
        auto axis = [&](int32_t from, int32_t d) {
            const double v = from + static_cast<double>(static_cast<int64_t>(d) * c.speed * c.e) / (static_cast<double>(dist) * 2000.0);
            return static_cast<int64_t>(c.nearest ? std::nearbyint(v) : std::trunc(v));
        };
        int64_t ex = axis(c.fx, c.tx - c.fx), ey = axis(c.fy, c.ty - c.fy);
        if ((ex + ey) % 2 != 0) ++ex;
        if (c.tx >= c.fx ? ex >= c.tx : ex <= c.tx) ex = c.tx;
        if (c.ty >= c.fy ? ey >= c.ty : ey <= c.ty) ey = c.ty;
        int32_t x = 0, y = 0;
        FollowerLegPoint(c.fx, c.fy, c.tx, c.ty, c.speed, c.e, c.nearest, x, y);
        EXPECT_EQ(std::make_pair(int64_t{x}, int64_t{y}), std::make_pair(ex, ey)) << c.tx << "," << c.ty << " @" << c.e;
        EXPECT_EQ((x + y) % 2, 0);
    }
    // Worked by hand: half of a 100-pixel leg at 200 px / 2 s; a diagonal leg truncates
    // toward its start (100 - 9.8995 = 90.1 -> 90).
    int32_t x = 0, y = 0;
    FollowerLegPoint(0, 0, 100, 0, 200, 500, false, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(50, 0));
    FollowerLegPoint(100, 100, 0, 0, 280, 100, false, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(90, 90));
}

TEST_F(FollowersTest, AFollowerWhoseTargetTurnsRestartsWhereItStands) {
    Tqo_Man& ann = MakeMan(20, 9001, 300, 200);
    ann.AttachEscortCart(47037);
    ann.WalkTo(600, 200);
    RunFor(ann, 400);
    Tqo_Car& cart = *ann.EscortCart;
    const int32_t x = cart.X, y = cart.Y;
    ASSERT_GT(x, 300);
    ann.WalkTo(x - 200, 200);  // back west
    EXPECT_EQ(std::make_pair(cart.FromX, cart.FromY), std::make_pair(x, y));
    RunFor(ann, 20);
    EXPECT_LE(cart.X, x);  // never a step back east
    // A leg of 3,000 pixels or more is not walked: the follower is put on its place.
    cart.TargetX = cart.X + 3100;
    cart.FromX = cart.X;
    cart.FromY = cart.Y;
    cart.Moving = 1;
    cart.Run();
    EXPECT_EQ(cart.X, cart.TargetX);
    EXPECT_FALSE(cart.Moving);
}

// ---- kinds, names and talk ------------------------------------------------------------------

TEST_F(FollowersTest, KindsGiveClassSpriteAndName) {
    const struct {
        int32_t kind, cls, sprite;
        const char* name;
    } cases[] = {
        {47037, 1, 42101, "到大理的镖车"},       {47072, 2, 42102, "到华山山脚的镖车大队"},
        {47085, 0, 42101, "从西夏到大理的贵重镖车大队"}, {47115, 1, 42101, "到华山的镖车"},
        {47161, 2, 42102, "到京城的镖车大队"},   {47160, 0, 42101, "从衡山到华山的贵重镖车大队"},
        {51501, 5, 10398, "官绅"},               {51283, 6, 10398, "有钱官绅"},
        {43010, 7, 10058, ""},
    };
    for (const auto& c : cases) {
        Tqo_Car car(nullptr);
        car.SetKind(c.kind);
        EXPECT_EQ(car.Class, c.cls) << c.kind;
        EXPECT_EQ(car.Sprite, c.sprite) << c.kind;
        EXPECT_EQ(car.Name, ByteString(c.name)) << c.kind;
    }
    EXPECT_TRUE(Tqo_Car::IsValuableEscortKind(47161));
    EXPECT_TRUE(Tqo_Car::IsValuableEscortKind(51051));
    EXPECT_FALSE(Tqo_Car::IsValuableEscortKind(47037));
}

// On the tile maps (numbers up to 8,999) the escort carts are drawn with the cart sprite
// routine, the composer's three-quarter, always dithered drawing: a 4 x 4 frame leaves a
// checkerboard of its 3 x 3 kept pixels. The convoy takes turns with the plain
// three-quarter sprite (all 9 pixels) in odd seconds; on a map above 8,999 none is drawn.
TEST_F(FollowersTest, EscortCartsAreDrawnDitheredAtThreeQuarterSize) {
    test::TempDir dir;
    ScopedGlobal<std::string> data{DataRoot(), dir.path().string() + "/"};
    ScopedLogSink quiet{[](LogLevel, std::string_view) {}};
    for (const char* folder : {"role", "dat", "pic"}) platform::CreateDirs(dir.path() / folder);
    const std::pair<const char*, const char*> palettes[] = {
        {"girl.pal", "G1MA01"}, {"boy01.pal", "M1MA01"}, {"boy02.pal", "M2MA01"}};
    for (const auto& [file, name] : palettes)
        ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "role" / file, test::SimplePaletteRecord(name, 0x4000)));
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "dat" / "item3.dat", "x"));
    std::vector<test::SpriteFrameSpec> frames;
    for (int d = 0; d < 8; ++d) frames.push_back(test::SolidFrame(0, 0, 4, 4, 5));
    const std::string entry = test::SpriteEntry(test::RampPalette(0x2000), frames);
    ASSERT_TRUE(test::WriteArchive(dir.path() / "role" / "NPC.mrg", {{"role\\42101s.cp", entry}}));
    Tmainrole composer;
    ScopedGlobal<Tmainrole*> composerHere{MainRole(), &composer};

    scene.mode = 0;
    Tqo_Man& own = MakeOwn(1, 5001, 300, 300);
    enum Look { kNone, kDithered, kPlain };
    const struct {
        int32_t kind;  // 47037 an escort cart (class 1), 47085 a convoy (class 0); both sprite 42101
        uint16_t map;
        uint32_t tick;
        Look look;
    } cases[] = {
        {47037, 5001, 500000, kDithered}, {47037, 5001, 501000, kDithered}, {47085, 5001, 500000, kDithered},
        {47085, 5001, 501000, kPlain},    {47037, 9001, 500000, kNone},
    };
    for (const auto& c : cases) {
        scene.mapId = c.map;
        At(c.tick);
        own.AttachEscortCart(c.kind);
        ASSERT_NE(own.EscortCart, nullptr);
        Tqo_Car& cart = *own.EscortCart;
        cart.X = 200;
        cart.Y = 200;
        Tqo_PlainPic target;
        target.SetSize(400, 400);
        std::fill(target.Pixels(), target.Pixels() + 400 * 400, uint16_t{0});
        cart.Draw(0, 0, target);
        // Drawn pixels, and drawn pixels whose right neighbour is drawn too.
        int32_t drawn = 0, adjacent = 0;
        for (int32_t y = 0; y < 400; ++y)
            for (int32_t x = 0; x < 400; ++x) {
                if (target.PixelAt(x, y) == 0) continue;
                ++drawn;
                adjacent += x + 1 < 400 && target.PixelAt(x + 1, y) != 0;
            }
        const std::string what = std::to_string(c.kind) + " at " + std::to_string(c.tick) + " on " + std::to_string(c.map);
        if (c.look == kNone) {
            EXPECT_EQ(drawn, 0) << what;
        } else if (c.look == kPlain) {
            EXPECT_EQ(std::pair(drawn, adjacent), std::pair(9, 6)) << what;
        } else {
            EXPECT_TRUE(drawn == 4 || drawn == 5) << what << ": " << drawn;
            EXPECT_EQ(adjacent, 0) << what;
        }
    }
}

TEST_F(FollowersTest, PassengersAndBodyguardsSayTheirLines) {
    Tqo_Man& own = MakeOwn(1, 9001, 100, 100);
    PlayerManager()->IndexOrAdd(20);
    Tqo_Man& ann = MakeMan(20, 9001, 300, 200);
    ann.SetName("Ann");
    ann.AttachEscortCart(51501);
    EXPECT_EQ(ann.EscortCart->ChooseLine(3, 0, 0, 0, 0), ByteString("我来自扬州"));
    EXPECT_EQ(ann.EscortCart->ChooseLine(0, 0, 0, 0, 0), ByteString("我正要去华山山脚"));
    EXPECT_EQ(ann.EscortCart->ChooseLine(8, 0, 0, 0, 0), ByteString());
    // Another character's bodyguard names its owner on rolls 7 and 8; the own one never.
    ann.AttachBodyguard(43001, "G");
    EXPECT_EQ(ann.Bodyguard->ChooseLine(7, 0, 0, 0, 0), ByteString("我是Ann的保镖"));
    own.AttachBodyguard(43001, "G");
    for (int32_t r = 0; r <= 8; ++r) EXPECT_EQ(own.Bodyguard->ChooseLine(r, 0, 0, 0, 0).find("保镖"), ByteString::npos) << r;
    // Festivals by the calendar: the fifteenth of the first month.
    scene.calendar.month = 0;
    scene.calendar.day = 15;
    EXPECT_EQ(ann.Bodyguard->ChooseLine(3, 0, 0, 0, 0), ByteString("我得快去买灯笼、吃元宵、猜灯谜，过个好元宵节了"));
    // An own passenger without the escorted item says nothing on rolls 0 to 2.
    own.AttachEscortCart(51019);
    EXPECT_EQ(own.EscortCart->ChooseLine(1, 0, 0, 0, 0), ByteString());
}

TEST_F(FollowersTest, AClickedBodyguardDrawsFromTheGameSourceWithoutReseeding) {
    Tqo_Man& ann = MakeMan(20, 9001, 300, 200);
    ann.AttachBodyguard(43001, "G");
    RandomSource expected = Random();
    ann.Bodyguard->Chatter();
    for (int32_t n : {9, 4, 3, 5, 4}) expected.Next(n);
    EXPECT_EQ(Random().SeedValue(), expected.SeedValue());
    EXPECT_TRUE(ann.Bodyguard->Speaking || ann.Bodyguard->SpeechText.empty());
}

TEST_F(FollowersTest, TheOwnBodyguardsDoubleClickOpensTheMercenaryAndAsksItsAttributesOnlyWithOne) {
    Tqo_Man& own = MakeOwn(1, 9001, 100, 100);
    own.AttachBodyguard(43001, "LongBodyguardName");
    own.Bodyguard->OpenMercenaryWindow();
    EXPECT_EQ(log.notes, std::vector<ByteString>{"目前无佣兵跟随,无法使用此指令"});
    EXPECT_TRUE(pets.shown.empty());
    EXPECT_TRUE(capture.Normal().empty());
    // A mercenary item in the bag is not a hired mercenary: the active place decides.
    role.Bag(3).Places[0].ItemId = 43001;
    role.Bag(3).Places[0].Durability = 1;
    role.Bag(3).Length = 1;
    own.Bodyguard->OpenMercenaryWindow();
    EXPECT_TRUE(pets.shown.empty());
    RoleCompanions& places = OwnCompanions();
    const RoleCompanions saved = places;
    places.Mercenaries[2] = TRoleMercenary{"LongMercenaryName", 43002, 0, 12, 0, 0, 3400, 150, 200, 2, 1};
    places.ActiveMercenary = 2;
    own.Bodyguard->OpenMercenaryWindow();
    places = saved;
    ASSERT_EQ(pets.shown.size(), 1u);
    const PetService::MercenaryRecord& shown = pets.shown[0];
    EXPECT_EQ(shown.Name, ByteString("LongMercen"));
    EXPECT_EQ((std::array<int32_t, 6>{shown.Id, shown.Level, shown.Experience, shown.Qi, shown.MaxQi, shown.ActionMode}),
              (std::array<int32_t, 6>{43002, 12, 3400, 150, 200, 2}));
    // The window asks for the mercenary's attributes (151/26) once.
    EXPECT_EQ(capture.Normal(), std::vector<ByteString>{ByteString("\x97\x1a", 2)});
}

// ---- the horse ------------------------------------------------------------------------------

TEST_F(FollowersTest, ALedHorseFollowsJumpsFarLegsAndStepsEvenPoints) {
    Tqo_Man& ann = MakeMan(20, 9001, 1000, 1000);
    ann.MountHorse(1);
    EXPECT_EQ(ann.Horse->Name, ByteString("流云马"));
    EXPECT_EQ(ann.Horse->MaxStamina, 800);
    ann.WalkTo(4500, 1000);  // 3,500 east: the horse is at its place at once
    RunFor(ann, 20);         // the rider jumps; its company waits for the next frame
    RunFor(ann, 20);
    EXPECT_EQ(std::make_pair(ann.Horse->X, ann.Horse->Y), Snapped(4500 - 34, 1000));
    // 100 px at effective speed 180 (v = 200): the leg takes 1,000 ms.
    Tqo_Horse& horse = *ann.Horse;
    ann.SetSpeed(14);  // step time 176 ... set exactly below
    ann.StepTime = 180;
    horse.X = horse.FromX = 0;
    horse.Y = horse.FromY = 0;
    horse.TargetX = 100;
    horse.TargetY = 0;
    horse.MoveStart = now;
    horse.Motion = 1;
    At(now + 500);
    horse.Run();
    EXPECT_EQ(horse.X, 50);
    At(now + 480);
    horse.Run();
    EXPECT_LT(horse.X, 100);
    EXPECT_EQ((horse.X + horse.Y) % 2, 0);
    At(now + 20);
    horse.Run();
    EXPECT_EQ(horse.X, 100);
    EXPECT_EQ(horse.Motion, 0);
}

TEST_F(FollowersTest, ACalledHorseAsksToBeMountedOnceAndARiderDismountsWithOneRequest) {
    Tqo_Man& own = MakeOwn(1, 9001, 200, 200);
    own.MountHorse(2);
    Tqo_Horse& horse = *own.Horse;
    horse.X = horse.FromX = 100;
    horse.Y = horse.FromY = 200;
    horse.ToggleRiding();
    EXPECT_EQ(horse.Motion, 2);
    RunFor(own, 3000);
    EXPECT_EQ(std::make_pair(horse.X, horse.Y), std::make_pair(200, 200));
    EXPECT_EQ(capture.Normal(), std::vector<ByteString>{ByteString("\x9f\x02\x01", 3)});
    capture.Clear();
    own.StartRiding();
    EXPECT_EQ(horse.Motion, 3);
    horse.ToggleRiding();
    EXPECT_EQ(capture.Normal(), std::vector<ByteString>{ByteString("\x9f\x02\x02", 3)});
    // A rider in a team, or with a valuable escort, is refused and the horse stays.
    own.Riding = 0;
    horse.Motion = 0;
    own.Group = std::make_shared<Tqo_Group>();
    horse.ToggleRiding();
    own.Group.reset();
    own.AttachEscortCart(47085);
    horse.ToggleRiding();
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"组队不可骑马", "保贵重镖无法骑马"}));
    EXPECT_EQ(horse.Motion, 0);
}

TEST(HorseLabel, TimeAndStaminaBars) {
    EXPECT_EQ(Tqo_Horse::TimeBarLength(5, 0), 50);
    EXPECT_EQ(Tqo_Horse::TimeBarLength(1, 34560 / 2), 25);
    uint16_t colour = 0;
    EXPECT_EQ(Tqo_Horse::StaminaBar(600, 1600, colour), 18);
    EXPECT_EQ(colour, 0xFFE0);
    EXPECT_EQ(Tqo_Horse::StaminaBar(500, 1600, colour), 15);
    EXPECT_EQ(colour, 0xF800);
    EXPECT_EQ(Tqo_Horse::StaminaBar(1600, 1600, colour), 50);
    EXPECT_EQ(colour, 0x07E0);
}

// ---- the pet ---------------------------------------------------------------------------------

TEST_F(FollowersTest, APetJumpsFarRightButWalksFarLeft) {
    scene.mode = 2;  // no free-cell search: the walks go exactly where they are sent
    Tqo_Man& ann = MakeMan(20, 9001, 3100, 500);
    ann.AttachPet(52003, "Q");
    Tzv_Pet& pet = *ann.Pet;
    pet.WalkTo(pet.X + 3000, 500);
    pet.Update();
    EXPECT_EQ(pet.X, 6100);
    pet.WalkTo(pet.X - 3000, 500);
    At(now + 20);
    pet.Update();
    EXPECT_GT(pet.X, 3100);
    EXPECT_TRUE(pet.Moving);
}

TEST_F(FollowersTest, TheOwnPetGrowsHungryAndTired) {
    Tqo_Man& own = MakeOwn(1, 9001, 100, 100);
    role.ActivePet = 1;
    TRolePet& rec = role.PetPlaces[1];
    rec.Kind = 52003;
    rec.Mood = 60;
    rec.Tameness = 9;
    own.AttachPet(52003, "Bao");
    Tzv_Pet& pet = *own.Pet;
    const struct {
        uint8_t satiety, fatigue;
        uint8_t satietyAfter, mood;
        std::vector<ByteString> notes;
        std::vector<std::pair<ByteString, uint8_t>> chat;
    } cases[] = {
        {40, 0, 38, 60, {}, {{"<Q宝讯息>Bao肚子饿了......", 14}}},
        {1, 0, 0, 59, {"Bao需要喂食......"}, {{"<Q宝讯息>Bao饿到快生病了!", 10}}},
        {90, 180, 88, 60, {"宠物需要休息........  宠物需要休息........"}, {{"<Q宝讯息>Bao宠物看起来很累的样子", 14}}},
        {90, 200, 88, 60, {}, {{"<Q宝讯息>Bao宠物累到快要生病!", 10}}},
    };
    for (const auto& c : cases) {
        rec.Satiety = c.satiety;
        rec.Fatigue = c.fatigue;
        rec.Mood = 60;
        rec.Tameness = 9;
        log.notes.clear();
        log.chat.clear();
        pet.HungerTick = now;
        At(now + 120001);
        pet.HungerStep();
        EXPECT_EQ(rec.Satiety, c.satietyAfter) << int(c.satiety);
        EXPECT_EQ(rec.Mood, c.mood) << int(c.satiety);
        EXPECT_EQ(rec.Tameness, c.mood == 59 ? 8 : 9) << int(c.satiety);
        EXPECT_EQ(log.notes, c.notes) << int(c.satiety);
        EXPECT_EQ(log.chat, c.chat) << int(c.satiety);
    }
    // Before the interval nothing drops.
    rec.Satiety = 40;
    pet.HungerStep();
    EXPECT_EQ(rec.Satiety, 40);
}

TEST(PetOuting, PracticeLengthAndGrowthTiers) {
    EXPECT_EQ(Tzv_Pet::PracticeSeconds(40, 10) * 1000 + 2000, 52000);
    EXPECT_EQ(Tzv_Pet::PracticeSeconds(1, 1) * 1000 + 2000, 280000);
    EXPECT_EQ(Tzv_Pet::PracticeSeconds(250, 250), 10);
    EXPECT_EQ(Tzv_Pet::GrowthTier(85000), 3);
    EXPECT_EQ(Tzv_Pet::GrowthTier(120000), 2);
    EXPECT_EQ(Tzv_Pet::GrowthTier(9999), 0);
}

// The two night-shining pet sprites light the frame's light picture with the glow of the
// own pet's growth tier (its second picture on odd frames), 20 pixels above their point on
// the tile map, only in the night hours; another sprite or a pet growing in the first
// tier's range below 10,000 gives none.
TEST_F(FollowersTest, TheNightShiningPetsGlowByTheOwnPetsGrowthAtNight) {
    Tqo_PlainPic light;
    light.SetSize(800, 600);
    ScopedGlobal<Tqo_PlainPic*> useLight(LightPic(), &light);
    for (int32_t tier = 0; tier < 4; ++tier)
        for (int32_t f = 0; f < 2; ++f) {
            uint16_t* p = MaskPictures()[static_cast<size_t>(tier)][static_cast<size_t>(f)].SetSize(4, 4);
            std::fill(p, p + 16, static_cast<uint16_t>(0x100 * (tier + 1) + f));
        }
    scene.mapId = 9001;
    Tqo_Man& own = MakeOwn(1, 9001, 300, 300);
    own.AttachPet(52003, "Bao");
    Tzv_Pet& pet = *own.Pet;
    pet.X = 300;
    pet.Y = 300;
    role.ActivePet = 1;
    const struct {
        int32_t sprite, growth, hour;
        uint8_t frame;
        uint16_t glow;  // at the glow point (300, 280): the picture's value doubled
    } cases[] = {
        {20507, 100000, 0, 0, 0x400},  // tier 2, first picture
        {20508, 50000, 11, 1, 0x802},  // tier 4, second picture on an odd frame
        {20507, 20000, 10, 0, 0x200},  // tier 1
        {20507, 100000, 5, 0, 0},       // daytime
        {20507, 5000, 0, 0, 0},         // tier 0
        {20509, 100000, 0, 0, 0},       // another sprite
    };
    for (const auto& c : cases) {
        std::fill(light.Pixels(), light.Pixels() + 800 * 600, uint16_t{0});
        pet.Sprite = c.sprite;
        pet.Frame = c.frame;
        pet.FrameTime = 0;
        role.PetPlaces[1].Growth = c.growth;
        scene.calendar.doubleHour = c.hour;
        Tqo_PlainPic target;
        target.SetSize(800, 600);
        pet.Draw(0, 0, target);
        EXPECT_EQ(light.PixelAt(300, 280), c.glow) << c.sprite << " " << c.growth << " " << c.hour;
        EXPECT_EQ(light.PixelAt(300, 290), 0) << "the 4 x 4 glow is centred on the point";
    }
    FreeMaskPictures();
}

// A pet out on an errand roams one step ahead (40 pixels to the east here, two tile cells)
// over the camera's window of cells: a free line walks; a blocked target sends it out of
// sight and it still steps when the line got past its own cell; around an obstacle it
// steps on only when some way leads to the target; near the window's edge it goes out of
// sight at once.
TEST_F(FollowersTest, ARoamingPetStepsAsItsLineAndItsWayAllow) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> blocked;  // tile cells
        int32_t x;                                         // the pet's place (y 100: cell row 6)
        bool walks, away;
    };
    // From cell (6, 6) to (8, 6); (7, 6) lies between.
    std::vector<std::pair<int32_t, int32_t>> enclosed;
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0) enclosed.push_back({6 + dx, 6 + dy});
    const Case cases[] = {
        {"free line", {}, 100, true, false},
        {"blocked target, line past the pet's cell", {{8, 6}}, 100, true, true},
        {"blocked between, a way around", {{7, 6}}, 100, true, false},
        {"blocked between, no way", enclosed, 100, false, false},
        {"blocked between and at the target", {{7, 6}, {8, 6}}, 100, false, true},
        {"near the window's edge", {}, 40, false, true},
    };
    scene.mode = 0;
    scene.mapId = 9001;
    for (const Case& c : cases) {
        scene.blocked.clear();
        for (const auto& b : c.blocked) scene.blocked.insert({b.first, b.second});
        Tqo_Man& own = MakeOwn(1, 9001, 300, 300);
        own.AttachPet(52003, "Bao");
        Tzv_Pet& pet = *own.Pet;
        pet.X = c.x;
        pet.Y = 100;
        pet.Direction = 6;
        pet.OnErrand = 1;
        pet.Away = 0;
        pet.Moving = 0;
        pet.Update();
        EXPECT_EQ(pet.Moving == 1, c.walks) << c.what;
        EXPECT_EQ(pet.Away, c.away ? 1 : 0) << c.what;
    }
}

TEST_F(FollowersTest, AnOwnPetBackFromPlayAsksAboutTheOutingEveryThreeSeconds) {
    Tqo_Man& own = MakeOwn(1, 9001, 100, 100);
    own.AttachPet(52003, "Bao");
    Tzv_Pet& pet = *own.Pet;
    pet.OnErrand = 1;
    pet.PlayStarted = 1;
    pet.Playing = 1;
    pet.ErrandStart = now;
    Tqo_PlainPic target;
    std::vector<size_t> sent;
    // Playing lasts 22,000 ms; then the request goes out every 3 s until the outing ends.
    for (uint32_t t : {21000u, 22100u, 24000u, 25200u, 26000u, 28900u, 29100u}) {
        At(pet.ErrandStart + t);
        pet.Draw(0, 0, target);
        sent.push_back(capture.Normal().size());
    }
    EXPECT_EQ(sent, (std::vector<size_t>{0, 0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(capture.Normal().at(0), ByteString("\x97\x22", 2));
}

}  // namespace
}  // namespace qc::test
