// The house confirmation, input and choice windows: what each mode shows and lays out,
// and what its OK or option sends, through the house handler's dialog slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "features/housing/house_entry.h"
#include "features/housing/plot_tables.h"
#include "features/housing/uvo_kdraw.h"
#include "features/housing/zil_homeattform.h"
#include "features/housing/zil_homehandle.h"
#include "features/housing/zil_housedialogs.h"
#include "scene/qo_scenectrl.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/command_panel_fields.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

class DialogOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 23001; }
    int32_t OwnId() override { return 777; }
};

// Keeps the text and the callback of a question without answering it, so a test can check that
// nothing is sent before it calls `answer` itself.
class DialogQuestions final : public QuestionService {
public:
    bool AskOkCancel(int32_t, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.push_back(text);
        answer = std::move(onAnswer);
        return true;
    }
    std::vector<ByteString> asked;
    Answer answer;
};

// Appends byte by byte, so zero bytes inside a request are kept, which a string literal without a
// length would cut off. Letters and numbers can be mixed in one list.
ByteString B(std::initializer_list<int> bytes) {
    ByteString s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// The three windows are opened through the handler's slots ConfirmWindow, InputWindow and
// ChoiceWindow and then reached through their globals. Each slot has a mode field in the handler
// that decides what its window shows and sends, so a test sets the mode, opens the slot and acts
// on the window.
class HouseDialogsTest : public ::testing::Test {
protected:
    HouseDialogsTest() {
        auto& c = client_.Context();
        c.messageLog.Set(&notes_);
        c.ownCharacter.Set(&own_);
        c.questions.Set(&questions_);
        // The command panel is a global that the fixture does not own, so its flag is set here and
        // not taken as another test left it.
        CommandPanel().LandFlag = 0;
        scene_.CurrentMapId = 23001;
    }
    static Tqo_Button* ButtonAt(Tqo_Form& form, int32_t x, int32_t y) {
        for (Tqo_GrBasic* child : form.Children)
            if (auto* b = dynamic_cast<Tqo_Button*>(child); b != nullptr && b->Left == x && b->Top == y) return b;
        return nullptr;
    }
    static void Press(Tqo_Form& form, int32_t x, int32_t y) {
        Tqo_Button* b = ButtonAt(form, x, y);
        ASSERT_NE(b, nullptr) << x << "," << y;
        b->State = 0;
        b->MouseDown(0, 0, 0);
    }
    // The mode is set before opening because the layout is chosen when the window is created. The
    // reference is good only until the window closes.
    Tzil_OkCancelForm& OpenConfirm(uint8_t mode) {
        home_.ConfirmMode = mode;
        home_.ConfirmWindow.Open();
        EXPECT_NE(OkCancelForm(), nullptr);
        return *OkCancelForm();
    }
    // The text goes in after opening, as the editor belongs to the window. The same call can also
    // refill a window that a refused input left open.
    Tzil_InPutForm& OpenInput(uint8_t mode, const ByteString& text) {
        home_.InputMode = mode;
        home_.InputWindow.Open();
        EXPECT_NE(HouseInPutForm(), nullptr);
        HouseInPutForm()->Editor->SetText(text);
        return *HouseInPutForm();
    }
    Tzil_PickUpForm& OpenChoice(uint8_t mode) {
        home_.ChoiceMode = mode;
        home_.ChoiceWindow.Open();
        EXPECT_NE(PickUpForm(), nullptr);
        return *PickUpForm();
    }
    // Hands over the requests and empties the capture, so a check sees only what was sent since
    // the last call. Notes() below works the same way for messages.
    std::vector<ByteString> Take() {
        std::vector<ByteString> s = capture_.Normal();
        capture_.Clear();
        return s;
    }
    std::vector<ByteString> Notes() {
        std::vector<ByteString> n(notes_.notes.begin(), notes_.notes.end());
        notes_.notes.clear();
        return n;
    }
    // The windows are freed first and the captures emptied last, so that anything a closing window
    // sends or notes is thrown away too.
    void Reset() {
        home_.ConfirmWindow.Free();
        home_.InputWindow.Free();
        home_.ChoiceWindow.Free();
        Take();
        Notes();
    }

    test::TestClient client_;
    test::NoteRecorder notes_;
    DialogOwn own_;
    DialogQuestions questions_;
    test::SentCapture capture_;
    Tqo_MenuHandler menu_;
    ScopedGlobal<Tqo_MenuHandler*> menuGlobal_{MenuHandler(), &menu_};
    Tqo_Role role_;
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    ScopedGlobal<Tqo_ManManager*> mansGlobal_{ManManager(), nullptr};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    // Declared after the menu, role, players and scene, so the handler is destroyed before the
    // objects it works with.
    Tzil_homeHandle home_;
    ScopedGlobal<Tzil_homeHandle*> homeGlobal_{HomeHandle(), &home_};
};

TEST_F(HouseDialogsTest, ConfirmationLayoutFollowsTheModeAtCreationAndShowsModal) {
    struct Case {
        uint8_t mode;
        int32_t ok, cancel, y;
    } const cases[] = {{0, 36, 142, 96}, {2, 30, 112, 89}, {5, 30, 112, 89}};
    for (const Case& k : cases) {
        Tzil_OkCancelForm& form = OpenConfirm(k.mode);
        EXPECT_EQ(form.Width, 194);
        EXPECT_NE(ButtonAt(form, k.ok, k.y), nullptr) << int(k.mode);
        EXPECT_NE(ButtonAt(form, k.cancel, k.y), nullptr) << int(k.mode);
        EXPECT_EQ(menu_.ModalWindow, &form);
        // A mode change while open keeps the layout.
        home_.ConfirmMode = k.mode == 0 ? 2 : 0;
        home_.ConfirmWindow.Open();
        EXPECT_EQ(OkCancelForm(), &form);
        EXPECT_EQ(form.LayoutMode, k.mode);
        // The cancel button still answers at its old place. Closing must clear the window's
        // global, the slot's Exists flag and the menu's modal window together.
        Press(form, k.cancel, k.y);
        EXPECT_EQ(OkCancelForm(), nullptr);
        EXPECT_FALSE(home_.ConfirmWindow.Exists);
        EXPECT_EQ(menu_.ModalWindow, nullptr);
    }
    EXPECT_TRUE(Take().empty());
}

TEST_F(HouseDialogsTest, ConfirmationOkSendsTheRequestOfItsModeOrRefuses) {
    // The price is read from the plot table, so the cases follow it: exactly the price buys, one
    // less is refused.
    const int32_t price = PlotAt(1).Price;
    // Plot requests carry the map low byte first and then the plot: 21003 = 0x520B goes out as 0B
    // 52, followed by 5.
    home_.ClickedMap = 21003;
    home_.ClickedPlot = 5;
    home_.LoanInstalment = 500;
    home_.Stalls.ChosenOrder.Slot = 4;
    home_.Stalls.RemovedPlace = 7;
    // A refusal does not always close the window: a purchase without the money does, while an
    // unpaid instalment or a lack of room leaves it open. Mode 9 has no action, so OK sends
    // nothing, notes nothing and keeps the window.
    struct Case {
        uint8_t mode;
        uint32_t money;
        int32_t strength, ownPlots;  // strength gives the carrying limit (5 per point)
        std::vector<ByteString> sent;
        const char* note;
        bool stays;
    } const cases[] = {
        {0, static_cast<uint32_t>(price), 0, 0, {B({0x9E, 1, 0x0B, 0x52, 5})}, nullptr, false},
        {0, static_cast<uint32_t>(price - 1), 0, 0, {}, "你的金钱不足, 购买失败", false},
        {0, static_cast<uint32_t>(price), 0, 3, {}, "你所拥有的空地数量已满(最多3栋) 无法再购买任何空地", false},
        {2, 500, 0, 0, {B({0x9E, 13})}, nullptr, false},
        {2, 499, 0, 0, {}, "你的金钱不足, 缴贷失败", true},
        // Selling into an order also closes the buy stall, which says so to the server.
        {3, 0, 0, 0, {B({0x9E, 19, 4}), B({0x9E, 29})}, nullptr, false},
        {4, 0, 0, 0, {B({0x9E, 18, 4})}, nullptr, false},
        {5, 0, 1, 0, {B({0x9E, 22, 7})}, nullptr, false},
        // Carried plus item weight equal to the limit (0 = 0) is no room.
        {5, 0, 0, 0, {}, "空间或负重不足", true},
        {9, 0, 0, 0, {}, nullptr, true},
    };
    for (const Case& k : cases) {
        Reset();
        role_.Money = k.money;
        role_.Attr30 = static_cast<uint16_t>(k.strength);
        // All six entries are written each time, so plots of an earlier case cannot count; a plot
        // number of 0 marks an unused entry. Three used entries already block a purchase.
        for (int i = 0; i < 6; ++i) home_.OwnPlots[size_t(i)].Plot = static_cast<uint8_t>(i < k.ownPlots ? i + 1 : 0);
        // Points at the same table record from which the price was taken above.
        home_.PlotIndex = 1;
        Tzil_OkCancelForm& form = OpenConfirm(k.mode);
        // The window may be gone after this call, so the checks below go through its global and
        // not through `form`.
        form.Confirm();
        EXPECT_EQ(Take(), k.sent) << int(k.mode) << " " << k.money;
        const std::vector<ByteString> notes = Notes();
        EXPECT_EQ(notes, k.note != nullptr ? std::vector<ByteString>{k.note} : std::vector<ByteString>{}) << int(k.mode);
        EXPECT_EQ(OkCancelForm() != nullptr, k.stays) << int(k.mode) << " " << k.money;
    }
}

TEST_F(HouseDialogsTest, InputPromptsFollowTheModes) {
    // Only input mode 2 looks at the other two values: choice 0 asks whom to permit, choice 1
    // whose permit to cancel, and choice 3 lets the permit value decide, 1 or 2. Other
    // combinations give an empty prompt at x 0.
    struct Case {
        uint8_t input, choice, permit;
        const char* prompt;
        int32_t x;
    } const cases[] = {
        {0, 0, 0, "请输入租贷人姓名", 33},       {2, 0, 0, "请输入被授权人姓名", 27},
        {2, 1, 0, "请输入取消被授权人姓名", 11}, {2, 3, 1, "请输入被授权人姓名", 27},
        {2, 3, 2, "请输入取消被授权人姓名", 11}, {2, 3, 0, "", 0},
        {2, 4, 1, "", 0},                         {3, 0, 0, "请输入欲租贷价钱", 40},
        {4, 0, 0, "请输入招牌名称", 40},         {5, 0, 0, "请输入欲卖出价钱", 40},
        {6, 0, 0, "请设定使用价钱", 40},         {7, 0, 0, "请输入买家姓名", 33},
        {8, 0, 0, "请输入欲售出价钱", 33},       {1, 0, 0, "", 0},
    };
    for (const Case& k : cases) {
        int32_t x = 0;
        EXPECT_EQ(HouseInputPrompt(k.input, k.choice, k.permit, x), ByteString(k.prompt)) << int(k.input);
        EXPECT_EQ(x, k.x) << int(k.input);
    }
}

TEST_F(HouseDialogsTest, InputOkSendsTheRequestOfItsMode) {
    // Four different bytes make the order visible: the request must hold 04 03 02 01. The item
    // 0x1234 below does the same with 34 12.
    home_.RenterId = 0x01020304;
    home_.BuyerId = 9;
    home_.ClickedMap = 21003;
    home_.ClickedPlot = 5;
    home_.FurnitureSlot = 3;
    home_.Stalls.ChosenSaleItem = 0x1234;
    home_.Stalls.ChosenSaleVariant = 2;
    home_.Stalls.ChosenSaleByte = 7;
    // `entries` is the number of items already in the stall: with 29 the new one is sent as number
    // 30, and with 30 there is no room. Prices go out as four bytes, low first, so 300 becomes 2C
    // 01 00 00 and 6000000 becomes 80 8D 5B 00. 2147483648 is one more than a signed 32-bit number
    // holds and is refused.
    struct Case {
        uint8_t input, choice, permit;
        int32_t group, entries;
        const char* text;
        std::vector<ByteString> sent;
        const char* note;
        bool stays;
    } const cases[] = {
        {2, 0, 0, 0, 0, "ann", {B({0x9E, 4, 'a', 'n', 'n'})}, nullptr, false},
        {2, 1, 0, 0, 0, "ann", {B({0x9E, 5, 'a', 'n', 'n'})}, nullptr, false},
        // Two commas in a row give an empty name between them.
        {2, 3, 1, 0, 0, "a,,bc", {B({0x9D, 11, 3, 1, 'a', 0, 2, 'b', 'c'})}, nullptr, false},
        {2, 3, 2, 0, 0, "", {B({0x9D, 12, 3, 0})}, nullptr, false},
        {2, 5, 1, 0, 0, "a", {}, nullptr, true},
        {3, 0, 0, 0, 0, "300", {B({0x9E, 11, 4, 3, 2, 1, 0x2C, 1, 0, 0})}, nullptr, false},
        {3, 0, 0, 0, 0, "-1", {}, nullptr, true},
        {3, 0, 0, 0, 0, "2147483648", {}, nullptr, true},
        {8, 0, 0, 0, 0, "256", {B({0x9E, 26, 0x0B, 0x52, 5, 9, 0, 0, 0, 0, 1, 0, 0})}, nullptr, false},
        {5, 0, 0, 0, 29, "6000000", {B({0x9E, 21, 30, 0x34, 0x12, 2, 0, 7, 0x80, 0x8D, 0x5B, 0})}, nullptr, false},
        {5, 0, 0, 0, 0, "6000001", {B({0x9E, 21})}, "贩卖摊单一物品最多卖6百万", false},
        {5, 0, 0, 0, 30, "5", {}, "贩卖摊已经超重 无法再放置东西", true},
        {5, 0, 0, 0, 0, "5a", {}, "请输入正确数字", true},
        {6, 0, 0, 7, 0, "10", {B({0x9E, 32, 10, 0, 0, 0})}, nullptr, false},
        {6, 0, 0, 22, 0, "10", {B({0x9E, 31, 10, 0, 0, 0})}, nullptr, false},
        {6, 0, 0, 5, 0, "10", {}, nullptr, false},
        {6, 0, 0, 7, 0, "", {}, "请输入正确数字", true},
    };
    for (const Case& k : cases) {
        Reset();
        home_.ChoiceMode = k.choice;
        home_.PermitAction = k.permit;
        home_.FurnitureGroup = k.group;
        // Set again for each case, so that the slot byte expected in the 9D requests does not
        // depend on how an earlier window closed.
        home_.FurnitureSlot = 3;
        home_.Stalls.StallEntryCount = static_cast<uint8_t>(k.entries);
        // The furniture group decides the request for a usage price: 7 sends 32 and 22 sends 31,
        // while group 5 closes the window without sending anything.
        OpenInput(k.input, k.text).Confirm();
        EXPECT_EQ(Take(), k.sent) << int(k.input) << " " << k.text;
        const std::vector<ByteString> notes = Notes();
        EXPECT_EQ(notes, k.note != nullptr ? std::vector<ByteString>{k.note} : std::vector<ByteString>{}) << k.text;
        EXPECT_EQ(HouseInPutForm() != nullptr, k.stays) << int(k.input) << " " << k.text;
    }
    EXPECT_EQ(home_.FurnitureSlot, 3);  // the last case kept the window, and the slot
}

TEST_F(HouseDialogsTest, SignboardTextIsSentOnceAndAnEmptyCancelStillSendsTheChoice) {
    Tzil_homeAttForm att;
    ScopedGlobal<Tzil_homeAttForm*> attGlobal{HomeAttForm(), &att};
    // The choice is read from the attribute window, here a local one put into its global, and goes
    // out raised by one: 2 becomes the third byte 3.
    att.SignChoice = 2;
    // Sixteen bytes are the most that is accepted, eight Chinese characters of two bytes each; the
    // text of seventeen below is refused and its window stays open.
    OpenInput(4, "1234567890123456").Confirm();
    EXPECT_EQ(Take(), std::vector<ByteString>{B({0x9E, 9, 3}) + "1234567890123456"});
    OpenInput(4, "12345678901234567").Confirm();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"输入错误 最多8个中文字"});
    EXPECT_NE(HouseInPutForm(), nullptr);
    // Removes the window that the refused text left open, so the empty text is entered in a new
    // one.
    Reset();
    OpenInput(4, "").Confirm();
    EXPECT_EQ(Take(), std::vector<ByteString>{B({0x9E, 9, 3})});
    Tzil_InPutForm& form = OpenInput(4, "");
    // This is the cancel button. With an empty text it sends the same request as OK did above.
    Press(form, 112, 89);
    EXPECT_EQ(Take(), std::vector<ByteString>{B({0x9E, 9, 3})});
    EXPECT_EQ(HouseInPutForm(), nullptr);
}

