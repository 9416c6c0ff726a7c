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

// A handler's refusal is dropped with the line that raising its text at the same place
// logs, counted as dropped but not as raised; its marks take its values, and a text whose
// marks and values differ in number is written as it reads. The hook for shape tests
// lets it escape as the range error of its text.
TEST(MessageRegistry, ARefusalLogsTheLineOfTheRaiseItStandsForWithoutRaising) {
    struct Case {
        const char* what;
        std::vector<uint64_t> values;
        std::string text;
    };
    static const char* const kMarks = "war item slot # outside #..#";
    const Case cases[] = {
        {"chat line with a negative sender id", {}, "chat line with a negative sender id"},
        {"negative war id -#", {2147483648u}, "negative war id -2147483648"},
        {kMarks, {9, 1, 6}, "war item slot 9 outside 1..6"},
        {kMarks, {9}, "war item slot 9 outside #..#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClientContext ctx;
        MessageRegistry& r = ctx.Messages();
        r.Register(20, "Raises", [&](ClientContext&, PayloadReader& in) {
            in.Byte();
            throw RangeError(c.text);
        });
        r.Register(21, "Refuses", [&](ClientContext&, PayloadReader& in) {
            in.Byte();
            if (c.values.size() == 1) return in.Refuse(c.what, {c.values[0]});
            if (c.values.size() == 3) return in.Refuse(c.what, {c.values[0], c.values[1], c.values[2]});
            in.Refuse(c.what);
        });
        std::vector<std::string> lines;
        for (const uint8_t code : {20, 21}) {
            test::LogLines log;
            r.Dispatch(ctx, 3, "");
            r.Dispatch(ctx, code, "abc");
            ASSERT_EQ(log.lines.size(), 1u);
            lines.push_back(log.lines[0]);
        }
        EXPECT_EQ(lines[0], "server message 20 dropped: " + c.text + "; 2 of 3 bytes unread; previous code 3");
        EXPECT_EQ(lines[1], "server message 21 dropped: " + c.text + "; 2 of 3 bytes unread; previous code 3");
        EXPECT_EQ(r.DroppedRecords(), 2u);
        EXPECT_EQ(r.RaisedRecords(), 1u);
        try {
            r.RunPastShape(ctx, 21, "abc");
            ADD_FAILURE() << "the refusal did not escape";
        } catch (const RangeError& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

// A refusal is of the same kind as the raise of its text, so a flood of both is limited
// as one: after the first lines of raises, refusals of the same failure are counted, not
// written; another failure of the same code is written.
TEST(MessageRegistry, RefusalsAndRaisesOfOneFailureShareTheirRepeatLimit) {
    test::LogLines log;
    ClientContext ctx;
    MessageRegistry& r = ctx.Messages();
    r.Register(20, "RaisesOrRefuses", [](ClientContext&, PayloadReader& in) {
        const uint8_t how = in.Byte();
        if (how == 1) in.Int32();
        if (how == 2) in.Refuse(kPayloadTooShort);
        if (how == 3) in.Refuse("war cell # above #", {300, 250});
    });
    for (int i = 0; i < kLogRepeatBurst; ++i) r.Dispatch(ctx, 20, "\x01" "a");
    ASSERT_EQ(log.lines.size(), size_t{kLogRepeatBurst});
    EXPECT_EQ(log.lines.back(), "server message 20 dropped: payload too short; 1 of 2 bytes unread; previous code 20");
    r.Dispatch(ctx, 20, "\x02" "a");
    EXPECT_EQ(log.lines.size(), size_t{kLogRepeatBurst}) << log.lines.back();
    r.Dispatch(ctx, 20, "\x03" "a");
    ASSERT_EQ(log.lines.size(), size_t{kLogRepeatBurst} + 1);
    EXPECT_EQ(log.lines.back(), "server message 20 dropped: war cell 300 above 250; 1 of 2 bytes unread; previous code 20");
    EXPECT_EQ(r.DroppedRecords(), size_t{kLogRepeatBurst} + 2);
    EXPECT_EQ(r.RaisedRecords(), size_t{kLogRepeatBurst});
}

// Holds leaves the reader where reading the fields one by one would have stopped, and
// refuses with the text those reads raise; a lenient reader, which never raises, holds
// everything.
TEST(MessageRegistry, HoldsStopsWhereTheReadsWouldAndRefusesWithTheirText) {
    struct Fields {
        std::vector<uint8_t> widths;
        bool (*holds)(PayloadReader&);
    };
    const Fields lists[] = {
        {{4, 2, 2, 2, 2}, [](PayloadReader& r) { return r.Holds({4, 2, 2, 2, 2}); }},
        {{1, 4}, [](PayloadReader& r) { return r.Holds({1, 4}); }},
        {{2, 4, 6}, [](PayloadReader& r) { return r.Holds({2, 4, 6}); }},
        {{7}, [](PayloadReader& r) { return r.Holds({7}); }},
    };
    for (const Fields& fields : lists) {
        for (size_t size = 1; size <= 14; ++size) {
            SCOPED_TRACE(std::to_string(fields.widths.size()) + " fields, " + std::to_string(size) + " bytes");
            const ByteString data(size, '\x05');
            PayloadReader held(data);
            held.Byte();  // from a position past the start
            PayloadReader read(data);
            read.Byte();
            std::string raised;
            try {
                for (const uint8_t w : fields.widths) read.Skip(w);
            } catch (const RangeError& e) {
                raised = e.what();
            }
            const bool holds = fields.holds(held);
            EXPECT_EQ(holds, raised.empty());
            EXPECT_EQ(held.Refused(), !raised.empty());
            EXPECT_EQ(held.Refusal().Text(), raised);
            if (holds) {
                EXPECT_EQ(held.Position(), 1u) << "a check that holds moves nothing";
            } else {
                EXPECT_EQ(held.Position(), read.Position());
            }
            PayloadReader lenient(data, ByteReader::Mode::Lenient);
            EXPECT_TRUE(fields.holds(lenient));
            EXPECT_FALSE(lenient.Refused());
        }
    }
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
