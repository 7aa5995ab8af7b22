#pragma once
// ZnBrushPreviewLayout: the brush pane's live preview of the current brush,
// drawn by a brush preview renderer into a paint-core stack of the layout's
// own and shown as the layout's picture. Without a free stack slot the
// preview stays empty and no other stack is touched.
#include "paintcore/memory/image/il_image.h"
#include "ui/layout.h"
#include "windows/records/viewer_parms.h"

#include <memory>

class ZnBrushPreviewRenderer;

namespace kyUI {
class Window;
}

class ZnBrushPreviewLayout : public kyUI::WindowLayout {
public:
    // Sizes below 1 become 254 x 93. The window gives the scale factor.
    ZnBrushPreviewLayout(int width, int height, kyUI::Window* window = nullptr);
    // Gives the stack slot back.
    ~ZnBrushPreviewLayout() override;

    // A new scale factor rebuilds the stack at the new size; then a pending
    // rendering is done.
    bool updateHook(kyUI::WindowUpdateContext& context) override;
    void requestRender();
    void renderIfDirty();

    int stackIndex() const { return m_stack; }
    float scale() const { return m_scale; }
    bool isDirty() const { return m_dirty; }
    ZnBrushPreviewRenderer* renderer() const { return m_renderer.get(); }
    // The rendering the layout shows; null before the first one.
    ilImage* picture() const { return m_picture.get(); }

private:
    void pixelSize(int& w, int& h) const;
    void newViewImage();

    kyUI::Window* m_window;
    float m_scale = 1.0f;
    int m_width;
    int m_height;
    int m_stack = -1;
    bool m_dirty = true;
    ViewerParms m_parms;
    std::unique_ptr<ZnBrushPreviewRenderer> m_renderer;
    ilImageRef m_picture;
};
