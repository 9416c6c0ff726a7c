// The own sect's rules, features and notes windows and the rank-rights browser as the
// running client reaches them: the client built through the real composition root with its
// user-interface core, the windows opened by the server's sect messages (191) through the
// message registry, and every press given to the menu handler's mouse router; the answers
// come from the client's own number and text prompts, typed into.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/sects/mav_factionrule.h"
#include "features/sects/mav_myfactionfeature.h"
#include "features/sects/mav_myfactionform.h"
#include "features/sects/mav_myfactionmember.h"
#include "features/sects/mav_myfactionrecord.h"
#include "features/sects/mav_simulate.h"
#include "features/sects/mav_textinputform.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "root/services_root.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "support/window_wires_test.h"
#include "ui/mav_memo.h"
#include "ui/menu_handler.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_label.h"
#include "ui/ui_core.h"
#include "windows/command_panel_fields.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_controlform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_orgforms.h"
#include "windows/qo_textinputform.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

constexpr int32_t kSectWiresOwn = 6100;
constexpr uint16_t kSectWiresSect = 330;

// A picture of `frames` frames side by side, opaque, so that the mouse finds it.
std::string SectWiresFrames(int32_t frames, int32_t width, int32_t height) {
    return RawPicture12(frames * width, height,
                        std::vector<uint16_t>(static_cast<size_t>(frames * width * height), 0x07E0));
}

// The rules record: fifteen length-prefixed rules of 101 bytes, then five 11-byte rows.
ByteString SectWiresRules(const std::vector<ByteString>& rules, const std::vector<std::array<int32_t, 5>>& rows) {
    ByteString out;
    for (size_t n = 0; n < 15; ++n) {
        const ByteString text = n < rules.size() ? rules[n] : ByteString();
        ByteString field = B(static_cast<uint8_t>(text.size())) + text;
        field.resize(101, '\0');
        out += field;
    }
    for (size_t r = 0; r < 5; ++r) {
        const std::array<int32_t, 5> row = r < rows.size() ? rows[r] : std::array<int32_t, 5>{};
        out += B(static_cast<uint8_t>(row[0])) + I32(row[1]) + I32(row[2]) + B(static_cast<uint8_t>(row[3])) +
               B(static_cast<uint8_t>(row[4]));
    }
    return out;
}

// A status payload: the block with the sect's name, eight empty duty places and members
// (name, formal flag).
ByteString SectWiresStatus(const std::vector<std::pair<ByteString, uint8_t>>& members,
                           const ByteString& firstHolder = {}) {
    const auto field = [](const ByteString& text, size_t width) {
        ByteString f = B(static_cast<uint8_t>(text.size())) + text;
        f.resize(width, '\0');
        return f;
    };
    ByteString block(104, '\0');
    block.replace(40, 9, field("Lotus", 9));
    ByteString out = block;
    for (int place = 0; place < 8; ++place) out += field(place == 0 ? firstHolder : ByteString(), 17);
    out += U16(static_cast<uint16_t>(members.size()));
    for (const auto& [name, formal] : members) out += field(name, 17) + field("Ti", 9) + B(formal);
    return out;
}

