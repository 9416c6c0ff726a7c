// Fuzz target: the sect windows the server's sect messages open. The first byte picks the
// message (founding 191/1, rules 191/6, status 191/7, features 191/20, notes 191/27, the
// children in care 191/67 and their visits 191/84, the child's equipment 191/71, 72 and its
// skills 191/73), the rest is the payload; a first byte of 0xF0 or more makes the rest the
// rank-rights file "dat\Simulate.dat", whose pages are read, laid out and their examples split; it runs through the registry with every subsystem's handlers and the
// own character heading its sect, then the opened window is confirmed and closed, so that
// what it would send is built from the payload too. No crash, no hang, and a failing
// handler drops only its record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/sects/family_windows.h"
#include "features/sects/mav_factionrule.h"
#include "features/sects/mav_myfactionfeature.h"
#include "features/sects/mav_myfactionform.h"
#include "features/sects/mav_myfactionmember.h"
#include "features/sects/mav_myfactionrecord.h"
#include "features/sects/mav_simulate.h"
#include "features/sects/mav_viewchild.h"
#include "root/composition_root.h"
#include "windows/mav_form.h"
#include "world/sect_gang_tables.h"

namespace {

constexpr uint8_t kSubCodes[] = {1, 6, 7, 20, 27, 67, 84, 71, 72, 73};

struct HeadValues final : qc::SectOwnValuesLinks {
    qc::SectOwnValues OwnValues() override {
        qc::SectOwnValues v;
        v.id = 4321;
        v.sect = 300;
        return v;
    }
};

}  // namespace

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string(1, '\0') + std::string("\xE1\x10\x00\x00\x2C\x01\x09Lotus", 12));
    seeds.push_back(std::string(1, '\1') + std::string(1570, '\x05'));
    std::string status(242, '\0');
    status[240] = 2;
    status += "\x03" "Ann" + std::string(13, '\0') + "\x02" "Ti" + std::string(6, '\0') + "\x01";
    seeds.push_back(std::string(1, '\2') + status);
    seeds.push_back(std::string(1, '\3') + std::string(21, '\x07'));
    seeds.push_back(std::string(1, '\4') + std::string(1755, '\x10'));
    // Two children in care (63-byte records) and one visit (uint16 id, two doubles).
    std::string care = "\x02";
    for (char id : {'\x07', '\x08'}) care += std::string(1, id) + std::string(1, '\0') + std::string(61, '\x05');
    seeds.push_back(std::string(1, '\5') + care);
    seeds.push_back(std::string(1, '\6') + "\x01\x07" + std::string(17, '\0'));
    // Two rank-rights pages: the second has an example with its marks.
    std::string file = std::string("\x02\x00\x00\x00", 4) + std::string(1799, '\0') + std::string(1799, '\0');
    file[4 + 1] = 4;
    file.replace(4 + 2, 4, "Rank");
    file[4 + 1799 + 1543] = 7;
    file.replace(4 + 1799 + 1544, 7, "a@b@c@d");
    seeds.push_back(std::string(1, '\xF0') + file);
    seeds.push_back(std::string(1, '\7') + "\xE1\x10\xC9\x01\x3B\x9A\x01\x00\x00\x01\x03");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] >= 0xF0) {
        const qc::ByteString file(reinterpret_cast<const char*>(data + 1), size - 1);
        qc::TMav_Simulate browser(1);
        browser.Pages = qc::ReadSimulatePages(file);
        qc::TMav_SimulatePop example;
        for (size_t page = 0; page < browser.Pages.size(); ++page) {
            browser.Page = static_cast<int16_t>(page);
            browser.LayoutPage();
            example.ParseExample(browser.Pages[page].Example);
        }
        return 0;
    }
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static qc::ClientContext context;
    static const bool built = (qc::RegisterAllHandlers(context), qc::InstallFamilyWindows(context), true);
    (void)built;
    qc::ScopedContext scope(context);
    static HeadValues head;
    qc::ScopedLinks<qc::SectOwnValuesLinks> own(qc::SectOwnValuesSlot(), head);
    qc::Tqo_FactionManager sects;
    sects.FindOrAdd(300)->HeadId = 4321;
    qc::ScopedGlobal<qc::Tqo_FactionManager*> sectsGlobal(qc::FactionManager(), &sects);
    // The visit listing's kind (1 or 2) comes from the list purpose of the shared form.
    qc::TMav_Form form;
    form.PurposeValue = 1 + data[0] / 16 % 2;
    qc::ScopedGlobal<qc::TMav_Form*> formGlobal(qc::Mav_Form(), &form);
    const uint8_t sub = kSubCodes[data[0] % std::size(kSubCodes)];
    const qc::ByteString payload = qc::ByteString(1, static_cast<char>(sub)) +
                                   qc::ByteString(reinterpret_cast<const char*>(data + 1), size - 1);
    qc::MessageRegistry& messages = context.Messages();
    const uint64_t before = messages.DroppedRecords();
    messages.Dispatch(context, 191, payload);
    if (messages.DroppedRecords() - before > 1) std::abort();
    if (auto* w = qc::MyFactionMember()) w->SaveDuties();
    if (auto* w = qc::MyFactionFeature()) {
        w->Raise(1 + data[0] % 10);
        w->Confirm();
    }
    if (auto* w = qc::FactionRuleWindow()) {
        w->ShowRulesPage();
        w->Confirm();
        w->ShowPunishPage();
        w->Confirm();
        w->Close();
    }
    if (auto* w = qc::MyFactionRecord()) {
        w->Select(data[0] % 15);
        w->OnDeleteAnswer(true);
        w->Close();
    }
    if (auto* w = qc::ViewChildWindow()) w->CloseWindow();
    return 0;
}
