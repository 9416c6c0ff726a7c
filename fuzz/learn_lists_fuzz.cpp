// Arbitrary bytes as a learning-rule record checked against an own character (first byte
// 0), as a friend-list file read, written and read again (1: the second reading must give
// the first), or as an old text block list (2).
#include <cstdint>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "kungfu/learn_rules.h"
#include "kungfu/vy_kfmanager.h"
#include "windows/mav_stoplisten.h"
#include "world/qo_role.h"

// Strips the first byte as a selector and hands the rest to one of three independent checks, which
// share no state between runs. The friend list is checked by a round trip, the other two by limits
// on what they return. A GameError from any of them is an accepted refusal.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    // One selector byte, 86 record bytes and 8 bytes for the character, just enough to pass the
    // size check of case 0.
    std::string rule(1 + 86 + 8, '\0');
    // Index 0 is the selector, so these are record bytes 1 and 2: 1203 is 0x04B3, stored as B3
    // then 04.
    rule[2] = static_cast<char>(1203 & 0xFF);
    rule[3] = static_cast<char>(1203 >> 8);
    rule[7] = 2;
    seeds.push_back(rule);
    seeds.push_back('\x01' + qc::FriendListBytes({{"Ann", "5", "__"}, {"Bo", "301", "“"}}));
    seeds.push_back(std::string("\x02") + "301*Bo\r\n\r\nnostar\n7*");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
            case 0: {
                // The reads below go up to rest[93] without further checks, so 94 bytes are the
                // minimum.
                if (rest.size() < 86 + 8) return 0;
                qc::TVy_KFManager kf;
                qc::KFLearnRecord record;
                for (std::size_t i = 0; i < 86; ++i) record.Bytes[i] = static_cast<uint8_t>(rest[i]);
                kf.LearnRules.push_back(record);
                qc::Tqo_Role role;
                role.Gender = static_cast<uint8_t>(rest[86]);
                role.Attr37 = static_cast<uint8_t>(rest[87]);
                // Each char goes through uint8_t first, since a signed char from 0x80 up would
                // spread its sign over the high byte. FF FF gives -1.
                role.Attr69 = static_cast<int16_t>(static_cast<uint8_t>(rest[88]) | static_cast<uint8_t>(rest[89]) << 8);
                role.Attr56 = static_cast<uint8_t>(rest[90]);
                role.Skills[0].Level = static_cast<uint8_t>(rest[91]);
                // The art id falls between 1000 and 1255, so a byte of 203 gives the character the
                // seed's own art, 1203.
                role.MartialArts[0] = {0, static_cast<uint8_t>(rest[92]), 0, static_cast<uint16_t>(static_cast<uint8_t>(rest[93]) + 1000)};
                // Taking the art from the record itself asks about the rule just added, not about
                // an art the manager does not hold.
                const int32_t art = qc::DecodeLearnRule(record).ArtId;
                const qc::ByteString note =
                    qc::CheckLearnRules(kf, role, art, [&](int32_t) { return std::string(rest.size() % 90, '\xB0'); });
                if (note.size() > 200) __builtin_trap();
                break;
            }
            case 1: {
                const std::vector<qc::StopListLine> first = qc::ReadFriendRecords(rest);
                // Compares two readings, not bytes, so an input the reader tidies up may be
                // written back differently.
                if (qc::ReadFriendRecords(qc::FriendListBytes(first)) != first) __builtin_trap();
                break;
            }
            default:
                for (const qc::StopListLine& l : qc::ReadOldBlockText(rest))
                    if (l.Id.empty()) __builtin_trap();
                break;
        }
    } catch (const qc::GameError&) {
        return 0;
    }
    return 0;
}
