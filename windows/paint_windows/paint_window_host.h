#pragma once
// The paint core's host for the program's paint-core windows. The view of a
// window's stack is made from the window's ViewerParms: its image is the
// parameters' view image, and an update of the view draws the stack into
// the window while it paints, or else asks the window to repaint.

// Installs the host unless another one is installed already; paint-core
// windows call it before they make their stacks.
void ensurePaintWindowHost();
