/*
 * Places dabs along a host spline by arc length. AddPoint projects each pen sample to an arc
 * length and sets up a walk from sFrom to sTo; NextPoint moves sCur along it one spacing at a
 * time, and NextFinalPoint jumps to its end. Evaluate turns an arc length into a position and
 * leaves the curve parameter in tCur. GetDirection reads that parameter, so a point must be handed
 * out before a direction is asked for.
 */
#include "paintcore/stamps/curve_interpolate_2d.h"

#include <cmath>

namespace paintcore {

CurveInterpolate2D::CurveInterpolate2D(void* spline, const CurveHost& h) : host(h)
{
    if (!host.Complete())
        return;
    curve = host.fromSpline(spline);
    if (curve)
        closed = host.isClosed(curve) != 0;
}

CurveInterpolate2D::~CurveInterpolate2D()
{
    if (curve)
        host.freeCurve(&curve);
}

double CurveInterpolate2D::Projection(const StrokePoint& p)
{
    const double point[3] = {p.x, p.y, 0.0};
    double s = 0;
    host.arcLengthTo(curve, point, 0, &s);
    return s;
}

bool CurveInterpolate2D::Evaluate(double s, StrokePoint& p)
{
    if (closed) {
        // The floor wraps negative lengths too: on a curve of length 100, -10 becomes 90 and 110
        // becomes 10.
        if (curveLength > 0)
            s = s - std::floor(s / curveLength) * curveLength;
    } else {
        s = s < 0 ? 0 : (s > curveLength ? curveLength : s);
    }
    double point[3] = {};
    int status = 0;
    host.pointAtLength(curve, s, 0.0, point, &tCur, &status);
    p.x = static_cast<float>(point[0]);
    p.y = static_cast<float>(point[1]);
    return true;
}

void CurveInterpolate2D::AddPoint(const StrokePoint& p)
{
    if (!Usable())
        return;
    ++count;
    if (count == 1) {
        sFrom = sTo = sCur = Projection(p);
        int work = 0;
        curveLength = host.length(curve, 0.0, &work);
        return;
    }
    const double s = Projection(p);
    if (s == sCur)
        return;
    if (curveLength > 0) {
        while (sCur < 0)
            sCur += curveLength;
        while (sCur > curveLength)
            sCur -= curveLength;
    }
    // The walk resumes from the last dab, so distance too short for a dab counts towards the next
    // one.
    sFrom = sCur;
    sTo = s;
    // On a closed curve of length 100, going from 90 to 10 sets the target to 110, a walk of 20
    // across the seam instead of 80 back; Evaluate wraps the result.
    if (closed && std::fabs(sFrom - sTo) > curveLength / 2)
        sTo = curveLength / 2 < sFrom ? sTo + curveLength : sTo - curveLength;
}

bool CurveInterpolate2D::NextPoint(float spacing, StrokePoint& p, float* t)
{
    if (!Usable() || count == 0)
        return false;
    if (!started) {
        if (t)
            *t = 0;
        started = true;
        return Evaluate(sCur, p);
    }
    const double step = sFrom > sTo ? -static_cast<double>(spacing) : static_cast<double>(spacing);
    if (std::fabs(step) > std::fabs(sTo - sFrom))
        return false;
    const double s = sCur + step;
    const double fraction = sFrom == sTo ? 0.0 : (s - sFrom) / (sTo - sFrom);
    if (fraction < 0 || fraction > 1)
        return false;
    sCur = s;
    Evaluate(s, p);
    if (t)
        *t = static_cast<float>(fraction);
    return true;
}

bool CurveInterpolate2D::NextFinalPoint(StrokePoint& p, float* t)
{
    if (!Usable() || count < 2)
        return false;
    sCur = sTo;
    Evaluate(sCur, p);
    if (t)
        *t = 1;
    return true;
}

bool CurveInterpolate2D::GetDirection(float& dx, float& dy)
{
    if (!Usable())
        return false;
    double v[3] = {};
    host.tangentAt(curve, tCur, v);
    // The tangent follows growing arc length, so it is turned round when the walk runs backwards.
    if (sFrom > sTo) {
        v[0] = -v[0];
        v[1] = -v[1];
    }
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    if (length > 0) {
        v[0] /= length;
        v[1] /= length;
    }
    dx = static_cast<float>(v[0]);
    dy = static_cast<float>(v[1]);
    return true;
}

}  // namespace paintcore