TEST_F(HouseDialogsTest, NameStepsFindThePlayerThenAskThePriceInAFreshWindow) {
    // AddPlayer returns the place that GetPlayer expects, not the id. The searches below type the
    // names in other letter case, so the match must ignore case.
    players_.GetPlayer(players_.AddPlayer(42))->Name = "Lan";
    players_.GetPlayer(players_.AddPlayer(777))->Name = "Me";
    Tzil_InPutForm* first = &OpenInput(0, "lAN");
    first->Confirm();
    EXPECT_EQ(home_.RenterId, 42);
    // A name found in mode 0 leads on to mode 3, the rent price, and the id is kept in the handler
    // because the price request needs it.
    EXPECT_EQ(home_.InputMode, 3);
    ASSERT_NE(HouseInPutForm(), nullptr);
    EXPECT_NE(HouseInPutForm(), first);
    EXPECT_EQ(menu_.ModalWindow, HouseInPutForm());
    Reset();
    OpenInput(7, "nobody").Confirm();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"查无此人或此人不在线上"});
    EXPECT_EQ(HouseInPutForm(), nullptr);
    // The player found here is the avatar itself, id 777. BuyerId is already set when the sale is
    // refused, so a set BuyerId alone does not mean that a price will be asked.
    OpenInput(7, "me").Confirm();
    EXPECT_EQ(home_.BuyerId, 777);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"输入错误 不能卖地给自己"});
    EXPECT_EQ(HouseInPutForm(), nullptr);
    EXPECT_TRUE(Take().empty());
}

