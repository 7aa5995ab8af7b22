#pragma once
// The marker that shows the pivot while a layer or a selection is turned:
// a white dot with a black centre inside a white and a black ring, 16
// pixels square, drawn by the program.
class ilImage;

// A new picture; the caller takes it over.
ilImage* makePivotMarkerImage();
