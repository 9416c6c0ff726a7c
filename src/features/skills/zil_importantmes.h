// Tzil_ImportantMes: the important-notice window, created and shown on entering the game
// stage unless the session continues on a re-established connection. This first share
// is its life cycle only.
#pragma once

namespace qc {

class Tzil_ImportantMes {
public:
    explicit Tzil_ImportantMes(int kind = 0) : Kind(kind) {}
    int Kind = 0;
    bool Visible = false;
};

Tzil_ImportantMes*& ImportantMes();

}  // namespace qc
