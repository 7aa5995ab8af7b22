#pragma once

// The geometry core of the mesh warp of a layer. Four corners and a bias
// point become a dense grid: node positions in image pixels (y up) and, per
// node, the parameter pair of the source picture that belongs there. The
// parameter (0, 0) is the lower-left corner of the source box, (1, 1) its
// upper-right corner. The engine captures the current layer's pixels as its
// source and draws the grid as textured triangles into the layer (the
// rendering half lives in warp_render.cpp).

#include "foundation/maths/linear_geometry.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"
#include "paintcore/memory/resample/resample_filter.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace paintcore {
class PolygonShader;
class WorkerCrew;
}  // namespace paintcore
namespace kyUtil {
class ThreadedTaskQueue;
}

// Prints "leftTop: (x, y), leftBottom: ..., rightTop: (x, y) \n" with each
// number in the printf conversion given ("%.f", "%f").
void printWarpCorners(const char* number, const kyLinear::Vec3f& leftTop, const kyLinear::Vec3f& leftBottom,
                      const kyLinear::Vec3f& rightBottom, const kyLinear::Vec3f& rightTop);

class WarpEngine {
public:
    // Filter kinds the warp uses: nearest while the pen moves, the widened
    // cubic ("Lanczos") for the final picture.
    static constexpr int kNearestFilter = 0;
    static constexpr int kLanczosFilter = 3;

    WarpEngine();
    ~WarpEngine();
    WarpEngine(const WarpEngine&) = delete;
    WarpEngine& operator=(const WarpEngine&) = delete;

    // Settings. Each change that alters the grid marks it stale.
    void setSourceBox(const ilTile& box);
    const ilTile& getSourceBox() const { return sourceBox; }
    void setInteractive(bool on);
    bool isInteractive() const { return interactive; }
    void setSampleStep(int pixels);
    // Whether the loops that build a large grid are shared out with the
    // engine's worker threads, which then draw it too (on by default;
    // without, the shader draws on threads of its own); the picture is the
    // same either way.
    void setThreaded(bool on) { threaded = on; }
    void resetMeshBox();
    // A new kind drops the old filter and marks the output stale; the same
    // kind only re-initialises the window of a held filter.
    void setFilter(int kind, int width, int height);
    // The held filter, made for the current kind when none is held; null for
    // a kind outside 0..4.
    paintcore::ResampleFilter* obtainFilter();
    int getFilterKind() const { return filterKind; }
    void setSourceImage(ilImage* image);
    ilImage* sourceImage() const { return source.get(); }
    ilImage* resultImage() const { return result.get(); }

    // Geometry. Corners are image pixels; z is ignored.
    void setCorners(const kyLinear::Vec3f& leftTop, const kyLinear::Vec3f& leftBottom,
                    const kyLinear::Vec3f& rightBottom, const kyLinear::Vec3f& rightTop);
    // False unless four edges are held.
    bool corners(kyLinear::Vec3f& leftTop, kyLinear::Vec3f& leftBottom, kyLinear::Vec3f& rightBottom,
                 kyLinear::Vec3f& rightTop) const;
    // Rebuilds a stale grid (printing the time it took); true when it did.
    bool regenerate();
    // Counts of 0 or less are chosen from the edge lengths.
    void generateGrid(int cellsAcross, int cellsUp);
    // Strictly convex, non-degenerate quadrilateral.
    bool isConvex() const;
    // Canvas point of a parameter pair; pairs outside the grid extrapolate
    // from the nearest cell. False without a grid.
    bool paramToCanvas(float u, float v, kyLinear::Point2f& out, bool unbiased) const;
    // Parameter pair (clamped to [0, 1]) of a canvas point; false without a
    // grid or when the point lies in no cell.
    bool canvasToParam(const kyLinear::Point2& point, float& u, float& v, bool unbiased) const;
    bool biasPosition(kyLinear::Vec3f& out);
    // Moves the bias to the parameter of a canvas point; false (bias kept)
    // when the point lies outside the mesh. applyNow remaps at once, else the
    // grid is rebuilt when next used.
    bool moveBias(const kyLinear::Vec3f& point, float& u, float& v, bool applyNow);
    const kyLinear::Point2f& getBias() const { return bias; }
    // Sets the bias parameter itself (as a saved warp gives it back).
    void setBias(const kyLinear::Point2f& parameter, bool applyNow);
    void meshBounds(ilTile& out) const;
    // Whether the paint core accepts a picture of the mesh box's size.
    bool isMeshSizeAllowed() const;
    // The corners lie on the source box and the bias remaps nothing: the
    // warp would give back the source pixels.
    bool isIdentity() const;
    // Regenerates, then captures the source; false when the source could
    // not be captured (the user was told).
    bool prepare();
    // Takes a tiled copy of the current layer's pixels over the mesh box as
    // the source, unless one is held. False when the layer's offset could
    // not be baked or its pixels not copied: no source is held then, the
    // layer is as it was and the user was told.
    bool captureSource();
    void dumpParameters();

