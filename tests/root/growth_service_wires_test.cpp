// Service windows of character growth as the running client reaches them: the command
// panel's music chooser, the lottery-character trade fed by the card messages, the NPC
// service's skill deletion answered by the server's code 122, the martial-art point window
// of a used book with its scroll thumb, and a headquarters building's service menu with the
// attribute upgrade it opens. The client is built through the real composition root; the
// windows are pressed with the mouse through the menu handler one drawn frame at a time,
// and the number prompts are typed into.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_set.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/sound/sound_player.h"
#include "engine/texts/game_texts.h"
#include "features/growth/b_setbackmusicform.h"
#include "features/growth/lottery_windows.h"
#include "features/growth/uvo_drillwugon.h"
#include "features/growth/uvo_exchangepoint.h"
#include "features/growth/uvo_zonecompound.h"
#include "features/growth/vy_delskillform.h"
#include "features/economy/rud_mail_forms.h"
#include "features/housing/rud_zonework.h"
#include "net/out_codes_147_148.h"
#include "net/qo_msgsender.h"
#include "list_choice_fixture.h"
#include "platform/sound.h"
#include "scene/scene_npc_services.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/b_combobox.h"
#include "ui/b_listbox.h"
#include "ui/mav_grid.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "ui/rud_listbox.h"
#include "windows/colour_ball_link.h"
#include "windows/command_gates.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_passwordforms.h"
#include "windows/qo_textinputform.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

// An opaque picture of `frames` frames side by side, so that the mouse finds what is drawn.
std::string GrowthServiceOpaque(int32_t width, int32_t height, int32_t frames = 1) {
    return RawPicture12(width * frames, height, std::vector<uint16_t>(static_cast<size_t>(width * frames * height), 0x07E0));
}

constexpr int32_t kGrowthServicePartner = 10;  // the fixture's other visible character

