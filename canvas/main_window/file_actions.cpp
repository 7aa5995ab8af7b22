/*
 * Carries out the file commands as actions that can be recorded and played back. The document
 * actions pass themselves to the window controller, while their properties are written to and read
 * from a dictionary, each class adding its keys to those of its parent. Adding an image runs here
 * instead: the file is read flat, a layered one is merged in a temporary stack, and the picture
 * goes to the paste port or, without one, into a new layer. The port must be set beforehand for
 * the selection tools to receive the picture.
 */
#include "canvas/main_window/file_actions.h"

#include "actions/core/action_factory.h"
#include "actions/core/action_properties.h"
#include "canvas/controller/canvas_tools_port.h"
#include "canvas/document/sketch_document.h"
#include "canvas/main_window/flow_support.h"
#include "canvas/main_window/scratch_stack.h"
#include "canvas/main_window/sketch_window_controller.h"
#include "fileformats/manager/image_file_manager.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/actions/action_manager.h"
#include "services/actions/action_registry.h"
#include "services/shell/message_box.h"

#include <strings.h>

using paintcore::PaintManager;

namespace {

// Held but never deleted here, so the port must stay alive until another one or null is set.
ZnImagePastePort* s_pastePort = nullptr;

ZnSketchWindowController* controller() { return ZnSketchWindowController::instance(); }

bool fetchPath(const kyString::IString& stored, kyString::IString& path)
{
    if (stored.isEmpty())
        return false;
    path = stored;
    return true;
}

// The merged picture of a layered file's layers, of the flat picture's
// size, read into a stack of its own; null when no stack is free or the
// layers cannot be merged or copied whole.
ilImageRef mergedPicture(const kyString::IString& path, ilImage& flat)
{
    ZnScratchStack scratch;
    const int temporary = scratch.index();
    // Without a free stack nothing is opened, and the caller gets an empty reference, which it
    // reports as a failed merge.
    if (temporary < 0)
        return ilImageRef();
    PaintManager& paint = PaintManager::Instance();
    std::string format;
    bool saveAsRequired = false;
    kyImageFileInfo info;
    kyImageFileManager::get().openDocument(kyOS::Filename(path), temporary, format, saveAsRequired, &info, nullptr);
    ilImageRef result;
    paintcore::LayerStack* stack = paint.GetLayerStack(temporary);
    // The merge leaves one layer at the bottom; one the memory refuses
    // leaves the layers as they were, and no picture is made of them.
    if (!stack || stack->MergeLayers(false) != 0)
        return result;
    // Only a stack with exactly one layer gives a handle. With any other count the handle is 0, no
    // layer image is fetched and the result stays null.
    const int merged = stack && paint.GetLayerCount(temporary) == 1 ? paint.GetLayerHandle(1, temporary) : 0;
    int x = 0, y = 0;
    if (ilImage* layer = merged ? paint.GetLayerImageAndOffset(&x, &y, merged) : nullptr) {
        const int width = flat.getXsize(), height = flat.getYsize();
        // The pixels move into a new image, because the layer's own image belongs to the temporary
        // stack. Width and height come from the flat picture, the channel count from the layer.
        result = new ilMBMemoryImg(ilSize(width, height, 1, layer->getCsize()), ilUInt8, ilInterleaved);
        // Any status but 0 drops the new image, so a partly copied picture never reaches the
        // caller.
        if (result->copyRegion(0, 0, 0, width, height, 1, layer, 0, 0, 0, nullptr, 1) != 0)
            result = nullptr;
    }
    return result;
}

}  // namespace

void setImagePastePort(ZnImagePastePort* port) { s_pastePort = port; }

// Save as

bool ZnSaveFileAsAction::perform()
{
    // Without a window controller the answer is false and no flow runs; the other document actions
    // are guarded in the same way.
    ZnSketchWindowController* window = controller();
    return window && window->saveAs(this);
}

bool ZnSaveFileAsAction::getFileToSave(kyString::IString& path) const { return fetchPath(fileToSave, path); }

