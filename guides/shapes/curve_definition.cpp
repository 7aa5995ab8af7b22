/*
 * Keeps one kernel spline equal to the current template scaled, rotated and perhaps mirrored, so
 * that snapping and sampling can evaluate it with no transform per query. Scale and rotation are
 * applied as the change from the stored value, so m_scale and m_rotation record what the spline
 * has already undergone and must change together with it. setDataProvider starts that record
 * afresh and replays the state onto the new spline.
 */
#include "guides/shapes/curve_definition.h"

#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_spline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.141592653589793;

// The point at t moved offset along the unit left normal (z × tangent).
bool pointAt(AG_SPLINE* spline, double t, float offset, double* p)
{
    double d1[3] = {0.0, 0.0, 0.0};
    if (ag_eval_d1(t, spline, p, d1) < 0)
        return false;
    if (offset != 0.0f) {
        // z × (dx, dy) is (-dy, dx): a tangent of (5, 0) gives the unit normal (0, 1).
        const double z[3] = {0.0, 0.0, 1.0};
        double normal[3];
        ag_v_cross(z, d1, normal);
        // A tangent of no length leaves a zero normal: the point stays.
        ag_v_unit(normal, 2);
        ag_v_scale_add(double(offset), normal, p, p, 2);
    }
    return true;
}

}  // namespace

ZnBSplineCurveDefinition::ZnBSplineCurveDefinition(ZnBSplineDataProvider* provider)
{
    // The kernel starts once per process; later calls do nothing.
    ag_init();
    // Set before the build: with no height known yet, setDataProvider takes m_scale as the scale
    // to apply.
    m_scale = kDefaultScale;
    setDataProvider(provider);
}

ZnBSplineCurveDefinition::~ZnBSplineCurveDefinition()
{
    if (m_spline)
        ag_free(&m_spline);
    ag_cleanup();
}

void ZnBSplineCurveDefinition::setDataProvider(ZnBSplineDataProvider* provider)
{
    m_provider = provider;
    // The height starts at -1, so a positive one means a template was measured earlier.
    const bool heightKnown = m_height > 0.0f;
    const float displayedHeight = heightKnown ? m_height * m_scale : 0.0f;
    if (m_spline) {
        ag_free(&m_spline);
        m_spline = nullptr;
    }
    int err = 0;
    const int spans = provider->controlPointCount() - provider->degree();
    m_spline = ag_bs_build(provider->degree(), spans, nullptr, 0, provider->controlPoints(), provider->dimension(),
                           provider->isRational() ? 1 : 0, &err);
    if (AG_BOX* box = m_spline ? ag_box(m_spline) : nullptr) {
        // Measured before scaling and symmetrically about the origin, the centre of the
        // transforms: x from -34.72 to 35.14 gives 2 × 35.14 = 70.28.
        m_width = float(2.0 * std::max(std::fabs(box->max[0]), std::fabs(box->min[0])));
        m_height = float(2.0 * std::max(std::fabs(box->max[1]), std::fabs(box->min[1])));
    }
    // A height of 33.8 at scale 12 shows as 405.6 pixels; a template 40 units high would then get
    // scale 10.14.
    const float newScale = heightKnown && m_height > 0.0f ? displayedHeight / m_height : m_scale;
    const float newRotation = m_rotation;
    // The new spline is in template units.
    m_scale = 1.0f;
    // A leftover angle here would make setRotation see no change and leave the new spline
    // unturned.
    m_rotation = 0.0f;
    setScale(newScale);
    setRotation(newRotation);
    if (provider->isFlipped())
        mirror();
    m_textureName = provider->textureName();
    m_imageScale = provider->imageScale();
}

bool ZnBSplineCurveDefinition::setScale(float scale)
{
    // Measured from the last applied value, so small steps are not lost: from 12, a request for
    // 12.01 is refused and a following 12.03 is applied.
    const float change = std::fabs(scale - m_scale);
    if (change < 0.02f) {
        std::printf("skip scale within %f.\n", double(change));
        return false;
    }
    const float old = m_scale;
    m_scale = scale;
    if (m_spline) {
        const double origin[3] = {0.0, 0.0, 0.0};
        ag_scale(m_spline, origin, double(scale / old));
    }
    return true;
}

