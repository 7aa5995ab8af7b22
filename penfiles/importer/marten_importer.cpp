/*
 * Loads a pen document and replays its strokes through the process-wide PaintManager, so the
 * picture ends up in the layers of a stack. loadDocument is the shared core: it keeps the two
 * stroke values, loads the file, lets renderLayer paint it and then answers the canvas size.
 * importPenFile runs it on the caller's stack, while readFlatImage runs it on a temporary stack
 * that it merges and copies into an image. The info and size queries parse the file as well but
 * paint nothing.
 */
#include "penfiles/importer/marten_importer.h"

#include "fileformats/document/image_file_info.h"
#include "fileformats/manager/file_type.h"
#include "fileformats/manager/image_file_manager.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_pixel.h"
#include "penfiles/epos_log.h"
#include "penfiles/importer/pen_canvas_mapping.h"
#include "penfiles/importer/pen_document_load.h"

#include <iostream>
#include <string>
#include <vector>

using paintcore::LayerStack;
using paintcore::PaintManager;
using paintcore::StrokePointData;

namespace {

// The two selectors share a value but go to different parameters: this one is a stack for
// GetCanvasSize, the next a layer position for AddLayer.
constexpr int kCurrentStack = -2;
constexpr int kNextToCurrentLayer = -2;

// An empty layer next to the current one of the stack, which becomes current.
void addEmptyLayer(int stack, bool recordUndo)
{
    PaintManager::Instance().AddLayer(nullptr, nullptr, 0, 1, recordUndo, stack, 0, 0, 0, kNextToCurrentLayer, 1, 0, 1);
}

void currentCanvasSize(int& width, int& height)
{
    int x = 0, y = 0;
    width = height = 0;
    PaintManager::Instance().GetCanvasSize(&x, &y, &width, &height, kCurrentStack);
}

// Parses the whole file only for the yes or no; the document is freed on return. A null document,
// which a format other than WPI or WAC gives, counts as unreadable.
bool isReadable(const kyOS::Filename& path)
{
    std::unique_ptr<Epos::Document> document = Epos::loadPenDocument(path, imageFileType(path));
    return document && document->loaded.get();
}

// The strokes are already in the stack when this returns. The image has the canvas size and four
// 8-bit channels, but no picture is copied into it: callers learn from it whether the import
// worked, and how large the canvas is.
ilImageRef importPenFile(const kyOS::Filename& path, int stack, const std::string& formatName, float squish,
                         float angle)
{
    kyDocumentSize size;
    kyMartenImporter importer;
    // A file from which nothing could be read is a failed import, not an
    // empty drawing.
    if (!importer.loadDocument(size, path, stack, formatName, squish, angle) || size.width <= 0 || size.height <= 0)
        return ilImageRef();
    return ilImageRef(new ilMBMemoryImg(ilSize(size.width, size.height, 1, 4), ilUInt8, ilInterleaved));
}

}  // namespace

kyMartenImporter::kyMartenImporter()
{
    m_readExtensions.push_back(u".wac");
    m_readExtensions.push_back(u".wpi");
}

bool kyMartenImporter::readDocumentInfo(const kyOS::Filename& path, kyImageFileInfo* info)
{
    std::string failure;
    std::unique_ptr<Epos::Document> document = Epos::loadPenDocument(path, imageFileType(path), &failure);
    const bool read = document && document->loaded.get();
    // A format name the loader does not know gives null and no reason, so nothing is reported for
    // it.
    if (!read && !failure.empty())
        reportRefusal(failure);
    if (info) {
        info->setSize(100, 100);
        info->layerCount = read ? countLayers(*document) : 0;
    }
    return read;
}

// Answers no image for any input and leaves loaded and size as passed; painting into a stack goes
// through loadDocument.
ilImageRef kyMartenImporter::readDocument(const kyOS::Filename&, int, bool&, kyDocumentSize&, kyImageFileInfo*,
                                          kyUtil::TaskStatus*)
{
    return ilImageRef();
}

bool kyMartenImporter::writeDocument(ilImage*, const kyOS::Filename&, int, kyImageFileInfo*, int, kyUtil::TaskStatus*)
{
    return false;
}

// On failure width and height keep the caller's values.
bool kyMartenImporter::readSize(const kyOS::Filename& path, int& width, int& height)
{
    if (!isReadable(path))
        return false;
    currentCanvasSize(width, height);
    return true;
}

