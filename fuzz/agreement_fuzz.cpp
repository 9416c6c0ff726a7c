// The agreement texts ("agrees.dat", "agrees_gat.dat"): any file loads into the window,
// and any input on it (scrolling by keys, arrows, track and thumb, the buttons) keeps
// the scroll position in range and draws inside the surface.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/contract.h"
#include "base/errors.h"
#include "platform/display.h"
#include "platform/surface.h"
#include "platform/vk.h"
#include "support/agreement_writer.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"

namespace {

constexpr size_t kEventBytes = 3;
constexpr size_t kMaxEvents = 12;

qc::platform::InputEvent EventOf(const uint8_t* p) {
    using qc::platform::InputEvent;
    InputEvent e;
    static constexpr uint16_t kKeys[] = {qc::platform::VK_UP,   qc::platform::VK_DOWN,  qc::platform::VK_PRIOR,
                                         qc::platform::VK_NEXT, qc::platform::VK_HOME,  qc::platform::VK_END,
                                         qc::platform::VK_LEFT, qc::platform::VK_RIGHT, qc::platform::VK_TAB};
    // Coordinates cover the window and a margin outside it.
    e.x = p[1] * 4 - 100;
    e.y = p[2] * 3 - 100;
    switch (p[0] % 4) {
        case 0: e.kind = InputEvent::Kind::MouseDown; break;
        case 1: e.kind = InputEvent::Kind::MouseMove; break;
        case 2: e.kind = InputEvent::Kind::MouseUp; break;
        default:
            e.kind = InputEvent::Kind::KeyDown;
            e.key = kKeys[p[1] % (sizeof kKeys / sizeof kKeys[0])];
            e.shift = p[2] & 1;
            break;
    }
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::platform::Surface back(800, 600);
    static qc::Tqo_Chinese font(0);
    if (size < 1) return 0;
    try {
        // The first byte: the locale and the number of events that follow; then the
        // events; the rest is the file.
        qc::SimplifiedLocale() = (data[0] & 1) != 0;
        size_t events = (data[0] >> 1) % (kMaxEvents + 1);
        size_t pos = 1;
        if (events * kEventBytes > size - pos) events = (size - pos) / kEventBytes;
        qc::TForm2 form;
        form.AppendAgreementBytes(std::string_view(reinterpret_cast<const char*>(data) + pos + events * kEventBytes,
                                                   size - pos - events * kEventBytes));
        for (size_t i = 0; i < events; ++i) {
            if (form.ModalResult() != qc::TForm2::mrNone) break;
            form.HandleInput(EventOf(data + pos + i * kEventBytes));
            const auto& m = form.Memo1();
            if (m.TopLine < 0 || m.TopLine > form.MaxTopLine()) __builtin_trap();
            if (m.LeftOffset < 0 || m.LeftOffset > form.MaxLeftOffset()) __builtin_trap();
        }
        form.Paint(back, &font);
    } catch (const qc::GameError&) {
    }
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    const auto a = qc::test::AgreementBytes({"第一条 总则", "", std::string(300, 'A'), "发中"});
    // Three events: key End, press on the vertical bar's track, drag.
    const std::string events = std::string("\x07\x03\x05", 3) + std::string("\x00", 1) +
                               std::string("\x00\xDE\x40", 3) + std::string("\x01\xDE\xC8", 3);
    if (a) {
        seeds.push_back(std::string("\x01") + *a);
        seeds.push_back(events + *a);
    }
    std::string many;
    for (int i = 0; i < 200; ++i) many += "line\r\n";
    seeds.push_back(events + many);
    seeds.push_back(std::string("\x00\r\n\n\r\r\nabc", 10));
}
