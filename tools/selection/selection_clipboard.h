#pragma once
// The clipboard as the selection tools see it: whole images in and out.
// The program installs its system clipboard here; until it does, nothing
// is copied and nothing can be pasted.
#include "paintcore/memory/image/il_image.h"

class ZnSelectionClipboardPort {
public:
    virtual ~ZnSelectionClipboardPort() = default;
    // True when the clipboard took the image.
    virtual bool setImage(ilImage* image) = 0;
    // A 4-channel image, or null when the clipboard holds none.
    virtual ilImageRef image() = 0;
};

// The port in use; null installs the empty one.
ZnSelectionClipboardPort& selectionClipboard();
void setSelectionClipboard(ZnSelectionClipboardPort* port);
