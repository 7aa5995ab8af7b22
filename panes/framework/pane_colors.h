#pragma once
// The shared colour objects of the panes: one process-wide object per
// value, made on first use and kept for the life of the process.

namespace kyUI {
class Color;
}

kyUI::Color* sharedPaneColor(int red, int green, int blue, int alpha);
