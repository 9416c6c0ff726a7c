// The mail the server sends: the state behind the read and list windows (parallel lists of
// sender, read flag, subject and body) and the values the mail button keeps about them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

class TRud_Mail {
public:
    static constexpr size_t kSubjectBytes = 30;

    std::vector<ByteString> Senders;
    std::vector<uint8_t> ReadFlags;
    std::vector<ByteString> Subjects;
    std::vector<ByteString> Bodies;

    int32_t Count() const { return static_cast<int32_t>(Senders.size()); }
    void Clear();
    // One mail with its body: sender (length byte and bytes), the length of the rest,
    // the fixed-width subject, the body. A rest shorter than the subject is a broken
    // entry: range error, the entries before it stay.
    void ReadContentEntry(PayloadReader& r);
    // One line of the mail list: sender, read flag (0 unread), subject; a line cut short
    // keeps what arrived and still counts.
    void ReadListEntry(PayloadReader& r);
};

// Which mail window is the current one, as the mail button keeps it.
enum class MailWindow : uint8_t { None = 0, List = 1, Read = 2, Compose = 3 };

// The two mail states (one for the read window, one for the list window), the current
// mail window and whether every known mail has been read.
struct MailBox {
    TRud_Mail ReadState;
    TRud_Mail ListState;
    MailWindow Current = MailWindow::None;
    bool AllRead = true;
    // The command panel's customer-service mail: the ordinary compose window's send goes
    // to the customer service centre while it is set.
    bool ServiceMailFlag = false;
    // The recipients the online-friends picker built, each followed by a comma.
    ByteString PickedRecipients;
};

}  // namespace qc
