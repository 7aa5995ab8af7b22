#pragma once
// What the on-canvas pads take from the tools: the tools' pen-event
// compressor behind the pads' compressor seam, and whether the brush tool
// is active (for the pads' hotkey mode). Installed once by the program (and
// by tests), before the first pad is made.
void installPadViewServices();
