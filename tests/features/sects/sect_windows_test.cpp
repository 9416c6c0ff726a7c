// The sect status and duties window and the sect features window, opened by the server's
// sect messages through the whole client.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "features/sects/mav_factionrule.h"
#include "features/sects/mav_myfactionfeature.h"
#include "features/sects/mav_myfactionmember.h"
#include "features/sects/mav_myfactionrecord.h"
#include "features/sects/sect_window_close.h"
#include "handlers/news_more_fixture.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_editor.h"

namespace qc::test {
namespace {

constexpr uint16_t kOwnSect = 320;

// A fixed-width text field: a length byte, the text, then zeros up to the width. Field("Me", 17)
// is 2, 'M', 'e' and 14 zeros. Text longer than width - 1 would be cut while the length byte still
// gave its full size.
ByteString Field(const ByteString& text, size_t width) {
    ByteString f = B(static_cast<uint8_t>(text.size())) + text;
    f.resize(width, '\0');
    return f;
}

// Status 1 is a formal member; 0 is a trainee, who is marked in the member list and cannot hold a
// duty.
struct Member {
    const char* name;
    uint8_t status;
};

// A status payload: the block (head, sect name, pay day, features), the eight duty holders
// and the members.
ByteString StatusPayload(const std::vector<ByteString>& holders, const std::vector<Member>& members,
                         int32_t payDay = 0, int16_t firstFeature = 0) {
    // Each replacement below is exactly as long as the bytes it covers, so the block stays at 104
    // bytes and later offsets hold: head at 4, sect name at 40, pay day at 57, first feature at
    // 73.
    ByteString block(104, '\0');
    block.replace(4, 17, Field("Me", 17));
    block.replace(40, 9, Field("Lotus", 9));
    ByteString day = I32(payDay);
    block.replace(57, 4, day);
    block.replace(73, 2, U16(static_cast<uint16_t>(firstFeature)));
    ByteString duties;
    // Eight holders of 17 bytes take 136 bytes whether named or not, so the member count is found
    // at 104 + 136 = 240.
    for (size_t k = 0; k < 8; ++k) duties += Field(k < holders.size() ? holders[k] : ByteString(), 17);
    ByteString out = block + duties + U16(static_cast<uint16_t>(members.size()));
    // A member record is 17 + 9 + 1 = 27 bytes.
    for (const Member& m : members) out += Field(m.name, 17) + Field("Title", 9) + B(m.status);
    return out;
}

// The cases start with the own character as head of sect 320, player 21 in its first duty place
// and three other members in the directory. A case that needs an ordinary member's view sets
// HeadId to 99 before the message is sent, since the windows choose their mode on opening.
class SectWindowsTest : public NewsMoreTest {
protected:
    SectWindowsTest() {
        role.SetFactionId(kOwnSect);
        Tqo_Faction* f = sects.FindOrAdd(static_cast<int16_t>(kOwnSect));
        f->HeadId = kNewsOwnId;
        f->RankPlaces = {21, 0, 0, 0, 0, 0, 0, 0};
        Player(kNewsOwnId, "Me").FactionId = kOwnSect;
        Player(21, "Ann").FactionId = kOwnSect;
        Player(22, "Bob").FactionId = kOwnSect;
        Player(23, "Cat").FactionId = kOwnSect;
    }
    ~SectWindowsTest() override { CloseSectWindows(); }
    void Status(const ByteString& payload) { Send(191, B(7) + payload); }
};

// The own character is the head here, which gives mode 1, where the duties can be edited.
TEST_F(SectWindowsTest, StatusOpensOnceInDutyModeForTheHead) {
    Status(StatusPayload({"Ann"}, {{"Ann", 1}, {"Bob", 1}, {"Cat", 0}}));
    TMav_MyFactionMember* w = MyFactionMember();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Mode, 1);
    EXPECT_EQ(w->Status.sectName, ByteString("Lotus"));
    ASSERT_EQ(w->DutyLines.size(), 8u);
    // A duty line is 28 bytes: the 8-byte label, 4 spaces and the name padded to 16. The second
    // place of a duty repeats no label, so when it is empty the whole line is spaces.
    EXPECT_EQ(w->DutyLines[0], ByteString("位阶封号    Ann             "));
    EXPECT_EQ(w->DutyLines[1], ByteString(28, ' '));
    EXPECT_EQ(w->MemberLines[2], ByteString("Cat             Title(见习生)"));
    EXPECT_EQ(w->DutyIds[0], 21);
    Status(StatusPayload({}, {}));
    EXPECT_EQ(MyFactionMember(), w);  // no second window
    EXPECT_EQ(w->Status.sectName, ByteString("Lotus"));

