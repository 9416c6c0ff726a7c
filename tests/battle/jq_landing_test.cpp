// Random landing: the landing points of each type on the two groups of maps with the
// order of the draws, the grid of 48, the entries' jump (8) and action request (48)
// written by hand, the war tokens that turn the attacker's entry into the war-entry
// question and the way that question chose, and the mercenary's new AI kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/random.h"
#include "battle/join_fixture.h"
#include "battle/jq_landing.h"
#include "core/event_rule_links.h"
#include "core/siege_entry_link.h"
#include "core/services/scene_service.h"
#include "world/qo_role.h"
#include "support/sender_session.h"

namespace qc::test {
namespace {

class Landing : public JoinFixture {
protected:
    // The scene service as far as the entries reach it: how often they stopped its
    // headquarters owner check.
    struct SkipCounter final : SceneService {
        void Run() override {}
        void Draw(platform::Surface&) override {}
        void SkipHqOwnerCheck() override { ++skips; }
        int skips = 0;
    };
    Landing() { context_.scene.Set(&scene_); }
    ~Landing() override { context_.scene.Set(nullptr); }
    SkipCounter scene_;
    // The jumps go through the session's scene jump.
    SenderSession session_;
    // A copy of the random source as it stands: the draws the code under test will make.
    RandomSource Expect() { return RandomSource(Random().SeedValue()); }
    static int32_t Grid48(int32_t v) { return v / 20 * 48; }
    // The jump request and the action request, the sequence numbers taken from the bytes.
    void ExpectEntry(int32_t map, int32_t x, int32_t y, std::vector<int> options, int32_t mapValue, int32_t draw,
                     int32_t way = 0) {
        const std::vector<std::string> sent = Sent();
        ASSERT_EQ(sent.size(), 2u);
        const std::string& jump = sent[0];
        ASSERT_GE(jump.size(), 13u);
        const int64_t s1 = static_cast<uint8_t>(jump[1]) | static_cast<uint8_t>(jump[2]) << 8;
        const std::string want8 = JB({8}) + JI(s1) + JW(map) + JW(x) + JW(y) + JB({7}) + JCheck("SceneJumpRequest", x + y + s1);
        EXPECT_EQ(jump.substr(0, want8.size()), want8);
        EXPECT_TRUE(jump.size() == want8.size() || jump.substr(want8.size()) == JB({1}));
        const std::string& act = sent[1];
        ASSERT_EQ(act.size(), 1u + 4 + 6 + 4 + 4 + 2 + 2 + 4 + 1);
        const int64_t s2 = static_cast<uint8_t>(act[23]) | static_cast<uint8_t>(act[24]) << 8;
        std::string want48 = JB({48}) + JI(0);
        for (int o : options) want48 += JB({o});
        want48 += JI(mapValue) + JI(draw) + JW(0) + JW(way) + JI(s2) +
                  JCheck("ActionRequest", options[0] - options[1] + 2 * options[3] + s2);
        EXPECT_EQ(act, want48);
    }
};

TEST_F(Landing, PointsOfTheFirstWarMaps) {
    for (const uint8_t type : {0, 1, 2}) {
        RandomSource r = Expect();
        const int32_t base[] = {700, 1200, 150}, span[] = {500, 550, 550};
        const int32_t ex = base[type] + r.Next(span[type]);
        const int32_t ey = r.Next(80) + (ex - 150) / 3 + 1185;
        int32_t x = 0, y = 77;
        GetRandomLanding(9606, type, x, y);
        EXPECT_EQ(x, Grid48(ex)) << int(type);
        EXPECT_EQ(y, Grid48(ey)) << int(type);
    }
}

TEST_F(Landing, PointsOfTheOtherMaps) {
    {
        RandomSource r = Expect();
        const int32_t ex = 700 + r.Next(500);
        int32_t x = 0, y = 45;  // type 0 keeps the caller's row: 45 lands on 96
        GetRandomLanding(9610, 0, x, y);
        EXPECT_EQ(x, Grid48(ex));
        EXPECT_EQ(y, 96);
    }
    {
        RandomSource r = Expect();
        const int32_t ex = 3800 + r.Next(350);
        const int32_t ey = 1250 + r.Next(80);
        int32_t x = 0, y = 0;
        GetRandomLanding(6111, 1, x, y);
        EXPECT_EQ(x, Grid48(ex));
        EXPECT_EQ(y, Grid48(ey));
    }
    {
        RandomSource r = Expect();
        const int32_t ex = 90 + r.Next(350);
        const int32_t ey = r.Next(80) + (ex - 150) / 3 + 2700;  // truncated toward zero
        int32_t x = 0, y = 0;
        GetRandomLanding(9612, 2, x, y);
        EXPECT_EQ(x, Grid48(ex));
        EXPECT_EQ(y, Grid48(ey));
    }
}

TEST_F(Landing, PointsLieOnAGridOf48) {
    for (const auto& [in, out] : {std::pair{0, 0}, std::pair{19, 0}, std::pair{20, 48}, std::pair{39, 48}, std::pair{40, 96}}) {
        int32_t x = 0, y = in;
        GetRandomLanding(9610, 0, x, y);
        EXPECT_EQ(y, out) << in;
        EXPECT_EQ(x % 48, 0);
    }
}

TEST_F(Landing, WarEntriesJumpAndAskForTheirAction) {
    struct Case {
        HqWarEntry entry;
        uint8_t type;
        std::vector<int> options;
    };
    const Case cases[] = {
        {HqWarEntry::Attacker, 2, {1, 2, 1, 5, 0, 5}},
        {HqWarEntry::Region1, 1, {1, 1, 1, 5, 0, 5}},
        {HqWarEntry::Region0, 0, {1, 1, 1, 5, 0, 6}},
    };
    for (const Case& c : cases) {
        RandomSource r = Expect();
        const int32_t base[] = {700, 1200, 150}, span[] = {500, 550, 550};
        const int32_t ex = base[c.type] + r.Next(span[c.type]);
        const int32_t ey = r.Next(80) + (ex - 150) / 3 + 1185;
        const int32_t draw = r.Next(65535);
        EnterHqWar(9606, c.entry);
        ExpectEntry(9606, Grid48(ex), Grid48(ey), c.options, 9606, draw);
    }
    // A target outside the war maps: nothing.
    EnterHqWar(9600, HqWarEntry::Region1);
    EnterHqWar(9614, HqWarEntry::Attacker);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Landing, AWarTokenAsksTheWayIn) {
    struct Asked : EventRuleLinks {
        std::vector<std::vector<int32_t>> calls;
        void OpenSiegeEntryQuery(int32_t map, uint8_t kind, uint8_t lines) override { calls.push_back({map, kind, lines}); }
    } asked;
    ScopedLinks<EventRuleLinks> scope(EventRuleSlot(), asked);
    // Worn counts as carried: one token, the other, or both.
    struct Case {
        int32_t a, b;
        std::vector<int32_t> want;
    };
    for (const Case& c : {Case{48038, 0, {9606, 12, 2}}, Case{0, 48039, {9606, 13, 2}}, Case{48038, 48039, {9606, 11, 3}}}) {
        asked.calls.clear();
        role_.EquipSlots[1].ItemId = static_cast<int16_t>(c.a);
        role_.EquipSlots[2].ItemId = static_cast<int16_t>(c.b);
        EnterHqWar(9606, HqWarEntry::Attacker);
        EXPECT_TRUE(Sent().empty()) << c.a << " " << c.b;
        EXPECT_EQ(asked.calls, std::vector<std::vector<int32_t>>{c.want}) << c.a << " " << c.b;
        // The other entries go on.
        EnterHqWar(9606, HqWarEntry::Region0);
        EXPECT_EQ(Sent().size(), 2u) << c.a << " " << c.b;
    }
}

TEST_F(Landing, TheChosenWayEntersAsAnAttacker) {
    // The way goes in the last 16-bit value (0 directly, 1 siege ram, 2 crossbow cart).
    InstallSiegeEntryLink();
    for (const uint8_t choice : {1, 2, 3}) {
        RandomSource r = Expect();
        const int32_t ex = 90 + r.Next(350);
        const int32_t ey = r.Next(80) + (ex - 150) / 3 + 2700;
        const int32_t draw = r.Next(65535);
        scene_.skips = 0;
        SiegeEntrySlot().Get().EnterWithChoice(9610, choice);
        ExpectEntry(9610, Grid48(ex), Grid48(ey), {1, 2, 1, 5, 0, 5}, 9610, draw, choice - 1);
        EXPECT_EQ(scene_.skips, 1);
    }
    // The guard's choices are the three entries, the summit battle's its two.
    struct Join {
        SiegeEntryLinks::Side side;
        std::vector<int> options;
    };
    for (const Join& j : {Join{SiegeEntryLinks::Side::Attack, {1, 2, 1, 5, 0, 5}},
                          Join{SiegeEntryLinks::Side::Defence, {1, 1, 1, 5, 0, 5}},
                          Join{SiegeEntryLinks::Side::Watch, {1, 1, 1, 5, 0, 6}}}) {
        scene_.skips = 0;
        Sent();
        SiegeEntrySlot().Get().JoinSiege(9607, j.side);
        const std::vector<ByteString> sent = Sent();
        ASSERT_EQ(sent.size(), 2u);
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(static_cast<uint8_t>(sent[1][5 + i]), j.options[i]) << i;
        EXPECT_EQ(scene_.skips, 1);
    }
    for (const bool watch : {false, true}) {
        SiegeEntrySlot().Get().EnterCampaign(watch);
        const std::vector<ByteString> sent = Sent();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(static_cast<uint8_t>(sent[1][10]), watch ? 6 : 8);
    }
    SiegeEntrySlot().Set(nullptr);
}

TEST_F(Landing, CampaignEntriesDrawTheRowFirst) {
    for (const uint8_t kind : {8, 6}) {
        RandomSource r = Expect();
        const int32_t y = 2600 + r.Next(200);
        const int32_t x = 820 + r.Next(200);
        const int32_t draw = r.Next(65535);
        EnterCampaignMap(kind);
        ExpectEntry(6111, x, y, {1, 1, 1, 7, 0, kind}, 611100, draw);
    }
}

TEST_F(Landing, MercenaryAiOfTheLocalFightersFirstUnit) {
    EXPECT_NO_THROW(ApplyMercenaryAi(3));  // no battle
    TJq_Fight& f = Ready();
    Human& other = f.S2(1);
    other.Present = 1, other.OwnerId = kMateId;
    Human& absent = f.S2(2);
    absent.OwnerId = kOwnId;
    Human& mine = f.S2(3);
    mine.Present = 1, mine.OwnerId = kOwnId;
    Human& second = f.S2(4);
    second.Present = 1, second.OwnerId = kOwnId;
    ApplyMercenaryAi(5);
    EXPECT_EQ(mine.AiKind, 5);
    EXPECT_EQ(mine.AiRecord, f.AiRecords[3]);
    EXPECT_EQ(other.AiKind, 0);
    EXPECT_EQ(absent.AiKind, 0);
    EXPECT_EQ(second.AiKind, 0);
}

}  // namespace
}  // namespace qc::test
