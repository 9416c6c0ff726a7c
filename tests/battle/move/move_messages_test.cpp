// The server's movement messages 211 and 212 (footprints, path, facing, destination, a
// jump only with exactly 7 bytes, a cut message dropped whole with one log line), 198,
// and 213 (speeds and move ranges by kind and NPC kind; the stopwatches restarted in
// place, never a second pair).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "base/diag.h"
#include "battle/battle_fixture.h"
#include "battle/equipment_changes.h"
#include "battle/rules/battle_grid.h"
#include "core/hero_roles.h"
#include "engine/archive/data_root.h"
#include "engine/picture/mem8bit.h"
#include "kungfu/vy_kfmanager.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

ByteString MoveMsg(int32_t id, int row, int column, int extra = -1, int extra2 = -1) {
    ByteString s;
    BattlePut(s, static_cast<uint32_t>(id), 4);
    s.push_back(static_cast<char>(row));
    s.push_back(static_cast<char>(column));
    if (extra >= 0) s.push_back(static_cast<char>(extra));
    if (extra2 >= 0) s.push_back(static_cast<char>(extra2));
    return s;
}

class BattleMoveMessages : public BattleFixture {
protected:
    TJq_Fight& Ground(uint8_t kind = 4) {
        TJq_Fight& f = Enter(kind, 7);
        f.MapHeight = 600;
        f.MapWidth = 3000;
        LayoutFightGrid(f);
        for (int32_t y = 0; y <= 30; ++y)
            for (int32_t x = 0; x <= 30; ++x) f.Flags(x, y) = CellFlagWord{1, 0, 0, 1};
        f.ActiveSlots = 2;
        f.Side1Count = 2;
        f.MaxCamp = 2;
        f.MouseX = 400, f.MouseY = 300;
        // The view has taken up the local fighter already: these cases draw no frame, which
        // would bring the cells' screen points to a moved view.
        f.ViewState = 2;
        Human& own = f.S1(0);
        own.Present = 1, own.FighterId = own.CharId = kOwnId, own.Camp = 1, own.CellX = 2, own.CellY = 2;
        PlaceFighterOnCell(f, own);
        return f;
    }
    Human& Fighter(TJq_Fight& f, uint8_t side, int32_t slot, int32_t id, uint8_t row, uint8_t column) {
        Human& h = f.Side(side, slot);
        h.Present = 1, h.FighterId = id, h.Camp = 2, h.CellY = row, h.CellX = column, h.MoveRange = 6;
        h.Arrived = 1, h.Gauge = 30, h.Facing = 0;
        PlaceFighterOnCell(f, h);
        h.RestX = h.PixelX, h.RestY = h.PixelY;
        AddFighterFootprint(f, 1, row, column, 2, 0);
        return h;
    }
};

TEST_F(BattleMoveMessages, Side1MoveAppliesFootprintPathFacingAndDestination) {
    TJq_Fight& f = Ground();
    Human& h = Fighter(f, 1, 1, 555, 10, 10);
    Send(211, MoveMsg(555, 10, 13));
    EXPECT_EQ(h.CellY, 10);
    EXPECT_EQ(h.CellX, 13);
    EXPECT_EQ(h.Gauge, 0);
    EXPECT_EQ(h.Facing, 5);
    EXPECT_EQ(h.Arrived, 0);
    EXPECT_EQ(h.ActionState, 1);
    EXPECT_EQ(h.DestX, f.Cell(13, 10).ScreenX - 81 - f.ViewX);
    EXPECT_EQ(h.DestY, f.Cell(13, 10).ScreenY - 91 - f.ViewY);
    EXPECT_EQ(f.Occupancy(10, 10, 2), 0);
    EXPECT_EQ(f.Occupancy(13, 10, 2), 99);
    EXPECT_EQ(h.Path[0].Column, 13);
    EXPECT_EQ(h.Path[h.PathPos].Column, 10);
    EXPECT_EQ(h.JumpKind, 0);
    EXPECT_EQ(f.LocalMoved, 1);

    // Walking there over the next ticks: arrives on the cell, facing as computed.
    for (int i = 0; i < 60 && !h.Arrived; ++i) RunBattleFrame(jq_, f);
    EXPECT_EQ(h.Arrived, 1);
    EXPECT_EQ(h.PixelX, f.Cell(13, 10).ScreenX - f.ViewX - 81);
    EXPECT_EQ(h.Facing, 5);

    // The same cell again: the gauge stays, the facing is kept.
    h.Gauge = 12;
    h.Facing = 2;
    Send(211, MoveMsg(555, 10, 13));
    EXPECT_EQ(h.Gauge, 12);
    EXPECT_EQ(h.Facing, 2);
    EXPECT_EQ(f.Occupancy(13, 10, 2), 99);
}

