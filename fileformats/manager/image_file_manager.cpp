/*
 * Chooses which registered reader or writer handles a file, going by the extension of its format.
 * Both lists hold the same IOs: m_registered in the order of registration, for layered work and
 * queries, and m_flatFirst with the platform codecs in front, for flat pictures. Opening tries the
 * layered readers, then falls back to a flat picture that is added as a layer to a cleared stack.
 * Reads that report do so through ReadReport, and they and writeImage leave their reason in the
 * calling thread's lastFailure.
 */
#include "fileformats/manager/image_file_manager.h"

#include "fileformats/document/image_file_info.h"
#include "fileformats/document/layer_stack_binding.h"
#include "fileformats/gld/gld_file_io.h"
#include "fileformats/iff/iff_file_io.h"
#include "fileformats/manager/file_type.h"
#include "fileformats/manager/gdiplus_file_io.h"
#include "fileformats/manager/held_flat_read.h"
#include "fileformats/psd/psd_file_io.h"
#include "fileformats/tiff/layered_tiff_io.h"
#include "foundation/log/log_channels.h"
#include "foundation/threads/task_status.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

// An empty name stands for the native format.
kyString::IString lookupExtension(const std::string& formatName)
{
    // A file of unknown type is therefore looked up as ".tiff"; formatExtension alone would give
    // "." for it.
    return formatExtension(formatName.empty() ? std::string("tiff") : formatName);
}

bool cancelled(const kyUtil::TaskStatus* task) { return task && task->isCancelled(); }

// Nothing here fills in pixels: the result tells the caller the document's size, while the picture
// itself is in the layer stack.
ilImageRef sizeCarrier(int width, int height)
{
    return ilImageRef(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
}

// Null until setPenFileImport installs a function; importPenFile refuses the file in that case.
kyImageFileManager::PenFileImport& penFileImport()
{
    static kyImageFileManager::PenFileImport import = nullptr;
    return import;
}

// The cast is unchecked, so the installed instance must really be a kyWinFileSystemManager.
kyWinFileSystemManager& fileSystem() { return static_cast<kyWinFileSystemManager&>(kyFileSystemManager::instance()); }

// Kept per thread: lastError answers for the calling thread, so a failure on a worker has to be
// asked for on that worker.
thread_local std::string lastFailure;
thread_local int readDepth = 0;

// One read through the manager. Reads nest (an open falls back to the flat
// read), and only the outermost one reports: a failure takes the reason
// the readers reported and otherwise names one of its own.
class ReadReport {
public:
    // The first report on a thread finds depth 0 and is the outermost; one created while it lives
    // finds 1 or more and stays silent. Discarding a leftover refusal at the start keeps an
    // earlier operation's reason from being blamed on this read.
    explicit ReadReport(kyImageFileManager& manager) : m_manager(manager), m_outermost(readDepth++ == 0)
    {
        if (m_outermost)
            kyImageFileIO::takeRefusal();
    }
    ~ReadReport() { --readDepth; }
    ReadReport(const ReadReport&) = delete;
    ReadReport& operator=(const ReadReport&) = delete;

    // A reader may have reported a refusal before another one succeeded, so the pending refusal is
    // dropped together with the old failure.
    void succeeded()
    {
        if (m_outermost) {
            lastFailure.clear();
            kyImageFileIO::takeRefusal();
        }
    }

    void failed(const kyOS::Filename& path)
    {
        // A nested failure leaves the refusal untaken, so the outermost read can still pick it up:
        // when the flat read inside an open fails, the open reports the reason.
        if (!m_outermost)
            return;
        lastFailure = kyImageFileIO::takeRefusal();
        if (lastFailure.empty())
            lastFailure = generalReason(path);
        kyLog::printf("Paint", "Couldn't open \"%s\": %s", path.path().asUTF8(), lastFailure.c_str());
    }

private:
    // Goes from the most basic cause to the vaguest: the file cannot be read, its format has no
    // reader, or its content was not accepted. errno is used right after access, before another
    // call can change it.
    std::string generalReason(const kyOS::Filename& path)
    {
        const std::string file = path.path().asUTF8();
        if (::access(file.c_str(), R_OK) != 0)
            return std::string("cannot be opened: ") + std::strerror(errno);
        const std::string format = m_manager.getFileType(path);
        if (format.empty() || !m_manager.canRead(format))
            return "not supported: the format of this file is not one the program reads";
        return "not a valid " + format + " file, or a kind of " + format + " file the program does not read";
    }

    kyImageFileManager& m_manager;
    bool m_outermost;
};

// Why a save failed when its writer named no reason: a format without a
// writer, a folder that is missing or cannot be written, a full device. The
// error number is the one the write left; earlier calls may have left one
// too, so it only names a cause that the folder itself confirms.
std::string writeFailureReason(kyImageFileManager& manager, const kyOS::Filename& path, const std::string& formatName,
                               int error)
{
    const std::string format = formatName.empty() ? std::string("TIFF") : formatName;
    if (!manager.canWrite(formatName.empty() ? std::string("tiff") : formatName))
        return "not supported: the program cannot save " + format + " files";
    // A bare file name has no directory part, so the current folder is the one to examine.
    std::string folder = path.directory().asUTF8();
    if (folder.empty())
        folder = ".";
    struct stat status;
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return "the folder " + folder + " cannot be found";
    // access sets errno afresh and its own value belongs in this message; the number the save left
    // is safe in the error parameter.
    if (::access(folder.c_str(), W_OK) != 0)
        return "the folder " + folder + " cannot be written: " + std::strerror(errno);
    struct statvfs device;
    // The device is asked only when the error number does not already say it is full. Zero
    // f_bavail means no blocks are left for ordinary users, even if some are reserved.
    const bool full =
        error == ENOSPC || error == EDQUOT || (::statvfs(folder.c_str(), &device) == 0 && device.f_bavail == 0);
    if (full)
        return "the device is full: there is no space left for the file";
    if (error == EROFS || error == EACCES || error == EPERM)
        return "the folder " + folder + " cannot be written: " + std::strerror(error);
    if (error == EIO || error == EFBIG)
        return std::string("the file could not be written: ") + std::strerror(error);
    return "the file could not be written";
}

}  // namespace