class GrowthServiceWires : public ListChoiceFixture {
protected:
    GrowthServiceWires() {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> pictures;
        for (const char* key : {"cls002", "scr005"}) pictures.push_back({key, GrowthServiceOpaque(16, 16, 3)});
        for (const char* key : {"yes001", "yes002", "Skl004", "Skl004s", "log011", "log011s", "flw003", "flw003s"})
            pictures.push_back({key, GrowthServiceOpaque(48, 20, 3)});
        for (const char* key : {"famark24", "advskl01"}) pictures.push_back({key, GrowthServiceOpaque(70, 30, 3)});
        for (const char* key : {"scr007", "scr008", "bok003", "bok004"}) pictures.push_back({key, GrowthServiceOpaque(12, 12, 3)});
        // The lottery-character windows: the trade's two-frame pictures, the gift window's
        // count buttons and pages, the chooser's drop button.
        for (const char* key : {"clrball1", "clrball2", "clrball6", "clrball7"})
            pictures.push_back({key, GrowthServiceOpaque(70, 30, 2)});
        for (const char* key : {"lottery2", "lottery3"}) pictures.push_back({key, GrowthServiceOpaque(11, 11, 3)});
        for (const char* key : {"lottery4", "lottery5"}) pictures.push_back({key, GrowthServiceOpaque(18, 16, 3)});
        pictures.push_back({"ivt005", GrowthServiceOpaque(17, 20, 3)});
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        players_.AddPlayer(kListOwnId);
        players_.AddPlayer(kGrowthServicePartner);
        men_.Find(kGrowthServicePartner)->SetName("Ann");
        sent_.Drain();
    }
    ~GrowthServiceWires() override {
        if (BackMusicWindow() != nullptr) BackMusicWindow()->Close();
        if (ChangeWordForm() != nullptr) ChangeWordForm()->Close();
        if (ChooseWordForm() != nullptr) ChooseWordForm()->Close();
        if (ChangeGiftForm() != nullptr) CloseAndFreeLater(ChangeGiftForm());
        if (PickSkillPtForm() != nullptr) CloseAndFreeLater(PickSkillPtForm());
        if (DelSkillForm() != nullptr) CloseAndFreeLater(DelSkillForm());
        if (DeleteRoleForm() != nullptr) CloseAndFreeLater(DeleteRoleForm());
        if (DrillWugonWindow() != nullptr) DrillWugonWindow()->Close();
        if (ZoneCompoundMenu() != nullptr) ZoneCompoundMenu()->Close();
        if (ZoneCompoundWindow() != nullptr) ZoneCompoundWindow()->Close();
        if (OKCancelForm() != nullptr && OKCancelForm()->Visible) OKCancelForm()->Cancel();
        MenuHandler()->ProcessQueues();
    }
    std::vector<ByteString> Sent() {
        std::vector<ByteString> s = sent_.Peek();
        sent_.Clear();
        return s;
    }
    // Presses the element, moves the mouse `dy` pixels with the button held, and lets go.
    void Drag(const Tqo_GrBasic& e, int32_t dy) {
        const TPoint p = e.ScreenPos();
        const int32_t x = p.X + e.Width / 2, y = p.Y + e.Height / 2;
        MenuHandler()->MouseMove(0, x, y);
        Frame();
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseMove(1, x, y + dy);
        MenuHandler()->MouseUp(0, 0, x, y + dy);
        Frame();
    }
    // Types the number into the prompt and presses Enter.
    void Answer(const std::string& digits) {
        for (char c : digits) MenuHandler()->KeyPress(static_cast<uint8_t>(c));
        uint16_t enter = 13;
        MenuHandler()->KeyDown(enter, 0);
        clock_.AdvanceMs(300);
        Frame();
    }
    void Command(int32_t id) {
        clock_.AdvanceMs(1001);
        ExecuteCommand(client_.Context(), id);
        Frame();
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    ScopedGlobal<Tqo_CachePicDB*> pictures_{PictureDB(), nullptr};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    InGameStageHooks stage_;
    ScopedRoutingHooks hooks_{stage_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
};

// ---- the music chooser ------------------------------------------------------------------

class GrowthMusicWires : public GrowthServiceWires {
protected:
    GrowthMusicWires() {
        set_.CustomMusicOn = 1;  // a choice made earlier
        set_.CustomMusicName = "fight";
        sound_.ToggleMusic();
        scene_.MusicKind = 3;  // the map's own music is "sea"
    }
    TB_SetBackMusicForm& Chooser() {
        Command(8013);
        EXPECT_NE(BackMusicWindow(), nullptr);
        EXPECT_EQ(MenuHandler()->ModalWindow, BackMusicWindow());
        return *BackMusicWindow();
    }
    void ClickEntry(const TB_SetBackMusicForm& w, int32_t i) { ClickAt(w.Left + 80, w.Top + 75 + 25 * i + 10); }

    platform::HeadlessSoundDevice device_;
    TsoundForm sound_{TsoundForm::DefaultArchiveNames(), &device_};
    ScopedGlobal<TsoundForm*> soundGlobal_{SoundForm(), &sound_};
    ScopedGlobal<ByteString> current_{CurrentMusicName(), ""};
    ScopedGlobal<ByteString> requested_{RequestedMusicName(), ""};
    Tqo_GameSet set_;
    ScopedGlobal<Tqo_GameSet*> setGlobal_{GameSet(), &set_};
};

// Clicked categories play at once; cancel and the close button play the earlier choice
// again and keep it; OK asks, and the answer keeps the category or clears the choice.
TEST_F(GrowthMusicWires, TheCommandPanelsChooserPreviewsAsksAndKeepsTheChoice) {
    {
        TB_SetBackMusicForm& w = Chooser();
        ClickEntry(w, 2);
        EXPECT_EQ(CurrentMusicName(), "bak001");
        Click(*w.CancelButton);
        EXPECT_EQ(BackMusicWindow(), nullptr);
        EXPECT_EQ(CurrentMusicName(), "fight");
        EXPECT_EQ(set_.CustomMusicOn, 1);
    }
    {
        TB_SetBackMusicForm& w = Chooser();
        ClickEntry(w, 6);  // the map's own
        EXPECT_EQ(CurrentMusicName(), "sea");
        Click(*w.CloseButton);
        EXPECT_EQ(CurrentMusicName(), "fight");
        EXPECT_EQ(set_.CustomMusicName, "fight");
    }
    {
        TB_SetBackMusicForm& w = Chooser();
        ClickEntry(w, 4);
        Click(*w.OkButton);
        ASSERT_TRUE(OKCancelForm()->Visible);
        EXPECT_EQ(OKCancelForm()->QuestionText, "现在选择的是《风起云涌震九州》");
        OKCancelForm()->Ok();
        Frame();
        EXPECT_EQ(BackMusicWindow(), nullptr);
        EXPECT_EQ(set_.CustomMusicOn, 1);
        EXPECT_EQ(set_.CustomMusicName, "fight3");
        EXPECT_EQ(CurrentMusicName(), "fight3") << "the previewed track keeps playing";
    }
    {
        TB_SetBackMusicForm& w = Chooser();
        ClickEntry(w, 0);
        Click(*w.OkButton);
        OKCancelForm()->Cancel();
        Frame();
        EXPECT_EQ(BackMusicWindow(), nullptr);
        EXPECT_EQ(set_.CustomMusicOn, 0) << "a refused question also clears the earlier choice";
        EXPECT_EQ(CurrentMusicName(), "sea");
    }
    {
        set_.CustomMusicOn = 1;
        TB_SetBackMusicForm& w = Chooser();
        Click(*w.OkButton);  // nothing clicked: back to the map's music, no question
        EXPECT_NE(MenuHandler()->ModalWindow, OKCancelForm());
        EXPECT_EQ(BackMusicWindow(), nullptr);
        EXPECT_EQ(set_.CustomMusicOn, 0);
        EXPECT_EQ(CurrentMusicName(), "sea");
    }
    EXPECT_EQ(MenuHandler()->ModalWindow, nullptr);
}

// ---- the lottery-character trade --------------------------------------------------------

class GrowthTradeWires : public GrowthServiceWires {
protected:
    void Cards(const ByteString& payload) { Server(151, payload); }
    static ByteString Entry(int row, int count) { return B(row) + U16(static_cast<uint16_t>(count)); }
    static ByteString Line(int i, int n) { return ByteString(LotteryCharacters[static_cast<size_t>(i)]) + "x " + std::to_string(n); }
    ScopedGlobal<uint8_t> tradeFlag_{ColourBallTradeFlag(), 0};
};

// The partner's question is answered through the question window; the card list opens
// the window, a line click prompts for the count within what is owned, and the server's
// reports of the partner fill the right side until the trade ends.
TEST_F(GrowthTradeWires, AnAcceptedInvitationTradesThroughTheWindowUntilTheServerEndsIt) {
    Cards(B(15) + I32(55));  // not a visible character
    EXPECT_FALSE(OKCancelForm()->Visible);
    Cards(B(15) + I32(kGrowthServicePartner));
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, "Ann想与你换彩球卡，是否同意？");
    OKCancelForm()->Ok();
    Frame();
    EXPECT_EQ(ColourBallTradeFlag(), 1);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({162, 5}) + I32(kGrowthServicePartner) + B(1), B({162, 1})}));

    Cards(B(11) + Entry(1, 5) + Entry(3, 2) + Entry(23, 9));
    ASSERT_NE(ChangeWordForm(), nullptr);
    TB_ChangeWordForm& w = *ChangeWordForm();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    EXPECT_EQ(w.Lists[0]->Hint, "请点选项目输入数量");
    Frame();
    const platform::Rect row = w.Lists[0]->RowRects[0];
    const TPoint origin = w.Lists[0]->ScreenPos();  // the rows are measured from the list
    ClickAt(origin.X + row.Left + 5, origin.Y + row.Top + 5);
    ASSERT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption,
              ByteString("请输入《") + ByteString(LotteryCharacters[0]) + "》字的数量(0~5)");
    Answer("6");
    EXPECT_EQ(notes_.notes.back(), "数字已超过上限");
    EXPECT_TRUE(Sent().empty());
    ClickAt(origin.X + row.Left + 5, origin.Y + row.Top + 5);
    Answer("5");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({162, 6}) + Entry(1, 5)}));
    EXPECT_EQ(w.Lists[0]->Items[0].Name, Line(0, 5));

    // The partner's offer: a word number 0 ends the list.
    Cards(B(17) + Entry(3, 7) + Entry(0, 1) + Entry(5, 2));
    EXPECT_EQ(w.Lists[1]->Items[2].Name, Line(2, 7));
    EXPECT_EQ(w.Lists[1]->Items[4].Name, Line(4, 0));
    Cards(B(22) + U32(3000000000u));
    EXPECT_EQ(w.Money[1], "3000000000");
    notes_.notes.clear();
    Cards(B(20) + I32(kListOwnId));
    Cards(B(20) + I32(kGrowthServicePartner));
    Cards(B(18));
    Frame();
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"对方已经确认了", "对方已经确认了", "对方已经再度确认了"}));
    EXPECT_EQ(w.ConfirmButtons[0]->SourceRect, (platform::Rect{70, 0, 140, 30}));
    EXPECT_EQ(w.ConfirmButtons[1]->SourceRect, (platform::Rect{70, 0, 140, 30}));
    EXPECT_EQ(w.TradeButtons[1]->SourceRect, (platform::Rect{70, 0, 140, 30}));

    Cards(B({19, 0}));
    Frame();
    EXPECT_EQ(ChangeWordForm(), nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, nullptr);
    EXPECT_EQ(notes_.notes.back(), "交易取消");
    EXPECT_EQ(ColourBallTradeFlag(), 1) << "the trade mode stays after the trade";
}

