// The recorded-stream file: what it holds, the files it refuses, and a replay that goes
// through the registry in order.
#include "net/record_replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"

namespace qc {
namespace {

TEST(RecordReplay, EncodesAndDecodesTheSameRecords) {
    const std::vector<RecordedRecord> records = {
        {432000, 1, std::string("\x00\x08", 2)},
        {0xFFFFFFFFu, 255, ""},
        {7, 151, std::string(65535, 'x')},
    };
    const ByteString bytes = EncodeStream(records);
    // Magic, then tick, code, length, payload of the first record.
    EXPECT_EQ(bytes.substr(0, 17), std::string("QCSTRM01\x80\x97\x06\x00\x01\x02\x00\x00\x08", 17));
    EXPECT_EQ(DecodeStream(bytes), records);
    EXPECT_TRUE(DecodeStream("QCSTRM01").empty());
    EXPECT_THROW(EncodeStream({{0, 1, std::string(65536, 'x')}}), RangeError);
}

TEST(RecordReplay, RefusesAForeignOrCutOffFile) {
    const ByteString good = EncodeStream({{5, 30, "abcdef"}});
    EXPECT_THROW(DecodeStream(""), ReadError);
    EXPECT_THROW(DecodeStream("QCSTRM02" + good.substr(8)), ReadError);
    // Every cut inside the record: its header or its payload is short.
    for (size_t cut = 9; cut < good.size(); ++cut) {
        EXPECT_THROW(DecodeStream(good.substr(0, cut)), RangeError) << cut;
    }
    EXPECT_THROW(ReadStreamFile("/nonexistent/qclient/stream.rec"), ReadError);
}

TEST(RecordReplay, ReplayDispatchesInOrderAndGoesOnAfterAFailure) {
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    ClientContext ctx;
    std::vector<std::string> seen;
    ctx.Messages().Register(4, "Four", [&](ClientContext&, PayloadReader& r) { seen.push_back("4:" + r.Rest()); });
    ctx.Messages().Register(9, "Nine", [&](ClientContext&, PayloadReader& r) { seen.push_back("9:" + std::to_string(r.Int32())); });
    ReplayStream(ctx.Messages(), ctx, {{1, 4, "a"}, {2, 9, "xy"}, {3, 0, "ignored"}, {4, 4, "b"}});
    EXPECT_EQ(seen, (std::vector<std::string>{"4:a", "4:b"}));
    EXPECT_EQ(ctx.Messages().DroppedRecords(), 1u);
    EXPECT_EQ(ctx.Messages().PreviousCode(), 4);
}

}  // namespace
}  // namespace qc
