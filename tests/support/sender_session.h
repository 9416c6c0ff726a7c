// A stage session for the tests of the windows below the shell: its chat senders and the
// command panel's requests go to the message builder in use (MsgSender) through the
// builders of the message catalogue, as the stage controller's do, so that a window's
// test sees the bytes its line or command sends. It is the current session for its life.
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

private:
    static ByteString Listeners(uint8_t count, const std::vector<int32_t>& ids) {
        ByteString out(1, static_cast<char>(count));
        for (size_t i = 0; i < count && i < ids.size(); ++i) out += PackInt32(static_cast<uint32_t>(ids[i]));
        return out;
    }
    ScopedGlobal<StageSession*> current_{CurrentSession(), this};
};

}  // namespace qc::test
