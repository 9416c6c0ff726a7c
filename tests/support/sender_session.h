// A stage session for the tests of the units below the shell: its chat senders, the
// command panel's requests, the position report, the jump to another map group and the
// monthly-fee answer go to the message builder in use (MsgSender) through the builders of
// the message catalogue, as the stage controller's do, so that a unit's test sees the
// bytes it sends. It is the current session for its life.
// The stage controller's own operations are tested with the controller itself.
#pragma once

#include <cstdint>
#include <vector>

#include "base/globals.h"
#include "base/packers.h"
#include "core/stage_session.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_161_199.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"

namespace qc::test {

class SenderSession final : public StageSession {
public:
    void SayOnChannel(uint8_t channel, const ByteString& links, const ByteString& text) override {
        if (MsgSender() != nullptr) SendChannelChat(*MsgSender(), channel, links, text);
    }
    void Whisper(int32_t playerId, const ByteString& links, const ByteString& text) override {
        if (MsgSender() != nullptr) SendWhisper(*MsgSender(), playerId, links, text);
    }
    void SayToCustomerService(const ByteString& text) override {
        if (MsgSender() != nullptr) SendChatGuestSay(*MsgSender(), text);
    }
    void SayNearby(uint8_t count, const std::vector<int32_t>& ids, const ByteString& links,
                   const ByteString& text) override {
        if (MsgSender() == nullptr) return;
        SendNearbyChat(*MsgSender(), Listeners(count, ids) + links, text);
    }
    void SendCharacterIdList(uint8_t count, const std::vector<int32_t>& ids) override {
        if (MsgSender() != nullptr) SendStageOptions(*MsgSender(), Listeners(count, ids));
    }
    void ChangeNickname(const ByteString& text) override {
        if (MsgSender() != nullptr) SendNicknameChange(*MsgSender(), text);
    }
    // The position report goes out only while `ReportsPosition` is set: every stop of the
    // own avatar's walk reports its place too, which most tests leave out of what they read.
    void SendOwnPosition(int32_t x, int32_t y, uint8_t direction) override {
        if (ReportsPosition && MsgSender() != nullptr) SendScenePosition(*MsgSender(), x, y, direction);
    }
    void Sd_ChangeScene(int32_t map, int32_t x, int32_t y, uint8_t action) override {
        if (MsgSender() != nullptr) SendSceneJumpRequest(*MsgSender(), map, x, y, action);
    }
    void OnMonthFeeAnswer(bool ok) override {
        if (ok && MsgSender() != nullptr) SendStageRequest127(*MsgSender(), 2);
    }

    bool ReportsPosition = false;

private:
    static ByteString Listeners(uint8_t count, const std::vector<int32_t>& ids) {
        ByteString out(1, static_cast<char>(count));
        for (size_t i = 0; i < count && i < ids.size(); ++i) out += PackInt32(static_cast<uint32_t>(ids[i]));
        return out;
    }
    ScopedGlobal<StageSession*> current_{CurrentSession(), this};
};

}  // namespace qc::test
