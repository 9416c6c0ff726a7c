/*
 * Runs a client TCP connection as a set of states advanced by Poll, once over POSIX sockets and
 * once from a test's script. The POSIX Open starts a non-blocking connect and only notes the
 * outcome; a later Poll turns it into the connect or error event, then reports readable data, a
 * close by the server or a failure noted by Send. Handlers run inside Poll and Close and may close
 * the socket themselves, so Poll looks at the state again after the connect event. The scripted
 * socket raises the same events from flags its test has set.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/diag.h"

namespace qc::platform {

void ClientSocket::RaiseError(SocketErrorKind kind, int code) {
    // The handler works on this copy, and what it leaves there decides about logging: a code of
    // 111 set to 0 logs nothing. With no handler installed, a non-zero code is logged.
    int c = code;
    if (OnError) OnError(kind, c);
    if (c != 0) {
        LogError("socket error " + std::to_string(c) + " (" + std::to_string(static_cast<int>(kind)) + ")");
    }
}

namespace {

// Bytes taken from the socket in one ReceiveInto at most; the rest waits for the next
// read event, so a flooding server cannot hold the tick. Four maximal records: far more
// than a tick dispatches.
constexpr size_t kMaxReadPerCall = 256 * 1024;

// The kernel's receive buffer of the game socket, fixed rather than grown by the kernel
// (up to tens of MB): while the client works through a backlog it stops reading, and what
// a server has sent by then waits in this buffer. A fixed size keeps that wait, and the
// time until a record sent after a flood is handled, bounded; the game's own traffic is far
// below what it lets through.
constexpr int kReceiveBufferBytes = 128 * 1024;

class PosixClientSocket final : public ClientSocket {
public:
    ~PosixClientSocket() override {
        if (fd_ >= 0) ::close(fd_);
    }

    void SetAddress(std::string_view address, uint16_t port) override {
        address_ = std::string(address);
        port_ = port;
    }

    void Open() override {
        if (fd_ >= 0) return;
        pendingError_ = 0;
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port_);
        // Only text that is not a dotted IPv4 address goes to the resolver, so a numeric address
        // needs no lookup.
        if (::inet_pton(AF_INET, address_.c_str(), &sa.sin_addr) != 1) {
            addrinfo hints{};
            hints.ai_family = AF_INET;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* res = nullptr;
            if (::getaddrinfo(address_.c_str(), nullptr, &hints, &res) != 0 || res == nullptr) {
                if (res) ::freeaddrinfo(res);
                // The resolver's result codes are not errno values, so one fixed errno value is
                // reported for a failed lookup.
                deferredConnectError_ = EHOSTUNREACH;
                fd_ = -1;
                connectFailed_ = true;
                return;
            }
            sa.sin_addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
            ::freeaddrinfo(res);
        }
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            deferredConnectError_ = errno;
            connectFailed_ = true;
            return;
        }
        // Small sends go out at once instead of being held back to be joined with later ones.
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Before connecting: the window offered to the server follows from it.
        const int receiveBuffer = kReceiveBufferBytes;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        connecting_ = true;
        int r = ::connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        // The connect can succeed at once. The flag lets Poll skip the wait for writability, and
        // OnConnect still comes from Poll, not from inside Open.
        if (r == 0) {
            connectDone_ = true;
        } else if (errno != EINPROGRESS) {
            // Saved before the close below, which may overwrite errno.
            deferredConnectError_ = errno;
            connectFailed_ = true;
            ::close(fd_);
            fd_ = -1;
            connecting_ = false;
        }
    }

    void Close() override {
        // Taken first because Shut clears connected_. The handler then finds an inactive socket
        // and can call Open again. Closing during a connection attempt raises no event.
        bool wasConnected = connected_;
        Shut();
        if (wasConnected && OnDisconnect) OnDisconnect();
    }

    bool IsActive() const override { return fd_ >= 0; }
    bool IsConnected() const override { return connected_; }

    void Poll() override {
        // Tested before the descriptor: a failed Open leaves fd_ at -1, and the check below would
        // return without raising the error. The flag is cleared first so that an Open made by the
        // handler can set it anew.
        if (connectFailed_) {
            connectFailed_ = false;
            RaiseError(SocketErrorKind::Connect, deferredConnectError_);
            return;
        }
        if (fd_ < 0) return;
        if (connecting_) {
            if (!connectDone_) {
                // The descriptor becomes writable when the attempt has ended either way; SO_ERROR
                // then tells success (0) from failure. The zero timeout keeps the tick from
                // waiting.
                pollfd p{fd_, POLLOUT, 0};
                if (::poll(&p, 1, 0) <= 0) return;
                int err = 0;
                socklen_t len = sizeof err;
                ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
                if (err != 0) {
                    // Shut comes before the event so the handler may open again. No disconnect
                    // event follows, since the connection never came up.
                    Shut();
                    RaiseError(SocketErrorKind::Connect, err);
                    return;
                }
            }
            connecting_ = false;
            connectDone_ = false;
            connected_ = true;
            if (OnConnect) OnConnect();
            // The connect handler may have closed the socket.
            if (fd_ < 0) return;
        }
        if (pendingError_ != 0) {
            int e = pendingError_;
            pendingError_ = 0;
            FailConnected(SocketErrorKind::Send, e);
            return;
        }
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return;
        // Peeking leaves the byte in place for ReceiveInto while telling waiting data (1) from a
        // close by the server (0). Data the handler leaves unread raises OnRead again at the next
        // Poll.
        char c;
        ssize_t n = ::recv(fd_, &c, 1, MSG_PEEK);
        if (n > 0) {
            if (OnRead) OnRead();
        } else if (n == 0) {
            Close();
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            FailConnected(SocketErrorKind::Receive, errno);
        }
    }

    void ReceiveInto(std::string& out) override {
        if (fd_ < 0 || !connected_) return;
        // The limit counts what this call adds, because `out` may already hold bytes. Four full
        // reads of 65536 bytes reach it.
        const size_t start = out.size();
        char buf[65536];
        while (out.size() - start < kMaxReadPerCall) {
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n > 0) {
                out.append(buf, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;  // 0 (closed) and errors are seen by the next Poll
        }
    }

    int Send(std::string_view bytes) override {
        // After a hard failure sends are refused until Poll has reported it.
        if (fd_ < 0 || !connected_ || pendingError_ != 0) return -1;
        if (bytes.empty()) return 0;
        // Keeps the count within the int that is returned; a longer block is taken in part.
        size_t len = std::min<size_t>(bytes.size(), 1u << 30);
        for (;;) {
            // Without MSG_NOSIGNAL, sending on a connection the other side has closed would raise
            // SIGPIPE, which ends the process by default.
            ssize_t n = ::send(fd_, bytes.data(), len, MSG_NOSIGNAL);
            if (n >= 0) return n == 0 ? -1 : static_cast<int>(n);
            if (errno == EINTR) continue;
            // A hard failure is reported by the next Poll, outside the sender's loop.
            if (errno != EAGAIN && errno != EWOULDBLOCK) pendingError_ = errno;
            return -1;
        }
    }

    std::string PeerAddress() const override {
        if (fd_ < 0 || !connected_) return {};
        sockaddr_in sa{};
        socklen_t len = sizeof sa;
        if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return {};
        char text[INET_ADDRSTRLEN] = {};
        if (!::inet_ntop(AF_INET, &sa.sin_addr, text, sizeof text)) return {};
        return text;
    }

private:
    // Resets the connection without raising an event; the callers decide which event follows.
    void Shut() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        connecting_ = false;
        connectDone_ = false;
        connected_ = false;
        pendingError_ = 0;
    }

    // An error on an established connection: the error event, then the connection is
    // closed and its disconnect event raised.
    void FailConnected(SocketErrorKind kind, int code) {
        RaiseError(kind, code);
        Close();
    }

    std::string address_;
    uint16_t port_ = 0;
    int fd_ = -1;
    bool connecting_ = false;
    // Set only when connect succeeded at once inside Open.
    bool connectDone_ = false;
    bool connected_ = false;
    bool connectFailed_ = false;
    int deferredConnectError_ = 0;
    // The errno of a failed Send until Poll reports it; 0 when there is none.
    int pendingError_ = 0;
};

}  // namespace

std::unique_ptr<ClientSocket> MakePosixClientSocket() { return std::make_unique<PosixClientSocket>(); }

std::vector<std::string> LocalHostAddresses() {
    char host[256] = {};
    // One byte less than the zeroed buffer, so the name stays terminated even if it is cut short.
    if (::gethostname(host, sizeof host - 1) != 0) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Asking for one socket type keeps the resolver from listing an address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &res) != 0 || res == nullptr) {
        if (res) ::freeaddrinfo(res);
        return {};
    }
    std::vector<std::string> out;
    int seen = 0;
    for (const addrinfo* a = res; a != nullptr && seen < 11; a = a->ai_next, ++seen) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) out.emplace_back(text);
    }
    ::freeaddrinfo(res);
    return out;
}

// ---- scripted socket -----------------------------------------------------

void ScriptedClientSocket::SetAddress(std::string_view address, uint16_t port) {
    address_ = std::string(address);
    port_ = port;
}

void ScriptedClientSocket::Open() {
    if (active_) return;
    active_ = true;
    ++openCount_;
}

void ScriptedClientSocket::Close() {
    bool wasConnected = connected_;
    active_ = false;
    connected_ = false;
    acceptPending_ = false;
    closePending_ = false;
    // Unread bytes go with the connection, while sent_ stays for the test to look at.
    incoming_.clear();
    if (wasConnected && OnDisconnect) OnDisconnect();
}

void ScriptedClientSocket::Poll() {
    if (!active_) return;
    if (!connected_) {
        // A failure goes before an acceptance: with both set, this Poll raises only the error.
        if (failCode_ != 0) {
            int code = failCode_;
            failCode_ = 0;
            active_ = false;
            RaiseError(SocketErrorKind::Connect, code);
            return;
        }
        if (!acceptPending_) return;
        acceptPending_ = false;
        connected_ = true;
        if (OnConnect) OnConnect();
        if (!connected_) return;
    }
    if (!incoming_.empty() && OnRead) OnRead();
    // Comes after the read event, so bytes that arrived before the server closed can still be read
    // in the same Poll. The read handler may have closed the socket already, hence the second
    // test.
    if (closePending_ && connected_) Close();
}

void ScriptedClientSocket::ReceiveInto(std::string& out) {
    out += incoming_;
    incoming_.clear();
}

int ScriptedClientSocket::Send(std::string_view bytes) {
    if (!connected_ || capacity_ < 0) return -1;
    // The capacity applies to each call anew: with 3, sending "hello" stores "hel" and returns 3.
    // The negative case is ruled out above, as the cast would make it a huge size.
    size_t n = std::min<size_t>(bytes.size(), static_cast<size_t>(capacity_));
    if (n == 0 && !bytes.empty()) return -1;
    sent_.append(bytes.substr(0, n));
    return static_cast<int>(n);
}

}  // namespace qc::platform
