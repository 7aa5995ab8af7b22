#pragma once

// Describes an image, a box or a point in words, for diagnostics.

#include "paintcore/memory/image/il_tile.h"

#include <ostream>

class ilImage;

// Names of the codes; an empty text for a data type or order outside the
// tables, "unspecified" for colour models and spaces outside them.
const char* ilDataTypeName(int type);
const char* ilOrderName(int order);
const char* ilColorModelName(int model);
const char* ilCoordSpaceName(int space);

void ilImageDescribe(ilImage* image, const char* title, std::ostream& out);
void ilTileDescribe(const ilTile& box, const char* title, std::ostream& out);
void ilPointDescribe(int x, int y, const char* title, std::ostream& out);
