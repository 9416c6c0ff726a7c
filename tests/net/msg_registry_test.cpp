#include "base/not_built.h"
#include "net/msg_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "support/log_lines.h"
#include "support/note_recorder.h"

namespace qc {
namespace {

TEST(MessageRegistry, RoutesWholeCodesAndPartsByFirstByte) {
    ClientContext ctx;
    MessageRegistry& r = ctx.Messages();
    std::vector<std::string> seen;
    r.Register(7, "Seven", [&](ClientContext& c, PayloadReader& in) {
        EXPECT_EQ(&c, &ctx);
        seen.push_back("7:" + std::to_string(in.Int16()));
    });
    r.Register(151, 1, 10, "Low", [&](ClientContext&, PayloadReader& in) { seen.push_back("low:" + std::to_string(in.Byte())); });
    r.Register(151, 11, 30, "High", [&](ClientContext&, PayloadReader& in) { seen.push_back("high:" + std::to_string(in.Byte())); });

    r.Dispatch(ctx, 7, ByteString("\x05\x01", 2));
    r.Dispatch(ctx, 151, ByteString("\x0a", 1));
    r.Dispatch(ctx, 151, ByteString("\x0b", 1));
    r.Dispatch(ctx, 151, ByteString("\x40", 1));  // no part takes 64: ignored
    r.Dispatch(ctx, 9, ByteString("xyz"));        // unregistered: ignored
    EXPECT_EQ(seen, (std::vector<std::string>{"7:261", "low:10", "high:11"}));
    EXPECT_EQ(r.KindOf(151), MessageRegistry::Kind::Split);
    EXPECT_EQ(r.PartKind(151, 64), MessageRegistry::Kind::Ignored);
    EXPECT_STREQ(r.NameOf(151, 20), "High");
    EXPECT_EQ(r.DroppedRecords(), 0u);
}

TEST(MessageRegistry, DoubleRegistrationIsAStartUpError) {
    MessageRegistry r;
    r.RegisterPending(2, "Two");
    EXPECT_THROW(r.Register(2, "Again", [](ClientContext&, PayloadReader&) {}), GameError);
    r.Register(151, 1, 10, "A", [](ClientContext&, PayloadReader&) {});
    EXPECT_THROW(r.RegisterPending(151, 10, 12, "Overlap"), GameError);
    EXPECT_THROW(r.RegisterPending(151, "Whole"), GameError);
    r.RegisterPending(3, "Three");
    EXPECT_THROW(r.Register(3, 1, 2, "PartOfWhole", [](ClientContext&, PayloadReader&) {}), GameError);
}

TEST(MessageRegistry, PendingLogsOnceAndFailuresLogCodeUnreadAndPrevious) {
    test::LogLines log;
    ClientContext ctx;
    MessageRegistry& r = ctx.Messages();
    r.RegisterPending(2, "CharactersAppear");
    r.Register(22, "ShortReader", [](ClientContext&, PayloadReader& in) {
        in.Byte();
        in.Int32();  // only 2 bytes left: range error
    });
    r.Dispatch(ctx, 2, "a");
    r.Dispatch(ctx, 2, "b");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("server message 2 (CharactersAppear)"), std::string::npos);

    r.Dispatch(ctx, 22, ByteString("\x01\x02\x03", 3));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("server message 22 dropped"), std::string::npos) << log.lines[1];
    EXPECT_NE(log.lines[1].find("2 of 3 bytes unread"), std::string::npos) << log.lines[1];
    EXPECT_NE(log.lines[1].find("previous code 2"), std::string::npos) << log.lines[1];
    EXPECT_EQ(r.DroppedRecords(), 1u);
    EXPECT_EQ(r.PreviousCode(), 22);

    // A split code without its sub-code byte is one dropped record.
    r.RegisterPending(151, 1, 10, "Part");
    r.Dispatch(ctx, 151, "");
    EXPECT_EQ(r.DroppedRecords(), 2u);
}

