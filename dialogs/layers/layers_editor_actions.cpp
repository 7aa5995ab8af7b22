/*
 * Wraps three layer operations as actions that can be created by name, filled from a property
 * dictionary and then performed. Each action holds its arguments as fields; properties writes them
 * out and setProperties reads them back under the same keys, so a key must be changed in both.
 * Operations and reorders go to whichever layer list the interface uses, through one shared
 * helper. Changing the current layer bypasses that helper and calls performChangeLayer directly.
 */
#include "dialogs/layers/layers_editor_actions.h"

#include "actions/core/action_factory.h"
#include "actions/core/action_properties.h"
#include "actions/undo/layer_commands.h"
#include "dialogs/layers/layer_pane_link.h"
#include "dialogs/layers/layers_editor_controller.h"
#include "services/actions/action_registry.h"
#include "windows/modeless/editor_controllers.h"

namespace {

// Runs the work on the layer list of the interface in use: the layer pane's
// while the pane interface is on, else the palette's layers editor when the
// palette interface is forced. False when that list does not exist or
// neither interface is on: then nothing was done.
template <class OnPane, class OnPalette>
bool onLayerList(OnPane onPane, OnPalette onPalette)
{
    // The pane interface is asked first and settles the matter: if it is on but no pane is
    // installed, the result is false and the palette is not tried, even when it is forced.
    if (isPaneUIEnabled()) {
        ZnLayerPaneLink* pane = ZnLayerPaneLink::instance();
        if (pane)
            onPane(*pane);
        return pane != nullptr;
    }
    if (isPaletteUIForced()) {
        ZnLayersEditorController* palette = ZnLayersEditorController::instance();
        if (palette)
            onPalette(*palette);
        return palette != nullptr;
    }
    return false;
}

}  // namespace

ZnLayersEditorOperationAction::ZnLayersEditorOperationAction(int operation, int layerIndex,
                                                             const kyString::IString& text)
    : operation(operation), layerIndex(layerIndex), text(text)
{}

bool ZnLayersEditorOperationAction::perform()
{
    // An operation of -1, the mark for none, refuses before a list is looked up.
    if (operation == -1)
        return false;
    // True means that the list existed and was called. The number performLayerOperation returns is
    // not passed on.
    return onLayerList(
        [&](ZnLayerPaneLink& pane) { pane.performLayerOperation(operation, layerIndex, text); },
        [&](ZnLayersEditorController& palette) { palette.performOperation(operation, layerIndex, text); });
}

kyDictionary* ZnLayersEditorOperationAction::properties() const
{
    kyDictionary* properties = newPropertyDictionary();
    writeNumber(*properties, u"operation", operation);
    writeNumber(*properties, u"layerIndex", layerIndex);
    // The key differs from the field's name; setProperties reads the same key.
    writeText(*properties, u"textRtf", text);
    return properties;
}

void ZnLayersEditorOperationAction::setProperties(const kyDictionary& properties)
{
    // The base class takes its share of the dictionary first, as in the other two actions.
    kyAction::setProperties(properties);
    readInt(properties, u"operation", operation);
    readInt(properties, u"layerIndex", layerIndex);
    text = readText(properties, u"textRtf");
}

ZnChangeLayerAction::ZnChangeLayerAction(bool makeCurrent, int layerIndex, int oldLayerIndex)
    : makeCurrent(makeCurrent), layerIndex(layerIndex), oldLayerIndex(oldLayerIndex)
{}

// Fails only for a layer index of -1. With makeCurrent false it does nothing and still reports
// success.
bool ZnChangeLayerAction::perform()
{
    if (layerIndex == -1)
        return false;
    // The old layer comes first in this call, the reverse of the constructor's order.
    if (makeCurrent)
        performChangeLayer(oldLayerIndex, layerIndex, nullptr);
    return true;
}

kyDictionary* ZnChangeLayerAction::properties() const
{
    kyDictionary* properties = newPropertyDictionary();
    // Written as a number, though it is read back with readBool.
    writeNumber(*properties, u"makeCurrent", makeCurrent);
    writeNumber(*properties, u"layerIndex", layerIndex);
    writeNumber(*properties, u"oldLayerIndex", oldLayerIndex);
    return properties;
}

void ZnChangeLayerAction::setProperties(const kyDictionary& properties)
{
    kyAction::setProperties(properties);
    readBool(properties, u"makeCurrent", makeCurrent);
    readInt(properties, u"layerIndex", layerIndex);
    readInt(properties, u"oldLayerIndex", oldLayerIndex);
}

ZnReorderLayersAction::ZnReorderLayersAction(int sourceLayerIndex, int destinationLayerIndex)
    : sourceLayerIndex(sourceLayerIndex), destinationLayerIndex(destinationLayerIndex)
{}

bool ZnReorderLayersAction::perform()
{
    // Only the source is compared with -1; the destination is handed to the list as it is.
    if (sourceLayerIndex == -1)
        return false;
    return onLayerList(
        [&](ZnLayerPaneLink& pane) { pane.moveLayer(sourceLayerIndex, destinationLayerIndex); },
        [&](ZnLayersEditorController& palette) { palette.reorderLayers(sourceLayerIndex, destinationLayerIndex); });
}

kyDictionary* ZnReorderLayersAction::properties() const
{
    kyDictionary* properties = newPropertyDictionary();
    writeNumber(*properties, u"sourceLayerIndex", sourceLayerIndex);
    writeNumber(*properties, u"destinationLayerIndex", destinationLayerIndex);
    return properties;
}

void ZnReorderLayersAction::setProperties(const kyDictionary& properties)
{
    kyAction::setProperties(properties);
    readInt(properties, u"sourceLayerIndex", sourceLayerIndex);
    readInt(properties, u"destinationLayerIndex", destinationLayerIndex);
}

// Has to run before actions are looked up by these names. Each name is tied to a function that
// creates the action, whose fields are then filled by setProperties.
void registerLayersEditorActions()
{
    kyActionRegistry& registry = kyActionRegistry::instance();
    registry.registerAction("ChangeLayer", createAction<ZnChangeLayerAction>);
    registry.registerAction("LayersEditorOperation", createAction<ZnLayersEditorOperationAction>);
    registry.registerAction("ReorderLayers", createAction<ZnReorderLayersAction>);
}