TEST_F(HouseDialogsTest, ChoiceLayoutAndRowsFollowTheMode) {
    struct Case {
        // `hitY` is where row 1 starts to react: one pixel higher belongs to no row, which shows a
        // gap below row 0. The same height at x 17 lies left of the rows.
        uint8_t mode;
        size_t rows;
        int32_t close, closeY;
        int32_t hitY;  // the first pixel line of row 1's hit area
    } const cases[] = {{0, 3, 80, 156, 70}, {1, 4, 80, 156, 67}, {2, 7, 90, 198, 68},
                       {3, 6, 90, 198, 68}, {5, 4, 80, 156, 67}};
    for (const Case& k : cases) {
        Tzil_PickUpForm& form = OpenChoice(k.mode);
        EXPECT_EQ(HouseChoiceOptions(k.mode).size(), k.rows);
        EXPECT_NE(ButtonAt(form, k.close, k.closeY), nullptr) << int(k.mode);
        EXPECT_EQ(form.RowAt(20, k.hitY), 1) << int(k.mode);
        EXPECT_EQ(form.RowAt(20, k.hitY - 1), -1) << int(k.mode);
        EXPECT_EQ(form.RowAt(17, k.hitY), -1) << int(k.mode);
        Press(form, k.close, k.closeY);
        EXPECT_EQ(PickUpForm(), nullptr);
    }
}

