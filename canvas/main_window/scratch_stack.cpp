#include "canvas/main_window/scratch_stack.h"

#include "paintcore/manager/paint_manager.h"

using paintcore::PaintManager;

ZnScratchStack::ZnScratchStack()
    : m_previous(PaintManager::Instance().GetCurrentStackIndex()),
      m_undoWasSuspended(PaintManager::Instance().SetUndoSuspended(true)),
      // No view of the canvas window: the stack may be read on the worker
      // thread, and what it shows must never reach the screen.
      m_index(PaintManager::Instance().CreateLayerStack(nullptr))
{
    if (m_index >= 0)
        PaintManager::Instance().SetCurrentLayerStack(m_index);
}

ZnScratchStack::~ZnScratchStack()
{
    PaintManager& paint = PaintManager::Instance();
    if (m_index >= 0) {
        paint.SetCurrentLayerStack(m_previous);
        paint.DeleteLayerStack(m_index);
    }
    paint.SetUndoSuspended(m_undoWasSuspended);
}
