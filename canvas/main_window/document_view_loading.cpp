/*
 * Loads a document into the sketch view while drawing is blocked, fits the canvas box to the
 * loaded or newly made picture, and ends by clearing the undo history.
 */
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/canvas_operations.h"
#include "canvas/document/sketch_document.h"
#include "canvas/main_window/sketch_window_controller.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

bool loadDocumentIntoView(ZnSketchViewController& view, ZnSketchDocument* document, bool redraw, bool freshCanvas)
{
    if (!document)
        return true;
    // The former state is kept so that a caller who had already blocked drawing finds it still
    // blocked; the block is lifted below only if it was set here.
    const bool wasBlocked = view.setDrawingBlocked(true);
    ilImageRef canvas;
    if (freshCanvas) {
        const int stack = view.stackId();
        canvas = document->load(stack);
        int width = 0, height = 0, shownWidth = 0, shownHeight = 0;
        view.viewSize(&width, &height);
        view.viewImageSize(&shownWidth, &shownHeight);
        // Nothing gave a size: the canvas fills the view.
        if (!canvas && (shownWidth != width || shownHeight != height) && width > 0 && height > 0)
            canvas = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
        if (canvas)
            setCanvasBoxWithoutUndo(ilTile(0, 0, 0, canvas->getXsize(), canvas->getYsize(), 1), stack);
    }
    if (!wasBlocked) {
        // The view is enabled just for the unblocking and the redraw, then gets its former state
        // back.
        const bool wasDisabled = view.setDisabled(false);
        view.setDrawingBlocked(false);
        if (!canvas || !redraw)
            view.redraw();
        view.setDisabled(wasDisabled);
    }
    if (canvas)
        document->updateDeviceResolutionCode(canvas->getXsize(), canvas->getYsize());
    document->clearUndo();
    return true;
}
