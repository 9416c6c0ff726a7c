// The shipyard's building state through the whole client: the new ship's price, hire
// questions and answers, the building screen's places, the stock pages and the captain's
// mouse work on the screen.
#include <gtest/gtest.h>

#include "features/sea/mav_boatmenutemp.h"
#include "features/sea/mav_buildship.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_donewboat.h"
#include "features/sea/mav_doshipitem.h"
#include "features/sea/mav_mainselform.h"
#include "features/sea/mav_selrebuildship.h"
#include "features/sea/mav_seautil.h"
#include "features/sea/mav_workerpop.h"
#include "ui/menu_handler.h"
#include "handlers/news_more_fixture.h"
#include "platform/vk.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_services.h"
#include "support/item_table_scope.h"
#include "ui/qo_editor.h"
#include "windows/qo_commandform.h"
#include "windows/qo_textinputform.h"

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

// A part's picture is "B" and its number below 1000 in three digits at least.
TEST(ShipyardPictureKey, ThePartNumberInThreeDigits) {
    for (const auto& [part, key] : {std::pair<int32_t, const char*>{0, "B000"}, {7, "B007"}, {42, "B042"}, {255, "B255"},
                                    {999, "B999"}, {1234, "B234"}, {-5, "B-005"}})
        EXPECT_EQ(TMav_BuildShip::PictureKey(part), ByteString(key)) << part;
}

