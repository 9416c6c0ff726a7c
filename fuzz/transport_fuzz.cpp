// The readers of the carts, headquarters, sects and lobby: the first byte chooses the
// three cart files (split in three), a stream of cart messages (185), the siege times and
// bookings (181/9, 181/11), the sect status block (191/7) or lobby messages (184/32..42);
// messages are length-prefixed records of the rest. A first byte of 0xF8 or more sends the
// whole rest, through the client's own wiring, as the server message its low two bits
// choose: the organisation news (173), the wedding's (174: slot lists, prizes, invitation
// cards), the headquarters' bids and item giving (180) or the ranking board (181); the
// windows they open are drawn after.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_records.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/sects/mav_casino.h"
#include "features/sects/mav_myfactionform.h"
#include "features/transport/mav_cartmanager.h"
#include "features/transport/mav_hqboards.h"
#include "features/transport/mav_itemform.h"
#include "features/transport/mav_orgfightday.h"
#include "features/transport/mav_orgsnews.h"
#include "features/transport/mav_wedding.h"
#include "features/transport/mav_wedgift.h"
#include "support/cart_file_writer.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace {

constexpr uint8_t kNewsCodes[] = {173, 174, 180, 181};

// The client's wiring with the globals these windows read; every window is closed after.
struct NewsFuzzRig {
    qc::test::TestClient client;
    qc::test::NoteRecorder log;
    qc::Tqo_MenuHandler handler;
    qc::ScopedGlobal<qc::Tqo_MenuHandler*> handlerGlobal{qc::MenuHandler(), &handler};
    qc::test::SentCapture capture;
    qc::ScopedGlobal<qc::Tqo_Commute*> commGlobal{qc::Commute(), &capture.comm};
    qc::Tqo_Role role;
    qc::ScopedGlobal<qc::Tqo_Role*> roleGlobal{qc::OwnRole(), &role};

