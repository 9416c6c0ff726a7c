#include "net/qo_comm.h"

#include "base/single_state.h"
#include "net/net_world.h"

#include <algorithm>
#include <exception>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "engine/tables/effect_table.h"
#include "net/wire.h"
#include "platform/clock.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct NetQoCommInstances {
    Tqo_Commute* Commute = nullptr;
};

Tqo_Commute*& Commute() { return Instance<NetQoCommInstances>().Commute; }

namespace {

// The engine's tables send through the one connection. Installed when this unit is part
// of the program, which it is whenever Commute can be set.
bool QueueOnCommute(const ByteString& message) {
    if (Commute() == nullptr) return false;
    Commute()->QueueMessage(message);
    return true;
}
[[maybe_unused]] const bool kQueueInstalled = (QueueServerMessage = &QueueOnCommute, true);

constexpr size_t kUndecodableLimit = 10000;
// Read bytes still waiting to be unframed past which the socket is not read (one read
// takes at most 256 KB). Room for two maximal frames; more would only hold tiny records
// of a flood that the ticks must work through before anything the server sends after it.
constexpr size_t kRawBacklogBytes = 128 * 1024;

inline uint8_t Octet(char c) { return static_cast<uint8_t>(c); }

inline bool HasShortMarker(std::string_view b) {
    return b.size() >= 2 && Octet(b[0]) == kShortMarker0 && Octet(b[1]) == kShortMarker1;
}
inline bool HasLongMarker(std::string_view b) {
    return b.size() >= 2 && Octet(b[0]) == kLongMarker0 && Octet(b[1]) == kLongMarker1;
}

}  // namespace

Tqo_Commute::Tqo_Commute(SocketFactory factory) {
    if (!factory) factory = [] { return platform::MakePosixClientSocket(); };
    socketA_ = factory();
    socketB_ = factory();
    InstallOwnHandlers(*socketA_);
    InstallOwnHandlers(*socketB_);
}

Tqo_Commute::~Tqo_Commute() {
    // Freeing deactivates both sockets first; no handler runs any more.
    for (auto* s : {socketA_.get(), socketB_.get()}) {
        if (!s) continue;
        s->OnConnect = nullptr;
        s->OnDisconnect = nullptr;
        s->OnRead = nullptr;
        s->OnError = nullptr;
        s->Close();
    }
}

void Tqo_Commute::InstallOwnHandlers(platform::ClientSocket& s) {
    int which = (&s == socketB_.get()) ? 1 : 0;
    s.OnConnect = [this, which] {
        // A new connection starts with an empty send buffer: frames pumped for an
        // earlier connection (or before this one came up) never go out on it.
        SendBuffer.clear();
        sendWaiting_ = false;
        if (installed_[which].OnConnect) {
            installed_[which].OnConnect();
        } else {
            ConnectedFlag = 1;
        }
    };
    s.OnDisconnect = [this, which] {
        if (installed_[which].OnDisconnect) {
            installed_[which].OnDisconnect();
        } else {
            ConnectedFlag = 0;
        }
    };
    // The read event reads the socket that raised it.
    // A long backlog of records not yet dispatched leaves the bytes in the socket until
    // the tick has caught up: the client's memory stays bounded whatever the server sends.
    s.OnRead = [this, &s] {
        if (ReceiveBacklogFull() || RawBuffer.size() >= kRawBacklogBytes) return;
        // Read straight into the raw buffer, which keeps its room from read to read.
        s.ReceiveInto(RawBuffer);
        ProcessRawBuffer();
    };
    s.OnError = [this, which](platform::SocketErrorKind kind, int& code) {
        if (installed_[which].OnError) {
            installed_[which].OnError(kind, code);
        } else {
            code = 0;  // suppressed: no dialog, no exception
            ++SocketErrorCount;
        }
    };
}

platform::ClientSocket& Tqo_Commute::SelectedSocket() { return RestartFlag ? *socketB_ : *socketA_; }

