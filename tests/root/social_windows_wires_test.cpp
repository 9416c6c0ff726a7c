// The flower window and the name prompt as the running client reaches them: the client
// built through the real composition root with its user-interface core, the flower item
// used from the bag, and every press given to the menu handler's mouse router. The map
// pick, the name prompt's friend list read from the friend file, and a friend file too
// short for its record count.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/qo_stagectrl.h"
#include "base/errors.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "features/pets/gift_windows.h"
#include "features/pets/zv_airlightlist.h"
#include "features/pets/zv_textinputform.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "ui/qo_label.h"
#include "ui/ui_core.h"
#include "windows/command_gates.h"
#include "windows/game_routing_hooks.h"
#include "world/own_avatar_link.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

// A friend record of the record form: name length at byte 3, the name from byte 4.
ByteString SocialFriendFile(const std::vector<ByteString>& names, uint16_t count) {
    ByteString out{static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
    for (const ByteString& n : names) {
        ByteString r(45, '\0');
        r[3] = static_cast<char>(n.size());
        r.replace(4, n.size(), n);
        out += r;
    }
    return out;
}

// The own avatar (5000, "Me") at (400, 300) and Ann (7000) at (450, 300) on map 10; a
// flower item in the bag; the friend files of the own character under "prlfile".
class SocialWindowsWires : public ::testing::Test {
protected:
    static constexpr int32_t kOwn = 5000, kAnn = 7000;
    SocialWindowsWires() {
        clock_.SetMs(50000);
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "prlfile");
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        role_.CharacterId = kOwn;
        men_.OwnAvatarId = kOwn;
        for (const auto& [id, x] : {std::pair{kOwn, 400}, std::pair{kAnn, 450}}) {
            Tqo_Man& man = *men_.GetMan(men_.AddMan(id));
            man.MapId = 10;
            man.PlaceAt(x, 300, 4);
        }
        for (const auto& [id, name] : {std::pair{kOwn, "Me"}, std::pair{kAnn, "Ann"}, std::pair{300, "Npc"}})
            players_.GetPlayer(players_.IndexOrAdd(id))->SetName(name);
        items_.Add(40304, 30, "玫瑰花");
        items_.Add(40497, 30, "天灯");
        EXPECT_TRUE(role_.AppendItem(40304, 0, 1));
        EXPECT_TRUE(role_.AppendItem(40497, 0, 1));
    }
    ~SocialWindowsWires() override {
        if (Tzv_GiveFlowerForm* w = Zv_GiveFlowerForm()) w->CloseAndFree();
        MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        client_.Context().messageLog.Set(nullptr);
    }
    // A gift item used from the bag, as a right click on its place uses it.
    void UseItem(uint16_t id) {
        for (int b = 1; b <= Tqo_Role::kBagCount; ++b)
            for (size_t i = 0; i < role_.Bag(b).Places.size(); ++i)
                if (role_.Bag(b).Places[i].Id() == id) client_.Context().ItemUse().UseByIdFamily(b, static_cast<int>(i));
        MenuHandler()->ProcessQueues();
    }
    Tzv_GiveFlowerForm& UseFlower() {
        UseItem(40304);
        EXPECT_NE(Zv_GiveFlowerForm(), nullptr);
        EXPECT_TRUE(Zv_GiveFlowerForm()->Visible);
        return *Zv_GiveFlowerForm();
    }
    // A press on a screen point with the element the frame found under the mouse.
    void PressAt(Tqo_GrBasic* hovered, int32_t x, int32_t y) {
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->SetHovered(hovered);
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
    }
    void Press(Tqo_GrBasic& element) {
        const TPoint p = element.ScreenPos();
        PressAt(&element, p.X + 2, p.Y + 2);
    }
    void WriteFriends(const ByteString& bytes) {
        ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "prlfile" / "qv00000005000.frd", bytes));
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    TestClient client_;
    // The chat lines go through the stage controller; it frees the message builder it finds
    // at its end, so it is made before the capture.
    Tqo_StageCtrl stageCtrl_;
    ScopedGlobal<StageSession*> session_{CurrentSession(), &stageCtrl_};
    SentCapture sent_;
    UiCoreScope ui_;
    NoteRecorder notes_;
    InGameStageHooks stage_;
    ScopedRoutingHooks useStage_{stage_};
    ItemTableScope items_{900};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_MapCtrl camera_;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal_{MapCtrl(), &camera_};
};

// Code 2 on the love channel: the empty link block, the receiver's id bytes, the text.
ByteString LoveChat(int32_t id, const ByteString& text) { return B({2, 11, 0}) + I32(id) + text; }
ByteString Flowers(int32_t id) { return B({128}) + U16(40304) + B({200, 0, 0}) + I32(id); }

