#include "fileformats/manager/image_file_manager.h"

#include "fileformats/document/image_file_info.h"
#include "fileformats/document/layer_stack_binding.h"
#include "fileformats/gld/gld_file_io.h"
#include "fileformats/iff/iff_file_io.h"
#include "fileformats/manager/file_type.h"
#include "fileformats/manager/gdiplus_file_io.h"
#include "fileformats/psd/psd_file_io.h"
#include "fileformats/tiff/layered_tiff_io.h"
#include "foundation/threads/task_status.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

namespace {

// An empty name stands for the native format.
kyString::IString lookupExtension(const std::string& formatName)
{
    return formatExtension(formatName.empty() ? std::string("tiff") : formatName);
}

bool cancelled(const kyUtil::TaskStatus* task) { return task && task->isCancelled(); }

ilImageRef sizeCarrier(int width, int height)
{
    return ilImageRef(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
}

kyImageFileManager::PenFileImport& penFileImport()
{
    static kyImageFileManager::PenFileImport import = nullptr;
    return import;
}

kyWinFileSystemManager& fileSystem() { return static_cast<kyWinFileSystemManager&>(kyFileSystemManager::instance()); }

}  // namespace

kyWinImageFileManager& kyImageFileManager::get()
{
    static kyWinImageFileManager manager;
    return manager;
}

kyImageFileManager::~kyImageFileManager() = default;

void kyImageFileManager::registerIO(kyImageFileIO* io, bool platformCodecs)
{
    m_registered.emplace_back(io);
    if (platformCodecs)
        m_flatFirst.emplace(m_flatFirst.begin(), io);
    else
        m_flatFirst.emplace_back(io);
}

kyImageFileIO* kyImageFileManager::ioAt(int index) const
{
    return index >= 0 && index < ioCount() ? m_registered[std::size_t(index)].get() : nullptr;
}

std::string kyImageFileManager::getFileType(const kyOS::Filename& path) { return imageFileType(path); }

bool kyImageFileManager::readImageSize(const kyOS::Filename& path, const std::string& formatName, int maxSide,
                                       int minSide)
{
    const kyString::IString extension = lookupExtension(formatName);
    int width = 0, height = 0;
    for (const kyImageFileIORef& io : m_registered)
        if (io->canRead() && io->readsExtension(extension) && io->readSize(path, width, height))
            break;
    return minSide <= width && width <= maxSide && minSide <= height && height <= maxSide;
}

bool kyImageFileManager::canRead(const std::string& formatName)
{
    const kyString::IString extension = formatExtension(formatName);
    for (const kyImageFileIORef& io : m_registered)
        if (io->canRead() && io->readsExtension(extension))
            return true;
    return false;
}

bool kyImageFileManager::canWrite(const std::string& formatName)
{
    const kyString::IString extension = formatExtension(formatName);
    for (const kyImageFileIORef& io : m_registered)
        if (io->canWrite() && io->writesExtension(extension))
            return true;
    return false;
}

bool kyImageFileManager::canWriteLayers(const std::string& formatName)
{
    const kyString::IString extension = formatExtension(formatName);
    for (const kyImageFileIORef& io : m_registered)
        if (io->canWrite() && io->supportsLayers() && io->writesExtension(extension))
            return true;
    return false;
}

bool kyImageFileManager::notifySaved(const kyOS::Filename&, const std::string&) { return false; }

bool kyImageFileManager::readDocumentInfo(const kyOS::Filename& path, kyImageFileInfo* info)
{
    const kyString::IString extension = lookupExtension(getFileType(path));
    for (const kyImageFileIORef& io : m_registered)
        if (io->canRead() && io->supportsLayers() && io->readsExtension(extension))
            return io->readDocumentInfo(path, info);
    for (const kyImageFileIORef& io : m_flatFirst)
        if (io->canRead() && !io->supportsLayers() && io->readsExtension(extension))
            return io->readDocumentInfo(path, info);
    return false;
}

bool kyImageFileManager::readFileInfo(const kyOS::Filename& path, int& layerCount)
{
    kyImageFileInfo info;
    if (!readDocumentInfo(path, &info))
        return false;
    layerCount = info.layerCount;
    return true;
}

bool kyImageFileManager::writeImage(ilImage* image, int stack, kyImageFileInfo* info, const kyOS::Filename& path,
                                    const std::string& formatName, int option, kyUtil::TaskStatus* task)
{
    const kyString::IString extension = lookupExtension(formatName);
    kyImageFileIO* layered = nullptr;
    for (const kyImageFileIORef& io : m_registered)
        if (io->canWrite() && io->supportsLayers() && io->writesExtension(extension)) {
            layered = io.get();
            break;
        }
    const bool written = layered ? layered->writeDocument(image, path, stack, info, option, task)
                                 : writeFlatImage(image, path, formatName, info);
    if (written && task && !task->isCancelled())
        task->setState(kyUtil::TaskStatus::finishedNormally);
    return written;
}

ilImageRef kyImageFileManager::openDocument(const kyOS::Filename& path, int stack, std::string& formatName,
                                            bool& saveAsRequired, kyImageFileInfo* info, kyUtil::TaskStatus* task)
{
    formatName = getFileType(path);
    if (formatName.empty())
        formatName = "tiff";
    saveAsRequired = true;
    const kyString::IString extension = formatExtension(formatName);

    kyDocumentSize size;
    bool loaded = false;
    ilImageRef image;
    for (const kyImageFileIORef& io : m_registered) {
        if (!io->canRead() || !io->supportsLayers() || !io->readsExtension(extension))
            continue;
        image = io->readDocument(path, stack, loaded, size, info, task);
        if (cancelled(task) || loaded)
            break;
    }
    if (cancelled(task))
        return ilImageRef();

    auto mustSaveAs = [&] { return !canWrite(formatName) || fileSystem().isReadOnly(path); };
    ilImageRef result;
    if (loaded) {
        result = sizeCarrier(size.width, size.height);
        saveAsRequired = mustSaveAs();
    } else {
        if (!image)
            image = readFlatImage(path, formatName, info);
        if (!image)
            return ilImageRef();
        kyLayerStackBinding* binding = layerStackBinding();
        if (!binding)
            return ilImageRef();
        binding->clearStack(stack);
        binding->addLayer(stack, image.get());
        saveAsRequired = mustSaveAs();
        result = sizeCarrier(image->getXsize(), image->getYsize());
    }
    if (task && result && !task->isCancelled())
        task->setState(kyUtil::TaskStatus::finishedNormally);
    return result;
}

void kyImageFileManager::setPenFileImport(PenFileImport import) { penFileImport() = import; }

ilImageRef kyImageFileManager::importPenFile(const kyOS::Filename& path, int stack, std::string& formatName,
                                             float squish, float angle)
{
    formatName = getFileType(path);
    const PenFileImport import = penFileImport();
    return import ? import(path, stack, formatName, squish, angle) : ilImageRef();
}

kyString::IString kyImageFileManager::defaultFolder() { return fileSystem().picturesFolder(); }

kyString::IString kyImageFileManager::uniqueFileName(const kyString::IString& folder, const kyString::IString& baseName,
                                                     const kyString::IString& extension, bool checkExisting)
{
    return fileSystem().uniqueNumberedFileName(folder, baseName, extension, checkExisting);
}

bool kyImageFileManager::testPath(const kyOS::Filename& path) { return fileSystem().testPath(path); }

bool kyImageFileManager::listImageFiles(const kyOS::Filename& folder, kyFileList& list)
{
    list.clear();
    kyFileList all;
    if (!fileSystem().listFolder(folder, all))
        return false;
    for (const kyOS::Filename& file : all) {
        const std::string type = getFileType(file);
        if (!type.empty() && canRead(type))
            list.push_back(file);
    }
    kyWinFileSystemManager::sortFileList(list);
    return true;
}

bool kyImageFileManager::listNeighbours(const kyOS::Filename& path, kyFileList& list, bool after)
{
    kyFileList all;
    list.clear();
    if (!listImageFiles(kyOS::Filename(path.directory()), all))
        return false;
    for (const kyOS::Filename& file : all) {
        const int order = kyWinFileSystemManager::compareFileNames(file, path);
        if (after ? order > 0 : order < 0)
            list.push_back(file);
    }
    return true;
}

bool kyImageFileManager::listFilesAfter(const kyOS::Filename& path, kyFileList& list)
{
    return listNeighbours(path, list, true);
}

bool kyImageFileManager::listFilesBefore(const kyOS::Filename& path, kyFileList& list)
{
    return listNeighbours(path, list, false);
}

kyWinImageFileManager::kyWinImageFileManager()
{
    registerIO(kyLayeredTiffIO::shared(), false);
    m_platformCodecs = new kyGdiPlusFileIO;
    registerIO(m_platformCodecs, true);
    registerIO(new kyIffFileIO, false);
    registerIO(new kyPsdFileIO, false);
    registerIO(new kyGldFileIO, false);
}

ilImageRef kyWinImageFileManager::readFlatImage(const kyOS::Filename& path, std::string& formatName,
                                                kyImageFileInfo* info)
{
    formatName = getFileType(path);
    const kyString::IString extension = formatExtension(formatName);
    for (const kyImageFileIORef& io : m_flatFirst) {
        if (!io->canRead() || (io.get() != m_platformCodecs && !io->readsExtension(extension)))
            continue;
        if (ilImageRef image = io->readFlatImage(path, formatName, info))
            return image;
    }
    return ilImageRef();
}

void kyWinImageFileManager::readImageSize2(const kyOS::Filename& path, int& width, int& height)
{
    const kyString::IString extension = formatExtension(getFileType(path));
    for (const kyImageFileIORef& io : m_flatFirst)
        if ((io.get() == m_platformCodecs || io->readsExtension(extension)) && io->readSize(path, width, height))
            return;
}

bool kyWinImageFileManager::writeFlatImage(ilImage* image, const kyOS::Filename& path, const std::string& formatName,
                                           kyImageFileInfo* info)
{
    const bool saved = kyGdiPlusFileIO::saveImage(image, path, formatName, info, useQuality, quality);
    useQuality = false;
    return saved;
}
