// The martial-arts window: sorting the learned arts into kinds (kind codes, the inner-power
// exceptions, special techniques, unique arts and the guns in the slots), the tab and kind
// arrows, choosing and dropping arts with what that sends, the battle's hot-key hints and
// refusals; and the two tag buttons.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "dialog_screen.h"
#include "kungfu/vy_kfmanager.h"
#include "support/bytes.h"
#include "support/fake_battle.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/qo_button.h"
#include "windows/qo_tagbuttons.h"
#include "windows/qo_wugonform.h"
#include "world/gun_arts.h"
#include "world/outgoing_world_link.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Lets a test set the running fight by hand: -1 stands for no battle, and the form's hints,
// refusals and Close depend on the value. The counter shows whether Close passed a cancel on.
class WugonBattle : public FakeBattle {
public:
    int32_t RunningFightKind() override { return kind; }
    void CancelFightCommand() override { ++cancels; }
    int32_t kind = -1;
    int cancels = 0;
};

class WugonFormTest : public ::testing::Test {
protected:
    // The body runs after every member is built, form_ included, so the form has to look up the
    // battle and the message log when it needs them and not in its constructor.
    WugonFormTest() {
        context_.battle.Set(&battle_);
        context_.messageLog.Set(&notes_);
    }
    // An art of the catalogue: its three kind codes, the special kind (byte 72) and the
    // unique flag (byte 76).
    void Art(int32_t id, std::array<uint8_t, 3> codes, uint8_t special = 0, uint8_t unique = 0, const char* name = "") {
        // Attributes and name go into two separate lists tied by the id, so both need an entry.
        // Codes of 0 mean an unused place; the others are one above the kind they lead to.
        KFAtrRecord a;
        a.ArtId = id;
        a.SkillKinds = codes;
        a.UseClass = special;
        a.ListMark = unique;
        kf_.Attributes.push_back(a);
        kf_.Names.push_back({id, name});
    }
    // Appends behind the arts already learned, so repeated calls add up and the order of the calls
    // is the order in the role. The array's capacity is not checked here.
    void Learn(std::initializer_list<std::pair<uint16_t, uint16_t>> arts) {
        for (const auto& [id, level] : arts) {
            TMartialArt& a = role_.MartialArts[role_.MartialArtCount++];
            a.ArtId = id;
            a.Level = level;
        }
    }
    // Just the first ArtCount entries of a kind's list are valid; the array behind them has a
    // fixed size, so the count has to bound the copy.
    std::vector<uint16_t> List(int32_t kind) const {
        const WugonSorting& s = form_.Arts;
        return {s.Lists[static_cast<std::size_t>(kind)].begin(),
                s.Lists[static_cast<std::size_t>(kind)].begin() + s.ArtCount[static_cast<std::size_t>(kind)]};
    }
    // A hidden line counts as not selected whatever its Selected field still holds. The result has
    // one entry per line of the window, five in all, not one per art.
    std::vector<bool> Selected() const {
        std::vector<bool> v;
        for (const Tqo_WugonLabel* l : form_.Lines) v.push_back(l->Visible && l->Selected != 0);
        return v;
    }
    // Tabs stand for the kinds that are present, in order, and not for the kind numbers, so the
    // kind's place is searched first. FirstTab goes back to 0 because SelectTab counts from the
    // first tab shown. FAIL leaves just this helper; the calling test runs on.
    void ShowKind(int32_t kind) {
        for (int32_t i = 0; i < form_.Arts.PresentCount; ++i)
            if (form_.Arts.PresentKinds[static_cast<std::size_t>(i)] == kind) {
                form_.FirstTab = 0;
                form_.SelectTab(i);  // ten kinds at most in these tests
                return;
            }
        FAIL() << "kind " << kind << " not present";
    }

