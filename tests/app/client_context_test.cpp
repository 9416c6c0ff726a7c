// The client context: every service starts as its null form, which logs once that it is
// not built; installed services replace it; adopted single instances go in reverse order;
// modules are found by their class and outlive the services they installed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "support/fake_game_stage.h"

namespace qc::test {
namespace {

// The null forms are test doubles: they answer neutrally and log nothing.
TEST(ClientContext, NullServicesAnswerNeutrallyWithoutLogging) {
    std::vector<std::string> log;
    ScopedLogSink sink([&](LogLevel, std::string_view line) { log.emplace_back(line); });
    ResetNotBuiltLog();
    ClientContext context;
    context.GameStage().Walk();
    context.GameStage().Walk();
    EXPECT_FALSE(context.GameStage().AutoReconnectOn());
    EXPECT_FALSE(context.DataChecksum().ChecksumDataFiles(1).has_value());
    context.Scene().Run();
    EXPECT_FALSE(context.Windows().PromptText("?", nullptr));
    int closed = 0;
    context.Windows().ShowBoxThen("text", [&] { ++closed; });
    EXPECT_EQ(closed, 1);  // no box to wait for: the close action runs at once
    for (const auto& l : log) EXPECT_EQ(l.find("not built"), std::string::npos) << l;
}

TEST(ClientContext, InstalledServicesReplaceTheNullFormsAndCanBeRemoved) {
    struct Stage final : IdleGameStage {
        void Walk() override { ++walks; }
        bool AutoReconnectOn() override { return true; }
        int walks = 0;
    } stage;
    ClientContext context;
    context.gameStage.Set(&stage);
    EXPECT_TRUE(context.gameStage.Built());
    context.GameStage().Walk();
    EXPECT_EQ(stage.walks, 1);
    EXPECT_TRUE(context.GameStage().AutoReconnectOn());
    context.gameStage.Set(nullptr);
    EXPECT_FALSE(context.GameStage().AutoReconnectOn());
}

TEST(ClientContext, AdoptedInstancesGoLastFirstAndOnlyOnce) {
    static std::vector<int> freed;
    freed.clear();
    struct Single {
        explicit Single(int n) : n(n) {}
        ~Single() { freed.push_back(n); }
        int n;
    };
    Single* first = nullptr;
    Single* second = nullptr;
    Single* third = nullptr;
    {
        ClientContext context;
        ScopedContext use(context);
        Context().Adopt(first, new Single(1));
        Context().Adopt(second, new Single(2));
        Context().Adopt(third, new Single(3));
        // Freed early by its owner: the teardown finds nothing left.
        delete second;
        second = nullptr;
        freed.clear();
    }
    EXPECT_EQ(freed, (std::vector<int>{3, 1}));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(third, nullptr);
}

// A module that installs a game stage service which refers to the module's own counter,
// as a module's manager would be referred to by the service it installs.
template <int N>
class TrailModule final : public ClientModule {
public:
    explicit TrailModule(std::vector<std::string>& trail) : trail_(trail) {}
    ~TrailModule() override { trail_.push_back(std::string(Name()) + " module"); }
    std::string_view Name() const override { return N == 1 ? "first" : "second"; }
    void Install(ClientContext& context) override {
        struct Stage final : IdleGameStage {
            Stage(std::vector<std::string>& trail, int& walks) : trail(trail), walks(walks) {}
            ~Stage() override { trail.push_back("service saw " + std::to_string(walks) + " walks"); }
            void Walk() override { ++walks; }
            std::vector<std::string>& trail;
            int& walks;
        };
        context.gameStage.Own(std::make_unique<Stage>(trail_, walks));
    }
    int walks = 0;

private:
    std::vector<std::string>& trail_;
};

TEST(ClientContext, ModulesAreFoundByClassAndGoLastFirstAfterTheirServices) {
    std::vector<std::string> trail;
    {
        ClientContext context;
        EXPECT_EQ(context.FindModule<TrailModule<1>>(), nullptr);
        EXPECT_THROW(context.Module<TrailModule<1>>(), GameError);
        auto& first = context.AddModule<TrailModule<1>>(trail);
        auto& second = context.AddModule<TrailModule<2>>(trail);
        EXPECT_EQ(context.FindModule<TrailModule<1>>(), &first);
        EXPECT_EQ(&context.Module<TrailModule<2>>(), &second);
        // One module of a class: a second is a start-up error and leaves the first.
        EXPECT_THROW(context.AddModule<TrailModule<1>>(trail), GameError);
        ASSERT_EQ(context.Modules().size(), 2U);
        EXPECT_EQ(context.Modules()[0].get(), &first);
        EXPECT_EQ(context.Modules()[1].get(), &second);
        trail.clear();

        // The manager a module owns is reached through the context.
        first.Install(context);
        context.GameStage().Walk();
        context.GameStage().Walk();
        EXPECT_EQ(context.Module<TrailModule<1>>().walks, 2);
    }
    // The service still reads its module's counter as it goes; then the modules, the last
    // added first.
    EXPECT_EQ(trail, (std::vector<std::string>{"service saw 2 walks", "second module", "first module"}));
}

struct ContextSingles {
    int value;
};

TEST(ClientContext, AContextWithItsOwnStoreHasFreshSingleInstancesAndOthersShareTheProcesss) {
    ProcessStateStore().Get<ContextSingles>().value = 5;
    {
        ClientContext program{ClientContext::ProcessState{}};
        ScopedContext use(program);
        EXPECT_EQ(Instance<ContextSingles>().value, 5);
    }
    {
        ClientContext test;  // a test's context behaves as the globals did
        ScopedContext use(test);
        EXPECT_EQ(Instance<ContextSingles>().value, 5);
    }
    {
        ClientContext first{ClientContext::OwnState{}};
        ScopedContext useFirst(first);
        EXPECT_EQ(Instance<ContextSingles>().value, 0);
        Instance<ContextSingles>().value = 1;
        {
            ClientContext second{ClientContext::OwnState{}};
            ScopedContext useSecond(second);
            EXPECT_EQ(Instance<ContextSingles>().value, 0);
        }
        EXPECT_EQ(Instance<ContextSingles>().value, 1);
    }
    EXPECT_EQ(Instance<ContextSingles>().value, 5);
}

std::vector<int> g_valuesSeenWhenFreed;

struct ContextReader {
    ~ContextReader() { g_valuesSeenWhenFreed.push_back(Instance<ContextSingles>().value); }
};
struct ContextReaderSlot {
    ContextReader* reader;
};

TEST(ClientContext, AdoptedSingleInstancesGoWhileTheirContextsStoreIsInUse) {
    g_valuesSeenWhenFreed.clear();
    {
        ClientContext context{ClientContext::OwnState{}};
        ScopedContext use(context);
        Instance<ContextSingles>().value = 9;
        // The slot lives in the context's store, like a converted global's.
        context.Adopt(Instance<ContextReaderSlot>().reader, new ContextReader());
    }
    // The scope has ended before the context goes; the teardown still sees its instances.
    EXPECT_EQ(g_valuesSeenWhenFreed, (std::vector<int>{9}));
}

}  // namespace
}  // namespace qc::test
