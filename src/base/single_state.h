// The single instances of the game (the managers, forms, tables and settings it names) live
// in a state store: one value-initialised object per type, made on first use and freed
// with the store, the last made first. Each unit keeps its single instances in a struct of
// its own and reaches them through accessors with the game's names:
//
//     Tqo_PlayerManager*& PlayerManager() { return Instance<WorldPlayerInstances>().PlayerManager; }
//
// The client context owns a store and makes it current while it is the context in use,
// so a test that builds its own context starts from fresh single instances; the program's
// context uses the process store. Finding an object is a per-type index into a vector: no
// names, no map.
#pragma once

#include <cstddef>
#include <vector>

namespace qc {

class StateStore {
public:
    StateStore() = default;
    // Frees what is left (Clear).
    ~StateStore();
    StateStore(const StateStore&) = delete;
    StateStore& operator=(const StateStore&) = delete;

    template <class T>
    T& Get() {
        static const std::size_t index = NextIndex();
        if (index < slots_.size() && slots_[index].object) return *static_cast<T*>(slots_[index].object);
        return *static_cast<T*>(Make(index, &Create<T>, &Destroy<T>));
    }

    // Frees every object, the last made first. An object that a destructor asks for again
    // is made anew and freed in its turn, so nothing is reached after it is gone.
    void Clear();
    bool Empty() const { return order_.empty(); }

private:
    using CreateFn = void* (*)();
    using DestroyFn = void (*)(void*);
    struct Slot {
        void* object = nullptr;
        DestroyFn destroy = nullptr;
    };

    template <class T>
    static void* Create() {
        return new T();
    }
    template <class T>
    static void Destroy(void* object) {
        delete static_cast<T*>(object);
    }
    static std::size_t NextIndex();
    void* Make(std::size_t index, CreateFn create, DestroyFn destroy);

    std::vector<Slot> slots_;
    std::vector<std::size_t> order_;  // indexes in the order their objects were made
};

// The store of the process: what every context uses unless it was given its own. Like the
// globals it replaced it lives until the process ends and is never cleared, so what it
// holds stays reachable (and is not freed in an order nobody chose) at exit.
StateStore& ProcessStateStore();

namespace state_detail {
// The store in use, null until the first look-up outside any context's switch. Only
// ScopedStateStore and the look-up below set it; it is visible here so that every look-up
// of a single instance is inlined (it sits on every frame's hottest paths).
extern StateStore* currentStore;
StateStore& UseProcessStateStore();
}  // namespace state_detail

// The store in use.
inline StateStore& CurrentStateStore() {
    StateStore* store = state_detail::currentStore;
    return store != nullptr ? *store : state_detail::UseProcessStateStore();
}

// Makes `store` the store in use for its lifetime (the client context's switch).
class ScopedStateStore {
public:
    explicit ScopedStateStore(StateStore& store);
    ~ScopedStateStore();
    ScopedStateStore(const ScopedStateStore&) = delete;
    ScopedStateStore& operator=(const ScopedStateStore&) = delete;

private:
    StateStore* previous_;
};

// The current store's single instance of T.
template <class T>
T& Instance() {
    return CurrentStateStore().Get<T>();
}

}  // namespace qc
