// The lotteries as the running client reaches them: the map-event services open the
// field-number entry and the number lottery's prize-claim window, the server's records go
// through the client's registry (code 151), and the player's presses go through the menu
// handler; what is sent, written to the log or left open is checked afterwards.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <filesystem>
#include <map>
#include <memory>

#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "core/main_window_link.h"
#include "core/prize_tables.h"
#include "core/stage_session.h"
#include "games/casino/casino_messages.h"
#include "games/casino/uvo_laba.h"
#include "games/casino/uvo_laba_select2.h"
#include "games/lottery/lottery_anim.h"
#include "games/lottery/num_gift_form.h"
#include "games/lottery/ticket_lines.h"
#include "games/lottery/uvo_lotto2.h"
#include "games/lottery/vy_lotteryhandle.h"
#include "games/lottery_handlers.h"
#include "games/lottery_window.h"
#include "list_choice_fixture.h"
#include "platform/vk.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_services.h"
#include "ui/b_combobox.h"
#include "ui/b_listbox.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "windows/game_routing_hooks.h"

namespace qc::test {
namespace {

ByteString LotWireU16(int v) { return B({v & 0xFF, (v >> 8) & 0xFF}); }
ByteString LotWireI32(int64_t v) {
    ByteString s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
ByteString LotWireI64(int64_t v) {
    ByteString s;
    for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
    return s;
}
// Eight int32 counts with 头奖, 二奖, 三奖, 四奖 and 普奖 at 6, 7, 5, 4 and 3.
ByteString LotWireTiers(int first, int second, int third, int fourth, int common) {
    ByteString s;
    for (int v : {0, 0, 0, common, fourth, third, first, second}) s += LotWireI32(v);
    return s;
}

class LotteryWiresStageHooks final : public GameRoutingHooks {
public:
    Stage CurrentStage() const override { return Stage::Game; }
};

// A button's two frames (normal and pressed), opaque, so that the mouse finds it.
std::string LotteryWiresFrames(int32_t width, int32_t height) {
    return RawPicture12(2 * width, height, std::vector<uint16_t>(static_cast<size_t>(2 * width * height), 0x07E0));
}

// The built client in the game stage with the pictures of the windows pressed here.
class LotteryWires : public ListChoiceFixture {
protected:
    LotteryWires() {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> pictures;
        for (const char* key : {"flw002", "flw002s", "flw003", "flw003s"})
            pictures.push_back({key, LotteryWiresFrames(48, 20)});
        for (const char* key : {"lote11", "lote11s", "lote12", "lote12s"})
            pictures.push_back({key, LotteryWiresFrames(86, 30)});
        pictures.push_back({"cls002", LotteryWiresFrames(16, 16)});
        // The shared choose window's drop button and answer buttons.
        pictures.push_back({"ivt005", LotteryWiresFrames(17, 20)});
        for (const char* key : {"yes001", "yes002"}) pictures.push_back({key, LotteryWiresFrames(48, 20)});
        pictures.push_back({"log011", LotteryWiresFrames(48, 20)});
        pictures.push_back({"log011s", LotteryWiresFrames(48, 20)});
        pictures.push_back({"LabaB4", LotteryWiresFrames(40, 40)});
        pictures.push_back({"lote10", RawPicture12(199, 172, std::vector<uint16_t>(199 * 172, 0x07E0))});
        pictures.push_back({"flw001", RawPicture12(200, 100, std::vector<uint16_t>(200 * 100, 0x07E0))});
        pictures.push_back({"lote04", RawPicture12(317, 449, std::vector<uint16_t>(317 * 449, 0x07E0))});
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
    }
    ~LotteryWires() override {
        if (LotteryHandle() != nullptr) TVy_LotteryHandle::Close();
        FreeCasinoWindows();
        FreeNumberLotteryWindows();
        MenuHandler()->ProcessQueues();
    }
    std::vector<ByteString> Sent() {
        std::vector<ByteString> s = sent_.Normal();
        sent_.Clear();
        return s;
    }
    // One main-loop tick: the queued windows shown and hidden, then every window drawn.
    void Frame(uint32_t ms = 20) {
        clock_.AdvanceMs(ms);
        SetTickNow(ElapsedMs());
        Tqo_MenuHandler& h = *MenuHandler();
        h.ProcessQueues();
        h.BeginFrameHover();
        h.DrawAll();
    }
    // A left press in the middle of `e` after the mouse has rested there.
    void Press(const Tqo_GrBasic& e) {
        const TPoint p = e.ScreenPos();
        const int32_t x = p.X + e.Width / 2, y = p.Y + e.Height / 2;
        clock_.AdvanceMs(300);
        MenuHandler()->MouseMove(0, x, y);
        Frame();
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        Frame();
    }
    void Type(const char* text) {
        for (const char* c = text; *c != '\0'; ++c) MenuHandler()->KeyPress(static_cast<uint8_t>(*c));
    }
    void Tab() {
        uint16_t key = platform::VK_TAB;
        MenuHandler()->KeyDown(key, 0);
    }
    void RunService(int32_t service) {
        TRud_Effect effect;
        effect.Kind = 19;
        effect.Param = service;
        const TTouchRecord touch{};
        RunNpcService(scene_, effect, touch);
        Frame();
    }
    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    StageSession session_;
    ScopedGlobal<StageSession*> sessionGlobal_{CurrentSession(), &session_};
    ScopedGlobal<OwnPrizeTables> prizeTables_{PrizeTables(), OwnPrizeTables{}};
    LotteryWiresStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};

    static std::vector<ByteString> Lines(const TB_ListBox& l) {
        std::vector<ByteString> out;
        for (int64_t i = 0; i < l.Count; ++i) out.push_back(l.Items[static_cast<std::size_t>(i)].Name);
        return out;
    }
};

// The map service opens the entry modal with field 1 focused; typed numbers and Tab move
// through the fields; the money check comes first, then the range, and a passing entry
// sends its three bytes and closes the window.
TEST_F(LotteryWires, TheFieldLotteryEntryChecksMoneyAndRangeThenBuys) {
    RunService(27);
    ASSERT_NE(LotteryHandle(), nullptr);
    TVy_LotteryHandle& w = *LotteryHandle();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    EXPECT_EQ(MenuHandler()->Focused, w.Fields[0]);
    // It takes the modality back on its next frame.
    MenuHandler()->SetModal(false, &w);
    Frame();
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    MenuHandler()->SetFocus(w.Fields[0]);
    Type("0");
    Tab();
    Type("32");
    Tab();
    Type("15");
    Tab();
    EXPECT_EQ(MenuHandler()->Focused, w.Fields[0]);  // Tab in field 3 goes back to field 1
    EXPECT_EQ(w.Fields[1]->Text, "32");

    role_.Money = 299;
    Press(*w.ConfirmButton);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"钱不够"});
    role_.Money = 300;
    Press(*w.ConfirmButton);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"请于每个栏位输入 0 - 31 的数字"});
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(LotteryHandle(), &w);

    w.Fields[1]->SetText("");
    MenuHandler()->SetFocus(w.Fields[1]);
    Type("31");
    Press(*w.ConfirmButton);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x84\x00\x1F\x0F", 4)});
    Frame();
    EXPECT_EQ(LotteryHandle(), nullptr);
}

