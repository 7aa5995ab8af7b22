#pragma once
// The canvas's cursor slots: the tools ask for a slot by id (the view
// controller's setCursor), and each slot names a cursor of the program's
// resources, drawn at build time by make_tool_cursors.py.

// Ids 0 to 16; any other id leaves the shown cursor as it is.
constexpr int kToolCursorSlots = 17;
// Over pads, the Rondel and selection handles: the system's arrow.
constexpr int kArrowCursorSlot = 9;

// The resource name of the slot's cursor, or null for the arrow slot and for
// ids outside the slots. Slot 0 paints: the brush outline, or the empty
// cursor when "Show Brush Cursor" is 0, or 2 while ink draws its own
// feedback.
const char16_t* toolCursorResource(int id, int showBrushCursor, bool inkInput);