bool Tqo_Commute::GameSocketActive(int which) const {
    CheckIndex(which, 2);
    return (which == 0 ? socketA_ : socketB_)->IsActive();
}

void Tqo_Commute::CloseGameSocket(int which) {
    CheckIndex(which, 2);
    (which == 0 ? socketA_ : socketB_)->Close();
}

void Tqo_Commute::Connect(std::string_view address, uint16_t port) {
    // A new TCP stream: nothing of an earlier one may be taken for its frames, and the
    // socket error count starts again.
    RawBuffer.clear();
    PendingBuffer.clear();
    SendBuffer.clear();
    SocketErrorCount = 0;
    SendStalled = false;
    sendWaiting_ = false;
    platform::ClientSocket& s = SelectedSocket();
    s.SetAddress(address, port);
    s.Open();
}

void Tqo_Commute::Disconnect() {
    if (ConnectedFlag) FlushBeforeClose();
    SelectedSocket().Close();
}

int32_t Tqo_Commute::QueueMessage(const ByteString& message) {
    if (message.empty()) throw RangeError();
    if (queuedBytes_ + SendBuffer.size() + message.size() > kSendBacklogBytes) {
        // The server has not taken what waits for it: the message goes nowhere, and the
        // link is given up rather than held in memory without end.
        MarkSendStalled(std::to_string(queuedBytes_ + SendBuffer.size()) + " bytes wait to be sent");
        return Narrow<int32_t>(message.size());
    }
    queuedBytes_ += message.size();
    uint8_t code = Octet(message[0]);
    if (code >= 2 && code <= 4) {
        PriorityQueue.push_back(message);
    } else {
        NormalQueue.push_back(message);
    }
    return Narrow<int32_t>(message.size());
}

uint32_t Tqo_Commute::Tick() const { return platform::TickMs32(); }

uint32_t Tqo_Commute::DelayOf(const ByteString& message) const {
    if (message.empty()) return NormalDelay;
    uint8_t code = Octet(message[0]);
    switch (code) {
        case 7: case 26: case 36: case 46: case 47: case 114: return 0;
        case 21:
            if (message.size() >= 2 && Octet(message[1]) == 55) return 0;
            break;
        default: break;
    }
    return code > 200 ? HighCodeDelay : NormalDelay;
}

void Tqo_Commute::SendOne(std::deque<ByteString>& queue) {
    ByteString m = std::move(queue.front());
    queue.pop_front();
    queuedBytes_ -= std::min(queuedBytes_, m.size());
    FrameMessage(m);
    ScrambleMessage(m);
    SendBuffer += m;
}

void Tqo_Commute::SendAllQueued() {
    while (!PriorityQueue.empty()) SendOne(PriorityQueue);
    while (!NormalQueue.empty()) SendOne(NormalQueue);
}

void Tqo_Commute::ClearSendQueues() {
    NormalQueue.clear();
    PriorityQueue.clear();
    queuedBytes_ = 0;
}

void Tqo_Commute::MarkSendStalled(const std::string& why) {
    if (SendStalled) return;
    SendStalled = true;
    LogWarning("the server stopped reading: " + why);
}

void Tqo_Commute::NoteSendProgress(int taken) {
    if (taken > 0) BytesSent += static_cast<uint64_t>(taken);
    if (SendBuffer.empty() || taken > 0) {
        sendWaiting_ = !SendBuffer.empty();
        sendWaitingSince_ = Tick();
    } else if (!sendWaiting_) {
        sendWaiting_ = true;
        sendWaitingSince_ = Tick();
    }
}

bool Tqo_Commute::OfferSendBuffer() {
    if (SendBuffer.empty() || !ConnectedFlag) return true;
    int n = SelectedSocket().Send(SendBuffer);
    NoteSendProgress(n);
    if (n < 0) return false;
    if (static_cast<size_t>(n) < SendBuffer.size()) {
        SendBuffer.erase(0, static_cast<size_t>(n));
    } else {
        SendBuffer.clear();
    }
    return true;
}

