// Event channels: order, duplicates, removal, changes during a raise, destroyed owners.
#include <gtest/gtest.h>

#include "core/Channel.h"
#include "engine/probe.h"

namespace {

// Exercises Channel with listener components that write their name and the raised value into one
// shared vector, so a test can compare the exact order of calls. The fixture owns the world and
// that vector, and make() points each new listener at it before the listener is registered. Later
// tests destroy owners or channels and check which registrations remain.
struct Listener : engine::Component {
    static void Reflect(engine::TypeBuilder<Listener>&) {}
    std::vector<std::string>* out = nullptr;
    std::string name;
    void On(int v) { out->push_back(name + std::to_string(v)); }
    void Other(int v) { out->push_back(name + "o" + std::to_string(v)); }
};

struct ChannelTest : ::testing::Test {
    engine::World w{quietWorld()};
    std::vector<std::string> out;
    Listener& make(const std::string& name) {
        auto& l = w.createObject(name).addComponent<Listener>();
        l.out = &out;
        l.name = name;
        return l;
    }
};

}  // namespace

TEST_F(ChannelTest, ListenersRunInOrderAddedAndTwiceWhenAddedTwice) {
    Channel<int> ch;
    auto& a = make("a");
    auto& b = make("b");
    ch.add(&b, &Listener::On);
    ch.add(&a, &Listener::On);
    ch.add(&b, &Listener::On);
    ch.raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"b1", "a1", "b1"}));
}

TEST_F(ChannelTest, RemovingTakesEveryRegistrationOfThatHandlerOnly) {
    Channel<int> ch;
    auto& a = make("a");
    ch.add(&a, &Listener::On);
    ch.add(&a, &Listener::Other);
    ch.add(&a, &Listener::On);
    // Removal matches owner and method together: both On registrations go, while Other on the same
    // owner stays.
    ch.remove(&a, &Listener::On);
    ch.raise(2);
    EXPECT_EQ(out, std::vector<std::string>{"ao2"});
}

TEST_F(ChannelTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Channel<int> ch;
    auto& a = make("a");
    auto& b = make("b");
    auto& c = make("c");
    // a removes b and adds c while the channel is being raised.
    ch.add(a, [&](int v) {
        out.push_back("a" + std::to_string(v));
        // This raise still runs the registrations it began with, so b hears 1 although it is
        // removed here, and c does not.
        ch.remove(&b, &Listener::On);
        ch.add(&c, &Listener::On);
    });
    ch.add(&b, &Listener::On);
    ch.raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1"}));
    out.clear();
    // The lambda runs again and adds c a second time, but that registration would count only from
    // a third raise, so c2 appears once.
    ch.raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a2", "c2"}));
}

TEST_F(ChannelTest, DestroyedOwnersAreSkippedAndPruned) {
    static Channel<int> longLived;  // like the game's static channels: outlives the scene
    auto& a = make("a");
    auto& b = make("b");
    longLived.add(&a, &Listener::On);
    longLived.add(&b, &Listener::On);
    w.destroy(a.gameObject());
    // The world runs a frame between the destruction and the raise, so the test says nothing about
    // a raise in the same frame.
    w.frame(0.1f);
    longLived.raise(3);
    EXPECT_EQ(out, std::vector<std::string>{"b3"});
    EXPECT_EQ(longLived.registrationCount(), 1u);
    // The channel is static and outlives this fixture, so its last registration is taken out
    // before the listeners and their vector go.
    longLived.removeOwner(&b);
    EXPECT_EQ(longLived.registrationCount(), 0u);
}

TEST_F(ChannelTest, BindingsRunAfterCodeListenersAndCopiesKeepOnlyBindings) {
    Channel<> ch;
    auto& target = w.createObject("T").addComponent<Probe>();
    auto& a = make("a");
    // The listener reads the counter at the moment it is called: 0 proves that the binding, which
    // adds 5, has not run yet.
    ch.add(a, [&] { out.push_back(target.counter == 0 ? "code-first" : "late"); });
    // A binding names its target by handle, its method by text and its arguments as a list.
    ch.bindings.entries.push_back({engine::Handle<engine::Component>(&target), "Add", {5}});
    ch.raise();
    EXPECT_EQ(out, std::vector<std::string>{"code-first"});
    EXPECT_EQ(target.counter, 5);
    Channel<> copy = ch;
    out.clear();
    copy.raise();
    EXPECT_TRUE(out.empty());
    // The copy ran the binding on the same target, 5 + 5, while the lambda stayed behind with the
    // original.
    EXPECT_EQ(target.counter, 10);
}

HOLDFAST_REGISTER_COMPONENT(Listener);

// A channel that never fires again must not keep every scene's listeners: they go with their
// owners, and a channel that goes first is no trouble to an owner going later.
TEST_F(ChannelTest, ListenersGoWithTheirOwnersWithoutARaise) {
    Channel<int> quiet;
    for (int round = 0; round < 100; ++round) {
        auto& a = make("a");
        quiet.add(&a, &Listener::On);
        quiet.add(&a, &Listener::Other);
        // Covers the third way to register, a lambda tied to an owner, which must go with that
        // owner as the two methods do.
        quiet.add(a, [](int) {});
        w.destroy(a.gameObject());
        w.frame(0.02f);
        EXPECT_EQ(quiet.registrationCount(), 0u);
    }
    auto& kept = make("kept");
    quiet.add(&kept, &Listener::On);
    auto& gone = make("gone");
    {
        // This channel dies at the end of the block, before its listener's owner, so the
        // destruction of gone must not reach into it.
        Channel<int> shortLived;
        shortLived.add(&gone, &Listener::On);
    }
    w.destroy(gone.gameObject());
    w.frame(0.02f);
    quiet.raise(4);
    EXPECT_EQ(out, std::vector<std::string>{"kept4"});
}
