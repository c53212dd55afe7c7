/*
 * Pins down how a channel of EventBus behaves: what it stores, whom it calls and in which order,
 * including when a handler changes the list or raises again in the middle of a raise. A channel is
 * static and chosen by its record type, so stored records and registrations outlast a test. That
 * is why the tests use differently numbered Rec types, and a new test needs a number of its own.
 * Small receivers write their calls to a log owned by the test, and the log's order is what gets
 * compared.
 */
#include "frame/EventBus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/GameEvents.h"

using namespace Services::Events;

namespace {

// Channels live for the whole run, so each test raises record types of its own.
template <int N>
struct Rec {
    int Value = 0;
};

// A receiver that writes "<name>:<value>" for every call.
template <class T>
struct Recorder {
    // Not owned. Several recorders share one log, so it shows the order of calls across listeners
    // and not just a count for each.
    std::vector<std::string>* log;
    std::string name;
    void OnHandler(const T& r) { log->push_back(name + ":" + std::to_string(r.Value)); }
    // Never registered; it only serves to build a listener that differs from Listener() in its
    // handler alone.
    void OnOtherHandler(const T& r) { log->push_back(name + "-other:" + std::to_string(r.Value)); }
    // Builds a new listener on each call. Removal still works with it because listeners are
    // compared by receiver and handler. It holds this object's address, so a registered recorder
    // must stay where it is.
    EventListener<T> Listener() { return {this, &Recorder::OnHandler}; }
};

}  // namespace

TEST(EventBus, RaiseStoresTheRecordAndCallsListenersInRegistrationOrder) {
    using R = Rec<1>;
    // Null until the first raise of this type, which holds only while no other test raises Rec<1>.
    EXPECT_EQ(EventBus<R>::CurrentInfoState(), nullptr);
    EventBus<R>::RaiseRegistrationInfo({7});  // nobody listens: only stored
    ASSERT_NE(EventBus<R>::CurrentInfoState(), nullptr);
    EXPECT_EQ(EventBus<R>::CurrentInfoState()->Value, 7);

    std::vector<std::string> log;
    Recorder<R> a{&log, "a"}, b{&log, "b"};
    // The false turns off the instant call, so the stored 7 must not appear in the log.
    EventBus<R>::AddListener(a.Listener(), false);
    EventBus<R>::AddListener(b.Listener(), false);
    EventBus<R>::AddListener(a.Listener(), false);  // twice: called twice
    EventBus<R>::RaiseRegistrationInfo({8});
    EXPECT_EQ(log, (std::vector<std::string>{"a:8", "b:8", "a:8"}));
    EXPECT_EQ(EventBus<R>::CurrentInfoState()->Value, 8);
}

TEST(EventBus, InstantNotifyCallsOnceWithTheLastRecordOnlyAfterARaise) {
    std::vector<std::string> log;
    {
        using R = Rec<2>;  // raised before, instant on: called at once with the earlier record
        Recorder<R> a{&log, "a"};
        // Two raises, to show that only the latest record is kept and handed to a late listener.
        EventBus<R>::RaiseRegistrationInfo({1});
        EventBus<R>::RaiseRegistrationInfo({2});
        EventBus<R>::AddListener(a.Listener(), true);
        EXPECT_EQ(log, (std::vector<std::string>{"a:2"}));
    }
    log.clear();
    {
        using R = Rec<3>;  // raised before, instant off: waits for the next raise
        Recorder<R> a{&log, "a"};
        EventBus<R>::RaiseRegistrationInfo({1});
        EventBus<R>::AddListener(a.Listener(), false);
        EXPECT_TRUE(log.empty());
        EventBus<R>::RaiseRegistrationInfo({3});
        EXPECT_EQ(log, (std::vector<std::string>{"a:3"}));
    }
    log.clear();
    {
        using R = Rec<4>;  // never raised, instant on: not called
        Recorder<R> a{&log, "a"};
        EventBus<R>::AddListener(a.Listener(), true);
        EXPECT_TRUE(log.empty());
    }
}

TEST(EventBus, RemoveTakesTheFirstEqualListenerByReceiverAndHandler) {
    using R = Rec<5>;
    std::vector<std::string> log;
    Recorder<R> a{&log, "a"}, b{&log, "b"};
    EventBus<R>::RemoveListener(a.Listener());  // not registered: nothing happens
    EXPECT_EQ(EventBus<R>::ListenerCount(), 0u);

    EventBus<R>::AddListener(a.Listener(), false);
    EventBus<R>::AddListener(b.Listener(), false);
    EventBus<R>::AddListener(a.Listener(), false);
    // Same handler on another receiver, another handler on the same receiver: not equal.
    Recorder<R> stranger{&log, "a"};
    // The stranger has the same name and log as a, but its address differs, and the address is
    // what counts.
    EventBus<R>::RemoveListener(stranger.Listener());
    EventBus<R>::RemoveListener({&a, &Recorder<R>::OnOtherHandler});
    EXPECT_EQ(EventBus<R>::ListenerCount(), 3u);

    EventBus<R>::RemoveListener(EventListener<R>(&a, &Recorder<R>::OnHandler));  // built anew
    EventBus<R>::RaiseRegistrationInfo({1});
    // The order shows which of the two went: removing the first turns a, b, a into b, a, while
    // removing the last would have logged a:1 before b:1.
    EXPECT_EQ(log, (std::vector<std::string>{"b:1", "a:1"}));  // one of a's two registrations is left
}

namespace {
using SelfRemoving = Rec<6>;
// Takes itself off the channel from inside its own call, while the raise is still walking the
// list.
struct Remover {
    std::vector<std::string>* log;
    std::string name;
    void OnHandler(const SelfRemoving& r) {
        log->push_back(name + ":" + std::to_string(r.Value));
        EventBus<SelfRemoving>::RemoveListener({this, &Remover::OnHandler});
    }
};
}  // namespace

