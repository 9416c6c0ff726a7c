// The auto-play helper's pages: the settings file, restoratives, rest and timed items by
// their paces, the move tree, composing, donations and organisation money, and the hidden
// hot-key page.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/byte_io.h"
#include "base/game_tick.h"
#include "engine/util/keys.h"
#include "engine/util/locale_flag.h"
#include "platform/inifile.h"
#include "support/effect_table_writer.h"
#include "support/fake_battle.h"
#include "support/item_table_scope.h"
#include "support/peer_process.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "windows/helper_pages.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Runs the helper's pages on a clock set by hand and checks what they ask of the services around
// them. Most tests set fields as a player would, then call Tick with rising times; the pages
// compare those times with their own watches and, when a pace has passed, use an item, rest or
// compose. Fakes record the battle commands, item uses and notes, while SentCapture collects the
// requests for the server. The fakes change no game state, so a test has to alter the bags or the
// role itself between steps.
constexpr uint16_t kLifePill = 31011, kTimedPill = 28254, kWood = 37155;
constexpr uint32_t kStart = 500000;

// Records commands and arts instead of carrying them out; running and forbidden are the two
// answers a test can switch.
class HelperBattle final : public FakeBattle {
public:
    bool FightRunning() override { return running; }
    bool RestForbidden(int32_t) override { return forbidden; }
    void RunHelperCommand(uint8_t command, bool asLast, bool notify) override {
        commands.push_back({command, asLast, notify});
    }
    void UseHelperArtHotkey(uint16_t key, int32_t slot) override { arts.push_back({key, slot}); }
    bool running = false, forbidden = false;
    std::vector<std::tuple<int, bool, bool>> commands;
    std::vector<std::pair<uint16_t, int32_t>> arts;
};

class HelperOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    // The item stays in its bag after a use, so the same place can be recorded again and a count
    // shown afterwards is the page's own reckoning.
    void UseItemAt(int kind, int index, int32_t) override { uses.push_back({kind, index}); }
    std::vector<std::pair<int, int>> uses;
};

class HelperCrafting final : public CraftingWorldService {
public:
    // Only product 49009 has a recipe, number 120; any other product returns 0, which the pages
    // treat as no recipe. The required rank goes out through r in both cases.
    int32_t ComposeRecipeOf(uint16_t productId, uint16_t& r) override {
        r = rank;
        return productId == 49009 ? 120 : 0;
    }
    uint16_t rank = 0;
};

class HelperNotes final : public MessageLogService {
public:
    void AddNote(const ByteString& t, uint8_t) override { lines.push_back(t); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<ByteString> lines;
};

// Builds the table as bytes and loads it from them, so the tests also cover the reading of the
// records.
TPlugIn_Common MoveMapOf(const std::vector<MoveMapSpec>& records) {
    TPlugIn_Common table;
    table.LoadFromBytes(BuildMoveMapTable(records));
    return table;
}

class HelperPagesTest : public ::testing::Test {
protected:
    HelperPagesTest() {
        items_.Add(kLifePill, 35, "金创药");
        items_.Add(kTimedPill, 34, "宝典");
        items_.Add(kWood, 35, "木材");
        client_.Context().battle.Set(&battle_);
        client_.Context().ownCharacter.Set(&own_);
        client_.Context().craftingWorld.Set(&crafting_);
        client_.Context().messageLog.Set(&notes_);
        role_.QiMax = 1000;
        role_.Qi = 1000;
        // With a maximum of 100 the values of Jing and Shen read directly as percentages.
        role_.JingMax = role_.ShenMax = 100;
        role_.Jing = role_.Shen = 100;
        SetTickNow(kStart);
    }
    // The fixed clock is global, so it must be released or later tests would run on it.
    ~HelperPagesTest() override { ClearTickNow(); }

    // Appends at the bag's current length without checking for a full bag. ItemId is a signed
    // 16-bit field: 37155 is stored as -28381, and the same bits give the id back when read as
    // unsigned.
    void Hold(int bag, uint16_t id, int count) {
        TRoleBag& b = role_.Bag(bag);
        for (int i = 0; i < count; ++i) b.Places[static_cast<size_t>(b.Length++)].ItemId = static_cast<int16_t>(id);
    }
    // Draining empties the capture, so each call returns only what was sent since the call before.
    std::vector<ByteString> Sent() { return sent_.Drain(); }

