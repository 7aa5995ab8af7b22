/*
 * Keeps one plain process-wide stroke count that callers read and overwrite whole.
 */
#include "paintcore/memory/smart/stroke_depth.h"

namespace paintcore {

namespace {

int strokeDepthCount = 0;

}  // namespace

int StrokeDepth() { return strokeDepthCount; }

void SetStrokeDepth(int depth) { strokeDepthCount = depth; }

}  // namespace paintcore