// The own character (6100) in sect 330, whose head it is unless a test says otherwise; the
// pictures of every button pressed here.
class SectWindowsWires : public WindowWiresTest {
protected:
    SectWindowsWires() {
        clickSettleFrames_ = 15;  // frames after a click, till a button's pressed look ends
        clock_.SetMs(100000);
        SetElapsedStart();
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> pictures;
        for (const char* name : {"yes001", "yes002"}) pictures.push_back({name, SectWiresFrames(2, 48, 20)});
        for (const char* name : {"org014", "org015", "org007", "org007s", "org008", "org008s"})
            pictures.push_back({name, SectWiresFrames(2, 48, 20)});
        for (const char* name : {"myteam01", "myteam02", "myteam09", "myteam10"})
            pictures.push_back({name, SectWiresFrames(2, 148, 28)});
        for (const char* name : {"arr201", "arr202"}) pictures.push_back({name, SectWiresFrames(2, 36, 20)});
        pictures.push_back({"ivt005", SectWiresFrames(3, 17, 20)});
        for (const char* name : {"new005", "new006"}) pictures.push_back({name, SectWiresFrames(3, 15, 15)});
        pictures.push_back({"cls002", SectWiresFrames(2, 16, 16)});
        // The shared prompt's look-up list: its frame, scroll buttons and thumb.
        pictures.push_back({"zil001", SectWiresFrames(1, 140, 199)});
        for (const char* name : {"npg001", "npg002"}) pictures.push_back({name, SectWiresFrames(2, 15, 15)});
        pictures.push_back({"scr005", SectWiresFrames(1, 10, 10)});
        for (const char* name : {"Buy002", "Buy003"}) pictures.push_back({name, SectWiresFrames(2, 56, 30)});
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        role_.SetCharacterId(kSectWiresOwn);
        role_.SetFactionId(kSectWiresSect);
        role_.Money = 1000;
        Tqo_Faction* sect = sects_.FindOrAdd(static_cast<int16_t>(kSectWiresSect));
        sect->Name = "Lotus";
        sect->HeadId = kSectWiresOwn;
        players_.GetPlayer(players_.IndexOrAdd(kSectWiresOwn))->SetName("Me");
    }
    ~SectWindowsWires() override {
        if (FactionRuleWindow()) FactionRuleWindow()->Close();
        if (MyFactionFeature()) MyFactionFeature()->Close();
        if (MyFactionRecord()) MyFactionRecord()->Close();
        if (MyFactionForm()) MyFactionForm()->Close();
        if (SimulateWindow()) SimulateWindow()->Close();
        if (SimulateMessageBox()) SimulateMessageBox()->Close();
        if (MyFactionMember()) MyFactionMember()->Close();
        CommandPanel().PendingSectCommand = 0;
        CommandPanel().TalkTarget = 0;
        MenuHandler()->ProcessQueues();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        client_.Context().messageLog.Set(nullptr);
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    void Type(const ByteString& text) {
        for (char c : text) MenuHandler()->KeyPress(static_cast<uint8_t>(c));
    }
    // The client's number or text prompt answered with `text` and OK.
    void AnswerPrompt(const ByteString& text) {
        Tqo_TextInputForm& prompt = *TextInputForm();
        ASSERT_TRUE(prompt.Visible);
        Type(text);
        Press(*prompt.OkButton);
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    TestClient client_;
    UiCoreScope ui_;
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    NoteRecorder notes_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commGlobal_{Commute(), &sent_.comm};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_FactionManager sects_;
    ScopedGlobal<Tqo_FactionManager*> sectsGlobal_{FactionManager(), &sects_};
};

// The head's punishment page: a click on row 4's box switches it off (its editors read 0);
// the item button of a row that is off only notes; row 1's item button opens the item
// list, whose second line asks for the minutes; 121 minutes are refused and 120 taken; OK
// sends each row that is off on its own and the rows that are on together.
TEST_F(SectWindowsWires, TheHeadSetsAPunishmentWithTheItemListAndTheMinutesPrompt) {
    Dispatch(191, B(6) + SectWiresRules({"keep"}, {{1, 0, 50, 2, 30}, {0}, {0}, {1, 10, 99, 3, 5}, {0}}));
    TMav_FactionRule* w = FactionRuleWindow();
    ASSERT_NE(w, nullptr);
    Frame();
    ASSERT_EQ(w->Mode, 1);
    EXPECT_EQ(MenuHandler()->ModalWindow, w);
    // The sect's name, white on no background, centred over 144 pixels from 277.
    EXPECT_EQ(w->TitleLabel->Caption, ByteString("Lotus"));
    EXPECT_EQ(w->TitleLabel->Left, 277 + (144 - 40) / 2);
    EXPECT_EQ(w->TitleLabel->FontColor, 0xFFFF);
    EXPECT_EQ(w->TitleLabel->BackColor, 0);
    Press(*w->PageControls[1]);
    ASSERT_TRUE(w->PunishPage);
    EXPECT_TRUE(w->ItemButtons[0]->Visible);

    Click(w->Left + 95, w->Top + 150 + 50 * 3 + 5);
    EXPECT_EQ(w->RowOn[3], 0);
    EXPECT_EQ(w->RowItem[3], 0);
    EXPECT_EQ(w->RangeEditors[2]->Text, ByteString("0"));
    EXPECT_EQ(w->RangeEditors[3]->Text, ByteString("0"));

    Press(*w->ItemButtons[1]);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"请先勾选此处罚"});
    EXPECT_FALSE(w->PunishPop->Visible);