TEST_F(HouseDialogsTest, ChoiceOptionsSendTheirRequestsOrOpenTheInput) {
    Tzil_homeAttForm att;
    ScopedGlobal<Tzil_homeAttForm*> attGlobal{HomeAttForm(), &att};
    home_.FurnitureSlot = 6;
    // The options that give an organisation access are refused to a player without one, so the
    // table needs an id other than 0.
    role_.SetOrgId(3);
    // Row -1 is a click beside the options: modes 0 and 2 keep the window open, mode 3 closes it.
    // An option that needs a name, text or price sends nothing itself and opens the input window
    // with the mode given here.
    struct Case {
        uint8_t mode;
        int32_t row;
        std::vector<ByteString> sent;
        uint8_t inputMode;  // 255: no input window opens
        bool stays;
    } const cases[] = {
        {0, 0, {B({0x9E, 8, 1})}, 255, false}, {0, 1, {}, 2, false},
        {0, 2, {B({0x9E, 7})}, 255, false},    {0, -1, {}, 255, true},
        {1, 0, {B({0x9E, 8, 2})}, 255, false}, {1, 2, {B({0x9E, 6})}, 255, false},
        {1, 3, {B({0x9E, 7})}, 255, false},    {2, 3, {}, 4, false},
        {2, 6, {B({0x9E, 9, 0})}, 255, false}, {2, -1, {}, 255, true},
        {3, 1, {}, 2, false},                  {3, 2, {B({0x9D, 9, 6, 1})}, 255, false},
        {3, 3, {B({0x9D, 9, 6, 2})}, 255, false}, {3, 4, {B({0x9D, 13, 6})}, 255, false},
        {3, 5, {B({0x9D, 10, 6})}, 255, false},   {3, -1, {}, 255, false},
        {5, 3, {}, 7, false},
    };
    for (const Case& k : cases) {
        Reset();
        // 255 is no input mode, so a mode found afterwards was written by the chosen option and is
        // not left from the case before.
        home_.InputMode = 255;
        OpenChoice(k.mode).Choose(k.row);
        EXPECT_EQ(Take(), k.sent) << int(k.mode) << "/" << k.row;
        EXPECT_EQ(PickUpForm() != nullptr, k.stays) << int(k.mode) << "/" << k.row;
        EXPECT_EQ(HouseInPutForm() != nullptr, k.inputMode != 255) << int(k.mode) << "/" << k.row;
        if (k.inputMode != 255) {
            EXPECT_EQ(home_.InputMode, k.inputMode);
        }
    }
    // Value 2 is the one for which the name prompt asks whose permit to cancel.
    EXPECT_EQ(home_.PermitAction, 2);
    // Row 6 is the last valid row chosen in mode 2; the click beside the rows that follows it must
    // not change the choice.
    EXPECT_EQ(att.SignChoice, 6);
    // No organisation, or a second floor: a note and nothing sent.
    Reset();
    role_.SetOrgId(0);
    OpenChoice(0).Choose(0);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你并无任何组织 无法使用此指令"});
    // The organisation is given back first, so that only the second floor, map 23002, can cause
    // the refusal.
    role_.SetOrgId(3);
    scene_.CurrentMapId = 23002;
    OpenChoice(0).Choose(0);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Notes(), std::vector<ByteString>{"2楼无法授权给组织"});
}

