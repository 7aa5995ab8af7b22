#pragma once
// ZnSketchLayout: a small drawing surface in a pane, backed by a layer stack
// of its own in the paint core. The surface is built at the first update,
// rebuilt (blank) when the window's scale factor changes, and a press, drag
// and release paint one stroke into it with the current brush, with the
// surface's stack current and paint undo suspended meanwhile. Without a
// free stack slot the surface stays unbuilt and draws nothing.

#include "foundation/maths/color_rgba.h"
#include "ui/layout.h"
#include "windows/records/viewer_parms.h"

namespace kyUI {
class MouseEvent;
class Window;
}  // namespace kyUI

class ZnSketchLayout : public kyUI::WindowLayout {
public:
    ZnSketchLayout(const std::string& name, kyUI::Window* window, int width, int height);
    // Gives the stack slot back.
    ~ZnSketchLayout() override;

    bool updateHook(kyUI::WindowUpdateContext& context) override;
    bool onMouseEvent(kyUI::MouseEvent& event) override;
    bool onMouseEnter() override { return true; }
    bool onMouseLeave() override { return true; }

    // Clears the surface's layer with undo suspended.
    void clear();

    bool isBuilt() const { return m_built; }
    int stackIndex() const { return m_stack; }
    float scale() const { return m_scale; }
    // The surface's size in pixels: the item's size times the scale.
    void surfaceSize(int& width, int& height) const;

private:
    void onPress(kyUI::MouseEvent& event);
    void onDrag(kyUI::MouseEvent& event);
    void onRelease(kyUI::MouseEvent& event);
    void build();
    void rebuild();
    void refresh();
    void newViewImage();
    // Makes the surface's stack current with undo suspended, remembering
    // what was; leave gives both back.
    void enter();
    void leave();
    bool toSurface(const kyUI::MouseEvent& event, float& x, float& y) const;

    kyUI::Window* m_window;
    float m_scale = 1.0f;
    int m_stack = -1;
    int m_savedStack = -1;
    kyColorRGBA m_savedColor;
    bool m_undoState = false;
    bool m_built = false;
    bool m_resizing = false;
    bool m_colorless = false;
    bool m_stroking = false;  // from the press that began a stroke to its release
    ViewerParms m_parms;
};