    DialogScreen screen_;
    ClientContext context_;
    ScopedContext useContext_{context_};
    WugonBattle battle_;
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    TVy_KFManager kf_;
    ScopedGlobal<TVy_KFManager*> kfScope_{KFManager(), &kf_};
    SentCapture sent_;
    // Declared last on purpose: the context, the role and the catalogue are in place before the
    // form is built, and they are destroyed after it.
    Tqo_WugonForm form_;
};

TEST_F(WugonFormTest, WithoutArtsShowsTheEmptyPictureAndNoControls) {
    form_.RefreshSkillList();
    EXPECT_EQ(form_.Picture, form_.NoArtPicture);
    EXPECT_EQ(form_.Arts.PresentCount, 0);
    for (const Tqo_CardButton* t : form_.Tabs) EXPECT_FALSE(t->Visible);
    for (const Tqo_WugonLabel* l : form_.Lines) EXPECT_FALSE(l->Visible);
    for (const Tqo_Button* b : {form_.TabsUp, form_.TabsDown, form_.PrevButton, form_.NextButton, form_.ArtsUp, form_.ArtsDown})
        EXPECT_FALSE(b->Visible);
    form_.ChooseArt(0);
    EXPECT_TRUE(sent_.Drain().empty());
}

// A code leads to the kind one below it, and each used code adds an entry: 1001 with codes 2, 2
// and 0 stands twice in kind 1. Special arts go to kind 15 and unique ones to kind 16; some ids
// override their codes.
TEST_F(WugonFormTest, ArtsAreSortedByTheirKindCodesAndTheSpecialRules) {
    Art(1001, {2, 2, 0});    // twice in kind 1
    Art(4251, {6, 0, 0});    // inner power and always special
    Art(2203, {6, 0, 0});    // never inner power, always special
    Art(4032, {6, 3, 0});    // kind 2 only, and special
    Art(3001, {6, 16, 0}, 3);  // special kind 3: out of inner power, into the specials
    Art(3002, {8, 0, 0}, 4);   // kind 7 and special
    Art(5522, {2, 0, 0}, 0, 1);  // unique: kind 16 only
    Art(3003, {1, 0, 0});
    // 9876 has no catalogue entry and must drop out of the lists without disturbing the arts
    // around it.
    Learn({{1001, 3}, {4251, 1}, {2203, 1}, {4032, 1}, {3001, 1}, {3002, 1}, {5522, 1}, {9876, 1}, {3003, 2}});
    form_.RefreshSkillList();
    EXPECT_EQ(List(0), (std::vector<uint16_t>{3003}));
    EXPECT_EQ(List(1), (std::vector<uint16_t>{1001, 1001}));
    EXPECT_EQ(List(2), (std::vector<uint16_t>{4032}));
    EXPECT_EQ(List(5), (std::vector<uint16_t>{4251}));
    EXPECT_EQ(List(7), (std::vector<uint16_t>{3002}));
    // Kept in the order of learning. 3001 stands here once, although both its code 16 and its
    // special kind point to this list.
    EXPECT_EQ(List(15), (std::vector<uint16_t>{4251, 2203, 4032, 3001, 3002}));
    EXPECT_EQ(List(16), (std::vector<uint16_t>{5522}));
    const std::vector<uint8_t> present(form_.Arts.PresentKinds.begin(),
                                       form_.Arts.PresentKinds.begin() + form_.Arts.PresentCount);
    // Ascending, without the empty kinds: the inner-power code of 4032 and 3001 has not put them
    // in kind 5, yet 4251 alone is enough to make that kind present.
    EXPECT_EQ(present, (std::vector<uint8_t>{0, 1, 2, 5, 7, 15, 16}));
}