    // Place 2 of the first duty: the prompt lists the formal members and starts empty.
    w->MouseDown(0, w->Left + 200, w->Top + 212);
    ASSERT_EQ(prompts.captions.size(), 1u);
    EXPECT_EQ(prompts.captions[0], ByteString("请输入指令「位阶封号」的负责人员(清除此栏位请输入空白)"));
    // The answer is a name, which is looked up to give Bob's id 22 for place 1, the second place
    // of the first duty.
    prompts.answer(true, "Bob");
    w->SaveDuties();
    ASSERT_EQ(Sent().size(), 1u);
    // All eight places are sent at four bytes each, empty ones as 0: two ids and 24 zero bytes
    // make 32. Saving also updates the local sect record and closes the window.
    EXPECT_EQ(Sent()[0], B({161, 7}) + I32(21) + I32(22) + ByteString(24, '\0'));
    EXPECT_EQ(sects.Find(static_cast<int16_t>(kOwnSect))->RankPlaces[1], 22);
    EXPECT_EQ(log.notes.back(), ByteString("权责分配设定完成"));
    EXPECT_EQ(MyFactionMember(), nullptr);
}

TEST_F(SectWindowsTest, DutyAnswersAndTheirRefusals) {
    struct Case {
        const char* what;
        std::array<int32_t, 8> ids;
        int32_t slot;
        const char* answer;
        const char* note;  // empty: taken
        int32_t id;        // the slot's id afterwards
    };
    // Places go in pairs, 0 and 1 for the first duty, 2 and 3 for the second and so on. Slot 1
    // therefore clashes with Ann in slot 0. With Ann in 0, 2 and 4, slot 7 would be her fourth
    // place and is refused; with her in 0 and 2, slot 4 is her third and is taken.
    const Case cases[] = {
        {"both places of a duty", {21, 0, 0, 0, 0, 0, 0, 0}, 1, "Ann", "同一指令不能同一个人", 0},
        {"a fourth place", {21, 0, 21, 0, 21, 0, 0, 0}, 7, "Ann", "一人最多只能有三项指令", 0},
        {"a trainee", {}, 0, "Cat", "不能设定见习生", 0},
        {"not online", {}, 0, "Zed", "此人不在线上", 0},
        {"a third place", {21, 0, 21, 0, 0, 0, 0, 0}, 4, "Ann", "", 21},
        {"an empty answer clears", {21, 22, 0, 0, 0, 0, 0, 0}, 1, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.notes.clear();
        Status(StatusPayload({"Ann", "Bob"}, {{"Ann", 1}, {"Bob", 1}, {"Cat", 0}}));
        TMav_MyFactionMember* w = MyFactionMember();
        ASSERT_NE(w, nullptr);
        // The ids and the chosen slot are set directly, so each row tests the answer alone,
        // without clicks or the prompt.
        w->DutyIds = c.ids;
        w->SelectedSlot = c.slot;
        // The line is kept to show that a refusal leaves the visible text unchanged as well as the
        // id.
        const ByteString before = w->DutyLines[static_cast<size_t>(c.slot)];
        w->OnDutyAnswer(true, c.answer);
        EXPECT_EQ(w->DutyIds[static_cast<size_t>(c.slot)], c.id);
        if (*c.note) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
            EXPECT_EQ(w->DutyLines[static_cast<size_t>(c.slot)], before);
        } else {
            EXPECT_TRUE(log.notes.empty());
            EXPECT_EQ(TMav_MyFactionMember::HolderOf(w->DutyLines[static_cast<size_t>(c.slot)]), ByteString(c.answer));
        }
        w->OnDutyAnswer(false, "Bob");  // a cancelled prompt changes nothing
        EXPECT_EQ(w->DutyIds[static_cast<size_t>(c.slot)], c.id);
        // A status opens a window only when none is open, so the next row would otherwise work on
        // this one.
        w->Close();
    }
}

// A status of the most members a message holds: every member's line is its name padded or
// cut to 16 bytes, its title (at most 8 bytes) and the trainee mark, in both modes; a count
// past the records sent reads the records there are.
TEST_F(SectWindowsTest, TheLongestStatusListsEveryMember) {
    ByteString payload = StatusPayload({"Ann"}, {});
    std::vector<ByteString> lines;
    // Records are added while another 27 bytes still fit into 65,535. From the 242 bytes without
    // members that makes 2,418 records.
    for (int k = 0; payload.size() + 27 <= 65535; ++k) {
        // Name lengths run from 0 to 18, so they include the empty name and two lengths past the
        // field's 16 bytes.
        const ByteString name(static_cast<size_t>(k % 19), static_cast<char>('a' + k % 26));
        ByteString nameField = B(static_cast<uint8_t>(k % 7 == 0 ? 40 : name.size())) + name;
        nameField.resize(17, 'z');  // a length past 16 takes the field's 16 bytes
        const ByteString title = k % 5 == 0 ? ByteString("Elder") : ByteString();
        ByteString titleField = B(static_cast<uint8_t>(k % 11 == 0 ? 9 : title.size())) + title;
        // The filler is a letter and not zero, so a wrong length shows in the line. The first
        // record claims 9 bytes of title, is held to 8 and must read "Elderyyy".
        titleField.resize(9, 'y');
        const uint8_t status = k % 3 == 0 ? 0 : 1;
        payload += nameField + titleField + B(status);
        // The expected text is cut from the field's own bytes with the limit the window must
        // apply: a claimed length of 40 yields 16 bytes, filler included.
        ByteString line = nameField.substr(1, std::min<size_t>(static_cast<uint8_t>(nameField[0]), 16));
        line.resize(16, ' ');
        line += titleField.substr(1, std::min<size_t>(static_cast<uint8_t>(titleField[0]), 8));
        if (status != 1) line += "(见习生)";
        lines.push_back(line);
    }
    // The count at offset 240 now claims 65,535 members, far more than the 2,418 records that
    // follow.
    payload.replace(240, 2, U16(65535));
    for (const bool head : {true, false}) {
        SCOPED_TRACE(head ? "the head" : "a member");
        sects.Find(static_cast<int16_t>(kOwnSect))->HeadId = head ? kNewsOwnId : 99;
        Status(payload);
        TMav_MyFactionMember* w = MyFactionMember();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->Members.size(), lines.size());
        // The member lines are compared from the end, because an ordinary member's list has ten
        // other lines before them: a header, the eight duty places and a second header.
        const std::vector<ByteString> shown(w->MemberLines.end() - static_cast<std::ptrdiff_t>(lines.size()),
                                            w->MemberLines.end());
        EXPECT_EQ(shown, lines);
        EXPECT_EQ(w->MemberLines.size(), head ? lines.size() : lines.size() + 10);
        w->Close();
    }
}

