#pragma once
// ilSmartImage::renderTriangles answers nothing; this render of the same
// triangles into `target` answers its status: 17 when the target is
// missing, the first failure of copying the source in, drawing or copying
// the picture out (ilNoMemory when pages cannot be had), otherwise 0. After
// a failure the target may hold some of the picture.
#include "paintcore/memory/resample/shader_triangle.h"

class ilSmartImage;

int renderTrianglesChecked(ilSmartImage& image, const paintcore::ShaderTriangleList& triangles, ilSmartImage* target);
