// Every record shape that a registration of the built client declares, held against its
// own handler: a record the shape refuses (shorter than its head, or cut inside its first
// repeated unit) must be one the handler refuses too when it runs past the shape, so the
// shape only saves the handler's raising and never drops a record the handler would take.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "net/msg_registry.h"
#include "support/log_lines.h"
#include "support/test_client.h"

namespace qc::test {
namespace {

// The fills of a short record: zeros, 0xFF, and a few fixed pseudo-random ones.
std::vector<ByteString> Fills(size_t size) {
    std::vector<ByteString> fills = {ByteString(size, '\0'), ByteString(size, '\xff')};
    for (const uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        ByteString s(size, '\0');
        for (char& c : s) c = static_cast<char>(rng());
        fills.push_back(std::move(s));
    }
    return fills;
}

// The sizes the shape refuses: below the head and, with a unit, inside the first unit.
// A part of a split code keeps at least its sub-code byte.
std::vector<size_t> RefusedSizes(RecordShape shape, bool split) {
    std::vector<size_t> sizes;
    for (size_t n = split ? 1 : 0; n < shape.head; ++n) sizes.push_back(n);
    if (shape.unit != 0)
        for (size_t n = shape.head + 1u; n < size_t{shape.head} + shape.unit; ++n) sizes.push_back(n);
    return sizes;
}

TEST(RecordShapes, EveryDeclaredShapeRefusesOnlyRecordsItsHandlerRefuses) {
    TestClient client;
    ClientContext& ctx = client.Context();
    MessageRegistry& m = ctx.Messages();
    LogLines log;  // what the handlers log on the way is not the point here
    int declared = 0;
    const auto check = [&](uint8_t code, int firstByte) {
        const RecordShape shape = m.ShapeOf(code, firstByte);
        if (shape.head == 0 && shape.unit == 0) return;
        ++declared;
        for (const size_t size : RefusedSizes(shape, firstByte >= 0)) {
            ASSERT_TRUE(shape.Refuses(size)) << int(code) << "/" << firstByte << " size " << size;
            int fill = 0;
            for (ByteString payload : Fills(size)) {
                if (firstByte >= 0) payload[0] = static_cast<char>(firstByte);
                bool ran = false;
                EXPECT_ANY_THROW(ran = m.RunPastShape(ctx, code, payload))
                    << "code " << int(code) << (firstByte >= 0 ? "/" + std::to_string(firstByte) : "") << " ("
                    << m.NameOf(code, firstByte) << "), shape " << shape.head << "+" << shape.unit << ": "
                    << size << " bytes, fill " << fill << " taken by the handler";
                EXPECT_FALSE(ran);
                ++fill;
            }
        }
    };
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<uint8_t>(c);
        if (m.KindOf(code) == MessageRegistry::Kind::Handled) check(code, -1);
        if (m.KindOf(code) != MessageRegistry::Kind::Split) continue;
        for (int b = 0; b < 256; ++b) check(code, b);
    }
    // The check saw the client's declarations (the built client declares shapes).
    EXPECT_GT(declared, 0);
}

// The hook itself: it runs the handler whatever the shape says, lets what the handler
// raises escape, and runs nothing where no handler is registered.
TEST(RecordShapes, RunningPastTheShapeReachesTheHandler) {
    ClientContext ctx;
    MessageRegistry& m = ctx.Messages();
    std::vector<size_t> seen;
    m.Register(20, "Head", [&](ClientContext&, PayloadReader& in) { seen.push_back(in.Remaining()); }, RecordShape{5});
    m.Register(151, 1, 1, "Part", [&](ClientContext&, PayloadReader& in) { in.Int32(); }, RecordShape{5});
    m.RegisterPending(21, "Later");
    EXPECT_TRUE(m.RunPastShape(ctx, 20, "ab"));
    EXPECT_EQ(seen, std::vector<size_t>{2});
    EXPECT_ANY_THROW(m.RunPastShape(ctx, 151, "\x01" "ab"));
    EXPECT_FALSE(m.RunPastShape(ctx, 151, "\x02" "abcdef"));
    EXPECT_FALSE(m.RunPastShape(ctx, 151, ""));
    EXPECT_FALSE(m.RunPastShape(ctx, 21, "abcdef"));
    EXPECT_FALSE(m.RunPastShape(ctx, 22, "abcdef"));
    EXPECT_EQ(m.ShapeOf(20).head, 5);
    EXPECT_EQ(m.ShapeOf(151, 1).head, 5);
    EXPECT_EQ(m.ShapeOf(151, 2).head, 0);
    EXPECT_EQ(m.DroppedRecords(), 0u);
}

}  // namespace
}  // namespace qc::test
