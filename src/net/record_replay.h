// Recorded server streams: the records that the message registry received, with the game
// tick of each, written to a file while the client runs (QCLIENT_RECORD=<file>) and
// replayed later without a connection through a registry, as a regression test or a
// benchmark.
//
// File format, little-endian, chosen for a reader that checks every length:
//   8 bytes  the magic text "QCSTRM01"
//   then per record, in arrival order:
//     uint32  game tick (milliseconds) when the record was dispatched
//     uint8   message code
//     uint16  payload length (a record always fits: the connection's frames carry a
//             16-bit length)
//     bytes   the payload (without its code byte)
//
// A recording holds everything the server sent in that session (names, the connection
// seed ...): the file is created readable by its owner only and nothing of it is logged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class ClientContext;
class MessageRegistry;

struct RecordedRecord {
    uint32_t tick = 0;
    uint8_t code = 0;
    ByteString payload;

    bool operator==(const RecordedRecord&) const = default;
};

// The file's bytes for these records (a payload over 65,535 bytes raises a range error).
ByteString EncodeStream(const std::vector<RecordedRecord>& records);
// The records of a file's bytes; a wrong magic text raises a read error, a record cut off
// by the end of the file a range error.
std::vector<RecordedRecord> DecodeStream(std::string_view bytes);
// Reads and decodes a file (a missing file raises a read error).
std::vector<RecordedRecord> ReadStreamFile(const std::filesystem::path& path);

// Makes `messages` append every record it receives, with the current game tick, to the
// file at `path` (created anew). False, and nothing recorded, when the file cannot be
// created.
bool StartRecording(MessageRegistry& messages, const std::filesystem::path& path);

// Starts recording when the environment names a file in QCLIENT_RECORD; false when it
// names none or the file cannot be created.
bool StartRecordingFromEnvironment(MessageRegistry& messages);

// Dispatches the records in order through `messages` with `context`. Before each record,
// `beforeRecord` (when given) gets its tick, so that a headless harness can set its clock
// to the time the record arrived.
void ReplayStream(MessageRegistry& messages, ClientContext& context, const std::vector<RecordedRecord>& records,
                  const std::function<void(uint32_t tick)>& beforeRecord = {});

}  // namespace qc