// The asked player's agreement makes the window hidden until the card list shows it; the
// partner's offer and money open and show a window that does not exist yet; the end's
// results 1, 2 and others.
TEST_F(GrowthTradeWires, TheAgreementWaitsForTheCardListAndTheOfferOpensTheWindow) {
    Cards(B(16) + I32(kGrowthServicePartner) + B(2));
    EXPECT_EQ(notes_.notes.back(), "拒绝与你换彩球卡");
    EXPECT_EQ(ChangeWordForm(), nullptr);
    Cards(B(16) + I32(kGrowthServicePartner) + B(1));
    ASSERT_NE(ChangeWordForm(), nullptr);
    EXPECT_FALSE(ChangeWordForm()->Visible);
    EXPECT_EQ(ChangeWordForm()->Names[1], "Ann");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({162, 1})}));
    Cards(B(11) + Entry(2, 4));
    EXPECT_TRUE(ChangeWordForm()->Visible);
    EXPECT_EQ(ChangeWordForm()->OwnedCounts[1], 4);
    Cards(B({19, 1}));
    Frame();
    EXPECT_EQ(ChangeWordForm(), nullptr);
    EXPECT_EQ(notes_.notes.back(), "交易成功");

    struct Opener {
        const char* what;
        ByteString record;
    };
    for (const Opener& o : {Opener{"offer", B(17) + Entry(22, 1)}, Opener{"money", B(22) + I32(8)}}) {
        Cards(o.record);
        ASSERT_NE(ChangeWordForm(), nullptr) << o.what;
        EXPECT_TRUE(ChangeWordForm()->Visible) << o.what;
        EXPECT_EQ(MenuHandler()->ModalWindow, ChangeWordForm()) << o.what;
        notes_.notes.clear();
        Cards(B({19, 3}));
        Frame();
        EXPECT_EQ(ChangeWordForm(), nullptr) << o.what;
        EXPECT_TRUE(notes_.notes.empty()) << o.what;
    }
    Cards(B({19, 2}));
    EXPECT_EQ(notes_.notes.back(), "交易取消");
}

