// Reads arbitrary bytes as a quiz file of one of the seven sets and lets the server's
// payload choose its questions: no record is read past the file, a set-1 run asks at most
// ten different records of the first sixty and never keeps drawing, and answering or
// giving up afterwards is safe. The first byte picks the set, the next two the payload's
// length; the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/sects/mav_guesslight.h"
#include "features/sects/mav_stitchqa.h"
#include "root/composition_root.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace {

constexpr size_t kRecordBytes = 225;

std::string Le16(size_t v) { return std::string{static_cast<char>(v & 255), static_cast<char>((v >> 8) & 255)}; }

// A file of `n` records masked with the set's key over plain "q<i>" texts (the mask of a
// zero byte is the key itself, so a short text leaves the key behind).
std::string QuizFile(int32_t set, uint32_t n) {
    const auto key = static_cast<char>(qc::QuizFileKey(set));
    std::string file{static_cast<char>(n & 255), static_cast<char>((n >> 8) & 255), 0, 0};
    for (uint32_t i = 0; i < n; ++i) {
        std::string record(kRecordBytes, key);
        record[0] = static_cast<char>(2 ^ static_cast<uint8_t>(key));
        record[1] = static_cast<char>('q' ^ static_cast<uint8_t>(key));
        record[2] = static_cast<char>(('0' + i % 10) ^ static_cast<uint8_t>(key));
        file += record;
    }
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static qc::ClientContext context;
    static const bool built = (qc::BuildClient(context), true);
    (void)built;
    qc::ScopedContext scope(context);
    qc::Tqo_MenuHandler handler;
    qc::ScopedGlobal<qc::Tqo_MenuHandler*> handlerScope(qc::MenuHandler(), &handler);
    qc::Tqo_Role role;
    qc::ScopedGlobal<qc::Tqo_Role*> roleScope(qc::OwnRole(), &role);

    const int32_t set = data[0] % qc::TMav_StitchQA::kSets + 1;
    const size_t asked = static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8;
    const size_t n = asked < size - 3 ? asked : size - 3;
    const qc::ByteString payload(reinterpret_cast<const char*>(data + 3), n);
    const qc::ByteString file(reinterpret_cast<const char*>(data + 3 + n), size - 3 - n);

    const std::vector<qc::RiddleRecord> records = qc::ReadRiddleFile(file, qc::QuizFileKey(set));
    if (records.size() > (file.size() < 4 ? 0 : (file.size() - 4) / kRecordBytes)) std::abort();
    {
        qc::TMav_StitchQA window;
        try {
            window.LoadQuizSet(set, payload, records);
        } catch (const qc::GameError&) {
            return 0;  // a field the payload does not hold ends the opening
        }
        if (window.AskedQuestions.size() > 10) std::abort();
        if (set != 1 && window.AskedQuestions.size() > 1) std::abort();
        try {
            window.ChosenAnswer = static_cast<uint8_t>(size % 5);
            window.Answer();
            window.GiveUp();
        } catch (const qc::GameError&) {
        }
    }
    handler.ProcessQueues();
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    // Set 1: ten codes over sixty records, over nine (too few), over none.
    const std::string ten = std::string("\x0a\x00", 2) + "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a";
    seeds.push_back(std::string(1, '\0') + ten + QuizFile(1, 60));
    seeds.push_back(std::string(1, '\0') + ten + QuizFile(1, 9));
    seeds.push_back(std::string(1, '\0') + ten);
    // Sets 3 and 5: a question number and a code; one past the records.
    seeds.push_back(std::string(1, '\2') + Le16(3) + Le16(2) + "\x07" + QuizFile(3, 2));
    seeds.push_back(std::string(1, '\4') + Le16(3) + Le16(3) + "\x09" + QuizFile(5, 2));
    // A count far past the records the file holds, and a cut last record.
    seeds.push_back(std::string(1, '\5') + Le16(3) + Le16(1) + "\x01" + std::string("\xff\xff\xff\x7f", 4) +
                    QuizFile(6, 1).substr(4, kRecordBytes - 7));
}