// The raise walks by position. With a, b, c, d, the listener b removes itself at position 1 and
// the list becomes a, c, d; the next position is 2, which is d, so c misses this raise.
TEST(EventBus, ListenerRemovingItselfSkipsTheNextOneInThatRaiseOnly) {
    std::vector<std::string> log;
    Recorder<SelfRemoving> a{&log, "a"}, c{&log, "c"}, d{&log, "d"};
    Remover b{&log, "b"};
    EventBus<SelfRemoving>::AddListener(a.Listener(), false);
    EventBus<SelfRemoving>::AddListener({&b, &Remover::OnHandler}, false);
    EventBus<SelfRemoving>::AddListener(c.Listener(), false);
    EventBus<SelfRemoving>::AddListener(d.Listener(), false);

    EventBus<SelfRemoving>::RaiseRegistrationInfo({1});
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "d:1"}));  // c moved into b's place
    log.clear();
    EventBus<SelfRemoving>::RaiseRegistrationInfo({2});
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "c:2", "d:2"}));
}

namespace {
using Growing = Rec<7>;
// Registers another listener from inside its own call.
struct Adder {
    Recorder<Growing>* late;
    std::vector<std::string>* log;
    // Limits the registration to the first call; without it each further raise would add late once
    // more.
    bool added = false;
    void OnHandler(const Growing& r) {
        log->push_back("adder:" + std::to_string(r.Value));
        if (!added) EventBus<Growing>::AddListener(late->Listener(), false);
        added = true;
    }
};
}  // namespace

// The list grows from two to three during the raise, so the walk must go by the current length and
// not by the length it had at the start.
TEST(EventBus, ListenerAddedDuringARaiseIsCalledInTheSameRaise) {
    std::vector<std::string> log;
    Recorder<Growing> first{&log, "first"}, late{&log, "late"};
    Adder adder{&late, &log};
    EventBus<Growing>::AddListener(first.Listener(), false);
    EventBus<Growing>::AddListener({&adder, &Adder::OnHandler}, false);
    EventBus<Growing>::RaiseRegistrationInfo({1});
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "adder:1", "late:1"}));
}

namespace {
using Outer = Rec<8>;
struct Reraiser {
    std::vector<std::string>* log;
    void OnHandler(const Outer& r) {
        log->push_back("reraiser:" + std::to_string(r.Value));
        // Only the record with value 1 raises again; without the condition the nested raise would
        // recurse without end.
        if (r.Value == 1) EventBus<Outer>::RaiseRegistrationInfo({2});
    }
};
}  // namespace

// Raise 1 reaches the reraiser, whose nested raise 2 runs through both listeners before raise 1
// goes on to after. That listener must still get 1, so the nested raise may not overwrite the
// record the outer one is passing around.
TEST(EventBus, NestedRaiseOfTheSameTypeLeavesTheOuterRecordIntact) {
    std::vector<std::string> log;
    Reraiser reraiser{&log};
    Recorder<Outer> after{&log, "after"};
    EventBus<Outer>::AddListener({&reraiser, &Reraiser::OnHandler}, false);
    EventBus<Outer>::AddListener(after.Listener(), false);
    EventBus<Outer>::RaiseRegistrationInfo({1});
    EXPECT_EQ(log, (std::vector<std::string>{"reraiser:1", "reraiser:2", "after:2", "after:1"}));
    EXPECT_EQ(EventBus<Outer>::CurrentInfoState()->Value, 2);  // the last raise began last
}

namespace {
int freeCalls = 0;
void FreeHandler(const Rec<9>&) {
    ++freeCalls;
}
struct ConstReceiver {
    // Mutable, so that the const handler can count on a const receiver.
    mutable int calls = 0;
    void OnHandler(const Rec<9>&) const { ++calls; }
};
}  // namespace

TEST(EventBus, FreeFunctionsAndConstHandlersAreListenersToo) {
    using R = Rec<9>;
    const ConstReceiver receiver;
    // The record type is not spelled out; it is deduced from the handler's parameter.
    EventBus<R>::AddListener(EventListener(&FreeHandler), false);
    EventBus<R>::AddListener(EventListener(&receiver, &ConstReceiver::OnHandler), false);
    EventBus<R>::RaiseRegistrationInfo({});
    EXPECT_EQ(freeCalls, 1);
    EXPECT_EQ(receiver.calls, 1);
    EventBus<R>::RemoveListener(EventListener(&FreeHandler));
    EventBus<R>::RemoveListener(EventListener(&receiver, &ConstReceiver::OnHandler));
    EXPECT_EQ(EventBus<R>::ListenerCount(), 0u);
}

namespace {
struct SceneEntryLike {
    int continues = 0;
    void OnContinueHandler(const PressContinueEvent&) { ++continues; }
};
}  // namespace

TEST(EventBus, ChannelsOfDifferentRecordTypesAreIndependent) {
    SceneEntryLike entry;
    EventBus<PressContinueEvent>::AddListener({&entry, &SceneEntryLike::OnContinueHandler}, false);
    EventBus<PressRestartEvent>::RaiseRegistrationInfo({});
    EXPECT_EQ(entry.continues, 0);
    EventBus<PressContinueEvent>::RaiseRegistrationInfo({});
    EXPECT_EQ(entry.continues, 1);
    // This is a record type of the game itself and its channel outlives the test, so the local
    // receiver has to be taken off before it goes away.
    EventBus<PressContinueEvent>::RemoveListener({&entry, &SceneEntryLike::OnContinueHandler});
}
