/*
 * Turns dispatched server records into a byte stream and back. Recording installs a callback on
 * the registry that encodes a record and appends it to a file; replaying decodes a stream and
 * dispatches its records through a registry in stored order. The file writer and the in-memory
 * encoder share one record encoder, so both produce the format that the decoder reads.
 */
#include "net/record_replay.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/net_message.h"
#include "base/payload_reader.h"
#include "net/msg_registry.h"
#include "platform/files.h"

namespace qc {
namespace {

constexpr std::string_view kMagic = "QCSTRM01";

// A record takes 7 bytes plus its payload: 4 for the tick, 1 for the code, 2 for the length. A
// 3-byte payload thus gives 10 bytes.
ByteString EncodeRecord(const RecordedRecord& r) {
    TNetCommon_Write w;
    w.WriteDWord(r.tick);
    w.WriteByte(r.code);
    // The 16-bit length and the bytes; a longer payload raises a range error.
    w.WriteString(r.payload);
    return w.GetBuffer();
}

// Appends records to the open file, one write and flush per record, so that a recording
// ends with the last whole record even when the program is killed.
class StreamFile {
public:
    bool Open(const std::filesystem::path& path) {
        out_.open(path, std::ios::binary | std::ios::trunc);
        if (!out_) return false;
        std::error_code ec;
        // The permissions are narrowed before the first write, so no recorded byte lands in a file
        // that still has the default ones.
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace, ec);
        if (ec) {
            // A recording that others could read is not kept.
            out_.close();
            std::filesystem::remove(path, ec);
            return false;
        }
        out_.write(kMagic.data(), static_cast<std::streamsize>(kMagic.size()));
        out_.flush();
        return static_cast<bool>(out_);
    }

    void Append(const RecordedRecord& r) {
        // A failed write may have left part of a record at the end of the file; anything appended
        // after it would be decoded from the wrong position.
        if (failed_) return;
        const ByteString bytes = EncodeRecord(r);
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out_.flush();
        if (!out_) {
            // Logged once; the client goes on without recording.
            failed_ = true;
            LogError("recording of server records stopped: the file cannot be written");
        }
    }

private:
    std::ofstream out_;
    bool failed_ = false;
};

}  // namespace

ByteString EncodeStream(const std::vector<RecordedRecord>& records) {
    ByteString out(kMagic);
    for (const RecordedRecord& r : records) out += EncodeRecord(r);
    return out;
}

std::vector<RecordedRecord> DecodeStream(std::string_view bytes) {
    // substr shortens to what is there, so input shorter than the magic text simply compares
    // unequal and raises the same error.
    if (bytes.substr(0, kMagic.size()) != kMagic) throw ReadError("not a recorded server stream");
    PayloadReader in(bytes.substr(kMagic.size()));
    std::vector<RecordedRecord> records;
    // The magic text alone is a valid stream and gives an empty list.
    while (in.Remaining() > 0) {
        RecordedRecord r;
        // The cast back to unsigned keeps the bits of ticks from 2^31 on, which Int32 delivers as
        // negative numbers.
        r.tick = static_cast<uint32_t>(in.Int32());
        r.code = in.Byte();
        const uint16_t length = in.UInt16();
        r.payload = in.Bytes(length);
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<RecordedRecord> ReadStreamFile(const std::filesystem::path& path) {
    const auto bytes = platform::ReadWholeFile(path);
    if (!bytes) throw ReadError("recorded stream not readable: " + path.string());
    return DecodeStream(*bytes);
}

bool StartRecording(MessageRegistry& messages, const std::filesystem::path& path) {
    // The callback shares ownership of the file: this keeps it open after the function returns and
    // makes the callback copyable, which an output stream itself is not.
    auto file = std::make_shared<StreamFile>();
    if (!file->Open(path)) {
        LogError("server records not recorded: cannot create " + path.string());
        return false;
    }
    LogWarning("recording every received server record to " + path.string());
    messages.SetRecorder([file](uint8_t code, const ByteString& payload) {
        file->Append(RecordedRecord{ElapsedMs(), code, payload});
    });
    return true;
}

bool StartRecordingFromEnvironment(MessageRegistry& messages) {
    const char* path = std::getenv("QCLIENT_RECORD");
    if (!path || !*path) return false;
    return StartRecording(messages, path);
}

void ReplayStream(MessageRegistry& messages, ClientContext& context, const std::vector<RecordedRecord>& records,
                  const std::function<void(uint32_t tick)>& beforeRecord) {
    for (const RecordedRecord& r : records) {
        // An empty std::function throws when called, hence the test. Replay does not wait between
        // records; the tick is just passed on.
        if (beforeRecord) beforeRecord(r.tick);
        messages.Dispatch(context, r.code, r.payload);
    }
}

}  // namespace qc