TEST_F(BattleMoveMessages, JumpOnlyWithExactlySevenBytes) {
    TJq_Fight& f = Ground();
    Human& h = Fighter(f, 1, 1, 555, 10, 10);
    h.PathPos = 3;
    Send(211, MoveMsg(555, 10, 12, 2, 0));  // 8 bytes: no jump
    EXPECT_EQ(h.JumpKind, 0);
    EXPECT_EQ(h.JumpLength, 0);
    Send(211, MoveMsg(555, 12, 12, 1));  // 7 bytes
    EXPECT_EQ(h.JumpKind, 1);
    EXPECT_EQ(h.PathPos, 0);
    const double dx = h.DestX - h.RestX, dy = h.DestY - h.RestY;
    EXPECT_EQ(h.JumpLength, static_cast<int32_t>(std::nearbyint(std::sqrt(dx * dx + dy * dy))));
    EXPECT_GT(h.JumpLength, 0);
}

TEST_F(BattleMoveMessages, CutAndForeignMessagesChangeNothing) {
    TJq_Fight& f = Ground();
    Human& h = Fighter(f, 1, 1, 555, 10, 10);
    int dropped = 0;
    ScopedLogSink sink([&](LogLevel, std::string_view line) {
        if (line.find("battle message 211 dropped") != std::string_view::npos) ++dropped;
    });
    Send(211, MoveMsg(555, 10, 13).substr(0, 5));
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(h.CellX, 10);
    EXPECT_EQ(h.Gauge, 30);
    EXPECT_EQ(f.Occupancy(10, 10, 2), 99);
    Send(211, MoveMsg(555, 10, 251));  // beyond the grid: dropped before any change
    EXPECT_EQ(dropped, 2);
    EXPECT_EQ(f.Occupancy(10, 10, 2), 99);
    // The local fighter (slot 0) is never moved by 211.
    Send(211, MoveMsg(kOwnId, 5, 5));
    EXPECT_EQ(f.S1(0).CellX, 2);
}

TEST_F(BattleMoveMessages, Side2MoveUsesTheSlotOfTheId) {
    TJq_Fight& f = Ground();
    const int32_t id = 100000000 + 3 * 100000 + 1001;
    Human& h = Fighter(f, 2, 3, id, 8, 8);
    Send(212, MoveMsg(id, 8, 5, 2));
    EXPECT_EQ(h.CellX, 5);
    EXPECT_EQ(h.Facing, 1);  // three columns back: left and up
    EXPECT_EQ(h.JumpKind, 2);
    EXPECT_EQ(f.Side2Moved, 1);
    EXPECT_EQ(f.Occupancy(5, 8, 2), 99);
    // A wrong id in the slot changes nothing.
    Send(212, MoveMsg(id + 1, 9, 9));
    EXPECT_EQ(h.CellX, 5);
}

TEST_F(BattleMoveMessages, OwnFighterReadySetsSpeedOne) {
    TJq_Fight& f = Ground(15);
    f.S1(0).Speed = 40;
    f.S1(0).ActionState = 3;
    Send(198, ByteString());
    EXPECT_EQ(f.S1(0).Speed, 1);
    EXPECT_EQ(f.S1(0).ActionState, 0);
    f.S1(0).FighterId = 9;
    f.S1(0).Speed = 40;
    Send(198, ByteString());
    EXPECT_EQ(f.S1(0).Speed, 40);
}

ByteString SpeedMsg(std::initializer_list<std::array<int64_t, 3>> entries) {
    ByteString s;
    BattlePut(s, entries.size(), 2);
    for (const auto& e : entries) {
        BattlePut(s, static_cast<uint64_t>(e[0]), 4);
        s.push_back(static_cast<char>(e[1]));
        s.push_back(static_cast<char>(e[2]));
    }
    return s;
}