// Eleven kinds and ten tabs leave one step of scrolling, so FirstTab can be 0 or 1. The tab arrows
// follow that scrolling, while PrevButton and NextButton follow the chosen kind.
TEST_F(WugonFormTest, ElevenKindsScrollTheTabsAndTheArrowsFollow) {
    for (uint8_t code = 1; code <= 11; ++code) Art(1000 + code, {code, 0, 0});
    for (uint16_t code = 1; code <= 11; ++code) Learn({{static_cast<uint16_t>(1000 + code), 1}});
    form_.RefreshSkillList();
    for (int t = 0; t < 10; ++t) EXPECT_TRUE(form_.Tabs[static_cast<std::size_t>(t)]->Visible) << t;
    EXPECT_FALSE(form_.TabsUp->Visible);
    EXPECT_TRUE(form_.TabsDown->Visible);
    EXPECT_FALSE(form_.PrevButton->Visible);
    EXPECT_TRUE(form_.NextButton->Visible);
    EXPECT_EQ(form_.Tabs[0]->Hint, "刀法");
    form_.ScrollTabsDown();
    EXPECT_EQ(form_.FirstTab, 1);
    EXPECT_TRUE(form_.TabsUp->Visible);
    EXPECT_FALSE(form_.TabsDown->Visible);
    EXPECT_EQ(form_.Tabs[0]->Hint, "枪法");
    EXPECT_EQ(form_.Tabs[9]->Hint, "阵法");
    form_.ScrollTabsDown();  // no further
    EXPECT_EQ(form_.FirstTab, 1);
    // Tab 9 with FirstTab 1 is the place 9 + 1 = 10, the last present kind; that is why NextButton
    // disappears.
    form_.SelectTab(9);
    EXPECT_EQ(form_.CurrentKind(), 10);
    EXPECT_TRUE(form_.PrevButton->Visible);
    EXPECT_FALSE(form_.NextButton->Visible);
    EXPECT_EQ(form_.Picture, form_.KindPictures[10].first);
}

TEST_F(WugonFormTest, ChoosingAndDroppingSendTheKindAndArt) {
    Art(1201, {3, 0, 0}, 0, 0, "太极剑法");
    Art(1202, {3, 0, 0}, 0, 0, "玉女剑法");
    Learn({{1201, 12}, {1202, 3}});
    // The slot index is the kind: code 3 makes both arts kind 2, so slot 2 marks 1202, which is
    // the second line.
    role_.EquippedArts[2] = 1202;
    form_.RefreshSkillList();
    EXPECT_EQ(form_.Lines[0]->Caption, "太极剑法 12级");
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false, false}));
    form_.ChooseArt(1);  // the active art: dropped
    // The message is 97 (0x61), the kind, then the art id with its low byte first; an id of 0
    // empties the slot.
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x61, 0x02, 0x00, 0x00})}));
    EXPECT_EQ(Selected(), (std::vector<bool>(5, false)));
    form_.ChooseArt(0);
    // 1201 is 0x04B1 and goes out as B1 04. The marks change at once, without a refresh or an
    // answer from the server.
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x61, 0x02, 0xB1, 0x04})}));
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false, false, false}));
    form_.ChooseArt(3);  // no such line
    EXPECT_TRUE(sent_.Drain().empty());
}

TEST_F(WugonFormTest, UniqueArtsAndGunsUseTheKindOfTheGun) {
    Art(5522, {0, 0, 0}, 0, 1);
    Art(5506, {0, 0, 0}, 0, 1);
    Learn({{5522, 1}, {5506, 1}});
    role_.EquippedArts[1] = 5522;  // the gun holds kind 1's slot
    form_.RefreshSkillList();
    // Sorting moves a gun from the slot it occupies to kind 16, so that the mark shows in the list
    // where the art stands. The role's own slot 1 still holds it.
    EXPECT_EQ(form_.Arts.Equipped[1], 0);
    EXPECT_EQ(form_.Arts.Equipped[16], 5522);
    ShowKind(16);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false, false, false}));
    form_.ChooseArt(0);  // marked: dropped from the gun's kind
    // The art is listed under kind 16, but the server's slot to empty is kind 1, the one GunKindOf
    // gives for 5522.
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x61, 0x01, 0x00, 0x00})}));
    form_.ChooseArt(1);  // unmarked 5506: chosen under kind 16, the builder leaves it
    // 0x10 is kind 16 and 82 15 is 5506 (0x1582).
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x61, 0x10, 0x82, 0x15})}));
    // Without a gun kind there is no slot to name in a message, yet the line still loses its mark.
    form_.ChooseArt(1);  // now selected, but 5506 has no gun kind: nothing
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(Selected(), (std::vector<bool>(5, false)));

    EXPECT_EQ(GunKindOf(5522), 1);
    EXPECT_EQ(GunKindOf(5506), kNoGunKind);
    EXPECT_EQ(GunKindOf(5499), kNoGunKind);
    EXPECT_EQ(GunKindOf(5529), 11);
    ContextOutgoingWorld world;
    // Kind 16 is replaced by the gun's kind where there is one: 5522 gives 1. 5506 has none and
    // stays 16, and a kind other than 16 passes through, as 7 does for 1201.
    EXPECT_EQ(world.SpecialWugonKind(16, 5522), 1);
    EXPECT_EQ(world.SpecialWugonKind(16, 5506), 16);
    EXPECT_EQ(world.SpecialWugonKind(7, 1201), 7);
}