TEST_F(ShipyardTest, ScreenMarksTheTypesPlacesAndTheCabin) {
    TMav_BuildShip& s = EnterAsCaptain(kNewsOwnId, B({1, 11, 90}));
    EXPECT_EQ(s.ShipName, ByteString("Wave"));
    EXPECT_TRUE(s.ScreenLoaded);
    EXPECT_EQ(s.Place(13).PartId, 99);
    EXPECT_EQ(s.Place(13).Key, ByteString("B070"));
    EXPECT_EQ(s.Place(1).PartId, 11);
    EXPECT_EQ(s.Place(1).Durability, 90);
    EXPECT_EQ(s.Place(1).Key, ByteString("B011"));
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
    EXPECT_FALSE(s.PanelArrowsShown) << "a finished part leaves the panel's arrows as they are";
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

TEST_F(ShipyardTest, ANegativeCharacterIdStopsTheNoticeThere) {
    TMav_BuildShip& s = EnterAsCaptain();
    // The builder list: the first entry is taken, the one with a negative id ends it.
    Send(186, B(5) + B(1) + I32(900) + B(21) + B(2) + I32(-4) + B(11) + B(3) + I32(901) + B(11));
    EXPECT_EQ(s.Builder(1).PartId, 21);
    EXPECT_EQ(s.Builder(2).PartId, 0);
    EXPECT_EQ(s.Builder(3).PartId, 0);
    Send(186, B(7) + I32(-1) + B({4, 21}));
    EXPECT_EQ(s.Builder(4).PartId, 0);
    EXPECT_EQ(s.TimeBars[3], nullptr);
    // A hire request from a negative hirer keeps nothing of it.
    Send(186, B(2) + I32(-900) + B(33) + I32(5000) + B({7, 9}));
    EXPECT_EQ(s.SiteNumber, kSite);
    EXPECT_TRUE(questions.asked.empty());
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

// The shipyard's windows: the building panel's scrolling, keys and hover texts, the part
// order window, the ship choice list, the shipyard and harbour menus with the consignment
// list, the new-ship window and the passenger boat bar.
namespace qc::test {
namespace {

constexpr uint8_t kYard = 3;

ShipItemRecord YardPart(uint8_t id, uint8_t kind, uint8_t durability = 50, uint16_t material = 0, uint8_t count = 0) {
    ShipItemRecord r;
    r.PartId = id;
    r.Name = "p" + std::to_string(id);
    r.PartKind = kind;
    r.Durability = durability;
    r.Materials[0] = {material, count};
    return r;
}

class ShipyardWindowsTest : public NewsMoreTest {
protected:
    ~ShipyardWindowsTest() override {
        CloseDoShipItem();
        CloseBuildStock();
        FreeBuildShip();
    }
    // The building screen of a ship of `type` on site 3 with the own character as captain.
    TMav_BuildShip& Enter(uint8_t type, std::vector<ShipItemRecord> parts = {}) {
        EnsureBuildShip().CaptainId = kNewsOwnId;
        BuildShip()->ShipItems = std::move(parts);
        Send(186, B({4, kYard, type, 4}) + "Wave");
        return *BuildShip();
    }
    // The number or text prompt answered with OK.
    void AnswerPrompt(const ByteString& text) {
        prompt.TextEditor->SetText(text);
        prompt.Ok();
    }

    ItemTableScope items{29300};
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
    Tqo_CommandForm command;
    ScopedGlobal<Tqo_CommandForm*> commandGlobal{CommandForm(), &command};
};

TEST_F(ShipyardWindowsTest, PanelScrollsWithinItsBoundsAndKeepsTheSmallShipsLowerRowHidden) {
    TMav_BuildShip& s = Enter(1);
    ASSERT_NE(BuildStock(), nullptr);
    TMav_BuildStock& panel = *BuildStock();
    EXPECT_TRUE(panel.Visible);
    EXPECT_FALSE(panel.LowerLeft->Visible);
    EXPECT_FALSE(panel.LowerRight->Visible);
    // The arrow keys scroll the stock bar's pages; the first page stays within 1..6.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(panel.ArrowKey(platform::VK_RIGHT));
    EXPECT_EQ(s.FirstPage, 6);
    EXPECT_FALSE(panel.BarRight->Visible);
    for (int i = 0; i < 9; ++i) panel.ArrowKey(platform::VK_LEFT);
    EXPECT_EQ(s.FirstPage, 1);
    EXPECT_FALSE(panel.BarLeft->Visible);
    EXPECT_FALSE(panel.ArrowKey('A'));
    // The rows: type 6 has places up to 23 and 38.
    FreeBuildShip();
    TMav_BuildShip& big = Enter(6);
    for (int i = 0; i < 20; ++i) panel.ScrollMiddleRight(), panel.ScrollLowerRight();
    EXPECT_EQ(big.FirstMiddle, 19);  // places 19..23 shown: 24 is not a place of this ship
    EXPECT_EQ(big.FirstLower, 35);   // 35..38
    for (int i = 0; i < 20; ++i) panel.ScrollMiddleLeft(), panel.ScrollLowerLeft();
    EXPECT_EQ(big.FirstMiddle, 13);
    EXPECT_EQ(big.FirstLower, 28);
    // Nothing scrolls while a part is selected.
    big.Selection = 1;
    panel.ScrollBarRight();
    panel.ScrollMiddleRight();
    EXPECT_EQ(big.FirstPage, 1);
    EXPECT_EQ(big.FirstMiddle, 13);
}

TEST_F(ShipyardWindowsTest, PanelStepsThroughTheSelectedPage) {
    TMav_BuildShip& s = Enter(3, {YardPart(21, 2), YardPart(22, 2)});
    Send(186, B({6, 21, 4, 21, 5, 22, 6}));
    TMav_BuildStock& panel = *BuildStock();
    s.PickUp(77 + 30, 529 + 30);  // bar slot 1: page 1 (category 2)
    s.MouseUp(0, 0);
    ASSERT_EQ(s.SelectedBar, 1);
    for (int i = 0; i < 5; ++i) panel.ArrowKey(platform::VK_DOWN);
    EXPECT_EQ(s.SelectedSlot(1), 3);
    EXPECT_EQ(s.PanelPartNumber, 3);
    EXPECT_FALSE(panel.DownArrow->Visible);
    for (int i = 0; i < 5; ++i) panel.ArrowKey(platform::VK_UP);
    EXPECT_EQ(s.SelectedSlot(1), 1);
    EXPECT_FALSE(panel.UpArrow->Visible);
}

TEST_F(ShipyardWindowsTest, PanelHintsAndPartLines) {
    Enter(3);
    const TMav_BuildStock& panel = *BuildStock();
    struct Hint {
        int32_t x, y;
        const char* text;
    };
    // Left and top edges inside, right and bottom edges outside, as every hit test.
    for (const Hint& h : {Hint{62, 552, "快键 按「↑」"}, Hint{71, 579, "快键 按「↓」"}, Hint{72, 580, ""},
                          Hint{23, 554, "快键 按「←」"}, Hint{685, 587, "快键 按「→」"}, Hint{686, 588, ""},
                          Hint{100, 552, ""}})
        EXPECT_EQ(panel.HintAt(h.x, h.y), ByteString(h.text)) << h.x << "," << h.y;
    struct Line {
        int32_t part;
        const char* text;
    };
    for (const Line& l : {Line{20, "射程：长程"}, Line{22, "射程：中程"}, Line{24, "射程：短程"}, Line{40, "防御：雷火弹"},
                          Line{44, "防御：火炎弹"}, Line{45, "防御：雷火弹,火炎弹"}, Line{46, ""}})
        EXPECT_EQ(TMav_BuildStock::RangeOrDefenceLine(l.part), ByteString(l.text)) << l.part;
}

TEST_F(ShipyardWindowsTest, ChannelButtonAndPopUpRows) {
    Enter(1);
    TMav_BuildStock& panel = *BuildStock();
    panel.ChannelButton->ShowChannel(5);
    panel.ChannelButton->MouseDown(0, 0, 0);
    EXPECT_EQ(panel.ChannelButton->Channel, 6);
    panel.ChannelButton->MouseDown(0, 0, 0);
    EXPECT_EQ(panel.ChannelButton->Channel, 0);  // no immortal channel: after 6 comes 0
    EXPECT_FALSE(panel.LowerRight->Visible);
    const TMav_ChannelPop& pop = *panel.ChannelPop;
    EXPECT_EQ(pop.RowAt(152 + 12, 322 + 14), 0);
    EXPECT_EQ(pop.RowAt(152 + 76, 322 + 14 + 18 * 7 + 16), 7);
    EXPECT_EQ(pop.RowAt(152 + 11, 322 + 14), -1);
    EXPECT_EQ(pop.RowAt(152 + 12, 322 + 14 + 18 * 8), -1);
}

TEST_F(ShipyardWindowsTest, PartOrderWindowListsPagesAndOrders) {
    std::vector<ShipItemRecord> parts;
    for (uint8_t id = 1; id <= 22; ++id) parts.push_back(YardPart(id, 1));
    parts.push_back(YardPart(66, 1));
    parts.push_back(YardPart(30, 1, 0));
    parts.push_back(YardPart(33, 3, 40, 44001, 2));
    TMav_BuildShip& s = Enter(1, parts);
    s.MouseDown(760, 100);  // the empty builder slot 1
    ASSERT_NE(DoShipItem(), nullptr);
    TMav_DoShipItem& w = *DoShipItem();
    EXPECT_TRUE(s.OrderWindowOpen);
    EXPECT_FALSE(BuildStock()->ChatLine->Visible);
    // Part 66 and durability 0 are not listed: 23 parts, two pages of 13.
    ASSERT_EQ(w.Parts.size(), 23u);
    EXPECT_EQ(w.Parts.back().PartId, 33);
    w.PageDown();
    EXPECT_EQ(w.FirstRow, 13);
    w.PageDown();
    EXPECT_EQ(w.FirstRow, 13);
    // The last row's name box chooses part 33 and loads its picture.
    const int32_t row = 22 % 13;
    w.MouseDown(0, 200 + 55 + 2, 25 + 80 + 22 * row + 2);
    EXPECT_EQ(w.ChosenIndex, 22);
    EXPECT_EQ(s.OrderPictureKey, ByteString("m033"));
    // Building it himself needs the materials; with them one order, own id, salary 0.
    capture.Clear();
    w.BuildSelfClicked();
    EXPECT_NE(log.notes.back().find("原料不够"), ByteString::npos);
    EXPECT_TRUE(Sent().empty());
    role.AddItem(44001, 0, 200, 0), role.AddItem(44001, 0, 200, 0);
    // Nobody near the dock: no one to hire.
    w.HireClicked();
    EXPECT_EQ(log.notes.back(), ByteString("码头附近无人可邀请"));
    w.BuildSelfClicked();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 2}) + I32(kNewsOwnId) + B({kYard, 33}) + I32(0)});
    EXPECT_EQ(DoShipItem(), nullptr);
    EXPECT_FALSE(s.OrderWindowOpen);
    EXPECT_TRUE(BuildStock()->ChatLine->Visible);
    EXPECT_FALSE(BuildStock()->LowerRight->Visible);
}

