// The undo manager: groups, association, stepwise groups, limits, failures
// and the trace log.
#include "foundation/undo/undo.h"
#include "foundation/files/temp_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Commands append here in the order they are called, so a test can compare a whole run of do, undo
// and deletion events as one space-separated string.
struct Journal {
    std::vector<std::string> events;
    std::string joined() const
    {
        std::string text;
        for (const std::string& event : events)
            text += (text.empty() ? "" : " ") + event;
        return text;
    }
};

// Logs its do, undo and deletion calls in the journal, and fails or raises its flag on request. An
// instance made with a group is owned by that group, so the test must not delete it.
class TestCommand : public kyUndo::Command {
public:
    TestCommand(kyUndo::Group* group, const char* name, Journal& journal) : Command(group, name), m_journal(journal) {}
    ~TestCommand() override { m_journal.events.push_back(std::string("~") + name()); }
    bool doIt() override
    {
        m_journal.events.push_back(std::string("do ") + name());
        // Set on each run, so a flag raised by an earlier run is lowered again once raiseFlag is
        // false.
        setFlag(raiseFlag);
        return !failDo;
    }
    bool undoIt() override
    {
        m_journal.events.push_back(std::string("undo ") + name());
        setFlag(raiseFlag);
        return !failUndo;
    }
    // A group being destroyed says bye to all its commands before it deletes the first one, so
    // "bye x" comes before "~x". A command dropped by removeCommands gets no bye.
    void aboutToBeDeleted() override { m_journal.events.push_back(std::string("bye ") + name()); }

    bool failDo = false;
    bool failUndo = false;
    bool raiseFlag = false;

private:
    Journal& m_journal;
};

// Gives each test its own manager and journal. A test that gives the manager away or deletes it
// must null the pointer, which turns the delete in TearDown into a no-op.
class UndoTest : public ::testing::Test {
protected:
    void SetUp() override { manager = kyUndo::Manager::create(); }
    void TearDown() override { delete manager; }

    // A group holding one command of the same name, performed by the caller.
    kyUndo::Group* group(const std::string& name, bool dynamic = false)
    {
        kyUndo::Group* g = manager->newGroup(name.c_str(), dynamic);
        // The command attaches itself to g, which then owns it, so the pointer is not kept. g must
        // not be null, so undo has to be switched on.
        new TestCommand(g, name.c_str(), journal);
        return g;
    }

    std::string groupNames()
    {
        std::string names;
        for (int i = 0; i < manager->groupCount(false); ++i)
            names += (names.empty() ? "" : " ") + std::string(manager->groupAt(i)->name());
        return names;
    }

    // Runs a script: "+x" a group x with one command, "*x" the same as a
    // dynamic group, "0x" an empty group, "u" undo, "r" redo. Each
    // undo and redo must succeed.
    void run(const std::string& script)
    {
        std::istringstream words(script);
        for (std::string word; words >> word;) {
            // ASSERT_TRUE returns from run alone, not from the test that called it: after a
            // failure the rest of the script is skipped and the test goes on.
            if (word == "u")
                ASSERT_TRUE(manager->undoIt(nullptr));
            else if (word == "r")
                ASSERT_TRUE(manager->doIt(nullptr));
            else if (word[0] == '+')
                group(word.substr(1));
            else if (word[0] == '*')
                group(word.substr(1), true);
            else if (word[0] == '0')
                manager->newGroup(word.substr(1).c_str(), false);
        }
    }

    kyUndo::Manager* manager = nullptr;
    // Must outlive the manager: the deletion in TearDown still makes the commands write to it.
    Journal journal;
};