// The own side of an open trade: the money caption asks for an amount within the money
// held (162/11); the confirm picture (162/7) gives way to the trade picture (162/8); the
// close button withdraws (162/9) and closes the window.
TEST_F(GrowthTradeWires, TheOwnSidesMoneyConfirmTradeAndCloseGoToTheServer) {
    Cards(B(16) + I32(kGrowthServicePartner) + B(1));
    Cards(B(11) + Entry(1, 5));
    ASSERT_NE(ChangeWordForm(), nullptr);
    TB_ChangeWordForm& w = *ChangeWordForm();
    ASSERT_TRUE(w.Visible);
    Sent();
    role_.Money = 500;
    Click(*w.MoneyCaptions[0]);
    ASSERT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption, "请输入金钱(0~500)");
    Answer("501");
    EXPECT_EQ(notes_.notes.back(), "数字已超过上限");
    EXPECT_TRUE(Sent().empty());
    Click(*w.MoneyCaptions[0]);
    Answer("300");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({162, 11}) + I32(300)}));
    EXPECT_EQ(w.Money[0], "300");

    Click(*w.TradeButtons[0]);  // not before the confirmation
    EXPECT_TRUE(Sent().empty());
    Click(*w.ConfirmButtons[0]);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({162, 7})}));
    EXPECT_FALSE(w.Lists[0]->Enabled);
    Click(*w.ConfirmButtons[0]);
    EXPECT_TRUE(Sent().empty()) << "confirmed once";
    Click(*w.TradeButtons[0]);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({162, 8})}));
    Click(*w.TradeButtons[0]);
    EXPECT_TRUE(Sent().empty());
    Press(w, "cls002");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({162, 9})}));
    Frame();
    EXPECT_EQ(ChangeWordForm(), nullptr);
}

// The card list outside a trade shows the gift window: a gift is refused without the
// characters it needs; characters moved over with the count buttons (on the third page for
// the 15th) buy it after the question (162/2 with its kind and the characters spent).
TEST_F(GrowthTradeWires, TheGiftWindowExchangesTheCharactersMovedOverForAGift) {
    Cards(B(11) + Entry(15, 2));
    ASSERT_NE(ChangeGiftForm(), nullptr);
    TB_ChangeGiftForm& w = *ChangeGiftForm();
    ASSERT_TRUE(w.Visible);
    EXPECT_EQ(w.Counts[14], 2);
    const int32_t giftX = w.Left + 305 + 20, giftY = w.Top + 53 + 20 * 11 + 10;
    notes_.notes.clear();
    ClickAt(giftX, giftY);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"兑换球数不足"});
    Press(w, "lottery5");
    Press(w, "lottery5");
    EXPECT_EQ(w.Page, 2);
    Click(*w.PlusButtons[14]);
    EXPECT_EQ(w.AllocatedCounts[14], 1);
    EXPECT_EQ(w.Counts[14], 1);
    ClickAt(giftX, giftY);
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定要兑换") + ByteString(ExchangeItemNames[11]));
    EXPECT_TRUE(Sent().empty());
    OKCancelForm()->Ok();
    Frame();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({162, 2, 16, 15, 1, 0})}));
}

// A stored king card opens the character chooser over the (hidden) gift window: OK without
// a choice asks for one; a character picked from the drop-down list goes out by its number
// (162/3) and the chooser closes.
TEST_F(GrowthTradeWires, TheKingCardsChooserSendsThePickedCharacter) {
    Cards(B({12, 1, 18}));
    ASSERT_NE(ChangeGiftForm(), nullptr);
    EXPECT_FALSE(ChangeGiftForm()->Visible);
    ASSERT_NE(ChooseWordForm(), nullptr);
    TB_ChooseWordForm& w = *ChooseWordForm();
    ASSERT_TRUE(w.Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    notes_.notes.clear();
    Press(w, "yes001");
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"请选择所要的字"});
    EXPECT_TRUE(Sent().empty());

    Click(*w.Combo->DropButton);
    ASSERT_TRUE(w.Combo->List->Visible);
    const TB_SelectForm& list = *w.Combo->List;
    const platform::Rect row = list.LineRects[2];
    ClickAt(list.Left + (row.Left + row.Right) / 2, list.Top + (row.Top + row.Bottom) / 2);
    EXPECT_EQ(w.Combo->GetText(), ByteString(LotteryCharacters[2]));
    Press(w, "yes001");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({162, 3, 3})}));
    Frame();
    EXPECT_EQ(ChooseWordForm(), nullptr);
}

// The skill-point exchange window that the NPC service opens walks its figure over the
// fixed network: at 0.004 pixels a millisecond, one leg between two neighbouring nodes at
// a time, never straight back at a crossing, its two walking frames flipping every 251 ms
// or so while the window is drawn.
class GrowthWalkerWires : public GrowthServiceWires {};

