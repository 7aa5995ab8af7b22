#pragma once
// Where pen units land on a canvas: the drawing's larger extent fits the
// canvas's smaller side, centred, with the y axis turned upward.
#include "paintcore/manager/stroke_state.h"
#include "penfiles/epos_point.h"

struct PenCanvasMapping {
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    double scale = 1.0;

    // A box without extent (or with non-finite corners) is drawn at scale 1
    // around the canvas centre.
    PenCanvasMapping(const Epos::Point& min, const Epos::Point& max, int width, int height);

    double mapX(double x) const { return halfWidth + (x - centreX) * scale; }
    double mapY(double y) const { return halfHeight - (y - centreY) * scale; }
    // The paint-core sample of a pen point (pressure 1023 is full); false
    // when the point lands nowhere finite.
    bool sample(const Epos::Point& point, paintcore::StrokePointData& out) const;
};
