#pragma once
// The tool manager as the application commands reach it. What concerns a
// tool the manager does not hold answers "no" and does nothing.
#include "app/commands/command_tools.h"

class ZnSketchToolManager;

class ZnToolManagerCommands : public ZnCommandTools {
public:
    explicit ZnToolManagerCommands(ZnSketchToolManager& tools) : m_tools(tools) {}

    void finishPendingOperations() override;
    // Before a recording stops: what the tools hold open is committed, so
    // the recording ends with it.
    void finishCurrentOperation() override;
    void suspendStrokeShapeMode() override;
    void closeSymmetryAndGuides() override;
    void afterUndo() override;
    void afterRedo() override;

    int currentToolId() const override;
    void setCurrentTool(int id) override;
    bool toolExists(int id) const override;
    bool isToolActive(int id) const override;
    void activateTool(int id) override;
    void refreshTool(int id) override;
    // An open polyline is painted; the drag shapes hold nothing open.
    void finishShape(int id) override;

    bool hasSelection(int id) const override;
    ZnAffine selectionTransform(int id) const override;
    void paste(int id) override;
    void selectAll(int id) override;
    void cropToSelection(int id) override;
    bool isBrushCaptureMode() const override;

private:
    ZnSketchToolManager& m_tools;
};
