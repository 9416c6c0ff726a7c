// Fuzz target: the server's fills of the growth windows, through the client's own wiring.
// The first byte picks what the rest feeds: the art table (50/23) into an open point
// window of any kind, the ghost pet's values and names (183/50, 183/51), the rebirth
// window's openings and results (176, twice, so a second opening refills the first), the
// game master's lists (156, 154/4, 140/5), or any mix of them as length-prefixed records.
// Every window is drawn after. No crash, no hang, no write out of bounds.
#include <cstdint>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/growth/b_devilform.h"
#include "features/growth/uvo_drillwugon.h"
#include "features/growth/vy_gmlists.h"
#include "features/growth/vy_transmigration.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/qo_textinputform.h"
#include "world/own_points.h"
#include "world/qo_role.h"

namespace {

constexpr uint8_t kGrowthFillCodes[] = {50, 183, 176, 156, 154, 140};

struct GrowthFuzzRig {
    qc::test::TestClient client;
    qc::Tqo_MenuHandler handler;
    qc::ScopedGlobal<qc::Tqo_MenuHandler*> handlerGlobal{qc::MenuHandler(), &handler};
    qc::test::SentCapture capture;
    qc::ScopedGlobal<qc::Tqo_Commute*> commGlobal{qc::Commute(), &capture.comm};
    qc::test::NoteRecorder log;
    qc::Tqo_Role role;
    qc::ScopedGlobal<qc::Tqo_Role*> roleGlobal{qc::OwnRole(), &role};
    qc::Tqo_Cursor cursor;
    qc::ScopedGlobal<qc::Tqo_Cursor*> cursorGlobal{qc::GameCursor(), &cursor};
    qc::Tqo_TextInputForm prompt;
    qc::ScopedGlobal<qc::Tqo_TextInputForm*> promptGlobal{qc::TextInputForm(), &prompt};
    qc::ScopedGlobal<qc::TOwnPoints> points{qc::OwnPoints(), qc::TOwnPoints{}};

    GrowthFuzzRig() { client.Context().messageLog.Set(&log); }
    ~GrowthFuzzRig() {
        if (qc::DrillWugonWindow() != nullptr) qc::CloseAndFreeLater(qc::DrillWugonWindow());
        if (qc::GmLockForm() != nullptr) qc::CloseAndFreeLater(qc::GmLockForm());
        if (qc::GmAttributeForm() != nullptr) qc::CloseAndFreeLater(qc::GmAttributeForm());
        if (qc::GmPickerForm() != nullptr) qc::CloseAndFreeLater(qc::GmPickerForm());
        qc::TB_DevilForm::Close();
        handler.ProcessQueues();
    }
    void Send(uint8_t code, const qc::ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    }
};

}  // namespace

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    // Kind 0's art table (the sub-code is added): caps (62, 196, 100000) and (5, 16, 195),
    // and a cut third.
    seeds.push_back(std::string("\x00\x00", 2) + std::string("\x3e\x00\xc4\x00\xa0\x86\x01\x00", 8) +
                    std::string("\x05\x00\x10\x00\xc3\x00\x00\x00\x3f\x00", 10));
    // The ghost pet: growth 606, hunger 24, HP 0, a name of 11 bytes.
    seeds.push_back(std::string("\x01", 1) + std::string("\x32\x01\x5e\x02\x00\x00", 6));
    seeds.push_back(std::string("\x01", 1) + std::string("\x32\x02\x18\x00\x00\x00", 6));
    seeds.push_back(std::string("\x01", 1) + std::string("\x33" "abcdefghijk", 12));
    // Rebirth: mode 7 with seven values, then the result that keeps it open.
    seeds.push_back(std::string("\x02", 1) + std::string("\x0d\x59\x5a\x10\x0f\x19\x1a\x64", 8));
    seeds.push_back(std::string("\x02", 1) + std::string("\x02\x04", 2));
    // The lock list of two rows; the attribute list's lines.
    seeds.push_back(std::string("\x03", 1) + std::string("\x2a\x00\x00\x00\x06\x1e\x00\x07\x00\x00\x00\x01\x05\x00", 14));
    seeds.push_back(std::string("\x04", 1) + std::string("\x04\x01\x00\x00\x00", 5) + std::string(40, 'a'));
    // A mix: the art table, then the rebirth opening.
    seeds.push_back(std::string("\x05", 1) + std::string("\x09\x00\x17\x01\x00\x01\x00\x64\x00\x00\x00", 11) +
                    std::string("\x08\x02\x05\x0e\x10\x0f\x11\x12\x0d\x13", 10));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    GrowthFuzzRig rig;
    const qc::ByteString rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 6) {
    case 0:
        qc::OpenDrillWugon(static_cast<uint8_t>(rest[0] % 11));
        rig.Send(50, qc::ByteString(1, '\x17') + rest.substr(1));
        break;
    case 1:
        rig.Send(183, rest);
        break;
    case 2:
        rig.Send(176, rest);
        rig.Send(176, rest);
        break;
    case 3:
        rig.Send(156, rest);
        break;
    case 4:
        rig.Send(154, rest);
        rig.Send(140, qc::ByteString(1, '\x05') + rest.substr(1));
        break;
    default:
        // Records: a length byte, a code index, the payload.
        for (size_t at = 0; at + 1 < rest.size();) {
            const size_t length = static_cast<uint8_t>(rest[at]);
            const uint8_t code = kGrowthFillCodes[static_cast<uint8_t>(rest[at + 1]) % std::size(kGrowthFillCodes)];
            const qc::ByteString payload = rest.substr(at + 2, length);
            if (code == 50) qc::OpenDrillWugon(static_cast<uint8_t>(length % 11));
            rig.Send(code, payload);
            at += 2 + payload.size();
        }
        break;
    }
    rig.handler.DrawAll();
    return 0;
}