kyDictionary* ZnSaveFileAsAction::properties() const
{
    // Derived actions call this first and add to the dictionary it returns, so these three keys
    // are part of their records too.
    kyDictionary* d = newPropertyDictionary();
    writeText(*d, u"fileToSave", fileToSave);
    writeNumber(*d, u"okToFlatten", okToFlatten);
    writeNumber(*d, u"saveAsCopy", saveAsCopy);
    return d;
}

void ZnSaveFileAsAction::setProperties(const kyDictionary& d)
{
    // The keys must match those in properties() exactly, or an answer that was recorded is not
    // found again on playback.
    fileToSave = readText(d, u"fileToSave");
    readBool(d, u"okToFlatten", okToFlatten);
    readBool(d, u"saveAsCopy", saveAsCopy);
}

bool ZnSaveFileAction::perform()
{
    ZnSketchWindowController* window = controller();
    return window && window->save(this);
}

// New

bool ZnFileNewAction::perform()
{
    ZnSketchWindowController* window = controller();
    return window && window->newDocument(this);
}

kyDictionary* ZnFileNewAction::properties() const
{
    // The parent's keys come first, and the next, previous and open actions build on this
    // dictionary in turn. A key added here therefore appears in their records as well.
    kyDictionary* d = ZnSaveFileAsAction::properties();
    writeNumber(*d, u"saveAnswer", saveAnswer);
    writeNumber(*d, u"canvasWidth", canvasWidth);
    writeNumber(*d, u"canvasHeight", canvasHeight);
    writeNumber(*d, u"canvasResolution", canvasResolution);
    writeResolutionUnit(*d, u"canvasResolutionUnit", canvasResolutionUnit);
    return d;
}

void ZnFileNewAction::setProperties(const kyDictionary& d)
{
    ZnSaveFileAsAction::setProperties(d);
    readInt(d, u"saveAnswer", saveAnswer);
    readInt(d, u"canvasWidth", canvasWidth);
    readInt(d, u"canvasHeight", canvasHeight);
    readFloat(d, u"canvasResolution", canvasResolution);
    // The unit has its own pair of helpers and is not stored as a plain number, so the writing and
    // reading sides must change together.
    canvasResolutionUnit = readResolutionUnit(d, u"canvasResolutionUnit");
}

// Next and previous

bool ZnFileNextAction::perform()
{
    ZnSketchWindowController* window = controller();
    return window && window->openNextFile(this);
}

kyDictionary* ZnFileNextAction::properties() const
{
    kyDictionary* d = ZnFileNewAction::properties();
    writeNumber(*d, u"distance", distance);
    return d;
}

void ZnFileNextAction::setProperties(const kyDictionary& d)
{
    ZnFileNewAction::setProperties(d);
    readInt(d, u"distance", distance);
}

bool ZnFilePrevAction::perform()
{
    // The direction lies in the type of the action, not in the sign of the distance: the default
    // is 1 here as it is for the next file. The inherited properties are enough, as no field is
    // added.
    ZnSketchWindowController* window = controller();
    return window && window->openPreviousFile(this);
}

// Open

bool ZnOpenFileAction::perform()
{
    ZnSketchWindowController* window = controller();
    return window && window->open(this);
}

bool ZnOpenFileAction::getFileToOpen(kyString::IString& path) const { return fetchPath(fileToOpen, path); }

kyDictionary* ZnOpenFileAction::properties() const
{
    // An open record also holds the canvas and save answers of the new-document action, because
    // its flow may need them on playback.
    kyDictionary* d = ZnFileNewAction::properties();
    writeText(*d, u"fileToOpen", fileToOpen);
    writeNumber(*d, u"openAsReadOnly", openAsReadOnly);
    writeNumber(*d, u"openAsTemplate", openAsTemplate);
    writeNumber(*d, u"isMartenFile", isMartenFile);
    return d;
}

void ZnOpenFileAction::setProperties(const kyDictionary& d)
{
    ZnFileNewAction::setProperties(d);
    fileToOpen = readText(d, u"fileToOpen");
    readBool(d, u"openAsReadOnly", openAsReadOnly);
    readBool(d, u"openAsTemplate", openAsTemplate);
    readBool(d, u"isMartenFile", isMartenFile);
}

