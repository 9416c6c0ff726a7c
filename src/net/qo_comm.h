// Tqo_Commute: the single connection between the client and the game server. One TCP
// connection polled on the main thread, no threads of its own. It takes finished
// messages from every part of the client through QueueMessage, keeps them on two
// queues and, once per tick, frames, scrambles and sends them under a delay budget. On
// the receiving side it removes the outer frames, descrambles their content and splits
// it into (code, payload) records, kept on two parallel lists until the stage
// controller's tick drains them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "net/record_payloads.h"
#include "net/wire.h"
#include "platform/socket.h"

namespace qc {

class Tqo_Commute {
public:
    using Handler = std::function<void()>;
    // The handler may set `code` to 0 to consume the error.
    using ErrorHandler = std::function<void(platform::SocketErrorKind kind, int& code)>;
    using SocketFactory = std::function<std::unique_ptr<platform::ClientSocket>()>;

    static constexpr uint32_t kNormalDelay = 180;
    static constexpr uint32_t kHighCodeDelay = 60;

    // Creates both game sockets through the factory (the real POSIX socket by default).
    explicit Tqo_Commute(SocketFactory factory = {});
    ~Tqo_Commute();
    Tqo_Commute(const Tqo_Commute&) = delete;
    Tqo_Commute& operator=(const Tqo_Commute&) = delete;

    // Gives the selected socket the address and port and activates it; the connection
    // completes later through the connect event. A new connection starts with empty
    // receive and send buffers and a zero socket error count.
    void Connect(std::string_view address, uint16_t port);
    // If connected: sends what the send buffer holds, then deactivates the socket.
    void Disconnect();
    // Queues a finished message (code byte first): codes 2, 3 and 4 on the priority
    // queue, every other code on the normal queue. Returns its length; an empty message
    // is a range error.
    int32_t QueueMessage(const ByteString& message);
    // Once per tick: sends queued messages under the delay budget.
    void PumpSendQueues();
    // Once per tick after the pump: offers the send buffer to the socket again, and marks
    // the link stalled once the socket has taken nothing of it for kSendStallMs.
    void FlushSendBuffers();
    // Moves every queued message, the priority queue's first, into the send buffer
    // without the delay budget: what was queued before a deliberate close (the logout)
    // then goes out with the buffer's flush instead of being dropped with the queues.
    void SendAllQueued();
    // Empties both send queues (a new login starts without what an earlier one queued).
    void ClearSendQueues();
    // Once per tick (before the stage controller drains the lists): polls the selected
    // socket, which raises its events, and unframes complete frames that are still
    // waiting in the raw buffer. Errors of the read path are logged and dropped here.
    void PollSocket();

    // Read event: appends every available byte to the raw buffer and unframes it.
    void OnGameSocketRead();
    // Appends bytes as if they had been read from the socket and unframes them; raises
    // the read path's errors (tests, replay).
    void ReceiveBytes(std::string_view bytes);
    // Takes the first record off a buffer of descrambled bytes (see the source).
    void SplitRecords(ByteString& buffer);
    // The same rules on bytes that need not be kept: appends the buffer's first record
    // and drops the rest (true: the buffer holds no whole record yet and must be kept
    // whole). Raises the receive error where SplitRecords does; the caller drops the
    // buffer then.
    bool SplitFirstRecord(std::string_view buffer);

    std::string PeerAddress() const;
    void SetOnConnect(Handler h);
    void SetOnDisconnect(Handler h);
    void SetOnError(ErrorHandler h);
    // Prepares a new login after a server switch: error counts 0, connected flag 0,
    // pending and send buffers emptied, first-record flag 1, switch-completed flag 0.
    void ResetLink();
    // While the send buffer is not empty and the socket is connected: send it.
    void FlushBeforeClose();

    // Whether game socket A (0) or B (1) is active (connecting or connected).
    bool GameSocketActive(int which) const;
    // Deactivates game socket A or B directly (the server-switch event closes A).
    void CloseGameSocket(int which);
    // The socket the restart flag selects.
    platform::ClientSocket& SelectedSocket();

    // ---- mode flags -----------------------------------------------------
    uint8_t RestartFlag = 0;          // selects game socket B; never cleared
    uint8_t EventModeFlag = 0;        // set by the contest handler; a reset link clears it
    uint8_t ConnectedFlag = 0;
    uint8_t DroppedFlag = 0;          // set by the stage controller during a server switch
    uint8_t SwitchCompletedFlag = 0;  // set by the map-ready handler while restarting
    uint8_t FirstRecordFlag = 1;      // still waiting for the first record
    // Linked to the cross-server room (the chat line's table channels).
    uint8_t CrossServerLink = 0;
    // The masked mode of the chat line and the message log is the event-mode flag.
    bool MaskedMode() const { return EventModeFlag != 0; }