    Press(*w->ItemButtons[0]);
    ASSERT_TRUE(w->PunishPop->Visible);
    EXPECT_EQ(w->PunishPop->Left, w->Left + 417);
    EXPECT_EQ(w->PunishPop->Top, w->Top + 168);
    Click(w->PunishPop->Left + 20, w->PunishPop->Top + 5 + 20 + 5);
    ASSERT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入处罚无法使用门频(最长120分钟)"));
    AnswerPrompt("121");
    EXPECT_EQ(w->RowItem[0], 2) << "121 minutes change nothing";
    EXPECT_EQ(MenuHandler()->ModalWindow, w);

    Press(*w->ItemButtons[0]);
    Click(w->PunishPop->Left + 20, w->PunishPop->Top + 5 + 20 + 5);
    AnswerPrompt("120");
    EXPECT_EQ(w->RowItem[0], 3);
    EXPECT_EQ(w->RowMinutes[0], 120);
    EXPECT_EQ(MenuHandler()->ModalWindow, w);

    sent_.Clear();
    Press(*w->PageControls[2]);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({161, 4, 2}), B({161, 4, 3}), B({161, 4, 4}), B({161, 4, 5}),
                                                       B({161, 3, 1, 1}) + I32(0) + I32(50) + B({3, 120})}));
    EXPECT_EQ(notes_.notes.back(), ByteString("设定处罚成功"));
}

// The rules page: an edit button gives its rule to the organisation-rule editor, whose OK
// brings the typed change back; OK then sends only that rule, without its number.
TEST_F(SectWindowsWires, AnEditedRuleGoesOutAloneWithoutItsNumber) {
    Dispatch(191, B(6) + SectWiresRules({"one", "two"}, {}));
    TMav_FactionRule* w = FactionRuleWindow();
    ASSERT_NE(w, nullptr);
    Frame();
    EXPECT_FALSE(w->EditButtons[0]->Visible) << "read-only until the rules button is pressed";
    Press(*w->PageControls[0]);
    ASSERT_TRUE(w->EditButtons[1]->Visible);
    Press(*w->EditButtons[1]);
    ASSERT_NE(w->RuleEditor, nullptr);
    Tqo_EditOrgRule& editor = *w->RuleEditor;
    ASSERT_TRUE(editor.Visible);
    EXPECT_EQ(editor.RuleNumber, "2");
    Type("X");
    Press(*editor.OkButton);
    EXPECT_EQ(w->RuleLines[1][0], ByteString("2.twoX"));

    sent_.Clear();
    Press(*w->PageControls[2]);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({161, 2, 2, 4}) + "twoX"}));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"修定成功"});
}

