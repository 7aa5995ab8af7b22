#pragma once
// The three recordable layer-list actions: a layer operation with its
// position and text, a change of the current layer, and a reorder. Each is
// performed by the layer pane while the pane interface is on, else by the
// palette's layers editor when the palette interface is forced; without
// either it refuses, so a replay counts it as failed.
#include "foundation/strings/istring.h"
#include "services/actions/action.h"

class ZnLayersEditorOperationAction : public kyAction {
public:
    ZnLayersEditorOperationAction() = default;
    ZnLayersEditorOperationAction(int operation, int layerIndex, const kyString::IString& text);

    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "LayersEditorOperation"; }

    int operation = -1;
    int layerIndex = -1;
    kyString::IString text;  // RTF of a new text layer
};

class ZnChangeLayerAction : public kyAction {
public:
    ZnChangeLayerAction() = default;
    ZnChangeLayerAction(bool makeCurrent, int layerIndex, int oldLayerIndex);

    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "ChangeLayer"; }

    bool makeCurrent = true;
    int layerIndex = -1;
    int oldLayerIndex = -1;  // also when a replayed dictionary lacks it
};

class ZnReorderLayersAction : public kyAction {
public:
    ZnReorderLayersAction() = default;
    ZnReorderLayersAction(int sourceLayerIndex, int destinationLayerIndex);

    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "ReorderLayers"; }

    int sourceLayerIndex = -1;
    int destinationLayerIndex = -1;
};

// "LayersEditorOperation", "ChangeLayer" and "ReorderLayers" in the action
// registry, one factory each however often it is called.
void registerLayersEditorActions();
