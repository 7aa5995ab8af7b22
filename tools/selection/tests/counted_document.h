#pragma once
// A document that counts its modified marks as the sketch document does:
// each change one up, each change an Undo counts back one down. Installed
// for its lifetime.
#include "actions/undo/undo_document_port.h"
#include "foundation/undo/undo.h"

class CountedDocument : public ZnUndoDocumentPort {
public:
    CountedDocument() { setUndoDocument(this); }
    ~CountedDocument() override { setUndoDocument(nullptr); }
    CountedDocument(const CountedDocument&) = delete;
    CountedDocument& operator=(const CountedDocument&) = delete;
    kyUndo::Manager* undoManager() override { return kyUndo::Manager::global(); }
    void setModified(bool modified) override { marks = modified ? marks + (undoing ? -1 : 1) : 0; }
    void setUndoInProgress(bool on) override { undoing = on; }
    int marks = 0;
    bool undoing = false;
};
