#pragma once
// The layer user interface (the layers editor or the layer pane, whichever
// is in use) as the undo commands reach it: a counted block of its refresh
// while an operation changes many layers, its full refresh, and the row of
// the current layer. The counting is done here: the port hears only the
// first block and the last release.
class ZnLayerUIPort {
public:
    virtual ~ZnLayerUIPort() = default;
    // True at the first block, false (followed by refresh) when the last goes.
    virtual void setUpdatesBlocked(bool blocked) = 0;
    virtual void refresh() = 0;
    virtual void selectLayerRow(int position) = 0;
};

// Not owned; null removes it (the counts stay).
void setLayerUI(ZnLayerUIPort* port);

// Counted: the layer user interface stays blocked until as many releases
// as blocks have come; a release without a block is ignored.
void blockLayerUI();
void unblockLayerUI();
int layerUIBlockCount();
// The refresh that ends every layer-attribute change: the layer user
// interface refreshes and the document counts one change.
void refreshLayerUIAndMarkModified();
void selectLayerRowInUI(int position);
