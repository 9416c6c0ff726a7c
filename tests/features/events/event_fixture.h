// The fixture of the event and notice groups: a world of its own (world fixture), an own
// character, a message builder over a recording connection, a recording message log and
// the list pop-up; everything restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "engine/tables/timed_effect.h"
#include "features/events/event_values.h"
#include "features/events/item_rules.h"
#include "features/events/server_event.h"
#include "features/growth/growth_handlers.h"
#include "support/sent_capture.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {

// Builds payload bytes and a prepared world for tests that drive the event and growth handlers.
// The byte helpers are joined into server payloads, which Send hands to the dispatcher; what the
// client answers comes back through Sent, and what it tells the player lands in the recording log.
// Constructor and destructor set the shared fight record, event values and rule flags to the same
// known state, so one test's battle or flags do not reach the next. A test is in a battle only
// after it pins a fight record itself.
inline ByteString EvI32(int64_t v) {
    ByteString p;
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
    return p;
}
// Low byte first, and bits above 16 are dropped, so unsigned item ids pass unchanged: 58019
// (0xE2A3) becomes the bytes A3 E2.
inline ByteString EvI16(int64_t v) {
    return ByteString{static_cast<char>(v & 0xFF), static_cast<char>((static_cast<uint64_t>(v) >> 8) & 0xFF)};
}
inline ByteString EvB(int v) { return ByteString(1, static_cast<char>(v)); }

class EventLog final : public MessageLogService {
public:
    void AddNote(const ByteString& t, uint8_t) override { notes.push_back(t); }
    void AddChatLine(const ByteString& t, uint8_t k) override { chats.push_back({t, k}); }
    void AddChatLineFrom(const ByteString& t, uint8_t k, bool, int32_t) override { chats.push_back({t, k}); }
    std::vector<ByteString> notes;
    std::vector<std::pair<ByteString, uint8_t>> chats;
};

class EventTest : public WorldTest {
protected:
    EventTest() {
        RegisterEventHandlers(context.Messages());
        RegisterGrowthHandlers(context.Messages());
        context.messageLog.Set(&log);
        OwnRole() = &role;
        PinnedFightRecord() = nullptr;
        ResetEventRoleValues();
        RuleFlags() = TRuleFlags{};
    }
    // The pinned record may point at the member `fight`, which dies right after this body, and no
    // scope object restores it, so it has to be cleared here.
    ~EventTest() override {
        PinnedFightRecord() = nullptr;
        ResetEventRoleValues();
        RuleFlags() = TRuleFlags{};
    }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }
    std::vector<ByteString> Sent() const { return capture.Normal(); }
    uint64_t Dropped() { return context.Messages().DroppedRecords(); }
    // Overwrites whatever the place held; art 0 with level 0 empties it again.
    void Learn(int place, uint16_t art, uint16_t level) {
        role.MartialArts[static_cast<size_t>(place)].ArtId = art;
        role.MartialArts[static_cast<size_t>(place)].Level = level;
    }

    EventLog log;
    // The online time the server reports is `online`.
    struct Online : OnlineTimeLinks {
        int32_t value = 0;
        int32_t OnlineTime() override { return value; }
    } onlineLinks;
    int32_t& online = onlineLinks.value;
    ScopedLinks<OnlineTimeLinks> onlineScope{OnlineTimeSlot(), onlineLinks};
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), nullptr};
    ScopedGlobal<TMav_Form*> formScope{Mav_Form(), nullptr};
    SentCapture capture;
    Tqo_Role role;
    TFightRecord fight;
};

}  // namespace qc::test
