/*
 * Turns four corners and a bias point into a grid of nodes, each with a canvas position and two
 * parameter pairs, one before and one after the bias. Changes to the corners, the sampling step or
 * the interactive mode mark the grid stale, and regenerate rebuilds it: edges are sampled, the
 * inside is filled by a Coons patch, then perspective and bias adjust the parameters. Lookups
 * between canvas and parameters find a cell in one set of node values and blend the other set at
 * the same local place. prepare must build the grid before it copies the source pixels, because
 * the copy covers the mesh box.
 */
#include "guides/warp/warp_engine.h"

#include "guides/warp/warp_layer.h"
#include "guides/warp/warp_spread.h"
#include "guides/warp/warp_triangles.h"

#include "foundation/core/stopwatch.h"
#include "paintcore/layers/layer.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_quad.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"
#include "paintcore/memory/workers/worker_crew.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <mutex>

using kyLinear::Point2;
using kyLinear::Point2f;
using kyLinear::Segment2;
using kyLinear::Vec3f;
using paintcore::ResampleFilter;

namespace {

constexpr int kLeft = 0, kBottom = 1, kRight = 2, kTop = 3;
// Compared with squared cross products in isConvex, so a cross product counts as zero below about
// 1e-6.
constexpr double kLengthTolerance = 1e-12;
constexpr float kPointTolerance = 1e-6f;
// About the nodes one worker takes at a time, in whole rows where the loop
// runs by rows: short enough that the last chunks end together on a busy
// machine, and more than the pen's coarse grid holds for a picture up to
// 6,400 pixels across (51 x 51 nodes), which stays on the calling thread.
// A 1000-pixel picture's final grid is a dozen chunks, so that the workers
// its drawing wants next are already awake instead of being woken for it.
constexpr size_t kNodesPerChunk = 4 * 1024;

double edgeLength(const Segment2& edge)
{
    const kyLinear::Vec2 d = edge.pointAt(1.0) - edge.pointAt(0.0);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

Point2f toFloat(const Point2& p) { return Point2f(static_cast<float>(p.x), static_cast<float>(p.y)); }

// z of the 2-D cross product (b - a) x (c - a) style operands.
double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }
float crossf(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// The node grid's cell (row, column) contains p; edges count as inside.
template <typename Real>
bool cellContains(const Point2f& a, const Point2f& b, const Point2f& c, const Point2f& d, Real px, Real py)
{
    // Opposite sides are walked in opposite directions, so a point between them gives two cross
    // products of the same sign, whichever way the cell winds. In the unit square, (0.5, 0.5)
    // gives 0.5 for both c3 and c4, while (2, 0.5) gives -1 and 2, whose product is negative, and
    // is outside.
    const auto x = [](Real ux, Real uy, Real vx, Real vy) { return ux * vy - uy * vx; };
    const Real c1 = x(Real(b.x) - a.x, Real(b.y) - a.y, px - a.x, py - a.y);
    const Real c2 = x(Real(c.x) - d.x, Real(c.y) - d.y, px - d.x, py - d.y);
    const Real c3 = x(Real(d.x) - b.x, Real(d.y) - b.y, px - b.x, py - b.y);
    const Real c4 = x(Real(a.x) - c.x, Real(a.y) - c.y, px - c.x, py - c.y);
    return c1 * c2 >= 0 && c3 * c4 >= 0;
}

// Bilinear interpolation of a cell at local (s, t): s along the row, t
// along the column. For straight sides this is the cell's Coons patch.
Point2f cellPoint(const Point2f& a, const Point2f& b, const Point2f& c, const Point2f& d, float s, float t)
{
    // The corners come row by row here: a and b on one row, c and d on the next. solverQuad goes
    // round the cell instead, so the same cell is passed as A, B, C, D here and as A, C, D, B
    // there.
    const double ds = s, dt = t;
    const double x = (1 - ds) * (1 - dt) * a.x + ds * (1 - dt) * b.x + (1 - ds) * dt * c.x + ds * dt * d.x;
    const double y = (1 - ds) * (1 - dt) * a.y + ds * (1 - dt) * b.y + (1 - ds) * dt * c.y + ds * dt * d.y;
    return Point2f(static_cast<float>(x), static_cast<float>(y));
}

// Quad in solver order: origin, origin + height, origin + size, origin + width.
Quad solverQuad(const Point2f& origin, const Point2f& up, const Point2f& far, const Point2f& across)
{
    Quad q;
    const Point2f* pts[4] = {&origin, &up, &far, &across};
    for (int i = 0; i < 4; ++i) {
        q.pts[2 * i] = pts[i]->x;
        q.pts[2 * i + 1] = pts[i]->y;
    }
    return q;
}

// NaN comes out as 0, because std::max keeps its first argument when the comparison fails.
float clampUnit(float value) { return std::min(1.0f, std::max(0.0f, value)); }

// One coordinate of the bias remap: sends the bias value to 0.5.
float biasExponentFor(float b, bool& mirrored, bool& active)
{
    // Only a value strictly between 0 and 1 and other than 0.5 bends the parameters. For 0.25 the
    // exponent is log(0.5) / log(0.25) = 0.5, and remap then sends 0.25 to 0.25^0.5 = 0.5.
    active = (b > 0 && b < 0.5f) || (b > 0.5f && b < 1);
    mirrored = b > 0.5f;
    if (!active)
        return 1.0f;
    // Above 0.5 the distance is measured from the far end, so the exponent stays below 1 and the
    // curves for b and 1 - b mirror each other. For 0.75 it is again 0.5, and remap gives 1 -
    // 0.25^0.5 = 0.5.
    const float l = mirrored ? std::log10(1.0f - b) : std::log10(b);
    return std::log10(0.5f) / l;
}

float remap(float u, float exponent, bool mirrored, bool active)
{
    if (!active)
        return u;
    // Both forms leave 0 and 1 where they are, so the bias slides the inside of the grid without
    // moving its borders.
    return mirrored ? 1.0f - std::pow(1.0f - u, exponent) : std::pow(u, exponent);
}

// The bias remap of one node's parameters, both coordinates.
struct BiasRemap {
    explicit BiasRemap(const Point2f& bias)
        : eu(biasExponentFor(bias.x, mirroredU, activeU)), ev(biasExponentFor(bias.y, mirroredV, activeV))
    {}
    Point2f operator()(const Point2f& p) const
    {
        return Point2f(remap(p.x, eu, mirroredU, activeU), remap(p.y, ev, mirroredV, activeV));
    }
    // These flags must stay declared before eu and ev. Members are initialised in declaration
    // order: the flags first take their false, then biasExponentFor sets them through its
    // references while eu and ev are made. Declared after, they would be reset to false.
    bool mirroredU = false, activeU = false, mirroredV = false, activeV = false;
    float eu, ev;
};

}  // namespace

WarpEngine::WarpEngine()
{
    if (ResampleFilter* f = obtainFilter())
        f->Init(4, 4);
    outputStale = true;
}

WarpEngine::~WarpEngine() = default;

void WarpEngine::setSourceBox(const ilTile& box)
{
    sourceBox = box;
    gridStale = true;
}

void WarpEngine::setInteractive(bool on)
{
    // The mode changes how many cells sampleBoundary allows, so a real change needs a new grid,
    // while a repeated value must not cost a rebuild.
    if (on == interactive)
        return;
    interactive = on;
    gridStale = true;
}

void WarpEngine::setSampleStep(int pixels)
{
    if (pixels == sampleStep)
        return;
    // Divides the edge length in sampleBoundary, so it must not be zero; a larger step gives fewer
    // cells.
    sampleStep = pixels;
    gridStale = true;
}

void WarpEngine::resetMeshBox()
{
    // generateGrid rewrites the position and size of this box but carries its z and nz over, so
    // the values set here for those two last through later rebuilds.
    meshBox = ilTile(0, 0, 0, 0, 0, 1);
    gridStale = true;
}

void WarpEngine::setFilter(int kind, int width, int height)
{
    if (kind == filterKind) {
        if (filter)
            filter->Init(width, height);
        return;
    }
    // The old filter has to go first: obtainFilter creates one only when none is held, and would
    // otherwise hand back the previous kind.
    filter.reset();
    filterKind = kind;
    if (ResampleFilter* f = obtainFilter())
        f->Init(width, height);
    outputStale = true;
}

ResampleFilter* WarpEngine::obtainFilter()
{
    // Created on first need from the current filterKind. The engine keeps ownership, and the
    // pointer holds until setFilter drops the filter for another kind. Callers test the result for
    // null before using it.
    if (!filter)
        filter = ResampleFilter::Create(filterKind, ResampleFilter::Transparent);
    return filter.get();
}

// Setting null makes captureSource take a new copy of the current layer at the next prepare; an
// image set here is kept and used as it is.
void WarpEngine::setSourceImage(ilImage* image) { source = image; }

void WarpEngine::setCorners(const Vec3f& leftTop, const Vec3f& leftBottom, const Vec3f& rightBottom,
                            const Vec3f& rightTop)
{
    if (edges.size() < 4)
        edges.resize(4);
    const auto line = [](const Vec3f& from, const Vec3f& to) {
        Segment2 s;
        s.setFromPoints(Point2(from.x, from.y), Point2(to.x, to.y));
        return s;
    };
    // Opposite edges run the same way, left and right upward, bottom and top rightward, so sample
    // k of one faces sample k of the other. corners() depends on this too: it reads the bottom
    // corners at 0 and the top ones at 1.
    edges[kLeft] = line(leftBottom, leftTop);
    edges[kBottom] = line(leftBottom, rightBottom);
    edges[kRight] = line(rightBottom, rightTop);
    edges[kTop] = line(leftTop, rightTop);
    gridStale = true;
}

bool WarpEngine::corners(Vec3f& leftTop, Vec3f& leftBottom, Vec3f& rightBottom, Vec3f& rightTop) const
{
    if (edges.size() != 4)
        return false;
    const auto point = [](const Point2& p) { return Vec3f(static_cast<float>(p.x), static_cast<float>(p.y), 0); };
    leftBottom = point(edges[kLeft].pointAt(0.0));
    leftTop = point(edges[kLeft].pointAt(1.0));
    rightBottom = point(edges[kRight].pointAt(0.0));
    rightTop = point(edges[kRight].pointAt(1.0));
    return true;
}

// True means that a grid was really rebuilt, which moveBias uses to mark the output stale. While
// there are not four edges the stale mark stays set, so the build takes place once the corners are
// known.
bool WarpEngine::regenerate()
{
    // Without four edges there is nothing to build a grid from.
    if (!gridStale || edges.size() != 4)
        return false;
    kyOS::Stopwatch watch;
    watch.start();
    // Zero for both counts leaves the choice to sampleBoundary.
    generateGrid(0, 0);
    std::printf("generateGrip time cost: %f. \n", watch.stop());
    gridStale = false;
    return true;
}

paintcore::WorkerCrew& WarpEngine::workerCrew()
{
    if (!workers) {
        // At least 1, so that cpus - 1 cannot wrap around: eight logical CPUs ask for a crew of
        // seven, a single one for a crew of none.
        const size_t cpus = std::max<size_t>(kyOS::SystemInfo::instance().logicalCPUs(), 1);
        workers = std::make_unique<paintcore::WorkerCrew>(static_cast<int>(cpus - 1));
    }
    return *workers;
}

void WarpEngine::sampleBoundary(int& cellsAcross, int& cellsUp) const
{
    // While interactive, the count is capped at one cell per 128 pixels, but the cap is never
    // below 50. A 1000-pixel edge rounds to 8 and so gets the cap 50; a 9600-pixel edge gets 75.
    // The result is at least 1, even for edges of no length, because generateGrid divides by it.
    const auto cellsAlong = [this](double longer) {
        int n = static_cast<int>(longer / sampleStep);
        if (interactive) {
            int cap = static_cast<int>(longer / 128 + 0.5);
            cap = std::max(cap, 50);
            n = std::min(n, cap);
        }
        return n <= 0 ? 1 : n;
    };
    // The longer of two opposite edges decides, since both must have the same number of samples. A
    // positive count given by the caller is kept.
    if (cellsAcross <= 0)
        cellsAcross = cellsAlong(std::max(edgeLength(edges[kTop]), edgeLength(edges[kBottom])));
    if (cellsUp <= 0)
        cellsUp = cellsAlong(std::max(edgeLength(edges[kLeft]), edgeLength(edges[kRight])));
}

void WarpEngine::generateGrid(int cellsAcross, int cellsUp)
{
    if (edges.size() != 4)
        return;
    sampleBoundary(cellsAcross, cellsUp);
    columns = cellsAcross + 1;
    rows = cellsUp + 1;
    const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    // Every node is written below before it is read; the old values need
    // no clearing.
    positions.resize(count);
    biasedParams.resize(count);
    params.resize(count);
    // Nodes lie row after row; row 0 is the bottom edge and column 0 the left one.
    const auto at = [this](int i, int j) { return static_cast<size_t>(i) * static_cast<size_t>(columns) + j; };

    // Samples of one edge and their cumulative chord fractions; a zero-length
    // edge falls back to even fractions.
    const auto sampleEdge = [](const Segment2& edge, int n, std::vector<Point2f>& samples,
                               std::vector<float>& fractions) {
        samples.resize(static_cast<size_t>(n) + 1);
        fractions.resize(samples.size());
        for (int k = 0; k <= n; ++k)
            samples[static_cast<size_t>(k)] = toFloat(edge.pointAt(static_cast<double>(k) / n));
        // Fractions follow the distance covered along the samples, added up in double. An edge 100
        // long in four cells has the sums 0, 25, 50, 75, 100 and so the fractions 0, 0.25, 0.5,
        // 0.75, 1.
        std::vector<double> chord(samples.size(), 0.0);
        for (size_t k = 1; k < samples.size(); ++k) {
            const double dx = double(samples[k].x) - samples[k - 1].x, dy = double(samples[k].y) - samples[k - 1].y;
            chord[k] = chord[k - 1] + std::sqrt(dx * dx + dy * dy);
        }
        for (size_t k = 0; k < samples.size(); ++k)
            fractions[k] =
                chord.back() > 0 ? static_cast<float>(chord[k] / chord.back()) : static_cast<float>(double(k) / n);
    };
    std::vector<Point2f> samples;
    std::vector<float> fractions;
    sampleEdge(edges[kLeft], rows - 1, samples, fractions);
    for (int i = 0; i < rows; ++i) {
        positions[at(i, 0)] = samples[static_cast<size_t>(i)];
        biasedParams[at(i, 0)] = Point2f(0, fractions[static_cast<size_t>(i)]);
    }
    sampleEdge(edges[kRight], rows - 1, samples, fractions);
    for (int i = 0; i < rows; ++i) {
        positions[at(i, columns - 1)] = samples[static_cast<size_t>(i)];
        biasedParams[at(i, columns - 1)] = Point2f(1, fractions[static_cast<size_t>(i)]);
    }
    sampleEdge(edges[kBottom], columns - 1, samples, fractions);
    for (int j = 0; j < columns; ++j) {
        positions[at(0, j)] = samples[static_cast<size_t>(j)];
        biasedParams[at(0, j)] = Point2f(fractions[static_cast<size_t>(j)], 0);
    }
    sampleEdge(edges[kTop], columns - 1, samples, fractions);
    for (int j = 0; j < columns; ++j) {
        positions[at(rows - 1, j)] = samples[static_cast<size_t>(j)];
        biasedParams[at(rows - 1, j)] = Point2f(fractions[static_cast<size_t>(j)], 1);
    }
    // coons subtracts the corner values from the blend of each node, so an error in one of them
    // would spread over the grid; they are therefore set outright, after the edges that share
    // them.
    biasedParams[at(0, 0)] = Point2f(0, 0);
    biasedParams[at(0, columns - 1)] = Point2f(1, 0);
    biasedParams[at(rows - 1, 0)] = Point2f(0, 1);
    biasedParams[at(rows - 1, columns - 1)] = Point2f(1, 1);

    // Discrete Coons patch over the boundary, for positions and parameters.
    const double rowStep = 1.0 / (rows - 1), columnStep = 1.0 / (columns - 1), cellStep = rowStep * columnStep;
    // Adds the blend of bottom and top to the blend of left and right, then takes away the
    // corners' bilinear blend, which the sum holds twice. In the middle of a 3 x 3 grid over a
    // square from 0 to 100, x is 25 + 25 + 0 + 50 - 50 = 50.
    const auto coons = [&](std::vector<Point2f>& grid, int i, int j) {
        const double a0 = (rows - 1 - i) * rowStep, a1 = i * rowStep;
        const double b0 = (columns - 1 - j) * columnStep, b1 = j * columnStep;
        const double w00 = double(rows - 1 - i) * (columns - 1 - j) * cellStep;
        const double w01 = double(rows - 1 - i) * j * cellStep;
        const double w10 = double(i) * (columns - 1 - j) * cellStep;
        const double w11 = double(i) * j * cellStep;
        const Point2f& B = grid[at(0, j)];
        const Point2f& T = grid[at(rows - 1, j)];
        const Point2f& L = grid[at(i, 0)];
        const Point2f& R = grid[at(i, columns - 1)];
        const Point2f& P00 = grid[at(0, 0)];
        // The points are named column first and the weights row first, so P10, the last node of
        // the bottom row, goes with w01.
        const Point2f& P10 = grid[at(0, columns - 1)];
        const Point2f& P01 = grid[at(rows - 1, 0)];
        const Point2f& P11 = grid[at(rows - 1, columns - 1)];
        const double x =
            a0 * B.x + a1 * T.x + b0 * L.x + b1 * R.x - (w00 * P00.x + w01 * P10.x + w10 * P01.x + w11 * P11.x);
        const double y =
            a0 * B.y + a1 * T.y + b0 * L.y + b1 * R.y - (w00 * P00.y + w01 * P10.y + w10 * P01.y + w11 * P11.y);
        return Point2f(static_cast<float>(x), static_cast<float>(y));
    };
    // The positions are patched in place, row after row: a node reads the
    // bottom row as already patched, the top row as not yet, and its own
    // row's first node as patched. Rows between the two read no other
    // middle row, so they are shared out once the bottom row is done, and
    // the top row comes last.
    const auto patchRows = [&](size_t first, size_t end) {
        for (int i = static_cast<int>(first); i < static_cast<int>(end); ++i)
            for (int j = 0; j < columns; ++j)
                positions[at(i, j)] = coons(positions, i, j);
    };
    // The bounds start from the corner as sampled, before its patching, and
    // take in every node as patched: the middle rows' by the chunk that
    // patches them, joined under a lock (the smallest and largest values do
    // not depend on the order they are met in).
    const Point2f sampledCorner = positions[0];
    float minX = sampledCorner.x, maxX = minX, minY = sampledCorner.y, maxY = minY;
    std::mutex boundsLock;
    const auto takeInRows = [&](size_t first, size_t end) {
        float x0 = positions[at(static_cast<int>(first), 0)].x, x1 = x0;
        float y0 = positions[at(static_cast<int>(first), 0)].y, y1 = y0;
        for (size_t n = at(static_cast<int>(first), 0); n < at(static_cast<int>(end), 0); ++n) {
            x0 = std::min(x0, positions[n].x);
            x1 = std::max(x1, positions[n].x);
            y0 = std::min(y0, positions[n].y);
            y1 = std::max(y1, positions[n].y);
        }
        std::lock_guard<std::mutex> hold(boundsLock);
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
    };
    // The parameters are patched from the boundary of the biased ones,
    // which nothing writes until applyPerspectiveAndBias: each row on its
    // own, along with the positions of the same rows.
    const auto paramRows = [&](size_t first, size_t end) {
        for (int i = static_cast<int>(first); i < static_cast<int>(end); ++i)
            for (int j = 0; j < columns; ++j)
                params[at(i, j)] = coons(biasedParams, i, j);
    };
    // A row wider than a chunk would give 0 here, hence the minimum of 1. A grid 251 nodes across
    // gives 16 rows a chunk.
    const size_t rowsPerChunk = std::max<size_t>(1, kNodesPerChunk / static_cast<size_t>(columns));
    patchRows(0, 1);
    if (rows > 2)
        spread(static_cast<size_t>(rows - 2), rowsPerChunk, [&](size_t first, size_t end) {
            // spread counts the middle rows from 0, while the first of them is grid row 1: the
            // chunk 0 to 16 covers rows 1 to 16. The bounds are read after the patching because
            // they are taken from the patched positions.
            patchRows(first + 1, end + 1);
            takeInRows(first + 1, end + 1);
            paramRows(first + 1, end + 1);
        });
    if (rows > 1)
        patchRows(static_cast<size_t>(rows - 1), static_cast<size_t>(rows));
    takeInRows(0, 1);
    if (rows > 1)
        takeInRows(static_cast<size_t>(rows - 1), static_cast<size_t>(rows));
    paramRows(0, 1);
    if (rows > 1)
        paramRows(static_cast<size_t>(rows - 1), static_cast<size_t>(rows));
    // Rounded outward to whole pixels so that the box holds every node: x from -3.2 to 10.1 gives
    // the origin -4 and the width 11 + 4 = 15.
    const int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
    meshBox = ilTile(x0, y0, meshBox.z, static_cast<int>(std::ceil(maxX)) - x0, static_cast<int>(std::ceil(maxY)) - y0,
                     meshBox.nz);
    // Must follow the new mesh box, whose origin and size the perspective solver is set up with.
    applyPerspectiveAndBias();
}

bool WarpEngine::isConvex() const
{
    Vec3f lt, lb, rb, rt;
    if (!corners(lt, lb, rb, rt))
        return false;
    const double ax = lt.x, ay = lt.y, bx = lb.x, by = lb.y, cx = rb.x, cy = rb.y, dx = rt.x, dy = rt.y;
    const double q1 = cross(bx - ax, by - ay, cx - bx, cy - by);
    const double q2 = cross(cx - bx, cy - by, ax - dx, ay - dy);
    // Both cross products at the bottom edge have to vanish before the shape is given up as flat
    // here; the diagonal tests below judge the rest.
    if (q1 * q1 < kLengthTolerance && q2 * q2 < kLengthTolerance)
        return false;
    const double h = cross(bx - ax, by - ay, cx - ax, cy - ay);
    const double g = cross(dx - cx, dy - cy, cx - ax, cy - ay);
    // The corners before and after must lie on opposite sides of the diagonal from left top to
    // right bottom; the last test asks the same of the other diagonal. A corner on a diagonal
    // gives 0 and fails, and writing the test as a negated "less than" makes NaN fail as well.
    if (!(h * g < 0))
        return false;
    const double f = cross(cx - bx, cy - by, dx - bx, dy - by);
    const double k = cross(ax - dx, ay - dy, dx - bx, dy - by);
    return f * k < 0;
}

void WarpEngine::applyPerspectiveAndBias()
{
    // A shape that is not convex keeps its Coons parameters and gets the bias alone.
    if (!isConvex()) {
        applyBias();
        return;
    }
    const BiasRemap biased(bias);
    const auto at = [this](int i, int j) { return static_cast<size_t>(i) * static_cast<size_t>(columns) + j; };
    const auto relative = [this](const Point2f& p) {
        return Point2f(p.x - static_cast<float>(meshBox.x), p.y - static_cast<float>(meshBox.y));
    };
    const Point2f P00 = relative(positions[at(0, 0)]);
    const Point2f P10 = relative(positions[at(0, columns - 1)]);
    const Point2f P01 = relative(positions[at(rows - 1, 0)]);
    const Point2f P11 = relative(positions[at(rows - 1, columns - 1)]);
    PerspectiveWarpSolver solver(static_cast<float>(meshBox.nx), static_cast<float>(meshBox.ny), 1.0, 1.0,
                                 solverQuad(P00, P01, P11, P10));
    const auto lerp = [](const Point2f& a, const Point2f& b, double t) {
        return Point2(a.x + t * (double(b.x) - a.x), a.y + t * (double(b.y) - a.y));
    };
    // Each node on its own, in one pass: the solver only reads its
    // coefficients, and a node's biased parameters are made from its own.
    spread(params.size(), kNodesPerChunk, [&](size_t first, size_t end) {
        for (size_t n = first; n < end; ++n) {
            const double u = params[n].x, v = params[n].y;
            // The line joining the two sides at height v and the line joining bottom and top at u
            // cross where the straight-sided patch has the point (u, v). In a square of 100
            // pixels, u = 0.25 and v = 0.5 cross at (25, 50), measured from the mesh box.
            const Point2 left = lerp(P00, P01, v), right = lerp(P10, P11, v);
            const Point2 bottom = lerp(P00, P10, u), top = lerp(P01, P11, u);
            Segment2 across, up;
            across.setFromPoints(left, right);
            up.setFromPoints(bottom, top);
            double t = 0, s = 0;
            bool within = false;
            // Lines that do not meet leave the point on the left side, so the solver still has a
            // point to start from.
            const Point2 crossing = across.intersectParameters(up, t, s, within) ? across.pointAt(t) : left;
            float x = static_cast<float>(crossing.x), y = static_cast<float>(crossing.y);
            solver.solve(x, y);
            // The clamp keeps the parameters between 0 and 1: beyond that range remap could raise
            // a negative number to a fractional power and give NaN.
            const Point2f mapped(clampUnit(x), clampUnit(y));
            // Overwrites the value this pass started from, so a second run over the same grid
            // would map it twice. generateGrid fills params afresh before each call; a change of
            // bias alone goes through applyBias.
            params[n] = mapped;
            biasedParams[n] = biased(mapped);
        }
    });
}

// Starts from the params, which it leaves as they are, so repeated changes of bias replace each
// other instead of adding up.
void WarpEngine::applyBias()
{
    const BiasRemap biased(bias);
    spread(params.size(), kNodesPerChunk, [&](size_t first, size_t end) {
        for (size_t n = first; n < end; ++n)
            biasedParams[n] = biased(params[n]);
    });
}

bool WarpEngine::hasGrid() const { return !positions.empty() && columns >= 2 && rows >= 2; }

bool WarpEngine::findCell(const std::vector<Point2f>& grid, float u, float v, int& row, int& column) const
{
    const auto at = [this](int i, int j) { return static_cast<size_t>(i) * static_cast<size_t>(columns) + j; };
    // Scans row by row and stops at the first match, so a point on an edge shared by two cells
    // belongs to the one met first.
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j + 1 < columns; ++j)
            if (cellContains<float>(grid[at(i, j)], grid[at(i, j + 1)], grid[at(i + 1, j)], grid[at(i + 1, j + 1)], u,
                                    v)) {
                row = i;
                column = j;
                return true;
            }
    return false;
}

