/*
 * Keeps one slot per message code and, for split codes, a list of byte ranges, and runs the slot
 * that a record selects. Registration goes through Claim, which raises when the code is already
 * taken in another way. Dispatch shows the record to the recorder, picks the slot or part and
 * calls Run, which checks the shape before the handler. A failure comes back as an exception, as a
 * refusal left in the reader or as false from Run; each of these raises the dropped count and is
 * reported to the error log.
 */
#include "net/msg_registry.h"

#include <array>
#include <exception>
#include <string>
#include <utility>

#include "base/diag.h"
#include "base/diag_values.h"
#include "base/errors.h"

namespace qc {
namespace {

std::string CodeText(uint8_t code) { return "server message " + std::to_string(code); }

constexpr std::string_view kTooShort = "record too short for its handler";

// The line of a record refused by its shape, per code: its kind (the code and the
// failure), then the pattern of the values that follow. Made once; a flood of refused
// records then costs the repeat check, not the formatting.
struct RefusedLine {
    std::string pattern;
    size_t kindSize = 0;
};

const RefusedLine& RefusedLineOf(uint8_t code) {
    // Built for all 256 codes on the first call and kept for the whole run, so the returned
    // reference stays valid.
    static const std::array<RefusedLine, 256> lines = [] {
        std::array<RefusedLine, 256> t;
        for (int c = 0; c < 256; ++c) {
            RefusedLine& l = t[static_cast<size_t>(c)];
            l.pattern = CodeText(static_cast<uint8_t>(c)) + " dropped: " + std::string(kTooShort);
            // Taken before the values are appended, so the first kindSize characters of the
            // pattern are its kind and need no second string.
            l.kindSize = l.pattern.size();
            l.pattern += "; # of # bytes unread; previous code #";
        }
        return t;
    }();
    return lines[code];
}

}  // namespace

void MessageRegistry::Claim(uint8_t code, Kind kind, const char* name) {
    Slot& s = codes_[code];
    // A taken code may be claimed again only as split over split, which is how several parts share
    // one code. A whole code and a part exclude each other in either order.
    if (s.kind != Kind::Ignored && !(kind == Kind::Split && s.kind == Kind::Split)) {
        throw GameError(CodeText(code) + " registered twice (" + (s.name ? s.name : "?") + ", " +
                        (name ? name : "?") + ")");
    }
    s.kind = kind;
    // A split slot keeps no name, since each part carries its own; a later conflict on that code
    // therefore prints "?" for the first name.
    if (kind != Kind::Split) s.name = name;
}

void MessageRegistry::Register(uint8_t code, const char* name, MessageHandler handler, RecordShape shape) {
    if (!handler) throw GameError(CodeText(code) + ": empty handler for " + name);
    // Claim raises before the handler and shape are stored, so a conflict leaves the earlier
    // registration intact.
    Claim(code, Kind::Handled, name);
    codes_[code].handler = std::move(handler);
    codes_[code].shape = shape;
}

void MessageRegistry::RegisterPending(uint8_t code, const char* name) { Claim(code, Kind::Pending, name); }

void MessageRegistry::AddPart(uint8_t code, uint8_t first, uint8_t last, Kind kind, const char* name,
                              MessageHandler handler, RecordShape shape) {
    if (first > last) throw GameError(CodeText(code) + ": empty part range for " + name);
    Claim(code, Kind::Split, name);
    for (const Part& p : parts_[code]) {
        // Both ends belong to a range, so 1..3 and 3..5 clash on 3, while 1..3 and 4..5 do not.
        if (!(last < p.first || first > p.last)) {
            throw GameError(CodeText(code) + " part " + std::to_string(first) + ".." + std::to_string(last) +
                            " registered twice (" + p.slot.name + ", " + name + ")");
        }
    }
    Part p;
    p.first = first;
    p.last = last;
    p.slot.kind = kind;
    p.slot.name = name;
    p.slot.handler = std::move(handler);
    p.slot.shape = shape;
    // Growing the vector may move its parts, so a pointer from FindPart holds only until another
    // part is added to the same code.
    parts_[code].push_back(std::move(p));
}

void MessageRegistry::Register(uint8_t code, uint8_t first, uint8_t last, const char* name, MessageHandler handler,
                               RecordShape shape) {
    if (!handler) throw GameError(CodeText(code) + ": empty handler for " + name);
    AddPart(code, first, last, Kind::Handled, name, std::move(handler), shape);
}

void MessageRegistry::RegisterPending(uint8_t code, uint8_t first, uint8_t last, const char* name) {
    AddPart(code, first, last, Kind::Pending, name, {}, {});
}

void MessageRegistry::DeclareSplit(uint8_t code, const char* owner) {
    // Checked here because Claim accepts split over split and would let a second declaration pass.
    if (const Declared* d = FindDeclared(code)) {
        throw GameError(CodeText(code) + " declared split twice (" + d->owner + ", " + owner + ")");
    }
    Claim(code, Kind::Split, owner);
    declared_[code].owner = owner;
}

const MessageRegistry::Declared* MessageRegistry::FindDeclared(uint8_t code) const {
    const auto it = declared_.find(code);
    return it == declared_.end() ? nullptr : &it->second;
}

const MessageRegistry::Part* MessageRegistry::FindPart(uint8_t code, uint8_t firstByte) const {
    for (const Part& p : parts_[code]) {
        if (firstByte >= p.first && firstByte <= p.last) return &p;
    }
    return nullptr;
}

MessageRegistry::Part* MessageRegistry::FindPart(uint8_t code, uint8_t firstByte) {
    // The cast is valid because this overload runs only on a registry that is not const.
    return const_cast<Part*>(static_cast<const MessageRegistry*>(this)->FindPart(code, firstByte));
}

const char* MessageRegistry::NameOf(uint8_t code, int firstByte) const {
    const Slot& s = codes_[code];
    if (s.kind != Kind::Split) return s.name;
    // The default -1 ends here, so a split code asked for without a first byte has no name.
    if (firstByte < 0 || firstByte > 255) return nullptr;
    const Part* p = FindPart(code, static_cast<uint8_t>(firstByte));
    if (p) return p->slot.name;
    const Declared* d = FindDeclared(code);
    return d ? d->owner : nullptr;
}

MessageRegistry::Kind MessageRegistry::PartKind(uint8_t code, uint8_t firstByte) const {
    const Part* p = FindPart(code, firstByte);
    if (p) return p->slot.kind;
    return FindDeclared(code) ? Kind::Pending : Kind::Ignored;
}

RecordShape MessageRegistry::ShapeOf(uint8_t code, int firstByte) const {
    const Slot& s = codes_[code];
    if (s.kind == Kind::Handled) return s.shape;
    if (s.kind != Kind::Split || firstByte < 0 || firstByte > 255) return {};
    const Part* p = FindPart(code, static_cast<uint8_t>(firstByte));
    // A pending part answers the empty shape, which refuses nothing.
    return p && p->slot.kind == Kind::Handled ? p->slot.shape : RecordShape{};
}

bool MessageRegistry::RunPastShape(ClientContext& context, uint8_t code, const ByteString& payload) {
    Slot* s = &codes_[code];
    if (s->kind == Kind::Split) {
        // An empty payload has no byte to choose a part with, so the function answers false for
        // it.
        Part* p = payload.empty() ? nullptr : FindPart(code, static_cast<uint8_t>(payload[0]));
        s = p ? &p->slot : nullptr;
    }
    if (s == nullptr || s->kind != Kind::Handled) return false;
    PayloadReader reader(payload);
    s->handler(context, reader);
    // A refusal escapes as the range error it stands for.
    if (reader.Refused()) throw RangeError(reader.Refusal().Text());
    return true;
}

bool MessageRegistry::Run(ClientContext& context, uint8_t code, Slot& slot, PayloadReader& reader) {
    if (slot.kind == Kind::Handled) {
        // With head 4 and unit 8, sizes 4, 12 and 13 pass; size 3 lacks the head, and size 9
        // leaves 5 bytes of a record of 8.
        if (slot.shape.Refuses(reader.Remaining())) return false;
        slot.handler(context, reader);
    } else if (slot.kind == Kind::Pending && !slot.logged) {
        slot.logged = true;
        LogInfo(CodeText(code) + " (" + slot.name + ") dropped: its handler is not built yet");
    }
    // True also covers pending and ignored slots, so the caller does not count their records as
    // dropped.
    return true;
}

void MessageRegistry::LogDropped(uint8_t code, std::string_view what, size_t unread, size_t size, uint8_t previous) {
    // Lines of one code and one failure count as one kind (the failure's values aside), so
    // a flood of bad records is rate-limited.
    ++dropped_;
    const std::string head = CodeText(code) + " dropped: ";
    LogError(head + std::string(what) + "; " + std::to_string(unread) + " of " + std::to_string(size) +
                 " bytes unread; previous code " + std::to_string(previous),
             head + LogKindText(what));
}

const MessageRegistry::RefusalLine& MessageRegistry::RefusalLineOf(uint8_t code, const char* what) {
    // The key compares the text's address, not its characters, so the text must stay in place
    // unchanged while the registry lives. Equal texts at two addresses get an entry each.
    auto it = refusalLines_.find({code, what});
    if (it != refusalLines_.end()) return it->second;
    RefusalLine l;
    const std::string head = CodeText(code) + " dropped: ";
    // Counted in the refusal's text alone, before the three marks of the common ending are added,
    // so that it can be compared with refusal.count.
    for (const char* c = what; *c != '\0'; ++c) l.marks += *c == '#';
    // The kind that LogDropped gives the line of the same failure (whose values are digits).
    l.kind = head + LogKindText(what);
    l.pattern = head + what + "; # of # bytes unread; previous code #";
    // A map does not move its entries when it grows, so references returned earlier stay valid.
    return refusalLines_.emplace(std::make_pair(code, what), std::move(l)).first->second;
}

void MessageRegistry::LogRefused(uint8_t code, const ReadRefusal& refusal, size_t unread, size_t size,
                                 uint8_t previous) {
    const RefusalLine& line = RefusalLineOf(code, refusal.what);
    if (line.marks != refusal.count) {
        // A text whose marks and values differ in number is written as it reads.
        LogDropped(code, refusal.Text(), unread, size, previous);
        return;
    }
    ++dropped_;
    const uint64_t* v = refusal.values.data();
    // Values are listed in the order of the marks, the refusal's own first: a count of 2 fills
    // five marks.
    switch (refusal.count) {
        case 0: LogErrorValues(line.kind, line.pattern, {unread, size, previous}); break;
        case 1: LogErrorValues(line.kind, line.pattern, {v[0], unread, size, previous}); break;
        case 2: LogErrorValues(line.kind, line.pattern, {v[0], v[1], unread, size, previous}); break;
        default: LogErrorValues(line.kind, line.pattern, {v[0], v[1], v[2], unread, size, previous}); break;
    }
}

void MessageRegistry::Dispatch(ClientContext& context, uint8_t code, std::string_view payload) {
    // The recorder has its own try block, so its failure neither drops the record nor counts as
    // one.
    if (onRecord_) {
        try {
            onRecord_(code, ByteString(payload));
        } catch (const std::exception& e) {
            LogError(CodeText(code) + ": not recorded: " + e.what());
        }
    }
    PayloadReader reader(payload);
    // Saved before it is overwritten, so the log names the code before this one, while a handler
    // that asks PreviousCode() already gets its own.
    const uint8_t previous = previousCode_;
    previousCode_ = code;
    bool ran = true;
    try {
        Slot& s = codes_[code];
        if (s.kind == Kind::Split) {
            // Caught below like an error from a handler, so it counts as raised too.
            if (payload.empty()) throw RangeError("message without its sub-code");
            const auto firstByte = static_cast<uint8_t>(payload[0]);
            if (Part* p = FindPart(code, firstByte)) {
                ran = Run(context, code, p->slot, reader);
            } else if (const auto d = declared_.find(code); d != declared_.end() && !d->second.logged[firstByte]) {
                d->second.logged[firstByte] = true;
                LogInfo(CodeText(code) + "/" + std::to_string(firstByte) + " (" + d->second.owner +
                        ") dropped: its handler is not built yet");
            }
        } else {
            ran = Run(context, code, s, reader);
        }
    } catch (const std::exception& e) {
        // One bad record is dropped; the tick goes on with the next one.
        ++raised_;
        LogDropped(code, e.what(), reader.Remaining(), payload.size(), previous);
        return;
    }
    if (reader.Refused()) LogRefused(code, reader.Refusal(), reader.Remaining(), payload.size(), previous);
    if (!ran) {
        // The same line as LogDropped's for this failure, made only when it is written.
        ++dropped_;
        const RefusedLine& line = RefusedLineOf(code);
        // The handler never ran, so the whole payload is unread: a 3-byte record reads "3 of 3
        // bytes unread".
        LogErrorValues(std::string_view(line.pattern).substr(0, line.kindSize), line.pattern,
                       {payload.size(), payload.size(), previous});
    }
}

}  // namespace qc
