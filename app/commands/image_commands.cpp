// The Image menu: the size and crop of the canvas, the colour adjustments,
// and turning and flipping the whole canvas.
#include "app/commands/application_commands.h"

#include "app/commands/command_domains.h"
#include "app/commands/command_ids.h"
#include "app/commands/command_support.h"

#include <iterator>

using command_support::commit;
using command_support::currentSelectionTool;
using command_support::submit;
using command_support::submitFlip;
using command_support::targets;

namespace {

// Shared by grayscale and invert, which differ only in the type they pass. The commit comes first
// so that pending work is part of the picture when its colours change.
void submitImageColor(int type)
{
    commit();
    ZnActionRequest request(ZnActionKind::ImageColor);
    request.colorType = type;
    submit(request);
}

// Asks toolExists before isToolActive, so an unknown tool is simply not active. A true answer also
// proves that targets().tools is filled, so a caller may use it without another test.
bool isToolActive(int id)
{
    ZnCommandTools* tools = targets().tools;
    return tools && tools->toolExists(id) && tools->isToolActive(id);
}

enum class ImageQuery { CanAdjust };

// The enable and check state of the Image menu's items.
bool imageCommandState(const ZnApplicationCommands& commands, ImageQuery query)
{
    switch (query) {
    case ImageQuery::CanAdjust: {
        ZnCommandDocument* document = targets().document;
        if (!document || !document->exists())
            return false;
        // The extents start at 0, so a document that writes nothing counts as empty.
        int width = 0, height = 0, depth = 0;
        document->stackExtents(width, height, depth);
        // Each extent must be at least 1: 800 by 600 by 1 passes, while 800 by 600 by 0 is
        // refused.
        if (width < 1 || height < 1 || depth < 1)
            return false;
        // The layer has to be visible, unlocked and not text. A selection blocks adjusting only
        // while its selection tool is current, since hasActiveSelection looks at no other tool.
        return document->currentLayer().isPaintable() && !commands.hasActiveSelection();
    }
    }
    return false;
}

}  // namespace

ZnCommandEntries imageCommandEntries()
{
    using C = ZnApplicationCommands;
    // Static, because the caller reads the rows through the returned pointer after this function
    // has ended.
    static const ZnCommandEntry entries[] = {
        {kCmdImageSize, runCommand<&C::imageSize>},
        {kCmdCanvasSize, runCommand<&C::canvasSize>},
        {kCmdCrop, runCommand<&C::crop>},
        {kCmdCropToSelection, runCommand<&C::cropToSelection>},
        {kCmdBrightnessContrast, runCommand<&C::brightnessContrast>},
        {kCmdHueSaturation, runCommand<&C::hueSaturation>},
        {kCmdColorBalance, runCommand<&C::colorBalance>},
        {kCmdGrayscale, runCommand<&C::grayscale>},
        {kCmdInvert, runCommand<&C::invert>},
        {kCmdRotateCanvasLeft, runCommand<&C::rotateCanvasLeft>},
        {kCmdRotateCanvasRight, runCommand<&C::rotateCanvasRight>},
        {kCmdFlipCanvasVertical, runCommand<&C::flipCanvasVertical>},
        {kCmdMirrorCanvas, runCommand<&C::mirrorCanvas>},
    };
    return {entries, std::size(entries)};
}

void ZnApplicationCommands::imageSize()
{
    // The dialog is opened without a commit here; the same holds for the other dialogs of this
    // menu.
    if (ZnCommandWindow* window = targets().window)
        window->showImageSizeDialog();
}

void ZnApplicationCommands::canvasSize()
{
    if (ZnCommandWindow* window = targets().window)
        window->showCanvasSizeDialog();
}

void ZnApplicationCommands::crop()
{
    ZnCommandTools* tools = targets().tools;
    if (!tools)
        return;
    // The switch to the crop tool has to come last. finishPendingOperations acts on the current
    // tool, so switching first would direct it at the crop tool instead of the one holding the
    // pending work.
    tools->suspendStrokeShapeMode();
    tools->closeSymmetryAndGuides();
    tools->finishPendingOperations();
    tools->setCurrentTool(kToolCrop);
}

// No commit: committing would end the selection that is to be cropped to.
void ZnApplicationCommands::cropToSelection()
{
    int id = currentSelectionTool();
    // tools needs no null test, because a number other than kToolNone comes only from a filled
    // slot.
    if (id != kToolNone)
        targets().tools->cropToSelection(id);
}

void ZnApplicationCommands::brightnessContrast()
{
    if (ZnCommandWindow* window = targets().window)
        window->showBrightnessContrastDialog();
}

void ZnApplicationCommands::hueSaturation()
{
    if (ZnCommandWindow* window = targets().window)
        window->showHueSaturationDialog();
}

void ZnApplicationCommands::colorBalance()
{
    if (ZnCommandWindow* window = targets().window)
        window->showColorBalanceDialog();
}

void ZnApplicationCommands::grayscale() { submitImageColor(kImageColorGrayscale); }

void ZnApplicationCommands::invert() { submitImageColor(kImageColorInvert); }

void ZnApplicationCommands::rotateCanvasLeft()
{
    commit();
    // Left and right share the Rotate action; rotateRight gives the direction.
    ZnActionRequest request(ZnActionKind::Rotate);
    request.rotateRight = false;
    submit(request);
}

void ZnApplicationCommands::rotateCanvasRight()
{
    commit();
    ZnActionRequest request(ZnActionKind::Rotate);
    request.rotateRight = true;
    submit(request);
    if (isToolActive(kToolSymmetry))
        targets().tools->refreshTool(kToolSymmetry);
}

// The first argument selects flipping over mirroring, the second the layer over the canvas.
// submitFlip does the commit, so none is needed here.
void ZnApplicationCommands::flipCanvasVertical() { submitFlip(true, false); }

// Differs from flipCanvasVertical only in the first argument; false gives the mirror.
void ZnApplicationCommands::mirrorCanvas() { submitFlip(false, false); }

// Queries

bool ZnApplicationCommands::canAdjustImage() const { return imageCommandState(*this, ImageQuery::CanAdjust); }