// A member reads a sect with only two rules: the next arrow still turns the blank pages
// and then shows the punishment page, where it hides; the previous arrow comes back.
TEST_F(SectWindowsWires, AMemberReachesThePunishmentsBehindBlankRulePages) {
    sects_.Find(static_cast<int16_t>(kSectWiresSect))->HeadId = 99;
    Dispatch(191, B(6) + SectWiresRules({"one", "two"}, {{1, 3, 9, 2, 15}}));
    TMav_FactionRule* w = FactionRuleWindow();
    ASSERT_NE(w, nullptr);
    Frame();
    ASSERT_EQ(w->Mode, 2);
    EXPECT_FALSE(w->PrevButton->Visible);
    for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(w->NextButton->Visible);
        Press(*w->NextButton);
    }
    EXPECT_TRUE(w->PunishPage);
    EXPECT_FALSE(w->NextButton->Visible);
    EXPECT_FALSE(w->RangeEditors[0]->Visible) << "a member's bounds are drawn, not edited";
    Press(*w->PrevButton);
    EXPECT_FALSE(w->PunishPage);
    EXPECT_EQ(w->FirstRule, 11);
    EXPECT_TRUE(sent_.Drain().empty());
}

// A member's status window: a press on a header line names nobody; a press on a member's
// line makes that player the control bar's private-chat partner and closes the window.
TEST_F(SectWindowsWires, AMemberNamePressedInTheStatusBecomesTheChatPartner) {
    Context().Windows().CreateGameWindows(false);
    ASSERT_NE(ControlForm(), nullptr);
    ControlForm()->SetVisible(true);
    sects_.Find(static_cast<int16_t>(kSectWiresSect))->HeadId = 99;
    players_.GetPlayer(players_.IndexOrAdd(22))->SetName("Bob");
    Dispatch(191, B(7) + SectWiresStatus({{"Bob", 1}}));
    TMav_MyFactionMember* w = MyFactionMember();
    ASSERT_NE(w, nullptr);
    Frame();
    ASSERT_EQ(w->Mode, 2);
    Click(w->Left + 400, w->Top + 87 + 5);  // the header line
    EXPECT_EQ(MyFactionMember(), w);
    Click(w->Left + 400, w->Top + 87 + 20 * 10 + 5);  // Bob
    EXPECT_EQ(ControlForm()->TalkTargetId, 22);
    EXPECT_EQ(CommandPanel().TalkTarget, 0);
    Frame();
    EXPECT_EQ(MyFactionMember(), nullptr);
}

// The head's duties on the head tab: a press on the first duty's second place asks for a
// holder with the formal members to look up; the first place's holder there is refused
// for the same duty, a trainee is refused, and the holder of a pressed place stands in
// the prompt's editor. OK sends the eight places.
TEST_F(SectWindowsWires, TheHeadAssignsADutyThroughTheSharedPrompt) {
    Context().Windows().SetSectTab(1);
    sects_.Find(static_cast<int16_t>(kSectWiresSect))->RankPlaces = {21, 0, 0, 0, 0, 0, 0, 0};
    players_.GetPlayer(players_.IndexOrAdd(21))->SetName("Ann");
    players_.GetPlayer(players_.IndexOrAdd(23))->SetName("Cat");
    Dispatch(191, B(7) + SectWiresStatus({{"Ann", 1}, {"Cat", 0}}, "Ann"));
    TMav_MyFactionMember* w = MyFactionMember();
    ASSERT_NE(w, nullptr);
    Frame();
    ASSERT_EQ(w->Mode, 1);
    const auto answer = [&](const ByteString& name) {
        TMav_TextInputForm* prompt = SharedTextPrompt();
        ASSERT_NE(prompt, nullptr);
        prompt->Editor->SetText(name);
        Press(*prompt->OkButton);
        for (int i = 0; i < 20 && SharedTextPrompt() != nullptr; ++i) Frame();
    };
    Click(w->Left + 180, w->Top + 190 + 20 + 5);  // place 2 of the first duty
    ASSERT_NE(SharedTextPrompt(), nullptr);
    EXPECT_EQ(SharedTextPrompt()->CaptionText, ByteString("请输入指令「位阶封号」的负责人员(清除此栏位请输入空白)"));
    EXPECT_EQ(SharedTextPrompt()->LookUpList, std::vector<ByteString>{"Ann"});
    EXPECT_EQ(SharedTextPrompt()->Editor->Text, ByteString());
    answer("Ann");
    EXPECT_EQ(notes_.notes.back(), ByteString("同一指令不能同一个人"));
    Click(w->Left + 180, w->Top + 190 + 40 + 5);  // the second duty's first place
    answer("Cat");
    EXPECT_EQ(notes_.notes.back(), ByteString("不能设定见习生"));
    Click(w->Left + 180, w->Top + 190 + 40 + 5);
    answer("Ann");
    EXPECT_EQ(w->DutyIds[2], 21);
    Click(w->Left + 180, w->Top + 190 + 5);  // the first place shows its holder
    ASSERT_NE(SharedTextPrompt(), nullptr);
    EXPECT_EQ(SharedTextPrompt()->Editor->Text, ByteString("Ann"));
    answer("");
    EXPECT_EQ(w->DutyIds[0], 0);
    EXPECT_EQ(TMav_MyFactionMember::HolderOf(w->DutyLines[0]), ByteString());

    sent_.Clear();
    Click(w->Left + 628 + 28, w->Top + 60 + 15);  // OK ("Buy002")
    ByteString places;
    for (int32_t id : {0, 0, 21, 0, 0, 0, 0, 0}) places += I32(id);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({161, 7}) + places}));
    EXPECT_EQ(notes_.notes.back(), ByteString("权责分配设定完成"));
}

