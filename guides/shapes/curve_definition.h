#pragma once
// A french curve placed for its tool: the template's closed outline as a
// spline of the geometry kernel, scaled, rotated and mirrored in place about
// the curve's centre (the origin), so that its coordinates are view pixels
// relative to that centre. It snaps pen positions to the nearest outline
// point, samples the outline for the picture and places the tool's handles.
#include "foundation/strings/istring.h"
#include "guides/shapes/bspline_data_provider.h"

#include <vector>

struct AG_SPLINE;

struct ZnCurvePoint {
    float x = 0.0f, y = 0.0f;
};

class ICurveDefinition {
public:
    virtual float scale() const = 0;
    // Radians.
    virtual float rotation() const = 0;
    virtual float imageScale() const = 0;
    // False (nothing changes) when the value is within the threshold of the
    // present one.
    virtual bool setScale(float scale) = 0;
    virtual bool setRotation(float radians) = 0;
    virtual bool resetScale() = 0;
    virtual bool resetRotation() = 0;
    virtual void flip() = 0;
    virtual bool isFlipped() const = 0;
    // The nearest outline point to (x, y), moved offset pixels along the
    // left normal; false (x, y kept) when the kernel finds none.
    virtual bool closestPoint(float& x, float& y, float offset) const = 0;
    // 201 points (101 in draft) round the outline, the first equal to the
    // last.
    virtual void sample(std::vector<ZnCurvePoint>& points, float offset, bool draft) const = 0;
    // Offsets from the centre d pixels beyond the rotated box's edges.
    virtual void handlePositions(int d, ZnCurvePoint& top, ZnCurvePoint& left, ZnCurvePoint& right,
                                 ZnCurvePoint& bottom) const = 0;
    virtual ~ICurveDefinition() = default;
};

class ZnCurveDefinition : public ICurveDefinition {
public:
    float scale() const override { return m_scale; }
    float rotation() const override { return m_rotation; }

protected:
    float m_scale = 1.0f;
    float m_rotation = 0.0f;
};

class ZnBSplineCurveDefinition : public ZnCurveDefinition {
public:
    static constexpr float kDefaultScale = 12.0f;

    // Built from the provider (not owned).
    explicit ZnBSplineCurveDefinition(ZnBSplineDataProvider* provider);
    ~ZnBSplineCurveDefinition() override;
    ZnBSplineCurveDefinition(const ZnBSplineCurveDefinition&) = delete;
    ZnBSplineCurveDefinition& operator=(const ZnBSplineCurveDefinition&) = delete;

    float imageScale() const override { return m_imageScale; }
    bool setScale(float scale) override;
    bool setRotation(float radians) override;
    bool resetScale() override { return setScale(kDefaultScale); }
    bool resetRotation() override { return setRotation(0.0f); }
    void flip() override;
    bool isFlipped() const override { return m_provider->isFlipped(); }
    bool closestPoint(float& x, float& y, float offset) const override;
    void sample(std::vector<ZnCurvePoint>& points, float offset, bool draft) const override;
    void handlePositions(int d, ZnCurvePoint& top, ZnCurvePoint& left, ZnCurvePoint& right,
                         ZnCurvePoint& bottom) const override;
    virtual bool setPosition(float x, float y);
    virtual bool resetPosition() { return setPosition(0.0f, 0.0f); }
    virtual AG_SPLINE* spline() const { return m_spline; }
    virtual const kyString::IString& textureName() const { return m_textureName; }

    // Rebuilds the spline from another template, keeping the displayed
    // height, the rotation and the template's own flipped state.
    void setDataProvider(ZnBSplineDataProvider* provider);

    // Template units, measured at build time.
    float width() const { return m_width; }
    float height() const { return m_height; }

private:
    void mirror();

    float m_x = 0.0f, m_y = 0.0f;
    AG_SPLINE* m_spline = nullptr;
    float m_width = -1.0f, m_height = -1.0f;
    kyString::IString m_textureName;
    float m_imageScale = 0.0f;
    ZnBSplineDataProvider* m_provider = nullptr;
};
