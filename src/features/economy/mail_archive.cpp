/*
 * Turns a role's sent mails into a file of fixed-size records and back. Adding a mail rewrites the
 * whole file: the stored records are read, the new one goes to the end, surplus ones leave from
 * the front, and the result is built and written again. Bodies pass through the mask once in each
 * direction, so they are plain in memory and masked on disk; titles are stored as they are.
 */
#include "features/economy/mail_archive.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "engine/archive/data_root.h"
#include "engine/util/keys.h"
#include "platform/files.h"

namespace qc {
namespace {

constexpr size_t kArchiveFieldBytes = 255;

// Writes the length byte and then a full 255 bytes, zeros filling the tail. The fixed width gives
// each record 2 * (1 + 255) = 512 bytes.
void PutField(ByteWriter& w, const ByteString& text) {
    const size_t n = std::min(text.size(), kArchiveFieldBytes);
    w.Byte(static_cast<uint8_t>(n));
    w.Bytes(std::string_view(text).substr(0, n));
    w.Bytes(ByteString(kArchiveFieldBytes - n, '\0'));
}

ByteString TakeField(ByteReader& r) {
    const uint8_t n = r.Byte();
    ByteString field = r.Bytes(kArchiveFieldBytes);
    // A length byte is at most 255, so this only shortens. All 255 bytes were read first, which
    // leaves the reader at the next field.
    field.resize(n);
    return field;
}

}  // namespace

ByteString ApplyArchivedMailMask(std::string_view text) {
    const std::string mask = Keys().Bytes("mail_archive_mask_hex");
    // An empty mask would make the modulo below divide by zero.
    if (mask.empty()) throw PlainError("keys.ini: mail_archive_mask_hex must hold at least one byte");
    ByteString out(text);
    // The position picks the mask byte and is folded in, so equal runs do not show.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) ^ static_cast<uint8_t>(mask[i % mask.size()]) ^
                                   static_cast<uint8_t>(i * 7));
    return out;
}

std::string MailArchiveName(int32_t roleId, int digits) {
    char buf[64];
    // The precision pads with zeros: role 42 with 10 digits gives "prlfile\qv0000000042_mail.lst".
    std::snprintf(buf, sizeof buf, "prlfile\\qv%.*d_mail.lst", digits, static_cast<int>(roleId));
    return buf;
}

std::optional<ArchivedMails> ParseMailArchive(std::string_view bytes) {
    if (bytes.size() < 2) return std::nullopt;
    ByteReader r(bytes);
    const uint16_t count = r.UInt16();
    // The size is checked before any field is read: 3 records need 2 + 3 * 512 = 1538 bytes. Bytes
    // beyond that are ignored.
    if (count > kArchivedMailsKept || bytes.size() < 2 + kArchivedMailRecordBytes * count) return std::nullopt;
    ArchivedMails mails;
    for (uint16_t i = 0; i < count; ++i) {
        mails.Titles.push_back(TakeField(r));
        mails.Bodies.push_back(ApplyArchivedMailMask(TakeField(r)));
    }
    return mails;
}

ByteString BuildMailArchive(const ArchivedMails& mails) {
    ByteWriter w;
    // A title without a body, or the reverse, is left out, so the count matches the records
    // written.
    const size_t count = std::min(mails.Titles.size(), mails.Bodies.size());
    w.UInt16(static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        PutField(w, mails.Titles[i]);
        PutField(w, ApplyArchivedMailMask(mails.Bodies[i].substr(0, kArchiveFieldBytes)));
    }
    return w.Take();
}

std::optional<ArchivedMails> ReadMailArchive(int32_t roleId) {
    const std::string name = MailArchiveName(roleId, 10);
    const auto path = DataPath(name);
    if (!path || !platform::FileExists(*path)) return std::nullopt;
    const auto bytes = platform::ReadWholeFile(*path);
    if (!bytes) {
        LogWarning("mail archive: cannot read " + name);
        return std::nullopt;
    }
    auto mails = ParseMailArchive(*bytes);
    if (!mails) LogWarning("mail archive: " + name + " is not an archive; ignored");
    return mails;
}

bool AppendToMailArchive(int32_t roleId, const ByteString& title, const ByteString& body) {
    if (const auto old = DataPath(MailArchiveName(roleId, 11)); old && platform::FileExists(*old))
        platform::RemoveFile(*old);
    ArchivedMails mails = ReadMailArchive(roleId).value_or(ArchivedMails{});
    mails.Titles.push_back(title);
    mails.Bodies.push_back(body + " ");
    // The front holds the oldest mail. Both lists lose the same index, which keeps titles and
    // bodies paired.
    while (mails.Titles.size() > kArchivedMailsKept) {
        mails.Titles.erase(mails.Titles.begin());
        mails.Bodies.erase(mails.Bodies.begin());
    }
    const std::string name = MailArchiveName(roleId, 10);
    const auto path = DataPath(name);
    bool ok = path.has_value();
    if (ok) {
        platform::CreateDirs(path->parent_path());
        ok = platform::WriteFileReplacing(*path, BuildMailArchive(mails));
    }
    if (ok) {
        // The player's own letters: readable by the player alone.
        std::error_code ec;
        std::filesystem::permissions(*path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace, ec);
        ok = !ec;
    }
    if (!ok) LogWarning("mail archive: cannot write " + name);
    return ok;
}

}  // namespace qc
