// The shipyard's building state through the whole client: the new ship's price, hire
// questions and answers, the building screen's places, the stock pages and the captain's
// mouse work on the screen.
#include <gtest/gtest.h>

#include "features/sea/mav_buildship.h"
#include "handlers/news_more_fixture.h"
#include "support/item_table_scope.h"
#include "windows/qo_commandform.h"

namespace qc::test {
namespace {

constexpr uint8_t kSite = 3;

ShipItemRecord Part(uint8_t id, uint8_t kind, uint16_t material = 0, uint8_t count = 0) {
    ShipItemRecord r;
    r.PartId = id;
    r.Name = "part" + std::to_string(id);
    r.PartKind = kind;
    r.Materials[0] = {material, count};
    return r;
}

class ShipyardTest : public NewsMoreTest {
protected:
    ShipyardTest() { items.Add(44153, 40), items.Add(44152, 40), items.Add(44019, 40), items.Add(44001, 40); }
    ~ShipyardTest() override { FreeBuildShip(); }

    TMav_BuildShip& State() { return *BuildShip(); }
    // The building screen of a type-3 ship on site 3, the own character its captain.
    TMav_BuildShip& EnterAsCaptain(int32_t captain = kNewsOwnId, const ByteString& places = {}) {
        EnsureBuildShip().CaptainId = captain;
        State().ShipItems = {Part(11, 1), Part(21, 2), Part(105, 6), Part(20, 2), Part(33, 3, 44001, 2)};
        Send(186, B({4, kSite, 3, 4}) + "Wave" + places);
        return State();
    }
    // Centre of a stock-bar slot and of a part-place rectangle.
    static std::pair<int32_t, int32_t> Bar(int32_t c) { return {77 + 83 * (c - 1) + 30, 529 + 30}; }

