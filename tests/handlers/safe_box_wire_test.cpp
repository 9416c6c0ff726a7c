// Through the composition root: the safe box's rent offer opens the PIN window, whose
// requests carry the PIN as typed; the contents list keeps each line's entry number, a
// withdrawal lowers the chosen entry by every entry of its item and notes what came out,
// a typed count the request cannot carry is refused, and the rent is paid only with
// money enough.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "features/skills/zil_applystrongbox.h"
#include "handlers/safe_box_handlers.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/mav_form.h"
#include "windows/safe_box_link.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

ByteString Entry(uint16_t id, uint16_t variant, uint8_t itemByte, uint16_t count) {
    return U16(id) + U16(variant) + B(itemByte) + U16(count);
}

class SafeBoxWireTest : public ::testing::Test {
protected:
    SafeBoxWireTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().questions.Set(&questions_);
        items_.Add(700, 1, "Herb");
        items_.Add(900, 1, "Heavy stone");
        SafeBox() = SafeBoxList{};
    }
    ~SafeBoxWireTest() override { SafeBox() = SafeBoxList{}; }
    void Send(uint8_t sub, const ByteString& rest = {}) {
        client_.Context().Messages().Dispatch(client_.Context(), 185, B(sub) + rest);
    }
    std::vector<ByteString> Notes() {
        std::vector<ByteString> n = std::move(notes_.notes);
        notes_.notes.clear();
        return n;
    }
    // Types `pin` into the open PIN window and presses OK.
    void ConfirmPin(const ByteString& pin) {
        ASSERT_NE(ApplyStrongBox(), nullptr);
        ApplyStrongBox()->PinEditor->SetText(pin);
        ApplyStrongBox()->Confirm();
        EXPECT_EQ(ApplyStrongBox(), nullptr);
    }

    NoteRecorder notes_;
    QuestionRecorder questions_;
    TestClient client_;
    ItemTableScope items_{29000};
    SentCapture capture_;
    TMav_Form form_;
    ScopedGlobal<TMav_Form*> formScope_{Mav_Form(), &form_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

TEST_F(SafeBoxWireTest, RentOfferNeedsThreeMillionAndSendsThePinAsTyped) {
    role_.Money = 2999999;
    Send(34);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你的金钱不足 申请保险箱需要300万"}));
    EXPECT_EQ(ApplyStrongBox(), nullptr);
    role_.Money = 3000000;
    Send(34);
    ASSERT_NE(ApplyStrongBox(), nullptr);
    EXPECT_EQ(ApplyStrongBox()->Mode, SafeBoxPinMode::Rent);
    const ByteString pin = "密码12";
    ConfirmPin(pin);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x99, 0x24, 6}) + pin}));
    EXPECT_TRUE(Notes().empty());

    // Five two-byte characters fill the ten bytes; an eleventh byte is refused.
    OpenApplyStrongBox(SafeBoxPinMode::Release);
    const ByteString five = "五个汉字啊";
    ApplyStrongBox()->PinEditor->SetText(five);
    ApplyStrongBox()->PinEditor->InputChar('x');
    EXPECT_EQ(ApplyStrongBox()->PinEditor->Text, five);
    ApplyStrongBox()->Confirm();
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x99, 0x2C, 10}) + five}));
}

TEST_F(SafeBoxWireTest, ContentsListTakeAndWithdrawal) {
    // Entry 2 is empty: it has no line, and line 2 keeps entry 3 as its tag.
    Send(36, Entry(700, 0, 0, 3) + Entry(900, 1, 2, 0) + Entry(900, 5, 7, 9));
    ASSERT_TRUE(form_.ListShown());
    EXPECT_EQ(form_.Title, ByteString("请选择欲提领物品"));
    EXPECT_EQ(form_.Lines, (std::vector<ByteString>{"Herb" + ByteString(20, ' ') + "x 3",
                                                    "Heavy stone" + ByteString(13, ' ') + "x 9"}));
    EXPECT_EQ(form_.ValueList1, (std::vector<int32_t>{1, 3}));

    form_.ChooseLine(2);
    EXPECT_EQ(SafeBox().Choice, 3);
    ASSERT_NE(ApplyStrongBox(), nullptr);
    EXPECT_EQ(ApplyStrongBox()->Mode, SafeBoxPinMode::TakeOne);
    ConfirmPin("ab");
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x99, 0x26, 2}) + "ab" + U16(900) + U16(5) + B({7, 1})}));
    EXPECT_TRUE(Notes().empty());  // what came out is noted on the server's answer

    // Two entries of the chosen item (2 and 5 of 9) leave 2; the list closes.
    Send(38, Entry(900, 5, 7, 2) + Entry(900, 5, 7, 5));
    EXPECT_EQ(SafeBox().Entries[2].Count, 2);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"已成功提领出:Heavy stonex 2", "已成功提领出:Heavy stonex 5"}));
    EXPECT_FALSE(form_.ListShown());
    // All of it taken: the entry is cleared.
    Send(38, Entry(900, 5, 7, 2));
    EXPECT_EQ(SafeBox().Entries[2].ItemId, 0);
    // A choice outside 1-5000 drops the answer.
    SafeBox().Choice = 5001;
    Notes();
    Send(38, Entry(700, 0, 0, 1));
    EXPECT_TRUE(Notes().empty());
}

