// The messages the client sends, caught before any socket: a link on a scripted socket
// (game socket B) and a sender on it, installed as the global sender for the object's
// life, with the wire tables and a net world that a test sets. The members are in the
// order they must be built and torn down.
#pragma once

#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "base/globals.h"
#include "net/net_test_util.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/socket.h"
#include "support/fake_net_world.h"

namespace qc::test {

struct SentCapture {
    SentCapture() { comm.RestartFlag = 1; }  // game socket B
    SentCapture(const SentCapture&) = delete;
    SentCapture& operator=(const SentCapture&) = delete;

    // The whole messages queued so far, the normal queue first, then the priority queue.
    std::vector<ByteString> Peek() const {
        std::vector<ByteString> all(comm.NormalQueue.begin(), comm.NormalQueue.end());
        all.insert(all.end(), comm.PriorityQueue.begin(), comm.PriorityQueue.end());
        return all;
    }
    // The normal queue alone, for fixtures whose messages never take the priority queue.
    std::vector<ByteString> Normal() const { return {comm.NormalQueue.begin(), comm.NormalQueue.end()}; }
    // Every queued message, as Peek, and empties both queues.
    std::vector<ByteString> Drain() {
        std::vector<ByteString> all = Peek();
        Clear();
        return all;
    }
    // Every queued message, the priority queue first, and empties both queues.
    std::vector<ByteString> DrainPriorityFirst() {
        std::vector<ByteString> all(comm.PriorityQueue.begin(), comm.PriorityQueue.end());
        all.insert(all.end(), comm.NormalQueue.begin(), comm.NormalQueue.end());
        Clear();
        return all;
    }
    void Clear() {
        comm.NormalQueue.clear();
        comm.PriorityQueue.clear();
    }

    ScopedWire wire;
    FakeNetWorld net;
    Tqo_Commute comm{[] { return std::make_unique<platform::ScriptedClientSocket>(); }};
    Tqo_MsgSender sender{&comm};
    ScopedGlobal<Tqo_MsgSender*> senderGlobal{MsgSender(), &sender};
};

}  // namespace qc::test