TEST_F(HouseDialogsTest, PlotActionsAskBeforeSellingAndPayTheLandTax) {
    home_.ClickedMap = 21003;
    home_.ClickedPlot = 5;
    home_.PlotIndex = 1;
    OpenChoice(5).Choose(0);
    ASSERT_EQ(questions_.asked, std::vector<ByteString>{"你确定要卖掉此空地吗?"});
    EXPECT_EQ(PickUpForm(), nullptr);
    EXPECT_TRUE(Take().empty());
    // The choice window is already gone when the answer arrives, so the callback must take the
    // plot from the handler and not from the window.
    questions_.answer(true, 0);
    EXPECT_EQ(Take(), std::vector<ByteString>{B({0x9E, 25, 0x0B, 0x52, 5})});
    const int32_t tax = PlotAt(1).LandTax;
    // One coin short is refused and the exact amount is enough, unlike the house tax in the next
    // test, which wants more than the tax.
    role_.Money = static_cast<uint32_t>(tax - 1);
    OpenChoice(5).Choose(2);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你的金钱不足, 缴税失败"});
    role_.Money = static_cast<uint32_t>(tax);
    OpenChoice(5).Choose(2);
    EXPECT_EQ(Take(), std::vector<ByteString>{B({0x9E, 30, 0x0B, 0x52, 5})});
}