// Counts at their maxima: a withdrawal of 9,362 entries of 65,535 units each, and the
// bank's take-out and deposit of 65,535 pieces (code 39), fill the bags as far as they go
// and empty them of the item, as unit-by-unit adds and removals do.
TEST_F(SafeBoxWireTest, MaximalCountsFillTheBagsAsFarAsTheyGoAndEmptyThem) {
    Tqo_Role twin;
    while (twin.AddItem(700, 0, 0, 0)) {
    }
    SafeBox().Entries = {SafeBoxEntry{}};
    SafeBox().Entries[0].ItemId = 900;
    SafeBox().Entries[0].Count = 3;
    SafeBox().Choice = 1;
    ByteString entries;
    while (entries.size() + 7 <= 65533) entries += Entry(700, 0, 0, 0xFFFF);
    Send(38, entries);
    EXPECT_EQ(role_.ItemTotal, twin.ItemTotal);
    const std::vector<ByteString> notes = Notes();
    ASSERT_EQ(notes.size(), entries.size() / 7);
    EXPECT_EQ(notes.back(), "已成功提领出:Herbx 65535");
    EXPECT_EQ(SafeBox().Entries[0].Count, 3);  // not the chosen item

    // Code 39: kind, item, value, count, money, item byte.
    const auto bank = [&](uint8_t kind, uint32_t money) {
        client_.Context().Messages().Dispatch(client_.Context(), 39,
                                              B(kind) + U16(700) + U16(0) + U16(0xFFFF) + I32(static_cast<int32_t>(money)) + B(0));
    };
    role_.ClearBags();
    bank(1, 0);
    EXPECT_EQ(role_.ItemTotal, twin.ItemTotal);
    bank(0, 1234);
    EXPECT_EQ(role_.ItemTotal, 0);
    EXPECT_EQ(role_.Money, 1234u);
}

TEST_F(SafeBoxWireTest, TypedCountIsCheckedBeforeThePinWindowOpens) {
    Send(36, Entry(700, 0, 0, 300));
    SafeBox().Choice = 1;
    struct Case {
        int32_t count;
        std::vector<ByteString> notes;
        bool opens;
    };
    const Case cases[] = {
        {301, {"您没有那么多 Herb 请重新输入"}, false},
        {256, {"请输入正确数字"}, false},  // the request carries one byte
        {0, {}, false},
        {255, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SafeBoxCountEntered(true, c.count);
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(ApplyStrongBox() != nullptr, c.opens);
    }
    EXPECT_EQ(ApplyStrongBox()->Mode, SafeBoxPinMode::TakeCount);
    ConfirmPin("");
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x99, 0x26, 0}) + U16(700) + U16(0) + B({0, 255})}));
}

TEST_F(SafeBoxWireTest, RentDueIsPaidOnlyWithMoneyEnough) {
    Send(39, I32(500));
    ASSERT_EQ(questions_.texts.size(), 1u);
    EXPECT_EQ(questions_.texts[0], "保险箱的月租费将到期 你是否要续缴月租费500元");
    role_.Money = 499;
    questions_.answers[0](true, 0);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你的金钱不足 缴月租费失败"}));
    questions_.answers[0](false, 0);
    role_.Money = 500;
    questions_.answers[0](true, 0);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x99, 0x28, 1})}));
    // Money of the deposit answer; a porter fee with no porter window is dropped.
    Send(35, I32(1234));
    EXPECT_EQ(role_.Money, 1234u);
    Send(37, U16(700) + I32(10));
    EXPECT_TRUE(Notes().empty());
}

}  // namespace
}  // namespace qc::test
