/*
 * Holds the undo commands for layer transforms and for text transforms. A layer command stores the
 * matrices and offsets before and after, and passes itself to the transform-layer tool, which does
 * the undo or redo. A text command instead keeps two text objects and puts one of them on the
 * current layer.
 */
#include "tools/transform/transform_layer_command.h"

#include "actions/undo/perform_command.h"
#include "actions/undo/undo_document_port.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/manager/paint_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/transform/text_layer_transform.h"
#include "tools/transform/transform_layer_tool.h"
#include "windows/drawing/text_layer_image.h"

using paintcore::PaintManager;

namespace {

constexpr int kCurrent = PaintManager::kCurrentStack;

int currentLayerPosition() { return PaintManager::Instance().GetCurrentLayerPosition(kCurrent); }

ZnTransformLayerTool* transformLayerTool()
{
    if (!ZnSketchToolManager::exists())
        return nullptr;
    return dynamic_cast<ZnTransformLayerTool*>(ZnSketchToolManager::instance()->toolById(kTransformLayerToolId));
}

}  // namespace

// For a transform not yet committed. The layer position is read from the current layer here, so
// the command must be built while the transformed layer is still current.
ZnTransformLayerCommand::ZnTransformLayerCommand(kyUndo::Group* group, const char* name, const tools::Affine2D& before,
                                                 float beforeX, float beforeY, const tools::Affine2D& after,
                                                 float afterX, float afterY)
    : Command(group, name),
      layerPosition(currentLayerPosition()),
      before(before),
      after(after),
      beforeX(beforeX),
      beforeY(beforeY),
      afterX(afterX),
      afterY(afterY),
      committed(false)
{
    markDocumentModified();
}

// For a committed transform: one matrix and offset fill both the before and after fields, so the
// committed flag, not a comparison of the two, tells this kind apart. The pivot is stored only
// here.
ZnTransformLayerCommand::ZnTransformLayerCommand(kyUndo::Group* group, const char* name, const tools::Affine2D& matrix,
                                                 float x, float y, float pivotX, float pivotY)
    : Command(group, name),
      layerPosition(currentLayerPosition()),
      before(matrix),
      after(matrix),
      beforeX(x),
      beforeY(y),
      afterX(x),
      afterY(y),
      committed(true),
      pivotX(pivotX),
      pivotY(pivotY)
{
    // The commit marks the document itself once the pixels took the
    // transform: one that cannot be drawn changes nothing.
}

bool ZnTransformLayerCommand::doIt()
{
    // The tool is found anew on each redo, so the command never holds a pointer to a tool that may
    // be gone. Without one, the document is still marked and the redo reports success.
    if (ZnTransformLayerTool* tool = transformLayerTool())
        tool->redoFromCommand(*this);
    markDocumentModified();
    return true;
}

bool ZnTransformLayerCommand::undoIt()
{
    if (ZnTransformLayerTool* tool = transformLayerTool())
        tool->undoFromCommand(*this);
    markDocumentModified();
    return true;
}

void ZnTransformLayerCommand::setPreview(ilImage* image, float x, float y)
{
    m_preview = ilImageRef(image);
    m_previewX = x;
    m_previewY = y;
}

bool ZnTransformLayerCommand::preview(ilImageRef& image, float& x, float& y) const
{
    // All three outputs are overwritten even when no preview was set, so a caller must go by the
    // result before using them.
    image = m_preview;
    x = m_previewX;
    y = m_previewY;
    return bool(m_preview);
}

ZnTransformTextCommand::ZnTransformTextCommand(kyUndo::Group* group, paintcore::LayerTextObj* before,
                                               paintcore::LayerTextObj* after)
    : Command(group, "TransformTextCommand"), m_before(before), m_after(after)
{
    // The command holds its own reference on each text object, as undo may need them long after
    // the caller let go. Either may be null, and one object passed as both is counted twice and
    // released twice.
    if (m_before)
        m_before->Ref();
    if (m_after)
        m_after->Ref();
}

ZnTransformTextCommand::~ZnTransformTextCommand()
{
    if (m_before)
        m_before->Unref();
    if (m_after)
        m_after->Unref();
}

bool ZnTransformTextCommand::apply(paintcore::LayerTextObj* text)
{
    PaintManager& paint = PaintManager::Instance();
    const int handle = paint.GetLayerHandle(currentLayerPosition(), kCurrent);
    // The text object is set before the image update, so that the update finds the new text on the
    // layer.
    paint.SetLayerTextObj(text, handle);
    applyTextLayerTransform(kCurrent);
    updateTextLayerImage(handle);
    return true;
}

bool performTransformText(paintcore::LayerTextObj* before, paintcore::LayerTextObj* after)
{
    kyUndo::Group* group = newUndoGroup("TransformTextCommand");
    // Without an undo group no command is built and no reference is taken; false tells the caller
    // so.
    if (!group)
        return false;
    // The pointer is not kept here: the command is tied to the undo system through the group given
    // to its base class.
    new ZnTransformTextCommand(group, before, after);
    return true;
}