    NewsFuzzRig() { client.Context().messageLog.Set(&log); }
    ~NewsFuzzRig() {
        if (qc::BookWeddingWindow()) qc::BookWeddingWindow()->CloseWindow();
        if (qc::AskMarryWindow()) qc::AskMarryWindow()->CloseWindow();
        if (qc::SendInvitationWindow()) qc::SendInvitationWindow()->CloseWindow();
        if (qc::InvitResultWindow()) qc::InvitResultWindow()->CloseWindow();
        if (qc::ReadInvitWindow()) qc::ReadInvitWindow()->CloseWindow();
        if (qc::OrgsNewsWindow()) qc::OrgsNewsWindow()->CloseWindow();
        qc::CloseAndFreeLater(qc::WedGiftWindow());
        if (qc::OrgCompetePriceWindow()) qc::OrgCompetePriceWindow()->CloseForm();
        qc::CloseAndFreeLater(qc::IntegrationRankWindow());
        if (qc::ItemFormWindow()) qc::ItemFormWindow()->CloseForm();
        handler.ProcessQueues();
    }
};

}  // namespace

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    using namespace qc::test;
    const std::string sta = BuildCartStations({{1, 10, 20}}), root = BuildCartRoutes({{{{1, 0, 5}}, {}}}),
                      path = BuildCartPaths({{1, 1, {{1, 2}, {3, 4}}}});
    seeds.push_back(std::string{'\0', static_cast<char>(sta.size()), static_cast<char>(root.size() & 0xFF)} + sta + root + path);
    seeds.push_back(std::string("\x01\x0a\x01\x65\x00\x01\x01\x2a\x00\x00\x00\x03\x04\x03\x65\x00\x01", 17));
    seeds.push_back(std::string("\x02\x12\x09\x00", 4) + std::string(16, '\x40'));
    seeds.push_back(std::string("\x04", 1) + std::string(105, '\x01'));
    seeds.push_back(std::string("\x05\x0d\x20\x01\x00\x00\x00\x01\x61\x05\x00\x00\x00\x00\x00", 15));
    // The news (173/10, 703 bytes); a booking list with one 37-byte slot record (174/1);
    // the prizes of mode 2 (174/9); an invitation card (174/10, 36 bytes); a bid list
    // (180/1) and the item giving amounts (180/4); the ranking (181/34).
    seeds.push_back(std::string("\xf8\x0a", 2) + std::string(703, '\x01'));
    std::string slot = std::string("\x01", 1) + std::string(4, '\0') + std::string("\x03" "Ann", 4) + std::string(13, '\0') +
                       std::string("\xf5\x01\0\0\0", 5) + std::string(10, '\0');
    seeds.push_back(std::string("\xf9\x01\x20\x7c\x00\x00", 6) + slot);
    seeds.push_back(std::string("\xf9\x09\xf5\x01\x00\x00\x01", 7));
    seeds.push_back(std::string("\xf9\x0a", 2) + std::string(36, '\x02'));
    seeds.push_back(std::string("\xfa\x01\x01\x00\x02\x03" "Ann\x03" "1000", 14));
    seeds.push_back(std::string("\xfa\x04\x01\x05\x00", 5));
    seeds.push_back(std::string("\xfb\x22\x02\x00\x01\x00\x00\x00\x64\x00\x00\x00", 12));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    if (size < 1) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] >= 0xF8) {
        NewsFuzzRig rig;
        rig.client.Context().Messages().Dispatch(rig.client.Context(), kNewsCodes[data[0] & 3], rest);
        rig.handler.DrawAll();
        return 0;
    }
    try {
        switch (data[0] % 6) {
            case 0: {
                const size_t a = rest.empty() ? 0 : static_cast<uint8_t>(rest[0]) * 4;
                const std::string body = rest.empty() ? rest : rest.substr(1);
                const size_t b = std::min(body.size(), a);
                const size_t c = std::min(body.size(), b + (rest.size() > 1 ? static_cast<uint8_t>(rest[1]) * 8 : 0));
                qc::TMav_CartManager m(body.substr(0, b), body.substr(b, c - b), body.substr(c));
                (void)m;
                break;
            }
            case 1: {
                qc::TMav_CartManager m(qc::test::BuildCartStations({{1, 10, 20}, {10, 30, 40}}),
                                       qc::test::BuildCartRoutes({{{{1, 0, 5}, {10, 9, 12}}, {{1000, 3, 5, 6}}}}),
                                       qc::test::BuildCartPaths({{1, 1, {{1, 2}, {3, 4}}}}));
                struct FixedClock : qc::CartClockLinks {
                    int32_t MinuteOfDay() override { return 100; }
                } clock;
                qc::ScopedLinks<qc::CartClockLinks> clockScope(qc::CartClockSlot(), clock);
                for (const std::string& rec : qc::fuzz::LengthPrefixedRecords(rest)) {
                    qc::PayloadReader r(rec);
                    try {
                        m.HandleMessage(r);
                    } catch (const qc::GameError&) {
                    }
                    m.RunCarts();
                }
                break;
            }
            case 2: {
                qc::ByteString text = rest;
                (void)qc::FormatShortDate(static_cast<int32_t>(text.size() > 1 ? (uint8_t(text[0]) | uint8_t(text[1]) << 8) : 0));
                double v = 0;
                if (text.size() >= 8) std::memcpy(&v, text.data(), 8);
                (void)qc::FormatSiegeDateTime(v);
                break;
            }
            case 3:
            case 4: {
                qc::SectStatusBlock s;
                if (qc::ReadSectStatus(rest, s)) (void)qc::MergeVotesReachHalf(s.mergeVotes, s.members);
                break;
            }
            default: {
                for (const std::string& rec : qc::fuzz::LengthPrefixedRecords(rest)) {
                    qc::PayloadReader r(rec);
                    try {
                        qc::HandleTableGameMessage(r);
                    } catch (const qc::GameError&) {
                    }
                }
                if (qc::Casino()) qc::Casino()->Dispose();
                break;
            }
        }
    } catch (const qc::GameError&) {
    }
    return 0;
}