TEST_F(HouseDialogsTest, HouseTaxListShowsOnlyPlotsWithAHouseAndPaysFromTheMoney) {
    // Own plots 1 and 3 carry houses, plot 2 is empty.
    std::vector<HousePlot> records(3);
    for (int i = 0; i < 3; ++i) {
        const HousePlot& p = PlotAt(i + 1);
        records[size_t(i)].Map = p.Map;
        records[size_t(i)].Plot = p.Plot;
        // House kind 0 stands for a plot without a house, here the second one.
        records[size_t(i)].HouseKind = static_cast<uint8_t>(i == 1 ? 0 : 3);
    }
    // With this flag set, the arrival of the own plots opens the list at once; with 0 the window
    // is only prepared, as the next test shows.
    home_.OpenTaxList = 1;
    home_.ApplyOwnPlots(records);
    ASSERT_NE(PickUpForm(), nullptr);
    Tzil_PickUpForm& form = *PickUpForm();
    // Rows are 25 pixels apart and numbered by plot, not by house: the plot without a house keeps
    // its place, so the third plot is row 2 and not row 1.
    EXPECT_EQ(form.RowAt(20, 45), 0);
    EXPECT_EQ(form.RowAt(20, 70), -1);  // the empty plot's row does not react
    EXPECT_EQ(form.RowAt(20, 95), 2);
    const HouseKindRecord* kind = HouseKindOf(3);
    const int32_t tax = kind != nullptr ? kind->HouseTax : 0;
    // Money equal to the tax is not enough without the tax item.
    role_.Money = static_cast<uint32_t>(tax);
    form.Choose(2);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你的金钱不足, 缴税失败"});
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(PickUpForm(), nullptr);
    role_.Money = static_cast<uint32_t>(tax + 1);
    // The refusal closed the first window, so `form` is no longer usable and the list is opened
    // again through its slot in mode 4, the tax list.
    home_.ChoiceMode = 4;
    home_.ChoiceWindow.Open();
    PickUpForm()->Choose(2);
    // The request names the house's own map, looked up from the plot, and not the village map on
    // which the plot lies. It goes out low byte first, followed by the size class of house kind 3.
    const uint16_t floor = HouseMapOfPlot(records[2].Map, records[2].Plot);
    EXPECT_EQ(Take(), std::vector<ByteString>{B({0x9E, 15, 0x88, 0x9F, floor & 0xFF, floor >> 8, HouseSizeClass(3)})});
}