// The duty prompt's look-up list of the sect's formal members: its thumb is dragged down
// the track and the list follows; a line pressed then is the answer, and the press on the
// list closes it. A press beside the open list closes it without choosing.
TEST_F(SectWindowsWires, TheDutyPromptsLookUpListScrollsByItsThumb) {
    Context().Windows().SetSectTab(1);
    std::vector<std::pair<ByteString, uint8_t>> members;
    for (int n = 0; n < 16; ++n) {
        const ByteString name = "M" + std::to_string(10 + n);
        players_.GetPlayer(players_.IndexOrAdd(40 + n))->SetName(name);
        members.push_back({name, 1});
    }
    Dispatch(191, B(7) + SectWiresStatus(members));
    TMav_MyFactionMember* w = MyFactionMember();
    ASSERT_NE(w, nullptr);
    Frame();
    Click(w->Left + 180, w->Top + 190 + 20 + 5);  // place 2 of the first duty
    TMav_TextInputForm* prompt = SharedTextPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(prompt->LookUpList.size(), 16u);
    // The button's right edge, beside the editor that overlaps its left part.
    const TPoint lookUp = prompt->LookUpButton->ScreenPos();
    Click(lookUp.X + prompt->LookUpButton->Width - 3, lookUp.Y + 10);
    TMav_TextInputPop& pop = *prompt->Pop;
    ASSERT_TRUE(pop.Visible);
    ASSERT_EQ(MenuHandler()->Popup, &pop);
    const TPoint thumb = pop.Thumb->ScreenPos();
    MoveTo(thumb.X + 5, thumb.Y + 5);
    MenuHandler()->MouseDown(0, 0, thumb.X + 5, thumb.Y + 5);
    for (int32_t dy = 10; dy <= 150; dy += 10) {
        MenuHandler()->MouseMove(0, thumb.X + 5, thumb.Y + 5 + dy);
        Frame();
    }
    MenuHandler()->MouseUp(0, 0, thumb.X + 5, thumb.Y + 153);
    Frame();
    EXPECT_TRUE(pop.Visible);
    EXPECT_EQ(MenuHandler()->Popup, &pop);
    EXPECT_EQ(pop.TopLine, 8);  // the last page: lines 9 to 16
    EXPECT_EQ(pop.Thumb->Top, 168);
    // The first line shown now is the ninth member.
    Click(pop.Left + 40, pop.Top + 22 + 5);
    EXPECT_EQ(prompt->Editor->Text, ByteString("M18"));
    EXPECT_FALSE(pop.Visible);
    EXPECT_EQ(MenuHandler()->Popup, nullptr);
    prompt->Dismiss();
    for (int i = 0; i < 5; ++i) Frame();
}