TEST_F(ShipyardWindowsTest, PartOrderHireSalaryAndCancel) {
    TMav_BuildShip& s = Enter(3, {YardPart(21, 2)});
    Player(900, "Lee");
    s.OpenPartOrder();
    TMav_DoShipItem& w = *DoShipItem();
    w.ChosenIndex = 0;
    w.BuilderChosen(true, "Lee");
    EXPECT_EQ(prompt.Caption, ByteString("请输入你愿意付给Lee多少薪水？"));
    capture.Clear();
    AnswerPrompt("5000");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 2}) + I32(900) + B({kYard, 21}) + I32(5000)});
    EXPECT_EQ(DoShipItem(), nullptr);
    // A cancelled salary closes the window; the own slot busy refuses building himself.
    s.OpenPartOrder();
    DoShipItem()->ChosenIndex = 0;
    s.OwnBuilderSlot = 2;
    capture.Clear();
    DoShipItem()->BuildSelfClicked();
    EXPECT_TRUE(Sent().empty());
    DoShipItem()->SalaryEntered(false, -1);
    EXPECT_EQ(DoShipItem(), nullptr);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ShipyardWindowsTest, ShipChoiceRefusesAndSendsByPurpose) {
    auto entry = [](uint8_t cls, const ByteString& name, uint8_t state) { return B({cls, uint8_t(name.size())}) + name + B(state); };
    struct Case {
        uint32_t money;
        uint8_t cls, state;
        const char* note;
        bool sent, open;
    };
    for (const Case& c : {Case{10000, 3, 0, nullptr, true, false}, Case{9999, 3, 0, "改造费要一万元，身上钱不够", false, false},
                          Case{90000, 7, 0, "幽灵船不能改造", false, true},
                          Case{90000, 2, 1, "待修复，修理好才能改造", false, true}}) {
        role.Money = c.money;
        log.notes.clear();
        capture.Clear();
        Send(186, B(14) + entry(c.cls, "Wave", c.state));
        ASSERT_NE(SelReBuildShip(), nullptr);
        SelReBuildShip()->Choose(0);
        EXPECT_EQ(log.notes, c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{}) << c.money;
        EXPECT_EQ(Sent(), c.sent ? std::vector<ByteString>{B({156, 10, 1})} : std::vector<ByteString>{}) << c.money;
        EXPECT_EQ(SelReBuildShip() != nullptr, c.open) << c.money;
        if (SelReBuildShip()) SelReBuildShip()->Close();
    }
    EXPECT_EQ(command.LastTargetValue, kNewsOwnId);
    EXPECT_NE(BuildShip(), nullptr);
    // Repair: a ghost ship is refused and the list closes; the fee exactly met is sent.
    role.Money = 500;
    capture.Clear();
    Send(186, B({49, 4, 7, 1}) + "G" + I32(100) + B({5, 2, 1}) + "H" + I32(500));
    SelReBuildShip()->Choose(0);
    EXPECT_EQ(log.notes.back(), ByteString("幽灵船不能修复"));
    EXPECT_EQ(SelReBuildShip(), nullptr);
    Send(186, B({49, 4, 7, 1}) + "G" + I32(100) + B({5, 2, 1}) + "H" + I32(500));
    SelReBuildShip()->Choose(1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 45, 5})});
    // Thunder bombs: no ghost or explosive ship.
    Send(186, B({83, 8, 1}) + "X" + B(0));
    SelReBuildShip()->Choose(0);
    EXPECT_EQ(log.notes.back(), ByteString("爆炸船不能补给弹药"));
}

