#pragma once

// The number of strokes in progress, process-wide. The paint operations keep
// it; the smart pages read it to decide when a shared page may be compacted.

namespace paintcore {

int StrokeDepth();
void SetStrokeDepth(int depth);

}  // namespace paintcore