bool ZnBSplineCurveDefinition::setRotation(float radians)
{
    const float change = std::fabs(m_rotation - radians);
    if (change < 0.017f) {
        std::printf("skip rotate within %f.\n", double(change));
        return false;
    }
    const float old = m_rotation;
    m_rotation = radians;
    if (m_spline) {
        const double origin[3] = {0.0, 0.0, 0.0}, axis[3] = {0.0, 0.0, 1.0};
        // The kernel call takes degrees, and only the difference: from 0 to π/2 it gets 90.
        ag_rotate(m_spline, origin, axis, double(radians - old) * (180.0 / kPi));
    }
    return true;
}

void ZnBSplineCurveDefinition::mirror()
{
    if (!m_spline)
        return;
    const double origin[3] = {0.0, 0.0, 0.0};
    // The normal is the template's own x axis at the present rotation, so left and right swap in
    // the template's frame at any angle.
    const double normal[3] = {std::cos(double(m_rotation)), std::sin(double(m_rotation)), 0.0};
    ag_mirror(m_spline, origin, normal);
}

void ZnBSplineCurveDefinition::flip()
{
    // Flag and geometry change as a pair; setFlipped alone would leave the spline as it was until
    // the next setDataProvider.
    m_provider->setFlipped(!m_provider->isFlipped());
    mirror();
}

bool ZnBSplineCurveDefinition::closestPoint(float& x, float& y, float offset) const
{
    if (!m_spline)
        return false;
    const double q[3] = {double(x), double(y), 0.0};
    double t = 0.0;
    double p[3] = {0.0, 0.0, 0.0};
    // The search runs on the outline itself and the offset is added afterwards, so the result is
    // not the nearest point of the offset curve.
    if (ag_closest_param(m_spline, q, &t) < 0 || !pointAt(m_spline, t, offset, p))
        return false;
    x = float(p[0]);
    y = float(p[1]);
    return true;
}

void ZnBSplineCurveDefinition::sample(std::vector<ZnCurvePoint>& points, float offset, bool draft) const
{
    points.clear();
    if (!m_spline)
        return;
    const int n = draft ? 100 : 200;
    double domain[2] = {0.0, 0.0};
    if (ag_domain(m_spline, domain) < 0)
        return;
    points.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        // Both ends are included: on [0, 56] with n = 200 the step is 0.28 and i = 200 lands on
        // 56. Steps are equal in parameter, not in length.
        const double t = domain[0] + (domain[1] - domain[0]) / n * i;
        double p[3] = {0.0, 0.0, 0.0};
        if (pointAt(m_spline, t, offset, p))
            points.push_back({float(p[0]), float(p[1])});
    }
}

void ZnBSplineCurveDefinition::handlePositions(int d, ZnCurvePoint& top, ZnCurvePoint& left, ZnCurvePoint& right,
                                               ZnCurvePoint& bottom) const
{
    const float a = m_rotation, s = m_scale;
    // d is added after scaling, so it stays in pixels: height 33.8, scale 12 and d = 30 give 202.8
    // + 30 = 232.8.
    const float f = float(d) + m_height / 2.0f * s, h = float(d) + m_width / 2.0f * s;
    const float half = float(kPi / 2.0);
    top = {f * std::cos(a + half), f * std::sin(a + half)};
    left = {h * std::cos(a + 2.0f * half), h * std::sin(a + 2.0f * half)};
    right = {h * std::cos(a), h * std::sin(a)};
    bottom = {f * std::cos(a + 3.0f * half), f * std::sin(a + 3.0f * half)};
}

bool ZnBSplineCurveDefinition::setPosition(float x, float y)
{
    m_x = x;
    m_y = y;
    return true;
}
