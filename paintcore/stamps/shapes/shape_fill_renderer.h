#pragma once

// The soft-edged polygon fill: a closed polygon given as line segments
// becomes a one-channel coverage mask (0 outside, 255 inside, fractions on
// the border). Each pixel row is sampled on four sub-lines and each column on
// four sub-columns, with the boundary samples shared between neighbours and
// averaged over five; the column pass refines pixels on near-vertical edges.

#include "paintcore/memory/image/il_tile.h"
#include "paintcore/stamps/shapes/shape_edge.h"
#include "paintcore/stamps/shapes/shape_renderer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace paintcore {

class ShapeFillRenderer : public ShapeRenderer {
public:
    ShapeFillRenderer();
    // Shares the other renderer's mask; no edges of its own.
    ShapeFillRenderer(const ShapeFillRenderer& other);
    // Takes ownership of `edges` (an array from new[]) and renders their
    // coverage over `box` into a new mask whose fill value is 0. The caller
    // keeps vertices off the quarter-pixel sampling lines.
    ShapeFillRenderer(ShapeEdge* edges, int count, const ilTile& box);
    ~ShapeFillRenderer() override;

    // The shape's outline: its polygon from the host rasterised into a new
    // mask (when the fill is on), scaled by the fill opacity and inverted
    // when the shape asks. A mask that could not be rendered whole is left
    // dirty and its status returned.
    int RenderMask(Shape* shape) override;
    int ApplyMask(PaintOps* ops, Shape* shape) override;
    // The outline's box widened by two pixels; empty without one.
    void GetBounds(ilTile* out, Shape* shape) override;

    int GetEdgeCount() const { return edgeCount; }

    // A horizontal line at y from x0 (vertical: at x from y0). Crossings are
    // measured from the line's start and clamped to lo..hi. False without
    // edges; true otherwise, possibly with no crossings.
    struct ScanLine {
        bool horizontal;
        float at;     // y of a horizontal line, x of a vertical one
        float start;  // x0 of a horizontal line, y0 of a vertical one
    };
    bool Intersect(const ScanLine& line, float lo, float hi, std::vector<float>& crossings) const;
    // The crossing of edge `i` with `line` into `u`; false when the edge's
    // extent does not reach the line.
    bool CrossingOf(int i, const ScanLine& line, float lo, float hi, float* u) const;

    // Ascending Shell sort with the gap rule of the original sampler.
    static void SortFloats(float* values, int count);
    // Pairs of sorted crossings become coverage of one sub-line: written to
    // `line` and added to `acc`.
    static void CoverSpans(const float* crossings, int count, uint16_t* acc, uint8_t* line);
    // Classifies a pixel of the coverage buffer by the hard 0/255 steps
    // around it: bit 0 across the row, bit 1 across the column; 2 when only
    // a neighbouring column shows a step across.
    static int EdgeClass(const uint8_t* buffer, int64_t pos, int stride, int rows);
    // Smooths one-pixel notches that the two passes leave along edges.
    static void CleanNotches(uint8_t* coverage, int width, int height);

    // The general road, pixel by pixel: the row pass over a cleared
    // buffer, then the column pass.
    void ScanRows(const ilTile& box, uint8_t* coverage) const;
    void ScanColumns(const ilTile& box, uint8_t* coverage) const;

    // Seconds spent in the row and column passes of a coverage.
    struct PassTimes {
        double rows = 0.0;
        double columns = 0.0;
    };
    // The finished coverage of the edges over `box` (box.nx x box.ny bytes,
    // rows top to bottom), by the general road: passes and notch cleaning.
    void CoverageByPixels(const ilTile& box, uint8_t* coverage) const;
    // The same bytes by the span road: each sub-line kept as the pixels its
    // edges pass through and the whole-pixel runs between them, and only the
    // edges that reach a sub-line asked for its crossings. Writes every byte.
    // `uniformPages`, when given, gets a byte per page of
    // CoveragePageGrid(box), nonzero for pages known to hold one value.
    void CoverageBySpans(const ilTile& box, uint8_t* coverage, PassTimes* times = nullptr,
                         std::vector<uint8_t>* uniformPages = nullptr) const;
    // The same bytes a band of the mask's pages at a time, in a few rows of
    // memory instead of the box's: `finished` gets each band as its rows
    // [rowFrom, rowTo) become final, top to bottom, with their bytes (box.nx
    // a row, from `rows`, which it may change) and a byte per page along the
    // band, nonzero for pages known to hold one value. False, some bands not
    // given, when the rows' memory could not be had.
    using FinishedRows = std::function<void(int rowFrom, int rowTo, uint8_t* rows, const uint8_t* knownUniform)>;
    bool CoverageInBands(const ilTile& box, PassTimes* times, const FinishedRows& finished) const;
    // The span road's bytes over `box` written into the mask, for edges that
    // form an axis-aligned rectangle wide or tall enough for its inside rows
    // or columns to repeat; false, with nothing written, for any other. When
    // it takes the box, `status` gets 0 or the status of the first write
    // into the mask that failed (the mask is then incomplete).
    bool RenderRectangle(const ilTile& box, int* status);
    // 0 when the constructor that renders a box rendered it whole; otherwise
    // the status that stopped it (the mask is then incomplete).
    int GetRenderStatus() const { return renderStatus; }

private:
    struct InverseSlope {
        float invDx;
        float invDy;
    };

    // Crossings of one sub-line with an even count, retried on nearby lines
    // when a vertex makes the count odd; false when no retry helps, which is
    // reported on stdout or, given `report`, appended to it for later.
    bool EvenCrossings(ScanLine line, float hi, std::vector<float>& crossings, std::string* report = nullptr) const;
    // Four sub-lines per pixel across the box (rows or columns); after each
    // pixel's fifth sample `finish` gets its index and the summed samples.
    template <typename Finish>
    void ScanPass(const ilTile& box, bool horizontal, Finish finish) const;
    // The same sums as runs: `finish(index, runs, count)` with consecutive runs of
    // equal sums covering the pixel line, each ending where the next begins
    // (runs[count] begins at the line's end); failed sub-lines reported as
    // EvenCrossings does.
    template <typename Finish>
    void SweepPass(const ilTile& box, bool horizontal, Finish finish, std::string* report = nullptr) const;
    class CoverageRows;
    class RowRefinement;
    bool SpanRoad(const ilTile& box, CoverageRows& rows, PassTimes* times, std::vector<uint8_t>* uniformPages,
                  const FinishedRows* finished) const;
    // False when the rows' memory could not be had.
    bool ScanRowsBySpans(const ilTile& box, CoverageRows& coverage, RowRefinement& refinement,
                         std::vector<uint8_t>* uniformPages) const;
    void ScanColumnsBySpans(const ilTile& box, RowRefinement& refinement, std::string* report) const;
    void TakeEdges(ShapeEdge* edgeList, int count);
    // The coverage of the edges over `box` written into the mask, new and
    // clear, scaled by `opacity` when it is below full. 0, or ilNoMemory when
    // the coverage buffer cannot be had, or the status of the first write
    // into the mask that failed.
    int RenderCoverage(const ilTile& box, float opacity, PassTimes* times = nullptr);
    // Every mask value v becomes 255 - v and the fill value flips; outside
    // `clip` (when not empty) the mask reads its fill value.
    int InvertMask(const ilTile& clip);

    ShapeEdge* edges = nullptr;
    InverseSlope* inverseSlopes = nullptr;
    int edgeCount = 0;
    int renderStatus = 0;
};

}  // namespace paintcore
