#pragma once

// The eight coordinate spaces (orientations) of il images and the mapping of
// boxes, points and vectors between them. Space 0 behaves as space 4.

#include "paintcore/memory/image/il_tile.h"

struct ilSpaceRelation {
    bool transpose = false;
    bool mirrorX = false;
    bool mirrorY = false;
};

bool spaceOriginAtBottom(int space);
bool spaceOriginAtLeft(int space);
bool spaceYFastest(int space);

int transformSpace(int space, bool flipX, bool flipY, bool transpose);
ilSpaceRelation spaceRelation(int from, int to);
int isMirroring(int a, int b);

// Converts a box given in space `from` into space `to` for an image whose
// extent in `to` is width x height.
ilTile mapBox(const ilTile& box, int from, int to, int width, int height);
void mapRect(float& x, float& y, float& w, float& h, int from, int to, int width, int height);
void mapPoint(float& x, float& y, int from, int to, int width, int height);
void mapPoint(int& x, int& y, int from, int to, int width, int height);
void mapVector(float& dx, float& dy, int from, int to);
