// 185/31-33: the place-memory result notes, the teleport offer's question and the bytes
// its answer sends, and a martial-art display on a character that is not visible.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

class PlaceMemoryTest : public ::testing::Test {
protected:
    PlaceMemoryTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().questions.Set(&questions_);
    }
    void Send(uint8_t sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 185, B(sub) + rest);
    }

    NoteRecorder notes_;
    QuestionRecorder questions_;
    TestClient client_;
    SentCapture capture_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

TEST_F(PlaceMemoryTest, ResultsAndTeleportOffer) {
    for (uint8_t result : {1, 2, 3}) Send(31, B(result));
    // Six bytes with map 0 note that nothing is remembered; five bytes do nothing.
    Send(32, U16(0) + U16(1) + U16(2));
    Send(32, U16(0) + U16(1) + B(2));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"已成功记忆这个地点", "无法记忆这个地点", "无记忆任何点"}));
    EXPECT_TRUE(questions_.texts.empty());

    // A map without a place name asks for the last remembered point.
    Send(32, U16(65000) + U16(1) + U16(2));
    ASSERT_EQ(questions_.texts.size(), 1u);
    EXPECT_EQ(questions_.texts[0], "确定要传送到上一个记忆点吗？");
    const auto answer = questions_.answers[0];
    answer(true, 2);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x99, 0x22, 2})}));
    // With a pending slot OK sends it; Cancel clears it and sends nothing.
    role_.PendingTeleportSlot = 3;
    answer(true, 2);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x99, 0x22, 0, 3})}));
    answer(false, 2);
    EXPECT_EQ(role_.PendingTeleportSlot, 0);
    EXPECT_TRUE(capture_.Drain().empty());
}

TEST_F(PlaceMemoryTest, ArtShowNeedsExactlyFiveBytesAndAVisibleCharacter) {
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    Send(33, I32(77) + B(1));        // not visible: nothing
    Send(33, I32(77) + B({1, 0}));   // six bytes: ignored
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped);
    Send(33, U16(1) + U16(0x8000) + B(1));  // an id with its top bit set
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 1);
    // Without the result byte the record is dropped.
    Send(31, {});
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 2);
}

}  // namespace
}  // namespace qc::test
