#include "fileformats/manager/held_flat_read.h"

#include "fileformats/document/image_file_info.h"

#include <sys/stat.h>

#include <memory>
#include <mutex>

namespace {

using held_flat_read::FileStamp;

struct HeldRead {
    std::string path;
    FileStamp stamp;
    ilImageRef image;
    std::string formatName;
    bool hasInfo = false;
    kyImageFileInfo info;
};

// The trial and the open that follows run on worker threads, one after
// the other; the lock keeps the record whole between them.
std::mutex heldLock;
int holds = 0;
std::unique_ptr<HeldRead> held;

}  // namespace

kyFlatReadHold::kyFlatReadHold()
{
    std::lock_guard<std::mutex> lock(heldLock);
    ++holds;
}

kyFlatReadHold::~kyFlatReadHold()
{
    std::unique_ptr<HeldRead> dropped;
    std::lock_guard<std::mutex> lock(heldLock);
    if (--holds == 0)
        dropped = std::move(held);
}

namespace held_flat_read {

bool FileStamp::operator==(const FileStamp& other) const
{
    return known && other.known && size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
}

FileStamp stampOf(const kyOS::Filename& path)
{
    FileStamp stamp;
    struct stat status {};
    if (::stat(path.path().asUTF8(), &status) == 0) {
        stamp.known = true;
        stamp.size = status.st_size;
        stamp.modified = status.st_mtim;
    }
    return stamp;
}

void keep(const kyOS::Filename& path, const FileStamp& stamp, const ilImageRef& image, const std::string& formatName,
          const kyImageFileInfo* info)
{
    if (!image || !stamp.known)
        return;
    std::unique_ptr<HeldRead> replaced;
    std::lock_guard<std::mutex> lock(heldLock);
    if (holds == 0)
        return;
    auto read = std::make_unique<HeldRead>();
    read->path = path.path().asUTF8();
    read->stamp = stamp;
    read->image = image;
    read->formatName = formatName;
    read->hasInfo = info != nullptr;
    if (info)
        read->info.copyFrom(*info);
    replaced = std::move(held);
    held = std::move(read);
}

ilImageRef take(const kyOS::Filename& path, std::string& formatName, kyImageFileInfo* info)
{
    std::unique_ptr<HeldRead> read;
    {
        std::lock_guard<std::mutex> lock(heldLock);
        const std::string name = path.path().asUTF8();
        if (!held || held->path != name)
            return ilImageRef();
        read = std::move(held);
        // A file written since is read again: the open shows it as it is.
        if (!(read->stamp == stampOf(path)))
            return ilImageRef();
    }
    // Information the caller needs that the kept read did not give: read
    // again, as the caller asked for it.
    if (info && !read->hasInfo)
        return ilImageRef();
    formatName = read->formatName;
    if (info)
        info->copyFrom(read->info);
    return read->image;
}

}  // namespace held_flat_read