TEST_F(WugonFormTest, SpecialTechniquesAreAlwaysSelectedAndIgnoreClicks) {
    // All codes are 0, so the id alone puts the art into kind 15.
    Art(4251, {0, 0, 0});
    Learn({{4251, 1}});
    form_.RefreshSkillList();
    EXPECT_EQ(form_.CurrentKind(), 15);
    // Marked although the test has put the art in no slot: the mark follows from the kind, and the
    // click below must neither send nor clear it.
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false, false, false}));
    form_.ChooseArt(0);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false, false, false}));
}

// The hints need both a running battle and a list whose kind fits the weapon in equipment slot 6.
// The sword leads by skill kind 12 to art kind 2, where code 3 puts all seven arts.
TEST_F(WugonFormTest, InABattleTheWeaponKindsLinesCarryTheHotKeysAndScrollWithTheList) {
    ItemTableScope items(29600);
    items.Add(15120, 3, "棍");  // weapon class 3: skill kind 13, art kind 4
    items.Add(15121, 2, "剑");  // weapon class 2: skill kind 12, art kind 2
    role_.EquipSlots[6].ItemId = 15121;
    for (uint16_t i = 0; i < 7; ++i) Art(1200 + i, {3, 0, 0});
    for (uint16_t i = 0; i < 7; ++i) Learn({{static_cast<uint16_t>(1200 + i), 1}});
    battle_.kind = 0;
    form_.RefreshSkillList();
    for (int n = 0; n < 5; ++n) EXPECT_EQ(form_.Lines[static_cast<std::size_t>(n)]->Hint, "Ctrl+F" + IntToStr(n + 1));
    EXPECT_FALSE(form_.ArtsUp->Visible);
    EXPECT_TRUE(form_.ArtsDown->Visible);
    // Despite its name this moves the list by one line. Seven arts on five lines allow offsets 0
    // to 2, so both arrows show at offset 1.
    form_.ArtPageDown();
    for (int n = 0; n < 5; ++n) EXPECT_EQ(form_.Lines[static_cast<std::size_t>(n)]->Hint, "Ctrl+F" + IntToStr(n + 2));
    EXPECT_TRUE(form_.ArtsUp->Visible);
    EXPECT_TRUE(form_.ArtsDown->Visible);
    // The index counts from 0 through the whole list, regardless of scrolling: 6 is the seventh
    // art, 1206. Past the end, or for kind 3 without arts, the result is 0.
    EXPECT_EQ(form_.HotkeyArt(2, 6), 1206);
    EXPECT_EQ(form_.HotkeyArt(2, 7), 0);
    EXPECT_EQ(form_.HotkeyArt(3, 0), 0);

    role_.EquipSlots[6].ItemId = 15120;  // another kind: no hints
    form_.RefreshSkillList();
    EXPECT_TRUE(form_.Lines[0]->Hint.empty());
    battle_.kind = -1;
    // The sword is put back so that the missing battle is the one reason left for the empty hints.
    role_.EquipSlots[6].ItemId = 15121;
    form_.RefreshSkillList();
    EXPECT_TRUE(form_.Lines[0]->Hint.empty());

    const std::pair<int32_t, int32_t> weaponKinds[] = {{0, 11}, {11, 0}, {12, 2}, {13, 4}, {14, 1}, {15, 3}};
    for (const auto& [skill, kind] : weaponKinds) EXPECT_EQ(WugonKindOfWeaponSkill(skill), kind);
}

