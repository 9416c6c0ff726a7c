#pragma once
// Where each id of a fixed table of entries sits, and where its lowest free place may be:
// the character, player, sect and gang tables hold up to thousands of entries, and a
// server record names them one by one, so finding or adding an entry must not walk the
// table. The tables keep their own entries; this index follows their adds and removals.

#include <cstdint>
#include <unordered_map>

namespace qc {

template <typename Id>
class IdPlaces {
public:
    // The lowest place that holds `id`, -1 when none does.
    int32_t Find(Id id) const {
        const auto it = first_.find(id);
        return it == first_.end() ? -1 : it->second;
    }

    // `place` now holds `id`. A table may hold one id twice only when it was added directly
    // (not through a find-or-add); the lower place is the one found.
    void Add(Id id, int32_t place) {
        const auto [it, added] = first_.try_emplace(id, place);
        if (added) return;
        ++shared_;
        if (place < it->second) it->second = place;
    }

    // `place` no longer holds `id`. `lowestOther` finds the lowest other place that holds
    // `id` (-1 for none); it runs only while the table holds an id twice.
    template <typename LowestOther>
    void Remove(Id id, int32_t place, LowestOther lowestOther) {
        FreedAt(place);
        const auto it = first_.find(id);
        if (it == first_.end()) return;
        if (shared_ == 0) {
            first_.erase(it);
            return;
        }
        if (it->second != place) {
            --shared_;
            return;
        }
        const int32_t other = lowestOther();
        if (other < 0) {
            first_.erase(it);
        } else {
            --shared_;
            it->second = other;
        }
    }

    void Clear() {
        first_.clear();
        shared_ = 0;
        holesFrom_ = 0;
    }

    // Every place below this one is taken: a search for the lowest free place starts here.
    int32_t HolesFrom() const { return holesFrom_; }
    // The lowest free place found at `place` (everything below it is taken).
    void TakenBelow(int32_t place) { holesFrom_ = place; }
    void FreedAt(int32_t place) {
        if (place < holesFrom_) holesFrom_ = place;
    }

private:
    std::unordered_map<Id, int32_t> first_;
    int32_t shared_ = 0;  // places that hold an id a lower place holds too
    int32_t holesFrom_ = 0;
};

}  // namespace qc