void Tqo_Commute::PumpSendQueues() {
    if (!PriorityQueue.empty()) {
        SendOne(PriorityQueue);
        if (!OfferSendBuffer()) return;
    }
    if (NormalQueue.empty()) return;
    NetWorld& world = NetWorldView();
    const bool allAtOnce = world.BattleRunning() || world.OwnAvatarAboard();
    if (allAtOnce) {
        while (!NormalQueue.empty()) SendOne(NormalQueue);
        OfferSendBuffer();
        return;
    }
    uint32_t d = DelayOf(NormalQueue.front());
    uint32_t now = Tick();
    uint32_t elapsed = now - LastSendTime;
    if (static_cast<uint64_t>(elapsed) + 1000 < static_cast<uint64_t>(d) + SendBudget) return;
    SendBudget = SendBudget < elapsed ? 0 : SendBudget - elapsed;
    LastSendTime = now;
    SendBudget += d;
    SendOne(NormalQueue);
    OfferSendBuffer();
}

void Tqo_Commute::FlushSendBuffers() {
    if (SendBuffer.empty()) {
        sendWaiting_ = false;
        return;
    }
    int n = SelectedSocket().Send(SendBuffer);
    NoteSendProgress(n);
    // Unsigned difference: correct across the wrap of the 32-bit tick.
    if (n <= 0 && sendWaiting_ && ConnectedFlag && Tick() - sendWaitingSince_ >= kSendStallMs) {
        MarkSendStalled("it took none of " + std::to_string(SendBuffer.size()) + " bytes in " +
                        std::to_string(kSendStallMs / 1000) + " s");
    }
    if (n <= 0) return;
    if (static_cast<size_t>(n) < SendBuffer.size()) {
        SendBuffer.erase(0, static_cast<size_t>(n));
    } else {
        SendBuffer.clear();
    }
}

void Tqo_Commute::FlushBeforeClose() {
    while (!SendBuffer.empty() && SelectedSocket().IsConnected()) {
        int n = SelectedSocket().Send(SendBuffer);
        // A socket that takes nothing ends the attempt (it would otherwise spin).
        if (n <= 0 || static_cast<size_t>(n) >= SendBuffer.size()) {
            SendBuffer.clear();
            return;
        }
        SendBuffer.erase(0, static_cast<size_t>(n));
    }
}

std::string Tqo_Commute::PeerAddress() const {
    const platform::ClientSocket& s = RestartFlag ? *socketB_ : *socketA_;
    return s.IsConnected() ? s.PeerAddress() : std::string();
}

void Tqo_Commute::SetOnConnect(Handler h) { installed_[RestartFlag ? 1 : 0].OnConnect = std::move(h); }
void Tqo_Commute::SetOnDisconnect(Handler h) { installed_[RestartFlag ? 1 : 0].OnDisconnect = std::move(h); }
void Tqo_Commute::SetOnError(ErrorHandler h) { installed_[RestartFlag ? 1 : 0].OnError = std::move(h); }

void Tqo_Commute::ResetLink() {
    SocketErrorCount = 0;
    ReceiveErrorCount = 0;
    ConnectedFlag = 0;
    PendingBuffer.clear();
    SendBuffer.clear();
    SendStalled = false;
    sendWaiting_ = false;
    FirstRecordFlag = 1;
    SwitchCompletedFlag = 0;
    // The event-item switch belongs to the connection: a new one starts with it off.
    EventModeFlag = 0;
}

// ---- receiving --------------------------------------------------------------------

void Tqo_Commute::PollSocket() {
    try {
        SelectedSocket().Poll();
    } catch (const std::exception& e) {
        LogError(e.what());
    }
    // Complete frames left behind by an earlier read (after a receive error, or while the
    // backlog of records was full) are unframed now rather than when the server next
    // sends something.
    if (RawBuffer.size() >= 2) {
        try {
            ProcessRawBuffer();
        } catch (const std::exception& e) {
            LogError(e.what());
        }
    }
}

