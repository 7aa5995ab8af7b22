/*
 * Puts the canvas size, image size and image colour questions to the user for the main window
 * controller. Each run function creates a controller for one call, runs it with the main window
 * controller and copies the answer into the caller's choice only when the run returns true;
 * otherwise the choice stays as it was.
 */
#include "dialogs/image/image_dialogs.h"

#include "dialogs/image/win_canvas_size_controller.h"
#include "dialogs/image/win_image_color_controller.h"
#include "dialogs/image/win_image_size_controller.h"

#include <memory>

bool ZnWinImageDialogs::runCanvasSize(ZnCanvasSizeChoice& choice)
{
    std::unique_ptr<ZnWinCanvasSizeController> controller(ZnWinCanvasSizeController::create());
    if (!controller)
        return false;
    controller->currentWidth = choice.width;
    controller->currentHeight = choice.height;
    controller->setResolution(choice.resolution, choice.resolutionUnit);
    if (!controller->run(ZnSketchWindowController::instance()))
        return false;
    // Adding 0.5 before the truncating cast rounds a positive side: 799.6 gives 800.
    choice.width = static_cast<int>(controller->newWidth + 0.5f);
    choice.height = static_cast<int>(controller->newHeight + 0.5f);
    choice.anchorX = controller->anchorX;
    choice.anchorY = controller->anchorY;
    return true;
}

bool ZnWinImageDialogs::runImageSize(ZnImageSizeChoice& choice)
{
    std::unique_ptr<ZnWinImageSizeController> controller(ZnWinImageSizeController::create());
    if (!controller)
        return false;
    // The choice numbers resolution units 5 to 7 and setCurrent() takes 0 to 2, so 6 goes in as 1;
    // the controller adds the 5 back itself.
    controller->setCurrent(choice.width, choice.height, choice.resolution, choice.unitIndex - 5);
    if (!controller->run(ZnSketchWindowController::instance()))
        return false;
    choice.width = static_cast<int>(controller->newWidth + 0.5f);
    choice.height = static_cast<int>(controller->newHeight + 0.5f);
    choice.resolution = controller->resolution;
    choice.unitIndex = controller->resolutionUnit;
    return true;
}

bool ZnWinImageDialogs::runImageColor(int kind, ZnImageColorChoice& choice)
{
    std::unique_ptr<ZnWinImageColorController> controller(ZnWinImageColorController::create(kind));
    if (!controller || !controller->run(ZnSketchWindowController::instance()))
        return false;
    controller->capturedParameters(choice.values, choice.flag);
    return true;
}

void installImageDialogs()
{
    // Static because its address is used after this call returns.
    static ZnWinImageDialogs dialogs;
    ZnSketchWindowController::setImageDialogs(&dialogs);
}