    ItemTableScope items{29300};
};

TEST_F(ShipyardTest, NewShipIsPaidWithMoneyAndMaterialsStoppingAtZero) {
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(role.AddItem(44153, 0, 200, 0));
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(role.AddItem(44152, 0, 200, 20));  // on the quick bar
    role.Money = 200000;
    CommandForm() = new Tqo_CommandForm();
    CommandForm()->LastTargetValue = 3;
    Send(186, B({1, 1}));
    ASSERT_NE(BuildShip(), nullptr);
    EXPECT_EQ(State().CaptainId, kNewsOwnId);
    EXPECT_EQ(State().ShipType, 3);
    EXPECT_EQ(CommandForm()->LastTargetValue, 0);
    EXPECT_EQ(role.Money, 50000u);
    EXPECT_TRUE(role.CompareItemCount(44153, 2, 5));
    EXPECT_TRUE(role.CompareItemCount(44152, 2, 0));
    // A local copy below the price stops at 0 instead of wrapping round.
    role.Money = 1000;
    State().PayNewShip(1);
    EXPECT_EQ(role.Money, 0u);
    delete CommandForm();
    CommandForm() = nullptr;
}

TEST_F(ShipyardTest, HireQuestionAndAnswers) {
    // A hirer who is not in the player list: site and hire byte kept, nothing asked.
    Send(186, B(2) + I32(900) + B(33) + I32(5000) + B({7, 9}));
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(State().SiteNumber, 7);
    EXPECT_EQ(State().HireByte, 9);
    State().ShipItems = {Part(33, 3, 44001, 2)};
    Player(900, "Lee");
    Send(186, B(2) + I32(900) + B(33) + I32(5000) + B({kSite, 9}));
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, ByteString("Lee愿意出价 5000元聘雇你帮他制造part33，你是否答应？"));
    // OK with a material missing: its lack is noted and the answer is "cannot".
    questions.asked[0].answer(true, questions.asked[0].tag);
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_NE(log.notes[0].find("原料不够"), ByteString::npos);
    EXPECT_EQ(Sent().back(), B({156, 3}) + I32(900) + B({kSite, 3, 9}));
    EXPECT_EQ(State().CaptainId, -1);
    // With the materials the answer is yes; a refusal sends 2.
    role.AddItem(44001, 0, 200, 0), role.AddItem(44001, 0, 200, 0);
    State().CaptainId = 900;
    State().AnswerHire(true, 33);
    EXPECT_EQ(Sent().back(), B({156, 3}) + I32(900) + B({kSite, 1, 9}));
    State().AnswerHire(false, 33);
    EXPECT_EQ(Sent().back(), B({156, 3}) + I32(900) + B({kSite, 2, 9}));
    // The captain hears of a refusal and a lack.
    Send(186, B(3) + B(2) + I32(900));
    Send(186, B(3) + B(3) + I32(900));
    Send(186, B(3) + B(2) + I32(901));
    EXPECT_EQ(log.notes.back(), ByteString("Lee条件不足"));
    EXPECT_EQ(log.notes[log.notes.size() - 2], ByteString("Lee不答应"));
}

TEST_F(ShipyardTest, ScreenMarksTheTypesPlacesAndTheCabin) {
    TMav_BuildShip& s = EnterAsCaptain(kNewsOwnId, B({1, 11, 90}));
    EXPECT_EQ(s.ShipName, ByteString("Wave"));
    EXPECT_TRUE(s.ScreenLoaded);
    EXPECT_EQ(s.Place(13).PartId, 99);
    EXPECT_EQ(s.Place(13).Key, ByteString("B070"));
    EXPECT_EQ(s.Place(1).PartId, 11);
    EXPECT_EQ(s.Place(1).Durability, 90);
    struct Case {
        int32_t type, place;
        bool present;
    };
    for (const Case& c : {Case{1, 5, true}, Case{1, 1, false}, Case{1, 17, true}, Case{1, 28, false}, Case{3, 33, true},
                          Case{3, 34, false}, Case{6, 38, true}, Case{6, 2, false}, Case{5, 13, true}, Case{4, 7, false}})
        EXPECT_EQ(TMav_BuildShip::TypeHasPlace(c.type, c.place), c.present) << c.type << "/" << c.place;
    EXPECT_EQ(TMav_BuildShip::PlaceKind(8), 1);
    EXPECT_EQ(TMav_BuildShip::PlaceKind(10), 3);
    EXPECT_EQ(TMav_BuildShip::PlaceKind(9), 4);
    EXPECT_EQ(TMav_BuildShip::PlaceKind(42), 6);
    // The end notice on the captain's client: 12 changes nothing, 13 ends it all.
    Send(186, B(12));
    ASSERT_NE(BuildShip(), nullptr);
    Send(186, B({13, 1}));
    EXPECT_EQ(BuildShip(), nullptr);
    EXPECT_EQ(log.notes.back(), ByteString("恭喜你建造「Wave」号，大功告成"));
}

TEST_F(ShipyardTest, StockPagesFollowTheTextOrderAndTheLimit) {
    TMav_BuildShip& s = EnterAsCaptain();
    Send(186, B({6, 20, 1, 105, 9, 21, 4}));
    // "105#9" sorts before "20#1": category 10 is page 1, category 2 page 2.
    EXPECT_EQ(s.Stock(1, 1).PartId, 105);
    EXPECT_EQ(s.Stock(2, 1).PartId, 20);
    EXPECT_EQ(s.Stock(2, 2).PartId, 21);
    EXPECT_EQ(s.Stock(3, 1).PartId, 0);
    EXPECT_TRUE(s.StockHasRoom());
    ByteString fifty(1, char(6));
    for (int i = 0; i < 50; ++i) fifty += B({20, static_cast<uint8_t>(i)});
    Send(186, fifty);
    EXPECT_FALSE(s.StockHasRoom());
    s.MouseDown(760, 100);  // the empty builder slot 1
    EXPECT_EQ(log.notes.back(), ByteString("仓库已满，无法建造"));
    // A 51st pair is more than a page holds: the notice stops there.
    Send(186, fifty + B({20, 60}));
    EXPECT_EQ(s.Stock(1, 50).PartId, 20);
}

TEST_F(ShipyardTest, FinishedDiscardedAndRemovedParts) {
    TMav_BuildShip& s = EnterAsCaptain();
    Send(186, B({6, 21, 4}));
    // A hired builder finishes a part: it joins its category's page; the captain's bags
    // keep the builder's materials.
    role.AddItem(44001, 0, 200, 0), role.AddItem(44001, 0, 200, 0);
    Send(186, B(7) + I32(900) + B({2, 33}));
    Send(186, B(9) + I32(900) + B({2, 70}));
    EXPECT_EQ(s.Stock(2, 1).PartId, 33);
    EXPECT_EQ(s.Stock(2, 1).Durability, 70);
    EXPECT_EQ(s.Builder(2).PartId, 0);
    EXPECT_TRUE(role.CompareItemCount(44001, 2, 2));
    Send(186, B(7) + I32(900) + B({2, 21}));
    Send(186, B(9) + I32(900) + B({2, 5}));
    EXPECT_EQ(s.Stock(1, 2).PartId, 21);
    // A discard refund: below 6,000,000 it is added, reaching it leaves the money.
    role.Money = 5000000;
    Send(186, B(10) + I32(999999) + B({0, 21, 4}));
    EXPECT_EQ(role.Money, 5999999u);
    EXPECT_EQ(s.Stock(1, 1).PartId, 21);
    EXPECT_EQ(s.Stock(1, 1).Durability, 5);
    EXPECT_EQ(s.Stock(1, 2).PartId, 0);
    EXPECT_EQ(log.notes.back(), ByteString("船长已成功丢弃part21"));
    Send(186, B(10) + I32(1) + B({0, 21, 5}));
    EXPECT_EQ(role.Money, 5999999u);
    // The page's only part gone: the page is empty and the bar position 0.
    EXPECT_EQ(s.Stock(1, 1).PartId, 0);
    EXPECT_EQ(s.SelectedBar, 0);
}

TEST_F(ShipyardTest, CaptainPlacesTakesOffAndDiscardsWithTheMouse) {
    TMav_BuildShip& s = EnterAsCaptain(kNewsOwnId, B({4, 21, 50}));
    Send(186, B({6, 11, 8, 20, 1}));  // page 1: part 11 (kind 1); page 2: part 20 (kind 2)
    capture.Clear();
    // Part 11 (kind 1) onto place 4 (kind 2): refused locally.
    auto [bx, by] = Bar(1);
    s.MouseDown(bx, by);
    EXPECT_EQ(s.Selection, 1);
    s.MouseUp(108 + 30, 202 + 30);
    EXPECT_EQ(log.notes.back(), ByteString("装错位置"));
    EXPECT_EQ(s.Selection, 0);
    EXPECT_TRUE(Sent().empty());
    // Part 20 onto occupied place 4: the old part is held and comes back on the answer.
    std::tie(bx, by) = Bar(2);
    s.MouseDown(bx, by);
    s.MouseUp(108 + 30, 202 + 30);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], B({156, 6, kSite, 4, 20, 1}));
    EXPECT_TRUE(s.HeldFlag);
    Send(186, B({11, 4, 20, 1}));
    EXPECT_EQ(s.Place(4).PartId, 20);
    EXPECT_EQ(s.Stock(2, 1).PartId, 21);
    EXPECT_EQ(s.Stock(2, 1).Durability, 50);
    EXPECT_FALSE(s.HeldFlag);
    // Discards: a bar part sends place 0, a placed part its place.
    capture.Clear();
    std::tie(bx, by) = Bar(1);
    s.MouseDown(bx, by);
    s.MouseUp(720, 560);
    s.MouseDown(108 + 30, 202 + 30);
    EXPECT_EQ(s.Selection, 104);
    s.MouseUp(720, 560);
    // Taking a placed part back into the stock.
    s.MouseDown(108 + 30, 202 + 30);
    s.MouseUp(bx, by);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 5, kSite, 0, 11, 8}), B({156, 5, kSite, 4, 20, 1}),
                                               B({156, 20, kSite, 4})}));
    Send(186, B({40, 4, 1}));
    EXPECT_EQ(s.Place(4).PartId, 0);
    EXPECT_EQ(s.Place(4).Present, 1);
    EXPECT_EQ(s.Stock(2, 2).PartId, 20);
    // The cabin takes nothing.
    capture.Clear();
    s.MouseDown(bx, by);
    s.MouseUp(162 + 30, 367 + 30);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ShipyardTest, CrewOnlyWatches) {
    TMav_BuildShip& s = EnterAsCaptain(900);
    Send(186, B({6, 11, 8}));
    log.notes.clear();
    auto [bx, by] = Bar(1);
    for (auto [x, y] : {std::pair{760, 100}, std::pair{bx, by}, std::pair{143 + 30, 96 + 30}}) s.MouseDown(x, y);
    s.MouseDown(22 + 30, 110 + 30);  // place 7: no part place of any ship
    EXPECT_EQ(log.notes, std::vector<ByteString>(3, "你不是船长，无法使用"));
    EXPECT_EQ(s.Selection, 0);
    // 12 takes a crew member off the screen and ends the state.
    Send(186, B(12));
    EXPECT_EQ(BuildShip(), nullptr);
}

