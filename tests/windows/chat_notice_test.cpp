// Chat lines (code 4), notices (code 20) and trade adverts (code 120): who the speaker
// is, which lines show, the probe whisper, and the session values.
#include "windows/chat_notice_handlers.h"

#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/util/keys.h"
#include "net/qo_comm.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// One recorded call to the log. `speaker` is -1 for the three calls that pass no speaker, and
// `second` is true only for AddSecondChatLine.
struct Line {
    ByteString text;
    int kind;
    int32_t speaker;
    bool second;
};

// All four add methods append to one vector, so lines meant for different windows keep their order
// of arrival and can be checked by index. AddNote and AddChatLine leave identical records, so a
// test cannot tell which of them was called.
class RecordingLog final : public MessageLogService {
public:
    void AddNote(const ByteString& t, uint8_t k) override { lines.push_back({t, k, -1, false}); }
    void AddChatLine(const ByteString& t, uint8_t k) override { lines.push_back({t, k, -1, false}); }
    void AddChatLineFrom(const ByteString& t, uint8_t k, bool, int32_t s) override { lines.push_back({t, k, s, false}); }
    void AddSecondChatLine(const ByteString& t, uint8_t k) override { lines.push_back({t, k, -1, true}); }
    // The first byte is a link count n, and 1 + 5n bytes are cut from the front: "\0hi" becomes
    // "hi", while a count of 1 needs at least 6 bytes. Empty or shorter text is refused and left
    // unchanged. The cast to uint8_t keeps counts above 127 from turning negative where char is
    // signed.
    bool SetAllowedLinks(ByteString& text) override {
        if (text.empty() || text.size() < 1 + 5 * static_cast<size_t>(static_cast<uint8_t>(text[0]))) return false;
        text.erase(0, 1 + 5 * static_cast<size_t>(static_cast<uint8_t>(text[0])));
        return true;
    }
    std::vector<Line> lines;
};

struct ChatOwn final : OwnCharacterService {
    int32_t id = 2000;
    bool gm = false;
    int32_t map = 1;
    // Stays -1 until AgeTimedItems is called, so a test can tell a call from none.
    int32_t aged = -1;
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return map; }
    int32_t OwnId() override { return id; }
    bool IsGameMaster() override { return gm; }
    HudValues Hud() override {
        HudValues v;
        // This name shows up in the line for flowers sent to the player's own id.
        v.name = "Me";
        return v;
    }
    void AgeTimedItems(int32_t amount) override { aged = amount; }
};

// The zero byte after the sender is the link count that SetAllowedLinks strips, so `text` arrives
// whole. For channels 11 and 13 the tests put the target's id at the front of `text`.
ByteString Chat(uint8_t channel, int32_t sender, const ByteString& text) {
    return ByteString(1, static_cast<char>(channel)) + I32(sender) + ByteString(1, '\0') + text;
}

class ChatNoticeTest : public WorldTest {
protected:
    ChatNoticeTest() {
        RegisterChatNoticeHandlers(context.Messages());
        context.messageLog.Set(&log);
        context.ownCharacter.Set(&own);
        Named(7, "Ann");
        Named(99, "Ninety");
    }
    void Named(int32_t id, const ByteString& name) { players->GetPlayer(players->AddPlayer(id))->SetName(name); }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }
    std::vector<ByteString> Texts() const {
        std::vector<ByteString> t;
        for (const Line& l : log.lines) t.push_back(l.text);
        return t;
    }

    RecordingLog log;
    ChatOwn own;
    SentCapture capture;
    // Declared after `capture` because it points into it; members are destroyed in reverse order,
    // so this scope ends while `capture` still exists.
    ScopedGlobal<Tqo_Commute*> commuteScope{Commute(), &capture.comm};
};

// The senders sit on both sides of the range shown as GM plus id: 100 and 400 are inside it and
// need no directory entry, while 99 and 401 are looked up by name.
TEST_F(ChatNoticeTest, SpeakerNamesGmIdsAndTheDirectory) {
    struct Case {
        uint8_t channel;
        int32_t sender;
        std::vector<ByteString> lines;  // empty: no line
    };
    const Case cases[] = {
        {1, 100, {"<全>GM100: hi"}},
        {1, 400, {"<全>GM400: hi"}},
        {1, 99, {"<全>Ninety: hi"}},
        {1, 401, {}},                  // not in the directory
        {2, 401, {"<仙>: hi"}},        // channel 2 speaks without a directory entry
        {6, 7, {"<队>Ann: hi"}},
        {8, 7, {"<卖>Ann: hi"}},
        {10, 7, {""}},                 // an unknown channel gives the empty line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channel) + "/" + std::to_string(c.sender));
        // Without this, Texts() would also return the lines of the earlier cases.
        log.lines.clear();
        Send(4, Chat(c.channel, c.sender, "hi"));
        EXPECT_EQ(Texts(), c.lines);
    }
    // A game master below id 1,100 sees the sender's id before the name.
    own.gm = true;
    // own.gm stays true for both sends, so the id alone decides: 1100 still gets the "7 " before
    // the name, 1101 does not.
    own.id = 1100;
    log.lines.clear();
    Send(4, Chat(1, 7, "hi"));
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"<全>7 Ann: hi"}));
    own.id = 1101;
    log.lines.clear();
    Send(4, Chat(1, 7, "hi"));
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"<全>Ann: hi"}));
}

