// What a game may tell the host's end about its result: the result that the game decides
// itself (the needle's success mark, the falling-ball puzzle's success test), which
// replaces SmallGameResult for its kind, and the guarded copy of its score that a result
// must match to be used (a guard against tampering with the client's memory), and the
// score an object keeps for its end. A game
// that has either derives from this besides SmallGame.
#pragma once

#include <cstdint>
#include <optional>

namespace qc {

class SmallGameResultSource {
public:
    virtual ~SmallGameResultSource() = default;
    virtual std::optional<int32_t> HostResult() const { return std::nullopt; }
    virtual bool HoldsResult(int32_t result) const {
        (void)result;
        return true;
    }
    // The score the game object keeps, which the end of kind 54 judges.
    virtual int32_t FruitScore() const { return 0; }
};

// The pointer work the host does around a game's Run, for the game whose piece follows
// the mouse at a kept distance (the needle): the requested point before each Run, and
// whether the mouse is over the grip afterwards (the host then shows cursor 5). A second
// start of a kind the running object also plays reuses it (ReuseForKind true).
class SmallGamePointerHost {
public:
    virtual ~SmallGamePointerHost() = default;
    virtual void RequestPoint(int32_t mouseX, int32_t mouseY) = 0;
    virtual bool OverGrip(int32_t mouseX, int32_t mouseY) const = 0;
    virtual bool ReuseForKind(int32_t kind) = 0;
};

}  // namespace qc