void WarpEngine::nearestCell(const std::vector<Point2f>& grid, float u, float v, int& row, int& column) const
{
    const auto at = [this](int i, int j) { return static_cast<size_t>(i) * static_cast<size_t>(columns) + j; };
    float best = FLT_MAX;
    row = column = 0;
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j + 1 < columns; ++j) {
            // Distance is the sum of the horizontal and vertical offsets to the four corners. A
            // strict comparison keeps the first of equal cells, and if none compares smaller, as
            // with NaN, the cell stays row 0, column 0.
            float sum = 0;
            for (const Point2f* p :
                 {&grid[at(i, j)], &grid[at(i, j + 1)], &grid[at(i + 1, j)], &grid[at(i + 1, j + 1)]})
                sum += std::fabs(u - p->x) + std::fabs(v - p->y);
            if (sum < best) {
                best = sum;
                row = i;
                column = j;
            }
        }
}

bool WarpEngine::paramToCanvas(float u, float v, Point2f& out, bool unbiased) const
{
    if (!hasGrid())
        return false;
    // The two sets differ by the bias remap alone. Callers that place or move the bias point need
    // the set before it, because the bias is stored as such a parameter.
    const std::vector<Point2f>& grid = unbiased ? params : biasedParams;
    int i = 0, j = 0;
    if (!findCell(grid, u, v, i, j))
        nearestCell(grid, u, v, i, j);
    const auto at = [this](int r, int c) { return static_cast<size_t>(r) * static_cast<size_t>(columns) + c; };
    const Point2f &A = grid[at(i, j)], &B = grid[at(i, j + 1)], &C = grid[at(i + 1, j)], &D = grid[at(i + 1, j + 1)];
    // The solver is given the cell's corners in parameter space. s and t go in as the parameters
    // and come out as the place within the cell, which is then blended from the canvas positions
    // of the same four nodes.
    CornerWarpSolver solver(1, 1, 1.0, 1.0, solverQuad(A, C, D, B));
    float s = u, t = v;
    if (!solver.solve(s, t) || !std::isfinite(s) || !std::isfinite(t))
        s = t = 0.5f;  // a degenerate cell: its centre
    out = cellPoint(positions[at(i, j)], positions[at(i, j + 1)], positions[at(i + 1, j)], positions[at(i + 1, j + 1)],
                    s, t);
    return true;
}