    // ---- buffers, queues and the received lists -------------------------
    ByteString RawBuffer;       // read bytes that do not yet form a whole outer frame
    ByteString PendingBuffer;   // frame content that does not yet form a whole record
    ByteString SendBuffer;      // scrambled frames not yet taken by the socket
    std::deque<ByteString> NormalQueue;
    std::deque<ByteString> PriorityQueue;
    // The stage controller takes entry 0 of both lists and removes both (TakeRecord),
    // until empty.
    RecordCodes ReceivedCodes;
    RecordPayloads ReceivedPayloads;
    // The payload bytes that wait on the lists.
    size_t ReceivedPayloadBytes = 0;
    // While this many records, or this many payload bytes, wait on the lists, the read
    // event leaves the socket's bytes where they are (the stage controller sets both from
    // its dispatch settings): small records are bounded by their count, big ones by
    // their bytes.
    size_t ReceiveBacklogLimit = 32000;
    static constexpr size_t kDefaultReceiveBacklogBytes = size_t{4} << 20;
    size_t ReceiveBacklogBytes = kDefaultReceiveBacklogBytes;
    bool ReceiveBacklogFull() const {
        return ReceivedCodes.size() >= ReceiveBacklogLimit || ReceivedPayloadBytes >= ReceiveBacklogBytes;
    }
    // Takes the first received record off both lists; false when none waits. The view
    // form hands out the payload where it lies on the list, good until the next take and
    // until the next receive (socket events are handled between ticks, never while the
    // tick dispatches); the other copies it into the caller's string.
    bool TakeRecord(uint8_t& code, std::string_view& payload) {
        if (ReceivedCodes.empty()) {
            ReceivedPayloadBytes = 0;
            // Gives back the room of the last record taken.
            payload = ReceivedPayloads.take_front();
            return false;
        }
        // Into locals first: a store through `code` may alias any member.
        const uint8_t taken = ReceivedCodes.take_front();
        const std::string_view bytes = ReceivedPayloads.take_front();
        ReceivedPayloadBytes =
            ReceivedCodes.empty() ? 0 : ReceivedPayloadBytes - std::min(ReceivedPayloadBytes, bytes.size());
        code = taken;
        payload = bytes;
        return true;
    }
    bool TakeRecord(uint8_t& code, ByteString& payload);
    // The payload size of the record TakeRecord would take next (0 when none waits).
    size_t NextPayloadSize() const { return ReceivedPayloads.empty() ? 0 : ReceivedPayloads.front().size(); }

    // ---- a server that stops reading ------------------------------------
    // The time the socket may take nothing of a waiting send buffer is bounded, and so are
    // the bytes of the queued messages and of the send buffer: a server that stops reading
    // cannot keep the client waiting for ever nor grow its memory. Past either bound the
    // link is stalled (one log line); the stage controller then ends the connection as a
    // lost one. Sends never block the tick, stalled or not. The byte bound is a memory
    // bound far above any burst of the client's own (a burst to a server that reads is
    // sent as the server takes it: the stall is judged by the 30 s without progress).
    static constexpr size_t kSendBacklogBytes = size_t{4} << 20;
    static constexpr uint32_t kSendStallMs = 30000;
    bool SendStalled = false;
    // Bytes of the messages on both queues.
    size_t QueuedSendBytes() const { return queuedBytes_; }
    // Every byte the sockets have taken, over all connections (the headless harness waits
    // for the test peer to have read them).
    uint64_t BytesSent = 0;

    // ---- pacing and counters --------------------------------------------
    uint32_t SendBudget = 0;
    uint32_t LastSendTime = 0;
    uint32_t NormalDelay = kNormalDelay;
    uint32_t HighCodeDelay = kHighCodeDelay;
    int32_t SocketErrorCount = 0;
    int32_t ReceiveErrorCount = 0;


    // The wire transformations under the connection's names (see net/wire.h).
    static void FrameMessage(ByteString& message) { qc::FrameMessage(message); }
    static void ScrambleMessage(ByteString& record) { qc::ScrambleMessage(record); }
    static void DescrambleFrame(std::span<char> content) { qc::DescrambleFrame(content); }
    static bool ApplyConnectionSeed(std::string_view seed) { return qc::ApplyConnectionSeed(seed); }
    static ByteString FoldCodeField(const ByteString& record, int position) {
        return qc::FoldCodeField(record, position);
    }

    // The delay (ms) that a message owes when it leaves the normal queue paced.
    uint32_t DelayOf(const ByteString& message) const;

private:
    void InstallOwnHandlers(platform::ClientSocket& s);
    void SendOne(std::deque<ByteString>& queue);
    // Offers the send buffer; false when the socket took nothing (-1).
    bool OfferSendBuffer();
    void ProcessRawBuffer();
    void HandleFirstRecordFrame(const ByteString& content);
    [[gnu::always_inline]] void AppendRecord(uint8_t code, std::string_view payload) {
        // The seed message sets the session before it is queued, also when it is the very
        // first record of a connection (which the first-record rules take, not the
        // splitter).
        if (code == 153) [[unlikely]]
            NoteSeedRecord(payload);
        ReceivedPayloadBytes += payload.size();
        ReceivedCodes.push_back(code);
        ReceivedPayloads.push_back(payload);
    }
    void NoteSeedRecord(std::string_view payload);
    // The same for a payload that lies in the read buffer at `offset` (see ProcessRawBuffer).
    [[gnu::always_inline]] void AppendAdoptedRecord(uint8_t code, size_t offset, size_t size) {
        if (code == 153) [[unlikely]]
            NoteSeedRecord(std::string_view(RawBuffer.data() + offset, size));
        ReceivedPayloadBytes += size;
        ReceivedCodes.push_back(code);
        ReceivedPayloads.push_back_at(offset, size);
    }
    uint32_t Tick() const;
    // Notes what one offer of the send buffer achieved (`taken` bytes, -1 for none).
    void NoteSendProgress(int taken);
    void MarkSendStalled(const std::string& why);

    size_t queuedBytes_ = 0;
    // Since when a non-empty send buffer has been waiting for the socket to take a byte.
    bool sendWaiting_ = false;
    uint32_t sendWaitingSince_ = 0;

    std::unique_ptr<platform::ClientSocket> socketA_;
    std::unique_ptr<platform::ClientSocket> socketB_;
    // Handlers installed on socket A and B; an empty one means the connection's own.
    struct InstalledHandlers {
        Handler OnConnect, OnDisconnect;
        ErrorHandler OnError;
    } installed_[2];
};

// The one connection; created and freed by the stage controller.
Tqo_Commute*& Commute();

}  // namespace qc