void Tqo_Commute::OnGameSocketRead() {
    SelectedSocket().ReceiveInto(RawBuffer);
    ProcessRawBuffer();
}

void Tqo_Commute::ReceiveBytes(std::string_view bytes) {
    RawBuffer.append(bytes);
    ProcessRawBuffer();
}

void Tqo_Commute::ProcessRawBuffer() {
    // Every complete frame is handled now, also after the first record cleared the
    // first-record mode (the remaining frames need not wait for another read event).
    // That changes nothing in how they are descrambled: descrambling depends only on the
    // scrambler variant in force and the wire tables, and a seed (code 153, applied in
    // AppendRecord whichever path took the record) sets only the outgoing prefix and
    // check values. A frame after a seed gives the same record now as on the next read.
    // With a full backlog of records the rest waits here, unframed by the next ticks'
    // polls as the backlog shrinks: a 256 KB read of tiny records is not unframed at once.
    size_t offset = 0;
    // The variant and its keys are looked up once a pass: unframing never changes them.
    const WireTables& tables = CurrentWireTables();
    const int variant = Session().variant;
    // With nothing waiting on the received list, the usual records (one short record
    // filling its frame) stay where they lie in the read buffer: the list takes over the
    // buffer's front (`adopted` bytes) at the end of the pass, and the read buffer keeps
    // only what follows. The first frame of another kind ends that: from there on each
    // record's payload is copied onto the list.
    bool adopting = !FirstRecordFlag && PendingBuffer.empty() && ReceivedPayloads.StartAdopting();
    size_t adopted = 0;
    const auto finishAdopting = [&] {
        if (!adopting) return;
        adopting = false;
        ReceivedPayloads.Adopt(RawBuffer, adopted);
        offset -= adopted;
        adopted = 0;
    };
    // Set when the frame at `offset` has been descrambled already (by the loop below).
    bool frameDescrambled = false;
    try {
        if (adopting) {
            // The usual frames, adopted, in a loop of their own: the backlog's counts and
            // the buffer's bounds in locals (each descrambling writes bytes, after which
            // the compiler would read every member again). A frame of another kind ends
            // the loop, descrambled, for the general loop below.
            char* const base = RawBuffer.data();
            const size_t size = RawBuffer.size();
            size_t waiting = ReceivedCodes.size();
            // The payload bytes waiting, kept here and stored on any way out.
            struct Count {
                size_t& member;
                size_t value;
                ~Count() { member = value; }
            } waitingBytes{ReceivedPayloadBytes, ReceivedPayloadBytes};
            const size_t limit = ReceiveBacklogLimit, limitBytes = ReceiveBacklogBytes;
            const uint8_t k1 = tables.k1, k2 = tables.k2, k3 = tables.k3;
            while (size - offset >= 2 && waiting < limit && waitingBytes.value < limitBytes) {
                const size_t n = LoadLE16(base + offset);
                if (size - offset < n + 2) break;
                char* const frame = base + offset + 2;
                // The record's head (marker, length, code) as the first plain bytes.
                uint64_t head = 0;
                if (variant == 0) [[likely]] {
                    head = DescrambleVariant0(frame, n, k1, k2);
                } else {
                    DescrambleOtherVariant(std::span<char>(frame, n), variant, k1, k2, k3);
                    if (n >= 4) head = LoadLE32(frame);
                }
                // One short record filling the frame (a length above 255 never matches).
                const uint32_t usual = kShortMarker0 | uint32_t{kShortMarker1} << 8 | static_cast<uint32_t>(n) << 16;
                if (n < 4 || (head & 0xFFFFFF) != usual) {
                    frameDescrambled = true;
                    break;
                }
                const auto code = static_cast<uint8_t>(head >> 24);
                // The frame is consumed from here on, as in the loop below.
                offset += n + 2;
                if (code == 153) [[unlikely]]
                    NoteSeedRecord(std::string_view(frame + 4, n - 4));
                ReceivedCodes.push_back(code);
                ReceivedPayloads.push_back_at(offset - n + 4, n - 4);
                ++waiting;
                waitingBytes.value += n - 4;
                adopted = offset;
            }
        }
        while (RawBuffer.size() - offset >= 2 && !ReceiveBacklogFull()) {
            size_t n = LoadLE16(RawBuffer.data() + offset);
            if (RawBuffer.size() - offset < n + 2) break;
            size_t at = offset + 2;
            offset += n + 2;
            if (FirstRecordFlag) {
                HandleFirstRecordFrame(ByteString(RawBuffer.data() + at, n));
                continue;
            }
            // The frame is descrambled where it stands in the read buffer (its bytes are
            // consumed by this pass) and, with nothing pending, its record is split from
            // there: the payload is copied once at most.
            char* frame = RawBuffer.data() + at;
            if (!frameDescrambled)
                DescrambleVariant(std::span<char>(frame, n), variant, tables.k1, tables.k2, tables.k3);
            frameDescrambled = false;
            if (PendingBuffer.empty()) {
                // The usual frame, taken without the splitter's general rules (which give
                // the same record).
                if (n >= 4 && Octet(frame[0]) == kShortMarker0 && Octet(frame[1]) == kShortMarker1 &&
                    Octet(frame[2]) == n) {
                    if (adopting) {
                        AppendAdoptedRecord(Octet(frame[3]), at + 4, n - 4);
                        adopted = offset;
                    } else {
                        AppendRecord(Octet(frame[3]), std::string_view(frame + 4, n - 4));
                    }
                    continue;
                }
                if (adopting) {
                    finishAdopting();
                    frame = RawBuffer.data() + (offset - n);
                }
                if (SplitFirstRecord(std::string_view(frame, n))) PendingBuffer.assign(frame, n);
            } else {
                PendingBuffer.append(frame, n);
                SplitRecords(PendingBuffer);
            }
        }
    } catch (...) {
        finishAdopting();
        RawBuffer.erase(0, offset);
        throw;
    }
    finishAdopting();
    RawBuffer.erase(0, offset);
}