// The founding announcement opens the features with kind 9's values and 10 points; ten
// presses on a plus spend them all and hide every plus; a minus gives one back and shows
// them again; OK sends the points left and all ten values.
TEST_F(SectWindowsWires, FoundingFeaturesAreSpentWithThePlusAndMinusButtons) {
    Dispatch(191, B(1) + I32(kSectWiresOwn) + U16(kSectWiresSect) + B(9) + "Lotus");
    TMav_MyFactionFeature* w = MyFactionFeature();
    ASSERT_NE(w, nullptr);
    Frame();
    EXPECT_EQ(w->Values[0], 20);
    EXPECT_EQ(w->Values[1], -50);
    EXPECT_EQ(w->Points, 10);
    EXPECT_FALSE(w->MinusButtons[2]->Visible);
    for (int i = 0; i < 10; ++i) Press(*w->PlusButtons[2]);
    EXPECT_EQ(w->Values[2], -20);
    EXPECT_EQ(w->Points, 0);
    for (const Tqo_AddButton* b : w->PlusButtons) EXPECT_FALSE(b->Visible);
    ASSERT_TRUE(w->MinusButtons[2]->Visible);
    Press(*w->MinusButtons[2]);
    EXPECT_EQ(w->Values[2], -21);
    EXPECT_EQ(w->Points, 1);
    for (const Tqo_AddButton* b : w->PlusButtons) EXPECT_TRUE(b->Visible);

    sent_.Clear();
    Press(*w->PlusButtons[9]);
    ASSERT_EQ(w->Points, 0);
    // OK sits at (206, 170) inside the window.
    Click(w->Left + 206 + 24, w->Top + 170 + 10);
    ByteString values;
    for (int16_t v : {20, -50, -21, -30, -30, -30, -30, -30, -30, -29}) values += U16(static_cast<uint16_t>(v));
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({161, 20, 0}) + values}));
    Frame();
    EXPECT_EQ(MyFactionFeature(), nullptr);
}

// A value the server gives at the top of its 16 bits is not raised past it.
TEST_F(SectWindowsWires, AFeatureAtItsTopIsNotRaised) {
    Dispatch(191, B({20, 3}) + U16(32767) + ByteString(18, '\0'));
    TMav_MyFactionFeature* w = MyFactionFeature();
    ASSERT_NE(w, nullptr);
    Frame();
    Press(*w->PlusButtons[0]);
    EXPECT_EQ(w->Values[0], 32767);
    EXPECT_EQ(w->Points, 3);
}

// The head's notes: "掌门编辑" on an empty note asks for a title, then the editor takes
// the content; closing the window sends only that note, its title padded to 16 bytes.
TEST_F(SectWindowsWires, TheHeadWritesANoteThatGoesOutWhenTheWindowCloses) {
    Dispatch(191, B(27));
    TMav_MyFactionRecord* w = MyFactionRecord();
    ASSERT_NE(w, nullptr);
    Frame();
    ASSERT_TRUE(w->IsHead);
    EXPECT_EQ(w->ShownTitle, ByteString("新记事"));
    Click(w->Left + 457 + 10, w->Top + 360);  // delete on an empty note: nothing
    EXPECT_FALSE(OKCancelForm()->Visible);
    Click(w->Left + 363 + 10, w->Top + 360);
    ASSERT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入记事的标题"));
    AnswerPrompt("Meet");
    EXPECT_EQ(w->ShownTitle, ByteString("Meet"));
    ASSERT_NE(w->Editor, nullptr);
    Frame();
    ASSERT_TRUE(w->Editor->Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, w->Editor);
    Type("at noon");
    Press(*w->Editor->Children[0]);  // OK
    EXPECT_EQ(w->Contents[0], ByteString("at noon"));
    EXPECT_EQ(w->ContentLines[0], ByteString("at noon"));
    EXPECT_EQ(MenuHandler()->ModalWindow, w);

    sent_.Clear();
    Click(w->Left + 560 + 8, w->Top + 27 + 8);  // the close button
    ByteString line = ByteString("Meet") + ByteString(12, ' ') + "at noon";
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({161, 25, 1, static_cast<uint8_t>(line.size())}) + line}));
    Frame();
    EXPECT_EQ(MyFactionRecord(), nullptr);
}