TEST_F(ShipyardWindowsTest, ConsignmentPriceLimitAndClass) {
    // Without the shared list pop-up's consignment mark 47 is a sale.
    Send(186, B({47, 2, 1, 1}) + "A" + I32(7000));
    ASSERT_NE(SelReBuildShip(), nullptr);
    EXPECT_EQ(SelReBuildShip()->Purpose, TMav_SelReBuildShip::Sell);
    SelReBuildShip()->Choose(0);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, ByteString("你的船价值:7000 两，确定要卖吗？"));
    capture.Clear();
    questions.asked[0].answer(true, 0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 28, 2})});
    // Consignment (kind 7) through the window itself.
    for (auto [price, sent] : {std::pair{12000000, true}, std::pair{12000001, false}}) {
        const ByteString list = B({2, 3, 1}) + "A" + I32(7000) + B({4, 4, 1}) + "B" + I32(9000);
        PayloadReader r(list);
        auto* w = new TMav_SelReBuildShip();
        SelReBuildShip() = w;
        w->Open(TMav_SelReBuildShip::Consign, r);
        w->Choose(1);
        EXPECT_EQ(log.notes.back(), ByteString("此等级的船不能寄卖"));
        w->Choose(0);
        EXPECT_EQ(prompt.Caption, ByteString("请输入要卖虎级战船_A」号的价钱"));
        capture.Clear();
        AnswerPrompt(std::to_string(price));
        if (sent) {
            EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 65, 1}) + I32(12000000)});
            EXPECT_EQ(SelReBuildShip(), nullptr);
        } else {
            EXPECT_TRUE(Sent().empty());
            EXPECT_EQ(log.notes.back(), ByteString("金额不正确"));
            SelReBuildShip()->Close();
        }
    }
}