TEST_F(SectWindowsTest, StatusModeForMembersWithDatesSignsAndNames) {
    sects.Find(static_cast<int16_t>(kOwnSect))->HeadId = 99;
    // The pay day 0 is the calendar's first moment, and the first feature is -5 while the others
    // stay 0.
    Status(StatusPayload({"Ann"}, {{"Bob", 1}}, 0, -5));
    TMav_MyFactionMember* w = MyFactionMember();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Mode, 2);
    EXPECT_EQ(w->PayDayText, ByteString("沧岚1年1月1日子时0刻"));
    EXPECT_EQ(TMav_MyFactionMember::CalendarText(0, true), ByteString("1月1日子时0刻"));
    // Only values that are not negative get a plus sign: -5 gives an empty sign, 0 gives "+".
    EXPECT_EQ(w->FeatureSigns[0], ByteString(""));
    EXPECT_EQ(w->FeatureSigns[1], ByteString("+"));
    ASSERT_EQ(w->MemberLines.size(), 11u);
    EXPECT_EQ(w->MemberLines[0], ByteString("    指令    负责人员"));
    // The header lines name nobody; a holder's line and a member's line name their player.
    w->MouseDown(0, w->Left + 400, w->Top + 90);
    w->MouseDown(0, w->Left + 400, w->Top + 90 + 20 * 9);
    EXPECT_EQ(MyFactionMember(), w);
    EXPECT_EQ(windows.whisperPartner, 0);
    w->MouseDown(0, w->Left + 400, w->Top + 90 + 20 * 10);
    EXPECT_EQ(windows.whisperPartner, 22);
    EXPECT_EQ(windows.talkTarget, 0) << "the command panel's talk target is not the chat partner";
    EXPECT_EQ(MyFactionMember(), nullptr);
}

