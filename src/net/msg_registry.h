// MessageRegistry: where every server message code finds its handler. Each subsystem
// registers the codes it owns from its own *_handlers.cpp when the client starts; the
// receive loop hands every record here.
//
// A code is one of: unregistered (accepted and ignored), handled (one handler), pending
// (its subsystem is not built yet: the first record is logged, every record dropped) or
// split by its first payload byte into parts that are each handled or pending. A code or
// part registered twice is a start-up error.
//
// A split code is declared with its owner, the subsystem that handles its sub-codes
// until another registers a part of its own: a first byte that no part takes is then
// pending under that owner (logged once per sub-code, dropped), so the sub-codes nobody
// has built need no list. A split code that was never declared ignores such records.
//
// A handler reads its record through the one bounds-checked reader it is given; reading
// past the end, or any error, drops that one record and logs the code, the unread byte
// count and the previous code. The payload itself is never logged. A handler may also
// refuse its record without raising (ByteReader::Refuse, for the bad records a server can
// flood us with: raising costs far more than the handler): the record is dropped with the
// same one line that raising the refusal's text at the reader's position would log.
//
// A recorder, when one is set, sees every record (ignored codes too) before its handler
// runs; record_replay.h writes such a stream to a file and replays it.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

class ClientContext;

using MessageHandler = std::function<void(ClientContext&, PayloadReader&)>;

// What a handler reads before it changes anything: `head` bytes, then, when `unit` is not
// 0, records of `unit` bytes repeated to the end (none at all is well-formed). A record
// too short for the head, or whose first repeated record is cut short, is refused before
// the handler runs: the same one log line as a reader that runs past the end, without
// raising (which costs far more than the handler). Counted from the reader's start, so a
// part of a split code counts its sub-code byte. Records cut short further on still reach
// the handler, which keeps the records before the cut as it always did.
struct RecordShape {
    uint16_t head = 0;
    uint16_t unit = 0;
    bool Refuses(size_t size) const { return size < head || (unit != 0 && size > head && size - head < unit); }
};

class MessageRegistry {
public:
    enum class Kind : uint8_t { Ignored, Handled, Pending, Split };

    // The whole code.
    void Register(uint8_t code, const char* name, MessageHandler handler, RecordShape shape = {});
    void RegisterPending(uint8_t code, const char* name);
    // The part of `code` whose first payload byte lies in first..last. The reader given to
    // the handler starts at that byte (the handler reads it as its sub-code).
    void Register(uint8_t code, uint8_t first, uint8_t last, const char* name, MessageHandler handler,
                  RecordShape shape = {});
    void RegisterPending(uint8_t code, uint8_t first, uint8_t last, const char* name);
    // Declares `code` split by its first payload byte, owned by `owner` (see above). The
    // parts may be registered before or after; declaring a code twice, or declaring a
    // whole code, is a start-up error.
    void DeclareSplit(uint8_t code, const char* owner);

    // Runs the handler of one record; never throws (a failure drops the record). The
    // payload's bytes need only last the call.
    void Dispatch(ClientContext& context, uint8_t code, std::string_view payload);

    using Recorder = std::function<void(uint8_t code, const ByteString& payload)>;
    // Sets (or, with an empty one, removes) the recorder of received records. An error
    // in the recorder is logged and never stops the record's handler.
    void SetRecorder(Recorder recorder) { onRecord_ = std::move(recorder); }
    const Recorder& GetRecorder() const { return onRecord_; }

    Kind KindOf(uint8_t code) const { return codes_[code].kind; }
    // The name of the code's handler (or of the part for `firstByte` of a split code);
    // null when nothing is registered there.
    const char* NameOf(uint8_t code, int firstByte = -1) const;
    // The kind of the part that takes `firstByte`: where no part does, Pending under the
    // owner of a declared split code, else Ignored.
    Kind PartKind(uint8_t code, uint8_t firstByte) const;
    // Whether a part registered for `code` takes `firstByte` (the owner of a declared
    // split code holds the others without a part).
    bool HasPart(uint8_t code, uint8_t firstByte) const { return FindPart(code, firstByte) != nullptr; }

    // The shape declared for a whole code, or for the part of a split code that takes
    // `firstByte` (none where no handler is registered there).
    RecordShape ShapeOf(uint8_t code, int firstByte = -1) const;
    // For tests that check a declared shape against its handler: runs the handler of one
    // record without the shape's check, outside the dispatch (no recorder, no previous
    // code, no log), and lets what the handler raises escape (a refusal escapes as the
    // range error of its text). False when no handler is registered for the record.
    bool RunPastShape(ClientContext& context, uint8_t code, const ByteString& payload);

    uint8_t PreviousCode() const { return previousCode_; }
    // Records dropped, by any failure; and those of them whose handler raised (the rest
    // were refused by their shape or by their handler without raising).
    uint64_t DroppedRecords() const { return dropped_; }
    uint64_t RaisedRecords() const { return raised_; }

private:
    struct Slot {
        Kind kind = Kind::Ignored;
        const char* name = nullptr;
        MessageHandler handler;  // required: a Handled slot always holds one (Register refuses an empty handler)
        RecordShape shape;
        bool logged = false;  // pending: the first record was logged
    };
    struct Part {
        uint8_t first = 0;
        uint8_t last = 0;
        Slot slot;
    };

    void Claim(uint8_t code, Kind kind, const char* name);
    void AddPart(uint8_t code, uint8_t first, uint8_t last, Kind kind, const char* name, MessageHandler handler,
                 RecordShape shape);
    const Part* FindPart(uint8_t code, uint8_t firstByte) const;
    Part* FindPart(uint8_t code, uint8_t firstByte);
    // False when the slot's shape refuses the record (nothing run; the caller logs it).
    bool Run(ClientContext& context, uint8_t code, Slot& slot, PayloadReader& reader);
    void LogDropped(uint8_t code, std::string_view what, size_t unread, size_t size, uint8_t previous);
    void LogRefused(uint8_t code, const ReadRefusal& refusal, size_t unread, size_t size, uint8_t previous);
    // The line of a handler's refusal, made once per code and text: its pattern (the text's
    // marks, then the unread count, the size and the previous code) and its kind.
    struct RefusalLine {
        std::string pattern;
        std::string kind;
        size_t marks = 0;
    };
    const RefusalLine& RefusalLineOf(uint8_t code, const char* what);
    std::map<std::pair<uint8_t, const char*>, RefusalLine> refusalLines_;

    std::array<Slot, 256> codes_{};
    std::array<std::vector<Part>, 256> parts_{};
    // Declared split codes: their owner, and the sub-codes without a part already logged.
    struct Declared {
        const char* owner = nullptr;
        std::bitset<256> logged;
    };
    // Kept off the registry's own footprint: the context that holds it lives on main's stack.
    std::map<uint8_t, Declared> declared_;
    const Declared* FindDeclared(uint8_t code) const;
    uint8_t previousCode_ = 0;
    uint64_t dropped_ = 0;
    uint64_t raised_ = 0;
    Recorder onRecord_;
};

}  // namespace qc