// The harbour and shipyard menus as the map events' services open them: 63 the harbour
// (kind 1, type 2), 64 the shipyard (type 5 on map 66, type 3 elsewhere), 69 the other
// shipyard menu (type 4).
TEST_F(ShipyardWindowsTest, HarbourMenuLinesAndBuyingAShip) {
    Man(kNewsOwnId);
    men.OwnAvatarId = kNewsOwnId;
    const auto service = [this](int32_t number) {
        TRud_Effect effect;
        effect.Kind = 19;
        effect.Param = number;
        RunNpcService(scene, effect, TTouchRecord{});
    };
    struct Lines {
        int32_t service, map;
        uint8_t kind, type;
        size_t count;
    };
    for (const Lines& l : {Lines{63, 10, 1, 2, 3}, Lines{64, 66, 2, 5, 5}, Lines{64, 10, 2, 3, 4}, Lines{69, 10, 2, 4, 2}}) {
        men.OwnAvatar()->MapId = l.map;
        service(l.service);
        ASSERT_NE(MainSelForm(), nullptr) << l.service;
        EXPECT_EQ(MainSelForm()->Kind, l.kind) << l.service;
        EXPECT_EQ(MainSelForm()->MenuType, l.type) << l.service;
        EXPECT_EQ(MainSelForm()->Lines.size(), l.count) << l.service;
        MainSelForm()->Close();
    }
    men.OwnAvatar()->MapId = 10;
    struct Buy {
        uint32_t money;
        uint8_t fishing;
        const char* note;
    };
    for (const Buy& b : {Buy{200000, 5, nullptr}, Buy{199999, 5, "钱不够"}, Buy{200000, 4, "捕鱼技能不足"}}) {
        role.Money = b.money;
        role.TrainedSkills[9].Level = b.fishing;
        log.notes.clear();
        prompt.Caption.clear();
        service(64);
        ASSERT_NE(MainSelForm(), nullptr);
        MainSelForm()->Choose(1);
        EXPECT_EQ(MainSelForm(), nullptr);
        EXPECT_EQ(log.notes, b.note ? std::vector<ByteString>{b.note} : std::vector<ByteString>{}) << b.money;
        EXPECT_EQ(prompt.Caption, b.note ? ByteString() : ByteString("请输入船名")) << b.money;
    }
    capture.Clear();
    AnswerPrompt("Sea");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 51}) + "Sea"});
}