// The pick button hides the window and arms cursor 7: a press on the ground only notes;
// a press on Ann sends the flowers, then the memo's text on the love channel, and logs.
TEST_F(SocialWindowsWires, TheFlowerPickOnTheMapSendsToThePlayerUnderTheMouse) {
    Tzv_GiveFlowerForm& w = UseFlower();
    Press(*w.PickButton);
    EXPECT_FALSE(w.Visible);
    ASSERT_EQ(GameCursor()->CursorNumber, 7);
    ASSERT_TRUE(GameCursor()->PickArmed);
    PressAt(nullptr, 100, 100);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"欲送花请点选玩家!"});
    EXPECT_TRUE(sent_.Drain().empty());

    UseFlower();
    // Set whole, the memo's last line carries no end mark: its last character stays.
    w.Memo->SetText(" I miss you");
    clock_.AdvanceMs(300);
    MenuHandler()->DrawAll();  // the pick button's pressed look ends
    Press(*w.PickButton);
    ASSERT_TRUE(GameCursor()->PickArmed);
    PressAt(nullptr, 450, 290);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{Flowers(kAnn), LoveChat(kAnn, "I miss you ")}));
    EXPECT_EQ(notes_.chatLines, std::vector<ByteString>{"<情>Me: Ann,I miss you "});
    EXPECT_FALSE(GameCursor()->PickArmed);
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
}

// The quiz's start on its map (50/45 with byte 1 on map 1300) ends the own pending actions:
// the open flower window is hidden (it stays, hidden); on another map it stays shown.
TEST_F(SocialWindowsWires, TheQuizStartOnItsMapHidesTheOpenFlowerWindow) {
    struct Case {
        int32_t map;
        bool hidden;
    };
    for (const Case k : {Case{10, false}, Case{1300, true}}) {
        SCOPED_TRACE(k.map);
        men_.OwnAvatar()->MapId = k.map;
        Tzv_GiveFlowerForm& w = UseFlower();
        client_.Context().Messages().Dispatch(client_.Context(), 50, B({45, 1}));
        MenuHandler()->ProcessQueues();
        ASSERT_EQ(Zv_GiveFlowerForm(), &w);
        EXPECT_EQ(w.Visible, !k.hidden);
        EXPECT_EQ(role_.QuizEventMark, k.hidden ? 1 : 0);
    }
}

// The love-line drop-down lists the 53 lines; a line longer than 52 bytes shows cut in the
// label but goes whole into the memo, and so to the receiver (the memo's lines joined, each
// trimmed and followed by one blank).
TEST_F(SocialWindowsWires, APickedLoveLineGoesWholeIntoTheMemoAndToTheReceiver) {
    Tzv_GiveFlowerForm& w = UseFlower();
    Press(*w.DropButton);
    Tzv_ListBoxForm& list = Required(ZvLoveLineList());
    ASSERT_TRUE(list.Visible);
    ASSERT_EQ(list.Box->Items.size(), 53u);
    const ByteString& line = GiftLoveLines()[3];
    ASSERT_GT(line.size(), 52u);
    // The fourth row: from x + 20, y + 10 + 18 x 3 of the box.
    const TPoint box = list.Box->ScreenPos();
    PressAt(list.Box, box.X + 22, box.Y + 10 + 18 * 3 + 2);
    EXPECT_FALSE(list.Visible);
    EXPECT_EQ(w.SampleLabel->Caption, line.substr(0, 52));
    Press(*w.PickButton);
    PressAt(nullptr, 450, 290);
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 2u);
    ByteString text = sent[1].substr(3 + 4);
    std::erase(text, ' ');
    EXPECT_EQ(text, line);
}