// A declared shape refuses, before the handler runs, the records too short for what the
// handler reads before it acts: one dropped record and one line, as a reader that runs
// past the end; a repeated record cut short further on still reaches the handler.
TEST(MessageRegistry, RecordsTooShortForTheDeclaredShapeAreRefusedBeforeTheHandler) {
    struct Case {
        uint8_t code;
        size_t size;
        bool runs;
    };
    const Case cases[] = {
        {20, 0, false}, {20, 4, false}, {20, 5, true},  {20, 9, true},                    // head 5
        {21, 0, true},  {21, 1, false}, {21, 11, false}, {21, 12, true}, {21, 13, true},  // units of 12
        {22, 1, false}, {22, 2, true},  {22, 3, false},  {22, 5, true},  {22, 6, true},   // head 2, units of 3
        {151, 1, false}, {151, 2, false}, {151, 3, true},                                 // a part: head 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " of " + std::to_string(c.size) + " bytes");
        test::LogLines log;
        ClientContext ctx;
        MessageRegistry& r = ctx.Messages();
        int ran = 0;
        const auto handler = [&](ClientContext&, PayloadReader&) { ++ran; };
        r.Register(20, "Head", handler, RecordShape{5});
        r.Register(21, "Units", handler, RecordShape{0, 12});
        r.Register(22, "HeadAndUnits", handler, RecordShape{2, 3});
        r.Register(151, 1, 10, "Part", handler, RecordShape{3});
        r.Dispatch(ctx, 3, "");
        r.Dispatch(ctx, c.code, ByteString(c.size, '\x01'));
        EXPECT_EQ(ran, c.runs ? 1 : 0);
        EXPECT_EQ(r.DroppedRecords(), c.runs ? 0u : 1u);
        ASSERT_EQ(log.lines.size(), c.runs ? 0u : 1u);
        if (!c.runs) {
            EXPECT_NE(log.lines[0].find("server message " + std::to_string(c.code) + " dropped"), std::string::npos);
            EXPECT_NE(log.lines[0].find("previous code 3"), std::string::npos) << log.lines[0];
            const std::string n = std::to_string(c.size);
            EXPECT_EQ(log.lines[0], "server message " + std::to_string(c.code) +
                                        " dropped: record too short for its handler; " + n + " of " + n +
                                        " bytes unread; previous code 3");
        }
        EXPECT_EQ(r.PreviousCode(), c.code);
    }
}

// A flood of records too short for a declared shape: the first few lines as one by one,
// then one count whose latest line is the last record's, made only then.
uint64_t g_floodNow = 0;
TEST(MessageRegistry, AFloodOfRefusedRecordsWritesTheFirstLinesThenOneCount) {
    test::LogLines log;
    g_floodNow = 5000;
    struct ClockScope {
        LogClock previous;
        ~ClockScope() { SetLogClock(previous); }
    } clock{SetLogClock([] { return g_floodNow; })};
    ClientContext ctx;
    MessageRegistry& r = ctx.Messages();
    r.Register(20, "Head", [](ClientContext&, PayloadReader&) {}, RecordShape{5});
    r.Dispatch(ctx, 3, "");
    for (int i = 0; i < 100; ++i) r.Dispatch(ctx, 20, ByteString(static_cast<size_t>(i % 5), '\x01'));
    const auto line = [](int size, int previous) {
        const std::string n = std::to_string(size);
        return "server message 20 dropped: record too short for its handler; " + n + " of " + n +
               " bytes unread; previous code " + std::to_string(previous);
    };
    ASSERT_EQ(log.lines.size(), size_t{kLogRepeatBurst});
    EXPECT_EQ(log.lines[0], line(0, 3));
    EXPECT_EQ(log.lines[4], line(4, 20));
    g_floodNow += kLogRepeatReportMs;
    FlushLogRepeats();
    ASSERT_EQ(log.lines.size(), size_t{kLogRepeatBurst} + 1);
    EXPECT_EQ(log.lines.back(), "95 similar lines suppressed in the last 1 s, the latest: " + line(4, 20));
    EXPECT_EQ(r.DroppedRecords(), 100u);
}