bool WarpEngine::canvasToParam(const Point2& point, float& u, float& v, bool unbiased) const
{
    if (!hasGrid())
        return false;
    const auto at = [this](int r, int c) { return static_cast<size_t>(r) * static_cast<size_t>(columns) + c; };
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j + 1 < columns; ++j) {
            const Point2f &A = positions[at(i, j)], &B = positions[at(i, j + 1)], &C = positions[at(i + 1, j)],
                          &D = positions[at(i + 1, j + 1)];
            // A point in none of the cells gives false and leaves u and v alone; unlike
            // paramToCanvas, there is no falling back to the nearest cell.
            if (!cellContains<double>(A, B, C, D, point.x, point.y))
                continue;
            // Positive when the cell winds the same way as the parameters. A mirrored cell is
            // handed to the solver from B instead of A, which restores the winding.
            const bool upright = crossf(B.x - A.x, B.y - A.y, C.x - A.x, C.y - A.y) > 0;
            CornerWarpSolver solver(1, 1, 1.0, 1.0, upright ? solverQuad(A, C, D, B) : solverQuad(B, D, C, A));
            float s = static_cast<float>(point.x), t = static_cast<float>(point.y);
            if (!solver.solve(s, t) || !std::isfinite(s) || !std::isfinite(t)) {
                s = t = 0.5f;  // a degenerate cell: its centre
            } else if (!upright) {
                // In a mirrored cell s was measured from B: 0.2 from B is 0.8 from A, where
                // cellPoint counts from.
                s = 1 - s;
            }
            const std::vector<Point2f>& grid = unbiased ? params : biasedParams;
            const Point2f p =
                cellPoint(grid[at(i, j)], grid[at(i, j + 1)], grid[at(i + 1, j)], grid[at(i + 1, j + 1)], s, t);
            u = clampUnit(p.x);
            v = clampUnit(p.y);
            return true;
        }
    return false;
}