// The name button asks in the name prompt; its drop-down lists the friend file's friends
// (online ones marked, game characters left out); a picked friend is the answer.
TEST_F(SocialWindowsWires, TheNamePromptListsTheFriendFileAndAPickedFriendGetsTheFlowers) {
    WriteFriends(SocialFriendFile({"Ann", "Npc", "Bob"}, 3));
    Tzv_GiveFlowerForm& w = UseFlower();
    w.Memo->SetText("Hi");
    Press(*w.NameButton);
    Tzv_TextInputForm& prompt = Required(Zv_TextInputForm());
    ASSERT_TRUE(prompt.Visible);
    EXPECT_EQ(prompt.Caption, ByteString("请输入收花的玩家姓名(可点选下拉按钮使用玩家名单)"));
    EXPECT_EQ(MenuHandler()->ModalWindow, &prompt);
    Press(*prompt.DropButton);
    Tzv_AirLightList& list = Required(ZvNameList());
    ASSERT_TRUE(list.Visible);
    EXPECT_EQ(list.Lines, (std::vector<ByteString>{"Ann", "Bob"}));
    EXPECT_EQ(list.SecondLines, (std::vector<ByteString>{"[上线中]", ""}));
    EXPECT_EQ(list.Left, prompt.Left + 200);
    EXPECT_EQ(list.Top, prompt.Top - 100);
    // The first row's band: x 15 to 230, y 15 to 31 in the list.
    PressAt(&list, list.Left + 20, list.Top + 20);
    EXPECT_FALSE(list.Visible);
    EXPECT_EQ(prompt.Editor->Text, ByteString("Ann"));
    Press(*prompt.OkButton);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{Flowers(kAnn), LoveChat(kAnn, "Hi ")}));
}

// A friend file shorter than its record count is an input error: the drop-down lists no
// name and the list is not shown.
TEST_F(SocialWindowsWires, AFriendFileShorterThanItsCountShowsNoList) {
    WriteFriends(SocialFriendFile({"Ann", "Bob"}, 3));
    Press(*UseFlower().NameButton);
    Tzv_TextInputForm& prompt = Required(Zv_TextInputForm());
    EXPECT_THROW(Press(*prompt.DropButton), ReadError);
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(ZvNameList() == nullptr || !ZvNameList()->Visible);
    EXPECT_TRUE(ZvNameList() == nullptr || ZvNameList()->Lines.empty());
}

// The lantern's two drop-downs: a picked theme fills the theme editor, a picked wish the
// wish memo (the whole wish, not the cut line the list shows); the pick button frees both
// lists and arms cursor 7, and the player under the mouse gets the lantern with the theme
// blank-padded to 8 bytes, then the wish on channel 13.
TEST_F(SocialWindowsWires, TheLanternsPickedThemeAndWishGoToThePlayerPickedOnTheMap) {
    UseItem(40497);
    Tzv_AirLightForm& w = Required(Zv_AirLightForm());
    ASSERT_TRUE(w.Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    Press(*w.ThemeButton);
    Tzv_AirLightList& themes = Required(ZvThemeList());
    ASSERT_TRUE(themes.Visible);
    EXPECT_EQ(themes.Lines.size(), 26u);
    EXPECT_EQ(themes.DrawnRows, 6);
    EXPECT_EQ(themes.Left, w.Left + 123);
    PressAt(&themes, themes.Left + 20, themes.Top + 5 + 17 + 2);  // the second row: "祝福"
    EXPECT_FALSE(themes.Visible);
    EXPECT_EQ(w.ThemeEditor->Text, ByteString("祝福"));
    EXPECT_EQ(w.ThemeLabel->Caption, ByteString("祝福"));
    Press(*w.WishButton);
    Tzv_AirLightList& wishes = Required(ZvWishList());
    ASSERT_TRUE(wishes.Visible);
    ASSERT_EQ(wishes.Lines.size(), 102u);
    // The longest wish shows its first 56 bytes in the list.
    size_t longest = 0;
    for (size_t i = 0; i < GiftLanternWishes().size(); ++i)
        if (GiftLanternWishes()[i].size() > GiftLanternWishes()[longest].size()) longest = i;
    EXPECT_EQ(wishes.Lines[longest].size(), 56u);
    // The fourth wish is longer than the 56 bytes its row shows: the memo gets all of it.
    const ByteString& wish = GiftLanternWishes()[3];
    ASSERT_GT(wish.size(), 56u);
    EXPECT_EQ(wishes.Lines[3], wish.substr(0, 56));
    PressAt(&wishes, wishes.Left + 20, wishes.Top + 5 + 17 * 3 + 2);
    EXPECT_EQ(w.WishLabel->Caption, wish.substr(0, 56));
    Press(*w.PickButton);
    EXPECT_EQ(ZvThemeList(), nullptr);
    EXPECT_EQ(ZvWishList(), nullptr);
    EXPECT_FALSE(w.Visible);
    ASSERT_TRUE(GameCursor()->PickArmed);
    PressAt(nullptr, 450, 290);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({152, 1}) + I32(kAnn) + U16(40497) + "祝福    ",
                                                      B({2, 13, 0}) + I32(kAnn) + wish}));
    EXPECT_EQ(notes_.chatLines, std::vector<ByteString>{"<愿>Me: Ann," + wish});
}

