#include "net/qo_msgsender.h"

#include <cstdio>
#include <fstream>

#include "base/random.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "net/net_world.h"
#include "base/errors.h"
#include "engine/util/keys.h"
#include "base/net_message.h"
#include "base/packers.h"
#include "engine/util/text_utils.h"
#include "net/qo_comm.h"
#include "net/wire.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "base/game_tick.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct NetQoMsgsenderInstances {
    Tqo_MsgSender* MsgSender = nullptr;
    ByteString FileVersionText;
    ByteString CommandLineAccount;
};

Tqo_MsgSender*& MsgSender() { return Instance<NetQoMsgsenderInstances>().MsgSender; }
ByteString& FileVersionText() { return Instance<NetQoMsgsenderInstances>().FileVersionText; }
ByteString& CommandLineAccount() { return Instance<NetQoMsgsenderInstances>().CommandLineAccount; }

namespace {

// The nine game-master characters whose jail commands are logged (installation setting).
bool IsGmCharacter(int64_t id) {
    const KeySettings& k = Keys();
    if (!k.Has("gm_character_ids")) return false;
    const std::string& list = k.Text("gm_character_ids");
    size_t pos = 0;
    int count = 0;
    while (pos <= list.size() && count < 9) {
        size_t comma = list.find(',', pos);
        std::string part = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        int32_t v = 0;
        if (TryStrToInt(part, v) && v == id) return true;
        ++count;
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return false;
}

ByteString DateTimeText(const platform::LocalDateTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

}  // namespace

Tqo_MsgSender::Tqo_MsgSender(Tqo_Commute* commute)
    : JumpMark(ElapsedMs()), commute_(commute) {}

Tqo_Commute& Tqo_MsgSender::Link() const {
    Tqo_Commute* c = commute_ ? commute_ : Commute();
    if (!c) throw PlainError("no connection");
    return *c;
}

int32_t Tqo_MsgSender::Random(int32_t n) {
    const int32_t r = qc::Random().Next(n);
    CheckRange(r, 0, n - 1);
    return r;
}

int32_t Tqo_MsgSender::NextSequence() {
    if (Link().RestartFlag) {
        SequenceValue = 1;
        return 1;
    }
    SequenceValue = CheckedAdd<int32_t>(SequenceValue, 1 + Random(5));
    return SequenceValue;
}

void Tqo_MsgSender::ResetLastPosition() {
    LastDestX = -1;
    LastDestY = -1;
}

void Tqo_MsgSender::ResetForRelogin() {
    SequenceValue = 0;
    LastAvatarX = 0;
    LastAvatarY = 0;
}

uint8_t Tqo_MsgSender::CheckByteFor(int64_t selector, int32_t offset) const {
    int32_t sum = CheckedAdd<int32_t>(Narrow<int32_t>(selector), offset);
    // No seed yet (divisor 0): no check byte can be chosen.
    if (Session().checkDivisor <= 0) return 0;
    int32_t r = sum % Session().checkDivisor;
    if (r < 0 || r > 11) return 0;
    return SessionCheckByte(r);
}

ByteString Tqo_MsgSender::PackWord(uint16_t value) { return PackInt16(value); }
ByteString Tqo_MsgSender::PackInt(uint32_t value) { return PackInt32(value); }

void Tqo_MsgSender::Queue(const ByteString& message) { Link().QueueMessage(message); }

void Tqo_MsgSender::SendLogin(std::string_view account, std::string_view password) {
    TNetCommon_Write w;
    w.WriteChar(1);
    w.WriteChar(0);
    w.WriteString(RemoveSpacesLower(NormalizeAccountName(ByteString(account), CommandLineAccount())));
    w.WriteString(RemoveSpacesLower(ByteString(password)));
    w.WriteString(RemoveSpacesLower(FileVersionText()));
    Queue(w.GetBuffer());
}

void Tqo_MsgSender::SendWithCode(uint8_t code, std::string_view payload) {
    ByteString m;
    m.reserve(payload.size() + 1);
    m.push_back(static_cast<char>(code));
    m.append(payload);
    Queue(m);
}

void Tqo_MsgSender::SendClientCheckReport(int32_t clientBuildValue) {
    const KeySettings& k = Keys();
    if (!k.Has("client_check_first") || !k.Has("client_check_second")) {
        throw ReadError("client check values missing from the key settings");
    }
    ByteString m(1, static_cast<char>(24));
    m += PackInt32(static_cast<uint32_t>(k.Int("client_check_first")));
    m.push_back(static_cast<char>(SessionCheckByte1()));
    m += PackInt32(static_cast<uint32_t>(k.Int("client_check_second")));
    m += PackInt32(static_cast<uint32_t>(clientBuildValue));
    Queue(m);
}

void Tqo_MsgSender::ReadServerList() {
    auto path = DataPath("SERVER.INI");
    std::optional<std::string> text;
    if (path) text = platform::ReadWholeFile(*path);
    if (!text) throw ReadError("cannot read SERVER.INI");
    int32_t count = 0;
    ForEachTextLine(*text, [&](std::string_view line) {
        if (count >= kMaxServerLines) throw RangeError();
        if (static_cast<size_t>(count) < ServerLines.size()) {
            ServerLines[count] = ByteString(line);
        } else {
            ServerLines.emplace_back(line);
        }
        ++count;
    });
    ServerLineCount = count;
}

void Tqo_MsgSender::SendGmJail(int32_t playerId, int32_t command, int32_t days) {
    if (playerId < 0) throw RangeError();
    CheckRange(command, 0, 255);
    CheckRange(days, 0, 255);
    NetWorldView().RecordGmFunction(playerId, command, days);
    ByteString m;
    m.push_back(static_cast<char>(115));
    m += PackInt32(static_cast<uint32_t>(playerId));
    m.push_back(static_cast<char>(command));
    m.push_back(static_cast<char>(days));
    Queue(m);

    const int64_t own = NetWorldView().OwnCharacterId();
    if (own < 0 || !IsGmCharacter(own)) return;
    auto logPath = DataPath("UVO_GM_Prison.txt");
    if (!logPath) throw ReadError("cannot open UVO_GM_Prison.txt");
    // The log is created (empty) and opened for appending before the server list is
    // read, so a missing list leaves an empty log behind.
    std::ofstream out(*logPath, std::ios::binary | std::ios::app);
    if (!out) throw ReadError("cannot open UVO_GM_Prison.txt");
    ReadServerList();
    std::string address = Link().PeerAddress();
    ByteString serverName;
    if (!address.empty()) {
        for (int32_t i = 0; i < ServerLineCount; ++i) {
            size_t at = ServerLines[i].find(address);
            if (at == std::string::npos) continue;
            serverName = at >= 1 ? ServerLines[i].substr(0, at - 1) : ByteString();
            break;
        }
    }
    ByteString line = serverName + "   ID:" + IntToStr(playerId) + "    被关时间:" +
                      DateTimeText(platform::CurrentClock().LocalNow()) + "    天数: " + IntToStr(days) + "天\r\n";
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    if (!out) throw ReadError("cannot write UVO_GM_Prison.txt");
}

}  // namespace qc