std::string kyImageFileManager::lastError() { return lastFailure; }

kyWinImageFileManager& kyImageFileManager::get()
{
    static kyWinImageFileManager manager;
    return manager;
}

kyImageFileManager::~kyImageFileManager() = default;

// Adds the IO to both lists. Registering TIFF, the platform codecs, then IFF leaves m_registered
// in that order but makes m_flatFirst codecs, TIFF, IFF.
void kyImageFileManager::registerIO(kyImageFileIO* io, bool platformCodecs)
{
    m_registered.emplace_back(io);
    if (platformCodecs)
        m_flatFirst.emplace(m_flatFirst.begin(), io);
    else
        m_flatFirst.emplace_back(io);
}

// The test for a negative index must come before the cast, which would turn -1 into a huge
// position. Out of range gives null.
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
    // Both limits are inclusive: with 1 and 30000, a picture of 30000 by 1 passes and 30001 by 1
    // does not. If no reader set a size, the sides are still 0 and fail any minimum of 1 or more.
    return minSide <= width && width <= maxSide && minSide <= height && height <= maxSide;
}

// An empty name does not stand for TIFF here, nor in canWrite and canWriteLayers; a caller that
// means the native format passes "tiff".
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
    ReadReport report(*this);
    const bool read = describe(path, info);
    if (read)
        report.succeeded();
    else
        report.failed(path);
    return read;
}

// The first layered reader that lists the extension decides, then the first flat one. Its answer
// is final: if it fails, no other reader is asked.
bool kyImageFileManager::describe(const kyOS::Filename& path, kyImageFileInfo* info)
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
    // On failure the caller's layer count is left unchanged.
    if (!readDocumentInfo(path, &info))
        return false;
    layerCount = info.layerCount;
    return true;
}