TEST_F(SectWindowsTest, FeaturesFromFoundingSpendAndConfirm) {
    role.Money = 6000000;
    // The 9 in the founding message selects the starting values and comes back in the confirmation
    // at the end of this case.
    Send(191, B(1) + I32(kNewsOwnId) + U16(kOwnSect) + B(9) + "Lotus");
    TMav_MyFactionFeature* w = MyFactionFeature();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Points, 10);
    EXPECT_EQ(w->Values[0], 20);
    EXPECT_EQ(w->Values[1], -50);
    EXPECT_TRUE(w->PlusButtons[0]->Visible);
    EXPECT_FALSE(w->MinusButtons[0]->Visible);
    // Raise and Lower count features from 1 while Values counts from 0, so feature 3 is Values[2].
    // One step costs one point, and ten steps use up the ten points.
    for (int k = 0; k < 10; ++k) w->Raise(3);
    EXPECT_EQ(w->Points, 0);
    for (auto* b : w->PlusButtons) EXPECT_FALSE(b->Visible);
    w->Raise(4);  // nothing left to spend
    EXPECT_EQ(w->Values[3], -30);
    // Taking back a single step frees a point, and that brings back the plus buttons of all
    // features, not just this one.
    w->Lower(3);
    EXPECT_EQ(w->Points, 1);
    for (auto* b : w->PlusButtons) EXPECT_TRUE(b->Visible);
    // Feature 4 was never raised, so there is nothing to take back: its value and the points stay
    // as they are.
    w->Lower(4);  // not below the opening value
    EXPECT_EQ(w->Values[3], -30);
    EXPECT_EQ(w->Points, 1);
    // Reverting drops every step since the opening: the points return to 10 and feature 3 to -30.
    w->Revert();
    EXPECT_EQ(w->Points, 10);
    EXPECT_EQ(w->Values[2], -30);
    EXPECT_FALSE(w->MinusButtons[2]->Visible);
    w->Raise(1);
    w->Confirm();
    ByteString values;
    // The confirmation carries the complete value list, not the differences. It is the starting
    // list with the first value raised from 20 to 21.
    for (int16_t v : TMav_MyFactionFeature::StartingValues(9)) values += U16(static_cast<uint16_t>(v));
    values.replace(0, 2, U16(21));
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(Sent().back(), B({161, 20}) + B(9) + values);
    EXPECT_EQ(MyFactionFeature(), nullptr);
}

TEST_F(SectWindowsTest, FeaturesFromThePointsReply) {
    ByteString values;
    // The values run from -3 to 6. The negative ones travel as 16-bit two's complement and must be
    // read back as signed.
    for (int k = 0; k < 10; ++k) values += U16(static_cast<uint16_t>(k - 3));
    Send(191, B(20) + B(0) + values);
    TMav_MyFactionFeature* w = MyFactionFeature();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Values[0], -3);
    EXPECT_EQ(w->Values[9], 6);
    // The reply brought 0 points, so nothing can be raised, and nothing has been raised that could
    // be lowered: both buttons stay hidden.
    for (size_t f = 0; f < 10; ++f) {
        EXPECT_FALSE(w->PlusButtons[f]->Visible);
        EXPECT_FALSE(w->MinusButtons[f]->Visible);
    }
    // A second reply, this time with 5 points, must not change the open window, whose points stay
    // at 0.
    Send(191, B(20) + B(5) + values);
    EXPECT_EQ(MyFactionFeature(), w);  // one window at a time
    EXPECT_EQ(w->Points, 0);
}