TEST_F(ShipyardWindowsTest, ConsignmentListAddsRemovesAndLeaves) {
    auto ship = [](uint8_t id, uint8_t kind, int32_t price, const ByteString& name) {
        return B({id, kind}) + I32(price) + B(uint8_t(name.size())) + name;
    };
    Send(186, B(104) + ship(4, 3, 120000, "Wave") + ship(9, 1, 5, "Gull"));
    ASSERT_NE(MainSelForm(), nullptr);
    EXPECT_EQ(MainSelForm()->Lines[0], ByteString("Wave              虎级战船      120000"));
    Send(186, B(105) + ship(11, 2, 7, "Tern"));
    Send(186, B({106, 77}));
    EXPECT_EQ(MainSelForm()->Lines.size(), 3u);
    Send(186, B({106, 9}));
    ASSERT_EQ(MainSelForm()->ShipIds, (std::vector<uint8_t>{4, 11}));
    capture.Clear();
    MainSelForm()->Choose(1);
    EXPECT_EQ(MainSelForm()->ChosenShipName, ByteString("Tern"));
    MainSelForm()->Close();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 68, 11}), B({156, 69})}));
}

TEST_F(ShipyardWindowsTest, NewShipNeedsAndName) {
    for (int i = 0; i < 10; ++i) role.AddItem(44155, 0, 200, 0);
    role.TrainedSkills[9].Level = 20;
    OpenDoNewBoat();
    TMav_DoNewBoat& w = *DoNewBoat();
    ASSERT_EQ(w.Lines.size(), 6u);
    struct Need {
        uint32_t money;
        bool ok;
    };
    for (const Need& n : {Need{50000, true}, Need{49999, false}}) {
        role.Money = n.money;
        log.notes.clear();
        EXPECT_EQ(w.CanBuild(1), n.ok) << n.money;
        if (!n.ok) {
            EXPECT_EQ(log.notes.back(), ByteString("钱不够"));
        }
    }
    role.Money = 1000000;
    EXPECT_FALSE(w.CanBuild(2));
    EXPECT_NE(log.notes.back().find("数量不够"), ByteString::npos);
    // The first line: the prompt, a cancel lets another kind be picked, a name orders it.
    w.MouseDown(0, 180 + w.Offsets[0] + 1, 100 + 90 + 1);
    EXPECT_EQ(w.Chosen, 1);
    EXPECT_EQ(prompt.Caption, ByteString("请为你的「小艇」命名"));
    w.NameAnswered(false, {});
    EXPECT_EQ(w.Chosen, -1);
    w.MouseDown(0, 180 + w.Offsets[0] + 1, 100 + 90 + 1);
    capture.Clear();
    AnswerPrompt("Gull");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 1, 1}) + "Gull"});
    EXPECT_EQ(DoNewBoat(), nullptr);
    EXPECT_EQ(command.LastTargetValue, 1);
    ASSERT_NE(BuildShip(), nullptr);
}