bool kyImageFileManager::writeImage(ilImage* image, int stack, kyImageFileInfo* info, const kyOS::Filename& path,
                                    const std::string& formatName, int option, kyUtil::TaskStatus* task)
{
    const kyString::IString extension = lookupExtension(formatName);
    // The first layered writer for the extension takes the save; without one, as for a format that
    // has only flat writers, the picture goes to writeFlatImage.
    kyImageFileIO* layered = nullptr;
    for (const kyImageFileIORef& io : m_registered)
        if (io->canWrite() && io->supportsLayers() && io->writesExtension(extension)) {
            layered = io.get();
            break;
        }
    // Old refusals and the old error number are cleared, so what is found after the write comes
    // from this save.
    kyImageFileIO::takeRefusal();
    errno = 0;
    const bool written = layered ? layered->writeDocument(image, path, stack, info, option, task)
                                 : writeFlatImage(image, path, formatName, info);
    // Copied at once, because the task, the logging and the folder checks below may all change
    // errno.
    const int error = errno;
    if (written && task && !task->isCancelled())
        task->setState(kyUtil::TaskStatus::finishedNormally);
    // A cancelled save returns false but counts as no error, so lastError is empty and nothing is
    // logged.
    if (written || cancelled(task)) {
        lastFailure.clear();
        kyImageFileIO::takeRefusal();
        return written;
    }
    lastFailure = kyImageFileIO::takeRefusal();
    if (lastFailure.empty())
        lastFailure = writeFailureReason(*this, path, formatName, error);
    kyLog::printf("Paint", "Couldn't save \"%s\": %s", path.path().asUTF8(), lastFailure.c_str());
    return written;
}

ilImageRef kyImageFileManager::openDocument(const kyOS::Filename& path, int stack, std::string& formatName,
                                            bool& saveAsRequired, kyImageFileInfo* info, kyUtil::TaskStatus* task)
{
    ReadReport report(*this);
    ilImageRef opened = open(path, stack, formatName, saveAsRequired, info, task);
    // A null result after a cancel is the user's choice, not a failure, and leaves no error text.
    if (opened || cancelled(task))
        report.succeeded();
    else
        report.failed(path);
    return opened;
}

ilImageRef kyImageFileManager::open(const kyOS::Filename& path, int stack, std::string& formatName,
                                    bool& saveAsRequired, kyImageFileInfo* info, kyUtil::TaskStatus* task)
{
    formatName = getFileType(path);
    if (formatName.empty())
        formatName = "tiff";
    // Set early so that each return without a document leaves it true.
    saveAsRequired = true;
    const kyString::IString extension = formatExtension(formatName);

    kyDocumentSize size;
    bool loaded = false;
    ilImageRef image;
    // A reader that sets loaded has filled the stack itself and ends the search. One that returns
    // a picture without setting it hands over a flat picture, which is made a layer below; a later
    // matching reader replaces that picture with its own result.
    for (const kyImageFileIORef& io : m_registered) {
        if (!io->canRead() || !io->supportsLayers() || !io->readsExtension(extension))
            continue;
        image = io->readDocument(path, stack, loaded, size, info, task);
        if (cancelled(task) || loaded)
            break;
    }
    if (cancelled(task))
        return ilImageRef();

    // Called only after the reading is done, because a flat read can change formatName to the
    // decoded format: a PNG named .jpg must be judged by whether PNG can be written.
    auto mustSaveAs = [&] { return !canWrite(formatName) || fileSystem().isReadOnly(path); };
    ilImageRef result;
    if (loaded) {
        result = sizeCarrier(size.width, size.height);
        saveAsRequired = mustSaveAs();
    } else {
        // A flat picture becomes a document within the limits the layered
        // readers keep to; its size is asked for before it is decoded.
        held_flat_read::FileStamp stamp;
        bool decoded = false;
        // A picture from a layered reader comes first, then one kept from an earlier open of the
        // unchanged file; only when both are missing is the file decoded.
        if (!image && !(image = held_flat_read::take(path, formatName, info))) {
            int width = 0, height = 0;
            readImageSize2(path, width, height);
            // A size of 0 by 0 means no reader could tell it. Decoding then goes ahead, and the
            // check on the finished picture decides.
            if ((width != 0 || height != 0) && !documentSizeAllowed(width, height)) {
                kyImageFileIO::reportRefusal(documentSizeRefusal(width, height));
                return ilImageRef();
            }
            // The stamp is taken before decoding: if the file is rewritten meanwhile, the stamp no
            // longer matches and the kept picture is not reused.
            stamp = held_flat_read::stampOf(path);
            image = readFlatImage(path, formatName, info);
            decoded = true;
        }
        if (!image)
            return ilImageRef();
        // Checked again on the real picture, since the size may have been unknown and a picture
        // from a layered reader or the held read skipped the first check.
        if (!documentSizeAllowed(image->getXsize(), image->getYsize())) {
            kyImageFileIO::reportRefusal(documentSizeRefusal(image->getXsize(), image->getYsize()));
            return ilImageRef();
        }
        kyLayerStackBinding* binding = layerStackBinding();
        if (!binding) {
            kyImageFileIO::reportRefusal("no layer stack to open it into");
            return ilImageRef();
        }
        // The stack is cleared only when an acceptable picture and a binding are at hand, so the
        // refusals above leave its old content in place.
        binding->clearStack(stack);
        // A picture the stack could not take is no document: the open fails
        // rather than leave an empty stack.
        if (!binding->addLayer(stack, image.get())) {
            kyImageFileIO::reportRefusal("not enough memory to make the picture a layer");
            return ilImageRef();
        }
        // Only a picture that opened is kept for the open that follows.
        if (decoded)
            held_flat_read::keep(path, stamp, image, formatName, info);
        saveAsRequired = mustSaveAs();
        result = sizeCarrier(image->getXsize(), image->getYsize());
    }
    // Without a result the task's state is left alone, as it is for a cancelled task.
    if (task && result && !task->isCancelled())
        task->setState(kyUtil::TaskStatus::finishedNormally);
    return result;
}

