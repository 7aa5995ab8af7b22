// The marking-menu tool's table of command ids and what each does. Colour,
// Rondel mode, custom brush and layer commands come in ranges and are
// answered around it (see ZnMM::perform).
#include "actions/undo/undo_actions.h"
#include "canvas/document/view_actions.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/dispatch/mm_services.h"
#include "tools/actions/brush_actions.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

#include <iterator>

namespace {

// The slot is tested before the call because calling an empty std::function throws
// std::bad_function_call; an empty slot therefore answers no.
bool ask(const std::function<bool()>& slot) { return slot && slot(); }

// A command that is one application command.
template <void (ZnMMAppCommands::*run)()>
void appCommand(ZnMM&, ZnMMAppCommands& commands, int)
{
    (commands.*run)();
}

}  // namespace

// Answers the static table's row for the id, so the pointer stays valid for the rest of the run,
// or null when no row has exactly that id. Ranges are not understood here: 560 gives null, and so
// does a brush id such as 10007. The brush row is found only as 10000 and takes the real brush
// from the commandId passed to run. The table sits inside this member function because its lambdas
// use private members of ZnMM, which functions in the namespace above could not reach.
const ZnMM::CommandRow* ZnMM::findCommand(int id)
{
    using A = ZnMMAppCommands;
    using Row = CommandRow;
    // The helpers are static so that the row lambdas can call them without capturing anything. A
    // lambda with a capture does not convert to the plain function pointer that CommandRow::run
    // holds.
    static constexpr auto showEditors = [](ZnMM& tool, int editors) {
        tool.submit(new ZnDisplayEditorsAction(editors));
    };
    // The guides are turned off before the new tool is selected. Rows that must leave the guides
    // alone call selectTool directly or go through chooseBrush.
    static constexpr auto chooseTool = [](ZnMM& tool, int toolId) {
        tool.guidesOff();
        tool.selectTool(toolId);
    };
    // The brush change is submitted before the tool is selected. Command 522 passes brush 12 with
    // the flood-fill tool, while a custom brush passes its own command id as the brush, together
    // with the brush tool.
    static constexpr auto chooseBrush = [](ZnMM& tool, int brush, int toolId) {
        tool.submit(new ZnChangeBrushAction(brush));
        tool.selectTool(toolId);
    };
    // The undo or redo has to be submitted first: resumePendingOperation is meant to pick up after
    // the step, not before it.
    static constexpr auto undoOrRedo = [](ZnMM& tool, kyAction* action) {
        tool.submit(action);
        tool.managerAsSketchToolManager()->resumePendingOperation();
    };
    // New, open, save and their kin are made by the program's file actions;
    // saving elsewhere and sharing are refused in the sandbox.
    static constexpr auto fileAction = [](ZnMM& tool, ZnMMAppCommands&, int k) {
        ZnMMServices& services = ZnMMServices::installed();
        // In a sandbox 585 and 587 end here, before any action is made; 541, 542 and 543 pass.
        // With the isSandboxed slot empty, ask answers no and all five go on.
        if ((k == 585 || k == 587) && ask(services.isSandboxed))
            return;
        // An empty slot and a null action are treated alike: nothing is submitted.
        if (kyAction* action = services.makeFileAction ? services.makeFileAction(k) : nullptr)
            tool.submit(action);
        // After 541 and 542 the brush tool becomes current, unless a flood-fill tool is, which
        // then stays. This step does not depend on an action having been made.
        if ((k == 541 || k == 542) && !tool.isFloodFillToolCurrent())
            tool.selectTool(kBrushToolId);
    };
    static constexpr auto keepRondelMode = [](ZnMM& tool, ZnMMAppCommands&, int k) {
        ZnMMServices& services = ZnMMServices::installed();
        // Only the handedness changes: the nub and full-screen modes are read back and passed on
        // as they are. 582 gives isLeftHanded true and 583 gives false.
        tool.setRondelMode(ask(services.isRondelNub), ask(services.isFullScreen), k == 582);
    };
    static constexpr auto toggleSymmetry = [](ZnMM& tool, ZnMMAppCommands& commands, int k) {
        if (k == 606)
            commands.toggleSymmetryX();
        else
            commands.toggleSymmetryY();
        // The symmetry tool is looked up after the toggle, so its engaged state is the one the
        // toggle left behind. It may be missing from the manager, hence the null test. When it is
        // engaged, the tool that suits the current brush is selected.
        const kyTool* symmetry = tool.manager->toolById(kSymmetryToolId);
        if (symmetry && symmetry->isEngaged())
            tool.managerAsSketchToolManager()->selectDefaultToolForBrush();
    };
    static const Row kRows[] = {
        {500, [](ZnMM& tool, A&, int) { tool.submit(new ZnActualSizeAction); }},
        {501, [](ZnMM& tool, A&, int) { tool.submit(new ZnZoomToFitAction); }},
        {502, [](ZnMM& tool, A&, int) { chooseTool(tool, kPanZoomToolId); }},
        {503, [](ZnMM& tool, A&, int) { chooseTool(tool, kLassoToolId); }},
        {504, [](ZnMM& tool, A&, int) { showEditors(tool, ZnDisplayEditorsAction::kLayers); }},
        {505,
         [](ZnMM& tool, A&, int) {
             const kyTool* current = tool.manager->currentTool();
             // Decided before anything is submitted, because both the action and the tool choice
             // below depend on which tool was current at the start. With the lasso current, toggle
             // is false and the command just returns to the brush tool.
             const bool toggle = current && (current->id() == kBrushToolId || tool.isFloodFillToolCurrent());
             tool.submit(new ZnLastBrushAction(toggle));
             // defaultToolForBrush is asked only after the action has been submitted. Actions are
             // performed at once by default, so the answer then fits the brush just brought back.
             tool.selectTool(toggle ? tool.managerAsSketchToolManager()->defaultToolForBrush() : kBrushToolId);
         }},
        {506, [](ZnMM& tool, A&, int) { chooseTool(tool, kRectSelectToolId); }},
        {507,
         [](ZnMM& tool, A& commands, int) {
             tool.guidesOff();
             commands.selectAll();
         }},
        {508, appCommand<&A::deselect>},
        {513, [](ZnMM& tool, A&, int) { showEditors(tool, ZnDisplayEditorsAction::kBrushes); }},
        {522, [](ZnMM& tool, A&, int) { chooseBrush(tool, 12, kFloodFillToolId); }},
        {523, [](ZnMM& tool, A&, int) { chooseBrush(tool, 13, kFloodFillAllToolId); }},
        {532, [](ZnMM& tool, A&, int) { undoOrRedo(tool, new ZnUndoAction); }},
        {533, [](ZnMM& tool, A&, int) { undoOrRedo(tool, new ZnRedoAction); }},
        {534, appCommand<&A::clear>},
        {535, appCommand<&A::copyLayer>},
        {536,
         [](ZnMM&, A& commands, int) {
             // The selection is made before the merged copy, and this row does not undo it
             // afterwards.
             commands.selectAll();
             commands.copyMerged();
         }},
        {537, appCommand<&A::paste>},
        {538, appCommand<&A::cut>},
        {539, appCommand<&A::cropToSelection>},
        {540, appCommand<&A::cropTool>},
        {541, fileAction},
        {542, fileAction},
        {543, fileAction},
        {544, appCommand<&A::addImage>},
        {545, appCommand<&A::brightnessContrast>},
        {546, appCommand<&A::hueSaturation>},
        {547, appCommand<&A::colorBalance>},
        {548, appCommand<&A::grayscale>},
        {549, appCommand<&A::invert>},
        {550, appCommand<&A::rotateCanvasLeft>},
        {551, appCommand<&A::rotateCanvasRight>},
        {552, appCommand<&A::mirrorCanvas>},
        {553, appCommand<&A::flipCanvasVertical>},
        {554, appCommand<&A::mirrorLayer>},
        {555, appCommand<&A::flipLayerVertical>},
        {559, [](ZnMM& tool, A&, int) { showEditors(tool, ZnDisplayEditorsAction::kColorEditor); }},
        {582, keepRondelMode},
        {583, keepRondelMode},
        {585, fileAction},
        {587, fileAction},
        {589, [](ZnMM& tool, A&, int) { chooseTool(tool, kTransformLayerToolId); }},
        {604, [](ZnMM& tool, A&, int) { tool.toggleGuide(kRulerToolId); }},
        {605, [](ZnMM& tool, A&, int) { tool.toggleGuide(kEllipseToolId); }},
        {606, toggleSymmetry},
        {607, toggleSymmetry},
        {608, [](ZnMM& tool, A&, int) { tool.strokeShapeMode(kLineToolId); }},
        {609, [](ZnMM& tool, A&, int) { tool.strokeShapeMode(kRectangleToolId); }},
        {610, [](ZnMM& tool, A&, int) { tool.strokeShapeMode(kOvalToolId); }},
        {611, [](ZnMM& tool, A&, int) { tool.strokeShapeMode(kPolylineToolId); }},
        {612, [](ZnMM& tool, A&, int) { tool.freeDrawing(); }},
        {622, [](ZnMM& tool, A&, int) { showEditors(tool, ZnDisplayEditorsAction::kColorLibrary); }},
        {637, [](ZnMM& tool, A&, int) { tool.toggleGuide(kFrenchCurveToolId); }},
        {638, [](ZnMM& tool, A&, int) { tool.strokeShapeMode(kSmoothToolId); }},
        {682,
         [](ZnMM&, A&, int) {
             // With no pane installed the command does nothing.
             if (ZnMMServices::installed().showNotificationPane)
                 ZnMMServices::installed().showNotificationPane();
         }},
        // Every custom brush: the id is the brush.
        {10000, [](ZnMM& tool, A&, int commandId) { chooseBrush(tool, commandId, kBrushToolId); }},
    };
    // The ids have gaps, so the table is searched rather than indexed. The first match wins, and a
    // second row with the same id would never be reached.
    for (const Row& row : kRows)
        if (row.id == id)
            return &row;
    return nullptr;
}