bool WarpEngine::biasPosition(Vec3f& out)
{
    // The corners may have changed since the last build, and the lookup needs positions that match
    // them.
    regenerate();
    Point2f p;
    if (!paramToCanvas(bias.x, bias.y, p, true))
        return false;
    out = Vec3f(p.x, p.y, 0);
    return true;
}

bool WarpEngine::moveBias(const Vec3f& point, float& u, float& v, bool applyNow)
{
    // Remembers whether the grid was rebuilt: the output is then out of date even if the bias
    // turns out not to have moved.
    const bool stale = regenerate();
    // Cleared first, so a point outside the mesh returns false with both values at 0.
    u = v = 0;
    if (!canvasToParam(Point2(point.x, point.y), u, v, true))
        return false;
    if (std::fabs(u - bias.x) < kPointTolerance && std::fabs(v - bias.y) < kPointTolerance) {
        outputStale = outputStale || stale;
        return true;
    }
    bias = Point2f(u, v);
    outputStale = true;
    // The bias does not touch the node positions, so redoing the biased parameters is enough.
    // Otherwise the new bias waits for the next regenerate.
    if (applyNow)
        applyBias();
    else
        gridStale = true;
    return true;
}

void WarpEngine::setBias(const Point2f& parameter, bool applyNow)
{
    // Compared exactly, without moveBias's tolerance, so an undo step brings back the saved bias
    // to the last digit.
    if (parameter == bias)
        return;
    bias = parameter;
    outputStale = true;
    if (applyNow)
        applyBias();
    else
        gridStale = true;
}

