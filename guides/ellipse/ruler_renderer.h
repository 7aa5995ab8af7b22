#pragma once
// A straight guide line across the whole view (the ellipse tool's rotation
// axis) in the guide pen's two passes. The picture is made at the first
// render, at the view's size then, and repainted by every later one.
#include "guides/snap/guide_picture.h"
#include "paintcore/memory/image/il_image.h"

class IRulerRenderer {
public:
    // The kept picture, repainted (the caller holds the reference); null
    // without a view or a stack slot to draw with.
    virtual ilImageRef render() = 0;
    // Always null: the line has no outline copy.
    virtual ilImageRef outlineImage() = 0;
    // Ignored.
    virtual void setDraft(bool draft) = 0;
    // A point of the line (view pixels) and its slope dy/dx; the largest
    // float marks a vertical line.
    virtual void setLine(float x, float y, float slope) = 0;
    virtual ~IRulerRenderer() = default;
};

class ZnPaintCoreRulerRenderer : public IRulerRenderer {
public:
    ilImageRef render() override;
    ilImageRef outlineImage() override { return ilImageRef(); }
    void setDraft(bool) override {}
    void setLine(float x, float y, float slope) override
    {
        m_x = x;
        m_y = y;
        m_slope = slope;
    }

private:
    float m_x = 0.0f, m_y = 0.0f, m_slope = 0.0f;
    ZnGuidePicture m_target;
};
