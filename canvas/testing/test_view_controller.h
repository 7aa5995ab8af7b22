#pragma once
// A view controller for tests of what the tools and commands ask of the
// canvas: a window of a fixed size over a given stack (with a canvas of its
// own size unless told otherwise) that counts its
// redraws, remembers its drawing block and the scroll bars it was given,
// and is the current controller while it lives.
#include "canvas/controller/sketch_view_controller.h"

class TestViewController : public ZnSketchViewController {
public:
    explicit TestViewController(int stack = 0, int width = 100, int height = 100, int imageWidth = 0,
                                int imageHeight = 0)
        : m_stack(stack),
          m_width(width),
          m_height(height),
          m_imageWidth(imageWidth ? imageWidth : width),
          m_imageHeight(imageHeight ? imageHeight : height)
    {
        setCurrent(this);
    }
    ~TestViewController() override { setCurrent(nullptr); }

    int clientWidth() const override { return m_width; }
    int clientHeight() const override { return m_height; }
    void viewSize(int* w, int* h) const override
    {
        *w = m_width;
        *h = m_height;
    }
    void viewImageSize(int* w, int* h) const override
    {
        *w = m_imageWidth;
        *h = m_imageHeight;
    }
    int stackId() const override { return m_stack; }
    void redraw() override { ++redraws; }
    bool setDrawingBlocked(bool on) override
    {
        const bool was = blocked;
        blocked = on;
        return was;
    }
    bool isDrawingBlocked() const override { return blocked; }
    void setScrollBars(float hp, float hs, float vp, float vs) override
    {
        ++scrollBarUpdates;
        bars[0] = hp;
        bars[1] = hs;
        bars[2] = vp;
        bars[3] = vs;
    }
    void scrollBarThickness(int* w, int* h) const override { *w = *h = 17; }
    bool hasScrollBars() const override { return true; }

    int redraws = 0;
    bool blocked = false;
    int scrollBarUpdates = 0;
    float bars[4] = {0, 0, 0, 0};

private:
    int m_stack, m_width, m_height, m_imageWidth, m_imageHeight;
};