void WarpEngine::meshBounds(ilTile& out) const { out = ilTile(meshBox.x, meshBox.y, 0, meshBox.nx, meshBox.ny, 1); }

bool WarpEngine::isMeshSizeAllowed() const
{
    return paintcore::PaintManager::Instance().IsImageSizeAllowed(meshBox.nx, meshBox.ny);
}

bool WarpEngine::isIdentity() const
{
    Vec3f lt, lb, rb, rt;
    if (!corners(lt, lb, rb, rt))
        return false;
    const float x0 = float(sourceBox.x), y0 = float(sourceBox.y);
    const float x1 = float(sourceBox.x + sourceBox.nx), y1 = float(sourceBox.y + sourceBox.ny);
    bool mirrored = false, activeU = false, activeV = false;
    // Only the active flags matter here; the exponents are dropped. A bias of 0.5, or one at 0 or
    // 1, leaves the parameters unbent and so counts as no bias.
    biasExponentFor(bias.x, mirrored, activeU);
    biasExponentFor(bias.y, mirrored, activeV);
    return !activeU && !activeV && lt == Vec3f(x0, y1, 0) && lb == Vec3f(x0, y0, 0) && rb == Vec3f(x1, y0, 0) &&
           rt == Vec3f(x1, y1, 0);
}

