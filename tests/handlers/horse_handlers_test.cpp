// Code 172: the own horse's hunger notes against its maximum stamina, the horse list on
// visible characters, and the shark's training rise taken as an unsigned word.
#include "handlers/horse_handlers.h"

#include <gtest/gtest.h>

#include "support/bytes.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Drives the handlers of code 172 through the fixture's dispatcher and checks the notes they log
// and the state they leave on visible characters and in the shared horse-and-shark record. Each
// test builds payloads byte by byte, sends them under a sub-code, then reads the recorded notes,
// the characters' Horse and Riding, or the shark bytes. That record outlives a test, so the
// fixture resets it before and after each one.
struct HorseNotes final : MessageLogService {
    void AddNote(const ByteString& text, uint8_t) override { texts.push_back(text); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<ByteString> texts;
};

class HorseHandlersTest : public WorldTest {
protected:
    HorseHandlersTest() {
        RegisterHorseHandlers(context.Messages());
        context.messageLog.Set(&log);
        HorseAndShark() = HorseAndSharkState{};
    }
    ~HorseHandlersTest() override { HorseAndShark() = HorseAndSharkState{}; }
    void Send(int sub, const ByteString& rest) { context.Messages().Dispatch(context, 172, B(sub) + rest); }

    HorseNotes log;
};

// With a maximum of 40 the threshold is 4: stamina 3 is noted, exactly 4 is not. At 0 the horse
// goes, and the kind byte picks the note: 5 returns it to the stable, 2 kills it.
TEST_F(HorseHandlersTest, HungerNotesBelowATenthAndDeathByTheRecordsKind) {
    Tqo_Man& own = MakeOwn(10, 1, 100, 100);
    struct Case {
        uint16_t stamina;
        uint8_t kindByte;
        const char* note;  // null: none
        bool horseLeft;
    };
    const Case cases[] = {
        {3, 1, "马儿快饿死了", true}, {4, 1, nullptr, true}, {0, 5, "马儿回马厩", false}, {0, 2, "马儿死亡", false},
    };
    for (const Case& k : cases) {
        // Sub-code 9 is sent every round because a case ending at stamina 0 leaves no horse for
        // the next.
        log.texts.clear();
        // The own horse record names the kind; its horse then tires.
        Send(9, B(k.kindByte) + ByteString(21, '\0'));
        ASSERT_NE(own.Horse, nullptr);
        own.Horse->MaxStamina = 40;
        log.texts.clear();
        Send(4, U16(k.stamina));
        if (k.note) {
            ASSERT_EQ(log.texts.size(), 1u) << k.stamina;
            EXPECT_EQ(log.texts[0], k.note);
        } else {
            EXPECT_TRUE(log.texts.empty()) << k.stamina;
        }
        EXPECT_EQ(own.Horse != nullptr, k.horseLeft) << k.stamina;
        if (own.Horse) {
            EXPECT_EQ(own.Horse->Stamina, k.stamina);
        }
    }
}

TEST_F(HorseHandlersTest, HorseListGivesHorsesAndKindZeroLeavesNothingToMount) {
    Tqo_Man& ann = MakeMan(20, 1, 100, 100);
    Tqo_Man& bo = MakeMan(21, 1, 140, 100);
    bo.MountHorse(1);
    auto record = [](int32_t id, int riding, int kind, const ByteString& text) {
        // The name field is a length byte plus text, zero-padded to 11 bytes, so a record takes 17
        // bytes and the text must not exceed ten.
        ByteString field = B(static_cast<uint8_t>(text.size())) + text;
        field.resize(11, '\0');
        return I32(id) + B(riding) + B(kind) + field;
    };
    // Bo is already mounted and his record still says riding 1, yet kind 0 overrides both. Id 99
    // belongs to no visible character and must not disturb the others.
    Send(7, record(20, 1, 3, "Swift") + record(21, 1, 0, "") + record(99, 1, 2, "x"));
    ASSERT_NE(ann.Horse, nullptr);
    EXPECT_EQ(ann.Horse->GetName(), "Swift");
    EXPECT_EQ(ann.Riding, 1);
    EXPECT_EQ(bo.Horse, nullptr);
    EXPECT_EQ(bo.Riding, 0);
    // A record cut short ends the list; the records before it stay.
    Send(7, record(21, 0, 2, "B") + record(20, 0, 0, "").substr(0, 9));
    ASSERT_NE(bo.Horse, nullptr);
    EXPECT_NE(ann.Horse, nullptr);
}

TEST_F(HorseHandlersTest, SharkTrainingRiseIsAnUnsignedWord) {
    Send(15, U16(65535) + B(7) + B(8));
    log.texts.clear();
    // From 65535 to 2 the word wraps: 2 - 65535 + 65536 = 3, the rise in the note.
    Send(19, U16(2) + B(9) + B(4));
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "训练度上升3");
    const HorseAndSharkState& s = HorseAndShark();
    EXPECT_EQ(s.TrainingValue(), 2);
    EXPECT_EQ(s.Shark[32], 7);  // 15 wrote state byte A
    EXPECT_EQ(s.Shark[33], 9);  // 19 state byte B
    EXPECT_EQ(s.Shark[29], 4);
    Send(19, U16(2) + B(9) + B(4));  // unchanged: no note
    EXPECT_EQ(log.texts.size(), 1u);
    Send(10, ByteString("Old"));
    EXPECT_EQ(log.texts.back(), "马厩中的马儿 Old 老死");
}

}  // namespace
}  // namespace qc::test
