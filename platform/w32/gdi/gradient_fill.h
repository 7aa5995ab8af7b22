#pragma once
// Smooth shading between vertex colours: triangles shaded from their three
// corners, and rectangles shaded from their left to right (horizontal) or top
// to bottom (vertical) edge. The alpha byte of each pixel drawn takes the
// shaded alpha of the vertices.

#include "platform/w32/gdi/gdi_types.h"

namespace w32 {

using ULONG = std::uint32_t;
using COLOR16 = std::uint16_t;

// A channel is an 8-bit value in the high byte of its 16 bits.
struct TRIVERTEX {
    LONG x;
    LONG y;
    COLOR16 Red;
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
};

struct GRADIENT_TRIANGLE {
    ULONG Vertex1;
    ULONG Vertex2;
    ULONG Vertex3;
};

struct GRADIENT_RECT {
    ULONG UpperLeft;
    ULONG LowerRight;
};

constexpr ULONG GRADIENT_FILL_RECT_H = 0;
constexpr ULONG GRADIENT_FILL_RECT_V = 1;
constexpr ULONG GRADIENT_FILL_TRIANGLE = 2;

// The mesh holds GRADIENT_TRIANGLE or GRADIENT_RECT records by mode, each
// naming vertices by index; a bad index or mode fails and draws nothing.
// Triangles cover the pixels whose centres lie inside; rectangles run from
// their upper-left vertex to, without, their lower-right one.
BOOL GradientFill(HDC hdc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount, ULONG mode);

}  // namespace w32