// A note field is 117 bytes: a length byte, the title padded with spaces to 16, then up to 100
// bytes of content. The length counts the padding, so an entirely empty note still has length 16.
ByteString Note(const ByteString& title, const ByteString& content) {
    ByteString text = title;
    text.resize(16, ' ');
    text += content;
    ByteString field = B(static_cast<uint8_t>(text.size())) + text;
    field.resize(117, '\0');
    return field;
}

TEST(SectNoteLines, SplitsNeverCutACharacter) {
    struct Case {
        ByteString text;
        std::vector<size_t> lengths;
    };
    const ByteString chinese = "门派记事门派记事门派记事门派记事门派记事门派记事门派记事";  // 56 bytes
    // Text that fits the width stays whole, hence one line of 32. Longer text is cut after width -
    // 1 bytes, or one byte later if the cut would split a two-byte character: 100 letters give 31,
    // 31, 31 and 7.
    const Case cases[] = {
        {ByteString(100, 'a'), {31, 31, 31, 7}},
        {ByteString(32, 'a'), {32}},
        {"a" + chinese, {31, 26}},  // byte 31 ends a character
        {chinese, {32, 24}},        // byte 31 begins one
        {ByteString(49, 'r'), {49}},
    };
    for (const Case& c : cases) {
        std::vector<size_t> lengths;
        for (const ByteString& line : SplitGbkLines(c.text, c.text.size() == 49 ? 50 : 32)) lengths.push_back(line.size());
        EXPECT_EQ(lengths, c.lengths) << c.text;
    }
    EXPECT_EQ(SplitGbkLines(ByteString(60, 'r'), 50).size(), 2u);
    EXPECT_EQ(SplitGbkLines(ByteString(60, 'r'), 50)[0].size(), 49u);
}

TEST_F(SectWindowsTest, NotesReadEditDeleteAndSendOnlyChanges) {
    // Without note records the window still opens, with the placeholder title on each note.
    Send(191, B(27));
    TMav_MyFactionRecord* w = MyFactionRecord();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsHead);
    for (const ByteString& t : w->Titles) EXPECT_EQ(t, ByteString("新记事"));
    w->MouseDown(0, w->Left + 460, w->Top + 360);  // deleting an empty note asks nothing
    EXPECT_TRUE(questions.asked.empty());
    w->Close();
    EXPECT_TRUE(Sent().empty());  // closing unchanged sends nothing

    const ByteString payload = Note("Rules", "Be kind") + Note("Old", "x") + Note("", "") + Note("Keep", ByteString(100, 'c'));
    Send(191, B(27) + payload);
    w = MyFactionRecord();
    ASSERT_NE(w, nullptr);
    w->Select(3);
    EXPECT_EQ(w->ContentLines[3].size(), 7u);
    EXPECT_EQ(w->ShownTitle, ByteString("Keep"));
    w->Select(0);
    // Three notes are touched in three ways: the first gets new content, the second is deleted
    // after the question, and the third is given the placeholder as its title, which does not
    // count as a change.
    w->SetContent("Be brave");
    w->Select(1);
    w->MouseDown(0, w->Left + 460, w->Top + 360);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, ByteString("确定要删除Old标题"));
    questions.asked[0].answer(true, 0);
    EXPECT_EQ(w->ShownTitle, ByteString("新记事"));
    // The note is selected directly so that the title answer applies to the untouched third note.
    w->Selected = 2;
    w->OnTitleAnswer(true, "新记事");  // ignored
    EXPECT_EQ(w->Titles[2], ByteString("新记事"));
    w->Close();
    ASSERT_EQ(Sent().size(), 1u);
    // Closing sends one message with just the changed notes, each as number, length and text. Note
    // 1 has 16 + 8 = 24 bytes; the deleted note 2 is sent as 16 spaces. The unchanged notes 3 and
    // 4 are left out.
    EXPECT_EQ(Sent()[0], B({161, 25}) + B(1) + B(24) + "Rules           Be brave" + B(2) + B(16) + ByteString(16, ' '));
}

