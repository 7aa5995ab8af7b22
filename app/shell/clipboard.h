#pragma once
// ZnClipboard: images to and from the system clipboard. A copy offers two
// formats: CF_TIFF with the image's transparency, and CF_DIB composited on
// opaque white for programs that ignore alpha. A paste prefers TIFF.
#include "paintcore/memory/image/il_image.h"

class ZnClipboard {
public:
    virtual ~ZnClipboard() = default;
    // True when at least one format was put on the clipboard.
    virtual bool copyImage(ilImage* image) = 0;
    // A 4-channel image, or null when the clipboard holds none.
    virtual ilImageRef pasteImage() = 0;
    virtual bool hasImage() = 0;
};

class ZnWinClipboard : public ZnClipboard {
public:
    static ZnWinClipboard& instance();

    bool copyImage(ilImage* image) override;
    ilImageRef pasteImage() override;
    bool hasImage() override;
};