// Fight kind 9 is checked before anything is sent: the click leaves a note and no message. Close
// asks the battle to cancel during that fight, and with -1 the counter stays at 1.
TEST_F(WugonFormTest, OwnArtCreationRefusesTheChangeAndCloseCancelsTheBattleCommand) {
    Art(1201, {3, 0, 0});
    Learn({{1201, 1}});
    form_.RefreshSkillList();
    battle_.kind = 9;
    form_.ChooseArt(0);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"自创武功时不能换武功"}));
    form_.Close();
    EXPECT_EQ(battle_.cancels, 1);
    battle_.kind = -1;
    form_.Close();
    EXPECT_EQ(battle_.cancels, 1);
}

// In a sect contest the own sect's rule decides: a member of sect 19 may not choose an
// art of sect 12, but may choose its own.
TEST_F(WugonFormTest, ASectContestRefusesTheArtsTheOwnSectMayNotUse) {
    Art(1201, {3, 0, 0});
    Art(1901, {3, 0, 0});
    Learn({{1201, 1}, {1901, 1}});
    role_.SetFactionId(19);
    form_.RefreshSkillList();
    battle_.kind = 10;
    const int32_t kind = form_.CurrentKind();
    ASSERT_GE(kind, 0);
    for (int32_t line = 0; line < 2; ++line) {
        // The id is read from the list, so the test does not depend on the order of the two arts.
        // Line and list index agree because nothing is scrolled.
        const uint16_t art = form_.Arts.Lists[static_cast<size_t>(kind)][static_cast<size_t>(line)];
        // Cleared on each turn; otherwise the refusal of one art would be taken for a note about
        // the other.
        notes_.notes.clear();
        form_.ChooseArt(line);
        if (art == 1201) {
            EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"门派竞技不可用此武功"}));
            EXPECT_TRUE(sent_.Drain().empty());
        } else {
            EXPECT_TRUE(notes_.notes.empty());
            EXPECT_FALSE(sent_.Drain().empty());
        }
    }
    battle_.kind = -1;
}

// 21 arts with three equal codes would make 63 entries in kind 2, of which 50 are kept. With five
// lines the last offset is 50 - 5 = 45.
TEST_F(WugonFormTest, ListsKeepFiftyArtsAndTheOffsetReturnsWhenTheListShrinks) {
    Art(1201, {3, 3, 3});
    for (int i = 0; i < 20; ++i) Art(1300 + i, {3, 3, 3});
    Learn({{1201, 1}});
    for (uint16_t i = 0; i < 20; ++i) Learn({{static_cast<uint16_t>(1300 + i), 1}});
    form_.RefreshSkillList();
    EXPECT_EQ(form_.Arts.ArtCount[2], 50);
    for (int i = 0; i < 45; ++i) form_.ArtPageDown();
    EXPECT_EQ(form_.ListOffset[0], 45);
    EXPECT_FALSE(form_.ArtsDown->Visible);
    // The old offset 45 lies beyond the 9 entries left and would show nothing. It goes back to 0,
    // not to the last full page at 4.
    role_.MartialArtCount = 3;  // 9 entries now
    form_.RefreshSkillList();
    EXPECT_EQ(form_.ListOffset[0], 0);
    EXPECT_TRUE(form_.Lines[0]->Visible);
}

// ---- tag buttons ------------------------------------------------------------------------------

