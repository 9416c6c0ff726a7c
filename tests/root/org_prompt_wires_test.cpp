// The organisation prompts of the command panel as the running client reaches them: the
// command opens the real text prompt, the player types and presses OK, and the gang
// table's answer checks the name against the player directory and sends the gang
// message or says why not in a note. The own gang comes from its server record.
#include <gtest/gtest.h>

#include <vector>

#include "list_choice_fixture.h"
#include "support/bytes.h"
#include "ui/qo_editor.h"
#include "windows/command_gates.h"
#include "windows/qo_textinputform.h"
#include "world/qo_playermanager.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace org_prompt_wires {

constexpr uint16_t kGang = 12;
constexpr int32_t kMemberId = 10;    // a plain member of the own gang
constexpr int32_t kLoneId = 11;      // a player without a gang

class OrgPromptWires : public ListChoiceFixture {
protected:
    OrgPromptWires() {
        AddPlayer(kListOwnId, "Me", kGang);
        AddPlayer(kMemberId, "Bob", kGang);
        AddPlayer(kLoneId, "Cy", 0);
        role_.SetOrgId(kGang);
        // The own gang's record: the own character leads it (place 1).
        ByteString record = U16(kGang) + I32(kListOwnId);
        for (int i = 1; i < 15; ++i) record += I32(0);
        Server(68, record + B(4) + ByteString("Wolf"));
    }
    ~OrgPromptWires() override {
        if (TextInputForm() != nullptr && TextInputForm()->Visible) TextInputForm()->Cancel();
        MenuHandler()->ProcessQueues();
    }
    void AddPlayer(int32_t id, const char* name, uint16_t gang) {
        Tqo_Player* p = players_.GetPlayer(players_.AddPlayer(id));
        p->Name = name;
        p->OrgId = gang;
    }
    // The command, then the prompt it opened answered with `text` (OK).
    void Answer(int32_t command, const char* caption, const ByteString& text) {
        clock_.AdvanceMs(1001);
        ExecuteCommand(client_.Context(), command);
        MenuHandler()->ProcessQueues();
        ASSERT_NE(TextInputForm(), nullptr);
        ASSERT_TRUE(TextInputForm()->Visible) << command;
        EXPECT_EQ(TextInputForm()->Caption, ByteString(caption));
        TextInputForm()->TextEditor->SetText(text);
        TextInputForm()->Ok();
        MenuHandler()->ProcessQueues();
        clock_.AdvanceMs(300);  // the prompt hides after its press
        Frame();
    }

    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_OrgManager gangs_;
    ScopedGlobal<Tqo_OrgManager*> gangsGlobal_{OrgManager(), &gangs_};
};

TEST_F(OrgPromptWires, HandOverRecruitAndWithdrawCheckTheDirectoryAndSend) {
    ASSERT_EQ(gangs_.GetOwnRank(kListOwnId, kGang), 1);
    struct Case {
        int32_t command;
        const char* caption;
        const char* typed;
        std::vector<ByteString> notes;
        std::vector<ByteString> sent;
    };
    const Case cases[] = {
        {5003, "请输入让位给谁的名字", "Zed", {"此人目前不在线上"}, {}},
        {5003, "请输入让位给谁的名字", "Me", {"你已经是帮主了"}, {}},
        {5003, "请输入让位给谁的名字", "Bob", {}, {B(71) + I32(kMemberId)}},
        {5013, "请输入要招收的帮众名字", "Bob", {"此人已被招收"}, {}},
        {5013, "请输入要招收的帮众名字", "Cy", {"招收讯息已送出"}, {B(78) + I32(kLoneId)}},
        {5010, "请输入要提钱的数目", "500", {}, {B({73, 1}) + I32(500)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Sent();
        Notes();
        Answer(c.command, c.caption, c.typed);
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(Sent(), c.sent);
    }
}

}  // namespace org_prompt_wires
}  // namespace qc::test
