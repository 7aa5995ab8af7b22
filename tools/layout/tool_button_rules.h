#pragma once
// What the tool palette and the tool pane share about their buttons beyond
// the table: which button shows an active tool, and how the "Free" button
// follows a button that is switched on or off.

// The button that shows the tool (by tool id): 12 "Free" for the brush and
// the flood fills, -1 for a tool without a button. The warp tool and the
// text layer's command have none here; the pane adds its own.
int toolButtonForTool(int toolId);

// After a button was switched on or off: 1 when "Free" is to show pressed,
// 0 released, -1 left as it is. Exclusive tools and stroke shapes other
// than "Free" release it; guides keep it; a tool or guide switched off
// brings it back, a stroke shape switched off leaves it.
int freeButtonAfter(int buttonId, bool on);
