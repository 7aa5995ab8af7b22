/*
 * Checks how a signal behaves when its callbacks alter it in the middle of an emit, then its
 * tracking, blocking and lookup rules. The first part is a table: each row scripts some slots, a
 * harness connects them and emits, and the slots write their names to a log as they are called and
 * to a second string as they are deleted. Comparing both strings with the row pins down call order
 * and deletion time. The remaining tests use a plain receiver that records the values it gets.
 */
#include "foundation/core/callback_signal.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using kyRTB::Connection;
using kyRTB::FunctionVoid;
using kyRTB::Signal;

namespace {

enum class Action {
    None,
    DisconnectSelf,
    DisconnectOther,
    ConnectNew,
    DestroySignal,
    EmitNested,
    DestroyTracker,
    BlockOther,
    UnblockOther,  // on every call
};

struct SlotScript {
    char name;
    Action action;
    char target;            // the other slot of DisconnectOther, ConnectNew, BlockOther, UnblockOther
    int initialBlocks = 0;  // blocks applied right after connecting
};

// The state one row runs on. The signals are raw pointers because a slot may delete either during
// an emit; it then sets the pointer to null, so the destructor's delete does nothing.
struct Harness {
    Signal* signal = new Signal;
    Signal* tracker = new Signal;
    std::string log;
    std::string deleted;
    std::map<char, Connection*> connections;

    // The signals go here, while the strings still exist: deleting a connected slot appends to
    // deleted.
    ~Harness()
    {
        delete signal;
        delete tracker;
    }
    void connect(const SlotScript& script);
};

// A callback that writes its name and then does its scripted deed once.
class ScriptedSlot : public FunctionVoid {
public:
    ScriptedSlot(Harness& harness, SlotScript script) : m_harness(harness), m_script(script) {}
    ~ScriptedSlot() override { m_harness.deleted += m_script.name; }

