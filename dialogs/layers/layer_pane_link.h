#pragma once
// What the layers editor reaches of the layer pane, which owns the editor
// model that runs in the program: its copy of the operation dispatcher, its
// reorder, where its rows are and whether it shows. The layer pane's
// controller installs itself while it lives; without a pane none is
// installed, and the layer actions then refuse.
#include "foundation/strings/istring.h"

class ZnLayersEditorController;

class ZnLayerPaneLink {
public:
    virtual ~ZnLayerPaneLink() = default;

    // The pane's editor model, the one the marking menus and hotkeys use.
    virtual ZnLayersEditorController& controller() = 0;
    // The pane's dispatcher: the operations of the layers editor and its own.
    virtual int performLayerOperation(int operation, int position, const kyString::IString& text) = 0;
    // The move a recorded reorder performs.
    virtual void moveLayer(int source, int destination) = 0;
    virtual void refreshLayers() = 0;
    virtual bool isPaneVisible() = 0;
    // Screen position of the row of a layer position.
    virtual void rowScreenPosition(int position, int& x, int& y) = 0;
    // After a preference reset: shows or hides the pane as its stored
    // visibility says, at its stored place.
    virtual void resetPlacement() {}

    // The installed pane, or null; not owned.
    static ZnLayerPaneLink* instance();
    static void install(ZnLayerPaneLink* link);
};
