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
    // A picture of the guide as it is now (the caller holds the reference),
    // or null when there is nothing to draw. One the caller still holds is
    // never repainted: a later render answers another picture, or one that
    // no one holds any more.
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
    // The pictures handed out, repainted when no one holds them any more.
    ZnGuidePictures m_pictures;
    bool m_draft = false;
};
