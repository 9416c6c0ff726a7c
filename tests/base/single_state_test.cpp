// The store of single instances: one value-initialised object per type, made on first use,
// freed last made first, and a store in use that a scope switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/single_state.h"

namespace qc::test {
namespace {

std::vector<std::string> g_stateEvents;

struct CounterState {
    int count;  // no initializer: starts at zero, as a global did
    std::string name = "counter";
};

struct LoggedA {
    ~LoggedA() { g_stateEvents.push_back("A"); }
};
struct LoggedB {
    ~LoggedB() { g_stateEvents.push_back("B"); }
};
// Reaches another single instance while it goes.
struct LoggedReachesA {
    ~LoggedReachesA() {
        Instance<LoggedA>();
        g_stateEvents.push_back("reachesA");
    }
};
// Asks for another while it is made: the one asked for is made first.
struct LoggedMakesB {
    LoggedB& b = Instance<LoggedB>();
    ~LoggedMakesB() { g_stateEvents.push_back("makesB"); }
};

TEST(StateStore, OneValueInitialisedObjectPerTypeUntilCleared) {
    StateStore store;
    CounterState& first = store.Get<CounterState>();
    EXPECT_EQ(first.count, 0);
    EXPECT_EQ(first.name, "counter");
    first.count = 7;
    EXPECT_EQ(&store.Get<CounterState>(), &first);
    EXPECT_EQ(store.Get<CounterState>().count, 7);

    store.Clear();
    EXPECT_TRUE(store.Empty());
    EXPECT_EQ(store.Get<CounterState>().count, 0);
}

TEST(StateStore, FreesTheLastMadeFirstAndRemakesWhatADestructorReaches) {
    struct Case {
        const char* what;
        void (*use)(StateStore&);
        std::vector<std::string> freed;
    };
    const Case cases[] = {
        {"in order of first use",
         [](StateStore& s) {
             s.Get<LoggedB>();
             s.Get<LoggedA>();
             s.Get<LoggedB>();
         },
         {"A", "B"}},
        {"a destructor reaches one already freed",
         [](StateStore& s) {
             s.Get<LoggedReachesA>();
             s.Get<LoggedA>();
         },
         {"A", "reachesA", "A"}},
        {"one made while another is made goes after it",
         [](StateStore& s) { s.Get<LoggedMakesB>(); },
         {"makesB", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_stateEvents.clear();
        {
            StateStore store;
            ScopedStateStore use(store);
            c.use(store);
            store.Clear();  // while it is in use, so what a destructor reaches is its own
        }
        EXPECT_EQ(g_stateEvents, c.freed);
        EXPECT_TRUE(CurrentStateStore().Empty() || &CurrentStateStore() == &ProcessStateStore());
    }
}

TEST(StateStore, ScopesSwitchTheStoreInUseAndRestoreIt) {
    StateStore outer;
    StateStore inner;
    ScopedStateStore useOuter(outer);
    Instance<CounterState>().count = 1;
    {
        ScopedStateStore useInner(inner);
        EXPECT_EQ(&CurrentStateStore(), &inner);
        EXPECT_EQ(Instance<CounterState>().count, 0);
        Instance<CounterState>().count = 2;
    }
    EXPECT_EQ(&CurrentStateStore(), &outer);
    EXPECT_EQ(Instance<CounterState>().count, 1);
    EXPECT_EQ(inner.Get<CounterState>().count, 2);
}

}  // namespace
}  // namespace qc::test