TEST_F(ShipyardTest, BuildStagesFollowTheClock) {
    TMav_BuildShip& s = EnterAsCaptain();
    Send(186, B(7) + I32(kNewsOwnId) + B({1, 21}));
    EXPECT_EQ(s.OwnBuilderSlot, 1);
    EXPECT_EQ(s.ProgressFrame[0], 0);
    const uint32_t t0 = 700000;
    for (auto [dt, frame] : {std::pair{0u, 1}, std::pair{5000u, 1}, std::pair{10001u, 2}, std::pair{20002u, 3},
                             std::pair{40000u, 3}}) {
        s.Tick(t0 + dt);
        EXPECT_EQ(s.ProgressFrame[0], frame) << dt;
    }
    EXPECT_EQ(s.BuilderFigure[0], ByteString("P002"));
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

TEST_F(ShipyardTest, FullTimeBarsReportTheFinishedPartOnce) {
    struct Case {
        const char* who;
        int32_t captain;
        std::vector<uint32_t> ticks;  // after the start, in ms
        size_t reports;
    };
    // The captain reports once and frees the bar; the builder reports once and again only
    // after five seconds without an answer; anybody else says nothing.
    for (const Case& c : {Case{"captain", kNewsOwnId, {119000, 120000, 120020, 130000}, 1},
                          Case{"builder", 900, {120000, 120020, 124000, 125001}, 2},
                          Case{"onlooker", 900, {120000, 130000}, 0}}) {
        FreeBuildShip();
        TMav_BuildShip& s = EnterAsCaptain(c.captain);
        const int32_t builder = std::string(c.who) == "onlooker" ? 901 : kNewsOwnId;
        SetTickNow(700000);
        Send(186, B(7) + I32(builder) + B({2, 21}));
        capture.Clear();
        for (uint32_t t : c.ticks) s.RunTimeBars(700000 + t);
        EXPECT_EQ(Sent(), std::vector<ByteString>(c.reports, B({156, 4, kSite, 2}))) << c.who;
    }
    // The answer frees the builder's bar: no more reports; only the captain ends.
    Send(186, B(7) + I32(kNewsOwnId) + B({2, 21}));
    ASSERT_NE(BuildShip()->TimeBars[1], nullptr);
    Send(186, B(9) + I32(kNewsOwnId) + B({2, 60}));
    EXPECT_EQ(BuildShip()->TimeBars[1], nullptr);
    capture.Clear();
    BuildShip()->RunTimeBars(900000);
    BuildShip()->EndClicked();
    EXPECT_TRUE(Sent().empty());
    BuildShip()->CaptainId = kNewsOwnId;
    BuildShip()->EndClicked();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 7, kSite})});
}

}  // namespace
}  // namespace qc::test
