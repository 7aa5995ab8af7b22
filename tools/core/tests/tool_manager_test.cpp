// The tool manager's protocol: current, previous, temporary and pending
// tools, as a log of the activations and deactivations it makes.
#include "tools/core/tool_manager.h"

#include "services/actions/action_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Writes the protocol as text: + activate, - deactivate, s suspend, r resume, and a t after the id
// when the tool is activated as a temporary one. Suspend and resume are overridden because the
// base forwards them to deactivate and activate, which would make the two kinds of entry look
// alike.
class LoggedTool : public kyTool {
public:
    LoggedTool(kyToolManager* m, int id, std::string& log, int* deletions, int command = 0)
        : kyTool(m), m_id(id), m_log(log), m_deletions(deletions)
    {
        commandId = command;
    }
    ~LoggedTool() override { ++*m_deletions; }
    bool activate() override
    {
        m_log += "+" + std::to_string(m_id) + (temporary ? "t" : "") + " ";
        // The entry is written before the answer, so a refused activation still shows its "+" in
        // the log.
        return refuses == 0;
    }
    bool deactivate() override
    {
        m_log += "-" + std::to_string(m_id) + " ";
        return true;
    }
    void suspend() override { m_log += "s" + std::to_string(m_id) + " "; }
    void resume() override { m_log += "r" + std::to_string(m_id) + " "; }
    int id() const override { return m_id; }
    kyString::CString typeName() const override { return "Logged"; }
    int refuses = 0;

private:
    int m_id;
    std::string& m_log;
    int* m_deletions;
};

// The brush, eyedropper (Alt), pan/zoom (Space), transform (V) and the two
// flood fills, with the brush current and the log cleared.
void addTools(kyToolManager& manager, std::string& log, int& deletions)
{
    for (auto [id, command] : {std::pair{0, 0}, {9, 1}, {5, 2}, {6, 0}, {7, 0}, {4, 3}})
        manager.addTool(new LoggedTool(&manager, id, log, &deletions, command));
    // The brush's own activation is logged here and then cleared, so each expected log begins with
    // the test's first operation.
    manager.setCurrentTool(0);
    log.clear();
}

// The cast holds because addTools registers LoggedTool objects and nothing else; an id without a
// tool gives null.
LoggedTool* toolOf(kyToolManager& manager, int id) { return static_cast<LoggedTool*>(manager.toolById(id)); }

class ToolManager : public ::testing::Test {
protected:
    ToolManager() { addTools(manager, log, deletions); }
    LoggedTool* tool(int id) { return toolOf(manager, id); }

    // The log and the counter come before the manager because members are destroyed in reverse
    // order: the tool destructors that raise the counter run while it still exists.
    std::string log;
    int deletions = 0;
    kyToolManager manager;
};

TEST_F(ToolManager, IdsWithoutAToolAreIgnored)
{
    for (int id : {10, 12, 21, -1, 99}) {
        EXPECT_EQ(manager.toolById(id), nullptr);
        manager.setCurrentTool(id);
        manager.pushTemporaryTool(id);
    }
    manager.setCurrentTool(0);
    EXPECT_EQ(log, "") << "the current tool's id changes nothing";
    EXPECT_EQ(manager.currentTool(), tool(0));
}

TEST_F(ToolManager, SwitchingKeepsThePreviousTool)
{
    tool(6)->refuses = 1;
    manager.setCurrentTool(6);
    EXPECT_EQ(manager.currentTool(), tool(6)) << "a refusing tool stays current";
    EXPECT_EQ(manager.previousTool(), tool(0));
    manager.swapWithPreviousTool();
    EXPECT_EQ(manager.currentTool(), tool(0));
    EXPECT_EQ(manager.previousTool(), tool(6));
    // The switch wrote "-0 +6" and the swap "-6 +0": the old tool is deactivated before the new
    // one is activated, both times.
    EXPECT_EQ(log, "-0 +6 -6 +0 ");
}

