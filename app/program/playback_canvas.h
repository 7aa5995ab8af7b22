#pragma once
// The canvas a test recording plays on until the main frame holds
// documents: a paint-core stack of the requested size with one white layer,
// saved through the image file manager.
#include "app/application/test_settings.h"
#include "paintcore/memory/image/il_image.h"

class ZnPaintCorePlaybackCanvas : public ZnPlaybackCanvas {
public:
    ZnPaintCorePlaybackCanvas() = default;
    ~ZnPaintCorePlaybackCanvas() override;
    ZnPaintCorePlaybackCanvas(const ZnPaintCorePlaybackCanvas&) = delete;
    ZnPaintCorePlaybackCanvas& operator=(const ZnPaintCorePlaybackCanvas&) = delete;

    // Replaces the stack of an earlier call; it becomes the current stack.
    void setCanvasSize(int width, int height) override;
    // In the format the path's extension names.
    bool saveDocumentAs(const kyString::IString& path) override;

    int stack() const { return m_stack; }
    ilImage* image() const { return m_image.get(); }

private:
    void release();

    int m_stack = -1;
    ilImageRef m_image;
};
