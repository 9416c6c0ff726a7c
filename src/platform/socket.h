// One TCP client socket in the manner of the window-message socket the game was written
// against: non-blocking, polled once per main-loop tick, and raising its events
// (connected, data available, closed, error with a code) from that poll. Sends never
// block: a send returns the number of bytes the socket took, or -1 when it takes nothing
// now, and the caller keeps the rest.
//
// Two back ends: the POSIX one for the program, and a scripted one for tests that never
// touches the network. No other file of the client includes the POSIX socket headers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qc::platform {

// Where an error happened, as the socket events report it.
enum class SocketErrorKind : uint8_t { General, Send, Receive, Connect, Disconnect };

class ClientSocket {
public:
    using Event = std::function<void()>;
    // The handler may set `code` to 0 to consume the error; an error left non-zero is
    // logged by the socket.
    using ErrorEvent = std::function<void(SocketErrorKind kind, int& code)>;

    virtual ~ClientSocket() = default;

    // Address (dotted IPv4 or a host name) and port used by the next Open.
    virtual void SetAddress(std::string_view address, uint16_t port) = 0;
    // Starts connecting; the connect or error event follows from a later Poll. Does
    // nothing while the socket is active.
    virtual void Open() = 0;
    // Deactivates the socket. When it was connected, the disconnect event is raised
    // before Close returns.
    virtual void Close() = 0;
    // Active: connecting or connected.
    virtual bool IsActive() const = 0;
    virtual bool IsConnected() const = 0;

    // Checks the socket once and raises the events that are due: connect, read (while
    // bytes are available), disconnect when the server closed, error.
    virtual void Poll() = 0;
    // Appends the bytes available now to `out` (nothing when none). Reading into the
    // caller's buffer lets it keep one buffer across reads: a flood of big records then
    // costs no new buffer, grown from small, on every read.
    virtual void ReceiveInto(std::string& out) = 0;
    // Every byte available now (empty when none).
    std::string ReceiveAll() {
        std::string out;
        ReceiveInto(out);
        return out;
    }
    // Offers bytes to the socket: the number taken (possibly fewer than offered), or -1
    // when the socket takes nothing now (would block, not connected, failed).
    virtual int Send(std::string_view bytes) = 0;
    // Dotted address of the connected server; empty while not connected.
    virtual std::string PeerAddress() const = 0;

    Event OnConnect;
    Event OnDisconnect;
    Event OnRead;
    ErrorEvent OnError;

protected:
    // Raises the error event; logs the error when the handler leaves it unconsumed.
    void RaiseError(SocketErrorKind kind, int code);
};

// The local machine's IPv4 addresses as dotted texts, in the order the host name resolves
// to, at most the first 11; none when it does not resolve.
std::vector<std::string> LocalHostAddresses();

// The real socket (POSIX, IPv4).
std::unique_ptr<ClientSocket> MakePosixClientSocket();

// A socket driven by its test: nothing goes to the network. The test decides when the
// connection comes up, what arrives and how much of each send the socket takes.
class ScriptedClientSocket final : public ClientSocket {
public:
    void SetAddress(std::string_view address, uint16_t port) override;
    void Open() override;
    void Close() override;
    bool IsActive() const override { return active_; }
    bool IsConnected() const override { return connected_; }
    void Poll() override;
    void ReceiveInto(std::string& out) override;
    int Send(std::string_view bytes) override;
    std::string PeerAddress() const override { return connected_ ? address_ : std::string(); }

    // The server accepts: the next Poll raises the connect event.
    void AcceptConnection() { acceptPending_ = true; }
    // The connection attempt fails: the next Poll raises a connect error with this code.
    void FailConnection(int code) { failCode_ = code; }
    // Bytes from the server: the next Poll raises the read event.
    void Arrive(std::string_view bytes) { incoming_.append(bytes); }
    // The server closes: the next Poll raises the disconnect event.
    void ServerCloses() { closePending_ = true; }
    // How many bytes each later Send takes at most; -1 makes sends take nothing.
    void SetSendCapacity(int capacity) { capacity_ = capacity; }

    // Bytes that arrived and were not read yet.
    size_t PendingBytes() const { return incoming_.size(); }
    const std::string& Sent() const { return sent_; }
    void ClearSent() { sent_.clear(); }
    const std::string& Address() const { return address_; }
    uint16_t Port() const { return port_; }
    int OpenCount() const { return openCount_; }

private:
    std::string address_;
    uint16_t port_ = 0;
    bool active_ = false;
    bool connected_ = false;
    bool acceptPending_ = false;
    bool closePending_ = false;
    int failCode_ = 0;
    int capacity_ = 1 << 30;
    int openCount_ = 0;
    std::string incoming_;
    std::string sent_;
};

}  // namespace qc::platform
