#pragma once
// Where the Rondel's buttons sit: the four built-in layouts (full or nub,
// right- or left-handed) as text of entries "Hotspot[name]=(x,y)",
// "Hotspot[name]=(x,y,radius)" and "Offset[name]=(x,y)" separated by ";",
// and the lookups that find one entry each. Nothing parses a layout as a
// whole: each lookup searches for its key, so the first entry of a name
// wins, the order does not matter and names match without regard to case.
#include <string>

enum class ZnRondelLayout { FullRight, FullLeft, NubRight, NubLeft };

// The built-in layout text, upper-cased.
const std::string& rondelLayoutText(ZnRondelLayout layout);
// The text with every letter upper-cased, as the lookups expect it.
std::string upperCasedLayout(const std::string& layout);

// "(x,y)" gives the radius 25; fewer than two numbers, or no entry: false
// and the outputs untouched.
bool parseRondelHotspot(const std::string& layout, const std::string& name, int* x, int* y, int* radius);
// The same with every number doubled (double resolution).
bool parseRondelHotspotDoubled(const std::string& layout, const std::string& name, int* x, int* y, int* radius);
// Both outputs 0 unless exactly two numbers are read.
bool parseRondelOffset(const std::string& layout, const std::string& name, int* x, int* y);
