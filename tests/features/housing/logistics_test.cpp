#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/services/text_prompt_service.h"
#include "features/housing/logistics_handlers.h"
#include "net/msg_registry.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "windows/mav_form.h"

namespace qc::test {
namespace {

struct LogisticsPrompts final : TextPromptService {
    std::vector<ByteString> captions;
    bool Prompt(uint8_t, const ByteString& caption, Answer, const std::vector<ByteString>&) override {
        captions.push_back(caption);
        return true;
    }
};

ByteString LogisticsItemRecord(uint16_t item, uint16_t count) { return U16(item) + U16(0) + U16(count); }

ByteString LogisticsName(const ByteString& name) {
    ByteString record(17, '\0');
    record[0] = static_cast<char>(name.size());
    record.replace(1, name.size(), name);
    return record;
}

class LogisticsTest : public ::testing::Test {
protected:
    LogisticsTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().textPrompt.Set(&prompts_);
        items_.Add(28007, 1, "Bread");
        items_.Add(45403, 1, "Fine silk");
        Logistics() = LogisticsTables{};
    }
    ~LogisticsTest() override { Logistics() = LogisticsTables{}; }
    void Send(uint8_t sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 188, B(sub) + rest);
    }

    TestClient client_;
    NoteRecorder notes_;
    LogisticsPrompts prompts_;
    ItemTableScope items_{29660};
    TMav_Form form_;
    ScopedGlobal<TMav_Form*> formScope_{Mav_Form(), &form_};
};

TEST_F(LogisticsTest, ItemListsShowPaddedLinesAndEmptyOnesOnlyTheirNote) {
    Send(46, U16(2) + LogisticsItemRecord(28007, 5) + LogisticsItemRecord(45403, 12));
    ASSERT_EQ(form_.Lines.size(), 2u);
    EXPECT_EQ(form_.Lines[0], ByteString("Bread                   x 5"));
    EXPECT_EQ(form_.Lines[1], ByteString("Fine silk               x 12"));
    EXPECT_EQ(form_.LineObjects[1], 45403);
    EXPECT_EQ(form_.Title, ByteString("物流中心所有物品"));
    EXPECT_TRUE(form_.Shown);
    EXPECT_FALSE(form_.OnRightChoose);

    struct Case {
        uint8_t sub;
        ByteString payload;
        const char* note;
    };
    const Case cases[] = {{46, U16(0), "物流中心没有任何物品"},
                          {48, U16(0), "钱庄没有任何物品"},
                          {50, U16(0), "没有任何人授权给你"},
                          {51, I32(9) + B(2) + "Bo" + U16(0), "此人的物流中心没有任何物品"}};
    for (const Case& c : cases) {
        form_.ClosePopup();
        notes_.notes.clear();
        Send(c.sub, c.payload);
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{c.note}) << int(c.sub);
        EXPECT_FALSE(form_.Shown) << int(c.sub);
    }
    EXPECT_EQ(Logistics().WithdrawalPlayer, 9);
}

// After choosing line 2 and typing 3, a deposit lowers that line only; a list longer than
// its table stops with the records before it kept.
TEST_F(LogisticsTest, DepositsAndWithdrawalsLowerTheChosenLine) {
    Send(48, U16(3) + LogisticsItemRecord(28007, 5) + LogisticsItemRecord(45403, 12) + LogisticsItemRecord(28007, 1));
    ASSERT_TRUE(form_.OnRightChoose);
    form_.OnRightChoose(2);
    Logistics().TypedCount = 3;
    const std::vector<ByteString> before = form_.Lines;
    Send(47, B(1));
    EXPECT_EQ(Logistics().Deposit[1].Count, 9);
    EXPECT_EQ(form_.Lines[1], ByteString("Fine silk               x 9"));
    EXPECT_EQ(form_.Lines[0], before[0]);
    EXPECT_EQ(form_.Lines[2], before[2]);
    Send(47, B(0));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"已成功把指定的物品放入物流中心", "把指定的物品放入物流中心失败"}));

    Send(51, I32(9) + B(0) + U16(1) + LogisticsItemRecord(28007, 4));
    form_.OnRightChoose(1);
    Logistics().TypedCount = 4;
    Send(52, B(1));
    EXPECT_EQ(form_.Lines[0], ByteString("Bread                   x 0"));

    ByteString many;
    for (int i = 0; i < 101; ++i) many += LogisticsItemRecord(28007, 1);
    Send(48, U16(101) + many);
    EXPECT_EQ(Logistics().Deposit[99].ItemId, 28007);
}

TEST_F(LogisticsTest, UserListsAndAuthorisers) {
    Send(50, U16(3) + LogisticsName("Ann") + LogisticsName("Bo") + LogisticsName(""));
    EXPECT_EQ(form_.Lines, (std::vector<ByteString>{"Ann", "Bo"}));

    const ByteString five = B(3) + "Ann" + B(2) + "Bo" + B(2) + "Cy" + B(2) + "Di" + B(2) + "Ed";
    Logistics().RequestMode = 1;
    Send(53, five);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"授权人数已达上限"});
    EXPECT_TRUE(prompts_.captions.empty());
    Send(53, B(3) + "Ann");
    Logistics().RequestMode = 2;
    Send(53, five);
    EXPECT_EQ(prompts_.captions, (std::vector<ByteString>{"请输入对方姓名(授权)", "请输入对方姓名(取消授权)"}));
    Logistics().RequestMode = 0;
    Send(53, B(3) + "Ann");
    EXPECT_EQ(form_.Lines, (std::vector<ByteString>{"Ann", "", "", "", ""}));
    EXPECT_EQ(form_.Title, ByteString("授权名单"));

    Logistics().AuthoriseMode = 1;
    Send(49, B(1));
    Logistics().AuthoriseMode = 2;
    Send(49, B(1));
    Send(49, B(2));
    EXPECT_EQ(std::vector<ByteString>(notes_.notes.begin() + 1, notes_.notes.end()),
              (std::vector<ByteString>{"已成功授权物流中心使用人员", "已成功取消授权物流中心使用人员", "设定失败"}));
}

}  // namespace
}  // namespace qc::test
