// The per-role copy of the last ten mails the player sent ("prlfile\qv<id>_mail.lst"
// beside the program): the send appends to it, the compose window's archive button reads
// it. Each record is a 30-byte padded title and the body with one blank, masked.
//
// Layout: LE16 count (0..10), then per record a length byte and 255 bytes of title, a
// length byte and 255 bytes of masked body. A file whose count is above 10 or that is
// shorter than its records is not ours: the reader ignores it and the next send starts
// the file anew.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytestring.h"

namespace qc {

struct ArchivedMails {
    std::vector<ByteString> Titles;
    std::vector<ByteString> Bodies;  // unmasked
};

constexpr size_t kArchivedMailsKept = 10;
constexpr size_t kArchivedMailRecordBytes = 512;

// The position-dependent byte mask of the stored bodies (its own inverse; the length is
// kept). Its bytes are the installation's setting "mail_archive_mask_hex".
ByteString ApplyArchivedMailMask(std::string_view text);

// "prlfile\qv" + the role id with `digits` digits at least + "_mail.lst".
std::string MailArchiveName(int32_t roleId, int digits);

// The records of a file's bytes; nullopt when the bytes are not an archive.
std::optional<ArchivedMails> ParseMailArchive(std::string_view bytes);
// The file's bytes for these records (bodies unmasked here; each field cut to 255 bytes).
ByteString BuildMailArchive(const ArchivedMails& mails);

// Reads the role's archive; nullopt when there is none (or it is not an archive).
std::optional<ArchivedMails> ReadMailArchive(int32_t roleId);
// Appends one mail, dropping the oldest beyond ten, and removes the file of the older
// 11-digit name. False (after logging a warning) when the file cannot be written.
bool AppendToMailArchive(int32_t roleId, const ByteString& title, const ByteString& body);

}  // namespace qc