void Tqo_Commute::NoteSeedRecord(std::string_view payload) {
    if (payload.empty() || Octet(payload[0]) != 4) return;
    if (payload.size() >= 5) {
        ApplyConnectionSeed(payload.substr(1, 4));
    } else {
        // Too short to hold the seed: the session stays as it is.
        LogWarning("seed message without its 4 seed bytes");
    }
}

bool Tqo_Commute::TakeRecord(uint8_t& code, ByteString& payload) {
    std::string_view view;
    if (!TakeRecord(code, view)) return false;
    // The caller's string keeps its capacity: a steady stream allocates nothing.
    payload.assign(view);
    return true;
}

void Tqo_Commute::HandleFirstRecordFrame(const ByteString& content) {
    if (content.size() == 6) {
        ByteString plain = content;
        DescrambleFrame(plain);
        PendingBuffer += plain;
        SplitRecords(PendingBuffer);
        return;
    }
    ByteString w = PendingBuffer + content;  // still scrambled in this mode
    if (w.size() < 7) {
        PendingBuffer = std::move(w);
        return;
    }
    ByteString t = w;
    DescrambleFrame(t);
    auto restAfter = [&](size_t used) { return used < w.size() ? w.substr(used) : ByteString(); };
    if (HasShortMarker(t)) {
        size_t c = Octet(t[2]);
        if (w.size() < c) {
            PendingBuffer = std::move(w);
            return;
        }
        uint8_t code = Octet(t[3]);
        ByteString payload = c > 4 ? t.substr(4, c - 4) : ByteString();
        // A record is never shorter than its 4-byte head.
        size_t used = std::max<size_t>(c, 4);
        bool refusedLogin = code == 1 && !payload.empty() && Octet(payload[0]) == 0;
        AppendRecord(code, payload);
        ByteString rest = restAfter(used);
        if (refusedLogin || code == 5 || code == 146) {
            PendingBuffer = std::move(rest);
            return;
        }
        FirstRecordFlag = 0;
        DescrambleFrame(rest);
        PendingBuffer = std::move(rest);
        SplitRecords(PendingBuffer);
        return;
    }
    if (HasLongMarker(t)) {
        ByteString folded = FoldCodeField(t, 5);
        int64_t c = static_cast<int64_t>(LoadLE16(folded.data() + 2)) - 1;
        if (static_cast<int64_t>(w.size()) - 1 < c) {
            PendingBuffer = std::move(w);
            return;
        }
        uint8_t code = Octet(folded[4]);
        ByteString payload = c > 5 ? folded.substr(5, static_cast<size_t>(c) - 5) : ByteString();
        AppendRecord(code, payload);
        // The record takes c + 1 bytes of W (its code field is two bytes), never fewer
        // than its 6-byte head.
        size_t used = static_cast<size_t>(std::max<int64_t>(c + 1, 6));
        ByteString rest = restAfter(used);
        FirstRecordFlag = 0;
        DescrambleFrame(rest);
        PendingBuffer = std::move(rest);
        SplitRecords(PendingBuffer);
        return;
    }
    ++ReceiveErrorCount;
    throw PlainError("message receive error !");
}

