/*
 * Keeps three commands in step: the current brush, the applied brush and the last one that was not
 * an eraser. Selecting stores the choice and normally applies it at once; while the eraser flip is
 * active the choice only waits, and flipping back applies it. Applying sets the command, then the
 * parameters, then the indicator picture, with the windows reached through the installed port.
 */
#include "tools/brush/brush_selection.h"

#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

#include <iterator>

using kyString::IString;

namespace {

// Not owned: nothing here deletes it, so a port must outlive its use or be replaced with null
// first.
ZnBrushUIPort* g_port = nullptr;

const kyBrushPresetParameters& presetOf(int command) { return ZnBrushLibrary::instance().brushForCommand(command); }

void applyCommand(int command)
{
    // Set first, because updateToolIndicator reads the applied command back.
    setAppliedBrushCommand(command);
    applyBrushParameters(presetOf(command));
    updateToolIndicator();
}

}  // namespace

ZnBrushUIPort& brushUI()
{
    static ZnBrushUIPort none;
    return g_port ? *g_port : none;
}

void setBrushUIPort(ZnBrushUIPort* port) { g_port = port; }

bool isEraserBrush(int command) { return presetOf(command).paint.paintOpacity == 0.0f; }

void selectBrush(int command)
{
    // Checked before anything is stored, so an id without a preset is never remembered.
    if (!ZnBrushLibrary::instance().hasBrushForCommand(command))
        command = 0;
    // ZnBrush::onColorChanged returns to this command when a colour is picked while an eraser is
    // current.
    if (!isEraserBrush(command))
        setLastNonEraserBrushCommand(command);
    brushUI().storeInitialBrush(command);
    setCurrentBrushCommand(command);
    if (eraserFlipActive())
        return;
    const kyBrushPresetParameters& inUse = currentBrushParameters();
    if (stampCaptured() && !inUse.customBrushName.isEmpty()) {
        const ilImageRef texture = loadBrushTextureImage(inUse.customBrushType);
        brushUI().storeCapturedTexture(texture.get(), inUse.customBrushName, inUse.customBrushType);
        setStampCaptured(false);
    }
    applyCommand(command);
}

void selectPreviousBrush()
{
    const int previous = previousBrushCommand();
    selectBrush(presetOf(previous).mediaType == DisabledMedia ? 0 : previous);
}

void flipToEraserBrush()
{
    // The current command stays untouched, which is how flipBackFromEraserBrush finds its brush.
    applyCommand(kEraserBrushCommand);
    setEraserFlipActive(true);
}

void flipBackFromEraserBrush()
{
    applyCommand(currentBrushCommand());
    setEraserFlipActive(false);
}

IString modeIndicatorImageName(int command)
{
    // Indexed by mediaType, so order matters and repeated names hold their places. With 24
    // entries, type 23 gives the custom brush picture, while -1 or 24 falls back to the pencil.
    static const char16_t* const kNames[] = {
        u"modeIndicator_pencil.png",
        u"modeIndicator_pen.png",
        u"modeIndicator_brush.png",
        u"modeIndicator_airbrush.png",
        u"modeIndicator_marker.png",
        u"modeIndicator_smear.png",
        u"modeIndicator_hardEraser.png",
        u"modeIndicator_chisel.png",
        u"modeIndicator_felt.png",
        u"modeIndicator_softEraser.png",
        u"modeIndicator_floodFill.png",
        u"modeIndicator_floodFillAll.png",
        u"modeIndicator_brushBlur.png",
        u"modeIndicator_brushSharpen.png",
        u"modeIndicator_marlo_oval.png",
        u"modeIndicator_marlo_square_fine.png",
        u"modeIndicator_marlo_square_medium.png",
        u"modeIndicator_marlo_wide.png",
        u"modeIndicator_marlo_penline.png",
        u"modeIndicator_marlo_penlineB.png",
        u"modeIndicator_smear.png",
        u"modeIndicator_smear.png",
        u"modeIndicator_pencil.png",
        u"modeIndicator_customBrush.png",
    };
    const int type = presetOf(command).mediaType;
    return IString(type >= 0 && type < int(std::size(kNames)) ? kNames[type] : kNames[0]);
}

void updateToolIndicator()
{
    if (!ZnSketchToolManager::exists() || !ZnSketchToolManager::instance()->isToolActive(kBrushToolId))
        return;
    // During an eraser flip this differs from the current command.
    const int applied = appliedBrushCommand();
    const kyBrushPresetParameters& preset = presetOf(applied);
    ZnBrushUIPort& ui = brushUI();
    if (preset.personalizedIcon.isEmpty()) {
        // A custom brush without an icon leaves the shown picture as it is.
        if (preset.mediaType != CustomMedia)
            ui.showToolIndicatorImage(modeIndicatorImageName(applied));
        return;
    }
    // A personalised icon shows through its own indicator picture when the
    // program has one.
    IString base = preset.personalizedIcon;
    // Keeps what follows the 8-character marker: "my_palette_oak" gives "oak", hence
    // "modeIndicator_oak.png".
    const unsigned palette = base.find(u"palette_");
    if (palette != IString::npos)
        base = base.substring(palette + 8);
    IString name(u"modeIndicator_");
    name.append(base);
    name.append(u".png");
    if (ui.hasImage(name))
        ui.showToolIndicatorImage(name);
}