    void call() override
    {
        m_harness.log += m_script.name;
        if (m_done)
            return;
        // Set before the deed, not after it: EmitNested calls this same slot again from inside its
        // own call and would otherwise recurse without end.
        m_done = true;
        switch (m_script.action) {
        case Action::None:
            m_done = false;
            break;
        case Action::DisconnectSelf:
            // The map lookup would insert a null connection for an unknown name, so a script may
            // only name slots connected before the deed runs.
            m_harness.signal->disconnect(m_harness.connections[m_script.name]);
            break;
        case Action::DisconnectOther:
            m_harness.signal->disconnect(m_harness.connections[m_script.target]);
            break;
        case Action::ConnectNew:
            m_harness.connect({m_script.target, Action::None, 0});
            break;
        case Action::DestroySignal:
            // The next statement still reaches the harness through this object, so the signal has
            // to keep the running function object until its call returns. The row for this deed
            // expects just that: B is deleted last, after C and A.
            delete m_harness.signal;
            m_harness.signal = nullptr;
            break;
        case Action::EmitNested:
            // The parentheses enclose the calls made by the nested emit, which keeps them apart
            // from the outer one in the log.
            m_harness.log += '(';
            m_harness.signal->emit();
            m_harness.log += ')';
            break;
        case Action::DestroyTracker:
            delete m_harness.tracker;
            m_harness.tracker = nullptr;
            break;
        case Action::BlockOther:
            m_harness.signal->block(m_harness.connections[m_script.target]);
            break;
        case Action::UnblockOther:
            m_harness.signal->unblock(m_harness.connections[m_script.target]);
            // Rearmed so that the deed repeats: a slot blocked twice needs two emits before it is
            // called.
            m_done = false;
            break;
        }
    }

private:
    Harness& m_harness;
    SlotScript m_script;
    bool m_done = false;
};

void Harness::connect(const SlotScript& script)
{
    // Every scripted slot shares the one tracker, so destroying it drops all connections at once.
    Connection* c = signal->connect(new ScriptedSlot(*this, script), *tracker);
    connections[script.name] = c;
    for (int i = 0; i < script.initialBlocks; ++i)
        signal->block(c);
}

struct ReentrancyCase {
    const char* what;
    std::vector<SlotScript> slots;  // connected in this order
    int emits;
    const char* expectedLog;      // the emits' calls, separated by '|'
    const char* expectedDeleted;  // function objects gone before tear-down
    int expectedCount;            // connections left (-1: signal destroyed)
};

// Slots are called newest first, so A, B, C logs as CBA. Take the log CB(CBA)A|CA: C runs, then B
// emits again. Inside, C and B only log, and A disconnects B while B's outer call is still open.
// The outer emit then goes on to A, which has done its deed and only logs. B's function object is
// gone by the end, and the second emit reaches C and A alone.
const ReentrancyCase reentrancyCases[] = {
    {"empty signal", {}, 2, "|", "", 0},
    {"newest first", {{'A', Action::None, 0}, {'B', Action::None, 0}}, 1, "BA", "", 2},
    {"slot disconnects itself",
     {{'A', Action::None, 0}, {'B', Action::DisconnectSelf, 0}, {'C', Action::None, 0}},
     2,
     "CBA|CA",
     "B",
     2},
    {"slot disconnects a later idle slot",
     {{'A', Action::None, 0}, {'B', Action::None, 0}, {'C', Action::DisconnectOther, 'A'}},
     2,
     "CB|CB",
     "A",
     2},
    {"slot disconnects an earlier slot",
     {{'A', Action::DisconnectOther, 'B'}, {'B', Action::None, 0}},
     2,
     "BA|A",
     "B",
     1},
    {"connect during emit is not called by it",
     {{'A', Action::None, 0}, {'B', Action::ConnectNew, 'N'}},
     2,
     "BA|NBA",
     "",
     3},
    {"signal destroyed inside its own callback",
     {{'A', Action::None, 0}, {'B', Action::DestroySignal, 0}, {'C', Action::None, 0}},
     2,
     "CB|",
     "CAB",
     -1},
    {"nested emit", {{'A', Action::None, 0}, {'B', Action::EmitNested, 0}}, 1, "B(BA)A", "", 2},
    {"nested emit removes a node the outer emit has not reached",
     {{'A', Action::DisconnectSelf, 0}, {'B', Action::EmitNested, 0}, {'C', Action::None, 0}},
     2,
     "CB(CBA)|CB",
     "A",
     2},
    {"slot disconnected in a nested emit while the outer emit is inside it",
     {{'A', Action::DisconnectOther, 'B'}, {'B', Action::EmitNested, 0}, {'C', Action::None, 0}},
     2,
     "CB(CBA)A|CA",
     "B",
     2},
    {"slot blocks a later slot",
     {{'A', Action::None, 0}, {'B', Action::None, 0}, {'C', Action::BlockOther, 'A'}},
     2,
     "CB|CB",
     "",
     3},
    {"block counts nest", {{'A', Action::None, 0, 2}, {'B', Action::UnblockOther, 'A'}}, 2, "B|BA", "", 2},
    {"receiver's tracker destroyed during the emit",
     {{'A', Action::None, 0}, {'B', Action::DestroyTracker, 0}, {'C', Action::None, 0}},
     2,
     "CB|",
     "CAB",
     0},
};

class SignalReentrancy : public testing::TestWithParam<ReentrancyCase> {};

TEST_P(SignalReentrancy, FollowsTheScript)
{
    const ReentrancyCase& c = GetParam();
    Harness harness;
    for (const SlotScript& script : c.slots)
        harness.connect(script);
    for (int i = 0; i < c.emits; ++i) {
        // The separator is written even when the signal is already gone, so a row whose signal
        // dies in the first of two emits ends its log with a bar.
        if (i > 0)
            harness.log += '|';
        if (harness.signal)
            harness.signal->emit();
    }
    EXPECT_EQ(harness.log, c.expectedLog);
    EXPECT_EQ(harness.deleted, c.expectedDeleted);
    if (c.expectedCount < 0) {
        EXPECT_EQ(harness.signal, nullptr);
    } else {
        // A fatal check, because the next line dereferences the pointer.
        ASSERT_NE(harness.signal, nullptr);
        EXPECT_EQ(harness.signal->count(), c.expectedCount);
    }
    // Every function object is deleted exactly once by the end.
    const std::size_t total = c.slots.size() + (std::string(c.expectedLog).find('N') != std::string::npos ? 1 : 0);
    // Deletes the slots still connected, so the string must now hold one letter per function
    // object. An N in the expected log stands for the one slot created during an emit, which the
    // row's list does not include; no listed slot may therefore be called N. Clearing the pointer
    // stops the harness from deleting the signal again.
    delete harness.signal;
    harness.signal = nullptr;
    EXPECT_EQ(harness.deleted.size(), total);
    if (harness.tracker) {
        EXPECT_EQ(harness.tracker->count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, SignalReentrancy, testing::ValuesIn(reentrancyCases),
                         [](const testing::TestParamInfo<ReentrancyCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so two rows must not differ in punctuation alone.
                             // "newest first" becomes newest_first.
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

struct Receiver {
    Signal tracking;
    std::vector<int> got;
    void onValue(int value) { got.push_back(value); }
    // Folds both arguments into one number, so a single comparison shows that both arrived.
    void onPair(int a, const std::string& b) { got.push_back(a + static_cast<int>(b.size())); }
};

TEST(Signal, TrackingPartnersGoFromEitherSide)
{
    auto* receiver = new Receiver;
    Signal first;
    Signal second;
    first.connect(kyRTB::bind(receiver, &Receiver::onValue), receiver->tracking);
    second.connect(kyRTB::bind(receiver, &Receiver::onValue), receiver->tracking);
    EXPECT_EQ(receiver->tracking.count(), 2);
    first.emit<int>(7);
    EXPECT_EQ(receiver->got, std::vector<int>{7});

    delete receiver;  // its tracking signal removes both connections
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(second.count(), 0);
    first.emit<int>(1);

    Receiver kept;
    {
        // The opposite order: the sender goes first, and the surviving receiver's tracking signal
        // must forget the connection.
        Signal sender;
        sender.connect(kyRTB::bind(&kept, &Receiver::onValue), kept.tracking);
        EXPECT_EQ(kept.tracking.count(), 1);
    }
    EXPECT_EQ(kept.tracking.count(), 0);
}

TEST(Signal, BlockCountsNest)
{
    Receiver receiver;
    Signal signal;
    Signal other;
    Connection* c = signal.connect(kyRTB::bind(&receiver, &Receiver::onValue));
    signal.block(c);
    signal.block(c);
    // Two blocks less one unblock still leaves the connection blocked, so the value 1 is lost;
    // only after the second unblock does 2 arrive.
    signal.unblock(c);
    EXPECT_TRUE(signal.isBlocked(c));
    signal.emit<int>(1);
    signal.unblock(c);
    EXPECT_FALSE(signal.isBlocked(c));
    signal.emit<int>(2);
    EXPECT_EQ(receiver.got, std::vector<int>{2});
    // Another signal neither blocks the connection nor calls it unblocked.
    other.block(c);
    EXPECT_FALSE(c->isBlocked());
    EXPECT_TRUE(other.isBlocked(c));
}

// Not bound to a signal in these tests; its address serves as a function that a lookup must miss,
// and as the identity FindsItself claims.
void freeCallback() {}
int freeCalls = 0;
void countingCallback() { ++freeCalls; }

TEST(Signal, LookupsAndDisconnectObject)
{
    Receiver a;
    Receiver b;
    Signal signal;
    signal.connect(kyRTB::bind(&a, &Receiver::onValue));
    signal.connect(kyRTB::bind(&b, &Receiver::onValue));
    signal.connect(kyRTB::bind(&a, &Receiver::onValue));
    Connection* global = signal.connect(kyRTB::bind(&countingCallback));
    EXPECT_EQ(signal.findByFunction(reinterpret_cast<const void*>(&countingCallback)), global);
    EXPECT_EQ(signal.findByFunction(reinterpret_cast<const void*>(&freeCallback)), nullptr);
    EXPECT_NE(signal.findByObject(&a), nullptr);

    // Both connections bound to a go in one call, leaving two of the four: b's and the free
    // function's.
    signal.disconnectObject(&a);
    EXPECT_EQ(signal.count(), 2);
    EXPECT_EQ(signal.findByObject(&a), nullptr);
    signal.disconnect(global);
    // Only b's connection is left, so the value must arrive there and nowhere else.
    signal.emit<int>(3);
    EXPECT_EQ(b.got, std::vector<int>{3});
    EXPECT_TRUE(a.got.empty());
}

TEST(Signal, TwoArgumentEmit)
{
    Receiver receiver;
    Signal signal;
    signal.connect(kyRTB::bind(&receiver, &Receiver::onPair), receiver.tracking);
    const std::string text = "abc";
    // The template arguments are the parameter types of onPair. The result is 4 plus the 3
    // characters of the text.
    signal.emit<int, const std::string&>(4, text);
    EXPECT_EQ(receiver.got, std::vector<int>{7});
}

// A pending connection can still be found by its function, but not by its
// object.
class FindsItself : public FunctionVoid {
public:
    FindsItself(Signal& signal, bool& byFunction, bool& byObject)
        : m_signal(signal), m_byFunction(byFunction), m_byObject(byObject)
    {}
    void call() override
    {
        Connection* self = m_signal.findByFunction(reinterpret_cast<const void*>(&freeCallback));
        // The slot disconnects itself during its own call, so the connection can only be marked as
        // pending until the call returns. The two lookups that follow see it in that state.
        m_signal.disconnect(self);
        m_byFunction = m_signal.findByFunction(reinterpret_cast<const void*>(&freeCallback)) == self;
        m_byObject = m_signal.findByObject(this) != nullptr;
    }
    bool matchesFunction(const void* f) const override { return f == reinterpret_cast<const void*>(&freeCallback); }
    bool matchesObject(const void* o) const override { return o == this; }

private:
    Signal& m_signal;
    bool& m_byFunction;
    bool& m_byObject;
};

TEST(Signal, PendingConnectionsAreHiddenFromFindByObject)
{
    Signal signal;
    // Both flags start at the opposite of the expected result, so the test also fails if the slot
    // is not called at all.
    bool byFunction = false;
    bool byObject = true;
    signal.connect(new FindsItself(signal, byFunction, byObject));
    signal.emit();
    EXPECT_TRUE(byFunction);
    EXPECT_FALSE(byObject);
    EXPECT_EQ(signal.count(), 0);
}

}  // namespace