TEST_F(GrowthWalkerWires, TheExchangeWindowsFigureWalksTheNetworkAndFlipsItsFrame) {
    TRud_Effect npc;
    npc.Kind = 19;
    npc.Param = 130;
    RunNpcService(scene_, npc, TTouchRecord{});
    Frame();
    Tuvo_ExchangePoint* w = ExchangePointWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Visible);
    const Tqo_RandomPath& path = w->Walker;
    ASSERT_TRUE(path.Started);
    EXPECT_FLOAT_EQ(path.Speed, 0.004f);
    auto neighbours = [&](int32_t a, int32_t b) {
        const Tqo_RandomPath::Node& n = path.Nodes[static_cast<size_t>(a)];
        for (int32_t i = 0; i < n.NeighbourCount; ++i)
            if (n.Neighbours[static_cast<size_t>(i)] == b) return true;
        return false;
    };
    int32_t legs = 0, flips = 0, frame = path.AnimFrame;
    int32_t from = path.FromNode, to = path.TargetNode;
    ASSERT_TRUE(neighbours(from, to));
    for (int i = 0; i < 1500; ++i) {  // 30 s of frames
        Frame();
        ASSERT_EQ(ExchangePointWindow(), w);
        flips += path.AnimFrame != frame;
        frame = path.AnimFrame;
        if (path.FromNode != from || path.TargetNode != to) {
            // The leg ended on its target, which starts the next one.
            EXPECT_EQ(path.FromNode, to);
            EXPECT_TRUE(neighbours(path.FromNode, path.TargetNode));
            if (path.Nodes[static_cast<size_t>(to)].NeighbourCount > 1) {
                EXPECT_NE(path.TargetNode, from);
            }
            from = path.FromNode;
            to = path.TargetNode;
            ++legs;
        }
        // The figure stands within the box of its leg's two nodes.
        const Tqo_RandomPath::Node& a = path.Nodes[static_cast<size_t>(from)];
        const Tqo_RandomPath::Node& b = path.Nodes[static_cast<size_t>(to)];
        EXPECT_GE(path.GetX(), std::min(a.X, b.X) - 1);
        EXPECT_LE(path.GetX(), std::max(a.X, b.X) + 1);
        EXPECT_GE(path.GetY(), std::min(a.Y, b.Y) - 1);
        EXPECT_LE(path.GetY(), std::max(a.Y, b.Y) + 1);
    }
    // Legs of 10 to 30 pixels take 2.5 to 7.5 s; a flip comes every 13th frame of 20 ms.
    EXPECT_GE(legs, 3);
    EXPECT_GE(flips, 110);
    EXPECT_LE(flips, 116);
    w->Close();
}

// ---- skill deletion ---------------------------------------------------------------------

class GrowthDeletionWires : public GrowthServiceWires {
protected:
    GrowthDeletionWires() {
        for (size_t k = 0; k < 11; ++k) role_.TrainedSkills[k].Level = static_cast<uint8_t>(40 + k);
        role_.AdvancedSkills[3] = TAdvancedSkill{2, 5, 77, 0};  // (月)猎人 at level 77
    }
    TVy_DelSKillForm& Service() {
        TRud_Effect npc;
        npc.Kind = 19;
        npc.Param = 17;
        RunNpcService(scene_, npc, TTouchRecord{});
        Frame();
        EXPECT_NE(DelSkillForm(), nullptr);
        return *DelSkillForm();
    }
    // A click on shown row `r` of the check list.
    void ClickRow(const TVy_DelSKillForm& w, int32_t r) {
        const TPoint o = w.GetClientOrigin();
        const TVy_DelSkillListBox& list = *w.SkillList;
        ClickAt(o.X + list.Left + 40, o.Y + list.Top + 10 + r * list.LineHeight + 5);
    }
    void SubmitPassword() {
        ASSERT_NE(DeleteRoleForm(), nullptr);
        ASSERT_TRUE(DeleteRoleForm()->Visible);
        DeleteRoleForm()->PasswordEditor->SetText("ab");
        DeleteRoleForm()->CodeEditor->SetText("12");
        DeleteRoleForm()->Submit();
        Frame();
    }
    static ByteString Secrets() { return B(2) + "AB" + B(2) + "12"; }
};

// The NPC service opens the window modal; a basic line asks for its amount in the level
// chooser; the confirmation goes through the password window as one code-106 message and
// one 160/5 message per advanced skill; the server's code 122 updates the own character
// and refreshes a window that exists.
TEST_F(GrowthDeletionWires, TheServiceWindowSendsThroughThePasswordAndTheAnswerRefreshesIt) {
    {
        TVy_DelSKillForm& w = Service();
        EXPECT_EQ(MenuHandler()->ModalWindow, &w);
        ASSERT_EQ(w.SkillList->LineCount, 12);
        EXPECT_EQ(w.SkillList->Lines[11], "(月)猎人" + ByteString(25, ' ') + "77");
        ClickRow(w, 2);
        ASSERT_NE(PickSkillPtForm(), nullptr);
        EXPECT_EQ(MenuHandler()->ModalWindow, PickSkillPtForm());
        const Tzil_PickSkillPtForm& picker = *PickSkillPtForm();
        ClickAt(picker.Left + 100, picker.Top + 45 + 20 * 1 + 5);  // "70个等级", the second column
        EXPECT_EQ(PickSkillPtForm(), nullptr);
        EXPECT_EQ(MenuHandler()->ModalWindow, &w);
        EXPECT_EQ(w.SkillList->Marks[2].amount, 70);
        Click(*w.ScrollBar->DownButton);  // the twelfth line comes into view
        EXPECT_EQ(w.SkillList->TopLine, 1);
        ClickRow(w, 10);
        EXPECT_EQ(w.SkillList->Marks[11].ticked, 1);
        EXPECT_EQ(PickSkillPtForm(), nullptr) << "an advanced line needs no amount";
        Click(*w.OkButton);
        EXPECT_FALSE(w.Visible);
        SubmitPassword();
        EXPECT_EQ(Sent(), (std::vector<ByteString>{B({106, 3}) + Secrets() + U16(2) + B(70),
                                                   B({160, 5}) + Secrets() + B({2, 5})}));
        EXPECT_EQ(DelSkillForm(), nullptr);
    }
    {
        TVy_DelSKillForm& w = Service();
        w.ShowMartialArtPage();
        Server(122, B(3) + U16(2) + B(10));
        EXPECT_EQ(role_.TrainedSkills[2].Level, 10);
        EXPECT_EQ(role_.TrainedSkills[2].Experience, 0);
        EXPECT_EQ(w.PageState, 1);
        EXPECT_EQ(w.SkillList->Lines[2], ByteString("织布技能") + ByteString(25, ' ') + "10");
        EXPECT_EQ(notes_.notes.back(), "删除成功");
    }
}

