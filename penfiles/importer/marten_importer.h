#pragma once
// kyMartenImporter: the reader of pen-tablet ink files (".wac", ".wpi"). It
// makes no pixels of its own: it replays every pen stroke through the paint
// core with the current brush, one paint layer per pen layer, fitted and
// centred on the canvas.
#include "fileformats/document/image_file_io.h"
#include "penfiles/epos_region.h"

#include <string>

class kyMartenImporter : public kyImageFileIO {
public:
    // More pen layers than this are not painted (each one adds a layer).
    static constexpr int kMaxPenLayers = 256;

    kyMartenImporter();

    bool canRead() const override { return true; }
    bool canWrite() const override { return false; }
    bool isForeignFormat(int) const override { return true; }
    bool supportsLayers() const override { return true; }
    // Width and height are always 100; false when the file cannot be read.
    bool readDocumentInfo(const kyOS::Filename& path, kyImageFileInfo* info) override;
    ilImageRef readDocument(const kyOS::Filename& path, int stack, bool& loaded, kyDocumentSize& size,
                            kyImageFileInfo* info, kyUtil::TaskStatus* task) override;
    bool writeDocument(ilImage* composite, const kyOS::Filename& path, int stack, kyImageFileInfo* info, int option,
                       kyUtil::TaskStatus* task) override;
    // The current canvas size, whatever the file holds; false when the file
    // cannot be read.
    bool readSize(const kyOS::Filename& path, int& width, int& height) override;
    // The file painted into a temporary stack and flattened; the current
    // stack and the undo setting are put back on every path.
    ilImageRef readFlatImage(const kyOS::Filename& path, std::string& formatName, kyImageFileInfo* info) override;

    // Paints the file into the stack with the two stroke values and answers
    // the current canvas size, read or not; false (with the reader's reason
    // reported) when the file could not be read.
    bool loadDocument(kyDocumentSize& result, const kyOS::Filename& path, int stack, const std::string& formatName,
                      float value1, float value2);
    void renderLayer(int stack, Epos::Document& document);
    static int countLayers(const Epos::Document& document);

    // The dab's squish and angle for every stroke. Until a load sets them
    // the dabs are round: a squish of 0 would flatten each dab to one pixel.
    float strokeParam1 = 1.0f;
    float strokeParam2 = 0.0f;
};

// Registers a reader with the image file manager and installs the manager's
// pen-file import; called once at start-up.
void registerPenFileImporter();