TEST_F(BattleMoveMessages, SpeedsByKindAndNpcKind) {
    struct Case {
        uint8_t kind;
        uint8_t formIndex;
        int32_t speed, range, maxLife;
    } cases[] = {{4, 0, 33, 7, 500}, {5, 1, 45, 6, 500}, {5, 0, 33, 7, 500}, {11, 0, 20, 3, 500}, {15, 0, 20, 4, 1000}, {13, 0, 33, 3, 500}};
    for (const Case& c : cases) {
        TJq_Fight& f = Ground(c.kind);
        Human& h = Fighter(f, 1, 1, 555, 10, 10);
        h.FormIndex = c.formIndex;
        h.MoveRange = 3;
        h.MaxLife = 500;
        Send(213, SpeedMsg({{555, 33, 7}}));
        EXPECT_EQ(h.Speed, c.speed) << int{c.kind};
        EXPECT_EQ(h.SavedSpeed, 33) << int{c.kind};
        EXPECT_EQ(h.MoveRange, c.range) << int{c.kind};
        EXPECT_EQ(h.MaxLife, c.maxLife) << int{c.kind};
        jq_.LeaveFightMode();
    }
    struct NpcCase {
        uint8_t kind;
        int32_t npc;
        int32_t speed, range, attack, maxLife;
    } npcs[] = {{14, 60718, 1, 7, 0, 500},  {14, 60724, 33, 7, 0, 500}, {24, 60690, 1, 7, 0, 500},
                {29, 60991, 24, 7, 0, 500}, {15, 41392, 33, 7, 0, 100000}, {13, 58066, 33, 5, 6, 500},
                {13, 58130, 33, 6, 6, 500}, {13, 58090, 33, 5, 5, 500},  {4, 58090, 33, 7, 0, 500}};
    for (const NpcCase& c : npcs) {
        TJq_Fight& f = Ground(c.kind);
        const int32_t id = 100000000 + 4 * 100000 + c.npc;
        Human& h = Fighter(f, 2, 4, id, 12, 12);
        h.MaxLife = 500;
        Send(213, SpeedMsg({{id, 33, 7}}));
        EXPECT_EQ(h.Speed, c.speed) << c.npc;
        EXPECT_EQ(h.MoveRange, c.range) << c.npc;
        EXPECT_EQ(h.AttackRange, c.attack) << c.npc;
        EXPECT_EQ(h.MaxLife, c.maxLife) << c.npc;
        jq_.LeaveFightMode();
    }
}

// The famous-sect war takes a fighter's class from the team's hero-role slots (its move
// range from the role table); the role-play duel from the hero-role table (life and move
// range from the master table). A class outside its table abandons the rest of the
// message; a fighter in neither list keeps what it had.
TEST_F(BattleMoveMessages, HeroRolesGiveTheClassesOfTheSectWarAndTheDuel) {
    struct Case {
        uint8_t kind;
        int32_t hero, duelKind;
        int32_t costume, speed, range, maxLife, classValue;
        bool nextApplied;
    } cases[] = {
        {11, 26, 0, 26, 20, 8, 500, 0, true},     // 黄药师: grade 8
        {11, 34, 0, 34, 20, 2, 500, 0, true},     // a healer: grade 2
        {11, 37, 0, 37, 20, 3, 500, 0, false},    // beyond the 36 roles
        {13, 0, 22, 22, 20, 6, 90000, 7, true},   // master row 22
        {13, 0, 24, 24, 33, 3, 500, 7, false},    // beyond the 23 rows
        {13, 0, 0, 0, 33, 3, 500, 0, true},       // not in the duel list
        {4, 26, 0, 26, 33, 7, 500, 0, true},      // the slot's class in any kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.kind} << "/" << c.hero << "/" << c.duelKind);
        Tournament() = TournamentState{};
        if (c.hero != 0) Tournament().Slots[2] = {555, c.hero};
        if (c.duelKind != 0) Tournament().Roles[5] = {555, c.duelKind, 7, 9};
        TJq_Fight& f = Ground(c.kind);
        Human& h = Fighter(f, 1, 1, 555, 10, 10);
        Human& next = Fighter(f, 1, 2, 666, 12, 12);
        f.ActiveSlots = 3;
        h.MoveRange = 3, h.MaxLife = 500;
        next.Speed = 1;
        Send(213, SpeedMsg({{555, 33, 7}, {666, 34, 7}}));
        EXPECT_EQ(h.CostumeIndex, c.costume);
        EXPECT_EQ(h.Speed, c.speed);
        EXPECT_EQ(h.MoveRange, c.range);
        EXPECT_EQ(h.MaxLife, c.maxLife);
        EXPECT_EQ(h.ClassValue, c.classValue);
        EXPECT_EQ(next.Speed != 1, c.nextApplied);
        jq_.LeaveFightMode();
    }
}