ilImageRef kyMartenImporter::readFlatImage(const kyOS::Filename& path, std::string& formatName, kyImageFileInfo*)
{
    PaintManager& paint = PaintManager::Instance();
    const int notedIndex = paint.GetCurrentStackIndex();
    LayerStack* noted = paint.GetLayerStack(notedIndex);
    // The call answers the previous setting. Putting that back, and not a plain false, keeps undo
    // suspended for a caller that had suspended it.
    const bool undoWasSuspended = paint.SetUndoSuspended(true);

    const int temporary = paint.CreateLayerStack(noted ? noted->GetViewerParms() : nullptr);
    // No stack was made or switched to yet, so undo is all there is to put back.
    if (temporary == -1) {
        paint.SetUndoSuspended(undoWasSuspended);
        return ilImageRef();
    }
    // Puts the noted stack back, drops the temporary one and restores undo.
    auto restore = [&] {
        // Switching comes before deleting, so that the temporary stack is no longer current when
        // it goes.
        paint.SetCurrentLayerStack(notedIndex);
        paint.DeleteLayerStack(temporary);
        paint.SetUndoSuspended(undoWasSuspended);
    };

    paint.SetCurrentLayerStack(temporary);
    // renderLayer adds layers only from the second pen layer on, so a new stack needs this one for
    // the first.
    addEmptyLayer(temporary, false);
    kyDocumentSize size;
    // The answer is not checked: an unreadable file leaves the single empty layer, and the result
    // is then a blank image of the canvas size.
    loadDocument(size, path, temporary, formatName, 1.0f, 0.0f);
    if (size.width == 0 || size.height == 0) {
        restore();
        return ilImageRef();
    }

    // A merge or copy that fails would hand on part of the picture as the
    // whole of it: the import fails instead, with the reason.
    LayerStack* stack = paint.GetLayerStack(temporary);
    int status = stack->MergeLayers(false);
    ilImageRef result;
    if (status == 0) {
        result = new ilMBMemoryImg(ilSize(size.width, size.height, 1, 4), ilUInt8, ilInterleaved);
        result->setFillValue(ilPixel(ilUInt8, 4));
        // Without a current layer or a colour image there is nothing to copy and status stays 0,
        // so this is not treated as a failure.
        paintcore::Layer* layer = stack->GetCurrentLayer();
        if (ilImage* merged = layer ? layer->GetColorImage() : nullptr)
            status = result->copyRegion(0, 0, 0, size.width, size.height, 1, merged, 0, 0, 0, nullptr, 1);
    }
    // Catches a failed merge and a failed copy alike; after a failed copy the partly filled image
    // is dropped here.
    if (status != 0) {
        reportRefusal(status == ilNoMemory ? "not enough memory to flatten its layers"
                                           : "its layers could not be flattened");
        result = nullptr;
    }
    // The layer and its colour image belong to the temporary stack, so this must come after their
    // last use.
    restore();
    return result;
}

bool kyMartenImporter::loadDocument(kyDocumentSize& result, const kyOS::Filename& path, int stack,
                                    const std::string& formatName, float value1, float value2)
{
    // Stored before painting because renderLayer takes both values from the members, not as
    // arguments.
    strokeParam1 = value1;
    strokeParam2 = value2;
    std::string failure;
    std::unique_ptr<Epos::Document> document = Epos::loadPenDocument(path, formatName, &failure);
    const bool read = document && document->loaded.get();
    if (read)
        renderLayer(stack, *document);
    else if (!failure.empty())
        reportRefusal(failure);
    currentCanvasSize(result.width, result.height);
    result.depth = 1;
    result.channels = 4;
    return read;
}

void kyMartenImporter::renderLayer(int stack, Epos::Document& document)
{
    if (!document.loaded.get())
        return;
    PaintManager& paint = PaintManager::Instance();
    int width = 0, height = 0;
    currentCanvasSize(width, height);
    // One mapping serves the whole document, so that its layers keep their positions relative to
    // each other.
    const PenCanvasMapping mapping(document.boundsMin.get(), document.boundsMax.get(), width, height);
    std::cout << "there are " << document.size() << " layers in this document" << std::endl;

    int painted = 0;
    Epos::RegionIterator<Epos::Layer> layers(document);
    for (Epos::Layer* layer = layers.current(); layer; layers.next(), layer = layers.current()) {
        // Tested before painting, so the warning needs a layer too many: 256 pen layers paint
        // silently, the 257th stops the loop.
        if (painted == kMaxPenLayers) {
            const std::string message = "only the first " + std::to_string(kMaxPenLayers) + " of " +
                                        std::to_string(document.size()) + " pen layers are painted";
            Epos::Log("kyMartenImporter", "renderLayer", message.c_str(), Epos::WARNING);
            break;
        }
        // The first pen layer uses the stack's current layer. An empty pen layer counts too and
        // gets a paint layer of its own.
        if (painted > 0)
            addEmptyLayer(stack, true);
        ++painted;
        Epos::RegionIterator<Epos::Stroke> strokes(*layer);
        for (Epos::Stroke* stroke = strokes.current(); stroke; strokes.next(), stroke = strokes.current()) {
            std::vector<StrokePointData> samples;
            samples.reserve(stroke->size());
            Epos::RegionIterator<Epos::Point> points(*stroke);
            StrokePointData sample;
            for (Epos::Point* point = points.current(); point; points.next(), point = points.current())
                if (mapping.sample(*point, sample))
                    samples.push_back(sample);
            paint.StrokeFromPointData(samples.data(), int(samples.size()), strokeParam1, strokeParam2);
        }
    }
}

// The document's own count, without the painting cap: 300 pen layers answer 300.
int kyMartenImporter::countLayers(const Epos::Document& document)
{
    return document.loaded.get() ? int(document.size()) : 0;
}

void registerPenFileImporter()
{
    // The hook serves imports that paint into a stack; the registered reader serves queries such
    // as readDocumentInfo.
    kyImageFileManager::setPenFileImport(importPenFile);
    kyImageFileManager::get().registerIO(new kyMartenImporter, false);
}
