// Code 169's rewards and small services: reward notes, the remaining time, the card
// market's results and range error, the empty drop request and the zodiac note.
#include <gtest/gtest.h>

#include <vector>

#include "handlers/reward_service_handlers.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"

namespace qc::test {
namespace {

class RewardServiceTest : public ::testing::Test {
protected:
    RewardServiceTest() {
        client_.Context().messageLog.Set(&notes_);
        items_.Add(700, 1, "Herb");
        items_.Add(701, 1, "Ore");
    }
    void Send(uint8_t sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 169, B(sub) + rest);
    }

    NoteRecorder notes_;
    TestClient client_;
    ItemTableScope items_{29000};
    SentCapture capture_;
};

TEST_F(RewardServiceTest, NotesRequestsAndRangeErrors) {
    Send(44, I32(50) + I32(0) + U16(700) + B(2) + U16(701) + B(1));
    Send(206, I32(100));
    Send(106, B(3));
    Send(212, B({1, 0}));
    Send(212, B({1, 12}));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"获得奖励金: 50", "获得: HerbX2个", "获得: OreX1个",
                                                     "剩余有效时间 8分30秒", "卡号已用过", "签注失败或没有签注",
                                                     "签注:『猪』事大吉"}));
    Send(56, {});
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B(0x0D) + ByteString(9, '\0')}));
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    Send(106, B(6));
    Send(44, I32(-1) + I32(0));
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 2);
    EXPECT_EQ(FormatRemainingDuration(0), ByteString("无"));
    EXPECT_EQ(FormatRemainingDuration(90061), ByteString("1天1小时1分1秒"));
}

}  // namespace
}  // namespace qc::test
