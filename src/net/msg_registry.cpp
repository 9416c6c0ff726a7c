#include "net/msg_registry.h"

#include <exception>
#include <string>

#include "base/diag.h"
#include "base/errors.h"

namespace qc {
namespace {

std::string CodeText(uint8_t code) { return "server message " + std::to_string(code); }

}  // namespace

void MessageRegistry::Claim(uint8_t code, Kind kind, const char* name) {
    Slot& s = codes_[code];
    if (s.kind != Kind::Ignored && !(kind == Kind::Split && s.kind == Kind::Split)) {
        throw GameError(CodeText(code) + " registered twice (" + (s.name ? s.name : "?") + ", " +
                        (name ? name : "?") + ")");
    }
    s.kind = kind;
    if (kind != Kind::Split) s.name = name;
}

void MessageRegistry::Register(uint8_t code, const char* name, MessageHandler handler) {
    if (!handler) throw GameError(CodeText(code) + ": empty handler for " + name);
    Claim(code, Kind::Handled, name);
    codes_[code].handler = std::move(handler);
}

void MessageRegistry::RegisterPending(uint8_t code, const char* name) { Claim(code, Kind::Pending, name); }

void MessageRegistry::AddPart(uint8_t code, uint8_t first, uint8_t last, Kind kind, const char* name,
                              MessageHandler handler) {
    if (first > last) throw GameError(CodeText(code) + ": empty part range for " + name);
    Claim(code, Kind::Split, name);
    for (const Part& p : parts_[code]) {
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
    parts_[code].push_back(std::move(p));
}

void MessageRegistry::Register(uint8_t code, uint8_t first, uint8_t last, const char* name, MessageHandler handler) {
    if (!handler) throw GameError(CodeText(code) + ": empty handler for " + name);
    AddPart(code, first, last, Kind::Handled, name, std::move(handler));
}

void MessageRegistry::RegisterPending(uint8_t code, uint8_t first, uint8_t last, const char* name) {
    AddPart(code, first, last, Kind::Pending, name, {});
}

void MessageRegistry::DeclareSplit(uint8_t code, const char* owner) {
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
    return const_cast<Part*>(static_cast<const MessageRegistry*>(this)->FindPart(code, firstByte));
}

const char* MessageRegistry::NameOf(uint8_t code, int firstByte) const {
    const Slot& s = codes_[code];
    if (s.kind != Kind::Split) return s.name;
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

void MessageRegistry::Run(ClientContext& context, uint8_t code, Slot& slot, PayloadReader& reader) {
    if (slot.kind == Kind::Handled) {
        slot.handler(context, reader);
    } else if (slot.kind == Kind::Pending && !slot.logged) {
        slot.logged = true;
        LogInfo(CodeText(code) + " (" + slot.name + ") dropped: its handler is not built yet");
    }
}

void MessageRegistry::Dispatch(ClientContext& context, uint8_t code, const ByteString& payload) {
    if (onRecord_) {
        try {
            onRecord_(code, payload);
        } catch (const std::exception& e) {
            LogError(CodeText(code) + ": not recorded: " + e.what());
        }
    }
    PayloadReader reader(payload);
    const uint8_t previous = previousCode_;
    previousCode_ = code;
    try {
        Slot& s = codes_[code];
        if (s.kind == Kind::Split) {
            if (payload.empty()) throw RangeError("message without its sub-code");
            const auto firstByte = static_cast<uint8_t>(payload[0]);
            if (Part* p = FindPart(code, firstByte)) {
                Run(context, code, p->slot, reader);
            } else if (const auto d = declared_.find(code); d != declared_.end() && !d->second.logged[firstByte]) {
                d->second.logged[firstByte] = true;
                LogInfo(CodeText(code) + "/" + std::to_string(firstByte) + " (" + d->second.owner +
                        ") dropped: its handler is not built yet");
            }
        } else {
            Run(context, code, s, reader);
        }
    } catch (const std::exception& e) {
        // One bad record is dropped; the tick goes on with the next one. Lines of one code
        // and one failure count as one kind (the failure's values aside), so a flood of bad
        // records is rate-limited.
        ++dropped_;
        const std::string kind = CodeText(code) + " dropped: " + LogKindText(e.what());
        LogError(CodeText(code) + " dropped: " + e.what() + "; " + std::to_string(reader.Remaining()) + " of " + std::to_string(payload.size()) +
                     " bytes unread; previous code " + std::to_string(previous),
                 kind);
    }
}

}  // namespace qc