// A declared split code: the sub-codes that no part takes are its owner's pending ones,
// each logged once with its sub-code and dropped, whether the parts were registered
// before or after the declaration; an undeclared split code ignores them.
TEST(MessageRegistry, DeclaredSplitCodesHoldTheRestPendingUnderTheirOwner) {
    using Kind = MessageRegistry::Kind;
    for (const bool partsFirst : {true, false}) {
        SCOPED_TRACE(partsFirst ? "parts first" : "declaration first");
        test::LogLines log;
        ClientContext ctx;
        MessageRegistry& r = ctx.Messages();
        std::vector<int> handled;
        auto parts = [&] {
            r.Register(186, 25, 25, "VoyageState", [&](ClientContext&, PayloadReader& in) { handled.push_back(in.Byte()); });
            r.RegisterPending(186, 100, 102, "ShipyardList");
            r.Register(151, 1, 10, "Low", [&](ClientContext&, PayloadReader& in) { handled.push_back(in.Byte()); });
        };
        if (partsFirst) parts();
        r.DeclareSplit(186, "Ships");
        if (!partsFirst) parts();

        struct Case {
            uint8_t code, firstByte;
            Kind kind;
            const char* name;  // null: none
        };
        const Case cases[] = {
            {186, 25, Kind::Handled, "VoyageState"}, {186, 101, Kind::Pending, "ShipyardList"},
            {186, 0, Kind::Pending, "Ships"},        {186, 24, Kind::Pending, "Ships"},
            {186, 26, Kind::Pending, "Ships"},       {186, 255, Kind::Pending, "Ships"},
            {151, 11, Kind::Ignored, nullptr},       {151, 5, Kind::Handled, "Low"},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(r.PartKind(c.code, c.firstByte), c.kind) << int(c.code) << "/" << int(c.firstByte);
            if (c.name) {
                EXPECT_STREQ(r.NameOf(c.code, c.firstByte), c.name) << int(c.code) << "/" << int(c.firstByte);
            } else {
                EXPECT_EQ(r.NameOf(c.code, c.firstByte), nullptr) << int(c.code) << "/" << int(c.firstByte);
            }
        }
        EXPECT_EQ(r.KindOf(186), Kind::Split);

        for (int round = 0; round < 2; ++round) {
            for (const int b : {0, 24, 25, 26, 255}) r.Dispatch(ctx, 186, ByteString(1, static_cast<char>(b)) + "SECRET");
            r.Dispatch(ctx, 151, ByteString("\x0bSECRET", 7));
        }
        EXPECT_EQ(handled, (std::vector<int>{25, 25}));
        // One line for each of the four sub-codes, naming the code, the sub-code and the owner.
        ASSERT_EQ(log.lines.size(), 4u);
        for (const int b : {0, 24, 26, 255})
            EXPECT_EQ(log.Count("server message 186/" + std::to_string(b) + " (Ships)"), 1) << b;
        EXPECT_EQ(log.Count("SECRET"), 0);
        EXPECT_EQ(r.DroppedRecords(), 0u);
    }
}

TEST(MessageRegistry, DeclaringASplitTwiceOrOverAWholeCodeIsAStartUpError) {
    MessageRegistry r;
    r.DeclareSplit(186, "Ships");
    EXPECT_THROW(r.DeclareSplit(186, "Again"), GameError);
    EXPECT_THROW(r.Register(186, "Whole", [](ClientContext&, PayloadReader&) {}), GameError);
    r.RegisterPending(175, "Prison");
    EXPECT_THROW(r.DeclareSplit(175, "Prison"), GameError);
    r.Register(7, "Seven", [](ClientContext&, PayloadReader&) {});
    EXPECT_THROW(r.DeclareSplit(7, "Seven"), GameError);
}

// The null forms are test doubles: they answer neutrally and log nothing.
TEST(ClientContext, NullServicesAnswerNeutrallyAndSilently) {
    test::LogLines log;
    ResetNotBuiltLog();
    ClientContext ctx;
    EXPECT_TRUE(ctx.messageLog.IsNullForm());
    ctx.MessageLog().AddNote("x", 0);
    ctx.MessageLog().AddNote("y", 0);
    EXPECT_EQ(ctx.OwnCharacter().MapId(), 0);
    EXPECT_TRUE(log.lines.empty());

    test::NoteRecorder real;
    ctx.messageLog.Set(&real);
    EXPECT_FALSE(ctx.messageLog.IsNullForm());
    ctx.MessageLog().AddNote("z", 0);
    EXPECT_EQ(real.notes, std::vector<ByteString>{"z"});
    ctx.messageLog.Set(nullptr);
    EXPECT_FALSE(ctx.messageLog.Built());
    EXPECT_TRUE(ctx.messageLog.IsNullForm());

    ScopedContext scoped(ctx);
    EXPECT_EQ(&Context(), &ctx);
}

}  // namespace
}  // namespace qc
