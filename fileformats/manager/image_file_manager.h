#pragma once
// kyImageFileManager: the one place through which the program opens,
// inspects and saves image documents. It keeps the table of readers and
// writers, names a file's format by its extension and routes each request to
// the first IO that handles the format: layered documents through a
// layer-aware IO, everything else through the platform codecs.
#include "fileformats/document/image_file_io.h"
#include "foundation/files/file_system_manager.h"

#include <string>
#include <vector>

class kyGdiPlusFileIO;
class kyWinImageFileManager;

class kyImageFileManager {
public:
    // The program's single manager, made on first use (thread-safe).
    static kyWinImageFileManager& get();

    virtual ~kyImageFileManager();

    virtual std::string getFileType(const kyOS::Filename& path);
    // True when both sides of the image lie within [minSide, maxSide].
    virtual bool readImageSize(const kyOS::Filename& path, const std::string& formatName, int maxSide, int minSide);
    virtual bool canRead(const std::string& formatName);
    virtual bool canWrite(const std::string& formatName);
    virtual bool canWriteLayers(const std::string& formatName);
    // Always false; the document calls it after a successful save.
    virtual bool notifySaved(const kyOS::Filename& path, const std::string& formatName);
    virtual bool readFileInfo(const kyOS::Filename& path, int& layerCount);
    virtual ilImageRef readFlatImage(const kyOS::Filename& path, std::string& formatName, kyImageFileInfo* info) = 0;
    // The outputs keep their values when no reader reports a size.
    virtual void readImageSize2(const kyOS::Filename& path, int& width, int& height) = 0;
    virtual bool writeFlatImage(ilImage* image, const kyOS::Filename& path, const std::string& formatName,
                                kyImageFileInfo* info) = 0;

    bool readDocumentInfo(const kyOS::Filename& path, kyImageFileInfo* info);
    // A layered writer when the format has one (an empty name is TIFF),
    // else the platform codecs.
    bool writeImage(ilImage* image, int stack, kyImageFileInfo* info, const kyOS::Filename& path,
                    const std::string& formatName, int option, kyUtil::TaskStatus* task);
    // An image that only carries the document's size, or null. The pixels
    // are in the stack: a layered reader fills it, or the decoded flat image
    // becomes its only layer.
    ilImageRef openDocument(const kyOS::Filename& path, int stack, std::string& formatName, bool& saveAsRequired,
                            kyImageFileInfo* info, kyUtil::TaskStatus* task);

    // Pen files are painted into a stack by a reader that this library does
    // not link; that reader installs itself here at start-up. It answers an
    // image that carries the canvas size, or null.
    using PenFileImport = ilImageRef (*)(const kyOS::Filename& path, int stack, const std::string& formatName,
                                         float squish, float angle);
    static void setPenFileImport(PenFileImport import);
    // Null while no pen-file reader is installed.
    ilImageRef importPenFile(const kyOS::Filename& path, int stack, std::string& formatName, float squish, float angle);

    // Why the last read or save through the manager on this thread failed
    // (an open, the document information, a flat image, a pen-file import,
    // writeImage): the reader's or writer's own reason when it gave one,
    // else the manager's general one (an unknown format, a file that cannot
    // be opened, a file the reader does not take; a format without a
    // writer, a folder that cannot be written, a full device). Empty when
    // that read or save succeeded or was cancelled. Each failure is also
    // written to the log's "Paint" channel with the path.
    static std::string lastError();

    kyString::IString defaultFolder();
    kyString::IString uniqueFileName(const kyString::IString& folder, const kyString::IString& baseName,
                                     const kyString::IString& extension, bool checkExisting);
    bool testPath(const kyOS::Filename& path);
    // The readable image files of the folder in natural order.
    bool listImageFiles(const kyOS::Filename& folder, kyFileList& list);
    // The files of the path's folder that come after (or before) it.
    bool listFilesAfter(const kyOS::Filename& path, kyFileList& list);
    bool listFilesBefore(const kyOS::Filename& path, kyFileList& list);

    int ioCount() const { return int(m_registered.size()); }
    kyImageFileIO* ioAt(int index) const;

protected:
    kyImageFileManager() = default;
    // Appends to the table; a platform-codec IO goes to the front of the
    // flat-first order.
    void registerIO(kyImageFileIO* io, bool platformCodecs);

    std::vector<kyImageFileIORef> m_registered;
    std::vector<kyImageFileIORef> m_flatFirst;
    kyGdiPlusFileIO* m_platformCodecs = nullptr;

private:
    // The reads themselves; the public ones report their failures.
    bool describe(const kyOS::Filename& path, kyImageFileInfo* info);
    ilImageRef open(const kyOS::Filename& path, int stack, std::string& formatName, bool& saveAsRequired,
                    kyImageFileInfo* info, kyUtil::TaskStatus* task);
    bool listNeighbours(const kyOS::Filename& path, kyFileList& list, bool after);
};

class kyWinImageFileManager : public kyImageFileManager {
public:
    // Registers layered TIFF, the platform codecs, then the readers and
    // writers of the other formats.
    kyWinImageFileManager();

    ilImageRef readFlatImage(const kyOS::Filename& path, std::string& formatName, kyImageFileInfo* info) override;
    void readImageSize2(const kyOS::Filename& path, int& width, int& height) override;
    bool writeFlatImage(ilImage* image, const kyOS::Filename& path, const std::string& formatName,
                        kyImageFileInfo* info) override;

    // The save-options dialog's choice; the next flat write uses it and
    // clears useQuality, so it applies to exactly one save.
    bool useQuality = false;
    int quality = 0;
    void setJpegQuality(int value)
    {
        useQuality = true;
        quality = value;
    }
    void clearJpegQuality() { useQuality = false; }

    // Further IOs registered after construction (readers of later formats).
    using kyImageFileManager::registerIO;
};
