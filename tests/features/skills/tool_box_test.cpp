// The tool box: the profession list, the tool list of the chosen profession (one or two
// lines), the box used up by the profession choice, and what a chosen tool starts.
#include "features/skills/tool_box_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/qo_msgsender.h"
#include "skills_fixture.h"
#include "windows/mav_form.h"

namespace qc::test {
namespace {

class ToolBoxOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 1000; }
    void UseItemAt(int kind, int index, int32_t) override { uses.push_back({kind, index}); }
    std::vector<std::pair<int, int>> uses;
};

struct ToolBoxTest : SkFixture {
    ToolBoxTest() { client.Context().ownCharacter.Set(&own); }
    ToolBoxOwn own;
    TMav_Form form;
    ScopedGlobal<TMav_Form*> formGlobal{Mav_Form(), &form};
    Tqo_MsgSender sender{&capture.comm};
    ScopedGlobal<Tqo_MsgSender*> senderGlobal{MsgSender(), &sender};
};

TEST_F(ToolBoxTest, AProfessionUsesTheBoxAndListsItsToolsWhichStartTheirWork) {
    ShowToolBox(7);
    ASSERT_TRUE(form.ListShown());
    ASSERT_EQ(form.Lines.size(), 11u);
    EXPECT_EQ(form.Title, ByteString("职业种类"));
    EXPECT_EQ(form.Lines[10], ByteString("厨师"));

    // One tool for the tailor, two for the cook; the box is used at its bag place each time.
    form.ChooseLine(4);
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"1.针线包"}));
    EXPECT_EQ(form.Title, ByteString("工具种类"));
    ShowToolBox(7);
    form.ChooseLine(11);
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"1.锅子", "2.蒸笼"}));
    EXPECT_EQ(own.uses, (std::vector<std::pair<int, int>>{{3, 7}, {3, 7}}));

    // A targeting tool asks the server for its effect (item, word 0, byte 60) first.
    form.ChooseLine(2);
    const std::vector<ByteString> sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().substr(sent.front().size() - 5), ByteString("\xCC\xAF\x00\x00\x3C", 5));
    EXPECT_EQ(static_cast<uint8_t>(sent.front()[0]), 95);
    EXPECT_EQ(role.TargetItemId, 45004);

    // A tool without an action starts nothing.
    capture.Clear();
    ShowToolBox(7);
    form.ChooseLine(3);
    form.ChooseLine(1);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace qc::test
