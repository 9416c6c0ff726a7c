#include "core/data_checksums.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/packers.h"
#include "engine/archive/data_root.h"
#include "engine/util/data_fault.h"
#include "engine/util/keys.h"
#include "platform/files.h"

namespace qc {

const std::array<std::string_view, 17> kChecksumFiles{
    "pic\\EvtMrg2.Mrg", "pic\\NpcMrg2.Mrg", "Dat\\NPc3.Dat",    "Dat\\Item3.Dat",          "Dat\\Cmpnent.Dat",
    "FightDat\\RandomTab.Dat", "rol\\beh.mrg", "rol\\Lim.mrg",  "rol\\Rol.mrg",            "rol\\Sce.mrg",
    "rol\\Tlk.mrg",     "Dat\\NPc4.Dat",    "Dat\\Item4.Dat",   "pic\\EvtMrg3.Mrg",        "pic\\NpcMrg3.Mrg",
    "Dat\\Effect.dat",  "Dat\\PlugIn_MoveMap.dat"};

namespace {

struct Rule {
    uint8_t mask = 0;
    int32_t weight = 0;
    bool subtract = false;
};

// The rules of a mode from "mask:weight:sign,..." (hexadecimal mask, decimal weight).
// A malformed setting is a read error: a wrong checksum must not be sent as a right one.
std::vector<Rule> RulesOf(int mode) {
    static constexpr size_t kCount[3] = {1, 2, 3};
    const std::string name = "checksum_mode" + std::to_string(mode);
    const KeySettings& k = Keys();
    if (!k.Has(name)) throw ReadError("checksum rules missing from the key settings");
    const std::string& text = k.Text(name);
    std::vector<Rule> rules;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t comma = text.find(',', pos);
        const std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        const size_t c1 = part.find(':');
        const size_t c2 = c1 == std::string::npos ? c1 : part.find(':', c1 + 1);
        if (c2 == std::string::npos || c2 + 2 != part.size()) throw ReadError("bad checksum rule");
        char* end = nullptr;
        const std::string maskText = part.substr(0, c1);
        const unsigned long mask = std::strtoul(maskText.c_str(), &end, 16);
        if (maskText.empty() || *end != '\0' || mask > 0xFF) throw ReadError("bad checksum rule");
        const std::string weightText = part.substr(c1 + 1, c2 - c1 - 1);
        const long weight = std::strtol(weightText.c_str(), &end, 10);
        if (weightText.empty() || *end != '\0' || weight < 0 || weight > 255) throw ReadError("bad checksum rule");
        const char sign = part[c2 + 1];
        if (sign != '+' && sign != '-') throw ReadError("bad checksum rule");
        rules.push_back(Rule{static_cast<uint8_t>(mask), static_cast<int32_t>(weight), sign == '-'});
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    if (rules.size() != kCount[mode]) throw ReadError("bad checksum rule count");
    return rules;
}

}  // namespace

uint32_t ChecksumBytes(std::string_view bytes, int mode) {
    if (mode < 0 || mode > 2) return 0;
    const std::vector<Rule> rules = RulesOf(mode);
    // The file is read in blocks of 8,000 bytes and a byte's position counts from 1
    // within its block. The sum is the game's signed 32-bit integer (wrapping).
    constexpr size_t kBlock = 8000;
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const size_t position = i % kBlock + 1;
        const Rule& r = rules[mode == 0 ? 0 : mode == 1 ? (position % 2 == 1 ? 0 : 1) : position % 3];
        const uint32_t amount = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i]) & r.mask) * static_cast<uint32_t>(r.weight);
        sum = r.subtract ? sum - amount : sum + amount;
    }
    const int32_t s = static_cast<int32_t>(sum);
    // The absolute value; the one sum without one (the lowest int32) keeps its bits.
    return s < 0 ? static_cast<uint32_t>(0u - static_cast<uint32_t>(s)) : static_cast<uint32_t>(s);
}

uint32_t ChecksumFile(const std::filesystem::path& file, int mode) {
    const std::optional<std::string> bytes = platform::ReadWholeFile(file);
    if (!bytes) throw ReadError("cannot read " + file.string());
    return ChecksumBytes(*bytes, mode);
}

ByteString ChecksumDataFiles(int mode) {
    ByteString text;
    // Every file is read whatever the mode: one that is missing fails the text in any mode
    // (a mode without rules sums every file to 0).
    for (std::string_view name : kChecksumFiles) {
        const auto path = DataPath(name);
        if (!path) throw ReadError("cannot read " + std::string(name));
        const std::optional<std::string> bytes = platform::ReadWholeFile(*path);
        if (!bytes) throw ReadError("cannot read " + path->string());
        // An empty file sums like any other (to 0), and is named.
        if (bytes->empty()) WarnDataFault(name, "empty");
        text += PackInt32(ChecksumBytes(*bytes, mode));
    }
    return text;
}

}  // namespace qc