TEST_F(HouseDialogsTest, APreparedChoiceWindowIsRegisteredOnceWhenShown) {
    std::vector<HousePlot> records(1);
    records[0].Map = PlotAt(1).Map;
    records[0].Plot = PlotAt(1).Plot;
    records[0].HouseKind = 3;
    home_.OpenTaxList = 0;
    home_.ApplyOwnPlots(records);
    ASSERT_NE(PickUpForm(), nullptr);
    EXPECT_FALSE(PickUpForm()->Visible && menu_.ModalWindow == PickUpForm());
    // A prepared window exists but is not yet registered, so it must not take the input as modal
    // window.
    EXPECT_EQ(home_.ChoiceWindow.Registrations, 0);
    Tzil_PickUpForm* prepared = PickUpForm();
    home_.ChoiceMode = 5;
    // The slot is opened twice on purpose: the first call shows the prepared window and registers
    // it, the second must find it registered and leave the count at 1.
    home_.ChoiceWindow.Open();
    home_.ChoiceWindow.Open();
    EXPECT_EQ(PickUpForm(), prepared);
    EXPECT_EQ(home_.ChoiceWindow.Registrations, 1);
    EXPECT_EQ(menu_.ModalWindow, prepared);
}

}  // namespace
}  // namespace qc

namespace qc {
namespace {

// A click on a shown piece of the current house map: the keeper and a visitor, by kind.
TEST_F(HouseDialogsTest, APieceClickSendsByKindAndKeeperAndCarpetsAreNeverShown) {
    TUVO_KDraw house;
    ScopedGlobal<TUVO_KDraw*> houseGlobal{UvoKDraw(), &house};
    // The map comes first because the current slot, filled below, depends on it.
    house.SetCurrentMap(23001);
    PieceSet& slot = house.Slot(house.CurrentSlot());
    // The position in this list is the piece index used by the cases. 69 and 74 are the two ends
    // of the carpets, and 0 is a record without a piece.
    const int16_t kinds[] = {3, 17, 21, 25, 77, 50, 69, 74, 0};
    for (size_t i = 0; i < std::size(kinds); ++i) slot.Records[i].Kind = kinds[i];
    // The kinds were written straight into the records, so the shown state has to be worked out
    // again before ShownModule is asked.
    house.RefreshModuleFlags();
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(house.ShownModule(static_cast<int32_t>(i)) != nullptr, kinds[i] != 0 && (kinds[i] < 69 || kinds[i] > 74))
            << kinds[i];
    // `piece` is an index into `kinds`, not a kind: piece 3 is kind 25, for which a visitor's
    // request goes out at once while the keeper is asked first. Piece 5, kind 50, does nothing.
    struct Case {
        size_t piece;
        bool keeper;
        std::vector<ByteString> sent;
        bool asks;
    };
    const Case cases[] = {
        {0, false, {B({157, 5, 1})}, false}, {0, true, {B({157, 5, 1})}, false},
        {1, false, {B({158, 16})}, false},   {2, true, {B({158, 20})}, false},
        {3, false, {B({158, 34})}, false},   {3, true, {}, true},
        {4, false, {B({158, 33})}, false},   {5, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << kinds[c.piece] << (c.keeper ? " keeper" : " visitor"));
        // The avatar is 777, so owner 5 makes it a visitor. The renter is cleared because a renter
        // would come before the owner.
        home_.HouseOwnerId = c.keeper ? 777 : 5;
        home_.HouseRenterId = 0;
        home_.InputMode = 0;
        questions_.asked.clear();
        UsePiece(house.Modules[c.piece]);
        EXPECT_EQ(Take(), c.sent);
        EXPECT_EQ(questions_.asked.size(), c.asks ? 1u : 0u);
        // Besides its request, kind 21 sets the input mode to 5, the one that asks for a selling
        // price.
        if (kinds[c.piece] == 21) {
            EXPECT_EQ(home_.InputMode, 5);
        }
    }
    // The keeper's rest is sent once the question is answered.
    ASSERT_TRUE(questions_.answer);
    // This is still the callback of the keeper's click on piece 3, as the cases after it ask
    // nothing.
    questions_.answer(true, 0);
    EXPECT_EQ(Take(), std::vector<ByteString>{B({158, 35})});
    // A renter keeps the house: its owner is then a visitor.
    home_.HouseOwnerId = 777;
    home_.HouseRenterId = 9;
    UsePiece(house.Modules[3]);
    EXPECT_EQ(Take(), std::vector<ByteString>{B({158, 34})});
}

}  // namespace
}  // namespace qc