// The prize-claim window opened by its map service at draw 10 (sales open) lists draws 7
// to 10 and asks for the results of 7 to 9; the server's results, the query, the tickets
// with their hits, the winners and the prize block fill its list. The draw of draw 10 then
// closes it and plays the announcement, whose ticket list takes the tickets and whose
// click writes the result to the log and frees both windows.
TEST_F(LotteryWires, PrizeClaimsThenTheDrawAnnouncement) {
    Server(151, B({37, 1}) + LotWireU16(10));
    ASSERT_NE(SelectNumForm(), nullptr);
    Sent();
    RunService(100);
    ASSERT_NE(NumGiftForm(), nullptr);
    TB_Num_Gift_Form& gift = *NumGiftForm();
    EXPECT_TRUE(gift.Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, &gift);
    EXPECT_EQ(gift.DrawBox->List->Lines, (std::vector<ByteString>{"7", "8", "9", "10"}));
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\xA2\x1A\x07\x00\x09\x00", 6)});

    // Results of draws 7, 8 and 9: 9 was 3, 11, 25, 30, 41, 49 with the special number 7.
    Server(151, B({36}) + LotWireU16(7) + LotWireU16(3) + ByteString(14, '\x01') + B({3, 11, 25, 30, 41, 49, 7}) +
                    LotWireTiers(0, 0, 0, 0, 0) + LotWireTiers(0, 0, 0, 0, 0) + LotWireTiers(2, 3, 4, 5, 6));
    ASSERT_EQ(NumGiftForm(), &gift);

    // No draw chosen: refused; the claim of the undrawn draw 10 too.
    gift.DrawBox->SetText("");
    Press(*gift.QueryButton);
    gift.DrawBox->SetText("10");
    Press(*gift.ClaimButton);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"请选择期数", "本期尚未开奖"}));

    gift.DrawBox->SetText("9");
    Press(*gift.QueryButton);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{ByteString("\xA2\x1B\x09\x00", 4), ByteString("\xA2\x1D\x09\x00", 4)}));
    // Own numbers with one 二奖 and two 普奖, then the winners block, then the prizes.
    Server(151, B({38}) + LotWireU16(9) + B({1}) + LotWireU16(1) + B({1, 2, 3, 4, 5, 6}) + LotWireTiers(0, 1, 0, 0, 2));
    ByteString winners = B({3}) + ByteString("Ann") + ByteString(13, '\0') + LotWireU16(2);
    winners += ByteString(9 * 19, '\0');
    Server(151, B({38}) + LotWireU16(9) + B({6}) + LotWireU16(0) + winners);
    ByteString prizes = LotWireI64(0);
    for (int64_t pool : {1000000, 90000, 5000, 800}) prizes += LotWireI64(pool) + LotWireI32(pool == 90000 ? 3 : 0);
    Server(151, B({41}) + LotWireU16(9) + prizes);
    const std::vector<ByteString> expected = {
        "您所购买的玩家选号共有1组_", "01,02,03,04,05,06", "您所购买的玩家选号中奖情形：", "头奖 x0", "二奖 x1",
        "三奖 x0", "四奖 x0", "普奖 x2", "",
        "第9期的开奖号码：", "03,11,25,30,41,49,特别号:07", "", "第9期所有玩家中奖总组数：", "头奖：共2组_",
        "由Ann获得2组_", "二奖：共3组_", "三奖：共4组_", "四奖：共5组_", "普奖：共6组_", "",
        "本期乐透总彩金分布:", "头奖:1000000元", "二奖:90000元", "三奖:5000元", "四奖:800元", "",
        "您各奖所中的数量：", "二奖：", "神威钻X2 个30000元", "", "普奖：", "4000元", ""};
    EXPECT_EQ(Lines(*gift.List), expected);

    // The draw of the current draw 10: sales close, both lottery windows go, the
    // announcement plays and asks for the tickets of draw 10.
    Server(151, B({37, 4}) + LotWireU16(10) + B({3, 11, 25, 30, 41, 49, 7}));
    Frame();
    EXPECT_EQ(NumGiftForm(), nullptr);
    EXPECT_EQ(SelectNumForm() == nullptr || !SelectNumForm()->Visible, true);
    ASSERT_NE(LotteryAnim(), nullptr);
    ASSERT_NE(DataForm(), nullptr);
    EXPECT_TRUE(LotteryAnim()->Visible);
    EXPECT_TRUE(DataForm()->Visible);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\xA2\x1B\x0A\x00", 4)});
    Server(151, B({38}) + LotWireU16(10) + B({2}) + LotWireU16(1) + B({7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(Lines(*DataForm()->List),
              (std::vector<ByteString>{"您所购买的电脑选号共有1组_", "07,08,09,10,11,12", ""}));
    EXPECT_EQ(NumGiftForm(), nullptr);  // the tickets went to the announcement's list

    notes_.chatLines.clear();
    Press(*LotteryAnim());
    EXPECT_EQ(notes_.chatLines,
              (std::vector<ByteString>{"乐透讯息:第10期乐透彩开奖结果", "3,11,25,30,41,49,特别号:7"}));
    Frame();
    EXPECT_EQ(LotteryAnim(), nullptr);
    EXPECT_EQ(DataForm(), nullptr);
}

// The draw announcement left to play: each ball waits for the drum's shake to end, falls
// along its chute to the last point and lands there, which reveals its number; after the
// seventh the result goes to the chat log and the window hides, kept for the next draw.
TEST_F(LotteryWires, TheDrawAnnouncementPlaysEachBallDownItsChuteToTheResult) {
    Server(151, B({37, 1}) + LotWireU16(10));
    Sent();
    Server(151, B({37, 4}) + LotWireU16(10) + B({3, 11, 25, 30, 41, 49, 7}));
    Frame();
    ASSERT_NE(LotteryAnim(), nullptr);
    TB_LotteryAnim& a = *LotteryAnim();
    ASSERT_TRUE(a.Visible);
    notes_.chatLines.clear();
    std::vector<std::array<uint8_t, 7>> reveals;
    bool fell = false;
    for (int i = 0; i < 6000 && !a.Finished; ++i) {
        Frame(50);
        fell = fell || (a.Ball->Visible && a.Ball->Moving && a.Ball->PosY > 0);
        if (reveals.empty() || reveals.back() != a.Revealed) reveals.push_back(a.Revealed);
    }
    ASSERT_TRUE(a.Finished);
    EXPECT_TRUE(fell);
    // One number more at every landing, in the drawn order.
    ASSERT_EQ(reveals.size(), 8u);
    const std::array<uint8_t, 7> drawn{3, 11, 25, 30, 41, 49, 7};
    for (size_t k = 0; k < reveals.size(); ++k)
        for (size_t n = 0; n < 7; ++n) EXPECT_EQ(reveals[k][n], n < k ? drawn[n] : 0) << k << " " << n;
    EXPECT_TRUE(notes_.chatLines.empty());
    for (int i = 0; i < 200 && notes_.chatLines.empty(); ++i) Frame(50);
    EXPECT_EQ(notes_.chatLines,
              (std::vector<ByteString>{"乐透讯息:第10期乐透彩开奖结果", "3,11,25,30,41,49,特别号:7"}));
    Frame();
    EXPECT_EQ(LotteryAnim(), &a);
    EXPECT_FALSE(a.Visible);
}

// The server names the draw of the special goods (188/78): the prize list of that draw
// names them for its tiers, another draw's the plain goods.
TEST_F(LotteryWires, TheServersSpecialDrawNamesTheSpecialGoodsInThePrizeList) {
    Server(151, B({37, 1}) + LotWireU16(10));
    Sent();
    RunService(100);
    ASSERT_NE(NumGiftForm(), nullptr);
    TB_Num_Gift_Form& gift = *NumGiftForm();
    ByteString prizes = LotWireI64(0);
    for (int64_t pool : {1000000, 90000, 5000, 800}) prizes += LotWireI64(pool) + LotWireI32(pool == 90000 ? 3 : 0);
    const struct {
        uint16_t special;
        std::vector<ByteString> tier;
    } cases[] = {
        {9, {"二奖：", "乾坤丹X4或小孩书包", "+乾坤丹X2 个30000元", ""}},
        {8, {"二奖：", "神威钻X2 个30000元", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.special);
        Server(188, B({78}) + LotWireU16(c.special));
        gift.DrawBox->SetText("9");
        Press(*gift.QueryButton);
        Sent();
        Server(151, B({38}) + LotWireU16(9) + B({1}) + LotWireU16(1) + B({1, 2, 3, 4, 5, 6}) + LotWireTiers(0, 1, 0, 0, 0));
        Server(151, B({41}) + LotWireU16(9) + prizes);
        const std::vector<ByteString> lines = Lines(*gift.List);
        ASSERT_GE(lines.size(), c.tier.size());
        EXPECT_EQ(std::vector<ByteString>(lines.end() - static_cast<std::ptrdiff_t>(c.tier.size()), lines.end()), c.tier);
    }
    SpecialLotteryDraw() = 0;
}

// The prize choice is closed on every server kind that the login result names (flags A
// to D): the service then opens nothing and says nothing, even for a character online
// long enough. The month-card service has no request of its own to send on kind 3.
TEST_F(LotteryWires, ThePrizeChoiceIsClosedOnTheServerKindsTheLoginNames) {
    session_.ServerClockValue = 1200;
    uint8_t TMainWindowLink::*const flags[] = {&TMainWindowLink::PointPoolA, &TMainWindowLink::PointPoolB,
                                               &TMainWindowLink::PointPoolC, &TMainWindowLink::PointPoolD};
    for (uint8_t TMainWindowLink::*flag : flags) {
        MainWindowLink().*flag = 1;
        RunService(160);
        EXPECT_EQ(LabaSelect2(), nullptr);
        RunService(173);
        EXPECT_TRUE(Notes().empty());
        EXPECT_TRUE(Sent().empty());
        MainWindowLink().*flag = 0;
    }
    RunService(160);
    EXPECT_NE(LabaSelect2(), nullptr);
}

// A ticket list takes a record's lines as before, up to its bound: a maximal record of
// own numbers (10,921 tickets, more announced than sent) fills 10,922 lines, repeated
// records stop at the bound and leave it there, and a whole record still adds its hits.
// A query empties the list again; the announcement's list has the same bound.
TEST_F(LotteryWires, RepeatedTicketRecordsStopAtTheListsBound) {
    Server(151, B({37, 1}) + LotWireU16(10));
    RunService(100);
    ASSERT_NE(NumGiftForm(), nullptr);
    TB_Num_Gift_Form& gift = *NumGiftForm();
    gift.DrawBox->SetText("9");
    Press(*gift.QueryButton);
    Sent();

    ByteString maximal = B({38}) + LotWireU16(9) + B({1}) + LotWireU16(0xFFFF);
    while (maximal.size() + 6 <= 65535) maximal += B({7, 49, 100, 255, 0, 9});
    maximal += B({1, 2, 3});  // the end of a ticket
    Server(151, maximal);
    ASSERT_EQ(gift.List->Count, 1 + 10921);
    EXPECT_EQ(gift.List->Items[0].Name, "您所购买的玩家选号共有65535组_");
    EXPECT_EQ(gift.List->Items[1].Name, "07,49,100,255,00,09");
    EXPECT_EQ(gift.List->Items[10921].Name, "07,49,100,255,00,09");
    for (int i = 0; i < 10; ++i) Server(151, maximal);
    EXPECT_EQ(gift.List->Count, kTicketListMostLines);
    EXPECT_EQ(gift.List->Items[static_cast<std::size_t>(kTicketListMostLines - 1)].Name, "07,49,100,255,00,09");
    const ByteString whole = B({38}) + LotWireU16(9) + B({2}) + LotWireU16(1) + B({1, 2, 3, 4, 5, 6}) +
                             LotWireTiers(1, 0, 0, 0, 2);
    Server(151, whole);
    EXPECT_EQ(gift.List->Count, kTicketListMostLines);
    EXPECT_EQ(gift.PlayerHits[TB_Num_Gift_Form::kFirst], 1u);
    EXPECT_EQ(gift.PlayerHits[TB_Num_Gift_Form::kCommon], 2u);

    Press(*gift.QueryButton);
    EXPECT_EQ(gift.List->Count, 0);
    Server(151, whole);
    EXPECT_EQ(Lines(*gift.List),
              (std::vector<ByteString>{"您所购买的电脑选号共有1组_", "01,02,03,04,05,06", "您所购买的电脑选号中奖情形：",
                                       "头奖 x1", "二奖 x0", "三奖 x0", "四奖 x0", "普奖 x2", ""}));

    Server(151, B({37, 4}) + LotWireU16(10) + B({3, 11, 25, 30, 41, 49, 7}));
    Frame();
    ASSERT_NE(DataForm(), nullptr);
    for (int i = 0; i < 7; ++i) Server(151, maximal);
    EXPECT_EQ(DataForm()->List->Count, kTicketListMostLines);
    EXPECT_EQ(DataForm()->List->Items[0].Name, "您所购买的玩家选号共有65535组_");
}

// The prize choice opened by its map service (online for more than 25 hours): nine
// options clicked with the mouse fill the slot machine's 22 places; the server then opens
// the machine, the spin button asks for a spin, the server's prize runs the light to the
// first place holding it, and a click on the collect area collects and closes.
TEST_F(LotteryWires, ThePrizeChoiceFillsTheSlotMachineWhichSpinsAndCollects) {
    session_.ServerClockValue = 1200;
    RunService(160);
    ASSERT_NE(LabaSelect2(), nullptr);
    TUvo_Laba_Select2& choice = *LabaSelect2();
    EXPECT_EQ(MenuHandler()->ModalWindow, &choice);
    const auto clickRow = [&](std::size_t g, int32_t row) {
        const platform::Rect r = choice.RowRect(g, row);
        clock_.AdvanceMs(300);
        MenuHandler()->MouseMove(0, r.Left + 2, r.Top + 2);
        Frame();
        MenuHandler()->MouseDown(0, 0, r.Left + 2, r.Top + 2);
        MenuHandler()->MouseUp(0, 0, r.Left + 2, r.Top + 2);
        Frame();
    };
    // C, then B, then A, out of list order.
    for (int32_t row : {4, 0, 2, 1, 3}) clickRow(2, row);
    for (int32_t row : {5, 0, 1}) clickRow(1, row);
    clickRow(0, 1);
    const Tqo_GrBasic* confirm = nullptr;
    for (const Tqo_GrBasic* c : choice.Children)
        if (c->Picture == MenuPictureIndex("log011") || c->Picture == MenuPictureIndex("log011s")) confirm = c;
    ASSERT_NE(confirm, nullptr);
    Press(*confirm);
    ByteString want("\x31\x3F", 2);
    for (int id : {34150, 34350, 34310, 34290, 58181, 28170, 28205, 28168, 58383}) want += LotWireU16(id);
    EXPECT_EQ(Sent(), std::vector<ByteString>{want});
    Frame();
    EXPECT_EQ(LabaSelect2(), nullptr);
    std::map<uint16_t, int> counts;
    for (uint16_t id : PrizeTables().LabaPrizes) ++counts[id];
    EXPECT_EQ(counts, (std::map<uint16_t, int>{{34150, 1}, {34350, 2}, {34310, 2}, {34290, 2}, {58181, 3},
                                                {28170, 3}, {28205, 3}, {28168, 3}, {58383, 3}}));

    Server(50, B({96, 1}));
    ASSERT_NE(Laba(), nullptr);
    TUvo_Laba& slot = *Laba();
    Frame();
    EXPECT_EQ(MenuHandler()->ModalWindow, &slot);
    Press(*slot.SpinButton);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x31\x40", 2)});
    Server(50, B({97}) + LotWireU16(34150));
    ASSERT_EQ(slot.State, 1);
    for (int i = 0; i < 400 && slot.State == 1; ++i) Frame(20);
    ASSERT_EQ(slot.State, 2);
    EXPECT_EQ(PrizeTables().LabaPrizes[slot.LitPlace - 1u], 34150);
    Press(*slot.SpinButton);  // no second spin
    EXPECT_TRUE(Sent().empty());
    clock_.AdvanceMs(300);
    MenuHandler()->MouseMove(0, 450, 300);
    Frame();
    MenuHandler()->MouseDown(0, 0, 450, 300);
    MenuHandler()->MouseUp(0, 0, 450, 300);
    Frame();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{ByteString("\x31\x41\x03", 3), ByteString("\x31\x42", 2)}));
    EXPECT_EQ(Laba(), nullptr);
}

// Claiming a drawn draw opens the shared choose window, modal, titled "《请选择兑奖项目》"
// with the six exchange items; a row picked from its drop-down fills the editor and OK
// reports its index (the claim item is index + 1); an edited text that is no line reports
// -1 and is refused.
TEST_F(LotteryWires, TheClaimAsksWhichItemsThroughTheChooseWindow) {
    Server(151, B({37, 1}) + LotWireU16(10));
    RunService(100);
    ASSERT_NE(NumGiftForm(), nullptr);
    TB_Num_Gift_Form& gift = *NumGiftForm();
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed);
        gift.DrawBox->SetText("9");
        Press(*gift.ClaimButton);
        ASSERT_NE(ChooseForm(), nullptr);
        TB_ChooseForm& choose = *ChooseForm();
        EXPECT_TRUE(choose.Visible);
        EXPECT_EQ(MenuHandler()->ModalWindow, &choose);
        EXPECT_EQ(choose.TitleLabel->Caption, ByteString("《请选择兑奖项目》"));
        ASSERT_EQ(choose.Combo->List->Lines.size(), 6u);
        if (typed) {
            choose.Combo->Editor->SetText("全部");
        } else {
            Press(*choose.Combo->DropButton);
            ASSERT_TRUE(choose.Combo->List->Visible);
            const TB_SelectForm& list = *choose.Combo->List;
            const platform::Rect row = list.LineRects[2];
            const int32_t x = list.Left + (row.Left + row.Right) / 2, y = list.Top + (row.Top + row.Bottom) / 2;
            clock_.AdvanceMs(300);
            MenuHandler()->MouseMove(0, x, y);
            Frame();
            MenuHandler()->MouseDown(0, 0, x, y);
            MenuHandler()->MouseUp(0, 0, x, y);
            Frame();
            EXPECT_EQ(choose.Combo->Editor->Text, ByteString("仅兑换连碰包牌"));
        }
        Notes();
        Press(*choose.OKButton);
        Frame();
        EXPECT_EQ(ChooseForm(), nullptr);
        if (typed) {
            EXPECT_EQ(Notes(), std::vector<ByteString>{"请选择选项"});
        } else {
            EXPECT_EQ(gift.ClaimItem, 3);
            ASSERT_NE(Lotto2(), nullptr);
            CloseAndFreeLater(Lotto2());
            Frame();
        }
    }
}

}  // namespace
}  // namespace qc::test