// Each case: the operations, then the log they leave and what is current
// and temporary afterwards.
TEST(TemporaryTools, PushPopAndPending)
{
    struct Case {
        const char* name;
        std::function<void(kyToolManager&)> run;
        const char* log;
        int current;
        int temporary;  // -1 none
    };
    const Case cases[] = {
        {"push and pop",
         [](kyToolManager& m) {
             m.pushTemporaryTool(9);
             m.popTemporaryTool();
         },
         "s0 +9t -9 r0 ", 0, -1},
        {"push the current tool", [](kyToolManager& m) { m.pushTemporaryTool(0); }, "", 0, -1},
        {"a second push",
         [](kyToolManager& m) {
             // The second push is ignored while a temporary tool exists, so tool 5 never appears
             // in the log.
             m.pushTemporaryTool(9);
             m.pushTemporaryTool(5);
         },
         "s0 +9t ", 0, 9},
        {"pop without a temporary tool", [](kyToolManager& m) { m.popTemporaryTool(); }, "", 0, -1},
        {"a refused push resumes once",
         [](kyToolManager& m) {
             // The refused tool gets no "-9": it never became the temporary tool, and only the
             // suspended brush is resumed.
             toolOf(m, 9)->refuses = 1;
             m.pushTemporaryTool(9);
         },
         "s0 +9t r0 ", 0, -1},
        {"a pending tool after the eyedropper",
         [](kyToolManager& m) {
             // The brush was suspended by the push and is then deactivated by the switch to 7,
             // without a resume in between.
             m.pushTemporaryTool(9);
             m.setToolAfterTemporary(7);
             m.popTemporaryTool();
         },
         "s0 +9t -9 -0 +7 ", 7, -1},
        {"a pending tool that is current",
         [](kyToolManager& m) {
             // A pending tool that is already current must be resumed: setCurrentTool ignores the
             // current tool and would leave it suspended.
             m.pushTemporaryTool(9);
             m.setToolAfterTemporary(0);
             m.popTemporaryTool();
         },
         "s0 +9t -9 r0 ", 0, -1},
        {"pending without a temporary tool", [](kyToolManager& m) { m.setToolAfterTemporary(7); }, "", 0, -1},
        {"by hotkey kind",
         [](kyToolManager& m) {
             // Kind 0 is rejected at once although tools 0, 6 and 7 carry it. Kind 2 finds tool 5,
             // and popping by 0 or by 7, a kind that no tool carries, leaves it in place.
             m.pushTemporaryToolByCommand(0);
             m.pushTemporaryToolByCommand(2);
             m.popTemporaryToolByCommand(0);
             m.popTemporaryToolByCommand(7);
         },
         "s0 +5t ", 0, 5},
        {"popped by hotkey kind",
         [](kyToolManager& m) {
             m.pushTemporaryToolByCommand(3);
             m.popTemporaryToolByCommand(3);
         },
         "s0 +4t -4 r0 ", 0, -1},
    };
    for (const Case& c : cases) {
        std::string log;
        int deletions = 0;
        kyToolManager m;
        addTools(m, log, deletions);
        c.run(m);
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_EQ(m.currentTool()->id(), c.current) << c.name;
        EXPECT_EQ(m.temporaryToolNow() ? m.temporaryToolNow()->id() : -1, c.temporary) << c.name;
        EXPECT_EQ(m.isToolActive(c.temporary >= 0 ? c.temporary : c.current), true) << c.name;
        // Only the case with pending tool 7 changes the current tool, so the brush must have
        // become the previous one.
        if (c.current == 7) {
            EXPECT_EQ(m.previousTool()->id(), 0) << c.name;
        }
        // The temporary flag must not outlive the temporary state, whether it ended by a pop or by
        // a refusal.
        for (const auto& entry : m.allTools())
            EXPECT_FALSE(entry.second->temporary && entry.first != c.temporary) << c.name;
    }
}

// While a recording plays, tool switches come only from the recording.
TEST_F(ToolManager, NoSwitchDuringPlayback)
{
    struct Switching : kyAction {
        explicit Switching(kyToolManager& m) : m(m) {}
        bool perform() override
        {
            m.setCurrentTool(6);
            m.swapWithPreviousTool();
            return true;
        }
        kyString::CString typeName() const override { return "Switching"; }
        kyToolManager& m;
    };
    // This also makes the brush the previous tool, so during playback the swap has something to
    // swap with and only the playback check can stop it.
    manager.setCurrentTool(5);
    log.clear();
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    actions.submitAction(new Switching(manager), false);
    actions.stopRecording();
    kyActionPlaybackResult result;
    actions.play(result);
    // The action manager outlives this test while the recorded action refers to this test's tool
    // manager, so the recording is cleared before the fixture goes.
    actions.clearRecording();
    EXPECT_EQ(log, "");
    EXPECT_EQ(manager.currentTool(), tool(5));
}

TEST_F(ToolManager, EachToolIsDeletedOnce)
{
    manager.addTool(new LoggedTool(&manager, 9, log, &deletions));  // replaces the eyedropper
    EXPECT_EQ(deletions, 1);
    manager.deleteAllTools();
    // Six tools from addTools and one replacement make seven, each counted once.
    EXPECT_EQ(deletions, 7);
    EXPECT_EQ(manager.currentTool(), nullptr);
    EXPECT_EQ(manager.toolById(0), nullptr);
}

}  // namespace
