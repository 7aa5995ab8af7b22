#pragma once

// Stroke settings shared by every stamp stroke: one set for the whole
// program, written at each stroke's set-up.

namespace paintcore {

struct StrokeJitter {
    double spacingJitter = 0;   // fraction of the spacing
    double rotationJitter = 0;  // degrees
    double opacityJitter = 0;   // full effect at 20
    double radiusJitter = 0;    // full effect at 20
    int rotateAlongStroke = 0;
    double spacingScale = 1.0;
    // Set while the stamp paints from the image being painted.
    int smearFollow = 0;
    int lastJitterRandom = 0;
};

StrokeJitter& GetStrokeJitter();

void SetStampJitter(float spacingJitter, float rotationJitter, float opacityJitter, float radiusJitter,
                    unsigned char rotateAlongStroke);

// 0..32767, at least 8191 away from the previous draw, so consecutive
// rotation jitters never look alike.
int JitterRandom();

// 0..65535 from two draws of the classic sequence.
int JitterRandom16();

}  // namespace paintcore