// The list's skinned scroll bar under the player's mouse: holding the track below the
// thumb steps one row at the press and then one row per repeat interval (27 rows: 100 ms)
// until the end of the list, and the list follows; a press above the thumb steps back
// once; a dragged thumb picks the row of its place and snaps to that row when let go.
TEST_F(GrowthDeletionWires, TheScrollBarsTrackRepeatsAndItsThumbPicksTheRow) {
    for (size_t k = 0; k < 16; ++k) role_.AdvancedSkills[k] = TAdvancedSkill{1, static_cast<uint8_t>(1 + k % 11), 60, 0};
    TVy_DelSKillForm& w = Service();
    TMav_ScrollBar& bar = *w.ScrollBar;
    ASSERT_EQ(w.SkillList->LineCount, 27);
    ASSERT_EQ(bar.RowCount, 27);
    ASSERT_EQ(bar.RowsPerPage, 11);
    EXPECT_EQ(bar.RepeatInterval, 100);
    const TPoint o = w.GetClientOrigin();
    const int32_t x = o.X + bar.TrackX + bar.TrackWidth / 2;
    const int32_t below = o.Y + bar.DownButton->Top - 3;
    MenuHandler()->MouseMove(0, x, below);
    Frame();
    MenuHandler()->MouseDown(0, 0, x, below);
    EXPECT_EQ(bar.FirstRow, 1) << "one row at the press";
    EXPECT_TRUE(bar.RepeatDown);
    int32_t frames = 0;
    std::vector<int32_t> steps;
    for (int32_t last = bar.FirstRow; frames < 500 && bar.FirstRow < 16; ++frames) {
        Frame();
        if (bar.FirstRow != last) steps.push_back(frames);
        last = bar.FirstRow;
    }
    ASSERT_EQ(bar.FirstRow, 16);
    ASSERT_EQ(steps.size(), 15u);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i] - steps[i - 1], 6) << "a step after more than 100 ms";
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(bar.FirstRow, 16) << "the end of the list stops the repeat";
    EXPECT_EQ(w.SkillList->TopLine, 16);
    EXPECT_EQ(bar.Thumb->Top, bar.Thumb->MaxPos);
    MenuHandler()->MouseUp(0, 0, x, below);
    EXPECT_FALSE(bar.RepeatDown);

    const int32_t above = o.Y + bar.TrackY + 3;
    MenuHandler()->MouseMove(0, x, above);
    Frame();
    MenuHandler()->MouseDown(0, 0, x, above);
    MenuHandler()->MouseUp(0, 0, x, above);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(bar.FirstRow, 15) << "released at once: one row only";
    EXPECT_EQ(w.SkillList->TopLine, 15);

    // The thumb dragged up to a quarter of its travel from the top shows row 4 and sits on it.
    const int32_t quarter = bar.Thumb->MinPos + (bar.Thumb->MaxPos - bar.Thumb->MinPos) / 4;
    Drag(*bar.Thumb, quarter - bar.Thumb->Top);
    EXPECT_EQ(bar.FirstRow, 16 * (quarter - bar.Thumb->MinPos) / (bar.Thumb->MaxPos - bar.Thumb->MinPos));
    EXPECT_EQ(bar.FirstRow, 3);
    EXPECT_EQ(bar.Thumb->Top, bar.Thumb->MinPos + (bar.Thumb->MaxPos - bar.Thumb->MinPos) * 3 / 16);
    EXPECT_EQ(w.SkillList->TopLine, 3);
    w.Close();
}

// ---- the headquarters cabinets --------------------------------------------------------

// A cabinet clicked asks for its use (147/9: 0 for kinds 72 and 80, 1 for 73 and 74) and
// sets the layout's toggle flag; the server's leave (180/9) opens the cabinet menu, whose
// "领取物品" sends 147/10 with 1 while the flag is set, and whose headquarters requests
// that read the flag (147/11) carry 0 then; a refusal only notes it.
class GrowthCabinetWires : public GrowthServiceWires {};

TEST_F(GrowthCabinetWires, ACabinetsTakeOutRequestFollowsTheToggleFlag) {
    struct Case {
        int32_t kind;
        int ask, take;
    };
    for (const Case c : {Case{72, 0, 1}, Case{80, 0, 1}, Case{73, 1, 0}, Case{74, 1, 0}}) {
        SCOPED_TRACE(c.kind);
        Sent();
        EXPECT_TRUE(UseHeadquartersStructure(c.kind));
        Frame();
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({147, 9, c.ask})});
        SendHeadquartersRequest(*MsgSender(), 11, 0, "t");
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({147, 11, c.take == 1 ? 0 : 1}) + "t"});
        Server(180, B({9, 0, 0}));
        Frame();
        ASSERT_NE(BoxSelectMenu(), nullptr);
        const TRud_BoxSelectMenu& menu = *BoxSelectMenu();
        ASSERT_TRUE(menu.Visible);
        ClickAt(menu.Left + 20 + 10, menu.Top + 20 + TRud_BoxSelectMenu::kRowHeight * 3 / 2);
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({147, 10, c.take})});
        EXPECT_EQ(BoxSelectMenu(), nullptr);
    }
    Server(180, B({9, 0, 1}));
    Frame();
    EXPECT_EQ(BoxSelectMenu(), nullptr);
    EXPECT_EQ(notes_.notes.back(), "你无权使用此柜");
}

