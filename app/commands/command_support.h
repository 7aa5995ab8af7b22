#pragma once
// What the commands of every domain share: the installed targets,
// committing what the current tool still holds, submitting an action, and
// the document's current layer and the current selection tool.
#include "app/commands/command_targets.h"

namespace command_support {

ZnCommandTargets& targets();

// Commit: the current tool finishes a pending transform, crop or polyline.
void commit();

// The action maker makes the request's action and the action manager runs
// it; nothing happens without a maker or when it makes no action.
void submit(const ZnActionRequest& request);
void submit(ZnActionKind kind);

// Flip or mirror, of the canvas or of the current layer, after a commit.
void submitFlip(bool vertical, bool layerOnly);

// The current layer's state; the default state without a document.
ZnLayerState currentLayer();

// The selection tool that is current, or kToolNone.
int currentSelectionTool();

}  // namespace command_support
