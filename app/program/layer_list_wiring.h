#pragma once
// The layer list in the program: the layer pane's controller, which owns the
// layers editor model and stands as the pane the recorded layer actions
// reach (and as the undo commands' layer user interface). This wiring makes
// it over the frame and runs the Add Layer and Merge With Below
// accelerators (Ctrl+L, Ctrl+E) and the marking menus' layer commands
// through its model.
#include "platform/w32/core/types.h"

class ZnLayerPaneController;

class ZnLayerListWiring {
public:
    static constexpr int kAddLayerCommand = 33135;
    static constexpr int kMergeDownCommand = 33136;

    // Needs the canvas (the owner of the controller's marking menus); the
    // model's dialogs open over the frame.
    explicit ZnLayerListWiring(w32::HWND frame);
    ~ZnLayerListWiring();
    ZnLayerListWiring(const ZnLayerListWiring&) = delete;
    ZnLayerListWiring& operator=(const ZnLayerListWiring&) = delete;

    // True when the command was one of the two layer accelerators.
    bool handleCommand(int id);
    // A layer command of the marking menus (590-603, 613-616, 621).
    void performMarkingMenuCommand(int command);
    // Whether the layer pane allows the Rondel's Delete Layer (592), Merge
    // With Below (593), Merge All (594) or Edit Text Layer (603) now; other
    // commands are not asked here.
    bool markingCommandEnabled(int command);
    // The layer below (-1) or above (+1) the current one becomes current,
    // staying inside the stack.
    void selectNeighbourLayer(int step);
    // Every row drawn afresh for the document now current (after a new
    // document or an opened file).
    void followNewDocument();
    // After an edit of the layers: the rows that changed are drawn again.
    void followLayerEdits();

private:
    ZnLayerPaneController& followCurrentDocument();
};
