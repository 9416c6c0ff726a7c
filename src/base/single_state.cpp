/*
 * Holds the objects of a StateStore in slots, one index per type, with a list of the order they
 * were made in, and switches which store is current. Make fills a slot and appends its index;
 * Clear takes indexes off the end of that list until it is empty.
 */
#include "base/single_state.h"

#include <atomic>

namespace qc {
namespace state_detail {
StateStore* currentStore = nullptr;

StateStore& UseProcessStateStore() {
    currentStore = &ProcessStateStore();
    return *currentStore;
}
}  // namespace state_detail

StateStore::~StateStore() { Clear(); }

std::size_t StateStore::NextIndex() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void* StateStore::Make(std::size_t index, CreateFn create, DestroyFn destroy) {
    // The new object may ask for others while it is made, so the slot is taken only after.
    void* object = create();
    if (index >= slots_.size()) slots_.resize(index + 1);
    slots_[index] = Slot{object, destroy};
    order_.push_back(index);
    return object;
}

void StateStore::Clear() {
    while (!order_.empty()) {
        const std::size_t index = order_.back();
        order_.pop_back();
        const Slot slot = slots_[index];
        // Emptied before the destructor runs, so a look-up from inside it makes a new object,
        // whose index the loop then meets.
        slots_[index] = Slot{};
        if (slot.object) slot.destroy(slot.object);
    }
}

StateStore& ProcessStateStore() {
    static StateStore* const store = new StateStore();
    return *store;
}

ScopedStateStore::ScopedStateStore(StateStore& store) : previous_(state_detail::currentStore) {
    state_detail::currentStore = &store;
}
ScopedStateStore::~ScopedStateStore() { state_detail::currentStore = previous_; }

}  // namespace qc
