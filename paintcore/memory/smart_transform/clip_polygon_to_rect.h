#pragma once

// Clips a closed polygon against an axis-aligned rectangle, one stage per
// side of the rectangle (Sutherland and Hodgman). The result keeps the
// polygon's order and is empty when the polygon lies outside.

#include "paintcore/memory/smart/smart_image_transform.h"

#include <vector>

std::vector<ilPointF> ClipPolygonToRect(const std::vector<ilPointF>& polygon, float x, float y, float w, float h);