bool WarpEngine::prepare()
{
    // Comes first because captureSource copies the area of the mesh box, which the rebuild sets.
    regenerate();
    return captureSource();
}

bool WarpEngine::captureSource()
{
    // Having no layer, or already holding a source, counts as success with nothing to do. False
    // means that baking the offset or making the copy failed, and the failure has then been told.
    paintcore::Layer* layer = warpCurrentLayer();
    if (!layer || source)
        return true;
    if (const int status = layer->BakeOffset()) {
        tellWarpFailure(status);
        return false;
    }
    layer->ShrinkWrap(false, false);
    if (ilSmartImage* colour = ilSmartImage::isSmartImage(layer->GetColorImage())) {
        ilTile box;
        meshBounds(box);
        ilImageRef copy(new ilKYTiledImage(colour, box));
        if (const int status = copy->getStatus()) {
            tellWarpFailure(status);
            return false;
        }
        // Kept only after its status proved good: a failed copy leaves the source empty, and the
        // next prepare tries again.
        source = copy;
    }
    outputStale = true;
    return true;
}

void printWarpCorners(const char* number, const Vec3f& lt, const Vec3f& lb, const Vec3f& rb, const Vec3f& rt)
{
    // The number argument is itself a printf format and must take exactly one double; "%.f" prints
    // 12.6 as 13.
    const char* names[4] = {"leftTop", "leftBottom", "rightBottom", "rightTop"};
    const Vec3f* points[4] = {&lt, &lb, &rb, &rt};
    for (int i = 0; i < 4; ++i) {
        std::printf("%s%s: (", i ? ", " : "", names[i]);
        std::printf(number, double(points[i]->x));
        std::printf(", ");
        std::printf(number, double(points[i]->y));
        std::printf(")");
    }
    std::printf(" \n");
}

void WarpEngine::dumpParameters()
{
    std::printf("===== warpEngine parameters BEGIN====== \n");
    Vec3f lt, lb, rb, rt;
    if (corners(lt, lb, rb, rt))
        printWarpCorners("%.f", lt, lb, rb, rt);
    else
        std::printf("ERROR: invalid boundary points \n");
    Vec3f b;
    // Rebuilds a stale grid on the way, so dumping can change the engine's state and print the
    // timing line in between.
    if (biasPosition(b))
        std::printf("Bias: (%.f, %.f) \n", double(b.x), double(b.y));
    else
        std::printf("ERROR: invalid Bias Position \n");
    std::printf("===== warpEngine parameters END====== \n");
}
