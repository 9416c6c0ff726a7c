/*
 * Drives the POSIX client socket against a real loopback listener, and the scripted socket with no
 * network at all. Client and listener share one thread, so the tests call Poll themselves, mostly
 * through PollUntil, and watch counters that the callbacks change. Callbacks are assigned before
 * Open so that no event is missed.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace qc::platform {
namespace {

// A loopback listener on a free port, standing in for the server side.
class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, which lets the kernel choose a free one at bind; getsockname reads
        // the choice back.
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        ::listen(fd_, 1);
        // getsockname takes the buffer size from len before overwriting it, so len must be set
        // first.
        socklen_t len = sizeof sa;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
        port_ = ntohs(sa.sin_port);
    }
    ~Listener() {
        // peer_ is -1 before Accept and after ClosePeer, so no descriptor is closed twice.
        if (peer_ >= 0) ::close(peer_);
        ::close(fd_);
    }
    uint16_t Port() const { return port_; }
    bool Accept() {
        pollfd p{fd_, POLLIN, 0};
        // The two-second limit keeps accept from blocking the whole run when no client arrives.
        if (::poll(&p, 1, 2000) <= 0) return false;
        peer_ = ::accept(fd_, nullptr, nullptr);
        return peer_ >= 0;
    }
    void Send(const std::string& s) { ASSERT_EQ(::send(peer_, s.data(), s.size(), 0), static_cast<ssize_t>(s.size())); }
    // Returns fewer than n bytes if two seconds pass without data, the client closes or recv
    // fails. It never takes more than n, so later bytes stay queued for the next call.
    std::string Receive(size_t n) {
        std::string out;
        while (out.size() < n) {
            pollfd p{peer_, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            char buf[4096];
            ssize_t r = ::recv(peer_, buf, std::min(sizeof buf, n - out.size()), 0);
            if (r <= 0) break;
            out.append(buf, static_cast<size_t>(r));
        }
        return out;
    }
    void ClosePeer() {
        ::close(peer_);
        peer_ = -1;
    }

private:
    int fd_ = -1;
    int peer_ = -1;
    uint16_t port_ = 0;
};

// Polls until `cond` holds or two seconds passed.
template <typename F>
bool PollUntil(ClientSocket& s, F cond) {
    // The steady clock keeps the deadline unaffected by changes to the system time.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The condition is tested before polling, so one that already holds returns true without
    // touching the socket.
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        s.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(PosixSocket, ConnectExchangeAndServerClose) {
    Listener server;
    auto s = MakePosixClientSocket();
    int connects = 0, disconnects = 0;
    std::string got;
    s->OnConnect = [&] { ++connects; };
    s->OnDisconnect = [&] { ++disconnects; };
    // A large transfer can arrive over several OnRead calls, so the pieces are appended and the
    // test waits for the total size.
    s->OnRead = [&] { got += s->ReceiveAll(); };
    EXPECT_EQ(s->Send("x"), -1);  // not connected
    s->SetAddress("127.0.0.1", server.Port());
    s->Open();
    // The socket is active from Open on, while the connection may still be pending; connected is
    // checked only after OnConnect.
    EXPECT_TRUE(s->IsActive());
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(PollUntil(*s, [&] { return connects == 1; }));
    EXPECT_TRUE(s->IsConnected());
    EXPECT_EQ(s->PeerAddress(), "127.0.0.1");

    EXPECT_EQ(s->Send("hello"), 5);
    EXPECT_EQ(server.Receive(5), "hello");
    std::string big(300000, 'b');
    server.Send(big);
    ASSERT_TRUE(PollUntil(*s, [&] { return got.size() == big.size(); }));
    EXPECT_EQ(got, big);

    server.ClosePeer();
    ASSERT_TRUE(PollUntil(*s, [&] { return disconnects == 1; }));
    EXPECT_FALSE(s->IsActive());
    EXPECT_EQ(s->PeerAddress(), "");
}

TEST(PosixSocket, RefusedConnectionRaisesConnectError) {
    uint16_t port;
    {
        // The inner scope destroys the listener, leaving a valid port number on which nothing
        // listens any more.
        Listener closed;
        port = closed.Port();
    }
    auto s = MakePosixClientSocket();
    int errors = 0;
    SocketErrorKind kind = SocketErrorKind::General;
    s->OnError = [&](SocketErrorKind k, int& code) {
        ++errors;
        kind = k;
        EXPECT_NE(code, 0);
        code = 0;
    };
    s->SetAddress("127.0.0.1", port);
    s->Open();
    // Waiting on the counter works whether the refusal is raised inside Open or by a later Poll.
    ASSERT_TRUE(PollUntil(*s, [&] { return errors == 1; }));
    EXPECT_EQ(kind, SocketErrorKind::Connect);
    EXPECT_FALSE(s->IsActive());
    EXPECT_FALSE(s->IsConnected());
}

TEST(PosixSocket, CloseRaisesDisconnectOnlyWhenConnected) {
    Listener server;
    auto s = MakePosixClientSocket();
    int disconnects = 0;
    bool connected = false;
    s->OnConnect = [&] { connected = true; };
    s->OnDisconnect = [&] { ++disconnects; };
    // Closing a socket that was never opened must stay silent.
    s->Close();
    EXPECT_EQ(disconnects, 0);
    s->SetAddress("127.0.0.1", server.Port());
    s->Open();
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(PollUntil(*s, [&] { return connected; }));
    s->Close();
    // No Poll runs between Close and this check, so Close itself has to raise the callback.
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(server.Receive(1), "");  // the server sees the close
}

TEST(ScriptedSocket, TakesWhatItsCapacityAllows) {
    ScriptedClientSocket s;
    int connects = 0, errors = 0;
    s.OnConnect = [&] { ++connects; };
    s.OnError = [&](SocketErrorKind, int& code) {
        ++errors;
        code = 0;
    };
    s.Open();
    s.FailConnection(10061);
    s.Poll();
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(s.IsActive());
    // A failed connection leaves the socket inactive but reusable: the same object opens again and
    // connects.
    s.Open();
    s.AcceptConnection();
    s.Poll();
    EXPECT_EQ(connects, 1);
    // With room for 2 bytes, "abc" is taken only as "ab" and Send returns 2, so a caller must keep
    // the rest. A capacity of -1 makes Send return -1 and record nothing, which is why Sent still
    // holds "ab".
    s.SetSendCapacity(2);
    EXPECT_EQ(s.Send("abc"), 2);
    s.SetSendCapacity(-1);
    EXPECT_EQ(s.Send("abc"), -1);
    EXPECT_EQ(s.Sent(), "ab");
}

}  // namespace
}  // namespace qc::platform
