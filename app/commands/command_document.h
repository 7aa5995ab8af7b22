#pragma once
// The open document and the current layer of its stack as the commands'
// enable queries read them.
#include "foundation/strings/istring.h"

struct ZnLayerState {
    bool visible = false;
    bool locked = false;
    bool isText = false;

    bool isPaintable() const { return visible && !locked && !isText; }
};

class ZnCommandDocument {
public:
    virtual ~ZnCommandDocument() = default;

    virtual bool exists() const = 0;
    // Not 0 while there are unsaved changes.
    virtual int changeCount() const = 0;
    // Empty while untitled.
    virtual kyString::IString filePath() const = 0;
    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual ZnLayerState currentLayer() const = 0;
    // The three extents of the current layer stack's size record.
    virtual void stackExtents(int& width, int& height, int& depth) const = 0;
    // Writes a copy of the picture in the format the path's extension
    // names, keeping the document's own path and state.
    virtual bool saveCopyTo(const kyString::IString& path) = 0;
};
