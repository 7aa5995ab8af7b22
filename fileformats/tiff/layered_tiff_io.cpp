/*
 * Connects the image file interface to the layered TIFF reader and writer. On loading, the reader
 * first fills a document record and the layer stack binding then imports it into the given stack;
 * on saving, the binding exports the stack into such a record before the writer sees it. Paths are
 * turned into UTF-8 on the way, and the composite, proxy and size queries go straight to the
 * reader without touching a stack.
 */
#include "fileformats/tiff/layered_tiff_io.h"

#include "fileformats/document/image_file_info.h"
#include "fileformats/document/layer_stack_binding.h"
#include "fileformats/tiff/layered_tiff_reader.h"
#include "fileformats/tiff/layered_tiff_writer.h"
#include "fileformats/tiff/tiff_tags.h"
#include "foundation/threads/task_status.h"

namespace {

std::string utf8(const kyOS::Filename& path) { return path.path().asUTF8(); }

}  // namespace

kyLayeredTiffIO::kyLayeredTiffIO()
{
    installTiffSetup();
    addFormat(u"TIFF Files (*.tif,*.tiff)|*.tif;*.tiff|", {u".tif", u".tiff"}, true);
}

kyLayeredTiffIO* kyLayeredTiffIO::shared()
{
    // The accessor keeps its own reference for the whole run.
    static const kyImageFileIORef instance(new kyLayeredTiffIO);
    return static_cast<kyLayeredTiffIO*>(instance.get());
}

bool kyLayeredTiffIO::readDocumentInfo(const kyOS::Filename& path, kyImageFileInfo* info)
{
    return readLayeredTiffInfo(utf8(path), info);
}

ilImageRef kyLayeredTiffIO::readDocument(const kyOS::Filename& path, int stack, bool& loaded, kyDocumentSize& size,
                                         kyImageFileInfo* info, kyUtil::TaskStatus* task)
{
    // A negative stack number means there is no stack to fill. The binding then stays null and the
    // reader is asked for a single image.
    kyLayerStackBinding* binding = stack >= 0 ? layerStackBinding() : nullptr;
    LayeredTiffResult result = readLayeredTiff(utf8(path), binding != nullptr, info, task);
    // The reader reports Layered just when layers were wanted, so binding is not null here. A
    // refused import is turned into a failed result and takes the cleanup below.
    if (result.kind == LayeredTiffResult::Layered && !binding->importDocument(stack, result.document))
        result = LayeredTiffResult();
    if (result.kind == LayeredTiffResult::Failed) {
        // The stack is left with one empty layer.
        if (binding) {
            binding->clearStack(stack);
            binding->addLayer(stack, nullptr);
        }
        loaded = false;
        return ilImageRef();
    }
    // For a Single result loaded is false although an image is returned: the pixels are in the
    // image and nothing was put into the stack.
    loaded = result.kind == LayeredTiffResult::Layered;
    size = kyDocumentSize{result.image->getXsize(), result.image->getYsize(), 1, 4};
    return result.image;
}

bool kyLayeredTiffIO::writeDocument(ilImage* composite, const kyOS::Filename& path, int stack, kyImageFileInfo* info,
                                    int, kyUtil::TaskStatus* task)
{
    kyLayerStackBinding* binding = layerStackBinding();
    kyLayeredDocument document;
    // There is no fallback to a flattened file: without a binding or an exported stack nothing is
    // written.
    if (!binding || !binding->exportDocument(stack, document))
        return false;
    return writeLayeredTiff(utf8(path), composite, document, info, task);
}

bool kyLayeredTiffIO::writeFlattened(ilImage* image, const kyOS::Filename& path)
{
    return writeFlattenedTiff(utf8(path), image);
}

ilImageRef kyLayeredTiffIO::readComposite(const kyOS::Filename& path, kyImageFileInfo* info)
{
    LayeredTiffResult result = readLayeredTiff(utf8(path), false, info, nullptr);
    return result.kind == LayeredTiffResult::Single ? result.image : ilImageRef();
}

ilImageRef kyLayeredTiffIO::readProxyImage(const kyOS::Filename& path, int index)
{
    return readLayeredTiffProxy(utf8(path), index);
}

bool kyLayeredTiffIO::readTiffSize(const kyOS::Filename& path, int& width, int& height)
{
    return readTiffImageSize(utf8(path), width, height);
}