// Any click on the cabinet menu's list closes it, also one beside a row's text that
// chooses nothing (then nothing is sent); a click on the margin around the list leaves
// the menu open.
TEST_F(GrowthCabinetWires, AnyClickOnTheCabinetMenusListClosesIt) {
    struct Case {
        int32_t dx, dy;  // from the list's corner
        bool sends;      // the point lies on "领取物品"
    };
    const int32_t row = TRud_BoxSelectMenu::kRowHeight;
    for (const Case c : {Case{10, row + row / 2, true}, Case{60, 2 * row + 2, false}, Case{79, 3 * row - 1, false},
                         Case{0, 0, false}}) {
        SCOPED_TRACE(c.dx * 1000 + c.dy);
        Sent();
        Server(180, B({9, 0, 0}));
        Frame();
        ASSERT_NE(BoxSelectMenu(), nullptr);
        const TRud_BoxSelectMenu& menu = *BoxSelectMenu();
        ClickAt(menu.Left + 10, menu.Top + 5);  // the margin
        Frame();
        ASSERT_NE(BoxSelectMenu(), nullptr);
        EXPECT_TRUE(BoxSelectMenu()->Visible);
        ClickAt(menu.Left + 20 + c.dx, menu.Top + 20 + c.dy);
        EXPECT_EQ(Sent().size(), c.sends ? 1u : 0u);
        Frame();
        EXPECT_EQ(BoxSelectMenu(), nullptr);
    }
}

// ---- the martial-art point window -------------------------------------------------------

class GrowthDrillWires : public GrowthServiceWires {
protected:
    GrowthDrillWires() {
        items_.Add(63554, 20, "武学全书");
        for (size_t i = 0; i < 12; ++i) {
            role_.MartialArts[i].ArtId = static_cast<uint16_t>(1200 + i);
            role_.MartialArts[i].Level = 50;
        }
        role_.MartialArtCount = 12;
    }
    Tuvo_DrillWugon& UseBook() {
        EXPECT_TRUE(role_.AppendItem(63554, 0, 1));
        int32_t bag = 0, index = -1;
        for (int b = 1; b <= Tqo_Role::kBagCount && index < 0; ++b)
            for (size_t i = 0; i < role_.Bag(b).Places.size(); ++i)
                if (role_.Bag(b).Places[i].Id() == 63554) bag = b, index = static_cast<int32_t>(i);
        EXPECT_GE(index, 0);
        client_.Context().ItemUse().UseByIdFamily(bag, index);
        Frame();
        EXPECT_NE(DrillWugonWindow(), nullptr);
        return *DrillWugonWindow();
    }
};

// The arrows move the top line and the thumb with it; a dragged thumb moves the top line
// and settles where that line puts it; a click on a shown row prompts for its points.
TEST_F(GrowthDrillWires, TheThumbAndTheArrowsScrollTheArtsOfAUsedBook) {
    Tuvo_DrillWugon& w = UseBook();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({49, 16})}));
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    ASSERT_EQ(w.LineCount, 12);
    const Tqo_ScrollButton& thumb = *w.Thumb;
    EXPECT_EQ(thumb.Top, 78);
    for (int i = 0; i < 4; ++i) Click(*w.DownButton);
    EXPECT_EQ(w.TopLine, 3) << "the last page starts at line 3";
    EXPECT_EQ(thumb.Top, 250);
    Click(*w.UpButton);
    EXPECT_EQ(w.TopLine, 2);
    EXPECT_EQ(thumb.Top, 78 + 172 * 2 / 3);

    Drag(thumb, -300);
    EXPECT_EQ(w.TopLine, 0);
    EXPECT_EQ(thumb.Top, 78);
    Drag(thumb, 86);  // to 164: (12 - 9) x 86 / 172 = line 1, where the thumb then sits
    EXPECT_EQ(w.TopLine, 1);
    EXPECT_EQ(thumb.Top, 78 + 172 / 3);

    // The art table (50/23) gives line 1's art its cap; its row is the first shown.
    Server(50, B(23) + U16(1201) + U16(60) + I32(0));
    ClickAt(w.Left + 20, w.Top + 80 + 5);
    EXPECT_EQ(w.SelectedLine, 1);
    ASSERT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption, "    请输入熟练度    可输入点数:0..2500000");
    Answer("1000");
    EXPECT_EQ(w.Remaining, 2500000 - 1000);
    Click(*w.OkButton);
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, "确定要放弃剩余熟练度？");
    OKCancelForm()->Ok();
    Frame();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({49, 92}) + U16(1201) + I32(1000)}));
    EXPECT_EQ(notes_.notes.back(), "使用「武学全书(满)」");
    EXPECT_EQ(DrillWugonWindow(), nullptr);
}


// ---- the headquarters service menu and the attribute upgrade ----------------------------

class GrowthHallMapLink final : public RoleAvatarLink {
public:
    int32_t MapId() override { return 9612; }
};

class GrowthCompoundWires : public GrowthServiceWires {
protected:
    GrowthCompoundWires() { role_.SetAvatarLink(&hall_); }
    ~GrowthCompoundWires() override { role_.SetAvatarLink(nullptr); }
    Tuvo_ZoneCompound_Pop& Menu() {
        EXPECT_TRUE(UseHeadquartersStructure(95));  // a work building of the headquarters
        Frame();
        EXPECT_NE(ZoneCompoundMenu(), nullptr);
        EXPECT_EQ(MenuHandler()->ModalWindow, ZoneCompoundMenu());
        return *ZoneCompoundMenu();
    }
    // The tab press of the item grid: the tab's index into the window's Tag, then its click.
    static void ShowTab(TMav_Grid& grid, int32_t tab) {
        grid.Parent->Tag = tab;
        grid.TabClicked();
    }
    GrowthHallMapLink hall_;
};

