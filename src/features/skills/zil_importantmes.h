// Tzil_ImportantMes: the important-notice window, created and shown on entering the game
// stage unless the session continues on a re-established connection. It keeps the last
// notice the server sent and the notices queued for its floating line.
#pragma once

#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tzil_ImportantMes {
public:
    explicit Tzil_ImportantMes(int kind = 0) : Kind(kind) {}
    int Kind = 0;
    bool Visible = false;
    ByteString LastText;
    // The queued notices (text, kind) in the order they float by.
    struct Line {
        ByteString Text;
        int Kind = 0;
    };
    std::vector<Line> Queue;
    void AddMessage(const ByteString& text, int kind) { Queue.push_back({text, kind}); }
};

Tzil_ImportantMes*& ImportantMes();

}  // namespace qc