// While item 27173 is worn, the own fighter's move range from 213 is kept as the saved
// range and halved (never below 1); other fighters and a range of 1 keep theirs, and
// the take-off gives the saved range back.
TEST_F(BattleMoveMessages, TheWornSlowItemHalvesTheOwnMoveRange) {
    struct Case {
        bool worn;
        int32_t slot0;
        uint8_t range, expected, saved;
    } cases[] = {
        {false, kOwnId, 7, 7, 0}, {true, kOwnId, 7, 3, 7}, {true, kOwnId, 1, 1, 1}, {true, 555, 7, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.worn << "/" << c.slot0 << "/" << int{c.range});
        SlowItem() = SlowItemState{};
        TJq_Fight& f = Ground();
        Human& h = Fighter(f, 1, 0, c.slot0, 10, 10);
        Human& other = Fighter(f, 1, 1, 666, 12, 12);
        if (c.worn) OnEquipmentChanged(27173, 0);
        SlowItem().RememberedRange = 0;
        Send(213, SpeedMsg({{c.slot0, 33, c.range}, {666, 34, 7}}));
        EXPECT_EQ(h.MoveRange, c.expected);
        EXPECT_EQ(SlowItem().RememberedRange, c.saved);
        EXPECT_EQ(other.MoveRange, 7);
        if (c.worn && c.saved != 0) {
            OnEquipmentChanged(27173, 1);
            EXPECT_EQ(h.MoveRange, c.range);
        }
        jq_.LeaveFightMode();
    }
    SlowItem() = SlowItemState{};
}

// 213 finds its fighters with the standard look-up: while no slot is active it finds none,
// on either side.
TEST_F(BattleMoveMessages, SpeedsFindNoFighterWhileNoSlotIsActive) {
    TJq_Fight& f = Ground();
    Human& player = Fighter(f, 1, 1, 555, 10, 10);
    Human& npc = Fighter(f, 2, 3, 100300007, 12, 12);
    player.Speed = npc.Speed = 9;
    f.ActiveSlots = 0;
    Send(213, SpeedMsg({{555, 30, 5}, {100300007, 31, 6}}));
    EXPECT_EQ(player.Speed, 9);
    EXPECT_EQ(npc.Speed, 9);
    f.ActiveSlots = 2;
    Send(213, SpeedMsg({{555, 30, 5}, {100300007, 31, 6}}));
    EXPECT_EQ(player.Speed, 30);
    EXPECT_EQ(npc.Speed, 31);
}

// Under the own character's contest hold the own fighter's speed from 213 is kept on the
// own character and slot 0 acts at once, also when the own fighter stands in another
// slot; without the hold, or for another fighter, the speed is the server's.
TEST_F(BattleMoveMessages, TheContestHoldKeepsTheOwnSpeedAndActsAtOnce) {
    struct Case {
        uint8_t hold;
        int32_t slot0, slot1;
        int32_t speed0, speed1, kept;
    } cases[] = {
        {1, kOwnId, 555, 1, 34, 33},  // the own fighter in slot 0
        {0, kOwnId, 555, 33, 34, 0},  // no hold
        {1, 555, kOwnId, 1, 34, 33},  // the own one in slot 1: slot 0 (its speed 33) is held
        {2, kOwnId, 555, 33, 34, 0},  // only 1 holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.hold} << "/" << c.slot0);
        TJq_Fight& f = Ground();
        Human& first = Fighter(f, 1, 0, c.slot0, 10, 10);
        Human& second = Fighter(f, 1, 1, c.slot1, 12, 12);
        first.CharId = c.slot0;
        second.CharId = c.slot1;
        role_.ContestHold = c.hold;
        role_.KeptContestSpeed = 0;
        // Slot 0's entry comes first, so a hold met at slot 1 keeps slot 0's new speed.
        Send(213, SpeedMsg({{c.slot0, 33, 7}, {c.slot1, 34, 7}}));
        EXPECT_EQ(first.Speed, c.speed0);
        EXPECT_EQ(second.Speed, c.speed1);
        EXPECT_EQ(role_.KeptContestSpeed, c.kept);
        jq_.LeaveFightMode();
    }
    role_.ContestHold = 0;
}

