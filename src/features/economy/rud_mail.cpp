#include "features/economy/rud_mail.h"

#include <algorithm>

#include "base/errors.h"

namespace qc {

void TRud_Mail::Clear() {
    Senders.clear();
    ReadFlags.clear();
    Subjects.clear();
    Bodies.clear();
}

void TRud_Mail::ReadContentEntry(PayloadReader& r) {
    ByteString sender = r.ShortString();
    const uint8_t rest = r.Byte();
    if (rest < kSubjectBytes) throw RangeError("mail entry shorter than its subject");
    // A record cut after its length byte keeps what arrived: a shorter title or body.
    const auto upTo = [&r](size_t n) { return r.Bytes(std::min(n, r.Remaining())); };
    ByteString subject = upTo(kSubjectBytes);
    ByteString body = upTo(rest - kSubjectBytes);
    Senders.push_back(std::move(sender));
    ReadFlags.push_back(1);
    Subjects.push_back(std::move(subject));
    Bodies.push_back(std::move(body));
}

void TRud_Mail::ReadListEntry(PayloadReader& r) {
    // A header cut short still counts: it keeps what arrived of its fields, and a read flag
    // that did not arrive counts as read.
    const auto upTo = [&r](size_t n) { return r.Bytes(std::min(n, r.Remaining())); };
    ByteString sender = upTo(r.Byte());
    const uint8_t read = r.AtEnd() ? 1 : r.Byte();
    ByteString subject = upTo(kSubjectBytes);
    Senders.push_back(std::move(sender));
    ReadFlags.push_back(read);
    Subjects.push_back(std::move(subject));
    Bodies.emplace_back();
}

}  // namespace qc
