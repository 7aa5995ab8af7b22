#include "app/program/playback_canvas.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/canvas_operations.h"
#include "canvas/document/sketch_document.h"
#include "paintcore/manager/paint_manager.h"

void ZnDocumentPlaybackCanvas::setCanvasSize(int width, int height)
{
    ZnSketchDocument* document = ZnSketchDocumentHolder::createDocument();
    document->requestedWidth = width;
    document->requestedHeight = height;
    const int stack = m_canvas.stackId();
    ilImageRef size = document->load(stack);
    if (!size)
        return;
    setCanvasBoxWithoutUndo(ilTile(0, 0, 0, size->getXsize(), size->getYsize(), 1), stack);
    paintcore::PaintManager::Instance().InvalidateCurrentStack(1, 1);
    m_canvas.fitToWindow();
    m_canvas.redraw();
}

bool ZnDocumentPlaybackCanvas::saveDocumentAs(const kyString::IString& path)
{
    ZnSketchDocument* document = ZnSketchDocumentHolder::document();
    return document && document->saveCopyAs(path);
}
