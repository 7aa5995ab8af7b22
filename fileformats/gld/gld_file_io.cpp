/*
 * Joins the image file manager to the GLD reader and writer. Opening parses the file into a
 * kyLayeredDocument and hands that to the layer-stack binding; saving takes the document from the
 * binding and writes it together with the composite. The information and size calls use the same
 * reader without asking for layers, so they stop after the header.
 */
#include "fileformats/gld/gld_file_io.h"

#include "fileformats/document/image_file_info.h"
#include "fileformats/document/layer_stack_binding.h"
#include "fileformats/gld/gld_format.h"

namespace {

std::string utf8(const kyOS::Filename& path) { return path.path().asUTF8(); }

}  // namespace

kyGldFileIO::kyGldFileIO() { addFormat(u"GLD Files (*.gld)|*.gld|", {u".gld"}, true); }

bool kyGldFileIO::readDocumentInfo(const kyOS::Filename& path, kyImageFileInfo* info)
{
    const GldReadResult r = readGldDocument(utf8(path), false);
    // Files below version 3 give no information here, though readSize accepts them.
    if (!r.headerRead || r.version < 3)
        return false;
    if (info) {
        info->setSize(r.size.width, r.size.height);
        info->layerCount = r.layerCount;
    }
    return true;
}

ilImageRef kyGldFileIO::readDocument(const kyOS::Filename& path, int stack, bool& loaded, kyDocumentSize& size,
                                     kyImageFileInfo*, kyUtil::TaskStatus*)
{
    // Set first, so that a refusal leaves loaded false and a size of 0 by 0.
    loaded = false;
    size = kyDocumentSize{0, 0, 1, 4};
    GldReadResult r = readGldDocument(utf8(path), true);
    if (!r.replacesStack) {
        if (r.headerRead && !documentSizeAllowed(r.size.width, r.size.height))
            reportRefusal(documentSizeRefusal(r.size.width, r.size.height));
        else if (r.headerRead && r.layerCount <= 0)
            reportRefusal("damaged: the document has no layers");
        return ilImageRef();
    }
    size = r.size;
    // Layers read before an error stay in the stack.
    kyLayerStackBinding* binding = layerStackBinding();
    // The import stands before r.loaded, so that it also runs for a file that broke off partway;
    // loaded is then false all the same.
    loaded = binding && binding->importDocument(stack, r.document) && r.loaded;
    // Null on success too: the result is in the stack, and loaded tells how it went.
    return ilImageRef();
}

bool kyGldFileIO::writeDocument(ilImage* composite, const kyOS::Filename& path, int stack, kyImageFileInfo*, int,
                                kyUtil::TaskStatus*)
{
    kyLayerStackBinding* binding = layerStackBinding();
    kyLayeredDocument document;
    if (!binding || !binding->exportDocument(stack, document))
        return false;
    return writeGldDocument(utf8(path), composite, document);
}

bool kyGldFileIO::readSize(const kyOS::Filename& path, int& width, int& height)
{
    const GldReadResult r = readGldDocument(utf8(path), false);
    if (!r.headerRead)
        return false;
    width = r.size.width;
    height = r.size.height;
    return true;
}

ilImageRef kyGldFileIO::readFlatImage(const kyOS::Filename& path, std::string& formatName, kyImageFileInfo*)
{
    ilImageRef image = readGldFlatImage(utf8(path));
    if (image)
        formatName = "GLD";
    return image;
}
