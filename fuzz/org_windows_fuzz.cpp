// The organisation windows' readers: the first byte chooses the officer view's entries
// (after its three figures), the rules text, the invitation (inviter, "@#@", record) or
// the online-member records; each window is opened on the rest, painted and freed.
#include <cstdint>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/byte_io.h"
#include "ui/menu_handler.h"
#include "windows/qo_orgforms.h"

// Feeds raw payload bytes to one of four window openers, chosen by the first byte modulo 4, and
// paints the window only when its opener returns true. A local menu handler sits in the global
// slot during the run. Nothing here catches exceptions, so one that escapes a reader ends the
// process as a finding.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded zero bytes. The literals are split because a hex escape
    // swallows any hex digits after it: "\x02Bo" would become the byte 0x2B and "o".
    seeds.push_back("\x00\x01\x00\x02\0\0\0\0\0\0\0\x03\x00\x03"s + "Ann\x02\x01h\x02"s + "Bo\x04\x00"s);
    seeds.push_back("\x01\x03\x04keep\x0c\x02r2\x10\x01x"s);
    seeds.push_back("\x02"s + "Ann@#@\x04"s + "Clan"s + std::string(40, '\x05'));
    seeds.push_back("\x03\x02"s + "Me\x01\x00\x03"s + "Ann\x03\x04"s + "Hero\x09"s);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    if (size < 1) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    qc::Tqo_MenuHandler handler;
    qc::Tqo_MenuHandler* const saved = qc::MenuHandler();
    qc::MenuHandler() = &handler;
    const auto ignore = [](bool, const qc::ByteString&) {};
    switch (data[0] % 4) {
        case 0: {
            qc::ByteReader r(rest, qc::ByteReader::Mode::Lenient);
            // The three figures are read in separate statements because argument evaluation order
            // is unspecified, and Rest() must come after them.
            const uint16_t a = r.UInt16();
            const int64_t b = r.Int64();
            const uint16_t c = r.UInt16();
            if (qc::OpenOrgRankView(a, b, c, r.Rest(), ignore)) qc::ViewOrgRankForm()->Paint();
            break;
        }
        case 1:
            if (qc::OpenOrgRules(rest, ignore)) {
                qc::OrgRuleForm()->Paint();
                (void)qc::OrgRuleForm()->RulesText();
            }
            break;
        case 2:
            if (qc::OpenOrgInvitation(rest, ignore)) qc::AskJoinOrgForm()->Paint();
            break;
        default:
            if (qc::OpenOrgMembersOnline(rest)) qc::OrgManOnLine()->Paint();
            break;
    }
    // The windows go while the handler is still installed, and the global is restored before the
    // local handler dies.
    qc::FreeOrgWindows();
    handler.ProcessQueues();
    qc::MenuHandler() = saved;
    return 0;
}
