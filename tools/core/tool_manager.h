#pragma once
// kyToolManager: the tools by id, the current and previous tool, and the
// temporary tool spring-loaded over the current one while a hotkey is held
// (with the tool to switch to when it ends). The manager owns the tools.
// Main thread only.
#include "tools/core/tool.h"

#include <map>

class kyToolManager {
public:
    kyToolManager() = default;
    virtual ~kyToolManager() { deleteAllTools(); }
    kyToolManager(const kyToolManager&) = delete;
    kyToolManager& operator=(const kyToolManager&) = delete;

    // Under the tool's id; a tool already there is replaced (and deleted).
    void addTool(kyTool* tool);
    kyTool* toolById(int id) const;

    // Nothing during playback, for an id without a tool or for the current
    // tool. The old tool is deactivated and becomes the previous one; the
    // new one is activated and stays current whatever activate answers.
    bool setCurrentTool(int id);
    void swapWithPreviousTool();
    // The temporary tool answers when there is one, else the current tool.
    bool isToolActive(int id) const;
    bool isTemporaryTool(int id) const;

    // The current tool is suspended and the tool activated over it; when it
    // refuses, the current tool is resumed and nothing is temporary.
    void pushTemporaryTool(int id);
    // While a temporary tool exists: the tool to make current when it ends.
    void setToolAfterTemporary(int id);
    // The temporary tool goes; the pending tool becomes current, or the
    // current tool is resumed.
    void popTemporaryTool();
    // By the hotkey kind the tools carry; nothing for kind 0.
    void pushTemporaryToolByCommand(int commandId);
    void popTemporaryToolByCommand(int commandId);

    // Every tool deleted in ascending id order.
    void deleteAllTools();

    kyTool* currentTool() const { return current; }
    kyTool* previousTool() const { return previous; }
    kyTool* temporaryToolNow() const { return temporaryTool; }
    kyTool* pendingToolNow() const { return pendingTool; }
    const std::map<int, kyTool*>& allTools() const { return tools; }

protected:
    // Recorded tool switches come only from the recorded actions themselves.
    static bool isPlayingBack();

    std::map<int, kyTool*> tools;
    kyTool* current = nullptr;
    kyTool* previous = nullptr;
    kyTool* temporaryTool = nullptr;
    kyTool* pendingTool = nullptr;
};