TEST_F(SectWindowsTest, NotesOfAMemberSendNothingAndTheEditorComesBack) {
    sects.Find(static_cast<int16_t>(kOwnSect))->HeadId = 99;
    Send(191, B(27) + Note("Rules", "Be kind"));
    TMav_MyFactionRecord* w = MyFactionRecord();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsHead);
    // The text does change locally, so the empty send list at the end shows that closing checks
    // for the head and not just for changes.
    w->SetContent("changed");
    w->EditContent();
    ASSERT_NE(w->Editor, nullptr);
    TMav_EditMemo* e = w->Editor;
    e->MouseDown(0, e->Left + 5, e->Top + 5);
    // The pointer is dragged to 900, but the editor stops at 780 and so remains within reach.
    e->MouseDrag(0, 900, e->Top + 5);
    e->MouseUp(0, 900, e->Top + 5);
    EXPECT_EQ(e->Left, 780);
    w->Close();
    EXPECT_TRUE(Sent().empty());
}

// A rule record: the rules given, then the five rows (on, low, high, item, minutes).
ByteString RuleRecord(const std::vector<ByteString>& rules, const std::vector<std::array<int32_t, 5>>& rows) {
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

TEST(SectRuleLines, SplitAtFiftyBytes) {
    EXPECT_EQ(TMav_FactionRule::SplitRuleText(ByteString(49, 'r'))[1], ByteString());
    const auto lines = TMav_FactionRule::SplitRuleText(ByteString(60, 'r'));
    EXPECT_EQ(lines[0].size(), 49u);
    EXPECT_EQ(lines[1].size(), 11u);
    // After 48 letters the 49th byte begins a character, so the first line takes 50 bytes to keep
    // that character whole.
    const auto chinese = TMav_FactionRule::SplitRuleText(ByteString(48, 'r') + "门派记事");
    EXPECT_EQ(chinese[0], ByteString(48, 'r') + "门");
}

TEST_F(SectWindowsTest, RulesTheHeadChangesAreSentAsChanges) {
    std::vector<ByteString> rules(15, "keep");
    // Rows 1 and 4 start switched on, the other three off.
    const std::vector<std::array<int32_t, 5>> rows = {{1, 0, 50, 2, 30}, {0}, {0}, {1, 10, 99, 3, 5}, {0}};
    Send(191, B(6) + RuleRecord(rules, rows));
    TMav_FactionRule* w = FactionRuleWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Mode, 1);
    EXPECT_EQ(w->RuleLines[11][0], ByteString("12.keep"));
    // The range editors go in pairs: 0 and 1 for row 1, 2 and 3 for row 4, 4 and 5 for row 5.
    EXPECT_EQ(w->RangeEditors[1]->Text, ByteString("50"));
    w->ShowRulesPage();
    // The shown text carries its number, "12.", which is stripped before sending: the message has
    // the rule number 12, the length 8 and the bare text.
    w->OnRuleEdited(true, "12.new text");
    w->Confirm();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], B({161, 2, 12, 8}) + "new text");
    EXPECT_EQ(log.notes.back(), ByteString("修定成功"));

    // Row 4 off: its own message, the rows still on in one message.
    w->ShowPunishPage();
    w->ToggleRow(4);
    // Switching a row off resets its range, so the lower bound of row 4 goes from 10 to 0.
    EXPECT_EQ(w->RangeEditors[2]->Text, ByteString("0"));
    w->Confirm();
    // One message is the earlier rule change. This confirmation adds five: one for each of the
    // rows 2 to 5, which are off, and one for row 1, the only row still on.
    ASSERT_EQ(Sent().size(), 6u);
    EXPECT_EQ(Sent()[1], B({161, 4, 2}));
    EXPECT_EQ(Sent()[3], B({161, 4, 4}));
    EXPECT_EQ(Sent()[5], B({161, 3, 1, 1}) + I32(0) + I32(50) + B({2, 30}));
    EXPECT_EQ(log.notes.back(), ByteString("设定处罚成功"));
}