// The leader's merge command asks in the name prompt, whose drop-down lists every known
// organisation; the own organisation's name is refused with a note, any other text (the
// own name in another letter case too) goes to the server.
TEST_F(SocialWindowsWires, TheMergeCommandAsksForTheOrganisationFromTheListOfAllOrganisations) {
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal{OrgManager(), &orgs};
    orgs.FindOrAdd(7)->Name = "Red";
    orgs.Find(7)->Officers[0] = {kOwn, 1};
    orgs.FindOrAdd(8)->Name = "Blue";
    role_.SetOrgId(7);
    ExecuteCommand(client_.Context(), 5026);
    MenuHandler()->ProcessQueues();
    Tzv_TextInputForm& prompt = Required(Zv_TextInputForm());
    ASSERT_TRUE(prompt.Visible);
    EXPECT_EQ(prompt.Caption, ByteString("请输入欲合并组织的名称(可点选下拉按钮看组织清单)"));
    Press(*prompt.DropButton);
    Tzv_AirLightList& list = Required(ZvNameList());
    ASSERT_TRUE(list.Visible);
    ASSERT_EQ(list.Lines.size(), 2u);
    const int32_t red = list.Lines[0] == "Red" ? 0 : 1;
    PressAt(&list, list.Left + 20, list.Top + 20 + 17 * red);
    EXPECT_EQ(prompt.Editor->Text, ByteString("Red"));
    Press(*prompt.OkButton);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你耍我呀,自己的组织怎么合并?!"});
    EXPECT_TRUE(sent_.Drain().empty());

    clock_.AdvanceMs(1001);
    ExecuteCommand(client_.Context(), 5026);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(prompt.Visible);
    prompt.Editor->SetText("red");
    Press(*prompt.OkButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({79, 4}) + "red"});
}


// The sect-enemy catch (command 2014) arms its pick; a press on Ann sends her id (139/3)
// only when the own character is in a sect and not in an inn, else it says why; a press
// on the own avatar asks for a player, a press on no figure does nothing.
TEST_F(SocialWindowsWires, TheSectEnemyCatchSendsThePickedPlayerFromASectOutsideTheInns) {
    struct Case {
        const char* what;
        uint16_t sect;
        int32_t map;
        const char* note;  // nullptr: the catch goes out, or nothing when `x` is no figure's
        int32_t x = 450;   // the press, at y 290: Ann stands at 450, the own avatar at 400
    };
    const Case cases[] = {
        {"no sect", 0, 10, "你目前未加入任何门派，不可使用抓拿公敌指令"},
        {"an inn", 3, 1309, "客栈内无法攻击"},
        {"a sect outside the inns", 3, 10, nullptr},
        {"the own avatar", 3, 10, "欲抓拿门派公敌请点选玩家", 400},
        {"no figure", 3, 10, nullptr, 700},
    };
    // The own character's link to its avatar, as the scene makes it with the world.
    OwnAvatarLink link;
    role_.SetAvatarLink(&link);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes_.notes.clear();
        sent_.Drain();
        players_.Find(kOwn)->FactionId = c.sect;
        for (const int32_t id : {kOwn, kAnn}) men_.Find(id)->MapId = c.map;
        clock_.AdvanceMs(1001);
        ExecuteCommand(client_.Context(), 2014);
        ASSERT_TRUE(GameCursor()->PickArmed);
        PressAt(nullptr, c.x, 290);
        if (c.note != nullptr) {
            EXPECT_EQ(notes_.notes, std::vector<ByteString>{c.note});
            EXPECT_TRUE(sent_.Drain().empty());
        } else if (c.x != 450) {
            EXPECT_TRUE(notes_.notes.empty());
            EXPECT_TRUE(sent_.Drain().empty());
        } else {
            EXPECT_TRUE(notes_.notes.empty());
            EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({139, 3}) + I32(kAnn)});
        }
        GameCursor()->CancelAction();
    }
    role_.SetAvatarLink(nullptr);
}

// The wedding item 40386 used from the bag asks the server (138/10: the item, its value
// word and its count byte), at most once in 5,000 ms.
TEST_F(SocialWindowsWires, TheWeddingItemAsksTheServerAtMostOnceInFiveSeconds) {
    items_.Add(40386, 30, "喜帖");
    ASSERT_TRUE(role_.AppendItem(40386, 7, 1));
    const ByteString request = B({138, 10}) + U16(40386) + U16(7) + B(1);
    sent_.Drain();
    UseItem(40386);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{request});
    clock_.AdvanceMs(4999);
    UseItem(40386);
    EXPECT_TRUE(sent_.Drain().empty());
    clock_.AdvanceMs(1);
    UseItem(40386);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{request});
}
}  // namespace
}  // namespace qc::test
