// Fuzz target: the sent-mail archive reader; what it accepts must write back to the same
// records.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "features/economy/mail_archive.h"

// Parses the input as an archive, then builds and parses it again, aborting if the records differ.
// A refused input is a normal end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    const auto mails = qc::ParseMailArchive(in);
    if (!mails) return 0;
    // Titles and bodies are parallel lists, paired by position, so their lengths must agree before
    // the archive is rebuilt.
    if (mails->Titles.size() > qc::kArchivedMailsKept || mails->Titles.size() != mails->Bodies.size()) std::abort();
    const auto again = qc::ParseMailArchive(qc::BuildMailArchive(*mails));
    // The comparison covers the records and not the bytes, so a rebuilt archive may differ from
    // the input in form.
    if (!again || again->Titles != mails->Titles || again->Bodies != mails->Bodies) std::abort();
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    qc::ArchivedMails one;
    // Five letters and 25 spaces make a 30-byte title, whose trailing spaces must survive the
    // round trip if the reader keeps them.
    one.Titles.push_back("title" + std::string(25, ' '));
    one.Bodies.push_back("a body ");
    seeds.push_back(qc::BuildMailArchive(one));
    seeds.push_back(qc::BuildMailArchive(qc::ArchivedMails{}));
    seeds.push_back(std::string("\x0b\x00", 2) + std::string(512, 'x'));
    seeds.push_back(std::string("\x02\x00", 2) + std::string(700, '\xff'));
}