// The rank-rights browser over a data file of two pages: an entry with a target opens its
// page, "回上页" comes back, and an entry without a target closes the browser into the
// message box whose OK opens the sect command window the command panel held back.
TEST_F(SectWindowsWires, TheBrowserReadThroughLetsTheHeldSectCommandRun) {
    const auto page = [](const ByteString& title, const std::vector<std::pair<ByteString, uint8_t>>& entries) {
        ByteString p(1799, '\0');
        p[1] = static_cast<char>(title.size());
        p.replace(2, title.size(), title);
        for (size_t e = 0; e < entries.size(); ++e) {
            p[257 + 256 * e] = static_cast<char>(entries[e].first.size());
            p.replace(258 + 256 * e, entries[e].first.size(), entries[e].first);
            p[1537 + e] = static_cast<char>(entries[e].second);
        }
        const ByteString example = "head: one@rest";
        p[1543] = static_cast<char>(example.size());
        p.replace(1544, example.size(), example);
        return p;
    };
    std::filesystem::create_directories(dir_.path() / "dat");
    const ByteString file = I32(2) + page("Ranks", {{"to the heads", 2}, {"I have read it", 0}}) + page("Heads", {{"x", 1}});
    ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "dat" / "Simulate.dat", file));
    CommandPanel().PendingSectCommand = 3;

    OpenSimulateWindow();
    TMav_Simulate* b = SimulateWindow();
    ASSERT_NE(b, nullptr);
    Frame();
    EXPECT_EQ(MenuHandler()->ModalWindow, b);
    Click(b->Left + 40, b->Top + b->EntryTop[0] + 5);
    EXPECT_EQ(b->Page, 1);
    Click(b->Left + 40, b->Top + b->EntryTop[0] + 5);  // target byte 1: nothing
    EXPECT_EQ(b->Page, 1);
    Click(b->Left + 240, b->Top + 440);  // "回上页"
    EXPECT_EQ(b->Page, 0);
    EXPECT_EQ(MyFactionForm(), nullptr);
    Click(b->Left + 330, b->Top + 440);  // "举例"
    ASSERT_NE(b->Example, nullptr);
    EXPECT_TRUE(b->Example->Visible);
    EXPECT_EQ(b->Example->Left, 330);
    EXPECT_EQ(b->Example->ExampleParts[0], ByteString("head: one"));
    EXPECT_EQ(b->Example->ExampleParts[3], ByteString("rest"));
    Click(10, 590);  // away from the example: it goes, the browser stays
    EXPECT_EQ(SimulateWindow(), b);

    Click(b->Left + 40, b->Top + b->EntryTop[1] + 5);
    Frame();
    EXPECT_EQ(SimulateWindow(), nullptr);
    TMav_MessageForm* box = SimulateMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Text, ByteString("I have read it"));
    Press(*box->Children[0]);
    Frame();
    EXPECT_EQ(SimulateMessageBox(), nullptr);
    EXPECT_NE(MyFactionForm(), nullptr);
    EXPECT_EQ(CommandPanel().PendingSectCommand, 0);
}

// Without the data file the browser stays closed and the held command runs at once.
TEST_F(SectWindowsWires, WithoutItsPagesTheBrowserLetsTheCommandRunAtOnce) {
    CommandPanel().PendingSectCommand = 3;
    OpenSimulateWindow();
    EXPECT_EQ(SimulateWindow(), nullptr);
    EXPECT_NE(MyFactionForm(), nullptr);
}

}  // namespace
}  // namespace qc::test