    ItemTableScope items_{29300};
    TestClient client_;
    SentCapture sent_;
    // The move request leaves through the one connection, as the engine's tables send.
    ScopedGlobal<Tqo_Commute*> commScope_{Commute(), &sent_.comm};
    HelperBattle battle_;
    HelperOwn own_;
    HelperCrafting crafting_;
    HelperNotes notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    // Must be declared before pages_, which is given its address.
    TPlugIn_Common noMoves_;
    THelperPages pages_{&noMoves_};
};

// ---- settings ---------------------------------------------------------------------

TEST_F(HelperPagesTest, SettingsFileKeepsItsKeysInOrderAndReadsBackEqual) {
    TempDir dir;
    const auto file = dir.path() / "mainpic" / "PlugIn_7.ini";
    pages_.Edit1.Text = "450";
    pages_.CheckBox1.Checked = true;
    pages_.Edit2.Text = "200";
    pages_.Edit3.Text = "";  // empty: saved as 0
    pages_.Rows[kRowKill].Check.Checked = true;
    pages_.Rows[kRowKill].Items.Select(3);
    pages_.Rows[kRowGod].Value.Text = "77";
    pages_.CheckBox7.Checked = true;
    pages_.Edit9.Text = "5";
    pages_.Rows[kRowTimed2].Check.Checked = true;
    pages_.Rows[kRowTimed2].Value.Text = "30";
    pages_.Rows[kRowTimed2].Items.Select(1);
    ASSERT_TRUE(pages_.WriteSettings(file));

    const std::vector<ByteString> keys{
        "RunTime_Medicine", "Check_Rest",       "Value_Rest_Low",   "Value_Rest_High", "Check_Life",
        "Item_Life",        "Value_Life_Low",   "Check_InPower",    "Item_InPower",    "Value_InPower_Low",
        "Check_Kill",       "Item_Kill",        "Value_Kill_Low",   "Check_Spirit",    "Item_Spirit",
        "Value_Spirit_Low", "Check_God",        "Item_God",         "Value_God_Low",   "Check_Escape",
        "Value_Escape_Low", "Check_UseItm1",    "Time_UseItm1",     "Item_UseItm1",    "Check_UseItm2",
        "Time_UseItm2",     "Item_UseItm2"};
    // The comparison covers order as well as names, so a key that is moved, added or dropped fails
    // here.
    EXPECT_EQ(platform::IniFile(file).ReadSection("AutoUse"), keys);

    // A second object starts from its own defaults, so the changed values below can only have come
    // from the file.
    TPlugIn_Common none;
    THelperPages back(&none);
    back.ReadSettings(file);
    EXPECT_EQ(back.Edit1.Text, "450");
    EXPECT_TRUE(back.CheckBox1.Checked);
    EXPECT_EQ(back.Edit2.Text, "200");
    EXPECT_EQ(back.Edit3.Text, "0");
    EXPECT_TRUE(back.Rows[kRowKill].Check.Checked);
    EXPECT_EQ(back.Rows[kRowKill].Items.ItemIndex, 3);
    EXPECT_FALSE(back.Rows[kRowLife].Check.Checked);
    EXPECT_EQ(back.Rows[kRowLife].Value.Text, "0");
    EXPECT_EQ(back.Rows[kRowGod].Value.Text, "77");
    EXPECT_TRUE(back.CheckBox7.Checked);
    EXPECT_EQ(back.Edit9.Text, "5");
    EXPECT_TRUE(back.Rows[kRowTimed2].Check.Checked);
    EXPECT_EQ(back.Rows[kRowTimed2].Value.Text, "30");
    EXPECT_EQ(back.Rows[kRowTimed2].Items.ItemIndex, 1);
    // This row was never touched: its 60 is the default after one trip through the file.
    EXPECT_EQ(back.Rows[kRowTimed1].Value.Text, "60");

    // Only 1 checks a box; another value leaves it as it was.
    platform::IniFile(file).WriteInteger("AutoUse", "Check_Life", 2);
    back.ReadSettings(file);
    EXPECT_FALSE(back.Rows[kRowLife].Check.Checked);
    platform::IniFile(file).WriteInteger("AutoUse", "Check_Life", 1);
    back.ReadSettings(file);
    EXPECT_TRUE(back.Rows[kRowLife].Check.Checked);
}

TEST_F(HelperPagesTest, NumberFieldsTakeDigitsWithinThe32BitRange) {
    HelperEdit e;
    for (char c : std::string("2147483647")) EXPECT_TRUE(e.TypeDigit(c));
    // Ten digits already make the largest signed 32-bit number, so no further digit fits.
    EXPECT_FALSE(e.TypeDigit('0'));
    EXPECT_EQ(e.Text, "2147483647");
    e.Text = "214748364";
    // 2147483648 would be one too many; the refused digit leaves the text as it was.
    EXPECT_FALSE(e.TypeDigit('8'));
    EXPECT_FALSE(e.TypeDigit('a'));
    // Character 8 is backspace: it counts as accepted and removes the last digit.
    EXPECT_TRUE(e.TypeDigit(8));
    EXPECT_EQ(e.Text, "21474836");
    // Empty text is an error and not 0, so code that reads a field which may be empty has to deal
    // with that first.
    EXPECT_THROW(HelperNumber(""), GameError);
    EXPECT_THROW(HelperNumber("12a"), GameError);
}

// ---- restoratives, rest, timed items -----------------------------------------------

TEST_F(HelperPagesTest, LifeRowUsesOneItemPerCheckIntervalOnlyBelowTheValueAndOnlyInBattle) {
    Hold(3, kLifePill, 2);
    HelperItemRow& life = pages_.Rows[kRowLife];
    life.Check.Checked = true;
    life.Value.Text = "100";
    pages_.Edit1.Text = "300";
    // Starting the watch at kStart puts the first check at exactly 300 ms.
    pages_.BattleWatch.Start(kStart);
    role_.Qi = 100;
    battle_.running = true;
    pages_.Tick(kStart + 300);
    EXPECT_TRUE(own_.uses.empty()) << "life 100 is not below 100";
    role_.Qi = 99;
    pages_.Tick(kStart + 400);
    EXPECT_TRUE(own_.uses.empty()) << "the interval restarted at the last check";
    // The check at 300 restarted the interval although it used nothing, so the next one is due at
    // 600, not at 400.
    pages_.Tick(kStart + 600);
    EXPECT_EQ(own_.uses, (std::vector<std::pair<int, int>>{{3, 0}}));
    // Two pills are still in the bag, as the fake takes none; the row shows the number held less
    // the one just used.
    EXPECT_EQ(life.Count.Text, "数量:1");
    EXPECT_FALSE(life.Count.Red);
    battle_.running = false;
    // 1,400 ms have passed and life is still below the value, so only the missing battle holds the
    // use back.
    pages_.Tick(kStart + 2000);
    EXPECT_EQ(own_.uses.size(), 1u) << "no battle, no threshold rows";
    // The last one held: used, the row switches itself off and shows a red 0.
    role_.Bag(3).Places[1].ItemId = 0;
    battle_.running = true;
    pages_.Tick(kStart + 3000);
    EXPECT_EQ(own_.uses.size(), 2u);
    EXPECT_EQ(life.Count.Text, "数量:0");
    EXPECT_TRUE(life.Count.Red);
    EXPECT_FALSE(life.Check.Checked);
}

TEST_F(HelperPagesTest, RestRunsCommandNineAtMostEvery500MsAndStopsWhenJingOrShenIsLow) {
    pages_.CheckBox1.Checked = true;
    pages_.Edit1.Text = "100";
    // Resting begins below 500 life; the role has 400 of 1,000.
    pages_.Edit2.Text = "500";
    pages_.Edit3.Text = "2000";  // above the maximum life: emptied
    role_.Qi = 400;
    battle_.running = true;
    // The stop value 2000 exceeds the maximum life of 1,000, so it is emptied along the way, and
    // that ends resting after one command.
    for (uint32_t t = 0; t <= 600; t += 100) pages_.Tick(kStart + t);
    EXPECT_EQ(pages_.Edit3.Text, "");
    EXPECT_EQ(battle_.commands, (std::vector<std::tuple<int, bool, bool>>{{9, false, false}}))
        << "the tick that empties the stop value still rests; an empty one rests no more";
    pages_.Edit3.Text = "900";
    // With a stop value back in place, rests follow at 700 and 1,200; the next would be due at
    // 1,700, after the loop ends.
    for (uint32_t t = 700; t <= 1600; t += 100) pages_.Tick(kStart + t);
    EXPECT_EQ(battle_.commands.size(), 3u) << "at 700 and 1,200: 500 ms apart, not every 100";
    battle_.forbidden = true;
    pages_.Tick(kStart + 3000);
    EXPECT_EQ(battle_.commands.size(), 3u);
    battle_.forbidden = false;
    // 3,000 ms is well past the pace, so only the low Jing stops this rest, and the box is
    // switched off as well.
    role_.Jing = 19;  // 19 % of its maximum
    pages_.Tick(kStart + 4000);
    EXPECT_EQ(battle_.commands.size(), 3u);
    EXPECT_FALSE(pages_.CheckBox1.Checked);
}

TEST_F(HelperPagesTest, TimedItemsWorkOutsideBattlesByTheirSeconds) {
    Hold(4, kTimedPill, 5);
    HelperItemRow& timed = pages_.Rows[kRowTimed1];
    timed.Check.Checked = true;
    timed.Value.Text = "2";
    pages_.TimedWatch1.Start(kStart);
    pages_.TimedWatch2.Start(kStart);
    // No battle is running in this test, which shows that timed items don't depend on one.
    pages_.Tick(kStart + 1999);
    EXPECT_TRUE(own_.uses.empty());
    pages_.Tick(kStart + 2000);
    // Only one of the two seconds has passed since the use at 2000, so this tick adds nothing; the
    // one at 4000 does.
    pages_.Tick(kStart + 3000);
    pages_.Tick(kStart + 4000);
    EXPECT_EQ(own_.uses, (std::vector<std::pair<int, int>>{{4, 0}, {4, 0}})) << "kind 3 falls back to bag 4";
    // "使用物品" uses one now and leaves the box alone.
    timed.Check.Checked = false;
    // Uses an item at once, without waiting for the pace and with the box unchecked.
    pages_.UseTimedNow(kRowTimed1);
    EXPECT_EQ(own_.uses.size(), 3u);
    EXPECT_EQ(timed.Count.Text, "数量:4");
    EXPECT_FALSE(timed.Check.Checked);
}

// ---- move tree ----------------------------------------------------------------------

TEST_F(HelperPagesTest, MoveTreeNestsPlacesUnderTheLastHeadingAndPausesThreeSeconds) {
    // The first number marks a heading with 1 and a place with 0; the last three are map, x and y.
    const TPlugIn_Common map = MoveMapOf({{0, "first", 1, 2, 3},
                                          {1, "town", 0, 0, 0},
                                          {0, "gate", 120, 40, 50},
                                          {1, "hills", 0, 0, 0},
                                          {0, "peak", 70000, 1, 1}});
    THelperPages pages(&map);
    ASSERT_EQ(pages.Tree.size(), 5u);
    EXPECT_EQ(pages.Tree[0].Parent, -1) << "a first place stays at the top level";
    EXPECT_EQ(pages.Tree[1].Parent, -1);
    // Parent is an index into Tree: "gate" hangs under node 1, "town", and "peak" under node 3,
    // "hills".
    EXPECT_EQ(pages.Tree[2].Parent, 1);
    EXPECT_EQ(pages.Tree[4].Parent, 3);

    pages.SelectedNode = 1;  // a heading: nothing
    pages.TreeDoubleClick(kStart);
    EXPECT_TRUE(Sent().empty());
    pages.SelectedNode = 2;
    pages.TreeDoubleClick(kStart + 10);
    // The request at 10 ms closed the tree for 3,000 ms, so this second double click is dropped
    // and one request remains.
    pages.TreeDoubleClick(kStart + 2000);
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The first byte, 0xC1, is the code 193 that the peer tool is given below; the numbers after
    // the prefix are little-endian.
    EXPECT_EQ(sent[0].substr(0, 3), std::string("\xc1\x03\x02", 3));
    EXPECT_EQ(LoadLEInt32(sent[0].data() + 7), 2);       // the index
    EXPECT_EQ(LoadLE16(sent[0].data() + 11), 120);       // the map, 16 bits
    EXPECT_EQ(LoadLEInt32(sent[0].data() + 13), 40);
    // The test peer's own reading of the request agrees field by field.
    EXPECT_EQ(RunPeerTool("topup_records.py", "decode 193 " + ToHex(sent[0].substr(1))),
              "{\"event\": \"helper_move\", \"marker\": " + std::to_string(Keys().Int("helper_report_marker")) +
                  ", \"index\": 2, \"map\": 120, \"x\": 40, \"y\": 50}");
    EXPECT_FALSE(pages.TreeEnabled);
    // The pause counts from the request at 10 ms, so it ends at 3,010 and not at 3,000.
    pages.Tick(kStart + 2999);
    EXPECT_FALSE(pages.TreeEnabled);
    pages.Tick(kStart + 3010);
    EXPECT_TRUE(pages.TreeEnabled);
    // A map id past 16 bits is refused before anything is queued.
    pages.SelectedNode = 4;
    // 70000 is above 65535, the largest 16-bit id. The pause is long over at 9,000 ms, so the
    // error comes from the id and not from a closed tree.
    EXPECT_THROW(pages.TreeDoubleClick(kStart + 9000), GameError);
    EXPECT_TRUE(Sent().empty());
}

// ---- composing, donations, organisation money ---------------------------------------

TEST_F(HelperPagesTest, ComposingKeepsItsPaceOfAtLeastOneSecond) {
    pages_.chk1.Checked = true;
    pages_.cbb1.Select(11);  // 49009
    ASSERT_EQ(pages_.cbb1.SelectedId(), 49009);
    pages_.ComposeWatch.Start(kStart);
    pages_.edt1.Text = "500";
    // The ticks go on for 3,000 ms, enough for several rounds at a pace of 500, yet nothing is
    // sent.
    for (uint32_t t = 0; t <= 3000; t += 100) pages_.Tick(kStart + t);
    EXPECT_TRUE(Sent().empty()) << "a pace below 1,000 composes nothing";
    pages_.edt1.Text = "1000";
    for (uint32_t t = 3100; t <= 6000; t += 100) pages_.Tick(kStart + t);
    const std::vector<ByteString> sent = Sent();
    // Thirty ticks over three seconds give three requests: the pace decides, not the number of
    // ticks.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].substr(0, 3), std::string("\xc1\x03\x03", 3));
    EXPECT_EQ(LoadLE16(sent[0].data() + 7), 120);  // the recipe number

    pages_.cbb1.Select(0);  // 49053: chosen, never composed
    for (uint32_t t = 6100; t <= 9000; t += 100) pages_.Tick(kStart + t);
    EXPECT_TRUE(Sent().empty());
    // Unlike a step without any product, the product that is never composed leaves the box
    // checked.
    EXPECT_TRUE(pages_.chk1.Checked);
}

TEST_F(HelperPagesTest, ComposeRankAndCountersFollowTheRules) {
    // Texts are compared in simplified characters here, so the locale is fixed rather than taken
    // from the machine.
    ScopedGlobal<bool> simplified(SimplifiedLocale(), true);
    pages_.ComposeItem = 49009;
    // The refusal is only a note in the log; no request leaves and nothing is thrown.
    crafting_.rank = 3;  // no officer place and a rank below 5 required
    pages_.ComposeStep();
    EXPECT_EQ(notes_.lines, std::vector<ByteString>{"组织位阶不够"});
    EXPECT_TRUE(Sent().empty());
    crafting_.rank = 5;
    pages_.ComposeStep();
    EXPECT_EQ(Sent().size(), 1u);
    pages_.ComposeItem = 49010;  // no recipe
    // A product without a recipe is an error, whereas a rank that is too low is an ordinary
    // refusal.
    EXPECT_THROW(pages_.ComposeStep(), GameError);

    pages_.CountComposeSuccess();
    pages_.CountComposeSuccess();
    pages_.CountComposeFailure();
    EXPECT_EQ(pages_.lbl10, "成功：2");
    EXPECT_EQ(pages_.lbl11, "失败：1");
    {
        // On a traditional locale the counters show as the helper's other texts do.
        ScopedGlobal<bool> locale(SimplifiedLocale(), false);
        pages_.CountComposeSuccess();
        pages_.CountComposeFailure();
        EXPECT_EQ(pages_.lbl10, ToDisplayText("成功：3"));
        // Makes sure that the conversion really changes the text; otherwise the line before would
        // prove nothing.
        EXPECT_NE(pages_.lbl10, ByteString("成功：3"));
        EXPECT_EQ(pages_.lbl11, ToDisplayText("失败：2"));
    }
    pages_.chk1.Checked = true;
    // Choosing another product stops composing and starts both counts again, in the numbers as
    // well as in the labels.
    pages_.ComposeItemChanged();
    EXPECT_FALSE(pages_.chk1.Checked);
    EXPECT_EQ(pages_.lbl10, "成功：0");
    EXPECT_EQ(pages_.lbl11, "失败：0");
    EXPECT_EQ(pages_.SuccessCount + pages_.FailureCount, 0);
    pages_.ComposeItem = 0;
    pages_.CountComposeSuccess();
    EXPECT_EQ(pages_.lbl10, "成功：0") << "no composing yet, nothing counted";
    pages_.chk1.Checked = true;
    // With no product chosen, the step switches the box off instead of throwing.
    pages_.ComposeStep();
    EXPECT_FALSE(pages_.chk1.Checked);
}

TEST_F(HelperPagesTest, DonationUsesWhatIsHeldAndMoneyGoesAs73) {
    Hold(3, kWood, 3);
    pages_.cbb2.Select(0);  // "木材"
    pages_.MaterialChanged();
    EXPECT_EQ(pages_.lbl12.Text, "数量:3");
    // Five are asked for but three are held, so the smaller number decides.
    pages_.Edit16.Text = "5";
    pages_.Donate();
    // All three uses name place 0 because the fake leaves the bag full; the label still reaches 0
    // by counting down.
    EXPECT_EQ(own_.uses, (std::vector<std::pair<int, int>>{{3, 0}, {3, 0}, {3, 0}}));
    EXPECT_EQ(pages_.lbl12.Text, "数量:0");
    EXPECT_TRUE(pages_.lbl12.Red);

    pages_.edt2.Text = "";
    // An empty amount sends nothing and, unlike HelperNumber on empty text, raises no error.
    pages_.DonateMoney();
    EXPECT_TRUE(Sent().empty());
    pages_.edt2.Text = "1500";
    pages_.DonateMoney();
    // Withdrawing reads the same amount field as donating.
    pages_.WithdrawMoney();
    const std::vector<ByteString> money = Sent();
    // 0x49 is code 73, then 2 donates and 1 withdraws; 1500 is 0x05DC, sent low byte first as DC
    // 05 00 00.
    EXPECT_EQ(money, (std::vector<ByteString>{std::string("\x49\x02\xdc\x05\x00\x00", 6),
                                              std::string("\x49\x01\xdc\x05\x00\x00", 6)}));
    ASSERT_EQ(money.size(), 2u);
    // The tool takes the code as its own argument, so the first byte is cut off before decoding.
    EXPECT_EQ(RunPeerTool("topup_records.py", "decode 73 " + ToHex(money[0].substr(1))),
              R"({"id": 1500, "event": "org_donate", "code": 73})");
    EXPECT_EQ(RunPeerTool("topup_records.py", "decode 73 " + ToHex(money[1].substr(1))),
              R"({"id": 1500, "event": "org_withdraw", "code": 73})");
}

// ---- hidden pages -------------------------------------------------------------------

TEST_F(HelperPagesTest, HotKeyCaptureWritesNamesAndTakesTheKeyFromAnotherField) {
    constexpr uint16_t kF4 = 0x73, kF12 = 0x7B;
    // One bit per held key, so Alt and Ctrl together are 6.
    constexpr uint32_t kShift = 1, kAlt = 2, kCtrl = 4;
    struct Case {
        std::vector<std::pair<uint16_t, uint32_t>> keys;
        ByteString before, after;
    };
    // Each row gives the keys pressed in turn and the field's text before and after. Ctrl + F4
    // leaves the old text alone, Shift + Q empties the field, and Alt wins over Ctrl when both are
    // held with a letter. Modifiers alone build up a name: Alt, then Ctrl with Alt still held,
    // gives "Alt + Ctrl".
    const std::vector<Case> cases{
        {{{kF12, kAlt}}, "", "Alt + F12"},
        {{{kF12, kCtrl}}, "", "Ctrl + F12"},
        {{{kF4, kCtrl}}, "Alt + 1", "Alt + 1"},
        {{{'Q', kCtrl | kAlt}}, "", "Alt + Q"},
        {{{'Q', kShift}}, "Alt + 1", ""},
        {{{18, kAlt}, {17, kAlt | kCtrl}}, "", "Alt + Ctrl"},
        {{{16, kShift}, {18, kShift | kAlt}}, "", "Shift + Alt"},
    };
    for (const Case& c : cases) {
        pages_.KeyFields[5].Field.Text = c.before;
        for (auto [key, shift] : c.keys) pages_.CaptureKeyDown(5, key, shift);
        // The release comes once, after all the presses, and has to leave a finished name in
        // place.
        pages_.CaptureKeyUp();
        EXPECT_EQ(pages_.KeyFields[5].Field.Text, c.after) << c.after;
    }
    pages_.KeyFields[0].Field.Text = "Ctrl + A";
    // A key belongs to one field at a time: giving Ctrl + A to field 1 empties field 0.
    pages_.CaptureKeyDown(1, 'A', kCtrl);
    EXPECT_EQ(pages_.KeyFields[1].Field.Text, "Ctrl + A");
    EXPECT_EQ(pages_.KeyFields[0].Field.Text, "");
}

TEST_F(HelperPagesTest, HotKeysRunTheirCommandsOnlyInBattlesAndOnlyWhenSet) {
    // Empties every field first, so that no text set by the constructor can take one of the keys
    // below.
    for (HelperKeyField& f : pages_.KeyFields) f.Field.Text.clear();
    pages_.KeyFields[5].Field.Text.clear();
    battle_.running = true;
    for (uint16_t key : {uint16_t{'A'}, uint16_t{0x7B}, uint16_t{17}})
        EXPECT_FALSE(pages_.HandleHotKey(key, 6)) << "empty fields take no key";
    pages_.KeyFields[10].Field.Text = "Alt + R";  // rest
    pages_.KeyFields[12].Field.Text = "Ctrl + F2";  // art slot 2
    // 4 is Ctrl alone, while the field asks for Alt, which is 2.
    EXPECT_FALSE(pages_.HandleHotKey('R', 4)) << "Alt not held";
    EXPECT_TRUE(pages_.HandleHotKey('R', 2));
    EXPECT_TRUE(pages_.HandleHotKey(0x71, 4));
    // Rest by hot key passes true for both flags, where the automatic rest passes false for both.
    EXPECT_EQ(battle_.commands, (std::vector<std::tuple<int, bool, bool>>{{9, true, true}}));
    // 0x71 is F2; the key code goes along with the slot number 2.
    EXPECT_EQ(battle_.arts, (std::vector<std::pair<uint16_t, int32_t>>{{0x71, 2}}));
    battle_.running = false;
    // The same key that worked above is not taken once the battle is over, so the caller can pass
    // it on.
    EXPECT_FALSE(pages_.HandleHotKey('R', 2));
}

TEST_F(HelperPagesTest, SelfTrainingListIsRefilledNotAppended) {
    // Places 0 and 3 are filled with a gap between them; the list has to close the gap and keep
    // the order.
    role_.MartialArts[0].ArtId = 101;
    role_.MartialArts[3].ArtId = 102;
    pages_.FillSelfTrainingList();
    // The second call must give the same two entries, not four.
    pages_.FillSelfTrainingList();
    pages_.CheckBox51.Checked = true;
    // Changing the choice unchecks the box, so training doesn't carry on with another art.
    pages_.SelfTrainingChanged();
    EXPECT_EQ(pages_.ComboBox16.Ids, (std::vector<uint16_t>{101, 102}));
    EXPECT_EQ(pages_.ComboBox16.ItemIndex, 0);
    EXPECT_FALSE(pages_.CheckBox51.Checked);
    pages_.CommonChecks[2].Checked = true;  // "快速行走"
    pages_.WalkSpeedClicked();
    pages_.CommonChecks[2].Checked = false;
    pages_.WalkSpeedClicked();
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // Code 0x62 carries the switch in its second byte: 0x0C when the box is checked, 0x0D when it
    // is cleared.
    EXPECT_EQ(sent[0].substr(0, 2), std::string("\x62\x0c", 2));
    EXPECT_EQ(sent[1].substr(0, 2), std::string("\x62\x0d", 2));
    pages_.CommonChecks[0].Checked = pages_.CommonChecks[12].Checked = true;
    pages_.ClearSwitches();
    for (const HelperCheck& c : pages_.CommonChecks) EXPECT_FALSE(c.Checked);
}

}  // namespace
}  // namespace qc::test