TEST_F(SectWindowsTest, RulesPunishmentChecks) {
    struct Case {
        const char* what;
        int32_t row;        // switched on (0: none)
        int32_t editor;     // editor index whose text is set
        const char* text;
        const char* note;
    };
    const Case cases[] = {
        {"equal range", 1, 1, "10", "左边的范围数值不能大于或等于右边数值"},
        {"PK above 250", 1, 1, "251", "PK值不能大于250"},
        {"good and evil too low", 5, 4, "-1001", "善恶值范围在-1000与1000之间"},
        {"good and evil malformed", 5, 4, "-12a", "善恶数值不对"},
        {"empty upper bound", 4, 3, "", "处罚范围不能空白"},
        {"no item", 2, -1, "", "请选择处罚的项目"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.notes.clear();
        Send(191, B(6) + RuleRecord({}, {}));
        TMav_FactionRule* w = FactionRuleWindow();
        ASSERT_NE(w, nullptr);
        w->ShowPunishPage();
        w->ToggleRow(c.row);
        const size_t k = static_cast<size_t>(c.row - 1);
        // Row 2 is the "no item" case, so it gets item 0; the other rows get a valid item, so only
        // their range can be refused.
        w->RowItem[k] = c.row == 2 ? 0 : 2;
        w->RowMinutes[k] = 10;
        // With "10" in both bounds a range is refused as equal, which is what the first case
        // expects. The later cases change one bound to reach a different check: 10 to 251 is a
        // proper range and fails only at the limit of 250.
        for (auto* e : w->RangeEditors) e->SetText("10");
        if (c.editor >= 0) w->RangeEditors[static_cast<size_t>(c.editor)]->SetText(c.text);
        // The upper bound is moved away from 10 so that the note comes from the lower bound's own
        // check.
        if (c.row == 5) w->RangeEditors[5]->SetText("20");
        w->Confirm();
        EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
        // After a refusal no message with punishments in force (161/3) may have gone out.
        for (const ByteString& m : Sent()) EXPECT_NE(m.substr(0, 2), B({161, 3}));
        w->Close();
        capture.Clear();
    }
}

TEST_F(SectWindowsTest, RulesItemsNeedARowAndMinutesInRange) {
    Send(191, B(6) + RuleRecord({}, {{1, 0, 5, 0, 0}}));
    TMav_FactionRule* w = FactionRuleWindow();
    ASSERT_NE(w, nullptr);
    w->ChooseRow(2);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"请先勾选此处罚"});
    w->ChooseRow(1);
    // The choice counts from 0 and the stored item from 1, because 0 stands for none: choice 2
    // becomes item 3. It is stored only once valid minutes are given; 0 and 121 leave the row
    // without an item, 120 is taken.
    w->ChooseItem(2);
    for (int32_t minutes : {0, 121}) {
        w->OnMinutesAnswer(true, minutes);
        EXPECT_EQ(w->RowItem[0], 0);
    }
    w->OnMinutesAnswer(true, 120);
    EXPECT_EQ(w->RowItem[0], 3);
    EXPECT_EQ(w->RowMinutes[0], 120);
}

TEST_F(SectWindowsTest, RulesOfAMemberOnlyPage) {
    sects.Find(static_cast<int16_t>(kOwnSect))->HeadId = 99;
    std::vector<ByteString> rules(11, "r");
    Send(191, B(6) + RuleRecord(rules, {}));
    TMav_FactionRule* w = FactionRuleWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Mode, 2);
    w->NextPage();
    w->NextPage();
    EXPECT_EQ(w->FirstRule, 11);
    // Rules and punishments form one sequence of pages. Going on from the page that starts at rule
    // 11 leads to the punishments, and going back returns to that same page because FirstRule was
    // kept.
    w->NextPage();
    EXPECT_TRUE(w->PunishPage);
    w->PrevPage();
    EXPECT_FALSE(w->PunishPage);
    EXPECT_EQ(w->FirstRule, 11);
    // For an ordinary member the window is for reading: confirming sends nothing.
    w->Confirm();
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace qc::test
