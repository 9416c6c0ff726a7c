// The pop-up list's scrolling and picks, the organisation roster, and the name prompt:
// its friend names from either file form, its caption, and which text a pick, an edit
// or a cancel leaves for the answer.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/pets/zv_airlightlist.h"
#include "features/pets/zv_textinputform.h"
#include "support/bytes.h"
#include "support/test_client.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {
namespace {

std::vector<ByteString> PromptLines(int n) {
    std::vector<ByteString> out;
    for (int i = 0; i < n; ++i) out.push_back("line" + std::to_string(i));
    return out;
}

// A friend record of the record form: name length at byte 3, the name from byte 4.
ByteString FriendRecord(const ByteString& name) {
    ByteString r(45, '\0');
    r[3] = static_cast<char>(name.size());
    r.replace(4, name.size(), name);
    return r;
}
ByteString FriendFile(const std::vector<ByteString>& names, uint16_t count) {
    ByteString out{static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
    for (const ByteString& n : names) out += FriendRecord(n);
    return out;
}

TEST(PopUpList, ScrollingAndRefills) {
    test::TestClient client;
    Tzv_AirLightList list("add007");
    list.VisibleRows = 16;
    // Empty: no rows, clicks ignored, the thumb at its lowest and the down button idle.
    list.ShowList(kRoster);
    EXPECT_EQ(list.DrawnRows, 0);
    list.ScrollDown();
    list.MouseDown(0, list.Left + 20, list.Top + 20);
    EXPECT_EQ(list.FirstShown, 0);
    EXPECT_EQ(list.Thumb->Top, 23);
    // No more lines than rows: nothing moves the list.
    list.Lines = PromptLines(16);
    list.ShowList(kRoster);
    list.ScrollDown();
    list.Thumb->Top = 200;
    list.ThumbMoved();
    EXPECT_EQ(list.FirstShown, 0);
    // Forty lines: down to the end and no further; the thumb follows.
    list.Lines = PromptLines(40);
    list.ShowList(kRoster);
    for (int i = 0; i < 30; ++i) list.ScrollDown();
    EXPECT_EQ(list.FirstShown, 24);
    EXPECT_EQ(list.Thumb->Top, 266);
    list.Thumb->Top = 23 + (266 - 23) / 2;
    list.ThumbMoved();
    EXPECT_EQ(list.FirstShown, 11);  // 121 x 24 / 243, rounded down
    // Refilled with fewer lines while scrolled: the first line shown is still inside.
    list.Lines = PromptLines(20);
    list.ShowList(kRoster);
    EXPECT_EQ(list.FirstShown, 4);
    // A click selects the absolute line; the roster only selects.
    list.MouseDown(0, list.Left + 20, list.Top + 15 + 17 * 2 + 3);
    EXPECT_EQ(list.Selected, 6);
    // The band holds its left edge and not its right one (x 15 to 230 in this layout).
    list.MouseDown(0, list.Left + 230, list.Top + 15);
    EXPECT_EQ(list.Selected, 6);
    list.MouseDown(0, list.Left + 229, list.Top + 15);
    EXPECT_EQ(list.Selected, 4);
    list.MouseDown(0, list.Left + 15, list.Top + 15 + 17 + 15);
    EXPECT_EQ(list.Selected, 5);
    list.MouseDown(0, list.Left + 14, list.Top + 15);
    EXPECT_EQ(list.Selected, 5);
}

TEST(PopUpList, RosterShowsItsMembers) {
    test::TestClient client;
    ShowOrgRoster({"Al", "Bo"});
    ASSERT_NE(OrgMemberForm(), nullptr);
    EXPECT_EQ(OrgMemberForm()->Left, 90);
    EXPECT_EQ(OrgMemberForm()->Lines.size(), 2u);
    EXPECT_EQ(OrgMemberForm()->Purpose, kRoster);
    EXPECT_EQ(OrgMemberForm()->DrawnRows, 2);
}

TEST(NamePrompt, FriendNamesFromEitherFile) {
    test::TestClient client;
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    players.GetPlayer(players.AddPlayer(5000))->Name = "Ann";
    players.GetPlayer(players.AddPlayer(300))->Name = "Npc";
    const ListedName ann{"Ann", "[上线中]"}, bob{"Bob", ""};
    struct Case {
        std::optional<ByteString> records, text;
        std::vector<ListedName> listed;
    };
    const std::vector<Case> cases = {
        {FriendFile({"Ann", "Npc", "Bob"}, 3), ByteString("Cy\n"), {ann, bob}},
        {std::nullopt, ByteString("Ann\r\n\nNpc\n  Bob \n12345678901234567\n"), {ann, bob}},
        {FriendFile({"", "Bob"}, 2), std::nullopt, {bob}},
        {std::nullopt, std::nullopt, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(PromptFriendNames(cases[i].records, cases[i].text), cases[i].listed) << i;
    // A record file shorter than its count (or than the count itself) is an input error
    // before any name is listed, even with the text form beside it.
    for (const ByteString& shortFile : {FriendFile({"Ann", "Bob"}, 3), ByteString(1, '\x01')})
        EXPECT_THROW(PromptFriendNames(shortFile, ByteString("Bob\n")), ReadError);
}

struct NamePromptFixture : ::testing::Test {
    void Pick(const ByteString& line) {
        if (ZvNameList() == nullptr) {
            prompt.DropDownOpen = 0;
            prompt.ListKind = kOrgNames;
            prompt.ToggleNameList();
        }
        ZvNameList()->Lines = {line};
        ZvNameList()->SecondLines = {ByteString()};
        ZvNameList()->ShowList(kPickName);
        ZvNameList()->MouseDown(0, ZvNameList()->Left + 20, ZvNameList()->Top + 18);
    }
    void Ask() {
        prompt.PromptName("请输入名字", kFriendNames, [this](bool ok, const ByteString& t) {
            answers.push_back(ok ? t : ByteString("<cancel>"));
        });
    }

    test::TestClient client;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    Tzv_TextInputForm prompt;
    ScopedGlobal<Tzv_TextInputForm*> promptGlobal{Zv_TextInputForm(), &prompt};
    std::vector<ByteString> answers;
};

TEST_F(NamePromptFixture, CaptionStartsByItsLength) {
    prompt.PromptName(ByteString(10, 'a'), kFriendNames, nullptr);
    EXPECT_EQ(prompt.CaptionX, 58);
    EXPECT_EQ(handler.ModalWindow, &prompt);
    prompt.PromptName(ByteString(20, 'a'), kFriendNames, nullptr);
    EXPECT_EQ(prompt.CaptionX, 18);
}

TEST_F(NamePromptFixture, WhatAPickAnEditOrACancelLeaves) {
    ScopedGlobal<int32_t> simplified{ChineseType(), 0};
    const ByteString big5 = "\xA4\xA4";  // one character in the traditional code
    Ask();
    Pick(big5);
    EXPECT_EQ(prompt.Editor->Text, ConvertBig5ToGb(big5));
    prompt.OkClicked();
    // Pick, cancel, then a typed name: the typed one.
    Ask();
    Pick(big5);
    prompt.CancelClicked();
    Ask();
    prompt.Editor->SetText("Bo");
    prompt.OkClicked();
    // A pick edited before OK: the edit.
    Ask();
    Pick(big5);
    prompt.Editor->SetText("Cy");
    prompt.OkClicked();
    EXPECT_EQ(answers, (std::vector<ByteString>{big5, "<cancel>", "Bo", "Cy"}));
    // In the traditional display the editor's text is the answer.
    ScopedGlobal<int32_t> traditional{ChineseType(), 1};
    Ask();
    Pick("Ann");
    prompt.OkClicked();
    EXPECT_EQ(answers.back(), ByteString("Ann"));
}

TEST_F(NamePromptFixture, OrganisationMergeAndDissolve) {
    test::NoteRecorder log;
    client.Context().messageLog.Set(&log);
    test::SentCapture capture;
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal{OrgManager(), &orgs};
    orgs.FindOrAdd(7)->Name = "Red";
    Tqo_Role role;
    role.SetOrgId(7);
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    PromptOrgMerge();
    EXPECT_EQ(prompt.ListKind, kOrgNames);
    prompt.ToggleNameList();
    EXPECT_EQ(ZvNameList()->Lines, std::vector<ByteString>{"Red"});
    prompt.Editor->SetText("Red");
    prompt.OkClicked();
    EXPECT_EQ(log.notes, std::vector<ByteString>{"你耍我呀,自己的组织怎么合并?!"});
    // Another letter case is another name; a cancel sends nothing.
    OrgMergeNameAnswer(true, "red");
    OrgMergeNameAnswer(false, "Blue");
    SendOrgDissolve(*MsgSender(), "pw");
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{test::B({79, 4}) + "red", test::B({79, 2}) + "pw"}));
}

}  // namespace
}  // namespace qc