    // Rendering and the end of a warp.
    // Draws the mesh into a new picture over the mesh box, writes it into
    // the current layer and holds it; out = the mesh box. False when nothing
    // was drawn or the picture could not be written into the layer.
    bool render(ilTile& out);
    // Why the last render failed: 0 when it drew or had nothing to draw,
    // else the status of the drawing or of writing into the layer (the user
    // was told; the next render draws again).
    int renderStatus() const { return renderFailure; }
    // The grid's triangles as one task, read from the grid's nodes, through
    // the synchronous task queue. False when the queue dropped it (a
    // cancel): the picture is then not drawn.
    bool drawCoordTriangles(paintcore::PolygonShader& shader);
    // The same through a given queue, which must run the task to its end
    // before waitAll returns.
    bool drawCoordTriangles(paintcore::PolygonShader& shader, kyUtil::ThreadedTaskQueue& queue);
    bool updateView();
    // Commit: the layer gets a new colour image holding the warped picture;
    // cancel: the layer's old pixels are put back. False (images kept, so
    // the warp can still be closed) when the commit could not be written.
    bool finish(bool commit);

    // Read access for the undo state and the tests.
    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    const std::vector<kyLinear::Point2f>& getPositions() const { return positions; }
    const std::vector<kyLinear::Point2f>& getParams() const { return params; }
    const std::vector<kyLinear::Point2f>& getBiasedParams() const { return biasedParams; }
    bool isGridStale() const { return gridStale; }
    bool isOutputStale() const { return outputStale; }

private:
    // Keeps `status` as the render's failure, marks the output stale and
    // tells the user; false.
    bool failRender(int status);
    void sampleBoundary(int& cellsAcross, int& cellsUp) const;
    // The parameters through the perspective of the mesh's corners (when
    // they make a convex quadrilateral), then the biased parameters from
    // them.
    void applyPerspectiveAndBias();
    void applyBias();
    bool findCell(const std::vector<kyLinear::Point2f>& grid, float u, float v, int& row, int& column) const;
    void nearestCell(const std::vector<kyLinear::Point2f>& grid, float u, float v, int& row, int& column) const;
    bool hasGrid() const;
    // body(first, end) over [0, count) in chunks of `chunk`, on this thread
    // and the engine's workers when the work is large enough to be worth
    // sharing; the chunks may run in any order and at once.
    template <class Body>
    void spread(size_t count, size_t chunk, const Body& body);
    // The engine's workers, one fewer than the processors, made when first
    // asked for; the grid's loops and the shader's tile-by-tile draws share
    // them.
    paintcore::WorkerCrew& workerCrew();

    std::vector<kyLinear::Segment2> edges;
    kyLinear::Point2f bias{0.5f, 0.5f};
    std::vector<kyLinear::Point2f> positions;
    std::vector<kyLinear::Point2f> biasedParams;
    std::vector<kyLinear::Point2f> params;
    ky::RefPtr<paintcore::ResampleFilter> filter;
    int filterKind = kNearestFilter;
    ilTile sourceBox{0, 0, 0, 0, 0, 1};
    ilTile meshBox{0, 0, 0, 0, 0, 1};
    int columns = 0;
    int rows = 0;
    int sampleStep = 4;
    ilImageRef source;
    ilImageRef result;
    bool gridStale = false;
    bool outputStale = true;
    int renderFailure = 0;
    bool interactive = false;
    bool threaded = true;
    // Made by the first grid or drawing large enough to share out, kept for
    // the next until the engine goes.
    std::unique_ptr<paintcore::WorkerCrew> workers;
};
