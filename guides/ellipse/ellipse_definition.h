#pragma once
// The ellipse drawing guide's model: one ellipse of any size and rotation
// laid over the canvas view, in view pixels. It is kept as the left and top
// axis ends of the unrotated ellipse and a rotation in degrees; everything
// else (centre, right and bottom ends, the guide picture's size and corner)
// is derived from them. The ellipse tool edits it through its handles, the
// brush snaps samples onto it and the renderer strokes its outline.
#include "foundation/strings/istring.h"

#include <cstdint>
#include <vector>

struct ZnEllipsePoint {
    float x = 0.0f, y = 0.0f;
};

struct ZnEllipseIntPoint {
    int32_t x = 0, y = 0;
};

// One point of a guide outline, relative to the guide picture's corner. The
// two flags are part of the outline record the renderers share; the
// ellipse leaves them false.
struct ZnGuideOutlinePoint {
    float x = 0.0f, y = 0.0f;
    bool flagA = false, flagB = false;
};

class ZnEllipseDefinition {
public:
    ZnEllipseDefinition();
    virtual ~ZnEllipseDefinition() = default;

    virtual float scale() const { return m_scale; }
    virtual float proportion() const { return m_proportion; }
    virtual float rotation() const { return m_rotation; }
    virtual ZnEllipsePoint& centre() { return m_centre; }
    virtual const ZnEllipsePoint& centre() const { return m_centre; }
    virtual ZnEllipsePoint& leftEnd() { return m_leftEnd; }
    virtual const ZnEllipsePoint& leftEnd() const { return m_leftEnd; }
    virtual ZnEllipsePoint& topEnd() { return m_topEnd; }
    virtual const ZnEllipsePoint& topEnd() const { return m_topEnd; }
    virtual ZnEllipsePoint& rightEnd() { return m_rightEnd; }
    virtual const ZnEllipsePoint& rightEnd() const { return m_rightEnd; }
    virtual ZnEllipsePoint& bottomEnd() { return m_bottomEnd; }
    virtual const ZnEllipsePoint& bottomEnd() const { return m_bottomEnd; }
    virtual ZnEllipseIntPoint imagePosition() const { return m_imagePosition; }

    // Store the factor only; no point moves.
    virtual void setScale(float s) { m_scale = s; }
    virtual void setProportion(float p) { m_proportion = p; }
    virtual void setRotation(float degrees) { m_rotation = degrees; }
    virtual void setCentre(ZnEllipsePoint p) { m_centre = p; }
    virtual void setLeftEnd(ZnEllipsePoint p) { m_leftEnd = p; }
    virtual void setTopEnd(ZnEllipsePoint p) { m_topEnd = p; }
    virtual void setRightEnd(ZnEllipsePoint p) { m_rightEnd = p; }
    virtual void setBottomEnd(ZnEllipsePoint p) { m_bottomEnd = p; }
    virtual void setBaseHalfWidth(float w) { m_baseHalfWidth = w; }
    virtual void setBaseHalfHeight(float h) { m_baseHalfHeight = h; }

    // Moves a view point to where the ray from the centre through it meets
    // the ellipse (not the nearest ellipse point). A point at the centre,
    // or any point of an ellipse without height, has no such place and
    // stays where it is. The third argument is not used.
    virtual void snapPoint(float& x, float& y, float unused) const;
    // The closed polygon of 217 points (first equals last), relative to the
    // guide picture's corner, finer near the four axis ends.
    virtual void outline(std::vector<ZnGuideOutlinePoint>& points) const;
    // The four axis ends pushed outward by offset pixels, rotated to the
    // view. Updates the derived points first.
    virtual void handlePositions(int offset, ZnEllipsePoint& top, ZnEllipsePoint& left, ZnEllipsePoint& right,
                                 ZnEllipsePoint& bottom);
    virtual const kyString::IString& imageName() const { return m_imageName; }
    // The guide picture's size: the rotated axis box's bounds plus 20 %.
    virtual void computeImageSize(int& width, int& height);

    void applyScale(float factor);
    void applyProportion(float factor);
    void updateDerivedPoints();
    void updateImagePosition();
    void saveState();
    void restoreState();
    // Resets the ends to the default ellipse when the picture size is not
    // one the paint core allows; answers whether it was allowed.
    bool resetIfImageTooLarge();
    // The point turned by -degrees about the centre (unchanged for 0).
    void rotatePoint(ZnEllipsePoint& out, ZnEllipsePoint in, float degrees) const;
    // Whether three times the unpadded picture box is an allowed image.
    bool isTripleSizeAllowed() const;

    float baseHalfWidth() const { return m_baseHalfWidth; }
    float baseHalfHeight() const { return m_baseHalfHeight; }
    int imageWidth() const { return m_imageWidth; }
    int imageHeight() const { return m_imageHeight; }

    // The half axes a (horizontal) and b (vertical) of the unrotated frame.
    float halfWidth() const;
    float halfHeight() const;

private:
    void unpaddedBox(int& width, int& height) const;

    ZnEllipsePoint m_leftEnd{400.0f, 500.0f};
    ZnEllipsePoint m_topEnd{700.0f, 600.0f};
    ZnEllipsePoint m_centre{700.0f, 500.0f};
    ZnEllipsePoint m_savedLeftEnd, m_savedTopEnd, m_savedCentre;
    float m_rotation = 0.0f;
    float m_savedRotation = 0.0f;
    ZnEllipsePoint m_rightEnd{1000.0f, 500.0f};
    ZnEllipsePoint m_bottomEnd{700.0f, 400.0f};
    float m_scale = 1.0f;
    float m_proportion = 1.0f;
    float m_baseHalfWidth = 0.0f;
    float m_baseHalfHeight = 0.0f;
    int32_t m_imageWidth = 0, m_imageHeight = 0;
    ZnEllipseIntPoint m_imagePosition;
    ZnEllipseIntPoint m_savedImagePosition;
    kyString::IString m_imageName;
};
