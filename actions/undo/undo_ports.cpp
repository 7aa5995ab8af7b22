/*
 * Keeps the installed document and layer interface ports and passes changes on to them. Modified
 * marks from other threads collect in an atomic counter until the user-interface thread drains it,
 * while layer refreshes are held by a nesting block count.
 */
#include "actions/undo/layer_ui_port.h"
#include "actions/undo/undo_document_port.h"

#include <atomic>
#include <thread>

namespace {

std::atomic<ZnUndoDocumentPort*> g_document{nullptr};
std::atomic<std::thread::id> g_uiThread{std::thread::id()};
std::atomic<int> g_keptMarks{0};

ZnLayerUIPort* g_layerUI = nullptr;
int g_layerUIBlocks = 0;

bool onUIThread() { return std::this_thread::get_id() == g_uiThread.load(); }

}  // namespace

void setUndoDocument(ZnUndoDocumentPort* document)
{
    // Stored before the document, so a thread that sees the new document also finds the
    // user-interface thread recorded.
    g_uiThread = std::this_thread::get_id();
    g_document = document;
}

ZnUndoDocumentPort* undoDocument() { return g_document.load(); }

void markDocumentModified()
{
    if (!g_document.load())
        return;
    if (!onUIThread()) {
        g_keptMarks.fetch_add(1);
        return;
    }
    deliverModifiedMarks();
    g_document.load()->setModified(true);
}

void deliverModifiedMarks()
{
    if (!onUIThread())
        return;
    // Takes the count and zeroes it in one atomic step, so a mark added meanwhile waits for the
    // next delivery instead of being lost.
    int kept = g_keptMarks.exchange(0);
    ZnUndoDocumentPort* document = g_document.load();
    while (document && kept-- > 0)
        document->setModified(true);
}

void setLayerUI(ZnLayerUIPort* port) { g_layerUI = port; }

void blockLayerUI()
{
    if (g_layerUIBlocks++ == 0 && g_layerUI)
        g_layerUI->setUpdatesBlocked(true);
}

void unblockLayerUI()
{
    if (g_layerUIBlocks == 0)
        return;
    // With two nested blocks the count goes 2, 1, 0, and the refresh comes at 0.
    if (--g_layerUIBlocks == 0 && g_layerUI) {
        g_layerUI->setUpdatesBlocked(false);
        g_layerUI->refresh();
    }
}

int layerUIBlockCount() { return g_layerUIBlocks; }

void refreshLayerUIAndMarkModified()
{
    if (g_layerUI && g_layerUIBlocks == 0)
        g_layerUI->refresh();
    markDocumentModified();
}

void selectLayerRowInUI(int position)
{
    if (g_layerUI)
        g_layerUI->selectLayerRow(position);
}