TEST_F(ChatNoticeTest, WhisperProbeIsAnsweredOnceAndShowsNoLine) {
    const ByteString token = Keys().Text("whisper_probe_token");
    ASSERT_EQ(token.size(), 10u);
    // Put together by hand, because Chat would place a zero link count between the sender and the
    // token.
    Send(4, ByteString(1, '\3') + I32(7) + token);
    EXPECT_TRUE(log.lines.empty());
    ASSERT_EQ(capture.Peek().size(), 1u);
    // On another channel the same bytes are an ordinary line (its first byte is read as
    // the link count, so the token starts with a zero-link declaration here).
    Send(4, ByteString(1, '\1') + I32(7) + ByteString(1, '\0') + token);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"<全>Ann: " + token}));
    // Still one message in the capture, so the second send was not answered.
    EXPECT_EQ(capture.Peek().size(), 1u);
}

TEST_F(ChatNoticeTest, RumoursFlowersAndWishes) {
    // own.gm is false here, so the rumour's speaker is hidden by id alone: 1100 sees no name, 1099
    // sees Ann. The id then stays 1099, which makes the targets 1099 below the player.
    own.id = 1100;
    Send(4, Chat(9, 7, "psst"));
    own.id = 1099;
    Send(4, Chat(9, 7, "psst"));
    Named(8, "Bo");
    // A text of blanks only gives the plain flower line; with real text the line quotes it.
    Send(4, Chat(11, 7, I32(8) + "  "));
    Send(4, Chat(11, 7, I32(8) + "love"));
    Send(4, Chat(11, 7, I32(1099) + "love"));
    Send(4, Chat(11, 7, I32(555) + "love"));  // a target outside the directory: no line
    Send(4, Chat(13, 7, I32(1099) + ""));
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"<谣>: psst", "<谣>Ann: psst", "<情>Ann送花给Bo", "<情>Ann封Bo说: love",
                                                "<情>Ann: Me, love", "<愿>Ann默然不语地送了一个天灯给你"}));
    EXPECT_EQ(log.lines[2].kind, 14);
    // The id is passed on even though the text of this line leaves the name out.
    EXPECT_EQ(log.lines[0].speaker, 7);
    // A payload shorter than its header is dropped.
    const uint64_t dropped = context.Messages().DroppedRecords();
    // Three bytes cannot hold the channel and a whole sender id. The counter is compared with its
    // earlier value, so drops from before do not matter.
    Send(4, ByteString("\1\7\0", 3));
    EXPECT_EQ(context.Messages().DroppedRecords(), dropped + 1);
}

TEST_F(ChatNoticeTest, NoticesGoToTheirWindowsAndSessionValuesSetTheSequenceBase) {
    Send(20, ByteString("\1") + "sunny");
    Send(20, ByteString("\3") + "hello");
    Send(20, ByteString("\7") + "coloured");
    Send(20, ByteString("\x0d") + "plain");
    Send(20, ByteString("\x0e") + "none");
    // Code 120 has no leading kind byte: the whole payload is the advert.
    Send(120, "sword");
    // Six sends give five lines, because kind 0x0e shows nothing. The check must stop the test
    // here, since the indexes below rely on it.
    ASSERT_EQ(log.lines.size(), 5u);
    EXPECT_EQ(log.lines[0].text, "每日公告: sunny");
    EXPECT_EQ(log.lines[0].kind, 10);
    EXPECT_EQ(log.lines[1].text, "系统讯息: hello");
    EXPECT_EQ(log.lines[1].kind, 12);
    EXPECT_TRUE(log.lines[2].second);
    EXPECT_EQ(log.lines[2].kind, 23);
    EXPECT_EQ(log.lines[3].kind, 14);
    EXPECT_EQ(log.lines[4].text, "<卖>: sword");
    EXPECT_EQ(log.lines[4].kind, 15);

    // A value other than 0, so that the reset below can be seen. The first payload ends after the
    // age and sets the base to 0; the next one carries a third number, 500, which becomes the
    // base.
    capture.sender.SequenceValue = 77;
    Send(20, ByteString("\4") + I32(1) + I32(30));
    EXPECT_EQ(capture.sender.SequenceValue, 0);
    EXPECT_EQ(own.aged, 30);
    Send(20, ByteString("\4") + I32(1) + I32(31) + I32(500));
    EXPECT_EQ(capture.sender.SequenceValue, 500);
    // A negative age is refused.
    Send(20, ByteString("\4") + I32(1) + I32(-1) + I32(9));
    EXPECT_EQ(capture.sender.SequenceValue, 500);
}

}  // namespace
}  // namespace qc::test