// The shipyard's map service opens its menu; its first line "造 新 船" leads to the
// new-ship window, whose first kind, once affordable and named, orders the ship.
TEST_F(ShipyardWindowsTest, TheShipyardMenusFirstLineLeadsToTheNewShipWindow) {
    for (int i = 0; i < 10; ++i) role.AddItem(44155, 0, 200, 0);
    role.TrainedSkills[9].Level = 20;
    role.Money = 50000;
    NpcWindows().Open("sea", "TMav_MainSelForm", {"FillChoices", {1, 2}, {}, {}});
    ASSERT_NE(MainSelForm(), nullptr);
    TMav_MainSelForm& menu = *MainSelForm();
    ASSERT_FALSE(menu.Lines.empty());
    EXPECT_EQ(menu.Lines[0], ByteString("造 新 船"));
    menu.MouseDown(0, menu.Left + 140, menu.Top + menu.FirstLineY + 4);
    ASSERT_NE(DoNewBoat(), nullptr);
    TMav_DoNewBoat& w = *DoNewBoat();
    EXPECT_EQ(w.Lines.size(), 6u);
    capture.Clear();
    w.MouseDown(0, w.Left + w.Offsets[0] + 1, w.Top + 90 + 1);
    EXPECT_EQ(prompt.Caption, ByteString("请为你的「小艇」命名"));
    AnswerPrompt("Gull");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 1, 1}) + "Gull"});
    EXPECT_EQ(DoNewBoat(), nullptr);
    EXPECT_NE(BuildShip(), nullptr);
}

TEST_F(ShipyardWindowsTest, PassengerBarSendsNothingAndStepsEightChannels) {
    NpcWindows().Open("sea", "TMav_BoatMenuTemp", {"Open", {}, {}, {}});
    ASSERT_NE(BoatMenuTemp(), nullptr);
    TMav_BoatMenuTemp& bar = *BoatMenuTemp();
    capture.Clear();
    for (int n = 1; n <= 8; ++n) bar.CommandButtons[size_t(n)]->MouseDown(0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(bar.Hints[2], ByteString("起锚"));
    bar.ChannelButton->ShowChannel(7);
    bar.ChannelButton->MouseDown(0, 0, 0);
    EXPECT_EQ(bar.ChannelButton->Channel, 0);
    NpcWindows().Open("sea", "TMav_BoatMenuTemp", {"Close", {}, {}, {}});
    EXPECT_EQ(BoatMenuTemp(), nullptr);
}

// Hovering the sea-zone icon, (502, 477) to (520, 495) with the right and bottom edges
// outside, opens the passenger card with the sea zone's name once more than 400 ms have
// passed since the first hover.
TEST_F(ShipyardWindowsTest, PassengerBarOpensThePositionCardAfterTheHoverDelay) {
    NpcWindows().Open("sea", "TMav_BoatMenuTemp", {"Open", {}, {}, {}});
    ASSERT_NE(BoatMenuTemp(), nullptr);
    TMav_BoatMenuTemp& bar = *BoatMenuTemp();
    ASSERT_NE(bar.WorkerPop, nullptr);
    Tqo_MenuHandler handler;
    for (const auto& [x, y] : {std::pair{520, 480}, std::pair{510, 495}}) {
        handler.MouseX = x, handler.MouseY = y;
        bar.Draw(handler);
        EXPECT_FALSE(bar.Hovering);
    }
    handler.MouseX = 519, handler.MouseY = 494;
    const uint32_t start = 700000;
    for (const uint32_t late : {0u, 400u}) {
        SetTickNow(start + late);
        bar.Draw(handler);
        EXPECT_TRUE(bar.Hovering);
        EXPECT_FALSE(bar.WorkerPop->IsOpen()) << late;
    }
    SetTickNow(start + 401);
    {
        ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
        bar.Draw(handler);
        EXPECT_TRUE(bar.WorkerPop->IsOpen());
        handler.SetPopForm(nullptr);
    }
    EXPECT_EQ(bar.WorkerPop->PlaceText, SeaZoneName(client.Context().OwnCharacter().MapId()));
    NpcWindows().Open("sea", "TMav_BoatMenuTemp", {"Close", {}, {}, {}});
}

}  // namespace
}  // namespace qc::test
