#pragma once
// The french curve's picture: its outline in the guide pen's two passes
// over the template's texture, in a picture 28 pixels larger than the
// outline on every side. Drafts sample the outline more coarsely and keep
// no outline copy nor texture.
#include "guides/ellipse/guide_outline.h"
#include "guides/shapes/curve_definition.h"
#include "paintcore/memory/image/il_image.h"

class ICurveRenderer {
public:
    // A picture of the curve (the caller holds the reference), or null when
    // there is nothing to draw or the picture would be too large. One the
    // caller still holds is never repainted by a later render.
    virtual ilImageRef render() = 0;
    // The strokes alone of the last full render; null before the first.
    virtual ilImageRef outlineImage() = 0;
    virtual ~ICurveRenderer() = default;
    virtual void setDraft(bool draft) = 0;
    // Loads the curve's texture picture afresh; a missing one leaves none.
    virtual void loadTexture() = 0;
};

class ZnPaintCoreCurveRenderer : public ICurveRenderer {
public:
    // Margin of the picture round the outline on every side.
    static constexpr int kMargin = 28;

    // The geometry is not owned.
    explicit ZnPaintCoreCurveRenderer(ZnBSplineCurveDefinition* geometry) : m_geometry(geometry) {}

    ilImageRef render() override;
    ilImageRef outlineImage() override { return m_outline.image; }
    void setDraft(bool draft) override { m_draft = draft; }
    void loadTexture() override;

private:
    void placeTexture(ilImage* target);

    ZnBSplineCurveDefinition* m_geometry;
    bool m_draft = false;
    ilImageRef m_texture;
    ilImageRef m_placedTexture;
    ZnPictureCopy m_outline;
    // The pictures handed out, repainted when no one holds them any more.
    ZnGuidePictures m_pictures;
    // Which texture is held, so a template switch loads the new one.
    kyString::IString m_textureName;
};
