#pragma once
// The recordable changes of one layer's look that the layers editor makes:
// its opacity, its name with the name and thumbnail flags and its icon, and
// the text of a text layer. Each checks its values, then opens its undo
// group through the layer commands' operations.
#include "actions/undo/layer_commands.h"
#include "services/actions/action.h"

class ZnLayerTransparencyAction : public kyAction {
public:
    ZnLayerTransparencyAction() = default;
    ZnLayerTransparencyAction(float transparency, float oldTransparency, int layerIndex);

    // Refused (false) outside 0..1, so an action without properties refuses.
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "LayerTransparency"; }

    float transparency = -1.0f;
    float oldTransparency = -1.0f;
    int layerIndex = 0;
};

class ZnRenameLayerAction : public kyAction {
public:
    ZnRenameLayerAction() = default;
    // The image is held (one reference) for the action's life.
    ZnRenameLayerAction(bool textVisible, bool thumbnailVisible, const kyString::IString& layerText,
                        ilImage* layerImage, int layerIndex);

    // Refused without an image or a layer at the index.
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "RenameLayer"; }

    bool textVisible = false;
    bool thumbnailVisible = false;
    kyString::IString layerText;
    ilImageRef layerImage;
    int layerIndex = -1;
};

class ZnEditTextLayerAction : public kyAction {
public:
    ZnEditTextLayerAction() = default;
    // Both text objects are retained for the action's life; null allowed.
    ZnEditTextLayerAction(paintcore::LayerTextObj* oldText, paintcore::LayerTextObj* newText);
    ~ZnEditTextLayerAction() override;

    bool perform() override;
    // Each text as RTF under "oldText" and "newText"; read back into new
    // text objects.
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "EditTextLayer"; }

    paintcore::LayerTextObj* oldText() const { return m_oldText; }
    paintcore::LayerTextObj* newText() const { return m_newText; }

private:
    paintcore::LayerTextObj* m_oldText = nullptr;
    paintcore::LayerTextObj* m_newText = nullptr;
};

// "LayerTransparency", "RenameLayer" and "EditTextLayer" in the action
// registry. Safe to call more than once.
void registerLayerActions();
