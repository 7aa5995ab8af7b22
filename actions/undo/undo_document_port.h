#pragma once
// What the undo commands need of the current document: its undo manager,
// the modified mark each change counts, and the flag under which an Undo
// counts those marks back. The document installs itself; with none
// installed the marks are skipped and Undo and Redo do nothing.
#include "foundation/undo/undo.h"

class ZnUndoDocumentPort {
public:
    virtual ~ZnUndoDocumentPort() = default;
    virtual kyUndo::Manager* undoManager() = 0;
    virtual void setModified(bool modified) = 0;
    virtual void setUndoInProgress(bool inProgress) = 0;
    // The document's resolution (unit 0 pixels/inch, 1 pixels/cm, 2
    // pixels/mm); false when it is refused or the document keeps none.
    virtual bool setResolution(float /*value*/, int /*unit*/) { return false; }
};

// Installed on the user-interface thread, which is then the thread that
// receives every modified mark. Not owned; null removes it.
void setUndoDocument(ZnUndoDocumentPort* document);
ZnUndoDocumentPort* undoDocument();

// One change of the current document. On the user-interface thread it is
// marked at once; from another thread (a threaded scale or rotation) it is
// kept and marked by the next deliverModifiedMarks on the user-interface
// thread, so the document is only ever touched there.
void markDocumentModified();
// Marks the changes kept from other threads; nothing off the user-interface
// thread. The bridge calls it at each of its entries there.
void deliverModifiedMarks();