// In "+a 0e u r" the undo steps back over e, sees that no command moved and repeats itself on a.
// The redo then performs a and stops with the position at e, because one command has moved.
TEST_F(UndoTest, ScriptedHistories)
{
    struct Case {
        const char* script;
        const char* events;  // do, undo and deletions, in order
        const char* groups;  // left in the list, oldest first
        const char* atPosition;
    };
    const Case cases[] = {
        // Association: the dynamic groups go with the one before them.
        {"+a *b *c u", "undo c undo b undo a", "a b c", "a"},
        {"+a *b *c u r", "undo c undo b undo a do a do b do c", "a b c", nullptr},
        {"+a +b *c u u", "undo c undo b undo a", "a b c", "a"},
        // A new group first discards the undone ones.
        {"+a +b +c u u +d", "undo c undo b bye b ~b bye c ~c", "a d", nullptr},
        // Empty groups are stepped over in the same call.
        {"+a 0e u", "undo a", "a e", "a"},
        {"+a 0e u r", "undo a do a", "a e", "e"},
        {"0e +a 0f u", "undo a", "e a f", "a"},
        // Undo at the beginning and redo at the end change nothing.
        {"+a u u r r", "undo a do a", "a", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Deleting the old manager writes bye and ~ events, so the journal is cleared after it and
        // not before.
        delete manager;
        manager = kyUndo::Manager::create();
        journal.events.clear();
        run(c.script);
        EXPECT_EQ(journal.joined(), c.events);
        EXPECT_EQ(groupNames(), c.groups);
        kyUndo::Group* at = manager->groupAtPosition();
        EXPECT_STREQ(at ? at->name() : nullptr, c.atPosition);
    }
}

// With room for 30 steps, each new group from g31 on first trims the list to 29. Ten groups go, g1
// to g10, with two events each, which fill events 0 to 19.
TEST_F(UndoTest, TheStepLimitDropsTheOldestGroups)
{
    manager->setMaxGroups(30);
    for (int i = 1; i <= 40; ++i)
        group("g" + std::to_string(i));
    EXPECT_EQ(manager->groupCount(true), 30);
    EXPECT_STREQ(manager->groupAt(0)->name(), "g11");
    EXPECT_STREQ(manager->groupAt(-1)->name(), "g40");
    EXPECT_EQ(journal.events[0], "bye g1");
    EXPECT_EQ(journal.events[19], "~g10");
}

TEST_F(UndoTest, TheStepLimitCountsUserStepsAndStopsAtAGroupThatMustStay)
{
    manager->setMaxGroups(2);
    // a and a2 count as one step, so when b is added the count is 1 and nothing has to go.
    run("+a *a2 +b");
    EXPECT_EQ(groupNames(), "a a2 b");
    run("+c");  // the step a, with a2, goes as one
    EXPECT_EQ(groupNames(), "b c");

    // Trimming looks at the oldest group and stops when that one may not be removed, so b also
    // keeps c and d in the list, although four steps exceed the limit of two.
    manager->groupAt(0)->setRemovable(false);
    run("+d +e");
    EXPECT_EQ(groupNames(), "b c d e");
}

TEST_F(UndoTest, TheByteLimitTrimsOldestFirst)
{
    manager->setMaxBytes(2500);  // room for two 1024-byte commands
    // The limit is checked before a group is added: at c the list holds 2048 bytes, which fits,
    // and c's command takes it to 3072. At d those 3072 bytes are over 2500, so a goes.
    run("+a +b +c");
    EXPECT_EQ(groupNames(), "a b c");
    EXPECT_EQ(manager->byteSize(), 3 * 1024);
    run("+d");
    EXPECT_EQ(groupNames(), "b c d");

    // A tighter limit applies at once when nothing is undone.
    manager->setMaxBytes(1500);
    EXPECT_EQ(groupNames(), "d");
    manager->setMaxBytes(0);
    run("+e +f +g");
    EXPECT_EQ(groupNames(), "d e f g");
}

TEST_F(UndoTest, AFailingUndoClearsTheWholeHistory)
{
    run("+a +b");
    group("c");
    static_cast<TestCommand*>(manager->groupAt(-1)->commandAt(0))->failUndo = true;
    // The failure deletes a and b along with c, so pointers to groups or commands taken before
    // this call are dead.
    EXPECT_FALSE(manager->undoIt(nullptr));
    EXPECT_EQ(manager->groupCount(false), 0);
    EXPECT_FALSE(manager->canUndo());
    EXPECT_FALSE(manager->canRedo());
}

TEST_F(UndoTest, AFailingRedoClearsTheWholeHistory)
{
    run("+a +b u");
    static_cast<TestCommand*>(manager->groupAt(-1)->commandAt(0))->failDo = true;
    EXPECT_FALSE(manager->doIt(nullptr));
    EXPECT_EQ(manager->groupCount(false), 0);
}

TEST_F(UndoTest, AGroupWhosePointerDiedFailsAndIsPrunedFromTheEnd)
{
    int document = 0;
    run("+a +b");
    manager->groupAt(-1)->declarePointer(&document);
    EXPECT_TRUE(manager->groupAt(-1)->isPointerDeclared(&document));
    manager->pointerDestroyed(&document);
    EXPECT_FALSE(manager->groupAt(-1)->isValid());
    EXPECT_TRUE(manager->groupAt(0)->isValid());

    // newGroup drops the invalid b from the end of the list before it adds c.
    run("+c");
    EXPECT_EQ(groupNames(), "a c");

    manager->groupAt(-1)->declarePointer(&document);
    manager->pointerDestroyed(&document);
    // Undoing the invalid group fails, and fails once only: the history is gone.
    EXPECT_FALSE(manager->undoIt(nullptr));
    EXPECT_EQ(manager->groupCount(false), 0);
}

TEST_F(UndoTest, DeleteLastGroup)
{
    run("+a +b 0e");
    // e is empty and goes alone.
    manager->deleteLastGroup();
    EXPECT_EQ(groupNames(), "a b");
    // b holds a command, so this call clears the whole history, a included.
    manager->deleteLastGroup();
    EXPECT_EQ(groupNames(), "");

    run("+a +b u");
    manager->deleteLastGroup();  // not at the end: nothing happens
    EXPECT_EQ(groupNames(), "a b");
}

// Adding a command makes it the current one without performing it, so the current index is 1 after
// two commands. Valid indices then run from -2 to 1.
TEST_F(UndoTest, CommandsAreNumberedAndIndexedFromBothEnds)
{
    kyUndo::Group* g = manager->newGroup("g", false);
    auto* first = new TestCommand(g, "one", journal);
    auto* second = new TestCommand(g, nullptr, journal);
    EXPECT_EQ(first->id(), 1);
    EXPECT_EQ(second->id(), 2);
    EXPECT_STREQ(second->name(), "noname");
    EXPECT_EQ(g->commandAt(-1), second);
    EXPECT_EQ(g->commandAt(0), first);
    EXPECT_EQ(g->commandAt(2), nullptr);
    EXPECT_EQ(g->commandAt(-3), nullptr);
    EXPECT_EQ(g->currentIndex(), 1);
    EXPECT_EQ(g->byteSize(), 2048);
}

TEST_F(UndoTest, ACommandAddedAfterAnUndoneOneReplacesIt)
{
    kyUndo::Group* g = manager->newGroup("g", false);
    g->setStepCount(1);
    g->setStepwise(true);
    new TestCommand(g, "one", journal);
    new TestCommand(g, "two", journal);
    ASSERT_TRUE(manager->undoIt(nullptr));
    // The undone command at index 1 is deleted before the new one is stored. removeCommands does
    // not call aboutToBeDeleted, so the journal shows no bye.
    new TestCommand(g, "three", journal);
    EXPECT_EQ(journal.joined(), "undo two ~two");
    EXPECT_EQ(g->commandCount(), 2);
    EXPECT_STREQ(g->commandAt(-1)->name(), "three");
}

TEST_F(UndoTest, AStepwiseGroupIsUndoneAndRedoneOneCommandAtATime)
{
    run("+earlier");
    kyUndo::Group* warp = manager->newGroup("warp", false);
    for (const char* name : {"w1", "w2", "w3"})
        new TestCommand(warp, name, journal);
    // The step count makes the group handle one command per call; the stepwise flag makes canUndo
    // and canRedo answer from its current index.
    warp->setStepCount(1);
    warp->setStepwise(true);

    // The current index goes from 2 to 1, 0 and -1 over the three undos, and canUndo turns false
    // at -1.
    const bool canUndoAfter[] = {true, true, false};
    for (bool expected : canUndoAfter) {
        ASSERT_TRUE(manager->undoIt(nullptr));
        EXPECT_EQ(manager->groupAtPosition(), warp);
        EXPECT_EQ(manager->canUndo(), expected);
        EXPECT_TRUE(manager->canRedo());
    }
    EXPECT_EQ(journal.joined(), "undo w3 undo w2 undo w1");

    journal.events.clear();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(manager->doIt(nullptr));
    EXPECT_EQ(journal.joined(), "do w1 do w2 do w3");
    EXPECT_FALSE(manager->canRedo());
    EXPECT_TRUE(manager->canUndo());
}

TEST_F(UndoTest, FlagsAreReportedExceptFromTheRepeatAfterAnEmptyGroup)
{
    group("a");
    static_cast<TestCommand*>(manager->groupAt(-1)->commandAt(0))->raiseFlag = true;
    bool flagged = false;
    ASSERT_TRUE(manager->undoIt(&flagged));
    EXPECT_TRUE(flagged);
    // Groups set the caller's flag to true but do not lower it, so it is reset between calls.
    flagged = false;
    ASSERT_TRUE(manager->doIt(&flagged));
    EXPECT_TRUE(flagged);

    run("0empty");
    flagged = false;
    // The undo meets the empty group, moves no command and repeats itself with a null flag
    // pointer, so a is undone but its raised flag is not reported.
    ASSERT_TRUE(manager->undoIt(&flagged));
    EXPECT_EQ(manager->groupAtPosition(), manager->groupAt(0));
    EXPECT_FALSE(flagged);
}

// Ids ascend in list order, here 1 to 4. Associating 2 to 4 turns b, c and d into one step: b
// begins it, and c and d are marked as associated.
TEST_F(UndoTest, AssociatedRangesAndHowFarOneUndoReaches)
{
    run("+a +b +c +d");
    const int firstId = manager->groupAt(1)->id();
    const int lastId = manager->groupAt(3)->id();
    manager->associateGroups(firstId, lastId);
    EXPECT_EQ(manager->groupCount(true), 2);
    EXPECT_TRUE(manager->undoReaches(firstId));
    EXPECT_FALSE(manager->undoReaches(manager->groupAt(0)->id()));
    ASSERT_TRUE(manager->undoIt(nullptr));
    EXPECT_EQ(journal.joined(), "undo d undo c undo b");
    // The next undo reaches a, and so every id from a's up.
    EXPECT_TRUE(manager->undoReaches(firstId));
    EXPECT_FALSE(manager->undoReaches(0));
    EXPECT_EQ(manager->findGroup(lastId), manager->groupAt(3));
    EXPECT_EQ(manager->findGroup(999), nullptr);
}

TEST_F(UndoTest, UndoSwitchedOffRecordsNothing)
{
    manager->setMaxGroups(-1);
    EXPECT_EQ(manager->newGroup("off", false), nullptr);
    // A command without a group gets no id and no owner, so this one can live on the stack.
    TestCommand loose(nullptr, "loose", journal);
    EXPECT_EQ(loose.id(), 0);
    EXPECT_EQ(manager->groupCount(false), 0);
}

TEST_F(UndoTest, AGroupDestroyedUnderThePositionHandsItOn)
{
    run("+a +b +c u u");
    std::vector<kyUndo::Group*> removed;
    struct Listener {
        std::vector<kyUndo::Group*>* removed;
        void onRemoved(kyUndo::Group* g) { removed->push_back(g); }
    } listener{&removed};
    manager->groupRemoved.connect(kyRTB::bind(&listener, &Listener::onRemoved));
    kyUndo::Group* b = manager->groupAt(1);
    // The destructor's destroyed signal runs removeGroup, which moves the position on to c before
    // b is erased from the list.
    delete b;
    EXPECT_EQ(removed, (std::vector<kyUndo::Group*>{b}));
    EXPECT_EQ(groupNames(), "a c");
    EXPECT_STREQ(manager->groupAtPosition()->name(), "c");
    ASSERT_TRUE(manager->doIt(nullptr));
    EXPECT_EQ(manager->groupAtPosition(), nullptr);
    // The listener is a local object, and the manager's deletion in TearDown emits groupRemoved
    // again for the groups that are left.
    manager->groupRemoved.disconnectAll();
}

TEST_F(UndoTest, BusyAndChangedSignals)
{
    struct Listener {
        std::string log;
        void onBusy(bool busy) { log += busy ? "B" : "b"; }
        void onChanged(bool changed) { log += changed ? "C" : "c"; }
    } listener;
    manager->busy.connect(kyRTB::bind(&listener, &Listener::onBusy));
    manager->changed.connect(kyRTB::bind(&listener, &Listener::onChanged));
    run("+a");
    ASSERT_TRUE(manager->undoIt(nullptr));
    // C comes from the new group, B and b from around the undo pass, and C from its end. Adding
    // the command is silent because the group has no step count.
    EXPECT_EQ(listener.log, "CBbC");
    listener.log.clear();
    delete manager;
    manager = nullptr;
    // Clearing deletes the group (busy around it), then the last word.
    EXPECT_EQ(listener.log, "BbCc");
}

TEST_F(UndoTest, TheGlobalManagerIsReplacedAndTheOldOneDeleted)
{
    kyUndo::Manager::setGlobal(manager);
    EXPECT_EQ(kyUndo::Manager::global(), manager);
    kyUndo::Manager::setGlobal(manager);  // the same object survives
    // The replacement deletes the manager, so the fixture's pointer is dead from here and has to
    // be nulled before TearDown.
    kyUndo::Manager::setGlobal(nullptr);
    manager = nullptr;  // deleted by the replacement
    EXPECT_EQ(kyUndo::Manager::global(), nullptr);
}

// The process id keeps test processes that run at the same time off each other's file.
std::string traceLogPath()
{
    return std::string(kyOS::tempDirectory().path().asUTF8()) + "/undo-trace-" + std::to_string(getpid()) + ".log";
}

// The log's contents with every address replaced by ADDR; the file goes.
std::string takeTraceLog(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream contents;
    contents << file.rdbuf();
    std::remove(path.c_str());
    return std::regex_replace(contents.str(), std::regex("0x[0-9a-f]+"), "ADDR");
}

TEST_F(UndoTest, TheTraceLogWritesTheOperationsLineByLine)
{
    const std::string path = traceLogPath();
    // The log is opened for appending, so a leftover file would show up at the front of the
    // contents.
    std::remove(path.c_str());
    run("+before");  // nothing is written before the log is opened
    kyUndo::openTraceLog(path.c_str());
    run("+paint u");
    // The group "before" is missing from the text but not from the totals: 2 groups of 1024 bytes
    // make 2048. There is no pruneUndoneGroups line because nothing is undone when paint is added.
    EXPECT_EQ(takeTraceLog(path),
              "\n------------------------------\n\n"
              "--------------------------------------------------------\n"
              "kyUndo::newGroup (paint, dynamic = 0)\n"
              "kyUndo::Manager: pruneTrailingInvalidGroups()\n"
              "  kyUndo::Group: new group (paint)\n"
              "    kyUndo::Command: new (paint, ADDR)\n"
              "- kyUndo::Manager: undoIt() - 2 groups, 2048 bytes used\n"
              "  - kyUndo::Group: undoIt() - (paint) 1 commands 1024 bytes.\n"
              "    - kyUndo::Command: undoIt (paint, ADDR), 1024 bytes\n");
}

TEST_F(UndoTest, TheTraceLogTellsHowAFailureClearedTheHistory)
{
    const std::string path = traceLogPath();
    std::remove(path.c_str());
    kyUndo::openTraceLog(path.c_str());
    group("stroke");
    static_cast<TestCommand*>(manager->groupAt(-1)->commandAt(0))->failUndo = true;
    EXPECT_FALSE(manager->undoIt(nullptr));
    const std::string text = takeTraceLog(path);
    // Each line is searched for on its own, so neither their order nor the lines between them are
    // checked.
    for (const char* line : {
             "    - kyUndo::Command: undo of stroke returned failure.  Marking invalid.\n",
             "  ! kyUndo::Group: 'undo' of command 0 (stroke) returnedfailure status\n",
             "  ! kyUndo::Group: marking group (stroke) invalid.\n",
             "kyUndo::Manager: currentGroupIsInvalid()\n",
             "kyUndo::Manager: clearAllGroups()\n",
             "  kyUndo::Group: delete group (stroke) - 1024 bytes\n",
             "    kyUndo::Command: delete (stroke, ADDR)\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
}

}  // namespace