// Add Image

bool ZnAddImageAction::perform()
{
    PaintManager& paint = PaintManager::Instance();
    // Checked before the file is touched, so a hidden or locked layer refuses at once and without
    // a message.
    if (!paint.IsLayerVisible(-2, -2) || paint.IsLayerLocked(-2, -2))
        return false;
    // Why the file could not be added, told unless a recording plays.
    const auto refuse = [&](const kyString::IString& detail) {
        // The message box would hold up a playback, so there only the false answer remains. It is
        // returned from here so that each failure below can end with a single return.
        if (!kyActionManager::instance().isPlaying()) {
            kyString::IString text;
            text.format(main_window_flow::localized(u"Couldn't add the image file \"%S\".").c_str(), filePath.c_str());
            showMessageBox(text, detail, main_window_flow::kIconInformation, main_window_flow::kButtonsOK, kyAnswerOK,
                           kyString::IString());
        }
        return false;
    };
    std::string format;
    // Layered files are read flat first as well: this read supplies the format name tested below
    // and the size that mergedPicture needs.
    ilImageRef picture = kyImageFileManager::get().readFlatImage(kyOS::Filename(filePath), format, nullptr);
    if (!picture)
        return refuse(main_window_flow::failureDetail(kyImageFileManager::lastError(),
                                                      u"This is not a valid image file, its format is not "
                                                      u"supported, or you may not have read permission for it."));
    // The comparison ignores case, so "psd" and "PSD" take the same path; other formats keep the
    // flat picture.
    if (::strcasecmp(format.c_str(), "PSD") == 0 || ::strcasecmp(format.c_str(), "PSB") == 0 ||
        ::strcasecmp(format.c_str(), "QMP") == 0) {
        // The flat picture stays alive during the call, since the reference is replaced only once
        // the merged one has been returned.
        picture = mergedPicture(filePath, *picture);
        if (!picture)
            return refuse(main_window_flow::localized(u"Its layers could not be merged into one picture."));
    }
    const ZnCanvasToolsPort* tools = canvasToolsPort();
    // Without the tools port the lasso counts as inactive, so a paste port would be told to use
    // the rectangle selection.
    const bool inLasso = tools && tools->isLassoActive();
    // The port's answer becomes the action's answer; the new layer and the modified mark below
    // belong only to the case without a port.
    if (s_pastePort)
        return s_pastePort->paste(*picture, inLasso);
    // Without the selection tools (tests of the flows alone) the picture
    // becomes a layer of its own above the current one, as a committed
    // paste would.
    if (paint.AddLayer(picture.get(), nullptr, 0, 0, 1, -2, 0, 0, 0, -2, 1, 0, 0) == -1)
        return refuse(main_window_flow::localized(u"The picture could not be made a layer of its own."));
    // Reached only after the layer was added, so a refused picture does not mark the document as
    // modified. There may be no document, in which case the mark is skipped.
    if (ZnSketchDocument* document = ZnSketchDocumentHolder::document())
        document->setModified(true);
    return true;
}

kyDictionary* ZnAddImageAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    writeText(*d, u"filePath", filePath);
    return d;
}

void ZnAddImageAction::setProperties(const kyDictionary& d) { filePath = readText(d, u"filePath"); }

void registerFileActions()
{
    // Each name equals the typeName() of the class its factory creates. Change the two together,
    // or an action recorded under one name cannot be created again under the other.
    kyActionRegistry& registry = kyActionRegistry::instance();
    registry.registerAction("AddImage", createAction<ZnAddImageAction>);
    registry.registerAction("FileNew", createAction<ZnFileNewAction>);
    registry.registerAction("FileNext", createAction<ZnFileNextAction>);
    registry.registerAction("FilePrev", createAction<ZnFilePrevAction>);
    registry.registerAction("OpenFile", createAction<ZnOpenFileAction>);
    registry.registerAction("SaveFile", createAction<ZnSaveFileAction>);
    registry.registerAction("SaveFileAs", createAction<ZnSaveFileAsAction>);
}
