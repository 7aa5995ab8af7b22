#pragma once

// Weights of the wet stamp styles from the stroke's blend parameter b.

namespace paintcore {

// Smudge and acrylic: the pickup weight (0 to 4096) for SpanWetBlend.
int WetBlendWeight(float b);
// Colourless blender: the weight for SpanBlenderBlend, never below 0.05 * 4096.
int BlenderBlendWeight(float b);

}  // namespace paintcore
