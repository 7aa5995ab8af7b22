#pragma once
// A french-curve template: its rational cubic control points, its texture
// picture and the picture's pixels per template unit. Whether the user
// has flipped the template belongs to the template, so it survives
// switching to another and back.
#include "foundation/strings/istring.h"

class ZnBSplineDataProvider {
public:
    virtual ~ZnBSplineDataProvider() = default;
    virtual int dimension() const = 0;
    virtual int degree() const = 0;
    virtual int controlPointCount() const = 0;
    virtual bool isRational() const = 0;
    // controlPointCount (x, y, weight) triples.
    virtual const double* controlPoints() const = 0;
    virtual const kyString::IString& textureName() const = 0;
    virtual float imageScale() const = 0;
    virtual void setFlipped(bool flipped) { m_flipped = flipped; }
    virtual bool isFlipped() const { return m_flipped; }

private:
    bool m_flipped = false;
};

class ZnFrenchCurve1DataProvider : public ZnBSplineDataProvider {
public:
    int dimension() const override { return 2; }
    int degree() const override { return 3; }
    int controlPointCount() const override { return 65; }
    bool isRational() const override { return true; }
    const double* controlPoints() const override;
    const kyString::IString& textureName() const override;
    float imageScale() const override { return 30.55355f; }
};

class ZnFrenchCurve2DataProvider : public ZnBSplineDataProvider {
public:
    int dimension() const override { return 2; }
    int degree() const override { return 3; }
    int controlPointCount() const override { return 59; }
    bool isRational() const override { return true; }
    const double* controlPoints() const override;
    const kyString::IString& textureName() const override;
    float imageScale() const override { return 18.0f; }
};

class ZnFrenchCurve3DataProvider : public ZnBSplineDataProvider {
public:
    int dimension() const override { return 2; }
    int degree() const override { return 3; }
    int controlPointCount() const override { return 92; }
    bool isRational() const override { return true; }
    const double* controlPoints() const override;
    const kyString::IString& textureName() const override;
    float imageScale() const override { return 14.938154f; }
};
