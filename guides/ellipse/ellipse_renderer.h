#pragma once
// The ellipse guide's picture: the outline of the ellipse in the guide
// pen's two passes over a texture of the physical template, at the size
// the geometry gives. Drafts (while a handle is dragged) keep no outline
// copy and lay no texture.
#include "guides/ellipse/ellipse_definition.h"
#include "guides/ellipse/guide_outline.h"
#include "paintcore/memory/image/il_image.h"

class IEllipseRenderer {
public:
    // A new picture of the guide as it is now (the caller holds the
    // reference), or null when there is nothing to draw.
    virtual ilImageRef render() = 0;
    // The strokes alone of the last full render, before the texture; null
    // before the first.
    virtual ilImageRef outlineImage() = 0;
    virtual void setDraft(bool draft) = 0;
    virtual ~IEllipseRenderer() = default;
};

class ZnPaintCoreEllipseRenderer : public IEllipseRenderer {
public:
    // The geometry is not owned.
    explicit ZnPaintCoreEllipseRenderer(ZnEllipseDefinition* geometry) : m_geometry(geometry) {}

    ilImageRef render() override;
    ilImageRef outlineImage() override { return m_outline.image; }
    void setDraft(bool draft) override { m_draft = draft; }
    // Loads the geometry's texture picture afresh; a missing one leaves
    // none.
    virtual void loadTexture();

private:
    void placeTexture(ilImage* target);

    ZnEllipseDefinition* m_geometry;
    ilImageRef m_texture;
    ilImageRef m_placedTexture;
    ZnPictureCopy m_outline;
    bool m_draft = false;
};