// A click beside the choices only closes the menu; the second choice opens the upgrade
// window with this hall's necklaces and stones, whose slots take only their own kind by
// the grid's drop and whose Apply sends both items.
TEST_F(GrowthCompoundWires, TheBuildingsMenuOpensTheUpgradeWhoseSlotsTakeTheirKind) {
    Put(2, 0, 24034, 1, 1);  // another hall's necklace: not listed
    Put(2, 1, 24038, 0x0102, 5);
    Put(4, 0, 44041, 7, 9);
    {
        const Tuvo_ZoneCompound_Pop& menu = Menu();
        EXPECT_EQ(menu.BuildingKind, 95);
        ClickAt(menu.Left + 200, menu.Top + 200);
        EXPECT_EQ(ZoneCompoundMenu(), nullptr);
        EXPECT_EQ(ZoneCompoundWindow(), nullptr);
        EXPECT_EQ(MenuHandler()->ModalWindow, nullptr);
    }
    const Tuvo_ZoneCompound_Pop& menu = Menu();
    ClickAt(menu.Left + 30, menu.Top + 45 + 25 * 1 + 5);  // "2. 升级装备"
    EXPECT_EQ(ZoneCompoundMenu(), nullptr);
    ASSERT_NE(ZoneCompoundWindow(), nullptr);
    Tuvo_ZoneCompound& w = *ZoneCompoundWindow();
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    TMav_Grid& grid = *w.ItemGrid;
    ShowTab(grid, 1);
    ASSERT_NE(grid.EntryAt(0), nullptr);
    EXPECT_EQ(grid.EntryAt(0)->Code, 24038);
    ASSERT_TRUE(grid.EntryAt(1) == nullptr || grid.EntryAt(1)->Code == 0);
    grid.CellDropped(grid.CellAt(0, 0), w.StoneSlot->CellAt(0, 0));
    EXPECT_EQ(notes_.notes.back(), "属性不合");
    EXPECT_EQ(w.Stone.Id, 0);
    EXPECT_EQ(grid.EntryAt(0)->Code, 24038) << "a refused item stays in the grid";
    grid.CellDropped(grid.CellAt(0, 0), w.NecklaceSlot->CellAt(0, 0));
    EXPECT_EQ(w.Necklace.Id, 24038);
    ShowTab(grid, 3);
    EXPECT_EQ(grid.EntryAt(0)->Code, 44041);
    grid.CellDropped(grid.CellAt(0, 0), w.StoneSlot->CellAt(0, 0));
    EXPECT_EQ(w.Stone.Id, 44041);
    EXPECT_TRUE(Sent().empty());
    Click(*w.ApplyButton);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({150, 200}) + U16(24038) + U16(0x0102) + B(5) + U16(44041) + U16(7) +
                                               B(9)}));
    EXPECT_EQ(ZoneCompoundWindow(), nullptr);
}

// ---- the mail list ------------------------------------------------------------------------

class MailListBoxWires : public GrowthServiceWires {
protected:
    ~MailListBoxWires() override {
        CloseAndFreeLater(ListMailForm());
        MenuHandler()->ProcessQueues();
    }
    // A press in row `row` of the list, `dx` pixels from the list's left edge.
    void PressRow(const TRud_ListBox& box, int32_t dx, int32_t row) {
        const TPoint p = box.ScreenPos();
        ClickAt(p.X + dx, p.Y + row * box.CellHeight + 10 + box.CellHeight / 2);
    }
};

// The server's mail list (62) opens the list window; a press on a line's tick box ticks it
// and a second one unticks it, a press on its text asks for that mail (58, the line), the
// first 20 pixels of the text select nothing, and delete sends the ticked lines.
TEST_F(MailListBoxWires, TheTickBoxesToggleAndTheTextAsksForTheMail) {
    auto entry = [](const ByteString& sender, uint8_t read, const ByteString& subject) {
        return B(static_cast<uint8_t>(sender.size())) + sender + B(read) + subject + ByteString(30 - subject.size(), ' ');
    };
    Server(62, entry("Ann", 1, "a") + entry("Bo", 0, "b"));
    Frame();
    ASSERT_NE(ListMailForm(), nullptr);
    ASSERT_TRUE(ListMailForm()->Visible);
    TRud_ListBox& box = *ListMailForm()->MailBox;
    ASSERT_EQ(box.Items.size(), 2u);
    ASSERT_EQ(box.Marks, (std::vector<ByteString>{"0", "0"}));
    Sent();
    PressRow(box, 10, 1);
    EXPECT_EQ(box.Marks, (std::vector<ByteString>{"0", "1"}));
    EXPECT_EQ(box.ItemIndex, 1);
    PressRow(box, 10, 1);
    EXPECT_EQ(box.Marks, (std::vector<ByteString>{"0", "0"}));
    EXPECT_TRUE(Sent().empty());
    PressRow(box, 30, 0);  // within the text's first 20 pixels
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(box.ItemIndex, 1);
    PressRow(box, 60, 0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({58, 0})});
    EXPECT_EQ(box.ItemIndex, 0);
    PressRow(box, 10, 1);
    ListMailForm()->DeleteClick();
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(box.Items.size(), 1u);
}

}  // namespace
}  // namespace qc::test