// Record heads shorter than their own length field: a record whose length field is below
// the size of its head (4 bytes in the short form, 5 in the long form and 6 for the long
// first record with its 2-byte code field) is taken as a head-only record: its code with
// an empty payload, using at least its whole head. The length field never makes a record
// end inside its own head, and the bytes after the head are never read as its payload.
void Tqo_Commute::SplitRecords(ByteString& buffer) {
    bool keep = false;
    try {
        keep = SplitFirstRecord(buffer);
    } catch (...) {
        buffer.clear();
        throw;
    }
    if (!keep) buffer.clear();
}

bool Tqo_Commute::SplitFirstRecord(std::string_view buffer) {
    if (buffer.size() < 4) return true;
    if (HasShortMarker(buffer)) {
        size_t c = Octet(buffer[2]);
        if (c > buffer.size()) return true;
        uint8_t code = Octet(buffer[3]);
        AppendRecord(code, c > 4 ? buffer.substr(4, c - 4) : std::string_view());
        buffer.remove_prefix(std::max<size_t>(c, 4));
    } else if (HasLongMarker(buffer)) {
        size_t c = LoadLE16(buffer.data() + 2);
        // The code byte is the fifth: a buffer without it waits for more.
        if (c > buffer.size() || buffer.size() < 5) return true;
        uint8_t code = Octet(buffer[4]);
        AppendRecord(code, c > 5 ? buffer.substr(5, c - 5) : std::string_view());
        buffer.remove_prefix(std::max<size_t>(c, 5));
    } else {
        size_t at = buffer.find_first_of(std::string_view("\x44\xB3", 2));
        if (at == std::string_view::npos) {
            if (buffer.size() > kUndecodableLimit) {
                ++ReceiveErrorCount;
                // Undecodable data is dropped: kept, it would block every later record.
                throw PlainError("网路资料接收错误！！");
            }
            return true;
        }
        ++ReceiveErrorCount;
        // Dropping counts once; a drop past the limit counts again and fails.
        if (buffer.size() - at + 1 > kUndecodableLimit) {
            ++ReceiveErrorCount;
            throw PlainError("网路资料接收错误！！");
        }
        return false;
    }
    // What follows the record in its frame is dropped; a long tail counts as an error.
    if (buffer.size() > kUndecodableLimit) {
        ++ReceiveErrorCount;
        throw PlainError("网路资料接收错误！！");
    }
    return false;
}

}  // namespace qc
