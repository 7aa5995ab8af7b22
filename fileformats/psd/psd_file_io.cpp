/*
 * Passes each file operation on to the PSD reader or writer with the path as UTF-8, and moves
 * layers to and from a layer stack through the binding. A document read puts its layers into the
 * stack and returns no image, while a flat read returns an image and leaves the stack alone. Both
 * hand a refusal text to reportRefusal.
 */
#include "fileformats/psd/psd_file_io.h"

#include "fileformats/document/image_file_info.h"
#include "fileformats/document/layer_stack_binding.h"
#include "fileformats/psd/psd_colour.h"
#include "fileformats/psd/psd_reader.h"
#include "fileformats/psd/psd_stream.h"
#include "fileformats/psd/psd_writer.h"

namespace {

std::string utf8(const kyOS::Filename& path) { return path.path().asUTF8(); }

}  // namespace

// The reader takes large documents too; the writer writes only the
// ordinary kind, so those open but are saved under another name.
kyPsdFileIO::kyPsdFileIO()
{
    addFormat(u"Adobe Photoshop PSD Files (*.psd)|*.psd|", {u".psd"}, true);
    addFormat(u"Adobe Photoshop Large Document Files (*.psb)|*.psb|", {u".psb"}, false);
}

bool kyPsdFileIO::readDocumentInfo(const kyOS::Filename& path, kyImageFileInfo* info)
{
    // A stream can open and still carry an error, so both are tested. With a null info the call
    // only answers whether the file reads.
    PsdStreamHandle stream(PsdStream::open(utf8(path)));
    if (!stream || PsdStream::error(stream.get()) != PsdStream::None)
        return false;
    if (info)
        describePsdDocument(stream.get(), *info);
    return true;
}

ilImageRef kyPsdFileIO::readDocument(const kyOS::Filename& path, int stack, bool& loaded, kyDocumentSize& size,
                                     kyImageFileInfo* info, kyUtil::TaskStatus* task)
{
    // The file is read before the stack is touched.
    PsdReadResult result = readPsdDocument(utf8(path), info, task);
    if (!result.refusal.empty())
        reportRefusal(result.refusal);
    kyLayerStackBinding* binding = layerStackBinding();
    loaded = false;
    // The import stands first so that it runs even when result.loaded is false: the stack may then
    // be replaced while loaded still reports false.
    if (result.replacesStack && binding)
        loaded = binding->importDocument(stack, result.document) && result.loaded;
    size = result.size;
    return ilImageRef();
}

bool kyPsdFileIO::writeDocument(ilImage* composite, const kyOS::Filename& path, int stack, kyImageFileInfo* info, int,
                                kyUtil::TaskStatus* task)
{
    // Without a binding, or when the export fails, the writer is not called.
    kyLayerStackBinding* binding = layerStackBinding();
    kyLayeredDocument document;
    if (!binding || !binding->exportDocument(stack, document))
        return false;
    return writePsdDocument(utf8(path), composite, document, info, task);
}

bool kyPsdFileIO::readSize(const kyOS::Filename& path, int& width, int& height)
{
    // The result is true on every path, so callers have to look at the size: 0 by 0 when the file
    // did not open, unchanged when the document is refused.
    PsdStreamHandle stream(PsdStream::open(utf8(path)));
    const PsdHeader* h = PsdStream::header(stream.get());
    // Only the header of a document the reader takes answers; a file whose
    // header could not be read has no depth and leaves the outputs alone.
    if (!stream) {
        width = height = 0;
    } else if (h->depth != 0 && psdRefusal(*h).empty()) {
        width = int(h->columns);
        height = int(h->rows);
    }
    return true;
}

ilImageRef kyPsdFileIO::readFlatImage(const kyOS::Filename& path, std::string&, kyImageFileInfo*)
{
    std::string refusal;
    ilImageRef image = readPsdFlatImage(utf8(path), &refusal);
    // A refusal is reported only when no image came back.
    if (!image && !refusal.empty())
        reportRefusal(refusal);
    return image;
}