void kyImageFileManager::setPenFileImport(PenFileImport import) { penFileImport() = import; }

ilImageRef kyImageFileManager::importPenFile(const kyOS::Filename& path, int stack, std::string& formatName,
                                             float squish, float angle)
{
    ReadReport report(*this);
    formatName = getFileType(path);
    const PenFileImport import = penFileImport();
    // Reported before failed() runs, which then takes this text as the reason instead of composing
    // a general one.
    if (!import)
        kyImageFileIO::reportRefusal("not supported: no pen-file reader is installed");
    ilImageRef image = import ? import(path, stack, formatName, squish, angle) : ilImageRef();
    if (image)
        report.succeeded();
    else
        report.failed(path);
    return image;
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
    // Cleared before the folder is read, so a failure leaves an empty list rather than the old
    // one.
    list.clear();
    kyFileList all;
    if (!fileSystem().listFolder(folder, all))
        return false;
    for (const kyOS::Filename& file : all) {
        const std::string type = getFileType(file);
        // A known extension is not enough: some registered reader must list the format too. The
        // choice goes by name; no file is opened.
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
        // The file itself compares equal and is left out both ways. The sorted order is kept: for
        // a, b, c, d around c, the files before are a, b, with the nearest last.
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

// The order here is the order of search. Layered TIFF leads m_registered, while flat reads go
// through the platform codecs, TIFF, IFF, PSD, GLD.
kyWinImageFileManager::kyWinImageFileManager()
{
    registerIO(kyLayeredTiffIO::shared(), false);
    // A plain pointer kept to recognise this IO in the loops below; the references in the lists
    // own it.
    m_platformCodecs = new kyGdiPlusFileIO;
    registerIO(m_platformCodecs, true);
    registerIO(new kyIffFileIO, false);
    registerIO(new kyPsdFileIO, false);
    registerIO(new kyGldFileIO, false);
}

ilImageRef kyWinImageFileManager::readFlatImage(const kyOS::Filename& path, std::string& formatName,
                                                kyImageFileInfo* info)
{
    ReadReport report(*this);
    formatName = getFileType(path);
    // Worked out once from the file's name, because a reader in the loop may rewrite formatName.
    const kyString::IString extension = formatExtension(formatName);
    for (const kyImageFileIORef& io : m_flatFirst) {
        // The platform codecs are tried whatever the extension, so a PNG with a wrong name still
        // opens; the other readers must list the extension. A reader that fails passes the file on
        // to the next.
        if (!io->canRead() || (io.get() != m_platformCodecs && !io->readsExtension(extension)))
            continue;
        if (ilImageRef image = io->readFlatImage(path, formatName, info)) {
            report.succeeded();
            return image;
        }
    }
    report.failed(path);
    return ilImageRef();
}

// Failure has no return value: width and height just stay as they were, so open sets both to 0
// first and takes 0 by 0 as unknown.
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
    // The quality choice holds for one save. It is cleared whether or not the save worked, so the
    // next one uses the encoder's defaults unless the choice is set again.
    useQuality = false;
    return saved;
}