class TagButtonTest : public ::testing::Test {
protected:
    // Far beyond the quarter second, so that a last-press time starting at zero cannot swallow the
    // first press.
    TagButtonTest() { clock_.SetMs(100000); }
    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    DialogScreen screen_{{{"cart", [] {
                               // 20 x 10 normal and pressed frames; the normal frame's left
                               // half is transparent.
                               std::vector<uint16_t> px(40 * 10, 0x07E0);
                               for (int y = 0; y < 10; ++y)
                                   for (int x = 0; x < 10; ++x) px[static_cast<std::size_t>(y * 40 + x)] = 0;
                               return RawPicture12(40, 10, px);
                           }()}}};
    ClientContext context_;
    ScopedContext useContext_{context_};
    Tqo_Form window_;
};

TEST_F(TagButtonTest, APressReportsTheTagOnceWithinTheQuarterSecond) {
    auto* card = new Tqo_CardButton(&window_);
    auto* cart = new TMav_CartButton(&window_);
    std::vector<std::string> calls;
    // Both buttons get a tag and a click handler, so that the list of calls shows which handlers
    // each type uses and in what order.
    for (Tqo_Button* b : {static_cast<Tqo_Button*>(card), static_cast<Tqo_Button*>(cart)}) {
        b->SetBounds(0, 0, 20, 10);
        b->Tag = 7;
        b->OnClick = [&calls] { calls.push_back("click"); };
    }
    card->OnTag = [&calls](int32_t tag) { calls.push_back("card " + std::to_string(tag)); };
    cart->OnTag = [&calls](int32_t tag) { calls.push_back("cart " + std::to_string(tag)); };
    card->MouseDown(0, 0, 0);
    cart->MouseDown(0, 0, 0);
    clock_.AdvanceMs(200);
    card->MouseDown(0, 0, 0);
    cart->MouseDown(0, 0, 0);
    // The card button reports its tag and then the click; the cart button reports the tag alone.
    // The second presses, 200 ms later, add nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"card 7", "click", "cart 7"}));
    clock_.AdvanceMs(100);
    card->Paint();
    cart->Paint();
    card->MouseDown(0, 0, 0);
    cart->MouseDown(0, 0, 0);
    // At 300 ms both presses count again: three calls from before and three new ones.
    EXPECT_EQ(calls.size(), 6u);
    card->Enabled = false;
    card->State = 0;
    card->MouseDown(0, 0, 0);
    EXPECT_EQ(calls.size(), 6u);
}

TEST_F(TagButtonTest, TheHintBoxIsEightPixelsAByteAndTheCartCaptionShowsOverTransparentPixels) {
    // The width goes by bytes, not characters: the two Chinese characters take 2 bytes each in GBK
    // and the digits 1 each, so 6 x 8 = 48, and 4 more make the right edge 10 + 52 = 62.
    EXPECT_EQ(DrawTagHintBox(10, 20, "刀法12"), (platform::Rect{10, 20, 62, 39}));
    auto* cart = new TMav_CartButton(&window_);
    cart->SetBounds(100, 100, 20, 10);
    cart->Picture = MenuPictureIndex("cart");
    cart->SetCaption("AB");
    cart->SetVisible(true);
    Tqo_MenuHandler& handler = *MenuHandler();
    // Inside the button's bounds, but at column 3 of the picture, where the pixels are 0; 115
    // below is column 15, which is filled.
    handler.MouseX = 103;  // transparent half
    handler.MouseY = 104;
    handler.SetHovered(nullptr);
    cart->Draw(handler);
    EXPECT_NE(handler.HoveredElement(), cart);
    handler.MouseX = 115;
    cart->Draw(handler);
    EXPECT_EQ(handler.HoveredElement(), cart);
    cart->Picture = -1;  // no picture: nothing drawn, never hovered
    // Cleared again, because the draw before left the button hovered and the check would otherwise
    // see that old state.
    handler.SetHovered(nullptr);
    cart->Draw(handler);
    EXPECT_NE(handler.HoveredElement(), cart);
}

}  // namespace
}  // namespace qc::test
