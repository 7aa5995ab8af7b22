#pragma once
// A screen capture handed to the program by the capture program: a memory
// block in a clipboard format, which opens as a new document (the capture
// locked under an empty annotation layer) or, when the user keeps the
// current document, goes to the clipboard so that it is not lost.
#include "canvas/document/sketch_document.h"
#include "platform/w32/core/types.h"

class ZnSketchSnapshotImage : public ZnSnapshotImageSource {
public:
    ~ZnSketchSnapshotImage() override = default;
    // Puts the capture on the clipboard; false when there is none.
    virtual bool copyToClipboard() = 0;
    // Null unless hasImage.
    ilImageRef image() override = 0;
    virtual bool hasImage() const = 0;
};

class ZnWinSketchSnapshotImage : public ZnSketchSnapshotImage {
public:
    static constexpr unsigned kClipboardDib = 8;

    // Takes the block; frees it when it goes unless the clipboard took it.
    ZnWinSketchSnapshotImage(unsigned format, w32::HGLOBAL block) : m_format(format), m_block(block) {}
    ~ZnWinSketchSnapshotImage() override;
    ZnWinSketchSnapshotImage(const ZnWinSketchSnapshotImage&) = delete;
    ZnWinSketchSnapshotImage& operator=(const ZnWinSketchSnapshotImage&) = delete;

    bool copyToClipboard() override;
    ilImageRef image() override;
    // A block is held and it is a device-independent bitmap.
    bool hasImage() const override { return m_block && m_format == kClipboardDib; }

private:
    unsigned m_format;
    w32::HGLOBAL m_block;
};

// The capture program lies outside this system: whoever provides one
// installs its launcher, which starts it and answers whether it could.
class ZnSnapshotLauncher {
public:
    virtual ~ZnSnapshotLauncher() = default;
    virtual bool launch() = 0;
};
void setSnapshotLauncher(ZnSnapshotLauncher* launcher);

// Starts the capture program; false, and nothing shown, when none is
// installed or it cannot be started.
bool launchSnapshotProgram();