// The aura picture a side-1 fighter gets from 213 is "014" of the catalogue's picture
// archives, searched KongFu2, 7, 6, 5, 4, 3, then KongFu: an archive earlier in that
// order wins whatever its number, a later one serves when the earlier ones lack the name,
// and with none holding it (or no catalogue) the fighter has no picture to draw.
TEST_F(BattleMoveMessages, TheAuraPictureComesFromTheCataloguesArchivesInTheirOrder) {
    TempDir dir;
    SetDataRoots(dir.path(), dir.path());
    ScopedGlobal<std::string> root{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    std::filesystem::create_directories(dir.path() / "pic");
    // A picture `width` wide of two 150-pixel frames.
    auto aura = [](int32_t width) {
        const std::vector<uint8_t> idx(static_cast<size_t>(width * 300), 1);
        return RlePictureEntry(width, 300, {0x0000, 0x0841}, PackRleRows(width, 300, idx));
    };
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int32_t>> archives;  // archives holding "014", by width
        int32_t width;                                            // 0: no picture
    } cases[] = {
        {"KongFu3 before KongFu", {{"KongFu.mrg", 150}, {"KongFu3.mrg", 151}}, 151},
        {"KongFu7 before KongFu6", {{"KongFu6.mrg", 152}, {"KongFu7.mrg", 153}}, 153},
        {"only KongFu", {{"KongFu.mrg", 154}}, 154},
        {"none holds it", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.path() / "pic");
        std::filesystem::create_directories(dir.path() / "pic");
        // Every archive exists and holds another entry; the case's archives hold "014" too.
        for (const char* name : {"KongFu.mrg", "KongFu2.mrg", "KongFu3.mrg", "KongFu4.mrg", "KongFu5.mrg", "KongFu6.mrg",
                                 "KongFu7.mrg", "KongFu8.mrg", "KongFu9.mrg"}) {
            std::vector<ArchiveEntry> entries{{"015", aura(149)}};
            for (const auto& a : c.archives)
                if (std::string(a.first) == name) entries.push_back({"014", aura(a.second)});
            ASSERT_TRUE(WriteArchive(dir.path() / "pic" / name, entries));
        }
        TVy_KFManager kf;
        kf.OpenArchives(false, nullptr);
        ScopedGlobal<TVy_KFManager*> kfGlobal{KFManager(), &kf};
        TJq_Fight& f = Ground();
        Human& h = Fighter(f, 1, 1, 555, 10, 10);
        Send(213, SpeedMsg({{555, 30, 5}}));
        ASSERT_NE(h.AuraPicture, nullptr);
        if (c.width == 0) {
            EXPECT_EQ(h.AuraPicture->Picture, nullptr);
        } else {
            ASSERT_NE(h.AuraPicture->Picture, nullptr);
            EXPECT_EQ(h.AuraPicture->Picture->Width(), c.width);
            EXPECT_EQ(h.AuraPicture->Picture->Height(), 300);
        }
        jq_.LeaveFightMode();
    }
    // Without the catalogue there is no picture either.
    ScopedGlobal<TVy_KFManager*> noCatalogue{KFManager(), nullptr};
    TJq_Fight& f = Ground();
    Human& h = Fighter(f, 1, 1, 555, 10, 10);
    Send(213, SpeedMsg({{555, 30, 5}}));
    ASSERT_NE(h.AuraPicture, nullptr);
    EXPECT_EQ(h.AuraPicture->Picture, nullptr);
}

TEST_F(BattleMoveMessages, RepeatedSpeedsRestartTheSameStopwatches) {
    TJq_Fight& f = Ground();
    Human& h = Fighter(f, 1, 1, 555, 10, 10);
    Send(213, SpeedMsg({{555, 30, 5}, {kOwnId, 31, 6}}));
    ASSERT_NE(h.StatusClock, nullptr);
    ASSERT_NE(h.AuraPicture, nullptr);
    KTime* clock = h.StatusClock;
    KTime* aura = h.AuraTimer;
    TKImage* picture = h.AuraPicture;
    EXPECT_EQ(clock->Count, 5);
    EXPECT_EQ(clock->Armed, 0);  // the lap was marked at once
    EXPECT_EQ(picture->Name, "014");
    picture->Counters = {1, 2, 3, 4};
    clock->Count = 0;
    Send(213, SpeedMsg({{555, 30, 5}}));
    EXPECT_EQ(h.StatusClock, clock);
    EXPECT_EQ(h.AuraTimer, aura);
    EXPECT_EQ(h.AuraPicture, picture);
    EXPECT_EQ(clock->Count, 5);
    EXPECT_EQ(picture->Counters, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(f.S1(0).Speed, 31);
    // A count beyond the payload: the entries there are abandoned, what came first stays.
    ByteString cut = SpeedMsg({{555, 44, 5}});
    cut[0] = 9;
    Send(213, cut);
    EXPECT_EQ(h.Speed, 44);
}

}  // namespace
}  // namespace qc::test
