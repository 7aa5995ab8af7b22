/*
 * Binds the three template classes to their control point tables and texture file names.
 */
#include "guides/shapes/bspline_data_provider.h"

#include "guides/shapes/french_curve_templates.h"

const double* ZnFrenchCurve1DataProvider::controlPoints() const { return frenchCurve1ControlPoints(); }
const double* ZnFrenchCurve2DataProvider::controlPoints() const { return frenchCurve2ControlPoints(); }
const double* ZnFrenchCurve3DataProvider::controlPoints() const { return frenchCurve3ControlPoints(); }

const kyString::IString& ZnFrenchCurve1DataProvider::textureName() const
{
    // The local static is built once, on the first call, so the returned reference is shared by
    // all instances and outlives any one provider object.
    static const kyString::IString name(u"french_curve_1.png");
    return name;
}

const kyString::IString& ZnFrenchCurve2DataProvider::textureName() const
{
    static const kyString::IString name(u"french_curve_2.png");
    return name;
}

const kyString::IString& ZnFrenchCurve3DataProvider::textureName() const
{
    static const kyString::IString name(u"french_curve_3.png");
    return name;
}
